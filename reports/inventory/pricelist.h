#pragma once
// The price list: frmListPre ("Impresion de Listado de Precios") prints the
// sale price of the articles of a code range or of one department, active or
// not, grouped by department then code, through drListPre.
#include "closing/count/articleselection.h"
#include "platform/db/database.h"
#include "platform/reports/layout.h"
#include "reports/receivables/frame.h"

#include <QPointer>

namespace tv::inventory_reports {

/// Every column of the articles of `department` (when given) or of the codes
/// from `from` to `to` (compared as text), by department then code.
reports::RowSet PriceListRows(const db::Database &db, const std::optional<QString> &department, const QString &from,
                              const QString &to);

reports::Layout ListPreLayout();

class frmListPre : public closing::ArticleSelectionForm {
    Q_OBJECT
public:
    frmListPre();

    receivables_reports::ReceivableReport *report() const { return report_; }

protected:
    reports::RowSet readRows(const std::optional<QString> &department) override;
    void showRows(reports::RowSet rows) override;

private:
    QPointer<receivables_reports::ReceivableReport> report_;
};

}  // namespace tv::inventory_reports
