// The monthly close of agency 01 over the large data set's million movement
// lines: the month before the latest line's is closed (its lines found by
// line, header or date, the costs averaged, the stock archived and carried
// over) in one transaction. Beside it the floor of the same work straight on
// the driver: one grouped read of the month's lines by their period key and
// the statements over the whole stock table. Each run is rolled back (not
// timed), so every run closes the same month; the goal is 5 s or less.
#include "bench/largedata.h"
#include "closing/period/period.h"
#include "core/agencychoice.h"
#include "core/workcontext.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

// The month to close: the one before the month of the latest line.
QDate monthToClose()
{
    static const QDate month = [] {
        if (!bench::LargeDataSet()) return QDate();
        const QDateTime last = db::parseDateTime(mainDb().scalar(QStringLiteral("SELECT MAX(FECHA) FROM MOV01B")));
        return last.isValid() ? QDate(last.date().year(), last.date().month(), 1).addMonths(-1) : QDate();
    }();
    return month;
}

// Opens `month` on agency 01's row inside the caller's transaction.
void openMonth(const QDate &month)
{
    db::Query q(mainDb(), QStringLiteral("UPDATE Agencias SET Mes = :m, Ano = :a, MesCon = :k WHERE NUMERO = '01'"));
    q.bind(QStringLiteral(":m"), month.month())
        .bind(QStringLiteral(":a"), month.year())
        .bind(QStringLiteral(":k"), QString::number(month.month()) + QString::number(month.year()))
        .exec();
}

void BM_CloseMonth(benchmark::State &state)
{
    const QDate month = monthToClose();
    if (!month.isValid()) {
        state.SkipWithError("large data set not available");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        {
            db::Transaction undo(mainDb());  // never committed: the close's own scope nests in it
            openMonth(month);
            core::LoadAgency(core::ctx(), mainDb(), QStringLiteral("01"));
            state.ResumeTiming();
            closing::CloseMonth(mainDb(), core::ctx());
            state.PauseTiming();
        }
        core::LoadAgency(core::ctx(), mainDb(), QStringLiteral("01"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloseMonth)->Unit(benchmark::kMillisecond);

void BM_CloseMonthRaw(benchmark::State &state)
{
    const QDate month = monthToClose();
    if (!month.isValid()) {
        state.SkipWithError("large data set not available");
        return;
    }
    QSqlDatabase h = mainDb().handle();
    const bool lite = mainDb().isSQLite();
    const QString key = QString::number(month.month()) + QString::number(month.year());
    const QStringList statements = {
        QStringLiteral("UPDATE EART01 SET ENTRADAS = 0, ENTRADASQ = 0, SALIDAS = 0, SALIDASQ = 0, SALDO = 0, "
                       "SALDOQ = 0"),
        QStringLiteral("UPDATE EART01 SET ENTRADAS = ENTRADAS + M.Q, ENTRADASQ = ENTRADASQ + M.V, "
                       "SALIDAS = SALIDAS + M.S, SALIDASQ = SALIDASQ + M.W FROM (SELECT CODIGO, "
                       "SUM(CASE WHEN TIPOTRAN = 'C' THEN CANTIDAD ELSE 0 END) AS Q, "
                       "SUM(CASE WHEN TIPOTRAN = 'C' THEN PRECIO * CANTIDAD ELSE 0 END) AS V, "
                       "SUM(CASE WHEN TIPOTRAN = 'A' THEN CANTIDAD ELSE 0 END) AS S, "
                       "SUM(CASE WHEN TIPOTRAN = 'A' THEN COSTO ELSE 0 END) AS W "
                       "FROM MOV01B WHERE MESCON = '%1' GROUP BY CODIGO) M WHERE EART01.CODIGO = M.CODIGO")
            .arg(key),
        QStringLiteral("UPDATE ARTICULOS SET PRECOSTO = C.COSTO, PRECOSDOL = C.COSTO / 7.8 FROM (SELECT CODIGO, "
                       "(SALDOANTERIORQ + ENTRADASQ) * 1.0 / (SALDOANTERIOR + ENTRADAS) AS COSTO FROM EART01 "
                       "WHERE SALDOANTERIOR + ENTRADAS > 0) C WHERE ARTICULOS.CODIGO = C.CODIGO"),
        QStringLiteral("UPDATE EART01 SET SALDO = SALDOANTERIOR + (ENTRADAS - SALIDAS), "
                       "SALDOQ = SALDOANTERIORQ + (ENTRADASQ - SALIDASQ)"),
        QStringLiteral("INSERT INTO Cierre01 (CODIGO, MESCON, PRIORIDAD, SALDOANTERIOR, SALDOANTERIORQ, ENTRADAS, "
                       "ENTRADASQ, SALIDAS, SALIDASQ, SALDO, SALDOQ) SELECT CODIGO, '%1', 1, SALDOANTERIOR, "
                       "SALDOANTERIORQ, ENTRADAS, ENTRADASQ, SALIDAS, SALIDASQ, SALDO, SALDOQ FROM EART01")
            .arg(key),
        QStringLiteral("UPDATE EART01 SET SALDOANTERIOR = SALDO, SALDOANTERIORQ = SALDOQ, ENTRADAS = 0, "
                       "ENTRADASQ = 0, SALIDAS = 0, SALIDASQ = 0"),
    };
    for (auto _ : state) {
        QSqlQuery(h).exec(lite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        for (const QString &s : statements)
            if (!QSqlQuery(h).exec(s)) {
                state.SkipWithError("statement refused");
                break;
            }
        state.PauseTiming();
        QSqlQuery(h).exec(QStringLiteral("ROLLBACK"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloseMonthRaw)->Unit(benchmark::kMillisecond);

}  // namespace
