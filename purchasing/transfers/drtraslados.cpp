#include "purchasing/transfers/drtraslados.h"

#include "core/workcontext.h"
#include "platform/format/format.h"
#include "purchasing/purchases/drcompras.h"
#include "purchasing/transfers/transfers.h"

#include <QWidget>

namespace tv::transfers {

using namespace reports;

namespace {
QString S(const char *s) { return QString::fromLatin1(s); }

constexpr int kWidth = 10800;  // printable width of a letter page with half-inch margins, twips
constexpr int kLine = 260;
const Font kText{QStringLiteral("Arial"), 9};
const Font kNarrow{QStringLiteral("Arial Narrow"), 9};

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
    l.name = S("drTra_Traslados");
    l.title = S("Traslados Entre Bodegas");
    l.margins = Margins::all(720);
    l.add(reportHeader(S("Section4"), 0));

    Section &h = l.add(pageHeader(S("Cabecera"), 2300));
    h.add(label(S("lNomCom"), {0, 0, kWidth, 360}, {})).size(14).bold().center();
    h.add(label(S("lTitulo"), {0, 400, kWidth, 300}, S("Traslados entre bodegas"))).size(11).bold().center();
    const char *rows[][4] = {{"NUMERO:", "tNumero", "FECHA:", "tFecha"},
                             {"SALE DE:", "tSaleDe", "ENTRA A:", "tEntraA"}};
    for (int i = 0; i < 2; ++i) {
        const int y = 900 + i * 320;
        h.add(label(S("h") + S(rows[i][1]).mid(1), {0, y, 1100, kLine}, S(rows[i][0]))).withFont(kText).bold();
        h.add(label(S(rows[i][1]), {1150, y, 4200, kLine}, {})).withFont(kText);
        h.add(label(S("h") + S(rows[i][3]).mid(1), {5500, y, 1100, kLine}, S(rows[i][2]))).withFont(kText).bold();
        h.add(label(S(rows[i][3]), {6650, y, 4150, kLine}, {})).withFont(kText);
    }
    h.add(line(S("lnCabecera"), 0, 2150, kWidth, 2150));
    // Adding a section moves the others: the header is found again by name.
    Section &d = l.add(detail(S("Detalle"), kLine));
    purchasing::AddLineColumns(l.section(S("Cabecera")), 1800, d, kColumns, kNarrow, kLine);
    purchasing::AddPrintedByFooter(l, kText, kWidth, kLine);

    // The last line, then who hands the goods over and who receives them.
    Section &t = l.add(reportFooter(S("Totales"), 2200));
    t.add(line(S("lnUltima"), 0, 60, kWidth, 60));
    t.add(label(S("lUltima"), {0, 120, kWidth, kLine}, S("ULTIMA LINEA"))).withFont(kText).bold().center();
    const struct {
        const char *who, *prefix;
        int left;
    } sides[] = {{"QUIEN ENTREGA:", "Entrega", 0}, {"QUIEN RECIBE:", "Recibe", 5600}};
    for (const auto &s : sides) {
        const QString p = S(s.prefix);
        t.add(label(S("l") + p, {s.left, 700, 4800, kLine}, S(s.who))).withFont(kText).bold();
        t.add(label(S("lNombre") + p, {s.left, 1200, 1000, kLine}, S("NOMBRE:"))).withFont(kText);
        t.add(line(S("lnNombre") + p, s.left + 1000, 1200 + kLine, s.left + 5000, 1200 + kLine));
        t.add(label(S("lFirma") + p, {s.left, 1750, 1000, kLine}, S("FIRMA:"))).withFont(kText);
        t.add(line(S("lnFirma") + p, s.left + 1000, 1750 + kLine, s.left + 5000, 1750 + kLine));
    }
    return l;
}

drTra_Traslados::drTra_Traslados() : DataReport(TransferLayout()) {}

void drTra_Traslados::Terminate()
{
    if (list_) list_->setEnabled(true);
}

drTra_Traslados *PrintTransfer(QWidget *list, bool disableList, qint32 numero, std::optional<RowSet> lines)
{
    const db::Database &db = core::mainDb();
    RowSet rows = lines ? std::move(*lines) : kavGetTraslados(db, {'D', {}, {}, {}, {}, {}, numero});
    const RowSet head = kavGetTraslados(db, {'B', {}, {}, {}, {}, {}, numero});
    auto *r = new drTra_Traslados;
    r->setRows(std::move(rows));
    auto caption = [&](const char *control, const QString &text) { r->Controls(S(control)).caption = text; };
    auto value = [&](const char *column) { return head.isEmpty() ? QVariant() : head.value(0, S(column)); };
    caption("lNomCom", core::ctx().CorporateName);
    caption("tNumero", value("NUMERO").toString());
    caption("tFecha", fmt::FormatValue(value("FECHA"), S("dd-MMM-yyyy")));
    caption("tSaleDe", value("SALEDENUM").toString().trimmed() + S(" - ") + value("SALEDE").toString());
    caption("tEntraA", value("ENTRAANUM").toString().trimmed() + S(" - ") + value("ENTRAA").toString());
    caption("lUsuario", core::ctx().SessionUserCode);
    r->setListWindow(list);
    if (list && disableList) list->setEnabled(false);
    r->Show();
    return r;
}

}  // namespace tv::transfers
