#include "core/format.h"

#include "platform/format/format.h"

namespace tv::core {

// The patterns and month names live in the platform's format module, the one
// place every window and printed document takes them from.
QString SpanishMonthAbbrev(int month) { return fmt::SpanishMonthAbbrev(month); }

QString FormatDate(const QDate &d, const QString &pattern) { return fmt::FormatDate(d, pattern); }

QString FormatAmount(Money amount, const QString &pattern) { return fmt::FormatNumber(amount, pattern); }

}  // namespace tv::core
