/*
 * Shows a form that gathers dates, code ranges, a currency and a grouping, and prints the cost of
 * sales report they describe. onShow fills in default ranges, and Imprimir turns the chosen
 * grouping into an option, a title and the names of the group's columns. printLayout then runs
 * kavVentas, builds a report from one of three layouts and fills its labels and group fields by
 * control name, so those names must agree between the layout functions and printLayout. Imprimir
 * has to set the title and group members before it calls the grouped or product print method,
 * because they are read from there on.
 */
#include "reports/inventory/costoventa_window.h"

#include "core/dberrorbox.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/widgets.h"
#include "reports/inventory/sales_lookup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;
using core::ctx;
namespace rr = receivables_reports;

namespace {
constexpr int kLine = 240;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};
const QString kAmount = u"#,##0.00"_s;
// Amount columns start kStep apart and are kAmountWidth wide, which leaves a gap of 1296 - 1155 =
// 141 between them.
constexpr int kStep = 1296, kAmountWidth = 1155, kMarginWidth = 720;

struct AmountColumn {
    const char16_t *heading, *detail, *total, *column;
};
// Listed in print order, each entry ties a heading to its detail field, its total field and the
// column of the row set. MARGEN must stay last: the loops treat index 6 as the margin, and
// addTotals stops before it because margins of groups cannot be added up.
const AmountColumn kAmounts[] = {
    {u"VENTA BRUTA", u"tBruta", u"fBruta", u"VENTA_BRUTA"},
    {u"DESCUENTO", u"tDescuento", u"fDescuento", u"DESCUENTO"},
    {u"IVA", u"tIva", u"fIva", u"IVA"},
    {u"VENTA NETA", u"tNeta", u"fNeta", u"VENTA_NETA"},
    {u"COSTO", u"tCosto", u"fCosto", u"COSTO"},
    {u"UTILIDAD", u"tUtilidad", u"fUtilidad", u"UTILIDAD"},
    {u"MARGEN", u"tMargen", nullptr, u"MARGEN"},
};
QString S(const char16_t *s) { return QString::fromUtf16(s); }
int widthOf(int i) { return i == 6 ? kMarginWidth : kAmountWidth; }

// The title block and the range block from `top`; returns the height used.
int addTitleAndRanges(Section &s, int width, int top)
{
    s.add(label(u"lNomCom"_s, {0, top, width, 300}, u"NOMBRE DE LA EMPRESA"_s)).withFont(kBold).size(12).center();
    s.add(label(u"lTitulo"_s, {0, top + 320, width, 260}, u"TITULO"_s)).withFont(kBold).size(10).center();
    int y = top + 640;
    const int half = width / 2;
    s.add(label(u"hInicial"_s, {0, y, 2000, kLine}, u"INICIAL"_s)).withFont(kBold);
    s.add(label(u"hRangos"_s, {half - 1000, y, 2000, kLine}, u"RANGOS"_s)).withFont(kBold).center();
    s.add(label(u"hFinal"_s, {width - 2000, y, 2000, kLine}, u"FINAL"_s)).withFont(kBold).right();
    y += kLine + 20;
    s.add(line(u"lnRangos"_s, 0, y, width, y));
    const int first = y + 20;
    // The captions stay empty here; printLayout fills them under these same names when a report is
    // printed.
    const char16_t *rows[][2] = {{u"lFechaInicial", u"lFechaFinal"},
                                 {u"lVendedorInicial", u"lVendedorFinal"},
                                 {u"lClienteInicial", u"lClienteFinal"},
                                 {u"lFamiliaInicial", u"lFamiliaFinal"},
                                 {u"lCodigoInicial", u"lCodigoFinal"}};
    // Each row takes 20 + 240 units. With top at 0 the rows run from 900 to 2200, the closing rule
    // lies at 2220 and the height returned is 2260.
    for (const auto &r : rows) {
        y += 20;
        s.add(label(S(r[0]), {0, y, half - 100, kLine}, {})).withFont(kText);
        s.add(label(S(r[1]), {half + 100, y, half - 100, kLine}, {})).withFont(kText).right();
        y += kLine;
    }
    y += 20;
    s.add(line(u"lnMedio"_s, half, first, half, y));
    s.add(line(u"lnFinRangos"_s, 0, y, width, y));
    return y + 40 - top;
}

void addAmountHeadings(Section &s, int from, int top)
{
    // A heading reaches a little into the gap on its column's left, so that
    // "VENTA BRUTA" prints whole.
    constexpr int reach = 60;
    // Dropping the first letter of the detail name gives the heading's name, so tBruta becomes
    // hBruta. The reach of 60 stays within the gap of 141 and leaves 81 units clear of the column
    // before. Positions must match those in addAmountFields, or headings and figures drift apart.
    for (int i = 0; i < 7; ++i)
        s.add(label(u"h"_s + S(kAmounts[i].detail).mid(1), {from + i * kStep - reach, top, widthOf(i) + reach, kLine},
                    S(kAmounts[i].heading)))
            .withFont(kBold)
            .right();
}

void addAmountFields(Section &s, int from)
{
    // The margin arrives as a fraction of net sales, such as 0.25, so it takes the percentage
    // format in place of the amount format.
    for (int i = 0; i < 7; ++i)
        s.add(field(S(kAmounts[i].detail), {from + i * kStep, 0, widthOf(i), kLine}, S(kAmounts[i].column),
                    i == 6 ? u"0.00%"_s : kAmount))
            .withFont(kText)
            .right();
}

// Sums the first six amount columns over the whole report, each total under its detail column
// because both use the same from and kStep. The quantity of the product layout gets no total.
void addTotals(Layout &l, int from, int ruleWidth)
{
    Section &t = l.add(reportFooter(u"Totales"_s, 420));
    t.add(line(u"lnTotales1"_s, 0, 20, ruleWidth, 20));
    t.add(line(u"lnTotales2"_s, 0, 60, ruleWidth, 60));
    t.add(label(u"lTotales"_s, {0, 120, from - 144, kLine}, u"TOTALES:"_s)).withFont(kBold).right();
    for (int i = 0; i < 6; ++i)
        t.add(field(S(kAmounts[i].total), {from + i * kStep, 120, kAmountWidth, kLine}, S(kAmounts[i].column), kAmount))
            .withFont(kBold)
            .right()
            .sum(SumScope::Report);
}

Layout base(const QString &name, int width)
{
    Layout l;
    l.name = name;
    l.title = u"Reporte de Costo de Venta"_s;
    l.margins = Margins::all(500);
    (void)width;
    return l;
}

// The grouped and product layouts: ranges on the first page, headings on every page.
Layout groupedLayout(const QString &name, int width, int nameWidth, int from, bool quantity)
{
    Layout l = base(name, width);
    l.orientation = QPageLayout::Landscape;
    Section &rh = l.add(reportHeader(u"Reporte"_s, 0));
    // The section is added with height 0 and takes its real height from what the block used, so a
    // range row added there needs no change here.
    rh.height = addTitleAndRanges(rh, width, 0);
    Section &ph = l.add(pageHeader(u"Cabecera"_s, 320));
    // The caption stays blank, as do the data fields of tCodigo and tNombre below, because one
    // layout serves several groupings; printLayout sets all three for the grouping printed.
    ph.add(label(u"lTituloGrupo"_s, {0, 20, 1296 + nameWidth, kLine}, {})).withFont(kBold);
    // The quantity column has a fixed place that fits the product layout's measures: the name ends
    // at 1296 + 3168 = 4464, the quantity runs from 4608 to 5763 and the amounts start at 5904.
    // Another nameWidth or from would call for moving it, here and in the detail section.
    if (quantity) ph.add(label(u"hCantidad"_s, {4608, 20, 1155, kLine}, u"CANTIDAD"_s)).withFont(kBold).right();
    addAmountHeadings(ph, from, 20);
    ph.add(line(u"lnCabecera"_s, 0, 290, from + 6 * kStep + kMarginWidth, 290));
    Section &d = l.add(detail(u"Detalle"_s, kLine));
    d.add(field(u"tCodigo"_s, {0, 0, 1152, kLine}, {})).withFont(kText);
    d.add(field(u"tNombre"_s, {1296, 0, nameWidth, kLine}, {})).withFont(kText);
    if (quantity) d.add(field(u"tCantidad"_s, {4608, 0, 1155, kLine}, u"CANTIDAD"_s, kAmount)).withFont(kText).right();
    addAmountFields(d, from);
    rr::AddCommonPageFooter(l, u"PiePagina"_s, width);
    addTotals(l, from, from + 6 * kStep + kMarginWidth);
    return l;
}
}  // namespace

// The title and ranges sit in the page header and so repeat on every page, while the grouped
// layouts print them once in the report header. The last amount column ends at 2304 + 6 x 1296 +
// 720 = 10800, just inside the width of 10803.
Layout CostoVentaFechaLayout()
{
    constexpr int width = 10803, from = 2304;
    Layout l = base(u"drVentas_CostoVentaFecha"_s, width);
    l.add(reportHeader(u"Section4"_s, 0));
    Section &ph = l.add(pageHeader(u"Cabecera"_s, 0));
    const int y = addTitleAndRanges(ph, width, 0);
    ph.add(label(u"hFecha"_s, {0, y, 1005, kLine}, u"FECHA"_s)).withFont(kBold).center();
    addAmountHeadings(ph, from, y);
    ph.add(line(u"lnCabecera"_s, 0, y + kLine + 30, width, y + kLine + 30));
    ph.height = y + kLine + 60;
    Section &d = l.add(detail(u"Detalle"_s, kLine));
    d.add(field(u"tFecha"_s, {0, 0, 1005, kLine}, u"FECHA"_s, u"dd-MMM-yyyy"_s)).withFont(kText).center();
    addAmountFields(d, from);
    rr::AddCommonPageFooter(l, u"PiePagina"_s, width);
    addTotals(l, from, width);
    return l;
}

// Serves families, clients and suppliers as well as sellers, since nothing in it is tied to one
// grouping. The name column ends at 1296 + 3024 = 4320, which is 144 before the first amount.
Layout CostoVentaVendedorLayout() { return groupedLayout(u"drVentas_CostoVentaVendedor"_s, 12963, 3024, 4464, false); }

Layout CostoVentaProductoLayout() { return groupedLayout(u"drVentas_CostoVentaProducto"_s, 14403, 3168, 5904, true); }

frmVentas_CostoVenta::frmVentas_CostoVenta() : ui::Form(u"frmVentas_CostoVenta"_s)
{
    setWindowTitle(u"Reporte de Costo de Venta"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    tFechaInicial = rr::ReportDatePicker(this, "tFechaInicial");
    tFechaFinal = rr::ReportDatePicker(this, "tFechaFinal");
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"FECHA INICIAL:"_s, this), 0, 0);
    grid->addWidget(tFechaInicial, 0, 1);
    grid->addWidget(new QLabel(u"FECHA FINAL:"_s, this), 1, 0);
    grid->addWidget(tFechaFinal, 1, 1);
    // kind runs from 43 to 52 over the ten codeBox calls below, so adding or moving a call changes
    // the number that later boxes pass to SearchField.
    int row = 2, kind = 43;
    // Makes a code box with a disabled name box beside it and records the pair in boxes_, where
    // nameBox finds it. The object name matters: Lookup works out the table from it, and the name
    // box takes it with an N added, as in tClienteFinalN.
    const auto codeBox = [&](QLineEdit *&box, const char *name, const QString &caption, int length) {
        box = ui::named(new QLineEdit(this), name);
        ui::LimitTyping(box, length);
        box->setStyleSheet(u"background-color: #FFFFC0"_s);
        auto *n = ui::named(new QLineEdit(this), QByteArray(QByteArray(name) + 'N').constData());
        n->setEnabled(false);
        boxes_.append(std::make_pair(box, n));
        rr::SearchField(this, box, kind++);
        connect(box, &QLineEdit::editingFinished, this, [this, box] { Lookup(box); });
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(n, row++, 2);
    };
    codeBox(tVendedorInicial, "tVendedorInicial", u"VENDEDOR INICIAL:"_s, 5);
    codeBox(tVendedorFinal, "tVendedorFinal", u"VENDEDOR FINAL:"_s, 5);
    codeBox(tClienteInicial, "tClienteInicial", u"CLIENTE INICIAL:"_s, 5);
    codeBox(tClienteFinal, "tClienteFinal", u"CLIENTE FINAL:"_s, 5);
    codeBox(tFamiliaInicial, "tFamiliaInicial", u"FAMILIA INICIAL:"_s, 5);
    codeBox(tFamiliaFinal, "tFamiliaFinal", u"FAMILIA FINAL:"_s, 5);
    codeBox(tProductoInicial, "tProductoInicial", u"PRODUCTO INICIAL:"_s, 20);
    codeBox(tProductoFinal, "tProductoFinal", u"PRODUCTO FINAL:"_s, 20);
    codeBox(tProvInicial, "tProvInicial", u"PROV. INICIAL:"_s, 5);
    codeBox(tProvFinal, "tProvFinal", u"PROV. FINAL:"_s, 5);
    tMoneda = rr::CurrencyList(this);
    tReporte = rr::CurrencyList(this);
    // This list comes from the same helper as the currency list, so it gets an object name of its
    // own; onShow replaces its items with the groupings.
    tReporte->setObjectName(u"tReporte"_s);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), row, 0);
    grid->addWidget(tMoneda, row++, 1, 1, 2);
    grid->addWidget(new QLabel(u"AGRUPAR POR:"_s, this), row, 0);
    grid->addWidget(tReporte, row++, 1, 1, 2);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), row, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(btImprimir, &QPushButton::clicked, this, &frmVentas_CostoVenta::Imprimir);
}

// Finds the name box paired with a code box; null for a box that codeBox did not register.
QLineEdit *frmVentas_CostoVenta::nameBox(const QLineEdit *code) const
{
    for (const auto &[c, n] : boxes_)
        if (c == code) return n;
    return nullptr;
}

void frmVentas_CostoVenta::Lookup(QLineEdit *code)
{
    static const QMap<QString, std::pair<QString, QString>> tables{{u"tVendedor"_s, {u"VENDEDORES"_s, u"NOMBRE"_s}},
                                                                   {u"tCliente"_s, {u"CLIENTES"_s, u"NOMBRE"_s}},
                                                                   {u"tFamilia"_s, {u"DEPARTAMENTOS"_s, u"NOMBRE"_s}},
                                                                   {u"tProducto"_s, {u"ARTICULOS"_s, u"DESCRIPCION"_s}},
                                                                   {u"tProv"_s, {u"PROVEEDORES"_s, u"NOMBRE"_s}}};
    QString prefix = code->objectName();
    // Cuts Inicial (7 letters) or else Final (5) from the object name, so tProvInicial and
    // tProvFinal both become tProv. A new code box needs one of these endings and an entry in
    // tables, because an unknown prefix yields empty table and column names.
    prefix.chop(prefix.endsWith(u"Inicial"_s) ? 7 : 5);
    const auto [table, column] = tables.value(prefix);
    LookupCodeName(table, column, code, nameBox(code));
}

void frmVentas_CostoVenta::onShow()
{
    tReporte->clear();
    // Imprimir reads the two leading digits of the chosen entry, so a number must keep its meaning
    // there; the words after it can change freely.
    tReporte->addItems({u"01 - Fecha"_s, u"02 - Familia"_s, u"03 - Producto Cantidad"_s, u"04 - Vendedor"_s,
                        u"05 - Cliente"_s, u"06 - Proveedor"_s, u"07 - Producto V/Bruta"_s});
    tReporte->setCurrentIndex(0);
    rr::LoadCriteria(this, tMoneda, nullptr);
    tFechaInicial->setDate(Clock::today());
    tFechaFinal->setDate(Clock::today());
    const db::Database &db = core::mainDb();
    const auto fill = [](QLineEdit *first, QLineEdit *last, const std::pair<QString, QString> &range) {
        first->setText(range.first);
        last->setText(range.second);
    };
    core::RunShowingDbError(this, u"NO SE PUDO LEER LOS DATOS DEL REPORTE"_s, [&] {
        fill(tVendedorInicial, tVendedorFinal, core::CodeRange(db, u"VENDEDORES"_s));
        fill(tClienteInicial, tClienteFinal, core::CodeRange(db, u"CLIENTES"_s));
        fill(tFamiliaInicial, tFamiliaFinal, core::CodeRange(db, u"DEPARTAMENTOS"_s));
        fill(tProvInicial, tProvFinal, core::CodeRange(db, u"PROVEEDORES"_s));
        // A null VENDIBLE counts as not sellable and a null ACTIVO as active. These flags only
        // shape the default first and last code: kavVentas takes the articles sold between them
        // whatever their flags.
        db::Query q = db.prepare(u"SELECT MIN(CODIGO), MAX(CODIGO) FROM ARTICULOS "
                                 "WHERE COALESCE(VENDIBLE, 0) = 1 AND COALESCE(ACTIVO, 1) = 1"_s);
        q.exec();
        if (q.next()) fill(tProductoInicial, tProductoFinal, {q.text(0).trimmed(), q.text(1).trimmed()});
    });
    // setText does not emit editingFinished, so the names of the codes just filled in have to be
    // looked up here.
    for (const auto &[code, name] : boxes_) Lookup(code);
}

// Reads the form as it stands at the time of the call. The family boxes feed the department range
// and the product boxes the article code range; the option comes from the caller, not from
// tReporte.
CostOfSalesCriteria frmVentas_CostoVenta::criteria(const QString &option) const
{
    CostOfSalesCriteria c;
    c.fechaInicial = tFechaInicial->date();
    c.fechaFinal = tFechaFinal->date();
    c.vendedorInicial = tVendedorInicial->text(), c.vendedorFinal = tVendedorFinal->text();
    c.deptoInicial = tFamiliaInicial->text(), c.deptoFinal = tFamiliaFinal->text();
    c.clienteInicial = tClienteInicial->text(), c.clienteFinal = tClienteFinal->text();
    c.codigoInicial = tProductoInicial->text(), c.codigoFinal = tProductoFinal->text();
    c.provInicial = tProvInicial->text(), c.provFinal = tProvFinal->text();
    c.usuario = ctx().SessionUserCode;
    c.moneda = rr::ChosenCurrency(tMoneda, rr::CurrencyForm::FirstThree);
    c.reporte = option;
    return c;
}

void frmVentas_CostoVenta::Imprimir()
{
    // The printed names must belong to the codes sent.
    for (QLineEdit *box : {tVendedorInicial, tVendedorFinal, tClienteInicial, tClienteFinal, tFamiliaInicial,
                           tFamiliaFinal, tProductoInicial, tProductoFinal})
        Lookup(box);
    // code and name must be the column names that kavVentas gives the same option, as they become
    // data fields of the report. product must be true for PROD and PRODV alone, the options whose
    // rows carry CANTIDAD.
    struct Type {
        const char16_t *option, *title, *heading, *code, *name;
        bool product;
    };
    static const Type types[] = {
        {u"FAM", u"REPORTE DE COSTO DE VENTAS AGRUPADO POR FAMILIA", u"FAMILIA", u"DEPARTAMENTO", u"FAMILIA", false},
        {u"PROD", u"REPORTE DE COSTO DE VENTAS AGRUPADO POR PRODUCTO", u"PRODUCTO", u"CODIGO", u"ARTICULO", true},
        {u"VEND", u"REPORTE DE COSTO DE VENTAS AGRUPADO POR VENDEDOR", u"VENDEDOR", u"VENDEDOR", u"NOMBRE", false},
        {u"CLIE", u"REPORTE DE COSTO DE VENTAS AGRUPADO POR CLIENTE", u"CLIENTE", u"CLIENTE", u"TCLIENTE", false},
        {u"PROV", u"REPORTE DE COSTO DE VENTAS AGRUPADO POR PROVEEDOR", u"PROVEEDOR", u"PROVEEDOR", u"PROVEEDORN",
         false},
        {u"PRODV", u"REPORTE DE COSTO DE VENTAS AGRUPADO POR PRODUCTO", u"PRODUCTO", u"CODIGO", u"ARTICULO", true},
    };
    // The entry's number picks the row of types, offset by 2: "05 - Cliente" gives 5 and so
    // types[3], CLIE. Entry 01 goes to the report by date, as does text without a leading number,
    // which reads as 0.
    const int type = tReporte->currentText().left(2).toInt();
    if (type < 2 || type > 7) {
        PrintCostOfSalesByDate();
        return;
    }
    const Type &t = types[type - 2];
    ReportTitleText = S(t.title);
    GroupHeadingText = S(t.heading);
    GroupCodeColumn = S(t.code);
    GroupNameColumn = S(t.name);
    if (t.product) PrintCostOfSalesByProduct(S(t.option));
    else PrintCostOfSalesGrouped(S(t.option));
}

void frmVentas_CostoVenta::printLayout(const Layout &layout, const QString &option, const QString &title)
{
    const CostOfSalesCriteria c = criteria(option);
    const auto rows = rr::FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
        return kavVentas(core::mainDb(), ctx().AgencyMovHeaderTable, ctx().AgencyMovLineTable, c);
    });
    // Stops before a report is created or recorded in reports_, so a fetch that gives nothing
    // leaves no empty report behind.
    if (!rows) return;
    // Each layout keeps its own rows: closing one leaves the others' intact.
    auto *r = new rr::ReceivableReport(layout, nullptr);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().CorporateName;
    r->Controls(u"lTitulo"_s).caption = title;
    const auto range = [](const QLineEdit *code, const QLineEdit *name) -> QString {
        return code->text() + u" - "_s + name->text();
    };
    r->Controls(u"lFechaInicial"_s).caption = fmt::ShortDateText(tFechaInicial->date());
    r->Controls(u"lFechaFinal"_s).caption = fmt::ShortDateText(tFechaFinal->date());
    // The supplier range filters the rows but has no labels in the layouts, so it is not listed
    // here. A name without a matching label in addTitleAndRanges would have no place to print.
    const std::pair<const char16_t *, QLineEdit *> labels[] = {{u"lVendedorInicial", tVendedorInicial},
                                                               {u"lVendedorFinal", tVendedorFinal},
                                                               {u"lClienteInicial", tClienteInicial},
                                                               {u"lClienteFinal", tClienteFinal},
                                                               {u"lFamiliaInicial", tFamiliaInicial},
                                                               {u"lFamiliaFinal", tFamiliaFinal},
                                                               {u"lCodigoInicial", tProductoInicial},
                                                               {u"lCodigoFinal", tProductoFinal}};
    for (const auto &[name, box] : labels) r->Controls(S(name)).caption = range(box, nameBox(box));
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    // The presence of lTituloGrupo tells the grouped and product layouts from the one by date,
    // which has no tCodigo or tNombre either and binds its own field to FECHA. The data fields
    // have to be set before ShowReport.
    if (r->layout().section(u"Cabecera"_s).findControl(u"lTituloGrupo"_s)) {
        r->setOrientation(QPageLayout::Landscape);
        r->Controls(u"lTituloGrupo"_s).caption = GroupHeadingText;
        r->Controls(u"tCodigo"_s).dataField = GroupCodeColumn;
        r->Controls(u"tNombre"_s).dataField = GroupNameColumn;
    }
    reports_.append(r);
    rr::ShowReport(this, r, true);
}

void frmVentas_CostoVenta::PrintCostOfSalesByDate()
{
    printLayout(CostoVentaFechaLayout(), u"FECHA"_s, u"REPORTE DE COSTO DE VENTAS AGRUPADO POR FECHA"_s);
}

void frmVentas_CostoVenta::PrintCostOfSalesGrouped(const QString &option)
{
    printLayout(CostoVentaVendedorLayout(), option, ReportTitleText);
}

// Both product options use this layout. Their rows arrive already sorted by quantity or by gross
// sales, so the option alone decides the order printed.
void frmVentas_CostoVenta::PrintCostOfSalesByProduct(const QString &option)
{
    printLayout(CostoVentaProductoLayout(), option, ReportTitleText);
}

// Gives the reports that still exist: null entries are skipped, not removed, so the result can be
// shorter than reports_.
QList<rr::ReceivableReport *> frmVentas_CostoVenta::reports() const
{
    QList<rr::ReceivableReport *> out;
    for (const auto &r : reports_)
        if (r) out.append(r);
    return out;
}

}  // namespace tv::inventory_reports
