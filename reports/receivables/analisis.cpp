/*
 * Computes credit figures per client with one grouped query and prints them in a banded layout.
 * The window reads its dates and currency when the user prints, and gives the layout a source that
 * calls kavCxCAnalisisCredito with those values; the resulting RowSet's column names are what the
 * layout's fields and totals bind to. The query returns plain sums, and the monthly averages and
 * their difference are worked out afterwards, row by row.
 */
#include "reports/receivables/analisis.h"

#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/money.h"
#include "platform/format/format.h"
#include "platform/reports/layoutregistry.h"
#include "platform/ui/widgets.h"
#include "reports/receivables/frame.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;
using core::ctx;
using core::mainDb;
using ui::named;

// The start date limits only the purchase and payment sums. Balance and overdue take in every
// document up to the end of the last day, however old, so a client with only earlier documents is
// still listed, with averages of 0. The inner join drops documents whose client is not in
// CLIENTES.
RowSet kavCxCAnalisisCredito(const db::Database &db, const QDate &from, const QDate &to, const QString &currency)
{
    const QString sql =
        u"SELECT C.CODIGO, C.NOMBRE, C.LIMITE, C.DIAS, "
        "SUM(CASE WHEN E.TIPO = 'C' THEN E.SALDO ELSE -E.SALDO END), "
        "SUM(CASE WHEN E.TIPO = 'C' AND COALESCE(E.VENCE, E.FECHA) < :start THEN E.SALDO ELSE 0 END), "
        "SUM(CASE WHEN E.TIPO = 'C' AND E.FECHA >= :from THEN E.VALOR ELSE 0 END), "
        "SUM(CASE WHEN E.TIPO = 'A' AND T.TIPO2 = 'R' AND E.FECHA >= :from2 THEN E.VALOR ELSE 0 END) FROM "_s
        + ReceivableDocuments() + u" INNER JOIN CLIENTES C ON C.CODIGO = E.CLIENTE WHERE "_s + CurrencyIs(u":m"_s)
        + u" AND E.FECHA <= :end GROUP BY C.CODIGO, C.NOMBRE, C.LIMITE, C.DIAS ORDER BY C.CODIGO"_s;
    db::Query q = db.prepare(sql);
    // Overdue is measured against the start of the last day, so a document due on that day is not
    // yet overdue: with 31 March as the last day, one due on 30 March counts and one due on the
    // 31st does not. A document without a due date is judged by its own date.
    q.bind(u":start"_s, DayStart(to)).bind(u":from"_s, DayStart(from)).bind(u":from2"_s, DayStart(from));
    q.bindCode(u":m"_s, currency).bind(u":end"_s, DayEnd(to)).exec();
    // Counts the calendar months touched, whole or not: 15 January to 10 March gives 3, and
    // November to February of the next year gives 12 + 2 - 11 + 1 = 4. The floor of 1 keeps a
    // reversed range from dividing by zero or by a negative number.
    const int months = std::max(1, (to.year() - from.year()) * 12 + to.month() - from.month() + 1);
    RowSet rows({u"CODIGO"_s, u"CLIENTE"_s, u"LIMITE"_s, u"DIAS"_s, u"SALDO"_s, u"VENCIDO"_s, u"PROMEDIO_COMPRA"_s,
                 u"PROMEDIO_PAGO"_s, u"DIFERENCIA"_s, u"REPORTDATE"_s});
    // Read once, so all rows carry the same moment.
    const QDateTime now = Clock::now();
    const auto money = [](Money m) { return QVariant::fromValue(m); };
    while (q.next()) {
        // Columns count from 0, so 6 is the purchases and 7 the payments. The difference is taken
        // between the two averages, not between the sums, and so agrees with the figures printed
        // beside it.
        const Money compra = q.money(6) / months, pago = q.money(7) / months;
        // The values must follow the order of the names given to the RowSet. A null number of days
        // becomes 0.
        rows.addRow({q.trimmed(u"CODIGO"_s), q.text(1), money(q.money(2)), q.value(3).toDouble(), money(q.money(4)),
                     money(q.money(5)), money(compra), money(pago), money(compra - pago), now});
    }
    return rows;
}

namespace {
// Letter is 12240 twips wide; less the two margins of 670 that analysisSetup sets, 10900 remain.
constexpr int kWidth = 12240 - 2 * 670;

Layout analysisLayout()
{
    const Font small{u"Arial"_s, 8};
    const QString amount = u"#,##0.00"_s;
    Layout l;
    l.name = u"arRep_AnalisisCobro"_s;
    l.title = u"Analisis de Limites y Credito"_s;
    Section &rh = core::AddReportHeaderBlock(l, kWidth, u"lReporte"_s, {u"lRangos"_s, u"lTipo"_s}, false);
    rh.control(u"lReporte"_s).caption = u"REPORTE DE ANALISIS DE COBROS"_s;
    rh.add(image(u"LogCorp"_s, {0, 0, 700, 700}, QImage()));
    Section &ph = l.add(pageHeader(u"PageHeader"_s, 300));
    // Code and name, then seven amount columns: the days narrower, the
    // average purchase and the difference wide enough for their headings.
    const int amountLeft = 3900;
    // These add up to 7000, which from 3900 ends exactly at kWidth (10900). Widening one means
    // narrowing another.
    const int widths[] = {950, 650, 1000, 1000, 1250, 1040, 1110};
    // Seven column starts plus the right edge of the last column, hence eight entries.
    int lefts[8] = {amountLeft};
    for (int i = 0; i < 7; ++i) lefts[i + 1] = lefts[i] + widths[i];
    const QString headings[] = {u"LIMITE"_s,      u"DIAS"_s,      u"SALDO"_s,     u"VENCIDO"_s,
                                u"PRO. COMPRA"_s, u"PRO. PAGO"_s, u"DIFERENCIA"_s};
    const QString columns[] = {u"LIMITE"_s,          u"DIAS"_s,          u"SALDO"_s,     u"VENCIDO"_s,
                               u"PROMEDIO_COMPRA"_s, u"PROMEDIO_PAGO"_s, u"DIFERENCIA"_s};
    ph.add(label(u"lCliente"_s, {0, 20, 3800, 240}, u"CLIENTE"_s)).withFont(small).bold();
    // Headings, fields and totals all stop 60 twips short of their column's width, which leaves a
    // gap between neighbours.
    for (int i = 0; i < 7; ++i)
        ph.add(label(u"lCol"_s + QString::number(i + 1), {lefts[i], 20, widths[i] - 60, 240}, headings[i]))
            .withFont(small)
            .bold()
            .right();
    ph.add(line(u"lnTitulos"_s, 0, 280, kWidth, 280));
    Section &d = l.add(detail(u"Detail"_s, 240));
    d.add(field(u"fCodigo"_s, {0, 0, 800, 240}, u"CODIGO"_s)).withFont(small);
    d.add(field(u"fCliente"_s, {850, 0, 3000, 240}, u"CLIENTE"_s)).withFont(small);
    for (int i = 0; i < 7; ++i)
        d.add(field(u"f"_s + columns[i], {lefts[i], 0, widths[i] - 60, 240}, columns[i], amount))
            .withFont(small)
            .right();
    core::AddPageFooterBlock(l, kWidth);
    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 340));
    rf.add(line(u"lnTotales"_s, lefts[2], 20, kWidth, 20));
    // Starts at SALDO: a sum of credit limits or days is not printed. The line above begins at the
    // same column (5500).
    for (int i = 2; i < 7; ++i)
        rf.add(field(u"fTotal"_s + columns[i], {lefts[i], 60, widths[i] - 60, 240}, columns[i], amount))
            .sum()
            .withFont(small)
            .bold()
            .right();
    return l;
}

core::BandedSetup analysisSetup()
{
    core::BandedSetup s;
    s.leftMargin = s.rightMargin = 670;
    s.banding = core::Banding::SectionColour;
    s.grey = core::kGreyE0;
    return s;
}
}  // namespace

arRep_AnalisisCobro::arRep_AnalisisCobro(QWidget *window) : BandedFrame(analysisLayout(), analysisSetup(), window) {}

// Registers the function that builds the layout, the same one the report's constructor uses, so
// both give the same design.
void RegisterAnalysisLayouts() { reports::RegisterLayouts({analysisLayout}); }

frmCxC_RepAnalisisSaldo::frmCxC_RepAnalisisSaldo() : ui::Form(u"frmCxC_RepAnalisisSaldo"_s)
{
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(u"Analisis de Limites y Credito"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    fInicial = ReportDatePicker(this, "fInicial");
    fFinal = ReportDatePicker(this, "fFinal");
    tMoneda = CurrencyList(this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"FECHA INICIAL:"_s, this), 0, 0);
    grid->addWidget(fInicial, 0, 1);
    grid->addWidget(new QLabel(u"FECHA FINAL:"_s, this), 1, 0);
    grid->addWidget(fFinal, 1, 1);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), 2, 0);
    grid->addWidget(tMoneda, 2, 1);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 3, 0, 1, 2);
    connect(btImprimir, &QPushButton::clicked, this, &frmCxC_RepAnalisisSaldo::Imprimir);
    // Comes after the currency list has been created, since it works on it; the null says that
    // this window has no client range.
    LoadCriteria(this, tMoneda, nullptr);
}

void frmCxC_RepAnalisisSaldo::Imprimir()
{
    // The layout is kept and reused from one printing to the next. The QPointer turns null if it
    // has been destroyed, and a new one is then made.
    if (!report_) report_ = new arRep_AnalisisCobro(this);
    arRep_AnalisisCobro *r = report_;
    const db::Database db = mainDb();
    const QDate from = fInicial->date(), to = fFinal->date();
    // The code as the list pads it; the comparison ignores the blanks.
    const QString currency = ChosenCurrency(tMoneda, CurrencyForm::Padded);
    // The values are captured by copy because the source can be called after this function has
    // returned; references to these locals would then dangle.
    r->dcRepo.setSource([db, from, to, currency] { return kavCxCAnalisisCredito(db, from, to, currency); });
    r->Controls(u"NomCorp"_s).caption = ctx().AgencyName;
    r->Controls(u"lRangos"_s).caption =
        u"DE "_s + fmt::FormatDate(from, u"dd-MMM-yyyy"_s) + u"  A "_s + fmt::FormatDate(to, u"dd-MMM-yyyy"_s);
    r->Controls(u"lTipo"_s).caption = tMoneda->currentText();
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    // Comes last, once the source and captions are set for this printing; a reused layout would
    // otherwise start with those of the previous one.
    r->Start(u"NO SE PUDO GENERAR EL REPORTE"_s);
}

}  // namespace tv::receivables_reports
