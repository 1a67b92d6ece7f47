#pragma once
// The name box beside a code box of the sales report windows.
#include <QString>

class QLineEdit;

namespace tv::inventory_reports {

/// Writes into `name` the `column` of the `table` row whose CODIGO is the
/// text of `code`, or "ERROR" when there is none (or the catalogue cannot be
/// read). Shows no message and never holds the focus.
void LookupCodeName(const QString &table, const QString &column, const QLineEdit *code, QLineEdit *name);

}  // namespace tv::inventory_reports
