// The stock routines, the monthly close and its month of lines, the reopening
// and the movement update, without windows.
#include "tests/closing/period/fixture.h"

#include <chrono>
#include <functional>
#include <future>
#include <thread>

using namespace tv;
using namespace tv::closing;
using test::PeriodTest;

namespace {
class Period : public PeriodTest {
protected:
    CloseResult close() { return CloseMonth(db, core::ctx()); }
    const QDate dec{2020, 12, 10};
};

// Work done at another workstation on a connection of its own and committed a
// moment after the constructor returns, so that what this workstation runs
// next meets it under way.
class AnotherWorkstation {
public:
    AnotherWorkstation(const db::ConnectionSettings &settings, std::function<void(const db::Database &)> work)
    {
        std::promise<void> done;
        std::future<void> started = done.get_future();
        thread_ = std::thread([this, settings, work, done = std::move(done)]() mutable {
            bool told = false;
            try {
                db::Database conn = db::Database::open(settings);
                {
                    db::Transaction tx(conn);
                    work(conn);
                    done.set_value();
                    told = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    tx.commit();
                }
                conn.close();
            } catch (const db::DbError &e) {
                failure_ = e.message() + u' ' + e.detail();
            }
            if (!told) done.set_value();
        });
        started.wait();
    }
    /// Waits for the commit; empty when the other workstation met no error.
    QString finish()
    {
        thread_.join();
        return failure_;
    }

private:
    std::thread thread_;
    QString failure_;
};
}  // namespace

TEST_F(Period, AddingMovementsAndQuantities)
{
    // A first entry creates the row with only its columns; an exit adds to it.
    AddStockMovement(db, QStringLiteral("EART01"), QStringLiteral("E"), QStringLiteral("A1"), Money(4), Money(10));
    AddStockMovement(db, QStringLiteral("EART01"), QStringLiteral("A"), QStringLiteral("A1"), Money(1), Money(3));
    AddStockMovement(db, QStringLiteral("EART01"), QStringLiteral("E"), QStringLiteral("A1"), Money(2), Money(5));
    EXPECT_EQ(stock("A1", "ENTRADAS"), Money(6));
    EXPECT_EQ(stock("A1", "ENTRADASQ"), Money(15));
    EXPECT_EQ(stock("A1", "SALIDAS"), Money(1));
    EXPECT_EQ(stock("A1", "SALIDASQ"), Money(3));
    EXPECT_EQ(stock("A1", "SALDO"), Money(0));  // left to the caller
    // An exit of an article without a row: only its exit columns.
    AddStockMovement(db, QStringLiteral("EART01"), QStringLiteral("X"), QStringLiteral("A2"), Money(2), Money(7));
    EXPECT_EQ(stock("A2", "SALIDAS"), Money(2));
    EXPECT_EQ(stock("A2", "SALIDASQ"), Money(7));
    EXPECT_EQ(stock("A2", "ENTRADAS"), Money(0));

    AddStockQuantity(db, QStringLiteral("EART01"), QStringLiteral("SA"), QStringLiteral("A3"), Money(5));
    AddStockQuantity(db, QStringLiteral("EART01"), QStringLiteral("SA"), QStringLiteral("A3"), Money(8));
    AddStockQuantity(db, QStringLiteral("EART01"), QStringLiteral("E"), QStringLiteral("A3"), Money(2));
    AddStockQuantity(db, QStringLiteral("EART01"), QStringLiteral("S"), QStringLiteral("A3"), Money(1));
    AddStockQuantity(db, QStringLiteral("EART01"), QStringLiteral("e"), QStringLiteral("A3"), Money(9));
    AddStockQuantity(db, QStringLiteral("EART01"), QStringLiteral("X"), QStringLiteral("A4"), Money(9));
    EXPECT_EQ(stock("A3", "SALDOANTERIOR"), Money(8));  // replaced, not added
    EXPECT_EQ(stock("A3", "ENTRADAS"), Money(2));
    EXPECT_EQ(stock("A3", "SALIDAS"), Money(1));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EART01 WHERE CODIGO = 'A4'")), 0);
}

TEST_F(Period, TheCloseArchivesCarriesOverAndAdvancesIntoTheNextYear)
{
    // 10 units carried worth 25.00, nothing moved in December.
    stockRow("A1", Money(10), Money(25));
    const CloseResult first = close();
    EXPECT_EQ(first.closedKey, QStringLiteral("122020"));
    EXPECT_EQ(first.prioridad, 1);
    EXPECT_EQ(first.opened.mesCon, QStringLiteral("12021"));
    EXPECT_EQ(money(QStringLiteral("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A1'")), Money::fromRaw(25000));
    EXPECT_EQ(money(QStringLiteral("SELECT PRECOSDOL FROM ARTICULOS WHERE CODIGO = 'A1'")), Money::fromRaw(12500));
    // An article without stock keeps its costs.
    EXPECT_EQ(money(QStringLiteral("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A2'")), Money(3));
    EXPECT_EQ(rows(QStringLiteral("SELECT MESCON, PRIORIDAD, SALDOANTERIOR, ENTRADAS, SALIDAS, SALDO, SALDOQ FROM "
                                  "Cierre01")),
              rows(QStringLiteral("SELECT '122020', 1, 10, 0, 0, 10, 25")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MesCon FROM Agencias WHERE NUMERO = '01'")).toString().trimmed(),
              QStringLiteral("12021"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Mes FROM Agencias WHERE NUMERO = '01'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Ano FROM Agencias WHERE NUMERO = '01'")).toInt(), 2021);
    // The work context and the menu follow; the month and year chosen stay.
    EXPECT_EQ(core::ctx().OpenPeriodKey, QStringLiteral("12021"));
    EXPECT_EQ(core::ctx().OpenPeriodFirstDay, QDate(2021, 1, 1));
    EXPECT_EQ(core::ctx().OpenPeriodMonth, 12);
    EXPECT_EQ(core::MainMenuWindow().lMesCon->text(), core::ctx().OpenPeriodText);
    EXPECT_TRUE(core::ctx().OpenPeriodText.startsWith(QStringLiteral("Enero")));

    // The next close, a month with movement: number 2, the carried balance as opening.
    line({.fecha = QDate(2021, 1, 5), .mescon = QStringLiteral("12021"), .cantidad = 10, .precio = 3.5});
    line({.transaccion = "002",
          .fecha = QDate(2021, 1, 6),
          .tipotran = "A",
          .mescon = QStringLiteral("12021"),
          .cantidad = 4,
          .costo = 10});
    const CloseResult second = close();
    EXPECT_EQ(second.prioridad, 2);
    EXPECT_EQ(second.opened.mesCon, QStringLiteral("22021"));
    EXPECT_EQ(rows(QStringLiteral("SELECT MESCON, PRIORIDAD, SALDOANTERIOR, SALDOANTERIORQ, ENTRADAS, ENTRADASQ, "
                                  "SALIDAS, SALIDASQ, SALDO, SALDOQ FROM Cierre01 WHERE PRIORIDAD = 2")),
              rows(QStringLiteral("SELECT '12021', 2, 10, 25, 10, 35, 4, 10, 16, 50")));
    // (25 + 35) / (10 + 10): the exits do not enter the average.
    EXPECT_EQ(money(QStringLiteral("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A1'")), Money(3));
    EXPECT_EQ(rows(QStringLiteral("SELECT SALDOANTERIOR, SALDOANTERIORQ, ENTRADAS, ENTRADASQ, SALIDAS, SALIDASQ, "
                                  "SALDO, SALDOQ FROM EART01")),
              rows(QStringLiteral("SELECT 16, 50, 0, 0, 0, 0, 16, 50")));

    // An empty month archives the carried balances and advances.
    const CloseResult third = close();
    EXPECT_EQ(third.prioridad, 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT MESCON, SALDOANTERIOR, ENTRADAS, SALIDAS, SALDO FROM Cierre01 "
                                  "WHERE PRIORIDAD = 3")),
              rows(QStringLiteral("SELECT '22021', 16, 0, 0, 16")));
    EXPECT_EQ(core::ctx().OpenPeriodKey, QStringLiteral("32021"));
}

TEST_F(Period, TheMonthsLinesAreFoundByLineHeaderOrDate)
{
    stockRow("A1", Money(0), Money(0));
    // Counted: a document line whose period is on its header only.
    header("001", 1, QStringLiteral("122020"));
    line({.numero = 1, .fecha = dec, .cantidad = 4, .precio = 2});
    // Counted: both sides of a transfer (no period anywhere), at the cost the month began with (3).
    header("030", 7, QVariant());
    line({.transaccion = "030", .numero = 7, .fecha = dec, .codigo = "A2", .tipotran = "A", .cantidad = 2});
    line({.transaccion = "031", .numero = 7, .fecha = dec, .codigo = "A1", .cantidad = 5});
    // Counted: a count adjustment dated in the month, without a header; null quantity and price count as 0.
    line({.transaccion = "900",
          .numero = 3,
          .fecha = QDate(2020, 12, 31),
          .codigo = "A3",
          .tipotran = "A",
          .mescon = QString(),
          .cantidad = 6,
          .costo = 9});
    line(
        {.transaccion = "901", .numero = 3, .fecha = dec, .codigo = "A3", .cantidad = QVariant(), .precio = QVariant()});
    // Counted: an exit without a cost adds 1 to the value; an exit-only article without a row goes negative.
    line({.transaccion = "002",
          .numero = 2,
          .fecha = dec,
          .codigo = "A4",
          .tipotran = "A",
          .mescon = QStringLiteral("122020"),
          .cantidad = 3,
          .costo = QVariant()});
    // Not counted: another month's line, a blank-period line dated next month, a line
    // dated in the month whose header belongs to another month, a line of another direction.
    line({.numero = 8, .fecha = dec, .mescon = QStringLiteral("112020"), .cantidad = 100, .precio = 1});
    line({.numero = 9, .fecha = QDate(2021, 1, 1), .cantidad = 100, .precio = 1});
    header("001", 10, QStringLiteral("112020"));
    line({.numero = 10, .fecha = dec, .cantidad = 100, .precio = 1});
    line({.numero = 11, .fecha = dec, .tipotran = "X", .mescon = QStringLiteral("122020"), .cantidad = 100});

    close();
    struct Expect {
        const char *code;
        int entradas;
        Money entradasQ;
        int salidas;
        Money salidasQ;
    };
    const Expect expected[] = {
        {"A1", 9, Money(8 + 15), 0, Money(0)},  // document 4 x 2, transfer in 5 x 3
        {"A2", 0, Money(0), 2, Money(6)},       // transfer out 2 x 3
        {"A3", 0, Money(0), 6, Money(9)},       // adjustment; the null line adds nothing
        {"A4", 0, Money(0), 3, Money(1)},       // no cost: 1
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.code);
        const QString where = QStringLiteral(" FROM Cierre01 WHERE CODIGO = '%1'").arg(QLatin1String(e.code));
        EXPECT_EQ(money(QStringLiteral("SELECT ENTRADAS") + where), Money(e.entradas));
        EXPECT_EQ(money(QStringLiteral("SELECT ENTRADASQ") + where), e.entradasQ);
        EXPECT_EQ(money(QStringLiteral("SELECT SALIDAS") + where), Money(e.salidas));
        EXPECT_EQ(money(QStringLiteral("SELECT SALIDASQ") + where), e.salidasQ);
    }
    // The exit-only article: negative in the archive and as its new opening balance.
    EXPECT_EQ(money(QStringLiteral("SELECT SALDO FROM Cierre01 WHERE CODIGO = 'A4'")), Money(-3));
    EXPECT_EQ(money(QStringLiteral("SELECT SALDOQ FROM Cierre01 WHERE CODIGO = 'A4'")), Money(-1));
    EXPECT_EQ(stock("A4", "SALDOANTERIOR"), Money(-3));
    EXPECT_EQ(stock("A4", "SALDOANTERIORQ"), Money(-1));
    // A1's average from its entries: 23 / 9.
    EXPECT_EQ(money(QStringLiteral("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A1'")), Money::fromRaw(25556));
}

TEST_F(Period, EntriesAndExitsOfOneArticleMeetInOneStockRow)
{
    // A1 has a row, A2 none: each gets both directions of the month, A2 in
    // one new row.
    stockRow("A1", Money(2), Money(6));
    const QString k = QStringLiteral("122020");
    line({.numero = 1, .fecha = dec, .mescon = k, .cantidad = 5, .precio = 2});
    line({.numero = 2, .fecha = dec, .tipotran = "A", .mescon = k, .cantidad = 3, .costo = 4});
    line({.numero = 3, .fecha = dec, .codigo = "A2", .mescon = k, .cantidad = 4, .precio = 1.5});
    line({.numero = 4, .fecha = dec, .codigo = "A2", .mescon = k, .cantidad = 1, .precio = 3});
    line({.numero = 5, .fecha = dec, .codigo = "A2", .tipotran = "A", .mescon = k, .cantidad = 2, .costo = 5});
    close();
    EXPECT_EQ(rows(QStringLiteral("SELECT CODIGO, SALDOANTERIOR, ENTRADAS, ENTRADASQ, SALIDAS, SALIDASQ, SALDO, SALDOQ "
                                  "FROM Cierre01 ORDER BY CODIGO")),
              rows(QStringLiteral("SELECT 'A1', 2, 5, 10, 3, 4, 4, 12 UNION ALL SELECT 'A2', 0, 5, 9, 2, 5, 3, 4")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM EART01 WHERE CODIGO = 'A2'")).toInt(), 1);
    // (6 + 10) / (2 + 5) and 9 / 5: the exits do not enter either average.
    EXPECT_EQ(money(QStringLiteral("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A1'")), Money::fromRaw(22857));
    EXPECT_EQ(money(QStringLiteral("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A2'")), Money::fromRaw(18000));
}

TEST_F(Period, AFailedCloseChangesNothing)
{
    stockRow("A1", Money(10), Money(25));
    line({.fecha = dec, .mescon = QStringLiteral("122020"), .cantidad = 10, .precio = 3.5});
    close();  // an archived month to keep
    line({.fecha = QDate(2021, 1, 3), .cantidad = 2, .precio = 4});
    const QString stockSql = QStringLiteral("SELECT * FROM EART01 ORDER BY CODIGO");
    const QString archiveSql = QStringLiteral("SELECT CODIGO, MESCON, PRIORIDAD, SALDO, SALDOQ FROM Cierre01 ORDER BY "
                                              "PRIORIDAD, CODIGO");
    const QString articlesSql = QStringLiteral("SELECT CODIGO, PRECOSTO, PRECOSDOL FROM ARTICULOS ORDER BY CODIGO");
    const QString agencySql = QStringLiteral("SELECT Mes, Ano, MesCon FROM Agencias ORDER BY NUMERO");
    const QStringList before[] = {rows(stockSql), rows(archiveSql), rows(articlesSql), rows(agencySql)};

    // The archive's name is wrong: the rebuild has run (stock, costs) when the copy fails.
    const QString archive = core::ctx().AgencyCloseArchiveTable;
    core::ctx().AgencyCloseArchiveTable = QStringLiteral("NOEXISTE");
    EXPECT_THROW(close(), db::DbError);
    core::ctx().AgencyCloseArchiveTable = archive;
    // The period cannot be written (its key no longer fits): the archive copy has run.
    exec("UPDATE Agencias SET Mes = 12, Ano = 99999 WHERE NUMERO = '01'");
    const QStringList agencyBefore = rows(agencySql);
    EXPECT_THROW(close(), db::DbError);
    EXPECT_EQ(rows(agencySql), agencyBefore);
    exec("UPDATE Agencias SET Mes = 1, Ano = 2021 WHERE NUMERO = '01'");
    // Cash rate 0: refused before anything.
    core::ctx().AgencyCashRate = Money(0);
    try {
        close();
        ADD_FAILURE() << "closed with rate 0";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("LA TASA DE CAMBIO DE LA AGENCIA ES CERO"));
    }

    const QStringList after[] = {rows(stockSql), rows(archiveSql), rows(articlesSql), rows(agencySql)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_EQ(core::ctx().OpenPeriodKey, QStringLiteral("12021"));
}

TEST_F(Period, ALinePostedMeanwhileAtAnotherWorkstationIsCountedByTheClose)
{
    stockRow("A1", Money(10), Money(25));
    // A document of December still being posted when the close starts: the
    // close waits for it and counts it.
    AnotherWorkstation posting(tdb->settings(), [this](const db::Database &conn) {
        db::Query q(conn, QStringLiteral("INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, FECHA, CODIGO, CANTIDAD, "
                                         "PRECIO, COSTO, MESCON, TIPOTRAN) VALUES('001-5', '001', 5, ?, 'A2', 5, 2, "
                                         "0, '122020', 'C')"));
        q.add(QDateTime(dec, QTime(10, 0))).exec();
    });
    close();
    EXPECT_TRUE(posting.finish().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT CODIGO, SALDOANTERIOR, ENTRADAS, ENTRADASQ, SALDO FROM Cierre01 "
                                  "ORDER BY CODIGO")),
              rows(QStringLiteral("SELECT 'A1', 10, 0, 0, 10 UNION ALL SELECT 'A2', 0, 5, 10, 5")));
}

TEST_F(Period, TwoUpdatesAtOnceLeaveOneStockRowPerArticle)
{
    // Balances for articles that have no stock row yet: each update makes them.
    db::Query b(db, QStringLiteral("INSERT INTO SALFEC01(CODIGO, FECHA, SALDO) VALUES(?, ?, ?)"));
    b.add(QStringLiteral("A1")).add(QDateTime(QDate(2020, 5, 31), QTime(0, 0))).add(7).exec();
    b.add(QStringLiteral("A2")).add(QDateTime(QDate(2020, 5, 31), QTime(0, 0))).add(3).exec();
    line({.fecha = QDate(2020, 6, 2), .codigo = "A3", .cantidad = 4});
    const core::WorkContext theirs = core::ctx();
    AnotherWorkstation update(tdb->settings(), [theirs](const db::Database &conn) { UpdateMovements(conn, theirs); });
    UpdateMovements(db, core::ctx());
    EXPECT_TRUE(update.finish().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT CODIGO, SALDOANTERIOR, ENTRADAS, SALDO FROM EART01 ORDER BY CODIGO")),
              rows(QStringLiteral(
                  "SELECT 'A1', 7, 0, 7 UNION ALL SELECT 'A2', 3, 0, 3 UNION ALL SELECT 'A3', 0, 4, 4")));
}

TEST_F(Period, ReopeningRestoresTheMonthAndDropsItAndEveryLaterOne)
{
    period(5, 2020);
    stockRow("A1", Money(10), Money(25));
    line({.fecha = QDate(2020, 5, 4), .mescon = QStringLiteral("52020"), .cantidad = 2, .precio = 5});
    close();  // 5/2020, number 1
    line({.fecha = QDate(2020, 6, 4), .tipotran = "A", .mescon = QStringLiteral("62020"), .cantidad = 1, .costo = 3});
    close();  // 6/2020, number 2
    close();  // 7/2020, number 3
    const auto archivedMay = rows(QStringLiteral("SELECT CODIGO, SALDOANTERIOR, SALDOANTERIORQ, ENTRADAS, ENTRADASQ, "
                                                 "SALIDAS, SALIDASQ, SALDO, SALDOQ FROM Cierre01 WHERE PRIORIDAD = 1"));
    const PeriodTables t = PeriodTables::of(core::ctx());

    // The month is typed as the close keyed it; a leading zero or a split that only looks alike finds nothing.
    EXPECT_EQ(ClosedMonthKey(QStringLiteral(" 5 "), QStringLiteral("2020 ")), QStringLiteral("52020"));
    EXPECT_EQ(ClosedMonthRows(db, t, QStringLiteral("5"), QStringLiteral("2020")), 1);
    EXPECT_EQ(ClosedMonthRows(db, t, QStringLiteral("05"), QStringLiteral("2020")), 0);
    EXPECT_EQ(ClosedMonthRows(db, t, QStringLiteral("52"), QStringLiteral("020")), 0);
    EXPECT_EQ(ClosedMonthRows(db, t, QStringLiteral("8"), QStringLiteral("2020")), 0);

    ReopenMonth(db, core::ctx(), QStringLiteral("5"), QStringLiteral("2020"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cierre01")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT CODIGO, SALDOANTERIOR, SALDOANTERIORQ, ENTRADAS, ENTRADASQ, SALIDAS, "
                                  "SALIDASQ, SALDO, SALDOQ FROM EART01")),
              archivedMay);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MesCon FROM Agencias WHERE NUMERO = '01'")).toString().trimmed(),
              QStringLiteral("52020"));
    EXPECT_EQ(core::ctx().OpenPeriodKey, QStringLiteral("52020"));
    EXPECT_EQ(core::MainMenuWindow().lMesCon->text(), core::ctx().OpenPeriodText);

    // Closing it again files it under a new number and counts June's lines only when June closes.
    EXPECT_EQ(close().prioridad, 1);
    EXPECT_EQ(close().closedKey, QStringLiteral("62020"));
    EXPECT_EQ(money(QStringLiteral("SELECT SALIDAS FROM Cierre01 WHERE MESCON = '62020'")), Money(1));
}

TEST_F(Period, TheUpdateCountsLinesAfterTheLatestBalanceDate)
{
    // No dated balances: no line counts, every balance is the opening quantity.
    stockRow("A1", Money(10), Money(25));
    exec("UPDATE EART01 SET ENTRADAS = 4, ENTRADASQ = 8, SALDOQ = 9");
    line({.fecha = QDate(2020, 6, 2), .cantidad = 4});
    UpdateMovements(db, core::ctx());
    EXPECT_EQ(rows(QStringLiteral("SELECT SALDOANTERIOR, SALDOANTERIORQ, ENTRADAS, ENTRADASQ, SALIDAS, SALIDASQ, "
                                  "SALDO, SALDOQ FROM EART01")),
              rows(QStringLiteral("SELECT 10, 25, 0, 0, 0, 0, 10, 0")));

    // Balances up to 31 May: A1 7, A2 3 (A2 has no stock row).
    const auto balance = [&](const char *code, const QDateTime &at, int saldo) {
        db::Query q(db, QStringLiteral("INSERT INTO SALFEC01(CODIGO, FECHA, SALDO) VALUES(?, ?, ?)"));
        q.add(QString::fromLatin1(code)).add(at).add(saldo).exec();
    };
    balance("A1", QDateTime(QDate(2020, 5, 31), QTime(10, 0)), 7);
    balance("A2", QDateTime(QDate(2020, 5, 20), QTime(0, 0)), 3);
    line({.numero = 2, .fecha = QDate(2020, 5, 31), .cantidad = 50});  // on the balance date: not counted
    line({.numero = 3, .fecha = QDate(2020, 6, 3), .tipotran = "X", .mescon = QStringLiteral("12020"), .cantidad = 2});
    line({.numero = 4, .fecha = QDate(2020, 6, 4), .tipotran = "A", .cantidad = 1});
    UpdateMovements(db, core::ctx());
    EXPECT_EQ(rows(QStringLiteral("SELECT CODIGO, SALDOANTERIOR, SALDOANTERIORQ, ENTRADAS, ENTRADASQ, SALIDAS, "
                                  "SALIDASQ, SALDO, SALDOQ FROM EART01 ORDER BY CODIGO")),
              rows(QStringLiteral(
                  "SELECT 'A1', 7, 25, 4, 0, 3, 0, 8, 0 UNION ALL SELECT 'A2', 3, 0, 0, 0, 0, 0, 3, 0")));
}
