/*
 * Lists the types the user may operate and opens the entry window of the one picked. Double-click
 * and Enter both lead to OpenEntry, which finds the window's name, looks the window up in the
 * registry and leaves the choice in ChosenReceivableType. The loaded_ flag keeps rows and
 * selection while an entry is open, until a close drops it.
 */
#include "receivables/documents/movselect_window.h"

#include "core/dberrorbox.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/movselect.h"
#include "search/frmbusquedas.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::mainDb;
using ui::named;

frmCXC_MovSelect::frmCXC_MovSelect() : ui::Form(QStringLiteral("frmCXC_MovSelect"))
{
    setWindowTitle(QStringLiteral("Seleccion de Transacciones"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    lvData = named(new QTreeWidget(this), "lvData");
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("TIPO")});
    lvData->setColumnWidth(0, 90);
    lvData->setColumnWidth(1, 300);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lvData);
    setFixedSize(520, 360);

    connect(lvData, &QTreeWidget::itemDoubleClicked, this, [this] { OpenEntry(); });
    ui::OnKey(lvData, Qt::Key_Return, [this] { OpenEntry(); });
}

void frmCXC_MovSelect::onShow()
{
    // Back from an entry window: the same rows and the same selection.
    if (loaded_) return;
    // Set before the fill, so a read that fails is not repeated until the window is closed and
    // opened again.
    loaded_ = true;
    FillList();
}

bool frmCXC_MovSelect::onClose()
{
    loaded_ = false;
    return true;
}

void frmCXC_MovSelect::FillList()
{
    lvData->clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS TRANSACCIONES"_s, [this] {
        for (const TypeChoice &t : OperableReceivableTypes(mainDb(), core::ctx().SessionUserCode))
            new QTreeWidgetItem(lvData, {t.codigo, t.descripcion, t.tipo});
    });
    // OpenEntry works on the current item, so choosing the first row lets Enter act at once.
    if (lvData->topLevelItemCount() > 0) lvData->setCurrentItem(lvData->topLevelItem(0));
}

void frmCXC_MovSelect::OpenEntry()
{
    QTreeWidgetItem *item = lvData->currentItem();
    if (!item) return;
    const TypeChoice choice{item->text(0).trimmed(), item->text(1), item->text(2)};
    QString name;
    // A database error ends here with its message; a type without an entry window returns silently
    // just below.
    if (!core::RunShowingDbError(this, u"NO SE PUDO ABRIR LA TRANSACCION"_s,
                                 [&] { name = ReceivableEntryWindow(mainDb(), choice); }))
        return;
    if (name.isEmpty()) return;
    ui::Form *entry = core::RegisteredWindow(name);
    if (!entry) return;
    // Must be stored before the window opens, because the entry window reads it while loading.
    ChosenReceivableType() = choice;
    // This window hides while the entry is open and comes back when it closes.
    ui::OpenFromMenu(this, entry);
}

}  // namespace tv::receivables
