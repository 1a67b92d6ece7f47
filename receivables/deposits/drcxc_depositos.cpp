/*
 * Lays out the printed deposit slip and fills it from the database. DepositSlipLayout describes
 * the bands: a page header with the slip's data, one detail line per attached payment, and closing
 * totals where the sums of the lines stand above the amounts entered for the bank slip.
 * PrintDepositSlip reads header and lines, stops with a message if either is empty, and writes the
 * header values into the labels by control name, so the names used in both functions must agree. A
 * definitive print marks the slip before the preview appears.
 */
#include "receivables/deposits/drcxc_depositos.h"

#include "core/format.h"
#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/text/utf8.h"
#include "platform/ui/messages.h"
#include "receivables/deposits/procedures.h"
#include "receivables/deposits/slips.h"

#include <memory>

namespace tv::deposits {

using namespace Qt::StringLiterals;

using namespace reports;

namespace {

constexpr int kWidth = 10800;  // printable width of a letter page with half-inch margins, twips
// Height of one text row in twips, used alike for header rows, detail lines and totals.
constexpr int kLine = 260;
const Font kText{QStringLiteral("Arial Narrow"), 9};

// One payment column. The layout reads the table twice, for the heading in the page header and for
// the field in the detail band, so that both keep the same position.
struct Column {
    const char *control;
    const char *heading;
    // A column name in the result of kavGetDepositosD; TRANSACCION is the alias given there, not
    // the name in the table.
    const char *column;
    const char *format;
    // In twips. Neighbouring columns are 50 apart, and the last one ends at 9300 + 1500 = 10800,
    // exactly kWidth; widening one means taking the space from another.
    int left, width;
    Align align;
};
// clang-format off
const Column kColumns[] = {
    {"cTransaccion", "TRANSACCION", "TRANSACCION", "", 0, 1500, Align::Left},
    {"cNumero", "NUMERO", "CXC_NUMERO", "", 1550, 1200, Align::Left},
    {"cFecha", "FECHA", "FECHA", "dd-mmm-yy", 2800, 1100, Align::Center},
    {"cCliente", "CLIENTE", "CLIENTE", "", 3950, 2200, Align::Left},
    {"cEfectivo", "EFECTIVO", "EFECTIVO", "#,##0.00", 6200, 1500, Align::Right},
    {"cCheques", "CHEQUES", "CHEQUES", "#,##0.00", 7750, 1500, Align::Right},
    {"cTotal", "TOTAL", "TOTAL", "#,##0.00", 9300, 1500, Align::Right},
};
// clang-format on
}  // namespace

// Labels made here with empty text are blank until PrintDepositSlip sets their captions.
Layout DepositSlipLayout()
{
    Layout l;
    l.name = u"drCXC_Depositos"_s;
    l.title = u"Integracion de Depositos  Bancarios"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"Section4"_s, 0));

    Section &h = l.add(pageHeader(u"Cabecera"_s, 3300));
    h.add(label(u"lNomCorp"_s, {0, 0, kWidth, 360}, {})).withFont(kText).size(14).bold().center();
    h.add(label(u"lTitulo"_s, {0, 400, kWidth, 300}, u"INTEGRACION DE DEPOSITOS BANCARIOS"_s))
        .withFont(kText)
        .size(11)
        .bold()
        .center();
    h.add(label(u"tTipo"_s, {0, 720, kWidth, 300}, {})).withFont(kText).size(11).bold().center();
    const char *rows[][2] = {{"NUMERO (INTERNO):", "tNumero"}, {"BANCO:", "tBanco"}, {"CUENTA:", "tCuenta"},
                             {"BOLETA:", "tBoleta"},           {"FECHA:", "tFecha"}, {"MONEDA:", "tMoneda"}};
    for (int i = 0; i < 6; ++i) {
        // The sixth row starts at 1100 + 5 * 260 = 2400 and ends at 2660, just above the column
        // headings at 2800. A seventh would end at 2920 and run into them.
        const int y = 1100 + i * kLine;
        const QString value = text::utf8(rows[i][1]);
        h.add(label(u"h"_s + value.mid(1), {0, y, 2400, kLine}, text::utf8(rows[i][0]))).withFont(kText).bold().right();
        h.add(label(value, {2500, y, 8300, kLine}, {})).withFont(kText);
    }
    for (const Column &c : kColumns) {
        Control &t =
            h.add(label(u"h"_s + text::utf8(c.control).mid(1), {c.left, 2800, c.width, kLine}, text::utf8(c.heading)));
        t.withFont(kText).bold();
        // Headings of amounts follow their column to the right; the others stand on the left, also
        // above the centred dates.
        t.align = c.align == Align::Right ? Align::Right : Align::Left;
    }
    h.add(line(u"lnColumnas"_s, 0, 3150, kWidth, 3150));

    Section &d = l.add(detail(u"Detalle"_s, kLine));
    for (const Column &c : kColumns) {
        Control &f = d.add(
            field(text::utf8(c.control), {c.left, 0, c.width, kLine}, text::utf8(c.column), text::utf8(c.format)));
        f.withFont(kText);
        f.align = c.align;
    }

    Section &pf = l.add(pageFooter(u"PiePagina"_s, 700));
    pf.add(label(u"lFecha"_s, {1000, 60, 1400, kLine}, u"%d"_s)).withFont(kText);
    pf.add(label(u"lHora"_s, {2450, 60, 1400, kLine}, u"%T"_s)).withFont(kText);
    pf.add(label(u"lUsuario"_s, {3900, 60, 2000, kLine}, {})).withFont(kText);
    pf.add(line(u"lnPie"_s, 0, 360, kWidth, 360));
    pf.add(label(u"lPagina"_s, {7800, 400, 3000, kLine}, u"PAGINA %p DE %P"_s)).withFont(kText).right();

    Section &t = l.add(reportFooter(u"Totales"_s, 700));
    t.add(line(u"lnTotales"_s, 6200, 40, kWidth, 40));
    t.add(label(u"lSistema"_s, {1500, 100, 4600, kLine}, u"TOTAL REPORTADO EN SISTEMA:"_s))
        .withFont(kText)
        .bold()
        .right();
    t.add(label(u"lBoleta"_s, {1500, 100 + kLine, 4600, kLine}, u"TOTAL INGRESADO EN BOLETA:"_s))
        .withFont(kText)
        .bold()
        .right();
    const char *sums[][3] = {{"fEfectivo", "tEfectivo", "EFECTIVO"},
                             {"fCheques", "tCheques", "CHEQUES"},
                             {"fTotal", "tTotal", "TOTAL"}};
    for (int i = 0; i < 3; ++i) {
        // Gives 6200, 7750 and 9300, the left edges of EFECTIVO, CHEQUES and TOTAL in kColumns.
        // Moving one of those columns needs the same move here, or the totals no longer stand
        // under their amounts.
        const int left = 6200 + i * 1550;
        t.add(field(text::utf8(sums[i][0]), {left, 100, 1500, kLine}, text::utf8(sums[i][2]), u"#,##0.00"_s))
            .withFont(kText)
            .right()
            .sum();
        // The second row is plain labels, filled from the slip's EFEBCO, CHEBCO and TOTALBCO. It
        // can differ from the sums above it, and the report shows both without comparing them.
        t.add(label(text::utf8(sums[i][1]), {left, 100 + kLine, 1500, kLine}, {})).withFont(kText).right();
    }
    t.add(line(u"lnFin"_s, 0, 660, kWidth, 660));
    return l;
}

drCXC_Depositos::drCXC_Depositos() : DataReport(DepositSlipLayout()) {}

drCXC_Depositos *PrintDepositSlip(QWidget *parent, int numero, bool definitive)
{
    const db::Database &db = core::mainDb();
    const RowSet head = kavGetDepositosG(db, numero);
    RowSet lines = kavGetDepositosD(db, numero);
    // Checked before the layout is made and before the slip is marked, so a slip without lines
    // stays as it was even when a definitive print was asked for.
    if (head.isEmpty() || lines.isEmpty()) {
        ui::MsgBox(parent, u"NO HAY INFORMACION PARA EFECTUAR REPORTE"_s, ui::Buttons::Ok, ui::Icon::None, u"ERROR"_s);
        return nullptr;
    }
    auto value = [&](const char *column) { return head.value(0, text::utf8(column)); };
    auto text = [&](const char *column) { return value(column).toString().trimmed(); };
    auto amount = [&](const char *column) { return core::FormatAmount(Money::fromVariant(value(column)).rounded(4)); };
    // Owned here until it shows: a failure on the way leaves nothing behind.
    auto r = std::make_unique<drCXC_Depositos>();
    auto caption = [&](const char *control, const QString &t) { r->Controls(text::utf8(control)).caption = t; };
    // Hands the rows over to the layout; the local set must not be read after this.
    r->setRows(std::move(lines));
    caption("lNomCorp", core::ctx().CorporateName);
    caption("tNumero", text("NUMERO"));
    // The name comes from an outer join, so for a bank code not found in BANCOS the caption ends
    // after the dash: code "05" gives "05 - ".
    caption("tBanco", text("BANCO") + u" - "_s + text("NOMBAN"));
    caption("tCuenta", text("CUENTA"));
    caption("tBoleta", value("BOLETA").toString());
    caption("tFecha", fmt::FormatValue(value("FECHA"), u"dd-MMM-yyyy"_s));
    caption("tMoneda", text("MONEDA"));
    // Comes after the slip has been read and the rows are set, and before Show. If marking throws,
    // the unique_ptr frees the layout and no preview claims a definitive print that was not
    // recorded.
    if (definitive) MarkSlipPrinted(db, numero);
    caption("tTipo", definitive ? u"IMPRESION DEFINITIVA"_s : u"PRE IMPRESION"_s);
    caption("tEfectivo", amount("EFEBCO"));
    caption("tCheques", amount("CHEBCO"));
    caption("tTotal", amount("TOTALBCO"));
    caption("lUsuario", core::ctx().SessionUserCode);
    r->Show();
    // Gives up ownership only after Show has returned; the caller receives a plain pointer.
    return r.release();
}

}  // namespace tv::deposits
