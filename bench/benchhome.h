#pragma once
// What the benchmarks share: the already generated home they run on, timing
// an operation beside its baseline, and the peak memory of an operation.
//
// TRALVIO_BENCH_HOME names a folder made by tralvio_datagen (its DATA.INI
// names the embedded database there, or a PostgreSQL server): the large data
// set of about 100,000 articles and a million movement lines.
// TRALVIO_BENCH_MILLION_HOME names one made with `--articulos 1000000
// --clientes 0 --lineas 0 --cxc 0`, for the searches over a million articles.
// A benchmark whose home is not named is skipped, with an error. Each home
// is opened once per process and made the program's for each benchmark that
// runs on it.
#include "core/agencychoice.h"
#include "core/schema/datagen.h"
#include "core/schema/demo.h"
#include "core/startup.h"
#include "core/workcontext.h"
#include "platform/printing/spooler.h"
#include "platform/ui/messages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace tv::bench {

/// True when TRALVIO_BENCH_ONCE is set: every benchmark runs once, to show it
/// still runs (the test command's check), not to measure it.
inline bool RunsOnce()
{
    static const bool once = qEnvironmentVariableIsSet("TRALVIO_BENCH_ONCE");
    return once;
}
/// A benchmark's iteration count: `n`, or one when it runs once.
inline int Times(int n) { return RunsOnce() ? 1 : n; }
/// A benchmark's size of rows or lines: `n`, or a hundredth of it above a
/// thousand when it runs once.
inline int Size(int n) { return RunsOnce() && n > 1000 ? n / 100 : n; }

/// What a benchmark may change in the process, kept as the benchmark found
/// it: made at its start, this puts back when the benchmark ends the
/// program's work context (its connection, agency, user and the values the
/// windows hand over), TRALVIO_HOME, and whether message boxes are recorded
/// and print jobs captured. So each benchmark meets the process as the one
/// before it found it, and the whole program runs in one process as each
/// benchmark runs in a process of its own.
class AsFound {
public:
    AsFound()
        : context_(core::ctx()), home_(qgetenv("TRALVIO_HOME")), hadHome_(qEnvironmentVariableIsSet("TRALVIO_HOME")),
          recording_(ui::Messages::recording()), capturing_(print::Spooler::capturing())
    {}
    ~AsFound()
    {
        core::ctx() = context_;
        if (hadHome_) qputenv("TRALVIO_HOME", home_);
        else qunsetenv("TRALVIO_HOME");
        if (ui::Messages::recording() != recording_) {
            if (recording_) ui::Messages::startRecording();
            else ui::Messages::stopRecording();
        }
        if (print::Spooler::capturing() != capturing_) {
            if (capturing_) print::Spooler::startCapture();
            else print::Spooler::stopCapture();
        }
    }
    AsFound(const AsFound &) = delete;
    AsFound &operator=(const AsFound &) = delete;

private:
    core::WorkContext context_;
    QByteArray home_;
    bool hadHome_, recording_, capturing_;
};

/// The rows a benchmark's postings add to the home, taken away when it
/// ends, so that a run leaves the home as large as it found it and the next
/// run (or benchmark) meets the same tables: for each table, the rows of its
/// condition (the benchmark's own text, `?` for `values`) whose whole-number
/// key is past the highest the condition found there when the benchmark
/// began. What the postings changed in rows already there (stock, costs,
/// balances) stays. Rows made once per process and kept for the benchmarks
/// after (a purchase or transfer to post, the order to invoice) are made
/// before it and not named to it.
class PostedRows {
public:
    struct Rows {
        QString table;
        QString key = QStringLiteral("NUMERO");
        QString condition = QStringLiteral("1 = 1");
        QVariantList values = {};
    };
    /// The agency's movement headers and lines of `condition`, by number.
    static QList<Rows> documents(const QString &condition, const QVariantList &values = {})
    {
        const core::WorkContext &c = core::ctx();
        return {{c.AgencyMovHeaderTable, QStringLiteral("NUMERO"), condition, values},
                {c.AgencyMovLineTable, QStringLiteral("NUMERO"), condition, values}};
    }
    PostedRows(const db::Database &db, const QList<Rows> &rows) : db_(db)
    {
        for (const Rows &r : rows) {
            db::Query q(db, QStringLiteral("SELECT COALESCE(MAX(") + r.key + QStringLiteral("), 0) FROM ")
                                + db::checkedIdentifier(r.table) + QStringLiteral(" WHERE ") + r.condition);
            for (const QVariant &v : r.values) q.add(v);
            q.exec();
            found_.push_back({r, q.next() ? q.value(0).toLongLong() : 0});
        }
    }
    ~PostedRows()
    {
        try {
            db::Transaction t(db_);
            for (const auto &[r, last] : found_) {
                db::Query q(db_, QStringLiteral("DELETE FROM ") + db::checkedIdentifier(r.table)
                                     + QStringLiteral(" WHERE ") + r.condition + QStringLiteral(" AND ") + r.key
                                     + QStringLiteral(" > ?"));
                for (const QVariant &v : r.values) q.add(v);
                q.add(last).exec();
            }
            t.commit();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "no se quitaron las filas del benchmark: %s\n", e.what());
        }
    }
    PostedRows(const PostedRows &) = delete;
    PostedRows &operator=(const PostedRows &) = delete;

private:
    const db::Database &db_;
    std::vector<std::pair<Rows, qlonglong>> found_;
};

/// A home the benchmarks run on, opened once per process: its folder and the
/// program's work context as its opening left it (its connection, agency 01
/// chosen).
struct Home {
    std::unique_ptr<QTemporaryDir> made;  // an embedded home made for this process
    QByteArray folder;
    core::WorkContext context;
    bool ok = false;

    /// Makes it the program's home: its work context in place and
    /// TRALVIO_HOME its folder (the benchmark's AsFound puts back what was
    /// there). False when it did not open.
    bool use() const
    {
        if (!ok) return false;
        core::ctx() = context;
        qputenv("TRALVIO_HOME", folder);
        return true;
    }
};

namespace internal {
inline std::vector<std::unique_ptr<Home>> &homes()
{
    static std::vector<std::unique_ptr<Home>> all;
    return all;
}

/// Opens `folder` as a home, or (with `sizes`) makes an embedded one with
/// the demo database filled with a data set of those sizes, and keeps it
/// for the process; the process itself is left as found. Null when it does
/// not open.
inline const Home *openHome(const QByteArray &folder, const core::DatagenSizes *sizes)
{
    const AsFound asFound;
    auto home = std::make_unique<Home>();
    if (sizes) {
        home->made = std::make_unique<QTemporaryDir>();
        home->folder = home->made->path().toLocal8Bit();
    } else {
        home->folder = folder;
    }
    core::resetContext();
    qputenv("TRALVIO_HOME", home->folder);
    auto &hooks = core::startupHooks();
    const auto saved = hooks;
    hooks.showLogin = [] {};
    hooks.endProgram = [](int) {};
    try {
        if (!sizes || core::CreateDemoDatabase().isEmpty()) core::Main();
        const db::Database &db = core::mainDb();
        if (db.isOpen()) {
            if (sizes) core::GenerateLargeData(db, *sizes);
            core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
            home->context = core::ctx();
            home->ok = true;
        }
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "%s: %s\n", home->folder.constData(), e.what());
    }
    hooks = saved;
    homes().push_back(std::move(home));
    return homes().back()->ok ? homes().back().get() : nullptr;
}
}  // namespace internal

/// The home in `folder` (made by tralvio_datagen), opened once per process.
/// Null when it does not open.
inline const Home *HomeIn(const QByteArray &folder)
{
    const QByteArray path = QFileInfo(QString::fromLocal8Bit(folder)).absoluteFilePath().toLocal8Bit();
    for (const auto &h : internal::homes())
        if (!h->made && h->folder == path) return h->ok ? h.get() : nullptr;
    return internal::openHome(path, nullptr);
}

/// Makes the home named by the environment variable `variable` the
/// program's for the benchmark (opened once per process). False, with the
/// benchmark skipped, when it is not named or does not open.
inline bool OpenHome(benchmark::State &state, const char *variable = "TRALVIO_BENCH_HOME")
{
    const QByteArray folder = qgetenv(variable);
    if (folder.isEmpty()) {
        state.SkipWithError((std::string(variable) + " names no generated home").c_str());
        return false;
    }
    const Home *home = HomeIn(folder);
    if (!home) state.SkipWithError("the benchmark home did not open");
    return home && home->use();
}

/// Closes every home the process opened (while the application still stands).
inline void CloseHomes() { internal::homes().clear(); }

/// The processor time this process has used, in nanoseconds.
inline double ProcessCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

/// Starts measuring the process's peak resident memory afresh (Linux).
inline void ResetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

/// The peak resident memory since the last reset, in megabytes.
inline double PeakMemoryMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

/// The median of `values` (0 when there are none).
inline double Median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// Runs `operation` once per iteration and, untimed after it, `baseline` (the
/// same work done directly), so both meet the same load on a shared machine;
/// reports the mean times and the ratio of the two, by the clock and by the
/// processor time of this process (which leaves out a database server's), and
/// the peak resident memory of each side (`peak_MB`, `baseline_peak_MB`: the
/// highest over the iterations, the peak measured afresh before each side, so
/// the process's own peak at its end is only the last side's).
/// `release`, when given, runs between them, timed by neither: it lets go of
/// what the operation made (rows a window would keep), as the baseline keeps
/// nothing. `prepare`, when given, runs before the operation, timed by
/// neither: it puts back what each run starts from.
inline void Compare(benchmark::State &state, const std::function<void()> &operation,
                    const std::function<void()> &baseline, const std::function<void()> &release = {},
                    const std::function<void()> &prepare = {})
{
    // The ratios are the medians of each iteration's: one iteration that met
    // a burst of the machine's other work does not decide them.
    std::vector<double> ops, bases, ratios, cpuRatios;
    double peak = 0, basePeak = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        if (prepare) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
        }
        ResetPeakMemory();
        t.start();
        double cpu = ProcessCpuNs();
        operation();
        const double op = double(t.nsecsElapsed()), opCpu = ProcessCpuNs() - cpu;
        state.PauseTiming();
        peak = std::max(peak, PeakMemoryMB());
        if (release) release();
        ResetPeakMemory();
        t.start();
        cpu = ProcessCpuNs();
        baseline();
        const double base = double(t.nsecsElapsed()), baseCpu = ProcessCpuNs() - cpu;
        basePeak = std::max(basePeak, PeakMemoryMB());
        state.ResumeTiming();
        ops.push_back(op);
        bases.push_back(base);
        ratios.push_back(base > 0 ? op / base : 0);
        cpuRatios.push_back(baseCpu > 0 ? opCpu / baseCpu : 0);
    }
    const auto median = Median;
    state.counters["op_ms"] = median(ops) / 1e6;
    state.counters["baseline_ms"] = median(bases) / 1e6;
    state.counters["ratio"] = median(ratios);
    state.counters["cpu_ratio"] = median(cpuRatios);
    state.counters["peak_MB"] = peak;
    state.counters["baseline_peak_MB"] = basePeak;
}

/// Runs `sql` straight through Qt on the program's connection, binding
/// `values` in order, and takes every value of every row: a baseline.
inline qint64 ReadDirectly(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(core::mainDb().handle());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : values) q.addBindValue(v);
    q.exec();
    qint64 n = 0;
    QVariant v;
    const int columns = q.record().count();
    while (q.next()) {
        for (int i = 0; i < columns; ++i) v = q.value(i);
        ++n;
    }
    return n;
}

}  // namespace tv::bench
