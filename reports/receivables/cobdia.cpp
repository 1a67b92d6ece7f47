/*
 * Prints the charges to collect on a chosen day, grouped by client. CollectionsByDayShape builds a
 * parent query for the clients and a child query for their documents, both with the same selection
 * and bound values, and links them by client code. The layout shows the parent in the group header
 * and the child in the detail band, with a balance per client and one for the report. The window
 * supplies day, currency and the choice to ignore the payment weekday, runs the command and fills
 * the captions before showing the report.
 */
#include "reports/receivables/cobdia.h"
#include "platform/db/dialect.h"

#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;
using core::ctx;

namespace {
// Names the parent rows in the shape, in RunCommand and in setCommandRows; the shared constant
// keeps the three in agreement.
const QString kCommand = u"COB_ENC"_s;
// Comes to 11240, which is where the last column ends (10290 + 950).
constexpr int kWidth = 12240 - 2 * 500;  // portrait letter, margins of 500 twips
constexpr int kLine = 230;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};
const QString kAmount = u"#,##0.00"_s;
const QString kDate = u"dd-mmm-yy"_s;

// Serves two tables: in kColumns `column` is the bound column of the child query, in kHeadings it
// is the caption text and `format` stays empty.
struct Column {
    const char16_t *name, *column, *format;
    int left, width;
    Align align;
};
// clang-format off
const Column kColumns[] = {
    {u"tTransaccion", u"CXC_TRANSACCION", u"", 0, 600, Align::Left},
    {u"tDescripcion", u"DESCRIPCION", u"", 650, 2200, Align::Left},
    {u"tCP", u"CP", u"", 2900, 350, Align::Left},
    {u"tNumero", u"NUMERO", u"", 3300, 800, Align::Right},
    {u"tFecha", u"FECHA", u"dd-mmm-yy", 4150, 1050, Align::Center},
    {u"tVence", u"VENCE", u"dd-mmm-yy", 5250, 1050, Align::Center},
    {u"tContrasena", u"CONTRASENA", u"", 6350, 800, Align::Right},
    {u"tFechaPago", u"FECHA_PAGO", u"dd-mmm-yy", 7200, 1050, Align::Center},
    {u"tValor", u"VALOR", u"#,##0.00", 8300, 950, Align::Right},
    {u"tAbono", u"ABONO", u"#,##0.00", 9300, 950, Align::Right},
    {u"tSaldo", u"SALDO", u"#,##0.00", 10290, 950, Align::Right},
};
// Headings over the columns: TRANSACCION spans the type, its description and the mark.
const Column kHeadings[] = {
    {u"hTransaccion", u"TRANSACCION", u"", 0, 3250, Align::Left},
    {u"hNumero", u"NUMERO", u"", 3300, 800, Align::Right},
    {u"hFecha", u"F/EMISION", u"", 4150, 1050, Align::Center},
    {u"hVence", u"F/VENCE", u"", 5250, 1050, Align::Center},
    {u"hContrasena", u"CONTRA", u"", 6350, 800, Align::Right},
    {u"hFechaPago", u"F/CONTRA.", u"", 7200, 1050, Align::Center},
    {u"hValor", u"VALOR", u"", 8300, 950, Align::Right},
    {u"hAbono", u"ABONOS", u"", 9300, 950, Align::Right},
    {u"hSaldo", u"SALDO", u"", 10290, 950, Align::Right},
};
// clang-format on
constexpr int kSaldoLeft = 10290, kSaldoWidth = 950;

QString s(const char16_t *t) { return QString::fromUtf16(t); }

// Lets the table's alignment be applied at the end of a chain, and returns the same control so
// that the chain can go on.
Control &aligned(Control &c, Align a)
{
    c.align = a;
    return c;
}

// The conditions both queries share: weekday (unless every client), open
// amount, currency, due by the end of the day, charges only.
QString selection(bool allClients)
{
    QString w = u" WHERE "_s;
    // Clients with a null or blank DIA_PAGO pass on any day; the others pass when the text
    // contains the day's digit. For a Wednesday the pattern is %3%, which matches a DIA_PAGO of
    // 135.
    if (!allClients) w += u"(COALESCE(RTRIM(C.DIA_PAGO), '') LIKE :dia OR COALESCE(RTRIM(C.DIA_PAGO), '') = '') AND "_s;
    // The open amount is SALDO less POSTFE_VAL, a null counting as zero. With SALDO 500, a
    // POSTFE_VAL of 200 leaves 300 and the charge is listed; one of 500 leaves nothing and it is
    // dropped.
    return w + u"E.SALDO - COALESCE(E.POSTFE_VAL, 0) > 0 AND "_s + CurrencyIs(u":m"_s)
           + u" AND E.VENCE <= :vence AND E.TIPO = 'C'"_s;
}

// Gives both queries the same values. It must receive the same `allClients` as selection did,
// because :dia is in the text only when that flag is false.
SqlText bound(const QString &sql, const QDate &day, const QString &currency, bool allClients)
{
    SqlText t(sql);
    // The digit goes as a parameter of the LIKE, never into the text.
    if (!allClients) t.bind(u":dia"_s, QString(u"%"_s + QString::number(PaymentWeekday(day)) + u"%"_s));
    t.bind(u":m"_s, db::storedCode(currency)).bind(u":vence"_s, DayEnd(day));
    return t;
}
}  // namespace

// Qt numbers the days from 1 for Monday to 7 for Sunday, so DIA_PAGO is matched in that numbering;
// an invalid date gives 0.
int PaymentWeekday(const QDate &day) { return day.dayOfWeek(); }

Shape CollectionsByDayShape(const QDate &day, const QString &currency, bool allClients)
{
    // The left join keeps documents whose client code is not in CLIENTES. Their DIA_PAGO is null,
    // so they pass the weekday test, and the parent query gives them an empty name.
    const QString from = u" FROM "_s + ReceivableDocuments() + u" LEFT JOIN CLIENTES C ON C.CODIGO = E.CLIENTE"_s;
    // DISTINCT reduces the selected documents to one row per client. The JURIDICO condition stands
    // only in this query, with a null counted as 'N'.
    const QString parent =
        u"SELECT DISTINCT E.CLIENTE, C.DIA_PAGO AS Dia_Pago, "_s + db::spanish(u"COALESCE(C.NOMBRE, '')"_s)
        + u" AS NOMBRE, "
          "COALESCE(C.TELEFONO, '') AS TELEFONO, COALESCE(C.PAGOS, '') AS PAGOS"_s
        + from + selection(allClients) + u" AND COALESCE(C.JURIDICO, 'N') = 'N' ORDER BY NOMBRE, E.CLIENTE"_s;
    // SALDO is replaced here by the amount net of POSTFE_VAL, so the detail and both totals show
    // the net figure. CP carries the mark CPF when POSTFE_VAL is above zero.
    const QString child =
        u"SELECT E.CXC_TRANSACCION, E.CONTRASENA, T.DESCRIPCION, "
        "CASE WHEN COALESCE(E.POSTFE_VAL, 0) > 0 THEN 'CPF' ELSE '' END AS CP, E.NUMERO, E.FECHA, E.FECHA_PAGO, "
        "E.VENCE, E.VALOR, E.ABONO, E.SALDO - COALESCE(E.POSTFE_VAL, 0) AS SALDO, E.CLIENTE AS Cliente"_s
        + from + selection(allClients) + u" ORDER BY "_s + db::spanish(u"C.NOMBRE"_s) + u", E.CLIENTE, "_s
        + db::emptyFirst(u"E.VENCE"_s) + u", E.CXC_TRANSACCION, E.NUMERO"_s;
    Shape s(kCommand, bound(parent, day, currency, allClients));
    // Pairs the parent's CLIENTE with the child's Cliente, which is why the child query selects
    // the client code although no detail field prints it.
    s.append(Shape(u"COB_DET"_s, bound(child, day, currency, allClients)), {{u"CLIENTE"_s, u"Cliente"_s}});
    return s;
}

// The captions left empty here, such as lNomCom and lMoneda, are filled by Imprimir through their
// names. Field columns must match the parent query in the group header and the child query in the
// detail band.
Layout CobDiaLayout()
{
    Layout l;
    l.name = u"drCobDia"_s;
    l.title = u"Reporte de Cobros por Dia"_s;
    l.margins = Margins::all(500);
    l.add(reportHeader(u"ReportHeader"_s, 0));

    Section &ph = l.add(pageHeader(u"Cabecera"_s, 1300));
    ph.add(label(u"lNomCom"_s, {0, 0, kWidth, 330}, QString())).withFont(kBold).size(12);
    ph.add(label(u"lReporte"_s, {0, 360, kWidth, 280}, u"REPORTE DE COBROS POR DIA"_s)).withFont(kBold).size(10);
    ph.add(label(u"lClientes"_s, {0, 680, kWidth, kLine}, QString())).withFont(kText);
    ph.add(label(u"lFechas"_s, {6000, 680, kWidth - 6000, kLine}, QString())).withFont(kText);
    ph.add(label(u"lMoneda"_s, {0, 940, kWidth, kLine}, QString())).withFont(kText);

    Section &gh = l.add(groupHeader(u"EDOCTA_ENC_Header"_s, 1000));
    gh.add(label(u"lCliente"_s, {0, 40, 1200, kLine}, u"CLIENTE:"_s)).withFont(kBold);
    gh.add(field(u"tCliente"_s, {1250, 40, 800, kLine}, u"CLIENTE"_s)).withFont(kBold);
    gh.add(field(u"tNombre"_s, {2100, 40, 4900, kLine}, u"NOMBRE"_s)).withFont(kBold);
    gh.add(label(u"lDiaPago"_s, {7200, 40, 1100, kLine}, u"DIA PAGO:"_s)).withFont(kBold);
    gh.add(field(u"tDiaPago"_s, {8350, 40, 1000, kLine}, u"DIA_PAGO"_s)).withFont(kText);
    gh.add(label(u"lTelefono"_s, {0, 300, 1200, kLine}, u"TELEFONOS:"_s)).withFont(kBold);
    gh.add(field(u"tTelefono"_s, {1250, 300, 2850, kLine}, u"TELEFONO"_s)).withFont(kText);
    gh.add(label(u"lContacto"_s, {4200, 300, 1040, kLine}, u"CONTACTO:"_s)).withFont(kBold);
    gh.add(field(u"tPagos"_s, {5250, 300, 5990, kLine}, u"PAGOS"_s)).withFont(kText);
    // The column headings belong to the group header, so they are printed again for each client
    // above that client's documents.
    for (const Column &c : kHeadings)
        aligned(gh.add(label(s(c.name), {c.left, 620, c.width, kLine}, s(c.column))).withFont(kBold), c.align);
    gh.add(line(u"lnTitulos"_s, 0, 900, kWidth, 900));

    Section &d = l.add(detail(u"EDOCTA_DET_Detail"_s, kLine));
    for (const Column &c : kColumns)
        aligned(d.add(field(s(c.name), {c.left, 0, c.width, kLine}, s(c.column), s(c.format))).withFont(kText),
                c.align);

    Section &gf = l.add(groupFooter(u"EDOCTA_ENC_Footer"_s, 380));
    gf.add(line(u"lnSaldo"_s, kSaldoLeft, 30, kWidth, 30));
    // The client's total uses the default scope of sum(), while fSaldo in the report footer asks
    // for the whole report. Both add SALDO and share the left edge and width of that column.
    gf.add(field(u"fSaldoCliente"_s, {kSaldoLeft, 70, kSaldoWidth, kLine}, u"SALDO"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum();
    gf.add(line(u"lnCliente"_s, 0, 340, kWidth, 340));

    AddCommonPageFooter(l, u"PIEPAGINA"_s, kWidth);

    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 400));
    rf.add(label(u"lTotal"_s, {7200, 80, 2000, kLine}, u"TOTAL GENERAL:"_s)).withFont(kBold).right();
    rf.add(field(u"fSaldo"_s, {kSaldoLeft, 80, kSaldoWidth, kLine}, u"SALDO"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    return l;
}

drCobDia::drCobDia(QWidget *opener) : ReceivableReport(CobDiaLayout(), opener) {}

frmCobDia::frmCobDia() : ui::Form(u"frmCobDia"_s)
{
    setWindowTitle(u"Reporte de Cobros por Dia"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    tFecha = ReportDatePicker(this, "tFecha");
    tMoneda = CurrencyList(this);
    // When ticked, the weekday condition is left out of both queries; the currency, due date and
    // open amount conditions still apply.
    Todos = ui::named(new QCheckBox(u"Incluir cartera completa"_s, this), "Todos");
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"FECHA:"_s, this), 0, 0);
    grid->addWidget(tFecha, 0, 1);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), 1, 0);
    grid->addWidget(tMoneda, 1, 1);
    grid->addWidget(Todos, 2, 0, 1, 2);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 3, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(btImprimir, &QPushButton::clicked, this, &frmCobDia::Imprimir);
}

void frmCobDia::onShow()
{
    // The null range tells the loader that this window has no client boxes, only the currency
    // list.
    LoadCriteria(this, tMoneda, nullptr);
    tFecha->setDate(Clock::today());
    Todos->setChecked(false);
}

void frmCobDia::Imprimir()
{
    // The one date serves twice: its weekday selects the clients, and its end is the latest due
    // date taken, so charges already overdue on that day are included.
    const QDate day = tFecha->date();
    const auto rows = RunCommand(this, u"NO SE PUDO GENERAR EL REPORTE"_s, kCommand,
                                 CollectionsByDayShape(day, ChosenCurrency(tMoneda), Todos->isChecked()));
    // Without a result no report is created and report_ is left as it was.
    if (!rows) return;
    auto *r = new drCobDia(this);
    r->setCommandRows(kCommand, rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lClientes"_s).caption = u"AL: "_s + core::LongDateText(day).toUpper();
    r->Controls(u"lMoneda"_s).caption = CurrencyCaption(tMoneda);
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
