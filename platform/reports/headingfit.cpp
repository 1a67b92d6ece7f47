#include "platform/reports/headingfit.h"

#include "platform/printing/fonts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tv::reports {

namespace {
constexpr double kEps = 1e-6;

// Where a text control prints, in centimetres from its section's top-left
// corner: the ink of a known text, else the whole box it may fill.
struct Ink {
    const Control *control = nullptr;
    QString text;  // empty: a value known only at run time
    double left = 0, right = 0, top = 0, bottom = 0;
    double blank = 0;  // the width of a blank in its font: the least room beside it
};

// The text `c` prints that is known before the report runs: a label's own
// caption, or the widest value its column is known to hold.
QString knownText(const Control &c, const QHash<QString, QString> &widestValues)
{
    if (c.kind == ControlKind::Field)
        return c.summary == Summary::None ? widestValues.value(c.dataField.toUpper()) : QString();
    // Codes filled in at print time, and a caption the window replaces
    // (it names its control), are not known here.
    if (c.caption.contains(u'%') || c.caption.trimmed().isEmpty()) return {};
    if (c.caption.compare(c.name, Qt::CaseInsensitive) == 0) return {};
    return c.caption;
}

QString describe(const Ink &i) { return i.text.isEmpty() ? i.control->name : i.control->name + u": "_s + i.text; }

QString cm(double v) { return QString::number(v, 'f', 2); }

// The text with a blank's room beside it fits `widthCm`.
bool fitsWithRoom(const print::Font &font, const QString &text, double widthCm)
{
    return print::textWidthCm(font, text) + print::blankWidthCm(font) <= widthCm + kEps;
}

// What `f` takes in its box: a value whole at its own size its width, one
// shrunk or cut a blank's room more.
double fittedWidthCm(const FittedText &f, const print::Font &own)
{
    const double w = print::textWidthCm(f.font, f.text);
    return f.cut || f.font != own ? w + print::blankWidthCm(f.font) : w;
}
}  // namespace

FittedText FitText(const QString &text, const print::Font &font, double widthCm)
{
    FittedText f{text, font};
    // Most values surely fit: their characters' advances tell, unmeasured.
    if (text.isEmpty() || print::textWidthBoundCm(font, text) <= widthCm) return f;
    if (print::textWidthCm(font, text) <= widthCm + kEps) return f;
    // Half a point at a time, down to the smallest size that still reads.
    const double smallest = std::min(font.size, std::max(6.0, font.size * 0.7));
    for (double size = font.size - 0.5; size >= smallest - kEps; size -= 0.5) {
        f.font.size = size;
        if (fitsWithRoom(f.font, text, widthCm)) return f;
    }
    f.font.size = smallest;
    // Cut at the smallest size, the mark in the last place.
    f.cut = true;
    QString start = text;
    do {
        start.chop(1);
        while (start.endsWith(u' ')) start.chop(1);
        f.text = start + kCutMark;
    } while (!start.isEmpty() && !fitsWithRoom(f.font, f.text, widthCm));
    return f;
}

QStringList HeadingsCut(const Layout &layout, const QHash<QString, QString> &widestValues,
                        const QHash<QString, QString> &longestValues)
{
    QStringList faults;
    for (const Section &s : layout.sections) {
        if (!s.visible) continue;
        std::vector<Ink> inks;
        for (const Control &c : s.controls) {
            if (!c.visible || (c.kind != ControlKind::Label && c.kind != ControlKind::Field)) continue;
            // A label without a caption prints nothing (its window fills it
            // before the report runs, and is measured then).
            if (c.kind == ControlKind::Label && c.caption.isEmpty()) continue;
            Ink ink;
            ink.control = &c;
            ink.text = knownText(c, widestValues);
            const double left = print::twipsToCm(c.rect.left), width = print::twipsToCm(c.rect.width);
            ink.top = print::twipsToCm(c.rect.top);
            ink.bottom = ink.top + print::twipsToCm(c.rect.height);
            ink.left = left;
            ink.right = left + width;
            ink.blank = print::blankWidthCm(c.font);
            // The longest value of its column, as the engine fits it: within
            // its box, shrunk or cut with the mark; the box stays the field's.
            const QString longest = c.kind == ControlKind::Field && c.summary == Summary::None && ink.text.isEmpty()
                                        ? longestValues.value(c.dataField.toUpper())
                                        : QString();
            if (!longest.isEmpty() && !c.wrap) {
                const FittedText f = FitText(longest, c.font, width);
                const double need = fittedWidthCm(f, c.font);
                if (need > width + kEps || (f.cut && !f.text.endsWith(kCutMark)) || (!f.cut && f.text != longest))
                    faults << QStringLiteral("%1: %2 (%3 cm de %4)").arg(c.name, f.text, cm(width), cm(need));
            }
            if (!ink.text.isEmpty() && !c.wrap) {
                // The text needs its width and a blank's room: the preview
                // rounds each letter to its pixels, and a text that fills its
                // box to the last millimetre shows cut there.
                const double need = print::textWidthCm(c.font, ink.text);
                if (need + ink.blank > width + kEps)
                    faults << QStringLiteral("%1 (%2 cm de %3)").arg(describe(ink), cm(width), cm(need + ink.blank));
                const double shown = std::min(need, width);
                if (c.align == Align::Right) ink.left = ink.right - shown;
                else if (c.align == Align::Center) ink.left = left + (width - shown) / 2;
                ink.right = ink.left + shown;
            }
            inks.push_back(ink);
        }
        // Texts on one line keep apart: two known texts keep a blank's room
        // between them; a text and the box of a run-time value, or two such
        // boxes, do not overlap.
        for (size_t i = 0; i < inks.size(); ++i) {
            for (size_t j = i + 1; j < inks.size(); ++j) {
                const Ink &a = inks[i], &b = inks[j];
                const double shared = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
                if (shared <= std::min(a.bottom - a.top, b.bottom - b.top) / 3) continue;  // not one line
                const double overlap = std::min(a.right, b.right) - std::max(a.left, b.left);
                const bool aKnown = !a.text.isEmpty(), bKnown = !b.text.isEmpty();
                // Captions the window fills (a title across the page, the
                // date at its right) are placed by the window's own text.
                if (!aKnown && !bKnown
                    && (a.control->kind != ControlKind::Field || b.control->kind != ControlKind::Field))
                    continue;
                const double room = aKnown && bKnown ? std::max(a.blank, b.blank) : 0.0;
                if (overlap > -room + kEps) faults << QStringLiteral("%1 toca %2").arg(describe(a), describe(b));
            }
        }
    }
    return faults;
}

}  // namespace tv::reports
