/*
 * Keeps process-wide tables that map names to window factories and to menu routines, plus a single
 * search request. A window is built on the first request for its name and handed out again until
 * it is destroyed, when the next request builds another. Registration must come before use: an
 * unknown name yields null or false, and WindowMissing ends the program.
 */
#include "core/windowregistry.h"

#include "core/windownames.h"

#include "platform/ui/forms.h"

#include <QHash>
#include <QPointer>
#include <QtGlobal>

namespace tv::core {

namespace {
struct WindowSlot {
    WindowFactory factory;
    // Becomes null by itself when the window is destroyed, which is how RegisteredWindow knows to
    // call the factory again.
    QPointer<ui::Form> window;
};

QHash<QString, WindowSlot> &windows()
{
    static QHash<QString, WindowSlot> w;
    return w;
}

QHash<QString, MenuRoutine> &routines()
{
    static QHash<QString, MenuRoutine> r;
    return r;
}

SearchRequest &searchRequest()
{
    static SearchRequest r;
    return r;
}
}  // namespace

void RegisterWindow(const QString &name, WindowFactory factory)
{
    // The whole slot is replaced, so the pointer starts empty; a window made by the earlier
    // factory is not deleted here.
    windows().insert(name, WindowSlot{std::move(factory), {}});
}

bool IsWindowRegistered(const QString &name) { return windows().contains(name); }

ui::Form *RegisteredWindow(const QString &name)
{
    auto it = windows().find(name);
    if (it == windows().end()) return nullptr;
    // A window that deleted itself is made again.
    if (!it->window) it->window = it->factory();
    return it->window;
}

QStringList RegisteredWindowNames()
{
    QStringList names = windows().keys();
    // QHash returns its keys in no fixed order, so the sort is what makes the list repeatable.
    names.sort();
    return names;
}

void WindowMissing(const QString &name, const char *expectedClass)
{
    const bool registered = IsWindowRegistered(name);
    qFatal("Window %s %s (expected class %s)", qPrintable(name),
           registered ? "is not of the expected class" : "is not registered", expectedClass);
}

void RegisterRoutine(const QString &name, MenuRoutine routine) { routines().insert(name, std::move(routine)); }

bool IsRoutineRegistered(const QString &name) { return routines().contains(name); }

bool RunRoutine(const QString &name, ui::Form *menu)
{
    const auto it = routines().constFind(name);
    if (it == routines().constEnd()) return false;
    const MenuRoutine r = *it;  // the routine may register others meanwhile
    r(menu);
    return true;
}

void RegisterSearchRequest(SearchRequest request) { searchRequest() = std::move(request); }

ui::Form *RequestSearch(QWidget *caller, int kind) { return searchRequest() ? searchRequest()(caller, kind) : nullptr; }

void ForgetRegistrations()
{
    // Dropping the slots leaves the windows alive, since QPointer does not own them. The search
    // request stays registered.
    windows().clear();
    routines().clear();
}

}  // namespace tv::core
