// Every registered window at its opening size, on a 1366x768 screen: the Tab
// chain reads in order, every text shows whole and the window lies on the
// screen. One program opens each window once.
#include "catalogs/articles/conart_register.h"
#include "catalogs/partners/clientes_window.h"
#include "catalogs/partners/maestros.h"
#include "closing/count/yearcount.h"
#include "core/agencychoice.h"
#include "core/mainmenu.h"
#include "core/menucommands.h"
#include "core/schema/demo.h"
#include "core/windownames.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "dispatch/containers/register.h"
#include "dispatch/containers/reports_register.h"
#include "dispatch/routes/routes_window.h"
#include "inventory/entry/register.h"
#include "inventory/printing/register.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/headingfit.h"
#include "platform/reports/layoutregistry.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "platform/ui/windowrules.h"
#include "purchasing/purchases/register.h"
#include "purchasing/reports/register.h"
#include "purchasing/transfers/register.h"
#include "receivables/cheques/register.h"
#include "receivables/deposits/register.h"
#include "receivables/documents/register.h"
#include "sales/invoicing/register.h"
#include "sales/orders/orderwindows.h"
#include "search/frmbusquedas.h"
#include "tests/support/testrun.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"
#include "tests/windows/subsystems.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

using namespace tv;
using namespace Qt::StringLiterals;

namespace {
const QRect kScreen(0, 0, 1366, 768);

// Windows that close again as they open on the demo data, and why.
const QHash<QString, QString> kNotOpening = {
    {u"frmAntik"_s, u"only says the general receivables report replaced it"_s},
    {u"frmPE"_s, u"asks for a generated series of orders first"_s},
    {u"frmPE2"_s, u"asks for a generated series of orders first"_s},
};

// Windows with "Imprimir" and "Salida" that enter a document rather than
// take the criteria of a report.
const QHash<QString, QString> kNotCriteria = {
    {u"frmDes_Vales"_s, u"enters a container voucher"_s},
};
// Criteria windows whose last field has an Enter action of its own.
const QHash<QString, QString> kOwnEnter = {
    {u"fFacReimprime"_s, u"Enter in the number asks for the invoice"_s},
};

bool isCompound(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QCalendarWidget *>(w)
           || (qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QScrollArea *>(w));
}

// The page of a tab strip or stack `w` sits in, else its window.
QWidget *containerOf(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QStackedWidget *>(p->parentWidget())) return p;
    return w->window();
}

// A control the clerk reaches with Tab (the inner parts of a compound
// control, tab strips and controls the window keeps hidden aside).
bool isStop(QWidget *w, QWidget *window)
{
    if (w == window || w->window() != window || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()
        || qobject_cast<QTabBar *>(w))
        return false;
    for (QWidget *p = w; p && p != window; p = p->parentWidget()) {
        if (p != w && isCompound(p)) return false;
        if (p->isHidden() && !qobject_cast<QStackedWidget *>(p->parentWidget())) return false;
    }
    return true;
}

bool isButton(const QWidget *w) { return qobject_cast<const QPushButton *>(w) || qobject_cast<const QToolButton *>(w); }

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

int widestLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Within each container the chain reads in order; buttons that read before
// every field of their container come last, after the fields they act on.
void checkTabOrder(QWidget *w, QStringList &faults)
{
    QHash<QWidget *, QList<QWidget *>> byContainer;
    QList<QWidget *> containers;
    for (QWidget *f = w->nextInFocusChain(); f && f != w; f = f->nextInFocusChain()) {
        if (!isStop(f, w)) continue;
        if (qobject_cast<QAbstractButton *>(f) && static_cast<QAbstractButton *>(f)->text() == u"..."_s)
            faults << u"el boton de busqueda %1 esta en la cadena de Tab"_s.arg(nameOf(f));
        QWidget *c = containerOf(f);
        if (!byContainer.contains(c)) containers << c;
        byContainer[c] << f;
    }
    for (QWidget *c : containers) {
        QList<QWidget *> chain = byContainer.value(c);
        QWidget *firstField = nullptr;
        for (QWidget *f : chain)
            if (!isButton(f) && (!firstField || ui::ReadsBefore(f, firstField, c))) firstField = f;
        // The buttons over every field, at the end.
        QList<QWidget *> tail;
        while (firstField && !chain.isEmpty() && isButton(chain.last()) && ui::ReadsBefore(chain.last(), firstField, c))
            tail.prepend(chain.takeLast());
        for (const QList<QWidget *> &part : {chain, tail})
            for (qsizetype i = 1; i < part.size(); ++i)
                if (ui::ReadsBefore(part[i], part[i - 1], c))
                    faults << u"Tab va de %1 a %2, fuera del orden de lectura"_s.arg(nameOf(part[i - 1]),
                                                                                     nameOf(part[i]));
    }
}

void checkWholeTexts(QWidget *w, QStringList &faults)
{
    auto cut = [&](const QWidget *c, const QString &text, int need, int have) {
        if (need > have) faults << u"%1 \"%2\" cortado (%3 de %4)"_s.arg(nameOf(c), text).arg(have).arg(need);
    };
    for (QLabel *l : w->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull()) continue;
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            continue;
        const int have = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
        cut(l, l->text(), widestLine(l->fontMetrics(), l->text()), have);
    }
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || b->text().isEmpty() || b->text() == u"..."_s) continue;
        if (qobject_cast<QTabBar *>(b->parentWidget())) continue;
        if (qobject_cast<QPushButton *>(b)) cut(b, b->text(), ui::ButtonTextWidth(b), b->width());
        else if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            cut(b, b->text(), b->sizeHint().width(), b->width());
    }
    for (QTabWidget *t : w->findChildren<QTabWidget *>()) {
        if (!t->isVisible()) continue;
        QTabBar *bar = t->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i))
                cut(t, bar->tabText(i), bar->fontMetrics().horizontalAdvance(bar->tabText(i)), bar->tabRect(i).width());
        if (bar->count() > 0)
            cut(t, bar->tabText(bar->count() - 1), bar->tabRect(bar->count() - 1).right(), t->width());
    }
    for (QAbstractItemView *grid : w->findChildren<QAbstractItemView *>()) {
        QHeaderView *h = nullptr;
        if (auto *t = qobject_cast<QTableView *>(grid)) h = t->horizontalHeader();
        else if (auto *t = qobject_cast<QTreeView *>(grid)) h = t->header();
        if (!grid->isVisible() || !h || h->isHidden() || !h->model()) continue;
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c)) continue;
            const QString text = h->model()->headerData(c, Qt::Horizontal).toString();
            if (text.isEmpty()) continue;
            cut(grid, text, widestLine(ui::HeadingMetrics(h), text) + margin, h->sectionSize(c));
        }
    }
    // What the window loaded: a read-only box's value, a grid's cells.
    for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
        if (!e->isVisible() || !e->isReadOnly() || e->text().isEmpty()) continue;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QMargins m = e->textMargins();
        const int have =
            e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - m.left() - m.right() - 2 * 2;
        cut(e, e->text(), e->fontMetrics().horizontalAdvance(e->text()), have);
    }
    // A box the clerk does not type in shows the start of a value longer
    // than itself.
    for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
        if (!e->isVisible() || e->text().isEmpty() || e->hasFocus() || (e->isEnabled() && !e->isReadOnly())) continue;
        if (e->fontMetrics().horizontalAdvance(e->text()) < e->width() - 8) continue;
        if (e->cursorPosition() != 0) faults << u"%1 muestra el final de \"%2\""_s.arg(nameOf(e), e->text());
    }
    for (QAbstractItemView *grid : w->findChildren<QAbstractItemView *>()) {
        QHeaderView *h = nullptr;
        if (auto *t = qobject_cast<QTableView *>(grid)) h = t->horizontalHeader();
        else if (auto *t = qobject_cast<QTreeView *>(grid)) h = t->header();
        if (!grid->isVisible() || !h || !grid->model()) continue;
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionResizeMode(c) == QHeaderView::Stretch) continue;
            if (grid->sizeHintForColumn(c) > h->sectionSize(c))
                faults << u"%1: la columna %2 corta sus celdas (%3 de %4)"_s.arg(nameOf(grid))
                              .arg(c)
                              .arg(h->sectionSize(c))
                              .arg(grid->sizeHintForColumn(c));
        }
    }
    for (QComboBox *c : w->findChildren<QComboBox *>()) {
        if (!c->isVisible()) continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const int have = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        for (int i = 0; i < c->count(); ++i)
            cut(c, c->itemText(i), c->fontMetrics().horizontalAdvance(c->itemText(i)), have);
    }
}

class EveryWindow : public test::WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        core::FillDemoData(db);
        core::LoadAgency(core::ctx(), db, u"01"_s);
        core::ctx().SessionUserCode = u"admin"_s;
        test::RegisterEverySubsystem();
        ui::Messages::startRecording();
    }
};
}  // namespace

TEST_F(EveryWindow, ReadsInOrderShowsEveryTextWholeAndLiesOnTheScreen)
{
    const QStringList names = core::RegisteredWindowNames();
    ASSERT_GT(names.size(), 50);
    // What a window asks as it opens, answered as the clerk would: the count
    // entry asks the year of a generated count.
    closing::GenerateYearCount(db, core::ctx().AgencyCountTablePrefix, core::ctx().AgencyStockTable, 2005);
    const QHash<QString, QString> typedAtOpening = {{u"frmFisico"_s, u"2005"_s}};
    QStringList faults;
    for (const QString &name : names) {
        ui::Form *w = core::RegisteredWindow(name);
        if (!w) continue;
        if (typedAtOpening.contains(name)) ui::Messages::typeNext(typedAtOpening.value(name));
        w->show();
        QCoreApplication::processEvents();
        if (w->isVisible()) {
            QStringList found;
            checkTabOrder(w, found);
            checkWholeTexts(w, found);
            if (!kScreen.contains(w->frameGeometry()))
                found << u"fuera de la pantalla: %1x%2"_s.arg(w->frameGeometry().width())
                             .arg(w->frameGeometry().height());
            for (const QString &f : found) faults << name + u": "_s + f;
        } else if (!kNotOpening.contains(name)) {
            faults << name + u": no se abrio ("_s + ui::Messages::texts().join(u" / "_s) + u")"_s;
        }
        ui::Messages::clear();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible()) top->hide();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

namespace {
// The date fields of a window the clerk can type into: the date pickers and
// the masked date boxes of the entry windows.
QList<QWidget *> dateFields(QWidget *w)
{
    QList<QWidget *> fields;
    for (QDateEdit *d : w->findChildren<QDateEdit *>())
        if (d->isVisible() && d->isEnabled() && !d->isReadOnly()) fields << d;
    for (ui::DateBox *d : w->findChildren<ui::DateBox *>())
        if (d->isVisible() && d->isEnabled() && !d->isReadOnly()) fields << d;
    return fields;
}

ui::DateBox *dateBox(QWidget *field) { return qobject_cast<ui::DateBox *>(field); }

QDate dateOf(QWidget *field)
{
    if (ui::DateBox *box = dateBox(field)) return box->date();
    return static_cast<QDateEdit *>(field)->date();
}

// Puts the focus in a masked date box with its text selected, as Tab does,
// without the checks of the box left (an entry window holds the clerk in an
// empty client or number box that comes before its dates).
void enterBox(ui::DateBox *box)
{
    ui::LeaveChecks *checks = nullptr;
    for (QObject *o : box->window()->children())
        if ((checks = dynamic_cast<ui::LeaveChecks *>(o))) break;
    if (checks) checks->moveFocus(box);
    else box->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    box->selectAll();
}

// Puts the focus in date field `field`.
void enter(QWidget *field)
{
    if (ui::DateBox *box = dateBox(field)) enterBox(box);
    else field->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

// Opens registered window `name` active; false when it closes as it opens.
bool openActive(ui::Form *w)
{
    w->show();
    QCoreApplication::processEvents();
    if (!w->isVisible()) return false;
    w->activateWindow();
    return tv::test::waitActive(w);
}

void hideAll()
{
    ui::Messages::clear();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible()) top->hide();
}

// Opens every registered window in turn, active, and calls `typeInto` with
// each of its date pickers.
void forEachDateField(const std::function<void(const QString &name, QWidget *field)> &typeInto)
{
    for (const QString &name : core::RegisteredWindowNames()) {
        ui::Form *w = core::RegisteredWindow(name);
        if (w && openActive(w))
            for (QWidget *field : dateFields(w)) typeInto(name, field);
        hideAll();
    }
}
}  // namespace

// A date typed whole into any date field of any window sticks: in the form the
// field shows, as dd/MM/yyyy or as dd/MM/yy, whatever part of it differs from
// the date it showed.
TEST_F(EveryWindow, EveryDateFieldTakesADateTypedWhole)
{
    QStringList faults;
    int fields = 0, boxes = 0;
    forEachDateField([&](const QString &name, QWidget *field) {
        ++fields;
        const QString where = name + u"."_s + field->objectName();
        const QDate shown = dateOf(field);
        ui::DateBox *box = dateBox(field);
        QDate target;
        QStringList forms;
        if (box) {
            // The entry windows hold their dates to the open month (and a due
            // date to the document's): another day of the month shown.
            ++boxes;
            const QDate base = shown.isValid() ? shown : Clock::today();
            target = QDate(base.year(), base.month(), base.day() == 28 ? 27 : 28);
            forms = {target.toString(u"dd-MM-yyyy"_s), target.toString(u"dd/MM/yyyy"_s),
                     target.toString(u"dd/MM/yy"_s)};
        } else {
            // Day, month and year all differ from the date shown.
            target = shown.isValid() && shown.month() == 11 ? QDate(2025, 12, 30) : QDate(2025, 11, 15);
            forms = {static_cast<QDateEdit *>(field)->displayFormat() == u"dd/MM/yyyy"_s ? fmt::ShortDateText(target)
                                                                                         : fmt::FormatDate(target),
                     target.toString(u"dd/MM/yyyy"_s), target.toString(u"dd/MM/yy"_s)};
        }
        for (const QString &typed : forms) {
            enter(field);
            QTest::keyClicks(field, typed);
            QTest::keyClick(field, Qt::Key_Tab);
            if (dateOf(field) != target || QApplication::focusWidget() == field)
                faults << u"%1: \"%2\" quedo %3%4 %5"_s.arg(where, typed, dateOf(field).toString(u"dd-MM-yyyy"_s),
                                                            QApplication::focusWidget() == field ? u" y sin salir"_s
                                                                                                 : QString(),
                                                            ui::Messages::texts().join(u" / "_s));
            ui::Messages::clear();
        }
        // A box gets its date back, so the next one's rules see the window as it opened.
        if (box && shown.isValid()) {
            enterBox(box);
            QTest::keyClicks(box, shown.toString(u"dd/MM/yyyy"_s));
            QTest::keyClick(box, Qt::Key_Tab);
            ui::Messages::clear();
        }
    });
    EXPECT_GT(fields, 40);
    EXPECT_GT(boxes, 10);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// An impossible or partial date is refused with a message, the field keeps
// the focus and the date it had (an entry window may put today's date in
// its place, with its message).
TEST_F(EveryWindow, EveryDateFieldRefusesAnImpossibleDate)
{
    QStringList faults;
    forEachDateField([&](const QString &name, QWidget *field) {
        const QString where = name + u"."_s + field->objectName();
        const QDate before = dateOf(field);
        ui::DateBox *box = dateBox(field);
        const QStringList impossible =
            box ? QStringList{u"31/02/2026"_s, u"15/11/2"_s} : QStringList{u"31/11/2026"_s, u"15-Nov"_s};
        for (const QString &typed : impossible) {
            enter(field);
            QTest::keyClicks(field, typed);
            ui::Messages::clear();
            QTest::keyClick(field, Qt::Key_Tab);
            const QDate now = dateOf(field);
            if (ui::Messages::texts().isEmpty() || QApplication::focusWidget() != field)
                faults << u"%1: \"%2\" no se rechazo"_s.arg(where, typed);
            else if (now.isValid() && now != before && !(box && now == Clock::today()))
                faults << u"%1: \"%2\" cambio la fecha"_s.arg(where, typed);
        }
        // Mended before the next field.
        const QDate mended = box ? (before.isValid() ? before : Clock::today()) : QDate(2025, 11, 15);
        enter(field);
        QTest::keyClicks(field, fmt::ShortDateText(mended));
        QTest::keyClick(field, Qt::Key_Tab);
        ui::Messages::clear();
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// In every criteria window (its "Imprimir" and "Salida" row) a box selects
// its text whenever it gets the focus, at the opening too: what the clerk
// types replaces the code shown, within the box's typing limit.
TEST_F(EveryWindow, CriteriaBoxesSelectTheirTextOnTheFocus)
{
    QStringList faults;
    int windows = 0;
    for (const QString &name : core::RegisteredWindowNames()) {
        ui::Form *w = core::RegisteredWindow(name);
        auto *salida = w ? w->findChild<QPushButton *>(u"btRegresar"_s) : nullptr;
        if (!w || !w->findChild<QPushButton *>(u"btImprimir"_s) || !salida || salida->text() != u"Salida"_s
            || kNotCriteria.contains(name))
            continue;
        if (!openActive(w)) {
            hideAll();
            continue;
        }
        ++windows;
        QCoreApplication::processEvents();
        QList<QLineEdit *> boxes;
        for (QLineEdit *e : w->findChildren<QLineEdit *>())
            if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && !e->text().isEmpty()
                && !qobject_cast<QAbstractSpinBox *>(e->parentWidget()) && !qobject_cast<QComboBox *>(e->parentWidget())
                && !qobject_cast<ui::DateBox *>(e))
                boxes << e;
        if (auto *first = qobject_cast<QLineEdit *>(QApplication::focusWidget()); first && boxes.contains(first))
            if (first->selectedText() != first->text()) faults << name + u": al abrir, "_s + first->objectName();
        for (QLineEdit *e : boxes) {
            w->setFocus(Qt::OtherFocusReason);
            e->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            // A box whose neighbour's check kept the focus is not reached.
            if (QApplication::focusWidget() == e && e->selectedText() != e->text())
                faults << name + u": "_s + e->objectName();
        }
        hideAll();
    }
    EXPECT_GT(windows, 20);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    // The receivable range boxes take a whole code typed over the first one.
    ui::Form *w = core::RegisteredWindow(u"frmCXC_Antiguedad"_s);
    ASSERT_TRUE(openActive(w));
    auto *cInicial = w->findChild<QLineEdit *>(u"cInicial"_s);
    cInicial->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(cInicial, u"00100"_s);
    EXPECT_EQ(cInicial->text(), u"00100"_s);
    hideAll();
}

namespace {
// Opens every criteria window (its "Imprimir" and "Salida" row) whose
// "Imprimir" is enabled at the opening, active, and calls `check` with it;
// hides every window after each.
void forEachCriteriaWindow(const std::function<void(const QString &name, ui::Form *w, QPushButton *print)> &check)
{
    for (const QString &name : core::RegisteredWindowNames()) {
        ui::Form *w = core::RegisteredWindow(name);
        auto *print = w ? w->findChild<QPushButton *>(u"btImprimir"_s) : nullptr;
        auto *salida = w ? w->findChild<QPushButton *>(u"btRegresar"_s) : nullptr;
        if (!print || !salida || salida->text() != u"Salida"_s || kNotCriteria.contains(name)
            || kOwnEnter.contains(name))
            continue;
        if (openActive(w) && print->isEnabled()) check(name, w, print);
        hideAll();
    }
}
}  // namespace

// Enter in the last criterion of every criteria window moves on to
// "Imprimir", as it moves on from every other field, and a second Enter
// prints.
TEST_F(EveryWindow, EnterFromTheLastCriterionReachesImprimir)
{
    QStringList faults;
    forEachCriteriaWindow([&](const QString &name, ui::Form *, QPushButton *print) {
        QWidget *last = ui::NextField(print, false);
        if (!last || qobject_cast<QPushButton *>(last)) return;
        last->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ui::Messages::clear();
        QTest::keyClick(last, Qt::Key_Return);
        // A criterion left wanting at the opening (a code of nothing, no kind
        // ticked) keeps the clerk: the greyed "Imprimir" or its message says so.
        const bool keptSaying = QApplication::focusWidget() == last && !ui::Messages::texts().isEmpty();
        if (QApplication::focusWidget() != print && print->isEnabled() && !keptSaying)
            faults << u"%1: Enter en %2 llega a %3 %4"_s.arg(name, last->objectName(),
                                                             QApplication::focusWidget()
                                                                 ? QApplication::focusWidget()->objectName()
                                                                 : QString(),
                                                             ui::Messages::texts().join(u" / "_s));
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    // The year of the annual sales, then Enter on "Imprimir".
    ui::Form *w = core::RegisteredWindow(u"frmVentas_Anual"_s);
    ASSERT_TRUE(openActive(w));
    auto *tAno = w->findChild<QLineEdit *>(u"tAno"_s);
    auto *print = w->findChild<QPushButton *>(u"btImprimir"_s);
    tAno->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(tAno, u"2026"_s);
    QTest::keyClick(tAno, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), print);
    bool printed = false;
    QObject::connect(print, &QPushButton::clicked, w, [&printed] { printed = true; });
    QTest::keyClick(print, Qt::Key_Return);
    EXPECT_TRUE(printed);
    hideAll();
}

namespace {
// The button a clerk leaves window `w` with; nullptr when it has none.
QPushButton *exitButton(QWidget *w)
{
    static const QStringList captions = {u"Salida"_s, u"Salir"_s, u"Regresar"_s, u"Cerrar"_s};
    if (auto *b = w->findChild<QPushButton *>(u"btRegresar"_s); b && b->isVisible() && b->isEnabled()) return b;
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isVisible() && b->isEnabled() && captions.contains(b->text().remove(u'&').trimmed())) return b;
    return nullptr;
}

// What a box shows: a one-line box's or picker's text, an editable list's.
QString shownText(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w)) return e->text();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) return s->text();
    if (auto *c = qobject_cast<QComboBox *>(w); c && c->isEditable()) return c->currentText();
    return {};
}

bool takesText(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w)) return !e->isReadOnly();
    if (auto *c = qobject_cast<QComboBox *>(w)) return c->isEditable();
    return qobject_cast<QAbstractSpinBox *>(w);
}

// The window `name` opened from its menu entry, active; nullptr when it
// closed again as it opened.
ui::Form *openFromMenu(core::frmMenu &menu, const QString &entry, const QString &name)
{
    menu.runEntry(entry);
    ui::Form *w = core::RegisteredWindow(name);
    if (!w || !w->isVisible()) return nullptr;
    return tv::test::waitActive(w) ? w : nullptr;
}
}  // namespace

// Every window the menu opens starts in its first field, at the first
// opening and at every later one, whether it was kept hidden or made anew:
// opened, left with its exit button, opened again, what the clerk types lands
// in the field the first opening focused.
TEST_F(EveryWindow, AWindowOpenedAgainFromTheMenuStartsInItsFirstField)
{
    core::ctx().SessionUserCode = u"zumbek"_s;  // every menu item enabled
    closing::GenerateYearCount(db, core::ctx().AgencyCountTablePrefix, core::ctx().AgencyStockTable, 2005);
    const QHash<QString, QString> typedAtOpening = {{u"frmFisico"_s, u"2005"_s}};
    core::frmMenu &menu = core::MainMenuWindow();
    core::ShowMainMenu();
    QStringList faults;
    QSet<QString> seen;
    int reopened = 0;
    for (const core::MenuCommand &cmd : core::MenuCommands()) {
        const QString name = QString::fromLatin1(cmd.target), entry = QString::fromLatin1(cmd.item);
        if (cmd.act != core::MenuAct::Open || !core::IsWindowRegistered(name) || kNotOpening.contains(name)
            || seen.contains(name))
            continue;
        seen.insert(name);
        const QString where = name + u" ("_s + entry + u")"_s;
        if (typedAtOpening.contains(name)) ui::Messages::typeNext(typedAtOpening.value(name));
        // A window unloaded on close is gone once its deletion is processed.
        QPointer<ui::Form> w = openFromMenu(menu, entry, name);
        if (!w) {
            faults << where + u": no se abrio ("_s + ui::Messages::texts().join(u" / "_s) + u")"_s;
            hideAll();
            core::ShowMainMenu();
            continue;
        }
        QCoreApplication::processEvents();
        QWidget *first = QApplication::focusWidget();
        // A window of buttons alone starts in its first button.
        QWidget *firstField = ui::NextField(w);
        if (!first || first->window() != w || (isButton(first) && firstField && !isButton(firstField))) {
            faults << where + u": al abrir, el foco en "_s + (first ? nameOf(first) : u"nada"_s);
            hideAll();
            core::ShowMainMenu();
            continue;
        }
        const QString firstName = nameOf(first);
        QPushButton *exit = exitButton(w);
        if (exit) {
            exit->setFocus(Qt::TabFocusReason);
            QTest::keyClick(exit, Qt::Key_Return);
        }
        QCoreApplication::processEvents();
        // A window whose exit asks first (or has none) is closed.
        if (w && w->isVisible()) w->close();
        QCoreApplication::processEvents();
        if ((w && w->isVisible()) || !menu.isVisible()) {
            faults << where + u": no se salio con "_s + (exit ? exit->text() : u"cerrar"_s);
            hideAll();
            core::ShowMainMenu();
            continue;
        }
        EXPECT_TRUE(tv::test::waitActive(&menu)) << where.toStdString();
        ui::Messages::clear();
        if (typedAtOpening.contains(name)) ui::Messages::typeNext(typedAtOpening.value(name));
        w = openFromMenu(menu, entry, name);
        if (!w) {
            faults << where + u": no se abrio otra vez"_s;
            hideAll();
            core::ShowMainMenu();
            continue;
        }
        ++reopened;
        QCoreApplication::processEvents();
        QWidget *again = QApplication::focusWidget();
        if (!again || again->window() != w || nameOf(again) != firstName) {
            faults << where + u": otra vez, el foco en "_s + (again ? nameOf(again) : u"nada"_s) + u" y no en "_s
                          + firstName;
        } else if (auto *e = qobject_cast<QLineEdit *>(again);
                   takesText(again) && !(e && !e->inputMask().isEmpty())
                   && !(e && e->hasAcceptableInput() && e->cursorPosition() == e->maxLength())) {
            const QString before = shownText(again);
            QTest::keyClicks(again, u"1"_s);
            if (shownText(again) == before || !shownText(again).contains(u'1'))
                faults << where + u": lo escrito no entro en "_s + firstName + u" (\""_s + shownText(again) + u"\")"_s;
        }
        hideAll();
        core::ShowMainMenu();
        QCoreApplication::processEvents();
    }
    EXPECT_GT(reopened, 60);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

namespace {
QRect rectIn(const QWidget *w, const QWidget *window) { return {w->mapTo(window, QPoint(0, 0)), w->size()}; }
bool overlapsAcross(const QRect &a, const QRect &b) { return a.left() < b.right() && b.left() < a.right(); }

// The one-line boxes of an option not chosen: under a radio button left
// unchecked beside a checked one, in its column and not in the chosen one's
// (the initials under "Alfabetico" while "Por Codigo" is chosen).
QSet<QWidget *> otherOptionsBoxes(QWidget *w)
{
    QSet<QWidget *> out;
    for (QRadioButton *chosen : w->findChildren<QRadioButton *>()) {
        if (!chosen->isVisible() || !chosen->isChecked()) continue;
        for (QRadioButton *other : chosen->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
            if (other == chosen || !other->isVisible() || other->isChecked()) continue;
            const QRect o = rectIn(other, w), c = rectIn(chosen, w);
            for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
                const QRect r = rectIn(e, w);
                if (e->isVisible() && r.top() > o.bottom() && overlapsAcross(r, o) && !overlapsAcross(r, c)) out << e;
            }
        }
    }
    return out;
}

// What every one-line box shows.
QHash<QLineEdit *, QString> boxTexts(QWidget *w)
{
    QHash<QLineEdit *, QString> out;
    for (QLineEdit *e : w->findChildren<QLineEdit *>())
        if (e->isVisible()) out.insert(e, e->text());
    return out;
}
}  // namespace

// In every criteria window the clerk types the criteria by keyboard alone:
// Enter walks from the first field to "Imprimir", each box typed on the way
// (its value typed again over it). The walk never lands in a box that is not
// the clerk's to type: one that only shows the name of a code typed before it
// (its text changes as the code is left; it is read-only and out of the
// chain), or one of an option not chosen. What "Imprimir" runs with is what
// was typed, every other box as it was.
TEST_F(EveryWindow, CriteriaTypedByKeyboardWalkFromTheFirstFieldToImprimir)
{
    QStringList faults;
    int walked = 0;
    forEachCriteriaWindow([&](const QString &name, ui::Form *w, QPushButton *print) {
        ++walked;
        const QSet<QWidget *> otherOptions = otherOptionsBoxes(w);
        QSet<QWidget *> names;
        QHash<QLineEdit *, QString> typed, last = boxTexts(w);
        const QHash<QLineEdit *, QString> opening = last;
        QWidget *field = ui::NextField(w);
        if (field) field->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QStringList path;
        bool reached = false;
        for (int step = 0; step < 40; ++step) {
            QWidget *at = QApplication::focusWidget();
            if (!at) break;
            if (at == print) {
                reached = true;
                break;
            }
            path << nameOf(at);
            const QString where = u"%1: Enter (%2)"_s.arg(name, path.join(u" > "_s));
            if (names.contains(at)) {
                faults << where + u" entra en un nombre"_s;
                break;
            }
            if (otherOptions.contains(at)) {
                faults << where + u" entra en la casilla de otra opcion"_s;
                break;
            }
            // An entry window's own button ends the walk; "Salida" before an
            // enabled "Imprimir" is a chain that skips it.
            if (isButton(at)) {
                if (at == w->findChild<QPushButton *>(u"btRegresar"_s) && print->isEnabled())
                    faults << where + u" llega a Salida antes de Imprimir"_s;
                break;
            }
            // The clerk types the box's value over it (masked boxes, dates
            // among them, keep theirs).
            auto *box = qobject_cast<QLineEdit *>(at);
            if (box && box->inputMask().isEmpty() && !qobject_cast<ui::DateBox *>(box)) {
                const QString value = box->text();
                box->selectAll();
                QTest::keyClicks(box, value);
                typed.insert(box, value);
                if (box->text() != value) faults << where + u": lo escrito no queda en la casilla"_s;
            }
            QTest::keyClick(at, Qt::Key_Return);
            QCoreApplication::processEvents();
            if (box && typed.contains(box)) typed.insert(box, box->text());  // as leaving it shows it
            // A box whose text the window changed as the clerk left another
            // shows what was typed there: a name, not the clerk's to type.
            const QHash<QLineEdit *, QString> now = boxTexts(w);
            for (auto it = now.begin(); it != now.end(); ++it) {
                if (it.key() == at || typed.contains(it.key()) || last.value(it.key()) == it.value()) continue;
                // A date or number loaded with a document is a value, not a name.
                if (!it.key()->inputMask().isEmpty() || qobject_cast<ui::DateBox *>(it.key())
                    || !it.value().contains(QRegularExpression(u"[A-Za-z]{2}"_s))
                    || QDate::fromString(it.value(), u"dd-MM-yyyy"_s).isValid())
                    continue;
                names << it.key();
                if (it.key()->isEnabled() && !it.key()->isReadOnly() && (it.key()->focusPolicy() & Qt::TabFocus))
                    faults << u"%1: %2 muestra un nombre y se puede escribir"_s.arg(name, nameOf(it.key()));
            }
            last = now;
            // A box that wants a value typed (a code of nothing) keeps the
            // clerk: its message or the greyed "Imprimir" says so.
            if (QApplication::focusWidget() == at && (!ui::Messages::texts().isEmpty() || !print->isEnabled())) break;
            if (QApplication::focusWidget() == at) {
                faults << where + u" no sale de la casilla"_s;
                break;
            }
        }
        if (!reached) {
            if (path.size() >= 40) faults << u"%1: Enter no llega a Imprimir (%2)"_s.arg(name, path.join(u" > "_s));
            return;
        }
        // What "Imprimir" runs with: the values typed, the other boxes as
        // they opened (a name shown for a code aside).
        const QHash<QLineEdit *, QString> atPrint = boxTexts(w);
        for (auto it = atPrint.begin(); it != atPrint.end(); ++it) {
            const QString expected = typed.contains(it.key()) ? typed.value(it.key()) : opening.value(it.key());
            if (!names.contains(it.key()) && it.value() != expected)
                faults << u"%1: Imprimir corre con %2 = \"%3\", no \"%4\""_s.arg(name, nameOf(it.key()), it.value(),
                                                                                 expected);
        }
    });
    EXPECT_GT(walked, 20);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// In every window Tab leaves a grid or list for the next field and the
// arrows move between its rows.
TEST_F(EveryWindow, TabLeavesEveryGrid)
{
    closing::GenerateYearCount(db, core::ctx().AgencyCountTablePrefix, core::ctx().AgencyStockTable, 2005);
    const QHash<QString, QString> typedAtOpening = {{u"frmFisico"_s, u"2005"_s}};
    QStringList faults;
    int grids = 0;
    for (const QString &name : core::RegisteredWindowNames()) {
        ui::Form *w = core::RegisteredWindow(name);
        if (!w) continue;
        if (typedAtOpening.contains(name)) ui::Messages::typeNext(typedAtOpening.value(name));
        if (!openActive(w)) {
            hideAll();
            continue;
        }
        for (QAbstractItemView *grid : w->findChildren<QAbstractItemView *>()) {
            if (!grid->isVisible() || !grid->isEnabled() || !(grid->focusPolicy() & Qt::TabFocus) || !w->isVisible()
                || !w->isActiveWindow())
                continue;
            ++grids;
            const QString where = name + u"."_s + nameOf(grid);
            QAbstractItemModel *m = grid->model();
            grid->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            if (QApplication::focusWidget() != grid) continue;  // a field before it holds the clerk
            if (m && m->rowCount() >= 2 && m->columnCount() > 0) {
                grid->setCurrentIndex(m->index(0, 0));
                QTest::keyClick(grid, Qt::Key_Down);
                if (grid->currentIndex().row() != 1) faults << u"%1: la flecha no baja a la segunda fila"_s.arg(where);
            }
            QTest::keyClick(grid, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QWidget *now = QApplication::focusWidget();
            // A grid that is its window's only field keeps the focus.
            if ((now == grid || (now && grid->isAncestorOf(now))) && ui::NextField(grid))
                faults << u"%1: Tab no sale de la cuadricula hacia %2"_s.arg(where, nameOf(ui::NextField(grid)));
            ui::Messages::clear();
        }
        hideAll();
    }
    EXPECT_GT(grids, 10);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(EveryWindow, TransactionSelectionComesBackActiveWithItsListFocused)
{
    ui::Form *selection = core::RegisteredWindow(u"frmCXC_MovSelect"_s);
    ASSERT_TRUE(selection);
    selection->show();
    selection->activateWindow();
    ASSERT_TRUE(tv::test::waitActive(selection));
    auto *list = selection->findChild<QTreeWidget *>(u"lvData"_s);
    ASSERT_TRUE(list && list->topLevelItemCount() > 0);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_FALSE(selection->isVisible());
    ui::Form *entry = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<ui::Form *>(top); f && f->isVisible()) entry = f;
    ASSERT_TRUE(entry);
    entry->close();
    ASSERT_TRUE(selection->isVisible());
    // Down and Enter work at once: the window is active, its list focused.
    EXPECT_TRUE(tv::test::waitFor([&] { return selection->isActiveWindow() && QApplication::focusWidget() == list; }));
}

TEST_F(EveryWindow, EnterMovesOnFromTheBoxesThatKeptIt)
{
    struct Case {
        const char *window, *box, *typed, *next;
    } cases[] = {
        {"frmRuta_ReImp", "tNumero", "1", "chkFacturas"},
        {"frmCXC_DepositosDet", "cNumero", "5", "cAdd"},
    };
    for (const Case &c : cases) {
        ui::Form *w = core::RegisteredWindow(QString::fromLatin1(c.window));
        ASSERT_TRUE(w) << c.window;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(tv::test::waitActive(w)) << c.window;
        auto *box = w->findChild<QLineEdit *>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box) << c.box;
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_TRUE(QApplication::focusWidget()) << c.window;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.next)) << c.window;
        w->hide();
    }
    // The new route's description moves on to "Generar".
    routes::frmRuta_Enc route(nullptr);
    route.show();
    route.activateWindow();
    ASSERT_TRUE(tv::test::waitActive(&route));
    route.tDesc->setFocus();
    QTest::keyClicks(route.tDesc, u"RUTA NORTE"_s);
    QTest::keyClick(route.tDesc, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), route.cGenerar);
}

// The widest values the tables hold, loaded by the windows that show them:
// a client's name in the invoice inquiry, a deposit slip in the slip list,
// an article's count in the year's count entry.
TEST_F(EveryWindow, LoadedValuesShowWholeAtTheOpeningSize)
{
    const QString name = u"DISTRIBUIDORA Y COMERCIALIZADORA MAYORISTA WWWWWWW"_s;  // the column's 50 characters
    ASSERT_EQ(name.size(), 50);
    db.exec(u"UPDATE CLIENTES SET NOMBRE = '"_s + name + u"' WHERE CODIGO = '00002'"_s);
    db.exec(u"INSERT INTO CXC_DEPOSITOS_ENC(NUMERO, BANCO, CUENTA, MONEDA, BOLETA, FECHA, USUARIO, ESTADO, TOTALBCO) "
            "VALUES(99999, '03', '90-0001234-5', 'GTQ', '98765432109876543210', '2026-03-16 10:30:00', "
            "'supervisor_de_cajas', 'P', 9999999.99)"_s);
    // A count row of the year's count with the widest description and code.
    closing::GenerateYearCount(db, core::ctx().AgencyCountTablePrefix, core::ctx().AgencyStockTable, 2005);
    closing::InsertYearCount(db, closing::YearCountTableNames(core::ctx().AgencyCountTablePrefix, 2005),
                             {u"WWWWWWWWWWWWWWWWWWWW"_s, name, Money::fromDouble(9999999.99),
                              Money::fromDouble(99999.9999), 9999999.99, -9999999.99});
    struct Case {
        const char *window;
        std::function<void(ui::Form *)> load;  // what the window shows of the stored values
        const char *typed = nullptr;           // the answer to the question the window asks as it opens
    } cases[] = {
        {"frmDes_Consultas",
         [&](ui::Form *w) {
             // As the client search's pick leaves it.
             w->findChild<QLineEdit *>(u"tCliente"_s)->setText(u"00002"_s);
             w->findChild<QLineEdit *>(u"tNombre"_s)->setText(name);
         }},
        // A name box of the cost of sales and of the annual sales, as a
        // client's lookup fills it.
        {"frmVentas_CostoVenta", [&](ui::Form *w) { w->findChild<QLineEdit *>(u"tClienteInicialN"_s)->setText(name); }},
        {"frmVentas_Anual", [&](ui::Form *w) { w->findChild<QLineEdit *>(u"tClienteInicialN"_s)->setText(name); }},
        {"frmCXC_DepositosCon", [](ui::Form *) {}},  // lists today's pending slips as it opens
        {"frmFisico",                                // lists the year's counts as it opens
         [](ui::Form *w) { EXPECT_EQ(w->findChild<QTableView *>(u"dgData"_s)->model()->rowCount(), 1); }, "2005"},
    };
    for (const Case &c : cases) {
        ui::Form *w = core::RegisteredWindow(QString::fromLatin1(c.window));
        ASSERT_TRUE(w) << c.window;
        if (c.typed) ui::Messages::typeNext(QString::fromLatin1(c.typed));
        w->show();
        ASSERT_TRUE(w->isVisible()) << c.window;
        c.load(w);
        // The window's activation reloads its rows: let that and what it
        // leaves for the event loop happen.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QStringList faults;
        checkWholeTexts(w, faults);
        if (!kScreen.contains(w->frameGeometry())) faults << u"fuera de la pantalla"_s;
        EXPECT_TRUE(faults.isEmpty()) << c.window << ": " << faults.join(u'\n').toStdString();
        w->hide();
    }
}

namespace {
// The longest value each column name holds in any table of the database: a
// text as long as the widest declaration of that name, in the capitals and
// digits the clerks type.
QHash<QString, QString> longestValues(const db::Database &db)
{
    QHash<QString, int> lengths;
    if (db.isSQLite()) {
        static const QRegularExpression declared(uR"(([A-Za-z_][A-Za-z0-9_]*)\s+(?:N?VARCHAR|CHAR)\s*\((\d+)\))"_s,
                                                 QRegularExpression::CaseInsensitiveOption);
        db::Query q(db, u"SELECT sql FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL"_s);
        q.exec();
        while (q.next())
            for (const QRegularExpressionMatch &m : declared.globalMatch(q.text(0))) {
                int &n = lengths[m.captured(1).toUpper()];
                n = std::max(n, m.captured(2).toInt());
            }
    } else {
        db::Query q(db, u"SELECT UPPER(column_name), MAX(character_maximum_length) FROM information_schema.columns "
                        "WHERE character_maximum_length IS NOT NULL GROUP BY UPPER(column_name)"_s);
        q.exec();
        while (q.next()) lengths.insert(q.text(0), q.value(1).toInt());
    }
    const QString sample = u"RESTAURANTE LA BENDICION 114 DISTRIBUIDORA CENTROAMERICANA 2026 "_s;
    QHash<QString, QString> out;
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it) {
        QString v;
        while (v.size() < it.value()) v += sample;
        v.truncate(it.value());
        if (v.endsWith(u' ')) v[v.size() - 1] = u'X';
        out.insert(it.key(), v);
    }
    return out;
}
}  // namespace

// Every text of every layout prints whole and apart from its neighbours; a
// data field filled with the longest value its column holds prints within its
// box, smaller or cut with the mark.
TEST_F(EveryWindow, EveryLayoutPrintsEveryTextWholeAndApartFromItsNeighbours)
{
    const QHash<QString, QString> longest = longestValues(db);
    ASSERT_GT(longest.value(u"NOMBRE"_s).size(), 30);
    const QStringList names = reports::RegisteredLayoutNames();
    EXPECT_GE(names.size(), 25);
    // Values the system writes itself, by layout and column: the description
    // of the charges it generates, in the account statement's reference.
    const QHash<QString, QHash<QString, QString>> widest = {
        {u"drCXC_EstadoCuentaDet"_s, {{u"REF"_s, u"GENERACION AUTOMATICA"_s}}},
    };
    for (const QString &name : names) {
        const QStringList cut = reports::HeadingsCut(reports::RegisteredLayout(name), widest.value(name), longest);
        EXPECT_TRUE(cut.isEmpty()) << name.toStdString() << ":\n  " << cut.join(u"\n  "_s).toStdString();
    }
}

int main(int argc, char **argv)
{
    // The clerks' screen: 1366x768.
    const QString config = QDir::temp().filePath(u"tralvio-screen-%1.json"_s.arg(QCoreApplication::applicationPid()));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens": [{"name": "pantalla", "x": 0, "y": 0, "width": 1366, "height": 768,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    const QByteArray platform = "offscreen:configfile=" + config.toLocal8Bit();
    const int code = test::RunTests(argc, argv, platform.constData());
    QFile::remove(config);
    return code;
}
