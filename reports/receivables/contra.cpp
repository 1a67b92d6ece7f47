/*
 * Reports open charges by their CONTRASENA number: either grouped by client and number, or the
 * single documents that have none. A ContraCall holds the parameters of one of the two forms, and
 * kavGetContra picks the query by which alternative it holds. The window frmCXC_ContraR uses the
 * grouped form: Imprimir stores the call, gives the banded report a source that runs it, fills the
 * captions and starts the report. A second layout, ContraResLayout, shows the same grouped columns
 * flat, without client bands.
 */
#include "reports/receivables/contra.h"

#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/layoutregistry.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;
using core::ctx;

// The number follows from the alternative held: 1 for ContraPasswords and 2 for anything else.
int ContraReporte(const ContraCall &call) { return std::holds_alternative<ContraPasswords>(call) ? 1 : 2; }

namespace {
QVariant money(Money m) { return QVariant::fromValue(m); }

// The open charges both forms start from.
const QString kOpenCharges = u" LEFT JOIN CLIENTES C ON C.CODIGO = E.CLIENTE WHERE E.TIPO = 'C' AND E.SALDO > 0 "_s;

// Gives one row per client and number. Two charges under number 15 with values 100 and 50 and
// balances 100 and 20 become DOCUMENTOS 2, VALOR 150 and SALDO 120.
RowSet passwords(const db::Database &db, const ContraPasswords &p)
{
    // kOpenCharges brings both the join and the WHERE, so it must follow the document source
    // directly and further conditions start with AND. The date is only an upper limit: earlier
    // payment dates are included, and a charge without one is left out. The filter works before
    // grouping, so a later charge of the same number is missing from its count and sums. PAGOS and
    // TELEFONO are grouped because they are selected without an aggregate.
    db::Query q = db.prepare(
        u"SELECT E.CLIENTE, COALESCE(C.PAGOS, '') AS PAGOS, COALESCE(C.TELEFONO, '') AS TELEFONO, E.CONTRASENA, "
        "MAX(E.FECHA_PAGO) AS FECHA_PAGO, COUNT(*) AS DOCUMENTOS, SUM(E.VALOR) AS VALOR, SUM(E.SALDO) AS SALDO "
        "FROM "_s
        + ReceivableDocuments() + kOpenCharges + u"AND COALESCE(E.CONTRASENA, 0) <> 0 AND E.FECHA_PAGO <= :f AND "_s
        + CurrencyIs(u":m"_s)
        + u" AND E.CLIENTE >= :a AND E.CLIENTE <= :b GROUP BY E.CLIENTE, C.PAGOS, C.TELEFONO, E.CONTRASENA "
          "ORDER BY E.CLIENTE, E.CONTRASENA"_s);
    q.bind(u":f"_s, DayEnd(p.fecha)).bindCode(u":m"_s, p.moneda);
    q.bindCode(u":a"_s, p.clienteInicial).bindCode(u":b"_s, p.clienteFinal).exec();
    RowSet rows({u"CLIENTE"_s, u"PAGOS"_s, u"TELEFONO"_s, u"CONTRASENA"_s, u"FECHA_PAGO"_s, u"DOCUMENTOS"_s, u"VALOR"_s,
                 u"SALDO"_s, u"REPORTDATE"_s});
    // The time is read once, so all rows carry the same REPORTDATE, a column the query itself does
    // not deliver.
    const QDateTime now = Clock::now();
    while (q.next())
        rows.addRow({q.trimmed(u"CLIENTE"_s), q.text(1), q.text(2), q.integer(3), db::parseDateTime(q.value(4)),
                     q.integer(5), money(q.money(6)), money(q.money(7)), now});
    return rows;
}

// The counterpart of passwords(): a null number and 0 both count as none. Rows are single
// documents of one transaction type, selected by document date rather than payment date, with no
// condition on client or currency.
RowSet without(const db::Database &db, const ContraWithout &p)
{
    // The post-dated amount is returned beside the balance and is not subtracted from it; a null
    // becomes 0. The left join keeps a charge whose client is not in CLIENTES, with an empty name.
    db::Query q = db.prepare(
        u"SELECT E.NUMERO, E.FECHA, E.VENCE, E.CLIENTE, COALESCE(C.NOMBRE, '') AS NOMBRE, E.VALOR, E.SALDO, "
        "COALESCE(E.POSTFE_VAL, 0) AS POSTFECHADOS FROM "_s
        + ReceivableDocuments() + kOpenCharges
        + u"AND COALESCE(E.CONTRASENA, 0) = 0 AND E.CXC_TRANSACCION = :t AND E.FECHA >= :s AND E.FECHA <= :e "
          "ORDER BY E.NUMERO"_s);
    q.bindCode(u":t"_s, p.cxcTransaccion).bind(u":s"_s, DayStart(p.fechaInicial)).bind(u":e"_s, DayEnd(p.fechaFinal));
    q.exec();
    RowSet rows({u"NUMERO"_s, u"FECHA"_s, u"VENCE"_s, u"CLIENTE"_s, u"NOMBRE"_s, u"VALOR"_s, u"SALDO"_s,
                 u"POSTFECHADOS"_s, u"REPORTDATE"_s});
    // A single reading of the clock gives every row the same REPORTDATE.
    const QDateTime now = Clock::now();
    while (q.next())
        rows.addRow({q.integer(0), db::parseDateTime(q.value(1)), db::parseDateTime(q.value(2)),
                     q.trimmed(u"CLIENTE"_s), q.text(4), money(q.money(5)), money(q.money(6)), money(q.money(7)), now});
    return rows;
}
}  // namespace

RowSet kavGetContra(const db::Database &db, const ContraCall &call)
{
    if (const auto *p = std::get_if<ContraPasswords>(&call)) return passwords(db, *p);
    // std::get throws if the call holds another alternative, so a new form added to ContraCall
    // needs its own branch before this line.
    return without(db, std::get<ContraWithout>(call));
}

namespace {
// 12240 less two margins of 720 leaves 10800. SALDO ends exactly there in both layouts: 8800 +
// 2000 and 9500 + 1300.
constexpr int kWidth = 12240 - 2 * 720;
constexpr int kLine = 240;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};
const QString kAmount = u"#,##0.00"_s;

// Documents, value and balance: the columns from here on, right-aligned and summed.
constexpr int kSumsLeft = 4400;
// The password columns of the banded layout, under their headings.
struct Column {
    // The column is the data column and also the tail of the control names: VALOR gives hVALOR,
    // fVALOR, sVALOR and tVALOR.
    const char16_t *heading, *column, *format;
    // The left edge also decides alignment and summing, by comparison with kSumsLeft. DOCUMENTOS
    // at 4400 is summed and FECHA_PAGO at 2700 is not, so moving a column across that edge changes
    // more than its place.
    int left, width;
};
// clang-format off
const Column kPasswordColumns[] = {
    {u"CONTRASEÑA", u"CONTRASENA", u"", 1000, 1500},
    {u"FECHA PAGO", u"FECHA_PAGO", u"dd-MMM-yyyy", 2700, 1500},
    {u"DOCUMENTOS", u"DOCUMENTOS", u"#,##0", kSumsLeft, 1500},
    {u"VALOR", u"VALOR", u"#,##0.00", 6300, 2000},
    {u"SALDO", u"SALDO", u"#,##0.00", 8800, 2000},
};
// clang-format on
QString s(const char16_t *t) { return QString::fromUtf16(t); }

// The sums of a footer: documents, value and balance under their columns.
void addSums(Section &footer, const QString &prefix, int top, SumScope scope)
{
    // The prefix keeps the sums of the two footers apart by name, s for the client's and t for the
    // report's, while both are bound to the same data columns.
    for (const Column &c : kPasswordColumns)
        if (c.left >= kSumsLeft)
            footer.add(field(prefix + s(c.column), {c.left, top, c.width, kLine}, s(c.column), s(c.format)))
                .withFont(kBold)
                .right()
                .sum(scope);
}

// Builds the banded form, with a header and a subtotal footer around the rows of each client. The
// page header has no height because the column headings sit in the client header.
Layout contraLayout()
{
    Layout l;
    l.name = u"drCxC_Contra"_s;
    l.title = u"Reporte de Contraseñas"_s;
    // The shared block creates the title and the three criteria labels; they are then looked up by
    // name to set the caption and the left alignment, so the names in both places must agree.
    Section &rh =
        core::AddReportHeaderBlock(l, kWidth, u"lTitulo"_s, {u"lClientes"_s, u"lFechas"_s, u"lMoneda"_s}, false);
    rh.control(u"lTitulo"_s).caption = u"Reporte de Contraseñas de Cobro"_s;
    for (const char *c : {"lTitulo", "lClientes", "lFechas", "lMoneda"})
        rh.control(QString::fromLatin1(c)).align = Align::Left;
    l.add(pageHeader(u"PageHeader"_s, 0));

    // Groups by CLIENTE. passwords() sorts by client first, which keeps the rows of one client
    // together for this band.
    Section &gh = l.add(groupHeader(u"ghClientes"_s, 640, {u"CLIENTE"_s}));
    gh.add(label(u"lCliente"_s, {0, 40, 900, kLine}, u"CLIENTE:"_s)).withFont(kBold);
    gh.add(field(u"tCliente"_s, {950, 40, 900, kLine}, u"CLIENTE"_s)).withFont(kText);
    gh.add(label(u"lContacto"_s, {2000, 40, 1100, kLine}, u"CONTACTO:"_s)).withFont(kBold);
    gh.add(field(u"tContacto"_s, {3150, 40, 3700, kLine}, u"PAGOS"_s)).withFont(kText);
    gh.add(label(u"lTelefono"_s, {7000, 40, 1100, kLine}, u"TELEFONO:"_s)).withFont(kBold);
    // The phone takes what remains of the line: 10800 - 8150 = 2650.
    gh.add(field(u"tTelefono"_s, {8150, 40, kWidth - 8150, kLine}, u"TELEFONO"_s)).withFont(kText);
    for (const Column &c : kPasswordColumns) {
        Control &h = gh.add(label(u"h"_s + s(c.column), {c.left, 340, c.width, kLine}, s(c.heading)));
        h.withFont(kBold);
        if (c.left >= kSumsLeft) h.right();
    }

    Section &d = l.add(detail(u"Detail"_s, kLine));
    for (const Column &c : kPasswordColumns) {
        Control &f = d.add(field(u"f"_s + s(c.column), {c.left, 0, c.width, kLine}, s(c.column), s(c.format)));
        f.withFont(kText);
        if (c.left >= kSumsLeft) f.right();
    }

    Section &gf = l.add(groupFooter(u"gfClientes"_s, 380));
    gf.add(line(u"lnCliente"_s, kSumsLeft, 30, kWidth, 30));
    // These sums cover one client; the same helper with Report scope gives the grand totals in the
    // report footer.
    addSums(gf, u"s"_s, 70, SumScope::Group);
    gf.add(line(u"lnCliente2"_s, 0, 350, kWidth, 350));

    core::AddPageFooterBlock(l, kWidth);

    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 420));
    addSums(rf, u"t"_s, 60, SumScope::Report);
    // Two rules 40 twips apart form the double line under the grand totals, and both fit in the
    // footer's height of 420.
    rf.add(line(u"lnDoble1"_s, kSumsLeft, 340, kWidth, 340));
    rf.add(line(u"lnDoble2"_s, kSumsLeft, 380, kWidth, 380));
    return l;
}

core::BandedSetup contraSetup()
{
    core::BandedSetup s;
    s.disablesOpener = true;
    return s;
}
}  // namespace

drCxC_Contra::drCxC_Contra(QWidget *window) : BandedFrame(contraLayout(), contraSetup(), window) {}

// The functions themselves are passed, not finished layouts. contraLayout is local to this file,
// so other code cannot name it directly.
void RegisterContraLayouts() { reports::RegisterLayouts({contraLayout, ContraResLayout}); }

// The flat form: one line per client and number, headings in the page header, and only VALOR and
// SALDO summed at the end.
Layout ContraResLayout()
{
    struct ResColumn {
        // The name minus its first letter gives the heading's name, so tCliente becomes hCliente;
        // column is the data column it shows.
        const char16_t *heading, *name, *column, *format;
        int left, width;
        Align align;
    };
    // clang-format off
    const ResColumn columns[] = {
        {u"CLIENTE", u"tCliente", u"CLIENTE", u"", 0, 730, Align::Left},
        {u"CONTACTO", u"tContacto", u"PAGOS", u"", 750, 2200, Align::Left},
        {u"TELEFONO", u"tTelefono", u"TELEFONO", u"", 3000, 1300, Align::Left},
        {u"CONTRASEÑA", u"tContrasena", u"CONTRASENA", u"", 4350, 1300, Align::Left},
        {u"FECHA PAGO", u"tFecha", u"FECHA_PAGO", u"dd-MMM-yyyy", 5700, 1150, Align::Left},
        {u"DOCUMENTOS", u"tDocumentos", u"DOCUMENTOS", u"", 6900, 1200, Align::Center},
        {u"VALOR", u"tValor", u"VALOR", u"#,##0.00", 8150, 1300, Align::Right},
        {u"SALDO", u"tSaldo", u"SALDO", u"#,##0.00", 9500, 1300, Align::Right},
    };
    // clang-format on
    Layout l;
    l.name = u"drCXC_ContraRes"_s;
    l.title = u"Reporte de Contraseñas"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"ReportHeader"_s, 0));
    Section &ph = l.add(pageHeader(u"Cabecera"_s, 1900));
    ph.add(label(u"lNomCom"_s, {0, 0, kWidth, 330}, QString())).withFont(kBold).size(12);
    ph.add(label(u"lReporte"_s, {0, 360, kWidth, 280}, u"REPORTE DE CONTRASEÑAS"_s)).withFont(kBold).size(10);
    // The three criteria lines start at 680, 940 and 1200. The last ends at 1440, clear of the
    // headings at 1560; a fourth would start at 1460 and run into them.
    int top = 680;
    for (const char *c : {"lClientes", "lFechas", "lMoneda"}) {
        ph.add(label(QString::fromLatin1(c), {0, top, kWidth, kLine}, QString())).withFont(kText);
        top += 260;
    }
    for (const ResColumn &c : columns) {
        Control &h = ph.add(label(u"h"_s + s(c.name).mid(1), {c.left, 1560, c.width, kLine}, s(c.heading)));
        // Only right-aligned columns pass their alignment on; the centred DOCUMENTOS gets a
        // left-aligned heading.
        h.withFont(kBold).align = c.align == Align::Right ? Align::Right : Align::Left;
    }
    ph.add(line(u"lnCabecera"_s, 0, 1850, kWidth, 1850));
    Section &d = l.add(detail(u"Detalle"_s, kLine));
    for (const ResColumn &c : columns)
        d.add(field(s(c.name), {c.left, 0, c.width, kLine}, s(c.column), s(c.format))).withFont(kText).align = c.align;
    AddCommonPageFooter(l, u"PiePagina"_s, kWidth);
    Section &rf = l.add(reportFooter(u"Totales"_s, 380));
    rf.add(line(u"lnTotales"_s, 0, 30, kWidth, 30));
    rf.add(label(u"lTotal"_s, {6900, 80, 1200, kLine}, u"TOTAL:"_s)).withFont(kBold).right();
    // The two sums repeat the left edge and width of VALOR and SALDO as plain numbers, so moving
    // those columns in the table means changing them here too.
    rf.add(field(u"fValor"_s, {8150, 80, 1300, kLine}, u"VALOR"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    rf.add(field(u"fSaldo"_s, {9500, 80, 1300, kLine}, u"SALDO"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    return l;
}

drCXC_ContraRes::drCXC_ContraRes(QWidget *opener) : ReceivableReport(ContraResLayout(), opener) {}

frmCXC_ContraR::frmCXC_ContraR() : ui::Form(u"frmCXC_ContraR"_s)
{
    setWindowTitle(u"Rerpote de Contraseñas"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    const ClientRange range = ClientRangeBoxes(this);
    cInicial = range.cInicial;
    cFinal = range.cFinal;
    fFinal = ReportDatePicker(this, "fFinal");
    tTipo = ui::named(new QComboBox(this), "tTipo");
    tMoneda = CurrencyList(this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"CLIENTE INICIAL:"_s, this), 0, 0);
    grid->addWidget(cInicial, 0, 1);
    grid->addWidget(new QLabel(u"CLIENTE FINAL:"_s, this), 1, 0);
    grid->addWidget(cFinal, 1, 1);
    grid->addWidget(new QLabel(u"FECHA PAGO:"_s, this), 2, 0);
    grid->addWidget(fFinal, 2, 1);
    grid->addWidget(new QLabel(u"TIPO REPORTE:"_s, this), 3, 0);
    grid->addWidget(tTipo, 3, 1);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), 4, 0);
    grid->addWidget(tMoneda, 4, 1);
    // This call sets btImprimir, which the connect below needs.
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 5, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_ContraR::Imprimir);
}

void frmCXC_ContraR::onShow()
{
    const ClientRange range{cInicial, cFinal};
    LoadCriteria(this, tMoneda, &range);
    fFinal->setDate(Clock::today());
    // Clearing first keeps the two entries from piling up if onShow runs again.
    tTipo->clear();
    tTipo->addItems({u"R - Resumido"_s, u"D - Detallado"_s});
    tTipo->setCurrentIndex(0);
}

void frmCXC_ContraR::Imprimir()
{
    // There is no detailed form of this report.
    if (!tTipo->currentText().startsWith(u'R')) return;
    const ContraPasswords call{cInicial->text(), cFinal->text(), fFinal->date(), ChosenCurrency(tMoneda)};
    call_ = call;
    // The report window is reused while it exists and created anew once the QPointer has gone
    // null. So the source and captions below must all be set on each run, or they would keep the
    // values of the previous one.
    if (!report_) report_ = new drCxC_Contra(this);
    drCxC_Contra *r = report_;
    const db::Database db = core::mainDb();
    // The database handle and the call are captured by value: the source must not refer to locals
    // of this method, nor change when the user edits the form afterwards.
    r->dcRepo.setSource([db, call] { return kavGetContra(db, call); });
    r->Controls(u"NomCorp"_s).caption = ctx().CorporateName;
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    r->Controls(u"lClientes"_s).caption = ClientsCaption(call.clienteInicial, call.clienteFinal);
    r->Controls(u"lFechas"_s).caption = u"AL: "_s + fmt::FormatDate(call.fecha, u"dd-MMM-yyyy"_s);
    r->Controls(u"lMoneda"_s).caption = CurrencyCaption(tMoneda);
    // Comes last, once the source and the captions are in place.
    r->Start(u"NO SE PUDO GENERAR EL REPORTE"_s);
}

}  // namespace tv::receivables_reports
