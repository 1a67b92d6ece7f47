#pragma once
// frmDetMov, "Detalle de Movimientos": "Imprimir" rebuilds every client's
// balance from the agency's open credit documents, and three seconds later
// shows drDetMov for the typed range of client codes.
#include "platform/ui/forms.h"
#include "reports/receivables/detmov.h"

#include <QPointer>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tv::receivables_reports {

class frmDetMov : public ui::Form {
    Q_OBJECT
public:
    frmDetMov();

    QLineEdit *mDel, *mAl;
    QProgressBar *mBar;
    QPushButton *btImprimir, *btRegresar;
    QTimer *Timer1;

    /// "Imprimir": the balance rebuild; starts Timer1 when it is done.
    void Imprimir();
    /// Timer1's tick: the report over the range.
    void Timer1_Timer();
    drDetMov *report() const { return report_; }

protected:
    void onShow() override;
    bool onClose() override;

private:
    QPointer<drDetMov> report_;
};

}  // namespace tv::receivables_reports
