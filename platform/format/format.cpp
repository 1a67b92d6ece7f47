/*
 * Turns numbers, dates and variant values into display text by pattern, and reads dates and
 * numbers back from typed or database values. FormatValue looks at the pattern and the value's
 * type and picks the number route or the date route. A numeric pattern becomes sections, the
 * chosen section asks for its rounded digits, and renderSection lays them out; a date pattern
 * becomes tokens that formatParts writes one after another. Parsed patterns sit in per-thread
 * caches and are handed out by reference, so a reference must not be kept across a call that may
 * parse another pattern.
 */
#include "platform/format/format.h"

#include "platform/db/database.h"

#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <cmath>
#include <functional>
#include <vector>

namespace tv::fmt {

namespace {
// ParseDate matches typed months against these through SpanishMonthAbbrev, so a change here alters
// what is accepted as well as what is shown. Its expression takes exactly three unaccented
// letters.
const char *const kMonthAbbrev[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
// Month names are read as Latin-1, which plain char storage allows because they hold ASCII letters
// alone.
const char *const kMonthName[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                  "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
// Monday first, as QDate::dayOfWeek counts.
const char16_t *const kDayAbbrev[] = {u"Lun", u"Mar", u"Mié", u"Jue", u"Vie", u"Sáb", u"Dom"};
// Stored as UTF-16 because of the accents in "Miércoles" and "Sábado"; formatParts reads them with
// fromUtf16.
const char16_t *const kDayName[] = {u"Lunes", u"Martes", u"Miércoles", u"Jueves", u"Viernes", u"Sábado", u"Domingo"};

// ------------------------------------------------------------------ numbers

// One section of a numeric pattern, split into the literal text around the
// digit block and what the block asks for.
struct NumberSection {
    // Text before and after the digits, with quotes and backslashes already taken away.
    QString prefix, suffix;
    // Counts the 0 placeholders left of the point: "#,##0" gives 1, "0000" gives 4, "#" gives 0.
    int minInt = 0;
    // maxDec is how many places the value is rounded to, minDec how many stay even when they are
    // zeros: "0.0#" gives 1 and 2, so 5 shows as "5.0" and 5.25 as "5.25".
    int minDec = 0, maxDec = 0;
    bool point = false;
    // Set by a comma that follows an integer placeholder and comes before the point.
    bool thousands = false;
    // The caller multiplies by 100 before rounding; the sign itself is kept as ordinary literal
    // text.
    bool percent = false;
};

// Cuts a pattern at the semicolons that are neither quoted nor escaped. Quotes and backslashes
// stay in the pieces, because parseSection still has to decode them.
QStringList splitSections(const QString &pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') quoted = !quoted;
        if (c == u'\\' && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last piece is added even when empty, so there is at least one section and the callers
    // may read the first without a check.
    out << cur;
    return out;
}

// Walks the section once through three states: before the digit block, inside it and after it.
// Literal text goes to the prefix, to a holding string or to the suffix accordingly.
NumberSection parseSection(const QString &s)
{
    NumberSection sec;
    bool inBlock = false, blockDone = false, afterPoint = false, sawIntDigit = false;
    QString pendingLiteral;  // literal met inside the block, placed after it
    auto literal = [&](const QString &t) {
        if (!inBlock && !blockDone) sec.prefix += t;
        else if (inBlock) pendingLiteral += t;
        else sec.suffix += t;
    };
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            const int end = s.indexOf(u'"', i + 1);
            literal(s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1));
            // An unclosed quote runs to the end of the section.
            i = end < 0 ? s.size() : end;
            continue;
        }
        if (c == u'\\' && i + 1 < s.size()) {
            literal(QString(s[++i]));
            continue;
        }
        const bool digit = c == u'0' || c == u'#';
        // A comma or point outside the block counts as part of it only when a placeholder follows.
        // ".00" therefore starts a block, while the point in "No. 0" stays in the prefix.
        const bool blockChar =
            digit
            || ((c == u',' || c == u'.') && (inBlock || (i + 1 < s.size() && (s[i + 1] == u'0' || s[i + 1] == u'#'))));
        if (blockChar && !blockDone) {
            if (!pendingLiteral.isEmpty()) {  // a literal between placeholders ends the block there
                sec.suffix += pendingLiteral;
                pendingLiteral.clear();
            }
            inBlock = true;
            if (c == u'.') {
                if (afterPoint) {
                    literal(QStringLiteral("."));
                    continue;
                }
                afterPoint = true;
                sec.point = true;
            } else if (c == u',') {
                // A comma ahead of the first placeholder or after the point asks for no grouping.
                if (!afterPoint && sawIntDigit) sec.thousands = true;
            } else if (afterPoint) {
                ++sec.maxDec;
                // A later 0 makes the earlier places compulsory too: "0.#0" has a minimum of two
                // decimals.
                if (c == u'0') sec.minDec = sec.maxDec;
            } else {
                sawIntDigit = true;
                if (c == u'0') ++sec.minInt;
            }
            continue;
        }
        if (c == u'%') sec.percent = true;
        // Any other character closes the block for good, so placeholders met later are copied as
        // text.
        if (inBlock) {
            inBlock = false;
            blockDone = true;
            sec.suffix += pendingLiteral;
            pendingLiteral.clear();
        }
        literal(QString(c));
    }
    sec.suffix += pendingLiteral;
    return sec;
}

// A non-negative value as integer digits and `decimals` fraction digits,
// rounded half away from zero. Reports format numbers by the million: the
// digits are plain characters, turned into text once.
struct Digits {
    // Most significant digit first, with "0" for a zero integer part; renderSection decides
    // whether that zero is shown. The fraction holds exactly the number of places asked for.
    QVarLengthArray<char16_t, 24> integer;
    QVarLengthArray<char16_t, 24> fraction;
    // Tells whether nothing is left after rounding, which formatNumberImpl needs to avoid a minus
    // sign in front of zero.
    bool isZero() const
    {
        for (char16_t c : integer)
            if (c != u'0') return false;
        for (char16_t c : fraction)
            if (c != u'0') return false;
        return true;
    }
};

// Digits come out lowest first, so they are collected in a buffer and appended in reverse. The
// loop runs at least once, so 0 gives "0"; a 64-bit value has at most 20 digits and fits the
// buffer.
void appendDecimal(QVarLengthArray<char16_t, 24> &out, std::uint64_t v)
{
    char16_t buf[24];
    int n = 0;
    do {
        buf[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    while (n) out.append(buf[--n]);
}

void appendText(QVarLengthArray<char16_t, 24> &out, QStringView s)
{
    out.append(reinterpret_cast<const char16_t *>(s.utf16()), s.size());
}

Digits toDigits(Money absValue, int decimals)
{
    Digits d;
    if (decimals <= 4) {
        // Rounding comes before the split so that a carry reaches the integer part: 9.996 at two
        // places becomes 10 and "00", not 9 and "100".
        const Money r = absValue.rounded(decimals);
        appendDecimal(d.integer, std::uint64_t(r.raw() / Money::Scale));
        if (decimals > 0) {
            std::int64_t f = r.raw() % Money::Scale;
            // The remainder carries four decimal digits; the ones beyond the places asked for are
            // dropped, already zero after rounding. For 12.35 at two places, 3500 becomes 35, and
            // the next loop writes it from the right, which keeps leading zeros as in "05".
            for (int i = decimals; i < 4; ++i) f /= 10;
            d.fraction.resize(decimals);
            for (int i = decimals - 1; i >= 0; --i, f /= 10) d.fraction[i] = char16_t(u'0' + f % 10);
        }
        return d;
    }
    // More places than Money keeps: the exact four places, padded.
    const QString s = absValue.toString(4);
    const int dot = s.indexOf(u'.');
    appendText(d.integer, QStringView(s).left(dot));
    appendText(d.fraction, QStringView(s).mid(dot + 1));
    while (d.fraction.size() < decimals) d.fraction.append(u'0');
    return d;
}

// Scales the value so that the wanted places become part of a whole number, rounds that, and
// splits its text again by position.
Digits toDigits(double absValue, int decimals)
{
    Digits d;
    // Shortest round-trip text first, so 1.005 is treated as the 1.005 the user sees.
    const QString exact = QString::number(absValue, 'f', std::min(15, decimals + 3));
    const long double scaled = std::roundl(exact.toDouble() * std::pow(10.0L, decimals));
    QString all = QString::number(double(scaled), 'f', 0);
    if (decimals > 0) {
        // Leading zeros guarantee at least one integer digit: 0.00012 at five places scales to
        // "12", is padded to "000012" and splits into "0" and "00012".
        all = all.rightJustified(decimals + 1, u'0');
        appendText(d.integer, QStringView(all).left(all.size() - decimals));
        appendText(d.fraction, QStringView(all).right(decimals));
    } else {
        appendText(d.integer, all);
    }
    return d;
}

// Joins prefix, digits and suffix. With "#,##0.00", 1234.5 has four integer digits and no padding,
// gets a comma where three digits remain, and ends as "1,234.50". The sign is not handled here.
QString renderSection(const NumberSection &sec, const Digits &dg)
{
    // The integer digits without leading zeros (zero alone shows none), then
    // padded to the pattern's minimum and grouped by thousands.
    const char16_t *digits = dg.integer.data();
    qsizetype n = dg.integer.size();
    while (n > 1 && *digits == u'0') {
        ++digits;
        --n;
    }
    // A lone zero counts as no digit, so it is shown only when the padding asks for it: "#" gives
    // an empty text and "0" gives "0".
    if (n == 1 && *digits == u'0') n = 0;
    const qsizetype pad = std::max<qsizetype>(0, sec.minInt - n);
    const qsizetype width = pad + n;
    const bool group = sec.thousands && width > 3;
    // The fraction without trailing zeros beyond the pattern's minimum.
    qsizetype frac = dg.fraction.size();
    while (frac > sec.minDec && dg.fraction[frac - 1] == u'0') --frac;

    QString out;
    out.reserve(sec.prefix.size() + width + (group ? width / 3 : 0) + 1 + frac + sec.suffix.size());
    out += sec.prefix;
    for (qsizetype i = 0; i < width; ++i) {
        out += QChar(i < pad ? u'0' : digits[i - pad]);
        const qsizetype left = width - 1 - i;
        if (group && left > 0 && left % 3 == 0) out += u',';
    }
    // The point depends on the pattern alone, so "#.##" shows 5 as "5.".
    if (sec.point) {
        out += u'.';
        out.append(reinterpret_cast<const QChar *>(dg.fraction.data()), frac);
    }
    out += sec.suffix;
    return out;
}

// A numeric pattern read once: its sections (positive, negative, zero).
struct NumberPattern {
    std::vector<NumberSection> sections;
    bool hasNegative = false;
};

// Looks first at the pattern used last, then in the cache, and parses only when both miss. The
// reference points into the cache and holds until a call that brings a new pattern, since that may
// clear the cache or move its entries.
const NumberPattern &numberPattern(const QString &pattern)
{
    // Reports format the same few patterns thousands of times, mostly the
    // one they formatted last.
    thread_local QHash<QString, NumberPattern> cache;
    thread_local QString lastPattern;
    thread_local const NumberPattern *last = nullptr;
    if (last && pattern == lastPattern) return *last;
    auto it = cache.constFind(pattern);
    if (it != cache.constEnd()) {
        lastPattern = pattern;
        last = &*it;
        return *it;
    }
    // The remembered pointer must go before the cache changes, because clearing or inserting can
    // leave it pointing at a destroyed or moved entry.
    last = nullptr;
    NumberPattern np;
    const QStringList parts = splitSections(pattern);
    for (const QString &part : parts) np.sections.push_back(parseSection(part));
    // An empty second section, as in "0.00;;", does not count: negatives then use the first
    // section with a minus sign.
    np.hasNegative = parts.size() >= 2 && !parts[1].isEmpty();
    if (cache.size() > 256) cache.clear();
    return *cache.insert(pattern, np);
}

// Picks the section from the unrounded value, then asks the callback for digits, since places and
// percent differ between sections. The value's sign arrives only in the flag.
QString formatNumberImpl(bool negative, bool zero, const QString &pattern,
                         const std::function<Digits(const NumberSection &)> &digitsOf)
{
    const NumberPattern &np = numberPattern(pattern);
    if (zero && np.sections.size() >= 3) return renderSection(np.sections[2], digitsOf(np.sections[2]));
    if (negative && np.hasNegative) return renderSection(np.sections[1], digitsOf(np.sections[1]));
    const NumberSection &sec = np.sections[0];
    const Digits dg = digitsOf(sec);
    const QString body = renderSection(sec, dg);
    // The sign depends on the rounded digits: -0.004 through "0.00" gives "0.00", not "-0.00". It
    // goes before the prefix, so "$0.00" shows -5 as "-$5.00".
    return negative && !dg.isZero() ? QStringLiteral("-") + body : body;
}

// ------------------------------------------------------------------ dates

enum class Tok { Literal, Day, Month, Year, Hour, Minute, Second, AmPm };
struct DateToken {
    Tok kind;
    // Length of the letter run, which selects the form: 1 for "d", 4 for "dddd". It stays 0 for
    // literals and AM/PM marks.
    int count = 0;
    QString text;  // literal text, or the AM/PM form
};

// Splits a date pattern into runs of one letter and the text between them, then settles which "m"
// runs mean minutes. Neighbouring literal pieces are merged into one token.
std::vector<DateToken> tokenizeDate(const QString &p)
{
    std::vector<DateToken> toks;
    auto literal = [&](const QString &t) {
        if (!toks.empty() && toks.back().kind == Tok::Literal) toks.back().text += t;
        else toks.push_back({Tok::Literal, 0, t});
    };
    for (int i = 0; i < p.size();) {
        const QChar c = p[i];
        const QString rest = p.mid(i);
        // The AM/PM forms are tried before single letters; otherwise the M in them would be taken
        // for a month.
        if (rest.startsWith(QLatin1String("AMPM"), Qt::CaseInsensitive)) {
            toks.push_back({Tok::AmPm, 0, QStringLiteral("AMPM")});
            i += 4;
            continue;
        }
        if (rest.startsWith(QLatin1String("AM/PM"), Qt::CaseInsensitive)) {
            toks.push_back({Tok::AmPm, 0, rest.left(5)});
            i += 5;
            continue;
        }
        if (rest.startsWith(QLatin1String("A/P"), Qt::CaseInsensitive)) {
            toks.push_back({Tok::AmPm, 0, rest.left(3)});
            i += 3;
            continue;
        }
        if (c == u'"') {
            const int end = p.indexOf(u'"', i + 1);
            literal(p.mid(i + 1, (end < 0 ? p.size() : end) - i - 1));
            i = end < 0 ? p.size() : end + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < p.size()) {
            literal(QString(p[i + 1]));
            i += 2;
            continue;
        }
        const QChar lc = c.toLower();
        Tok kind = Tok::Literal;
        if (lc == u'd') kind = Tok::Day;
        else if (lc == u'm') kind = Tok::Month;
        else if (lc == u'y') kind = Tok::Year;
        else if (lc == u'h') kind = Tok::Hour;
        else if (lc == u'n') kind = Tok::Minute;
        else if (lc == u's') kind = Tok::Second;
        if (kind == Tok::Literal) {
            literal(QString(c));
            ++i;
            continue;
        }
        int n = 0;
        while (i < p.size() && p[i].toLower() == lc) {
            ++n;
            ++i;
        }
        toks.push_back({kind, n, {}});
    }
    // "m" or "mm" right after an hour, or right before seconds, is minutes.
    for (size_t i = 0; i < toks.size(); ++i) {
        // The neighbours that count are the nearest tokens that are not literals. In "dd/mm/yyyy
        // hh:mm:ss" the first "mm" stands between day and year and stays a month; the second
        // follows the hour and becomes minutes. Runs of three or more are always month names.
        if (toks[i].kind != Tok::Month || toks[i].count > 2) continue;
        Tok prev = Tok::Literal, next = Tok::Literal;
        for (size_t j = i; j-- > 0;)
            if (toks[j].kind != Tok::Literal) {
                prev = toks[j].kind;
                break;
            }
        for (size_t j = i + 1; j < toks.size(); ++j)
            if (toks[j].kind != Tok::Literal) {
                next = toks[j].kind;
                break;
            }
        if (prev == Tok::Hour || next == Tok::Second) toks[i].kind = Tok::Minute;
    }
    return toks;
}

// Works like numberPattern, with the same limit on the reference: formatParts walks the returned
// list, so nothing it calls on the way may look up another date pattern.
const std::vector<DateToken> &datePattern(const QString &pattern)
{
    thread_local QHash<QString, std::vector<DateToken>> cache;
    thread_local QString lastPattern;
    thread_local const std::vector<DateToken> *last = nullptr;
    if (last && pattern == lastPattern) return *last;
    auto it = cache.constFind(pattern);
    if (it != cache.constEnd()) {
        lastPattern = pattern;
        last = &*it;
        return *it;
    }
    // Dropped before the cache is cleared or grows, as the entry it points to may move.
    last = nullptr;
    if (cache.size() > 256) cache.clear();
    return *cache.insert(pattern, tokenizeDate(pattern));
}

// A number of at least two digits, appended.
void two(QString &out, int v)
{
    if (v >= 0 && v < 100) {
        out += QChar(u'0' + v / 10);
        out += QChar(u'0' + v % 10);
    } else {
        out += QString::number(v).rightJustified(2, u'0');
    }
}

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or with a "T": the forms the databases
// return, read without QDateTime (whose local-time checks are slow).
bool parseIso(const QString &s, QDate &d, QTime &t)
{
    auto digits = [&](int from, int n, int &out) {
        out = 0;
        for (int i = from; i < from + n; ++i) {
            if (i >= s.size() || !s[i].isDigit()) return false;
            out = out * 10 + s[i].digitValue();
        }
        return true;
    };
    int y, mo, da, h = 0, mi = 0, se = 0;
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-' || !digits(0, 4, y) || !digits(5, 2, mo) || !digits(8, 2, da))
        return false;
    if (s.size() > 10) {
        if ((s[10] != u' ' && s[10] != u'T') || s.size() < 16 || s[13] != u':' || !digits(11, 2, h)
            || !digits(14, 2, mi))
            return false;
        if (s.size() >= 19 && (s[16] != u':' || !digits(17, 2, se))) return false;
    }
    d = QDate(y, mo, da);
    t = QTime(h, mi, se);
    // The digits may still name an impossible date such as 2026-02-30, which QDate reports as
    // invalid.
    return d.isValid() && t.isValid();
}

// Declared early because the public functions call it before its definition further down.
QString formatParts(const QDate &d, const QTime &t, const QString &pattern);
}  // namespace

// The outputs may be written even when the result is false, so callers must test the result before
// using them.
bool DateFromVariant(const QVariant &v, QDate &date, QTime &time)
{
    if (!v.isValid() || v.isNull()) return false;
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        date = v.toDate();
        time = QTime(0, 0);
        return date.isValid();
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        date = dt.date();
        time = dt.time();
        return date.isValid();
    }
    case QMetaType::QString:
        if (parseIso(v.toString().trimmed(), date, time)) return true;
        // Text in another form gets a second try through the database layer's own parser.
        [[fallthrough]];
    default: {
        const QDateTime dt = db::parseDateTime(v);
        date = dt.date();
        time = dt.time();
        return dt.isValid();
    }
    }
}

QString SpanishMonthAbbrev(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMonthAbbrev[month - 1]) : QString();
}

QString SpanishMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMonthName[month - 1]) : QString();
}

// Splits off the sign first, so that rounding and digit extraction work on a value that is not
// negative.
QString FormatNumber(Money value, const QString &pattern)
{
    const bool negative = value < Money();
    const Money abs = negative ? -value : value;
    return formatNumberImpl(negative, value.isZero(), pattern, [&](const NumberSection &sec) {
        // The percent factor comes before rounding: 0.1256 through "0.0%" becomes 12.56 and then
        // "12.6%", where rounding first would leave "10.0%".
        const Money v = sec.percent ? abs * Money(100) : abs;
        return toDigits(v, sec.maxDec);
    });
}

QString FormatNumber(double value, const QString &pattern)
{
    if (std::isnan(value) || std::isinf(value)) return QString::number(value);
    // Within Money's range and places the exact decimal path rounds the way the user expects.
    const bool morePlaces = numberPattern(pattern).sections.front().maxDec > 4;
    if (std::fabs(value) < 9.0e13 && !morePlaces) return FormatNumber(Money::fromDouble(value), pattern);
    // Reached by values too large for the Money path and by patterns with more than four decimals
    // in the first section.
    const bool negative = value < 0;
    const double abs = std::fabs(value);
    return formatNumberImpl(negative, false, pattern, [&](const NumberSection &sec) {
        return toDigits(sec.percent ? abs * 100 : abs, sec.maxDec);
    });
}

QString FormatDateTime(const QDateTime &value, const QString &pattern)
{
    if (!value.isValid()) return {};
    return formatParts(value.date(), value.time(), pattern);
}

namespace {
// Writes the tokens in order. The date must be valid, as the callers check, because the weekday is
// used as an array index.
QString formatParts(const QDate &d, const QTime &t, const QString &pattern)
{
    const std::vector<DateToken> &toks = datePattern(pattern);
    bool twelve = false;
    // A mark usually stands after the hour it affects, so the whole pattern is searched before
    // anything is written.
    for (const auto &tk : toks) twelve = twelve || tk.kind == Tok::AmPm;
    QString out;
    out.reserve(32);
    for (const auto &tk : toks) {
        switch (tk.kind) {
        case Tok::Literal: out += tk.text; break;
        case Tok::Day:
            // Five or more letters give the short date form.
            if (tk.count == 1) out += QString::number(d.day());
            else if (tk.count == 2) two(out, d.day());
            else if (tk.count == 3) out += QString::fromUtf16(kDayAbbrev[d.dayOfWeek() - 1]);
            else if (tk.count == 4) out += QString::fromUtf16(kDayName[d.dayOfWeek() - 1]);
            else out += ShortDateText(d);
            break;
        case Tok::Month:
            if (tk.count == 1) out += QString::number(d.month());
            else if (tk.count == 2) two(out, d.month());
            else if (d.month() < 1) break;  // an invalid date has no month name
            else if (tk.count == 3) out += QLatin1String(kMonthAbbrev[d.month() - 1]);
            else out += QLatin1String(kMonthName[d.month() - 1]);
            break;
        case Tok::Year:
            // A single "y" is the day of the year, so 1 February gives "32"; three letters or more
            // give the year padded to four digits.
            if (tk.count == 1) out += QString::number(d.dayOfYear());
            else if (tk.count == 2) two(out, d.year() % 100);
            else out += QString::number(d.year()).rightJustified(4, u'0');
            break;
        case Tok::Hour: {
            int h = t.hour();
            // Midnight and noon both show as 12, and 13 becomes 1.
            if (twelve) h = h % 12 == 0 ? 12 : h % 12;
            if (tk.count == 1) out += QString::number(h);
            else two(out, h);
            break;
        }
        case Tok::Minute:
            if (tk.count == 1) out += QString::number(t.minute());
            else two(out, t.minute());
            break;
        case Tok::Second:
            if (tk.count == 1) out += QString::number(t.second());
            else two(out, t.second());
            break;
        case Tok::AmPm: {
            const bool pm = t.hour() >= 12;
            if (tk.text.compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
            } else if (tk.text.size() == 5) {  // AM/PM in the case written
                out += pm ? tk.text.mid(3, 2) : tk.text.left(2);
            } else {  // A/P
                out += pm ? tk.text.mid(2, 1) : tk.text.left(1);
            }
            break;
        }
        }
    }
    return out;
}

}  // namespace

QString FormatDate(const QDate &value, const QString &pattern)
{
    if (!value.isValid()) return {};
    return formatParts(value, QTime(0, 0), pattern);
}

// Quoted and escaped characters do not count, so a date pattern may hold a 0 as literal text and
// still be taken as a date pattern.
bool IsNumberPattern(const QString &pattern)
{
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') quoted = !quoted;
        else if (c == u'\\') ++i;
        else if (!quoted && (c == u'0' || c == u'#')) return true;
    }
    return false;
}

namespace {
bool numberFromVariant(const QVariant &v, Money &out);
}  // namespace

bool NumberFromVariant(const QVariant &v, Money &out)
{
    // A number beyond the money range is not a Money: the caller shows it as it is.
    try {
        return numberFromVariant(v, out);
    } catch (const db::DbError &) {
        return false;
    }
}

namespace {
// Does the conversion for NumberFromVariant, which turns a DbError thrown here into false.
bool numberFromVariant(const QVariant &v, Money &out)
{
    if (!v.isValid() || v.isNull()) return false;
    // Tested apart from the switch, because the type id of a custom type is assigned at run time
    // and cannot be a case label.
    if (v.metaType() == QMetaType::fromType<Money>()) {
        out = v.value<Money>();
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: out = Money::fromVariant(v); return true;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Money's own parser comes first and keeps the decimals out of binary floating point. Text
        // it refuses is tried as a double, which also reads exponent forms such as "1.5e3".
        if (Money::parse(v.toString(), out)) return true;
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) out = Money::fromDouble(d);
        return ok;
    }
    default: return false;
    }
}
}  // namespace

QString FormatValue(const QVariant &value, const QString &pattern)
{
    if (!value.isValid() || value.isNull()) return {};
    const int type = value.metaType().id();
    const bool isDate = type == QMetaType::QDate || type == QMetaType::QDateTime;
    // A date given with a numeric pattern skips this branch and the next one and ends in the plain
    // short form below.
    if (!pattern.isEmpty() && IsNumberPattern(pattern) && !isDate) {
        if (type == QMetaType::Double || type == QMetaType::Float) {
            const double d = value.toDouble();
            // Doubles this large go straight to the double overload, without an attempt to make
            // them Money.
            if (std::fabs(d) >= 9.0e13) return FormatNumber(d, pattern);
        }
        Money m;
        if (NumberFromVariant(value, m)) return FormatNumber(m, pattern);
        return value.toString();
    }
    if (!pattern.isEmpty() && !IsNumberPattern(pattern)) {
        QDate d;
        QTime t;
        // Text that cannot be read as a date, and numbers given with a date pattern, are shown as
        // they are.
        if ((isDate || type == QMetaType::QString) && DateFromVariant(value, d, t)) return formatParts(d, t, pattern);
        return value.toString();
    }
    // No pattern: the value's plain text, dates in the short form.
    if (isDate) {
        QDate d;
        QTime t;
        DateFromVariant(value, d, t);
        // Midnight is taken as no time of day, so only the date is shown.
        return t == QTime(0, 0) ? ShortDateText(d) : ShortDateText(d) + u' ' + LongTimeText(t);
    }
    if (value.metaType() == QMetaType::fromType<Money>()) {
        // Four places always bring a point, so trimming stops there and keeps the integer zeros:
        // "100.0000" becomes "100." and then "100".
        QString s = value.value<Money>().toString(4);
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
        return s;
    }
    // Fifteen significant digits hide binary noise: the sum of 0.1 and 0.2 shows as "0.3".
    if (type == QMetaType::Double || type == QMetaType::Float) return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QString ShortDateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString LongTimeText(const QTime &t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString(); }

// The expression checks only the shape of the text; QDate decides whether day and month exist, so
// 31/02/2026 gives an invalid date.
QDate ParseDate(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})[-/ ]([A-Za-z]{3}|\\d{1,2})[-/ ](\\d{4}|\\d{2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    const QString mon = m.captured(2);
    bool numeric = false;
    int month = mon.toInt(&numeric);
    if (!numeric) {
        // A month that matches no abbreviation stays 0 and makes the date invalid: "16-Ene-2026"
        // is read, "16-Jan-2026" is not.
        month = 0;
        for (int i = 1; i <= 12 && !month; ++i)
            if (SpanishMonthAbbrev(i).compare(mon, Qt::CaseInsensitive) == 0) month = i;
    }
    int year = m.captured(3).toInt();
    // The test is on the digits typed, not on the value, so "0026" stays the year 26.
    if (m.capturedLength(3) == 2) year += year < 30 ? 2000 : 1900;
    return QDate(year, month, m.captured(1).toInt());
}

}  // namespace tv::fmt
