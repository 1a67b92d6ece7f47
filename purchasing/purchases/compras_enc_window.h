#pragma once
// frmCompras_Enc, "Ingreso de Compras": a supplier purchase typed with its
// header (supplier, invoice, order, currency, rate, tax mode) on the "General"
// tab and its article lines on "Productos", saved as a new pending purchase;
// "Imprimir" saves and prints the last purchase the window saved.
#include "platform/ui/forms.h"
#include "purchasing/purchases/drcompras.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tv::ui {
class DateBox;
}

namespace tv::purchasing {

class frmCompras_Enc : public ui::Form {
    Q_OBJECT
public:
    static constexpr int SupplierSearch = 40;
    static constexpr int ArticleSearch = 41;
    frmCompras_Enc();

    QTabWidget *SSTab1;
    QLineEdit *tNumero, *tProveedor, *tNomProv, *tFactura, *tOrden, *tTasa, *tTipo;
    ui::DateBox *tFechaFactura, *tFechaOrden;
    QComboBox *tMoneda, *tIva;
    QLineEdit *tCodigo, *tNomProd, *tCantidad, *tPrecio;
    QPushButton *cAdd;
    QTreeWidget *lvProductos;
    QLabel *lTotalM, *fTotalM, *lTotalL, *fTotalL;
    QPushButton *btImprimir, *btActualizar, *btRegresar;

    /// The number of the last purchase this window saved (0 before the first).
    int LastPurchaseNumber = 0;
    /// Cleared by any failed header check; set again at the start of each
    /// ValidatePurchaseHeader.
    bool HeaderValid = true;
    /// Cleared when the article lookup fails; set at the start of each line
    /// addition.
    bool ArticleValid = true;

    void ClearPurchaseForm();
    /// Checks the header; false (after its messages) when it is not valid.
    bool ValidatePurchaseHeader();
    void RecalcPurchaseTotals();
    /// "+": adds the typed line.
    void AddLine();
    /// "Grabar": saves the purchase as new; true when it was written.
    bool Grabar();
    /// "Imprimir": saves, then prints the last saved purchase.
    void Imprimir();
    /// The print shown by the last "Imprimir" (null once its preview closed).
    drCompras_Enc *report() const { return report_; }

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool checkSupplier();
    bool checkArticle();
    bool checkDate(ui::DateBox *box, const QString &message);
    bool leavingGeneral();
    void rerateLines();
    bool buttonTakesFocus() const;

    int tab_ = 0;
    bool switching_ = false;
    QPointer<drCompras_Enc> report_;
};

}  // namespace tv::purchasing
