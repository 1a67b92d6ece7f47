#include "platform/ui/placement.h"

#include "platform/ui/windowrules.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

namespace tv::ui {

namespace {
QPointer<QWidget> g_mainMenu;

QHash<const QWidget *, QPointer<QWidget>> &openers()
{
    static QHash<const QWidget *, QPointer<QWidget>> o;
    return o;
}

// The window `window` opens over: the one that opened it, else for a dialog
// the window active when it opens, else the main menu.
const QWidget *anchorFor(const QWidget *window)
{
    if (QWidget *o = openers().value(window); o && o != window && o->isVisible()) return o;
    if (window->windowType() == Qt::Dialog)
        if (QWidget *a = QApplication::activeWindow(); a && a != window && a->isVisible()) return a;
    return g_mainMenu && g_mainMenu != window ? g_mainMenu.data() : nullptr;
}

}  // namespace

int ComboWidthFor(const QWidget *widget, int textWidth)
{
    auto *combo = qobject_cast<const QComboBox *>(widget);
    if (!combo) return textWidth;
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    const QSize need = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt,
                                                        QSize(textWidth, combo->fontMetrics().height()), combo);
    return need.width();
}

namespace {
// Widens column `c` of `header` to show its heading whole.
void wholeHeading(QHeaderView *header, int c)
{
    if (!header->model() || c < 0 || c >= header->count() || header->isSectionHidden(c)) return;
    const QHeaderView::ResizeMode mode = header->sectionResizeMode(c);
    if (mode != QHeaderView::Interactive && mode != QHeaderView::Fixed) return;
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics fm = HeadingMetrics(header);
    int need = 0;
    for (const QString &line : header->model()->headerData(c, Qt::Horizontal).toString().split(u'\n'))
        need = std::max(need, fm.horizontalAdvance(line) + margin);
    if (need > margin && header->sectionSize(c) < need) header->resizeSection(c, need);
}

// Widens every column of `view` (but for those that stretch or size
// themselves) to show its heading and the cells it holds whole.
void wholeColumns(QAbstractItemView *view, QHeaderView *header)
{
    if (!header->model()) return;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const QHeaderView::ResizeMode mode = header->sectionResizeMode(c);
        if (mode != QHeaderView::Interactive && mode != QHeaderView::Fixed) continue;
        const int need = view->sizeHintForColumn(c);
        if (need > header->sectionSize(c)) header->resizeSection(c, need);
    }
}

// Once the events of the moment are done (a grid is filled cell by cell),
// widens the columns to their cells.
void wholeColumnsSoon(QAbstractItemView *view, QHeaderView *header)
{
    if (view->property("tvWholeColumnsDue").toBool()) return;
    view->setProperty("tvWholeColumnsDue", true);
    QTimer::singleShot(0, view, [view, header] {
        view->setProperty("tvWholeColumnsDue", false);
        wholeColumns(view, header);
    });
}

// A box that shows a value the clerk cannot change: as wide as that value,
// within what the screen allows.
void wholeValue(QLineEdit *box)
{
    if (!box->isReadOnly() || box->text().isEmpty()) return;
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QMargins m = box->textMargins();
    const int text = box->fontMetrics().horizontalAdvance(box->text()) + m.left() + m.right() + 2 * 2 + 1;
    const int need =
        box->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, box->fontMetrics().height()), box).width();
    const QScreen *screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    const int most = screen ? screen->availableGeometry().width() * 3 / 4 : need;
    if (box->minimumWidth() < std::min(need, most)) box->setMinimumWidth(std::min(need, most));
}

// A box the clerk does not type in shows the start of a long value (a
// name), not its end.
void startShown(QLineEdit *box)
{
    if ((box->isEnabled() && !box->isReadOnly()) || box->hasFocus()) return;
    box->setCursorPosition(0);
}

void atLeastWide(QWidget *w, int width)
{
    if (w->minimumWidth() >= width) return;
    if (w->maximumWidth() < width) w->setMaximumWidth(width);
    w->setMinimumWidth(width);
}

QScreen *screenFor(const QWidget *window, const QPoint &at)
{
    if (QScreen *s = QGuiApplication::screenAt(at)) return s;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}
}  // namespace

void SetMainMenuWindow(QWidget *menu) { g_mainMenu = menu; }

QFontMetrics HeadingMetrics(const QHeaderView *header)
{
    // The heading of a column that holds the current selection is drawn
    // bold; a grid selects whole rows, so every heading may be.
    QFont f = header->font();
    if (header->highlightSections()) f.setBold(true);
    return QFontMetrics(f, header);
}

int ButtonTextWidth(const QAbstractButton *button)
{
    if (!qobject_cast<const QPushButton *>(button)) return button->sizeHint().width();
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    const QStyle *st = button->style();
    int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return button->fontMetrics().horizontalAdvance(text) + icon
           + 2
                 * (st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                    + st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
}

void PlaceOver(QWidget *window, QWidget *opener)
{
    if (!openers().contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { openers().remove(window); });
    openers().insert(window, opener);
}

void ShowWholeTexts(QWidget *window)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->text().isEmpty() || b->text() == QLatin1String("...")) continue;
        atLeastWide(b, ButtonTextWidth(b));
    }
    for (QLabel *l : window->findChildren<QLabel *>())
        if (!l->wordWrap() && !l->text().isEmpty() && l->textFormat() != Qt::RichText && l->pixmap().isNull())
            atLeastWide(l, l->sizeHint().width());
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        // The editor inside a spin box or combo box is sized by its owner.
        if (box->property("tvWholeValue").toBool() || qobject_cast<QAbstractSpinBox *>(box->parentWidget())
            || qobject_cast<QComboBox *>(box->parentWidget()))
            continue;
        box->setProperty("tvWholeValue", true);
        wholeValue(box);
        startShown(box);
        QObject::connect(box, &QLineEdit::textChanged, box, [box] {
            wholeValue(box);
            startShown(box);
        });
        // Setting the text it already shows changes nothing but the cursor,
        // which goes to the end: back to the start.
        QObject::connect(box, &QLineEdit::cursorPositionChanged, box, [box] { startShown(box); });
    }
    for (QComboBox *c : window->findChildren<QComboBox *>()) {
        int widest = 0;
        for (int i = 0; i < c->count(); ++i)
            widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
        if (widest > 0) atLeastWide(c, ComboWidthFor(c, widest));
    }
    for (QAbstractItemView *grid : window->findChildren<QAbstractItemView *>()) {
        QHeaderView *header = nullptr;
        if (auto *t = qobject_cast<QTableView *>(grid)) header = t->horizontalHeader();
        else if (auto *t = qobject_cast<QTreeView *>(grid)) header = t->header();
        if (!header || header->isHidden() || !header->model()) continue;
        header->setMinimumSectionSize(0);
        for (int c = 0; c < header->count(); ++c) wholeHeading(header, c);
        // Cells are measured in the rows the grid shows: now, and again once
        // the grid is laid out on the screen.
        wholeColumns(grid, header);
        wholeColumnsSoon(grid, header);
        // A column the window narrows later (when it loads its rows) keeps its
        // heading whole too.
        if (!header->property("tvWholeHeadings").toBool()) {
            header->setProperty("tvWholeHeadings", true);
            QObject::connect(header, &QHeaderView::sectionResized, header, [grid, header](int c, int, int) {
                wholeHeading(header, c);
                wholeColumnsSoon(grid, header);
            });
            QObject::connect(header, &QHeaderView::sectionCountChanged, header, [header] {
                for (int c = 0; c < header->count(); ++c) wholeHeading(header, c);
            });
            if (QAbstractItemModel *model = header->model()) {
                QObject::connect(model, &QAbstractItemModel::headerDataChanged, header,
                                 [header](Qt::Orientation o, int first, int last) {
                                     if (o != Qt::Horizontal) return;
                                     for (int c = first; c <= last && c < header->count(); ++c) wholeHeading(header, c);
                                 });
                // The cells a window loads show whole too.
                const auto cells = [grid, header] { wholeColumnsSoon(grid, header); };
                QObject::connect(model, &QAbstractItemModel::rowsInserted, grid, cells);
                QObject::connect(model, &QAbstractItemModel::dataChanged, grid, cells);
                QObject::connect(model, &QAbstractItemModel::modelReset, grid, cells);
                QObject::connect(model, &QAbstractItemModel::layoutChanged, grid, cells);
            }
        }
    }
}

void PlaceWindow(QWidget *window)
{
    const bool placedByItsCode = window->testAttribute(Qt::WA_Moved);
    ShowWholeTexts(window);
    const QWidget *anchor = anchorFor(window);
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
    // A window whose code fixed a size too small for what it holds grows to it.
    const QSize need = window->minimumSizeHint();
    if (need.isValid() && (window->maximumWidth() < need.width() || window->maximumHeight() < need.height()))
        window->setMaximumSize(window->maximumSize().expandedTo(need));
    QSize size = window->size().expandedTo(window->sizeHint()).expandedTo(need);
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
    int last = header->count() - 1;
    while (last >= 0 && header->isSectionHidden(header->logicalIndex(last))) --last;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        // A last column that stretches counts what it needs, not the spare
        // width it was given.
        if (header->stretchLastSection() && last >= 0 && c == header->logicalIndex(last))
            width += std::max(header->sectionSizeHint(c), grid->sizeHintForColumn(c));
        else width += header->sectionSize(c);
    }
    grid->setMinimumWidth(width);
}

}  // namespace tv::ui
