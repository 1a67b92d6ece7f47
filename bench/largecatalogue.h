#pragma once
// The demo installation with the large data set's articles (about 100,000;
// the other parts of the data set touch no article list), made once per run
// and shared by the benchmarks that list articles.
#include "core/schema/datagen.h"
#include "core/schema/demo.h"
#include "core/startup.h"
#include "core/workcontext.h"

#include <QTemporaryDir>

namespace tv::bench {

/// True once the catalogue is made; the main connection then holds it.
inline bool LargeArticleCatalogue()
{
    struct Catalogue {
        QTemporaryDir home;
        bool ok = false;
        Catalogue()
        {
            qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
            if (!core::CreateDemoDatabase().isEmpty()) return;
            auto &hooks = core::startupHooks();
            const auto saved = hooks;
            hooks.showLogin = [] {};
            core::Main();
            hooks = saved;
            core::DatagenSizes sizes;
            sizes.clients = 0;
            sizes.movementLines = 0;
            sizes.receivableDocuments = 0;
            core::GenerateLargeData(core::mainDb(), sizes);
            ok = core::mainDb().isOpen();
        }
    };
    static Catalogue c;
    return c.ok;
}

} // namespace tv::bench
