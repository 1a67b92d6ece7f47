/*
 * Edits one row of ARTICULOS: lookup() reads the code, showArticle() fills the boxes, and save()
 * turns the boxes back into an Article for SaveOlderArticle. Saving depends on three flags:
 * codeLookedUp_ tells that the code was settled since the focus last entered its box, while
 * departmentValid_ and supplierValid_ follow the latest lookup of those two codes. Focus changes
 * drive much of this through eventFilter, so moving the focus in code can start a lookup or clear
 * a flag. NewRecordFlag lives in the shared work context, but the write itself asks the table
 * whether to insert or update.
 */
#include "catalogs/articles/frmarticulos.h"

#include "catalogs/articles/amounts.h"
#include "catalogs/articles/conart.h"
#include "catalogs/articles/costprompt.h"
#include "catalogs/articles/depa.h"
#include "catalogs/articles/saldos.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/rows.h"
#include "platform/text/utf8.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::articles {

using namespace Qt::StringLiterals;
using core::ctx;
using ui::named;

namespace {

// Two decimals serve stock, costs and the local sale price; five serve the dollar sale price and
// the weights.
const QString kAmount = u"##,##0.00"_s;
const QString kFine = u"##,##0.00000"_s;

// The columns the older master writes: a new article gets these, a stored one
// also its weights and NEGATIVOS.
const QStringList kOlderColumns = {"DESCRIPCION", "DEPARTAMENTO", "PROVEEDOR", "MEDIDA",
                                   "PARTE",       "STOCKMAXI",    "STOCKMINI", "PRECOSDOL",
                                   "PREVENDOL",   "PRECOSTO",     "PREVENTA",  "DESCRIPCION_PROVEEDOR",
                                   "OFERTA",      "LIQUIDACION",  "VENDIBLE"};
const QStringList kStoredOnly = {"PESO_NETO", "PESO_BRUTO", "NEGATIVOS"};
}  // namespace

// Writes just the picked columns, so an update leaves the rest of a stored row as it was, and
// members that fieldsToArticle() does not fill never reach the table. Existence is asked inside
// the writing transaction and not taken from NewRecordFlag: an article deleted since lookup() is
// inserted again, and one added meanwhile is updated. Returns true for an insert.
bool SaveOlderArticle(const db::Database &db, const Article &a)
{
    const QString table = u"ARTICULOS"_s;
    db::Transaction t(db);
    const bool isNew = !db::FindRowText(db, table, a.codigo, u"CODIGO"_s);
    const auto columns =
        db::PickColumns<Article>(ArticleColumns(), isNew ? kOlderColumns : kOlderColumns + kStoredOnly);
    // Statement and bound values both come from `columns`; keep it that way, or placeholders and
    // values could stop matching.
    const QStringList names = db::ColumnNames(columns);
    db::Query q(db, isNew ? db::InsertRowStatement(table, names) : db::UpdateRowStatement(table, names));
    db::BindRow(q, a.codigo, a, columns);
    q.exec();
    t.commit();
    return isNew;
}

// The movement check and the delete share one transaction. False means that movements exist and
// nothing was deleted; true means the delete ran, even if no row had that code.
bool DeleteOlderArticle(const db::Database &db, const QString &code)
{
    db::Transaction t(db);
    if (HasMovementsInAnyAgency(db, code)) return false;
    db::Query q(db, u"DELETE FROM ARTICULOS WHERE CODIGO = :c"_s);
    q.bindCode(u":c"_s, code).exec();
    t.commit();
    return true;
}

frmArticulos::frmArticulos() : ui::Form(u"frmArticulos"_s)
{
    setWindowTitle(u"ABC de Artículos"_s);
    lblTitulo = ui::TitleLabel(this, u"Artículos"_s, "lblTitulo", 6);

    auto *grid = new QGridLayout;
    int row = 0;
    // Adds a labelled box on the next grid row and advances `row`, so the helpers that add to the
    // same line afterwards use row - 1.
    const auto box = [&](const char *name, const char *label, int maxLength) {
        auto *e = named(new QLineEdit(this), name);
        e->setMaxLength(maxLength);
        grid->addWidget(new QLabel(text::utf8(label), this), row, 0);
        grid->addWidget(e, row, 1);
        ++row;
        return e;
    };
    const auto picture = [this](const char *name) {
        auto *b = named(new QPushButton(u"..."_s, this), name);
        b->setToolTip(u"Buscar"_s);
        // Without focus of its own, a clicked button leaves the focus in the box beside it, so the
        // click alone does not count as leaving that box and starts no lookup.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // Puts the search button and a disabled name box on the line of the box made just before.
    // mDepartamento takes row 2 and moves `row` to 3, so btBuscarDep and NomDepto land on row 2,
    // in columns 2 and 3. Calling this before box() would put them on the wrong line.
    const auto beside = [&](const char *name, QPushButton *button) {
        auto *e = named(new QLineEdit(this), name);
        e->setEnabled(false);
        grid->addWidget(button, row - 1, 2);
        grid->addWidget(e, row - 1, 3);
        return e;
    };
    mCodigo = box("mCodigo", "Codigo:", 20);
    btBuscar = picture("btBuscar");
    grid->addWidget(btBuscar, row - 1, 2);
    mDescripcion = box("mDescripcion", "Descripcion:", 50);
    mDepartamento = box("mDepartamento", "Departamento:", 5);
    btBuscarDep = picture("btBuscarDep");
    NomDepto = beside("NomDepto", btBuscarDep);
    mProveedor = box("mProveedor", "Proveedor:", 5);
    btBuscarProv = picture("btBuscarProv");
    NomProv = beside("NomProv", btBuscarProv);
    mMedida = box("mMedida", "Medida:", 20);
    mParte = box("mParte", "No. de Parte:", 20);
    cDescProv = box("cDescProv", "Descripcion Prov:", 50);
    mStockMaxi = box("mStockMaxi", "Máximo en Stock:", 13);
    mStockMini = box("mStockMini", "Mínimo en Stock:", 13);
    mPreCosDol = box("mPreCosDol", "Precio Costo ($):", 13);
    mPreVenDol = box("mPreVenDol", "Precio Venta ($):", 13);
    mPreCosto = box("mPreCosto", "Precio Costo (Q):", 13);
    mPreVenta = box("mPreVenta", "Precio Venta (Q):", 13);
    tPesoBruto = box("tPesoBruto", "Peso Bruto:", 13);
    tPesoNeto = box("tPesoNeto", "Peso Neto:", 13);
    // Not typed by the user: showArticle() and clearFields() fill both boxes, and correctCost()
    // also fills the dollar cost.
    mPreCosDol->setEnabled(false);
    mPreVenta->setEnabled(false);
    // Stored amounts and supplier codes may be longer than these boxes let a user type.
    for (QLineEdit *e :
         {mProveedor, mStockMaxi, mStockMini, mPreCosDol, mPreVenDol, mPreCosto, mPreVenta, tPesoBruto, tPesoNeto})
        ui::LimitTyping(e, e->maxLength());
    const auto check = [&](const char *name, const char *label) {
        auto *c = named(new QCheckBox(this), name);
        grid->addWidget(new QLabel(text::utf8(label), this), row, 0);
        grid->addWidget(c, row, 1);
        ++row;
        return c;
    };
    cNegativos = check("cNegativos", "Acepta Negativos:");
    cOferta = check("cOferta", "Producto Ofertado:");
    cLiq = check("cLiq", "Producto en Liquidacion:");
    cVendible = check("cVendible", "Vendible :");

    const auto button = [this](const char *name, const char *caption) {
        return named(new QPushButton(text::utf8(caption), this), name);
    };
    btActualizar = button("btActualizar", "Actualizar");
    btEliminar = button("btEliminar", "Eliminar");
    btContinuar = button("btContinuar", "Continuar");
    btRegresar = button("btRegresar", "Salida");
    btSaldos = button("btSaldos", "Saldos");
    cHijos = button("cHijos", "FORMULA");
    cCosto = button("cCosto", "Corregir Costo");

    // The delete question is a panel inside the window, not a message box: askDelete() shows it,
    // and SI and NO lead to confirmDelete() and cancelDelete(), which hide it again.
    ShapeSeguro = named(new QFrame(this), "ShapeSeguro");
    ShapeSeguro->setFrameShape(QFrame::Box);
    LabelSeguro = named(new QLabel(u"ELIMINAR  REGISTRO?"_s, ShapeSeguro), "LabelSeguro");
    SiSeguro = named(new QPushButton(u"SI"_s, ShapeSeguro), "SiSeguro");
    NoSeguro = named(new QPushButton(u"NO"_s, ShapeSeguro), "NoSeguro");
    auto *panel = new QHBoxLayout(ShapeSeguro);
    panel->addWidget(LabelSeguro, 1);
    panel->addWidget(SiSeguro);
    panel->addWidget(NoSeguro);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btActualizar, btEliminar, btContinuar, btSaldos, cHijos, cCosto, btRegresar})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    layout->addWidget(ShapeSeguro);

    // Amount boxes: digits and one point; the figure reformatted on leaving.
    for (QLineEdit *e : {mStockMaxi, mStockMini, mPreCosto, mPreVenDol, mPreCosDol, mPreVenta, tPesoBruto, tPesoNeto})
        e->setAlignment(Qt::AlignRight);
    // These four need the event filter for amountLeft() to reformat them. The two weights are left
    // out and get only the amount keys below.
    for (QLineEdit *e : {mStockMaxi, mStockMini, mPreCosto, mPreVenDol}) {
        ui::SelectAllOnFocus(e);
        e->installEventFilter(this);
    }
    for (QLineEdit *e : {mStockMaxi, mStockMini, mPreCosto, mPreVenDol, tPesoBruto, tPesoNeto})
        core::InstallAmountKeys(e);

    // The filter watches these three for focus changes, so that leaving the box has the same
    // effect as asking for the lookup.
    for (QLineEdit *e : {mCodigo, mDepartamento, mProveedor}) e->installEventFilter(this);
    ui::OnKey(mCodigo, Qt::Key_Return, [this] { lookup(); });
    ui::OnKey(mCodigo, Qt::Key_F1, [this] { search(); });
    ui::OnKey(mDepartamento, Qt::Key_F1, [this] { searchDepartment(); });
    ui::OnKey(mProveedor, Qt::Key_F1, [this] { searchSupplier(); });
    connect(btBuscar, &QPushButton::clicked, this, &frmArticulos::search);
    connect(btBuscarDep, &QPushButton::clicked, this, &frmArticulos::searchDepartment);
    connect(btBuscarProv, &QPushButton::clicked, this, &frmArticulos::searchSupplier);
    connect(btActualizar, &QPushButton::clicked, this, &frmArticulos::save);
    connect(btEliminar, &QPushButton::clicked, this, &frmArticulos::askDelete);
    connect(SiSeguro, &QPushButton::clicked, this, &frmArticulos::confirmDelete);
    connect(NoSeguro, &QPushButton::clicked, this, &frmArticulos::cancelDelete);
    connect(btContinuar, &QPushButton::clicked, this, &frmArticulos::continuar);
    connect(cCosto, &QPushButton::clicked, this, &frmArticulos::correctCost);
    connect(btSaldos, &QPushButton::clicked, this, &frmArticulos::showBalances);
    ui::CloseOnClick(btRegresar, this);
    resize(620, 640);
}

void frmArticulos::onShow()
{
    // Loaded once per opening: shown again after the formula window it keeps
    // its article.
    if (loaded_) return;
    loaded_ = true;
    ctx().NewRecordFlag = true;
    codeLookedUp_ = false;
    for (QPushButton *b : {btEliminar, cHijos, btSaldos}) b->setEnabled(false);
    ShapeSeguro->hide();
    mCodigo->clear();
    lookedUpCode_.clear();
    clearFields();
    // Starts false, so the cost button stays hidden when the user's rights cannot be read.
    bool privileged = false;
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS DERECHOS DEL USUARIO"_s,
                            [&] { privileged = CanCorrectCost(core::mainDb(), ctx().SessionUserCode); });
    cCosto->setVisible(privileged);
}

// Empties everything except the code box, and leaves codeLookedUp_ and NewRecordFlag to the
// caller. Both validity flags fall too, so save() refuses until a department and a supplier have
// been looked up again.
void frmArticulos::clearFields()
{
    for (QLineEdit *e : {mDescripcion, mDepartamento, mProveedor, mMedida, mParte, cDescProv, NomDepto, NomProv})
        e->clear();
    for (QLineEdit *e : {mStockMaxi, mStockMini, mPreCosDol, mPreVenDol, mPreCosto, mPreVenta}) e->setText(u"0.00"_s);
    for (QLineEdit *e : {tPesoBruto, tPesoNeto}) e->setText(u"0.00000"_s);
    for (QCheckBox *c : {cNegativos, cOferta, cLiq, cVendible}) c->setChecked(false);
    departmentValid_ = false;
    supplierValid_ = false;
}

bool frmArticulos::onClose()
{
    // Lets the next onShow() start with an empty form.
    loaded_ = false;
    return true;
}

bool frmArticulos::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // Entering the code box makes the code unsettled again, since it may now be edited; save()
    // does nothing until a lookup settles it.
    if (type == QEvent::FocusIn && watched == mCodigo) codeLookedUp_ = false;
    if (type == QEvent::FocusOut) {
        // Leaving a box for another control of this window, not the window
        // losing activation to a message or another window.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // isEnabled() also rules out the focus lost while the window is disabled, as it is when
        // the article browser opens over it.
        const bool left =
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible() && isEnabled();
        if (left && watched == mCodigo) {
            // Not again for the code this stay in the box looked up already,
            // and not on the way out of the window.
            const bool done = codeLookedUp_ && mCodigo->text() == lookedUpCode_;
            // inLookup_ matters because lookup() moves the focus itself, which brings a FocusOut
            // back here while it is still running.
            if (!done && !inLookup_ && QApplication::focusWidget() != btRegresar) lookup();
        } else if (left && watched == mDepartamento) {
            departmentLookup();
        } else if (left && watched == mProveedor) {
            supplierLookup();
        } else if (watched == mStockMaxi || watched == mStockMini || watched == mPreCosto || watched == mPreVenDol) {
            amountLeft(static_cast<QLineEdit *>(watched));
        }
    }
    // The event is passed on in every case; the lookups are side effects and do not consume it.
    return ui::Form::eventFilter(watched, event);
}

void frmArticulos::amountLeft(QLineEdit *box)
{
    // An empty box counts as zero, so FormatTyped is given a figure to format.
    if (box->text().isEmpty()) box->setText(u"0"_s);
    box->setText(FormatTyped(box->text(), box == mPreVenDol ? kFine : kAmount));
}

// Settles the code in mCodigo: a stored article is shown, an unknown one may be started as new.
// Reached by Enter and by leaving the box. Every way out has to reset inLookup_, or no later
// lookup would run.
void frmArticulos::lookup()
{
    if (inLookup_) return;
    inLookup_ = true;
    const QString code = mCodigo->text();
    lookedUpCode_ = code;
    if (code.trimmed().isEmpty()) {
        ui::Inform(this, u"INGRESE UN CODIGO VALIDO"_s, u"ERROR!"_s);
        inLookup_ = false;
        return;
    }
    std::optional<Article> found;
    // A failed read ends here, so that it is not taken for an unknown code and offered as a new
    // article.
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL ARTICULO"_s,
                                 [&] { found = LoadArticle(core::mainDb(), code); })) {
        inLookup_ = false;
        return;
    }
    if (found) {
        codeLookedUp_ = true;
        ctx().NewRecordFlag = false;
        for (QPushButton *b : {btEliminar, cHijos, btSaldos}) b->setEnabled(true);
        // showArticle() has to come first: the two lookups read the department and supplier codes
        // from the boxes it fills, and set the flags that save() tests.
        showArticle(*found);
        departmentLookup();
        supplierLookup();
    } else if (ui::MsgBox(this, u"CODIGO NO EXISTE DESEA AGREGARLO"_s, ui::Buttons::YesNo, ui::Icon::Question,
                          u"NUEVO"_s)
               == ui::Answer::Yes) {
        ctx().NewRecordFlag = true;
        clearFields();
        // Set after the question is answered, since a FocusIn on the code box while the message
        // closes would clear it, and before the focus moves on, so that leaving the code box finds
        // the code settled.
        codeLookedUp_ = true;
        mDescripcion->setFocus();
    } else {
        // With "No" the text is selected, ready to be typed over.
        mCodigo->selectAll();
    }
    inLookup_ = false;
}

// The boxes become the data from here on: fieldsToArticle() parses these texts back, so a format
// decides how many decimals survive a save. With kFine a dollar sale price of 1.23456 comes back
// whole. The department and supplier names are not set here but by their lookups.
void frmArticulos::showArticle(const Article &a)
{
    mDescripcion->setText(a.descripcion);
    mDepartamento->setText(a.departamento);
    mProveedor->setText(a.proveedor);
    mMedida->setText(a.medida);
    mParte->setText(a.parte);
    cDescProv->setText(a.descripcionProveedor);
    mStockMaxi->setText(core::FormatAmount(a.stockMaxi, kAmount));
    mStockMini->setText(core::FormatAmount(a.stockMini, kAmount));
    mPreCosDol->setText(core::FormatAmount(a.preCosDol, kAmount));
    mPreVenDol->setText(core::FormatAmount(a.preVenDol, kFine));
    mPreCosto->setText(core::FormatAmount(a.preCosto, kAmount));
    mPreVenta->setText(core::FormatAmount(a.preVenta, kAmount));
    tPesoBruto->setText(core::FormatAmount(a.pesoBruto, kFine));
    tPesoNeto->setText(core::FormatAmount(a.pesoNeto, kFine));
    cNegativos->setChecked(a.negativos);
    cOferta->setChecked(a.oferta);
    cLiq->setChecked(a.liquidacion);
    cVendible->setChecked(a.vendible);
}

// Sets the flag and the name box together from the code now in the box. A failed read leaves
// `name` empty and so counts as an invalid department, just like an unknown code.
void frmArticulos::departmentLookup()
{
    std::optional<QString> name;
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL DEPARTAMENTO"_s,
                            [&] { name = FindDepartment(core::mainDb(), mDepartamento->text()); });
    departmentValid_ = name.has_value();
    NomDepto->setText(name ? *name : u"ERROR!: DEPARTAMENTO INVALIDO"_s);
}

// Works as departmentLookup() does, for the supplier: both an unknown code and a failed read block
// saving.
void frmArticulos::supplierLookup()
{
    std::optional<QString> name;
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL PROVEEDOR"_s,
                            [&] { name = FindSupplierName(core::mainDb(), mProveedor->text()); });
    supplierValid_ = name.has_value();
    NomProv->setText(name ? *name : u"ERROR!: PROVEEDOR INVALIDO"_s);
}

// Reads the boxes as they stand and checks nothing; save() tests the code and both flags before
// calling it. A box added to the window needs a line here and in showArticle(), and its column in
// the lists at the top, to be loaded and stored.
Article frmArticulos::fieldsToArticle() const
{
    Article a;
    a.codigo = mCodigo->text();
    a.descripcion = mDescripcion->text();
    a.departamento = mDepartamento->text();
    a.proveedor = mProveedor->text();
    a.medida = mMedida->text();
    a.parte = mParte->text();
    a.descripcionProveedor = cDescProv->text();
    a.stockMaxi = core::ParseAmount(mStockMaxi->text());
    a.stockMini = core::ParseAmount(mStockMini->text());
    a.preCosDol = core::ParseAmount(mPreCosDol->text());
    a.preVenDol = core::ParseAmount(mPreVenDol->text());
    a.preCosto = core::ParseAmount(mPreCosto->text());
    a.preVenta = core::ParseAmount(mPreVenta->text());
    a.pesoBruto = core::ParseAmount(tPesoBruto->text());
    a.pesoNeto = core::ParseAmount(tPesoNeto->text());
    a.negativos = cNegativos->isChecked();
    a.oferta = cOferta->isChecked();
    a.liquidacion = cLiq->isChecked();
    a.vendible = cVendible->isChecked();
    return a;
}

void frmArticulos::save()
{
    // An unsettled code ends the save without a message, before any of the checks that show one.
    if (!codeLookedUp_) return;
    const auto refuse = [this](const char *text) {
        ui::MsgBox(this, text::utf8(text), ui::Buttons::Ok, ui::Icon::Critical, u"ERROR"_s);
    };
    if (mCodigo->text().trimmed().isEmpty()) return refuse("INGRESE UN CODIGO VALIDO");
    if (!supplierValid_) return refuse("INGRESE UN PROVEEDOR VALIDO");
    if (!departmentValid_) return refuse("INGRESE UN DEPARTAMENTO VALIDO");
    bool inserted = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL ARTICULO"_s,
                                 [&] { inserted = SaveOlderArticle(core::mainDb(), fieldsToArticle()); }))
        return;
    // Records what the write did, which can differ from what lookup() expected. The code box keeps
    // its text, but the code has to be looked up again before another save.
    ctx().NewRecordFlag = inserted;
    clearFields();
    codeLookedUp_ = false;
    mCodigo->setFocus();
}

// Only asks; nothing is deleted until SI is pressed. SI gets the focus, so the keyboard can answer
// at once.
void frmArticulos::askDelete()
{
    ShapeSeguro->show();
    SiSeguro->setFocus();
}

void frmArticulos::confirmDelete()
{
    bool deleted = true;
    // The movements message needs both a call that went through and a refusal by
    // DeleteOlderArticle; a database failure has already shown its own message. The panel closes
    // and the boxes are emptied in all three cases.
    if (core::RunShowingDbError(this, u"NO SE PUDO ELIMINAR EL ARTICULO"_s,
                                [&] { deleted = DeleteOlderArticle(core::mainDb(), mCodigo->text()); })
        && !deleted)
        ui::Inform(this, u"EL CODIGO NO PUEDE ELIMINARSE PORQUE POSEE MOVIMIENTOS"_s, u"ERROR"_s);
    ShapeSeguro->hide();
    clearFields();
}

// Deletes nothing but empties the boxes as confirmDelete() does, so the article has to be looked
// up again to be seen or saved.
void frmArticulos::cancelDelete()
{
    ShapeSeguro->hide();
    clearFields();
}

// Turns off the buttons that need a stored article; the next successful lookup() turns them on
// again. Focus arriving from another control also clears codeLookedUp_ through the event filter.
void frmArticulos::continuar()
{
    for (QPushButton *b : {btEliminar, btSaldos, cHijos}) b->setEnabled(false);
    clearFields();
    mCodigo->setFocus();
}

void frmArticulos::correctCost()
{
    // Whether or not the code was looked up; the looked-up flag stays as it is.
    RunCostCorrection(this, mCodigo->text(), [this](Money cost, Money dollars) {
        mPreCosto->setText(core::FormatAmount(cost, kAmount));
        mPreCosDol->setText(core::FormatAmount(dollars, kAmount));
    });
}

void frmArticulos::showBalances() { OpenBalanceDialog(this, mCodigo->text(), mDescripcion->text()); }

// The browser writes the chosen code straight into mCodigo without looking it up. Once it closes
// the focus returns there, and Enter or leaving the box then runs lookup(). The connection names
// this window as its context, so it ends if the window is destroyed first.
void frmArticulos::search()
{
    frmConArt *browser = OpenArticleBrowserForPick(this, mCodigo);
    connect(browser, &ui::Form::closed, this, [this] { mCodigo->setFocus(); });
}

void frmArticulos::searchDepartment() { search::RequestSearch(this, DepartmentSearchKind); }

void frmArticulos::searchSupplier() { search::RequestSearch(this, SupplierSearchKind); }

}  // namespace tv::articles
