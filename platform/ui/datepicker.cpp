#include "platform/ui/datepicker.h"

#include "platform/format/format.h"

namespace tv::ui {

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    setCalendarPopup(true);
    setLocale(QLocale(QLocale::Spanish, QLocale::Guatemala));
}

QString DatePicker::textFromDateTime(const QDateTime &dt) const { return fmt::FormatDate(dt.date()); }

QDateTime DatePicker::dateTimeFromText(const QString &text) const
{
    const QDate d = fmt::ParseDate(text);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : dateTime();
}

QValidator::State DatePicker::validate(QString &input, int &) const
{
    return fmt::ParseDate(input).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
}

}  // namespace tv::ui
