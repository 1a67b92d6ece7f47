#pragma once
// "Pedidos Express": the order entry for registered clients (frmPE2), series
// "PC", "PF", "PD" and "PR". Beside what every order window has, it chooses a
// tax type by the series' branch, sells on credit with its days, and keeps a
// delivery text (the CC order of branch "Z").
#include "sales/orders/orderentry_window.h"

#include <functional>

class QComboBox;

namespace tv::orders {

class frmPE2 : public OrderEntryWindow {
    Q_OBJECT
public:
    frmPE2();

    QComboBox *cbTipo;
    QRadioButton *opCred;
    QLineEdit *cDias;
    QLabel *lDirEntrega;
    QLineEdit *cDirEntrega;
    QLabel *lIva;

    // Window values, read by the invoice printing and posting.
    int OrderCreditFlag = 1;  ///< set at save: 2 credit, 1 otherwise
    QDate OrderDueDate;       ///< set at save
    QString OrderClientFax;   ///< FAX of the client, kept by the client check

    /// The client check on `CLIENTES`: fills name, address, NIT and fax.
    bool CheckClient() override;
    void Save() override;
    OrderDocuments PrintOrderDocuments() override;
    QString taxTypeText() const override;

protected:
    void newOrderStarted(const OrderSeries &series) override;
    Money taxOnTop(Money net) const override;
    void showTax(Money tax) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int deliveryLimit_ = 100;
};

/// What the invoice printing and posting does with a saved order of frmPE2,
/// inside the save's transaction: prints and posts it; a refusal is handed
/// back, not shown.
using OrderDocumentsPrinter = std::function<OrderDocuments(frmPE2 &window)>;
/// Registered at start-up by the invoice printing; with none, a save starts
/// the next order once the header is stored.
void SetOrderDocumentsPrinter(OrderDocumentsPrinter printer);

}  // namespace tv::orders
