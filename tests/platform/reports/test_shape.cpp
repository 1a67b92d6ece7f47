/*
 * Runs nested queries against a small test database and checks how parent, child and grandchild
 * rows are related and how a report lays them out. The fixture fills three tables, and
 * threeLevels() describes the nesting that runShape() turns into data; tests that need two levels
 * cut the grandchildren off first. The data then goes with a Layout to layoutReport(), and
 * sequence() flattens the resulting bands into strings that compare as a list. Expected totals and
 * row indexes depend on the exact fixture rows. The last test adds many rows and compares a
 * streamed child with a held one.
 */
#include "fixture.h"
#include "platform/db/dialect.h"
#include "platform/reports/engine.h"
#include "tests/support/testdb.h"

using namespace tv;
using namespace tv::reports;
using namespace tv::test;

namespace {
class ShapeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::execDdl(db,
                    QStringLiteral("CREATE TABLE PADRES (CODIGO VARCHAR(10), AGENCIA VARCHAR(2), NOMBRE VARCHAR(30))"));
        db::execDdl(db, QStringLiteral(
                            "CREATE TABLE HIJOS (ID INTEGER, CODIGO VARCHAR(10), AGENCIA VARCHAR(2), MONTO %MONEY%)"));
        db::execDdl(db, QStringLiteral("CREATE TABLE NIETOS (HIJO INTEGER, DETALLE VARCHAR(20))"));
        // C01 appears under two agencies, so matching on CODIGO alone would mix their children.
        // The lower-case c03 has its child stored under C03.
        for (const auto &p : QList<QStringList>{{"C01", "01", "UNO"},
                                                {"C01", "02", "UNO BIS"},
                                                {"C02", "01", "DOS"},
                                                {"c03", "01", "TRES"}})
            db.prepare(QStringLiteral("INSERT INTO PADRES VALUES (?, ?, ?)")).add(p[0]).add(p[1]).add(p[2]).exec();
        // The row without a code carries 99, an amount large enough to show in a total if it were
        // wrongly given a parent: 23.50 would become 122.50.
        const QList<QList<QVariant>> hijos = {{1, "C01", "01", 10},
                                              {2, "C01", "01", 5.5},
                                              {3, "C01", "02", 7},
                                              {4, "C03", "01", 1},
                                              {5, QVariant(), "01", 99}};
        // The missing code is bound as a null of string type, because an empty QVariant carries no
        // type for the column.
        for (const auto &h : hijos)
            db.prepare(QStringLiteral("INSERT INTO HIJOS VALUES (?, ?, ?, ?)"))
                .add(h[0])
                .add(h[1].isNull() ? QVariant(QMetaType(QMetaType::QString)) : h[1])
                .add(h[2])
                .add(QVariant::fromValue(Money::fromDouble(h[3].toDouble())))
                .exec();
        // Children 1 and 3 get grandchildren; 2, 4 and 5 have none, which gives groups with an
        // empty detail.
        for (const auto &n : QList<QPair<int, QString>>{{1, "a"}, {1, "b"}, {3, "c"}})
            db.prepare(QStringLiteral("INSERT INTO NIETOS VALUES (?, ?)")).add(n.first).add(n.second).exec();
    }

    // Builds from the innermost level outwards, so HIJOS already has NIETOS under it when it is
    // appended to PADRES. The ORDER BY clauses fix the row positions the tests index by.
    Shape threeLevels() const
    {
        Shape nietos(QStringLiteral("NIETOS"), "SELECT * FROM NIETOS ORDER BY DETALLE");
        Shape hijos(QStringLiteral("HIJOS"), "SELECT * FROM HIJOS ORDER BY ID");
        // Each pair names the parent's column first and the child's second: HIJOS.ID is matched
        // with NIETOS.HIJO.
        hijos.append(nietos, {{QStringLiteral("ID"), QStringLiteral("HIJO")}});
        Shape padres(QStringLiteral("PADRES"), "SELECT * FROM PADRES ORDER BY CODIGO, AGENCIA");
        padres.append(hijos, {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO")},
                              {QStringLiteral("AGENCIA"), QStringLiteral("AGENCIA")}});
        return padres;
    }
};

// Gives one string per band, in band order: the section name, a colon, then its texts joined by
// bars, as in "HIJOS_Detail:10.00|UNO". A band without text ends at the colon.
QStringList sequence(const Output &o)
{
    QStringList out;
    for (const Band &b : o.bands()) {
        const print::Page page = o.page(b.page);
        QStringList parts;
        // A band owns the half-open range [firstItem, endItem) of its page's items; items that are
        // not text are skipped.
        for (size_t i = b.firstItem; i < b.endItem; ++i)
            if (const auto *t = std::get_if<print::TextItem>(&page.items[i])) parts << t->text;
        out << b.section + u':' + parts.join(u'|');
    }
    return out;
}
}  // namespace

TEST_F(ShapeTest, ChildRowsGroupUnderTheirParentsOnSeveralColumns)
{
    const auto d = runShape(db, threeLevels());
    ASSERT_EQ(d->rows.rowCount(), 4);
    ASSERT_TRUE(d->child);
    // childRows holds row positions in the child data, not IDs, so each is looked up there: parent
    // 1 holds position 2, whose ID is 3.
    auto ids = [&](int parent) {
        std::vector<int> out;
        for (int r : d->childRows[size_t(parent)]) out.push_back(d->child->rows.value(r, QStringLiteral("id")).toInt());
        return out;
    };
    EXPECT_EQ(ids(0), (std::vector<int>{1, 2}));  // C01 / 01
    EXPECT_EQ(ids(1), (std::vector<int>{3}));     // C01 / 02: the second column counts
    EXPECT_TRUE(ids(2).empty());                  // C02 has none
    EXPECT_EQ(ids(3), (std::vector<int>{4}));     // codes compare without letter case
    // The child with no code relates to no parent; the grandchildren hang under their child.
    const DataSet &hijos = *d->child;
    // Children are ordered by ID from 1, so position 0 is ID 1, position 2 is ID 3 and position 4
    // is the child without a code.
    EXPECT_EQ(hijos.childRows[0].size(), size_t(2));
    EXPECT_EQ(hijos.childRows[2].size(), size_t(1));
    EXPECT_TRUE(hijos.childRows[4].empty());

    Shape bad = threeLevels();
    // The queries themselves stay valid; just the relation names a column the child lacks, so the
    // error must come from matching the rows.
    bad.child[0].relate = {{QStringLiteral("CODIGO"), QStringLiteral("NO_EXISTE")}};
    EXPECT_THROW(runShape(db, bad), db::DbError);
}

TEST_F(ShapeTest, LayoutOverShapedData)
{
    Layout l;
    l.add(groupHeader(QStringLiteral("PADRES_Header"), 300))
        .add(field(QStringLiteral("tNombre"), {0, 0, 3000, 300}, QStringLiteral("NOMBRE")));
    // d refers into the layout, so its fields are added before the next l.add, which may move the
    // sections.
    Section &d = l.add(detail(QStringLiteral("HIJOS_Detail"), 300));
    d.add(field(QStringLiteral("tMonto"), {3000, 0, 1500, 300}, QStringLiteral("MONTO"), QStringLiteral("#,##0.00")));
    // HIJOS has no NOMBRE, so the value comes from the parent row of the current child, found
    // without regard to letter case.
    d.add(field(QStringLiteral("tPadre"), {5000, 0, 1500, 300}, QStringLiteral("nombre")));  // a parent column
    // The sum starts again with each parent: 10 + 5.5 gives 15.50, then 7.00, 0.00 and 1.00.
    l.add(groupFooter(QStringLiteral("PADRES_Footer"), 300))
        .add(field(QStringLiteral("fMonto"), {3000, 0, 1500, 300}, QStringLiteral("MONTO"), QStringLiteral("#,##0.00")))
        .sum();
    l.add(reportFooter(QStringLiteral("ReportFooter"), 300))
        .add(field(QStringLiteral("fTotal"), {3000, 0, 1500, 300}, QStringLiteral("MONTO"), QStringLiteral("#,##0.00")))
        .sum();

    Shape two = threeLevels();
    // Removes NIETOS, so that HIJOS becomes the deepest level and the detail section runs once per
    // child.
    two.child[0].child.clear();
    const auto data = runShape(db, two);
    const auto o = layoutReport(l, data.get(), nullptr, QDateTime::currentDateTime());
    EXPECT_EQ(sequence(*o), (QStringList{"PADRES_Header:UNO", "HIJOS_Detail:10.00|UNO", "HIJOS_Detail:5.50|UNO",
                                         "PADRES_Footer:15.50", "PADRES_Header:UNO BIS", "HIJOS_Detail:7.00|UNO BIS",
                                         "PADRES_Footer:7.00", "PADRES_Header:DOS",
                                         "PADRES_Footer:0.00",  // a parent without rows keeps its group
                                         "PADRES_Header:TRES", "HIJOS_Detail:1.00|TRES", "PADRES_Footer:1.00",
                                         "ReportFooter:23.50"}));

    // Three levels: two groups, the grandchildren as detail.
    Layout nested;
    // Group headers take the levels in the order they are added: the first follows PADRES, the
    // second HIJOS.
    nested.add(groupHeader(QStringLiteral("ghPadre"), 300))
        .add(field(QStringLiteral("a"), {0, 0, 2000, 300}, QStringLiteral("NOMBRE")));
    nested.add(groupHeader(QStringLiteral("ghHijo"), 300))
        .add(field(QStringLiteral("b"), {0, 0, 2000, 300}, QStringLiteral("ID")));
    nested.add(detail(QStringLiteral("Detail"), 300))
        .add(field(QStringLiteral("c"), {0, 0, 2000, 300}, QStringLiteral("DETALLE")));
    nested.add(groupFooter(QStringLiteral("gfHijo"), 300))
        .add(label(QStringLiteral("d"), {0, 0, 2000, 300}, QStringLiteral("fin hijo")));
    const auto all = runShape(db, threeLevels());
    const auto n = layoutReport(nested, all.get(), nullptr, QDateTime::currentDateTime());
    // Child 2 has no grandchildren, yet its header and footer still print with no detail between
    // them. Eight entries reach just into the second parent.
    EXPECT_EQ(sequence(*n).mid(0, 8), (QStringList{"ghPadre:UNO", "ghHijo:1", "Detail:a", "Detail:b", "gfHijo:fin hijo",
                                                   "ghHijo:2", "gfHijo:fin hijo", "ghPadre:UNO BIS"}));
}

TEST_F(ShapeTest, HeaderAndFooterFieldsOverShapedData)
{
    // A parent and a child column in the report and page sections; a page per parent.
    Layout l;
    // Each section is copied out of the list, whose elements are const, so that it can be changed
    // and then moved into the layout.
    for (Section s : {reportHeader(QStringLiteral("RH"), 300), pageHeader(QStringLiteral("PH"), 300),
                      pageFooter(QStringLiteral("PF"), 300), reportFooter(QStringLiteral("RF"), 300)}) {
        s.add(field(QStringLiteral("n"), {0, 0, 2000, 300}, QStringLiteral("NOMBRE")));
        // Without sum() the field shows one row's value, which is why the report footer expects
        // 1.00 and not the total 23.50.
        s.add(field(QStringLiteral("m"), {3000, 0, 1500, 300}, QStringLiteral("MONTO"), QStringLiteral("#,##0.00")));
        l.add(std::move(s));
    }
    // The break applies before the first parent too, so four parents fill pages 2 to 5.
    l.add(groupHeader(QStringLiteral("PADRES_Header"), 300)).newPageBefore = true;
    l.add(detail(QStringLiteral("HIJOS_Detail"), 300))
        .add(field(QStringLiteral("d"), {3000, 0, 1500, 300}, QStringLiteral("MONTO"), QStringLiteral("#,##0.00")));
    Shape two = threeLevels();
    two.child[0].child.clear();
    const auto data = runShape(db, two);
    const auto o = layoutReport(l, data.get(), nullptr, QDateTime::currentDateTime());
    ASSERT_EQ(o->pageCount(), 5);  // the report header alone on the first
    QStringList fixed;
    // Keeps the sections with two-letter names; the colon stands further along in PADRES_Header
    // and HIJOS_Detail.
    for (const QString &s : sequence(*o))
        if (s.indexOf(u':') == 2) fixed << s;
    // Headers read the page's first row and footers its last. For DOS the amount leaves no text at
    // all, hence no bar after the name.
    EXPECT_EQ(fixed, (QStringList{"RH:UNO|10.00", "PH:UNO|10.00", "PF:UNO|10.00", "PH:UNO|10.00",
                                  "PF:UNO|5.50",  // the parent's first and last child
                                  "PH:UNO BIS|7.00", "PF:UNO BIS|7.00", "PH:DOS", "PF:DOS",  // a parent without rows
                                  "PH:TRES|1.00", "RF:TRES|1.00", "PF:TRES|1.00"}));
}

// Child rows read as a stream in their parents' order lay out as the held
// ones: groups, sums, a parent without rows, page headers and footers over
// the first and last rows of a page, across the reader's batches.
TEST_F(ShapeTest, ChildStreamedInParentOrderLaysOutAsHeld)
{
    {
        // One transaction covers all the inserts, and without the commit they would be rolled back
        // at the end of the block.
        db::Transaction t(db);
        // All 1500 rows go to C02. Amounts cycle from 0 to 6, so 214 full cycles of 21 plus 0 and
        // 1 add 4495 to the report's total.
        for (int i = 0; i < 1500; ++i)
            db.prepare(QStringLiteral("INSERT INTO HIJOS VALUES (?, 'C02', '01', ?)"))
                .add(100 + i)
                .add(QVariant::fromValue(Money::fromDouble(i % 7)))
                .exec();
        t.commit();
    }
    Shape held = threeLevels();
    held.child[0].child.clear();
    Shape streamed(QStringLiteral("PADRES"), "SELECT * FROM PADRES ORDER BY CODIGO, AGENCIA");
    // The child query must follow the parents' order, so it sorts by the parent's columns and then
    // by ID as the held one does. UPPER on both sides pairs c03 with C03, and the inner join drops
    // the child without a code.
    streamed.appendInParentOrder(Shape(QStringLiteral("HIJOS"),
                                       "SELECT H.* FROM HIJOS H INNER JOIN PADRES P ON UPPER(P.CODIGO) = "
                                       "UPPER(H.CODIGO) AND P.AGENCIA = H.AGENCIA ORDER BY P.CODIGO, P.AGENCIA, H.ID"),
                                 {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO")},
                                  {QStringLiteral("AGENCIA"), QStringLiteral("AGENCIA")}});

    for (const bool pagePerParent : {false, true}) {
        SCOPED_TRACE(pagePerParent ? "a page per parent" : "parents run on");
        Layout l;
        for (Section s : {reportHeader(QStringLiteral("RH"), 300), pageHeader(QStringLiteral("PH"), 300),
                          pageFooter(QStringLiteral("PF"), 300), reportFooter(QStringLiteral("RF"), 300)}) {
            s.add(field(QStringLiteral("n"), {0, 0, 2000, 300}, QStringLiteral("NOMBRE")));
            s.add(field(QStringLiteral("i"), {2000, 0, 800, 300}, QStringLiteral("ID")));
            s.add(field(QStringLiteral("m"), {3000, 0, 1500, 300}, QStringLiteral("MONTO"), QStringLiteral("#,##0.00")))
                .sum();
            l.add(std::move(s));
        }
        l.add(groupHeader(QStringLiteral("PADRES_Header"), 300))
            .add(field(QStringLiteral("tNombre"), {0, 0, 3000, 300}, QStringLiteral("NOMBRE")));
        // The chained call above ends at the field, so the header is reached as the last section,
        // which holds just until the next l.add.
        l.sections.back().newPageBefore = pagePerParent;
        Section &d = l.add(detail(QStringLiteral("HIJOS_Detail"), 300));
        d.add(field(QStringLiteral("tId"), {0, 0, 800, 300}, QStringLiteral("ID")));
        d.add(
            field(QStringLiteral("tMonto"), {3000, 0, 1500, 300}, QStringLiteral("MONTO"), QStringLiteral("#,##0.00")));
        d.add(field(QStringLiteral("tPadre"), {5000, 0, 1500, 300}, QStringLiteral("nombre")));
        l.add(groupFooter(QStringLiteral("PADRES_Footer"), 300))
            .add(field(QStringLiteral("fMonto"), {3000, 0, 1500, 300}, QStringLiteral("MONTO"),
                       QStringLiteral("#,##0.00")))
            .sum();

        const auto data = runShape(db, streamed);
        // Makes sure the child really is streamed; otherwise two held runs would be compared and
        // agree trivially.
        ASSERT_TRUE(data->childStreamed());
        // The held data is a temporary that is gone after this statement, so the output must be
        // readable without it.
        const auto want = layoutReport(l, runShape(db, held).get(), nullptr, QDateTime::currentDateTime());
        // The same data is read again by heldData() below, so laying it out must not use the
        // stream up for good.
        const auto got = layoutReport(l, data.get(), nullptr, QDateTime::currentDateTime());
        // Guards against a layout too short to exercise page breaks within a group.
        EXPECT_GT(want->pageCount(), 20);
        EXPECT_EQ(got->pageCount(), want->pageCount());
        EXPECT_EQ(sequence(*got), sequence(*want));
        // Read whole again, the same data held.
        EXPECT_EQ(sequence(*layoutReport(l, heldData(*data).get(), nullptr, QDateTime::currentDateTime())),
                  sequence(*want));
    }
}
