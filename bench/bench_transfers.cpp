// Posting a transfer of 10, 100 or 1000 lines from warehouse 01 to 02 of the
// large data set: the transfer marked posted while pending, the source
// warehouse held and both warehouses' open months, both warehouses' table
// names read from their rows, each line's stock checked against the balance
// view, both movement headers and two movement lines per
// line, in one transaction. Beside it, in the same iteration, the same
// statements run directly, prepared once: the goal is at most 3 times that
// raw cost, on both engines. Before each side the transfer is put back to
// pending and the movements of the last posting removed (not timed), and so
// after the last: each run starts from the same rows.
#include "bench/largedata.h"
#include "bench/samework.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "purchasing/transfers/transfers.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

constexpr int kMostLines = 1000;

// The pending transfer of `lines` lines (0 when the data set is missing).
qint32 dataSet(int lines)
{
    struct Set {
        QStringList codes;
        QMap<int, qint32> transfers;
        bool ok = false;
        Set()
        {
            if (!bench::LargeDataSet()) return;
            const db::Database &db = mainDb();
            db::Transaction t(db);
            db::Query a(db, QStringLiteral("SELECT CODIGO FROM ARTICULOS ORDER BY CODIGO LIMIT 1000"));
            a.exec();
            while (a.next()) codes << a.trimmed(QStringLiteral("CODIGO"));
            if (codes.size() != kMostLines) return;
            // Enough stock of every article in the source warehouse: one line
            // each, in place of the one an earlier run left.
            db::Query gone(db, QStringLiteral("DELETE FROM MOV01B WHERE CODIGO = :c AND MOVID = 'BENCH-0'"));
            db::Query in(db, QStringLiteral("INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, CODIGO, CANTIDAD, "
                                            "TIPOTRAN) VALUES('BENCH-0', 'BENCH', 0, :c, 100000, 'C')"));
            for (const QString &c : codes) {
                gone.bindCode(QStringLiteral(":c"), c).exec();
                in.bindCode(QStringLiteral(":c"), c).exec();
            }
            t.commit();
            ok = true;
        }
    };
    static Set s;
    if (!s.ok || !bench::LargeDataSet()) return 0;
    if (!s.transfers.contains(lines)) {
        const db::Database &db = mainDb();
        const qint32 n =
            transfers::CreateTransfer(db, QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("bench"));
        for (const QString &c : s.codes.mid(0, lines)) transfers::AddTransferLine(db, n, c, Money(2));
        s.transfers.insert(lines, n);
    }
    return s.transfers.value(lines);
}

// Back to pending, without the movements of the last posting: the documents
// of the transfer types under its number, and no other.
void undo(qint32 numero)
{
    const db::Database &db = mainDb();
    db::Transaction t(db);
    db::Query p(db, QStringLiteral("UPDATE TRASLADOS_ENC SET ESTADO = 'P' WHERE NUMERO = :n"));
    p.bind(QStringLiteral(":n"), numero).exec();
    for (const char *table : {"MOV01A", "MOV01B", "MOV02A", "MOV02B"}) {
        db::Query d(db, QStringLiteral("DELETE FROM %1 WHERE NUMERO = :n AND MOVID LIKE :m AND TRANSACCION IN (SELECT "
                                       "TRASLADOS_SALIDA FROM SYSDATA UNION ALL SELECT TRASLADOS_ENTRADA FROM SYSDATA)")
                            .arg(QLatin1String(table)));
        d.bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":m"), QStringLiteral("%-") + QString::number(numero))
            .exec();
    }
    t.commit();
}

void BM_PostTransfer(benchmark::State &state)
{
    const bench::AsFound asFound;
    const qint32 n = dataSet(int(state.range(0)));
    if (!n) {
        state.SkipWithError("large data set not available");
        return;
    }
    QSqlDatabase h = mainDb().handle();
    const bool lite = mainDb().isSQLite();
    auto money = [lite](const QVariant &m) { return lite ? m : QVariant(Money::fromVariant(m).toString(4)); };
    auto stamp = [lite](const QDateTime &t) {
        return lite ? QVariant(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(t);
    };
    QSqlQuery mark(h), head(h), hold(h), lines(h), names(h), strict(h), saldo(h), sys(h), outHead(h), inHead(h),
        outLine(h), inLine(h);
    mark.prepare(QStringLiteral("UPDATE TRASLADOS_ENC SET ESTADO = 'I' WHERE NUMERO = ? AND ESTADO = 'P'"));
    head.prepare(QStringLiteral("SELECT BODEGA_SALIDA, BODEGA_ENTRADA FROM TRASLADOS_ENC WHERE NUMERO = ?"));
    hold.prepare(QStringLiteral("UPDATE Agencias SET Nombre = Nombre WHERE NUMERO = ?"));
    bench::OpenMonthHold monthHold;
    lines.prepare(QStringLiteral("SELECT D.IDTABLA, D.CODIGO, A.DESCRIPCION, A.MEDIDA, D.CANTIDAD FROM TRASLADOS_DET D "
                                 "LEFT JOIN ARTICULOS A ON A.CODIGO = D.CODIGO WHERE D.NUMERO = ? ORDER BY D.IDTABLA"));
    // Each warehouse's table names, read from its row as the posting reads them.
    names.prepare(QStringLiteral("SELECT * FROM Agencias WHERE NUMERO = ?"));
    const auto readNames = [&](const QString &warehouse) {
        names.addBindValue(warehouse);
        names.exec();
        if (names.next())
            for (int i = 0; i < names.record().count(); ++i) benchmark::DoNotOptimize(names.value(i));
        names.finish();
    };
    strict.prepare(QStringLiteral("SELECT 1 FROM ARTICULOS WHERE CODIGO = ? AND COALESCE(NEGATIVOS, 0) = 0 LIMIT 1"));
    saldo.prepare(QStringLiteral("SELECT ENTRADAS, SALIDAS, SALDO FROM qrSal01 WHERE CODIGO = ? LIMIT 1"));
    sys.prepare(QStringLiteral("SELECT TRASLADOS_SALIDA, TRASLADOS_ENTRADA FROM SYSDATA"));
    const QString headCols = QStringLiteral("(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CONTCRED, TIPOTRAN) "
                                            "VALUES(?, ?, ?, ?, '**', 1, ?)");
    const QString lineCols = QStringLiteral("(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CODIGO, ARTICULO, CANTIDAD, "
                                            "TIPOTRAN) VALUES(?, ?, ?, ?, '**', ?, ?, ?, ?)");
    outHead.prepare(QStringLiteral("INSERT INTO MOV01A") + headCols);
    inHead.prepare(QStringLiteral("INSERT INTO MOV02A") + headCols);
    outLine.prepare(QStringLiteral("INSERT INTO MOV01B") + lineCols);
    inLine.prepare(QStringLiteral("INSERT INTO MOV02B") + lineCols);
    bool refused = false;
    bench::Compare(
        state,
        [&] {
            const transfers::PostingResult r = transfers::PostTransfer(mainDb(), n);
            refused |= r.outcome != transfers::PostingResult::Outcome::Posted;
        },
        [&] {
            const QDateTime now = Clock::now();
            QSqlQuery(h).exec(lite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
            mark.addBindValue(n);
            mark.exec();
            head.addBindValue(n);
            head.exec();
            head.next();
            const QString from = head.value(0).toString(), to = head.value(1).toString();
            hold.addBindValue(from);
            hold.exec();
            // Each warehouse's open month held, as the posting holds them.
            monthHold(from);
            monthHold(to);
            lines.addBindValue(n);
            lines.exec();
            QList<QVariantList> rows;
            while (lines.next()) rows.append({lines.value(1), lines.value(2), lines.value(4)});
            readNames(from);
            for (const QVariantList &r : rows) {
                strict.addBindValue(r[0]);
                strict.exec();
                if (!strict.next()) continue;
                saldo.addBindValue(r[0]);
                saldo.exec();
                if (saldo.next())
                    for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(saldo.value(i));
            }
            readNames(to);
            sys.exec();
            sys.next();
            const QString out = sys.value(0).toString(), in = sys.value(1).toString();
            const QString outId = out.trimmed() + QStringLiteral("-") + QString::number(n);
            const QString inId = in.trimmed() + QStringLiteral("-") + QString::number(n);
            for (const QVariant &v :
                 {QVariant(outId), QVariant(out), QVariant(n), stamp(now), QVariant(QStringLiteral("A"))})
                outHead.addBindValue(v);
            outHead.exec();
            for (const QVariant &v :
                 {QVariant(inId), QVariant(in), QVariant(n), stamp(now), QVariant(QStringLiteral("C"))})
                inHead.addBindValue(v);
            inHead.exec();
            for (const QVariantList &r : rows) {
                for (const QVariant &v : {QVariant(outId), QVariant(out), QVariant(n), stamp(now), r[0], r[1],
                                          money(r[2]), QVariant(QStringLiteral("A"))})
                    outLine.addBindValue(v);
                outLine.exec();
                for (const QVariant &v : {QVariant(inId), QVariant(in), QVariant(n), stamp(now), r[0], r[1],
                                          money(r[2]), QVariant(QStringLiteral("C"))})
                    inLine.addBindValue(v);
                inLine.exec();
            }
            QSqlQuery(h).exec(QStringLiteral("COMMIT"));
        },
        [&] { undo(n); }, [&] { undo(n); });
    undo(n);  // no posting is left behind for the next run
    if (refused) state.SkipWithError("refused");
    state.counters["lines"] = double(state.range(0));
}
BENCHMARK(BM_PostTransfer)->Apply(bench::PostingSizes);

}  // namespace
