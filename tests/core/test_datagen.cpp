#include "core/schema/datagen.h"
#include "core/schema/demo.h"
#include "tests/support/testdb.h"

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
}  // namespace

// A small run in several batches gives the requested amounts and books that agree.
TEST_F(Datagen, FillsConsistentBooksInBatches)
{
    FillDemoData(db);
    DatagenSizes s;
    s.articles = 300;
    s.clients = 120;
    s.movementLines = 3000;
    s.receivableDocuments = 800;
    s.batch = 250;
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
