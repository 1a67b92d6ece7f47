// Start-up up to the login window on the demo database: open the embedded
// database, check the schema, read SYSDATA, set the defaults. The program's
// context is put back as it was found.
#include "bench/benchhome.h"
#include "core/schema/demo.h"
#include "core/startup.h"
#include "core/workcontext.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_StartupToLogin(benchmark::State &state)
{
    QTemporaryDir home;
    const tv::bench::AsFound asFound;  // the start-up's connection goes before its folder
    qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
    if (!tv::core::CreateDemoDatabase().isEmpty()) {
        state.SkipWithError("demo database not created");
        return;
    }
    auto &hooks = tv::core::startupHooks();
    const auto saved = hooks;
    int logins = 0;
    hooks.showLogin = [&] { ++logins; };
    hooks.endProgram = [&](int) { state.SkipWithError("start-up ended the program"); };
    for (auto _ : state) {
        tv::core::resetContext();
        tv::core::Main();
    }
    hooks = saved;
    state.counters["logins"] = logins;
}
BENCHMARK(BM_StartupToLogin)->Unit(benchmark::kMillisecond);
