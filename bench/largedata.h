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

/// True once the data set is open on the main connection.
inline bool LargeDataSet()
{
    struct Set {
        std::unique_ptr<QTemporaryDir> home;
        bool ok = false;
        Set()
        {
            const QByteArray given = qgetenv("TRALVIO_BENCH_HOME");
            if (given.isEmpty()) {
                home = std::make_unique<QTemporaryDir>();
                qputenv("TRALVIO_HOME", home->path().toLocal8Bit());
                if (!core::CreateDemoDatabase().isEmpty()) return;
            } else {
                qputenv("TRALVIO_HOME", given);
            }
            auto &hooks = core::startupHooks();
            const auto saved = hooks;
            hooks.showLogin = [] {};
            core::Main();
            hooks = saved;
            const db::Database &db = core::mainDb();
            if (!db.isOpen()) return;
            if (given.isEmpty()) {
                core::DatagenSizes sizes;
                sizes.receivableDocuments = 0;
                core::GenerateLargeData(db, sizes);
            }
            core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
            ok = true;
        }
    };
    static Set s;
    return s.ok;
}

} // namespace tv::bench
