// Tralvio: the program's entry. Everything after the start-up happens in the
// window event loop.
#include "core/mainmenu.h"
#include "core/startup.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Tralvio necesita una pantalla gráfica. Sin una, ejecútelo así:\n"
                   "  xvfb-run -a ./tralvio\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tralvio"));
    QApplication::setQuitOnLastWindowClosed(false);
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
    tv::core::Main();
    if (ended) return endCode;
    return app.exec();
}
