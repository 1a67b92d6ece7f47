// The first page of the three longest reports of a generated home, as the
// clerk meets it: from the window's "Imprimir" to page 1 laid out and its
// preview shown (the benchmark's time), then the rest laid out from the
// event loop to the last page (total_ms) and the process's peak memory over
// the whole run (peak_mb, against the resident memory before it, base_mb).
//  - MovTipo: frmMovTip in detail, the most used transaction type of agency
//    01 over all its dates;
//  - Valuation: frmInv, every article the balance view holds;
//  - Aging: frmCXC_Antiguedad over every client; worktable_ms is the filling
//    of its work tables and the opening of their rows alone (the clients
//    read, the documents' statement started; measured apart, once, after
//    the report), so the first page after the work table is the time less
//    that.
// The goal is page 1 within 1 s (after the work table for the aging) and a
// peak of at most 150 MB whatever the report's length. TRALVIO_BENCH_HOME
// names the home (made by tralvio_datagen); without it one is generated.
#include "bench/benchhome.h"
#include "bench/largedata.h"
#include "core/reportenv.h"
#include "core/reportwindow.h"
#include "core/schema/agency.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/reports/preview.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "reports/inventory/inventario_window.h"
#include "reports/inventory/movtipo_window.h"
#include "reports/receivables/aging.h"
#include "reports/receivables/aging_window.h"
#include "reports/receivables/frame.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::ctx;
using core::mainDb;
namespace ir = tv::inventory_reports;
namespace rr = tv::receivables_reports;

// The home made the program's, with a user and no box waiting for a click
// (the benchmark's AsFound puts back what was there).
bool home()
{
    static const bench::Home *const h = [] {
        core::DatagenSizes sizes;
        sizes.articles = 20000;
        sizes.clients = 5000;
        sizes.movementLines = 100000;
        sizes.receivableDocuments = 20000;
        return bench::OpenBenchHome(sizes);
    }();
    if (!h || !h->use()) return false;
    ctx().SessionUserCode = QStringLiteral("bench");
    ui::Messages::startRecording();
    return true;
}

// Clicks "Imprimir" of `window` and measures the report it shows: the time
// to its first page (the iteration's), then to its last, and the peak memory.
template <class W>
void Measure(benchmark::State &state, W &window, const std::function<reports::Report *()> &report)
{
    double firstMs = 0, totalMs = 0, peak = 0, base = 0, stored = 0;
    int pages = 0;
    for (auto _ : state) {
        base = bench::PeakMemoryMB();
        bench::ResetPeakMemory();
        QElapsedTimer t;
        t.start();
        window.btImprimir->click();
        QPointer<reports::Report> r = report();
        if (!r || !r->preview() || r->preview()->pageCount() == 0) {
            state.SkipWithError("the report did not show");
            return;
        }
        const double first = double(t.nsecsElapsed()) / 1e9;
        while (r && r->isLayingOut()) QCoreApplication::processEvents();
        totalMs = double(t.nsecsElapsed()) / 1e6;
        peak = bench::PeakMemoryMB();
        pages = r ? r->preview()->pageCount() : 0;
        stored = r && r->preview()->output() ? double(r->preview()->output()->storedBytes()) / (1024.0 * 1024.0) : 0;
        firstMs = first * 1e3;
        state.SetIterationTime(first);
        if (r) r->preview()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    state.counters["first_ms"] = firstMs;
    state.counters["total_ms"] = totalMs;
    state.counters["pages"] = pages;
    state.counters["peak_mb"] = peak;
    state.counters["base_mb"] = base;
    state.counters["pages_mb"] = stored;
}

void BM_FirstPageMovTipo(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!home()) {
        state.SkipWithError("home not available");
        return;
    }
    const db::Database &db = mainDb();
    const QString headers = db::checkedIdentifier(core::ReadAgencyTableNames(db, QStringLiteral("01")).tMov01a);
    db::Query q(db, QStringLiteral("SELECT TRANSACCION, MIN(FECHA) AS D1, MAX(FECHA) AS D2, COUNT(*) AS N FROM ")
                        + headers + QStringLiteral(" GROUP BY TRANSACCION ORDER BY 4 DESC"));
    q.exec();
    if (!q.next()) {
        state.SkipWithError("no movement headers");
        return;
    }
    const QString type = q.trimmed(QStringLiteral("TRANSACCION"));
    const QDate from = q.dateTime(QStringLiteral("D1")).date(), to = q.dateTime(QStringLiteral("D2")).date();
    ir::frmMovTip w;
    for (int i = 0; i < w.cTipos->count(); ++i)
        if (w.cTipos->itemText(i).left(3).trimmed() == type) w.cTipos->setCurrentIndex(i);
    w.mDel->setDate(from);
    w.mAl->setDate(to);
    w.opDeta->setChecked(true);
    Measure(state, w, [&w] { return w.report(); });
    state.counters["documents"] = q.value(3).toDouble();
}
BENCHMARK(BM_FirstPageMovTipo)->Name("FirstPage/MovTipo")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstPageValuation(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!home()) {
        state.SkipWithError("home not available");
        return;
    }
    ir::frmInv w;
    w.show();
    Measure(state, w, [&w] { return w.report(); });
    w.close();
}
BENCHMARK(BM_FirstPageValuation)->Name("FirstPage/Valuation")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstPageAging(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!home()) {
        state.SkipWithError("home not available");
        return;
    }
    rr::frmCXC_Antiguedad w;
    w.show();  // its criteria: every client, today
    const db::Database &db = mainDb();
    const QString currency =
        db.scalar(QStringLiteral("SELECT MIN(MONEDA) FROM CXC_TRANSACCIONES WHERE CODIGO = 'RC'")).toString().trimmed();
    for (int i = 0; i < w.tMoneda->count(); ++i)
        if (core::CurrencyOfEntry(w.tMoneda->itemText(i)) == currency) w.tMoneda->setCurrentIndex(i);
    Measure(state, w, [&w] { return w.report(); });
    // The work tables alone: filled, opened, deleted (after the report, so
    // that its peak is its own).
    rr::AgingCriteria c;
    c.fecha = Clock::today();
    c.clienteInicial = w.cInicial->text();
    c.clienteFinal = w.cFinal->text();
    c.moneda = rr::ChosenCurrency(w.tMoneda);
    QElapsedTimer t;
    t.start();
    rr::kavAntiguedad(db, c, QStringLiteral("BENCHFP"));
    core::DEMain().setShape(QStringLiteral("Ant01a"), rr::AgingShape(QStringLiteral("BENCHFP")));
    core::DEMain().run(QStringLiteral("Ant01a"));
    const double fill = double(t.nsecsElapsed()) / 1e6;
    core::DEMain().close(QStringLiteral("Ant01a"));
    rr::DeleteRunRows(db, QStringLiteral("BENCHFP"), rr::AgingWorkTables());
    state.counters["worktable_ms"] = fill;
    w.close();
}
BENCHMARK(BM_FirstPageAging)->Name("FirstPage/Aging")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
