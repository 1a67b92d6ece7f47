/*
 * Prints the container statement for a range of clients. The form reserves a run id, has the work
 * rows written under it, narrows them to a seller if one is chosen, and runs a parent and child
 * query that the report then shows. The run id ties it all together: the queries read only its
 * rows, and closing the report deletes them. The form stays disabled while its report is open.
 */
#include "dispatch/containers/edocta.h"
#include "platform/db/dialect.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportenv.h"
#include "core/reportwindow.h"
#include "core/runids.h"
#include "core/workcontext.h"
#include "dispatch/containers/kavgetvales.h"
#include "platform/db/clock.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::containers {

using namespace reports;
using core::ctx;
using core::mainDb;

namespace {
const QString kCommand = u"EDO_VALES_ENC"_s;
// Starts with the code "**" in the same five-character place as a seller's code, so Imprimir can
// cut both out the same way.
const QString kAllSellers = u"**    - TODOS"_s;
constexpr int kLine = 260;
// The margin of 720 units is half an inch, so an inch is 1440: 11 inches less both margins leaves
// 14400, and 14060 fits within it.
constexpr int kWidth = 14060;  // landscape letter with half-inch margins
const Font kText{u"Arial Narrow"_s, 8};
const Font kBold{u"Arial Narrow"_s, 8, true};
const QString kAmount = u"#,##0.00"_s;

// One column of the statement: its heading, the name of the detail control, the WRKVALES column it
// shows, the display format (empty for plain text), and its place across the page.
struct Column {
    const char *title;
    const char *field;
    const char *column;
    const char *format;
    int left, width;
};
// clang-format off
const Column kColumns[] = {
    {"VALE", "tNumero", "NUMERO", "", 0, 900},
    {"FECHA", "tFechaVale", "FECHA_VALE", "dd-MMM-yyyy", 1000, 1200},
    {"VENCE", "tFechaDevolucion", "FECHA_DEVOLUCION", "dd-MMM-yyyy", 2300, 1200},
    {"FACTURA", "tFactura", "FACTURA", "", 3600, 1500},
    {"CODIGO", "tCodigo", "CODIGO", "", 5300, 1500},
    {"DESCRIPCION", "tDescripcion", "DESCRIPCION", "", 6900, 3000},
    {"CANTIDAD", "tCantidad", "CANTIDAD", "#,##0.00", 10000, 1000},
    {"DEVUELTOS", "tDevueltos", "DEVUELTOS", "#,##0.00", 11050, 1000},
    {"SALDO", "tSaldo", "SALDO", "#,##0.00", 12100, 900},
    {"MONTO", "tMonto1", "SALDOMON", "#,##0.00", 13050, 1000},
};
// clang-format on
const Column &saldo() { return kColumns[8]; }
// The totals find their columns by position, as their captions do with kColumns[6]. Inserting or
// moving a column in the table means changing these indexes too.
const Column &monto() { return kColumns[9]; }
}  // namespace

// Builds the page from kColumns, so headings and detail values share the same left edge and width.
// Imprimir later looks up several controls and a section by the names given here, so renaming one
// means changing it there as well.
Layout ContainerStatementLayout()
{
    Layout l;
    l.name = u"drDes_EdoCta"_s;
    l.title = u"Estado de Cuenta por Clientes "_s;
    l.orientation = QPageLayout::Landscape;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"ReportHeader"_s, 0));

    Section &h = l.add(pageHeader(u"Cabecera"_s, 1300));
    // This caption and the next three are placeholders that Imprimir replaces before the report is
    // shown.
    h.add(label(u"lNomCom"_s, {0, 0, kWidth, 360}, u"lNomCom"_s)).withFont(kBold).size(14).center();
    h.add(label(u"lReporte"_s, {0, 400, kWidth, 300}, u"lReporte"_s)).withFont(kBold).size(11).center();
    h.add(label(u"lClientes"_s, {0, 750, 7000, kLine}, u"lClientes"_s)).withFont(kText);
    h.add(label(u"lVendedor"_s, {7000, 750, kWidth - 7000, kLine}, u"lVendedor"_s)).withFont(kText).right();
    h.add(line(u"lnCabecera"_s, 0, 1200, kWidth, 1200));

    Section &gh = l.add(groupHeader(u"EDO_VALES_ENC_Header"_s, 700));
    gh.add(field(u"tCliente"_s, {0, 60, 1000, kLine}, u"CODIGO"_s)).withFont(kBold);
    gh.add(field(u"tNombre"_s, {1050, 60, 8000, kLine}, u"NOMBRE"_s)).withFont(kBold);
    for (const Column &c : kColumns) {
        // The amount heading gets the name lMonto so that Imprimir can hide it. The others swap
        // the leading "t" of the field name for "h": tNumero gives hNumero.
        const bool isMonto = &c == &monto();
        Control &t = gh.add(label(isMonto ? u"lMonto"_s : u"h"_s + QString::fromLatin1(c.field).mid(1),
                                  {c.left, 380, c.width, kLine}, QString::fromLatin1(c.title)));
        t.withFont(kBold);
        // Right-aligns the numeric formats, which begin with '#', and also the voucher and invoice
        // numbers, which have no format. The detail loop repeats this test so that headings line
        // up with their values.
        if (c.format[0] == '#' || qstrcmp(c.column, "NUMERO") == 0 || qstrcmp(c.column, "FACTURA") == 0) t.right();
    }

    Section &d = l.add(detail(u"EDO_VALES_DET_Detail"_s, kLine));
    for (const Column &c : kColumns) {
        Control &f = d.add(field(QString::fromLatin1(c.field), {c.left, 0, c.width, kLine},
                                 QString::fromLatin1(c.column), QString::fromLatin1(c.format)));
        f.withFont(kText);
        if (c.format[0] == '#' || qstrcmp(c.column, "NUMERO") == 0 || qstrcmp(c.column, "FACTURA") == 0) f.right();
    }

    Section &gf = l.add(groupFooter(u"EDO_VALES_ENC_Footer"_s, 400));
    // Starts under CANTIDAD at 10000 and is 2000 wide, so it ends at 12000, just before the SALDO
    // total at 12100.
    gf.add(label(u"lTotalCliente"_s, {kColumns[6].left, 80, 2000, kLine}, u"TOTAL CLIENTE:"_s)).withFont(kBold);
    gf.add(field(u"fSaldo1"_s, {saldo().left, 80, saldo().width, kLine}, u"SALDO"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum();
    gf.add(field(u"tMonto2"_s, {monto().left, 80, monto().width, kLine}, u"SALDOMON"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum();

    Section &pf = l.add(pageFooter(u"PiePagina"_s, 400));
    const Font arial{u"Arial"_s, 8};
    pf.add(label(u"lFechaHora"_s, {0, 100, 3000, kLine}, u"%d %T"_s)).withFont(arial);
    // Left empty here; Imprimir fills in the user code.
    pf.add(label(u"lUsuario"_s, {3100, 100, 2000, kLine}, {})).withFont(arial);
    pf.add(label(u"lPagina"_s, {kWidth - 3000, 100, 3000, kLine}, u"PAGINA %p DE %P"_s)).withFont(arial).right();

    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 500));
    rf.add(label(u"lTotalGeneral"_s, {kColumns[6].left, 120, 2000, kLine}, u"TOTAL GENERAL:"_s)).withFont(kBold);
    // Report scope makes this total run over every client, where the same field in the group
    // footer is summed without it.
    rf.add(field(u"fSaldo2"_s, {saldo().left, 120, saldo().width, kLine}, u"SALDO"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    rf.add(field(u"tMonto3"_s, {monto().left, 120, monto().width, kLine}, u"SALDOMON"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    return l;
}

// Links each client row to its lines by the client's CODIGO and the line's CLIENTE; the CODIGO of
// WRKVALES is the container's. Both queries filter by run id, because the link compares only the
// client and would otherwise bring in lines of the same client from another run.
Shape ContainerStatementShape(const QString &runId)
{
    Shape s(kCommand, SqlText(u"SELECT * FROM WRKPORAPLICARENC WHERE IDREPORTE = :r ORDER BY "_s
                              + db::spanish(u"NOMBRE"_s) + u", CODIGO"_s)
                          .bind(u":r"_s, runId));
    s.append(Shape(u"EDO_VALES_DET"_s, SqlText(u"SELECT * FROM WRKVALES WHERE IDREPORTE = :r ORDER BY "_s
                                               + db::latestFirst(u"FECHA_DEVOLUCION"_s))
                                           .bind(u":r"_s, runId)),
             {{u"CODIGO"_s, u"CLIENTE"_s}});
    return s;
}

drDes_EdoCta::drDes_EdoCta(QWidget *opener, const QString &runId)
    : DataReport(ContainerStatementLayout()), frmDes_EdoCta(opener), runId_(runId)
{
    // Binds by command name, so Imprimir has to set the shape and run the command before it
    // constructs the report.
    core::BindToCommand(*this, kCommand);
}

// Closes the command first, then deletes the rows it was reading. The result of the delete is not
// tested, so the opener is enabled again even after a reported database error, unless that window
// is already gone.
void drDes_EdoCta::Terminate()
{
    core::DEMain().close(kCommand);
    // This run's rows only: the id was reserved for it alone.
    core::RunShowingDbError(frmDes_EdoCta, u"NO SE PUDO BORRAR LOS DATOS DEL REPORTE"_s,
                            [&] { DeleteStatementRows(mainDb(), runId_); });
    if (frmDes_EdoCta) frmDes_EdoCta->setEnabled(true);
}

frmDes_EdoCta::frmDes_EdoCta() : ui::Form(u"frmDes_EdoCta"_s)
{
    setWindowTitle(u"Estado de Cuenta por Cliente"_s);
    auto *grid = new QGridLayout(this);
    cInicial = ui::named(new QLineEdit(this), "cInicial");
    cFinal = ui::named(new QLineEdit(this), "cFinal");
    ui::LimitTyping(cInicial, 5);
    ui::LimitTyping(cFinal, 5);
    cbVendedores = ui::named(new QComboBox(this), "cbVendedores");
    cbTipo = ui::named(new QComboBox(this), "cbTipo");
    // A fixed-pitch font keeps the padded seller codes and the names after them in straight
    // columns; the style hint picks a similar font where Courier New is not installed.
    QFont courier(u"Courier New"_s);
    courier.setStyleHint(QFont::Monospace);
    cbVendedores->setFont(courier);
    cbTipo->setFont(courier);
    chkValor = ui::named(new QCheckBox(this), "chkValor");
    const QList<QPair<QString, QWidget *>> rows = {{u"CLIENTE INICIAL:"_s, cInicial},
                                                   {u"CLIENTE FINAL:"_s, cFinal},
                                                   {u"VENDEDOR:"_s, cbVendedores},
                                                   {u"TIPO REPORTE:"_s, cbTipo},
                                                   {u"VER VALORES:"_s, chkValor}};
    int r = 0;
    for (const auto &[caption, w] : rows) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(w, r++, 1);
    }
    // The five rows above take 0 to 4, so r is 5 here and the buttons go below them. This call
    // must come before the connect, which uses btImprimir.
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), r, 0, 1, 2);
    connect(btImprimir, &QPushButton::clicked, this, &frmDes_EdoCta::Imprimir);
}

// Puts the form back to its starting choices at each showing: the full client range, all sellers,
// the grouped report and no amounts.
void frmDes_EdoCta::onShow()
{
    core::RunShowingDbError(this, u"NO SE PUDO LEER LOS CLIENTES Y VENDEDORES"_s, [&] {
        const db::Database &db = mainDb();
        const auto [first, last] = core::CodeRange(db, u"CLIENTES"_s);
        cInicial->setText(first);
        cFinal->setText(last);
        // Emptied first because the form can be shown again, and the sellers would otherwise be
        // listed twice.
        cbVendedores->clear();
        cbVendedores->addItem(kAllSellers);
        db::Query sellers =
            db.prepare(u"SELECT CODIGO, NOMBRE FROM VENDEDORES ORDER BY "_s + db::spanish(u"NOMBRE"_s) + u", CODIGO"_s);
        sellers.exec();
        // The code is padded to five characters because Imprimir reads it back from the first five
        // characters of the item.
        while (sellers.next())
            cbVendedores->addItem(core::PadText(sellers.text(u"CODIGO"_s), 5, true) + u" - "_s
                                  + sellers.text(u"NOMBRE"_s));
        cbVendedores->setCurrentIndex(0);
    });
    cbTipo->clear();
    // Imprimir tests only the first letter, so the text after it can change but the "D" must stay.
    cbTipo->addItems({u"A - AGRUPADO"_s, u"D - DETALLADO (HOJA POR CLIENTE)"_s});
    cbTipo->setCurrentIndex(0);
    chkValor->setChecked(false);
}

// Writes and queries the rows under the wait cursor, then builds the report and sets its captions
// and options before showing it. The report's Terminate undoes the disabling of this form.
void frmDes_EdoCta::Imprimir()
{
    const QString first = cInicial->text(), last = cFinal->text();
    const QString seller = cbVendedores->currentText().left(5).trimmed();
    // Declared outside the lambda so that the failure path can tell whether an id was reserved.
    QString runId;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
        const db::Database &db = mainDb();
        // A stamp of its own: no other run, here or on another workstation,
        // writes, narrows or deletes these rows.
        runId = core::ReserveRunStamp(db, Clock::now(), ctx().SessionUserCode, u"ddMMyyyyhhmmss"_s);
        ctx().ReportRunId = runId;
        kavGetVales(db, first, last, runId);
        // Must follow kavGetVales, since it works by deleting from the rows just written.
        if (seller != u"**"_s) KeepSellerClients(db, runId, seller);
        core::DataEnvironment &env = core::DEMain();
        env.setShape(kCommand, ContainerStatementShape(runId));
        env.run(kCommand);
    });
    QApplication::restoreOverrideCursor();
    if (!ok) {
        // kavGetVales commits on its own, so a failure in the seller filter or the query leaves
        // rows behind, and no report exists to delete them. An empty id means the reservation
        // itself failed and nothing was written.
        if (!runId.isEmpty())
            core::RunShowingDbError(this, u"NO SE PUDO BORRAR LOS DATOS DEL REPORTE"_s,
                                    [&] { DeleteStatementRows(mainDb(), runId); });
        return;
    }
    // Keeps the user from starting a second statement from this form while the report is open.
    setEnabled(false);
    auto *r = new drDes_EdoCta(this, runId);
    r->setOrientation(QPageLayout::Landscape);
    r->Controls(u"lNomCom"_s).caption = ctx().CorporateName;
    r->Controls(u"lReporte"_s).caption = u"ESTADOS DE CUENTA DE ENVASES A CONSIGNACION"_s;
    r->Controls(u"lClientes"_s).caption = u"DEL CLIENTE: "_s + first + u"  AL CLIENTE: "_s + last;
    r->Controls(u"lVendedor"_s).caption = cbVendedores->currentText();
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    // Hides the whole amount column: its heading, the line values, the client total and the grand
    // total.
    if (!chkValor->isChecked())
        for (const char *c : {"lMonto", "tMonto1", "tMonto2", "tMonto3"})
            r->Controls(QString::fromLatin1(c)).visible = false;
    // Breaking the page after each client's footer starts the next client on a new sheet.
    if (cbTipo->currentText().startsWith(u'D')) r->Sections(u"EDO_VALES_ENC_Footer"_s).newPageAfter = true;
    report_ = r;
    r->Show();
}

}  // namespace tv::containers
