#pragma once
// What the two "Pedidos Express" windows share: the counter window (frmPE,
// series "PA") and the registered-client window (frmPE2) differ only in their
// client, their payment choices and their tax line. An order takes its number
// from the series as soon as it starts; its lines are stored by the line
// dialog one by one and listed here; F12 opens the billing tab, and
// "Imprimir" saves the header and hands the order to the invoice printing.
#include "core/dberrorbox.h"
#include "platform/db/money.h"
#include "platform/ui/forms.h"
#include "sales/orders/orders.h"

#include <QDate>
#include <functional>

class QGridLayout;
class QHBoxLayout;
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

/// What the invoice printing made of a saved order.
struct OrderDocuments {
    enum class Outcome {
        Printed,    ///< its documents went out and its invoice is posted
        NotServed,  ///< its series prints nothing: the order stays saved, on screen
        Refused,    ///< a document did not go out (`operation`, `error`)
    };
    Outcome outcome = Outcome::Printed;
    QString operation;        ///< what failed ("NO SE PUDO IMPRIMIR LA FACTURA")
    core::ErrorReport error;  ///< why
};

class OrderEntryWindow : public ui::Form {
    Q_OBJECT
public:
    // Top band.
    QLabel *lSerie;
    QLabel *lNumero;
    ui::DatePicker *tFecha;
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
    QLineEdit *tNumChe;
    QLineEdit *tBanco;
    QPushButton *cAceptar;
    // Totals band.
    QLabel *lProductos;
    QLabel *lSubTotal;
    QLabel *lDescuento;
    QLabel *lTotal;

    // Window values, read by the invoice printing and posting.
    QString OrderTransactionCode;  ///< TRANSACCION of the series
    int OrderLineLimit = 0;        ///< LINEAS_PEDIDO of the series
    Money OrderValue;              ///< set at save: the total, tax included
    Money OrderTax;                ///< set at save: the tax part of OrderValue
    Money OrderNet;                ///< set at save: OrderValue − OrderTax

    /// Takes the series' next number and clears the window for a new order.
    void StartNewOrder();
    /// Recounts the lines and totals and reloads the grid. Every activation
    /// runs it while OrderLinesChanged is set; deleting a line runs it always.
    void RecountLines();
    /// The client check: fills the client's fields; false (with a message)
    /// when the code is not a client.
    virtual bool CheckClient() = 0;
    /// The seller check: shows the seller's name; false (with a message) when
    /// the code is not a seller.
    bool CheckSeller();
    /// "Imprimir": saves the order header and prints.
    virtual void Save() = 0;
    /// Hands the saved order to the invoice printing and posting, inside the
    /// save's transaction; with none registered, nothing is printed.
    virtual OrderDocuments PrintOrderDocuments() = 0;

    /// The line count shown.
    int lineCount() const;
    /// The order's key as its lines and header are stored under it: the
    /// series shown without surrounding blanks, the number and the date chosen.
    QString series() const;
    int number() const;
    QDate orderDate() const;
    /// The price scale typed (read by the article query).
    QString scaleText() const;
    /// The tax type chosen ("D - Iva Detallado"); empty where there is none.
    virtual QString taxTypeText() const { return {}; }
    /// A client picked in the client query.
    void SetPickedClient(const QueryClient &client);

protected:
    /// What tells the two windows apart.
    struct Traits {
        QString name;             ///< the window's name
        int sellerSearch;         ///< search kind of the seller box
        QString articleMode;      ///< OrderLookupMode of the article query
        QString clientMode;       ///< OrderLookupMode of the client query
        QString discountCaption;  ///< caption of the discount total
        bool changeServesThis;    ///< F4 sets OrderLookupMode to the article mode
    };
    explicit OrderEntryWindow(const Traits &traits);

    /// The window's own part of a new order, once the number is taken.
    virtual void newOrderStarted(const OrderSeries &series) = 0;
    /// Tax added on top of the lines' net total (0 unless the window adds it).
    virtual Money taxOnTop(Money net) const;
    /// Shows the tax part of the total, where the window has a tax line.
    virtual void showTax(Money tax);

    /// The header as the window shows it; sets OrderValue, OrderTax, OrderNet.
    OrderHeader headerShown();
    /// Hands the saved order of window `self` to the printing registered for
    /// its class; with none, nothing is printed.
    template <class W>
    OrderDocuments handToPrinting(W &self);
    /// The next order, with the focus on the seller.
    void startNextOrder();
    /// "Imprimir": `save`, then PrintOrderDocuments, in one transaction that
    /// commits only when the save was made and no document was refused; a
    /// refusal leaves nothing of the save (no header, no new client), so the
    /// order can be saved again as the window shows it. Then the clerk is
    /// told why it was refused, or the next order starts.
    void saveAndPrint(const std::function<OrderSaveResult()> &save);
    /// The client check around `find`, the window's lookup of the code typed:
    /// a client found fills name, address and NIT; none is refused with a
    /// message. The lookup's own database errors are let pass (the save
    /// checks again).
    bool checkClientWith(const std::function<std::optional<QueryClient>()> &find);
    /// The client or seller code refused ("ERROR").
    void invalidCode(const QString &text);
    /// A box's check as the focus leaves it: a failed check keeps the focus
    /// there, once the focus change is over. A box that became unavailable
    /// meanwhile (a new order closed the billing tab) is not checked.
    static bool focusLeft(QWidget *window, QEvent *event);
    void checkAfterLeaving(QLineEdit *box, const std::function<bool()> &check);

    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QHBoxLayout *topBand_;
    QGridLayout *billing_;
    /// Rows of the billing grid left to the window: between the payment and
    /// "Imprimir".
    static constexpr int kOwnBillingRows = 6;
    QGridLayout *totals_;

private:
    bool gridKey(int key);
    void openQuery(const QString &mode);
    void changeCurrentLine();
    void deleteCurrentLine();
    void openBilling();
    void searchSeller();
    void paymentChosen();

    Traits traits_;
    QList<OrderLine> lines_;
    bool loaded_ = false;
};

/// The invoice printing and posting of saved orders of window class W,
/// registered at start-up by the invoice printing.
template <class W>
std::function<OrderDocuments(W &)> &RegisteredOrderPrinter()
{
    static std::function<OrderDocuments(W &)> printer;
    return printer;
}

template <class W>
OrderDocuments OrderEntryWindow::handToPrinting(W &self)
{
    if (const auto &print = RegisteredOrderPrinter<W>()) return print(self);
    return {};
}

/// The order window a lookup mode serves: the counter window for "P" and "C",
/// the registered-client window for "P2" and "C2".
OrderEntryWindow *OrderWindowForQuery(const QString &mode);
/// The order window the line dialog serves: the counter window for "P", the
/// registered-client window for any other mode.
OrderEntryWindow *OrderWindowForLine(const QString &mode);
/// Shows a window that another one gave the turn to: `from` (by default the
/// active window), hidden or closing. The keys typed while it opens are for
/// it, in order, and none reaches `from`.
void ShowInTurn(QWidget *window, QWidget *from = nullptr);

}  // namespace tv::orders
