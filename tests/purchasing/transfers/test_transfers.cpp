// The transfer record without windows: what kavGetTraslados lists, the stock
// check, and the posting into both warehouses (all of it or nothing).
#include "core/openmonth.h"
#include "platform/db/clock.h"
#include "tests/purchasing/transfers/fixture.h"

#include <atomic>
#include <thread>

using namespace tv;
using namespace tv::transfers;

namespace {
// Column names as the callers read them (PostgreSQL hands them over in lower case).
QStringList columnNames(const reports::RowSet &rows)
{
    QStringList out;
    for (const QString &c : rows.columns()) out << c.toUpper();
    return out;
}

class Transfers : public test::TransferTest {
protected:
    // Numbers come back in row order and are compared as a list, so an expected value such as
    // {n16a, n16b} pins the sorting as well as the selection.
    QList<int> listed(const TrasladosParams &p)
    {
        const reports::RowSet rows = kavGetTraslados(db, p);
        QList<int> out;
        for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, QStringLiteral("NUMERO")).toInt();
        return out;
    }
};
}  // namespace

TEST_F(Transfers, TheListTakesBothDaysWholeAndFiltersByStateAndWarehouse)
{
    // Four transfers: two on the 16th (one at 23:59), one on the 15th, one on the 17th.
    Clock::freeze(QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    // The clock is frozen before each creation because the filter is on the date the transfer was
    // created. The two on the 16th sit at its very first and very last second, and the one on the
    // 17th at midnight, so an off-by-one at either end of the range shows up.
    const qint32 n15 = transfer("01", "02");
    Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(0, 0)));
    const qint32 n16a = transfer("01", "02");
    Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(23, 59, 59)));
    const qint32 n16b = transfer("02", "03");
    Clock::freeze(QDateTime(QDate(2026, 3, 17), QTime(0, 0)));
    const qint32 n17 = transfer("03", "01");
    // The state is set directly because this transfer has no lines, and posting it would be
    // refused with NoLines.
    exec(QStringLiteral("UPDATE TRASLADOS_ENC SET ESTADO = 'I' WHERE NUMERO = %1").arg(n17));

    const QDate d15(2026, 3, 15), d16(2026, 3, 16), d17(2026, 3, 17);
    struct Case {
        const char *why;
        QDate from, to;
        const char *estado, *saleDe, *entraA;
        QList<int> expected;
    };
    const Case cases[] = {
        {"one day, every warehouse", d16, d16, "P", "**", "**", {n16a, n16b}},
        {"a range, by number", d15, d17, "P", "**", "**", {n15, n16a, n16b}},
        {"posted ones apart", d15, d17, "I", "**", "**", {n17}},
        {"one source", d15, d17, "P", "01", "**", {n15, n16a}},
        {"one target", d15, d17, "P", "**", "03", {n16b}},
        {"both sides", d15, d17, "P", "02", "03", {n16b}},
        {"nothing in the range", d17, d17, "P", "**", "**", {}},
    };
    for (const Case &c : cases) {
        TrasladosParams p;
        p.fechaInicial = c.from;
        p.fechaFinal = c.to;
        p.estado = QString::fromLatin1(c.estado);
        p.saleDe = QString::fromLatin1(c.saleDe);
        p.entraA = QString::fromLatin1(c.entraA);
        // The reason text is printed on a failure, since all the cases share this one line.
        EXPECT_EQ(listed(p), c.expected) << c.why;
    }

    // The columns in the order the list relies on, names beside the numbers.
    TrasladosParams p;
    // Only the 16th is asked for, so row 0 is n16a and row 1 is n16b (02 to 03). That is why the
    // names read below from row 1 are NORTE and SUR.
    p.fechaInicial = p.fechaFinal = d16;
    p.estado = QStringLiteral("P");
    p.saleDe = p.entraA = QStringLiteral("**");
    const reports::RowSet rows = kavGetTraslados(db, p);
    EXPECT_EQ(columnNames(rows),
              QStringList({"NUMERO", "FECHA", "SALEDENUM", "SALEDE", "ENTRAANUM", "ENTRAA", "USUARIO", "ESTADO"}));
    EXPECT_EQ(rows.value(1, 3).toString(), QStringLiteral("NORTE"));
    EXPECT_EQ(rows.value(1, 5).toString(), QStringLiteral("SUR"));
    // Mode 'B' fetches the head of a single transfer by number, with the list filters left empty.
    // It returns the same leading columns as the list but neither USUARIO nor ESTADO.
    const reports::RowSet head = kavGetTraslados(db, {'B', {}, {}, {}, {}, {}, n16b});
    EXPECT_EQ(columnNames(head), QStringList({"NUMERO", "FECHA", "SALEDENUM", "SALEDE", "ENTRAANUM", "ENTRAA"}));
}

TEST_F(Transfers, TheStockCheckTakesEachLineAloneAgainstTheWholeBalance)
{
    stock("01", "A1", "10");
    stock("01", "A4", "1");
    // Two lines of A1 within the balance each (together above it), A2 above
    // its balance but allowed below zero, A4 short, and no balance row for A3.
    exec("UPDATE ARTICULOS SET ACTIVO = 1 WHERE CODIGO = 'A3'");
    // Against a balance of 10, the A1 lines of 10 and 6 both pass although they add up to 16,
    // because the lines are not summed. The 1.5 of A4 exceeds its balance of 1, and the 1 of A3
    // has nothing to draw on. In warehouse 02 both A1 lines fall short too, which gives four
    // entries there: the same article is reported once per line.
    const qint32 n = transfer("01", "02", {{"A1", "10"}, {"A1", "6"}, {"A2", "50"}, {"A4", "1.5"}, {"A3", "1"}});
    const reports::RowSet lines = kavGetTraslados(db, {'D', {}, {}, {}, {}, {}, n});
    EXPECT_EQ(columnNames(lines), QStringList({"IDTABLA", "CODIGO", "DESCRIPCION", "MEDIDA", "CANTIDAD"}));
    EXPECT_EQ(lines.value(0, 1).toString(), QStringLiteral("A1"));  // entry order
    EXPECT_EQ(lines.value(0, 3).toString(), QStringLiteral("UNIDAD"));
    // The result keeps the order of the lines, so A4 comes before A3, and each entry is the code
    // and the description joined by a dash.
    const QStringList shortLines = CheckTransferStock(db, lines, QStringLiteral("01"));
    EXPECT_EQ(shortLines, QStringList({"A4 - TUBO 1/2' PVC", "A3 - CLAVO"}));
    EXPECT_EQ(ShortfallText(shortLines),
              QStringLiteral("NO HAY EXISTENCIA PARA EFECTUAR SALIDA DE LOS SIGUIENTES PRODUCTOS: \n"
                             "A4 - TUBO 1/2' PVC\nA3 - CLAVO\n"));
    // In the target warehouse nothing is stocked: A2 is still skipped.
    EXPECT_EQ(CheckTransferStock(db, lines, QStringLiteral("02")).size(), 4);
}

TEST_F(Transfers, PostingWritesBothWarehousesAndMarksTheTransferPosted)
{
    stock("02", "A1", "5");
    const qint32 n = transfer("02", "03", {{"A1", "5"}, {"A4", "2"}});
    exec("UPDATE ARTICULOS SET NEGATIVOS = 1 WHERE CODIGO = 'A4'");  // posts with no stock of it
    // The clock moves after the transfer has been created, so the FECHA expected in the movement
    // below is the moment of posting.
    Clock::freeze(QDateTime(QDate(2026, 3, 18), QTime(9, 15)));
    EXPECT_EQ(PostTransfer(db, n).outcome, PostingResult::Outcome::Posted);

    const QString id = QString::number(n);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV02A"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV03A"), 1);
    // The filter on 030 is needed because stock() has already put a row of its own into MOV02B.
    // MOV03B received no stock in this test and is counted whole.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV02B WHERE TRANSACCION = '030'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV03B"), 2);
    // Warehouse 01 takes no part. Counts cannot be negative, so a sum of 0 proves both tables
    // empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01A") + count("SELECT COUNT(*) FROM MOV01B"), 0);
    // Joining the columns checks them in one query, and a Null in any of them would make the whole
    // SQL result Null and fail the comparison. The source side is written as 030 with type A, the
    // target side as 031 with type C, and both build MOVID from that code and the transfer number.
    EXPECT_EQ(scalar("SELECT MOVID || '|' || TRANSACCION || '|' || NUMERO || '|' || CLIENTE || '|' || CONTCRED || '|' "
                     "|| TIPOTRAN FROM MOV02A")
                  .toString(),
              QStringLiteral("030-%1|030|%1|**|1|A").arg(id));
    EXPECT_EQ(scalar("SELECT MOVID || '|' || TRANSACCION || '|' || CLIENTE || '|' || TIPOTRAN FROM MOV03A").toString(),
              QStringLiteral("031-%1|031|**|C").arg(id));
    EXPECT_EQ(db::parseDateTime(scalar("SELECT FECHA FROM MOV03A")), QDateTime(QDate(2026, 3, 18), QTime(9, 15)));
    // The lines carry the code, the description (an apostrophe included) and the quantity.
    EXPECT_EQ(scalar("SELECT ARTICULO FROM MOV03B WHERE CODIGO = 'A4'").toString(), QStringLiteral("TUBO 1/2' PVC"));
    EXPECT_EQ(scalar("SELECT MOVID || TIPOTRAN || CLIENTE FROM MOV02B WHERE CODIGO = 'A4'").toString(),
              QStringLiteral("030-%1A**").arg(id));
    EXPECT_EQ(Money::fromVariant(scalar("SELECT CANTIDAD FROM MOV03B WHERE CODIGO = 'A1'")), Money(5));
    // Transfers leave the period column to the table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV02B WHERE MESCON IS NOT NULL AND MESCON <> ''"), 0);
    EXPECT_EQ(scalar("SELECT ESTADO FROM TRASLADOS_ENC").toString(), QStringLiteral("I"));
    // Live stock moved: 0 left in 02, 5 arrived in 03.
    EXPECT_EQ(WarehouseBalance(db, QStringLiteral("02"), QStringLiteral("A1")), Money(0));
    EXPECT_EQ(WarehouseBalance(db, QStringLiteral("03"), QStringLiteral("A1")), Money(5));

    // Posted once only, and no line changes afterwards.
    EXPECT_EQ(PostTransfer(db, n).outcome, PostingResult::Outcome::NotPending);
    EXPECT_FALSE(AddTransferLine(db, n, QStringLiteral("A2"), Money(1)));
    // An existing line is picked on purpose, so the refusal comes from the transfer's state and
    // not from an unknown IDTABLA.
    EXPECT_FALSE(DeleteTransferLine(db, n, scalar("SELECT MIN(IDTABLA) FROM TRASLADOS_DET").toLongLong()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRASLADOS_DET"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV02B") + count("SELECT COUNT(*) FROM MOV03B"), 5);  // 4 and the stock line
}

TEST_F(Transfers, ARefusedOrFailedPostingWritesNothing)
{
    stock("01", "A1", "3");
    const qint32 none = transfer("01", "02");
    EXPECT_EQ(PostTransfer(db, none).outcome, PostingResult::Outcome::NoLines);

    // With 3 units of A1 in stock, the line of 2 fits and the line of 4 does not, while A4 has no
    // stock at all. The shortfall therefore names A4 first and A1 once, following the order of the
    // lines.
    const qint32 shortOne = transfer("01", "02", {{"A1", "2"}, {"A4", "1"}, {"A1", "4"}});
    const PostingResult r = PostTransfer(db, shortOne);
    EXPECT_EQ(r.outcome, PostingResult::Outcome::Shortfall);
    EXPECT_EQ(r.shortLines, QStringList({"A4 - TUBO 1/2' PVC", "A1 - TORNILLO"}));

    // A target warehouse that has closed this month already.
    const qint32 closed = transfer("01", "02", {{"A1", "1"}});
    // Only the target's month is moved on. The source is still open, so the refusal shows that
    // posting looks at both warehouses.
    exec("UPDATE Agencias SET Mes = 4, MesCon = '42026' WHERE NUMERO = '02'");
    // A closed month arrives as a DbError and not as an outcome. The explicit try is used instead
    // of EXPECT_THROW because the message has to be compared as well.
    try {
        PostTransfer(db, closed);
        ADD_FAILURE() << "a transfer was posted into a closed month";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message().toStdString(), core::MonthClosedMessage);
    }

    // A target warehouse whose movement table is missing: the source side is
    // not left behind.
    const qint32 broken = transfer("01", "03", {{"A1", "1"}});
    // The view goes first, since PostgreSQL refuses to drop a table that a view still depends on.
    exec("DROP VIEW qrSal03");
    exec("DROP TABLE MOV03B");
    EXPECT_THROW(PostTransfer(db, broken), db::DbError);

    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01A") + count("SELECT COUNT(*) FROM MOV02A")
                  + count("SELECT COUNT(*) FROM MOV03A"),
              0);
    // Rows with 900 are the ones stock() wrote, so they are left out of the count.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B WHERE TRANSACCION <> '900'"), 0);
    // All four transfers of this test (without lines, short, closed and broken) must still be
    // pending.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRASLADOS_ENC WHERE ESTADO = 'P'"), 4);
}

TEST_F(Transfers, TwoTransfersCannotBothTakeTheLastUnits)
{
    stock("01", "A1", "4");
    const qint32 first = transfer("01", "02", {{"A1", "4"}});
    const qint32 second = transfer("01", "03", {{"A1", "4"}});
    // Both passed the entry check; the posting reads the stock again inside its transaction.
    EXPECT_EQ(PostTransfer(db, first).outcome, PostingResult::Outcome::Posted);
    // The first posting took all 4 units, so the second finds 0 where it needs 4.
    const PostingResult r = PostTransfer(db, second);
    EXPECT_EQ(r.outcome, PostingResult::Outcome::Shortfall);
    EXPECT_EQ(r.shortLines, QStringList({"A1 - TORNILLO"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV03A"), 0);
}

TEST_F(Transfers, NumbersComeFromTheSeriesAndTheServersClock)
{
    exec("UPDATE CORRELATIVOS SET CORRELATIVO = 40000 WHERE TIPO = 'TRA'");  // beyond 16 bits
    Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(17, 45, 12)));
    // The series row holds the next number to hand out, not the last one used: 40000 is given
    // first and 40001 after it. The spaces around the warehouse codes must be gone from the stored
    // row checked below.
    EXPECT_EQ(CreateTransfer(db, QStringLiteral(" 01 "), QStringLiteral("02 "), QStringLiteral("ana")), 40000);
    EXPECT_EQ(CreateTransfer(db, QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("ana")), 40001);
    EXPECT_EQ(scalar("SELECT BODEGA_SALIDA || '|' || BODEGA_ENTRADA || '|' || USUARIO || '|' || ESTADO FROM "
                     "TRASLADOS_ENC WHERE NUMERO = 40000")
                  .toString(),
              QStringLiteral("01|02|ana|P"));
    EXPECT_EQ(db::parseDateTime(scalar("SELECT FECHA FROM TRASLADOS_ENC WHERE NUMERO = 40000")),
              QDateTime(QDate(2026, 3, 16), QTime(17, 45, 12)));
    stock("01", "A1", "1");
    // ASSERT stops here on failure, because without a line the posting below would end in NoLines.
    ASSERT_TRUE(AddTransferLine(db, 40000, QStringLiteral("A1"), Money(1)));
    EXPECT_EQ(PostTransfer(db, 40000).outcome, PostingResult::Outcome::Posted);
    EXPECT_EQ(scalar("SELECT MOVID FROM MOV02A").toString(), QStringLiteral("031-40000"));
}

TEST_F(Transfers, TwoWorkstationsPostingAtOnceCannotBothTakeTheLastUnits)
{
    stock("01", "A1", "4");
    const qint32 first = transfer("01", "02", {{"A1", "4"}});
    const qint32 second = transfer("01", "03", {{"A1", "3"}});
    // -1 means no result yet. The value is atomic because this thread reads it while the other may
    // be writing; failure is a plain string and may be read only after the join.
    std::atomic<int> outcome{-1};
    QString failure;
    db::Transaction tx(db);
    ASSERT_EQ(PostTransfer(db, first).outcome, PostingResult::Outcome::Posted);  // not committed yet
    // From here to the join only EXPECT may be used: an ASSERT would return with the thread still
    // joinable, and that ends the program. An exception leaving the thread would do the same,
    // hence the catch inside.
    std::thread other([&] {
        try {
            // The thread opens its own connection, so the database sees two separate sessions, as
            // with two workstations.
            db::Database conn = db::Database::open(tdb->settings());
            outcome = int(PostTransfer(conn, second).outcome);
            conn.close();
        } catch (const db::DbError &e) {
            failure = e.message() + u' ' + e.detail();
        }
    });
    // This gives the other thread time to connect and reach the point where it waits. A posting
    // that did not wait would normally have stored its outcome by then.
    QTest::qWait(300);
    EXPECT_EQ(outcome.load(), -1);  // the other workstation waits for this one
    // The commit must come before the join, otherwise this thread would wait for the other while
    // the other waits for this transaction.
    tx.commit();
    other.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Once released, the other posting sees the committed balance, 4 - 4 = 0, which is less than
    // the 3 it needs.
    EXPECT_EQ(outcome.load(), int(PostingResult::Outcome::Shortfall));
    EXPECT_EQ(WarehouseBalance(db, QStringLiteral("01"), QStringLiteral("A1")), Money(0));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV03A"), 0);
}
