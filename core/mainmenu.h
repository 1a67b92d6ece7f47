#pragma once
// The main menu window, hub of the program: its menu bar (every entry named
// "array(index)"), the permission pass run at every activation, the clock, and
// the labels the login and the agency choice write.
#include "platform/ui/forms.h"

#include <QHash>
#include <vector>

class QAction;
class QLabel;
class QMenuBar;
class QTimer;

namespace tv::core {

struct MenuEntry;
struct MenuCommand;

class frmMenu : public ui::Form {
    Q_OBJECT
public:
    frmMenu();

    QMenuBar *menuBar;
    QLabel *Label1;
    QLabel *lblNombre;  // the logged-in user's name (the login writes it)
    QLabel *Label2;
    QLabel *lblNomCom;  // the agency's name (the agency choice writes it)
    QLabel *Label3;
    QLabel *lMesCon;   // the open period (the agency choice and the monthly close write it)
    QLabel *lblFecha;  // place and login date (the login writes it)
    QLabel *lblHora;   // time of day, kept by Timer1
    QTimer *Timer1;
    /// The sales cut number last typed for "Descuentos de Venta por Perdidas".
    int CutNumber = 0;

    /// The entry named "array(index)": a submenu's menu action or an item; nullptr when none.
    QAction *entry(const QString &name) const;
    /// Grants (or withdraws) the entry (menuName trimmed, matched exactly, and
    /// index); a pair that names no entry is ignored. Changes only whether the
    /// entry is enabled, never whether it is visible.
    void SetMenuItemEnabled(const QString &menuName, int index, bool enabled);
    /// The permission pass: hides "Cuenta Corriente", withdraws every entry
    /// listed in sysMENU (grants them all to a privileged user), then grants the
    /// user's entries of PERMISOS. An empty sysMENU changes nothing.
    void ApplyPermissions();
    /// Shows the time of day in lblHora.
    void Timer1_Timer();
    /// Runs the command of the entry, as a click on it does.
    void runEntry(const QString &name);

protected:
    void onShow() override;
    bool onClose() override;

private:
    struct Entry {
        const MenuEntry *tree;
        const MenuCommand *command;
        QAction *action;
        bool granted;  // enabled as far as permissions go
    };
    void refresh(Entry &e);
    std::vector<Entry> entries_;
    QHash<QString, qsizetype> byName_;
};

/// The main menu window, created (hidden) at its first use.
frmMenu &MainMenuWindow();
/// Shows frmMenu (creating it on first use).
void ShowMainMenu();

/// What the login and the agency choice write into the main menu.
void SetMenuUserName(const QString &name);
void SetMenuDate(const QString &text);
void SetMakerItemsVisible(bool visible);
void SetMenuAgencyName(const QString &name);
void SetMenuPeriodText(const QString &text);
/// The closing windows by number, an operation of the menu that no entry
/// runs: 1 frmActualizar, 2 frmCierre, 3 frmReabrir (each opened as a menu
/// item opens its window); any other number, or a window not registered, does
/// nothing.
void OpenClosingWindow(int number);
/// The year-end count entry frmFisico, an operation of the menu that no
/// entry runs: hides the menu and shows the window, as a menu item does (the
/// menu shows again when it closes); nothing when it is not registered.
void OpenPhysicalCountComparison();
/// The cut number kept by the main menu (read by the loss-discount report).
int MenuCutNumber();

/// Registers the windows of the core that the main menu opens. main() calls
/// it, like the registration function of every later subsystem.
void RegisterCoreWindows();

}  // namespace tv::core
