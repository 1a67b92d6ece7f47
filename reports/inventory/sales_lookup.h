#pragma once
// The name box beside a code box of the sales report windows.
#include <QString>

class QLineEdit;

namespace tv::inventory_reports {

/// Writes into `name` the `column` of the `table` row whose CODIGO is the
/// text of `code` (right-trimmed), or "ERROR" when there is none. Never holds
/// the focus; when the catalogue cannot be read the error box tells so and
/// `name` is left empty.
void LookupCodeName(const QString &table, const QString &column, const QLineEdit *code, QLineEdit *name);

}  // namespace tv::inventory_reports
