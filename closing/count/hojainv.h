#pragma once
// The count sheets: the articles of a code range or of one department with
// their book balance in the agency, and the layout drHojaInv that prints
// them with a blank line for the counted quantity.
#include "platform/db/database.h"
#include "platform/reports/layout.h"
#include "platform/reports/report.h"
#include "platform/reports/rowset.h"

#include <QString>
#include <optional>

namespace tv::closing {

/// Lowest and highest article code (empty when there are no articles).
std::pair<QString, QString> ArticleCodeBounds(const db::Database &db);
/// The name of a department; nothing when it does not exist.
std::optional<QString> DepartmentName(const db::Database &db, const QString &code);
/// Every column of the selected articles plus `rSaldo`, the stock row's
/// balance (0 when negative, null without a stock row), by department then
/// code. With a department the articles of that department, else those from
/// `from` to `to` compared as text.
reports::RowSet CountSheetRows(const db::Database &db, const QString &stockTable,
                               const std::optional<QString> &department, const QString &from, const QString &to);

reports::Layout HojaInvLayout();

/// The count sheet layout, handed its rows by frmHojaInv.
class drHojaInv : public reports::DataReport {
    Q_OBJECT
public:
    drHojaInv();
};

}  // namespace tv::closing
