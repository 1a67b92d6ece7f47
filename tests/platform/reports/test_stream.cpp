// Rows read as a stream from the database: the same pages as the same rows
// held in memory, whatever the layout's events do with the connection
// meanwhile; a shown report's first page before its last.
#include "fixture.h"
#include "platform/db/dialect.h"
#include "platform/reports/preview.h"
#include "platform/reports/report.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace tv;
using namespace tv::reports;
using namespace tv::test;

namespace {
const QDateTime kNow(QDate(2026, 3, 16), QTime(10, 30));

QStringList allTexts(const Output &o)
{
    QStringList out;
    for (int i = 0; i < o.pageCount(); ++i) out << o.page(i).textLines() << QStringLiteral("--");
    return out;
}

// A layout whose detail event runs a statement of its own for every row.
class drConsulta : public DataReport {
public:
    drConsulta(const db::Database &db) : DataReport(groupedLayout()), db_(db) {}
    int details = 0;

protected:
    void Format(Section &s) override
    {
        if (s.kind != SectionKind::Detail) return;
        ++details;
        db::Query q(db_, QStringLiteral("SELECT COUNT(*) AS N FROM MOVS WHERE GRUPO = :g"));
        q.bind(QStringLiteral(":g"), Fields(QStringLiteral("GRUPO"))).exec();
        q.next();
    }

private:
    db::Database db_;
};

class StreamTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::execDdl(db,
                    QStringLiteral(
                        "CREATE TABLE MOVS (GRUPO VARCHAR(5), CODIGO VARCHAR(10), FECHA %DATETIME%, MONTO %MONEY%)"));
        // Groups of 64 rows: one ends with the first batch the reading thread
        // hands over (256 rows), as more batches than it reads ahead follow.
        db::Transaction t(db);
        db::Query ins(db, QStringLiteral("INSERT INTO MOVS VALUES (?, ?, ?, ?)"));
        for (int i = 1; i <= kRows; ++i)
            ins.add(QStringLiteral("G%1").arg((i - 1) / 64, 3, 10, QLatin1Char('0')))
                .add(QString::number(i).rightJustified(5, u'0'))
                .add(QDateTime(QDate(2026, 3, 1).addDays(i % 20), QTime(9, 0)))
                .add(QVariant::fromValue(Money::fromRaw(i * 12345)))
                .exec();
        t.commit();
    }
    static constexpr int kRows = 5000;
    const SqlText sql = SqlText("SELECT GRUPO, CODIGO, FECHA, MONTO FROM MOVS WHERE CODIGO > :desde ORDER BY CODIGO")
                            .bind(QStringLiteral(":desde"), QStringLiteral("00000"));
};
}  // namespace

TEST_F(StreamTest, StreamedRowsLayOutAsRowsHeldInMemory)
{
    Layout l = groupedLayout();
    const auto held = flatData(runQuery(db, sql));
    const auto streamed = streamedData(db, sql);
    ASSERT_EQ(held->rows.rowCount(), kRows);
    const auto a = layoutReport(l, held.get(), nullptr, kNow);
    const auto b = layoutReport(l, streamed.get(), nullptr, kNow);
    ASSERT_GT(b->pageCount(), 100);
    EXPECT_EQ(allTexts(*b), allTexts(*a));
    // A second walk runs the statement again.
    const auto again = layoutReport(l, streamed.get(), nullptr, kNow);
    EXPECT_EQ(allTexts(*again), allTexts(*a));
    EXPECT_EQ(streamed->readAll().rowCount(), kRows);
    // Rows left unread are let go of: the reading stops.
    auto cursor = streamedData(db, sql)->open();
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->row()[1].toString(), QStringLiteral("00001"));
    cursor.reset();
}

TEST_F(StreamTest, EventsThatQueryTheConnectionDoNotCutTheRowsShort)
{
    drConsulta r(db);
    r.setData(streamedData(db, sql));
    r.generate();
    EXPECT_EQ(r.details, kRows);
    int placed = 0;
    for (const Band &b : r.output()->bands()) placed += b.section == QLatin1String("Detalle");
    EXPECT_EQ(placed, kRows);
    EXPECT_TRUE(r.output()->page(r.output()->pageCount() - 1).findText(QStringLiteral("05000")));
}

TEST_F(StreamTest, InsideATransactionItsOwnChangesAreRead)
{
    db::Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM MOVS WHERE GRUPO = 'G000'"));
    const auto streamed = streamedData(db, sql);
    EXPECT_EQ(streamed->readAll().rowCount(), kRows - 64);
}

TEST_F(StreamTest, AFailingStatementFailsWhenRun)
{
    EXPECT_THROW(streamedData(db, SqlText("SELECT NOEXISTE FROM MOVS")), db::DbError);
}

// A shown report lays out a slice at a time from the event loop.
class ShownStreamTest : public StreamTest {
protected:
    void SetUp() override
    {
        StreamTest::SetUp();
        saved_ = layoutPace();
        layoutPace() = {0, 0};  // page 1 alone before the preview shows
    }
    void TearDown() override
    {
        layoutPace() = saved_;
        StreamTest::TearDown();
    }
    static QString pageLabel(PreviewWindow *w) { return w->findChild<QLabel *>(QStringLiteral("lPagina"))->text(); }

private:
    LayoutPace saved_;
};

TEST_F(ShownStreamTest, PageOneShowsWhileTheRestIsLaidOutAndTheEndGivesTheSamePages)
{
    Layout l = groupedLayout();
    const auto whole = layoutReport(l, streamedData(db, sql).get(), nullptr, kNow);

    QPointer<drConsulta> r = new drConsulta(db);
    r->setDataMember([this] { return streamedData(db, sql); });
    QPointer<PreviewWindow> w = r->Show();
    ASSERT_TRUE(w && w->isVisible());
    ASSERT_TRUE(r->isLayingOut());
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_LT(w->pageCount(), whole->pageCount());
    EXPECT_EQ(pageLabel(w), QStringLiteral("Página 1 de …"));
    // Its page count is not known yet.
    EXPECT_TRUE(w->output()->page(0).findText(QStringLiteral("PAGINA 1 DE …")));

    // The clerk pages on meanwhile; the end brings the count.
    QSignalSpy done(r.data(), &Report::laidOut);
    while (w->pageCount() < 2) QCoreApplication::processEvents();
    click(w, QStringLiteral("btSiguiente"));
    EXPECT_EQ(w->currentPage(), 2);
    ASSERT_TRUE(done.wait(60000));
    EXPECT_FALSE(r->isLayingOut());
    EXPECT_EQ(w->currentPage(), 2);
    EXPECT_EQ(pageLabel(w), QStringLiteral("Página 2 de %1").arg(whole->pageCount()));
    EXPECT_EQ(r->details, kRows);
    EXPECT_EQ(allTexts(*r->output()), allTexts(*whole));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ShownStreamTest, SavingBeforeTheLastPageFinishesTheLayoutFirst)
{
    QPointer<drConsulta> r = new drConsulta(db);
    r->setDataMember([this] { return streamedData(db, sql); });
    QPointer<PreviewWindow> w = r->Show();
    ASSERT_TRUE(r->isLayingOut());
    const QString pdf = QDir(tdb->folder()).filePath(QStringLiteral("reporte.pdf"));
    ASSERT_TRUE(w->savePdf(pdf));
    EXPECT_FALSE(r->isLayingOut());
    EXPECT_EQ(r->details, kRows);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(tv::test::kProgramWaitMs));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(r->output()->pageCount()))));
    // The last page prints the report's total and every page its count.
    const print::Page last = r->output()->page(r->output()->pageCount() - 1);
    EXPECT_TRUE(last.findText(QStringLiteral("PAGINA %1 DE %1").arg(r->output()->pageCount())));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ShownStreamTest, ClosingMidwayStopsTheWork)
{
    QPointer<drConsulta> r = new drConsulta(db);
    r->setDataMember([this] { return streamedData(db, sql); });
    QPointer<PreviewWindow> w = r->Show();
    ASSERT_TRUE(r->isLayingOut());
    const int laid = r->details;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(r.isNull()) << "the report and its run are let go";
    EXPECT_LT(laid, kRows);
    // Nothing of it runs on: the table can be dropped (no reader holds it).
    QCoreApplication::processEvents();
    db.exec(QStringLiteral("DROP TABLE MOVS"));
}
