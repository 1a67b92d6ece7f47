#include "closing/period/period.h"
#include "core/agencychoice.h"
#include "core/counters.h"
#include "core/schema/datagen.h"
#include "core/schema/demo.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/payments.h"
#include "tests/support/testdb.h"

#include <QHash>

using namespace tv;
using namespace tv::core;

namespace {
class Datagen : public test::DbTest {};

Money sum(const db::Database &db, const QString &sql)
{
    db::Query q(db, sql);
    q.exec();
    return q.next() ? q.money(QStringLiteral("S")).rounded(2) : Money();
}

// Per article (CODIGO), the numbers of `columns` read from `from`, to two places.
using Figures = QHash<QString, QList<Money>>;
Figures byArticle(const db::Database &db, const QStringList &columns, const QString &from)
{
    Figures out;
    db::Query q(db, QStringLiteral("SELECT CODIGO, ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                        + from);
    q.exec();
    while (q.next()) {
        QList<Money> v;
        for (int i = 1; i <= columns.size(); ++i) v << Money::fromVariant(q.value(i)).rounded(2);
        out.insert(q.trimmed(QStringLiteral("CODIGO")), v);
    }
    return out;
}

DatagenSizes smallHome()
{
    DatagenSizes s;
    s.articles = 300;
    s.clients = 120;
    s.movementLines = 3000;
    s.receivableDocuments = 800;
    s.batch = 250;
    return s;
}
}  // namespace

// A small run in several batches gives the requested amounts and books that agree.
TEST_F(Datagen, FillsConsistentBooksInBatches)
{
    FillDemoData(db);
    const DatagenSizes s = smallHome();
    QStringList stages;
    GenerateLargeData(db, s, [&](const QString &what, double) {
        if (!stages.contains(what)) stages << what;
    });
    EXPECT_EQ(stages.last(), QStringLiteral("TERMINADO"));
    EXPECT_FALSE(db.inTransaction());

    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO LIKE 'G%'")).toInt(), 300);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 12 + 120);
    const int lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM MOV01B")).toInt()
                      + db.scalar(QStringLiteral("SELECT COUNT(*) FROM MOV02B")).toInt();
    EXPECT_GE(lines, 3000);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_ENC WHERE NUMERO >= 1000")).toInt(), 800);

    // Every receivable document keeps SALDO = VALOR - ABONO, and a payment's
    // applications add up to what it paid.
    EXPECT_EQ(sum(db, QStringLiteral("SELECT SUM(VALOR - ABONO - SALDO) AS S FROM CXC_ENC")), Money());
    EXPECT_EQ(sum(db, QStringLiteral("SELECT SUM(VALOR) AS S FROM CXC_DET")),
              sum(db, QStringLiteral("SELECT SUM(ABONO) AS S FROM CXC_ENC WHERE TIPO = 'A'")));
    EXPECT_EQ(sum(db, QStringLiteral("SELECT SUM(VALOR) AS S FROM CXC_DET")),
              sum(db, QStringLiteral("SELECT SUM(ABONO) AS S FROM CXC_ENC WHERE TIPO = 'C'")));
    // A credit invoice and its charge carry the same balance.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM MOV01A M, CXC_ENC C WHERE C.ORIGENTRAN = M.TRANSACCION "
                                       "AND C.NUMEROTRAN = M.NUMERO AND C.SALDO <> M.SALDO"))
                  .toInt(),
              0);
    // The stock table agrees with the movement lines of the generated articles.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM EART01 E, qrSal01 S WHERE E.CODIGO = S.CODIGO AND "
                                       "E.CODIGO LIKE 'G%' AND ROUND(E.SALDO - S.SALDO, 4) <> 0"))
                  .toInt(),
              0);
}

// Every document counter ends past the highest number generated under it:
// the first invoice taken on a generated home is a free number, in the
// movement headers and among the receivable charges alike.
TEST_F(Datagen, CountersEndPastEveryGeneratedNumber)
{
    FillDemoData(db);
    GenerateLargeData(db, smallHome());

    const auto highest = [&](const QString &sql, const QString &code) {
        db::Query q(db, sql);
        q.bind(QStringLiteral(":c"), code).exec();
        return q.next() ? q.integer(0) : 0;
    };
    for (const char *numero : {"01", "02"}) {
        SCOPED_TRACE(numero);
        const QString n = QLatin1StringView(numero);
        core::LoadAgency(core::ctx(), db, n);
        const QString counters = core::ctx().AgencyCorrelativeTable, heads = core::ctx().AgencyMovHeaderTable;
        QList<std::pair<QString, qlonglong>> rows;
        {
            db::Query q(db, QStringLiteral("SELECT CODIGO, CORRELATIVO FROM ") + counters);
            q.exec();
            while (q.next()) rows.append({q.trimmed(QStringLiteral("CODIGO")), q.integer(1)});
        }
        ASSERT_FALSE(rows.isEmpty());
        for (const auto &[code, next] : rows)
            EXPECT_GT(next, highest(QStringLiteral("SELECT MAX(NUMERO) FROM ") + heads
                                        + QStringLiteral(" WHERE TRANSACCION = :c"),
                                    code))
                << code.toStdString();
    }
    EXPECT_GT(highest(QStringLiteral("SELECT MAX(NUMERO) FROM MOV01A WHERE TRANSACCION = :c"), QStringLiteral("002")),
              1000)
        << "invoices were generated";
    QList<std::pair<QString, qlonglong>> types;
    {
        db::Query q(db, QStringLiteral("SELECT CODIGO, CORRELATIVO FROM CXC_TRANSACCIONES"));
        q.exec();
        while (q.next()) types.append({q.trimmed(QStringLiteral("CODIGO")), q.integer(1)});
    }
    for (const auto &[code, next] : types)
        EXPECT_GT(next, highest(QStringLiteral("SELECT MAX(NUMERO) FROM CXC_ENC WHERE CXC_TRANSACCION = :c"), code))
            << code.toStdString();

    // The next invoice of agency 01 is the first number free everywhere.
    core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
    db::Transaction t(db);
    const int invoice = core::TakeCorrelative(db, QStringLiteral("002"));
    t.commit();
    EXPECT_EQ(invoice,
              highest(QStringLiteral("SELECT MAX(NUMERO) FROM MOV01A WHERE TRANSACCION = :c"), QStringLiteral("002"))
                  + 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_ENC WHERE CXC_TRANSACCION = '002' AND NUMERO = ")
                        + QString::number(invoice))
                  .toInt(),
              0);
}

// The generated stock rows are what a close leaves: the close of the open
// month rebuilds the same rows, and carries over for every article what its
// lines up to the end of that month add up to. No document is dated after today.
TEST_F(Datagen, StockRowsAgreeWithTheCloseAndNothingIsDatedAfterToday)
{
    FillDemoData(db);
    GenerateLargeData(db, smallHome());

    const QDateTime now = Clock::now();
    for (const char *table : {"MOV01A", "MOV01B", "MOV02A", "MOV02B", "CXC_ENC", "CXC_DET"})
        EXPECT_LE(db::parseDateTime(db.scalar(QStringLiteral("SELECT MAX(FECHA) FROM ") + QLatin1StringView(table))),
                  now)
            << table;
    // Months before the open one carry a balance: the lines reach two years back.
    EXPECT_GT(db.scalar(QStringLiteral("SELECT COUNT(*) FROM EART01 WHERE SALDOANTERIOR <> 0")).toInt(), 0);

    for (const char *numero : {"01", "02"}) {
        SCOPED_TRACE(numero);
        const QString n = QLatin1StringView(numero);
        const QString stock = QStringLiteral("EART") + n, lines = QStringLiteral("MOV") + n + QStringLiteral("B");
        core::LoadAgency(core::ctx(), db, n);
        const QDate open = core::ctx().OpenPeriodFirstDay;
        ASSERT_TRUE(open.isValid());
        // What the lines up to the end of the open month add up to: entries at
        // PRECIO x CANTIDAD, exits at their COSTO.
        db::Query total(db, QStringLiteral("SELECT CODIGO, SUM(CASE WHEN TIPOTRAN = 'C' THEN CANTIDAD ELSE -CANTIDAD "
                                           "END) AS Q, SUM(CASE WHEN TIPOTRAN = 'C' THEN PRECIO * CANTIDAD ELSE "
                                           "-COALESCE(COSTO, 1) END) AS V FROM ")
                                + lines + QStringLiteral(" WHERE FECHA < :end GROUP BY CODIGO"));
        total.bind(QStringLiteral(":end"), QDateTime(open.addMonths(1), QTime(0, 0))).exec();
        Figures expected;
        while (total.next())
            expected.insert(total.trimmed(QStringLiteral("CODIGO")),
                            {total.money(QStringLiteral("Q")).rounded(2), total.money(QStringLiteral("V")).rounded(2)});
        ASSERT_FALSE(expected.isEmpty());
        const QStringList columns = {QStringLiteral("SALDOANTERIOR"), QStringLiteral("SALDOANTERIORQ"),
                                     QStringLiteral("ENTRADAS"),      QStringLiteral("ENTRADASQ"),
                                     QStringLiteral("SALIDAS"),       QStringLiteral("SALIDASQ"),
                                     QStringLiteral("SALDO"),         QStringLiteral("SALDOQ")};
        const Figures generated = byArticle(db, columns, stock + QStringLiteral(" WHERE CODIGO LIKE 'G%'"));

        const closing::CloseResult r = closing::CloseMonth(db, core::ctx());
        EXPECT_EQ(r.prioridad, 1);

        // The close rebuilt the generated articles' rows as they were.
        EXPECT_FALSE(generated.isEmpty());
        EXPECT_TRUE(byArticle(db, columns, QStringLiteral("Cierre") + n + QStringLiteral(" WHERE CODIGO LIKE 'G%'"))
                    == generated);

        // Carried stock = opening + entries - exits, for every article.
        const Figures carried =
            byArticle(db, {QStringLiteral("SALDOANTERIOR"), QStringLiteral("SALDOANTERIORQ")}, stock);
        int wrong = 0;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QList<Money> got = carried.value(it.key());
            if (got != it.value() && ++wrong <= 5)
                ADD_FAILURE() << it.key().toStdString() << " carries "
                              << (got.isEmpty() ? std::string("nothing")
                                                : QString(got[0].toString() + u" / " + got[1].toString()).toStdString())
                              << ", its lines give "
                              << QString(it.value()[0].toString() + u" / " + it.value()[1].toString()).toStdString();
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Generated documents carry their dates as the program writes them: whole
// dates for the receivable documents and the invoices, the time of day for a
// goods-in document. So a receipt a clerk enters today comes after every
// generated one, whatever the time of day they were generated at.
TEST_F(Datagen, DocumentsAreDatedAsTheProgramDatesThemAndAReceiptOfTodayGoesThrough)
{
    FillDemoData(db);
    GenerateLargeData(db, smallHome());

    const auto times = [&](const QString &sql) {
        QSet<QTime> out;
        db::Query q(db, sql);
        q.exec();
        while (q.next()) out.insert(db::parseDateTime(q.value(0)).time());
        return out;
    };
    const QSet<QTime> midnight{QTime(0, 0)};
    // The generated ones: numbered from 1000 on, past the demo's.
    EXPECT_EQ(times(QStringLiteral("SELECT FECHA FROM CXC_ENC WHERE NUMERO >= 1000 UNION "
                                   "SELECT VENCE FROM CXC_ENC WHERE NUMERO >= 1000")),
              midnight);
    EXPECT_EQ(times(QStringLiteral("SELECT FECHA FROM MOV01A WHERE TRANSACCION = '002' AND NUMERO >= 1000 UNION "
                                   "SELECT FECHA FROM MOV01B WHERE TRANSACCION = '002' AND NUMERO >= 1000")),
              midnight);
    EXPECT_GT(times(QStringLiteral("SELECT FECHA FROM MOV01A WHERE TRANSACCION = '001'")).size(), 1);

    // Receipts were generated up to today; the next one entered today follows them.
    ASSERT_GT(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_ENC WHERE CXC_TRANSACCION = 'RC'")).toInt(), 0);
    const qlonglong highest =
        db.scalar(QStringLiteral("SELECT MAX(NUMERO) FROM CXC_ENC WHERE CXC_TRANSACCION = 'RC'")).toLongLong();
    const auto next = receivables::NextReceivableNumber(db, QStringLiteral("RC"), QString::number(highest + 1));
    ASSERT_TRUE(next);
    EXPECT_GT(next->numero, highest);
    EXPECT_FALSE(receivables::LaterLowerNumber(db, QStringLiteral("RC"), next->numero, Clock::today(), false));
}

// The command line is read whole first: asking for help or giving a bad
// option writes nothing.
TEST(DatagenArguments, HelpAndBadOptionsStopBeforeAnything)
{
    const DatagenArguments sizes =
        ParseDatagenArguments({QStringLiteral("--articulos"), QStringLiteral("20"), QStringLiteral("--lineas"),
                               QStringLiteral("500"), QStringLiteral("--lote"), QStringLiteral("7")});
    EXPECT_FALSE(sizes.help);
    EXPECT_TRUE(sizes.error.isEmpty());
    EXPECT_EQ(sizes.sizes.articles, 20);
    EXPECT_EQ(sizes.sizes.movementLines, 500);
    EXPECT_EQ(sizes.sizes.batch, 7);
    EXPECT_EQ(sizes.sizes.clients, DatagenSizes().clients);

    struct Case {
        const char *why;
        QStringList args;
        bool help;
    };
    const Case stops[] = {
        {"help alone", {QStringLiteral("--help")}, true},
        {"help after sizes", {QStringLiteral("--cxc"), QStringLiteral("5"), QStringLiteral("-h")}, true},
        {"unknown option alone", {QStringLiteral("--ayuda")}, false},
        {"option without its number", {QStringLiteral("--clientes")}, false},
        {"number that is not one", {QStringLiteral("--clientes"), QStringLiteral("mil")}, false},
        {"negative size", {QStringLiteral("--articulos"), QStringLiteral("-3")}, false},
        {"empty batch", {QStringLiteral("--lote"), QStringLiteral("0")}, false},
    };
    for (const Case &c : stops) {
        const DatagenArguments a = ParseDatagenArguments(c.args);
        EXPECT_EQ(a.help, c.help) << c.why;
        EXPECT_EQ(a.error.isEmpty(), c.help) << c.why;
    }
    EXPECT_TRUE(DatagenUsage().contains(QStringLiteral("--articulos")));
}
