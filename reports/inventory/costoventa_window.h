#pragma once
// "Reporte de Costo de Venta" (frmVentas_CostoVenta): a date range, five
// code ranges, a currency and a grouping; its three layouts.
#include "platform/ui/forms.h"
#include "reports/inventory/costoventa.h"
#include "reports/receivables/frame.h"

#include <QList>
#include <QPointer>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tv::inventory_reports {

/// The by-date layout (portrait, title and ranges on every page).
reports::Layout CostoVentaFechaLayout();
/// The grouped layout (landscape, `lTituloGrupo` over the group column).
reports::Layout CostoVentaVendedorLayout();
/// The by-product layout (landscape, with the quantity column `tCantidad`).
reports::Layout CostoVentaProductoLayout();

class frmVentas_CostoVenta : public ui::Form {
    Q_OBJECT
public:
    frmVentas_CostoVenta();

    QDateEdit *tFechaInicial, *tFechaFinal;
    QLineEdit *tVendedorInicial, *tVendedorFinal, *tClienteInicial, *tClienteFinal, *tFamiliaInicial, *tFamiliaFinal,
        *tProductoInicial, *tProductoFinal, *tProvInicial, *tProvFinal;
    QComboBox *tMoneda, *tReporte;
    QPushButton *btImprimir, *btRegresar;

    /// The texts the last grouped or product print set.
    QString ReportTitleText, GroupCodeColumn, GroupNameColumn, GroupHeadingText;

    /// The name box beside a code box.
    QLineEdit *nameBox(const QLineEdit *code) const;
    /// Looks up the name of the code in `code` into its name box ("ERROR").
    void Lookup(QLineEdit *code);
    /// The criteria "Imprimir" sends with `option`.
    CostOfSalesCriteria criteria(const QString &option) const;
    /// "Imprimir": prints the chosen grouping.
    void Imprimir();
    void PrintCostOfSalesByDate();
    void PrintCostOfSalesGrouped(const QString &option);
    void PrintCostOfSalesByProduct(const QString &option);

    /// The layouts this window showed that are still open.
    QList<receivables_reports::ReceivableReport *> reports() const;

protected:
    void onShow() override;

private:
    void printLayout(const reports::Layout &layout, const QString &option, const QString &title);
    QList<QPointer<receivables_reports::ReceivableReport>> reports_;
    QList<std::pair<QLineEdit *, QLineEdit *>> boxes_;  // code box, name box
};

}  // namespace tv::inventory_reports
