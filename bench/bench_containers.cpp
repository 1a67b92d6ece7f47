// A container return note of 10, 100 or 1000 rows saved (number under the lock, the note's
// rows, each voucher line raised while enough is still out, in one
// transaction) and printed on the page model, beside the same statements run
// straight on the driver, each prepared once, and the same pages composed
// straight on the page model. The goal is at most 3 times that raw cost, on
// both engines.
#include "bench/largedata.h"
#include "bench/samework.h"
#include "dispatch/containers/voucherprint.h"
#include "platform/format/format.h"
#include "platform/printing/spooler.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

// The voucher has this many lines and a benchmark argument takes the first so many of them, so an
// argument above 1000 would still measure 1000 rows.
constexpr int kRows = 1000;
constexpr int kIterations = 15;

// Voucher 990001 of 1000 lines with plenty still out, for client "BENCH".
QList<containers::ReturnedLine> prepareVoucher()
{
    const db::Database &db = mainDb();
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM VALES_DEV WHERE CLIENTE = 'BENCH'"));
    db.exec(QStringLiteral("DELETE FROM VALES_DET WHERE NUMERO = 990001"));
    db.exec(QStringLiteral("DELETE FROM VALES_ENC WHERE NUMERO = 990001"));
    db.exec(QStringLiteral("INSERT INTO VALES_ENC(NUMERO, CLIENTE, ESTADO) VALUES(990001, 'BENCH', 'I')"));
    // Each line starts with 100,000 out, and the raw side takes back 1 per run, so the "enough
    // still out" condition holds through all the iterations.
    db::Query l(db, QStringLiteral("INSERT INTO VALES_DET(NUMERO, CODIGO, CANTIDAD, PRECIO, TOTAL, DEVUELTOS) "
                                   "VALUES(990001, ?, 100000, 1, 100000, 0)"));
    for (int i = 0; i < kRows; ++i) l.add(QString(QStringLiteral("ENV") + QString::number(i))).exec();
    tx.commit();
    QList<containers::ReturnedLine> lines;
    // The IDs are given by the database on insert, so they are read back here; the saved returns
    // find their voucher lines by them. Ordering by ID makes the shorter runs use the same leading
    // lines each time.
    db::Query q(db, QStringLiteral("SELECT ID, CODIGO FROM VALES_DET WHERE NUMERO = 990001 ORDER BY ID"));
    q.exec();
    while (q.next())
        lines.append({q.integer(QStringLiteral("ID")), 990001, QString(), q.text(QStringLiteral("CODIGO")),
                      QStringLiteral("ENVASE"), Money(1)});
    return lines;
}

// The note's pages straight on the page model: its heading on every page,
// then 18 rows a page, the total and the signature lines.
void printNoteDirectly(int numero, const QList<containers::ReturnedLine> &lines)
{
    bench::DirectPages pages(QStringLiteral("NOTA DE ENVASES"), {QStringLiteral("Draft 20cpi"), 8});
    const auto heading = [&] {
        pages.newPage();
        pages.text(1, 0.5, containers::ReturnNoteCompanyLine());
        pages.text(1, 0.9, QStringLiteral("     NOTA DE RECEPCION DE ENVASES"));
        pages.text(1, 1.4, QStringLiteral("             NUMERO: ") + QString::number(numero));
        pages.text(1, 2, QStringLiteral("FECHA    : ") + fmt::FormatDate(QDate(2026, 3, 16)));
        pages.text(1, 2.4, QStringLiteral("CLIENTE  : [BENCH] []"));
        pages.text(1, 3, QStringLiteral("LOS ENVASES DEVUELTOS FUERON APLICADOS A LAS SIGUIENTES TRANSACCIONES:"));
        for (const auto &[x, title] : {std::pair{1.0, "VALE"}, std::pair{3.0, "FACTURA"}, std::pair{5.0, "CODIGO"},
                                       std::pair{8.0, "DECRIPCION"}, std::pair{13.0, "CANTIDAD"}})
            pages.text(x, 3.5, QString::fromLatin1(title));
        pages.text(1, 3.7, QString(134, u'-'));
    };
    double y = 4, total = 0;
    // Starting as if a page were full makes the first row open page one through the same branch as
    // later pages. At 18 rows a page, 10 rows take 1 page, 100 take 6 and 1000 take 56, the last
    // holding 10 rows.
    int onPage = containers::kReturnRowsPerPage;
    for (const containers::ReturnedLine &l : lines) {
        if (onPage == containers::kReturnRowsPerPage) {
            heading();
            y = 4;
            onPage = 0;
        }
        pages.text(1, y, QString::number(l.vale));
        pages.text(3, y, l.factura);
        pages.text(5, y, l.codigo);
        pages.text(8, y, l.descripcion);
        // Fifteen significant digits in the 'g' format print a whole quantity without decimals, so
        // 1 comes out as "1".
        pages.text(13, y, QString::number(l.cantidad.toDouble(), 'g', 15));
        total += l.cantidad.toDouble();
        y += 0.38;
        ++onPage;
    }
    // y already stands one step below the last row. With 10 rows on the last page it is 4 + 10 ×
    // 0.38 = 7.8, which puts the total at 8.2 and the signature lines at 9.1 and 10.
    pages.text(1, y, QString(134, u'-'));
    pages.text(11, y + 0.4, QStringLiteral("TOTAL ENVASES: "));
    pages.text(13, y + 0.4, QString::number(total, 'g', 15));
    pages.text(1, y + 1.3, QStringLiteral("NOMBRE DE PERSONA QUE RECIBE:") + QString(51, u'_'));
    pages.text(1, y + 2.2, QStringLiteral("PUESTO:") + QString(51, u'_'));
    pages.send();
    // Both sides empty the spooler after each note, so pages don't pile up from one run to the
    // next.
    print::Spooler::clear();
}

void BM_ContainerReturnNote(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!bench::LargeDataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    const QList<containers::ReturnedLine> lines = prepareVoucher().mid(0, qsizetype(state.range(0)));
    // Started only after the early return above, so each start is matched by the stopCapture at
    // the end. It covers both sides of the comparison.
    print::Spooler::startCapture();
    const bench::PostedRows posted(mainDb(), {{QStringLiteral("VALES_DEV"), QStringLiteral("ID")}});
    QSqlDatabase h = mainDb().handle();
    QSqlQuery next(h), row(h), raise(h);
    // COALESCE makes the first number 1 when the table is empty. The statement runs inside the
    // transaction that inserts the rows.
    next.prepare(QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM VALES_DEV"));
    row.prepare(
        QStringLiteral("INSERT INTO VALES_DEV(NUMERO, FECHA, CODIGO, CANTIDAD, CLIENTE) VALUES(?, ?, ?, ?, ?)"));
    // The quantity is bound twice, once to add and once to test. With 100,000 out and none
    // returned a return of 1 passes; once all are returned the update would match no row.
    raise.prepare(QStringLiteral("UPDATE VALES_DET SET DEVUELTOS = DEVUELTOS + ? WHERE ID = ? AND CANTIDAD - "
                                 "DEVUELTOS >= ?"));
    bench::Compare(
        state,
        [&] {
            containers::ReturnNote note;
            // The note is printed with the number and date that the save hands back, so saving has
            // to come first.
            const containers::SavedReturn saved =
                containers::SaveContainerReturn(mainDb(), QStringLiteral("BENCH"), lines);
            note.numero = saved.numero;
            note.fecha = saved.fecha;
            note.cliente = QStringLiteral("BENCH");
            note.lines = lines;
            containers::PrintContainerReturnNote(note, QString());
            print::Spooler::clear();
        },
        [&] {
            h.transaction();
            next.exec();
            // The query stands before its first row after exec, so it must be moved on before the
            // number can be read.
            next.next();
            const int numero = next.value(0).toInt();
            for (const containers::ReturnedLine &l : lines) {
                // For each line the return row goes in first, then its voucher line is raised. The
                // quantity 1 matches the Money(1) that prepareVoucher gives each line, so both
                // sides return the same amounts.
                row.addBindValue(numero);
                row.addBindValue(QStringLiteral("2026-03-16 10:30:00"));
                row.addBindValue(l.codigo);
                row.addBindValue(1);
                row.addBindValue(QStringLiteral("BENCH"));
                row.exec();
                raise.addBindValue(1);
                raise.addBindValue(l.id);
                raise.addBindValue(1);
                raise.exec();
            }
            h.commit();
            // Printing comes after the commit, so the transaction is not held open while the pages
            // are composed.
            printNoteDirectly(numero, lines);
        });
    print::Spooler::stopCapture();
}
BENCHMARK(BM_ContainerReturnNote)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tv::bench::Times(kIterations));

}  // namespace
