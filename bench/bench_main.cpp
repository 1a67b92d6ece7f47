// Benchmarks: run by hand (./bench/tralvio_bench); CI only builds them.
#include "core/workcontext.h"
#include "platform/db/clock.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    tv::Clock::readTimeZoneOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The connection goes while the application still stands.
    tv::core::resetContext();
    return 0;
}
