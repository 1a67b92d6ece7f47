/*
 * Adds up a currency's expected collections per calendar week and prints them, alone or beside the
 * receipts of the same weeks. Imprimir reads the criteria and calls kavGetProyeccion, which sends
 * one query per kind of amount through byWeek and drops each row into its week's slot. The slot
 * number is shared by all the vectors and gives the order of the result rows. projectionLayout
 * builds both layouts, whose fields find their values by the row set's column names, so the two
 * must change together.
 */
#include "reports/receivables/projection.h"

#include "core/workcontext.h"
#include "platform/format/format.h"

#include <QComboBox>
#include <QDateEdit>
#include <vector>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;
using core::ctx;

namespace {

// Adds `amount` dated `day` to the week it falls in (weeks from `monday`).
void addToWeek(std::vector<Money> &weeks, const QDate &monday, const QDate &day, Money amount)
{
    if (!day.isValid()) return;
    // Offsets 0 to 6 give week 0, and 7 to 13 give week 1. The division truncates toward zero, so
    // an offset of -3 would land in week 0 too; the queries keep such days out because their start
    // is never before `monday`.
    const qint64 week = monday.daysTo(day) / 7;
    if (week >= 0 && week < qint64(weeks.size())) weeks[size_t(week)] += amount;
}

// The amounts of `sql` (columns D, the day, and A, the amount) per week; the
// statement binds :m (the currency) and :s and :e (the range).
std::vector<Money> byWeek(const db::Database &db, const QString &sql, const QString &currency, const QDate &from,
                          const QDate &to, const QDate &monday, size_t weeks)
{
    // One slot per week from the start: weeks without rows still get a line in the report, and the
    // vectors of different queries can be added index by index.
    std::vector<Money> out(weeks);
    db::Query q = db.prepare(sql);
    q.bindCode(u":m"_s, currency.trimmed()).bind(u":s"_s, DayStart(from)).bind(u":e"_s, DayEnd(to));
    q.exec();
    while (q.next()) addToWeek(out, monday, q.dateTime(u"D"_s).date(), q.money(u"A"_s));
    return out;
}

double ratio(Money a, Money b) { return b.isZero() ? 0.0 : a.toDouble() / b.toDouble(); }
QVariant money(Money m) { return QVariant::fromValue(m); }

}  // namespace

reports::RowSet kavGetProyeccion(const db::Database &db, const QDate &from, const QDate &to, const QString &currency,
                                 const QString &parametro)
{
    // "B" counts in either case and with blanks around it; other text gives the type A columns.
    const bool withReceipts = parametro.trimmed().toUpper() == u"B"_s;
    QStringList columns{u"SEMANA"_s, u"MINI"_s, u"MAXI"_s, u"COBROS"_s, u"CHEQUES"_s, u"TOTAL"_s};
    if (withReceipts) columns << u"RECIBOS"_s << u"MARGEN"_s << u"TMARGEN"_s;
    reports::RowSet rows(columns);
    // Leaving here also protects the week count below, where a negative span would turn into a
    // huge size_t.
    if (!from.isValid() || !to.isValid() || from > to) return rows;
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday moves back by 1 - 3 = -2
    // days and a Monday stays where it is.
    const QDate monday = from.addDays(1 - from.dayOfWeek());
    // From Wednesday the 10th to Tuesday the 23rd, `monday` is the 8th and the count is 15 / 7 + 1
    // = 3.
    const size_t weeks = size_t(monday.daysTo(to) / 7 + 1);

    // One expression both picks the week and limits the range, so a charge is tested on the same
    // day it is counted on.
    const QString due = u"COALESCE(E.FECHA_PAGO, E.VENCE)"_s;
    const std::vector<Money> cobros =
        byWeek(db,
               u"SELECT "_s + due + u" AS D, E.SALDO - COALESCE(E.POSTFE_VAL, 0) AS A FROM "_s + ReceivableDocuments()
                   + u" WHERE E.TIPO = 'C' AND "_s + CurrencyIs(u":m"_s)
                   + u" AND E.SALDO - COALESCE(E.POSTFE_VAL, 0) > 0 AND "_s + due + u" >= :s AND "_s + due
                   + u" <= :e"_s,
               currency, from, to, monday, weeks);
    const std::vector<Money> cheques =
        byWeek(db,
               u"SELECT FECHA AS D, VALOR AS A FROM CXC_CHEQUESPOST_ENC WHERE ESTADO = 'P' AND RTRIM(MONEDA) = :m "
               "AND FECHA >= :s AND FECHA <= :e"_s,
               currency, from, to, monday, weeks);
    // Sized for type A as well, because the totals loop below reads recibos[w] for both types.
    std::vector<Money> recibos(weeks);
    if (withReceipts)
        recibos =
            byWeek(db,
                   u"SELECT E.FECHA AS D, E.VALOR AS A FROM "_s + ReceivableDocuments() + u" WHERE E.TIPO = 'A' AND "_s
                       + CurrencyIs(u":m"_s) + u" AND T.TIPO2 = 'R' AND E.FECHA >= :s AND E.FECHA <= :e"_s,
                   currency, from, to, monday, weeks);

    Money allReceipts, allTotal;
    // A pass of its own: TMARGEN stands in each row, so the sums over all weeks must be complete
    // before the first row is written.
    for (size_t w = 0; w < weeks; ++w) {
        allReceipts += recibos[w];
        allTotal += cobros[w] + cheques[w];
    }
    // The ratio of the sums, not the mean of the weekly margins: receipts of 50 and 0 against
    // totals of 100 and 300 give 50 / 400 = 0.125, while the mean would be 0.25.
    const double tmargen = ratio(allReceipts, allTotal);
    for (size_t w = 0; w < weeks; ++w) {
        // Cuts the outer weeks to the range: from the 10th to the 23rd, week 1 runs from the 10th
        // to the 14th and week 3 from the 22nd to the 23rd.
        const QDate first = std::max(from, monday.addDays(qint64(w) * 7));
        const QDate last = std::min(to, monday.addDays(qint64(w) * 7 + 6));
        const Money total = cobros[w] + cheques[w];
        QList<QVariant> row{int(w) + 1, first, last, money(cobros[w]), money(cheques[w]), money(total)};
        if (withReceipts) row << money(recibos[w]) << ratio(recibos[w], total) << tmargen;
        rows.addRow(row);
    }
    return rows;
}

namespace {

constexpr int kWidth = 11535;
constexpr int kColumn = 1152, kCell = 1080, kLine = 220;
const Font kNarrow{u"Arial Narrow"_s, 8.25};
const Font kNarrowBold{u"Arial Narrow"_s, 8.25, true};
const QString kAmount = u"#,##0.00"_s;

// Columns start 1152 apart and are 1080 wide, which leaves a gap of 72: column 3 spans 3456 to
// 4536.
Rect at(int column, int top) { return {column * kColumn, top, kCell, kLine}; }

// Type A's columns, then type B's two more.
Layout projectionLayout(bool withReceipts)
{
    Layout l;
    l.name = withReceipts ? u"drCXC_ProyeccionDe"_s : u"drCXC_ProyeccionRe"_s;
    l.title = u"Reporte de Proyeccion de Cobros"_s;
    l.margins = {150, 300, 150, 300};
    const int columns = withReceipts ? 8 : 6;
    const int ruleEnd = withReceipts ? 9072 : 6765;

    l.add(reportHeader(u"Section4"_s, 0));
    Section &ph = l.add(pageHeader(u"CABECERA"_s, 1250));
    ph.add(label(u"lNomCorp"_s, {0, 0, 11520, 330}, u"lNomCorp"_s)).withFont(kNarrowBold).size(12).center();
    ph.add(label(u"Label1"_s, {0, 360, 11520, 270},
                 withReceipts ? u"REPORTE DE PROYECCION Y CUMPLIMIENTO DE COBROS"_s
                              : u"REPORTE DE PROYECCION DE COBROS"_s))
        .withFont(kNarrowBold)
        .size(9.75)
        .center();
    ph.add(label(u"lTitulo"_s, {0, 650, 11520, 270}, u"lTitulo"_s)).withFont(kNarrowBold).size(9.75).center();
    const QStringList headings{u"SEMANA"_s,      u"DE:"_s,       u"A:"_s,
                               u"CONTRASEÑAS"_s, u"CHEQUES/P"_s, withReceipts ? u"PROYECTADO"_s : u"TOTAL"_s,
                               u"COBRADO"_s,     u"MARGEN (%)"_s};
    for (int i = 0; i < columns; ++i) {
        // The amount headings reach a little into the gap on their left.
        Rect r = at(i, 980);
        if (i >= 3) r = {r.left - 40, r.top, r.width + 40, r.height};
        Control &h = ph.add(label(u"lH"_s + QString::number(i + 1), r, headings[i])).withFont(kNarrowBold);
        if (i >= 3) h.right();
    }
    ph.add(line(u"lnCabecera"_s, 0, 1220, ruleEnd, 1220));

    Section &d = l.add(detail(u"DETALLE"_s, kLine));
    d.add(field(u"tSemana"_s, at(0, 0), u"SEMANA"_s, u"0"_s)).withFont(kNarrow);
    d.add(field(u"tMini"_s, at(1, 0), u"MINI"_s, u"dd-MMM-yyyy"_s)).withFont(kNarrow);
    d.add(field(u"tMaxi"_s, at(2, 0), u"MAXI"_s, u"dd-MMM-yyyy"_s)).withFont(kNarrow);
    d.add(field(u"tCobros"_s, at(3, 0), u"COBROS"_s, kAmount)).withFont(kNarrow).right();
    d.add(field(u"tCheques"_s, at(4, 0), u"CHEQUES"_s, kAmount)).withFont(kNarrow).right();
    d.add(field(u"tTotal"_s, at(5, 0), u"TOTAL"_s, kAmount)).withFont(kNarrow).right();
    if (withReceipts) {
        d.add(field(u"tRecibos"_s, at(6, 0), u"RECIBOS"_s, kAmount)).withFont(kNarrow).right();
        d.add(field(u"tMargen"_s, at(7, 0), u"MARGEN"_s, u"0.00%"_s)).withFont(kNarrow).right();
    }

    AddCommonPageFooter(l, u"PIEPAGINA"_s, kWidth);

    Section &rf = l.add(reportFooter(u"TOTALES"_s, 360));
    rf.add(line(u"lnTotales"_s, 3 * kColumn, 20, ruleEnd, 20));
    const QStringList sums{u"COBROS"_s, u"CHEQUES"_s, u"TOTAL"_s, u"RECIBOS"_s};
    const QStringList names{u"fCobros"_s, u"fCheques"_s, u"fTotal"_s, u"fRecibos"_s};
    for (int i = 0; i < (withReceipts ? 4 : 3); ++i)
        rf.add(field(names[i], at(3 + i, 60), sums[i], kAmount)).withFont(kNarrow).right().sum(SumScope::Report);
    // A label and not a summed field, since weekly margins do not add up to the overall one.
    // Imprimir replaces the text with OverallMargin's.
    if (withReceipts) rf.add(label(u"fMargen"_s, at(7, 60), u"0.00%"_s)).withFont(kNarrow).right();
    rf.add(line(u"lnDoble1"_s, 3 * kColumn, 300, ruleEnd, 300));
    rf.add(line(u"lnDoble2"_s, 3 * kColumn, 330, ruleEnd, 330));
    return l;
}

}  // namespace

Layout ProyeccionReLayout() { return projectionLayout(false); }
Layout ProyeccionDeLayout() { return projectionLayout(true); }

QString OverallMargin(const DataSet &data)
{
    const RowSet rows = data.readAll();
    if (rows.rowCount() < 1) return u"0.00%"_s;
    // The rows all carry the same TMARGEN, so the first is enough; 0.125 becomes "12.50%".
    return fmt::FormatNumber(rows.value(0, u"TMARGEN"_s).toDouble() * 100, u"##,##0.00"_s) + u"%"_s;
}

drCXC_ProyeccionRe::drCXC_ProyeccionRe(QWidget *opener) : ReceivableReport(ProyeccionReLayout(), opener) {}
drCXC_ProyeccionDe::drCXC_ProyeccionDe(QWidget *opener) : ReceivableReport(ProyeccionDeLayout(), opener) {}

// Imprimir tests the first letter of the chosen text, so these entries must keep starting with A
// and B.
frmCXC_ProyeccionRe::frmCXC_ProyeccionRe()
    : CurrencyTypeWindow(u"frmCXC_ProyeccionRe"_s, u"Reporte de Proyeccion de Cobros"_s,
                         {u"A - Proyeccion"_s, u"B - Proyeccion y Cobros"_s})
{}

void frmCXC_ProyeccionRe::Imprimir()
{
    const bool typeA = tTipo->currentText().startsWith(u'A');
    const QDate from = mDel->date(), to = mAl->date();
    const QString currency = ChosenCurrency(tMoneda);
    const auto rows = FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
        return kavGetProyeccion(core::mainDb(), from, to, currency, typeA ? u"A"_s : u"B"_s);
    });
    if (!rows) return;
    // The report must match the parameter passed above, because only "B" rows have the RECIBOS and
    // MARGEN columns that type B's fields name. The casts give both branches of the conditional
    // one common type.
    ReceivableReport *r = typeA ? static_cast<ReceivableReport *>(new drCXC_ProyeccionRe(this))
                                : static_cast<ReceivableReport *>(new drCXC_ProyeccionDe(this));
    r->setRows(rows);
    r->Controls(u"lNomCorp"_s).caption = ctx().CorporateName;
    r->Controls(u"lTitulo"_s).caption = rangeCaption();
    if (!typeA) r->Controls(u"fMargen"_s).caption = OverallMargin(*rows);
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
