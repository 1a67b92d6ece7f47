#pragma once
// Fixed-point amount with four decimals, the currency type every price, cost,
// quantity and balance is held in. Arithmetic is exact; rounding happens only
// where a caller asks for it.
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace tv {

class Money {
public:
    static constexpr std::int64_t Scale = 10000;
    /// The largest raw value (922,337,203,685,477.5807); the range is the same
    /// on both sides of zero. A value beyond it is never wrapped: whatever
    /// would make one (a parse, a product, a sum, a stored value read back)
    /// throws db::DbError with OutOfRangeMessage.
    static constexpr std::int64_t MaxRaw = INT64_MAX;
    static const char16_t OutOfRangeMessage[];

    constexpr Money() = default;
    constexpr Money(int units) : raw_(std::int64_t(units) * Scale) {}
    constexpr Money(long units) : raw_(checkedUnits(units)) {}
    constexpr Money(long long units) : raw_(checkedUnits(units)) {}

    static constexpr Money fromRaw(std::int64_t raw)
    {
        Money m;
        m.raw_ = raw;
        return m;
    }
    /// Nearest four-decimal value (halves away from zero).
    static Money fromDouble(double v);
    /// Strict decimal text ("-1234.5", "12", "0.0001"); returns false on
    /// anything else, a number beyond the range included.
    static bool parse(const QString &text, Money &out);
    /// A database or control value: numbers, numeric text, null/empty give 0.
    static Money fromVariant(const QVariant &v);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / Scale; }
    /// Plain decimal text with the given number of decimals (rounded half away from zero).
    QString toString(int decimals = 4) const;
    /// Rounded to `decimals` places, halves away from zero.
    Money rounded(int decimals) const;
    /// Rounded to `decimals` places, halves to the even digit.
    Money roundedEven(int decimals) const;
    std::int64_t integerPart() const { return raw_ / Scale; }  // toward zero
    bool isZero() const { return raw_ == 0; }

    constexpr auto operator<=>(const Money &) const = default;
    Money operator-() const { return fromRaw(-raw_); }
    Money operator+(Money o) const { return fromRaw(checkedSum(raw_, o.raw_)); }
    Money operator-(Money o) const { return fromRaw(checkedDifference(raw_, o.raw_)); }
    Money &operator+=(Money o)
    {
        raw_ = checkedSum(raw_, o.raw_);
        return *this;
    }
    Money &operator-=(Money o)
    {
        raw_ = checkedDifference(raw_, o.raw_);
        return *this;
    }
    /// Product rounded to four places, halves away from zero.
    Money operator*(Money o) const;
    /// Quotient rounded to four places, halves away from zero. Division by zero throws.
    Money operator/(Money o) const;

    /// Throws the db::DbError for a value beyond the range.
    [[noreturn]] static void outOfRange(const QString &detail = {});

private:
    static constexpr std::int64_t checkedUnits(long long units)
    {
        if (units > MaxRaw / Scale || units < -(MaxRaw / Scale)) outOfRange();
        return std::int64_t(units) * Scale;
    }
    static std::int64_t checkedSum(std::int64_t a, std::int64_t b)
    {
        std::int64_t r;
        if (__builtin_add_overflow(a, b, &r) || r < -MaxRaw) outOfRange();
        return r;
    }
    static std::int64_t checkedDifference(std::int64_t a, std::int64_t b)
    {
        std::int64_t r;
        if (__builtin_sub_overflow(a, b, &r) || r < -MaxRaw) outOfRange();
        return r;
    }
    std::int64_t raw_ = 0;
};

}  // namespace tv

Q_DECLARE_METATYPE(tv::Money)
