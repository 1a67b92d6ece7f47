/*
 * Screens typed keys, reads typed amounts into four-decimal Money, and turns numbers and dates
 * into Spanish text. A key filter answers through its reference argument, so several can run one
 * after another on the same key. ParseAmount, CheckedAmount and AmountInRange share one text
 * reader, readAmount, and differ in what they do with a number beyond the money range.
 * AmountInWords splits an amount with FractionPart, spells the whole part through groupWords and
 * hundredsWords, and adds the cents as digits.
 */
#include "core/helpers.h"

#include "platform/db/database.h"
#include "platform/ui/forms.h"

#include <QLineEdit>
#include <cmath>

namespace tv::core {

// ---------------------------------------------------------------- key filters

namespace {
constexpr int kBackspace = 8, kEnter = 13, kEsc = 27, kPoint = 46;
bool isDigitKey(int key) { return key >= '0' && key <= '9'; }
}  // namespace

// The comma and the minus sign are dropped here, although readAmount accepts both in a text that
// already holds them.
bool FilterNumericKey(int &key)
{
    if (isDigitKey(key) || key == kPoint || key == kBackspace) return true;
    key = 0;
    return false;
}

bool FilterDigitKey(int &key)
{
    if (isDigitKey(key) || key == kBackspace) return true;
    key = 0;
    return false;
}

void FilterEnterEscKey(int &key)
{
    if (key != kEnter && key != kEsc) key = 0;
}

void UpperCaseKey(int &key)
{
    if (key >= 'a' && key <= 'z') key -= 32;
    else if (key == 0xF1) key = 0xD1;  // ñ -> Ñ
}

// Looks at the text as it stands before the key is applied, so the first point passes and a second
// is dropped. With "12.5" the result is 3 and a typed point becomes 0; with "125" indexOf gives -1
// and the result is 0.
int GuardDecimalPoint(const QString &text, int &key)
{
    const int at = text.indexOf(u'.');
    if (key == kPoint && at >= 0) key = 0;
    return at + 1;
}

void InstallAmountKeys(QLineEdit *box)
{
    // Both results are ignored because the outcome travels in `key`. A key the first filter set to
    // 0 no longer equals the point, so the second leaves it alone.
    ui::InstallKeyFilter(box, [box](int &key) {
        FilterNumericKey(key);
        GuardDecimalPoint(box->text(), key);
    });
}

// ---------------------------------------------------------------- numbers

namespace {
// A character outside these three, such as a carriage return, ends the number being read.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
}  // namespace

namespace {
// What a number beyond the money range does: read as zero, or be refused with an error.
enum class Beyond { Zero, Refuse };
Money beyondRange(const QString &text, Beyond beyond)
{
    // The refusal relies on outOfRange throwing; the zero below is the answer for Beyond::Zero.
    if (beyond == Beyond::Refuse) Money::outOfRange(text.trimmed());
    return Money();
}
Money readAmount(const QString &text, Beyond beyond);
}  // namespace

Money ParseAmount(const QString &text) { return readAmount(text, Beyond::Zero); }

Money CheckedAmount(const QString &text) { return readAmount(text, Beyond::Refuse); }

// Runs the full reading and drops its value. A text without digits reads as zero and therefore
// counts as in range.
bool AmountInRange(const QString &text)
{
    try {
        readAmount(text, Beyond::Refuse);
        return true;
    } catch (const db::DbError &) {
        return false;
    }
}

namespace {
Money readAmount(const QString &text, Beyond beyond)
{
    // Read the leading number the way the old numeric-prefix reader did, into
    // its digits, the count of digits before the point and a power of ten, and
    // build the four-decimal value from them exactly (no binary rounding).
    const QString s = QString(text).remove(u',');
    int i = 0;
    const int n = int(s.size());
    auto skipBlanks = [&] {
        while (i < n && isBlank(s[i])) ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    QString digits;
    int intDigits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (isBlank(c)) continue;
        // isDigit() also accepts the digits of other scripts, so the code limit keeps the reading
        // to 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            if (!point) ++intDigits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Text without digits is zero in both modes: CheckedAmount does not refuse it.
    if (digits.isEmpty()) return Money();
    int exponent = 0;
    // The exponent letter may be e or d in either case. When no digit follows it, as in "5e",
    // `any` stays false and the text reads as plain 5.
    if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        int j = i + 1;
        while (j < n && isBlank(s[j])) ++j;
        bool expNegative = false;
        if (j < n && (s[j] == u'-' || s[j] == u'+')) {
            expNegative = s[j] == u'-';
            ++j;
        }
        int e = 0;
        bool any = false;
        for (; j < n; ++j) {
            if (isBlank(s[j])) continue;
            if (!s[j].isDigit() || s[j].unicode() >= 128) break;
            any = true;
            // Further digits are passed over once e reaches 1000, so it stays below 10000 and
            // cannot overflow, while still being far beyond the range.
            if (e < 1000) e = e * 10 + s[j].digitValue();
        }
        if (any) exponent = expNegative ? -e : e;
    }
    // Drop leading zeros; the digits then stand for 0.d1d2... x 10^(intDigits+exponent).
    while (!digits.isEmpty() && digits[0] == u'0') {
        // Each zero removed moves the point one place, even past the start: "0.00005" begins with
        // intDigits 1, loses five zeros and ends as digits "5" with intDigits -4.
        digits.remove(0, 1);
        --intDigits;
    }
    if (digits.isEmpty()) return Money();
    // How many digits fall before the point of the raw value (four decimals).
    const int whole = intDigits + exponent + 4;
    // Tested before the digits are built up, so the loop below runs at most 19 times and its value
    // fits easily in 128 bits.
    if (whole > 19) return beyondRange(text, beyond);
    __extension__ unsigned __int128 raw = 0;
    // Digits beyond those typed count as zeros: "12.5" has whole 6 and gives raw 125000.
    // "12.34567" gives 123456, which the dropped 7 then raises to 123457, that is 12.3457. A
    // negative `whole` leaves raw at 0.
    for (int k = 0; k < whole; ++k) raw = raw * 10 + unsigned(k < digits.size() ? digits[k].digitValue() : 0);
    // Halves away from zero on the first dropped digit.
    if (whole >= 0 && whole < digits.size() && digits[whole].digitValue() >= 5) ++raw;
    // Checked after rounding, so a number that only rounding carries past the limit is caught too.
    // The sign is applied afterwards, which makes the limit the same on both sides of zero.
    if (raw > std::uint64_t(Money::MaxRaw)) return beyondRange(text, beyond);
    const auto value = std::int64_t(raw);
    return Money::fromRaw(negative ? -value : value);
}
}  // namespace

Money ParseAmount(const QVariant &value)
{
    if (value.isNull() || !value.isValid()) return Money();
    // A Money is taken as it is, without a trip through text; any other type is read from its text
    // form.
    if (value.metaType() == QMetaType::fromType<Money>()) return value.value<Money>();
    return ParseAmount(value.toString());
}

bool IsEven(double x) { return x == 2 * std::floor(x / 2); }

double FractionPart(double x) { return x - std::floor(x); }

Money FractionPart(Money x)
{
    // The % operator keeps the sign of a negative amount, so one unit is added to bring the result
    // into 0 up to 1: -1.25 leaves -0.25, which becomes 0.75.
    std::int64_t r = x.raw() % Money::Scale;
    if (r < 0) r += Money::Scale;
    return Money::fromRaw(r);
}

// Both values are worked out by the caller before the call, unlike with the ?: operator, so
// neither may depend on the condition to be valid.
QVariant IIfValue(const QVariant &condition, const QVariant &a, const QVariant &b)
{
    return !condition.isNull() && condition.isValid() && condition.toBool() ? a : b;
}

// ---------------------------------------------------------------- texts

namespace {
// Only blanks are trimmed, as the old routine did (tabs stay).
QString trimBlanks(const QString &s)
{
    int from = 0, to = int(s.size());
    while (from < to && s[from] == u' ') ++from;
    while (to > from && s[to - 1] == u' ') --to;
    return s.mid(from, to - from);
}

QString trimRightBlanks(const QString &s)
{
    int to = int(s.size());
    while (to > 0 && s[to - 1] == u' ') --to;
    return s.left(to);
}
}  // namespace

QString PadText(const QString &text, int width, bool left)
{
    const QString t = trimBlanks(text);
    // This also keeps the fill length below from being zero or negative.
    if (t.size() >= width) return t;
    const QString fill(width - t.size(), u' ');
    return left ? t + fill : fill + t;
}

QString MonthNameText(int month, bool spanish)
{
    // Fixed-width table: every name is 10 characters wide except October's 9.
    static const char *es[] = {"Enero     ", "Febrero   ", "Marzo     ", "Abril     ", "Mayo      ", "Junio     ",
                               "Julio     ", "Agosto    ", "Septiembre", "Octubre  ",  "Noviembre ", "Diciembre "};
    static const char *en[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
    if (month < 1 || month > 12) return {};
    return QString::fromLatin1(spanish ? es[month - 1] : en[month - 1]);
}

// Day 1 is Sunday, whereas QDate::dayOfWeek() counts from Monday as 1; a value from there needs
// dayOfWeek() % 7 + 1.
QString WeekdayNameText(int day)
{
    static const char *names[] = {"Domingo  ", "Lunes    ", "Martes   ", "Miercoles",
                                  "Jueves   ", "Viernes  ", "Sabado   "};
    if (day < 1 || day > 7) return {};
    return QString::fromLatin1(names[day - 1]);
}

QString LongDateText(const QDate &date)
{
    if (!date.isValid()) return {};
    // The month's padding is taken off so that a single blank stands before the second "de"; the
    // year is filled with zeros to four digits.
    return QString::number(date.day()) + QStringLiteral(" de ") + trimRightBlanks(MonthNameText(date.month(), true))
           + QStringLiteral(" de ") + QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
}

QString DaysInMonth(int month, int year)
{
    // Stays 0 when no case sets it. The year matters for February alone: January 1850 gives 31,
    // February 1850 gives 0.
    int days = 0;
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: days = 31; break;
    case 4:
    case 6:
    case 9:
    case 11: days = 30; break;
    case 2:
        // The old rule: every fourth year from 1900 (1900 and 2100 included).
        if (year >= 1900) days = (year - 1900) % 4 == 0 ? 29 : 28;
        break;
    default: break;
    }
    return QString::number(days);
}

namespace {
// Spells 1 to 999 and gives an empty text for 0. The hundreds digit indexes a table of nine names,
// so a larger number must be split before it comes here.
QString hundredsWords(int h)
{
    static const char *hundreds[] = {"CIEN",        "DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS", "QUINIENTOS",
                                     "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};
    static const char *teens[] = {"DIEZ", "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE"};
    static const char *tens[] = {"DIEZ",    "VEINTE",  "TREINTA", "CUARENTA", "CINCUENTA",
                                 "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
    static const char *units[] = {"UN", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
    const int c = h / 100, r = h % 100;
    QString out;
    if (c > 0) {
        out = QString::fromLatin1(hundreds[c - 1]);
        // Exactly 100 is "CIEN"; with anything after it the word grows to "CIENTO", as in 116,
        // "CIENTO DIECISEIS".
        if (c == 1 && r > 0) out += QStringLiteral("TO");
        if (r > 0) out += u' ';
    }
    if (r >= 10 && r <= 15) return out + QString::fromLatin1(teens[r - 10]);
    if (r == 0) return out;
    // 10 to 15 have already returned with names of their own. From 16 to 29 the unit is joined to
    // the ten ("VEINTIUN"); from 31 on it follows " Y " ("TREINTA Y UN").
    const int d = r / 10, u = r % 10;
    if (d == 1) out += u > 0 ? QStringLiteral("DIECI") : QStringLiteral("DIEZ");
    else if (d == 2) out += u > 0 ? QStringLiteral("VEINTI") : QStringLiteral("VEINTE");
    else if (d >= 3) out += QString::fromLatin1(tens[d - 1]) + (u > 0 ? QStringLiteral(" Y ") : QString());
    if (u > 0) out += QString::fromLatin1(units[u - 1]);
    return out;
}

// Thousands and units of a group below one million ("DOS MIL QUINIENTOS").
QString groupWords(std::int64_t n)
{
    // 2500 gives t = 2 and u = 500; a part that is zero adds neither words nor a blank.
    const int t = int(n / 1000), u = int(n % 1000);
    QString out;
    if (t > 0) out = hundredsWords(t) + QStringLiteral(" MIL");
    if (t > 0 && u > 0) out += u' ';
    if (u > 0) out += hundredsWords(u);
    return out;
}
}  // namespace

QString AmountInWords(Money amount)
{
    const Money fraction = FractionPart(amount);
    // Taking the fraction off first leaves an exact whole number, so integerPart() has nothing to
    // round.
    const std::int64_t whole = (amount - fraction).integerPart();
    QString words;
    if (whole <= 0) {
        words = QStringLiteral("CERO");
    } else {
        const std::int64_t millions = whole / 1000000, rest = whole % 1000000;
        if (millions > 0)
            words =
                groupWords(millions) + (millions == 1 ? QStringLiteral(" MILLON") : QStringLiteral(" MILLONES")) + u' ';
        if (rest > 0) words += groupWords(rest);
    }
    // The cents as the printed invoices always showed them: the first three
    // characters of the hundredths in "##,##0.00" ("56." for 56, "5.0" for 5).
    const QString cents = (fraction * Money(100)).toString(2).left(3);
    // The cents are cut, not rounded: a fraction of 0.5678 becomes 56.78 and prints as "56.".
    return words + QStringLiteral(" CON ") + cents + QStringLiteral("/100");
}

QString AmountInWords(const QString &amount) { return AmountInWords(ParseAmount(amount)); }

}  // namespace tv::core
