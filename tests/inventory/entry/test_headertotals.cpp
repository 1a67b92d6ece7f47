// A saved document opened for a change: each line added, changed or deleted
// takes the header's amounts along in its own transaction, as "Actualizar"
// would store them for the same lines; the rest of the header waits for
// "Actualizar". A workstation killed before it leaves a header that agrees
// with its lines.
#include "tests/inventory/entry/desk.h"
#include "tests/inventory/entry/fixture.h"
#include "tests/support/helperprocess.h"

#include <QTextStream>
#include <QThread>
#include <ostream>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;
using namespace Qt::StringLiterals;

namespace tv::inventory {
// What a line write and "Actualizar" both store of a header.
struct HeaderAmounts {
    Money valor, iva, total, descuento, costo;
    explicit HeaderAmounts(const MovementHeader &h)
        : valor(h.valor), iva(h.iva), total(h.total), descuento(h.descuento), costo(h.costo)
    {}
    bool operator==(const HeaderAmounts &) const = default;
};
void PrintTo(const HeaderAmounts &a, std::ostream *os)
{
    *os << "VALOR " << a.valor.toString(4).toStdString() << " IVA " << a.iva.toString(4).toStdString() << " TOTAL "
        << a.total.toString(4).toStdString() << " DESCUENTO " << a.descuento.toString(4).toStdString() << " COSTO "
        << a.costo.toString(4).toStdString();
}
}  // namespace tv::inventory

namespace {

const QDate kStoredOn(2026, 3, 10);
const Money kStale = Money(4642) / Money(100);  // what the header held before

// The fixture's window helpers, for the second program, which has no fixture.
struct Clerk : EntryTest {
    using EntryTest::gridKey;
    using EntryTest::shown;
    using EntryTest::typeLine;
    using EntryTest::typeNumber;
    using EntryTest::walkGoodsIn;
    using EntryTest::walkHeader;

    enum class Change { Added, Changed, Deleted };
    /// The change made through the grid and the line dialog, on the first
    /// line (article A1) where it changes one.
    static void change(frmAbo &w, Change c)
    {
        w.dgDetalle->setCurrentIndex(w.dgDetalle->model()->index(0, 5));
        if (c == Change::Deleted) {
            gridKey(w, Qt::Key_Delete);
            return;
        }
        if (c == Change::Added) {
            gridKey(w, Qt::Key_Insert);
        } else {
            gridKey(w, Qt::Key_Return);
        }
        frmAbo2 *d = w.lineDialog();
        ASSERT_TRUE(d && d->isVisible());
        if (c == Change::Added) typeLine(*d, u"A2"_s, u"3"_s, u"10"_s, u"0"_s);
        else typeLine(*d, QString(), u"2"_s, u"30"_s, u"10"_s);
        ASSERT_TRUE(waitFor([&] { return !d->isVisible(); }));
    }
};

class HeaderTotals : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        addGoodsInData();
    }
    /// A saved document of `type` with two lines (A1 100 after a discount of
    /// 12, A2 20) whose header still holds kStale, as a save left it.
    void storedDocument(const QString &type, int number, bool goodsIn)
    {
        header(type, number, goodsIn ? u"p1"_s : u"c1"_s,
               {{u"TIPOTRAN"_s, goodsIn ? u"C"_s : u"A"_s},
                {u"FECHA"_s, kStoredOn},
                {u"VALOR"_s, QVariant::fromValue(kStale)},
                {u"TOTAL"_s, QVariant::fromValue(kStale)},
                {u"SALDO"_s, QVariant::fromValue(kStale)}});
        line(type, number, u"A1"_s, Money(100), Money(12));
        line(type, number, u"A2"_s, Money(20));
    }
    MovementHeader stored(const QString &type, int number)
    {
        const auto h = FindMovementHeader(db, type, number);
        EXPECT_TRUE(h.has_value());
        return h.value_or(MovementHeader{});
    }
};

// Each kind of document and each change to its lines: the stored header's
// amounts follow the lines at once (its client, date and balance stay as
// stored), and are what "Actualizar" then stores for the same lines. Goods
// in taxes the amount before discounts, goods out the amount after them.
TEST_F(HeaderTotals, FollowTheLinesInEachLinesTransaction)
{
    using Change = Clerk::Change;
    struct Case {
        const char *why;
        bool goodsIn;
        Change change;
        Money valor;  // the lines' VALOR after the change
    };
    const Case cases[] = {
        {"goods out, a line added", false, Change::Added, Money(150)},
        {"goods out, a line changed", false, Change::Changed, Money(74)},
        {"goods out, a line deleted", false, Change::Deleted, Money(20)},
        {"goods in, a line added", true, Change::Added, Money(150)},
        {"goods in, a line changed", true, Change::Changed, Money(74)},
        {"goods in, a line deleted", true, Change::Deleted, Money(20)},
    };
    int number = 15;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QString type = c.goodsIn ? u"010"_s : u"001"_s;
        const QString party = c.goodsIn ? u"p1"_s : u"c1"_s;
        storedDocument(type, ++number, c.goodsIn);
        frmAbo &w = c.goodsIn ? static_cast<frmAbo &>(car()) : window(type);
        typeNumber(w, QString::number(number));
        ASSERT_TRUE(w.documentOpen());
        // Goods out: another client and cash, which only "Actualizar" stores.
        if (c.goodsIn) walkGoodsIn(static_cast<frmCar &>(w));
        else walkHeader(w, u"c3"_s, true);
        Clerk::change(w, c.change);

        const MovementHeader written = stored(type, number);
        EXPECT_EQ(written.valor, c.valor);
        EXPECT_EQ(written.valor, SumDocumentLines(db, type, number).valor);
        EXPECT_EQ(written.cliente.trimmed(), party);
        EXPECT_EQ(written.fecha, kStoredOn);
        EXPECT_EQ(written.saldo, kStale);
        EXPECT_EQ(written.contcred, 2);

        click(&w, u"btActualizar"_s);
        const MovementHeader saved = stored(type, number);
        EXPECT_EQ(saved.cliente.trimmed(), c.goodsIn ? party : u"c3"_s) << "saved";
        EXPECT_EQ(HeaderAmounts(written), HeaderAmounts(saved));
        w.close();
    }
}

// A document left with no header (its save never came) keeps none when its
// lines change: only a save stores it.
TEST_F(HeaderTotals, ADocumentWithoutItsHeaderGetsNoneFromItsLines)
{
    line(u"001"_s, 90, u"A1"_s, Money(100));
    frmAbo &w = window(u"001"_s);
    typeNumber(w, u"90"_s);
    ASSERT_TRUE(w.documentOpen());
    walkHeader(w, u"c1"_s, false);
    for (const Clerk::Change c : {Clerk::Change::Added, Clerk::Change::Changed, Clerk::Change::Deleted}) {
        Clerk::change(w, c);
        EXPECT_FALSE(FindMovementHeader(db, u"001"_s, 90).has_value());
    }
    EXPECT_EQ(SumDocumentLines(db, u"001"_s, 90).valor, Money(30));
}

// A second program opens a saved document, changes its first line and is
// killed before "Actualizar": the stored header already agrees with its
// lines, while it lives and once it is gone, and a clerk who then finishes
// the document stores the same amounts.
TEST_F(HeaderTotals, AProgramKilledBeforeActualizarLeavesItsHeaderEqualToItsLines)
{
    storedDocument(u"001"_s, 90, false);
    std::unique_ptr<QProcess> program =
        StartHelper(u"HeaderTotalsHelper.DISABLED_ChangesALineAndWaits"_s, tdb->settings());
    ASSERT_TRUE(waitFor([&] {
        program->waitForReadyRead(10);
        return program->peek(4096).contains("LISTO") || program->state() == QProcess::NotRunning;
    }));
    ASSERT_TRUE(program->peek(4096).contains("LISTO")) << program->readAllStandardError().toStdString();
    EXPECT_EQ(stored(u"001"_s, 90).valor, Money(74)) << "while the program lives";

    program->kill();
    ASSERT_TRUE(program->waitForFinished(kProgramWaitMs));
    EndLeasesOfOtherPrograms(db);
    const MovementHeader left = stored(u"001"_s, 90);
    EXPECT_EQ(left.valor, SumDocumentLines(db, u"001"_s, 90).valor);
    EXPECT_EQ(left.valor, Money(74));

    frmAbo &w = window(u"001"_s);
    ASSERT_TRUE(waitFor([&] {
        typeNumber(w, u"90"_s);
        return w.documentOpen();
    }));
    walkHeader(w, u"c1"_s, false);
    click(&w, u"btActualizar"_s);
    EXPECT_EQ(HeaderAmounts(stored(u"001"_s, 90)), HeaderAmounts(left));
}

// The program the test above kills: its window opens saved document 90,
// changes the line of A1 (2 at 30, 10 % off), says so and waits.
TEST(HeaderTotalsHelper, DISABLED_ChangesALineAndWaits)
{
    const auto workstation = HelperWorkstation();
    if (!workstation) GTEST_SKIP() << "run by the test of a killed program";
    ui::Messages::startRecording();
    ctx().SessionUserCode = u"ana"_s;
    ctx().WorkDate = QDate(2026, 3, 16);
    core::RegisterCoreWindows();
    search::RegisterSearchWindows();
    inventory::RegisterInventoryWindows();
    auto &w = Clerk::shown<frmAbo>("frmAbo", u"001"_s);
    Clerk::typeNumber(w, u"90"_s);
    ASSERT_TRUE(w.documentOpen());
    Clerk::walkHeader(w, u"c1"_s, false);
    Clerk::change(w, Clerk::Change::Changed);
    QTextStream(stdout) << "LISTO" << Qt::endl;
    for (;;) QThread::sleep(1);
}

}  // namespace
