// Benchmarks: run by hand (./bench/tralvio_bench, or bench/run-table.sh for
// the table); the test command runs each once (TRALVIO_BENCH_ONCE). The
// program fails when a benchmark ended with an error, so one that no longer
// runs is noticed.
#include "bench/benchhome.h"
#include "core/waitsign.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// Shows the runs in the format asked for (--benchmark_format) and keeps the
// names of those that ended with an error.
class FailureKeeping : public benchmark::BenchmarkReporter {
public:
    explicit FailureKeeping(std::unique_ptr<benchmark::BenchmarkReporter> shown) : shown_(std::move(shown)) {}
    bool ReportContext(const Context &context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.error_occurred) failures_.push_back(r.benchmark_name() + ": " + r.error_message);
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }
    const std::vector<std::string> &failures() const { return failures_; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
    std::vector<std::string> failures_;
};

std::unique_ptr<benchmark::BenchmarkReporter> reporterFor(int argc, char **argv)
{
    std::string format = "console";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0) format = argv[i] + 19;
    if (format == "json") return std::make_unique<benchmark::JSONReporter>();
    if (format == "csv") {
        // bench/run-table.sh reads the CSV form, deprecated upstream but still there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        return std::make_unique<benchmark::CSVReporter>();
#pragma GCC diagnostic pop
    }
    return std::make_unique<benchmark::ConsoleReporter>(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                                              : benchmark::ConsoleReporter::OO_None);
}

}  // namespace

int main(int argc, char **argv)
{
    tv::Clock::readTimeZoneOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program does: its statements' waits are watched for the sign.
    tv::core::ShowWhenWritesWait();
    FailureKeeping reporter(reporterFor(argc, argv));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The connections go while the application still stands.
    tv::bench::CloseHomes();
    tv::core::resetContext();
    for (const std::string &f : reporter.failures()) std::fprintf(stderr, "FALLO %s\n", f.c_str());
    return reporter.failures().empty() ? 0 : 1;
}
