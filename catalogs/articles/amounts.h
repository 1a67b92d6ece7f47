#pragma once
// Number formats of the article windows ("##,##0.00", "#,###0.00000").
#include <QString>

namespace tv::articles {

/// A typed number shown in a pattern, rounded from every digit typed (so
/// "1.234567" in "#,###0.00000" shows 1.23457, where the four-decimal amount
/// would show 1.23460). Commas are ignored; the leading number is taken; a
/// text without one shows as 0.
QString FormatTyped(const QString &typed, const QString &pattern);

}  // namespace tv::articles
