// One permission pass of the main menu over the whole menu tree, for a user
// granted every entry: the pass runs each time the menu comes back to the
// front. The user's grants are removed again afterwards.
#include "bench/benchhome.h"
#include "core/mainmenu.h"
#include "core/workcontext.h"

#include <benchmark/benchmark.h>

static void BM_MenuPermissionPass(benchmark::State &state)
{
    const tv::bench::AsFound asFound;
    if (!tv::bench::OpenHome(state)) return;
    const tv::db::Database &db = tv::core::mainDb();
    const auto forget = [&db] { db.exec(QStringLiteral("DELETE FROM PERMISOS WHERE USUARIO = 'banca'")); };
    forget();
    db.exec(QStringLiteral("INSERT INTO PERMISOS (ID, USUARIO) SELECT ID, 'banca' FROM MENU"));
    tv::core::ctx().SessionUserCode = QStringLiteral("banca");
    {
        tv::core::frmMenu menu;
        for (auto _ : state) menu.ApplyPermissions();
    }
    forget();
}
BENCHMARK(BM_MenuPermissionPass)->Unit(benchmark::kMillisecond);
