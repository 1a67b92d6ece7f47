// The keyboard flow every window gets from ui::Form, and where windows open:
// a small window of the usual controls, driven with real key events.
#include "platform/ui/datepicker.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/forms.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/language.h"
#include "platform/ui/messages.h"
#include "platform/ui/releasekeys.h"
#include "platform/ui/windowrules.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tv;
using namespace Qt::StringLiterals;

namespace {
// The fields in Tab order: a code box that looks up on Enter, its search
// button, a name, a digits-only box (its filter drops Enter), a hidden and a
// disabled box (skipped), a check box, a date, an editable combo box, a
// multi-line note and a button.
class Sample : public ui::Form {
public:
    explicit Sample(Qt::WindowFlags flags = {}) : ui::Form(QStringLiteral("frmPrueba"))
    {
        if (flags) setWindowFlags(flags);
        auto *lay = new QVBoxLayout(this);
        auto add = [&](auto *w, const char *name) {
            w->setObjectName(QString::fromLatin1(name));
            lay->addWidget(w);
            return w;
        };
        mCodigo = add(new QLineEdit, "mCodigo");
        btBuscar = add(new QPushButton(QStringLiteral("...")), "btBuscar");
        mNombre = add(new QLineEdit, "mNombre");
        mCantidad = add(new QLineEdit, "mCantidad");
        auto *hidden = add(new QLineEdit, "mOculto");
        auto *off = add(new QLineEdit, "mApagado");
        chkActivo = add(new QCheckBox(QStringLiteral("Activo")), "chkActivo");
        fecha = add(new ui::DatePicker, "dtFecha");
        cmbTipo = add(new QComboBox, "cmbTipo");
        mNota = add(new QPlainTextEdit, "mNota");
        btAceptar = add(new QPushButton(QStringLiteral("Aceptar")), "btAceptar");
        hidden->hide();
        off->setEnabled(false);
        cmbTipo->setEditable(true);
        ui::OnKey(mCodigo, Qt::Key_Return, [this] { ++lookups; });
        ui::InstallKeyFilter(mCantidad, [](int &key) {
            if (key != 8 && (key < '0' || key > '9')) key = 0;
        });
        connect(btBuscar, &QPushButton::clicked, this, [this] { ++searches; });
        connect(btAceptar, &QPushButton::clicked, this, [this] { ++accepted; });
    }
    QLineEdit *mCodigo, *mNombre, *mCantidad;
    QPushButton *btBuscar, *btAceptar;
    QCheckBox *chkActivo;
    ui::DatePicker *fecha;
    QComboBox *cmbTipo;
    QPlainTextEdit *mNota;
    int lookups = 0, searches = 0, accepted = 0;
};

void showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(tv::test::waitActive(&w));
}

QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// Presses a key on whatever has the focus, as the keyboard does.
void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
}  // namespace

TEST(KeyboardFlow, EnterWalksTheFieldsInTabOrderAndEscWalksBack)
{
    Sample w;
    showActive(w);
    w.mNombre->setFocus();
    const QStringList forward = {"mCantidad", "chkActivo", "dtFecha", "cmbTipo", "mNota"};
    for (const QString &next : forward) {
        press(Qt::Key_Return);
        EXPECT_EQ(focused(), next);
    }
    // A multi-line box keeps Enter for its lines.
    QTest::keyClicks(w.mNota, QStringLiteral("uno"));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), QStringLiteral("mNota"));
    EXPECT_EQ(w.mNota->toPlainText(), QStringLiteral("uno\n"));

    const QStringList back = {"cmbTipo", "dtFecha", "chkActivo", "mCantidad", "mNombre", "mCodigo", "mCodigo"};
    for (const QString &previous : back) {
        press(Qt::Key_Escape);
        EXPECT_EQ(focused(), previous) << "Esc never wraps round from the first field";
    }
    EXPECT_EQ(w.lookups, 0);
    EXPECT_TRUE(w.isVisible());
}

TEST(KeyboardFlow, OwnActionsComeFirstAndSearchButtonsStayOutOfTheTabChain)
{
    Sample w;
    showActive(w);
    // The code box's own Enter looks up and keeps the focus.
    w.mCodigo->setFocus();
    QTest::keyClicks(w.mCodigo, QStringLiteral("c01"));
    press(Qt::Key_Return);
    EXPECT_EQ(w.lookups, 1);
    EXPECT_EQ(focused(), QStringLiteral("mCodigo"));
    // Tab passes the "..." button by; a blank typed next goes into the name.
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("mNombre"));
    press(Qt::Key_Space);
    EXPECT_EQ(w.searches, 0);
    EXPECT_EQ(w.mNombre->text(), QStringLiteral(" "));
    // A filter that drops Enter keeps it from being typed, not from moving on.
    w.mCantidad->setFocus();
    QTest::keyClicks(w.mCantidad, QStringLiteral("1a2"));
    press(Qt::Key_Return);
    EXPECT_EQ(w.mCantidad->text(), QStringLiteral("12"));
    EXPECT_EQ(focused(), QStringLiteral("chkActivo"));
    // Enter on a button presses it.
    w.btAceptar->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(w.accepted, 1);
    // A pick landed as typed runs the box's own Enter.
    w.mCodigo->setText(QStringLiteral("c02"));
    ui::EnterPicked(w.mCodigo);
    EXPECT_EQ(w.lookups, 2);
    EXPECT_EQ(focused(), QStringLiteral("mCodigo"));
}

TEST(KeyboardFlow, EscClosesADialogTheUserMayClose)
{
    struct Case {
        const char *why;
        Qt::WindowFlags flags;
        bool closes;
    } cases[] = {
        {"a window moves back instead", Qt::Window, false},
        {"a dialog with a close box", Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, true},
        {"a plain dialog", Qt::Dialog, true},
        {"a dialog only its button closes", Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint, false},
    };
    for (const Case &c : cases) {
        Sample w(c.flags);
        showActive(w);
        w.mNombre->setFocus();
        press(Qt::Key_Escape);
        EXPECT_EQ(!w.isVisible(), c.closes) << c.why;
    }
}

namespace {
// A grid whose window opens its current row at Enter's release, and a code box
// whose own Enter (at the press) moves to the grid, as a document's header
// does. The grid's window counts what it opens.
class ReleasingGrid : public ui::Form {
public:
    ReleasingGrid() : ui::Form(QStringLiteral("frmRejilla"))
    {
        auto *lay = new QVBoxLayout(this);
        mCodigo = new QLineEdit(this);
        mCodigo->setObjectName(QStringLiteral("mCodigo"));
        dgDatos = new QTableWidget(2, 2, this);
        dgDatos->setObjectName(QStringLiteral("dgDatos"));
        lay->addWidget(mCodigo);
        lay->addWidget(dgDatos);
        ui::OnKey(mCodigo, Qt::Key_Return, [this] { dgDatos->setFocus(Qt::TabFocusReason); });
        // The window's own filter comes after ActsOnRelease, so it sees a key
        // before the release pairing would if that sat on the grid too.
        ui::ActsOnRelease(dgDatos, {Qt::Key_Return});
        dgDatos->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == dgDatos && e->type() == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Return && !k->isAutoRepeat()) ++opened;
        }
        return ui::Form::eventFilter(o, e);
    }
    QLineEdit *mCodigo;
    QTableWidget *dgDatos;
    int opened = 0;
};

// A grid whose arrows move it and whose window acts at every key's release
// on the row reached (as the notes show the note there).
class MovingGrid : public ui::Form {
public:
    MovingGrid() : ui::Form(QStringLiteral("frmMovil"))
    {
        auto *lay = new QVBoxLayout(this);
        dgDatos = new QTableWidget(6, 1, this);
        dgDatos->setObjectName(QStringLiteral("dgDatos"));
        lay->addWidget(dgDatos);
        ui::ActsOnReleaseAfterPress(dgDatos);
        dgDatos->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == dgDatos && e->type() == QEvent::KeyRelease) shown << dgDatos->currentRow();
        return ui::Form::eventFilter(o, e);
    }
    QTableWidget *dgDatos;
    QList<int> shown;  // the row at each release that reached the grid
};
}  // namespace

TEST(KeyboardFlow, AKeyActedOnAtItsReleaseActsOnlyForItsOwnPress)
{
    // One step of a key: its press or release (or a held key's repeat of
    // both) delivered to a control, or a release that reaches no control.
    enum Where { Code, Grid, Nowhere };
    struct Step {
        bool press;
        Where where;
        bool repeat = false;
    };
    struct Case {
        const char *why;
        QList<Step> steps;
        int opened;
    };
    const Case cases[] = {
        {"pressed and released in the grid", {{true, Grid}, {false, Grid}}, 1},
        {"the code box's Enter moved to the grid: its release there is no grid key", {{true, Code}, {false, Grid}}, 0},
        {"the code box's Enter, its release lost", {{true, Code}, {false, Nowhere}}, 0},
        {"pressed in the grid, its release lost", {{true, Grid}, {false, Nowhere}}, 0},
        {"pressed in the grid with the release lost, then the code box's Enter released in the grid",
         {{true, Grid}, {true, Code}, {false, Grid}},
         0},
        {"held in the grid: its repeats, then its release",
         {{true, Grid}, {false, Grid, true}, {true, Grid, true}, {false, Grid, true}, {true, Grid, true}, {false, Grid}},
         1},
        {"held after the code box's Enter: the repeats and the release land in the grid",
         {{true, Code}, {true, Grid, true}, {false, Grid, true}, {true, Grid, true}, {false, Grid}},
         0},
        {"released twice after one press", {{true, Grid}, {false, Grid}, {false, Grid}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        ReleasingGrid w;
        showActive(w);
        for (const Step &s : c.steps) {
            QWidget *to = s.where == Code ? static_cast<QWidget *>(w.mCodigo) : w.dgDatos;
            if (s.where == Nowhere) continue;
            to->setFocus();
            QKeyEvent key(s.press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier,
                          QStringLiteral("\r"), s.repeat);
            QCoreApplication::sendEvent(to, &key);
        }
        EXPECT_EQ(w.opened, c.opened);
        EXPECT_EQ(focused(), QStringLiteral("dgDatos")) << "the press never moves the focus on from the grid";
        // Whatever came before, the next Enter in the grid acts once.
        tv::test::keyStroke(w.dgDatos, Qt::Key_Return);
        EXPECT_EQ(w.opened, c.opened + 1);
    }
}

TEST(KeyboardFlow, AKeyHeldDownActsOnceAtItsLastRelease)
{
    using tv::test::Repeats;
    struct Case {
        const char *why;
        int repeats;
        Repeats how;
    };
    const Case cases[] = {
        {"struck once", 0, Repeats::Unmarked},
        {"held, its repeats marked", 9, Repeats::Marked},
        {"held, its repeats unmarked release and press pairs at one time", 9, Repeats::Unmarked},
        {"held, marked and unmarked repeats in turn", 9, Repeats::Mixed},
        {"held for one unmarked repeat", 1, Repeats::Unmarked},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        ReleasingGrid w;
        showActive(w);
        tv::test::holdKey(w.dgDatos, Qt::Key_Return, c.repeats, c.how);
        EXPECT_EQ(w.opened, 1);
        // A second press a moment later is a key of its own.
        tv::test::holdKey(w.dgDatos, Qt::Key_Return, 0);
        EXPECT_EQ(w.opened, 2);

        // A grid that takes the presses itself moves with each, and its
        // window acts once.
        MovingGrid m;
        showActive(m);
        m.dgDatos->setCurrentCell(0, 0);
        tv::test::holdKey(m.dgDatos, Qt::Key_Down, c.repeats, c.how);
        const int row = std::min(c.repeats + 1, m.dgDatos->rowCount() - 1);
        EXPECT_EQ(m.dgDatos->currentRow(), row) << "every press moved it";
        EXPECT_EQ(m.shown, QList<int>{row});
    }
}

namespace {
// Sends a key event to `to` at a time stamp of the keyboard's.
void sendTimed(QWidget *to, QEvent::Type type, int key, quint64 time, bool repeat = false)
{
    QKeyEvent k(type, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString(), repeat);
    k.setTimestamp(time);
    QCoreApplication::sendEvent(to, &k);
}
}  // namespace

TEST(KeyboardFlow, ARepeatsPressThatComesLateActsNoMore)
{
    // The press of a repeat pair that comes after its release was let
    // through: the key was held all along, and nothing more acts until it is
    // pressed again.
    ReleasingGrid w;
    showActive(w);
    w.dgDatos->setFocus();
    const auto send = [&w](QEvent::Type type, quint64 time, bool repeat = false) {
        sendTimed(w.dgDatos, type, Qt::Key_Return, time, repeat);
    };
    send(QEvent::KeyPress, 5000);
    send(QEvent::KeyRelease, 5500);
    ASSERT_TRUE(tv::test::waitFor([&w] { return w.opened == 1; }));
    send(QEvent::KeyPress, 5500);
    send(QEvent::KeyRelease, 5533, true);
    send(QEvent::KeyPress, 5533, true);
    send(QEvent::KeyRelease, 5566);
    send(QEvent::KeyPress, 5566);
    send(QEvent::KeyRelease, 5600);
    ASSERT_TRUE(tv::test::waitFor([] { return !ui::ReleaseHeldBack(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.opened, 1);
    EXPECT_EQ(focused(), QStringLiteral("dgDatos"));
    tv::test::holdKey(w.dgDatos, Qt::Key_Return, 0);
    EXPECT_EQ(w.opened, 2);
}

TEST(KeyboardFlow, ARepeatsLatePressMovesAGridThatTakesThePressesAndActsAgain)
{
    // A repeat's press that comes after its release was let through moves the
    // grid again, and the next release acts on where it stopped.
    MovingGrid w;
    showActive(w);
    w.dgDatos->setFocus();
    w.dgDatos->setCurrentCell(0, 0);
    sendTimed(w.dgDatos, QEvent::KeyPress, Qt::Key_Down, 7000);
    sendTimed(w.dgDatos, QEvent::KeyRelease, Qt::Key_Down, 7500);
    ASSERT_TRUE(tv::test::waitFor([&w] { return !w.shown.isEmpty(); }));
    sendTimed(w.dgDatos, QEvent::KeyPress, Qt::Key_Down, 7500);
    sendTimed(w.dgDatos, QEvent::KeyRelease, Qt::Key_Down, 7533);
    ASSERT_TRUE(tv::test::waitFor([] { return !ui::ReleaseHeldBack(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.shown, (QList<int>{1, 2}));
}

TEST(KeyboardFlow, AReleaseHeldBackActsBeforeTheKeysThatFollowIt)
{
    // Keys typed right after a release that is held back (a quick clerk, a
    // scanner) come after its action: the release goes first.
    ReleasingGrid w;
    showActive(w);
    w.dgDatos->setFocus();
    sendTimed(w.dgDatos, QEvent::KeyPress, Qt::Key_Return, 9000);
    sendTimed(w.dgDatos, QEvent::KeyRelease, Qt::Key_Return, 9040);
    EXPECT_TRUE(ui::ReleaseHeldBack());
    EXPECT_EQ(w.opened, 0);
    sendTimed(w.dgDatos, QEvent::KeyPress, Qt::Key_5, 9045);
    EXPECT_EQ(w.opened, 1);
    EXPECT_FALSE(ui::ReleaseHeldBack());
}

namespace {
// Fields made out of reading order: a button first, the second line before
// the first, a tab strip whose pages hold two fields each, right to left.
class Scrambled : public ui::Form {
public:
    explicit Scrambled(bool ownOrder) : ui::Form(QStringLiteral("frmRevuelta"))
    {
        if (ownOrder) ui::KeepOwnTabOrder(this);
        auto *grid = new QGridLayout(this);
        auto edit = [this](const char *name) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(name));
            return e;
        };
        auto *ok = new QPushButton(QStringLiteral("Aceptar"), this);
        ok->setObjectName(QStringLiteral("btAceptar"));
        QLineEdit *b1 = edit("b1"), *a2 = edit("a2"), *a1 = edit("a1"), *b2 = edit("b2");
        auto *tabs = new QTabWidget(this);
        for (int page = 1; page <= 2; ++page) {
            auto *p = new QWidget;
            auto *l = new QHBoxLayout(p);
            auto *right = edit(page == 1 ? "p1der" : "p2der"), *left = edit(page == 1 ? "p1izq" : "p2izq");
            l->addWidget(left);
            l->addWidget(right);
            tabs->addTab(p, QStringLiteral("Pagina %1").arg(page));
        }
        grid->addWidget(ok, 3, 0);
        grid->addWidget(b1, 1, 0);
        grid->addWidget(a2, 0, 1);
        grid->addWidget(a1, 0, 0);
        grid->addWidget(b2, 1, 1);
        grid->addWidget(tabs, 2, 0, 1, 2);
    }
};

// The named controls of `w`'s Tab chain, from its first.
QStringList tabChain(QWidget &w)
{
    QStringList names;
    for (QWidget *f = w.nextInFocusChain(); f != &w; f = f->nextInFocusChain())
        if ((qobject_cast<QLineEdit *>(f) || qobject_cast<QPushButton *>(f))
            && !qobject_cast<QTabBar *>(f->parentWidget()) && (f->focusPolicy() & Qt::TabFocus))
            names << f->objectName();
    return names;
}
}  // namespace

TEST(WindowRules, TabVisitsTheFieldsInReadingOrderButtonsLast)
{
    Scrambled w(false);
    w.show();
    EXPECT_EQ(tabChain(w), QStringList({"a1", "a2", "b1", "b2", "p1izq", "p1der", "p2izq", "p2der", "btAceptar"}));
    // A window that keeps an order of its own keeps it.
    Scrambled own(true);
    own.show();
    EXPECT_EQ(tabChain(own).first(), u"btAceptar"_s);
}

TEST(WindowRules, EnterPassesReadOnlyBoxesSoWhatIsTypedNextLands)
{
    ui::Form w(QStringLiteral("frmLinea"));
    auto *lay = new QVBoxLayout(&w);
    auto *code = new QLineEdit, *name = new QLineEdit, *qty = new QLineEdit;
    code->setObjectName(QStringLiteral("tCodigo"));
    qty->setObjectName(QStringLiteral("tCantidad"));
    name->setReadOnly(true);
    for (QWidget *e : {code, name, qty}) lay->addWidget(e);
    showActive(w);
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("A1"));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), u"tCantidad"_s);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    EXPECT_EQ(qty->text(), u"5"_s);
}

TEST(WindowRules, LeavingChecksRunOnlyForBoxesTheClerkWorkedIn)
{
    ui::Form w(QStringLiteral("frmChequeos"));
    auto *lay = new QVBoxLayout(&w);
    auto *first = new QLineEdit, *number = new QLineEdit, *list = new QLineEdit, *strict = new QLineEdit;
    for (QWidget *e : {first, number, list, strict}) lay->addWidget(e);
    auto *checks = new ui::LeaveChecks(&w);
    int numberChecks = 0, strictChecks = 0;
    checks->add(number, [&] {
        ++numberChecks;
        return !number->text().isEmpty();
    });
    checks->add(strict, [&] {
        ++strictChecks;
        return true;
    });
    ui::CheckEvenUntouched(strict);
    showActive(w);

    number->setFocus(Qt::OtherFocusReason);
    list->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(numberChecks, 0) << "a click away from a box the clerk never touched";
    EXPECT_EQ(focused(), list->objectName());

    number->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Escape);
    EXPECT_EQ(numberChecks, 0) << "Esc moves back unchecked";
    EXPECT_EQ(QApplication::focusWidget(), first);

    number->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(numberChecks, 1) << "Enter leaves a touched box: checked, refused";
    EXPECT_EQ(QApplication::focusWidget(), number);
    list->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(numberChecks, 2) << "a refused box is checked again";
    QTest::keyClicks(number, QStringLiteral("7"));
    list->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(numberChecks, 3);

    strict->setFocus(Qt::OtherFocusReason);
    list->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(strictChecks, 1) << "a box that asks for it is checked untouched";
}

// A masked date box takes a date typed whole as dd-mm-yyyy, dd/mm/yyyy or
// dd/mm/yy. What is no whole date is refused as the clerk leaves: with the
// window's own check and message where it has one, else with the box's.
TEST(WindowRules, ADateBoxTakesAWholeDateAndRefusesWhatIsNoDate)
{
    ui::Messages::startRecording();
    ui::Form w(QStringLiteral("frmFechas"));
    auto *lay = new QVBoxLayout(&w);
    auto *plain = new ui::DateBox, *own = new ui::DateBox;
    auto *next = new QLineEdit;
    for (QWidget *e : {static_cast<QWidget *>(plain), static_cast<QWidget *>(own), static_cast<QWidget *>(next)})
        lay->addWidget(e);
    auto *checks = new ui::LeaveChecks(&w);
    checks->add(own, [&] {
        if (own->date().isValid()) return true;
        ui::MsgBox(&w, u"LA FECHA DE EMISION ES INCORRECTA"_s);
        return false;
    });
    plain->setDate(QDate(2026, 3, 16));
    own->setDate(QDate(2026, 3, 16));
    showActive(w);
    auto type = [](ui::DateBox *box, const QString &text) {
        box->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, text);
        ui::Messages::clear();
        QTest::keyClick(box, Qt::Key_Tab);
    };

    for (const QString &typed : {u"28-11-2025"_s, u"28/11/2025"_s, u"28/11/25"_s}) {
        type(plain, u"01-01-2024"_s);
        type(plain, typed);
        EXPECT_EQ(plain->date(), QDate(2025, 11, 28)) << typed.toStdString();
        EXPECT_NE(QApplication::focusWidget(), plain) << typed.toStdString();
        EXPECT_TRUE(ui::Messages::texts().isEmpty()) << typed.toStdString();
    }
    EXPECT_EQ(plain->text(), u"28-Nov-2025"_s);

    const struct {
        const char *why;
        ui::DateBox *box;
        QString message;
    } boxes[] = {{"the box's own refusal", plain, u"INGRESE UNA FECHA VALIDA"_s},
                 {"the window's check alone", own, u"LA FECHA DE EMISION ES INCORRECTA"_s}};
    for (const auto &b : boxes) {
        for (const QString &typed : {u"31/02/2026"_s, u"15/11/2"_s}) {
            type(b.box, typed);
            EXPECT_EQ(ui::Messages::texts(), QStringList{b.message}) << b.why << " " << typed.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), b.box) << b.why << " " << typed.toStdString();
            EXPECT_FALSE(b.box->date().isValid()) << b.why;
        }
        type(b.box, u"16/03/2026"_s);
        EXPECT_TRUE(ui::Messages::texts().isEmpty()) << b.why;
        EXPECT_NE(QApplication::focusWidget(), b.box) << b.why;
    }
    ui::Messages::stopRecording();
}

TEST(WindowRules, AWindowShownAgainHasItsLastFieldFocusedAndDialogsOpenOverTheirOpener)
{
    ui::Form menu(QStringLiteral("frmMenu"));
    auto *lay = new QVBoxLayout(&menu);
    auto *one = new QLineEdit, *two = new QLineEdit;
    lay->addWidget(one);
    lay->addWidget(two);
    showActive(menu);
    two->setFocus();
    ui::Form child(QStringLiteral("frmHija"));
    child.resize(200, 120);
    ui::OpenFromMenu(&menu, &child);
    EXPECT_FALSE(menu.isVisible());
    ASSERT_TRUE(tv::test::waitActive(&child));
    child.close();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(tv::test::waitActive(&menu));
    EXPECT_EQ(QApplication::focusWidget(), two);

    // A dialog opens centred over the window it serves, not the main menu.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    menu.move(room.left() + 10, room.top() + 10);
    ui::Form dialog(QStringLiteral("frmDialogo"));
    dialog.resize(120, 80);
    ui::OpenDialog(&menu, &dialog);
    EXPECT_LE((dialog.frameGeometry().center() - menu.frameGeometry().center()).manhattanLength(), 40);
    EXPECT_FALSE(menu.isEnabled());
    dialog.close();
    EXPECT_TRUE(menu.isEnabled());
}

// A window opened from the menu starts in its first field at every opening,
// wherever the clerk left it; a criteria window with its text selected. A
// window whose opening focuses a field of its own keeps that.
TEST(WindowRules, AWindowOpenedFromTheMenuStartsInItsFirstFieldEveryTime)
{
    ui::Form menu(QStringLiteral("frmMenu"));
    menu.resize(200, 120);
    showActive(menu);
    Sample w;
    ui::SelectTextOnFocus(&w);
    w.mCodigo->setText(u"00012"_s);
    for (int opening = 0; opening < 3; ++opening) {
        ui::OpenFromMenu(&menu, &w);
        ASSERT_TRUE(tv::test::waitActive(&w));
        EXPECT_EQ(focused(), u"mCodigo"_s) << opening;
        EXPECT_EQ(w.mCodigo->selectedText(), u"00012"_s) << opening;
        // Left from "Aceptar", from a box in the middle, from the note.
        QWidget *left[] = {w.btAceptar, w.mCantidad, w.mNota};
        left[opening]->setFocus(Qt::TabFocusReason);
        w.close();
        ASSERT_TRUE(tv::test::waitActive(&menu));
    }
    ui::OpenFromMenu(&menu, &w);
    ASSERT_TRUE(tv::test::waitActive(&w));
    QTest::keyClicks(QApplication::focusWidget(), u"77"_s);
    EXPECT_EQ(w.mCodigo->text(), u"77"_s);
    w.close();

    // The opening's own focus stands.
    class OwnStart : public Sample {
    protected:
        void onShow() override { mCantidad->setFocus(); }
    } own;
    ui::OpenFromMenu(&menu, &own);
    ASSERT_TRUE(tv::test::waitActive(&own));
    EXPECT_EQ(focused(), u"mCantidad"_s);
    own.btAceptar->setFocus();
    own.close();
    ui::OpenFromMenu(&menu, &own);
    ASSERT_TRUE(tv::test::waitActive(&own));
    EXPECT_EQ(focused(), u"mCantidad"_s);
    own.close();
}

// A box that selects its text on the focus keeps what was typed into it
// while its window had lost the keyboard (keys typed ahead as the window
// system hands the keyboard back and forth): the window's activation does not
// select it for the next key to replace. Without keys meanwhile, the
// activation selects as before.
TEST(WindowRules, TextTypedAheadIntoABoxIsNotSelectedWhenItsWindowGetsTheKeyboard)
{
    ui::Form other(QStringLiteral("frmOtra"));
    other.resize(200, 120);
    Sample w;
    ui::SelectTextOnFocus(&w);
    showActive(w);
    w.mCodigo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.mCodigo, u"BE"_s);

    for (const bool typedAhead : {true, false}) {
        SCOPED_TRACE(typedAhead ? "keys while away" : "no keys while away");
        showActive(other);
        ASSERT_FALSE(w.isActiveWindow());
        if (typedAhead) {
            for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(t, Qt::Key_B, Qt::NoModifier, u"B"_s);
                QCoreApplication::sendEvent(w.mCodigo, &key);
            }
        }
        w.activateWindow();
        ASSERT_TRUE(tv::test::waitActive(&w));
        ASSERT_EQ(focused(), u"mCodigo"_s);
        QTest::keyClicks(w.mCodigo, u"-0"_s);
        EXPECT_EQ(w.mCodigo->text(), typedAhead ? u"BEB-0"_s : u"-0"_s);
    }
}

// Tab leaves a grid for the next field, Shift+Tab for the one before; the
// arrows move between its cells.
TEST(WindowRules, TabLeavesAGridAndTheArrowsMoveWithinIt)
{
    ui::Form w(QStringLiteral("frmCuadricula"));
    auto *lay = new QVBoxLayout(&w);
    auto *before = new QLineEdit;
    auto *after = new QPushButton(u"Ajustar"_s);
    auto *grid = new QTableWidget(3, 3);
    lay->addWidget(before);
    lay->addWidget(grid);
    lay->addWidget(after);
    showActive(w);
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(0, 0);
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(grid->currentRow(), 1);
}

// A box the clerk does not type in shows the start of a long text whenever
// the text is set, the same text again included.
TEST(WindowRules, ANameBoxShowsTheStartOfItsTextWheneverItIsSet)
{
    ui::Form w(QStringLiteral("frmNombres"));
    auto *lay = new QVBoxLayout(&w);
    auto *code = new QLineEdit;
    auto *name = new QLineEdit;
    auto *shown = new QLineEdit;
    name->setEnabled(false);
    shown->setReadOnly(true);
    for (QLineEdit *e : {code, name, shown}) lay->addWidget(e);
    showActive(w);
    const QString longName = u"ARROZ PRECOCIDO DE GRANO LARGO SELECCIONADO 1 LB"_s;
    for (QLineEdit *box : {name, shown}) {
        box->setMaximumWidth(60);
        for (int i = 0; i < 2; ++i) {
            box->setText(longName);
            EXPECT_EQ(box->cursorPosition(), 0) << box->isReadOnly() << i;
        }
    }
    // A box the clerk types in keeps the cursor where typing leaves it.
    code->setFocus();
    QTest::keyClicks(code, u"A1"_s);
    EXPECT_EQ(code->cursorPosition(), 2);
}

// Qt's file dialog names a folder in Spanish: its type column comes from the
// icon provider, whose texts the dialog's translation covers.
TEST(QtDialogs, TheFileDialogNamesFoldersInSpanish)
{
    ASSERT_TRUE(ui::InstallQtSpanish()) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"), u"Carpeta"_s);
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), u"Carpeta"_s);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Save"), u"&Guardar"_s);
}

TEST(WindowPlacement, OpensCentredOverTheMainMenuWhollyOnTheScreenShowingEveryTab)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget menu;
    menu.setGeometry(room.left() + 60, room.top() + 80, 400, 300);
    menu.show();
    ui::SetMainMenuWindow(&menu);

    // Centred, up to the window frame the system adds (known after a first showing).
    ui::Form small(QStringLiteral("frmChica"));
    small.resize(200, 100);
    small.show();
    EXPECT_LE((small.frameGeometry().center() - menu.frameGeometry().center()).manhattanLength(), 40);
    small.hide();
    small.move(0, 0);
    small.setAttribute(Qt::WA_Moved, false);
    small.show();
    EXPECT_LE((small.frameGeometry().center() - menu.frameGeometry().center()).manhattanLength(), 1);

    // Placed by its own code half off the screen: brought onto it.
    ui::Form off(QStringLiteral("frmFuera"));
    off.resize(200, 100);
    off.move(room.left() - 50, room.top() + 10);
    off.show();
    EXPECT_GE(off.geometry().left(), room.left());

    // Eight tabs show without scroll arrows.
    ui::Form tabbed(QStringLiteral("frmPestanas"));
    auto *tabs = new QTabWidget(&tabbed);
    (new QVBoxLayout(&tabbed))->addWidget(tabs);
    for (int i = 0; i < 8; ++i) tabs->addTab(new QWidget, QStringLiteral("Pestaña %1").arg(i + 1));
    tabbed.resize(200, 150);
    tabbed.show();
    QTabBar *bar = tabs->tabBar();
    EXPECT_LE(bar->tabRect(7).right(), bar->width());
    EXPECT_TRUE(room.contains(tabbed.frameGeometry()));
    ui::SetMainMenuWindow(nullptr);
}

TEST(QtDialogs, SpeakSpanish)
{
    ASSERT_TRUE(ui::InstallQtSpanish()) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Save"), QStringLiteral("&Guardar"));
    EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Next page"), QStringLiteral("Página siguiente"));
}
