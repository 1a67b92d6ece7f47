#include "inventory/entry/car_window.h"

#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/documentholds.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "inventory/entry/abo.h"
#include "inventory/entry/abo_print.h"
#include "inventory/entry/car.h"
#include "platform/printing/printandstore.h"
#include "platform/printing/printerdialog.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace tv::inventory {

using core::ctx;
using core::mainDb;

frmCar::frmCar() : frmAbo(u"frmCar"_s, GoodsInKind()) {}

Lookup frmCar::LookUpSupplier()
{
    std::optional<DocumentParty> s;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL PROVEEDOR"_s,
                                 [&] { s = FindDocumentSupplier(mainDb(), mCliente->text()); }))
        return Lookup::Failed;
    return showParty(s ? &*s : nullptr) ? Lookup::Found : Lookup::Missing;
}

Lookup frmCar::lookUpParty() { return LookUpSupplier(); }

void frmCar::OpenNumber()
{
    // Without a number there is no document to open.
    if (mNumero->text().trimmed().isEmpty()) return;
    std::optional<MovementHeader> found;
    if (!number_.Open(found, heldElsewhere_)) return;
    if (found) {
        NewDocument = false;
        if (!heldElsewhere_) ui::MsgBox(this, QStringLiteral("Modificacion de Documento"));
        mCliente->setText(found->cliente);
        LookUpSupplier();
        if (found->fecha.isValid()) mFecha->setDate(found->fecha);
        btImprimir->setEnabled(true);
        btEliminar->setEnabled(true);
    } else {
        if (!leftUnsaved()) ui::MsgBox(this, QStringLiteral("Nuevo Ingreso"));
        NewDocument = true;
    }
    header_ = found;
    documentOpen_ = true;
    Activate();
    periodKey_ = PeriodKey(mFecha->date());
    if (heldElsewhere_) {
        ui::MsgBox(this, QString::fromLatin1(DocumentOpenElsewhereMessage), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("ERROR"));
        DocumentReadOnly = true;
        BlockFrm(false);
        return;
    }
    if (openedInClosedMonth()) return;
    DocumentReadOnly = false;
    mNumero->setEnabled(false);
    mFecha->setEnabled(true);
    mFecha->setFocus(Qt::TabFocusReason);
}

void frmCar::clientEntered()
{
    switch (LookUpSupplier()) {
    case Lookup::Found:
        if (dgDetalle->isEnabled()) dgDetalle->setFocus(Qt::TabFocusReason);
        return;
    case Lookup::Missing:
        ui::MsgBox(this, QStringLiteral("Proveedor no encontrado"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("No Encontrado"));
        return;
    case Lookup::Failed: return;
    }
}

void frmCar::iTotals()
{
    frmAbo::iTotals();
    tax_ = GoodsInTax(sums(), ctx().AgencyTaxFactor);
}

void frmCar::btActualizar_Click()
{
    // The supplier alone is checked; goods in has no seller.
    if (DocumentReadOnly || !documentOpen_ || !partyChecked()) return;
    number_.Write(u"NO SE PUDO GUARDAR EL DOCUMENTO"_s, [&] { storeGoodsIn({}); });
}

bool frmCar::storeGoodsIn(const std::function<bool()> &print)
{
    iTotals();
    GoodsInHeader h;
    h.transaccion = transactionCode();
    // A document still waiting for its number is given one by the save.
    h.numero = openNumber().taken() ? openNumber().number : 0;
    h.cliente = mCliente->text();
    h.mescon = periodKey_;
    h.fecha = mFecha->date();
    h.sums = sums();
    h.iva = tax_;
    const QString shownBefore = mNumero->text();
    auto restoreNumber = qScopeGuard([&] { mNumero->setText(shownBefore); });
    OpenDocumentNumber saved = number_.open();
    qlonglong numero = h.numero;
    if (!print::PrintAndStore(
            mainDb(),
            [&] {
                numero = SaveGoodsInHeader(mainDb(), h, NewDocument, saved);
                numberStored(numero);
            },
            print ? print : [] { return true; }))
        return false;
    restoreNumber.dismiss();
    const bool counter = NewDocument && !number_.open().taken();
    number_.Adopt(saved);
    if (counter) number_.SayTaken(numero);
    clearToNumber();
    return true;
}

void frmCar::btImprimir_Click()
{
    if (!Cdl1->ShowPrinter()) return;
    repaint();
    iTotals();
    // A read-only document is printed and not saved; any other open one is
    // stored only when the printer took its job.
    const bool saving = !DocumentReadOnly && documentOpen_;
    if (saving && !partyChecked()) return;
    const auto layout = [&] {
        return RunAboLayout(GoodsInLayoutOfPrintFormat(core::TransTypePrintSetting(2, transactionCode())), *this);
    };
    runLayouts(u"NO SE PUDO IMPRIMIR EL DOCUMENTO"_s, [&] { return saving ? storeGoodsIn(layout) : layout(); });
}

}  // namespace tv::inventory
