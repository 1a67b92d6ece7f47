#include "fixture.h"
#include "platform/db/clock.h"
#include "platform/printing/fonts.h"
#include "platform/reports/engine.h"
#include "platform/reports/headingfit.h"
#include "platform/reports/report.h"

#include <QCoreApplication>

using namespace tv;
using namespace tv::reports;
using namespace tv::test;

namespace {
const QDate kDay(2026, 3, 16);

std::shared_ptr<Output> run(Layout &l, const RowSet &r)
{
    auto data = flatData(r);
    return layoutReport(l, data.get(), nullptr, QDateTime(kDay, QTime(10, 30)));
}

// The texts of a page's bands of one section, in order.
QStringList bandTexts(const Output &o, int page, const QString &section)
{
    QStringList out;
    std::vector<Band> bands;
    const print::Page p = o.page(page, &bands);
    for (const Band &b : bands) {
        if (b.section != section) continue;
        QStringList parts;
        for (size_t i = b.firstItem; i < b.endItem; ++i)
            if (const auto *t = std::get_if<print::TextItem>(&p.items[i])) parts << t->text;
        out << parts.join(u'|');
    }
    return out;
}
}  // namespace

// A value wider than its field's box prints smaller or cut with the mark,
// never cut silently at the box; the value behind it stays whole for the
// spreadsheet. A value that fits its box, to the hair, prints at its size. A
// caption the report fills at run time is fitted the same way.
TEST(ReportLayout, AValueWiderThanItsBoxPrintsSmallerOrCutWithTheMark)
{
    const print::Font arial8{QStringLiteral("Arial"), 8};
    const QString fits = QStringLiteral("TIENDA SOL"), longer = QStringLiteral("RESTAURANTE LA BENDICION 114"),
                  longest = QStringLiteral("RESTAURANTE LA BENDICION 114 DISTRIBUIDORA CENTROAMERICANA"),
                  filling = QStringLiteral("RESTAURANTE LA BENDICION");
    // A box `filling` fills but for half a blank.
    const int width =
        int((print::textWidthCm(arial8, filling) + print::blankWidthCm(arial8) / 2) / print::kCmPerInch * 1440);
    ASSERT_LE(print::textWidthCm(arial8, filling), print::twipsToCm(width));
    ASSERT_GT(print::textWidthCm(arial8, filling + QStringLiteral(" ")), print::twipsToCm(width));
    Layout l;
    Section &h = l.add(pageHeader(QStringLiteral("Encabezado"), 300));
    h.add(label(QStringLiteral("lCliente"), {0, 0, width, 240}, longest)).withFont(arial8);
    Section &d = l.add(detail(QStringLiteral("Detalle"), 300));
    d.add(field(QStringLiteral("fNombre"), {0, 0, width, 240}, QStringLiteral("NOMBRE"))).withFont(arial8);
    RowSet rows({QStringLiteral("NOMBRE")});
    for (const QString &n : {fits, filling, longer, longest}) rows.addRow({n});
    const auto texts = [&](Layout &layout) {
        const auto out = run(layout, rows);
        std::vector<print::TextItem> items;
        for (const print::Item &i : out->page(0).items)
            if (const auto *t = std::get_if<print::TextItem>(&i)) items.push_back(*t);
        return items;
    };
    const std::vector<print::TextItem> items = texts(l);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[0].text.endsWith(kCutMark)) << "the caption: " << items[0].text.toStdString();
    EXPECT_TRUE(longest.startsWith(items[0].text.chopped(1)));
    EXPECT_EQ(items[0].value.toString(), longest);
    EXPECT_EQ(items[1].text, fits);
    EXPECT_EQ(items[1].font.size, 8);
    EXPECT_EQ(items[2].text, filling);
    EXPECT_EQ(items[2].font.size, 8) << "a value that fits prints at its size";
    EXPECT_EQ(items[3].text, longer);
    EXPECT_LT(items[3].font.size, 8);
    EXPECT_TRUE(items[4].text.endsWith(kCutMark)) << items[4].text.toStdString();
    EXPECT_TRUE(longest.startsWith(items[4].text.chopped(1)));
    EXPECT_EQ(items[4].value.toString(), longest);
    for (const print::TextItem &t : items) EXPECT_LE(print::textWidthCm(t.font, t.text), t.width);

    // With the fitting off (to measure its cost) every text prints as it is.
    Layout unfitted = l;
    unfitted.fitTexts = false;
    for (const print::TextItem &t : texts(unfitted)) {
        EXPECT_FALSE(t.text.endsWith(kCutMark)) << t.text.toStdString();
        EXPECT_EQ(t.font.size, 8);
    }
}

TEST(ReportLayout, SectionsKeepTheirOrderAndAreFoundWithoutCase)
{
    Layout l = groupedLayout();
    QStringList order;
    for (const Section &s : l.sections) order << s.name;
    EXPECT_EQ(order, (QStringList{"Reporte", "Cabecera", "ghGrupo", "Detalle", "gfGrupo", "PiePagina", "Totales"}));
    EXPECT_EQ(&l.section(QStringLiteral("CABECERA")), l.findSection(QStringLiteral("cabecera")));
    EXPECT_EQ(l.section(QStringLiteral("piepagina")).control(QStringLiteral("LPAGINA")).caption,
              QStringLiteral("PAGINA %p DE %P"));
    EXPECT_THROW(l.section(QStringLiteral("NoExiste")), std::out_of_range);
    EXPECT_THROW(l.control(QStringLiteral("NoExiste")), std::out_of_range);

    // Nested groups: footers print innermost first, whatever order they were added in.
    Layout n;
    n.add(groupFooter(QStringLiteral("gfProveedor"), 100));
    n.add(groupHeader(QStringLiteral("ghProveedor"), 100));
    n.add(groupHeader(QStringLiteral("ghArticulo"), 100));
    n.add(groupFooter(QStringLiteral("gfArticulo"), 100));
    n.add(detail(QStringLiteral("Detail"), 100));
    order.clear();
    for (const Section &s : n.sections) order << s.name;
    EXPECT_EQ(order, (QStringList{"ghProveedor", "ghArticulo", "Detail", "gfArticulo", "gfProveedor"}));
    EXPECT_EQ(n.groupLevel(n.section(QStringLiteral("gfProveedor"))), 0);
    EXPECT_EQ(n.groupLevel(n.section(QStringLiteral("gfArticulo"))), 1);
}

TEST(ReportLayout, PositionsGroupAndReportSums)
{
    Layout l = groupedLayout();
    const auto o = run(l, rows({{"A", "001", "2026-03-01", 10.5},
                                {"A", "002", "2026-03-02", "20.2500"},
                                {"B", "003", "2026-03-03", 1000},
                                {"B", "004", QDate(2026, 3, 4), 2000.005},
                                {"B", "005", "2026-03-05", -0.5},
                                {"C", "006", "2026-03-06", QVariant()}}));
    ASSERT_EQ(o->pageCount(), 1);
    const print::Page p = o->page(0);
    EXPECT_NEAR(p.setup.widthCm(), 21.59, 1e-9);

    // Report header at the top margin, the page header under it, then the first group.
    EXPECT_NEAR(p.findText(QStringLiteral("PRUEBA"))->y, cm(720), 1e-9);
    EXPECT_NEAR(p.findText(QStringLiteral("CODIGO"))->y, cm(720 + 600), 1e-9);
    const print::TextItem *a = p.findText(QStringLiteral("A"));
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->x, cm(720), 1e-9);
    EXPECT_NEAR(a->y, cm(1720), 1e-9);
    const print::TextItem *first = p.findText(QStringLiteral("001"));
    EXPECT_NEAR(first->x, cm(720 + 200), 1e-9);
    EXPECT_NEAR(first->y, cm(2020), 1e-9);
    EXPECT_NEAR(p.findText(QStringLiteral("002"))->y, cm(2320), 1e-9);
    const print::TextItem *amount = p.findText(QStringLiteral("10.50"));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->align, Align::Right);
    EXPECT_NEAR(amount->width, cm(1500), 1e-9);
    EXPECT_EQ(amount->value.toDouble(), 10.5);
    EXPECT_TRUE(p.findText(QStringLiteral("04-Mar-26")));

    // Sums are exact to four places and shown rounded: 2,999.505 shows 2,999.51.
    EXPECT_EQ(bandTexts(*o, 0, QStringLiteral("gfGrupo")), (QStringList{"30.75", "2,999.51", "0.00"}));
    EXPECT_EQ(bandTexts(*o, 0, QStringLiteral("Totales")), QStringList{"3,030.26"});
    EXPECT_EQ(bandTexts(*o, 0, QStringLiteral("PiePagina")), QStringList{"PAGINA 1 DE 1|3,030.26"});
    // The page footer stands at the foot of the page, above the bottom margin.
    EXPECT_NEAR(p.findText(QStringLiteral("PAGINA 1 DE 1"))->y, cm(15840 - 720 - 400), 1e-9);
}

TEST(ReportLayout, GroupBreakingAtTheFootOfAPage)
{
    Layout l = groupedLayout();
    QList<QList<QVariant>> values;
    for (int i = 1; i <= 60; ++i) values.append({"A", QString::number(i).rightJustified(3, u'0'), "2026-03-01", i});
    const auto o = run(l, rows(values));
    ASSERT_EQ(o->pageCount(), 2);

    // Page 1 holds the group header and 42 rows; the 43rd opens page 2 under its page header.
    EXPECT_EQ(bandTexts(*o, 0, QStringLiteral("Detalle")).size(), 42);
    EXPECT_NEAR(o->page(0).findText(QStringLiteral("042"))->y, cm(2020 + 41 * 300), 1e-9);
    EXPECT_EQ(o->page(1).textLines().mid(0, 3), (QStringList{"CODIGO", "MONTO", "043"}));
    EXPECT_NEAR(o->page(1).findText(QStringLiteral("043"))->y, cm(720 + 400), 1e-9);
    EXPECT_TRUE(bandTexts(*o, 1, QStringLiteral("ghGrupo")).isEmpty());

    // Page sums per page, the group and report sums over both pages, page n of m.
    EXPECT_EQ(bandTexts(*o, 0, QStringLiteral("PiePagina")), QStringList{"PAGINA 1 DE 2|903.00"});  // 1..42
    EXPECT_EQ(bandTexts(*o, 1, QStringLiteral("PiePagina")), QStringList{"PAGINA 2 DE 2|927.00"});  // 43..60
    EXPECT_EQ(bandTexts(*o, 1, QStringLiteral("gfGrupo")), QStringList{"1,830.00"});
    EXPECT_EQ(bandTexts(*o, 1, QStringLiteral("Totales")), QStringList{"1,830.00"});
    EXPECT_NEAR(o->page(1).findText(QStringLiteral("1,830.00"))->y, cm(1120 + 18 * 300), 1e-9);
}

TEST(ReportLayout, FieldsInHeadersAndFootersShowTheFirstAndLastRows)
{
    // A code field in every report and page section: headers show the first
    // row (of the report, of the page), footers the last; sums stay as they are.
    Layout l = groupedLayout();
    for (const char *s : {"Reporte", "Cabecera", "PiePagina", "Totales"})
        l.section(QString::fromLatin1(s))
            .add(field(QStringLiteral("tCodigo") + QString::fromLatin1(s), {3000, 0, 1000, 300},
                       QStringLiteral("CODIGO")));
    QList<QList<QVariant>> values;
    for (int i = 1; i <= 60; ++i) values.append({"A", QString::number(i).rightJustified(3, u'0'), {}, i});
    const auto o = run(l, rows(values));
    ASSERT_EQ(o->pageCount(), 2);
    EXPECT_EQ(bandTexts(*o, 0, QStringLiteral("Reporte")), QStringList{"PRUEBA|001"});
    EXPECT_EQ(bandTexts(*o, 0, QStringLiteral("Cabecera")), QStringList{"CODIGO|MONTO|001"});
    EXPECT_EQ(bandTexts(*o, 1, QStringLiteral("Cabecera")), QStringList{"CODIGO|MONTO|043"});
    EXPECT_EQ(bandTexts(*o, 0, QStringLiteral("PiePagina")), QStringList{"PAGINA 1 DE 2|903.00|042"});
    EXPECT_EQ(bandTexts(*o, 1, QStringLiteral("PiePagina")), QStringList{"PAGINA 2 DE 2|927.00|060"});
    EXPECT_EQ(bandTexts(*o, 1, QStringLiteral("Totales")), QStringList{"1,830.00|060"});

    // A page begun by a group footer: its row is the group's last.
    Layout broken = l;
    broken.section(QStringLiteral("gfGrupo")).newPageBefore = true;
    const auto b = run(broken, rows({{"A", "001", {}, 1}, {"A", "002", {}, 2}, {"B", "003", {}, 3}}));
    ASSERT_EQ(b->pageCount(), 3);
    EXPECT_EQ(bandTexts(*b, 0, QStringLiteral("PiePagina")), QStringList{"PAGINA 1 DE 3|3.00|002"});
    EXPECT_EQ(bandTexts(*b, 1, QStringLiteral("Cabecera")), QStringList{"CODIGO|MONTO|002"});
    EXPECT_EQ(bandTexts(*b, 2, QStringLiteral("Cabecera")), QStringList{"CODIGO|MONTO|003"});

    // No rows: the fields stay empty.
    const auto e = run(l, rows({}));
    ASSERT_EQ(e->pageCount(), 1);
    EXPECT_EQ(e->page(0).textLines(), (QStringList{"PRUEBA", "CODIGO", "MONTO", "0.00", "PAGINA 1 DE 1", "0.00"}));
}

// A group header holding column captions may ask to print on a report with
// no rows at all: once, under the page header, its fields empty. Without
// that, or once there are rows, nothing changes.
TEST(ReportLayout, AGroupHeaderOfCaptionsPrintsOnceOnAnEmptyReportWhenItAsks)
{
    Layout l = groupedLayout();
    Section &gh = l.section(QStringLiteral("ghGrupo"));
    gh.add(label(QStringLiteral("lSerie"), {3200, 0, 1500, 300}, QStringLiteral("SERIE")));
    gh.add(field(QStringLiteral("fSuma"), {6000, 0, 1500, 300}, QStringLiteral("MONTO"), QStringLiteral("#,##0.00")))
        .sum()
        .right();
    const RowSet some = rows({{"A", "001", {}, 1}, {"B", "002", {}, 2}});
    const QStringList printedUnflagged = run(l, some)->page(0).textLines();
    EXPECT_EQ(run(l, rows({}))->page(0).textLines(),
              (QStringList{"PRUEBA", "CODIGO", "MONTO", "0.00", "PAGINA 1 DE 1", "0.00"}))
        << "a group's own block stays off an empty report";

    gh.printWhenEmpty = true;
    EXPECT_EQ(run(l, some)->page(0).textLines(), printedUnflagged);
    const auto e = run(l, rows({}));
    ASSERT_EQ(e->pageCount(), 1);
    EXPECT_EQ(e->page(0).textLines(),
              (QStringList{"PRUEBA", "CODIGO", "MONTO", "SERIE", "0.00", "PAGINA 1 DE 1", "0.00"}));
    EXPECT_EQ(bandTexts(*e, 0, QStringLiteral("ghGrupo")), QStringList{"SERIE"});
    EXPECT_NEAR(e->page(0).findText(QStringLiteral("SERIE"))->y, cm(720 + 600 + 400), 1e-9);
    // No data at all reads the same.
    const auto none = layoutReport(l, nullptr, nullptr, QDateTime(kDay, QTime(10, 30)));
    EXPECT_EQ(bandTexts(*none, 0, QStringLiteral("ghGrupo")), QStringList{"SERIE"});
}

TEST(ReportLayout, PageBreaksAfterGroupsAndReportFooterOnANewPage)
{
    Layout l = groupedLayout();
    l.orientation = QPageLayout::Landscape;
    l.section(QStringLiteral("gfGrupo")).newPageAfter = true;
    l.section(QStringLiteral("Totales")).newPageBefore = true;
    const auto o = run(l, rows({{"A", "001", {}, 1}, {"B", "002", {}, 2}, {"C", "003", {}, 3}}));
    ASSERT_EQ(o->pageCount(), 4) << "a page per group, the totals on their own page and no blank page";
    EXPECT_NEAR(o->page(0).setup.widthCm(), 27.94, 1e-9);
    for (int page = 0; page < 3; ++page) EXPECT_EQ(bandTexts(*o, page, QStringLiteral("Detalle")).size(), 1);
    EXPECT_EQ(bandTexts(*o, 3, QStringLiteral("Totales")), QStringList{"6.00"});
    EXPECT_EQ(bandTexts(*o, 3, QStringLiteral("PiePagina")), QStringList{"PAGINA 4 DE 4|0.00"});

    // No rows and an empty report header: the page header and the totals, on one page.
    Layout empty = groupedLayout();
    empty.section(QStringLiteral("Reporte")).visible = false;
    empty.section(QStringLiteral("Totales")).newPageBefore = true;
    const auto e = run(empty, rows({}));
    EXPECT_EQ(e->pageCount(), 1);
    EXPECT_EQ(bandTexts(*e, 0, QStringLiteral("Totales")), QStringList{"0.00"});
}

TEST(ReportLayout, HiddenControlsAndSectionsAndCodes)
{
    Clock::freeze(QDateTime(kDay, QTime(10, 30)));
    Layout l = groupedLayout();
    l.control(QStringLiteral("tCodigo")).visible = false;
    l.section(QStringLiteral("Cabecera")).visible = false;
    l.section(QStringLiteral("Reporte"))
        .add(label(QStringLiteral("lFecha"), {6000, 0, 3000, 300}, QStringLiteral("%d %T")));
    // A report footer field bound in other letter case, in a wrapped, growing box.
    l.section(QStringLiteral("Totales"))
        .add(field(QStringLiteral("tNota"), {0, 0, 1000, 300}, QStringLiteral("codigo")))
        .grow();
    const auto o = run(l, rows({{"A", "PALABRAS QUE NO CABEN EN UNA LINEA", {}, 1}}));
    const print::Page p = o->page(0);
    EXPECT_FALSE(p.findText(QStringLiteral("CODIGO")));
    EXPECT_EQ(p.texts().size(), size_t(9)) << p.textLines().join(u'|').toStdString();
    EXPECT_TRUE(p.findText(QStringLiteral("16/03/2026 10:30:00")));
    // Without its page header the first group follows the report header.
    EXPECT_NEAR(p.findText(QStringLiteral("A"))->y, cm(720 + 600), 1e-9);
    const print::TextItem *note = nullptr;
    for (const print::TextItem *t : p.texts())
        if (t->wrap) note = t;
    ASSERT_TRUE(note);
    EXPECT_GT(note->height, cm(300)) << "the wrapped text grew its section";
    Clock::freeze({});
}

namespace {
// A banded layout with row banding by section colour and by a band shape.
class arBandas : public BandedReport {
public:
    arBandas() : BandedReport(groupedLayout())
    {
        layout().section(QStringLiteral("Detalle")).backColor = Qt::white;
        layout()
            .section(QStringLiteral("Detalle"))
            .add(shape(QStringLiteral("shBack"), {0, 0, 10000, 300}, QColor(192, 192, 192)));
    }
    QStringList events;
    std::vector<int> rowsSeen;

protected:
    void ReportStart() override
    {
        events << QStringLiteral("start");
        layout().margins = Margins::all(1440);
        addTool(QStringLiteral("Excel"));
    }
    void DetailFormat() override
    {
        Control &sh = Controls(QStringLiteral("shBack"));
        sh.backColor = sh.backColor == QColor(Qt::white) ? QColor(192, 192, 192) : QColor(Qt::white);
        rowsSeen.push_back(Fields(QStringLiteral("MONTO")).toInt());
    }
    void DetailBeforePrint() override
    {
        Section &d = Sections(QStringLiteral("DETALLE"));
        d.backColor = d.backColor == QColor(Qt::white) ? QColor(224, 224, 224) : QColor(Qt::white);
    }
    void ToolbarClick(const QString &caption) override { events << QStringLiteral("tool ") + caption; }
    void ReportEnd() override { events << QStringLiteral("end"); }
};
}  // namespace

TEST(BandedReport, EventsAndRowBanding)
{
    arBandas r;
    r.dcRepo.setSource([] { return rows({{"A", "001", {}, 1}, {"A", "002", {}, 2}, {"B", "003", {}, 3}}); });
    r.Run();
    EXPECT_EQ(r.events, QStringList{"start"}) << "the end of the run comes from the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(r.events, (QStringList{"start", "end"}));
    EXPECT_EQ(r.rowsSeen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.tools(), QStringList{"Excel"});

    std::vector<Band> bands;
    const print::Page p = r.output()->page(0, &bands);
    std::vector<QColor> sections, shapes;
    for (const Band &b : bands) {
        if (b.section != QLatin1String("Detalle")) continue;
        const auto &back = std::get<print::BoxItem>(p.items[b.firstItem]);    // the section colour first
        const auto &band = std::get<print::BoxItem>(p.items[b.endItem - 1]);  // the shape, last control
        EXPECT_NEAR(back.x, print::twipsToCm(1440), 1e-9) << "margins from ReportStart";
        sections.push_back(back.fill);
        shapes.push_back(band.fill);
    }
    // The shape starts grey in the design, so the first row is white; the section starts white, so grey.
    EXPECT_EQ(shapes, (std::vector<QColor>{Qt::white, QColor(192, 192, 192), Qt::white}));
    EXPECT_EQ(sections, (std::vector<QColor>{QColor(224, 224, 224), Qt::white, QColor(224, 224, 224)}));
}
