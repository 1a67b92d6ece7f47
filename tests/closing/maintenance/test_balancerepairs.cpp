// The balance, count and document repair tools of frmTobesco, and the window
// itself.
#include "closing/maintenance/balancerepairs.h"
#include "closing/maintenance/costrepairs.h"
#include "core/schema/agency.h"
#include "tests/closing/maintenance/tobesco_fixture.h"
#include "tests/support/dates.h"

#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;

namespace {

// Checks the repair tools mostly as a user runs them: rows are put into the agency tables, the
// answer to the prompt is queued, a button is clicked, and the resulting table and messages are
// compared as a whole. The answer must be queued before the click, since the prompt comes up
// during it. Where two workstations compete, or a date must get past the input box, the functions
// are called directly on a connection. Several tests load agency 02 first to show which tools work
// on agency 01 regardless.
class BalanceRepairs : public test::TobescoTest {
protected:
    // The stock rows of EART01 as "CODIGO SALDOANTERIOR SALDOANTERIORQ SALDO SALDOQ others".
    QStringList stock(const char *table = "EART01")
    {
        // Ordering by code and then balance makes the list comparable as a whole, even if a code
        // had two rows.
        db::Query q(db, u"SELECT * FROM "_s + QString::fromLatin1(table) + u" ORDER BY CODIGO, SALDO"_s);
        q.exec();
        QStringList out;
        while (q.next()) {
            Money others;
            // The remaining six amounts are folded into one figure, so a row written afresh reads
            // 0.00 at the end and a leftover such as ENTRADAS 5 shows.
            for (const char *c : {"RESERVADO", "DISPONIBLE", "ENTRADAS", "ENTRADASQ", "SALIDAS", "SALIDASQ"})
                others += q.money(QString::fromLatin1(c));
            out << QStringList{q.trimmed(u"CODIGO"_s),
                               q.money(u"SALDOANTERIOR"_s).toString(2),
                               q.money(u"SALDOANTERIORQ"_s).toString(2),
                               q.money(u"SALDO"_s).toString(2),
                               q.money(u"SALDOQ"_s).toString(2),
                               others.toString(2)}
                       .join(u' ');
        }
        return out;
    }
    void countLine(const char *agency, int numero, const char *codigo, double cantidad)
    {
        db::Query(db, u"INSERT INTO INVENTARIOS(AGENCIA, NUMERO, CODIGO, CANTIDAD) VALUES(?, ?, ?, ?)"_s)
            .add(QString::fromLatin1(agency))
            .add(numero)
            .add(QString::fromLatin1(codigo))
            .add(cantidad)
            .exec();
    }
};

// The count replaces the table instead of being merged into it: the old A9 row must disappear, and
// only the rows of count 7 of agency 01 may come in.
TEST_F(BalanceRepairs, TheStockTableIsRebuiltFromTheCountAskedFor)
{
    countLine("01", 7, "A1", 4);
    countLine("01", 7, "ZZ", 3);  // not an article
    countLine("01", 8, "A2", 9);  // another count
    countLine("02", 9, "A2", 9);  // another agency's count
    exec("INSERT INTO EART01(CODIGO, SALDO, ENTRADAS) VALUES('A9', 5, 5)");
    const QStringList before = stock();
    auto &w = open();

    struct Answer {
        const char *why;
        const char *typed;
        QStringList messages;
    };
    // Two kinds of refusal: an empty or non-numeric answer ends silently, while a valid number
    // without rows for this agency is reported. The table must stay as it was in all four cases.
    const Answer unchanged[] = {
        {"cancelled", "", {}},
        {"not a whole number", "7b", {}},
        {"a count without rows", "99", {u"No hay Inventario FISICO"_s}},
        {"another agency's count", "9", {u"No hay Inventario FISICO"_s}},
    };
    for (const Answer &a : unchanged) {
        ui::Messages::clear();
        ui::Messages::typeNext(QString::fromLatin1(a.typed));
        w.cInicSal->click();
        EXPECT_EQ(ui::Messages::texts(), a.messages) << a.why;
        // The silent cases leave the list empty, and first() may not be called on an empty list.
        if (!a.messages.isEmpty()) {
            EXPECT_EQ(ui::Messages::shown().first().title, u"????"_s);
        }
        EXPECT_EQ(stock(), before) << a.why;
    }

    ui::Messages::clear();
    ui::Messages::typeNext(u"7"_s);
    w.cInicSal->click();
    EXPECT_EQ(ui::Messages::prompts(), QStringList{u"Numero de Inventario"_s});
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    EXPECT_TRUE(w.cInicSal->isEnabled());
    // A1 takes 4 as both opening and current quantity, and 10.00 as amount, which is 4 x 2.50. ZZ
    // is no article and has no cost, so its quantity is kept with an amount of 0.
    EXPECT_EQ(stock(), (QStringList{u"A1 4.00 10.00 4.00 10.00 0.00"_s, u"ZZ 3.00 0.00 3.00 0.00 0.00"_s}));
}

// Each rewrite is run twice at the same time, once in an open transaction and once from another
// connection. If the second did not wait, the rows of both runs could end up in the table.
TEST_F(BalanceRepairs, TwoWorkstationsRewritingATableAtOnceLeaveOneResult)
{
    countLine("01", 7, "A1", 4);
    countLine("01", 7, "A2", 1);
    exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A9', 5)");
    line("MOV01B", "001", 1, "A1", 10, 2, at(2026, 3, 1));
    line("MOV01B", "001", 2, "A1", 1, 3, at(2026, 3, 2));
    line("MOV01B", "002", 3, "A2", 2, 1, at(2026, 3, 2), "A");
    // Each result query must return the code first and an amount second, because the loop below
    // reads the columns by position.
    struct Case {
        const char *why;
        std::function<void(const db::Database &)> run;
        const char *result;  // CODIGO and one amount, in order
        QStringList expected;
    } cases[] = {
        {"the stock table from a count",
         [](const db::Database &d) { closing::StockFromCount(d, u"FIS01"_s, u"EART01"_s, 7); },
         "SELECT CODIGO, SALDO FROM EART01 ORDER BY CODIGO",
         {u"A1 4.00"_s, u"A2 1.00"_s}},
        {"the dated balances",
         [](const db::Database &d) { closing::DatedBalances(d, u"MOV01B"_s, u"SALFEC01"_s, QDate(2026, 3, 5)); },
         "SELECT CODIGO, SALDO FROM SALFEC01 ORDER BY CODIGO",
         {u"A1 11.00"_s, u"A2 -2.00"_s}},
        {"the review of cost changes",
         [](const db::Database &d) { closing::ReviewCostChanges(d, u"MOV01B"_s); },
         "SELECT CODIGO, COSTO FROM CLAVOS ORDER BY FECHA",
         {u"A1 2.00"_s, u"A1 3.00"_s}},
    };
    // The expected rows are those of a single run. The dated balances, for instance, give A1 10 +
    // 1 = 11 and A2 -2 once each, and the stale A9 is gone from the stock table.
    for (const Case &c : cases) {
        QString failure;
        std::atomic<bool> done{false};
        {
            // The transaction keeps the first rewrite uncommitted while the thread tries the same
            // one.
            db::Transaction tx(db);
            c.run(db);
            // The inner block ends with commit and then join, in that order: the other run can
            // only finish once this transaction has let go.
            std::thread other([&] {
                try {
                    db::Database conn = db::Database::open(tdb->settings());
                    c.run(conn);
                    done = true;
                    conn.close();
                } catch (const db::DbError &e) {
                    // Caught inside the thread, as an exception leaving it would end the program.
                    // The text is checked after the join.
                    failure = e.message() + u' ' + e.detail();
                }
            });
            // Leaves the other run time to reach the point where it must wait, so that a false
            // done means waiting and not a late start.
            QTest::qWait(300);
            EXPECT_FALSE(done.load()) << c.why;  // the other workstation waits for this one
            tx.commit();
            other.join();
        }
        EXPECT_TRUE(failure.isEmpty()) << c.why << ' ' << failure.toStdString();
        db::Query q(db, QString::fromLatin1(c.result));
        q.exec();
        QStringList rows;
        while (q.next()) rows << q.text(0).trimmed() + u' ' + q.money(1).toString(2);
        EXPECT_EQ(rows, c.expected) << c.why;
    }
}

// The year is part of the table name, so the answer is checked for range before a name is built
// from it. The valid run then fills book balance, cost and difference for each counted row.
TEST_F(BalanceRepairs, TheCountTableOfAYearTakesBookBalancesCostsAndDifferences)
{
    core::CreateYearCountTables(db, u"FIS01"_s, 2010);
    exec("INSERT INTO ConFIS012010(CODIGO, Conteo) VALUES('A1', 5)");
    // A1 is counted on two rows. Each is compared with the book balance by itself; the counts are
    // not added up first.
    exec("INSERT INTO ConFIS012010(CODIGO, Conteo) VALUES('A1', 2)");
    // ZZ starts with figures that must be overwritten, as it has neither a stock row nor a cost.
    exec("INSERT INTO ConFIS012010(CODIGO, Conteo, nSaldo, PRECOSTO) VALUES('ZZ', 3, 7, 7)");
    exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A1', 4)");
    auto &w = open();

    struct Year {
        const char *why;
        const char *typed;
        const char *message;
    };
    // The last two rows are accepted years despite the array's name. They pass the range check and
    // fail later on the missing table, which the different message shows.
    const Year refused[] = {
        {"before 2000", "1999", "Error en ingreso de año"},
        {"after the current year (2026)", "2027", "Error en ingreso de año"},
        {"cancelled", "", "Error en ingreso de año"},
        {"a number that ends as 2010 when cut to 32 bits", "4294969306", "Error en ingreso de año"},
        {"the current year is accepted: its table is missing", "2026", "ERROR: "},
        {"2000 is accepted: its table is missing", "2000", "ERROR: "},
    };
    for (const Year &y : refused) {
        ui::Messages::clear();
        ui::Messages::typeNext(QString::fromLatin1(y.typed));
        w.cReFisico->click();
        ASSERT_EQ(ui::Messages::shown().size(), 1) << y.why;
        // Only the beginning is compared, since the rest of the second message depends on the
        // database. The texts hold an ñ, so they are read as UTF-8.
        EXPECT_TRUE(ui::Messages::shown().first().text.startsWith(QString::fromUtf8(y.message))) << y.why;
    }
    // The 7 stored for ZZ is still the only balance, so none of the runs above wrote to the 2010
    // table.
    EXPECT_EQ(money("SELECT SUM(nSaldo) FROM ConFIS012010"), Money(7));

    ui::Messages::clear();
    ui::Messages::typeNext(u"2,010"_s);  // with a thousands comma
    w.cReFisico->click();
    EXPECT_EQ(ui::Messages::prompts(), QStringList{u"Ingrese año: "_s});
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    EXPECT_EQ(w.pbActua->value(), 0);
    db::Query q(db, u"SELECT CODIGO, nSaldo, PRECOSTO, Diferencia FROM ConFIS012010 ORDER BY CODIGO, Conteo"_s);
    q.exec();
    QStringList rows;
    while (q.next())
        rows << q.trimmed(u"CODIGO"_s) + u' ' + q.money(1).toString(2) + u' ' + q.money(2).toString(2) + u' '
                    + q.money(3).toString(2);
    // Diferencia is the count less the book balance: 2 - 4 = -2, 5 - 4 = 1 and 3 - 0 = 3. Ordering
    // by Conteo puts the smaller A1 count first.
    EXPECT_EQ(rows, (QStringList{u"A1 4.00 2.50 -2.00"_s, u"A1 4.00 2.50 1.00"_s, u"ZZ 0.00 0.00 3.00"_s}));
}

// Only the opening columns of rows already in stock change. The run neither adds articles nor
// touches the current balance.
TEST_F(BalanceRepairs, YearEndBalancesBecomeAgency01sOpeningBalancesWhateverAgencyIsChosen)
{
    // Agency 02 is the one loaded, yet the balances have to arrive in EART01 and EART02 has to
    // stay empty.
    core::LoadAgency(ctx(), db, u"02"_s);
    exec("INSERT INTO EART01(CODIGO, SALDOANTERIOR, SALDO) VALUES('A1', 1, 1)");
    exec("INSERT INTO EART01(CODIGO, SALDOANTERIOR, SALDO) VALUES('A3', 6, 6)");
    exec("INSERT INTO FINDIC(CODIGO, SALDOFINAL, SALDOFINALQ) VALUES('A1', 8, 20)");
    exec("INSERT INTO FINDIC(CODIGO, SALDOFINAL, SALDOFINALQ) VALUES('A2', 9, 30)");  // no stock row
    auto &w = open();
    w.cMesDic->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"LISTO"_s);
    EXPECT_EQ(ui::Messages::shown().first().icon, ui::Icon::Information);
    // A1 takes 8 and 20 as opening figures and keeps its SALDO of 1. A3 has no year-end row and
    // stays at 6, and A2 is not inserted.
    EXPECT_EQ(stock(), (QStringList{u"A1 8.00 20.00 1.00 0.00 0.00"_s, u"A3 6.00 0.00 6.00 0.00 0.00"_s}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EART02"), 0);

    // Without the table the tool must give its own message and not a database error.
    exec("DROP TABLE EART01");
    ui::Messages::clear();
    w.cMesDic->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"NO EXISTE LA TABLA EART01"_s);
}

// The balance is goods in less goods out for each article, with the given day included to its end.
// An article that only went out still gets a row, with a negative balance.
TEST_F(BalanceRepairs, DatedBalancesAreTheQuantitiesInLessOutUpToTheDay)
{
    line("MOV01B", "001", 1, "A1", 10, 1, at(2026, 3, 1));
    line("MOV01B", "002", 2, "A1", 4, 1, at(2026, 3, 10, 15), "A");  // later in the day given
    line("MOV01B", "002", 3, "A2", 2, 1, at(2026, 3, 2), "A");       // only goods out
    line("MOV01B", "001", 4, "A3", 7, 1, at(2026, 3, 11));           // after the day
    line("MOV02B", "001", 5, "A3", 7, 1, at(2026, 3, 1));            // another agency
    // A row from an earlier run, which a successful rewrite removes and a refused one keeps.
    exec("INSERT INTO SALFEC01(CODIGO, FECHA, SALDO) VALUES('A9', '2020-01-01', 5)");
    const auto balances = [&] {
        db::Query q(db, u"SELECT CODIGO, FECHA, SALDO FROM SALFEC01 ORDER BY CODIGO"_s);
        q.exec();
        QStringList out;
        while (q.next())
            out << q.trimmed(u"CODIGO"_s) + u' ' + q.date(u"FECHA"_s).toString(Qt::ISODate) + u' '
                       + q.money(u"SALDO"_s).toString(2);
        return out;
    };
    auto &w = open();
    // Both answers end without a message, so the untouched A9 row is the evidence that nothing
    // ran.
    for (const char *typed : {"", "31-Feb-2026"}) {  // cancelled, not a date
        ui::Messages::typeNext(QString::fromLatin1(typed));
        w.cSaldos->click();
        EXPECT_EQ(balances(), QStringList{u"A9 2020-01-01 5.00"_s}) << typed;
    }
    EXPECT_TRUE(ui::Messages::texts().isEmpty());

    ui::Messages::typeNext(u"10-Mar-2026"_s);
    w.cSaldos->click();
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"ACTUALIZACION FINALIZADA"_s});
    EXPECT_EQ(ui::Messages::shown().first().title, u"COSTOS"_s);
    EXPECT_EQ(w.Lx->text(), QString());
    // A1 is 10 - 4 = 6 because the 15:00 movement of 10 March counts. A3 is missing: its line is a
    // day later, and the earlier one belongs to agency 02.
    EXPECT_EQ(balances(), (QStringList{u"A1 2026-03-10 6.00"_s, u"A2 2026-03-10 -2.00"_s}));

    // The last day the box takes counts every line too.
    ui::Messages::typeNext(u"31-Dic-9999"_s);
    w.cSaldos->click();
    EXPECT_EQ(balances(), (QStringList{u"A1 9999-12-31 6.00"_s, u"A2 9999-12-31 -2.00"_s, u"A3 9999-12-31 7.00"_s}));

    // A day that is no date is refused by the rewrite itself: the table stays.
    for (const test::NoDate &d : test::DatesThatAreNoDate()) {
        QString said;
        try {
            // Called directly because the window already stops such input. The refusal has to come
            // from the function itself.
            closing::DatedBalances(db, u"MOV01B"_s, u"SALFEC01"_s, d.date);
        } catch (const db::DbError &e) {
            said = e.message();
        }
        EXPECT_EQ(said, u"LA FECHA NO ES VALIDA"_s) << d.why;
        // The three rows of the previous run are still there, so a refused date does not leave the
        // table emptied.
        EXPECT_EQ(balances().size(), 3) << d.why;
    }
}

// The amount is 100 plus the number, so each receipt line tells by itself which document it came
// from.
TEST_F(BalanceRepairs, PaidOffCreditGoodsOutDocumentsGetAReceiptLineAtEveryRun)
{
    const auto header = [&](int numero, const char *tipotran, int contcred, double saldo) {
        db::Query(db, u"INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, TIPOTRAN, CONTCRED, VALOR, SALDO) "
                      "VALUES('002', ?, ?, ?, ?, ?, ?)"_s)
            .add(numero)
            .add(QString(u"002-"_s + QString::number(numero)))
            .add(QString::fromLatin1(tipotran))
            .add(contcred)
            .add(100.0 + numero)
            .add(saldo)
            .exec();
    };
    // The limit for paid off is on this side: an open balance of 1.00 still qualifies, while the
    // 1.01 of the next header does not.
    header(1, "A", 2, 1.00);
    header(2, "A", 2, 1.01);
    header(3, "A", 1, 0);  // cash
    header(4, "C", 2, 0);  // goods in
    // Qualifies with contcred 3, so credit means more than the value 2 here; only the cash header
    // with 1 is left out for that reason.
    header(5, "A", 3, 0);
    auto &w = open();
    w.cActuCli->click();
    // The second click repeats the whole run. Lines are added again without looking for those
    // already there, which is why every row is expected twice.
    w.cActuCli->click();
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    EXPECT_TRUE(w.cActuCli->isEnabled());
    db::Query q(db, u"SELECT NUMERO, FACTURA, ABONO FROM REC01B ORDER BY FACTURA"_s);
    q.exec();
    QStringList rows;
    while (q.next())
        rows << QString::number(q.integer(u"NUMERO"_s)) + u' ' + QString::number(q.integer(u"FACTURA"_s)) + u' '
                    + q.money(u"ABONO"_s).toString(2);
    // FACTURA carries the document's number and ABONO its full VALOR, 101 and 105, not the open
    // balance. NUMERO is the same on all the lines.
    EXPECT_EQ(rows,
              (QStringList{u"998899 1 101.00"_s, u"998899 1 101.00"_s, u"998899 5 105.00"_s, u"998899 5 105.00"_s}));
}

// The margin is the total less the cost, as a share of the total, and a sale is marked on its
// header. Lines without a cost or without a total are passed over.
TEST_F(BalanceRepairs, SalesUnderAFivePerCentMarginAreMarkedOnAgency01)
{
    core::LoadAgency(ctx(), db, u"02"_s);
    // Writes a header and one line under the same MOVID, so the margin of the line is that of the
    // whole sale.
    const auto sale = [&](const char *tran, int numero, double total, double costo) {
        db::Query(db, u"INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID) VALUES(?, ?, ?)"_s)
            .add(QString::fromLatin1(tran))
            .add(numero)
            .add(QString(QString::fromLatin1(tran) + u'-' + QString::number(numero)))
            .exec();
        db::Query(db,
                  u"INSERT INTO MOV01B(TRANSACCION, NUMERO, MOVID, CODIGO, TOTAL, COSTO) VALUES(?, ?, ?, 'A1', ?, ?)"_s)
            .add(QString::fromLatin1(tran))
            .add(numero)
            .add(QString(QString::fromLatin1(tran) + u'-' + QString::number(numero)))
            .add(total)
            .add(costo)
            .exec();
    };
    // (100 - 95.01) / 100 is 4.99 %, just under the limit. The next sale sits exactly on 5 % and
    // must stay unmarked.
    sale("002", 1, 100, 95.01);  // margin 4.99 %
    sale("002", 2, 100, 95);     // exactly 5 %
    sale("003", 3, 100, 120);    // a loss
    // A margin of 1 % would qualify, so this one is left out for its transaction code alone.
    sale("005", 4, 100, 99);     // another transaction code
    sale("003", 5, 100, 0);      // no cost
    sale("002", 6, 0, 10);       // no total
    auto &w = open();
    w.cAnulas->click();
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"LISTO"_s});
    db::Query q(db, u"SELECT NUMERO FROM MOV01A WHERE CORTE_SUPERVISOR = '9999' ORDER BY NUMERO"_s);
    q.exec();
    QList<qlonglong> marked;
    while (q.next()) marked << q.integer(u"NUMERO"_s);
    // Sale 3 is marked because a loss of 20 counts as a margin below the limit. Sale 5 would
    // otherwise be at 100 %, and sale 6 would mean dividing by zero.
    EXPECT_EQ(marked, (QList<qlonglong>{1, 3}));
}

TEST_F(BalanceRepairs, TheWindowShowsItsTenToolsAndTheMakersMenuItemOpensIt)
{
    auto &w = open();
    EXPECT_EQ(w.windowTitle(), u"Opciones Tobesco"_s);
    QStringList captions;
    // The order of the buttons must match that of the captions below, as the two lists are
    // compared position by position.
    for (QPushButton *b : {w.cInicSal, w.cActuCli, w.cReFisico, w.cReCosto, w.cReCosto2, w.cRevCosto, w.cMesDic, w.cCos,
                           w.cSaldos, w.cAnulas})
        captions << b->text();
    EXPECT_EQ(captions,
              (QStringList{u"Inicializar Saldos Segun Ultimo Iventario"_s,
                           u"Actualizacion de Saldos y Pendientes de Recibos "_s,
                           u"Regeneracion de Archivo de Inventario Fisico"_s,
                           u"Actualizacion de Costos por Ventas a Ventas"_s,
                           u"Actualizacion de Costos por Salidas a Costo"_s, u"Revision de Variacion de Costo"_s,
                           u"Correccion de Saldo Anterior"_s, u"Actualizar Costos"_s,
                           u"General Tabla de Saldos Anteriores"_s, u"Anular Comisiones en Perdidas"_s}));
    // A button narrower than its size hint would cut off its caption.
    for (QPushButton *b : {w.cInicSal, w.cAnulas})
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    EXPECT_TRUE(w.Lx->text().isEmpty());
    // Closed before the menu is tried, so that the window found afterwards is the one the menu
    // item opened.
    w.close();
    test::ExpectMenuOpens({{"mnOtros(5)", "frmTobesco"}});
}

}  // namespace
