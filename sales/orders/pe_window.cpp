/*
 * Adapts the shared order entry to walk-in clients, whose row is written in the same save as the
 * order header. Ticking the new-client box takes a code from the counter and locks the client box;
 * unticking restores the code typed before. That tick also switches off the client lookup and
 * tells the save whether to insert or update the client.
 */
#include "sales/orders/pe_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tv::orders {

using core::ctx;
using core::mainDb;

frmPE::frmPE()
    : OrderEntryWindow(
        {QStringLiteral("frmPE"), 9, QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("Descuento:"), true})
{
    chkNuevo = ui::named(new QCheckBox(QStringLiteral("CLIENTE NUEVO"), this), "chkNuevo");
    billing_->addWidget(chkNuevo, kOwnBillingRows, 1, 1, 2);
    // clicked fires for the clerk's action but not for setChecked, so resetting the box from code
    // neither takes a code nor restores one.
    connect(chkNuevo, &QCheckBox::clicked, this, [this] { newClientClicked(); });
}

void frmPE::newOrderStarted(const OrderSeries &)
{
    // The counter window keeps no branch or currency of its series.
    chkNuevo->setChecked(false);
    // The reset above does not run newClientClicked, so a box locked by the previous order is
    // unlocked here.
    tCliente->setEnabled(true);
    CounterClientTypedCode = 0;
}

void frmPE::newClientClicked()
{
    if (chkNuevo->isChecked()) {
        qlonglong code = 0;
        if (!core::RunShowingDbError(this, u"NO SE PUDO TOMAR EL CODIGO DEL CLIENTE"_s,
                                     [&] { code = TakeCounterClientCode(mainDb()); })) {
            // On a database error the tick is undone and the typed client code stays as it was.
            chkNuevo->setChecked(false);
            return;
        }
        // Must be read before the next line overwrites the box.
        CounterClientTypedCode = core::ParseAmount(tCliente->text()).integerPart();
        tCliente->setText(QString::number(code));
        tCliente->setEnabled(false);
        tNombreCliente->setFocus();
    } else {
        // The code taken stays used.
        tCliente->setText(QString::number(CounterClientTypedCode));
        tCliente->setEnabled(true);
        tCliente->setFocus();
    }
}

bool frmPE::CheckClient()
{
    // An empty box is not looked up: a clerk may leave it for "CLIENTE NUEVO";
    // the save refuses an order without a client.
    if (chkNuevo->isChecked() || tCliente->text().trimmed().isEmpty()) return true;
    // Reached only for a known client; a newly taken code has no row to find yet.
    return checkClientWith([this] { return FindCounterClient(mainDb(), tCliente->text()); });
}

void frmPE::Save()
{
    const OrderHeader h = headerShown();
    const QueryClient client{tCliente->text(), tNit->text(), tNombreCliente->text(), tDireccion->text()};
    const bool isNew = chkNuevo->isChecked();
    saveAndPrint([&] { return SaveCounterClientOrder(mainDb(), ctx().AgencyOrderHeaderTable, h, client, isNew); });
}

OrderDocuments frmPE::PrintOrderDocuments() { return handToPrinting(*this); }

void SetCounterOrderDocumentsPrinter(CounterOrderDocumentsPrinter printer)
{
    RegisteredOrderPrinter<frmPE>() = std::move(printer);
}

}  // namespace tv::orders
