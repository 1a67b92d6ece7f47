#include "platform/ui/datepicker.h"

#include "platform/format/format.h"

#include <QRegularExpression>

namespace tv::ui {

namespace {
// "16-Mar-2026" (month abbreviation in any letter case), or a date typed with
// the month as a number.
QDate parse(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[-/ ]([A-Za-z]{3}|\\d{1,2})[-/ ](\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    int month = 0;
    const QString mon = m.captured(2);
    bool numeric = false;
    month = mon.toInt(&numeric);
    if (!numeric) {
        month = 0;
        for (int i = 1; i <= 12 && !month; ++i)
            if (fmt::SpanishMonthAbbrev(i).compare(mon, Qt::CaseInsensitive) == 0) month = i;
    }
    return QDate(m.captured(3).toInt(), month, m.captured(1).toInt());
}
}  // namespace

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    setCalendarPopup(true);
    setLocale(QLocale(QLocale::Spanish, QLocale::Guatemala));
}

QString DatePicker::textFromDateTime(const QDateTime &dt) const { return fmt::FormatDate(dt.date()); }

QDateTime DatePicker::dateTimeFromText(const QString &text) const
{
    const QDate d = parse(text);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : dateTime();
}

QValidator::State DatePicker::validate(QString &input, int &) const
{
    return parse(input).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
}

}  // namespace tv::ui
