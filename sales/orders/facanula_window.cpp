/*
 * Voids an invoice chosen by type and number, after showing its client and lines on request.
 * Opening the window fills the type list; Enter in the number box reads the invoice for display
 * only, while voiding starts again from the type and number in the boxes and does not depend on a
 * lookup. Voiding runs in three steps: a check, a question to the user, then the voiding itself,
 * which reports a check result of its own. Database errors are shown by the wrapper around each
 * access, and the step after it is skipped.
 */
#include "sales/orders/facanula_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "sales/orders/voiding.h"
#include "sales/orders/windowparts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::orders {

using core::ctx;
using core::mainDb;

namespace {
const QList<RowGridColumn> kLineColumns = {
    {u"CODIGO"_s, 1500},
    {u"ARTICULO"_s, 3500},
    {u"CANTIDAD"_s, 1100, u"##,##0.00"_s, true},
    {u"PRECIO"_s, 1100, u"##,##0.00"_s, true},
    {u"DESCUENTO"_s, 1300, u"##,##0.00"_s, true},
    {u"VALOR"_s, 1200, u"##,##0.00"_s, true},
};

void Refuse(QWidget *w, const QString &text) { ui::Inform(w, text, u"ERROR"_s); }
}  // namespace

fFacAnula::fFacAnula() : ui::Form(u"fFacAnula"_s)
{
    setWindowTitle(u"Anulacion de Facturas"_s);
    tSerie = ui::named(new QComboBox(this), "tSerie");
    tSerie->setMinimumWidth(300);
    tNumero = ui::named(new QLineEdit(this), "tNumero");
    // Nine digits reach 999,999,999 at most, which still fits an int, so a number typed here does
    // not overflow in toInt.
    ui::LimitTyping(tNumero, 9);
    tCodigo = ui::named(new QLineEdit(this), "tCodigo");
    tNit = ui::named(new QLineEdit(this), "tNit");
    tCliente = ui::named(new QLineEdit(this), "tCliente");
    // These boxes only display what LookUp found: they can be neither typed in nor reached with
    // Tab.
    for (QLineEdit *box : {tCodigo, tNit, tCliente}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    dgDet = ui::named(new QTableWidget(this), "dgDet");
    SetUpRowGrid(dgDet, kLineColumns);
    btAnular = ui::named(new QPushButton(u"Anular"_s, this), "btAnular");
    btRegresar = ui::named(new QPushButton(u"Salida"_s, this), "btRegresar");

    QVBoxLayout *layout = LabelledFields(this, {{u"SERIE:"_s, tSerie},
                                                {u"NUMERO:"_s, tNumero},
                                                {u"CODIGO:"_s, tCodigo},
                                                {u"NIT:"_s, tNit},
                                                {u"NOMBRE:"_s, tCliente}});
    layout->addWidget(dgDet, 1);
    FinishWithButtons(layout, {btAnular, btRegresar});
    resize(720, 420);

    ui::SelectAllOnFocus(tNumero);
    ui::InstallKeyFilter(tNumero, [](int &key) { core::FilterDigitKey(key); });
    ui::OnKey(tNumero, Qt::Key_Return, [this] { LookUp(); });
    connect(btAnular, &QPushButton::clicked, this, &fFacAnula::Anular);
    ui::CloseOnClick(btRegresar, this);
}

void fFacAnula::onShow()
{
    QList<InvoiceType> types;
    // The result is kept apart from the list because an empty list has two causes. After a failed
    // read the error has already been shown; the message about missing series is for a read that
    // succeeded and found none.
    const bool read = core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS SERIES DE FACTURACION"_s,
                                              [&] { types = InvoiceTypes(mainDb()); });
    tSerie->clear();
    for (const InvoiceType &t : types) tSerie->addItem(InvoiceTypeEntry(t));
    tNumero->setEnabled(!types.isEmpty());
    if (read && types.isEmpty()) Refuse(this, u"NO HAY SERIES DE FACTURACION"_s);
    if (!types.isEmpty()) {
        tSerie->setCurrentIndex(0);
        tNumero->setFocus();
    }
}

// The type code is the first five characters of the entry without blanks: an entry starting "AB
// " gives "AB". With no entry selected the result is empty, which LookUp and Anular both test
// before going on.
QString fFacAnula::code() const { return tSerie->currentText().left(5).trimmed(); }

void fFacAnula::clearShown()
{
    ShowRows(dgDet, kLineColumns, {});
    for (QLineEdit *box : {tCodigo, tNit, tCliente}) box->clear();
}

void fFacAnula::LookUp()
{
    bool ok = false;
    const int number = tNumero->text().toInt(&ok);
    if (tNumero->text().isEmpty() || code().isEmpty()) return;
    core::RunShowingDbError(this, u"NO SE PUDO LEER LA FACTURA"_s, [&] {
        // A text that is no number skips the query and ends in the same message as an invoice that
        // was not found.
        const std::optional<InvoiceShown> shown =
            ok ? FindLiveInvoice(mainDb(), ctx().AgencyMovHeaderTable, code(), number) : std::nullopt;
        if (!shown) {
            Refuse(this, u"NO EXISTE UN DOCUMENTO CON ESE NUMERO"_s);
            return;
        }
        tCodigo->setText(shown->cliente);
        tNit->setText(shown->tnit);
        tCliente->setText(shown->tcliente);
        ShowRows(dgDet, kLineColumns, InvoiceLines(mainDb(), ctx().AgencyMovLineTable, code(), number));
    });
}

void fFacAnula::Anular()
{
    bool ok = false;
    const int number = tNumero->text().toInt(&ok);
    if (!ok || code().isEmpty()) return;
    // Shared by the check before the question and the result after it. It shows the message that
    // belongs to the outcome and returns true for anything but Voidable, so a new VoidCheck value
    // stops the process even before it has a message here.
    const auto refused = [this](VoidCheck check) {
        if (check == VoidCheck::HasPayments)
            Refuse(this, u"LA FACTURA POSEE ABONOS, NO PUEDE SER ANULADA, EFECTUAR NOTA DE CREDITO."_s);
        else if (check == VoidCheck::ClosedMonth)
            Refuse(this, u"DOCUMENTO OPERADO EN MES CERRADO, NO SE PUEDE ANULAR"_s);
        else if (check == VoidCheck::HeldElsewhere) Refuse(this, QString::fromLatin1(kVoidHeldMessage));
        else if (check == VoidCheck::HeldHere) Refuse(this, QString::fromLatin1(kVoidHeldHereMessage));
        return check != VoidCheck::Voidable;
    };
    const QString head = ctx().AgencyMovHeaderTable;
    const QDate firstOpenDay = ctx().OpenPeriodFirstDay;
    VoidCheck check = VoidCheck::NotFound;
    // Checked before asking, so that the user is not asked to confirm a voiding that would be
    // refused anyway.
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER LA FACTURA"_s,
                                 [&] { check = CheckVoid(mainDb(), head, code(), number, firstOpenDay); }))
        return;
    if (refused(check)) return;
    if (ui::MsgBox(this, u"EL PROCESO DE ANULACION NO PUEDE REVERTIRSE"_s, ui::Buttons::YesNo, ui::Icon::Question,
                   u"ANULAR?"_s)
        != ui::Answer::Yes)
        return;
    // The invoice may have changed while the question stood open, so VoidInvoice's own result
    // replaces the earlier one and goes through the same refusals.
    const bool done = core::RunShowingDbError(this, u"NO SE PUDO ANULAR LA FACTURA"_s, [&] {
        check = VoidInvoice(mainDb(), head, ctx().AgencyMovLineTable, code(), number,
                            {ctx().SessionUserCode, ctx().AgencyNumber});
    });
    if (!done || refused(check)) return;
    // Reached only after a successful voiding; a refusal or an error leaves the invoice on
    // display.
    clearShown();
    tNumero->setFocus();
}

}  // namespace tv::orders
