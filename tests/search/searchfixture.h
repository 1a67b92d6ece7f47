#pragma once
// A fresh database for the search kinds, and small stand-in windows that
// carry the names of the real requesters.
#include "core/workcontext.h"
#include "platform/ui/forms.h"
#include "search/frmbusquedas.h"
#include "tests/support/testdb.h"

#include <QVariantMap>
#include <memory>

namespace tv::test {

/// A window with the given objectName and child controls. Each control description
/// is "name" (a text box), or "name:label", "name:combo", "name:editcombo",
/// "name:list", "name:tree", "name:tabs".
class StandInWindow : public ui::Form {
public:
    StandInWindow(const QString &name, const QStringList &controls);
    QWidget *operator[](const QString &name) const;
    QString text(const QString &name) const;
};

class SearchTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// INSERT with every value bound.
    void insert(const QString &table, const QVariantMap &values);
    /// The dialog after a request from `w` for `kind`.
    search::frmBusquedas *request(QWidget *w, int kind, const QVariant &tag = {});
    /// Types the criterion and presses Enter.
    void searchFor(const QString &criterion);
    /// Column `column` of every row of the dialog's grid, as shown.
    QStringList shown(int column = 0) const;
    /// Moves the grid to `row` and presses Enter there.
    void pickRow(int row);
    /// Waits for the search of a kind without criterion.
    void waitForTimerSearch();

    search::frmBusquedas *dlg = nullptr;
};

}  // namespace tv::test
