// Postings against the monthly close at another workstation: a document of
// the month being closed waits for the close and is then refused, one of the
// new month goes through, and the stock table keeps every line posted.
#include "core/openmonth.h"
#include "inventory/entry/abo.h"
#include "inventory/entry/lines.h"
#include "tests/closing/period/fixture.h"

#include <QTest>
#include <atomic>
#include <thread>

using namespace tv;
using namespace tv::closing;
using namespace Qt::StringLiterals;
using test::PeriodTest;

namespace {
class Postings : public PeriodTest {
protected:
    void SetUp() override
    {
        PeriodTest::SetUp();
        exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('001', 10)");
        stockRow("A1", Money(100), Money(300));
        stockRow("A2", Money(50), Money(150));
    }

    // A goods-out document as the entry posts it: the header (which takes
    // the number) and its lines, in one transaction.
    static void post(const db::Database &conn, int numero, const QDate &fecha,
                     const QList<std::pair<const char *, int>> &lines)
    {
        inventory::MovementHeader h;
        h.transaccion = u"001"_s;
        h.numero = numero;
        h.fecha = fecha;
        h.cliente = u"c1"_s;
        h.mescon = inventory::PeriodKey(fecha);
        h.tipotran = u"A"_s;
        h.movid = inventory::DocumentId(h.transaccion, numero);
        db::Transaction t(conn);
        inventory::SaveGoodsOutHeader(conn, h, true);
        for (const auto &[code, quantity] : lines) {
            inventory::MovementLine l;
            l.codigo = QString::fromLatin1(code);
            l.cantidad = Money(quantity);
            l.costo = Money(quantity * 3);
            l.numero = numero;
            l.transaccion = h.transaccion;
            l.movid = h.movid;
            l.tipotran = h.tipotran;
            inventory::InsertMovementLine(conn, l);
        }
        t.commit();
    }
};

TEST_F(Postings, APostingThatWaitedOnTheCloseOfItsMonthIsRefusedAndTheNewMonthsGoesThrough)
{
    post(db, 10, QDate(2020, 12, 10), {{"A1", 3}});
    QString refused, failure;
    std::atomic<bool> done{false};
    {
        db::Transaction closing(db);
        CloseMonth(db, core::ctx());
        // Another workstation posts while the close has not committed yet.
        std::thread other([&] {
            try {
                db::Database conn = db::Database::open(tdb->settings());
                try {
                    post(conn, 11, QDate(2020, 12, 28), {{"A1", 5}, {"A2", 2}});
                } catch (const db::DbError &e) {
                    refused = e.message();
                }
                post(conn, 12, QDate(2021, 1, 3), {{"A2", 4}});
                done = true;
                conn.close();
            } catch (const db::DbError &e) {
                failure = e.message() + u' ' + e.detail();
            }
        });
        QTest::qWait(300);
        EXPECT_FALSE(done.load());  // both wait for the close
        closing.commit();
        other.join();
    }
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(refused.toStdString(), core::MonthClosedMessage);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MOV01A WHERE NUMERO = 11"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MOV01B WHERE NUMERO = 11"_s), 0);
    EXPECT_EQ(scalar(u"SELECT MESCON FROM MOV01A WHERE NUMERO = 12"_s).toString().trimmed(), u"12021"_s);
    // Documents 10 and 12 raised the counter; the refused one took no number.
    EXPECT_EQ(count(u"SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '001'"_s), 12);

    CloseMonth(db, core::ctx());
    // Every line posted is in the stock: what each article started with,
    // less its lines.
    for (const auto &[code, start] : {std::pair{"A1", 100}, std::pair{"A2", 50}}) {
        const Money sold =
            money(u"SELECT COALESCE(SUM(CANTIDAD), 0) FROM MOV01B WHERE CODIGO = '"_s + QLatin1String(code) + u"'"_s);
        EXPECT_EQ(stock(code, "SALDO"), Money(start) - sold) << code;
    }
    EXPECT_EQ(stock("A1", "SALDO"), Money(97));
    EXPECT_EQ(stock("A2", "SALDO"), Money(46));
}
}  // namespace
