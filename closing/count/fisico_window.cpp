/*
 * Drives the entry of counted quantities for one year and their conversion into stock. Each
 * opening passes through setVisible to begin, which asks the year, finds its tables and fills the
 * grid. LookUp then sorts the typed code into counted, book-only or plain article and leaves the
 * outcome in found_, foundCode_, newArticle_, balance_ and cost_. SaveCount and ChangeCount work
 * from that state, so a look-up has to come before them, and a stored entry ends in entryDone,
 * which reloads the grid and drops the look-up.
 */
#include "closing/count/fisico_window.h"

#include "catalogs/articles/conart.h"
#include "closing/count/count.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/placement.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::closing {

using core::ctx;
using core::mainDb;

namespace {
const QString kAmount = u"##,##0.00"_s;

// A number as plain text: no thousands separator, no trailing zeros.
QString plainText(Money m)
{
    // The pattern drops trailing zeros, so 12.50 gives "12.5"; a whole number may come out with a
    // bare point, "12.", which is cut to "12".
    QString s = fmt::FormatNumber(m, u"0.####"_s);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

// A missing value gives an empty cell, not 0.00, so an absent balance or count can be told from a
// real zero.
QStandardItem *amountItem(const std::optional<double> &v)
{
    auto *item = new QStandardItem(v ? core::FormatAmount(Money::fromDouble(*v), kAmount) : QString());
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
}  // namespace

std::optional<Money> AskCountYear(QWidget *window, bool whole)
{
    // Captured before the prompt, which takes the focus away. The QPointer turns null if the field
    // is destroyed while the question or the message is open.
    const QPointer<QWidget> field = window->focusWidget();
    const QString answer = ui::InputBox(window, u"Ingrese año: "_s, u"Año"_s, QString::number(Clock::today().year()));
    const std::optional<Money> year = ReadCountYear(answer, whole);
    if (year) return year;
    ui::MsgBox(window, u"Error en ingreso de año"_s, ui::Buttons::Ok, ui::Icon::Critical);
    // The keyboard goes on where it was before the question.
    if (window->isVisible()) {
        // Skipped when the question was asked before the window showed, as in begin, because a
        // hidden window has no keyboard focus to give back.
        window->activateWindow();
        if (field && field->isVisible() && field->isEnabled()) field->setFocus(Qt::ActiveWindowFocusReason);
    }
    return std::nullopt;
}

frmFisico::frmFisico() : ui::Form(u"frmFisico"_s)
{
    setWindowTitle(u"Inventario Fisico Comparativo"_s);
    // No control box: the window closes through "Salida".
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto label = [this](const char *name, const QString &caption) {
        return ui::named(new QLabel(caption, this), name);
    };
    Label1 = label("Label1", u"Codigo:"_s);
    cCodigo = ui::named(new QLineEdit(this), "cCodigo");
    ui::LimitTyping(cCodigo, 20);
    cCodigo->setStyleSheet(u"background-color: #ffffc0"_s);
    Label2 = label("Label2", u"Descripcion:"_s);
    cDescripcion = ui::named(new QLineEdit(this), "cDescripcion");
    // Filled by LookUp alone; store writes this text into the row of a newly counted article.
    cDescripcion->setEnabled(false);
    Label3 = label("Label3", u"Conteo:"_s);
    cConteo = ui::named(new QLineEdit(this), "cConteo");
    ui::LimitTyping(cConteo, 10);
    cConteo->setAlignment(Qt::AlignRight);
    cExtra = label("cExtra", {});
    cExtra->setMinimumWidth(110);
    Label4 = label("Label4", u"[ + ] Suma  [ Enter ] Modifica"_s);
    for (QLabel *l : {cExtra, Label4}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    model_ = new QStandardItemModel(this);
    dgData = ui::named(new QTableView(this), "dgData");
    dgData->setModel(model_);
    dgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgData->setSelectionMode(QAbstractItemView::SingleSelection);
    // The last column takes the grid's spare width: no empty column after it.
    dgData->horizontalHeader()->setStretchLastSection(true);
    btImportar = ui::named(new QPushButton(u"Ajustar"_s, this), "btImportar");
    btRegresar = ui::named(new QPushButton(u"Salida"_s, this), "btRegresar");

    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    g->addWidget(Label1, 0, 0);
    g->addWidget(cCodigo, 0, 1);
    g->addWidget(Label2, 1, 0);
    g->addWidget(cDescripcion, 1, 1, 1, 3);
    g->addWidget(Label3, 2, 0);
    g->addWidget(cConteo, 2, 1);
    g->addWidget(cExtra, 2, 2);
    g->addWidget(Label4, 2, 3);
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    v->addWidget(dgData, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btImportar);
    buttons->addWidget(btRegresar);
    v->addLayout(buttons);
    resize(660, 460);

    ui::SelectAllOnFocus(cConteo);
    core::InstallAmountKeys(cConteo);
    // Installed after the amount keys, so "+" and "-" reach it first.
    cConteo->installEventFilter(this);
    ui::OnKey(cCodigo, Qt::Key_Return, [this] { LookUp(); });
    ui::OnKey(cCodigo, Qt::Key_F1, [this] { Browse(); });
    connect(btImportar, &QPushButton::clicked, this, &frmFisico::Adjust);
    ui::CloseOnClick(btRegresar, this);
}

// Only the change from hidden to shown asks for the year. Hiding, or showing a window already
// visible, goes straight to the base class.
void frmFisico::setVisible(bool visible)
{
    // Placed before the year is asked: the question shows over the window's
    // place, and the window opens centred like every other.
    if (visible && !isVisible()) ui::PlaceWindow(this);
    if (visible && !isVisible() && !begin()) {
        // Refused before it showed: the openers' closing steps run all the same.
        Q_EMIT closed();
        return;
    }
    ui::Form::setVisible(visible);
}

// False cancels the opening: the year was refused or its tables do not exist. After a database
// error it returns true with tables_ empty, and then LookUp and Adjust return at once and lookedUp
// stays false, so nothing can be stored.
bool frmFisico::begin()
{
    // The state of the previous opening goes before the question is asked, so that a failed
    // opening cannot leave an earlier year's tables in place to be written to.
    tables_.reset();
    year_ = 0;
    found_ = false;
    rows_.clear();
    model_->clear();
    for (QLineEdit *e : {cCodigo, cDescripcion, cConteo}) e->clear();
    cExtra->clear();
    const std::optional<Money> year = AskCountYear(this, false);
    if (!year) return false;
    std::optional<YearCountTables> tables;
    // Any other failure leaves the window open with nothing to work on.
    if (!core::RunShowingDbError(this, u"NO SE PUDO ABRIR EL INVENTARIO FISICO"_s,
                                 [&] { tables = ExistingYearTables(mainDb(), ctx().AgencyCountTablePrefix, *year); }))
        return true;
    if (!tables) {
        ui::MsgBox(this, u"Archivo de invetario no ha sido generado"_s, ui::Buttons::Ok, ui::Icon::Critical,
                   u"Error"_s);
        return false;
    }
    // Set only once the year and its tables are both known, and before LoadGrid, which reads rows
    // only when tables_ holds a value.
    tables_ = tables;
    year_ = int(year->integerPart());
    LoadGrid();
    cCodigo->setFocus();
    return true;
}

void frmFisico::LoadGrid()
{
    // Clearing the model drops its columns and headings as well as its rows, which is why the
    // labels, widths and hidden column are set again on every load. Without tables, or after a
    // failed read, only the headings remain.
    model_->clear();
    rows_.clear();
    if (tables_)
        core::RunShowingDbError(this, u"NO SE PUDO LEER EL CONTEO"_s,
                                [&] { rows_ = YearCountRows(mainDb(), *tables_); });
    model_->setHorizontalHeaderLabels(
        {u"Codigo"_s, u"Descripcion"_s, u"Saldo"_s, u"PRECOSTO"_s, u"Conteo"_s, u"Diferencia"_s});
    for (const YearCountRow &r : rows_) {
        QList<QStandardItem *> row{new QStandardItem(r.codigo), new QStandardItem(r.descripcion)};
        row << amountItem(r.nSaldo ? std::optional<double>(r.nSaldo->toDouble()) : std::nullopt)
            << new QStandardItem(r.precosto.toString(4)) << amountItem(r.conteo) << amountItem(r.diferencia);
        model_->appendRow(row);
    }
    // Divided by 15 with integer arithmetic to give pixels: 1500 becomes 100 and 4000 becomes 266.
    // Column 3, the cost, has no width because it is hidden just below.
    const int widths[] = {1500, 4000, 1000, 0, 1000, 1000};
    for (int c = 0; c < 6; ++c) dgData->setColumnWidth(c, widths[c] / 15);
    dgData->setColumnHidden(3, true);
    // Once the columns have widened to what they hold: the grid shows them all.
    QTimer::singleShot(0, this, [this] {
        // The window is the timer's context object, so this call is dropped if the window is
        // destroyed first.
        const QSize before = size();
        ui::ShowAllColumns(dgData);
        if (layout()) layout()->activate();
        // Grown to show them: centred again.
        if (isVisible() && size() != before) ui::PlaceWindow(this);
    });
    // The cursor goes to the last row. An empty list is left out because its last index would be
    // -1.
    if (!rows_.isEmpty()) dgData->setCurrentIndex(model_->index(int(rows_.size()) - 1, 0));
}

// Searches the count table, then the book table, then the articles, and stops at the first hit, so
// an article already counted is never taken for a new one. Returns true only when one of them had
// the code; a failed read or an unknown code returns false with found_ off.
bool frmFisico::LookUp()
{
    if (!tables_) return false;
    const QString code = cCodigo->text();
    std::optional<YearCountRow> counted, book;
    std::optional<CountArticle> article;
    // Dropped before reading, so a failure or an unknown code cannot leave the previous article
    // open to SaveCount.
    found_ = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL ARTICULO"_s, [&] {
            counted = FindYearCount(mainDb(), *tables_, code);
            if (counted) return;
            book = FindYearBook(mainDb(), *tables_, code);
            if (!book) article = FindCountArticle(mainDb(), code);
        }))
        return false;
    if (counted) {
        ui::MsgBox(this, u"Ya existe el registro"_s, ui::Buttons::Ok, ui::Icon::Information, u"Error"_s);
        cDescripcion->setText(counted->descripcion);
        // A counted row without a quantity is taken as 0.
        stored_ = Money::fromDouble(counted->conteo.value_or(0));
        cConteo->setText(plainText(stored_));
        cExtra->setText(core::FormatAmount(stored_, kAmount));
        // Here a missing balance becomes zero at once. cost_ is left alone because the update of a
        // counted row does not take a cost.
        balance_ = counted->nSaldo.value_or(Money());
        newArticle_ = false;
    } else if (book) {
        newArticle_ = true;
        cDescripcion->setText(book->descripcion);
        // May stay empty when the book row has no balance; store settles that case.
        balance_ = book->nSaldo;
        cost_ = book->precosto;
    } else if (article) {
        newArticle_ = true;
        cDescripcion->setText(article->descripcion);
        // An article outside the book table has no balance to compare with, so a count of 5 gives
        // a difference of 5.
        balance_ = Money();
        cost_ = article->precosto;
    } else {
        ui::MsgBox(this, u"Codigo Invalido"_s, ui::Buttons::Ok, ui::Icon::Information, u"Error"_s);
        cCodigo->setFocus();
        return false;
    }
    found_ = true;
    // Kept to tie the look-up to the exact text it was made for; lookedUp compares it with the
    // box.
    foundCode_ = code;
    cConteo->setFocus();
    return true;
}

// The comparison is on the text as typed. After looking up "A1", changing the box to "A12" makes
// this false until Enter looks the new code up.
bool frmFisico::lookedUp() const { return tables_ && found_ && foundCode_ == cCodigo->text(); }

// Writes *count only when the text is accepted, then rewrites the box in plain form, so the user
// sees the number that will be used. On false the caller must not use *count.
bool frmFisico::typedCount(Money *count)
{
    // A number the stock columns cannot hold stays as typed and is refused,
    // not read as 0.
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL CONTEO"_s,
                                 [&] { *count = core::CheckedAmount(cConteo->text()); }))
        return false;
    cConteo->setText(plainText(*count));
    return true;
}

// The quantity is checked before the look-up, so a refused number is reported even when no article
// is current. Whether the row is inserted or updated is left to store.
void frmFisico::SaveCount()
{
    Money count;
    if (!typedCount(&count)) return;
    // A count belongs to the article looked up last, and only while its code
    // is the one in the box.
    if (!lookedUp()) {
        cCodigo->setFocus();
        return;
    }
    store(count);
}

// Hands a signed amount to AddToYearCount instead of computing the new count from the screen:
// typing 3 and pressing "-" passes -3. The same two checks as in SaveCount come first, in the same
// order.
void frmFisico::ChangeCount(int sign)
{
    Money typed;
    if (!typedCount(&typed)) return;
    if (!lookedUp()) {
        cCodigo->setFocus();
        return;
    }
    // Only a stored count is added to or taken from: the one stored now,
    // which another workstation may have changed since the look-up.
    if (newArticle_) return;
    const QString code = cCodigo->text();
    std::optional<double> count;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL CONTEO"_s, [&] {
            count = AddToYearCount(mainDb(), *tables_, code, (sign > 0 ? typed : -typed).toDouble());
        }))
        return;
    if (count) cConteo->setText(plainText(Money::fromDouble(*count)));
    entryDone();
}

void frmFisico::store(Money count)
{
    // A book row without balance counts the whole quantity as difference.
    const Money balance = balance_.value_or(Money());
    const QString code = cCodigo->text();
    // Starts true because the update branch does not set it; only an insert that reports false
    // counts as refused.
    bool inserted = true;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL CONTEO"_s, [&] {
            // Positive is a surplus and negative a shortage: a count of 8 against a balance of 10
            // gives -2, a count of 12 gives 2.
            const double difference = (count - balance).toDouble();
            if (newArticle_)
                inserted = InsertYearCount(mainDb(), *tables_,
                                           {code, cDescripcion->text(), balance, cost_, count.toDouble(), difference});
            else UpdateYearCount(mainDb(), *tables_, code, count.toDouble(), difference);
        }))
        return;
    // Counted meanwhile at another workstation: its count shows, as a
    // look-up of a counted article shows it, and nothing was written.
    if (!inserted) {
        LookUp();
        return;
    }
    entryDone();
}

// Shared end of every stored entry. With found_ off, a second Enter in the quantity cannot write
// again until another code is looked up.
void frmFisico::entryDone()
{
    LoadGrid();
    for (QLineEdit *e : {cCodigo, cDescripcion, cConteo}) e->clear();
    cExtra->clear();
    found_ = false;
    cCodigo->setFocus();
}

void frmFisico::Browse()
{
    articles::frmConArt *browser = articles::OpenArticleBrowserForPick(this, cCodigo);
    // The browser gives the window back with the focus in the code; a picked
    // code is looked up as if typed.
    const QString before = cCodigo->text();
    // Compared with the text noted above: closing the browser without a pick, or picking the same
    // code again, triggers no look-up. The window is enabled first because a disabled one cannot
    // take the focus.
    connect(browser, &ui::Form::closed, this, [this, before] {
        setEnabled(true);
        cCodigo->setFocus();
        if (cCodigo->text() != before) LookUp();
    });
}

// AdjustStockFromYearCount decides from the open period and year_ whether the adjustment may run;
// this method only shows the outcome as a message. The counts and the grid are left as they are.
void frmFisico::Adjust()
{
    if (!tables_) return;
    YearAdjustResult result = YearAdjustResult::Adjusted;
    setEnabled(false);
    const bool done = core::RunShowingDbError(this, u"NO SE PUDIERON REALIZAR LOS AJUSTES"_s, [&] {
        result = AdjustStockFromYearCount(mainDb(), *tables_, ctx().AgencyStockTable, ctx().OpenPeriodKey, year_);
    });
    // Enabled again before the failure is tested, so that an error does not leave the window
    // locked.
    setEnabled(true);
    if (!done) return;
    switch (result) {
    case YearAdjustResult::WrongPeriod:
        ui::MsgBox(this, u"Mes Invalido para ejecutar Ajustes"_s, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    case YearAdjustResult::NoCounts:
        ui::MsgBox(this, u"NO HAY CONTEO REGISTRADO PARA ESE AÑO"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    case YearAdjustResult::Adjusted: ui::MsgBox(this, u"Ajustes realizados con exito"_s); return;
    }
}

// Returning true consumes the key, so "+" and "-" act as commands and are not typed into the
// quantity. They are matched by the text they produce, which covers the main keys and the numeric
// pad alike; Return and Enter are likewise treated as one.
bool frmFisico::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cConteo && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            SaveCount();
            return true;
        }
        if (ke->text() == u"+"_s || ke->text() == u"-"_s) {
            ChangeCount(ke->text() == u"+"_s ? 1 : -1);
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

}  // namespace tv::closing
