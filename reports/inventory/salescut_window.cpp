/*
 * Runs the two sales cuts of a seller and prints their reports, and prints the loss-margin lines
 * of an existing cut. The window checks the seller, then Imprimir picks the cut by
 * ctx().SalesCutReportMode, and each cut asks for confirmation before it touches the database. The
 * layouts are built from column tables, so headings, detail fields and totals share their
 * positions. PrintCutLossDiscountReport works without the window and reuses the commission layout
 * by changing captions and bound columns before showing it.
 */
#include "reports/inventory/salescut_window.h"

#include "catalogs/partners/vendedores.h"
#include "core/dberrorbox.h"
#include "core/mainmenu.h"
#include "core/reportwindow.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/layoutregistry.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/inventory/commissions.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;
using core::ctx;
using core::mainDb;
using ui::named;
namespace rr = receivables_reports;

namespace {
// Letter paper is 8.5 inches, or 12240 twips at 1440 to the inch; two margins of 720 leave 10800.
constexpr int kWidth = 10800;  // portrait letter, margins of 720 twips
constexpr int kLine = 240;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};
// The part after the semicolon formats negatives, so -1234.5 prints as (1,234.50).
const QString kSigned = u"#,##0.00;(#,##0.00)"_s;
const QString kNoData = u"NO HAY DATOS PARA EFECTUAR REPORTE"_s;
const QString kConfirmTitle = u"EFECTUAR CORTE DE VENTAS?"_s;
const QString kLastWarning = u"ESTE PROCESO NO TIENE REVERSION, ACEPTAR SOLO SI ESTA SEGURO  "_s;
const QString kLastWarningEnd = u"QUE LA FECHA DE CORTE ES LA INDICADA."_s;

// Turns a zero-terminated table literal into a QString, which lets the column tables hold plain
// pointers.
QString S(const char16_t *s) { return QString::fromUtf16(s); }

// A column of the cut layouts: its heading, detail field, report-footer sum
// (none for the text columns) and bound column.
struct Column {
    // A null total marks a text column. The same test decides the number format in the detail and
    // whether the column gets a sum in the footer.
    const char16_t *labelName, *heading, *detail, *total, *column;
    int left, width;
    Align align;
};

// The header block the two data-bound cut layouts share, the title in Label1;
// the column headings go on a grey band beneath it.
Section &addCutHeader(Layout &l, const QString &title, const std::vector<Column> &columns)
{
    Section &ph = l.add(pageHeader(u"CABECERA"_s, 1700));
    ph.add(label(u"lNomCom"_s, {0, 0, kWidth, 330}, {})).withFont(kBold).size(12).center();
    // Wide enough for the loss-margin report's longer title.
    ph.add(label(u"Label1"_s, {0, 420, 7300, 260}, title)).withFont(kBold).size(9);
    ph.add(label(u"lVendedor"_s, {7350, 420, kWidth - 7350, 260}, {})).withFont(kBold).size(9);
    const struct {
        const char16_t *name, *caption, *value;
        int left, top;
    } pairs[] = {{u"Label13", u"NUMERO DE CORTE:", u"lNumeroCorte", 0, 720},
                 {u"Label2", u"FECHA DE CORTE :", u"lFechaCorte", 5400, 720},
                 {u"Label3", u"FECHA DE REPORTE:", u"lFechaEmision", 0, 980},
                 {u"Label4", u"USUARIO QUE CORTA:", u"lUsuarioCorte", 5400, 980}};
    // Each value starts 2050 after its caption and is 3300 wide. The left pair therefore ends at
    // 5350, just before the right pair at 5400, which itself ends at 10750 inside kWidth.
    for (const auto &p : pairs) {
        ph.add(label(S(p.name), {p.left, p.top, 2000, kLine}, S(p.caption))).withFont(kBold);
        ph.add(label(S(p.value), {p.left + 2050, p.top, 3300, kLine}, {})).withFont(kText);
    }
    ph.add(line(u"Line1"_s, 0, 1260, kWidth, 1260));
    ph.add(line(u"Line2"_s, 0, 1300, kWidth, 1300));
    ph.add(shape(u"shTitulos"_s, {0, 1360, kWidth, 300}, core::kGreyE0));
    for (const Column &c : columns)
        ph.add(label(S(c.labelName), {c.left, 1390, c.width, kLine}, S(c.heading))).withFont(kBold).align = c.align;
    return ph;
}

void addCutDetail(Layout &l, const std::vector<Column> &columns)
{
    Section &d = l.add(detail(u"DETALLE"_s, 260));
    for (const Column &c : columns) {
        const bool amount = c.total != nullptr;
        // Amounts get the signed format, the column bound to FECHA gets a date format, and the
        // remaining text columns get none. The test looks at the bound column, not at the heading.
        const QString format = amount ? kSigned : (S(c.column) == u"FECHA"_s ? u"dd-MMM-yyyy"_s : QString());
        d.add(field(S(c.detail), {c.left, 10, c.width, kLine}, S(c.column), format)).withFont(kText).align = c.align;
    }
}

// The page footer ("Pagina #" n - m, and the rights line when asked) and the grey totals.
void addCutFooters(Layout &l, const std::vector<Column> &columns, bool rights)
{
    Section &pf = l.add(pageFooter(u"PIE"_s, 600));
    pf.add(line(u"lnPie"_s, 0, 40, kWidth, 40));
    pf.add(label(u"lPagina"_s, {kWidth - 2600, 100, 900, kLine}, u"Pagina #"_s)).withFont(kText);
    pf.add(label(u"lPaginas"_s, {kWidth - 1700, 100, 1700, kLine}, u"%p - %P"_s)).withFont(kText).right();
    if (rights)
        pf.add(label(u"lDerechos"_s, {0, 100, 6000, kLine}, u"Todos los derechos reservados"_s))
            .withFont(Font{u"Arial"_s, 7});
    Section &t = l.add(reportFooter(u"TOTALES"_s, 360));
    t.add(shape(u"shTotales"_s, {0, 40, kWidth, 300}, core::kGreyE0));
    // A sum reuses the left edge and width of its detail column, so the totals stay lined up when
    // the table changes.
    for (const Column &c : columns)
        if (c.total)
            t.add(field(S(c.total), {c.left, 70, c.width, kLine}, S(c.column), kSigned))
                .withFont(kBold)
                .right()
                .sum(SumScope::Report);
}

// Gives the shell common to both cut layouts: name, title, margins and an empty report header. The
// callers then add page header, detail and footers.
Layout cutLayout(const QString &name)
{
    Layout l;
    l.name = name;
    l.title = u"Corte de Ventas y Comisiones"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"Section4"_s, 0));
    return l;
}

const std::vector<Column> &commissionColumns()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The last column ends at 9720 + 1080 = 10800, exactly kWidth; widening one means
    // narrowing another.
    static const std::vector<Column> c = {
        {u"Label6", u"NUMERO", u"tNumero", nullptr, u"NUMERO", 0, 1200, Align::Left},
        {u"Label7", u"FECHA", u"tFecha", nullptr, u"FECHA", 1250, 1150, Align::Center},
        {u"Label8", u"CLIENTE", u"tCliente", nullptr, u"CLIENTE", 2450, 2900, Align::Left},
        {u"Label5", u"V/BRUTA", u"tBruta", u"fBruta", u"BRUTA", 5400, 1030, Align::Right},
        {u"Label9", u"(-) DESC.", u"tDesc", u"fDesc", u"DESCUENTO", 6480, 1030, Align::Right},
        {u"Label10", u"(-) IVA", u"tIva", u"fIva", u"IVA", 7560, 1030, Align::Right},
        {u"Label11", u"V/NETA", u"tNeta", u"fNeta", u"NETA", 8640, 1030, Align::Right},
        {u"Label12", u"COMISION", u"tComision", u"fComision", u"COMISION", 9720, 1080, Align::Right},
    };
    return c;
}

// ---- arDescuentosCxC

constexpr int kBandWidth = 11160;  // 7.75 inches between margins of 620 and 220 twips

struct BandColumn {
    const char16_t *labelName, *heading;
    int left, width;
    bool amount;
};
// The order matters: addBandAmounts takes its positions from entries 5 to 8, so a column inserted
// before VALOR would shift the amounts under the wrong headings.
const BandColumn kBandColumns[] = {
    {u"Label3", u"TRANSACCION", 0, 3000, false},    {u"Label17", u"NUMERO", 3050, 800, true},
    {u"Label18", u"FECHA", 4000, 950, false},       {u"Label19", u"CLIENTE", 5000, 2350, false},
    {u"Label24", u"REFERENCIA", 7400, 1100, false}, {u"Label20", u"VALOR", 8550, 620, true},
    {u"Label21", u"IVA", 9200, 540, true},          {u"Label22", u"TOTAL", 9770, 620, true},
    {u"Label23", u"COMISION", 10400, 760, true},
};

// The four amount columns of the discount cut (VALOR, IVA, TOTAL, COMIX) in
// `s`, named `prefix` + column, summed over `scope` when `sums`.
void addBandAmounts(Section &s, const QString &prefix, int top, const Font &font, SumScope scope, bool sums)
{
    const std::pair<const char16_t *, const char16_t *> amounts[] = {{u"Valor", u"VALOR"},
                                                                     {u"Iva", u"IVA"},
                                                                     {u"Total", u"TOTAL"},
                                                                     {u"Comix", u"COMIX"}};
    for (int i = 0; i < 4; ++i) {
        // Entry 5 is VALOR and 5 + 3 = 8 is COMISION, whose right edge at 10400 + 760 = 11160 is
        // the full band width.
        const BandColumn &c = kBandColumns[5 + i];
        Control &f = s.add(
            field(prefix + S(amounts[i].first), {c.left, top, c.width, 230}, S(amounts[i].second), u"#,##0.00"_s));
        f.withFont(font).right();
        // The detail band passes false, so its scope argument has no effect there; only the
        // footers add up.
        if (sums) f.sum(scope);
    }
}

Layout discountLayout()
{
    const Font small{u"Arial"_s, 7};
    const Font smallBold{u"Arial"_s, 7, true};
    Layout l;
    l.name = u"arDescuentosCxC"_s;
    l.title = u"Descuento de Movimientos CxC"_s;
    Section &rh = l.add(reportHeader(u"ReportHeader"_s, 1080));
    rh.add(label(u"NomCorp"_s, {0, 0, 7600, 340}, {})).size(14).bold();
    rh.add(label(u"lReporte"_s, {0, 380, 7600, 280}, u"DESCUENTOS POR CUENTA POR COBRAR"_s)).size(11).bold();
    rh.add(label(u"lVendedor"_s, {0, 700, 7600, 260}, {})).size(9).bold();
    constexpr int box = 8400, boxWidth = kBandWidth - box;
    rh.add(shape(u"shCaja"_s, {box, 0, boxWidth, 1000}, QColor(), Qt::black));
    rh.add(label(u"Label2"_s, {box, 40, boxWidth, 260}, u"NUMERO"_s)).size(9).bold().center();
    rh.add(line(u"lnCaja1"_s, box, 330, kBandWidth, 330));
    rh.add(field(u"CORTE"_s, {box, 370, boxWidth, 260}, u"CORTE"_s)).size(10).bold().center();
    rh.add(line(u"lnCaja2"_s, box, 660, kBandWidth, 660));
    rh.add(label(u"lFecha"_s, {box, 700, boxWidth, 260}, {})).size(9).center();
    l.add(pageHeader(u"PageHeader"_s, 0));

    // A new group starts on TITULO, and its header repeats the title and the column headings.
    Section &gh = l.add(groupHeader(u"ghTipo"_s, 620, {u"TITULO"_s}));
    gh.printWhenEmpty = true;  // the column captions show on an empty cut too
    gh.add(field(u"Field1"_s, {0, 40, 7000, 260}, u"TITULO"_s)).size(9).bold().font.underline = true;
    for (const BandColumn &c : kBandColumns) {
        Control &h = gh.add(label(S(c.labelName), {c.left, 340, c.width, 230}, S(c.heading)));
        h.withFont(smallBold);
        if (c.amount) h.right();
    }
    gh.add(line(u"lnColumnas"_s, 0, 590, kBandWidth, 590));

    Section &d = l.add(detail(u"Detail"_s, 240));
    // Code and description share the TRANSACCION heading: 0 to 450 and 470 to 3000 fill its width
    // of 3000. Client code and name split the CLIENTE heading in the same way.
    d.add(field(u"fTransaccion"_s, {0, 0, 450, 230}, u"CXC_TRANSACCION"_s)).withFont(small);
    d.add(field(u"fDescripcion"_s, {470, 0, 2530, 230}, u"DESCRIPCION"_s)).withFont(small);
    d.add(field(u"fNumero"_s, {3050, 0, 800, 230}, u"NUMERO"_s)).withFont(small).right();
    d.add(field(u"fFecha"_s, {4000, 0, 950, 230}, u"FECHA"_s, u"dd-MMM-yyyy"_s)).withFont(small);
    d.add(field(u"fCliente"_s, {5000, 0, 500, 230}, u"CLIENTE"_s)).withFont(small);
    d.add(field(u"fNombre"_s, {5520, 0, 1830, 230}, u"NOMBRE"_s)).withFont(small);
    d.add(field(u"fRef"_s, {7400, 0, 1100, 230}, u"REF"_s)).withFont(small);
    addBandAmounts(d, u"f"_s, 0, small, SumScope::Auto, false);

    // Naming ghTipo pairs this footer with that header, which is the group its subtotals belong
    // to.
    Section &gf = l.add(groupFooter(u"gfTipo"_s, 300, u"ghTipo"_s));
    gf.add(line(u"lnGrupo"_s, kBandColumns[5].left, 20, kBandWidth, 20));
    // The prefixes f, g and t keep the control names of detail, group and report apart, for
    // example fValor, gValor and tValor.
    addBandAmounts(gf, u"g"_s, 50, smallBold, SumScope::Group, true);
    core::AddPageFooterBlock(l, kBandWidth);
    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 420));
    rf.add(line(u"lnGran1"_s, 0, 20, kBandWidth, 20));
    rf.add(label(u"lGranTotal"_s, {5000, 80, 3000, 240}, u"GRAN TOTAL"_s)).withFont(kBold);
    addBandAmounts(rf, u"t"_s, 80, smallBold, SumScope::Report, true);
    rf.add(line(u"lnGran2"_s, 0, 360, kBandWidth, 360));
    rf.add(line(u"lnGran3"_s, 0, 390, kBandWidth, 390));
    return l;
}

// These margins go with kBandWidth: 12240 - 620 - 220 leaves 11400, enough for a band of 11160.
// Larger margins must keep that room.
core::BandedSetup discountSetup()
{
    core::BandedSetup s;
    s.leftMargin = 620;
    s.rightMargin = 220;
    return s;
}
}  // namespace

Layout CorteVenta1Layout()
{
    Layout l = cutLayout(u"drCorteVenta1"_s);
    // The same column table goes to all three calls, since header, detail and footers each take
    // their positions from it.
    addCutHeader(l, u"REPORTE DE VENTA Y CORTE DE COMISIONES DEL VENDEDOR:"_s, commissionColumns());
    addCutDetail(l, commissionColumns());
    addCutFooters(l, commissionColumns(), true);
    return l;
}

Layout CorteVenta2Layout()
{
    // The amounts sit in the last two columns, so these are the only ones with a total name and a
    // sum in the footer.
    static const std::vector<Column> columns = {
        {u"Label6", u"TRANSACCION", u"tTransaccion", nullptr, u"TRANSACCION", 0, 2400, Align::Left},
        {u"Label7", u"NUMERO", u"tNumero", nullptr, u"NUMERO", 2450, 1200, Align::Right},
        {u"Label8", u"FECHA", u"tFecha", nullptr, u"FECHA", 3800, 1300, Align::Center},
        {u"Label5", u"CLIENTE", u"tCliente", nullptr, u"CLIENTE", 5200, 2400, Align::Left},
        {u"Label9", u"VALOR", u"tValor", u"fValor", u"VALOR", 7650, 1500, Align::Right},
        {u"Label10", u"DESCUENTO", u"tDescuento", u"fDescuento", u"DESCUENTO", 9250, 1550, Align::Right},
    };
    Layout l = cutLayout(u"drCorteVenta2"_s);
    addCutHeader(l, u"DESCUENTOS POR CUENTA POR COBRAR DEL VENDEDOR:"_s, columns);
    addCutDetail(l, columns);
    addCutFooters(l, columns, false);
    return l;
}

// Made with no opener, unlike drRotacion. The window passes itself to ShowReport instead, and the
// menu routine shows the report directly.
drCorteVenta1::drCorteVenta1() : ReceivableReport(CorteVenta1Layout(), nullptr) {}

arDescuentosCxC::arDescuentosCxC(QWidget *window) : BandedFrame(discountLayout(), discountSetup(), window) {}

// discountLayout is local to this source, so its registration has to happen here.
void RegisterCutLayouts() { reports::RegisterLayouts({CorteVenta1Layout, CorteVenta2Layout, discountLayout}); }

QString CommissionCutWarning()
{
    // Character 13 is the carriage return used to break the message into lines.
    const QString cr(QChar(13));
    return u"AL PROCEDER CON EL CORTE DEBE DE TOMARSE EN CUENTA QUE:       "_s + cr + cr
           + u"       TODAS LAS FACTURAS QUE TENGAN MAS DE 120 DIAS DE       "_s + cr
           + u"       EMITIDAS A LA FECHA DE CORTE SERAN DESHABILITADAS      "_s + cr
           + u"       Y NO SALDRAN EN NINGUN OTRO CORTE !!NUNCA MAS!!        "_s + cr + cr + kLastWarning + cr
           + kLastWarningEnd;
}

// Creates the three widgets and hands them back through the reference parameters, so the caller's
// pointers need no value beforehand. The window is their parent and deletes them.
void SellerBoxes(QWidget *window, QLineEdit *&mCodigo, QPushButton *&btBuscar, QLineEdit *&mNombre)
{
    mCodigo = named(new QLineEdit(window), "mCodigo");
    ui::LimitTyping(mCodigo, 5);
    btBuscar = named(new QPushButton(u"..."_s, window), "btBuscar");
    btBuscar->setToolTip(u"Buscar"_s);
    mNombre = named(new QLineEdit(window), "mNombre");
    // Disabled because the name is filled in by the lookup and is not for typing.
    mNombre->setEnabled(false);
    QFont bold = mNombre->font();
    bold.setBold(true);
    mNombre->setFont(bold);
    for (QLineEdit *box : {mCodigo, mNombre}) box->setStyleSheet(u"background-color: #FFFFC0"_s);
    mNombre->setMinimumWidth(260);
}

frmCorteVentas1::frmCorteVentas1() : ui::Form(u"frmCorteVentas1"_s)
{
    setWindowTitle(u"Reporte de Corte de Ventas"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    cFecha = rr::ReportDatePicker(this, "cFecha");
    tMoneda = rr::CurrencyList(this);
    // The boxes must exist before the grid, the key handler and the leave check below use them;
    // the same goes for the buttons made by PrintButtons.
    SellerBoxes(this, mCodigo, btBuscar, mNombre);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"Fecha de Corte:"_s, this), 0, 0, 1, 3);
    grid->addWidget(cFecha, 1, 0, 1, 3);
    grid->addWidget(new QLabel(u"Moneda:"_s, this), 2, 0, 1, 3);
    grid->addWidget(tMoneda, 3, 0, 1, 3);
    grid->addWidget(new QLabel(u"Codigo Vendedor:"_s, this), 4, 0, 1, 3);
    grid->addWidget(mCodigo, 5, 0);
    grid->addWidget(btBuscar, 5, 1);
    grid->addWidget(new QLabel(u"Vendedor:"_s, this), 6, 0, 1, 3);
    grid->addWidget(mNombre, 7, 0, 1, 3);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 8, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // One lambda serves both F1 and the button, so the two cannot come to open different searches.
    const auto search = [this] { core::RequestSearch(this, 7); };
    ui::OnKey(mCodigo, Qt::Key_F1, search);
    connect(btBuscar, &QPushButton::clicked, this, search);
    connect(btImprimir, &QPushButton::clicked, this, &frmCorteVentas1::Imprimir);
    // The seller's name shows as the clerk leaves the code (Enter, Tab or a
    // search pick), and Enter on a seller goes on to "Imprimir". A code of no
    // seller says so and keeps the clerk in the box; an empty one does so on
    // Enter only. The way out stays open, as in the commission report: the
    // code is not looked up as the clerk goes for "Salida" (a click, or Tab
    // past "Imprimir" from an empty code), and "Imprimir" looks it up again.
    auto *checks = new ui::LeaveChecks(this);
    checks->addLookUp(
        mCodigo,
        [this] {
            // Where the focus is going; Enter and a search pick look the
            // code up with the focus still in it.
            const QWidget *to = QApplication::focusWidget();
            if (to == btRegresar) return true;
            if (to != mCodigo && mCodigo->text().isEmpty()) {
                // Without this the previous seller's name would stay beside an empty code.
                mNombre->clear();
                return true;
            }
            return LookUpSeller();
        },
        btImprimir);
}

void frmCorteVentas1::onShow()
{
    rr::LoadCriteria(this, tMoneda, nullptr);
    cFecha->setDate(Clock::today());
    // One window serves both cuts: a seller typed for one must not carry
    // over to the other, where Enter, Enter would run a cut with no way back.
    mCodigo->clear();
    mNombre->clear();
}

QString frmCorteVentas1::CutCurrency() const { return rr::ChosenCurrency(tMoneda, rr::CurrencyForm::Padded); }

// Returns true only when the code belongs to a seller. A failed read returns false and leaves the
// name as it was, while an unknown code blanks the name and tells the clerk.
bool frmCorteVentas1::LookUpSeller()
{
    std::optional<partners::Seller> seller;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL VENDEDOR"_s,
                                 [&] { seller = partners::FindSeller(mainDb(), mCodigo->text()); }))
        return false;
    mNombre->setText(seller ? seller->nombre : QString());
    if (!seller) ui::Inform(this, u"CODIGO DE VENDEDOR INVALIDO"_s, u"VENDEDORES"_s);
    return seller.has_value();
}

void frmCorteVentas1::Imprimir()
{
    if (!LookUpSeller()) return;
    // Only the value 1 leads to the commission cut; every other value runs the receivable discount
    // cut.
    if (ctx().SalesCutReportMode == 1) RunCommissionCut();
    else RunReceivableDiscountCut();
}

void frmCorteVentas1::RunCommissionCut()
{
    // The question must come before the fetch, because kavComix carries out the cut as well as
    // returning its rows. Any answer but Ok leaves with nothing done.
    if (ui::MsgBox(this, CommissionCutWarning(), ui::Buttons::OkCancel, ui::Icon::Question, kConfirmTitle)
        != ui::Answer::Ok)
        return;
    // Seller and date are taken once, so the query and the captions that name them use the same
    // values.
    const QString seller = mCodigo->text();
    const QDate cutDate = cFecha->date();
    const auto rows = rr::FetchRows(this, u"NO SE PUDO EFECTUAR EL CORTE DE VENTAS"_s,
                                    [&] { return kavComix(mainDb(), ctx().AgencyMovHeaderTable, seller, cutDate); });
    if (!rows) return;
    if (rows->rows.isEmpty()) {
        // The cut has run all the same: the older invoices are disabled.
        ui::Inform(this, kNoData);
        return;
    }
    auto *r = new drCorteVenta1;
    r->setRows(rows);
    r->Controls(u"lVendedor"_s).caption = seller + u" - "_s + mNombre->text();
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    // The cut number is read from the first row, which exists because an empty result has already
    // returned.
    r->Controls(u"lNumeroCorte"_s).caption = rows->rows.value(0, u"CORTE"_s).toString();
    r->Controls(u"lFechaCorte"_s).caption = fmt::ShortDateText(cutDate);
    r->Controls(u"lFechaEmision"_s).caption = fmt::FormatDate(Clock::today(), u"dd-MMM-yyyy"_s);
    r->Controls(u"lUsuarioCorte"_s).caption = ctx().SessionUserCode;
    commission_ = r;
    rr::ShowReport(this, r, true);
}

void frmCorteVentas1::RunReceivableDiscountCut()
{
    if (ui::MsgBox(this, kLastWarning + QChar(13) + kLastWarningEnd, ui::Buttons::OkCancel, ui::Icon::Question,
                   kConfirmTitle)
        != ui::Answer::Ok)
        return;
    // One report object is made on first use and kept while discount_ is set. Everything that
    // depends on the chosen seller or date is therefore set again on each run.
    if (!discount_) discount_ = new arDescuentosCxC(this);
    arDescuentosCxC *r = discount_;
    const db::Database db = mainDb();
    // The source is a function, so kavGetDescuentosCxC runs when the report calls it and not on
    // this line. Seller, date, currency and tax factor are captured by value now, and later edits
    // in the window do not reach it.
    r->dcRepo.setSource(
        [db, seller = mCodigo->text(), date = cFecha->date(), currency = CutCurrency(),
         factor = ctx().AgencyTaxFactor] { return kavGetDescuentosCxC(db, seller, date, currency, factor); });
    r->Controls(u"NomCorp"_s).caption = ctx().AgencyName;
    r->Controls(u"lVendedor"_s).caption = mCodigo->text() + u" - "_s + mNombre->text();
    r->Controls(u"lFecha"_s).caption = fmt::FormatDate(cFecha->date(), u"dd-MMM-yyyy"_s);
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    // Comes last, once the source and the captions are in place. The text is the error message for
    // this cut.
    r->Start(u"NO SE PUDO EFECTUAR EL CORTE DE VENTAS"_s);
}

// Returns the report it has shown, or nullptr when the read failed, the cut has no seller or there
// are no lines.
drCorteVenta1 *PrintCutLossDiscountReport(QWidget *menu)
{
    const int cut = core::MenuCutNumber();
    // Both are declared outside the lambda because it fills them and the code after it needs them.
    // Without a seller, rows stays null.
    std::optional<CutSeller> seller;
    std::shared_ptr<const DataSet> rows;
    if (!core::RunShowingDbError(menu, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
            const db::Database &db = mainDb();
            seller = SellerOfCut(db, cut);
            if (seller)
                rows = flatData(
                    LossMarginLines(db, ctx().AgencyMovHeaderTable, ctx().AgencyMovLineTable, cut, seller->comision));
        }))
        return nullptr;
    // The seller test must come first: with no seller, rows is null and the second test would
    // dereference it.
    if (!seller || rows->rows.isEmpty()) {
        ui::Inform(menu, kNoData);
        return nullptr;
    }
    auto *r = new drCorteVenta1;
    r->setRows(rows);
    r->Controls(u"Label1"_s).caption = u"REPORTE DE FACTURAS A DESCONTAR DE COMISIONES DEL VENDEDOR: "_s;
    r->Controls(u"lVendedor"_s).caption = seller->codigo + u" - "_s + seller->nombre;
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lNumeroCorte"_s).caption = QString::number(cut);
    // The cut date comes from the first line, which the emptiness check above guarantees.
    r->Controls(u"lFechaCorte"_s).caption =
        fmt::FormatDate(rows->rows.value(0, u"FECHA_CORTE"_s).toDateTime().date(), u"dd-MMM-yyyy"_s);
    r->Controls(u"lFechaEmision"_s).caption = fmt::FormatDate(Clock::today(), u"dd-MMM-yyyy"_s);
    r->Controls(u"lUsuarioCorte"_s).caption = ctx().SessionUserCode;
    // The commission layout is turned into an article list: the client heading becomes PRODUCTO,
    // and two detail fields are bound to ID_DATA and ARTICULO. This changes only this report
    // object and has to be done before Show.
    r->Controls(u"Label8"_s).caption = u"PRODUCTO"_s;
    r->Controls(u"tNumero"_s).dataField = u"ID_DATA"_s;
    r->Controls(u"tCliente"_s).dataField = u"ARTICULO"_s;
    r->Show();
    return r;
}

}  // namespace tv::inventory_reports
