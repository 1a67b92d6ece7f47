/*
 * Exercises the main menu against a test database: which entries it holds, which of them a login
 * may use, and what running one does. Tests write permission rows, set the session user, apply the
 * permissions and then read QActions by their array-and-index name. A missing window also greys an
 * entry, so several tests first fill the registry with Dummy windows and empty routines. Opening a
 * window through runEntry hides the menu, and closing that window shows the menu again and applies
 * permissions anew.
 */
#include "core/mainmenu.h"
#include "core/menucommands.h"
#include "core/schema/demo.h"
#include "core/schema/menutree.h"
#include "core/windowregistry.h"
#include "platform/ui/messages.h"
#include "tests/core/menu_fixture.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>
#include <memory>

using namespace tv;
using namespace tv::core;
using namespace Qt::StringLiterals;
using tv::test::MenuSession;

namespace {
// Stands in for a window of a later subsystem.
class Dummy : public ui::Form, public TitledWindow {
public:
    explicit Dummy(const QString &name) : ui::Form(name)
    {
        // The fleet caption test finds this label by its object name through findChild, so the
        // name must stay as it is.
        auto *t = new QLabel(this);
        t->setObjectName(QStringLiteral("mTitulo"));
        title = t;
    }
    // Writes the label only. The fleet test also expects a new window title, which therefore has
    // to be set outside this class.
    void showTitle(const QString &text) override { title->setText(text); }
    // Owned by the form as its Qt child, so nothing deletes it here.
    QLabel *title;
};

// Makes every window and routine the command table names available (the
// core's own windows stay the real ones).
void registerEverything()
{
    for (const MenuCommand &c : MenuCommands()) {
        // Entries that name neither a window nor a routine have nothing to register.
        if (!c.target) continue;
        const QString target = QString::fromUtf8(c.target);
        // Several commands can share one window, as mnMaestros(7) and mnMaestros(8) share
        // frmMaestros, so the check also skips repeats. The target is captured by value because
        // the factory runs after this loop's string is gone.
        if (c.act == MenuAct::Open && !IsWindowRegistered(target))
            RegisterWindow(target, [target] { return new Dummy(target); });
        // Routines get no such check, so an empty one is registered for each command. A test that
        // counts calls registers its own routine and does not call this function.
        if (c.act == MenuAct::Routine || c.act == MenuAct::AskCutNumber) RegisterRoutine(target, [](ui::Form *) {});
    }
}

// Gives the names the permission pass works from: the trimmed Menu and the Indice of a row joined
// into one name, so that 'mnMaestros' with 10 becomes mnMaestros(10). Repeated rows collapse in
// the set.
QSet<QString> sysMenuNames(const db::Database &db)
{
    QSet<QString> names;
    db::Query q(db, QStringLiteral("SELECT Menu, Indice FROM sysMENU"));
    q.exec();
    while (q.next())
        names.insert(MenuEntryName(q.trimmed(QStringLiteral("Menu")), int(q.integer(QStringLiteral("Indice")))));
    return names;
}

// The main menu shown to a logged-in user.
std::unique_ptr<frmMenu> shownMenu(const QString &user)
{
    // The user code must be in the context before show(), because showing the menu applies the
    // permissions. Tests that use this helper can run entries without calling ApplyPermissions
    // first.
    ctx().SessionUserCode = user;
    auto m = std::make_unique<frmMenu>();
    m->show();
    return m;
}

// This menu is expected to be invisible after a permission pass, even for privileged accounts, so
// its enabled state says nothing about grants.
const QString kHidden = QStringLiteral("MenuClientes(0)");

// Enabled state of every entry but the hidden menu (a hidden action reports disabled).
QMap<QString, bool> enabledStates(const frmMenu &m)
{
    // Keyed by name, so that the states before and after a pass can be compared as a whole with
    // one ==.
    QMap<QString, bool> states;
    for (const MenuEntry &e : MenuTree())
        if (e.name() != kHidden) states.insert(e.name(), m.entry(e.name())->isEnabled());
    return states;
}
}  // namespace

// Walks the tree description and checks the built menu against it: a name may occur once, must
// lead to a QAction and must carry the described text. A few fixed entries are then checked by
// their literal captions, which the tree itself could have wrong.
TEST_F(MenuSession, MenuBarHoldsEveryEntryByArrayAndIndex)
{
    frmMenu m;
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Menu Príncipal"));
    QSet<QString> names;
    for (const MenuEntry &e : MenuTree()) {
        const QString name = e.name();
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        QAction *a = m.findChild<QAction *>(name);
        // Stops the test here because the action is dereferenced just below.
        ASSERT_TRUE(a) << name.toStdString();
        if (e.kind != MenuEntry::Kind::Separator) {
            EXPECT_EQ(a->text(), e.text());
        }
        // Fails only for an entry that is enabled although the tree marks it offAtStart. An entry
        // that is disabled without that mark passes.
        EXPECT_EQ(a->isEnabled() && e.offAtStart, false) << name.toStdString();
    }
    // Separators and the hidden menu are counted too, so adding or removing any entry of the tree
    // means changing this number.
    EXPECT_EQ(names.size(), 149);
    EXPECT_EQ(m.entry(QStringLiteral("mnCatalogos(7)"))->text(), QStringLiteral("Catalogo de Clientes x Vendedor"));
    EXPECT_EQ(m.entry(QStringLiteral("rptCxC(20)"))->text(), QStringLiteral("20.- Reporte de Facturas sin Contraseña"));
    EXPECT_TRUE(m.entry(QStringLiteral("mnDespachos(4)"))->isSeparator());
    // Children hang under their submenu.
    auto *cxc = m.findChild<QMenu *>(QStringLiteral("mnMaestros(5)"));
    ASSERT_TRUE(cxc);
    EXPECT_TRUE(cxc->actions().contains(m.entry(QStringLiteral("MaeCxc(1)"))));
    // A widget's actions() also returns invisible actions, so the count does not depend on what a
    // permission pass hides.
    EXPECT_EQ(m.menuBar->actions().size(), 5);
}

TEST_F(MenuSession, OrdinaryUserSeesExactlyTheGrantedEntries)
{
    // Without registered windows a granted entry would stay greyed, and the loop below would fail
    // for a reason other than permissions.
    registerEverything();
    frmMenu m;
    const QStringList granted = {QStringLiteral("MenuMaestros(1)"), QStringLiteral("mnMaestros(10)"),
                                 QStringLiteral("mnMaestros(7)"),   QStringLiteral("MenuReportes(1)"),
                                 QStringLiteral("MenuSubRep(4)"),   QStringLiteral("rptCxC(12)"),
                                 QStringLiteral("MaeCxc(1)")};
    for (const QString &g : granted) grant(QStringLiteral("juan"), menuId(g));
    login(QStringLiteral("juan"));
    // Taken before the pass, since entries that sysMENU does not list must keep the state they
    // had.
    const QMap<QString, bool> before = enabledStates(m);
    m.ApplyPermissions();

    const QSet<QString> listed = sysMenuNames(db);
    // Guards the loop below: with few or no listed rows it would mostly compare unchanged states
    // and prove little about grants.
    ASSERT_GT(listed.size(), 100);
    for (const MenuEntry &e : MenuTree()) {
        const QString name = e.name();
        if (name == kHidden) continue;
        // Two rules in one: a listed entry follows the grants alone, whatever its state was, and
        // an unlisted one keeps its earlier state. So mnMaestros(7), which was granted, must end
        // enabled.
        const bool expected = listed.contains(name) ? granted.contains(name) : before.value(name);
        EXPECT_EQ(m.entry(name)->isEnabled(), expected) << name.toStdString();
    }
    // Granted without its submenu: enabled but out of reach.
    EXPECT_TRUE(m.entry(QStringLiteral("MaeCxc(1)"))->isEnabled());
    EXPECT_FALSE(m.entry(QStringLiteral("mnMaestros(5)"))->isEnabled());
    EXPECT_FALSE(m.entry(QStringLiteral("MenuClientes(0)"))->isVisible());
}

// Checks the grants that the demo data gives the login cajero. The rows expected true include the
// submenus above the granted entries, since an enabled entry under a disabled submenu cannot be
// reached. The MenuSubMov(3) row would fail if grants were matched by caption alone.
TEST_F(MenuSession, DemoClerkHoldsTheCounterWorkAndTheMenusAboveIt)
{
    FillDemoData(db);
    registerEverything();
    frmMenu m;
    login(QStringLiteral("cajero"));
    m.ApplyPermissions();
    struct Case {
        const char *entry;
        bool enabled;
        const char *why;
    } cases[] = {
        {"mnMovimientos(5)", true, "express orders and their invoice"},
        {"mnMovimientos(1)", true, "goods-out documents"},
        {"mnCxc(0)", true, "receivable charges and payments"},
        {"mnCxc(2)", true, "deposit slips"},
        {"mnCxc(4)", true, "client queries"},
        {"rptDespachos(3)", true, "invoices by client"},
        {"MaeCxc(1)", true, "the client catalogue"},
        {"MenuSubMov(0)", true, "the submenu above the express orders"},
        {"MenuSubMov(2)", true, "the submenu above the receivables"},
        {"MenuMovimientos(1)", true, "the top menu above them"},
        {"MenuSubRep(6)", true, "the submenu above the invoice query"},
        {"MenuSubMov(3)", false, "the movements' Inventarios submenu only shares a caption with a catalogue"},
        {"mnInv(2)", false, "stock movements are not a counter clerk's"},
        {"mnCxc(5)", false, "post-dated cheques are not a counter clerk's"},
        {"mnMaestros(10)", false, "users are the administrator's"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(m.entry(QString::fromLatin1(c.entry))->isEnabled(), c.enabled) << c.entry << ": " << c.why;
}

TEST_F(MenuSession, PrivilegedAccountsGetEveryListedEntry)
{
    registerEverything();
    const QSet<QString> listed = sysMenuNames(db);
    // This one grant matters for the third case only: "rezozer " must end with exactly this entry,
    // while the two privileged codes get the listed entries with or without a grant.
    grant(QStringLiteral("rezozer"), menuId(QStringLiteral("MenuMaestros(1)")));
    struct Case {
        const char *user;
        bool privileged;
    };
    for (const Case c : {Case{"rezozer", true}, Case{"zumbek", true}, Case{"rezozer ", false}}) {
        // A new menu for each user, so that no state is carried over from the user before.
        frmMenu m;
        login(QString::fromLatin1(c.user));
        m.ApplyPermissions();
        for (const QString &name : listed) {
            // A code with a trailing blank is no privileged code: it is served
            // from the grants of the stored (trimmed) code.
            const bool expected = c.privileged || name == QStringLiteral("MenuMaestros(1)");
            EXPECT_EQ(m.entry(name)->isEnabled(), expected) << c.user << " " << name.toStdString();
        }
        EXPECT_FALSE(m.entry(QStringLiteral("MenuClientes(0)"))->isVisible()) << c.user;
    }
}

// The permission pass is driven by the rows of sysMENU, so with none it neither grants nor
// revokes. Entry mnMaestros(7) stays off although juan holds it and rezozer is privileged; hiding
// MenuClientes(0) still happens.
TEST_F(MenuSession, EmptySysMenuChangesNothing)
{
    registerEverything();
    exec(QStringLiteral("DELETE FROM sysMENU"));
    grant(QStringLiteral("juan"), menuId(QStringLiteral("mnMaestros(7)")));
    for (const char *user : {"juan", "rezozer"}) {
        frmMenu m;
        login(QString::fromLatin1(user));
        const QMap<QString, bool> before = enabledStates(m);
        m.ApplyPermissions();
        EXPECT_EQ(enabledStates(m), before) << user;
        EXPECT_FALSE(m.entry(QStringLiteral("mnMaestros(7)"))->isEnabled()) << user;
        EXPECT_FALSE(m.entry(QStringLiteral("MenuClientes(0)"))->isVisible());
    }
}

TEST_F(MenuSession, SysMenuNamesMatchTrimmedAndWithTheirCase)
{
    registerEverything();
    exec(QStringLiteral("DELETE FROM sysMENU"));
    // No row is granted to juan, so a row that matches an entry switches it off. Row 1 matches
    // once trimmed and greys mnMaestros(10). Row 2 differs in case, so mnMaestros(3) stays
    // enabled. Rows 3 and 4 name no entry and must be passed over without a message.
    exec(QStringLiteral("INSERT INTO sysMENU (ID, Menu, Indice) VALUES (1, '  mnMaestros  ', 10), "
                        "(2, 'MNMAESTROS', 3), (3, 'noExiste', 1), (4, 'mnMaestros', 70000)"));
    frmMenu m;
    login(QStringLiteral("juan"));
    m.ApplyPermissions();
    EXPECT_FALSE(m.entry(QStringLiteral("mnMaestros(10)"))->isEnabled());
    EXPECT_TRUE(m.entry(QStringLiteral("mnMaestros(3)"))->isEnabled());
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
}

// How long a pass takes is measured by the menu benchmark.
TEST_F(MenuSession, PermissionPassOnTheFullTree)
{
    registerEverything();
    // Grants juan every ID in MENU with one statement, so the pass has the largest set of grants
    // to work through.
    exec(QStringLiteral("INSERT INTO PERMISOS (ID, USUARIO) SELECT ID, 'juan' FROM MENU"));
    frmMenu m;
    login(QStringLiteral("juan"));
    m.ApplyPermissions();
    // The second pass starts from the states the first one left and must not undo them.
    m.ApplyPermissions();
    EXPECT_TRUE(m.entry(QStringLiteral("rptCxC(23)"))->isEnabled());
}

TEST_F(MenuSession, WindowsOfUnbuiltSubsystemsStayGreyed)
{
    // Shown as a privileged user, so a missing grant cannot be why an entry is greyed.
    const auto menu = shownMenu(QStringLiteral("rezozer"));
    frmMenu &m = *menu;
    // No window registered for the client report: greyed even when granted.
    EXPECT_FALSE(m.entry(QStringLiteral("rptCxC(5)"))->isEnabled());
    // Running a greyed entry must do nothing; the menu would be hidden if a window had opened.
    m.runEntry(QStringLiteral("rptCxC(5)"));
    EXPECT_TRUE(m.isVisible());
    // Registered later: available at the next activation.
    RegisterWindow(QStringLiteral("frmCXC_ResumenMovimientos"),
                   [] { return new Dummy(QStringLiteral("frmCXC_ResumenMovimientos")); });
    m.ApplyPermissions();
    EXPECT_TRUE(m.entry(QStringLiteral("rptCxC(5)"))->isEnabled());
    // Items that never had a command stay usable and do nothing.
    EXPECT_TRUE(m.entry(QStringLiteral("MaeInv(3)"))->isEnabled());
    m.runEntry(QStringLiteral("MaeInv(3)"));
    EXPECT_TRUE(m.isVisible());
}

// The typed accessor hands out a registered window as its own class and stops
// the program, naming the window, when it is missing or of another class. No
// database here: each death check runs this case again in a child that dies
// before any fixture could clean up what it made.
TEST(WindowRegistry, TypedWindowAccessorNamesAMissingOrMistakenWindow)
{
    RegisterWindow(u"frmCatalogos"_s, [] { return new Dummy(u"frmCatalogos"_s); });
    Dummy *w = Window<Dummy>(u"frmCatalogos"_s);
    // Both accessors must give the same object, not a second window under the same name.
    EXPECT_EQ(w, RegisteredWindow(u"frmCatalogos"_s));
    // Has to be set before the first EXPECT_DEATH, which reads the style when it starts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Window<Dummy>(u"frmNoRegistrada"_s), "frmNoRegistrada is not registered");
    // The name is registered, but as a Dummy, so this reaches the class check and not the
    // missing-window one.
    EXPECT_DEATH(Window<frmMenu>(u"frmCatalogos"_s), "frmCatalogos is not of the expected class");
}

TEST_F(MenuSession, OpeningSetsHandOverValuesFirstAndReusesTheWindow)
{
    QList<int> kindsAtLoad;
    int made = 0;
    // Records the context at the moment the window is built. The locals are captured by reference,
    // so this factory may run only while the test is still running.
    RegisterWindow(QStringLiteral("frmCatalogos"), [&] {
        ++made;
        kindsAtLoad << ctx().CatalogReportKind;
        return new Dummy(QStringLiteral("frmCatalogos"));
    });
    const auto menu = shownMenu(QStringLiteral("rezozer"));
    frmMenu &m = *menu;
    m.runEntry(QStringLiteral("mnCatalogos(4)"));
    ui::Form *w = RegisteredWindow(QStringLiteral("frmCatalogos"));
    // A single 4 proves two things: the window was built once, and the report kind was already in
    // the context at that time.
    EXPECT_EQ(kindsAtLoad, QList<int>{4});
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(m.isVisible());
    w->close();
    EXPECT_TRUE(m.isVisible());

    m.runEntry(QStringLiteral("mnCatalogos(6)"));
    // The window is reused although the kind is now 6, so a window that read the kind only in its
    // constructor would keep the old value.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ctx().CatalogReportKind, 6);
    w->close();
    EXPECT_TRUE(m.isVisible());
}

// ApplyPermissions is not called here. Showing the menu applies the first two grants, and closing
// frmUsuarios applies the two rows written while it was open.
TEST_F(MenuSession, ReturningFromAWindowAppliesChangedPermissions)
{
    frmMenu m;
    for (const char *g : {"MenuMaestros(1)", "mnMaestros(10)"})
        grant(QStringLiteral("juan"), menuId(QString::fromLatin1(g)));
    login(QStringLiteral("juan"));
    m.show();
    EXPECT_FALSE(m.entry(QStringLiteral("MaeInv(3)"))->isEnabled());
    m.runEntry(QStringLiteral("mnMaestros(10)"));
    ui::Form *users = RegisteredWindow(QStringLiteral("frmUsuarios"));
    ASSERT_TRUE(users && users->isVisible());
    grant(QStringLiteral("juan"), menuId(QStringLiteral("mnMaestros(1)")));
    grant(QStringLiteral("juan"), menuId(QStringLiteral("MaeInv(3)")));
    users->close();
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(m.entry(QStringLiteral("MaeInv(3)"))->isEnabled());
}

TEST_F(MenuSession, FleetCatalogueCaptionFollowsTheLastCommand)
{
    registerEverything();
    const auto menu = shownMenu(QStringLiteral("rezozer"));
    frmMenu &m = *menu;
    m.runEntry(QStringLiteral("mnMaestros(7)"));
    ui::Form *w = RegisteredWindow(QStringLiteral("frmMaestros"));
    EXPECT_EQ(ctx().FleetCatalogKind, 7);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("CATALOGO DE PILOTOS"));
    w->close();
    m.runEntry(QStringLiteral("mnMaestros(8)"));
    // The same window serves both commands, so its caption has to be set at each opening and not
    // just when it is built.
    EXPECT_EQ(RegisteredWindow(QStringLiteral("frmMaestros")), w);
    EXPECT_EQ(ctx().FleetCatalogKind, 8);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("CATALOGO DE VEHICULOS"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("mTitulo"))->text(), QStringLiteral("CATALOGO DE VEHICULOS"));
}

TEST_F(MenuSession, MessageOnlyEntriesLeaveTheMenuShown)
{
    registerEverything();
    const auto menu = shownMenu(QStringLiteral("rezozer"));
    frmMenu &m = *menu;
    m.runEntry(QStringLiteral("mnCxc(3)"));
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text, QStringLiteral("Esta opcion se traslado a colvantis cobros"));
    EXPECT_EQ(ui::Messages::shown()[0].icon, ui::Icon::None);
    EXPECT_TRUE(m.isVisible());
    // A menu left disabled behind the message would still be visible, so this is checked
    // separately.
    EXPECT_TRUE(m.isEnabled());
}

TEST_F(MenuSession, LossDiscountReportTakesAWholeCutNumber)
{
    int runs = 0;
    RegisterRoutine(QStringLiteral("PrintCutLossDiscountReport"), [&](ui::Form *) { ++runs; });
    const auto menu = shownMenu(QStringLiteral("rezozer"));
    frmMenu &m = *menu;
    struct Case {
        const char *answer;
        int cut;
        bool runs;
    };
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The last three answers are
    // refused, 40000 although it is a whole number; the routine does not run and CutNumber keeps
    // the -4 of the row before them, so the order of the rows matters.
    const Case cases[] = {{"12", 12, true}, {" 7 ", 7, true}, {"2.5", 2, true},   {"3.5", 4, true},
                          {"-4", -4, true}, {"", -4, false},  {"abc", -4, false}, {"40000", -4, false}};
    for (const Case &c : cases) {
        runs = 0;
        // The answer must be queued first, because the prompt takes it while runEntry is still
        // executing.
        ui::Messages::typeNext(QString::fromLatin1(c.answer));
        m.runEntry(QStringLiteral("rptVentas(2)"));
        EXPECT_EQ(runs, c.runs ? 1 : 0) << c.answer;
        EXPECT_EQ(m.CutNumber, c.cut) << c.answer;
        EXPECT_TRUE(m.isVisible());
    }
    EXPECT_EQ(ui::Messages::prompts().value(0), QStringLiteral("INGRESE NUMERO DE CORTE:"));
}

TEST_F(MenuSession, ToolsEntries)
{
    registerEverything();
    frmMenu m;
    login(QStringLiteral("juan"));
    // Emptied before the menu is shown, so the permission pass leaves these entries usable
    // although juan has no grants.
    exec(QStringLiteral("DELETE FROM sysMENU"));
    m.show();

    m.runEntry(QStringLiteral("mnOtros(2)"));
    EXPECT_TRUE(ctx().MainAgencyChoice);
    EXPECT_FALSE(m.isVisible());
    RegisteredWindow(QStringLiteral("frmSeleEmp"))->close();
    EXPECT_TRUE(m.isVisible());

    // The SQL tool is the built-in maker login's alone.
    m.runEntry(QStringLiteral("mnOtros(3)"));
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("NO TIENE ACCESO A ESTA OPCION")});
    EXPECT_TRUE(m.isVisible());

    m.runEntry(QStringLiteral("mnOtros(1)"));
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(m.isVisible());

    // "Salir del Sistema" ends the program at once, with no window open.
    m.runEntry(QStringLiteral("mnOtros(4)"));
    // The fixture collects exit codes in ends, so the test can go on after the program would have
    // stopped. One 0 means it ended once, normally.
    EXPECT_EQ(ends, QList<int>{0});
    EXPECT_FALSE(ctx().MainConnection.isOpen());
    // Still only the refusal from mnOtros(3): leaving the program shows no message of its own.
    EXPECT_EQ(ui::Messages::texts().size(), 1);
}

// Closing the window has the same outcome as running mnOtros(4): one end with code 0 and the main
// connection closed.
TEST_F(MenuSession, ClosingTheMenuEndsTheProgram)
{
    frmMenu m;
    m.show();
    m.close();
    EXPECT_EQ(ends, QList<int>{0});
    EXPECT_FALSE(ctx().MainConnection.isOpen());
}

TEST_F(MenuSession, LoginAndAgencyChoiceWriteTheLabels)
{
    SetMenuUserName(QStringLiteral("Ana Lopez"));
    SetMenuDate(QStringLiteral("Guatemala, 5 de Marzo de 2020"));
    SetMenuAgencyName(QStringLiteral("CENTRAL"));
    SetMenuPeriodText(QStringLiteral("Marzo      2020"));
    // The setters above write to the window this function returns, so a locally built frmMenu
    // would not show their texts.
    frmMenu &m = MainMenuWindow();
    EXPECT_EQ(m.lblNombre->text(), QStringLiteral("Ana Lopez"));
    EXPECT_EQ(m.lblFecha->text(), QStringLiteral("Guatemala, 5 de Marzo de 2020"));
    EXPECT_EQ(m.lblNomCom->text(), QStringLiteral("CENTRAL"));
    EXPECT_EQ(m.lMesCon->text(), QStringLiteral("Marzo      2020"));
    login(QStringLiteral("zumbek"));
    for (const bool visible : {false, true}) {
        SetMakerItemsVisible(visible);
        // The pass runs after the items are hidden or shown and must not undo that, even for a
        // login that gets every listed entry.
        m.ApplyPermissions();
        EXPECT_EQ(m.entry(QStringLiteral("mnOtros(3)"))->isVisible(), visible);
        EXPECT_EQ(m.entry(QStringLiteral("mnOtros(3)"))->isEnabled(), visible);  // hidden entries report disabled
        EXPECT_EQ(m.entry(QStringLiteral("mnOtros(5)"))->isVisible(), visible);
        EXPECT_TRUE(m.entry(QStringLiteral("mnOtros(6)"))->isVisible());
    }
    // The clock.
    EXPECT_EQ(m.Timer1->interval(), 1000);
    EXPECT_TRUE(m.Timer1->isActive());
    // Called directly so that the test need not wait a second for the tick. The expected text
    // relies on the test clock standing at 10:30:00.
    m.Timer1_Timer();
    EXPECT_TRUE(m.lblHora->text().contains(QStringLiteral("10:30:00"))) << m.lblHora->text().toStdString();
}

TEST_F(MenuSession, AuditLogOpensFromTheSupervisorMenu)
{
    RegisterCoreWindows();
    const auto menu = shownMenu(QStringLiteral("rezozer"));
    frmMenu &m = *menu;
    m.runEntry(QStringLiteral("mnSuper(3)"));
    ui::Form *w = RegisteredWindow(QStringLiteral("frmBitacora"));
    // Checks the pointer as well, since the window is used below.
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_FALSE(m.isVisible());
    w->close();
    EXPECT_TRUE(m.isVisible());
}
