#include "platform/printing/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

#include <array>
#include <limits>
#include <memory>

namespace tv::print {

namespace {
constexpr int kMeasureDpi = 1200;

// A paint device at printer resolution, so measurements match the PDF and
// printer output rather than the screen's hinted metrics.
const QImage &measureDevice()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

QString firstInstalled(const QStringList &candidates)
{
    static const QStringList families = QFontDatabase::families();
    for (const QString &c : candidates)
        for (const QString &f : families)
            if (f.compare(c, Qt::CaseInsensitive) == 0) return f;
    return {};
}

struct Mapping {
    QString family;
    QFont::StyleHint hint = QFont::AnyStyle;
};

Mapping mapFamily(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("arial narrow"))
        return {firstInstalled({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")}),
                QFont::SansSerif};
    if (n == QLatin1String("arial") || n == QLatin1String("helvetica") || n == QLatin1String("tahoma")
        || n == QLatin1String("ms sans serif") || n == QLatin1String("microsoft sans serif"))
        return {firstInstalled({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}), QFont::SansSerif};
    if (n == QLatin1String("courier new") || n == QLatin1String("courier"))
        return {firstInstalled({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}),
                QFont::Monospace};
    if (n == QLatin1String("times new roman") || n == QLatin1String("times"))
        return {firstInstalled({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}), QFont::Serif};
    return {firstInstalled({name.trimmed()}), QFont::AnyStyle};
}

QString monoFamily()
{
    static const QString f = firstInstalled({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    return f;
}

// Advance of one character of the monospace face, as a fraction of its em.
double monoAdvanceRatio()
{
    static const double r = [] {
        QFont f(monoFamily());
        f.setStyleHint(QFont::Monospace);
        f.setPixelSize(1000);
        QFontMetricsF fm(f, &measureDevice());
        const double adv = fm.horizontalAdvance(QLatin1Char('0'));
        return adv > 0 ? adv / 1000.0 : 0.6;
    }();
    return r;
}

// The fonts already resolved or measured are found by the font itself, with
// no text made for each lookup (a page prints thousands of texts in a few
// fonts). Names differing in letter case resolve alike but are kept apart.
struct FontKey {
    Font font;
    bool operator==(const FontKey &) const = default;
};
size_t qHash(const FontKey &k, size_t seed)
{
    return qHashMulti(seed, k.font.name, k.font.size, k.font.bold, k.font.italic, k.font.underline);
}
}  // namespace

double fontPitch(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*cpi$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name.trimmed());
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QFont resolveFont(const Font &font)
{
    static QHash<FontKey, QFont> cache;
    const FontKey k{font};
    auto it = cache.constFind(k);
    if (it != cache.constEnd()) return *it;

    QFont q;
    const double pitch = fontPitch(font.name);
    if (pitch > 0) {
        // The printer's own fixed-pitch font: the pitch decides the size.
        q.setFamily(monoFamily());
        q.setStyleHint(QFont::Monospace);
        q.setPointSizeF(72.0 / pitch / monoAdvanceRatio());
    } else {
        const Mapping m = mapFamily(font.name);
        if (!m.family.isEmpty()) q.setFamily(m.family);
        q.setStyleHint(m.hint);
        q.setPointSizeF(font.size > 0 ? font.size : 10);
    }
    q.setBold(font.bold);
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    cache.insert(k, q);
    return q;
}

double lineHeightCm(const Font &font)
{
    static QHash<FontKey, double> cache;
    const FontKey k{font};
    auto it = cache.constFind(k);
    if (it != cache.constEnd()) return *it;
    QFontMetricsF fm(resolveFont(font), &measureDevice());
    const double h = fm.height() / kMeasureDpi * kCmPerInch;
    cache.insert(k, h);
    return h;
}

namespace {
// One font's measures, kept for the life of the program (a report prints
// thousands of texts in a few fonts): its metrics at printer resolution, a
// blank's width and each Latin-1 character's advance, measured once.
struct Measurer {
    QFontMetricsF fm;
    double blank = 0;                 // cm
    std::array<double, 256> advance;  // cm; negative: a control character, not bounded that way

    explicit Measurer(const Font &font) : fm(resolveFont(font), &measureDevice())
    {
        blank = toCm(fm.horizontalAdvance(QStringLiteral(" ")));
        for (char16_t u = 0; u < 256; ++u)
            advance[u] = (u < 0x20 || (u >= 0x7F && u < 0xA0)) ? -1.0 : toCm(fm.horizontalAdvance(QChar(u)));
    }
    static double toCm(double dots) { return dots / kMeasureDpi * kCmPerInch; }
};

const Measurer &measurerOf(const Font &font)
{
    static QHash<FontKey, std::shared_ptr<const Measurer>> cache;
    // Texts come in runs of one font: the last one answers without a lookup.
    static const Measurer *last = nullptr;
    static Font lastFont;
    if (last && font == lastFont) return *last;
    const FontKey k{font};
    auto it = cache.constFind(k);
    if (it == cache.constEnd()) it = cache.insert(k, std::make_shared<const Measurer>(font));
    last = it->get();
    lastFont = font;
    return *last;
}
}  // namespace

double textWidthCm(const Font &font, const QString &text)
{
    return Measurer::toCm(measurerOf(font).fm.horizontalAdvance(text));
}

double blankWidthCm(const Font &font) { return measurerOf(font).blank; }

double textWidthBoundCm(const Font &font, const QString &text)
{
    const Measurer &m = measurerOf(font);
    double w = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 256 || m.advance[u] < 0) return std::numeric_limits<double>::infinity();
        // Each advance is rounded on its own: a sixteenth of a dot more
        // covers the text's own rounding.
        w += m.advance[u] + Measurer::toCm(1.0 / 16);
    }
    return w;
}

double wrappedHeightCm(const Font &font, const QString &text, double widthCm)
{
    const QFontMetricsF &fm = measurerOf(font).fm;
    const double w = widthCm / kCmPerInch * kMeasureDpi;
    const QRectF r = fm.boundingRect(QRectF(0, 0, w, 1e9), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return std::max(r.height(), fm.height()) / kMeasureDpi * kCmPerInch;
}

}  // namespace tv::print
