#pragma once
// "Pedidos Express" at the counter (frmPE), series "PA": orders of walk-in
// clients, kept in CLIENTES_MOSTRADOR, paid in cash or by cheque. "CLIENTE
// NUEVO" gives a new counter client the next code of the counter-client
// counter; saving writes the client and the order header together, in the
// transaction that posts the order's invoice.
#include "sales/orders/orderentry_window.h"

#include <functional>

class QCheckBox;

namespace tv::orders {

class frmPE : public OrderEntryWindow {
    Q_OBJECT
public:
    frmPE();

    QCheckBox *chkNuevo;

    /// The client code typed before "CLIENTE NUEVO" was ticked, put back when
    /// it is unticked.
    qlonglong CounterClientTypedCode = 0;

    /// The client check on `CLIENTES_MOSTRADOR`: fills NIT, name and address.
    /// Nothing is checked while "CLIENTE NUEVO" is ticked or the box is empty.
    bool CheckClient() override;
    void Save() override;
    OrderDocuments PrintOrderDocuments() override;

protected:
    void newOrderStarted(const OrderSeries &series) override;

private:
    void newClientClicked();
};

/// What the invoice printing and posting does with a saved counter order,
/// inside the save's transaction: prints the ticket and the counter invoice
/// and posts it; a refusal is handed back, not shown.
using CounterOrderDocumentsPrinter = std::function<OrderDocuments(frmPE &window)>;
/// Registered at start-up by the invoice printing; with none, a save starts
/// the next order once the header is stored.
void SetCounterOrderDocumentsPrinter(CounterOrderDocumentsPrinter printer);

}  // namespace tv::orders
