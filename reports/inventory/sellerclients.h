#pragma once
// Clients of one seller: frmVenxClie ("Clientes x Vendedor") lists the
// clients of the chosen seller by name through drVenxClie.
#include "platform/db/database.h"
#include "platform/reports/layout.h"
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QPointer>

class QComboBox;
class QPushButton;

namespace tv::inventory_reports {

/// CODIGO and NOMBRE of the clients whose seller is `seller` (trailing
/// blanks ignored on both sides), by name.
reports::RowSet SellerClientRows(const db::Database &db, const QString &seller);

reports::Layout VenxClieLayout();

class frmVenxClie : public ui::Form {
    Q_OBJECT
public:
    frmVenxClie();

    QComboBox *cbVendedor;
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
