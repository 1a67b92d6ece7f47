// Report engine: laying out a grouped report of 10,000 rows and a flat one of
// 100,000 rows, and exporting them to a spreadsheet and a PDF.
#include "bench/benchlayout.h"
#include "platform/printing/render.h"
#include "platform/reports/engine.h"
#include "platform/reports/xlsx.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tv;
using namespace tv::reports;

namespace {
// Rows as the database hands them: dates as ISO text, amounts as numbers.
std::shared_ptr<DataSet> benchRows(int count, int perGroup)
{
    // The column order here is the order in which each row's values are added below, so the two
    // must change together.
    RowSet rs({QStringLiteral("FECHA"), QStringLiteral("NUMERO"), QStringLiteral("CLIENTE"), QStringLiteral("VBRUTA"),
               QStringLiteral("IMPUESTO"), QStringLiteral("VNETA")});
    rs.reserve(count);
    const QDate start(2026, 1, 1);
    for (int i = 0; i < count; ++i) {
        // Amounts run from 100 to 1464.52 and repeat every 997 rows. Row 0 has gross 100, tax 12
        // and net 112.
        const double gross = 100 + (i % 997) * 1.37;
        // Integer division moves the date on one day every perGroup rows, so perGroup must not be
        // zero. With 100, rows 0 to 99 fall on 2026-01-01 and row 100 on 2026-01-02. The client is
        // i % 500 padded to five digits: row 7 gives "00007", row 500 "00000" again.
        rs.addRow({start.addDays(i / perGroup).toString(Qt::ISODate), i + 1,
                   QStringLiteral("%1").arg(i % 500, 5, 10, QLatin1Char('0')), gross, gross * 0.12, gross * 1.12});
    }
    return flatData(std::move(rs));
}

void layoutOnly(benchmark::State &state, bool grouped, bool fitTexts = true)
{
    // The rows are built before the loop, so making them is not timed.
    const auto data = benchRows(int(state.range(0)), 100);
    Layout l = bench::benchLayout(grouped);
    l.fitTexts = fitTexts;
    int pages = 0;
    for (auto _ : state) {
        const auto out = layoutReport(l, data.get(), nullptr, QDateTime::currentDateTime());
        pages = out->pageCount();
        // Keeps the compiler from dropping a result nobody reads. The laid-out report is also
        // destroyed at the end of each pass, inside the measured time.
        benchmark::DoNotOptimize(out);
    }
    state.counters["pages"] = pages;
}

// The layout is made anew inside the loop, so the time is layout plus writing. Set it against the
// layout-only benchmark of the same shape and row count to see what the spreadsheet itself costs.
void layoutAndSpreadsheet(benchmark::State &state, bool grouped)
{
    const auto data = benchRows(int(state.range(0)), 100);
    Layout l = bench::benchLayout(grouped);
    // The directory and the file in it are removed when dir goes out of scope. Every pass writes
    // to the same path.
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("reporte.xlsx"));
    for (auto _ : state) {
        const auto out = layoutReport(l, data.get(), nullptr, QDateTime::currentDateTime());
        if (!writeSpreadsheet(*out, file, l.title)) state.SkipWithError("spreadsheet not written");
    }
}

void layoutAndPdf(benchmark::State &state)
{
    const auto data = benchRows(int(state.range(0)), 100);
    Layout l = bench::benchLayout(true);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("reporte.pdf"));
    for (auto _ : state) {
        const auto out = layoutReport(l, data.get(), nullptr, QDateTime::currentDateTime());
        if (!print::writePdf(out->pages(), file)) state.SkipWithError("pdf not written");
    }
}
}  // namespace

static void BM_ReportLayoutGrouped(benchmark::State &s) { layoutOnly(s, true); }
static void BM_ReportLayoutFlat(benchmark::State &s) { layoutOnly(s, false); }
// The same layouts with no text fitted to its box: what the fitting costs.
static void BM_ReportLayoutGroupedUnfitted(benchmark::State &s) { layoutOnly(s, true, false); }
static void BM_ReportLayoutFlatUnfitted(benchmark::State &s) { layoutOnly(s, false, false); }
static void BM_ReportSpreadsheetGrouped(benchmark::State &s) { layoutAndSpreadsheet(s, true); }
static void BM_ReportSpreadsheetFlat(benchmark::State &s) { layoutAndSpreadsheet(s, false); }
static void BM_ReportPdfGrouped(benchmark::State &s) { layoutAndPdf(s); }

// The argument is the row count: 10,000 rows at 100 a date make 100 dates, and the flat report's
// 100,000 make 1,000.
BENCHMARK(BM_ReportLayoutGrouped)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportLayoutFlat)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportLayoutGroupedUnfitted)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportLayoutFlatUnfitted)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportSpreadsheetGrouped)->Arg(10000)->Unit(benchmark::kMillisecond);
// A single pass is fixed here, so the figure is one sample and not an average.
BENCHMARK(BM_ReportSpreadsheetFlat)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportPdfGrouped)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
