#pragma once
// "Reporte de Venta Anual por Cliente" (frmVentas_Anual): per client of a
// range whose seller is in a range, the invoiced totals of each month of a
// year and of the whole year; its landscape layout drVentas_Anuales.
#include "platform/db/database.h"
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

namespace tv::inventory_reports {

/// The rows of the annual sales report: CLIENTE, NOMBRE, ENERO ... DICIEMBRE,
/// TOTAL; per client in [firstClient, lastClient] whose seller (CLIENTES.VENDEDOR)
/// is in [firstSeller, lastSeller], the sum of TOTAL of its headers in
/// `movHeaders` of invoice types (TRANSACCIONES.TIPO_A 'F') dated in each
/// month of `year`. Clients without such a header are left out; a year
/// outside 1..9999 gives no row.
reports::RowSet kavVentasAnuales(const db::Database &db, const QString &movHeaders, int year,
                                 const QString &firstClient, const QString &lastClient, const QString &firstSeller,
                                 const QString &lastSeller);

/// The annual layout (landscape, thirteen sums at the end).
reports::Layout VentasAnualesLayout();

class frmVentas_Anual : public ui::Form {
    Q_OBJECT
public:
    frmVentas_Anual();

    QLineEdit *tVendedorInicial, *tVendedorInicialN, *tVendedorFinal, *tVendedorFinalN, *tClienteInicial,
        *tClienteInicialN, *tClienteFinal, *tClienteFinalN, *tAno;
    QPushButton *btImprimir, *btRegresar;

    /// The year the procedure gets: the leading number of tAno (0 when none).
    int year() const;
    /// "Imprimir": runs kavVentasAnuales and shows drVentas_Anuales.
    void Imprimir();
    receivables_reports::ReceivableReport *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<receivables_reports::ReceivableReport> report_;
};

}  // namespace tv::inventory_reports
