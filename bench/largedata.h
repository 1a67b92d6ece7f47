#pragma once
// The large data set, opened once per run with agency 01 chosen, for the
// benchmarks that post documents into it. TRALVIO_BENCH_HOME names a home
// already holding it (its DATA.INI may name a PostgreSQL server); without it
// an embedded one is made.
#include "core/agencychoice.h"
#include "core/schema/datagen.h"
#include "core/schema/demo.h"
#include "core/startup.h"
#include "core/workcontext.h"

#include <QTemporaryDir>
#include <memory>

namespace tv::bench {

/// Opens the benchmarks' home on the main connection with agency 01 chosen:
/// the one TRALVIO_BENCH_HOME names, or else a new embedded one in `home`
/// filled with a data set of `sizes`. False when it cannot be opened.
inline bool OpenBenchHome(std::unique_ptr<QTemporaryDir> &home, const core::DatagenSizes &sizes)
{
    const QByteArray given = qgetenv("TRALVIO_BENCH_HOME");
    if (given.isEmpty()) {
        home = std::make_unique<QTemporaryDir>();
        qputenv("TRALVIO_HOME", home->path().toLocal8Bit());
        if (!core::CreateDemoDatabase().isEmpty()) return false;
    } else {
        qputenv("TRALVIO_HOME", given);
    }
    auto &hooks = core::startupHooks();
    const auto saved = hooks;
    hooks.showLogin = [] {};
    core::Main();
    hooks = saved;
    const db::Database &db = core::mainDb();
    if (!db.isOpen()) return false;
    if (given.isEmpty()) core::GenerateLargeData(db, sizes);
    core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
    return true;
}

/// The large data set without receivable documents, opened once per run.
inline bool LargeDataSet()
{
    struct Set {
        std::unique_ptr<QTemporaryDir> home;
        bool ok = false;
        Set()
        {
            core::DatagenSizes sizes;
            sizes.receivableDocuments = 0;
            ok = OpenBenchHome(home, sizes);
        }
    };
    static Set s;
    return s.ok;
}

}  // namespace tv::bench
