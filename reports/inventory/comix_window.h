#pragma once
// "Reporte de Comisiones" (frmComix): a seller's paid documents of the agency
// in a date range with the commission each earned, written as WArt02 rows
// under a stamp of the run and printed half a second later through drComix
// (data-environment command cComix); the rows are deleted as soon as the
// layout has read them.
#include "core/workcontext.h"
#include "platform/db/money.h"
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QPointer>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tv::inventory_reports {

/// The commission layout: number, date, client and amounts of each document,
/// the totals of Total and Comision at the end.
reports::Layout ComixLayout();

/// drComix disables its window while it is open and enables it again when it
/// closes, closing the command's rows.
class drComix : public receivables_reports::ReceivableReport {
    Q_OBJECT
public:
    explicit drComix(QWidget *window);
};

class frmComix : public ui::Form {
    Q_OBJECT
public:
    frmComix();

    QDateEdit *mDel, *mAl;
    QLineEdit *mCodigo;
    QPushButton *btBuscar;
    QLineEdit *mNombre;
    QPushButton *btImprimir, *btRegresar;
    QTimer *Timer1;

    /// The seller lookup of mCodigo: the name and the percentage, or "No
    /// Encontrado, Chequear" with btImprimir disabled (false).
    bool LookUp();
    /// "Imprimir": writes the run's rows and starts Timer1 when there are some.
    void Imprimir();
    /// Timer1: shows drComix over the run's rows, then deletes them.
    void Timer1_Timer();

    /// The stamp of the rows waiting for Timer1 (empty when none).
    QString stamp() const { return stamp_; }
    drComix *report() const { return report_; }

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void deleteRows();
    Money rate_;
    QString stamp_;
    QList<core::PickRow> sellers_;
    QPointer<drComix> report_;
};

}  // namespace tv::inventory_reports
