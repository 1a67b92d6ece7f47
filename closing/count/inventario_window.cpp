/*
 * Edits the count document of the current agency and has it adjusted. frmInventario opens a
 * number, lists its lines and reuses one frmInve2 to add or change a line. The two windows talk
 * through ctx(): openLine sets LineDialogNewLine and lowers OrderLinesChanged before the dialog
 * shows, Save raises the latter, and LineDialogClosed reloads the grid when it is raised. open_
 * and readOnly_ gate every edit, and when the database refuses a change, ChangeRefused reads the
 * document's state again.
 */
#include "closing/count/inventario_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::closing {

using core::ctx;
using core::mainDb;

namespace {
constexpr int kArticleSearch = 23;
const QString kAmount = u"##,##0.00"_s;

// A length of 0 sets no typing limit, as for the balance box, which is disabled and filled by
// code.
QLineEdit *textBox(QWidget *parent, const char *name, int length)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (length > 0) ui::LimitTyping(e, length);
    return e;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
}  // namespace

// ---------------------------------------------------------------- frmInve2

frmInve2::frmInve2(frmInventario *document) : ui::Form(u"frmInve2"_s), document_(document)
{
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint);
    QFont f(u"Arial"_s);
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    mCodigo = textBox(this, "mCodigo", 20);
    mCodigo->setStyleSheet(u"background-color: #ffffc0"_s);
    tNomProd = textBox(this, "tNomProd", 50);
    tNomProd->setEnabled(false);
    mSaldo = textBox(this, "mSaldo", 0);
    mSaldo->setEnabled(false);
    mSaldo->setAlignment(Qt::AlignRight);
    mCantidad = textBox(this, "mCantidad", 10);
    mCantidad->setAlignment(Qt::AlignRight);
    // Never shown: it carries the id of the line being changed, as text, from openLine to Save.
    xRef = new QLabel(this);
    xRef->setObjectName(u"xRef"_s);
    xRef->hide();
    auto *g = new QGridLayout(this);
    int row = 0;
    for (const auto &[caption, field] : {std::pair<const char *, QLineEdit *>{"Codigo:", mCodigo},
                                         {"Producto:", tNomProd},
                                         {"Saldo:", mSaldo},
                                         {"Canrtidad:", mCantidad}}) {
        g->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        g->addWidget(field, row++, 1);
    }
    g->addWidget(xRef, row, 0);
    resize(420, 150);

    ui::SelectAllOnFocus(mCodigo);
    ui::SelectAllOnFocus(mCantidad);
    core::InstallAmountKeys(mCantidad);
    // The window flags ask for no close button, so Escape in either box leaves the dialog without
    // saving.
    for (QLineEdit *e : {mCodigo, mCantidad}) ui::OnKey(e, Qt::Key_Escape, [this] { close(); });
    ui::OnKey(mCodigo, Qt::Key_Return, [this] { LookUp(); });
    ui::OnKey(mCodigo, Qt::Key_F1, [this] { search::RequestSearch(this, kArticleSearch); });
    ui::OnKey(mCantidad, Qt::Key_Return, [this] { Save(); });
}

// Relies on openLine having filled the boxes and set the flag in ctx() before the dialog shows.
// The flag is copied to newLine_, so Save keeps the mode the dialog was opened in.
void frmInve2::onShow()
{
    // The dialog object is reused, so the look-up of an earlier line must not count for this one.
    found_ = false;
    newLine_ = ctx().LineDialogNewLine;
    if (newLine_) {
        mCodigo->setEnabled(true);
        mCodigo->setFocus();
        return;
    }
    // A changed line keeps its article: it is looked up again for the
    // balance of the moment, and the code box is locked.
    mCantidad->setFocus();
    LookUp();
    mCodigo->setEnabled(false);
}

// Besides filling the boxes it leaves the article's cost in cost_, which Save stores with a new
// line. Returns false on a read error or an unknown code, and Save then stores nothing.
bool frmInve2::LookUp()
{
    const QString code = mCodigo->text();
    std::optional<CountArticle> article;
    std::optional<Money> balance;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL ARTICULO"_s, [&] {
            article = FindCountArticle(mainDb(), code);
            if (article) balance = CountBookBalance(mainDb(), ctx().AgencyBalanceTable, code);
        }))
        return false;
    // Set as a pair: Save accepts the look-up only while the code box still holds foundCode_, so a
    // code edited afterwards is looked up again.
    found_ = bool(article);
    foundCode_ = code;
    if (!article) {
        ui::MsgBox(this, u"Codigo Inválido"_s, ui::Buttons::Ok, ui::Icon::Information, u"Error"_s);
        tNomProd->clear();
        mSaldo->clear();
        mCodigo->setFocus();
        mCodigo->selectAll();
        return false;
    }
    tNomProd->setText(article->descripcion);
    cost_ = article->precosto;
    // An article without a balance row is shown, and then stored, with a balance of zero.
    mSaldo->setText(balance ? core::FormatAmount(*balance, kAmount) : u"0.00"_s);
    mCantidad->setFocus(Qt::TabFocusReason);
    return true;
}

// Adds or changes one line according to newLine_. On a database error, a refused number or an
// unknown code the dialog stays open with what was typed; otherwise it closes, even when the
// document turned out to be adjusted already.
void frmInve2::Save()
{
    // The document may have been closed or become read-only since the dialog was opened.
    if (!document_ || !document_->documentOpen() || document_->readOnly()) return;
    bool refused = false;
    const bool stored = core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA LINEA"_s, [&] {
        // A number the quantity column cannot hold is refused, not read as 0.
        const Money cantidad = core::CheckedAmount(mCantidad->text());
        if (newLine_) {
            // A line is stored only for an article that exists: a code typed
            // without Enter is looked up now.
            if (!(found_ && foundCode_ == mCodigo->text()) && !LookUp()) return;
            // The balance stored is the one on the screen read back, so it carries the two
            // decimals shown and not a fresh reading. Every line takes the date in the document's
            // date box at that moment.
            const qlonglong number =
                InsertCountLine(mainDb(), ctx().AgencyNumber, document_->number(), document_->newDocument(),
                                document_->mFecha->date(), mCodigo->text(), cantidad, core::ParseAmount(mSaldo->text()),
                                cost_.rounded(4));
            // Zero is not a document number but the sign that nothing was stored, so
            // FirstLineStored must not receive it.
            refused = number == 0;
            if (!refused) document_->FirstLineStored(number);
        } else {
            refused = !UpdateCountQuantity(mainDb(), xRef->text().toLongLong(), cantidad);
        }
        // Raised for a refused change too, because the grid then no longer matches the table and
        // has to be reloaded.
        ctx().OrderLinesChanged = true;
    });
    // A failed look-up leaves the block above early without an error, so stored alone does not
    // tell. The flag, lowered by openLine, is still down in that case and keeps the dialog open.
    if (!stored || !ctx().OrderLinesChanged) return;
    // Closed before the refusal is handled: LineDialogClosed enables the document window again,
    // and the message then appears over a usable window.
    close();
    if (refused) document_->ChangeRefused();
}

// ---------------------------------------------------------------- frmInventario

frmInventario::frmInventario() : ui::Form(u"frmInventario"_s)
{
    setWindowTitle(u"Inventarios"_s);
    lNomCom = new QLabel(this);
    lNomCom->setObjectName(u"lNomCom"_s);
    mNumero = textBox(this, "mNumero", 10);
    mFecha = new ui::DatePicker(this);
    mFecha->setObjectName(u"mFecha"_s);
    model_ = new QStandardItemModel(this);
    dgData = new QTableView(this);
    dgData->setObjectName(u"dgData"_s);
    dgData->setModel(model_);
    dgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgData->setSelectionMode(QAbstractItemView::SingleSelection);
    Label9 = new QLabel(u"Instrucciones para el cuadro de artículos"_s, this);
    Label9->setObjectName(u"Label9"_s);
    Label10 = new QLabel(u"[Ins] Agregar  -  [Del] Eliminar  -  [Enter] Modificar "_s, this);
    Label10->setObjectName(u"Label10"_s);
    btAjustar = button(this, "btAjustar", u"Ajustar"_s);
    btContinuar = button(this, "btContinuar", u"Continuar"_s);
    btRegresar = button(this, "btRegresar", u"Salida"_s);

    auto *v = new QVBoxLayout(this);
    v->addWidget(lNomCom);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Numero:"_s));
    top->addWidget(mNumero);
    top->addWidget(new QLabel(u"Fecha:"_s));
    top->addWidget(mFecha);
    top->addStretch();
    v->addLayout(top);
    v->addWidget(dgData, 1);
    v->addWidget(Label9);
    v->addWidget(Label10);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btAjustar, btContinuar, btRegresar}) buttons->addWidget(b);
    v->addLayout(buttons);
    resize(760, 460);

    ui::InstallKeyFilter(mNumero, [](int &key) { core::FilterDigitKey(key); });
    ui::OnKey(mNumero, Qt::Key_Return, [this] { OpenDocument(); });
    ui::OnKey(mFecha, Qt::Key_Return, [this] { dgData->setFocus(Qt::TabFocusReason); });
    dgData->installEventFilter(this);
    // Insert and Delete are handled in eventFilter when the key is released. The condition given
    // here is the same one eventFilter tests, and the two must stay alike.
    ui::ActsOnRelease(dgData, {Qt::Key_Insert, Qt::Key_Delete}, [this] { return open_ && !readOnly_; });
    connect(btAjustar, &QPushButton::clicked, this, &frmInventario::Adjust);
    connect(btContinuar, &QPushButton::clicked, this, &frmInventario::Continue);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
    // LoadGrid lowers the flag, so one change causes a single reload however often the window is
    // activated.
    connect(this, &ui::Form::activated, this, [this] {
        if (ctx().OrderLinesChanged) LoadGrid();
    });
}

void frmInventario::onShow()
{
    lNomCom->setText(ctx().AgencyName);
    // The window is kept between openings: each one starts without a
    // document, as the first did.
    Continue();
    // A flag still raised from earlier would make the next activation reload the grid for nothing.
    ctx().OrderLinesChanged = false;
}

// The dialog goes first because its closing runs LineDialogClosed, which may fill the grid again;
// unbind then empties it for good.
bool frmInventario::onClose()
{
    if (dialog_) dialog_->close();
    unbind();
    return true;
}

// Empty or unreadable text gives 0.
qlonglong frmInventario::number() const { return mNumero->text().trimmed().toLongLong(); }

// The model and lines_ are emptied together because a grid row is used directly as an index into
// lines_.
void frmInventario::unbind()
{
    model_->clear();
    lines_.clear();
}

// Ends in one of three states: an existing document open for changes, an adjusted one open for
// reading only, or a new one. After a read error no document is opened and the number can be
// entered again.
void frmInventario::OpenDocument()
{
    if (mNumero->text().trimmed().isEmpty()) {
        mNumero->setFocus();
        return;
    }
    CountDocumentState state;
    qlonglong next = 0;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL INVENTARIO"_s, [&] {
            state = FindCountDocument(mainDb(), ctx().AgencyNumber, number());
            // A number that is not found is not kept: if 500 is typed and the highest in the table
            // is 41, the new document gets 42.
            if (!state.exists) next = NextCountNumber(mainDb());
        }))
        return;
    if (state.exists) {
        ui::MsgBox(this, u"MODIFICACION DE DATOS"_s);
        // Locked while the document is open, because number() reads this box for every later call.
        // Continue unlocks it.
        mNumero->setEnabled(false);
        if (state.fecha.isValid()) mFecha->setDate(state.fecha);
        readOnly_ = state.adjusted;
        new_ = false;
        if (readOnly_) ui::MsgBox(this, u"EL INVENTARIO YA FUE AJUSTADO SOLO PUEDE CONSULTAR"_s);
    } else {
        ui::MsgBox(this, u"NUEVO INGRESO"_s);
        mNumero->setText(QString::number(next));
        mNumero->setEnabled(false);
        readOnly_ = false;
        // Nothing is written yet. The document comes into being with its first line, and new_
        // tells InsertCountLine to check the number again at that point.
        new_ = true;
        mFecha->setFocus();
    }
    // Must come before LoadGrid, which reads lines only for an open document.
    open_ = true;
    LoadGrid();
}

// The number stored can differ from the one shown: if 42 was taken meanwhile and 43 was used, the
// box changes to 43 so that later lines and the adjustment go to the right document. Once new_ is
// off, further calls do nothing.
void frmInventario::FirstLineStored(qlonglong stored)
{
    if (!new_) return;
    new_ = false;
    if (stored != number()) mNumero->setText(QString::number(stored));
}

// A refusal can also mean that the line is gone, so the state is read again and only a document
// really adjusted becomes read-only. The grid is reloaded in both cases.
void frmInventario::ChangeRefused()
{
    CountDocumentState state;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL INVENTARIO"_s,
                                 [&] { state = FindCountDocument(mainDb(), ctx().AgencyNumber, number()); }))
        return;
    if (state.adjusted) {
        readOnly_ = true;
        ui::MsgBox(this, u"EL INVENTARIO YA FUE AJUSTADO SOLO PUEDE CONSULTAR"_s);
    }
    LoadGrid();
}

// Reloads everything from the table. lines_ and the grid rows are filled in the same order, which
// the key handling depends on. When no document is open, or the read fails, the grid shows
// headings only.
void frmInventario::LoadGrid()
{
    unbind();
    if (open_)
        core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS LINEAS DEL INVENTARIO"_s,
                                [&] { lines_ = CountLines(mainDb(), ctx().AgencyNumber, number()); });
    model_->setHorizontalHeaderLabels({u"CODIGO"_s, u"DESCRIPCION"_s, u"CANTIDAD"_s, u"SALDO"_s, u"DIFERENCIA"_s,
                                       u"FECHA"_s, u"NUMERO"_s, u"COSTO"_s, u"ID"_s});
    for (const CountLine &l : lines_) {
        QList<QStandardItem *> row{new QStandardItem(l.codigo), new QStandardItem(l.descripcion)};
        for (Money m : {l.cantidad, l.saldo, l.diferencia}) {
            auto *item = new QStandardItem(core::FormatAmount(m, kAmount));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row.append(item);
        }
        row << new QStandardItem(core::FormatDate(l.fecha)) << new QStandardItem(QString::number(l.numero))
            << new QStandardItem(l.costo.toString(4)) << new QStandardItem(QString::number(l.id));
        model_->appendRow(row);
    }
    // Divided by 15 with integer arithmetic, so 1300 becomes 86 pixels. The four columns after
    // these are hidden again on every load because clearing the model removes its columns.
    const int widths[] = {1300, 3500, 1200, 1200, 1200};
    for (int c = 0; c < 5; ++c) dgData->setColumnWidth(c, widths[c] / 15);
    for (int c = 5; c < 9; ++c) dgData->setColumnHidden(c, true);
    if (!lines_.isEmpty()) dgData->setCurrentIndex(model_->index(0, 0));
    // The grid is now current; left raised, the flag would cause another reload at the next
    // activation.
    ctx().OrderLinesChanged = false;
}

// Enter acts when pressed, Insert and Delete when released. Returning false leaves the other keys,
// such as the arrows, to the grid itself.
bool frmInventario::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dgData && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // The grid keys act on an open, editable document only.
        if (!open_ || readOnly_) return false;
        // Without a current row the index is -1, and the first line is taken instead.
        const int row = dgData->currentIndex().row() < 0 ? 0 : dgData->currentIndex().row();
        if (event->type() == QEvent::KeyPress) {
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                // On an empty document Enter does nothing but is still consumed.
                if (!lines_.isEmpty()) openLine(lines_.value(row));
                return true;
            }
            return false;
        }
        if (ke->key() == Qt::Key_Insert) {
            openLine(std::nullopt);
            return true;
        }
        if (ke->key() == Qt::Key_Delete && !lines_.isEmpty()) {
            const qlonglong id = lines_.value(row).id;
            // Starts true so that a database error, which leaves it untouched, leads to a plain
            // reload and is not taken for a refusal.
            bool deleted = true;
            core::RunShowingDbError(this, u"NO SE PUDO ELIMINAR LA LINEA"_s,
                                    [&] { deleted = DeleteCountLine(mainDb(), id); });
            if (!deleted) ChangeRefused();
            else LoadGrid();
            return true;
        }
        return false;
    }
    return ui::Form::eventFilter(watched, event);
}

// Without a line the dialog opens empty for a new one; with a line it opens filled for a change of
// quantity.
void frmInventario::openLine(const std::optional<CountLine> &line)
{
    // The open dialog keeps the line it was opened on (this window takes no
    // key while it is open; a call from elsewhere only brings it forward).
    if (dialog_ && dialog_->isVisible()) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    // Created once and reused, so the connection to LineDialogClosed is made a single time and
    // each closing runs it once.
    if (!dialog_) {
        dialog_ = new frmInve2(this);
        connect(dialog_, &ui::Form::closed, this, &frmInventario::LineDialogClosed);
    }
    // These flags must be set before the dialog opens, since its onShow reads the first and its
    // Save raises the second.
    ctx().LineDialogNewLine = !line;
    ctx().OrderLinesChanged = false;
    // Zero stands for a new line; LineDialogClosed uses this to choose the row to select.
    changingId_ = line ? line->id : 0;
    if (line) {
        dialog_->mCodigo->setText(line->codigo);
        dialog_->tNomProd->setText(line->descripcion);
        // Written as plain text with two decimals, so 12.5 appears as "12.50".
        dialog_->mCantidad->setText(line->cantidad.rounded(2).toString(2));
        dialog_->mSaldo->setText(line->saldo.rounded(2).toString(2));
        dialog_->xRef->setText(QString::number(line->id));
    } else {
        for (QLineEdit *e : {dialog_->mCodigo, dialog_->tNomProd, dialog_->mCantidad, dialog_->mSaldo}) e->clear();
        dialog_->xRef->clear();
    }
    // While it is open this window takes no key and no click: what is typed
    // ahead goes to the dialog.
    ui::OpenDialog(this, dialog_);
}

void frmInventario::LineDialogClosed()
{
    setEnabled(true);
    // Read before LoadGrid, which lowers the flag.
    const bool saved = ctx().OrderLinesChanged;
    if (saved) LoadGrid();
    // The grid takes the keyboard back on the line just saved (a new line is
    // the last one), so Ins starts the next line and Enter changes the one
    // under the cursor.
    if (open_ && saved && !lines_.isEmpty()) {
        // The last row is the default for a new line. A changed line is found by its id, because
        // rows may have been added or removed since the dialog opened.
        int row = int(lines_.size()) - 1;
        if (changingId_ != 0)
            for (int r = 0; r < lines_.size(); ++r)
                if (lines_[r].id == changingId_) row = r;
        dgData->setCurrentIndex(model_->index(row, 0));
    }
    // When the window itself is closing or hidden, it must not take the keyboard back.
    if (!isVisible()) return;
    activateWindow();
    dgData->setFocus(Qt::OtherFocusReason);
}

// The posting and marking are done by AdjustCountDocument; this method turns its result into a
// message and the window's state. After a database error or a missing transaction code the
// document stays open for changes.
void frmInventario::Adjust()
{
    if (!open_ || readOnly_) return;
    AdjustResult result = AdjustResult::Adjusted;
    int marked = 0;
    if (!core::RunShowingDbError(this, u"NO SE PUDO AJUSTAR EL INVENTARIO"_s,
                                 [&] { result = AdjustCountDocument(ctx().AgencyNumber, number(), &marked); }))
        return;
    if (result == AdjustResult::AlreadyAdjusted) {
        ChangeRefused();
        return;
    }
    if (result == AdjustResult::MissingCode) {
        ui::MsgBox(this, u"LA AGENCIA NO TIENE DEFINIDA LA TRANSACCION DE AJUSTE"_s, ui::Buttons::Ok,
                   ui::Icon::Information, u"INFO"_s);
        return;
    }
    // With no line marked, as for a document without lines, the document stays editable.
    if (marked > 0) {
        // Set before the dialog closes, so from here on the grid keys, Save and a second
        // adjustment are all refused.
        readOnly_ = true;
        // A line being changed can no longer be stored.
        if (dialog_) dialog_->close();
    }
    ui::MsgBox(this, u"AJUSTADO"_s, ui::Buttons::Ok, ui::Icon::Information, u"INFO"_s);
}

// Returns the window to its state without a document; onShow calls it too, so each opening and the
// "Continuar" button start alike. Nothing needs saving here, because each line was stored when it
// was entered.
void frmInventario::Continue()
{
    // A line being changed belongs to the document that is closed.
    if (dialog_) dialog_->close();
    mNumero->clear();
    mFecha->setDate(Clock::today());
    mNumero->setEnabled(true);
    unbind();
    open_ = false;
    readOnly_ = false;
    new_ = false;
    // The number box was enabled above; while disabled it could not take the focus.
    mNumero->setFocus();
}

}  // namespace tv::closing
