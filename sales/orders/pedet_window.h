#pragma once
// The order line dialog (frmPEDET, "DETALLE DE ARTICULO") and the supervisor
// key dialog (frmSeguridad, "Clave de Autorizacion").
//
// The line dialog takes the quantity, a new unit price (F10) and a discount
// percent for one article of the order being entered, and stores the line
// under the order of the window it serves (OrderLookupMode "P": the counter
// window; any other: the registered-client window). A discount above 10
// percent waits for the supervisor key: the key dialog is not modal, and a
// one-second timer polls its answer through the work context.
#include "platform/db/money.h"
#include "platform/ui/forms.h"

class QLabel;
class QLineEdit;
class QTimer;

namespace tv::orders {

class frmPEDET : public ui::Form {
    Q_OBJECT
public:
    frmPEDET();

    QLabel *lCodigo;
    QLabel *lDescripcion;
    QLineEdit *tCantidad;
    QLabel *lPrecio;
    QLineEdit *tDescuento;
    QLabel *lCosto;  ///< unit cost, hidden
    QTimer *tDesc;   ///< polls the key dialog's answer

    /// Filled by an article pick of the query: a new line, quantity "1.00", no discount.
    void PickArticle(const QString &code, const QString &description, const QString &price, const QString &cost);
    /// Filled by an order window's F4: the line as its grid shows it, and its
    /// unit cost. Saving replaces the order's lines of that article.
    void ChangeLine(const QString &code, const QString &description, const QString &quantity, const QString &price,
                    const QString &percent, Money unitCost);

    /// Validates the price, stores the line and closes the dialog.
    void SaveOrderLine();
    /// F10: asks for a new unit price.
    void NewPrice();

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool quantityValid();
    void discountEntered();
    void keyAnswerPolled();

    QString replacing_;  ///< the article whose lines a changed line replaces
};

class frmSeguridad : public ui::Form {
    Q_OBJECT
public:
    frmSeguridad();

    QLineEdit *tClave;

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace tv::orders
