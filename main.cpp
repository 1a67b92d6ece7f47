// Tralvio: the program's entry. Everything after the start-up happens in the
// window event loop.
#include "catalogs/articles/conart_register.h"
#include "catalogs/partners/clientes_window.h"
#include "catalogs/partners/maestros.h"
#include "closing/count/register.h"
#include "closing/maintenance/actuclie_window.h"
#include "closing/period/register.h"
#include "core/mainmenu.h"
#include "core/schema/demo.h"
#include "core/startup.h"
#include "core/waitsign.h"
#include "dispatch/containers/register.h"
#include "dispatch/containers/reports_register.h"
#include "dispatch/routes/routes_window.h"
#include "inventory/entry/register.h"
#include "inventory/printing/register.h"
#include "platform/db/clock.h"
#include "platform/settings/inifile.h"
#include "platform/ui/language.h"
#include "platform/ui/messages.h"
#include "purchasing/purchases/register.h"
#include "purchasing/reports/register.h"
#include "purchasing/transfers/register.h"
#include "receivables/cheques/register.h"
#include "receivables/deposits/register.h"
#include "receivables/documents/ledger.h"
#include "receivables/documents/register.h"
#include "reports/inventory/register.h"
#include "reports/inventory/sales_register.h"
#include "reports/receivables/register.h"
#include "sales/invoicing/register.h"
#include "sales/orders/orderwindows.h"
#include "search/frmbusquedas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

namespace {
// The demo's external accounting tables, in "conta" beside DATA.INI, with the
// demo's bank accounts in their chart; DATA.INI points at them unless it
// already names a folder.
void createDemoLedger()
{
    const QString ini = tv::DataIniPath();
    // A path of blanks alone counts as none. With a folder named, nothing is created and DATA.INI
    // stays untouched.
    if (!tv::ReadIni(ini, QStringLiteral("CONTA_DB"), QStringLiteral("DB_PATH"), QString()).trimmed().isEmpty()) return;
    const QString folder = QFileInfo(ini).absoluteDir().filePath(QStringLiteral("conta"));
    // An existing folder is left as it is, so a repeated run does not append the four accounts a
    // second time; only the path is written again.
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        tv::receivables::CreateLedgerTables(folder);
        tv::dbf::Table chart = tv::dbf::Table::open(tv::dbf::findTable(folder, QStringLiteral("bcatalogocuentas")),
                                                    tv::dbf::Table::Mode::ReadWrite);
        // The first row's std::tuple fixes the element type that the bare braces after it convert
        // to.
        for (const auto &[code, account, name] : {std::tuple{"BI01", "1110101", "BANCO INDUSTRIAL QUETZALES"},
                                                  {"BI02", "1110102", "BANCO INDUSTRIAL DOLARES"},
                                                  {"BR01", "1110201", "BANRURAL"},
                                                  {"GT01", "1110301", "BANCO G&T CONTINENTAL"}})
            chart.append({{QStringLiteral("CODIGO_BCT"), QString::fromLatin1(code)},
                          {QStringLiteral("CODCUE_BCT"), QString::fromLatin1(account)},
                          {QStringLiteral("NOMBRE_BCT"), QString::fromLatin1(name)}});
    }
    // Written last: an exception while the tables are made leaves DATA.INI without a path to a
    // half-made folder.
    tv::WriteIniValue(ini, QStringLiteral("CONTA_DB"), QStringLiteral("DB_PATH"), folder);
}

// `tralvio --crear-demo`: creates the embedded demo database in the program's
// folder (TRALVIO_HOME) and ends, without a window.
int createDemo(int argc, char **argv)
{
    // A QCoreApplication needs no display, so the demo can be created on a machine where the
    // windows could not open.
    QCoreApplication app(argc, argv);
    QString error = tv::core::CreateDemoDatabase();
    // The ledger follows only a database that was created without error. A dbf::Error becomes the
    // same kind of text, so both failures leave through the one exit below with code 1.
    if (error.isEmpty()) {
        try {
            createDemoLedger();
        } catch (const tv::dbf::Error &e) {
            error = e.message();
        }
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::puts("Base de datos de demostracion creada. Usuarios: admin/admin y cajero/cajero.");
    return 0;
}
}  // namespace

int main(int argc, char **argv)
{
    // This may set TZ in the environment, so it comes before the first local time is worked out
    // and before Qt can start threads that read the environment.
    tv::Clock::readTimeZoneOnce();
    // Looked for before the display test, since the demo needs no screen. The option counts at any
    // position but must match exactly.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--crear-demo") == 0) return createDemo(argc, argv);
    // Without a display Qt would abort inside the QApplication constructor; this ends with a
    // readable message and code 2 instead. A variable set to nothing counts as missing, while
    // QT_QPA_PLATFORM alone, say "offscreen", is enough to go on.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Tralvio necesita una pantalla gráfica. Sin una, ejecútelo así:\n"
                   "  xvfb-run -a ./tralvio\n",
                   stderr);
        return 2;
    }
    tv::ui::PrepareSpanishSystemLocale();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tralvio"));
    tv::ui::InstallQtSpanish();
    tv::ui::InstallSpanishLocale(tv::ReadIni(tv::DataIniPath(), QStringLiteral("GENERAL"), QStringLiteral("PAIS"), {}));
    // Closing the last window no longer ends the event loop, so the end has to be asked for
    // explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    tv::core::ShowWhenWritesWait();
    bool ended = false;
    int endCode = 0;
    auto &hooks = tv::core::startupHooks();
    // A copy, taken before the hook is replaced: through a reference the new hook would call
    // itself without end.
    const auto defaultEnd = hooks.endProgram;
    // Qt ignores an exit asked for before exec() runs, so an end during tv::core::Main() has to be
    // remembered here. The captured variables are locals of main() and live until it returns,
    // event loop included.
    hooks.endProgram = [&](int code) {
        ended = true;
        endCode = code;
        defaultEnd(code);
    };
    // Every subsystem makes the windows the main menu opens known here.
    tv::core::RegisterCoreWindows();
    tv::search::RegisterSearchWindows();
    tv::partners::RegisterClientWindows();
    tv::partners::RegisterMasterWindows();
    tv::articles::RegisterArticleWindows();
    tv::inventory::RegisterInventoryWindows();
    // These are print layouts for the goods-out window, not windows of the menu, but they too must
    // be known before the user can print.
    tv::inventory::RegisterGoodsOutLayouts();
    tv::orders::RegisterOrderWindows();
    tv::invoicing::RegisterOrderDocuments();
    tv::receivables::RegisterReceivableWindows();
    tv::purchasing::RegisterPurchasingWindows();
    tv::purchasing::RegisterPurchaseReportWindows();
    tv::deposits::RegisterDepositWindows();
    tv::cheques::RegisterChequeWindows();
    tv::transfers::RegisterTransferWindows();
    tv::routes::RegisterDispatchWindows();
    tv::containers::RegisterContainerWindows();
    tv::containers::RegisterContainerReportWindows();
    tv::closing::RegisterMaintenanceWindows();
    tv::receivables_reports::RegisterReceivableReportWindows();
    tv::inventory_reports::RegisterInventoryReportWindows();
    tv::inventory_reports::RegisterSalesReportWindows();
    tv::closing::RegisterClosingWindows();
    tv::closing::RegisterCountWindows();
    // Comes after every registration and after the hook is in place, because it can already open
    // windows or end the program.
    tv::core::Main();
    // If endProgram(3) was called during the start-up, ended is true and 3 is returned here;
    // entering exec() would start a loop that nobody stops any more.
    if (ended) return endCode;
    return app.exec();
}
