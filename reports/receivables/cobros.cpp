/*
 * Lists one day's receipts in one currency and prints them with totals and a signature block.
 * kavGetCobros turns a CobrosCall into rows, while CobrosLayout draws the bands but leaves the
 * detail and total fields unbound. Imprimir joins the two: it fetches the rows, creates a report,
 * binds its fields to columns, fills the captions and then shows it. The kColumns table is shared
 * by layout and window, so a heading there is also the name of a result column.
 */
#include "reports/receivables/cobros.h"

#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;
using core::ctx;

RowSet kavGetCobros(const db::Database &db, const CobrosCall &call)
{
    // Imprimir binds fields to these names through the headings in kColumns, so a rename here has
    // to be made there too.
    const QStringList columns{u"BANCO"_s,    u"BOLETA"_s,  u"SERIE"_s, u"NUMERO"_s,
                              u"EFECTIVO"_s, u"CHEQUES"_s, u"TOTAL"_s};
    // With another option the caller still gets the column names, and no query is run.
    if (call.parametro.trimmed() != u"A"_s) return RowSet(columns);
    // A payment is carried by one slip at most; the lowest one keeps a row per receipt whatever happens.
    const auto means = [](const char *kind) -> QString {
        // The kind becomes part of the SQL text, so it must stay a constant from the code, not
        // input. COALESCE gives 0 instead of null for a receipt without a payment of that kind.
        return u"(SELECT COALESCE(SUM(P.TOTAL), 0) FROM CXC_PAGOS P WHERE P.CXC_TRANSACCION = E.CXC_TRANSACCION "
               "AND P.NUMERO = E.NUMERO AND P.TIPO_PAGO = '"_s
               + QString::fromLatin1(kind) + u"')"_s;
    };
    // Payments are summed in subqueries, so a receipt paid with 100 in cash and two cheques of 50
    // stays one row with EFECTIVO 100 and CHEQUES 100; joining CXC_PAGOS directly would repeat it
    // and inflate the totals. TOTAL is the document's own value, not the sum of those two. The
    // left joins keep receipts that are on no slip.
    db::Query q = db.prepare(
        u"SELECT COALESCE(B.BANCO, '') AS BANCO, COALESCE(S.BOLETA, '') AS BOLETA, COALESCE(T.SERIE, '') AS SERIE, "
        "E.NUMERO, "_s
        + means("EF") + u" AS EFECTIVO, "_s + means("CH") + u" AS CHEQUES, E.VALOR AS TOTAL FROM "_s
        + ReceivableDocuments()
        + u" LEFT JOIN CXC_DEPOSITOS_ENC S ON S.NUMERO = (SELECT MIN(D.NUMERO) FROM CXC_DEPOSITOS_DET D "
          "WHERE D.CXC_TRANSACCION = E.CXC_TRANSACCION AND D.CXC_NUMERO = E.NUMERO) "
          "LEFT JOIN BANCOS B ON B.CODIGO = S.BANCO WHERE T.TIPO2 = 'R' AND "_s
        + CurrencyIs(u":m"_s)
        + u" AND E.FECHA >= :s AND E.FECHA <= :e ORDER BY BANCO, BOLETA, SERIE, E.NUMERO, E.CXC_TRANSACCION"_s);
    q.bindCode(u":m"_s, call.moneda).bind(u":s"_s, DayStart(call.fecha)).bind(u":e"_s, DayEnd(call.fecha));
    q.exec();
    // Values are read by position, so the SELECT list, the column names and the row built below
    // must keep the same order.
    RowSet rows(columns);
    while (q.next())
        rows.addRow({q.text(0), q.text(1), q.text(2), q.value(3), QVariant::fromValue(q.money(4)),
                     QVariant::fromValue(q.money(5)), QVariant::fromValue(q.money(6))});
    return rows;
}

namespace {
// The page width less the two margins of 720 gives 10800, which the last column reaches exactly
// (9300 + 1500). The margins set in CobrosLayout must match.
constexpr int kWidth = 12240 - 2 * 720;
constexpr int kLine = 240;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};
const QString kAmount = u"#,##0.00"_s;

// The heading doubles as the data column, and total is null for a column without a sum. The amount
// flag means right-aligned and, in the detail band, formatted with kAmount.
struct Column {
    const char16_t *heading, *name, *total;
    int left, width;
    bool amount;
};
// clang-format off
const Column kColumns[] = {
    {u"BANCO", u"cBanco", nullptr, 0, 2600, false},
    {u"BOLETA", u"cBoleta", nullptr, 2650, 1500, false},
    {u"SERIE", u"cSerie", nullptr, 4200, 800, false},
    {u"NUMERO", u"cNumero", nullptr, 5050, 1000, true},
    {u"EFECTIVO", u"cEfectivo", u"fEfectivo", 6150, 1500, true},
    {u"CHEQUES", u"cCheques", u"fCheques", 7700, 1500, true},
    {u"TOTAL", u"cTotal", u"fTotal", 9300, 1500, true},
};
// clang-format on
QString s(const char16_t *t) { return QString::fromUtf16(t); }
}  // namespace

Layout CobrosLayout()
{
    Layout l;
    l.name = u"drCXC_Cobros"_s;
    l.title = u"Reporte de Cobros del Dia"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"ReportHeader"_s, 0));

    Section &ph = l.add(pageHeader(u"Cabecera"_s, 1350));
    ph.add(label(u"lNomCorp"_s, {0, 0, kWidth, 330}, QString())).withFont(kBold).size(12).center();
    ph.add(label(u"lDepartamento"_s, {0, 360, kWidth, 280}, u"DEPARTAMENTO DE CREDITOS Y COBROS"_s))
        .withFont(kBold)
        .size(10)
        .center();
    ph.add(label(u"lTitulo"_s, {0, 680, kWidth, 280}, QString())).withFont(kBold).size(9).center();
    for (const Column &c : kColumns) {
        // The heading label takes its name from the field: cBanco gives hBanco.
        Control &h = ph.add(label(u"h"_s + s(c.name).mid(1), {c.left, 1030, c.width, kLine}, s(c.heading)));
        h.withFont(kBold);
        if (c.amount) h.right();
    }
    ph.add(line(u"lnCabecera"_s, 0, 1310, kWidth, 1310));

    // No field is bound here: the window binds them by name.
    Section &d = l.add(detail(u"Detalle"_s, kLine));
    for (const Column &c : kColumns) {
        Control &f = d.add(field(s(c.name), {c.left, 0, c.width, kLine}, QString(), c.amount ? kAmount : QString()));
        f.withFont(kText);
        if (c.amount) f.right();
    }
    // NUMERO is flagged as an amount only for its alignment. Without this, receipt 1234 would
    // print as 1,234.00.
    d.control(u"cNumero"_s).format.clear();

    AddCommonPageFooter(l, u"PiePagina"_s, kWidth);

    Section &rf = l.add(reportFooter(u"Totales"_s, 1700));
    rf.add(line(u"lnTotales"_s, 0, 30, kWidth, 30));
    rf.add(label(u"lTotal"_s, {4200, 80, 1850, kLine}, u"TOTAL:"_s)).withFont(kBold).right();
    for (const Column &c : kColumns)
        if (c.total)
            rf.add(field(s(c.total), {c.left, 80, c.width, kLine}, QString(), kAmount))
                .withFont(kBold)
                .right()
                .sum(SumScope::Report);
    // Who checked the day's collections signs under the totals.
    rf.add(label(u"lRevisado"_s, {0, 650, 2000, kLine}, u"REVISADO POR:"_s)).withFont(kBold);
    rf.add(label(u"lNombre"_s, {0, 1000, 1000, kLine}, u"NOMBRE:"_s)).withFont(kBold);
    rf.add(line(u"lnNombre"_s, 1050, 1230, 6000, 1230));
    rf.add(label(u"lFirma"_s, {0, 1400, 1000, kLine}, u"FIRMA:"_s)).withFont(kBold);
    rf.add(line(u"lnFirma"_s, 1050, 1630, 6000, 1630));
    return l;
}

drCXC_Cobros::drCXC_Cobros(QWidget *opener) : ReceivableReport(CobrosLayout(), opener) {}

frmCXC_Cobros::frmCXC_Cobros() : ui::Form(u"frmCXC_Cobros"_s)
{
    setWindowTitle(u"Reporte de Cobros del Dia"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    tFecha = ReportDatePicker(this, "tFecha");
    tMoneda = CurrencyList(this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"FECHA:"_s, this), 0, 0);
    grid->addWidget(tFecha, 0, 1);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), 1, 0);
    grid->addWidget(tMoneda, 1, 1);
    // PrintButtons fills in btImprimir and btRegresar, so the connect below has to come after it.
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 2, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_Cobros::Imprimir);
}

void frmCXC_Cobros::onShow()
{
    // This window has no client range, hence the null pointer.
    LoadCriteria(this, tMoneda, nullptr);
    tFecha->setDate(Clock::today());
}

void frmCXC_Cobros::Imprimir()
{
    // The call is stored before the query runs, so lastCall() also tells what a failed run asked
    // for.
    call_ = {tFecha->date(), u"A"_s, ChosenCurrency(tMoneda)};
    const auto rows =
        FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] { return kavGetCobros(core::mainDb(), call_); });
    // After a failed fetch nothing is built and report_ keeps its former value; an empty result is
    // not a failure and still prints.
    if (!rows) return;
    auto *r = new drCXC_Cobros(this);
    r->setRows(rows);
    r->Controls(u"lNomCorp"_s).caption = ctx().CorporateName;
    r->Controls(u"lTitulo"_s).caption = u"COBROS DEL DIA: "_s + fmt::FormatDate(call_.fecha, u"dd-MMM-yyyy"_s).toUpper()
                                        + u"     MONEDA: "_s + tMoneda->currentText();
    // Each column is kavGetCobros' column of the name its heading shows.
    for (const Column &c : kColumns) {
        // Detail and total fields of a column get the same binding, so the sum always runs over
        // the column shown above it.
        r->Sections(u"DETALLE"_s).control(s(c.name)).dataField = s(c.heading);
        if (c.total) r->Sections(u"TOTALES"_s).control(s(c.total)).dataField = s(c.heading);
    }
    r->Sections(u"PIEPAGINA"_s).control(u"lUsuario"_s).caption = ctx().SessionUserCode;
    // The QPointer turns null by itself once the report is destroyed, so report() does not return
    // a dangling pointer.
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
