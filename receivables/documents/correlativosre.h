#pragma once
// The document numbers report: kavListaCorrelativos and its banded layout
// drCXC_CorrelativosRe.
#include "platform/reports/report.h"

#include <QDate>
#include <QPointer>

namespace tv::receivables {

/// kavListaCorrelativos: per receivable type (every type for '***', those of
/// currency `moneda` unless it is '**'), the numbers from the lowest to the
/// highest of its documents dated from `fechaInicial` to `fechaFinal` (whole
/// days): `tipo` 'A' only the missing ones, 'B' only the existing ones, 'C'
/// all of them. ESTADO is "F" for a missing number, "A" for a voided one and
/// empty otherwise. Columns: CXC_TRANSACCION, TRANSACCION ("code - name"),
/// ESTADO, NUMERO, FECHA, FECHA_INGRESO, USUARIO, REPORTDATE; ordered by type
/// and number.
reports::RowSet kavListaCorrelativos(const db::Database &db, const QDate &fechaInicial, const QDate &fechaFinal,
                                     const QString &transaccion, const QString &moneda, const QString &tipo);

/// The report layout; its end enables the window that printed it again.
class drCXC_CorrelativosRe : public reports::BandedReport {
    Q_OBJECT
public:
    explicit drCXC_CorrelativosRe(QWidget *opener = nullptr);
    QPointer<QWidget> frmCXC_CorrelativosRe;

protected:
    void ReportStart() override;
    void ReportEnd() override;
};

/// Makes the correlatives report's layout known (reports::RegisterLayout).
void RegisterCorrelativesLayouts();

}  // namespace tv::receivables
