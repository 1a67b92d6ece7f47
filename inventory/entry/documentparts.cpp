/*
 * Builds and drives the parts that a goods-out and a goods-in window have in common: the header
 * boxes, the grid of lines, the totals and the command buttons. A DocumentKind, one constant
 * record for each direction, carries the differences, so the same code serves both windows. The
 * header widgets are themselves the store of what is being entered: lookups and the clerk fill
 * them, and readHeaderFields turns their text into a MovementHeader. Stored lines become plain
 * text in the grid, where showLines must come before formatColumns. Totals are summed in one step
 * and handed to the shared work context in a second, which passes on whatever the last sum left.
 */
#include "inventory/entry/documentparts.h"

#include "catalogs/partners/clientes.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "inventory/entry/abo2_window.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace tv::inventory {

using core::ctx;

namespace {
constexpr int kClientSearch = 2;
constexpr int kSupplierSearch = 6;
// One pattern for the grid's amount columns and the formatted line dialog, so a line reads the
// same in both.
const QString kAmount = u"##,##0.00"_s;

// A maxLength of 0 means no typing limit, as for the days, the seller's name and the reference.
// The box belongs to `parent`, which deletes it.
QLineEdit *textBox(QWidget *parent, const char *name, int maxLength)
{
    auto *e = ui::named(new QLineEdit(parent), name);
    // The limit holds typing only: a stored value is shown whole.
    if (maxLength > 0) ui::LimitTyping(e, maxLength);
    ui::SelectAllOnFocus(e);
    return e;
}
}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for any window that holds on to it. Field order must follow DocumentKind's declaration, as
// designated initializers require.
const DocumentKind &GoodsOutKind()
{
    static const DocumentKind k{
        .lineRef = u"A"_s,
        .partyCaption = "Cliente:",
        .referenceCaption = "Escala:",
        .keysHelp = "[Ins] Agregar  -  [Del] Eliminar  -  [Enter] Modificar  -  [F7] Tarjeta  -  [F8] Cheque  -  "
                    "[F9] Efectivo",
        .numberLength = 12,
        .addressLength = 100,
        .partySearch = kClientSearch,
        .saleFields = true,
        .typeRules = true,
        .orderPostedType = u"002"_s,
        .invoiceType = u"014"_s,
        .deleteButton = false,
        .changeWhenReadOnly = true,
        .formattedLineAmounts = false,
    };
    return k;
}

// The goods-in record turns the sale fields off, which hides their widgets, ends the Enter walk at
// the phone and keeps the reference empty. Its posted-order and invoice types are empty because it
// names none.
const DocumentKind &GoodsInKind()
{
    static const DocumentKind k{
        .lineRef = u"C"_s,
        .partyCaption = "Proveedor:",
        .referenceCaption = "Ref. #:",
        .keysHelp = "[Ins] Agregar  -  [Del] Eliminar  -  [Enter] Modificar  -  [F9] Totales",
        .numberLength = 10,
        .addressLength = 50,
        .partySearch = kSupplierSearch,
        .saleFields = false,
        .typeRules = false,
        .orderPostedType = {},
        .invoiceType = {},
        .deleteButton = true,
        .changeWhenReadOnly = false,
        .formattedLineAmounts = true,
    };
    return k;
}

// ---------------------------------------------------------------- header

DocumentHeaderFields::DocumentHeaderFields(QWidget *window, const DocumentKind &kind) : kind_(kind), window_(window)
{
    // Each widget is created as a child of the window, which owns it. They are all created for
    // both kinds, so the other methods can touch any of them without asking whether it is shown.
    mTransac = ui::named(new QLabel(window), "mTransac");
    mTNombre = ui::named(new QLabel(window), "mTNombre");
    lNomCom = ui::named(new QLabel(window), "lNomCom");
    xMesCon = ui::named(new QLabel(window), "xMesCon");
    mNumero = textBox(window, "mNumero", kind.numberLength);
    mNumero->setAlignment(Qt::AlignRight);
    mFecha = ui::named(new ui::DatePicker(window), "mFecha");
    mCliente = textBox(window, "mCliente", 5);
    tNombre = textBox(window, "tNombre", 50);
    tNit = textBox(window, "tNit", 20);
    tDir = textBox(window, "tDir", kind.addressLength);
    tTel = textBox(window, "tTel", 20);
    oContado = ui::named(new QRadioButton(u"Contado"_s, window), "oContado");
    oCredito = ui::named(new QRadioButton(u"Crédito"_s, window), "oCredito");
    mDias = textBox(window, "mDias", 0);
    mVendedor = textBox(window, "mVendedor", 5);
    tNomVen = textBox(window, "tNomVen", 0);
    // The seller's name is only displayed: BusVen fills it from the code in mVendedor. Without
    // focus, Tab and clicks pass it by.
    tNomVen->setReadOnly(true);
    tNomVen->setFocusPolicy(Qt::NoFocus);
    mOrden = textBox(window, "mOrden", 0);
}

// Lays the fields out in four columns, caption and box twice per row; `row` advances with the last
// cell of each row. The first row spans all four columns, and the payment choices share the
// phone's row. The layout and its captions are created without a parent, so the caller must
// install the layout in the window. Each call creates new captions.
QGridLayout *DocumentHeaderFields::headerLayout()
{
    auto *g = new QGridLayout;
    int row = 0;
    auto label = [](const char *text) { return new QLabel(QString::fromUtf8(text)); };
    auto *top = new QHBoxLayout;
    top->addWidget(mTransac);
    top->addWidget(mTNombre, 1);
    top->addWidget(lNomCom);
    top->addWidget(label("Periodo:"));
    top->addWidget(xMesCon);
    g->addLayout(top, row++, 0, 1, 4);
    g->addWidget(label("Numero:"), row, 0);
    g->addWidget(mNumero, row, 1);
    g->addWidget(label("Fecha:"), row, 2);
    g->addWidget(mFecha, row++, 3);
    g->addWidget(label(kind_.partyCaption), row, 0);
    g->addWidget(mCliente, row, 1);
    g->addWidget(label("Nombre:"), row, 2);
    g->addWidget(tNombre, row++, 3);
    g->addWidget(label("Nit:"), row, 0);
    g->addWidget(tNit, row, 1);
    g->addWidget(label("Direccion:"), row, 2);
    g->addWidget(tDir, row++, 3);
    g->addWidget(label("Telefono:"), row, 0);
    g->addWidget(tTel, row, 1);
    auto *pay = new QHBoxLayout;
    QLabel *saleType = label("Tipo Venta:");
    QLabel *days = label("Dias:");
    pay->addWidget(saleType);
    pay->addWidget(oContado);
    pay->addWidget(oCredito);
    pay->addWidget(days);
    pay->addWidget(mDias);
    g->addLayout(pay, row++, 2, 1, 2);
    QLabel *seller = label("Vendedor:");
    g->addWidget(seller, row, 0);
    g->addWidget(mVendedor, row, 1);
    g->addWidget(tNomVen, row, 2);
    auto *scale = new QHBoxLayout;
    QLabel *order = label(kind_.referenceCaption);
    scale->addWidget(order);
    scale->addWidget(mOrden);
    g->addLayout(scale, row++, 3);
    // Without sale fields there is no sale type, days, seller or reference;
    // they stay empty. The sale type's caption is never shown.
    for (QWidget *w : std::initializer_list<QWidget *>{saleType, oContado, oCredito, days, mDias, seller, mVendedor,
                                                       tNomVen, order, mOrden})
        w->setVisible(kind_.saleFields && w != saleType);
    return g;
}

// Enter moves from a box to its partner in the chain. The customer box, date and number are not in
// it, so their Enter is left for the window to handle.
void DocumentHeaderFields::walkHeaderWithEnter()
{
    const std::pair<QWidget *, QWidget *> chain[] = {{tNombre, tNit},   {tNit, tDir},          {tDir, tTel},
                                                     {tTel, mVendedor}, {oContado, mVendedor}, {oCredito, mDias},
                                                     {mDias, mVendedor}};
    for (const auto &[from, to] : chain) {
        // A plain pointer copied into the handler, since the loop's own variables are gone by the
        // time a key arrives.
        QWidget *next = to;
        if (!kind_.saleFields && from == tTel) {
            // The walk ends at the phone.
            ui::OnKey(tTel, Qt::Key_Return, [] {});
            continue;
        }
        ui::OnKey(from, Qt::Key_Return, [next] { next->setFocus(Qt::TabFocusReason); });
    }
}

// Back to the state before a number is opened: only the number box among the entry fields accepts
// input. The date returns to the work date, but keeps its last value when no valid work date is
// set.
void DocumentHeaderFields::clearHeaderFields()
{
    mNumero->clear();
    if (ctx().WorkDate.isValid()) mFecha->setDate(ctx().WorkDate);
    for (QLineEdit *e : {mCliente, tNombre, tNit, tDir, tTel, mDias, mVendedor, tNomVen}) e->clear();
    setPaymentChoice(0);
    // Without sale fields the reference is never filled.
    mOrden->setText(kind_.saleFields ? u"1"_s : QString());
    mNumero->setEnabled(true);
    EnableHeaderFieldGroup(1, false);
    EnableHeaderFieldGroup(2, false);
    for (QWidget *w : std::initializer_list<QWidget *>{mCliente, mFecha, mOrden}) w->setEnabled(false);
}

// The label is where the type's code is kept: transactionCode reads it back from there, so
// mTransac must show the bare code and nothing else.
void DocumentHeaderFields::setDocumentType(const QString &code, const QString &name)
{
    mTransac->setText(code);
    mTNombre->setText(name);
}

QString DocumentHeaderFields::transactionCode() const { return mTransac->text(); }

// Only the whole part counts. A box that is empty or holds no number gives 0, so callers must
// treat 0 as no number.
qlonglong DocumentHeaderFields::numberValue() const { return core::ParseAmount(mNumero->text()).integerPart(); }

// Keeps three outcomes apart: Failed when the read itself failed, already reported to the clerk
// and with the old name left in place; Missing when the code has no seller, shown as ERROR; Found
// otherwise.
Lookup DocumentHeaderFields::BusVen()
{
    std::optional<QString> name;
    if (!core::RunShowingDbError(window_, u"NO SE PUDO LEER EL VENDEDOR"_s,
                                 [&] { name = partners::SellerName(core::mainDb(), mVendedor->text()); }))
        return Lookup::Failed;
    tNomVen->setText(name ? *name : u"ERROR"_s);
    return name ? Lookup::Found : Lookup::Missing;
}

// Group 1 is the party's data and the seller, group 2 the payment terms. Any other group number
// changes nothing.
void DocumentHeaderFields::EnableHeaderFieldGroup(int group, bool enabled)
{
    QList<QWidget *> fields;
    if (group == 1) fields = {tNombre, tNit, tDir, tTel, mVendedor};
    else if (group == 2) fields = {oContado, oCredito, mDias};
    for (QWidget *w : fields) w->setEnabled(enabled);
}

// Switches the whole header except the number box, which keeps its own state. It also enables the
// credit option again, so a cashOnly restriction has to be applied after it.
void DocumentHeaderFields::enableHeaderFields(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{mFecha, mCliente, tNombre, tNit, tDir, tTel, oContado, oCredito,
                                                       mDias, mVendedor, tNomVen, mOrden})
        w->setEnabled(enabled);
}

// 1 selects cash, 2 credit, and any other value leaves both unselected. Exclusivity is restored
// only after both are set, so the clerk's next click again selects one and clears the other.
void DocumentHeaderFields::setPaymentChoice(int contcred)
{
    // Both options may be unselected, which exclusive buttons do not allow.
    for (QRadioButton *b : {oContado, oCredito}) b->setAutoExclusive(false);
    oContado->setChecked(contcred == 1);
    oCredito->setChecked(contcred == 2);
    for (QRadioButton *b : {oContado, oCredito}) b->setAutoExclusive(true);
}

// Overwrites only the fields named here; whatever else `h` holds is kept, so a header read earlier
// can be passed in and updated.
void DocumentHeaderFields::readHeaderFields(MovementHeader &h) const
{
    h.fecha = mFecha->date();
    h.cliente = mCliente->text();
    // Days are read as an amount: a text that is no number is 0 days.
    h.dias = int(core::ParseAmount(mDias->text()).integerPart());
    // The due date counts calendar days: 15 January with 30 days falls due on 14 February, and 0
    // days on the document's own date.
    h.fvencimiento = h.fecha.addDays(h.dias);
    h.vendedor = mVendedor->text();
    // With neither option selected the value is 2, the same as for credit.
    h.contcred = oContado->isChecked() ? 1 : 2;
    h.pedido = mNumero->text();
    h.tcliente = tNombre->text();
    h.ttel = tTel->text();
    h.tdir = tDir->text();
    h.tnit = tNit->text();
}

// Cash is selected before credit is disabled. Enabling group 2 or the whole header later lifts the
// restriction.
void DocumentHeaderFields::cashOnly()
{
    oContado->setEnabled(true);
    setPaymentChoice(1);
    oCredito->setEnabled(false);
}

// Null means the party was not found: its four boxes show ERROR and the result is false, so the
// caller can stop there. The party's code in mCliente is left as typed.
bool DocumentHeaderFields::showParty(const DocumentParty *party)
{
    if (!party) {
        for (QLineEdit *e : {tNombre, tNit, tTel, tDir}) e->setText(u"ERROR"_s);
        return false;
    }
    tNombre->setText(party->nombre);
    tNit->setText(party->nit);
    tTel->setText(party->telefono);
    tDir->setText(party->direccion);
    return true;
}

// ---------------------------------------------------------------- lines grid

DocumentLinesGrid::DocumentLinesGrid(QWidget *window)
{
    // The window owns the model as well as the view, because setModel does not take ownership.
    model_ = new QStandardItemModel(window);
    dgDetalle = ui::named(new QTableView(window), "dgDetalle");
    dgDetalle->setModel(model_);
    // The cells are text copies of stored lines, so typing in them would change nothing stored.
    // Single row selection lets the current row stand for one line.
    dgDetalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgDetalle->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgDetalle->setSelectionMode(QAbstractItemView::SingleSelection);
}

// Enter counts only when released and the other keys only when pressed, so a caller that passes
// both events gets one request per stroke. Pressing Enter gives None, as does releasing F9.
DocumentLinesGrid::GridKey DocumentLinesGrid::KeyRequest(int key, bool release)
{
    if (release) return key == Qt::Key_Return || key == Qt::Key_Enter ? GridKey::ChangeLine : GridKey::None;
    switch (key) {
    case Qt::Key_F9: return GridKey::Change;
    case Qt::Key_Insert: return GridKey::AddLine;
    case Qt::Key_Delete: return GridKey::DeleteLine;
    case Qt::Key_F8: return GridKey::Cheque;
    case Qt::Key_F7: return GridKey::Card;
    default: return GridKey::None;
    }
}

void DocumentLinesGrid::showLines(const QList<MovementLine> &lines)
{
    // Clearing also drops the headings and the columns with their widths and hiding, so the
    // headings are set again here and formatColumns must run after each refill.
    model_->clear();
    const QStringList &columns = MovementLineColumns();
    model_->setHorizontalHeaderLabels(columns);
    for (const MovementLine &l : lines) {
        QList<QStandardItem *> row;
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant v = MovementLineValue(l, c);
            auto *item = new QStandardItem;
            // Columns 7 to 10 are shown as right-aligned amounts; a Money value in another column
            // keeps four decimals.
            if (c >= 7 && c <= 10) {
                item->setText(core::FormatAmount(v.value<Money>(), kAmount));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (v.metaType() == QMetaType::fromType<Money>()) {
                item->setText(v.value<Money>().toString(4));
            } else {
                item->setText(v.toString());
            }
            row.append(item);
        }
        model_->appendRow(row);
    }
}

// Makes the last line current and shows only columns 5 to 10. With `locked` true the grid is
// disabled; with false its state stays as it was, so this call never unlocks a grid.
void DocumentLinesGrid::formatColumns(bool locked)
{
    if (model_->rowCount() > 0) dgDetalle->setCurrentIndex(model_->index(model_->rowCount() - 1, 5));
    for (int c = 0; c < model_->columnCount(); ++c) dgDetalle->setColumnHidden(c, c < 5 || c > 10);
    // Widths are whole-number divisions by 15: 1000 / 15 gives 66 pixels and 2800 / 15 gives 186.
    dgDetalle->setColumnWidth(5, 1000 / 15);
    dgDetalle->setColumnWidth(6, 2800 / 15);
    for (int c = 7; c <= 10; ++c) dgDetalle->setColumnWidth(c, 1000 / 15);
    if (locked) dgDetalle->setEnabled(false);
}

// Returns -1 only for an empty grid. When there are lines but none is current it falls back to row
// 0, so a caller that gets 0 or more can index the lines shown.
int DocumentLinesGrid::currentLineRow() const
{
    if (model_->rowCount() == 0) return -1;
    const int row = dgDetalle->currentIndex().row();
    return row < 0 ? 0 : row;
}

void DocumentLinesGrid::toFirstLine()
{
    // Column 5 is the first one left visible by formatColumns.
    if (model_->rowCount() > 0) dgDetalle->setCurrentIndex(model_->index(0, 5));
}

// A null line empties the boxes for a new entry. Otherwise 1234.5 appears as 1,234.50 when
// `formatted`, and as 1234.50 when not.
void DocumentLinesGrid::showInLineDialog(frmAbo2 &d, const MovementLine *line, bool formatted)
{
    if (!line) {
        for (QLineEdit *e : {d.mCodigo, d.tNomProd, d.mCantidad, d.mPrecio, d.mDescuento}) e->clear();
        return;
    }
    d.mCodigo->setText(line->codigo);
    d.tNomProd->setText(line->articulo);
    for (const auto &[box, value] : {std::pair{d.mCantidad, line->cantidad}, std::pair{d.mPrecio, line->precio},
                                     std::pair{d.mDescuento, line->pordesc}})
        box->setText(formatted ? core::FormatAmount(value, kAmount) : value.rounded(2).toString(2));
}

// ---------------------------------------------------------------- totals

void DocumentTotals::sumLines(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    // Replaces the earlier sums entirely. They are not refreshed by themselves, so this must be
    // called again after a line is added, changed or deleted.
    sums_ = SumDocumentLines(db, transaccion, numero);
}

// Hands on the sums of the last sumLines call through the shared context, where the next call
// overwrites them. The subtotal is the value before discount, rebuilt by adding the discount back:
// a value of 90 with a discount of 10 gives 100.
void DocumentTotals::handPaymentTotals() const
{
    ctx().PaymentTotal = sums_.valor;
    ctx().PaymentDiscount = sums_.descuento;
    ctx().PaymentSubTotal = sums_.valor + sums_.descuento;
}

// ---------------------------------------------------------------- buttons

DocumentButtons::DocumentButtons(QWidget *window, const DocumentKind &kind) : buttonsKind_(kind)
{
    btActualizar = ui::named(new QPushButton(u"Actualizar"_s, window), "btActualizar");
    btImprimir = ui::named(new QPushButton(u"Imprimir"_s, window), "btImprimir");
    btFacturar = ui::named(new QPushButton(u"Facturar"_s, window), "btFacturar");
    btCancelar = ui::named(new QPushButton(u"Cancelar"_s, window), "btCancelar");
    btRegresar = ui::named(new QPushButton(u"Salida"_s, window), "btRegresar");
    btImportar = ui::named(new QPushButton(u"Importar"_s, window), "btImportar");
    btAnular = ui::named(new QPushButton(u"Anular"_s, window), "btAnular");
    btEliminar = ui::named(new QPushButton(u"Eliminar"_s, window), "btEliminar");
}

QHBoxLayout *DocumentButtons::buttonsLayout()
{
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b :
         {btActualizar, btImprimir, btFacturar, btCancelar, btImportar, btAnular, btEliminar, btRegresar})
        buttons->addWidget(b);
    return buttons;
}

// The delete button is visible only for kinds that have it, and starts disabled until
// enableChangeCommands allows it. Import, cancel and exit keep their state.
void DocumentButtons::resetButtons()
{
    for (QPushButton *b : {btActualizar, btFacturar, btImprimir}) b->setEnabled(true);
    btAnular->hide();
    btEliminar->setVisible(buttonsKind_.deleteButton);
    btEliminar->setEnabled(false);
}

// Covers the commands that act on the document's content. Print, cancel and exit are left alone,
// so a document that may only be consulted can still be printed and closed. Enabling does not make
// a hidden delete button appear.
void DocumentButtons::enableChangeCommands(bool enabled)
{
    for (QPushButton *b : {btActualizar, btFacturar, btEliminar, btImportar}) b->setEnabled(enabled);
}

// True only for an explicit Yes. It just asks; the caller does the cancelling.
bool DocumentButtons::confirmCancel(QWidget *window) const
{
    return ui::MsgBox(window, u"Esta seguro de Cancelar"_s, ui::Buttons::YesNo, ui::Icon::Information, u"?"_s)
           == ui::Answer::Yes;
}

// Only asks, and anything but Yes is a refusal; the caller carries out the voiding, which the text
// tells the clerk cannot be undone.
bool DocumentButtons::confirmVoid(QWidget *window) const
{
    return ui::MsgBox(window,
                      u"SE ANULARA EL DOCUMENTO ESTE PASO NO TIENE REVERSION, TOME NOTA DEBE USAR EL NUMERO IMPRESO "
                      "POR LA COMPUTADORA, DESEA CONTINUAR?"_s,
                      ui::Buttons::YesNo, ui::Icon::None, u"ANULAR?"_s)
           == ui::Answer::Yes;
}

}  // namespace tv::inventory
