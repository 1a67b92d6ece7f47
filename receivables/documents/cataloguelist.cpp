/*
 * Provides the common behaviour of the catalogue windows: a list with its buttons, a dialog for
 * adding and modifying, and a guarded delete. The list asks its subclass for rows, for the dialog
 * and for the deletion, and reads the rows again on activation, after a delete and when the dialog
 * closes. Adding and modifying share one dialog object, told apart by NewRecordFlag, which is set
 * before the dialog is made or filled. The dialog uses done_ to tell a finished close from one
 * that must still ask about changes.
 */
#include "receivables/documents/cataloguelist.h"

#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using ui::named;

// The use test comes first, so the user is not asked about a row that cannot go. The question may
// stay open for a while, which is why a false result from `remove` is shown as in use too.
bool DeleteAsked(QWidget *parent, const QString &inUseText, const std::function<bool()> &inUse,
                 const std::function<bool()> &remove)
{
    const auto showInUse = [&] {
        ui::MsgBox(parent, inUseText, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ELIMINAR"));
    };
    // Remains false on a database failure, a refusal or an answer other than Yes, so callers act
    // only on a real deletion.
    bool deleted = false;
    core::RunShowingDbError(parent, u"NO SE PUDO ELIMINAR EL REGISTRO"_s, [&] {
        if (inUse()) {
            showInUse();
            return;
        }
        if (ui::MsgBox(parent, QStringLiteral("DESEA ELIMINAR EL REGISTRO?"), ui::Buttons::YesNo, ui::Icon::Question,
                       QStringLiteral("ELIMINAR?"))
            != ui::Answer::Yes)
            return;
        deleted = remove();
        if (!deleted) showInUse();
    });
    return deleted;
}

CatalogueList::CatalogueList(const QString &name, const QString &caption, const QStringList &headers) : ui::Form(name)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    lvData = named(new QTreeWidget(this), "lvData");
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels(headers);
    lvData->setColumnWidth(0, 90);
    lvData->setColumnWidth(1, 260);
    // Pairs the address of each button member with its caption; `names` below follows the same
    // order. The loop fills the members through these addresses, so it must run before the
    // connects, and a new button needs an entry in both arrays and a higher loop limit.
    const std::pair<QPushButton **, const char *> buttons[] = {{&cNuevo, "Agregar"},     {&cModificar, "Modificar"},
                                                               {&cImprimir, "Imprimir"}, {&cFiltros, "Filtros"},
                                                               {&cEliminar, "Eliminar"}, {&cSalida, "Salida"}};
    const char *names[] = {"cNuevo", "cModificar", "cImprimir", "cFiltros", "cEliminar", "cSalida"};
    auto *panel = new QWidget(this);
    panel->setStyleSheet(QStringLiteral("background-color: #404040;"));
    auto *row = new QHBoxLayout(panel);
    for (int i = 0; i < 6; ++i) {
        QPushButton *b = named(new QPushButton(QString::fromLatin1(buttons[i].second), panel), names[i]);
        // A style sheet on the panel also reaches its children; this gives the buttons their
        // normal colour back.
        b->setStyleSheet(QStringLiteral("background-color: palette(button);"));
        row->addWidget(b);
        *buttons[i].first = b;
    }
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(panel);
    lay->addWidget(lvData, 1);
    setFixedSize(580, 380);

    connect(cNuevo, &QPushButton::clicked, this, &CatalogueList::Add);
    connect(cModificar, &QPushButton::clicked, this, &CatalogueList::Modify);
    connect(lvData, &QTreeWidget::itemDoubleClicked, this, [this] { Modify(); });
    ui::OnKey(lvData, Qt::Key_Return, [this] { Modify(); });
    connect(cEliminar, &QPushButton::clicked, this, &CatalogueList::Delete);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);
    connect(this, &ui::Form::activated, this, &CatalogueList::Reload);
}

// The QPointer is null when no dialog was made or it is already destroyed, and deleting null does
// nothing.
CatalogueList::~CatalogueList() { delete dialog_.data(); }

void CatalogueList::onShow() { Reload(); }

// Reading again drops the selection: the first row becomes current, whichever was before. If
// rows() fails, the list stays empty. Item pointers taken earlier are invalid afterwards.
void CatalogueList::Reload()
{
    lvData->clear();
    cImprimir->setEnabled(false);
    cFiltros->setEnabled(false);
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL CATALOGO"_s, [this] {
        for (const QStringList &r : rows()) new QTreeWidgetItem(lvData, r);
    });
    if (lvData->topLevelItemCount() > 0) lvData->setCurrentItem(lvData->topLevelItem(0));
}

void CatalogueList::openDialog(bool isNew)
{
    core::ctx().NewRecordFlag = isNew;
    // The connection is made together with the dialog, once; connecting on each opening would
    // reload the list several times per close.
    if (!dialog_) {
        dialog_ = makeDialog();
        // Back in the list: it shows the table as it is now.
        connect(dialog_, &ui::Form::closed, this, &CatalogueList::Reload);
    }
    // Runs on each opening because the kept dialog may still hold the previous row. Add passes the
    // current row as well, or nullptr on an empty list.
    select(dialog_, lvData->currentItem());
    ui::OpenDialog(this, dialog_);
}

void CatalogueList::Add() { openDialog(true); }

void CatalogueList::Modify()
{
    if (lvData->topLevelItemCount() == 0 || !lvData->currentItem()) return;
    openDialog(false);
}

void CatalogueList::Delete()
{
    QTreeWidgetItem *item = lvData->currentItem();
    if (lvData->topLevelItemCount() == 0 || !item) return;
    // The first column must hold the code. Its text is taken before Reload destroys the item.
    if (deleteAsked(item->text(0))) Reload();
}

CatalogueDialog::CatalogueDialog(const QString &name, const QString &caption, const QString &title) : ui::Form(name)
{
    setWindowTitle(caption);
    lblTitulo = named(new QLabel(title, this), "lblTitulo");
    // Works on a copy of the label's font, so the family is kept: a 9 point font becomes 13 point
    // bold.
    QFont big = lblTitulo->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblTitulo->setFont(big);
    lblSubtitulo = named(new QLabel(QStringLiteral("Altas, Bajas y Modificaciones"), this), "lblSubtitulo");
}

void CatalogueDialog::Accept()
{
    if (!accept()) return;
    // Must be set before close(), or onClose would ask about changes that were just saved.
    done_ = true;
    close();
}

void CatalogueDialog::Delete()
{
    if (!deleteAsked()) return;
    done_ = true;
    close();
}

// Returning false keeps the window open. This class never lowers done_ again, so a reopened dialog
// asks only if its subclass has cleared it.
bool CatalogueDialog::onClose()
{
    if (done_) return true;
    const ui::Answer a = ui::MsgBox(this, QStringLiteral("Desea Guardar los Cambios realizados?"),
                                    ui::Buttons::YesNoCancel, ui::Icon::Question, QStringLiteral("SALIR?"));
    if (a == ui::Answer::Cancel) return false;
    if (a == ui::Answer::Yes) accept();
    done_ = true;
    return true;
}

}  // namespace tv::receivables
