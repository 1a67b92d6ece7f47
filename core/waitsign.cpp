#include "core/waitsign.h"

#include "platform/db/waits.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <atomic>

namespace tv::core {

namespace {
std::atomic<bool> g_waiting{false};
QPointer<QLabel> g_line;
QPointer<QWidget> g_lastWindow;
// The window whose title says it waits, and its own title.
QPointer<QWidget> g_titled;
QString g_title;

const QString kWaiting = QStringLiteral("ESPERANDO A OTRA ESTACION...");

bool frameless(const QWidget *window) { return window->windowFlags() & Qt::FramelessWindowHint; }

// The framed window the clerk sees `window` in: a frameless one (a line
// dialog over its grid) shows in its opener's, its parent's or, with none,
// the window it lies over that waits for it, disabled meanwhile.
QWidget *framed(QWidget *window)
{
    while (window && frameless(window) && window->parentWidget()) window = window->parentWidget()->window();
    if (window && frameless(window))
        for (QWidget *under : QApplication::topLevelWidgets())
            if (under != window && under->isVisible() && !under->isEnabled() && !frameless(under)
                && under->frameGeometry().contains(window->geometry().center()))
                return under;
    return window;
}

// The window's status line: a line across its foot, over what is there.
QLabel *showLine(QWidget *window)
{
    auto *line = new QLabel(kWaiting, window);
    line->setObjectName(QStringLiteral("lbEsperando"));
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    p.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(p);
    line->setContentsMargins(6, 2, 6, 2);
    const int height = line->sizeHint().height();
    line->setGeometry(0, window->height() - height, window->width(), height);
    line->show();
    line->raise();
    return line;
}

// The database layer's wait sign: only a wait of the user's own thread shows
// (a report's reading thread waits unseen). Nothing here uses a connection.
void sign(bool waiting)
{
    if (!qApp || QThread::currentThread() != qApp->thread()) return;
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (QWidget *window = QApplication::activeWindow()) {
            g_line = showLine(window);
            g_lastWindow = window;
            // The event loop waits with the write: the window is painted now.
            window->repaint();
            // Under X a window is not painted while its thread waits; its
            // title, which the window manager draws, is: it says so too.
            if (QWidget *titled = framed(window)) {
                g_titled = titled;
                g_title = titled->windowTitle();
                titled->setWindowTitle(g_title.isEmpty() ? kWaiting : g_title + QStringLiteral(" - ") + kWaiting);
            }
        }
        g_waiting = true;
        return;
    }
    delete g_line.data();
    if (g_titled) g_titled->setWindowTitle(g_title);
    g_titled = nullptr;
    QApplication::restoreOverrideCursor();
    g_waiting = false;
}
}  // namespace

void ShowWhenWritesWait() { db::SetWaitSign(&sign); }

QWidget *WaitingLine() { return g_line; }

QWidget *LastWaitWindow() { return g_lastWindow; }

bool WritesWaiting() { return g_waiting; }

}  // namespace tv::core
