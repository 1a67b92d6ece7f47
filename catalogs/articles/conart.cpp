/*
 * Lists articles that match a search text, then opens the chosen one in the master window or hands
 * its code to another window's field. Keys in the text box and the grid arrive through
 * eventFilter, which calls query; that runs BrowseArticles and refills the model, and openRow acts
 * on the grid's current row. The flag queried_ links the two steps: it is set after a successful
 * query and cleared on show and close, and without it no row opens. master_ remembers the master
 * window so that an open one is brought forward instead of opened twice.
 */
#include "catalogs/articles/conart.h"

#include "catalogs/articles/maeinvarticulos.h"
#include "catalogs/articles/maeinvarticulosex1.h"
#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/db/dialect.h"
#include "platform/ui/widgets.h"
#include "search/like.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tv::articles {

using namespace Qt::StringLiterals;

namespace {

const QString kAmount = u"##,##0.00"_s;

// The order follows the SELECT in BrowseArticles, and openRow reads the code from column 0, so the
// three must change together.
QList<GridColumn> browserColumns()
{
    return {{u"CODIGO"_s, 1200},
            {u"DESCRIPCION"_s, 6000},
            {u"MEDIDA"_s, 1500},
            {u"COSTO $"_s, 1100, true, kAmount},
            {u"VENTA $"_s, 1100, true, kAmount}};
}
}  // namespace

GridRows BrowseArticles(const db::Database &db, const QString &text, BrowseOrder order)
{
    // The code breaks ties between equal descriptions, so both engines list
    // the same order. By description the table is read whole and sorted; by
    // code its key is walked in order. An empty text matches every code (no
    // code is Null), so it needs no matching at all (search::articleMatch).
    // A text with three characters in a row outside its wildcards reads only
    // the articles the trigram index names.
    const bool byDescription = order == BrowseOrder::ByDescription;
    // Handed to articleSource to fill. Only when it comes back with text is :trigramas bound
    // below.
    QString match;
    const QString table = byDescription ? db::scannedTable(db, u"ARTICULOS"_s) : u"ARTICULOS"_s;
    // A null ACTIVO counts as active and null prices show as 0. Articles switched off by
    // DeactivateArticle have ACTIVO 0 and are not listed.
    QString sql = u"SELECT CODIGO, DESCRIPCION, MEDIDA, COALESCE(PRECOSDOL, 0) AS COSTO, "
                  "COALESCE(PREVENDOL, 0) AS VENTA FROM "_s
                  + (text.isEmpty() ? table : search::articleSource(db, text, table, &match))
                  + u" WHERE COALESCE(ACTIVO, 1) <> 0"_s;
    const QString matching = search::articleMatch(db.engine(), text);
    if (!matching.isEmpty()) sql += u" AND "_s + matching;
    sql += u" ORDER BY "_s + (byDescription ? db::spanish(u"DESCRIPCION"_s) + u", CODIGO"_s : u"CODIGO"_s);
    db::Query q(db, sql);
    if (!text.isEmpty()) {
        const QString pattern = search::containsPattern(text);
        q.bind(u":p1"_s, pattern).bind(u":p2"_s, pattern);
    }
    if (!match.isEmpty()) q.bind(u":trigramas"_s, match);
    q.exec();
    // The rows go into the grid as they are made here: one copy of them.
    return QueryGridRows(q, 3, 2);
}

frmConArt::frmConArt() : ui::Form(u"frmConArt"_s)
{
    setWindowTitle(u"Consulta de Articulos"_s);
    mTitulo = ui::TitleLabel(this, u"Consulta de Artículos"_s, "mTitulo", 6);
    Label1 = new QLabel(u"F10 - Listar por Codigo"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label2 = new QLabel(u"Enter - Listar por Descripcion"_s, this);
    Label2->setObjectName(u"Label2"_s);
    cConsulta = new QLineEdit(this);
    cConsulta->setObjectName(u"cConsulta"_s);
    cConsulta->setMaxLength(50);
    cmdConsulta[0] = new QPushButton(u"Agregar"_s, this);
    cmdConsulta[0]->setObjectName(u"cmdConsulta(0)"_s);
    dgConsulta = new QTableView(this);
    dgConsulta->setObjectName(u"dgConsulta"_s);
    const QList<GridColumn> columns = browserColumns();
    model_ = new GridModel(columns, this);
    SetUpGrid(dgConsulta, model_, columns);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mTitulo);
    auto *keys = new QHBoxLayout;
    keys->addWidget(Label1);
    keys->addWidget(Label2);
    keys->addStretch(1);
    layout->addLayout(keys);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(cConsulta, 1);
    searchRow->addWidget(cmdConsulta[0]);
    layout->addLayout(searchRow);
    layout->addWidget(dgConsulta, 1);

    cConsulta->installEventFilter(this);
    dgConsulta->installEventFilter(this);
    // These are the two keys that eventFilter handles on release; keep the two places in step.
    ui::ActsOnRelease(cConsulta, {Qt::Key_F10, Qt::Key_Down});
    connect(dgConsulta, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // openRow works on the grid's current index, so the row clicked is made current first.
        if (index.isValid()) dgConsulta->setCurrentIndex(index);
        openRow();
    });
    connect(cmdConsulta[0], &QPushButton::clicked, this, [this] { addArticle(0); });
    resize(11000 / 15, 6500 / 15);
}

fMaeInvArticulos *frmConArt::master() const { return static_cast<fMaeInvArticulos *>(master_.data()); }

void frmConArt::onShow()
{
    // A fresh window: nothing listed until the first Enter or F10.
    core::ctx().SearchReturnedFlag = false;
    queried_ = false;
    model_->clear();
    cConsulta->clear();
    cConsulta->setFocus();
}

bool frmConArt::onClose()
{
    model_->clear();
    queried_ = false;
    return true;
}

void frmConArt::query(BrowseOrder order)
{
    // Filled apart from the model: when the read fails the message is shown and the earlier list,
    // with its queried_ state, stays in place.
    GridRows found;
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS ARTICULOS"_s,
                                 [&] { found = BrowseArticles(core::mainDb(), cConsulta->text(), order); }))
        return;
    model_->setRows(std::move(found));
    // Selecting the first row lets Enter in the grid open something at once. A search that finds
    // nothing still counts as a query, which is why openRow also tests the row count.
    if (model_->rowCount() > 0) dgConsulta->setCurrentIndex(model_->index(0, 0));
    queried_ = true;
}

void frmConArt::openRow()
{
    if (!queried_ || model_->rowCount() == 0) return;
    // Without a current index row() is -1, and the first row is taken.
    const int row = std::max(0, dgConsulta->currentIndex().row());
    const QString code = model_->value(row, 0).toString();
    // In pick mode the code goes into the caller's field and the browser closes; the master window
    // is not opened.
    if (pickMode_) {
        if (pickTarget_) pickTarget_->setText(code);
        close();
        return;
    }
    // Set before the master window is opened, here to false and in addArticle to true, in step
    // with the flag passed to OpenArticleMaster.
    core::ctx().NewRecordFlag = false;
    if (master_) {
        // The master is open already (from "Agregar"): it comes forward as it is.
        master_->raise();
        master_->activateWindow();
        setEnabled(false);
        return;
    }
    master_ = OpenArticleMaster(this, false, code);
}

void frmConArt::addArticle(int)
{
    core::ctx().NewRecordFlag = true;
    if (master_) {
        master_->raise();
        master_->activateWindow();
        return;
    }
    master_ = OpenArticleMaster(this, true, {});
}

bool frmConArt::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    const bool release = event->type() == QEvent::KeyRelease;
    // Everything but key events goes straight to the base class. Below, returning true consumes
    // the key, so the text box or grid does not act on it as well.
    if (!press && !release) return ui::Form::eventFilter(watched, event);
    auto *ke = static_cast<QKeyEvent *>(event);
    const int key = ke->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == cConsulta) {
        if (press && enter) {
            query(BrowseOrder::ByDescription);
            return true;
        }
        if (press && key == Qt::Key_Escape) {
            close();
            return true;
        }
        // Enter and Escape act on the press, F10 and Down on the release. Testing the phase as
        // well as the key makes each stroke act once.
        if (release && key == Qt::Key_F10) {
            query(BrowseOrder::ByCode);
            return true;
        }
        // Down moves to the grid only after a query; before one the focus stays in the text box.
        if (release && key == Qt::Key_Down && queried_) {
            dgConsulta->setFocus();
            return true;
        }
    } else if (watched == dgConsulta && press) {
        // Before any query Enter in the grid does nothing (the focus stays).
        if (enter) {
            if (queried_) openRow();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// Opens a browser in pick mode and disables the caller until it closes, whether or not a row was
// picked. The window deletes itself on closing, so the returned pointer must not be kept beyond
// that.
frmConArt *OpenArticleBrowserForPick(QWidget *caller, QLineEdit *target)
{
    auto *browser = new frmConArt;
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setPickTarget(target);
    // The caller may be destroyed while the browser is open; the QPointer then turns null and the
    // handler does nothing.
    QPointer<QWidget> c(caller);
    QObject::connect(browser, &ui::Form::closed, browser, [c] {
        if (!c) return;
        c->setEnabled(true);
        c->activateWindow();
    });
    if (caller) caller->setEnabled(false);
    browser->show();
    browser->raise();
    browser->activateWindow();
    return browser;
}

}  // namespace tv::articles
