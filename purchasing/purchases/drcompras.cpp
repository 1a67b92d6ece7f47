/*
 * Describes the printed purchase as a layout and fills it with one purchase's data. PurchaseLayout
 * leaves the changing captions empty; ShowPurchasePrint reads the header row and the lines, gives
 * the lines to the report as its rows and writes the header values into the captions by control
 * name. A control renamed in the layout must therefore be renamed there too. Column headings,
 * detail fields and totals line up because they share the same left edges and widths.
 */
#include "purchasing/purchases/drcompras.h"

#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/text/utf8.h"
#include "platform/ui/messages.h"
#include "purchasing/purchases/purchases.h"

namespace tv::purchasing {

using namespace Qt::StringLiterals;

using namespace reports;

namespace {

// The paper is 8.5 inches wide, 12240 twips at 1440 to the inch; two margins of 720 leave 10800.
constexpr int kWidth = 10800;  // printable width of a letter page with half-inch margins, twips
constexpr int kLine = 260;
const Font kText{QStringLiteral("Arial"), 8};

// The detail columns, left to right: control, heading, column, format.
// clang-format off
const LineColumn kColumns[] = {
    {"tCodigo", "", "hCodigo", "CODIGO", "", 0, 1400},
    {"tProducto", "PRODUCTO", "hProducto", "DESCRIPCION", "", 1450, 3300},
    {"tCantidad", "CANTIDAD", "hCantidad", "CANTIDAD", "#,##0.00;(#,##0.00)", 4800, 1100},
    {"tPrecio", "PRECIO", "hPrecio", "PRECIO", "#,##0.00000;(#,##0.00000)", 5950, 1300},
    {"tTotalM", "TOTAL", "lTotalM", "TOTAL", "#,##0.00;(#,##0.00)", 7300, 1300},
    {"tTasa", "TASA", "hTasa", "TASA", "#,##0.00000;(#,##0.00000)", 8650, 1000},
    {"tTotalL", "TOTAL", "lTotalL", "TOTALL", "#,##0.00;(#,##0.00)", 9700, 1100},
};
// clang-format on
}  // namespace

// Each column gives one heading and one field with the same left edge and width, so they stay
// aligned. The two sections must already be in the layout, and the references to them must still
// be valid.
void AddLineColumns(Section &header, int headingTop, Section &detail, std::span<const LineColumn> columns,
                    const Font &font, int lineHeight)
{
    for (const LineColumn &c : columns) {
        Control &t = header.add(
            label(text::utf8(c.headingControl), {c.left, headingTop, c.width, lineHeight}, text::utf8(c.heading)));
        Control &f = detail.add(
            field(text::utf8(c.control), {c.left, 0, c.width, lineHeight}, text::utf8(c.column), text::utf8(c.format)));
        t.withFont(font).bold();
        f.withFont(font);
        // An empty format marks a text column such as the code or the description, which keeps the
        // default alignment. The format must be a string, not null, as its first character is
        // read.
        if (c.format[0]) {
            t.right();
            f.right();
        }
    }
}

void AddPrintedByFooter(Layout &l, const Font &font, int width, int lineHeight)
{
    Section &pf = l.add(pageFooter(u"PiePagina"_s, 400));
    pf.add(label(u"lFecha"_s, {0, 100, 1400, lineHeight}, u"%d"_s)).withFont(font);
    pf.add(label(u"lHora"_s, {1450, 100, 1400, lineHeight}, u"%T"_s)).withFont(font);
    pf.add(label(u"lUsuario"_s, {2900, 100, 2000, lineHeight}, {})).withFont(font);
    // The label is 3000 wide and starts 3000 before the right margin, so its right-aligned text
    // ends at the margin: from 7800 to 10800 for the purchase.
    pf.add(label(u"lPagina"_s, {width - 3000, 100, 3000, lineHeight}, u"PAGINA %p DE %P"_s)).withFont(font).right();
}

// Positions count in twips from the top of each section. The heading is 3100 high and its lowest
// element is the rule at 3030, so anything added below needs a taller section.
Layout PurchaseLayout()
{
    Layout l;
    l.name = u"drCompras_Enc"_s;
    l.title = u"Compras"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"Section4"_s, 0));

    Section &h = l.add(pageHeader(u"Cabecera"_s, 3100));
    h.add(label(u"lNomCom"_s, {0, 0, kWidth, 360}, u"NOMBRE DE LA EMPRESA"_s)).size(14).bold().center();
    h.add(label(u"lTitulo"_s, {0, 400, kWidth, 300}, {})).size(11).bold().center();
    h.add(label(u"lTitulo2"_s, {0, 720, kWidth, kLine}, {})).withFont(kText).center();
    // Four rows of "heading value   heading value".
    const char *rows[][4] = {{"PROVEEDOR", "lProveedor", "TIPO", "lTipo"},
                             {"FACTURA", "lFactura", "FECHA", "lFechaFactura"},
                             {"ORDEN C.", "lOrden", "FECHA", "lFechaOrden"},
                             {"MONEDA", "lMoneda", "TASA", "lTasa"}};
    // The rows start at 1100, 1400, 1700 and 2000; the last ends at 2260, just above the rule at
    // 2330.
    for (int i = 0; i < 4; ++i) {
        const int y = 1100 + i * 300;
        const QString left = text::utf8(rows[i][1]), right = text::utf8(rows[i][3]);
        // The heading's name comes from the value's name with the first letter replaced:
        // lProveedor gives hProveedor. Names in the table need that one-letter prefix.
        h.add(label(u"h"_s + left.mid(1), {0, y, 1400, kLine}, text::utf8(rows[i][0]))).withFont(kText).bold();
        h.add(label(left, {1450, y, 5000, kLine}, {})).withFont(kText);
        h.add(label(u"h"_s + right.mid(1), {6600, y, 1000, kLine}, text::utf8(rows[i][2]))).withFont(kText).bold();
        h.add(label(right, {7650, y, 3150, kLine}, {})).withFont(kText);
    }
    h.add(line(u"lnCabecera"_s, 0, 2330, kWidth, 2330));
    h.add(label(u"lDetalle"_s, {0, 2420, 4000, kLine}, u"DETALLE DE COMRA...:"_s)).withFont(kText).bold();
    h.add(line(u"lnColumnas"_s, 0, 3030, kWidth, 3030));
    // Adding a section moves the others: the header is found again by name.
    Section &d = l.add(detail(u"Detalle"_s, kLine));
    // The headings start at 2740 and end at 3000, above the rule. The detail reference is used
    // before the footer adds another section.
    AddLineColumns(l.section(u"Cabecera"_s), 2740, d, kColumns, kText, kLine);
    AddPrintedByFooter(l, kText, kWidth, kLine);

    Section &t = l.add(reportFooter(u"Totales"_s, 500));
    t.add(line(u"lnTotales"_s, 7300, 40, kWidth, 40));
    t.add(label(u"lTotales"_s, {5950, 120, 1300, kLine}, u"TOTALES:"_s)).withFont(kText).bold();
    // Both totals sum the same columns the detail prints and stand directly under them.
    t.add(field(u"fTotalM"_s, {7300, 120, 1300, kLine}, u"TOTAL"_s, u"#,##0.00"_s)).withFont(kText).bold().right().sum();
    t.add(field(u"fTotalL"_s, {9700, 120, 1100, kLine}, u"TOTALL"_s, u"#,##0.00"_s)).withFont(kText).bold().right().sum();
    return l;
}

drCompras_Enc::drCompras_Enc() : DataReport(PurchaseLayout()) {}

drCompras_Enc *ShowPurchasePrint(QWidget *parent, int numero, const QString &currencyCode)
{
    const db::Database &db = core::mainDb();
    // A number of 0 means nothing has been saved yet. No query is run, and the empty set leads to
    // the same message as a number that is not found.
    const RowSet head = numero > 0 ? kavImprimeCompraEnc(db, numero) : RowSet();
    if (head.isEmpty()) {
        ui::Inform(parent, u"NO HAY COMPRA GRABADA PARA IMPRIMIR"_s);
        return nullptr;
    }
    // Both reads come before the report is created, so a database error thrown by either leaves no
    // report object behind.
    RowSet lines = kavImprimeCompraDet(db, numero);
    auto *r = new drCompras_Enc;
    r->setRows(std::move(lines));
    auto caption = [&](const char *control, const QString &text) { r->Controls(text::utf8(control)).caption = text; };
    // Reading row 0 is valid because an empty header has already returned.
    auto value = [&](const char *column) { return head.value(0, text::utf8(column)); };
    auto date = [&](const char *column) { return fmt::FormatValue(value(column), u"dd-MMM-yyyy"_s); };
    QDate fecha;
    QTime hora;
    // The call splits the stored moment into date and time; only the date is printed.
    fmt::DateFromVariant(value("FECHA"), fecha, hora);
    caption("lNomCom", core::ctx().CorporateName);
    caption("lTitulo", u"COMPRA No.: "_s + QString::number(numero));
    caption("lTitulo2", u"DE FECHA: "_s + core::LongDateText(fecha));
    caption("lProveedor", value("PROVEEDOR").toString().trimmed() + u" "_s + value("NOMBRE").toString());
    caption("lTipo", value("TIPO").toString());
    caption("lFactura", value("FACTURA").toString());
    caption("lFechaFactura", date("FECHA_FACTURA"));
    caption("lOrden", value("ORDEN").toString());
    caption("lFechaOrden", date("FECHA_ORDEN"));
    caption("lMoneda", value("MONEDA").toString());
    caption("lTasa", core::FormatAmount(Money::fromVariant(value("TASA")), u"##,##0.00000"_s));
    // These replace the plain "TOTAL" column headings, for example with "TOTAL EUR." and "TOTAL
    // USD.".
    caption("lTotalM", u"TOTAL "_s + currencyCode + u"."_s);
    caption("lTotalL", u"TOTAL "_s + core::ctx().CostCurrency.trimmed() + u"."_s);
    caption("lUsuario", core::ctx().SessionUserCode);
    r->Show();
    return r;
}

}  // namespace tv::purchasing
