/*
 * Lets a clerk look up a purchase by number, see its lines with their costs, and then either post
 * it to a warehouse or annul it. LookUp checks the purchase and LoadPurchaseLines fills the grid,
 * setting loaded_ to the number once the lines are in. Autorizar and Rechazar act on loaded_, not
 * on the number box, and do nothing while it is 0. Autorizar reads its figures back from the
 * grid's text, so the cells are data as well as display. Both end in ClearCostingForm unless the
 * database call fails.
 */
#include "purchasing/purchases/compras_costo_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "purchasing/purchases/purchases.h"
#include "search/frmbusquedas.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::purchasing {

using core::ctx;
using core::mainDb;
using core::ParseAmount;
using ui::named;

namespace {
// Autorizar parses the amounts back out of the cells, so this format also sets how many decimals
// the posted figures carry.
const QString kAmount = QStringLiteral("##,##0.00");
const QString kRate = QStringLiteral("##,##0.00000");
}  // namespace

frmCompras_Costo::frmCompras_Costo() : ui::Form(QStringLiteral("frmCompras_Costo"))
{
    setWindowTitle(QStringLiteral("Autorizacion, Costeo e Ingreso de Compras a Inventario"));
    tNumero = named(new QLineEdit(this), "tNumero");
    // Nine digits keep the largest typed number, 999999999, within the int that LookUp converts it
    // to.
    ui::LimitTyping(tNumero, 9);
    tCosto = named(new QComboBox(this), "tCosto");
    tBodega = named(new QComboBox(this), "tBodega");
    lvData = named(new QTreeWidget(this), "lvData");
    lvData->setRootIsDecorated(false);
    lvData->setFont(QFont(QStringLiteral("Arial Narrow")));
    lvData->setHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("PRODUCTO"), QStringLiteral("CANTIDAD"),
                             QStringLiteral("PRECIO"), QStringLiteral("P/NETO"), QStringLiteral("TASA"),
                             QStringLiteral("P/LOCAL"), QStringLiteral("SALDO"), QStringLiteral("COSTO/A"),
                             QStringLiteral("COSTOADOL"), QStringLiteral("COSTOPROM2"), QStringLiteral("COSTOPROM3")});
    lvData->setColumnWidth(ColProducto, 220);
    pbItems = named(new QProgressBar(this), "pbItems");
    pbSaldos = named(new QProgressBar(this), "pbSaldos");
    Picture1 = named(new QWidget(this), "Picture1");
    btAutorizar = named(new QPushButton(QStringLiteral("Autorizar"), Picture1), "btAutorizar");
    btRechazar = named(new QPushButton(QStringLiteral("Rechazar"), Picture1), "btRechazar");
    btRegresar = named(new QPushButton(QStringLiteral("Salida"), Picture1), "btRegresar");
    {
        auto *tools = new QHBoxLayout(Picture1);
        for (QPushButton *b : {btAutorizar, btRechazar, btRegresar}) tools->addWidget(b);
        tools->addStretch(1);
    }
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Picture1);
    auto *g = new QGridLayout;
    // The labels have no parent yet; adding the grid to the window's layout below makes the window
    // their owner.
    g->addWidget(new QLabel(QStringLiteral("Correlativo Interno:")), 0, 0);
    g->addWidget(tNumero, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Costeo:")), 0, 2);
    g->addWidget(tCosto, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Bodega:")), 0, 4);
    g->addWidget(tBodega, 0, 5);
    g->setColumnStretch(5, 1);
    lay->addLayout(g);
    lay->addWidget(lvData, 1);
    lay->addWidget(pbItems);
    lay->addWidget(pbSaldos);
    resize(1000, 520);

    // Only digits and backspace reach the box; Enter (whose handler runs
    // first, as it is installed last) runs the lookup.
    ui::InstallKeyFilter(tNumero, [](int &key) { core::FilterDigitKey(key); });
    ui::OnKey(tNumero, Qt::Key_Return, [this] { LookUp(); });
    ui::OnKey(tNumero, Qt::Key_F1, [this] { search::RequestSearch(this, PurchaseSearch); });
    tNumero->installEventFilter(this);
    auto *checks = new ui::LeaveChecks(this);
    // A move to one of the three buttons answers true without a lookup, so leaving by Salida does
    // not bring up the message about an invalid number.
    checks->add(tNumero, [this] { return buttonTakesFocus() || LookUp(); });

    connect(btAutorizar, &QPushButton::clicked, this, &frmCompras_Costo::Autorizar);
    connect(btRechazar, &QPushButton::clicked, this, &frmCompras_Costo::Rechazar);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

// Fills both lists afresh, clearing them first so that another showing does not double the
// entries.
void frmCompras_Costo::onShow()
{
    tBodega->clear();
    core::RunShowingDbError(this, u"NO SE PUDO PREPARAR LA VENTANA"_s,
                            [this] { tBodega->addItems(WarehouseEntries(mainDb())); });
    // Adding entries to an empty combo box selects the first one. Undoing that leaves the text
    // empty, and Autorizar then asks for a warehouse.
    tBodega->setCurrentIndex(-1);
    tCosto->clear();
    // Autorizar takes the first letter of the entry as the cost type, so P and U must stay in
    // front.
    tCosto->addItems({QStringLiteral("P - Costo Promedio"), QStringLiteral("U - Ultimo Costo")});
    tCosto->setCurrentIndex(0);
}

// Works only once the focus has moved: it looks at the control that has the focus now, not at the
// one being left.
bool frmCompras_Costo::buttonTakesFocus() const
{
    const QWidget *next = QApplication::focusWidget();
    return next == btAutorizar || next == btRechazar || next == btRegresar;
}

bool frmCompras_Costo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tNumero && event->type() == QEvent::MouseButtonDblClick) {
        search::RequestSearch(this, PurchaseSearch);
        // Taking the event here keeps the line edit from also selecting the text under the
        // pointer.
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Serves both Enter and the leaving check. False means the purchase could not be read or was
// refused; true covers an empty or zero number as well, after its message. The outcome of
// LoadPurchaseLines is not part of the answer: if that fails, the grid is empty and loaded_ is 0.
bool frmCompras_Costo::LookUp()
{
    const QString text = tNumero->text().trimmed();
    if (text.isEmpty() || ParseAmount(text).isZero()) {
        ui::MsgBox(this, QStringLiteral("INGRESE UN NUMERO VALIDO"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("ERROR"));
        // The buttons act on the purchase the grid holds: with no number it holds none.
        lvData->clear();
        loaded_ = 0;
        return true;
    }
    const int numero = int(ParseAmount(text).integerPart());
    std::optional<PurchaseRecord> p;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER LA COMPRA"_s, [&] { p = FindPurchase(mainDb(), numero); }))
        return false;
    // The uses of p below rely on PurchaseRefusal giving a refusal when FindPurchase left p empty.
    const Refusal refusal = PurchaseRefusal(p);
    if (!refusal.isEmpty()) {
        ui::MsgBox(this, refusal.text, ui::Buttons::Ok, ui::Icon::Information, refusal.title);
        return false;
    }
    const QString m = p->moneda, cc = ctx().CostCurrency.trimmed();
    // The currency is known only per purchase, so the headings are rewritten at each lookup: a
    // purchase in USD shows PRECIO USD, while the columns in the costing currency carry cc.
    QTreeWidgetItem *h = lvData->headerItem();
    h->setText(ColPrecio, QStringLiteral("PRECIO ") + m);
    h->setText(ColNeto, QStringLiteral("P/NETO ") + m);
    h->setText(ColNetoL, QStringLiteral("P/NETO ") + cc);
    h->setText(ColCostoA, QStringLiteral("COSTO/A ") + m);
    h->setText(ColCostoAL, QStringLiteral("COSTO/A ") + cc);
    h->setText(ColCostoP, QStringLiteral("COSTO/P ") + m);
    h->setText(ColCostoPL, QStringLiteral("COSTO/P ") + cc);
    LoadPurchaseLines(numero);
    return true;
}

void frmCompras_Costo::LoadPurchaseLines(int numero)
{
    // Emptied before the read, so that an error or a refusal below leaves no lines of the previous
    // purchase for the buttons to act on.
    lvData->clear();
    loaded_ = 0;
    CostingLoad load;
    const auto progress = [this](int lines, int lineCount, int agencies, int agencyCount) {
        pbItems->setRange(0, lineCount);
        pbItems->setValue(lines);
        pbSaldos->setRange(0, agencyCount);
        pbSaldos->setValue(agencies);
        // Lets the bars repaint while the costing runs. Should a button click be handled here too,
        // loaded_ is still 0 and both actions return at once.
        ui::ProcessEvents();
    };
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS LINEAS DE LA COMPRA"_s,
                                 [&] { load = CostPurchaseLines(mainDb(), numero, progress); }))
        return;
    if (!load.refusal.isEmpty()) {
        ui::MsgBox(this, load.refusal, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ERROR"));
        return;
    }
    loaded_ = numero;
    for (const CostingLine &l : load.lines) {
        auto *item = new QTreeWidgetItem(lvData);
        // The order must match the columns from ColCantidad to the last, because the loop finds
        // each figure at c - ColCantidad. A column added without its figure here would make the
        // loop read past the end of the array.
        const Money cells[] = {l.cantidad, l.precio,    l.netoUnit, l.tasa,  l.netoUnitL,
                               l.saldo,    l.precosdol, l.precosto, l.nuevo, l.nuevoL};
        item->setText(ColCodigo, l.codigo);
        item->setText(ColProducto, l.descripcion);
        for (int c = ColCantidad; c < ColumnCount; ++c) {
            item->setText(c, core::FormatAmount(cells[c - ColCantidad], c == ColTasa ? kRate : kAmount));
            if (c < ColCostoP) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

// Runs after a posting or an annulment, refused or not. With loaded_ at 0 the buttons do nothing
// until another purchase is looked up.
void frmCompras_Costo::ClearCostingForm()
{
    lvData->clear();
    loaded_ = 0;
    tNumero->clear();
    if (tCosto->count() > 0) tCosto->setCurrentIndex(0);
    if (tBodega->count() > 0) tBodega->setCurrentIndex(0);
    pbItems->setValue(0);
    pbSaldos->setValue(0);
    tNumero->setFocus();
}

void frmCompras_Costo::Autorizar()
{
    if (lvData->topLevelItemCount() == 0 || loaded_ == 0) return;
    if (tBodega->currentText().isEmpty()) {
        ui::MsgBox(this, QStringLiteral("SELECCIONE LA BODEGA DONDE INGRESARA LA COMPRA"));
        return;
    }
    Authorisation a;
    // The number comes from the load, not from the box, so the rows sent and the purchase they are
    // posted to belong together even if the box was edited since.
    a.numero = loaded_;
    // The warehouse code is the first two characters of the entry. Trimming allows for a code of
    // one character: "1 NORTE" gives "1 " and then "1".
    a.bodega = tBodega->currentText().left(2).trimmed();
    a.costType = tCosto->currentText().left(1);
    a.taxFactor = ctx().AgencyTaxFactor;
    a.user = ctx().SessionUserCode;
    const bool average = a.costType == QStringLiteral("P");
    // The figures posted are those the grid shows.
    for (int i = 0; i < lvData->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvData->topLevelItem(i);
        auto cell = [item](int c) { return ParseAmount(item->text(c)); };
        // The last two figures depend on the cost type: P sends the ColCostoP and ColCostoPL
        // cells, U the net prices in ColNeto and ColNetoL. The values go in by position, so their
        // order must follow the fields of the row type.
        a.rows.append({item->text(ColCodigo).trimmed(), item->text(ColProducto).trimmed(), cell(ColCantidad),
                       cell(ColSaldo), cell(ColCostoA), cell(ColCostoAL), cell(average ? ColCostoP : ColNeto),
                       cell(average ? ColCostoPL : ColNetoL)});
    }
    PostingResult r;
    // After a database error the grid, the warehouse and loaded_ stay as they are, so the clerk
    // can press Autorizar again without another lookup.
    if (!core::RunShowingDbError(this, u"NO SE PUDO AUTORIZAR LA COMPRA"_s,
                                 [&] { r = AuthorisePurchase(mainDb(), a); }))
        return;
    if (!r.refusal.isEmpty()) ui::MsgBox(this, r.refusal.text, ui::Buttons::Ok, ui::Icon::Information, r.refusal.title);
    else
        ui::MsgBox(this, QStringLiteral("LA COMPRA HA SIDO COSTEADA E INGRESADA"), ui::Buttons::Ok,
                   ui::Icon::Information);
    ClearCostingForm();
}

void frmCompras_Costo::Rechazar()
{
    // Unlike Autorizar, this does not ask for lines in the grid: a purchase that loaded with none
    // can still be annulled.
    if (loaded_ == 0) return;
    if (ui::MsgBox(this, QStringLiteral("ESTA SEGURO DE ANULAR ESTA COMPRA"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("ANULAR?"))
        != ui::Answer::Yes)
        return;
    Refusal refusal;
    // An error leaves the purchase loaded for another try; a refusal is shown and then clears the
    // form just as a success does.
    if (!core::RunShowingDbError(this, u"NO SE PUDO ANULAR LA COMPRA"_s,
                                 [&] { refusal = AnnulPurchase(mainDb(), loaded_, ctx().SessionUserCode); }))
        return;
    if (!refusal.isEmpty()) ui::MsgBox(this, refusal.text, ui::Buttons::Ok, ui::Icon::Information, refusal.title);
    ClearCostingForm();
}

}  // namespace tv::purchasing
