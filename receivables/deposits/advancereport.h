#pragma once
// The report of pending advances: the window "Reporte de Anticipos" that
// takes the cut-off date and the currency, the banded layout
// arCxC_AnticiposRe (grouped by bank and account, with an "Excel" tool that
// saves the rows and group totals as a workbook) and the data-bound layout
// drCXC_AnticiposRe of the same rows, which no window shows.
#include "platform/reports/report.h"
#include "platform/ui/forms.h"
#include "core/bandedframe.h"

#include <QPointer>

class QComboBox;
class QPushButton;

namespace tv::ui {
class DatePicker;
}

namespace tv::deposits {

class arCxC_AnticiposRe : public core::BandedFrame {
    Q_OBJECT
public:
    /// `window` owns the save dialog of the export.
    explicit arCxC_AnticiposRe(QWidget *window);
};

class drCXC_AnticiposRe : public reports::DataReport {
    Q_OBJECT
public:
    /// `window` is enabled again when the report closes.
    explicit drCXC_AnticiposRe(QWidget *window);

protected:
    void Terminate() override;

private:
    QPointer<QWidget> window_;
};

class frmCXC_AnticiposRe : public ui::Form {
    Q_OBJECT
public:
    frmCXC_AnticiposRe();

    ui::DatePicker *Fecha;
    QComboBox *tMoneda;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// "Imprimir": runs and shows the report.
    void Imprimir();
    /// The report of the last "Imprimir" (null once it closed).
    arCxC_AnticiposRe *report() const { return report_; }

private:
    QPointer<arCxC_AnticiposRe> report_;
};

/// Makes the advance reports' layouts known (reports::RegisterLayout).
void RegisterAdvanceReportLayouts();

}  // namespace tv::deposits
