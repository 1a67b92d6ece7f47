#pragma once
// Windows and routines of later subsystems that the core reaches by name.
//
// The core is built before the subsystems whose windows its main menu opens,
// so it cannot call them directly. Each subsystem registers its windows here
// from one plain function (e.g. `RegisterPartnerWindows()`) that main() calls
// at start-up, before the main menu is shown; test programs call the same
// function. Registration needs no change to the main menu's command table:
// the table names windows ("frmClientes") and routines, and a menu item whose
// window is not registered stays greyed and opens nothing.
#include "platform/ui/forms.h"

#include <QString>
#include <functional>
#include <typeinfo>

class QWidget;

namespace tv::core {

/// Creates a window. It runs at the window's first opening; the window is then
/// kept (windows hide on close) and reused at every later opening. A factory
/// may also return a window that already exists elsewhere (a singleton).
using WindowFactory = std::function<ui::Form *()>;

/// Makes the window `name` available (its objectName, e.g. "frmClientes").
/// Registering a name again replaces the factory (and forgets a window it made).
void RegisterWindow(const QString &name, WindowFactory factory);
/// True when a factory for `name` is registered.
bool IsWindowRegistered(const QString &name);
/// The window `name`, created at its first request; nullptr when unregistered.
ui::Form *RegisteredWindow(const QString &name);

/// Stops the program with the window's name: a window the code relies on is
/// not registered, or is not of the class the caller expects.
[[noreturn]] void WindowMissing(const QString &name, const char *expectedClass);

/// The registered window `name` as its own class `W`. A missing registration
/// or a window of another class is a fault of the program: it stops loudly,
/// naming the window, instead of handing out a pointer of the wrong type.
template <class W>
W *Window(const QString &name)
{
    W *w = dynamic_cast<W *>(RegisteredWindow(name));
    if (!w) WindowMissing(name, typeid(W).name());
    return w;
}

/// A command of a later subsystem that is not a window of its own (a report
/// shown straight from the menu). It receives the main menu window.
using MenuRoutine = std::function<void(ui::Form *menu)>;
/// Routine names the main menu runs: "PrintCutLossDiscountReport" (reads
/// MenuCutNumber()) and "ReporteGeneralCxC" (the menu is hidden and disabled
/// before it runs; the routine shows and enables it again when its report closes).
void RegisterRoutine(const QString &name, MenuRoutine routine);
bool IsRoutineRegistered(const QString &name);
/// Runs the routine; false when it is not registered.
bool RunRoutine(const QString &name, ui::Form *menu);

/// The search dialog's request (`search::RequestSearch`), registered by the
/// search subsystem with its windows, so that windows of the core (the master
/// window) can ask for a search kind. It gets the asking window and the kind
/// and returns the dialog.
using SearchRequest = std::function<ui::Form *(QWidget *caller, int kind)>;
void RegisterSearchRequest(SearchRequest request);
/// Asks the registered search dialog for `kind` on behalf of `caller`; nullptr
/// (nothing happens) when no search is registered.
ui::Form *RequestSearch(QWidget *caller, int kind);
/// Forgets every registered window and routine (the windows themselves are
/// left to their owner). The program registers once; tests start each case
/// from an empty registry.
void ForgetRegistrations();

}  // namespace tv::core
