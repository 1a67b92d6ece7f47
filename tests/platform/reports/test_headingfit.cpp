// The layout check: texts cut in their box or touching the text beside them.
#include "fixture.h"
#include "platform/printing/fonts.h"
#include "platform/reports/headingfit.h"

#include <cmath>
#include <functional>

using namespace tv;
using namespace tv::reports;
using namespace Qt::StringLiterals;

namespace {
// Builds a layout with a single section of the given kind, 300 twips high, so that each case only
// has to add its controls.
Layout page(const std::function<void(Section &)> &fill, SectionKind kind = SectionKind::PageHeader)
{
    Layout l;
    l.name = u"drPrueba"_s;
    l.margins = Margins::all(720);
    Section s;
    s.kind = kind;
    s.name = u"Seccion"_s;
    s.height = 300;
    // The controls have to be added before the section is moved into the layout; after the move s
    // no longer holds them.
    fill(s);
    l.add(std::move(s));
    return l;
}

// Both faces are needed because a caption that fits in regular type may not fit in bold.
const Font kArial8{u"Arial"_s, 8};
const Font kArial8Bold{u"Arial"_s, 8, true};

// The width in twips of `text` in `font`, plus `moreCm`.
int widthOf(const Font &font, const QString &text, double moreCm)
{
    // Centimetres become inches and then twips, 1440 to the inch, and the 0.5 rounds to the
    // nearest one: 1.27 cm gives 720. Boxes made from the measured text keep the cases valid
    // whatever fonts the machine has.
    return int((print::textWidthCm(font, text) + moreCm) / print::kCmPerInch * 1440 + 0.5);
}
}  // namespace

TEST(HeadingFit, FindsTextsCutOrTouchingTheirNeighbour)
{
    struct Case {
        const char *why;
        std::function<void(Section &)> fill;
        SectionKind kind = SectionKind::PageHeader;
        // Only the start is compared because messages about a cut text go on after "(" with more
        // than these cases fix.
        QStringList faults;  // the start of each fault, in order
    };
    const Case cases[] = {
        {"headings with room between them",
         [](Section &s) {
             // The boxes share the edge at 1500, but the second text is set to the right of its
             // own box, which leaves the gap between the two.
             s.add(label(u"lMes1"_s, {0, 0, 1500, 240}, u"AGOSTO"_s)).withFont(kArial8).right();
             s.add(label(u"lMes2"_s, {1500, 0, 1500, 240}, u"SEPTIEMBRE"_s)).withFont(kArial8).right();
         },
         SectionKind::PageHeader,
         {}},
        {"right-aligned headings whose texts touch",
         [](Section &s) {
             s.add(label(u"lMes1"_s, {0, 0, 1500, 240}, u"AGOSTO"_s)).withFont(kArial8Bold).right();
             // The box starts at 1440, inside that of lMes1, and is 0.12 cm or about 68 twips
             // wider than its text. The text thus begins near 1508, some 8 twips after AGOSTO ends
             // at 1500: so small a gap counts as touching.
             s.add(label(u"lMes2"_s, {1440, 0, widthOf(kArial8Bold, u"SEPTIEMBRE"_s, 0.12), 240}, u"SEPTIEMBRE"_s))
                 .withFont(kArial8Bold)
                 .right();
         },
         SectionKind::PageHeader,
         {u"lMes1: AGOSTO toca lMes2: SEPTIEMBRE"_s}},
        {"a caption that fits its box to the last millimetre",
         [](Section &s) {
             // The box is only 0.05 cm wider than the measured text, about 28 twips, and the check
             // still reports it: a caption needs more room than its bare width.
             s.add(label(u"hBruta"_s, {0, 0, widthOf(kArial8Bold, u"VENTA BRUTA"_s, 0.05), 240}, u"VENTA BRUTA"_s))
                 .withFont(kArial8Bold)
                 .right();
         },
         SectionKind::PageHeader,
         {u"hBruta: VENTA BRUTA ("_s}},
        {"a caption cut in a detail too",
         [](Section &s) {
             s.add(label(u"lTotal"_s, {0, 0, 300, 240}, u"TOTALES:"_s)).withFont(kArial8);
         },
         SectionKind::Detail,
         {u"lTotal: TOTALES: ("_s}},
        {"a caption beside the box of a value, and one over it",
         [](Section &s) {
             s.add(label(u"lTotal"_s, {0, 0, 1500, 240}, u"TOTAL:"_s)).withFont(kArial8).right();
             s.add(field(u"fTotal"_s, {1500, 0, 1200, 240}, u"TOTAL"_s)).withFont(kArial8).right();
             // The box of fTotal runs from 1500 to 2700 and this caption starts at 2600. The text
             // of a field is not known in the layout, so its whole box counts, and the fault names
             // it without a text. lTotal, which ends just where that box begins, is no fault.
             s.add(label(u"lMoneda"_s, {2600, 0, 1500, 240}, u"QUETZALES"_s)).withFont(kArial8);
         },
         SectionKind::ReportFooter,
         {u"fTotal toca lMoneda: QUETZALES"_s}},
        {"boxes of values side by side, and a rule under them",
         [](Section &s) {
             s.add(field(u"fCodigo"_s, {0, 0, 1000, 240}, u"CODIGO"_s)).withFont(kArial8);
             // Starts exactly where fCodigo ends: a shared edge is not an overlap. The rule at 260
             // lies below both boxes and is no neighbour to them.
             s.add(field(u"fNombre"_s, {1000, 0, 3000, 240}, u"NOMBRE"_s)).withFont(kArial8);
             s.add(line(u"lnBajo"_s, 0, 260, 4000, 260));
         },
         SectionKind::Detail,
         {}},
        {"boxes of values one over the other",
         [](Section &s) {
             s.add(field(u"fNombre"_s, {0, 0, 3000, 240}, u"NOMBRE"_s)).withFont(kArial8);
             // Starts 100 twips before fNombre ends, which is enough for a fault between two
             // values.
             s.add(field(u"fValor"_s, {2900, 0, 1200, 240}, u"VALOR"_s)).withFont(kArial8).right();
         },
         SectionKind::Detail,
         {u"fNombre toca fValor"_s}},
        {"the widest value a column is known to hold",
         [](Section &s) {
             s.add(field(u"tRef"_s, {0, 0, 1500, 240}, u"REF"_s)).withFont(kArial8);
             s.add(field(u"tCargo"_s, {1550, 0, 1200, 240}, u"CARGO"_s)).withFont(kArial8).right();
         },
         SectionKind::Detail,
         {u"tRef: GENERACION AUTOMATICA ("_s}},
    };
    // Keyed by the data column, REF, and not by the control's name, tRef. With an entry here a
    // field is measured like a caption; tCargo has none and is not reported.
    const QHash<QString, QString> widest = {{u"REF"_s, u"GENERACION AUTOMATICA"_s}};
    for (const Case &c : cases) {
        const QStringList found = HeadingsCut(page(c.fill, c.kind), widest);
        // An assertion, because the loop below indexes the expected faults by the position of
        // those found; it also catches a fault too many.
        ASSERT_EQ(found.size(), c.faults.size()) << c.why << ": " << found.join(u" / "_s).toStdString();
        for (qsizetype i = 0; i < found.size(); ++i)
            EXPECT_TRUE(found[i].startsWith(c.faults[i])) << c.why << ": " << found[i].toStdString();
    }
}

// A value wider than its box prints smaller, down to seven tenths of its
// size, and when that is not enough, cut at that size with the mark last: a
// value never prints cut without it.
TEST(HeadingFit, AValueWiderThanItsBoxPrintsSmallerOrCutWithTheMark)
{
    const QString name = u"RESTAURANTE LA BENDICION 114"_s;
    // own is the bare width of the name and whole adds one blank; the cases lie just around these
    // two limits, where the choice between keeping the size and shrinking is made.
    const double own = print::textWidthCm(kArial8, name), whole = own + print::textWidthCm(kArial8, u" "_s);
    struct Case {
        const char *why;
        double widthCm;
        bool smaller, cut;
    } cases[] = {
        {"fits with a blank's room", whole + 0.01, false, false},
        {"fits to the hair, no blank's room: its own size", own, false, false},
        {"a hair too wide: smaller, whole", own - 0.001, true, false},
        {"a little too wide: smaller, whole", whole * 0.85, true, false},
        {"far too wide: cut with the mark", whole * 0.5, true, true},
        {"no room at all: the mark alone", 0.05, true, true},
    };
    for (const Case &c : cases) {
        const FittedText f = FitText(name, kArial8, c.widthCm);
        EXPECT_EQ(f.cut, c.cut) << c.why;
        EXPECT_EQ(f.font.size < kArial8.size, c.smaller) << c.why;
        // The least size accepted is 6 points, a little above seven tenths of 8, which is 5.6.
        EXPECT_GE(f.font.size, 6.0) << c.why;
        if (c.cut) {
            EXPECT_TRUE(f.text.endsWith(kCutMark)) << c.why;
            // Without the mark, a single character, what is left has to be the beginning of the
            // name. When only the mark is printed the rest is empty, and every text starts with an
            // empty one.
            EXPECT_TRUE(name.startsWith(f.text.chopped(1))) << c.why;
        } else {
            EXPECT_EQ(f.text, name) << c.why;
        }
        // The width of 0.05 cm is left out because there the mark itself may be wider than the
        // box. A text that was made smaller must also leave room for a blank; one that keeps its
        // size only has to fit.
        if (c.widthCm > 0.5) {
            EXPECT_LE(print::textWidthCm(f.font, f.text + (c.smaller ? u" "_s : QString())), c.widthCm + 1e-6) << c.why;
        }
    }
    // Two names that differ at their end: shrunk they stay whole; cut, both
    // print alike, the mark showing that more follows.
    EXPECT_EQ(FitText(u"RESTAURANTE LA BENDICION 115"_s, kArial8, whole * 0.85).text,
              u"RESTAURANTE LA BENDICION 115"_s);
    // The names differ only in their last digit, which half the width cannot reach, so the two cut
    // texts must be equal.
    EXPECT_EQ(FitText(u"RESTAURANTE LA BENDICION 115"_s, kArial8, whole * 0.5).text,
              FitText(name, kArial8, whole * 0.5).text);

    // The layout check prints a field's longest value as the engine does.
    const Layout l = page([&](Section &s) {
        // The box is half as wide as the name, so the value cannot be printed whole at its own
        // size.
        s.add(field(u"fNombre"_s, {0, 0, widthOf(kArial8, name, 0) / 2, 240}, u"NOMBRE"_s)).withFont(kArial8);
    });
    // The name goes in the third argument, as a value the engine may shrink or cut, and gives no
    // fault. The same kind of text in the second argument is reported when it does not fit, as
    // with REF above.
    EXPECT_TRUE(HeadingsCut(l, {}, {{u"NOMBRE"_s, name}}).isEmpty());
}

// The fitting skips measuring a text its characters' advances show to fit:
// that bound is never below the measured width, in any face, weight or size
// the layouts print in, for any Latin-1 text; beyond it the text is measured.
TEST(HeadingFit, TheUnmeasuredBoundIsNeverBelowTheMeasuredWidth)
{
    // Collects the 191 printable characters of Latin-1 and leaves out the two ranges of control
    // characters, for which the bound makes no promise.
    QString latin1;
    for (char16_t u = 0x20; u < 0x100; ++u)
        if (u < 0x7F || u >= 0xA0) latin1 += QChar(u);
    std::vector<QString> texts = {u"RESTAURANTE LA ESPERANZA 374"_s,
                                  u"AV. PEÑA Ñ-12, ÁREA \"ÉXITO\" ffi fl"_s,
                                  u"1,234,567.89"_s,
                                  u"WWWWWWWWWWWWWWWW"_s,
                                  u"iiiiiiiiiiiiiiii"_s,
                                  latin1};
    // The seed is fixed, so a failure comes back with the same text on each run. The unsigned
    // arithmetic wraps around at 32 bits, which the language defines.
    quint32 seed = 84;
    for (int n = 0; n < 300; ++n) {
        QString t;
        // Lengths go from 1 to 60 characters and each comes five times in the 300 texts.
        for (int k = 0; k < 1 + n % 60; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after a few steps, so they are dropped
            // before the remainder is taken.
            t += latin1[qsizetype(seed >> 8) % latin1.size()];
        }
        texts.push_back(t);
    }
    // Sixty fonts in all, each tried with the 306 texts.
    for (const char *face : {"Arial", "Arial Narrow", "Courier New", "Times New Roman", "Tahoma", "Draft 17cpi"})
        for (const double size : {6.0, 7.5, 8.0, 10.0, 14.0})
            for (const bool bold : {false, true}) {
                const Font f{QString::fromLatin1(face), size, bold};
                for (const QString &t : texts)
                    ASSERT_GE(print::textWidthBoundCm(f, t), print::textWidthCm(f, t))
                        << face << " " << size << " " << bold << ": " << t.toStdString();
            }
    // A character past Latin-1, or a tab, is always measured.
    EXPECT_TRUE(std::isinf(print::textWidthBoundCm(kArial8, u"DEPÓSITO \u2014 A"_s)));
    // An infinite bound is not below any box width, so a comparison with the box cannot take the
    // text as fitting and it gets measured.
    EXPECT_TRUE(std::isinf(print::textWidthBoundCm(kArial8, u"A\tB"_s)));
}
