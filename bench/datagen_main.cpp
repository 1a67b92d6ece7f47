// tralvio_datagen: fills the program's database with the large data set used
// by the benchmarks. Without a database in the program's folder it first
// creates the embedded demo database (as `tralvio --crear-demo`).
//
//   TRALVIO_HOME=/tmp/big ./bench/tralvio_datagen [--articulos N] [--clientes N]
//       [--lineas N] [--cxc N] [--lote N]
#include "core/schema/datagen.h"
#include "core/schema/demo.h"
#include "core/schema/schema.h"
#include "core/startup.h"
#include "core/workcontext.h"
#include "platform/settings/inifile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

using namespace tv;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    core::DatagenSizes sizes;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString k = args[i];
        const int v = args[i + 1].toInt();
        if (k == QStringLiteral("--articulos")) sizes.articles = v;
        else if (k == QStringLiteral("--clientes")) sizes.clients = v;
        else if (k == QStringLiteral("--lineas")) sizes.movementLines = v;
        else if (k == QStringLiteral("--cxc")) sizes.receivableDocuments = v;
        else if (k == QStringLiteral("--lote")) sizes.batch = v;
        else {
            std::fprintf(stderr, "Opcion desconocida: %s\n", qPrintable(k));
            return 2;
        }
    }
    core::ctx().DataIniPath = DataIniPath();
    if (!QFileInfo::exists(core::ctx().DataIniPath)) {
        const QString error = core::CreateDemoDatabase();
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    const QString ini = core::ctx().DataIniPath;
    QString database = ReadIni(ini, QStringLiteral("CONNECTION"), QStringLiteral("DATABASE"), QString());
    if (database.isEmpty()) database = QStringLiteral("Sistema_Kav");
    QElapsedTimer clock;
    clock.start();
    try {
        db::Database db = db::Database::open(
            core::ConnectionFor(ReadIni(ini, QStringLiteral("CONNECTION"), QStringLiteral("SERVER"), QString()),
                                database));
        core::applySchema(db);
        core::GenerateLargeData(db, sizes, [&](const QString &what, double share) {
            std::printf("%6.1f s  %-20s %5.1f %%\n", clock.elapsed() / 1000.0, qPrintable(what), share * 100);
            std::fflush(stdout);
        });
        db.close();
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "%s %s\n", qPrintable(e.message()), qPrintable(e.detail()));
        return 1;
    }
    std::printf("Datos generados en %.1f s\n", clock.elapsed() / 1000.0);
    return 0;
}
