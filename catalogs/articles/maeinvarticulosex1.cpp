/*
 * Edits one line at a time of the competitor list or the formula list of the article window. A
 * Prepare method shows the one page needed and, for a change, copies the current row into the
 * boxes; Enter in the price or quantity box then checks the input and writes it straight into the
 * list widget. The Tag property of the tab widget carries the mode from preparation to acceptance:
 * "N" appends a row, anything else rewrites the current one. Closing, with or without a write,
 * clears boxes and tags, so each use has to be prepared again.
 */
#include "catalogs/articles/maeinvarticulosex1.h"

#include "catalogs/articles/amounts.h"
#include "core/format.h"
#include "core/helpers.h"
#include "platform/db/clock.h"
#include "platform/text/utf8.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tv::articles {

using namespace Qt::StringLiterals;

namespace {

QLineEdit *box(QWidget *parent, const char *name, int maxLength, bool rightAligned = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(text::utf8(name));
    e->setMaxLength(maxLength);
    if (rightAligned) e->setAlignment(Qt::AlignRight);
    ui::SelectAllOnFocus(e);
    return e;
}

// Any index outside the list, such as the -1 used for a new line, appends an item and makes it
// current; a valid index returns the existing item and leaves the selection alone.
QTreeWidgetItem *rowAt(QTreeWidget *list, int row)
{
    if (row < 0 || row >= list->topLevelItemCount()) {
        auto *item = new QTreeWidgetItem(list);
        list->setCurrentItem(item);
        return item;
    }
    return list->topLevelItem(row);
}
}  // namespace

fMaeInvArticulosEx1::fMaeInvArticulosEx1(QWidget *master, QTreeWidget *lvCompetencia, QTreeWidget *lvFormula)
    : ui::Form(u"fMaeInvArticulosEx1"_s), master_(master), lvCompetencia_(lvCompetencia), lvFormula_(lvFormula)
{
    setWindowTitle(u"Ingreso de Productos de la competencia"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    tbMain = new QTabWidget(this);
    tbMain->setObjectName(u"tbMain"_s);
    tbMain->setProperty("Tag", QString());

    auto *competencia = new QWidget;
    auto *cf = new QFormLayout(competencia);
    tCompetencia = box(competencia, "tCompetencia", 50);
    tDescCompetencia = box(competencia, "tDescCompetencia", 50);
    tPreCompetencia = box(competencia, "tPreCompetencia", 15, true);
    cf->addRow(u"Competencia:"_s, tCompetencia);
    cf->addRow(u"Descripcion:"_s, tDescCompetencia);
    cf->addRow(u"Precio:"_s, tPreCompetencia);
    tbMain->addTab(competencia, u"Competencia"_s);

    // An empty page that holds index 1, which puts the formula page at index 2; ShowOnlyTab
    // compares these positions with the Tab values, so removing it would shift them.
    tbMain->addTab(new QWidget, u"Reemplazos"_s);

    auto *formula = new QWidget;
    auto *ff = new QFormLayout(formula);
    tCodigo = box(formula, "tCodigo", 50);
    // Code and description are only displayed here; the quantity is the one box of this page that
    // takes input.
    tCodigo->setEnabled(false);
    tDescripcion = box(formula, "tDescripcion", 50);
    tDescripcion->setEnabled(false);
    tCantidad = box(formula, "tCantidad", 15, true);
    // An amount brought from the article's list may be longer than a user may type.
    for (QLineEdit *e : {tPreCompetencia, tCantidad}) ui::LimitTyping(e, e->maxLength());
    ff->addRow(u"Codigo:"_s, tCodigo);
    ff->addRow(u"Descripcion:"_s, tDescripcion);
    ff->addRow(u"Cantidad:"_s, tCantidad);
    tbMain->addTab(formula, u"Formula"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tbMain);
    setFixedSize(420, 180);

    // The amount filters first: the Enter and Esc handlers installed after them
    // see the key before the filter would drop it.
    core::InstallAmountKeys(tPreCompetencia);
    core::InstallAmountKeys(tCantidad);
    ui::EnterMovesNext({tCompetencia, tDescCompetencia, tPreCompetencia}, false);
    for (QLineEdit *e : {tCompetencia, tDescCompetencia, tPreCompetencia, tCantidad})
        ui::OnKey(e, Qt::Key_Escape, [this] { close(); });
    ui::OnKey(tPreCompetencia, Qt::Key_Return, [this] { AcceptCompetitorLine(); });
    ui::OnKey(tCantidad, Qt::Key_Return, [this] { AcceptFormulaLine(); });

    // Closing by any path gives the master back.
    connect(this, &ui::Form::closed, this, [this] {
        if (master_) master_->setEnabled(true);
        reset();
    });
}

// Runs on every close. Clearing the tab widget's tag matters most: an "N" left behind would make
// the next formula change append a row, because PrepareFormulaLineChange does not set that tag.
void fMaeInvArticulosEx1::reset()
{
    for (QLineEdit *e : {tCompetencia, tDescCompetencia, tPreCompetencia, tCodigo, tDescripcion, tCantidad}) e->clear();
    tbMain->setProperty("Tag", QString());
    setProperty("Tag", QString());
    for (int i = 0; i < tbMain->count(); ++i) tbMain->setTabVisible(i, true);
    tbMain->setCurrentIndex(TabCompetencia);
    setWindowTitle(u"Ingreso de Productos de la competencia"_s);
}

QString fMaeInvArticulosEx1::tag() const { return tbMain->property("Tag").toString(); }

// Returns false when there is no list, or when a rewrite finds no current top-level row; the
// callers then write nothing but still close.
bool fMaeInvArticulosEx1::rowToWrite(QTreeWidget *list, int &row) const
{
    if (!list) return false;
    // Tag "N" adds a line (row -1); any other tag rewrites the selected one.
    row = tag() == u"N"_s ? -1 : list->indexOfTopLevelItem(list->currentItem());
    return tag() == u"N"_s || row >= 0;
}

void fMaeInvArticulosEx1::ShowOnlyTab(Tab tab)
{
    for (int i = 0; i < tbMain->count(); ++i) tbMain->setTabVisible(i, i == tab);
    tbMain->setCurrentIndex(tab);
}

// A new line loads nothing and relies on the boxes having been emptied by the last close. For a
// change, the price is parsed and formatted again, while the two texts are copied as they stand.
void fMaeInvArticulosEx1::PrepareCompetitorLine(bool isNew)
{
    ShowOnlyTab(TabCompetencia);
    setWindowTitle(u"Ingreso de productos de la competencia."_s);
    tbMain->setProperty("Tag", isNew ? u"N"_s : u"M"_s);
    if (!isNew && lvCompetencia_) {
        if (QTreeWidgetItem *item = lvCompetencia_->currentItem()) {
            tCompetencia->setText(item->text(1));
            tDescCompetencia->setText(item->text(2));
            tPreCompetencia->setText(core::FormatAmount(core::ParseAmount(item->text(3))));
        }
    }
}

void fMaeInvArticulosEx1::PrepareFormulaLineChange()
{
    ShowOnlyTab(TabFormula);
    setWindowTitle(u"Ingreso de Formulas de Produccion"_s);
    // This tag sits on the window, whereas tag() reads the one on the tab widget. That one is
    // empty after a reset, which rowToWrite treats as a rewrite of the current row.
    setProperty("Tag", u"M"_s);
    if (lvFormula_) {
        if (QTreeWidgetItem *item = lvFormula_->currentItem()) {
            tCodigo->setText(item->text(1));
            tDescripcion->setText(item->text(2));
            tCantidad->setText(item->text(0));
        }
    }
}

void fMaeInvArticulosEx1::SetCompetitorRow(QTreeWidget *list, int row, const QDate &date, const QString &name,
                                           const QString &description, Money price)
{
    QTreeWidgetItem *item = rowAt(list, row);
    item->setText(0, core::FormatDate(date));
    // The date itself is kept beside its formatted text, so code reading the row need not parse
    // column 0.
    item->setData(0, Qt::UserRole, date);
    item->setText(1, name);
    item->setText(2, description);
    item->setText(3, core::FormatAmount(price));
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
}

// With quantityOnly set, code and description of the row stay untouched.
void fMaeInvArticulosEx1::SetFormulaRow(QTreeWidget *list, int row, const QString &quantity, const QString &code,
                                        const QString &description, bool quantityOnly)
{
    QTreeWidgetItem *item = rowAt(list, row);
    item->setText(0, quantity);
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    if (quantityOnly) return;
    item->setText(1, code);
    item->setText(2, description);
}

// The first box that fails gets the focus and the dialog stays open. Text made only of spaces
// counts as empty, but accepted text is stored untrimmed, and a price of zero or less is refused.
void fMaeInvArticulosEx1::AcceptCompetitorLine()
{
    const Money price = core::ParseAmount(tPreCompetencia->text());
    if (tCompetencia->text().trimmed().isEmpty()) {
        tCompetencia->setFocus();
        return;
    }
    if (tDescCompetencia->text().trimmed().isEmpty()) {
        tDescCompetencia->setFocus();
        return;
    }
    if (price <= Money()) {
        tPreCompetencia->setFocus();
        return;
    }
    int row = 0;
    // A changed line also gets today's date, replacing the one it had. The write must come before
    // close(), which empties the boxes it reads.
    if (rowToWrite(lvCompetencia_, row))
        SetCompetitorRow(lvCompetencia_, row, Clock::today(), tCompetencia->text(), tDescCompetencia->text(), price);
    close();
}

void fMaeInvArticulosEx1::AcceptFormulaLine()
{
    const Money quantity = core::ParseAmount(tCantidad->text());
    if (quantity <= Money()) {
        tCantidad->setFocus();
        return;
    }
    int row = 0;
    // The last argument limits a rewrite to the quantity: with the second row current, row is 1
    // and only column 0 changes; with tag "N", row is -1 and all three columns of the appended row
    // are filled.
    if (rowToWrite(lvFormula_, row))
        SetFormulaRow(lvFormula_, row, FormatTyped(tCantidad->text(), u"#,###0.00000"_s), tCodigo->text(),
                      tDescripcion->text(), row >= 0);
    close();
}

}  // namespace tv::articles
