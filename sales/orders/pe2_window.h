#pragma once
// "Pedidos Express": the order entry for registered clients (frmPE2), series
// "PC", "PF", "PD" and "PR". An order takes its number from the series as
// soon as it starts; its lines are stored by the line dialog one by one and
// listed here; F12 opens the billing tab, and "Imprimir" saves the header and
// hands the order to the invoice printing and posting.
#include "platform/db/money.h"
#include "platform/ui/forms.h"

#include <QDate>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tv::ui {
class DatePicker;
}

namespace tv::orders {

class frmPE2 : public ui::Form {
    Q_OBJECT
public:
    frmPE2();

    // Top band.
    QLabel *lSerie;
    QLabel *lNumero;
    ui::DatePicker *tFecha;
    QComboBox *cbTipo;
    // Seller band.
    QLineEdit *tVendedor;
    QLabel *lNombreVendedor;
    QLineEdit *tEscala;
    // Tabs: 0 "Productos", 1 "Facturacion".
    QTabWidget *SSTab1;
    QTableWidget *dgData;
    QLineEdit *tCliente;
    QLineEdit *tNombreCliente;
    QLineEdit *tDireccion;
    QLineEdit *tNit;
    QRadioButton *opEFE;
    QRadioButton *opeChe;
    QRadioButton *opCred;
    QLineEdit *tNumChe;
    QLineEdit *tBanco;
    QLineEdit *cDias;
    QLabel *lDirEntrega;
    QLineEdit *cDirEntrega;
    QPushButton *cAceptar;
    // Totals band.
    QLabel *lProductos;
    QLabel *lSubTotal;
    QLabel *lDescuento;
    QLabel *lIva;
    QLabel *lTotal;

    // Window values, read by the invoice printing and posting.
    QString OrderTransactionCode;   ///< TRANSACCION of the series
    int OrderLineLimit = 0;         ///< LINEAS_PEDIDO of the series
    int OrderCreditFlag = 1;        ///< set at save: 2 credit, 1 otherwise
    QDate OrderDueDate;             ///< set at save
    Money OrderValue;               ///< set at save: the total, tax included
    Money OrderTax;                 ///< set at save: the tax part of OrderValue
    Money OrderNet;                 ///< set at save: OrderValue − OrderTax
    QString OrderClientFax;         ///< FAX of the client, kept by the client check

    /// Takes the series' next number and clears the window for a new order.
    void StartNewOrder();
    /// Recounts the lines and totals and reloads the grid. Every activation
    /// runs it while OrderLinesChanged is set; deleting a line runs it always.
    void RecountLines();
    /// The client check: fills name, address, NIT and fax; false (with a
    /// message) when the code is not a client.
    bool CheckClient();
    /// The seller check: shows the seller's name; false (with a message) when
    /// the code is not a seller.
    bool CheckSeller();
    /// "Imprimir": saves the order header and prints.
    void Save();
    /// Hands the saved order to the invoice printing and posting, when one is
    /// registered.
    void PrintOrderDocuments();

    /// The line count shown.
    int lineCount() const;

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool gridKey(int key);
    void openQuery(const QString &mode);
    void editCurrentLine();
    void deleteCurrentLine();
    void openBilling();
    void searchSeller();
    void paymentChosen();
    QString series() const;
    int number() const;
    bool detailedTax() const;

    bool loaded_ = false;
    int deliveryLimit_ = 100;
};

/// What the invoice printing and posting does with a saved order of frmPE2:
/// prints and posts it, then starts the next order in the window.
using OrderDocumentsPrinter = std::function<void(frmPE2 &window)>;
/// Registered at start-up by the invoice printing; none means a save ends once
/// the header is stored.
void SetOrderDocumentsPrinter(OrderDocumentsPrinter printer);

} // namespace tv::orders
