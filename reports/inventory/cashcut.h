#pragma once
// The cash cut: frmCoCaja ("Reporte de Corte de Caja") prints the cash
// documents of one type on one day with their value split by payment kind,
// through drCoCaja.
#include "platform/db/database.h"
#include "platform/reports/layout.h"
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QDate>
#include <QPointer>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace tv::inventory_reports {

/// NUMERO, VALOR, EFECTIVO, CHEQUES and TARJETA (VALOR under the payment
/// kind PAGO 1, 2 or 3, else 0) of the cash documents (CONTCRED 1) of `type`
/// in `headerTable` dated any time on `day`, by number.
reports::RowSet CashCutRows(const db::Database &db, const QString &headerTable, const QString &type, const QDate &day);

reports::Layout CoCajaLayout();

class frmCoCaja : public ui::Form {
    Q_OBJECT
public:
    frmCoCaja();

    QDateEdit *mFecha;
    QComboBox *cDocs;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    void Imprimir();
    receivables_reports::ReceivableReport *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<receivables_reports::ReceivableReport> report_;
};

}  // namespace tv::inventory_reports
