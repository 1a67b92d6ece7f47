/*
 * Offers the visible transaction types in parallel lists, where one row number stands for the same
 * type in every list and in types_. Selecting a row in a visible list moves the others along, and
 * OpenSelected uses the row of lCodigo to choose the target window, pass on the price kind through
 * the work context and hand over code and name. The lists are loaded on showing and kept until the
 * chooser is closed.
 */
#include "inventory/entry/seledoc_window.h"

#include "core/dberrorbox.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "inventory/entry/abo_window.h"
#include "search/frmbusquedas.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::inventory {

using core::ctx;

namespace {
// Serves both as the text shown in lTipo and as the test in its double-click handler, so the two
// cannot drift apart.
const QString kCargo = QStringLiteral("CARGO");

QListWidget *list(QWidget *parent, const char *name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
}  // namespace

frmSeleDoc::frmSeleDoc() : ui::Form(QStringLiteral("frmSeleDoc"))
{
    setWindowTitle(QStringLiteral("Seleccion de Transacciones"));
    lCodigo = list(this, "lCodigo");
    lDocum = list(this, "lDocum");
    lTipo = list(this, "lTipo");
    lPrecio = list(this, "lPrecio");
    lPrecio->hide();
    auto *lists = new QHBoxLayout;
    lists->addWidget(lCodigo, 1);
    lists->addWidget(lDocum, 4);
    lists->addWidget(lTipo, 1);
    lists->addWidget(lPrecio);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(lists);
    resize(520, 360);

    // A click on one list selects the same row in the other three.
    for (QListWidget *l : {lCodigo, lDocum, lTipo})
        connect(l, &QListWidget::currentRowChanged, this, &frmSeleDoc::selectRow);
    connect(lCodigo, &QListWidget::itemDoubleClicked, this, &frmSeleDoc::OpenSelected);
    // A double-click in this list opens goods-out types only; a CARGO row is opened from lCodigo.
    connect(lTipo, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item && item->text() != kCargo) OpenSelected();
    });
    lCodigo->installEventFilter(this);
}

void frmSeleDoc::onShow()
{
    // The lists are filled when the chooser loads; hidden after a pick it
    // keeps them, closed it loads again at the next opening.
    if (!loaded_) fill();
    lCodigo->setFocus();
}

bool frmSeleDoc::onClose()
{
    loaded_ = false;
    return true;
}

void frmSeleDoc::fill()
{
    // Set before the read, so after a failed one the chooser stays empty and does not try again
    // until it has been closed.
    loaded_ = true;
    for (QListWidget *l : {lCodigo, lDocum, lTipo, lPrecio}) l->clear();
    // Emptied along with the lists: if the read throws, the assignment does not happen and both
    // sides still agree on having no rows.
    types_.clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS TIPOS DE TRANSACCION"_s,
                            [&] { types_ = VisibleTransTypes(core::mainDb()); });
    for (const OfferedType &t : types_) {
        lCodigo->addItem(t.codigo);
        lDocum->addItem(t.nombre);
        lTipo->addItem(t.isCharge() ? kCargo : QStringLiteral("ABONO"));
        // A null price kind becomes an empty text, which OpenSelected relies on to tell it from 0.
        lPrecio->addItem(t.precio.toString());
    }
}

void frmSeleDoc::selectRow(int row)
{
    // Clearing a list reports row -1, which must not be passed on to the others.
    if (row < 0) return;
    // Setting a row fires currentRowChanged and so calls this method again; skipping lists already
    // on the row ends that loop.
    for (QListWidget *l : {lCodigo, lDocum, lTipo, lPrecio})
        if (l->currentRow() != row) l->setCurrentRow(row);
}

bool frmSeleDoc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lCodigo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenSelected();
            // The key is consumed here, so the list does not act on the same Enter as well.
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmSeleDoc::OpenSelected()
{
    const int row = lCodigo->currentRow();
    if (row < 0 || row >= types_.size()) return;
    const OfferedType &t = types_[row];
    const QString target = t.isCharge() ? QStringLiteral("frmCar") : QStringLiteral("frmAbo");
    // The goods-in window belongs to a later step; until it is registered a
    // charge type opens nothing.
    if (!core::IsWindowRegistered(target)) return;
    frmAbo *w = core::Window<frmAbo>(target);
    hide();
    // An empty text gives an invalid QVariant, meaning no price kind, while "0" gives 0 and "1"
    // gives 1.
    ctx().TransTypePriceKind =
        lPrecio->item(row)->text().isEmpty() ? QVariant() : QVariant(lPrecio->item(row)->text().toInt());
    w->setDocumentType(t.codigo, t.nombre);
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace tv::inventory
