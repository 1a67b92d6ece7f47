/*
 * Edits one article in a tabbed window, from loading it to saving, deleting, deactivating or
 * recoding it. OpenArticleMaster creates the window and calls Load, which fills the combo boxes
 * and then the fields. While the user types, lookups and focus handlers keep names, volume and
 * local price in step with what was entered. The widgets are the only copy of the edited article:
 * FieldsToArticle reads them back when save runs. savedFlag_ and skipQuestion_ decide whether
 * onClose asks about saving, so an action that ends in close must set the right one first.
 */
#include "catalogs/articles/maeinvarticulos.h"

#include "catalogs/articles/amounts.h"
#include "catalogs/articles/costprompt.h"
#include "catalogs/articles/depa.h"
#include "catalogs/articles/maeinvarticulosex1.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/text/utf8.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tv::articles {

using namespace Qt::StringLiterals;
using core::ctx;
using core::ParseAmount;

namespace {

const QString kFive = QStringLiteral("#,###0.00000");
const QString kTwo = QStringLiteral("#,###0.00");
constexpr int kLongDescriptionLength = 100;

fMaeInvArticulos::BalanceOpener &balanceOpener()
{
    // Built on first use, so an opener can be set at any moment without depending on the order in
    // which statics are initialised. It is shared by all windows of this class and stays empty
    // until SetBalanceOpener fills it.
    static fMaeInvArticulos::BalanceOpener f;
    return f;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(text::utf8(name));
    e->setMaxLength(maxLength);
    return e;
}

// A number box: right-aligned, selecting its text on focus.
QLineEdit *numberEdit(QWidget *parent, const char *name)
{
    QLineEdit *e = lineEdit(parent, name, 20);
    ui::LimitTyping(e, 20);  // a stored amount may be longer
    e->setAlignment(Qt::AlignRight);
    ui::SelectAllOnFocus(e);
    return e;
}

// A box the user cannot type into.
QLineEdit *shownEdit(QWidget *parent, const char *name, int maxLength)
{
    QLineEdit *e = lineEdit(parent, name, maxLength);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

QTreeWidget *listView(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *l = new QTreeWidget(parent);
    l->setObjectName(text::utf8(name));
    l->setRootIsDecorated(false);
    l->setHeaderLabels(headers);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setAllColumnsShowFocus(true);
    return l;
}

void setListBackground(QTreeWidget *l, bool focused)
{
    // White marks the list that has the focus, grey the others; eventFilter switches them on focus
    // changes and buildUi starts all three as grey.
    QPalette p = l->palette();
    p.setColor(QPalette::Base, focused ? QColor(Qt::white) : QColor(224, 224, 224));
    l->setPalette(p);
}

QCheckBox *checkBox(QWidget *parent, const char *name)
{
    auto *c = new QCheckBox(parent);
    c->setObjectName(text::utf8(name));
    return c;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(text::utf8(caption), parent);
    b->setObjectName(text::utf8(name));
    return b;
}

// Whether a typed text reads as a whole number (commas allowed), as the old
// Format function required before it formatted a text.
bool isNumericText(const QString &text)
{
    // Accepts "1,250.5", "-3", ".5" and "5."; refuses an empty text, "1e3" and "12 kg". Commas are
    // removed wherever they stand, so "1,2,3" passes as 123.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(QString(text).remove(u',')).hasMatch();
}

// Reformats a box in `pattern` when it holds a number; any other text stays.
void reformat(QLineEdit *box, const QString &pattern)
{
    if (isNumericText(box->text())) box->setText(FormatTyped(box->text(), pattern));
}

void addTab(QTabWidget *tabs, const QString &title, const QList<QPair<QString, QWidget *>> &rows)
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    for (const auto &r : rows) {
        // A null title, given as QString(), makes the widget span both columns of the form, as for
        // a row of buttons.
        if (r.first.isNull()) form->addRow(r.second);
        else form->addRow(r.first, r.second);
    }
    tabs->addTab(page, title);
}

QWidget *beside(QWidget *a, QWidget *b)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(a);
    // Only the second widget has a stretch, so the spare width goes to the name and not to the
    // short code box.
    h->addWidget(b, 2);
    return w;
}

QWidget *listPage(const char *text, const char *keys, QTreeWidget *list)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->addWidget(new QLabel(text::utf8(text)));
    v->addWidget(list);
    v->addWidget(new QLabel(text::utf8(keys)));
    return w;
}
}  // namespace

fMaeInvArticulos::fMaeInvArticulos() : ui::Form(u"fMaeInvArticulos"_s)
{
    // Must come first: the line dialog is handed the two lists that are created in here.
    buildUi();
    // A window of its own, not a child: disabling the master must not disable it.
    lineDialog_ = new fMaeInvArticulosEx1(this, lvCompetencia, lvFormula);
}

// The dialog has no parent to delete it. It goes here, while the lists it was given still exist,
// since the child widgets are destroyed only after this body has run.
fMaeInvArticulos::~fMaeInvArticulos() { delete lineDialog_; }

void fMaeInvArticulos::buildUi()
{
    setWindowTitle(u"Maestro de Articulos"_s);
    auto *top = new QVBoxLayout(this);
    auto *title = ui::TitleLabel(nullptr, u"Articulos"_s, "lblTitulo", 6);
    auto *subtitle = new QLabel(u"Altas, Bajas y Modificaciones"_s);
    subtitle->setObjectName(u"lblSubTitulo"_s);
    top->addWidget(title);
    top->addWidget(subtitle);

    TabMain = new QTabWidget(this);
    TabMain->setObjectName(u"TabMain"_s);
    top->addWidget(TabMain);

    // "Generales"
    tCodigo = lineEdit(this, "tCodigo", MaxCodeLength);
    tDescripcion = lineEdit(this, "tDescripcion", 50);
    tDescripcionLarga = new QPlainTextEdit(this);
    tDescripcionLarga->setObjectName(u"tDescripcionLarga"_s);
    tDescripcionLarga->setTabChangesFocus(true);
    // Several lines, but no more than the column holds.
    connect(tDescripcionLarga, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText below fires textChanged again; that inner call finds 100 characters at most
        // and returns, so the cut happens once. The new text also resets the cursor, hence the
        // move to the end.
        const QString t = tDescripcionLarga->toPlainText();
        if (t.size() <= kLongDescriptionLength) return;
        tDescripcionLarga->setPlainText(t.left(kLongDescriptionLength));
        tDescripcionLarga->moveCursor(QTextCursor::End);
    });
    tTipo = new QComboBox(this);
    tTipo->setObjectName(u"tTipo"_s);
    tDepartamento = lineEdit(this, "tDepartamento", 5);
    tNomDep = shownEdit(this, "tNomDep", 50);
    cDesactiva = button(this, "cDesactiva", "Desactivar Codigo");
    cCambiaCodigo = button(this, "cCambiaCodigo", "Reemplazar Codigo");
    auto *codeButtons = new QWidget;
    auto *cb = new QHBoxLayout(codeButtons);
    cb->setContentsMargins(0, 0, 0, 0);
    cb->addWidget(cDesactiva);
    cb->addWidget(cCambiaCodigo);
    cb->addStretch();
    addTab(TabMain, u"Generales"_s,
           {{u"CODIGO:"_s, tCodigo},
            {u"DESCRIPCION:"_s, tDescripcion},
            {u"DESCRIPCION LARGA:"_s, tDescripcionLarga},
            {u"TIPO DE PRODUCTO:"_s, tTipo},
            {u"DEPARTAMENTO:"_s, beside(tDepartamento, tNomDep)},
            {QString(), codeButtons}});

    // "Dimensiones"
    tAlto = numberEdit(this, "tAlto");
    tAncho = numberEdit(this, "tAncho");
    tProfundidad = numberEdit(this, "tProfundidad");
    // Read-only because it is the product of the three dimensions, worked out in dimensionLeft.
    tVolumen = shownEdit(this, "tVolumen", 20);
    tVolumen->setAlignment(Qt::AlignRight);
    tPesoBruto = numberEdit(this, "tPesoBruto");
    tPesoNeto = numberEdit(this, "tPesoNeto");
    tMedida = lineEdit(this, "tMedida", 20);
    ui::SelectAllOnFocus(tMedida);
    addTab(TabMain, u"Dimensiones"_s,
           {{u"ALTO (MT):"_s, tAlto},
            {u"ANCHO (MT):"_s, tAncho},
            {u"PROFUNDIDAD (MT):"_s, tProfundidad},
            {u"VOLUMEN (MT3):"_s, tVolumen},
            {u"PESO BRUTO (KG):"_s, tPesoBruto},
            {u"PESO NETO (KG):"_s, tPesoNeto},
            {u"MEDIDA:"_s, tMedida}});

    // "Inventario": the box beside "MAXIMO" keeps STOCKMINI and the one beside
    // "MINIMO" keeps STOCKMAXI, as the stored data always had them.
    tStockMini = lineEdit(this, "tStockMini", 20);
    tStockMini->setAlignment(Qt::AlignRight);
    tStockMaxi = lineEdit(this, "tStockMaxi", 20);
    tStockMaxi->setAlignment(Qt::AlignRight);
    tNegativos = checkBox(this, "tNegativos");
    tEnvase = lineEdit(this, "tEnvase", MaxCodeLength);
    tDescEnvase = lineEdit(this, "tDescEnvase", 50);
    addTab(TabMain, u"Inventario"_s,
           {{u"MAXIMO EN STOCK:"_s, tStockMini},
            {u"MINIMO EN STOCK:"_s, tStockMaxi},
            {u"ACEPTA NEGATI VOS:"_s, tNegativos},
            {u"ENVASE:"_s, tEnvase},
            {QString(), tDescEnvase}});

    // "Venta / Precios"
    tPreCosDol = shownEdit(this, "tPreCosDol", 20);
    tPreCosDol->setAlignment(Qt::AlignRight);
    tPreCosto = shownEdit(this, "tPreCosto", 20);
    tPreCosto->setAlignment(Qt::AlignRight);
    tPreVenDol = lineEdit(this, "tPreVenDol", 20);
    tPreVenDol->setAlignment(Qt::AlignRight);
    tPreVenta = shownEdit(this, "tPreVenta", 20);
    tPreVenta->setAlignment(Qt::AlignRight);
    tVendible = checkBox(this, "tVendible");
    tOfertado = checkBox(this, "tOfertado");
    tLiquidacion = checkBox(this, "tLiquidacion");
    cCosto = button(this, "cCosto", "Corregir Costo");
    // Hidden until Load has checked whether the session's user may correct costs.
    cCosto->setVisible(false);
    addTab(TabMain, u"Venta / Precios"_s,
           {{u"PRECIO COSTO US. $.:"_s, tPreCosDol},
            {u"PRECIO COSTO LOCAL:"_s, tPreCosto},
            {u"PRECIO VENTA US. $.:"_s, tPreVenDol},
            {u"PRECIO VENTA LOCAL:"_s, tPreVenta},
            {u"VENDIBLE:"_s, tVendible},
            {u"OFERTADO:"_s, tOfertado},
            {u"EN LIQUIDACION:"_s, tLiquidacion},
            {QString(), cCosto}});

    // The three lists.
    lvCompetencia = listView(this, "lvCompetencia", {u"FECHA"_s, u"COMPETENCIA"_s, u"DESCRIPCION"_s, u"PRECIO"_s});
    lvReemplazos = listView(this, "lvReemplazos", {u"CODIGO"_s, u"DESCRIPCION"_s});
    lvFormula = listView(this, "lvFormula", {u"CANTIDAD"_s, u"CODIGO"_s, u"DESCRIPCION"_s});
    TabMain->addTab(listPage("Ingrese el nombre y el precio con el que su competencia maneja este producto:",
                             "[Ins] - Agregar          [Del] o [Supr] - Eliminar          [Enter] - Modificar",
                             lvCompetencia),
                    u"Competencia"_s);
    TabMain->addTab(listPage("Ingrese los productos que pueden reemplazar a este en caso de no haber existencia.",
                             "[Ins] - Agregar          [Del] o [Supr] - Eliminar", lvReemplazos),
                    u"Reemplazos"_s);
    TabMain->addTab(listPage("Si este producto es una formula de produccion, detalle los materiales.",
                             "[Ins] - Agregar          [Del] o [Supr] - Eliminar          [Enter] - Modificar",
                             lvFormula),
                    u"Produccion"_s);

    // "Compra"
    tProveedor = lineEdit(this, "tProveedor", 5);
    tNomProv = shownEdit(this, "tNomProv", 50);
    tDescripcionProveedor = lineEdit(this, "tDescripcionProveedor", 50);
    tNumeroParte = lineEdit(this, "tNumeroParte", 20);
    tArancel = lineEdit(this, "tArancel", 20);
    // Stored amounts and supplier codes may be longer than these boxes let a user type.
    for (QLineEdit *e : {tStockMini, tStockMaxi, tPreCosDol, tPreCosto, tPreVenDol, tPreVenta, tVolumen, tProveedor})
        ui::LimitTyping(e, e->maxLength());
    tPaisProcedencia = new QComboBox(this);
    tPaisProcedencia->setObjectName(u"tPaisProcedencia"_s);
    tPaisFabricacion = new QComboBox(this);
    tPaisFabricacion->setObjectName(u"tPaisFabricacion"_s);
    addTab(TabMain, u"Compra"_s,
           {{u"PROVEEDOR:"_s, beside(tProveedor, tNomProv)},
            {u"DESC. PROVEEDOR:"_s, tDescripcionProveedor},
            {u"NUMERO DE PARTE:"_s, tNumeroParte},
            {u"PDA. ARANCELARIA:"_s, tArancel},
            {u"PAIS DE PROCEDENCIA:"_s, tPaisProcedencia},
            {u"PAIS DE FABRICACION:"_s, tPaisFabricacion}});

    // Button bar.
    btSaldos = button(this, "btSaldos", "Saldos");
    btEliminar = button(this, "btEliminar", "Eliminar");
    btRegresar = button(this, "btRegresar", "Salida");
    cAceptar = button(this, "cAceptar", "Aceptar");
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    for (QPushButton *b : {btSaldos, btEliminar, btRegresar, cAceptar}) {
        // In a dialog an auto-default button reacts to Enter pressed in a field. Enter has its own
        // use in the code boxes and the lists, so the bar gives it up.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    top->addLayout(bar);

    // Keys and focus.
    for (QLineEdit *e : {tAlto, tAncho, tProfundidad, tPreVenDol}) core::InstallAmountKeys(e);
    // eventFilter sees only the widgets named here. A new box that needs F1, a double click or
    // work on losing the focus must be added to this list as well as to the branches there.
    for (QWidget *w : QList<QWidget *>{tDepartamento, tProveedor, tEnvase, tAlto, tAncho, tProfundidad, tPesoBruto,
                                       tPesoNeto, tPreVenDol, lvCompetencia, lvReemplazos, lvFormula})
        w->installEventFilter(this);
    for (QWidget *w : {tDepartamento, tProveedor, tEnvase}) ui::ActsOnRelease(w, {Qt::Key_F1});
    // A list's Ins and Del act at their release (its Enter at the press).
    for (QWidget *l : {lvCompetencia, lvReemplazos, lvFormula}) ui::ActsOnRelease(l, {Qt::Key_Insert, Qt::Key_Delete});
    for (QTreeWidget *l : {lvCompetencia, lvReemplazos, lvFormula}) setListBackground(l, false);
    // Enter in a code box runs its lookup and the focus stays there.
    ui::OnKey(tDepartamento, Qt::Key_Return, [this] { departmentLookup(); });
    ui::OnKey(tProveedor, Qt::Key_Return, [this] { supplierLookup(); });
    ui::OnKey(tEnvase, Qt::Key_Return, [this] { containerLookup(); });

    connect(cAceptar, &QPushButton::clicked, this, [this] { accept(); });
    connect(btEliminar, &QPushButton::clicked, this, [this] { askDelete(); });
    connect(cDesactiva, &QPushButton::clicked, this, [this] { deactivate(); });
    connect(cCambiaCodigo, &QPushButton::clicked, this, [this] { replaceCode(); });
    connect(cCosto, &QPushButton::clicked, this, [this] { correctCost(); });
    connect(btSaldos, &QPushButton::clicked, this, [this] { showBalances(); });
    connect(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    resize(640, 480);
}

// Replaces the opener for windows already open too, as showBalances looks it up at each click.
void fMaeInvArticulos::SetBalanceOpener(BalanceOpener opener) { balanceOpener() = std::move(opener); }

// ---- Loading.

void fMaeInvArticulos::Load(bool isNew, const QString &code)
{
    const db::Database &db = core::mainDb();
    // Kept for save, which passes it to SaveArticle to tell a new article from a stored one. The
    // context gets the same flag.
    isNew_ = isNew;
    ctx().NewRecordFlag = isNew;

    // The combo boxes are filled before showArticle runs, because SelectCountry and
    // SelectClassification can only choose among entries already there. Clearing first keeps a
    // second Load from doubling them.
    tPaisProcedencia->clear();
    tPaisFabricacion->clear();
    db::Query countries(db, u"SELECT PAIS FROM PAISES ORDER BY PAIS"_s);
    countries.exec();
    while (countries.next()) {
        tPaisProcedencia->addItem(countries.text(u"PAIS"_s));
        tPaisFabricacion->addItem(countries.text(u"PAIS"_s));
    }
    // A combo box selects its first entry by itself when it is filled from empty. Index -1 undoes
    // that, so a new article starts with no country instead of the first of the alphabet.
    tPaisProcedencia->setCurrentIndex(-1);
    tPaisFabricacion->setCurrentIndex(-1);

    savedFlag_ = false;
    cCosto->setVisible(CanCorrectCost(db, ctx().SessionUserCode));
    TabMain->setCurrentIndex(0);

    tTipo->clear();
    // Each entry reads "id - description". SelectClassification and FieldsToArticle take the id
    // back from the first two characters, so this layout and ids of at most two characters are
    // part of the contract.
    db::Query types(db,
                    u"SELECT ID_CLASIFICACION, DESCRIPCION FROM ARTICULOS_CLASIFICACIONES ORDER BY ID_CLASIFICACION"_s);
    types.exec();
    while (types.next()) tTipo->addItem(types.text(u"ID_CLASIFICACION"_s) + u" - "_s + types.text(u"DESCRIPCION"_s));
    tTipo->setCurrentIndex(-1);

    // The code can be typed only for a new article; for a stored one it is the key that the other
    // actions use, and only replaceCode changes it.
    tCodigo->setEnabled(isNew);
    if (isNew) {
        ClearArticleFields();
        return;
    }
    tCodigo->setEnabled(false);
    if (const auto a = LoadArticle(db, code)) showArticle(*a);
}

void fMaeInvArticulos::ClearArticleFields()
{
    for (QLineEdit *e : {tCodigo, tDescripcion, tDepartamento, tNomDep, tProveedor, tNomProv, tDescripcionProveedor,
                         tNumeroParte, tMedida, tEnvase, tDescEnvase})
        e->clear();
    tDescripcionLarga->clear();
    for (QLineEdit *e : {tAlto, tAncho, tProfundidad, tVolumen, tPesoBruto, tPesoNeto}) e->setText(u"0.00000"_s);
    // The two cost boxes are read-only, so on a new article they keep this zero unless a cost
    // correction fills them.
    for (QLineEdit *e : {tStockMaxi, tStockMini, tPreCosDol, tPreVenDol, tPreCosto}) e->setText(u"0.00"_s);
    tPreVenta->setText(u"0.00000"_s);
    tNegativos->setChecked(false);
    tVendible->setChecked(false);
    for (QTreeWidget *l : {lvCompetencia, lvReemplazos, lvFormula}) l->clear();
}

void fMaeInvArticulos::showArticle(const Article &a)
{
    const QString five = u"##,##0.00000"_s;
    tCodigo->setText(a.codigo);
    tDescripcion->setText(a.descripcion);
    tDescripcionLarga->setPlainText(a.descripcionLarga);
    tDepartamento->setText(a.departamento);
    // Setting a text from code does not raise the focus events that run the lookups, so each name
    // has to be fetched explicitly once its code is in the box.
    departmentLookup();
    SelectClassification(a.idClasificacion);
    tProveedor->setText(a.proveedor);
    tDescripcionProveedor->setText(a.descripcionProveedor);
    tNumeroParte->setText(a.parte);
    tArancel->setText(a.arancel);
    SelectCountry(tPaisProcedencia, a.paisProcedencia);
    SelectCountry(tPaisFabricacion, a.paisFabricacion);
    supplierLookup();
    tAlto->setText(core::FormatAmount(a.alto, five));
    tAncho->setText(core::FormatAmount(a.ancho, five));
    tProfundidad->setText(core::FormatAmount(a.profundidad, five));
    tVolumen->setText(core::FormatAmount(a.volumen, five));
    tPesoBruto->setText(core::FormatAmount(a.pesoBruto, five));
    tPesoNeto->setText(core::FormatAmount(a.pesoNeto, five));
    tMedida->setText(a.medida);
    tStockMaxi->setText(core::FormatAmount(a.stockMaxi));
    tStockMini->setText(core::FormatAmount(a.stockMini));
    tNegativos->setChecked(a.negativos);
    tEnvase->setText(a.envase);
    // Does more than show the description: a stored container that is no longer an article's code
    // is emptied from its box, and FieldsToArticle then reads an empty container.
    containerLookup();
    tPreCosDol->setText(core::FormatAmount(a.preCosDol, kTwo));
    tPreVenDol->setText(core::FormatAmount(a.preVenDol, kFive));
    tPreCosto->setText(core::FormatAmount(a.preCosto, kTwo));
    // The local sale price always follows the dollar price at today's rate.
    tPreVenta->setText(core::FormatAmount(ctx().AgencyCashRate * a.preVenDol, kTwo));
    tVendible->setChecked(a.vendible);
    tOfertado->setChecked(a.oferta);
    tLiquidacion->setChecked(a.liquidacion);

    // Emptied first because the loops below only add rows.
    for (QTreeWidget *l : {lvCompetencia, lvReemplazos, lvFormula}) l->clear();
    for (const auto &c : a.competencia)
        fMaeInvArticulosEx1::SetCompetitorRow(lvCompetencia, -1, c.fecha, c.competencia, c.descripcion, c.precio);
    for (const auto &r : a.reemplazos) AddSubstitute(r.reemplazo, r.descripcion);
    for (const auto &f : a.formula)
        fMaeInvArticulosEx1::SetFormulaRow(lvFormula, -1, core::FormatAmount(f.cantidad, five), f.ingrediente,
                                           f.descripcion);
    // Gives each filled list a current row, so that Enter and Del have a line to act on from the
    // start.
    for (QTreeWidget *l : {lvCompetencia, lvReemplazos, lvFormula})
        if (l->topLevelItemCount() > 0) l->setCurrentItem(l->topLevelItem(0));
}

void fMaeInvArticulos::SelectClassification(const QString &text)
{
    // A blank classification leaves the box with nothing chosen, while one that is not in the list
    // falls back to the first entry at the end.
    const QString t = text.trimmed();
    if (t.isEmpty() || tTipo->count() == 0) return;
    for (int i = 0; i < tTipo->count(); ++i) {
        // Trimming lets short ids match: "7 - X" gives "7 ", which becomes "7". An id of "12" is
        // compared with the "12" of "12 - X".
        if (tTipo->itemText(i).left(2).trimmed() == t) {
            tTipo->setCurrentIndex(i);
            return;
        }
    }
    tTipo->setCurrentIndex(0);
}

void fMaeInvArticulos::SelectCountry(QComboBox *box, const QString &text)
{
    // A stored country missing from the list ends the walk on the last entry.
    if (text.isEmpty() || box->count() == 0) return;
    // The selection moves along with the walk, so the matching entry is already chosen when the
    // method returns.
    for (int i = 0; i < box->count(); ++i) {
        box->setCurrentIndex(i);
        if (box->itemText(i).trimmed() == text.trimmed()) return;
    }
}

// ---- Field handlers.

void fMaeInvArticulos::departmentLookup()
{
    // Runs on load, on Enter and on leaving the box. A code that is not found changes only the
    // name box to a warning; what was typed stays for the user to correct. A database error is
    // shown and leaves the old name in place.
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL DEPARTAMENTO"_s, [this] {
        const auto name = FindDepartment(core::mainDb(), tDepartamento->text());
        tNomDep->setText(name ? *name : u"DEPARTAMENTO INVALIDO, REVISAR."_s);
    });
}

// Works like departmentLookup: an unknown code brings a warning in place of the name and is not
// erased.
void fMaeInvArticulos::supplierLookup()
{
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL PROVEEDOR"_s, [this] {
        const auto name = FindSupplierName(core::mainDb(), tProveedor->text());
        tNomProv->setText(name ? *name : u"PROVEEDOR INVALIDO, REVISAR."_s);
    });
}

// Stricter than the two lookups above: a code that belongs to no article is erased from the box,
// not just marked. A read error ends the work before either branch, so then the typed code
// survives.
void fMaeInvArticulos::containerLookup()
{
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL ENVASE"_s, [this] {
        // The container is an article's code or nothing.
        if (const auto d = ArticleDescription(core::mainDb(), tEnvase->text())) {
            tDescEnvase->setText(*d);
        } else {
            tDescEnvase->clear();
            tEnvase->clear();
        }
    });
}

void fMaeInvArticulos::dimensionLeft(QLineEdit *box)
{
    // Worked out afresh from all three boxes whichever one was left: 2 x 1.5 x 0.5 shows 1.50000,
    // and a single zero dimension gives a zero volume. The typed text is read before reformat
    // rewrites the box.
    const Money volume = ParseAmount(tAlto->text()) * ParseAmount(tAncho->text()) * ParseAmount(tProfundidad->text());
    tVolumen->setText(core::FormatAmount(volume, kFive));
    reformat(box, kFive);
}

// Weights take no part in the volume, so only the box itself is tidied; a text that is not a
// number stays as typed.
void fMaeInvArticulos::weightLeft(QLineEdit *box) { reformat(box, kFive); }

void fMaeInvArticulos::dollarSalePriceLeft()
{
    // Dollars times the agency's cash rate: 12 at a rate of 7.5 shows 90.00. showArticle uses the
    // same formula, so loading and typing agree; a change here must be made there too.
    tPreVenta->setText(core::FormatAmount(ctx().AgencyCashRate * ParseAmount(tPreVenDol->text()), kTwo));
    reformat(tPreVenDol, kFive);
}

bool fMaeInvArticulos::eventFilter(QObject *watched, QEvent *event)
{
    // Null for anything that is not a list, which is how the branches below tell the three lists
    // from the code and number boxes.
    auto *list = qobject_cast<QTreeWidget *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool release = event->type() == QEvent::KeyRelease;
        if (list) {
            const int key = ke->key();
            // Both the press and the release are passed to listKey, which picks the one that
            // counts, and both are swallowed so that the tree widget does not react to them
            // itself.
            if (key == Qt::Key_Insert || key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter) {
                listKey(list, key, release);
                return true;
            }
            break;
        }
        if (release && ke->key() == Qt::Key_F1) {
            // The kind number says which field asked: 15 department, 16 supplier, 24 container.
            // The double click below must use the same numbers.
            if (watched == tDepartamento) requestSearch(15);
            else if (watched == tProveedor) requestSearch(16);
            else if (watched == tEnvase) requestSearch(24);
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == tDepartamento) requestSearch(15);
        else if (watched == tProveedor) requestSearch(16);
        else if (watched == tEnvase) requestSearch(24);
        break;
    case QEvent::FocusIn:
        if (list) setListBackground(list, true);
        break;
    case QEvent::FocusOut: {
        if (list) {
            setListBackground(list, false);
            break;
        }
        // Leaving a box for another control of this window, not for another window.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Without this test, switching to another window or opening a menu on the box would run
        // the lookup in the middle of typing, and containerLookup could erase a half-typed code.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        if (watched == tDepartamento) departmentLookup();
        else if (watched == tProveedor) supplierLookup();
        else if (watched == tEnvase) containerLookup();
        else if (watched == tAlto || watched == tAncho || watched == tProfundidad)
            dimensionLeft(static_cast<QLineEdit *>(watched));
        else if (watched == tPesoBruto || watched == tPesoNeto) weightLeft(static_cast<QLineEdit *>(watched));
        else if (watched == tPreVenDol) dollarSalePriceLeft();
        break;
    }
    default: break;
    }
    // Whatever was not swallowed goes on to the base class, so a box still gets its own focus and
    // key handling after the work above.
    return ui::Form::eventFilter(watched, event);
}

// ---- Searches and lists.

void fMaeInvArticulos::requestSearch(int kind) { search::RequestSearch(this, kind); }

void fMaeInvArticulos::AddSubstitute(const QString &code, const QString &description)
{
    // Naming the list as parent appends the row and hands its ownership to the list. Only the
    // first row becomes current; later ones leave the user's selection alone.
    auto *item = new QTreeWidgetItem(lvReemplazos, {code, description});
    if (!lvReemplazos->currentItem()) lvReemplazos->setCurrentItem(item);
}

fMaeInvArticulosEx1 *fMaeInvArticulos::freshLineDialog()
{
    // The one dialog serves both competitor and formula lines, so one that is still open is closed
    // before it is prepared for another line.
    if (lineDialog_->isVisible()) lineDialog_->close();
    return lineDialog_;
}

void fMaeInvArticulos::removeSelected(QTreeWidget *list)
{
    // Falls back to the first row when none is current. Deleting an item takes it out of its list,
    // and on an empty list the pointer is null, which delete accepts.
    QTreeWidgetItem *item = list->currentItem() ? list->currentItem() : list->topLevelItem(0);
    delete item;
}

void fMaeInvArticulos::listKey(QTreeWidget *list, int key, bool release)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool empty = list->topLevelItemCount() == 0;
    // The two flags being equal means the wrong half of the keystroke: an Enter release (true,
    // true) or an Ins or Del press (false, false). Without it each keystroke would act twice.
    if (enter == release) return;  // Enter acts on its press, Ins and Del on their release
    if (!empty && !list->currentItem()) list->setCurrentItem(list->topLevelItem(0));

    if (key == Qt::Key_Delete) {
        if (!empty) removeSelected(list);
        return;
    }
    if (list == lvCompetencia) {
        // Enter changes the current line, so an empty list offers nothing to change; Ins goes on
        // and adds the first one.
        if (enter && empty) return;
        fMaeInvArticulosEx1 *d = freshLineDialog();
        // The argument is true for Ins, a new line, and false for Enter, a change of the current
        // one.
        d->PrepareCompetitorLine(!enter);
        ui::OpenDialog(this, d);
        d->tCompetencia->setFocus();
    } else if (list == lvReemplazos) {
        // A substitute is only a code and its description, so Enter has nothing to edit here; Ins
        // starts the search for another article.
        if (!enter) requestSearch(25);
    } else if (list == lvFormula) {
        if (!enter) {
            // A new formula line starts with the search for its article, while Enter opens the
            // dialog directly because the line already has one.
            requestSearch(26);
            return;
        }
        if (empty) return;
        // Changing a quantity leaves the master enabled.
        fMaeInvArticulosEx1 *d = freshLineDialog();
        d->PrepareFormulaLineChange();
        d->show();
        d->activateWindow();
        d->tCantidad->setFocus();
    }
}

// ---- The article as shown.

Article fMaeInvArticulos::FieldsToArticle() const
{
    // Takes everything from the widgets as they stand and checks nothing itself; whether the
    // article is acceptable shows in the outcome SaveArticle returns.
    Article a;
    a.codigo = tCodigo->text();
    a.descripcion = tDescripcion->text();
    a.descripcionLarga = tDescripcionLarga->toPlainText();
    a.departamento = tDepartamento->text();
    // The id in front of the entry: "01 - X" gives "01". With nothing chosen the text is empty and
    // so is the id.
    a.idClasificacion = tTipo->currentText().left(2);
    a.proveedor = tProveedor->text();
    a.descripcionProveedor = tDescripcionProveedor->text();
    a.parte = tNumeroParte->text();
    a.arancel = tArancel->text();
    a.paisProcedencia = tPaisProcedencia->currentText();
    a.paisFabricacion = tPaisFabricacion->currentText();
    a.alto = ParseAmount(tAlto->text());
    a.ancho = ParseAmount(tAncho->text());
    a.profundidad = ParseAmount(tProfundidad->text());
    a.volumen = ParseAmount(tVolumen->text());
    a.pesoBruto = ParseAmount(tPesoBruto->text());
    a.pesoNeto = ParseAmount(tPesoNeto->text());
    a.medida = tMedida->text();
    a.stockMaxi = ParseAmount(tStockMaxi->text());
    a.stockMini = ParseAmount(tStockMini->text());
    a.negativos = tNegativos->isChecked();
    a.envase = tEnvase->text();
    a.preCosDol = ParseAmount(tPreCosDol->text());
    a.preVenDol = ParseAmount(tPreVenDol->text());
    a.preCosto = ParseAmount(tPreCosto->text());
    a.preVenta = ParseAmount(tPreVenta->text());
    a.vendible = tVendible->isChecked();
    a.oferta = tOfertado->isChecked();
    a.liquidacion = tLiquidacion->isChecked();
    for (int i = 0; i < lvCompetencia->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lvCompetencia->topLevelItem(i);
        // The date comes from the data stored under UserRole, not from the text in the first
        // column, so code that writes a competitor row must set both. The remaining columns are
        // read as text in the order of the list's headers.
        a.competencia << CompetitorLine{it->data(0, Qt::UserRole).toDate(), it->text(1), it->text(2),
                                        ParseAmount(it->text(3))};
    }
    for (int i = 0; i < lvReemplazos->topLevelItemCount(); ++i)
        a.reemplazos << SubstituteLine{lvReemplazos->topLevelItem(i)->text(0), lvReemplazos->topLevelItem(i)->text(1)};
    for (int i = 0; i < lvFormula->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lvFormula->topLevelItem(i);
        a.formula << FormulaLine{ParseAmount(it->text(0)), it->text(1), it->text(2)};
    }
    return a;
}

// ---- Buttons.

bool fMaeInvArticulos::accept()
{
    // A successful save sets savedFlag_, so the close that follows asks nothing. A refused one
    // leaves the window open with its fields untouched.
    if (!save()) return false;
    close();
    return true;
}

bool fMaeInvArticulos::save()
{
    SaveOutcome outcome = SaveOutcome::ArticleGone;
    // Returns false here when the database work failed and its error was shown. The switch below
    // is reached only with an outcome that SaveArticle really returned.
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL ARTICULO"_s, [&] {
            outcome =
                SaveArticle(core::mainDb(), FieldsToArticle(), isNew_, ctx().SessionUserCode, ctx().AgencyCashRate);
        }))
        return false;
    switch (outcome) {
    case SaveOutcome::Saved: savedFlag_ = true; return true;
    case SaveOutcome::EmptyCode:
        ui::MsgBox(this, u"INGRESE UN CODIGO VALIDO"_s, ui::Buttons::Ok, ui::Icon::Critical, u"ERROR"_s);
        // The code box is disabled for a stored article and a disabled widget cannot take the
        // focus.
        if (tCodigo->isEnabled()) tCodigo->setFocus();
        break;
    case SaveOutcome::CodeExists:
        ui::MsgBox(this, u"EL CODIGO QUE DESEA INGRESAR YA EXISTE, POR FAVOR VERIFICAR"_s, ui::Buttons::OkCancel,
                   ui::Icon::Critical, u"ERROR"_s);
        // Keeps the question about unsaved changes alive for a later close.
        savedFlag_ = false;
        break;
    case SaveOutcome::ZeroRate:
        ui::MsgBox(this, ZeroRateText(), ui::Buttons::Ok, ui::Icon::Critical, u"ERROR"_s);
        break;
    case SaveOutcome::ArticleGone:
        ui::MsgBox(this, u"EL ARTICULO YA NO EXISTE EN EL SISTEMA, NO SE GUARDARON LOS CAMBIOS"_s, ui::Buttons::Ok,
                   ui::Icon::Critical, u"ERROR"_s);
        break;
    }
    return false;
}

void fMaeInvArticulos::closeWithoutQuestion()
{
    // For use after a delete: the usual question would offer to save an article that has just been
    // removed.
    skipQuestion_ = true;
    close();
}

void fMaeInvArticulos::askDelete()
{
    // Read once, so the check, the question and the delete all concern the same code.
    const QString code = tCodigo->text();
    DeleteRefusal refusal = DeleteRefusal::None;
    if (!core::RunShowingDbError(this, u"NO SE PUDO REVISAR EL ARTICULO"_s,
                                 [&] { refusal = DeleteCheck(core::mainDb(), code); }))
        return;
    // Checked ahead of the question, so the user is not asked to confirm a delete that would be
    // refused anyway.
    if (refusal != DeleteRefusal::None) {
        ui::Inform(this, DeleteRefusalText(refusal), u"ELIMINAR"_s);
        return;
    }
    if (ui::MsgBox(this, u"ESTA SEGURO DE ELIMINAR EL REGISTRO"_s, ui::Buttons::YesNo, ui::Icon::Question,
                   u"ELIMINAR?"_s)
        != ui::Answer::Yes) {
        close();  // the closing question follows as usual
        return;
    }
    // The delete reports a refusal of its own, which matters because the article may have come
    // into use while the question stood open. Only a result of None closes the window.
    if (!core::RunShowingDbError(this, u"NO SE PUDO ELIMINAR EL ARTICULO"_s,
                                 [&] { refusal = DeleteArticle(core::mainDb(), code); }))
        return;
    if (refusal != DeleteRefusal::None) {
        ui::Inform(this, DeleteRefusalText(refusal), u"ELIMINAR"_s);
        return;
    }
    closeWithoutQuestion();
}

void fMaeInvArticulos::deactivate()
{
    const QString code = tCodigo->text();
    bool balance = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS SALDOS DEL ARTICULO"_s,
                                 [&] { balance = HasBalanceInAnyAgency(core::mainDb(), code); }))
        return;
    // Stock in a single agency is enough to stop the change, and the user is told before any
    // confirmation is asked.
    if (balance) {
        ui::Inform(this, u"PARA PODER DESACTIVAR UN CODIGO DEBE TENER SALDO CERO EN TODAS LAS BODEGAS"_s, u"ERROR"_s);
        return;
    }
    if (ui::MsgBox(this, u"ESTA SEGURO DE DESACTIVAR ESTE CODIGO?"_s, ui::Buttons::YesNo, ui::Icon::Question,
                   u"DESACTIVAR?"_s)
        != ui::Answer::Yes)
        return;
    if (!core::RunShowingDbError(this, u"NO SE PUDO DESACTIVAR EL ARTICULO"_s,
                                 [&] { DeactivateArticle(core::mainDb(), code); }))
        return;
    // The deactivation is already stored. Setting the flag makes the close skip its question, so
    // other edits still in the fields are not written.
    savedFlag_ = true;
    close();
}

void fMaeInvArticulos::replaceCode()
{
    const QString newCode = ui::InputBox(this, u"NUEVO CODIGO"_s, u"NUEVO CODIGO"_s).trimmed();
    ReplaceRefusal refusal = ReplaceRefusal::None;
    if (!core::RunShowingDbError(this, u"NO SE PUDO REVISAR EL NUEVO CODIGO"_s,
                                 [&] { refusal = CheckNewCode(core::mainDb(), newCode); }))
        return;
    // The new code is checked before the confirmation, so the warning that this cannot be undone
    // appears only for a code that can be used.
    if (refusal != ReplaceRefusal::None) {
        ui::Inform(this, ReplaceRefusalText(refusal), u"ERROR"_s);
        return;
    }
    if (ui::MsgBox(this, u"ESTA SEGURO QUE DESEA REEMPLAZAR EL CODIGO, ESTA OPERACION NO TIENE REVERSION"_s,
                   ui::Buttons::YesNo, ui::Icon::Question, u"REEMPLAZAR?"_s)
        != ui::Answer::Yes)
        return;
    // Takes effect in the database at once, independent of Aceptar; answering No to the closing
    // question later does not bring the old code back.
    if (!core::RunShowingDbError(this, u"NO SE PUDO REEMPLAZAR EL CODIGO"_s,
                                 [&] { kavRempArticulos(core::mainDb(), tCodigo->text(), newCode); }))
        return;
    ui::MsgBox(this, u"EL CODIGO HA SIDO REEMPLAZADO"_s);
    // The box supplies the key for later saves and deletes from this window, so it has to follow
    // the stored code.
    tCodigo->setText(newCode);
}

void fMaeInvArticulos::correctCost()
{
    // The callback puts the corrected figures into the two read-only boxes. Otherwise
    // FieldsToArticle would still pick up the old costs at the next save.
    RunCostCorrection(this, tCodigo->text(), [this](Money cost, Money dollars) {
        tPreCosto->setText(core::FormatAmount(cost));
        tPreCosDol->setText(core::FormatAmount(dollars));
    });
}

void fMaeInvArticulos::showBalances()
{
    // Tested before the window is disabled, because with no opener set there would be nothing to
    // enable it again.
    if (!balanceOpener()) return;
    setEnabled(false);
    // This method does not enable the window afterwards; that is left to the opener, which is why
    // it receives the window along with the code and description.
    balanceOpener()(this, tCodigo->text(), tDescripcion->text());
}

bool fMaeInvArticulos::DescriptionLockCheck()
{
    // An empty reason means the description may be changed and gives true. A failed read gives
    // false, so in doubt the description stays locked.
    QString reason;
    if (!core::RunShowingDbError(this, u"NO SE PUDO REVISAR EL ARTICULO"_s,
                                 [&] { reason = DescriptionLockReason(core::mainDb(), tCodigo->text()); }))
        return false;
    if (reason.isEmpty()) return true;
    ui::Inform(this, reason, u"MODIFICAR"_s);
    return false;
}

bool fMaeInvArticulos::onClose()
{
    // Asked unless the last action has already settled the changes: a save or deactivation sets
    // savedFlag_, a delete sets skipQuestion_. No closes without saving, Cancel stays, and Yes
    // closes only if the save succeeds.
    if (!skipQuestion_ && !savedFlag_) {
        const ui::Answer a = ui::MsgBox(this, u"Desea Guardar los Cambios realizados?"_s, ui::Buttons::YesNoCancel,
                                        ui::Icon::Question, u"SALIR?"_s);
        if (a == ui::Answer::Cancel) return false;
        // A refused save keeps the window open with what was typed.
        if (a == ui::Answer::Yes && !save()) return false;
    }
    // Left until closing is certain, so that Cancel or a refused save does not take away a line
    // being edited.
    if (lineDialog_->isVisible()) lineDialog_->close();
    return true;
}

// ---- Opening.

fMaeInvArticulos *OpenArticleMaster(QWidget *browser, bool isNew, const QString &code)
{
    auto *w = new fMaeInvArticulos;
    // The window deletes itself on closing, so the returned pointer must not be used after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Turns null by itself if the browser is destroyed first, which makes the handler below
    // harmless in that case.
    QPointer<QWidget> b(browser);
    QObject::connect(w, &ui::Form::closed, w, [b] {
        if (b) b->setEnabled(true);
    });
    // Loading comes before showing, so after an error no half-filled window appears. The message
    // belongs to the browser, which has not been disabled yet and stays usable; the caller gets
    // null.
    if (!core::RunShowingDbError(browser, u"NO SE PUDO LEER EL ARTICULO"_s, [&] { w->Load(isNew, code); })) {
        delete w;
        return nullptr;
    }
    // Only the editing of a stored article blocks the browser; while a new one is entered it stays
    // available. The closed handler enables it in both cases.
    if (!isNew && browser) browser->setEnabled(false);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

}  // namespace tv::articles
