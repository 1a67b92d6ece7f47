/*
 * Turns an article code, quantity, price and discount into one stored document line. The document
 * window calls setDocument and fills the boxes before the dialog shows; onShow then fixes whether
 * a line is added or changed. LookUp leaves the accepted code in lookedUp_ and the article's cost
 * in unitCost_, and WriteLine depends on both. The write may also give the document its number, so
 * the outcome goes back to the document window through signals. The picker only puts a code into
 * the code box, where it waits for Enter like a typed one.
 */
#include "inventory/entry/abo2_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::inventory {

using core::ctx;
using core::mainDb;

namespace {
constexpr int kArticleSearch = 4;
// Code of a line without an article. LookUp and WriteLine compare it exactly and untrimmed, so "**
// " is searched for as an ordinary code.
const QString kFreeCode = QStringLiteral("**");
const QString kAmount = QStringLiteral("##,##0.00");
}  // namespace

// ---------------------------------------------------------------- frmConProd

frmConProd::frmConProd() : ui::Form(QStringLiteral("frmConProd"))
{
    setWindowTitle(QStringLiteral("Consulta de Productos"));
    cProducto = new QComboBox(this);
    cProducto->setObjectName(QStringLiteral("cProducto"));
    cProducto->setEditable(true);
    // Without this, Enter would add the typed text to the list as a new item, and that item would
    // carry no article code.
    cProducto->setInsertPolicy(QComboBox::NoInsert);
    cProducto->setMaxVisibleItems(20);
    (new QVBoxLayout(this))->addWidget(cProducto);
    resize(625, 272);
    cProducto->installEventFilter(this);
    ui::ActsOnRelease(cProducto, {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8});
    connect(cProducto->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        // Pick works from the edit text, so the clicked row is made current first, which puts its
        // description there.
        cProducto->setCurrentIndex(i.row());
        Pick();
    });
}

void frmConProd::onShow()
{
    // The form is reused, so the list is read again at each showing.
    cProducto->clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS ARTICULOS"_s, [&] {
        for (const auto &[code, description] : ArticleDescriptions(mainDb())) cProducto->addItem(description, code);
    });
    // Qt makes the first item added to an empty combo box current and shows its text. The text is
    // emptied so that Enter pressed at once does not pick that article.
    cProducto->setEditText(QString());
    cProducto->setFocus();
}

bool frmConProd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cProducto && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Pick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    if (watched == cProducto && event->type() == QEvent::KeyRelease) {
        // Prefixes of the usual descriptions; the clerk types the rest.
        const int key = static_cast<QKeyEvent *>(event)->key();
        const char *prefix = key == Qt::Key_F6   ? "AC. ES. "
                             : key == Qt::Key_F7 ? "ES. DE PERF. "
                             : key == Qt::Key_F8 ? "CONTRATIPO DE "
                                                 : nullptr;
        if (prefix) {
            cProducto->setEditText(QString::fromLatin1(prefix));
            // The cursor goes to the end with nothing selected, so the next key extends the prefix
            // instead of replacing it.
            cProducto->lineEdit()->end(false);
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmConProd::Pick()
{
    // The row the typed text selects: the description itself, else the first
    // that begins with it. No row, nothing happens.
    const QString text = cProducto->currentText();
    // Both searches ignore case: "ac. es. ro" finds "AC. ES. ROSA" in the second one when no
    // description equals the typed text.
    int row = cProducto->findText(text, Qt::MatchFixedString);
    // An empty text is a prefix of every description and would select the first row, hence the
    // test.
    if (row < 0 && !text.isEmpty()) row = cProducto->findText(text, Qt::MatchStartsWith);
    if (row < 0) return;
    Q_EMIT picked(cProducto->itemData(row).toString());
    close();
}

// ---------------------------------------------------------------- frmAbo2

frmAbo2::frmAbo2() : ui::Form(QStringLiteral("frmAbo2"))
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    auto box = [this](const char *name, int length, bool right) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (length > 0) ui::LimitTyping(e, length);
        if (right) e->setAlignment(Qt::AlignRight);
        ui::SelectAllOnFocus(e);
        return e;
    };
    mCodigo = box("mCodigo", 20, false);
    mCodigo->setStyleSheet(QStringLiteral("background-color: #ffffc0"));
    mSaldo = box("mSaldo", 0, true);
    mSaldo->setReadOnly(true);
    mSaldo->setFocusPolicy(Qt::NoFocus);
    tNomProd = box("tNomProd", 50, false);
    mCantidad = box("mCantidad", 10, true);
    mPrecio = box("mPrecio", 10, true);
    mDescuento = box("mDescuento", 5, true);
    xRef = new QLabel(this);
    xRef->setObjectName(QStringLiteral("xRef"));
    // Never shown: the label only stores the document's direction, which goodsIn reads back.
    xRef->hide();

    auto *g = new QGridLayout(this);
    int row = 0;
    for (const auto &[caption, field] : {std::pair<const char *, QLineEdit *>{"Codigo:", mCodigo},
                                         {"Saldo:", mSaldo},
                                         {"Producto:", tNomProd},
                                         {"Canrtidad:", mCantidad},
                                         {"Precio:", mPrecio},
                                         {"Descuento:", mDescuento}}) {
        g->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        g->addWidget(field, row++, 1);
    }
    g->addWidget(xRef, row, 0);
    resize(430, 220);

    // Amount boxes take digits and one point; a document priced at cost
    // keeps its proposed price and takes no discount.
    for (QLineEdit *e : {mCantidad, mPrecio, mDescuento}) core::InstallAmountKeys(e);
    // The test runs at each key, not once here, because the same dialog serves documents of
    // different types one after another.
    for (QLineEdit *e : {mPrecio, mDescuento})
        ui::InstallKeyFilter(e, [this](int &key) {
            if (pricedAtCost()) core::FilterEnterEscKey(key);
        });
    for (QLineEdit *e : {mCodigo, tNomProd, mCantidad, mPrecio, mDescuento})
        ui::OnKey(e, Qt::Key_Escape, [this] { close(); });
    ui::OnKey(mCodigo, Qt::Key_Return, [this] { LookUp(); });
    ui::OnKey(mCodigo, Qt::Key_F1, [this] { search::RequestSearch(this, kArticleSearch); });
    ui::OnKey(tNomProd, Qt::Key_Return, [this] { mCantidad->setFocus(Qt::TabFocusReason); });
    ui::OnKey(mCantidad, Qt::Key_Return, [this] { amountEntered(mCantidad, mPrecio); });
    ui::OnKey(mPrecio, Qt::Key_Return, [this] { priceEntered(); });
    ui::OnKey(mDescuento, Qt::Key_Return, [this] { WriteLine(); });
    mCodigo->installEventFilter(this);
    ui::ActsOnRelease(mCodigo, {Qt::Key_F2});
}

// The picker is created without a parent, so no other widget deletes it. Deleting a null pointer
// is harmless when F2 was never pressed.
frmAbo2::~frmAbo2() { delete picker_.data(); }

bool frmAbo2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mCodigo && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        // Made at the first F2 and kept, so the signal is connected once however often the picker
        // is opened.
        if (!picker_) {
            picker_ = new frmConProd;
            connect(picker_, &frmConProd::picked, mCodigo, &QLineEdit::setText);
        }
        picker_->show();
        picker_->raise();
        picker_->activateWindow();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Any reference other than "A" counts as goods in, the empty one before setDocument included.
bool frmAbo2::goodsIn() const { return xRef->text() != QStringLiteral("A"); }

bool frmAbo2::pricedAtCost() const
{
    const QVariant kind = ctx().TransTypePriceKind;
    // An empty QVariant converts to 0, the very value tested for, so a type without a price kind
    // would pass as priced at cost if validity and null were not checked first.
    return !goodsIn() && kind.isValid() && !kind.isNull() && kind.toInt() == 0;
}

void frmAbo2::setDocument(const LineDocument &document)
{
    document_ = document;
    xRef->setText(document.ref);
}

void frmAbo2::onShow()
{
    tNomProd->setEnabled(false);
    newLine_ = ctx().LineDialogNewLine;
    // Forgets the code of the previous line, which would otherwise still pass the check in
    // WriteLine.
    lookedUp_.clear();
    if (newLine_) {
        mCodigo->setEnabled(true);
        mCodigo->setFocus();
        return;
    }
    // A changed line keeps its article: it is looked up again (description,
    // price proposal, balance) and the code box is locked.
    mCantidad->setFocus();
    // Reads the code already in the box, so the caller must fill the boxes before showing the
    // dialog. The price box is overwritten with the proposal.
    LookUp();
    mCodigo->setEnabled(false);
}

void frmAbo2::LookUp()
{
    const QString code = mCodigo->text();
    if (code == kFreeCode) {
        // A free line: typed description, no article, no price proposal.
        mSaldo->setText(QStringLiteral("9,999,999.99"));
        lookedUp_ = code;
        tNomProd->setEnabled(true);
        tNomProd->setFocus(Qt::TabFocusReason);
        return;
    }
    std::optional<LineArticle> article;
    std::optional<Money> balance;
    // On a database error the boxes and lookedUp_ stay as they were. A new line with a different
    // code is still refused, since that code does not equal lookedUp_.
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL ARTICULO"_s, [&] {
            article = FindLineArticle(mainDb(), code);
            if (article) balance = AgencyBalance(mainDb(), code);
        }))
        return;
    // An unknown code leaves this empty, which blocks the writing of a new line.
    lookedUp_ = article ? code : QString();
    if (!article) {
        ui::MsgBox(this, QString::fromUtf8("Codigo Inválido"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Error"));
        for (QLineEdit *e : {mPrecio, tNomProd, mDescuento, mSaldo}) e->clear();
        mCodigo->selectAll();
        return;
    }
    PriceRules rules;
    const bool in = goodsIn();
    // The dollar, export and credit-scale rules are switched off for goods in, whatever the work
    // context holds; the price kind and the rates apply in both directions.
    rules.dollarDocument = !in && ctx().TransTypeSpecial == QStringLiteral("D");
    rules.salePriced = ctx().TransTypePriceKind.isValid() && ctx().TransTypePriceKind.toInt() == 1;
    rules.exportAtCost = !in && ctx().ClientExportFlag == QStringLiteral("C");
    rules.creditScale = !in && document_.orden == u"2"_s;
    rules.taxModeIncluded = ctx().TaxMode == 1;
    rules.cashRate = ctx().AgencyCashRate;
    rules.creditRate = ctx().AgencyCreditRate;
    rules.taxFactor = ctx().AgencyTaxFactor;
    tNomProd->setText(article->descripcion);
    mPrecio->setText(core::FormatAmount(ProposePrice(*article, rules), kAmount));
    unitCost_ = article->precosto;
    // An article without a balance shows zero.
    mSaldo->setText(core::FormatAmount(balance.value_or(Money()), kAmount));
    mCantidad->setFocus(Qt::TabFocusReason);
}

void frmAbo2::amountEntered(QLineEdit *box, QWidget *next)
{
    next->setFocus(Qt::TabFocusReason);
    // The box is rewritten in the common format: 1500 becomes 1,500.00.
    box->setText(core::FormatAmount(core::ParseAmount(box->text()), kAmount));
}

void frmAbo2::priceEntered()
{
    if (core::ParseAmount(mPrecio->text()) <= Money()) {
        ui::MsgBox(this, QString::fromUtf8("Ingrese un precio válido"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("ERROR"));
        return;
    }
    amountEntered(mPrecio, mDescuento);
}

void frmAbo2::WriteLine()
{
    // A line always carries its article: a new one the code looked up (or the
    // free code), a changed one the code it was opened on.
    const QString code = mCodigo->text();
    if (code.trimmed().isEmpty() || (newLine_ && code != lookedUp_)) {
        ui::MsgBox(this, QString::fromUtf8(NoArticleMessage), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("ERROR"));
        // On a changed line the code box is locked, so there is nowhere to send the clerk.
        if (mCodigo->isEnabled()) {
            mCodigo->setFocus(Qt::OtherFocusReason);
            mCodigo->selectAll();
        }
        return;
    }
    const Money q = core::ParseAmount(mCantidad->text());
    const Money p = core::ParseAmount(mPrecio->text());
    const Money r = core::ParseAmount(mDescuento->text());
    const bool in = goodsIn();
    const bool dollars = !in && ctx().TransTypeSpecial == QStringLiteral("D");
    const bool salePriced = ctx().TransTypePriceKind.isValid() && ctx().TransTypePriceKind.toInt() == 1;
    const bool freeLine = code == kFreeCode;
    // A free line has no article and so no cost.
    const LineAmounts a = ComputeLine(q, p, r, !dollars && salePriced, ctx().AgencyTaxFactor, in,
                                      freeLine ? Money() : unitCost_, dollars, ctx().AgencyCashRate);
    const QString type = document_.transaccion;
    // A working copy that the write may fill with a newly taken number. document_ receives it only
    // after success, so a failed write leaves the document still waiting for its number.
    OpenDocumentNumber number = document_.number;
    bool taken = false;
    const bool written = core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA LINEA"_s, [&] {
        try {
            WriteDocumentLines(mainDb(), document_.fecha, type, number, in, [&](qlonglong numero) {
                if (newLine_) {
                    MovementLine l;
                    // Built inside the callback because the number may not be known before it: the
                    // write passes in the one the line is stored under.
                    l.movid = DocumentId(type, numero);
                    l.transaccion = type;
                    l.numero = numero;
                    l.cliente = document_.cliente;
                    l.codigo = code;
                    l.articulo = tNomProd->text();
                    l.cantidad = q;
                    l.precio = p;
                    l.descuento = a.descuento;
                    l.valor = a.valor;
                    l.iva = a.iva;
                    l.total = a.total;
                    l.pordesc = r;
                    l.tipotran = in ? QString::fromLatin1(GoodsIn) : QString::fromLatin1(GoodsOut);
                    l.costo = a.costo;
                    InsertMovementLine(mainDb(), l);
                } else {
                    // The lines to change are named by type, number and article code; no
                    // identifier of a single line is passed.
                    UpdateMovementLines(mainDb(), type, numero, code, q, p, r, a);
                }
            });
        } catch (const DocumentTaken &) {
            // Only notes which error it was. Rethrowing lets the surrounding call end the write as
            // failed.
            taken = true;
            throw;
        }
    });
    if (taken) {
        close();
        Q_EMIT documentTaken();
        return;
    }
    // The dialog stays open with everything typed, so Enter can try again.
    if (!written) return;
    // Must come before close(): closing makes the document window reload its lines, which it does
    // only for a number it already knows as taken.
    if (!document_.number.taken()) {
        document_.number = number;
        Q_EMIT numberTaken(number);
    }
    close();
}

}  // namespace tv::inventory
