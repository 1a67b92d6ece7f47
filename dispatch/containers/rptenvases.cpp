/*
 * Reports the voucher lines with containers still out, for one client or one container. The window
 * picks the filter, ContainersOut runs the query, and an empty result ends in a message with no
 * report opened. Otherwise a report is built on the fixed layout, and its title, and for a
 * container two of its columns, are changed by control name before the rows are handed over. The
 * window stays disabled while the report is open, and the report's Terminate enables it again.
 */
#include "dispatch/containers/rptenvases.h"

#include "core/dberrorbox.h"
#include "core/reportwindow.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace tv::containers {

using namespace reports;

namespace {
// Height shared by the text controls and the detail band, so detail rows follow one another
// without a gap.
constexpr int kLine = 260;
// Equals the right edge of the last column, 9950 + 850 = 10800. The centred titles, the right-hand
// labels and the rules depend on it, so it must change along with kColumns.
constexpr int kWidth = 10800;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};

// One report column, from which the heading label and the detail field are both made, so the two
// stay aligned. Columns leave a gap of 50: the first ends at 700 and the second starts at 750. The
// control names are also used by PrintContainerConsignmentReport, and the positions in the array
// by the totals, so neither can be changed here alone.
struct Column {
    const char *title;
    const char *heading;  // the heading's control
    const char *field;
    const char *column;
    const char *format;
    int left, width;
};
// clang-format off
const Column kColumns[] = {
    {"Numero", "hNumero", "tNumero", "NUMERO", "", 0, 700},
    {"Emision", "hEmision", "tEmision", "FECHA_ENTREGA", "dd-MMM-yyyy", 750, 1050},
    {"Devolucion", "hDevolucion", "tDevolucion", "FECHA_DEVOLUCION", "dd-MMM-yyyy", 1850, 1050},
    {"Factura", "hFactura", "tFactura", "FACTURA", "", 2950, 1100},
    {"Codigo", "lCodigo", "tCodigo", "CODIGO", "", 4100, 1000},
    {"Descripcion", "lNombre", "tNombre", "DESCRIPCION", "", 5150, 1750},
    {"Entregados", "hE", "tE", "CANTIDAD", "#,##0", 6950, 950},
    {"Devueltos", "hD", "tD", "DEVUELTOS", "#,##0", 7950, 950},
    {"Pendientes", "hP", "tP", "PENDIENTES", "#,##0", 8950, 950},
    {"Saldo", "hSaldo", "tSaldo", "SALDO", "#,##0.00;(#,##0.00)", 9950, 850},
};
// clang-format on
}  // namespace

// Builds the layout with the wording for a client; the report by container differs only in what
// the window changes afterwards. The texts of lNomCom and lTitulo are placeholders that the window
// replaces before showing the report.
Layout ContainersOutLayout()
{
    Layout l;
    l.name = u"drDes_RptEnvases01"_s;
    l.title = u"Reporte de Envases en Consignacion"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"Section4"_s, 0));

    Section &h = l.add(pageHeader(u"Cabecera"_s, 1300));
    h.add(label(u"lNomCom"_s, {0, 0, kWidth, 360}, u"lNomCom"_s)).size(12).bold().center();
    h.add(label(u"lTitulo"_s, {0, 400, kWidth, 300}, u"lTitulo"_s)).size(10).bold().center();
    h.add(label(u"lFecha"_s, {0, 720, 3000, kLine}, u"%d"_s)).withFont(kText);
    h.add(label(u"lHora"_s, {kWidth - 3000, 720, 3000, kLine}, u"%T"_s)).withFont(kText).right();
    for (const Column &c : kColumns) {
        Control &t =
            h.add(label(QString::fromLatin1(c.heading), {c.left, 1000, c.width, kLine}, QString::fromLatin1(c.title)));
        t.withFont(kBold);
        // A format starting with '#' marks a numeric column, whose heading goes to the right above
        // its figures. Dates start with 'd', and text columns have an empty format.
        if (c.format[0] == '#') t.right();
    }
    h.add(line(u"lnCabecera"_s, 0, 1280, kWidth, 1280));

    Section &d = l.add(detail(u"DETALLE"_s, kLine));
    for (const Column &c : kColumns) {
        Control &f = d.add(field(QString::fromLatin1(c.field), {c.left, 0, c.width, kLine},
                                 QString::fromLatin1(c.column), QString::fromLatin1(c.format)));
        f.withFont(kText);
        // The voucher number has no format and so fails the '#' test; it is named here to be set
        // to the right as well.
        if (c.format[0] == '#' || qstrcmp(c.column, "NUMERO") == 0) f.right();
    }

    Section &pf = l.add(pageFooter(u"Section3"_s, 400));
    pf.add(label(u"lPagina"_s, {kWidth - 3000, 100, 3000, kLine}, u"PAGINA %p DE %P"_s)).withFont(kText).right();

    Section &t = l.add(reportFooter(u"TOTALES"_s, 500));
    t.add(label(u"lTotales"_s, {kColumns[5].left, 100, kColumns[5].width, kLine}, u"TOTALES:"_s)).withFont(kBold);
    const char *sums[] = {"fE", "fD", "fP", "fSaldo"};
    for (int i = 0; i < 4; ++i) {
        // The four sums belong to columns 6 to 9, delivered, returned, pending and balance, and
        // take their place and field from them. For i = 3 this is column 9, SALDO at 9950, the one
        // total shown with decimals. A column inserted before these would shift every total.
        const Column &c = kColumns[6 + i];
        t.add(field(QString::fromLatin1(sums[i]), {c.left, 100, c.width, kLine}, QString::fromLatin1(c.column),
                    i == 3 ? u"#,##0.00"_s : u"#,##0"_s))
            .withFont(kBold)
            .right()
            .sum(SumScope::Report);
    }
    t.add(line(u"lnTotales"_s, kColumns[6].left, 420, kWidth, 420));
    return l;
}

// Pending is what was delivered less what came back, and the balance values it at the voucher
// line's own price: 10 delivered, 4 returned at 2.50 gives 6 pending and a balance of 15.00. Lines
// returned in full are left out. The joins are inner, so a line whose client or article has no
// record does not appear. Only the voucher number is ordered, so lines within one voucher come in
// no fixed order.
RowSet ContainersOut(const db::Database &db, bool byClient, const QString &code)
{
    SqlText sql(u"SELECT VE.NUMERO, VE.FECHA_ENTREGA, VE.FECHA_DEVOLUCION, "
                "RTRIM(VE.TRANSACCION) || '-' || CAST(VE.FACTURA AS VARCHAR(20)) AS FACTURA, "
                "VD.CODIGO, A.DESCRIPCION, VE.CLIENTE, C.NOMBRE, VD.CANTIDAD, VD.DEVUELTOS, "
                "VD.CANTIDAD - VD.DEVUELTOS AS PENDIENTES, (VD.CANTIDAD - VD.DEVUELTOS) * VD.PRECIO AS SALDO "
                "FROM VALES_ENC VE, VALES_DET VD, CLIENTES C, ARTICULOS A "
                "WHERE VE.NUMERO = VD.NUMERO AND VE.CLIENTE = C.CODIGO AND VD.CODIGO = A.CODIGO "
                "AND VD.CANTIDAD - VD.DEVUELTOS > 0 AND "_s);
    // Only the filtered column varies, and both variants use the same :code parameter, so the one
    // bind below serves either.
    sql.sql += byClient ? u"VE.CLIENTE = :code"_s : u"VD.CODIGO = :code"_s;
    sql.sql += u" ORDER BY VE.NUMERO"_s;
    sql.bind(u":code"_s, db::storedCode(code));
    return runQuery(db, sql);
}

// In this class the name frmDes_RptEnvases means the member pointer to the opener, not the window
// class.
drDes_RptEnvases01::drDes_RptEnvases01(QWidget *opener) : DataReport(ContainersOutLayout()), frmDes_RptEnvases(opener)
{}

// Undoes the setEnabled(false) made when the report was opened. The pointer turns null if the
// opener has been destroyed first, hence the test.
void drDes_RptEnvases01::Terminate()
{
    if (frmDes_RptEnvases) frmDes_RptEnvases->setEnabled(true);
}

frmDes_RptEnvases::frmDes_RptEnvases() : ui::Form(u"frmDes_RptEnvases"_s)
{
    setWindowTitle(u"Reporte de Envases en Consignacion"_s);
    auto *grid = new QGridLayout(this);
    oCliente = ui::named(new QRadioButton(u"Por Cliente:"_s, this), "oCliente");
    tCliente = ui::named(new QLineEdit(this), "tCliente");
    oCodigo = ui::named(new QRadioButton(u"Por Envase:"_s, this), "oCodigo");
    tCodigo = ui::named(new QLineEdit(this), "tCodigo");
    ui::LimitTyping(tCliente, 5);
    ui::LimitTyping(tCodigo, 20);
    grid->addWidget(oCliente, 0, 0);
    grid->addWidget(tCliente, 0, 1);
    grid->addWidget(oCodigo, 1, 0);
    grid->addWidget(tCodigo, 1, 1);
    // PrintButtons supplies btImprimir and btRegresar, so it has to run before btImprimir is
    // connected below.
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 2, 0, 1, 2);

    core::SearchFromBox(this, tCliente, 34);
    core::SearchFromBox(this, tCodigo, 35);
    connect(btImprimir, &QPushButton::clicked, this, &frmDes_RptEnvases::PrintContainerConsignmentReport);
}

// Each showing starts with empty boxes and the client option chosen.
void frmDes_RptEnvases::onShow()
{
    tCodigo->clear();
    tCliente->clear();
    oCliente->setChecked(true);
}

// Only the box of the chosen option is read; text left in the other one has no effect.
void frmDes_RptEnvases::PrintContainerConsignmentReport()
{
    const bool byClient = oCliente->isChecked();
    RowSet rows;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
            rows = ContainersOut(core::mainDb(), byClient, byClient ? tCliente->text() : tCodigo->text());
        }))
        return;
    if (rows.isEmpty()) {
        ui::Inform(this, u"NO HAY DATOS PARA EFECTUAR REPORTE"_s, u"REPORTE"_s);
        return;
    }
    auto *r = new drDes_RptEnvases01(this);
    r->Controls(u"lNomCom"_s).caption = u"REPORTE DE ENVASES EN CONSIGNACION"_s;
    // Reads the heading data from row 0, which exists because the empty case has returned. Any row
    // would do, since the filter gives them all the same client or container. It must be used
    // before rows is moved into the report.
    auto first = [&](const char *column) { return rows.value(0, QString::fromLatin1(column)).toString().trimmed(); };
    if (byClient) {
        r->Controls(u"lTitulo"_s).caption =
            u"DEL CLIENTE: ["_s + first("CLIENTE") + u"]  ["_s + first("NOMBRE") + u"]"_s;
    } else {
        r->Controls(u"lTitulo"_s).caption =
            u"DEL ENVASE: ["_s + first("CODIGO") + u"]  ["_s + first("DESCRIPCION") + u"]"_s;
        // The container is already in the title, so its two columns are given to the client
        // instead: the headings change here and the data fields below, and the four must stay in
        // step.
        r->Controls(u"lCodigo"_s).caption = u"Cliente"_s;
        r->Controls(u"lNombre"_s).caption = u"Nombre"_s;
        r->Controls(u"tCodigo"_s).dataField = u"CLIENTE"_s;
        r->Controls(u"tNombre"_s).dataField = u"NOMBRE"_s;
    }
    r->setRows(std::move(rows));
    // Keeps the operator from starting a second report from this window while this one is open.
    setEnabled(false);
    report_ = r;
    r->Show();
}

}  // namespace tv::containers
