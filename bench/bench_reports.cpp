// Report engine: laying out a grouped report of 10,000 rows and a flat one of
// 100,000 rows, and exporting them to a spreadsheet and a PDF.
#include "platform/printing/render.h"
#include "platform/reports/engine.h"
#include "platform/reports/xlsx.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tv;
using namespace tv::reports;

namespace {
Layout benchLayout(bool grouped)
{
    Layout l;
    l.name = QStringLiteral("arBench");
    l.title = QStringLiteral("Movimientos");
    l.orientation = QPageLayout::Landscape;
    l.margins = Margins::all(720);
    Section &rh = l.add(reportHeader(QStringLiteral("ReportHeader"), 800));
    rh.add(label(QStringLiteral("NomCorp"), {0, 0, 9000, 340}, QStringLiteral("DISTRIBUIDORA"))).size(14).bold();
    Section &ph = l.add(pageHeader(QStringLiteral("PageHeader"), 400));
    const char *heads[] = {"FECHA", "NUMERO", "CLIENTE", "V/BRUTA", "IMPUESTO", "V/NETA"};
    for (int i = 0; i < 6; ++i)
        ph.add(label(QStringLiteral("h%1").arg(i), {i * 2200, 0, 2100, 300}, QString::fromLatin1(heads[i]))).bold();
    if (grouped) {
        l.add(groupHeader(QStringLiteral("ghFecha"), 300, {QStringLiteral("FECHA")}))
            .add(field(QStringLiteral("gFecha"), {0, 0, 3000, 300}, QStringLiteral("FECHA"), QStringLiteral("dd-MMM-yyyy")));
        Section &gf = l.add(groupFooter(QStringLiteral("gfFecha"), 300));
        for (int i = 3; i < 6; ++i)
            gf.add(field(QStringLiteral("s%1").arg(i), {i * 2200, 0, 2100, 300}, QString::fromLatin1(heads[i]).remove(u'/'),
                         QStringLiteral("#,##0.00"))).sum().right();
    }
    Section &d = l.add(detail(QStringLiteral("Detail"), 260));
    d.add(shape(QStringLiteral("shBack"), {0, 0, 13200, 260}, QColor(192, 192, 192)));
    d.add(field(QStringLiteral("tFecha"), {0, 0, 2100, 260}, QStringLiteral("FECHA"), QStringLiteral("dd-mmm-yy")));
    d.add(field(QStringLiteral("tNumero"), {2200, 0, 2100, 260}, QStringLiteral("NUMERO")));
    d.add(field(QStringLiteral("tCliente"), {4400, 0, 2100, 260}, QStringLiteral("CLIENTE")));
    for (int i = 3; i < 6; ++i)
        d.add(field(QStringLiteral("t%1").arg(i), {i * 2200, 0, 2100, 260}, QString::fromLatin1(heads[i]).remove(u'/'),
                    QStringLiteral("#,##0.00"))).right();
    Section &pf = l.add(pageFooter(QStringLiteral("PageFooter"), 400));
    pf.add(label(QStringLiteral("lPagina"), {0, 0, 4000, 300}, QStringLiteral("PAGINA %p DE %P")));
    Section &rf = l.add(reportFooter(QStringLiteral("ReportFooter"), 300));
    for (int i = 3; i < 6; ++i)
        rf.add(field(QStringLiteral("f%1").arg(i), {i * 2200, 0, 2100, 300}, QString::fromLatin1(heads[i]).remove(u'/'),
                     QStringLiteral("#,##0.00"))).sum().right();
    return l;
}

// Rows as the database hands them: dates as ISO text, amounts as numbers.
std::shared_ptr<DataSet> benchRows(int count, int perGroup)
{
    RowSet rs({QStringLiteral("FECHA"), QStringLiteral("NUMERO"), QStringLiteral("CLIENTE"), QStringLiteral("VBRUTA"),
               QStringLiteral("IMPUESTO"), QStringLiteral("VNETA")});
    rs.reserve(count);
    const QDate start(2026, 1, 1);
    for (int i = 0; i < count; ++i) {
        const double gross = 100 + (i % 997) * 1.37;
        rs.addRow({start.addDays(i / perGroup).toString(Qt::ISODate), i + 1, QStringLiteral("%1").arg(i % 500, 5, 10, QLatin1Char('0')),
                   gross, gross * 0.12, gross * 1.12});
    }
    return flatData(std::move(rs));
}

void layoutOnly(benchmark::State &state, bool grouped)
{
    const auto data = benchRows(int(state.range(0)), 100);
    Layout l = benchLayout(grouped);
    int pages = 0;
    for (auto _ : state) {
        const auto out = layoutReport(l, data.get(), nullptr, QDateTime::currentDateTime());
        pages = out->pageCount();
        benchmark::DoNotOptimize(out);
    }
    state.counters["pages"] = pages;
}

void layoutAndSpreadsheet(benchmark::State &state, bool grouped)
{
    const auto data = benchRows(int(state.range(0)), 100);
    Layout l = benchLayout(grouped);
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
    Layout l = benchLayout(true);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("reporte.pdf"));
    for (auto _ : state) {
        const auto out = layoutReport(l, data.get(), nullptr, QDateTime::currentDateTime());
        if (!print::writePdf(out->document, file)) state.SkipWithError("pdf not written");
    }
}
} // namespace

static void BM_ReportLayoutGrouped(benchmark::State &s) { layoutOnly(s, true); }
static void BM_ReportLayoutFlat(benchmark::State &s) { layoutOnly(s, false); }
static void BM_ReportSpreadsheetGrouped(benchmark::State &s) { layoutAndSpreadsheet(s, true); }
static void BM_ReportSpreadsheetFlat(benchmark::State &s) { layoutAndSpreadsheet(s, false); }
static void BM_ReportPdfGrouped(benchmark::State &s) { layoutAndPdf(s); }

BENCHMARK(BM_ReportLayoutGrouped)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportLayoutFlat)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportSpreadsheetGrouped)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportSpreadsheetFlat)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportPdfGrouped)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
