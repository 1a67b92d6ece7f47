#pragma once
// "Reporte de Saldos x Antiguedad" (frmAntik): one client's open credit
// invoices of the agency aged at a report date into WArt04 work rows and
// shown in drAntik; "**" shows the general aging of every client instead.
// Opening it only says that the general receivables report replaced it.
#include "platform/ui/forms.h"
#include "sales/orders/aging.h"

#include <QPointer>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tv::reports {
class Report;
}

namespace tv::receivables_reports {

/// The message its load shows before it closes.
inline const QString kAntikReplaced = QStringLiteral("ESTE REPORTE A SIDO REEMPLAZADO POR EL REPORTE GENERAL DE CXC");

class frmAntik : public ui::Form {
    Q_OBJECT
public:
    frmAntik();

    QDateEdit *mFecha;
    QLineEdit *mCodigo, *mNombre;
    QPushButton *btImprimir, *btRegresar;
    QTimer *Timer1;

    /// The client lookup of mCodigo ("**": every client).
    void LookUp();
    /// The print cycle: the client's aging (drAntik) or, for "**", the general one.
    void Imprimir();

    const orders::AgingRun &run() const { return run_; }
    reports::Report *report() const { return report_; }

protected:
    void onShow() override;
    bool onClose() override;

private:
    void deleteRunRows();

    orders::AgingRun run_;
    QPointer<reports::Report> report_;
};

}  // namespace tv::receivables_reports
