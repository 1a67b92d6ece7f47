#pragma once
// The main menu bar as one constant table: every entry with its array name,
// index, caption and place in the tree. The permission tables name entries by
// array name and index, so these pairs are stored data and never change.
#include <QString>
#include <span>

namespace tv::core {

enum class MenuKind { Submenu, Item, Separator };

struct MenuTreeEntry {
    int level;             // 0 = top menu of the bar, 1 and 2 below it
    const char *array;     // menu array name, e.g. "mnCatalogos"
    int index;             // index within the array
    const char *caption;   // UTF-8
    MenuKind kind;
    bool offAtStart = false;  // greyed when the window is made (a permission may enable it)

    /// The entry's objectName: "array(index)", e.g. "mnCatalogos(7)".
    QString name() const;
    QString text() const { return QString::fromUtf8(caption); }
};

/// Every entry in display order; an entry's children follow it with a level one higher.
std::span<const MenuTreeEntry> MainMenuTree();

/// The objectName of a menu entry: "array(index)".
QString MenuEntryName(const QString &array, int index);

} // namespace tv::core
