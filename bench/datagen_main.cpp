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
    // The command line is read whole before anything is written.
    const core::DatagenArguments parsed = core::ParseDatagenArguments(app.arguments().mid(1));
    if (parsed.help) {
        std::printf("%s", qPrintable(core::DatagenUsage()));
        return 0;
    }
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "%s\n%s", qPrintable(parsed.error), qPrintable(core::DatagenUsage()));
        return 2;
    }
    const core::DatagenSizes sizes = parsed.sizes;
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
