// Tralvio: the program's entry. Everything after the start-up happens in the
// window event loop.
#include "catalogs/articles/conart_register.h"
#include "catalogs/partners/clientes_window.h"
#include "catalogs/partners/maestros.h"
#include "core/mainmenu.h"
#include "core/schema/demo.h"
#include "core/startup.h"
#include "dispatch/containers/register.h"
#include "dispatch/containers/reports_register.h"
#include "dispatch/routes/routes_window.h"
#include "inventory/entry/register.h"
#include "inventory/printing/register.h"
#include "platform/ui/language.h"
#include "platform/ui/messages.h"
#include "purchasing/purchases/register.h"
#include "purchasing/reports/register.h"
#include "purchasing/transfers/register.h"
#include "receivables/cheques/register.h"
#include "receivables/deposits/register.h"
#include "receivables/documents/register.h"
#include "sales/invoicing/register.h"
#include "sales/orders/orderwindows.h"
#include "search/frmbusquedas.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

namespace {
// `tralvio --crear-demo`: creates the embedded demo database in the program's
// folder (TRALVIO_HOME) and ends, without a window.
int createDemo(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString error = tv::core::CreateDemoDatabase();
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
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--crear-demo") == 0) return createDemo(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Tralvio necesita una pantalla gráfica. Sin una, ejecútelo así:\n"
                   "  xvfb-run -a ./tralvio\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tralvio"));
    tv::ui::InstallQtSpanish();
    QApplication::setQuitOnLastWindowClosed(false);
    tv::ui::InstallSpanishTranslation();
    bool ended = false;
    int endCode = 0;
    auto &hooks = tv::core::startupHooks();
    const auto defaultEnd = hooks.endProgram;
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
    tv::core::Main();
    if (ended) return endCode;
    return app.exec();
}
