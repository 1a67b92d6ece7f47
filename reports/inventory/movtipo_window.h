#pragma once
// The window "Reporte de Movimientos x Tipo": a transaction type (or the
// general sales), a date range and the kind of report; prints one of the
// movements layouts. It stays enabled while a preview is open.
#include "platform/ui/forms.h"
#include "reports/inventory/movtipo.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv::ui {
class DatePicker;
}

namespace tv::inventory_reports {

class frmMovTip : public ui::Form {
    Q_OBJECT
public:
    frmMovTip();

    QComboBox *cTipos;
    QGroupBox *f1;
    ui::DatePicker *mDel;
    ui::DatePicker *mAl;
    QRadioButton *oFecha;
    QRadioButton *oCorre;
    QGroupBox *F2;
    QLineEdit *cInicial;
    QLineEdit *cFinal;
    QGroupBox *fxTipo;
    QRadioButton *opDeta;
    QRadioButton *opRes;
    QCheckBox *chkEx;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// "Imprimir": runs and shows the chosen layout (refilling an open one).
    void Imprimir();
    /// What the last "Imprimir" sent, and its layout (null once it closed).
    const MovTipoRun &lastRun() const { return run_; }
    core::BandedFrame *report() const { return report_; }

private:
    MovTipoRun run_;
    QPointer<core::BandedFrame> report_;
    QPointer<arMovTip> documents_;
    QPointer<arMovTip2> days_;
    QPointer<arMovTip3> general_;
};

}  // namespace tv::inventory_reports
