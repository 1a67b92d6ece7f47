#pragma once
// What each main menu entry does when it is clicked: the one command table of
// the main menu. Entries without a command do nothing (submenus, and the items
// that never had an action).
#include <QString>
#include <span>

namespace tv::core {

class frmMenu;
struct WorkContext;

enum class MenuAct {
    Open,           // hide the menu, open the window; the menu shows again when it closes
    Message,        // show a message; the menu stays shown
    HiddenMessage,  // hide the menu, show a message, show the menu again
    AskCutNumber,   // ask the sales cut number, then run the routine; the menu stays shown
    Routine,        // hide and disable the menu, then run the routine
    Login,          // hide the menu and show the login window
    Exit,           // close the connection and end the program
};

/// A window that shows the caption the menu gives it in a title label of its
/// own (a menu command with captionToTitleLabel).
class TitledWindow {
public:
    virtual void showTitle(const QString &title) = 0;

protected:
    ~TitledWindow() = default;
};

struct MenuCommand {
    const char *item;  // the entry's objectName, "array(index)"
    MenuAct act;
    const char *target;  // window name, routine name or message text
    /// Hand-over values, set before the window is made or shown; gets the entry's index.
    void (*handOver)(WorkContext &c, int index) = nullptr;
    /// New caption of the window (UTF-8), and whether its label mTitulo takes it too.
    const char *caption = nullptr;
    bool captionToTitleLabel = false;
    /// Who may run the command; others are refused with a message.
    bool (*allowed)() = nullptr;
};

/// Every command, in menu order.
std::span<const MenuCommand> MenuCommands();
/// The command of the entry `item`, or nullptr when it has none.
const MenuCommand *FindMenuCommand(const QString &item);
/// False while the window or routine the command needs is not registered.
bool MenuCommandAvailable(const MenuCommand &cmd);
/// Runs the command as a click on the entry `item` (index `index`) of `menu`.
void RunMenuCommand(const MenuCommand &cmd, frmMenu &menu, int index);

}  // namespace tv::core
