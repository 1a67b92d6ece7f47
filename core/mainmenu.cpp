/*
 * Builds the main window from the table returned by MenuTree() and decides which entries can be
 * used. The constructor turns each table row into a QAction and pairs it with its command; from
 * then on entries are found by name through byName_. An entry is enabled when permissions grant it
 * and its command can run, and ApplyPermissions() works this out again whenever the window is
 * shown or activated. A click goes through runEntry() to RunMenuCommand(). The free functions at
 * the end reach the window through MainMenuWindow(), so other modules can fill its labels before
 * it is shown.
 */
#include "core/mainmenu.h"

#include "core/agencychoice.h"
#include "core/bitacora.h"
#include "core/cambioclave.h"
#include "core/dberrorbox.h"
#include "core/menucommands.h"
#include "core/schema/menutree.h"
#include "core/security.h"
#include "core/sqltool.h"
#include "core/startup.h"
#include "core/users.h"
#include "core/usuarios.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/reports/layoutregistry.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace tv::core {

namespace {
// This name must exist in MenuTree(): ApplyPermissions() uses the action that entry() returns for
// it without testing for null.
const QString kHiddenMenu = QStringLiteral("MenuClientes(0)");

// The workstation's time format with seconds, without the time zone.
QString timeOfDayText(const QTime &t)
{
    QString fmt = QLocale::system().timeFormat(QLocale::LongFormat);
    // A QTime carries no zone, so the run of "t" letters and the blanks before it are cut:
    // "h:mm:ss t" becomes "h:mm:ss". The word boundaries limit the match to a "t" group that
    // stands alone.
    fmt.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return QLocale::system().toString(t, fmt.trimmed());
}
}  // namespace

frmMenu::frmMenu() : ui::Form(QStringLiteral("frmMenu"))
{
    setWindowTitle(QStringLiteral("Menu Príncipal"));
    // The other windows open centred over the menu.
    ui::SetMainMenuWindow(this);
    auto *lay = new QVBoxLayout(this);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Keeps the bar inside this window even on platforms that would move it to a global menu bar.
    menuBar->setNativeMenuBar(false);
    lay->setMenuBar(menuBar);

    auto label = [this](const char *name, const QString &text = {}) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Usuario:"));
    lblNombre = label("lblNombre");
    Label2 = label("Label2", QStringLiteral("Agencia:"));
    lblNomCom = label("lblNomCom");
    Label3 = label("Label3", QStringLiteral("Periodo:"));
    lMesCon = label("lMesCon");
    lblFecha = label("lblFecha");
    lblHora = label("lblHora");
    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(lblNombre, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(lblNomCom, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(lMesCon, 2, 1);
    grid->setColumnStretch(1, 1);
    lay->addStretch(1);
    lay->addLayout(grid);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblFecha, 1);
    bottom->addWidget(lblHora);
    lay->addLayout(bottom);
    resize(760, 480);

    // The menu bar from its table: each entry's parent is the last submenu
    // one level up.
    const std::vector<MenuEntry> &tree = MenuTree();
    entries_.reserve(tree.size());
    // Slot n holds the latest submenu of level n. A level 0 submenu goes on the bar and into
    // parents[0]; a level 1 submenu that follows is added to parents[0] and kept in parents[1],
    // where level 2 entries find it. The table must therefore list a submenu before its children,
    // and items and separators need level 1 or more.
    QMenu *parents[3] = {nullptr, nullptr, nullptr};
    for (const MenuEntry &t : tree) {
        const QString name = t.name();
        QAction *action = nullptr;
        if (t.kind == MenuEntry::Kind::Submenu) {
            QMenu *m = t.level == 0 ? menuBar->addMenu(t.text()) : parents[t.level - 1]->addMenu(t.text());
            m->setObjectName(name);
            if (t.level < 2) parents[t.level] = m;
            // A submenu is stored by its menu action, so it can be enabled, greyed or hidden in
            // the same way as an item.
            action = m->menuAction();
        } else if (t.kind == MenuEntry::Kind::Separator) {
            action = parents[t.level - 1]->addSeparator();
        } else {
            action = parents[t.level - 1]->addAction(t.text());
            connect(action, &QAction::triggered, this, [this, name] { runEntry(name); });
        }
        action->setObjectName(name);
        // The position is taken before the push_back below, so it equals the index the new entry
        // gets. Keeping an index instead of a pointer stays valid if the vector moves its
        // elements.
        byName_.insert(name, qsizetype(entries_.size()));
        entries_.push_back({&t, FindMenuCommand(name), action, !t.offAtStart});
        refresh(entries_.back());
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmMenu::Timer1_Timer);
    Timer1->start();
    // Fills the label now; the first timeout comes a second later.
    Timer1_Timer();

    connect(this, &ui::Form::activated, this, &frmMenu::ApplyPermissions);
}

QAction *frmMenu::entry(const QString &name) const
{
    const auto it = byName_.constFind(name);
    return it == byName_.constEnd() ? nullptr : entries_[size_t(*it)].action;
}

// Combines the two conditions without changing the stored grant. An entry without a command, such
// as a submenu, depends on the grant alone.
void frmMenu::refresh(Entry &e)
{
    // A command whose window is not built into this program stays greyed.
    const bool available = !e.command || MenuCommandAvailable(*e.command);
    e.action->setEnabled(e.granted && available);
}

void frmMenu::SetMenuItemEnabled(const QString &menuName, int index, bool enabled)
{
    const auto it = byName_.constFind(MenuEntryName(menuName.trimmed(), index));
    if (it == byName_.constEnd()) return;
    Entry &e = entries_[size_t(*it)];
    // The grant is remembered even while the window of the entry is not registered, so a later
    // refresh() can enable it without reading the permissions again.
    e.granted = enabled;
    refresh(e);
}

// The order matters: listed entries are withdrawn first and the user's own are granted afterwards.
// With A, B and C listed and B granted, an ordinary user ends with B on and A and C off. If
// reading the grants fails, the withdrawal has already been made, so the listed entries stay off.
void frmMenu::ApplyPermissions()
{
    entry(kHiddenMenu)->setVisible(false);
    RunShowingDbError(this, QStringLiteral("NO SE PUDIERON LEER LOS PERMISOS"), [this] {
        const QList<MenuRef> listed = PermissionControlledEntries(mainDb());
        if (!listed.isEmpty()) {
            const QString user = ctx().SessionUserCode;
            const bool privileged = IsPrivilegedUser(user);
            for (const MenuRef &r : listed) SetMenuItemEnabled(r.menu, r.index, privileged);
            if (!privileged)
                for (const MenuRef &r : GrantedEntries(mainDb(), user)) SetMenuItemEnabled(r.menu, r.index, true);
        }
    });
    // Windows registered since the last pass become available.
    for (Entry &e : entries_) refresh(e);
}

void frmMenu::Timer1_Timer() { lblHora->setText(timeOfDayText(Clock::now().time())); }

// The enabled test also covers calls that do not come from a click, so a greyed entry does nothing
// however it is reached.
void frmMenu::runEntry(const QString &name)
{
    const auto it = byName_.constFind(name);
    if (it == byName_.constEnd()) return;
    const Entry &e = entries_[size_t(*it)];
    if (!e.command || !e.action->isEnabled()) return;
    RunMenuCommand(*e.command, *this, e.tree->index);
}

void frmMenu::onShow() { ApplyPermissions(); }

// The Exit command also ends here, because it closes this window. The connection is closed before
// the hook ends the program.
bool frmMenu::onClose()
{
    // Closing the main menu ends the program, without a question.
    ctx().MainConnection.close();
    startupHooks().endProgram(0);
    return true;
}

frmMenu &MainMenuWindow()
{
    // The QPointer turns null if the window is destroyed, so the next call builds a new one
    // instead of returning a dangling reference.
    static QPointer<frmMenu> w;
    if (!w) w = new frmMenu;
    return *w;
}

void ShowMainMenu()
{
    frmMenu &w = MainMenuWindow();
    w.show();
    w.raise();
    w.activateWindow();
}

void SetMenuUserName(const QString &name) { MainMenuWindow().lblNombre->setText(name); }
void SetMenuDate(const QString &text) { MainMenuWindow().lblFecha->setText(text); }
void SetMenuAgencyName(const QString &name) { MainMenuWindow().lblNomCom->setText(name); }
void SetMenuPeriodText(const QString &text) { MainMenuWindow().lMesCon->setText(text); }
int MenuCutNumber() { return MainMenuWindow().CutNumber; }

void OpenClosingWindow(int number)
{
    static const char *const windows[] = {"frmActualizar", "frmCierre", "frmReabrir"};
    // The range test must come before the array access, which is shifted by one: 3 reads
    // windows[2], "frmReabrir".
    if (number < 1 || number > 3) return;
    ui::Form *w = RegisteredWindow(QString::fromLatin1(windows[number - 1]));
    if (w) ui::OpenFromMenu(&MainMenuWindow(), w);
}

void OpenPhysicalCountComparison()
{
    if (ui::Form *w = RegisteredWindow(QStringLiteral("frmFisico"))) ui::OpenFromMenu(&MainMenuWindow(), w);
}

// Changes visibility only; whether these entries are enabled still depends on permissions and
// registered windows.
void SetMakerItemsVisible(bool visible)
{
    frmMenu &w = MainMenuWindow();
    for (const MenuEntry &e : MenuTree())
        if (e.makerOnly) w.entry(e.name())->setVisible(visible);
}

// What is registered are functions that supply a window, so none is built here. The first one
// returns the shared window of AgencyChoiceWindow(), while the others create a new object at each
// call.
void RegisterCoreWindows()
{
    RegisterWindow(QStringLiteral("frmSeleEmp"), [] { return &AgencyChoiceWindow(); });
    RegisterWindow(QStringLiteral("frmUsuarios"), [] { return new frmUsuarios; });
    RegisterWindow(QStringLiteral("frmCambioClave"), [] { return new frmCambioClave; });
    RegisterWindow(QStringLiteral("frmQuerys"), [] { return new frmQuerys; });
    RegisterWindow(QStringLiteral("frmBitacora"), [] { return new frmBitacora; });
    RegisterBitacoraLayouts();
}

}  // namespace tv::core
