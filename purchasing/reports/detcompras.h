#pragma once
// "Detalle de Compras": the approved and price-history purchase orders of
// one order type, a date range and a supplier range, by supplier and then by
// article (frmCompras_Det), on the data-bound layout drCom_DetCompras bound to
// the data environment's COMPRAS command.
#include "platform/reports/report.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tv::ui {
class DatePicker;
}

namespace tv::purchasing {

reports::Layout PurchaseDetailLayout();

/// Suppliers, their articles and the order lines of each article, for orders
/// in state OC or HC of type `tipo` dated within the days (whole) and the
/// supplier range.
reports::Shape PurchaseDetailShape(const QDate &from, const QDate &to, const QString &firstSupplier,
                                   const QString &lastSupplier, const QString &tipo);

class drCom_DetCompras : public reports::DataReport {
    Q_OBJECT
public:
    explicit drCom_DetCompras(QWidget *opener);
    QPointer<QWidget> frmCompras_Det;

protected:
    void Terminate() override;
};

class frmCompras_Det : public ui::Form {
    Q_OBJECT
public:
    frmCompras_Det();

    ui::DatePicker *fInicial, *fFinal;
    QLineEdit *pInicial, *pFinal;
    QComboBox *cTipo;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": closes a preview still open, runs the command and shows the layout.
    void Imprimir();
    drCom_DetCompras *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drCom_DetCompras> report_;
};

}  // namespace tv::purchasing
