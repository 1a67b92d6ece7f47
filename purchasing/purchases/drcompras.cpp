#include "purchasing/purchases/drcompras.h"

#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "purchasing/purchases/purchases.h"

namespace tv::purchasing {

using namespace reports;

namespace {
QString S(const char *s) { return QString::fromLatin1(s); }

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

void AddLineColumns(Section &header, int headingTop, Section &detail, std::span<const LineColumn> columns,
                    const Font &font, int lineHeight)
{
    for (const LineColumn &c : columns) {
        Control &t = header.add(label(S(c.headingControl), {c.left, headingTop, c.width, lineHeight}, S(c.heading)));
        Control &f = detail.add(field(S(c.control), {c.left, 0, c.width, lineHeight}, S(c.column), S(c.format)));
        t.withFont(font).bold();
        f.withFont(font);
        if (c.format[0]) {
            t.right();
            f.right();
        }
    }
}

void AddPrintedByFooter(Layout &l, const Font &font, int width, int lineHeight)
{
    Section &pf = l.add(pageFooter(S("PiePagina"), 400));
    pf.add(label(S("lFecha"), {0, 100, 1400, lineHeight}, S("%d"))).withFont(font);
    pf.add(label(S("lHora"), {1450, 100, 1400, lineHeight}, S("%T"))).withFont(font);
    pf.add(label(S("lUsuario"), {2900, 100, 2000, lineHeight}, {})).withFont(font);
    pf.add(label(S("lPagina"), {width - 3000, 100, 3000, lineHeight}, S("PAGINA %p DE %P"))).withFont(font).right();
}

Layout PurchaseLayout()
{
    Layout l;
    l.name = S("drCompras_Enc");
    l.title = S("Compras");
    l.margins = Margins::all(720);
    l.add(reportHeader(S("Section4"), 0));

    Section &h = l.add(pageHeader(S("Cabecera"), 3100));
    h.add(label(S("lNomCom"), {0, 0, kWidth, 360}, S("NOMBRE DE LA EMPRESA"))).size(14).bold().center();
    h.add(label(S("lTitulo"), {0, 400, kWidth, 300}, {})).size(11).bold().center();
    h.add(label(S("lTitulo2"), {0, 720, kWidth, kLine}, {})).withFont(kText).center();
    // Four rows of "heading value   heading value".
    const char *rows[][4] = {{"PROVEEDOR", "lProveedor", "TIPO", "lTipo"},
                             {"FACTURA", "lFactura", "FECHA", "lFechaFactura"},
                             {"ORDEN C.", "lOrden", "FECHA", "lFechaOrden"},
                             {"MONEDA", "lMoneda", "TASA", "lTasa"}};
    for (int i = 0; i < 4; ++i) {
        const int y = 1100 + i * 300;
        const QString left = S(rows[i][1]), right = S(rows[i][3]);
        h.add(label(S("h") + left.mid(1), {0, y, 1400, kLine}, S(rows[i][0]))).withFont(kText).bold();
        h.add(label(left, {1450, y, 5000, kLine}, {})).withFont(kText);
        h.add(label(S("h") + right.mid(1), {6600, y, 1000, kLine}, S(rows[i][2]))).withFont(kText).bold();
        h.add(label(right, {7650, y, 3150, kLine}, {})).withFont(kText);
    }
    h.add(line(S("lnCabecera"), 0, 2330, kWidth, 2330));
    h.add(label(S("lDetalle"), {0, 2420, 4000, kLine}, S("DETALLE DE COMRA...:"))).withFont(kText).bold();
    h.add(line(S("lnColumnas"), 0, 3030, kWidth, 3030));
    // Adding a section moves the others: the header is found again by name.
    Section &d = l.add(detail(S("Detalle"), kLine));
    AddLineColumns(l.section(S("Cabecera")), 2740, d, kColumns, kText, kLine);
    AddPrintedByFooter(l, kText, kWidth, kLine);

    Section &t = l.add(reportFooter(S("Totales"), 500));
    t.add(line(S("lnTotales"), 7300, 40, kWidth, 40));
    t.add(label(S("lTotales"), {5950, 120, 1300, kLine}, S("TOTALES:"))).withFont(kText).bold();
    t.add(field(S("fTotalM"), {7300, 120, 1300, kLine}, S("TOTAL"), S("#,##0.00"))).withFont(kText).bold().right().sum();
    t.add(field(S("fTotalL"), {9700, 120, 1100, kLine}, S("TOTALL"), S("#,##0.00"))).withFont(kText).bold().right().sum();
    return l;
}

drCompras_Enc::drCompras_Enc() : DataReport(PurchaseLayout()) {}

drCompras_Enc *ShowPurchasePrint(QWidget *parent, int numero, const QString &currencyCode)
{
    const db::Database &db = core::mainDb();
    const RowSet head = numero > 0 ? kavImprimeCompraEnc(db, numero) : RowSet();
    if (head.isEmpty()) {
        ui::Inform(parent, S("NO HAY COMPRA GRABADA PARA IMPRIMIR"));
        return nullptr;
    }
    RowSet lines = kavImprimeCompraDet(db, numero);
    auto *r = new drCompras_Enc;
    r->setRows(std::move(lines));
    auto caption = [&](const char *control, const QString &text) { r->Controls(S(control)).caption = text; };
    auto value = [&](const char *column) { return head.value(0, S(column)); };
    auto date = [&](const char *column) { return fmt::FormatValue(value(column), S("dd-MMM-yyyy")); };
    QDate fecha;
    QTime hora;
    fmt::DateFromVariant(value("FECHA"), fecha, hora);
    caption("lNomCom", core::ctx().CorporateName);
    caption("lTitulo", S("COMPRA No.: ") + QString::number(numero));
    caption("lTitulo2", S("DE FECHA: ") + core::LongDateText(fecha));
    caption("lProveedor", value("PROVEEDOR").toString().trimmed() + S(" ") + value("NOMBRE").toString());
    caption("lTipo", value("TIPO").toString());
    caption("lFactura", value("FACTURA").toString());
    caption("lFechaFactura", date("FECHA_FACTURA"));
    caption("lOrden", value("ORDEN").toString());
    caption("lFechaOrden", date("FECHA_ORDEN"));
    caption("lMoneda", value("MONEDA").toString());
    caption("lTasa", core::FormatAmount(Money::fromVariant(value("TASA")), S("##,##0.00000")));
    caption("lTotalM", S("TOTAL ") + currencyCode + S("."));
    caption("lTotalL", S("TOTAL ") + core::ctx().CostCurrency.trimmed() + S("."));
    caption("lUsuario", core::ctx().SessionUserCode);
    r->Show();
    return r;
}

}  // namespace tv::purchasing
