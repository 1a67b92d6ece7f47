// The monthly close of agency 01 over a month of 30,000, 300,000 and a
// million movement lines. The month is made for the run in the generated
// home: its goods-in and goods-out lines copied as often as needed into the
// second month after the latest line's, one in ten of them without the
// month's key (found by date, as the close finds a line posted without one),
// inside a transaction that is never committed. Each close runs after a
// savepoint that is rolled back after it (not timed), so every run closes the
// same month. Beside it the same work done straight on the driver: the same
// statements (the month's lines read once, both directions grouped per
// article into a table of the connection's own, the missing stock rows made,
// the costs averaged, the stock archived and carried over), prepared and
// bound there.
#include "bench/largedata.h"
#include "bench/samework.h"
#include "closing/period/period.h"
#include "core/agencychoice.h"
#include "core/workcontext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace tv;
using core::mainDb;

const QString kLines = QStringLiteral("MOV01B");

QString keyOf(const QDate &month) { return QString::number(month.month()) + QString::number(month.year()); }

// The month the run makes and closes: the second after the latest line's, so
// that none of the home's lines falls in it.
QDate monthToMake()
{
    const QDateTime last = db::parseDateTime(mainDb().scalar(QStringLiteral("SELECT MAX(FECHA) FROM ") + kLines));
    if (!last.isValid()) return {};
    return QDate(last.date().year(), last.date().month(), 1).addMonths(2);
}

// Copies the home's goods-in and goods-out lines into `month` until it holds
// `count` lines: numbered apart from every document the home has, so the
// lines without the key are found by their date.
bool makeMonth(const QDate &month, qlonglong count)
{
    const db::Database &db = mainDb();
    const qlonglong source =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + kLines + QStringLiteral(" WHERE TIPOTRAN IN ('C', 'A')"))
            .toLongLong();
    if (source == 0) return false;
    db::Query q(db,
                QStringLiteral("WITH RECURSIVE R(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM R WHERE N < :copies) "
                               "INSERT INTO ")
                    + kLines
                    + QStringLiteral(" (MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CODIGO, ARTICULO, CANTIDAD, "
                                     "PRECIO, DESCUENTO, VALOR, IVA, TOTAL, PORDESC, MESCON, TIPOTRAN, COSTO) "
                                     "SELECT L.MOVID, L.TRANSACCION, L.NUMERO + R.N * 100000000, :fecha, L.CLIENTE, "
                                     "L.CODIGO, L.ARTICULO, L.CANTIDAD, L.PRECIO, L.DESCUENTO, L.VALOR, L.IVA, "
                                     "L.TOTAL, L.PORDESC, CASE WHEN L.ID % 10 = 0 THEN NULL ELSE :k END, "
                                     "L.TIPOTRAN, L.COSTO FROM ")
                    + kLines + QStringLiteral(" L CROSS JOIN R WHERE L.TIPOTRAN IN ('C', 'A') LIMIT :n"));
    q.bind(QStringLiteral(":copies"), (count + source - 1) / source)
        .bind(QStringLiteral(":fecha"), QDateTime(month.addDays(9), QTime(10, 0)))
        .bind(QStringLiteral(":k"), keyOf(month))
        .bind(QStringLiteral(":n"), count)
        .exec();
    return true;
}

// Opens `month` on agency 01's row.
void openMonth(const QDate &month)
{
    db::Query q(mainDb(), QStringLiteral("UPDATE Agencias SET Mes = :m, Ano = :a, MesCon = :k WHERE NUMERO = '01'"));
    q.bind(QStringLiteral(":m"), month.month())
        .bind(QStringLiteral(":a"), month.year())
        .bind(QStringLiteral(":k"), keyOf(month))
        .exec();
}

// The close's statements for agency 01, straight on the driver.
struct RawClose {
    QDate month;
    Money rate;
    QString transferOut, transferIn;

    bool run() const
    {
        const bench::DriverValues v;
        const QString key = keyOf(month);
        const QString unkeyed =
            QStringLiteral("(L.MESCON IS NULL OR L.MESCON = '') AND (EXISTS (SELECT 1 FROM MOV01A H WHERE "
                           "H.TRANSACCION = L.TRANSACCION AND H.NUMERO = L.NUMERO AND H.MESCON = :k2) OR (NOT EXISTS "
                           "(SELECT 1 FROM MOV01A H WHERE H.TRANSACCION = L.TRANSACCION AND H.NUMERO = L.NUMERO AND "
                           "H.MESCON IS NOT NULL AND H.MESCON <> '') AND L.FECHA >= :d1 AND L.FECHA < :d2))");
        const QString columns =
            QStringLiteral("SELECT L.CODIGO, L.TIPOTRAN, L.TRANSACCION, L.CANTIDAD, L.PRECIO, L.COSTO FROM MOV01B L "
                           "WHERE L.TIPOTRAN IN ('C', 'A') AND ");
        const QString value = QStringLiteral(
            "CASE WHEN X.TRANSACCION IN (:ts, :te) THEN ROUND(COALESCE(X.CANTIDAD, 0) * COALESCE(A.PRECOSTO, 0), 4) "
            "WHEN X.TIPOTRAN = 'C' THEN ROUND(COALESCE(X.PRECIO, 0) * COALESCE(X.CANTIDAD, 0), 4) "
            "ELSE COALESCE(X.COSTO, 1) END");
        const QString gather =
            QStringLiteral("INSERT INTO CIERRE_SUMAS (CODIGO, EQ, EV, SQ, SV) SELECT X.CODIGO, "
                           "SUM(CASE WHEN X.TIPOTRAN = 'C' THEN COALESCE(X.CANTIDAD, 0) ELSE 0 END), "
                           "SUM(CASE WHEN X.TIPOTRAN = 'C' THEN %1 ELSE 0 END), "
                           "SUM(CASE WHEN X.TIPOTRAN = 'A' THEN COALESCE(X.CANTIDAD, 0) ELSE 0 END), "
                           "SUM(CASE WHEN X.TIPOTRAN = 'A' THEN %1 ELSE 0 END) FROM (%2 L.MESCON = :k1 UNION ALL "
                           "%2 %3) X LEFT JOIN ARTICULOS A ON A.CODIGO = X.CODIGO GROUP BY X.CODIGO")
                .arg(value, columns, unkeyed);
        QSqlDatabase h = mainDb().handle();
        const auto exec = [&](const QString &sql, const QList<std::pair<QString, QVariant>> &values = {}) {
            QSqlQuery q(h);
            q.setForwardOnly(true);
            // A statement without values (DDL among them) runs as it is.
            if (!values.isEmpty() && !q.prepare(sql)) return false;
            for (const auto &[name, value] : values) q.bindValue(name, value);
            if (!(values.isEmpty() ? q.exec(sql) : q.exec())) {
                std::fprintf(stderr, "%s\n%s\n", qPrintable(sql.left(120)), qPrintable(q.lastError().text()));
                return false;
            }
            while (q.next()) benchmark::DoNotOptimize(q.value(0));
            return true;
        };
        bool ok = exec(QStringLiteral("UPDATE Agencias SET Mes = Mes WHERE NUMERO = '01'"));
        ok = ok
             && exec(QStringLiteral("UPDATE EART01 SET ENTRADAS = 0, ENTRADASQ = 0, SALIDAS = 0, SALIDASQ = 0, "
                                    "SALDO = 0, SALDOQ = 0"));
        ok = ok
             && exec(QStringLiteral("CREATE TEMP TABLE CIERRE_SUMAS (CODIGO VARCHAR(20) NOT NULL PRIMARY KEY, "
                                    "EQ NUMERIC(19,4), EV NUMERIC(19,4), SQ NUMERIC(19,4), SV NUMERIC(19,4))"));
        ok = ok
             && exec(gather, {{QStringLiteral(":ts"), transferOut},
                              {QStringLiteral(":te"), transferIn},
                              {QStringLiteral(":k1"), key},
                              {QStringLiteral(":k2"), key},
                              {QStringLiteral(":d1"), v.date(month)},
                              {QStringLiteral(":d2"), v.date(month.addMonths(1))}});
        ok = ok
             && exec(QStringLiteral("UPDATE EART01 SET ENTRADAS = ENTRADAS + M.EQ, ENTRADASQ = ENTRADASQ + M.EV, "
                                    "SALIDAS = SALIDAS + M.SQ, SALIDASQ = SALIDASQ + M.SV FROM CIERRE_SUMAS M "
                                    "WHERE EART01.CODIGO = M.CODIGO"));
        ok = ok
             && exec(QStringLiteral("INSERT INTO EART01 (CODIGO, PEDIDO, RESERVADO, DISPONIBLE, SALDOANTERIOR, "
                                    "SALDOANTERIORQ, ENTRADAS, ENTRADASQ, SALIDAS, SALIDASQ, SALDO, SALDOQ) "
                                    "SELECT M.CODIGO, 0, 0, 0, 0, 0, M.EQ, M.EV, M.SQ, M.SV, 0, 0 FROM CIERRE_SUMAS M "
                                    "WHERE NOT EXISTS (SELECT 1 FROM EART01 S WHERE S.CODIGO = M.CODIGO)"));
        ok = ok && exec(QStringLiteral("DROP TABLE CIERRE_SUMAS"));
        ok = ok
             && exec(QStringLiteral("UPDATE ARTICULOS SET PRECOSTO = C.COSTO, PRECOSDOL = C.COSTO / :rate FROM "
                                    "(SELECT CODIGO, (COALESCE(SALDOANTERIORQ, 0) + ENTRADASQ) * 1.0 / "
                                    "(COALESCE(SALDOANTERIOR, 0) + ENTRADAS) AS COSTO FROM EART01 WHERE "
                                    "(COALESCE(SALDOANTERIOR, 0) + ENTRADAS) > 0) C WHERE ARTICULOS.CODIGO = C.CODIGO"),
                     {{QStringLiteral(":rate"), v.money(rate)}});
        ok = ok
             && exec(QStringLiteral("UPDATE EART01 SET SALDO = COALESCE(SALDOANTERIOR, 0) + (ENTRADAS - SALIDAS), "
                                    "SALDOQ = COALESCE(SALDOANTERIORQ, 0) + (ENTRADASQ - SALIDASQ)"));
        QSqlQuery top(h);
        ok = ok && top.exec(QStringLiteral("SELECT COALESCE(MAX(PRIORIDAD), 0) + 1 FROM Cierre01")) && top.next();
        const QVariant prioridad = top.value(0);
        ok = ok
             && exec(QStringLiteral("INSERT INTO Cierre01 (CODIGO, MESCON, PRIORIDAD, SALDOANTERIOR, SALDOANTERIORQ, "
                                    "ENTRADAS, ENTRADASQ, SALIDAS, SALIDASQ, SALDO, SALDOQ) SELECT CODIGO, :k, :p, "
                                    "COALESCE(SALDOANTERIOR, 0), COALESCE(SALDOANTERIORQ, 0), ENTRADAS, ENTRADASQ, "
                                    "SALIDAS, SALIDASQ, SALDO, SALDOQ FROM EART01"),
                     {{QStringLiteral(":k"), key}, {QStringLiteral(":p"), prioridad}});
        ok = ok
             && exec(QStringLiteral("UPDATE EART01 SET SALDOANTERIOR = SALDO, SALDOANTERIORQ = SALDOQ, ENTRADAS = 0, "
                                    "ENTRADASQ = 0, SALIDAS = 0, SALIDASQ = 0"));
        const QDate next = month.addMonths(1);
        ok = ok
             && exec(QStringLiteral("UPDATE Agencias SET Mes = :m, Ano = :a, MesCon = :k WHERE NUMERO = '01'"),
                     {{QStringLiteral(":m"), next.month()},
                      {QStringLiteral(":a"), next.year()},
                      {QStringLiteral(":k"), keyOf(next)}});
        return ok;
    }
};

void BM_CloseMonth(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!bench::LargeDataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    const db::Database &db = mainDb();
    const QDate month = monthToMake();
    db::Transaction undo(db);  // never committed: the month made and every close are rolled back
    if (!month.isValid() || !makeMonth(month, state.range(0))) {
        state.SkipWithError("the home has no movement lines");
        return;
    }
    QSqlDatabase h = db.handle();
    const auto back = [&] { QSqlQuery(h).exec(QStringLiteral("ROLLBACK TO SAVEPOINT cierre")); };
    QSqlQuery(h).exec(QStringLiteral("SAVEPOINT cierre"));
    RawClose raw{month, core::ctx().AgencyCashRate, {}, {}};
    {
        db::Query tc(db, QStringLiteral("SELECT TRASLADOS_SALIDA, TRASLADOS_ENTRADA FROM SYSDATA"));
        tc.exec();
        if (tc.next()) {
            raw.transferOut = tc.trimmed(QStringLiteral("TRASLADOS_SALIDA"));
            raw.transferIn = tc.trimmed(QStringLiteral("TRASLADOS_ENTRADA"));
        }
    }
    state.counters["lines"] = double(state.range(0));
    bool failed = false;
    bench::Compare(
        state, [&] { closing::CloseMonth(db, core::ctx()); }, [&] { failed = !raw.run() || failed; },
        [&] {
            back();
            openMonth(month);
        },
        [&] {
            back();
            openMonth(month);
            core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
        });
    back();
    core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
    if (failed) state.SkipWithError("a statement of the direct close was refused");
}
BENCHMARK(BM_CloseMonth)
    ->Arg(tv::bench::Size(30000))
    ->Arg(tv::bench::Size(300000))
    ->Arg(tv::bench::Size(1000000))
    ->Iterations(tv::bench::Times(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace
