#include "platform/ui/placement.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

namespace tv::ui {

namespace {
QPointer<QWidget> g_mainMenu;

QScreen *screenFor(const QWidget *window, const QPoint &at)
{
    if (QScreen *s = QGuiApplication::screenAt(at)) return s;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}
}  // namespace

void SetMainMenuWindow(QWidget *menu) { g_mainMenu = menu; }

void PlaceWindow(QWidget *window)
{
    const bool placedByItsCode = window->testAttribute(Qt::WA_Moved);
    const QWidget *anchor = g_mainMenu && g_mainMenu != window ? g_mainMenu.data() : nullptr;
    QScreen *screen = screenFor(window, anchor ? anchor->frameGeometry().center() : window->geometry().center());
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // The frame the window system adds: known once the window exists on the
    // screen, before that about a title bar. A window's position is its frame's.
    const QRect inside = window->geometry(), outside = window->frameGeometry();
    QMargins frame(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                   outside.bottom() - inside.bottom());
    if (frame.isNull() && !window->windowHandle())
        frame = QMargins(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);

    // Every tab of a tab strip shows: no scroll arrows, no shortened captions.
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        tabs->setUsesScrollButtons(false);
        tabs->setElideMode(Qt::ElideNone);
    }
    QSize size = window->size().expandedTo(window->sizeHint()).expandedTo(window->minimumSizeHint());
    size = size.boundedTo(room.size().shrunkBy(frame)).expandedTo(window->minimumSize());
    if (size != window->size()) window->resize(size);

    QRect r(window->pos(), size.grownBy(frame));
    if (!placedByItsCode) r.moveCenter(anchor ? anchor->frameGeometry().center() : room.center());
    // Wholly on the screen, frame included.
    r.moveLeft(std::max(room.left(), std::min(r.left(), room.right() - r.width() + 1)));
    r.moveTop(std::max(room.top(), std::min(r.top(), room.bottom() - r.height() + 1)));
    if (r.topLeft() != window->pos()) window->move(r.topLeft());
    // Our own placing does not count as the code's: the next opening centres again.
    if (!placedByItsCode) window->setAttribute(Qt::WA_Moved, false);
}

void ShowAllColumns(QAbstractItemView *grid)
{
    QHeaderView *header = nullptr;
    int side = 0;
    if (auto *t = qobject_cast<QTableView *>(grid)) {
        header = t->horizontalHeader();
        // The row numbers widen as rows come: room for six digits.
        if (!t->verticalHeader()->isHidden())
            side = std::max(t->verticalHeader()->sizeHint().width(),
                            t->verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("999999")) + 12);
    } else if (auto *t = qobject_cast<QTreeView *>(grid)) {
        header = t->header();
    }
    if (!header) return;
    int width = side + 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c)) width += header->sectionSize(c);
    grid->setMinimumWidth(width);
}

}  // namespace tv::ui
