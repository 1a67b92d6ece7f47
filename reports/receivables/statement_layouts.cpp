/*
 * Builds the printed layouts of four receivable reports, as sections holding labels, fields and
 * rules placed in twips. The three client reports share clientsHeader and clientsBody and differ
 * mainly in a Column table, which gives the headings, the detail fields and the places of the
 * totals. A label created with an empty caption is filled in by name from the report windows,
 * while a field names a column of the rows that statements.cpp selects. Control and column names
 * are therefore a contract with those two files, and renaming one here means renaming it there as
 * well.
 */
#include "reports/receivables/statement_layouts.h"

#include <span>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;

namespace {
// Height in twips (1,440 to the inch) of one printed text line, shared by nearly all labels and
// fields here.
constexpr int kLine = 250;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};
const QString kAmount = u"#,##0.00"_s;
const QString kDate = u"dd-mmm-yy"_s;

// One printed column. The same entry places the heading, the detail field and any total under it,
// so moving a column here keeps the three aligned. `name` must start with a one-letter prefix,
// because clientsBody replaces that letter to name the heading.
struct Column {
    const char16_t *heading, *name, *column, *format;
    int left, width;
    Align align;
};

// Turns the tables' UTF-16 literals into strings; the literal must be null-terminated, since no
// length is passed.
QString s(const char16_t *t) { return QString::fromUtf16(t); }

// The page header of the client reports: one line under another at the left;
// `title` is the fixed title (empty: the caption lReporte set at run time).
void clientsHeader(Layout &l, int width, const QString &title)
{
    Section &ph = l.add(pageHeader(u"CABECERA"_s, 1500));
    ph.add(label(u"lNomCom"_s, {0, 0, width, 330}, QString())).withFont(kBold).size(12);
    // The control's name depends on the title: a fixed title gives lTitulo, an empty one gives
    // lReporte. A window may set lReporte only on a layout built with an empty title, which is why
    // the statement window leaves it alone.
    ph.add(label(title.isEmpty() ? u"lReporte"_s : u"lTitulo"_s, {0, 360, width, 280}, title)).withFont(kBold).size(10);
    ph.add(label(u"lClientes"_s, {0, 680, width, kLine}, QString())).withFont(kText);
    ph.add(label(u"lFechas"_s, {0, 940, width, kLine}, QString())).withFont(kText);
    ph.add(label(u"lMoneda"_s, {0, 1200, width, kLine}, QString())).withFont(kText);
}

// The client's heading (code, name, column titles, a rule) and one detail line per row.
void clientsBody(Layout &l, int width, std::span<const Column> columns)
{
    // The group header reads CODIGO and NOMBRE from the parent row, so any client query used with
    // these layouts must return both columns.
    Section &gh = l.add(groupHeader(u"EDOCTA_ENC_Header"_s, 680));
    gh.add(field(u"tCodigo"_s, {0, 60, 1000, kLine}, u"CODIGO"_s)).withFont(kBold);
    gh.add(field(u"tNombre"_s, {1100, 60, 7000, kLine}, u"NOMBRE"_s)).withFont(kBold);
    // Heading names swap the first letter of the field name for an h: tSaldo gives hSaldo. The
    // heading also takes the column's alignment, so amounts and their titles share the right edge.
    for (const Column &c : columns)
        gh.add(label(u"h"_s + s(c.name).mid(1), {c.left, 360, c.width, kLine}, s(c.heading))).withFont(kBold).align =
            c.align;
    gh.add(line(u"lnCliente"_s, 0, 640, width, 640));

    // The row is 280 twips high and its fields start at 15, which leaves 15 twips free above and
    // below each 250-twip line.
    Section &d = l.add(detail(u"EDOCTA_DET_Detail"_s, kLine + 30));
    for (const Column &c : columns)
        d.add(field(s(c.name), {c.left, 15, c.width, kLine}, s(c.column), s(c.format))).withFont(kText).align = c.align;
}

// A sum of `column` named `name` at `c`'s place.
Control &sumAt(Section &sec, const QString &name, const Column &c, int top, const QString &column, SumScope scope,
               const QString &format = kAmount)
{
    // Takes left and width from the column but the summed data column from a separate argument,
    // because the two can differ: the statement's gSaldoF stands under SALDO yet adds SALDO_F.
    return sec.add(field(name, {c.left, top, c.width, kLine}, column, format)).withFont(kBold).right().sum(scope);
}

// clang-format off
const Column kOverdue[] = {
    {u"TRANSACCION", u"tTransaccion", u"TRANSACCION", u"", 0, 1250, Align::Left},
    {u"NUMERO", u"tNumero", u"NUMERO", u"", 1270, 780, Align::Right},
    {u"F/EMISION", u"tFechaE", u"FECHA_E", u"dd-mmm-yy", 2150, 1050, Align::Center},
    {u"F/VENCE", u"tFechaV", u"FECHA_V", u"dd-mmm-yy", 3250, 1050, Align::Center},
    {u"MORA/DIAS", u"tRef", u"REF", u"#,##0.00", 4350, 1100, Align::Right},
    {u"VALOR", u"tCargo", u"CARGO", u"#,##0.00", 5550, 1700, Align::Right},
    {u"ABONOS", u"tAbono", u"ABONO", u"#,##0.00", 7300, 1700, Align::Right},
    {u"SALDO", u"tSaldo", u"SALDO", u"#,##0.00", 9050, 1750, Align::Right},
};
// REF has no number format here because the statement stores a description in it, while the
// overdue table prints days late from the same column. The last column ends at 9650 + 1590 =
// 11240, the full width of StatementLayout.
const Column kStatement[] = {
    {u"TRANSACCION", u"tTransaccion", u"TRANSACCION", u"", 0, 1250, Align::Left},
    {u"NUMERO", u"tNumero", u"NUMERO", u"", 1270, 780, Align::Right},
    {u"F/EMISION", u"tFechaE", u"FECHA_E", u"dd-mmm-yy", 2100, 1000, Align::Center},
    {u"F/VENCE", u"tFechaV", u"FECHA_V", u"dd-mmm-yy", 3150, 1000, Align::Center},
    {u"REF", u"tRef", u"REF", u"", 4200, 2230, Align::Left},
    {u"CARGOS", u"tCargo", u"CARGO", u"#,##0.00", 6450, 1550, Align::Right},
    {u"ABONOS", u"tAbono", u"ABONO", u"#,##0.00", 8050, 1550, Align::Right},
    {u"SALDO", u"tSaldo", u"SALDO", u"#,##0.00", 9650, 1590, Align::Right},
};
// Narrower than the other tables: it ends at 5850 + 1800 = 7650, so rules under its totals must
// stop at the column's edge and not at the page width.
const Column kPending[] = {
    {u"TRANSACCION", u"tTransaccion", u"TRANSACCION", u"", 0, 1500, Align::Left},
    {u"NUMERO", u"tNumero", u"NUMERO", u"", 1600, 1200, Align::Right},
    {u"F/EMISION", u"tFechaE", u"FECHA_E", u"dd-mmm-yy", 2950, 1300, Align::Center},
    {u"F/VENCE", u"tFechaV", u"FECHA_V", u"dd-mmm-yy", 4400, 1300, Align::Center},
    {u"SALDO", u"tSaldo", u"SALDO", u"#,##0.00", 5850, 1800, Align::Right},
};
// clang-format on
}  // namespace

Layout OverdueLayout()
{
    // Letter paper is 12,240 twips wide; less two margins of 720 that leaves 10,800. Changing the
    // margins means changing this width too.
    constexpr int width = 10800;  // letter, margins of 720 twips
    Layout l;
    l.name = u"drCXC_Morosos"_s;
    l.title = u"Reporte de Cartera Morosa"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"ReportHeader"_s, 0));
    clientsHeader(l, width, QString());
    clientsBody(l, width, kOverdue);
    // Totals find their column by position, so inserting or reordering entries in kOverdue means
    // updating the indexes 7 here and 5 in the report footer.
    const Column &saldo = kOverdue[7];
    Section &gf = l.add(groupFooter(u"EDOCTA_ENC_Footer"_s, 420));
    gf.add(line(u"lnTotal1"_s, saldo.left, 30, width, 30));
    // The client's total uses SumScope::Auto in the group footer; the grand total below names
    // SumScope::Report. Both add the same SALDO column.
    sumAt(gf, u"gSaldo"_s, saldo, 80, u"SALDO"_s, SumScope::Auto);
    gf.add(line(u"lnTotal2"_s, saldo.left, 360, width, 360));
    AddCommonPageFooter(l, u"PIEPAGINA"_s, width);
    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 400));
    // Starts under VALOR and ends at 5550 + 3000 = 8550, short of the total at 9050.
    rf.add(label(u"lTotalGeneral"_s, {kOverdue[5].left, 80, 3000, kLine}, u"TOTAL GENERAL:"_s)).withFont(kBold);
    sumAt(rf, u"rSaldo"_s, saldo, 80, u"SALDO"_s, SumScope::Report);
    return l;
}

Layout StatementLayout()
{
    // 12,240 twips of letter paper less two margins of 500.
    constexpr int width = 11240;  // letter, margins of 500 twips
    Layout l;
    l.name = u"drCXC_EstadoCuentaDet"_s;
    l.title = u"Estado de Cuenta de Clientes"_s;
    l.margins = Margins::all(500);
    l.add(reportHeader(u"ReportHeader"_s, 0));
    clientsHeader(l, width, u"REPORTE DE ESTADOS DE CUENTA"_s);
    clientsBody(l, width, kStatement);
    // Positions in kStatement; they must follow any change in the order of that table.
    const Column &cargo = kStatement[5], &abono = kStatement[6], &saldo = kStatement[7];
    Section &gf = l.add(groupFooter(u"EDOCTA_ENC_Footer"_s, 420));
    gf.add(line(u"lnTotal1"_s, cargo.left, 30, width, 30));
    sumAt(gf, u"gCargo"_s, cargo, 80, u"CARGO"_s, SumScope::Auto);
    sumAt(gf, u"gAbono"_s, abono, 80, u"ABONO"_s, SumScope::Auto);
    // SALDO is a running balance, so adding it up would be meaningless. kavEstadoCuenta writes
    // SALDO_F on the last line of each client only, so this sum is the closing balance: lines with
    // balances 500, 700 and 400 carry SALDO_F on the third alone, giving 400.
    sumAt(gf, u"gSaldoF"_s, saldo, 80, u"SALDO_F"_s, SumScope::Auto);
    gf.add(line(u"lnTotal2"_s, cargo.left, 350, width, 350));
    gf.add(line(u"lnTotal3"_s, cargo.left, 390, width, 390));
    gf.newPageAfter = true;  // every client on a page of its own
    AddCommonPageFooter(l, u"PIEPAGINA"_s, width);

    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 1800));
    // Puts the summary of the whole run on a page apart from the last client's statement.
    rf.newPageBefore = true;
    rf.add(label(u"lResumen"_s, {0, 0, width, 300}, u"RESUMEN"_s)).withFont(kBold).size(10).center();
    constexpr int left = 3500, amount = 5600, w = 1800;
    // SALDO_I, like SALDO_F, is filled on one line per client, the opening one, so a sum over the
    // report gives the total opening balance without counting a client twice.
    const std::pair<const char16_t *, const char16_t *> lines[] = {{u"SALDO INICIAL:", u"SALDO_I"},
                                                                   {u"(+) CARGOS:", u"CARGO"},
                                                                   {u"(-) ABONOS:", u"ABONO"}};
    int top = 400;
    // Rows land at 400, 700 and 1000 and `top` leaves the loop at 1300. The column name also names
    // the controls, so SALDO_I gives lSALDO_I and rSALDO_I.
    for (const auto &[text, column] : lines) {
        rf.add(label(u"l"_s + s(column), {left, top, 2000, kLine}, s(text))).withFont(kBold);
        rf.add(field(u"r"_s + s(column), {amount, top, w, kLine}, s(column), kAmount))
            .withFont(kBold)
            .right()
            .sum(SumScope::Report);
        top += 300;
    }
    rf.add(line(u"lnResumen1"_s, amount, top + 20, amount + w, top + 20));
    rf.add(line(u"lnResumen2"_s, amount, top + 60, amount + w, top + 60));
    // The double rule sits at 1320 and 1360, so the final balance goes to 1420 and still ends
    // inside the 1,800-twip section.
    top += 120;
    rf.add(label(u"lSALDO_F"_s, {left, top, 2000, kLine}, u"SALDO FINAL:"_s)).withFont(kBold);
    rf.add(field(u"rSALDO_F"_s, {amount, top, w, kLine}, u"SALDO_F"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    return l;
}

Layout PendingCreditsLayout()
{
    constexpr int width = 11240;  // letter, margins of 500 twips
    Layout l;
    l.name = u"drCXC_PorAplicar"_s;
    l.title = u"Documentos Pendientes de Aplicar"_s;
    l.margins = Margins::all(500);
    l.add(reportHeader(u"ReportHeader"_s, 0));
    // The empty title leaves a caption for the window to set, since the wording depends on the
    // document kinds ticked.
    clientsHeader(l, width, QString());
    clientsBody(l, width, kPending);
    const Column &saldo = kPending[4];
    Section &gf = l.add(groupFooter(u"EDOCTA_ENC_Footer"_s, 420));
    // Ends at the column's right edge, 7650, because this table does not reach the page's right
    // margin.
    gf.add(line(u"lnTotal1"_s, saldo.left, 30, saldo.left + saldo.width, 30));
    sumAt(gf, u"gSaldo"_s, saldo, 80, u"SALDO"_s, SumScope::Auto);
    gf.add(line(u"lnTotal2"_s, saldo.left, 350, saldo.left + saldo.width, 350));
    gf.add(line(u"lnTotal3"_s, saldo.left, 390, saldo.left + saldo.width, 390));
    AddCommonPageFooter(l, u"PIEPAGINA"_s, width);
    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 400));
    rf.add(label(u"lTotalGeneral"_s, {kPending[3].left, 80, 1460, kLine}, u"TOTAL GENERAL:"_s)).withFont(kBold);
    sumAt(rf, u"rSaldo"_s, saldo, 80, u"SALDO"_s, SumScope::Report);
    return l;
}

Layout MovementSummaryLayout()
{
    constexpr int width = 11240;  // letter, margins of 500 twips
    // Negative amounts print in parentheses: -1250.5 appears as (1,250.50). Credits arrive
    // negative from MovementSummaryShape, so group and report totals need this format as well as
    // the detail.
    const QString signedAmount = u"#,##0.00;(#,##0.00)"_s;
    // clang-format off
    const Column cols[] = {
        {u"", u"tTransaccion", u"CXC_TRANSACCION", u"", 0, 1000, Align::Left},
        {u"", u"tDescripcion", u"DESCRIPCION", u"", 1100, 4400, Align::Left},
        {u"OPERACIONES", u"tCantidad", u"CANTIDAD", u"#,##0", 5600, 1500, Align::Right},
        {u"", u"tValor", u"VALOR", u"#,##0.00;(#,##0.00)", 7200, 2000, Align::Right},
    };
    // clang-format on
    const Column &valor = cols[3];
    Layout l;
    l.name = u"drCXC_ResumenMovimiento"_s;
    l.title = u"Resumen de Movimientos por Tipo"_s;
    l.margins = Margins::all(500);
    l.add(reportHeader(u"ReportHeader"_s, 0));

    // Built apart from clientsHeader because this report has no client range and shows an opening
    // balance above the groups.
    Section &ph = l.add(pageHeader(u"CABECERA"_s, 1900));
    ph.add(label(u"lNomCom"_s, {0, 0, width, 330}, QString())).withFont(kBold).size(12);
    ph.add(label(u"lTitulo"_s, {0, 360, width, 280}, u"RESUMEN DE MOVIMIENTOS POR TIPO"_s)).withFont(kBold).size(10);
    ph.add(label(u"lFechas"_s, {0, 680, width, kLine}, QString())).withFont(kText);
    ph.add(label(u"lMoneda"_s, {0, 940, width, kLine}, QString())).withFont(kText);
    ph.add(label(u"lResumen"_s, {0, 1220, width, kLine}, u"RESUMEN"_s)).withFont(kBold).center();
    ph.add(label(u"lInicial"_s, {cols[1].left, 1520, 4000, kLine}, QString())).withFont(kBold);
    // A label and not a field: the balance comes from ReceivableBalance, not from the report's
    // rows, and the window writes it already formatted.
    ph.add(label(u"tInicial"_s, {valor.left, 1520, valor.width, kLine}, QString())).withFont(kBold).right();
    ph.add(line(u"lnCabecera"_s, 0, 1850, width, 1850));

    Section &gh = l.add(groupHeader(u"EDOCTARES_ENC_Header"_s, 660));
    // This DESCRIPCION belongs to the parent row, the movement type; the detail's field of the
    // same name reads the transaction's description.
    gh.add(field(u"tTipo"_s, {0, 60, 5000, kLine}, u"DESCRIPCION"_s)).withFont(kBold);
    gh.add(line(u"lnTipo"_s, 0, 340, width, 340));
    // The only column heading printed. The loop over `cols` below creates detail fields alone and
    // ignores the heading texts.
    gh.add(label(u"hCantidad"_s, {cols[2].left, 390, cols[2].width, kLine}, u"OPERACIONES"_s)).withFont(kBold).right();

    Section &d = l.add(detail(u"EDOCTARES_DET_Detail"_s, kLine + 30));
    for (const Column &c : cols)
        d.add(field(s(c.name), {c.left, 15, c.width, kLine}, s(c.column), s(c.format))).withFont(kText).align = c.align;

    Section &gf = l.add(groupFooter(u"EDOCTARES_ENC_Footer"_s, 400));
    gf.add(line(u"lnTotalTipo"_s, valor.left, 30, valor.left + valor.width, 30));
    sumAt(gf, u"gValor"_s, valor, 80, u"VALOR"_s, SumScope::Auto, signedAmount);
    AddCommonPageFooter(l, u"PIEPAGINA"_s, width);

    Section &rf = l.add(reportFooter(u"TOTALES"_s, 1000));
    rf.add(label(u"lPeriodo"_s, {cols[1].left, 80, 4000, kLine}, u"SALDO DEL PERIODO"_s)).withFont(kBold);
    // Adds signed values, so it is the net movement of the period: charges of 900 and credits of
    // 300 give 600.
    sumAt(rf, u"rValor"_s, valor, 80, u"VALOR"_s, SumScope::Report, signedAmount);
    rf.add(line(u"lnTotales1"_s, valor.left, 380, valor.left + valor.width, 380));
    rf.add(line(u"lnTotales2"_s, valor.left, 420, valor.left + valor.width, 420));
    rf.add(label(u"lFinal"_s, {cols[1].left, 560, 4000, kLine}, QString())).withFont(kBold);
    // Filled from a separately read closing balance, not computed here from the opening balance
    // and the period's total.
    rf.add(label(u"tFinal"_s, {valor.left, 560, valor.width, kLine}, QString())).withFont(kBold).right();
    return l;
}

}  // namespace tv::receivables_reports
