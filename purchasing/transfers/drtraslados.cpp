/*
 * Prints one warehouse transfer, with its head data in the page header, its lines in the detail
 * and places to sign at the end. PrintTransfer reads the head, takes the lines from the caller or
 * reads them too, and fills a drTra_Traslados whose layout comes from TransferLayout. The lines go
 * in as a row set, while the head values are written as label captions. The calling list window
 * can be disabled for the time of the preview, and Terminate enables it again.
 */
#include "purchasing/transfers/drtraslados.h"

#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/text/utf8.h"
#include "purchasing/purchases/drcompras.h"
#include "purchasing/transfers/transfers.h"

#include <QWidget>

namespace tv::transfers {

using namespace Qt::StringLiterals;

using namespace reports;

namespace {

constexpr int kWidth = 10800;  // printable width of a letter page with half-inch margins, twips
constexpr int kLine = 260;
const Font kText{QStringLiteral("Arial"), 9};
const Font kNarrow{QStringLiteral("Arial Narrow"), 9};

// The columns leave gaps of 100 between them and end at 9200 + 1600 = 10800, the full kWidth. The
// quantity is the one column with a number format.
const purchasing::LineColumn kColumns[] = {
    {"cCodigo", "Codigo", "hCodigo", "CODIGO", "", 0, 1800},
    {"cDescripcion", "Descripcion", "hDescripcion", "DESCRIPCION", "", 1900, 5600},
    {"cMedida", "Medida", "hMedida", "MEDIDA", "", 7600, 1500},
    {"cCantidad", "Cantidad", "hCantidad", "CANTIDAD", "##,##0.00", 9200, 1600},
};
}  // namespace

Layout TransferLayout()
{
    Layout l;
    l.name = u"drTra_Traslados"_s;
    l.title = u"Traslados Entre Bodegas"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"Section4"_s, 0));

    Section &h = l.add(pageHeader(u"Cabecera"_s, 2300));
    h.add(label(u"lNomCom"_s, {0, 0, kWidth, 360}, {})).size(14).bold().center();
    h.add(label(u"lTitulo"_s, {0, 400, kWidth, 300}, u"Traslados entre bodegas"_s)).size(11).bold().center();
    // Each row holds two pairs of heading and control name. The value controls are labels without
    // a data column; PrintTransfer finds them by these names, so renaming one here means changing
    // it there.
    const char *rows[][4] = {{"NUMERO:", "tNumero", "FECHA:", "tFecha"},
                             {"SALE DE:", "tSaleDe", "ENTRA A:", "tEntraA"}};
    for (int i = 0; i < 2; ++i) {
        // The two rows sit at 900 and 1220, which with a line height of 260 leaves 60 between
        // them.
        const int y = 900 + i * 320;
        h.add(label(u"h"_s + text::utf8(rows[i][1]).mid(1), {0, y, 1100, kLine}, text::utf8(rows[i][0])))
            .withFont(kText)
            .bold();
        h.add(label(text::utf8(rows[i][1]), {1150, y, 4200, kLine}, {})).withFont(kText);
        h.add(label(u"h"_s + text::utf8(rows[i][3]).mid(1), {5500, y, 1100, kLine}, text::utf8(rows[i][2])))
            .withFont(kText)
            .bold();
        h.add(label(text::utf8(rows[i][3]), {6650, y, 4150, kLine}, {})).withFont(kText);
    }
    h.add(line(u"lnCabecera"_s, 0, 2150, kWidth, 2150));
    // Adding a section moves the others: the header is found again by name.
    Section &d = l.add(detail(u"Detalle"_s, kLine));
    purchasing::AddLineColumns(l.section(u"Cabecera"_s), 1800, d, kColumns, kNarrow, kLine);
    purchasing::AddPrintedByFooter(l, kText, kWidth, kLine);

    // The last line, then who hands the goods over and who receives them.
    Section &t = l.add(reportFooter(u"Totales"_s, 2200));
    t.add(line(u"lnUltima"_s, 0, 60, kWidth, 60));
    t.add(label(u"lUltima"_s, {0, 120, kWidth, kLine}, u"ULTIMA LINEA"_s)).withFont(kText).bold().center();
    const struct {
        const char *who, *prefix;
        int left;
    } sides[] = {{"QUIEN ENTREGA:", "Entrega", 0}, {"QUIEN RECIBE:", "Recibe", 5600}};
    // The prefix keeps the control names of the two blocks apart, such as lFirmaEntrega and
    // lFirmaRecibe. The writing lines run from left + 1000 to left + 5000, so the right block ends
    // at 10600, inside kWidth, and they lie at the lower edge of their label, 1200 + 260 = 1460
    // for the name.
    for (const auto &s : sides) {
        const QString p = text::utf8(s.prefix);
        t.add(label(u"l"_s + p, {s.left, 700, 4800, kLine}, text::utf8(s.who))).withFont(kText).bold();
        t.add(label(u"lNombre"_s + p, {s.left, 1200, 1000, kLine}, u"NOMBRE:"_s)).withFont(kText);
        t.add(line(u"lnNombre"_s + p, s.left + 1000, 1200 + kLine, s.left + 5000, 1200 + kLine));
        t.add(label(u"lFirma"_s + p, {s.left, 1750, 1000, kLine}, u"FIRMA:"_s)).withFont(kText);
        t.add(line(u"lnFirma"_s + p, s.left + 1000, 1750 + kLine, s.left + 5000, 1750 + kLine));
    }
    return l;
}

drTra_Traslados::drTra_Traslados() : DataReport(TransferLayout()) {}

void drTra_Traslados::Terminate()
{
    // list_ may be null, as PrintTransfer accepts a call without a list window. The list is
    // enabled here even if PrintTransfer was told not to disable it.
    if (list_) list_->setEnabled(true);
}

// Lines passed by the caller are printed as they are, even an empty set; without them they are
// read by transfer number. The head is read in both cases. Both reads come before the report is
// created and the list disabled, so an exception from them leaves neither behind.
drTra_Traslados *PrintTransfer(QWidget *list, bool disableList, qint32 numero, std::optional<RowSet> lines)
{
    const db::Database &db = core::mainDb();
    RowSet rows = lines ? std::move(*lines) : kavGetTraslados(db, {'D', {}, {}, {}, {}, {}, numero});
    const RowSet head = kavGetTraslados(db, {'B', {}, {}, {}, {}, {}, numero});
    auto *r = new drTra_Traslados;
    r->setRows(std::move(rows));
    auto caption = [&](const char *control, const QString &text) { r->Controls(text::utf8(control)).caption = text; };
    // With no head row each value is an empty QVariant, so the report still opens, with blank
    // number and warehouses shown as a bare dash.
    auto value = [&](const char *column) { return head.isEmpty() ? QVariant() : head.value(0, text::utf8(column)); };
    caption("lNomCom", core::ctx().CorporateName);
    caption("tNumero", value("NUMERO").toString());
    caption("tFecha", fmt::FormatValue(value("FECHA"), u"dd-MMM-yyyy"_s));
    // The number is trimmed so that padding does not widen the gap before the dash: a value of "01
    // " with the name Central gives "01 - Central".
    caption("tSaleDe", value("SALEDENUM").toString().trimmed() + u" - "_s + value("SALEDE").toString());
    caption("tEntraA", value("ENTRAANUM").toString().trimmed() + u" - "_s + value("ENTRAA").toString());
    caption("lUsuario", core::ctx().SessionUserCode);
    // The list is handed over before Show, so that Terminate knows which window to enable again.
    r->setListWindow(list);
    if (list && disableList) list->setEnabled(false);
    r->Show();
    return r;
}

}  // namespace tv::transfers
