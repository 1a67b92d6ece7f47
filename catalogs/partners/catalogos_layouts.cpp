#include "catalogs/partners/catalogos_layouts.h"

#include "core/reportenv.h"
#include "core/workcontext.h"

#include <QWidget>
#include <algorithm>

namespace tv::partners {

using namespace reports;

namespace {
constexpr int kWidth = 9360;  // printable width of a letter page, twips
constexpr int kLine = 260;    // one printed line
constexpr int kGap = 150;     // between two columns
const Font kText{QStringLiteral("Arial"), 9};

/// A printed value: its label (a caption or heading), its column and its
/// pattern; in a layout of columns also its width (twips; 0 shares what the
/// others leave).
struct Item {
    const char *label;
    const char *column;
    const char *format = "";
    int width = 0;
};

struct Design {
    bool columns;  // one line per row under headings, else a block of "label value" lines
    std::vector<Item> items;
};

// clang-format off
Design designOf(int kind)
{
    switch (kind) {
    case 1: return {false, {{"Codigo:", "CODIGO"}, {"Descripción:", "DESCRIPCION"}, {"Medida:", "MEDIDA"},
                            {"Máximo en Stock:", "STOCKMAXI", "#,##0.00"}, {"Mínimo en Stock:", "STOCKMINI", "#,##0.00"},
                            {"Proveedor:", "NOMBREPROVEEDOR"}, {"Departamento:", "NOMBREDEPARTAMENTO"}}};
    case 2: return {true, {{"CODIGO", "CODIGO", "", 1500}, {"DESCRIPCION", "NOMBRE"}}};
    case 3: return {false, {{"Codigo:", "CODIGO"}, {"Nombre:", "NOMBRE"}, {"Razón Social:", "RAZON"},
                            {"Direccion:", "DIRECCION"}, {"Teléfono:", "TELEFONO"}, {"Fax:", "FAX"},
                            {"No de Nit:", "NIT"}, {"E-MAIL:", "MAIL"}}};
    case 4: return {true, {{"Codigo:", "Codigo", "", 900}, {"Descripcion", "Nombre"}, {"Iniciales:", "Iniciales", "", 1000},
                           {"(0)Cargo (1)Abono", "Tipo", "", 1850}, {"(0)Costo (1)Venta", "Precio", "", 1850}}};
    case 5: return {false, {{"Codigo:", "CODIGO"}, {"Nombre:", "NOMBRE"}, {"Razón Social:", "RAZON"},
                            {"Direccion:", "DIRECCION"}, {"Teléfono:", "TELEFONO"}, {"Fax:", "FAX"},
                            {"No de Nit:", "NIT"}, {"E-MAIL:", "MAIL"}, {"Vendedor:", "NomVen"},
                            {"Límite de Credito:", "LIMITE", "Q#,##0.00"}, {"Días de Crédito:", "DIAS", "#,##0"}}};
    default: return {false, {{"Codigo:", "CODIGO"}, {"Nombre:", "NOMBRE"}, {"Dirección:", "DIRECCION"},
                             {"Teléfono:", "TELEFONO"}, {"Celular:", "CELULAR"}, {"Beeper:", "BEEPER"},
                             {"E-MAIL:", "MAIL"}}};
    }
}
// clang-format on

QString u8(const char *s) { return QString::fromUtf8(s); }
}  // namespace

Layout CatalogLayout(const CatalogKind &kind)
{
    const Design design = designOf(kind.kind);
    Layout l;
    l.name = u8(kind.layout);
    l.title = u8(kind.title);

    Section &rh = l.add(reportHeader(QStringLiteral("ReportHeader"), 1200));
    rh.add(label(QStringLiteral("lEmpresa"), {0, 0, kWidth, 360}, core::ctx().CorporateName)).size(14).bold().center();
    rh.add(label(QStringLiteral("lCatalogo"), {0, 420, kWidth, 320}, u8(kind.heading))).size(12).bold().center();
    rh.add(label(QStringLiteral("lFecha"), {0, 840, 2000, kLine}, QStringLiteral("Fecha del Catálogo"))).withFont(kText);
    rh.add(label(QStringLiteral("lHoy"), {2100, 840, 2000, kLine}, QStringLiteral("%d"))).withFont(kText);

    const int n = int(design.items.size());
    // Sections are filled first and added last: adding moves the ones before.
    Section ph = pageHeader(QStringLiteral("PageHeader"), 2 * kLine);
    Section d = detail(u8(kind.command) + QStringLiteral("_Detail"), design.columns ? kLine : (n + 1) * kLine);
    int fixed = 0, shared = 0;
    for (const Item &it : design.items) {
        if (it.width) fixed += it.width;
        else ++shared;
    }
    int x = 0;
    for (int i = 0; i < n; ++i) {
        const Item &it = design.items[size_t(i)];
        const QString column = u8(it.column);
        if (design.columns) {
            // Headings over the columns, one row per line; a text longer than
            // its column goes on over more lines and the row grows with it.
            const int w = it.width ? it.width : (kWidth - fixed) / std::max(1, shared);
            ph.add(label(QStringLiteral("h") + column, {x, 0, w - kGap, kLine}, u8(it.label))).withFont(kText).bold();
            d.add(field(column, {x, 0, w - kGap, kLine}, column, u8(it.format))).withFont(kText).grow();
            x += w;
        } else {
            // One "label value" line per column, a blank line between rows; a
            // value longer than the line is cut at the margin.
            d.add(label(QStringLiteral("l") + column, {0, i * kLine, 2200, kLine}, u8(it.label))).withFont(kText).bold();
            d.add(field(column, {2300, i * kLine, kWidth - 2300, kLine}, column, u8(it.format))).withFont(kText);
        }
    }
    if (design.columns) {
        ph.add(line(QStringLiteral("lnEncabezado"), 0, kLine + 60, kWidth, kLine + 60));
        l.add(std::move(ph));
    }
    l.add(std::move(d));

    Section &pf = l.add(pageFooter(QStringLiteral("PageFooter"), 400));
    pf.add(label(QStringLiteral("lPagina"), {kWidth - 2600, 100, 1200, kLine}, QStringLiteral("Pagina #")))
        .withFont(kText);
    pf.add(label(QStringLiteral("lPaginas"), {kWidth - 1300, 100, 1300, kLine}, QStringLiteral("%p - %P")))
        .withFont(kText);
    l.add(reportFooter(QStringLiteral("ReportFooter"), 0));
    return l;
}

drCatalogo::drCatalogo(const CatalogKind &kind, QWidget *opener)
    : DataReport(CatalogLayout(kind)), frmCatalogos(opener), command_(u8(kind.command))
{
    core::BindToCommand(*this, command_);
    // The layout's initialise event: the window waits while the preview is open.
    if (frmCatalogos) frmCatalogos->setEnabled(false);
}

void drCatalogo::Terminate()
{
    if (frmCatalogos) frmCatalogos->setEnabled(true);
    core::DEMain().close(command_);
}

drCatalogo *ShowCatalogReport(const CatalogKind &kind, const CatalogStatement &statement, QWidget *opener)
{
    const QString command = u8(kind.command);
    SqlText text(statement.sql);
    for (const QVariant &v : statement.values) text.bind(QString(), v);
    core::DataEnvironment &env = core::DEMain();
    env.setQuery(command, text);
    env.run(command);
    auto *report = new drCatalogo(kind, opener);
    report->Show();
    return report;
}

}  // namespace tv::partners
