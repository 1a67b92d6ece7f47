#pragma once
// The audit-log report "Bitacora de Transacciones": the window frmBitacora
// (date range and kind of operation), the procedure kavGetLogs and the banded
// layout drBitacora.
#include "platform/reports/report.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;

namespace tv::ui {
class DatePicker;
}

namespace tv::core {

/// kavGetLogs: the SQL_LOGS rows of area `ref1` logged from the first day to
/// the last day (whole days), oldest first, with the time of the run.
/// Columns: FECHA, REF2, USUARIO, ISQL, REPORTDATE.
reports::RowSet kavGetLogs(const db::Database &db, const QDate &fechaInicial, const QDate &fechaFinal,
                           const QString &ref1);

/// The audit-log layout (banded).
class drBitacora : public reports::BandedReport {
    Q_OBJECT
public:
    explicit drBitacora(QWidget *opener = nullptr);
    /// The window its end enables again.
    QPointer<QWidget> frmBitacora;

protected:
    void ReportStart() override;
    void ReportEnd() override;
};

class frmBitacora : public ui::Form {
    Q_OBJECT
public:
    explicit frmBitacora(QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *Label3;
    ui::DatePicker *fInicial, *fFinal;
    QComboBox *cbTran;
    QPushButton *btImprimir, *btRegresar;

    /// The report shown by the last "Imprimir" (null once its preview closed).
    drBitacora *report() const { return report_; }

    /// "Imprimir": runs the report for the range and kind chosen.
    void Imprimir();

private:
    QPointer<drBitacora> report_;
};

/// Opens frmBitacora from the main menu: the menu hides, and shows again when
/// the window closes.
frmBitacora *OpenBitacora(QWidget *menu);

/// Makes the audit-log layout known (reports::RegisterLayout).
void RegisterBitacoraLayouts();

}  // namespace tv::core
