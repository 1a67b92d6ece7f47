/*
 * Lets the user pick a receivable type and a document number, then asks the database to reverse
 * that document. Showing the window refills the type list, and picking an entry copies its code
 * into the combo's Tag, which is what the reversal reads. The button and Enter in the number lead
 * to the same method: it checks the type, then the number, asks for confirmation, and only then
 * makes the one call that changes data.
 */
#include "receivables/documents/reversiones_window.h"

#include "core/codecombo.h"
#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/entrylayout.h"
#include "receivables/documents/procedures.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::ctx;
using ui::named;

frmCXC_Reversiones::frmCXC_Reversiones() : ui::Form(QStringLiteral("frmCXC_Reversiones"))
{
    setWindowTitle(QStringLiteral("Reversion de Movimientos"));
    CCTran = named(new core::CodeCombo(this), "CCTran");
    CCTran->setMinimumWidth(320);
    tNumero = TypedBox(this, "tNumero", 12);
    tNumero->setAlignment(Qt::AlignRight);
    btAnular = named(new QPushButton(QStringLiteral("Anular"), this), "btAnular");
    btRegresar = named(new QPushButton(QStringLiteral("Salida"), this), "btRegresar");
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(FieldGrid(this, {{"Transaccion:", CCTran}, {"Numero:", tNumero}}));
    lay->addLayout(EntryButtons({btAnular, btRegresar}));

    // The activated signal fires when the user picks an entry, not when code changes the index, so
    // an entry that is merely displayed does not count as a choice here.
    connect(CCTran, &QComboBox::activated, this, [this] { CCTran->Tag = CCTran->currentKey(); });
    ui::SelectAllOnFocus(tNumero);
    ui::OnKey(tNumero, Qt::Key_Return, [this] { ReverseDocument(); });
    ui::InstallKeyFilter(tNumero, [](int &key) { core::FilterNumericKey(key); });
    connect(btAnular, &QPushButton::clicked, this, &frmCXC_Reversiones::ReverseDocument);
    ui::CloseOnClick(btRegresar, this);
}

void frmCXC_Reversiones::onShow()
{
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS TRANSACCIONES"_s, [this] {
        // Types added through SaveReceivableType get CONDICION 'M' and so are offered here; a type
        // with another CONDICION is listed only when its TIPO2 is 'R'.
        core::FillCodeCombo(CCTran, QStringLiteral("Descripcion"), QStringLiteral("Codigo"),
                            QStringLiteral("SELECT CODIGO AS Codigo, CODIGO || ' - ' || DESCRIPCION AS Descripcion "
                                           "FROM CXC_TRANSACCIONES WHERE CONDICION = 'M' OR TIPO2 = 'R'"),
                            false, QString());
    });
}

void frmCXC_Reversiones::ReverseDocument()
{
    if (CCTran->Tag.isEmpty()) {
        core::ShowErrorMessage(QStringLiteral("Debe seleccionar una transaccion"), this);
        return;
    }
    // The number goes to the reversal as it is: a positive whole number.
    bool whole = false;
    // The conversion fails, leaving whole false, on empty text, on a fraction such as "12.5" and
    // on a value too large for 64 bits; "0" converts and is stopped by the test for a positive
    // number.
    const qlonglong numero = tNumero->text().trimmed().toLongLong(&whole);
    if (!whole || numero <= 0) {
        core::ShowErrorMessage(QStringLiteral("Debe ingresar un numero valido"), this);
        return;
    }
    if (ui::MsgBox(this, QStringLiteral("ESTA OPERACION NO TIENE REVERSION, DESEA REVERTIR EL MOVIMIENTO?"),
                   ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("REVERTIR"))
        != ui::Answer::Yes)
        return;
    // Failure arrives in two ways: a database error is shown by RunShowingDbError, which then
    // returns false, while a refusal by the procedure comes back as text in Error. Both must be
    // passed before success is announced.
    ErrorAnswer answer;
    if (!core::RunShowingDbError(this, u"NO SE PUDO REVERTIR EL MOVIMIENTO"_s, [&] {
            answer = kavSetCxC(core::mainDb(), QStringLiteral("01"), CCTran->Tag, numero, ctx().SessionUserCode,
                               ctx().AgencyMovHeaderTable);
        }))
        return;
    if (!answer.Error.isEmpty()) {
        ui::MsgBox(this, answer.Error, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Error"));
        return;
    }
    ui::MsgBox(this, QStringLiteral("Movimiento Eliminado/Anulado"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Info"));
}

}  // namespace tv::receivables
