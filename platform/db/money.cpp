/*
 * Amounts are computed here on raw counts of ten-thousandths: products, quotients and roundings
 * run in 128 bits and come back to 64 through inRange, which throws rather than wrap. Doubles
 * enter by fromDouble, text by parse, and database values by fromVariant, which picks between the
 * two. parse reports failure by returning false, while the arithmetic reports a value beyond the
 * range through Money::outOfRange.
 */
#include "platform/db/money.h"

#include "platform/db/database.h"

#include <cmath>
#include <stdexcept>

namespace tv {

namespace {
__extension__ typedef __int128 i128;

// A 128-bit result as a raw value; beyond the range throws.
std::int64_t inRange(i128 raw)
{
    // INT64_MIN is refused as well, so that negating a raw value that passed here cannot overflow.
    if (raw > Money::MaxRaw || raw < -i128(Money::MaxRaw)) Money::outOfRange();
    return std::int64_t(raw);
}

// Divides a 128-bit value, rounding halves away from zero.
std::int64_t divRound(i128 num, i128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0) r = -r;
    // The sign comes from num because q may be 0 and carry none: -5 / 10 leaves q = 0 and r = 5, 2
    // * 5 >= 10, and the result is -1.
    if (2 * r >= den) q += (num < 0 ? -1 : 1);
    return inRange(q);
}
std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}
}  // namespace

const char16_t Money::OutOfRangeMessage[] = u"EL VALOR EXCEDE EL MAXIMO PERMITIDO";

void Money::outOfRange(const QString &detail) { throw db::DbError(QString::fromUtf16(OutOfRangeMessage), detail); }

Money Money::fromDouble(double v)
{
    // 2^63 is the first double beyond the range; NaN fails the test too.
    const double raw = std::round(v * double(Scale));
    if (!(std::fabs(raw) < 9223372036854775808.0)) outOfRange(QString::number(v, 'g', 17));
    return fromRaw(inRange(i128(raw)));
}

bool Money::parse(const QString &text, Money &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    int i = 0;
    bool neg = false;
    if (t[0] == u'-' || t[0] == u'+') {
        neg = t[0] == u'-';
        ++i;
    }
    i128 intPart = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool digits = false, point = false, roundUp = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (!c.isDigit()) return false;
        digits = true;
        const int d = c.digitValue();
        if (!point) {
            intPart = intPart * 10 + d;
            // Tested at each digit, so a very long number stops here before intPart can overflow;
            // the exact end of the range is left to the test on raw below.
            if (intPart > MaxRaw / Scale) return false;  // beyond the range
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (fracDigits == 4) {
            // The fifth decimal alone decides: 1.23456 has frac 2345 and then a 6, giving raw
            // 12346. Later characters must still be digits but change nothing.
            roundUp = d >= 5;
            ++fracDigits;
        }
    }
    if (!digits) return false;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    const i128 raw = intPart * Scale + frac + (roundUp ? 1 : 0);
    if (raw > MaxRaw) return false;
    out = fromRaw(std::int64_t(neg ? -raw : raw));
    return true;
}

Money Money::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return fromDouble(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // toLongLong would turn an unsigned value above INT64_MAX negative, so it is refused
        // first. Integers count whole units: 5 becomes raw 50000.
        if (v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > quint64(INT64_MAX)) outOfRange(v.toString());
        return Money(v.toLongLong());
    default: {
        Money m;
        if (parse(v.toString(), m)) return m;
        // Numeric text that parse refused is beyond the range or has an
        // exponent: fromDouble tells which.
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? fromDouble(d) : Money();
    }
    }
}

QString Money::toString(int decimals) const
{
    // Rounded in 128 bits: the text of a value near the end of the range
    // may stand beyond it.
    i128 a = raw_ < 0 ? -i128(raw_) : i128(raw_);
    if (decimals < 4) {
        const std::int64_t unit = pow10(4 - decimals);
        a = (a + unit / 2) / unit * unit;
    }
    QString s = QString::number(qulonglong(a / Scale));
    if (decimals > 0) {
        const std::int64_t f = std::int64_t(a % Scale) / pow10(4 - decimals);
        s += u'.' + QString::number(f).rightJustified(decimals, u'0');
    }
    // The minus is dropped when rounding leaves nothing: raw -49 at two decimals gives a = 0 and
    // the text 0.00.
    return (raw_ < 0 && a != 0 ? QStringLiteral("-") : QString()) + s;
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4) return *this;
    const std::int64_t unit = pow10(4 - decimals);
    return fromRaw(inRange(i128(divRound(raw_, unit)) * unit));
}

Money Money::roundedEven(int decimals) const
{
    if (decimals >= 4) return *this;
    const std::int64_t unit = pow10(4 - decimals);
    std::int64_t q = raw_ / unit, r = raw_ % unit;
    const std::int64_t ar = r < 0 ? -r : r;
    // An exact half moves only when q is odd: at two decimals raw 12350 goes from q = 123 to 124,
    // while 12250 stays at 122.
    if (2 * ar > unit || (2 * ar == unit && (q % 2 != 0))) q += raw_ < 0 ? -1 : 1;
    return fromRaw(inRange(i128(q) * unit));
}

// Both factors carry the scale, so one Scale is divided out: 1.5 * 2.25 is 15000 * 22500 / 10000 =
// 33750, or 3.3750.
Money Money::operator*(Money o) const { return fromRaw(divRound(i128(raw_) * o.raw_, Scale)); }

Money Money::operator/(Money o) const
{
    if (o.raw_ == 0) throw std::domain_error("division by zero");
    return fromRaw(divRound(i128(raw_) * Scale, o.raw_));
}

}  // namespace tv
