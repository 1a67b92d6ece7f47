// Reports at scale, on the large data set's movement lines (a million rows
// over the agencies' line tables): laying out a flat report, laying it out and
// exporting the workbook, laying out 100,000 rows and writing the PDF. Each
// prints beside it the same rows handled directly (read and dropped; written
// straight to libxlsxwriter; drawn straight on a QPdfWriter), the ratio, and
// the peak memory of each side (run one benchmark per process for it).
#include "bench/benchhome.h"
#include "bench/benchlayout.h"
#include "platform/format/format.h"
#include "platform/printing/fonts.h"
#include "platform/printing/render.h"
#include "platform/reports/engine.h"
#include "platform/reports/xlsx.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <functional>
#include <xlsxwriter.h>

using namespace tv;
using namespace tv::reports;

namespace {

// The movement lines of every agency, as the layout's columns.
QString movementLines(qint64 limit)
{
    db::Query a(core::mainDb(), QStringLiteral("SELECT tMov01b AS T FROM Agencias ORDER BY NUMERO"));
    a.exec();
    QStringList parts;
    while (a.next())
        parts << QStringLiteral("SELECT FECHA, NUMERO, CLIENTE, VALOR AS VBRUTA, IVA AS IMPUESTO, TOTAL AS VNETA FROM ")
                     + db::checkedIdentifier(a.text(QStringLiteral("T")));
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT ") + QString::number(limit);
}

// The rows read straight from the database, every value taken and dropped.
template <class Row>
qint64 readDirectly(const QString &sql, Row row)
{
    QSqlQuery q(core::mainDb().handle());
    q.setForwardOnly(true);
    q.exec(sql);
    qint64 n = 0;
    QVariant v[6];
    while (q.next()) {
        for (int i = 0; i < 6; ++i) v[i] = q.value(i);
        row(v);
        ++n;
    }
    return n;
}

const QDateTime kNow(QDate(2026, 3, 16), QTime(10, 30));

// Our formats for the direct workbook.
struct DirectFormats {
    lxw_format *date, *amount, *bold;
    explicit DirectFormats(lxw_workbook *wb)
        : date(workbook_add_format(wb)), amount(workbook_add_format(wb)), bold(workbook_add_format(wb))
    {
        format_set_num_format(date, "[$-100A]dd-mmm-yy");
        format_set_num_format(amount, "#,##0.00");
        format_set_bold(bold);
    }
};

void writeWorkbookDirectly(const QString &sql, const QString &file, bool constantMemory)
{
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *wb = workbook_new_opt(file.toLocal8Bit().constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Movimientos");
    const DirectFormats f(wb);
    const char *heads[] = {"FECHA", "NUMERO", "CLIENTE", "V/BRUTA", "IMPUESTO", "V/NETA"};
    for (int c = 0; c < 6; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), heads[c], f.bold);
    lxw_row_t r = 1;
    readDirectly(sql, [&](const QVariant *v) {
        QDate day;
        QTime time;
        if (fmt::DateFromVariant(v[0], day, time)) {
            lxw_datetime d{day.year(), day.month(), day.day(), time.hour(), time.minute(), double(time.second())};
            worksheet_write_datetime(ws, r, 0, &d, f.date);
        }
        worksheet_write_string(ws, r, 1, v[1].toString().toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 2, v[2].toString().toUtf8().constData(), nullptr);
        for (int c = 3; c < 6; ++c)
            worksheet_write_number(ws, r, lxw_col_t(c), Money::fromVariant(v[c]).toDouble(), f.amount);
        ++r;
    });
    workbook_close(wb);
}

// The rows drawn by hand: page header, a grey band per row, six texts.
void writePdfDirectly(const QString &sql, const QString &file)
{
    QPdfWriter w(file);
    w.setResolution(1200);
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()));
    QPainter p(&w);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const double px = 1200 / 1440.0;  // twips to device pixels
    const QFont font = print::resolveFont(print::Font());
    p.setFont(font);
    const double rowH = 260 * px, bottom = (12240 - 720 - 400) * px;
    const char *heads[] = {"FECHA", "NUMERO", "CLIENTE", "V/BRUTA", "IMPUESTO", "V/NETA"};
    double y = bottom;
    bool first = true;
    readDirectly(sql, [&](const QVariant *v) {
        if (y + rowH > bottom) {
            if (!first) w.newPage();
            first = false;
            y = 720 * px;
            for (int c = 0; c < 6; ++c)
                p.drawText(QRectF((720 + c * 2200) * px, y, 2100 * px, 300 * px), Qt::AlignLeft | Qt::AlignTop,
                           QString::fromLatin1(heads[c]));
            y += 400 * px;
        }
        p.fillRect(QRectF(720 * px, y, 13200 * px, rowH), QColor(192, 192, 192));
        const QString texts[6] = {fmt::FormatValue(v[0], QStringLiteral("dd-mmm-yy")),
                                  v[1].toString(),
                                  v[2].toString(),
                                  fmt::FormatValue(v[3], QStringLiteral("#,##0.00")),
                                  fmt::FormatValue(v[4], QStringLiteral("#,##0.00")),
                                  fmt::FormatValue(v[5], QStringLiteral("#,##0.00"))};
        for (int c = 0; c < 6; ++c)
            p.drawText(QRectF((720 + c * 2200) * px, y, 2100 * px, rowH),
                       (c >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, texts[c]);
        y += rowH;
    });
    p.end();
}

// Lays the movement lines out and hands the pages to `write` (when given, with
// a file to write); beside it `direct` does the same work straight from the
// rows. Reports the pages and the bytes they are kept in (the peak memory of
// each side comes with the comparison).
void laidOut(benchmark::State &state, const QString &suffix,
             const std::function<bool(const Output &, const QString &)> &write,
             const std::function<void(const QString &, const QString &)> &direct)
{
    const bench::AsFound asFound;
    if (!bench::OpenHome(state)) return;
    const QString sql = movementLines(state.range(0));
    Layout l = bench::benchLayout(false);
    QTemporaryDir dir;
    const QString ours = QDir(dir.path()).filePath(QStringLiteral("reporte.") + suffix);
    const QString theirs = QDir(dir.path()).filePath(QStringLiteral("directo.") + suffix);
    double kept = 0;
    int pages = 0;
    bench::Compare(
        state,
        [&] {
            auto data = streamedData(core::mainDb(), sql);
            auto out = layoutReport(l, data.get(), nullptr, kNow);
            if (write && !write(*out, ours)) state.SkipWithError("file not written");
            pages = out->pageCount();
            kept = double(out->storedBytes()) / 1e6;
        },
        [&] { direct(sql, theirs); });
    state.counters["rows"] = double(state.range(0));
    state.counters["pages"] = pages;
    state.counters["kept_MB"] = kept;
}

void BM_FlatLayout(benchmark::State &state)
{
    laidOut(state, {}, {}, [](const QString &sql, const QString &) { readDirectly(sql, [](const QVariant *) {}); });
}

// The second argument chooses the direct workbook: 1 libxlsxwriter's
// constant-memory mode (rows written out as they come, as ours does: the
// reference for the time), 0 its default (every cell held until the end),
// kept only as a reference for the memory (baseline_peak_MB).
void BM_FlatLayoutAndWorkbook(benchmark::State &state)
{
    const bool constantMemory = state.range(1) != 0;
    laidOut(
        state, QStringLiteral("xlsx"),
        [](const Output &o, const QString &f) { return writeSpreadsheet(o, f, o.title()); },
        [constantMemory](const QString &sql, const QString &f) { writeWorkbookDirectly(sql, f, constantMemory); });
}

void BM_LayoutAndPdf(benchmark::State &state)
{
    laidOut(
        state, QStringLiteral("pdf"), [](const Output &o, const QString &f) { return print::writePdf(o.pages(), f); },
        writePdfDirectly);
}
}  // namespace

BENCHMARK(BM_FlatLayout)
    ->Arg(tv::bench::Size(100000))
    ->Arg(tv::bench::Size(1000000))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatLayoutAndWorkbook)
    ->Args({tv::bench::Size(100000), 1})
    ->Args({tv::bench::Size(1000000), 1})
    ->Args({tv::bench::Size(1000000), 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndPdf)->Arg(tv::bench::Size(100000))->Iterations(1)->Unit(benchmark::kMillisecond);
