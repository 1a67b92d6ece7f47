/*
 * Lets the user pick a kind of document, a currency, an operation and a balance range, and turns
 * that choice into a bulk run of adjustment notes. The kind and currency boxes drive the list of
 * operations, so both must be filled before it is loaded. Generating passes one gate after
 * another: a chosen operation, an ordered range, documents to adjust, an open period and two
 * confirmations; only then is anything written. The window keeps no state beyond its boxes and
 * leaves the counting and the writing to the kavAutoAjustes functions.
 */
#include "receivables/documents/autoajustes_window.h"

#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/autoajustes.h"
#include "receivables/documents/entrylayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
// Both ends of the range are built here, so De and A take the same keys and length and ParseAmount
// reads them alike.
QLineEdit *amountBox(QWidget *parent, const char *name)
{
    auto *e = named(new QLineEdit(parent), name);
    ui::LimitTyping(e, 15);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(140);
    core::InstallAmountKeys(e);
    ui::SelectAllOnFocus(e);
    return e;
}
}  // namespace

frmCxC_AutoAjustes::frmCxC_AutoAjustes() : ui::Form(u"frmCxC_AutoAjustes"_s)
{
    setWindowTitle(u"Ajustes Automaticos"_s);
    cAjustar = named(new QComboBox(this), "cAjustar");
    cbMoneda = named(new QComboBox(this), "cbMoneda");
    cbTran = named(new QComboBox(this), "cbTran");
    De = amountBox(this, "De");
    A = amountBox(this, "A");
    cGenerar = named(new QPushButton(u"Generar"_s, this), "cGenerar");
    cSalida = named(new QPushButton(u"Salida"_s, this), "cSalida");

    // The two boxes share one widget so that the grid can place them as a single row. Adding them
    // to this layout also makes `range` their parent instead of the window.
    auto *range = new QWidget(this);
    auto *r = new QHBoxLayout(range);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(new QLabel(u"DE:"_s, range));
    r->addWidget(De);
    r->addWidget(new QLabel(u"A:"_s, range));
    r->addWidget(A);
    r->addStretch(1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(
        FieldGrid(this, {{"AJUSTAR:", cAjustar}, {"MONEDA:", cbMoneda}, {"OPERACION:", cbTran}, {"SALDOS:", range}}));
    lay->addLayout(EntryButtons({cGenerar, cSalida}));
    resize(520, 240);

    // Either box refills the operations, since that list depends on kind and currency together.
    // The activated signal comes only from a user's choice, so filling the boxes from code
    // triggers no read.
    connect(cAjustar, &QComboBox::activated, this, &frmCxC_AutoAjustes::LoadOperations);
    connect(cbMoneda, &QComboBox::activated, this, &frmCxC_AutoAjustes::LoadOperations);
    connect(cGenerar, &QPushButton::clicked, this, &frmCxC_AutoAjustes::Generar);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);
}

void frmCxC_AutoAjustes::onShow()
{
    cbMoneda->clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS MONEDAS"_s, [this] {
        db::Query q(mainDb(), u"SELECT CODIGO, MONEDA FROM MONEDAS ORDER BY CODIGO"_s);
        q.exec();
        while (q.next()) cbMoneda->addItem(core::PadText(q.text(u"CODIGO"_s), 5, true) + u'-' + q.text(u"MONEDA"_s));
    });
    if (cbMoneda->count() > 0) cbMoneda->setCurrentIndex(0);
    cAjustar->clear();
    cAjustar->addItems({u"C - Cargos"_s, u"A - Abonos"_s});
    cAjustar->setCurrentIndex(0);
    // Called directly because setCurrentIndex does not emit activated. Both boxes must be filled
    // by now, as their texts are the arguments of the query.
    LoadOperations();
    // An untouched range finds nothing: only balances above 0 count, and none of those lies
    // between 0.00 and 0.00.
    De->setText(u"0.00"_s);
    A->setText(u"0.00"_s);
}

// Relies on onShow padding the code to 5 characters before the dash: the cut returns the code with
// its padding and without the name. A change of that width must be made in both places. Empty when
// no currency was read.
QString frmCxC_AutoAjustes::currencyPart() const { return cbMoneda->currentText().left(5); }

// "C - Cargos" gives "C" and "A - Abonos" gives "A", the kind letters the kavAutoAjustes functions
// take.
QString frmCxC_AutoAjustes::kindPart() const { return cAjustar->currentText().left(1); }

void frmCxC_AutoAjustes::LoadOperations()
{
    cbTran->clear();
    // A failing read leaves the list empty; "Generar" then refuses.
    core::RunReportingErrors(
        [this] {
            // The code is also stored as item data, so Generar need not cut it out of the visible
            // label.
            for (const auto &[code, description] : kavAutoAjustesOperaciones(mainDb(), currencyPart(), kindPart()))
                cbTran->addItem(code + u" - "_s + description, code);
        },
        [](const core::ErrorReport &) {});
    if (cbTran->count() > 0) cbTran->setCurrentIndex(0);
}

void frmCxC_AutoAjustes::Generar()
{
    if (cbTran->count() == 0 || cbTran->currentIndex() < 0) {
        ui::MsgBox(this, u"Debe seleccionar una operacion valida"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"Error"_s);
        return;
    }
    const Money de = core::ParseAmount(De->text());
    const Money a = core::ParseAmount(A->text());
    // Equal ends pass: from 50.00 to 50.00 picks the documents whose balance is exactly 50.00.
    if (a < de) {
        ui::MsgBox(this, u"El rango 'A' debe ser mayor o igual a 'De'"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"Error"_s);
        return;
    }
    const QString kind = kindPart(), currency = currencyPart();
    // The whole code of the operation, whatever its length.
    const QString tran = cbTran->currentData().toString();
    qlonglong cantidad = 0;
    // The count serves the early exit and the question below; the generation is given the criteria
    // again, not a list of documents.
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON CONTAR LAS TRANSACCIONES"_s,
                                 [&] { cantidad = kavAutoAjustesCantidad(mainDb(), de, a, kind, currency); }))
        return;
    if (cantidad <= 0) {
        ui::MsgBox(this, u"No hay transacciones dentro de este rango"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"No Hay"_s);
        return;
    }
    // The notes are dated today: a closed period refuses them before anything is written.
    bool open = false;
    // A failed check and a closed period both end the run here; `open` is looked at only when the
    // check itself went through.
    if (!core::RunShowingDbError(this, u"NO SE PUDO REVISAR EL PERIODO CONTABLE"_s,
                                 [&] { open = core::CheckAccountingPeriod(Clock::today(), this); })
        || !open)
        return;
    if (ui::MsgBox(this, u"Hay "_s + QString::number(cantidad) + u" transacciones en este criterio, desea proceder?"_s,
                   ui::Buttons::YesNo, ui::Icon::Question, u"Proceder?"_s)
        != ui::Answer::Yes)
        return;
    if (ui::MsgBox(this,
                   u"Este proceso no tiene reversion, al proceder el sistema tomara el ultimo correlativo ingresado "
                   "y procedera automaticamente por cada ajuste."_s,
                   ui::Buttons::YesNo, ui::Icon::Question, u"Proceder?"_s)
        != ui::Answer::Yes)
        return;
    // A failure has already been shown when this returns false, so the method just leaves without
    // the success message.
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON GENERAR LOS AJUSTES"_s, [&] {
            kavAutoAjustesGenerar(mainDb(), de, a, kind, currency, ctx().SessionUserCode, tran);
        }))
        return;
    ui::MsgBox(this, u"Proceso ejecutado exitosamente"_s, ui::Buttons::Ok, ui::Icon::Information, u"Info"_s);
}

}  // namespace tv::receivables
