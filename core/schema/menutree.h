#pragma once
// The main menu's tree: every entry of the menu bar as the pair (array name,
// index) that the permission tables store, with its caption. The main menu
// builds its bar from it and the schema seeds MENU and sysMENU from it.
#include <QString>
#include <vector>

namespace tv::core {

struct MenuEntry {
    enum class Kind { Submenu, Item, Separator };
    int level;            // 0 top menu, 1 its entries, 2 a submenu's entries
    const char *array;    // menu array name, e.g. "mnCatalogos"
    int index;            // index within the array
    const char *caption;  // UTF-8
    Kind kind;
    bool offAtStart;  // switched off when the window is created
    bool makerOnly;   // shown only to the built-in maker login

    /// The entry's objectName: "array(index)", e.g. "mnCatalogos(7)".
    QString name() const;
    QString text() const { return QString::fromUtf8(caption); }
};

/// The objectName of a menu entry: "array(index)".
QString MenuEntryName(const QString &array, int index);

/// Every entry, in menu order (a child follows its parent).
const std::vector<MenuEntry> &MenuTree();

/// True when the permission tables list the entry: everything but the
/// separator, the hidden current-account menu and the tools menu, which every
/// user keeps.
bool IsGrantable(const MenuEntry &e, const MenuEntry &top);

}  // namespace tv::core
