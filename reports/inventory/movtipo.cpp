/*
 * Produces the report of an agency's movements by type: the SQL, the row sets and five page
 * layouts. PlanMovTipo turns the choices made into a run; RunMovTipo or StreamMovTipo then reads
 * it, either as one row per document or as sums per day. The nine amounts stand in one fixed
 * order, cash, credit and both, on which the queries, the row builders and the first three layouts
 * count. Date ranges take in the whole last day, and an invalid or reversed range gives no rows
 * but still the columns. The two older layouts share helpers of their own.
 */
#include "reports/inventory/movtipo.h"

#include "core/schema/agency.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/money.h"
#include "platform/reports/layoutregistry.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;

namespace {

const QString kAmount = u"#,##0.00"_s;
// Three cash, three credit and three combined amounts, in the order daySums selects them and
// documentRows writes them. Layouts take slices by position: mid(0, 6) leaves out the combined
// ones, mid(3, 3) is credit alone.
const QStringList kAmountColumns{u"VBCO"_s, u"ICO"_s,    u"VNCO"_s,     u"VBCR"_s, u"ICR"_s,
                                 u"VNCR"_s, u"VBRUTA"_s, u"IMPUESTO"_s, u"VNETA"_s};

QVariant money(Money m) { return QVariant::fromValue(m); }

// Finds the table the queries call H from the agency's number, ignoring spaces around it. The name
// is checked here because the queries join it into their text.
QString headerTable(const db::Database &db, const QString &agency)
{
    return db::checkedIdentifier(core::ReadAgencyTableNames(db, agency.trimmed()).tMov01a);
}

// The nine sums of a day: cash, credit (CONTCRED 2; any other value is cash,
// as everywhere else in the system) and both.
QString daySums()
{
    // A cash document of 100 + 12 = 112 and a credit one of 50 + 6 = 56 give 100, 12, 112, 50, 6,
    // 56, 150, 18, 168. A NULL CONTCRED fails the comparison and takes the ELSE branch, so it
    // counts as cash.
    return u"SUM(CASE WHEN H.CONTCRED = 2 THEN 0 ELSE H.VALOR END), "
           "SUM(CASE WHEN H.CONTCRED = 2 THEN 0 ELSE H.IVA END), "
           "SUM(CASE WHEN H.CONTCRED = 2 THEN 0 ELSE H.TOTAL END), "
           "SUM(CASE WHEN H.CONTCRED = 2 THEN H.VALOR ELSE 0 END), "
           "SUM(CASE WHEN H.CONTCRED = 2 THEN H.IVA ELSE 0 END), "
           "SUM(CASE WHEN H.CONTCRED = 2 THEN H.TOTAL ELSE 0 END), "
           "SUM(H.VALOR), SUM(H.IVA), SUM(H.TOTAL)"_s;
}

// The end is the midnight after `to` and the queries compare with <, so 1 to 31 March keeps a
// document of 31 March 23:59:59 and leaves out one of 1 April 00:00. StreamMovTipo binds the same
// two limits by hand.
void bindRange(db::Query &q, const QDate &from, const QDate &to)
{
    q.bind(u":d1"_s, QDateTime(from, QTime(0, 0))).bind(u":d2"_s, QDateTime(to.addDays(1), QTime(0, 0)));
}

// Appends the nine amounts that start at column `first` of the current row.
void appendSums(QList<QVariant> &row, const db::Query &q, int first)
{
    for (int i = 0; i < 9; ++i) row << money(q.money(first + i));
}

}  // namespace

namespace {
// FROM and WHERE shared by the count and the document query, so both use the same selection. The
// caller binds :t, :d1 and :d2. With exemptOnly a NULL IVA is left out too, as NULL = 0 is not
// true.
QString documentsOf(const QString &headers, bool exemptOnly)
{
    return u" FROM "_s + headers + u" H WHERE H.TRANSACCION = :t AND H.FECHA >= :d1 AND H.FECHA < :d2"_s
           + (exemptOnly ? u" AND H.IVA = 0"_s : QString());
}

// A header's date as stored: ISO text on SQLite is read here directly, as the
// general parser takes several times longer over a long report.
QDateTime stamp(const db::Query &q, int column)
{
    const QVariant v = q.value(column);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        const QStringView t(s);
        // The length is tested first, as the fixed positions are then read without further checks:
        // "2024-03-05 14:07:09" has its numbers at 0, 5, 8, 11, 14 and 17. Anything after the
        // seconds is ignored.
        if (s.size() >= 19 && t[4] == u'-' && t[7] == u'-' && t[10] == u' ' && t[13] == u':' && t[16] == u':') {
            const QDate d(t.mid(0, 4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
            const QTime h(t.mid(11, 2).toInt(), t.mid(14, 2).toInt(), t.mid(17, 2).toInt());
            if (d.isValid() && h.isValid()) return QDateTime(d, h);
        }
    }
    return q.dateTime(q.columnName(column));
}
}  // namespace

namespace {
QStringList movTipoColumns()
{
    // Seventeen columns: seven that describe the row, the nine amounts and REPORTDATE.
    // documentRows fills them by index and the general branch of kavRepMovTipo by position, so a
    // column added here must be added in both.
    return QStringList{u"NUMERO"_s, u"FECHA"_s, u"PEDIDO"_s, u"CLIENTE"_s, u"DESCRIPCION"_s, u"INICIAL"_s, u"FINAL"_s}
           + kAmountColumns + QStringList{u"REPORTDATE"_s};
}

// A document row of kavRepMovTipo from a row of MovTipoDocumentsSql, `now`
// its REPORTDATE.
RowShaper documentRows(const QDateTime &now)
{
    // A money value in a row is held apart and shared when copied: each
    // amount is made once and the zero of the other half is one for all rows.
    return {movTipoColumns(), [zero = money(Money()), now = QVariant(now)](const db::Query &q, QVariant *row) {
                // TCLIENTE goes first as the printed customer; a blank one gives way to CLIENTE.
                const QString billed = q.text(3).trimmed();
                const QVariant valor = money(q.money(6)), iva = money(q.money(7)), total = money(q.money(8));
                const bool credit = q.integer(5) == 2;
                row[0] = q.value(0);
                row[1] = stamp(q, 1);
                row[2] = q.value(2);
                row[3] = billed.isEmpty() ? q.text(4) : billed;
                // These three belong to the per-day rows. They are written all the same, since
                // kavRepMovTipo reuses one buffer and each cell must be set for each row.
                row[4] = row[5] = row[6] = QVariant();
                // One half carries the amounts and the other zero: a credit document with a total
                // of 112 puts 0 in row[9], 112 in row[12] and 112 in row[15].
                row[7] = credit ? zero : valor;
                row[8] = credit ? zero : iva;
                row[9] = credit ? zero : total;
                row[10] = credit ? valor : zero;
                row[11] = credit ? iva : zero;
                row[12] = credit ? total : zero;
                row[13] = valor;
                row[14] = iva;
                row[15] = total;
                row[16] = now;
            }};
}
}  // namespace

// documentRows reads these nine columns by index, so the SELECT list and those indexes change
// together.
QString MovTipoDocumentsSql(const QString &headers, bool exemptOnly)
{
    return u"SELECT H.NUMERO, H.FECHA, H.PEDIDO, H.TCLIENTE, H.CLIENTE, H.CONTCRED, H.VALOR, H.IVA, H.TOTAL"_s
           + documentsOf(headers, exemptOnly) + u" ORDER BY H.FECHA, H.NUMERO"_s;
}

// `agency` is either an agency number or one of the two marks kGeneralSales and kExemptOnly. With
// a mark the table comes from `chosenAgency`. The general branch sums per day and transaction code
// and ignores `type`; the other returns one row per document.
RowSet kavRepMovTipo(const db::Database &db, const QDate &from, const QDate &to, const QString &agency,
                     const QString &type, const QString &chosenAgency)
{
    RowSet rows(movTipoColumns());
    const QString code = agency.trimmed();
    const bool general = code == QStringView(kGeneralSales), exempt = code == QStringView(kExemptOnly);
    const QString headers = headerTable(db, general || exempt ? chosenAgency : code);
    if (!from.isValid() || !to.isValid() || from > to) return rows;
    // Read once, so that all rows bear the same REPORTDATE.
    const QDateTime now = Clock::now();

    if (general) {
        const QString day = db::dateOnlyExpr(db.engine(), u"H.FECHA"_s);
        // One row per day and transaction code. MAX(T.NOMBRE) only picks the name, which GROUP BY
        // does not list, and COALESCE lets a NULL T.TIPO count as 1. Ordering by day first keeps
        // the rows of a day together, as the FECHA group of generalLayout needs.
        db::Query q(db, u"SELECT "_s + day + u", T.CODIGO, MAX(T.NOMBRE), MIN(H.NUMERO), MAX(H.NUMERO), "_s + daySums()
                            + u" FROM "_s + headers
                            + u" H JOIN TRANSACCIONES T ON T.CODIGO = H.TRANSACCION "
                              "WHERE T.TIPO_A = 'F' AND COALESCE(T.TIPO, 1) = 1 AND H.FECHA >= :d1 AND H.FECHA < :d2 "
                              "GROUP BY "_s
                            + day + u", T.CODIGO ORDER BY 1, 2"_s);
        bindRange(q, from, to);
        q.exec();
        while (q.next()) {
            // The first ten characters of the day's text are read as an ISO date; a time after
            // them is cut off. NUMERO, PEDIDO and CLIENTE stay null, since a row can stand for
            // many documents.
            QList<QVariant> row{QVariant(), QDate::fromString(q.text(0).left(10), Qt::ISODate),
                                QVariant(), QVariant(),
                                q.text(2),  q.value(3),
                                q.value(4)};
            appendSums(row, q, 5);
            row << now;
            rows.addRow(row);
        }
        return rows;
    }

    // The rows are held whole: room for all of them is made at once.
    db::Query n(db, u"SELECT COUNT(*)"_s + documentsOf(headers, exempt));
    n.bind(u":t"_s, type.trimmed());
    bindRange(n, from, to);
    n.exec();
    // The count only sizes the memory. If documents are added between the two queries, the loop
    // below still takes every row the second one returns.
    if (n.next()) rows.reserve(int(n.value(0).toLongLong()));
    const RowShaper shaper = documentRows(now);
    db::Query q(db, MovTipoDocumentsSql(headers, exempt));
    q.bind(u":t"_s, type.trimmed());
    bindRange(q, from, to);
    q.exec();
    // One buffer serves all rows. data() detaches the list when a copy still shares it, so filling
    // the next row does not alter one already added.
    QList<QVariant> row(shaper.columns.size());
    while (q.next()) {
        shaper.fill(q, row.data());
        rows.addRow(row);
    }
    return rows;
}

// Sums one transaction type per day, without a description: the columns are FECHA, the lowest and
// highest number, the nine amounts from query column 3 on, and REPORTDATE.
RowSet STO_CXCDIA(const db::Database &db, const QDate &from, const QDate &to, const QString &type,
                  const QString &agency)
{
    RowSet rows(QStringList{u"FECHA"_s, u"INICIAL"_s, u"FINAL"_s} + kAmountColumns + QStringList{u"REPORTDATE"_s});
    const QString headers = headerTable(db, agency);
    if (!from.isValid() || !to.isValid() || from > to) return rows;
    const QDateTime now = Clock::now();
    const QString day = db::dateOnlyExpr(db.engine(), u"H.FECHA"_s);
    db::Query q(db, u"SELECT "_s + day + u", MIN(H.NUMERO), MAX(H.NUMERO), "_s + daySums() + u" FROM "_s + headers
                        + u" H WHERE H.TRANSACCION = :t AND H.FECHA >= :d1 AND H.FECHA < :d2 GROUP BY "_s + day
                        + u" ORDER BY 1"_s);
    q.bind(u":t"_s, type.trimmed());
    bindRange(q, from, to);
    q.exec();
    while (q.next()) {
        QList<QVariant> row{QDate::fromString(q.text(0).left(10), Qt::ISODate), q.value(1), q.value(2)};
        appendSums(row, q, 3);
        row << now;
        rows.addRow(row);
    }
    return rows;
}

// An item starting with SV gives the general report whatever the two flags say. Otherwise
// `detailed` picks documents, and `exempt` matters only there; without `detailed` the run is per
// day and `exempt` has no effect.
MovTipoRun PlanMovTipo(const QString &item, bool detailed, bool exempt, const QString &agencyNumber)
{
    MovTipoRun run;
    // The three characters may include a space: "FA Factura" gives "FA ", which is trimmed before
    // it is bound.
    run.type = item.left(3);
    run.title = u"REPORTE DE MOVIMIENTOS POR TIPO"_s;
    run.procedure = u"kavRepMovTipo"_s;
    if (item.left(2) == u"SV"_s) {
        run.layout = MovTipoLayout::General;
        run.agency = QString::fromUtf16(kGeneralSales);
    } else if (detailed) {
        run.layout = MovTipoLayout::Documents;
        run.agency = exempt ? QString::fromUtf16(kExemptOnly) : agencyNumber;
        if (exempt) run.title = u"REPORTE DE MOVIMIENTOS POR TIPO (EXCENTOS)"_s;
    } else {
        run.layout = MovTipoLayout::Days;
        run.procedure = u"STO_CXCDIA"_s;
        run.agency = agencyNumber;
    }
    return run;
}

RowSet RunMovTipo(const db::Database &db, const MovTipoRun &run, const QDate &from, const QDate &to,
                  const QString &chosenAgency)
{
    // The layout decides, not run.procedure. A general run goes to the same function as documents
    // and is told apart there by the mark in run.agency.
    if (run.layout == MovTipoLayout::Days) return STO_CXCDIA(db, from, to, run.type, run.agency);
    return kavRepMovTipo(db, from, to, run.agency, run.type, chosenAgency);
}

std::shared_ptr<const DataSet> StreamMovTipo(const db::Database &db, const MovTipoRun &run, const QDate &from,
                                             const QDate &to, const QString &chosenAgency)
{
    // Per day the rows are few; per document they are read as they are laid out.
    if (run.layout != MovTipoLayout::Documents) return flatData(RunMovTipo(db, run, from, to, chosenAgency));
    // From here on the steps are those of the document branch of kavRepMovTipo, with the same
    // table rule, statement and row shaper, but without the count and without a list of all rows.
    const QString code = run.agency.trimmed();
    const bool exempt = code == QStringView(kExemptOnly);
    const QString headers = headerTable(db, exempt ? chosenAgency : code);
    if (!from.isValid() || !to.isValid() || from > to) return flatData(RowSet(movTipoColumns()));
    SqlText statement(MovTipoDocumentsSql(headers, exempt));
    statement.bind(u":t"_s, run.type.trimmed())
        .bind(u":d1"_s, QDateTime(from, QTime(0, 0)))
        .bind(u":d2"_s, QDateTime(to.addDays(1), QTime(0, 0)));
    return streamedData(db, statement, documentRows(Clock::now()));
}

// ---- Layouts

namespace {

constexpr int kWidth = 14400;  // landscape letter within 720-twip margins
const Font kSmall{u"Arial"_s, 8};

// A row of equal columns: at(i) starts at first + i * step. For {6200, 1370, 1300}, column 5
// starts at 13050 and ends at 14350, just inside kWidth.
struct Columns {
    int first;  // left of the first amount column
    int step;
    int width;
    Rect at(int i, int top, int height = 240) const { return {first + i * step, top, width, height}; }
};

// The two heading rows of the amount groups ("CONTADO", "CREDITO", "TOTAL"
// over "V/BRUTA", "IMPUESTO", "V/NETA") in `s` from `top`.
void amountHeadings(Section &s, const Columns &c, int groups, int top)
{
    const char16_t *names[] = {u"CONTADO", u"CREDITO", u"TOTAL"};
    const char16_t *parts[] = {u"V/BRUTA", u"IMPUESTO", u"V/NETA"};
    for (int g = 0; g < groups; ++g) {
        // A group heading spans its three columns, 2 * step + width: 2740 + 1300 = 4040 in
        // documentsLayout. `groups` must not exceed the three names above.
        const Rect first = c.at(3 * g, top);
        s.add(label(u"lGrupo"_s + QString::number(g + 1), {first.left, top, 2 * c.step + c.width, 240},
                    QString::fromUtf16(names[g])))
            .withFont(kSmall)
            .bold()
            .center();
        s.add(line(u"lnGrupo"_s + QString::number(g + 1), first.left, top + 250, first.left + 2 * c.step + c.width,
                   top + 250));
        for (int p = 0; p < 3; ++p)
            s.add(label(u"lCol"_s + QString::number(3 * g + p + 1), c.at(3 * g + p, top + 270),
                        QString::fromUtf16(parts[p])))
                .withFont(kSmall)
                .bold()
                .right();
    }
}

// Fields of `columns` in the amount columns of `s`, summed when `sum`.
void amountFields(Section &s, const Columns &c, const QStringList &columns, const QString &prefix, int top, bool sum)
{
    for (int i = 0; i < columns.size(); ++i) {
        // The control is named prefix plus column, so each section, and each block within one,
        // passes its own prefix: fVBCO in the detail, fTVBCO in the totals.
        Control &f = s.add(field(prefix + columns[i], c.at(i, top), columns[i], kAmount)).withFont(kSmall).right();
        if (sum) f.sum().bold();
    }
}

// A heading of a plain column, standing over both heading rows.
void plainHeading(Section &s, const QString &name, Rect r, const QString &caption, bool right = false)
{
    Control &c = s.add(label(name, {r.left, 270, r.width, 240}, caption)).withFont(kSmall).bold();
    if (right) c.right();
}

// A heading too wide for its column: it wraps over both heading rows.
void wrappedHeading(Section &s, const QString &name, Rect r, const QString &caption)
{
    Control &c = s.add(label(name, {r.left, 20, r.width, 490}, caption)).withFont(kSmall).bold().right();
    c.wrap = true;
}

Layout frame(const QString &name)
{
    Layout l;
    l.name = name;
    l.title = u"Reporte de Movimientos x Tipo"_s;
    // lInicial and lFinal name controls of this header, so the column headings further down bear
    // other names, lInicial2 and lFinal2.
    core::AddReportHeaderBlock(l, kWidth, u"lReporte"_s, {u"lInicial"_s, u"lFinal"_s}, true);
    return l;
}

// The reference holds only until the next section is added, which may move this one; callers
// finish the headings before they call detailOf.
Section &pageHeaderOf(Layout &l)
{
    Section &ph = l.add(pageHeader(u"PageHeader"_s, 560));
    ph.add(line(u"lnTitulos"_s, 0, 540, kWidth, 540));
    return ph;
}

Section &detailOf(Layout &l)
{
    Section &d = l.add(detail(u"Detail"_s, 260));
    d.add(shape(u"shBack"_s, {0, 0, kWidth, 260}, core::kBandWhite, QColor()));
    return d;
}

Layout documentsLayout()
{
    const Columns c{6200, 1370, 1300};
    Layout l = frame(u"arMovTip"_s);
    Section &ph = pageHeaderOf(l);
    const Rect numero{0, 0, 900, 240}, fecha{1000, 0, 900, 240}, pedido{2000, 0, 900, 240}, cliente{3000, 0, 3100, 240};
    plainHeading(ph, u"lNumero"_s, numero, u"NUMERO"_s, true);
    plainHeading(ph, u"lFecha"_s, fecha, u"FECHA"_s);
    plainHeading(ph, u"lPedido"_s, pedido, u"PEDIDO"_s, true);
    plainHeading(ph, u"lCliente"_s, cliente, u"CLIENTE"_s);
    amountHeadings(ph, c, 2, 0);

    Section &d = detailOf(l);
    d.add(field(u"fNumero"_s, {numero.left, 10, numero.width, 240}, u"NUMERO"_s)).withFont(kSmall).right();
    d.add(field(u"fFecha"_s, {fecha.left, 10, fecha.width, 240}, u"FECHA"_s, u"dd-mmm-yy"_s)).withFont(kSmall);
    d.add(field(u"fPedido"_s, {pedido.left, 10, pedido.width, 240}, u"PEDIDO"_s)).withFont(kSmall).right();
    d.add(field(u"fCliente"_s, {cliente.left, 10, cliente.width, 240}, u"CLIENTE"_s)).withFont(kSmall);
    // Six amounts are enough here: a document is either cash or credit, so the combined three
    // would repeat one half.
    amountFields(d, c, kAmountColumns.mid(0, 6), u"f"_s, 10, false);

    core::AddPageFooterBlock(l, kWidth);

    // The grand totals under their columns, then the cash/credit summary.
    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 1500));
    rf.add(line(u"lnTotales"_s, c.first, 20, kWidth, 20));
    rf.add(label(u"lTotales"_s, {3000, 60, 3000, 240}, u"TOTALES:"_s)).withFont(kSmall).bold();
    amountFields(rf, c, kAmountColumns.mid(0, 6), u"fT"_s, 60, true);
    // The summary reuses columns 3 to 5 of the amounts, starting at 6200 + 3 * 1370 = 10310, so
    // its figures line up under the credit totals.
    const Columns summary{c.first + 3 * c.step, c.step, c.width};
    const char16_t *parts[] = {u"V/BRUTA", u"IMPUESTO", u"V/NETA"};
    for (int p = 0; p < 3; ++p)
        rf.add(label(u"lResumen"_s + QString::number(p + 1), summary.at(p, 460), QString::fromUtf16(parts[p])))
            .withFont(kSmall)
            .bold()
            .right();
    rf.add(line(u"lnResumen"_s, c.first, 720, kWidth - c.step, 720));
    const char16_t *rowNames[] = {u"VENTAS AL CONTADO", u"VENTAS AL CREDITO", u"TOTAL"};
    const char16_t *rowKeys[] = {u"Contado", u"Credito", u"Total"};
    for (int r = 0; r < 3; ++r) {
        const int top = 760 + r * 250;
        rf.add(label(u"lVentas"_s + QString::fromUtf16(rowKeys[r]), {c.first, top, 2600, 240},
                     QString::fromUtf16(rowNames[r])))
            .withFont(kSmall)
            .bold();
        // Each row sums three neighbours of kAmountColumns: r = 0 cash, 1 credit, 2 combined. The
        // combined ones are not printed in the detail but are in the data. The last row ends at
        // 760 + 500 + 240 = 1500, the section's height.
        amountFields(rf, summary, kAmountColumns.mid(3 * r, 3), u"fR"_s + QString::fromUtf16(rowKeys[r]), top, true);
    }
    return l;
}

// The columns of the per-day layouts: date, description (arMovTip3 only),
// first and last number, then the nine amounts.
const Columns kDayColumns{4170, 1140, 1110};

Layout daysLayout()
{
    const Columns &c = kDayColumns;
    Layout l = frame(u"arMovTip2"_s);
    Section &ph = pageHeaderOf(l);
    const Rect fecha{0, 0, 1200, 240}, inicial{1350, 0, 1250, 240}, final_{2700, 0, 1250, 240};
    plainHeading(ph, u"lFecha"_s, fecha, u"FECHA"_s);
    plainHeading(ph, u"lInicial2"_s, inicial, u"CORR. INICIAL"_s, true);
    plainHeading(ph, u"lFinal2"_s, final_, u"CORR. FINAL"_s, true);
    amountHeadings(ph, c, 3, 0);

    Section &d = detailOf(l);
    d.add(field(u"fFecha"_s, {fecha.left, 10, fecha.width, 240}, u"FECHA"_s, u"dd-mmm-yyyy"_s)).withFont(kSmall);
    d.add(field(u"fInicial"_s, {inicial.left, 10, inicial.width, 240}, u"INICIAL"_s)).withFont(kSmall).right();
    d.add(field(u"fFinal"_s, {final_.left, 10, final_.width, 240}, u"FINAL"_s)).withFont(kSmall).right();
    amountFields(d, c, kAmountColumns, u"f"_s, 10, false);

    core::AddPageFooterBlock(l, kWidth);
    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 340));
    rf.add(line(u"lnTotales"_s, c.first, 20, kWidth, 20));
    rf.add(label(u"lTotales"_s, {fecha.left, 60, 2600, 240}, u"TOTALES:"_s)).withFont(kSmall).bold();
    amountFields(rf, c, kAmountColumns, u"fT"_s, 60, true);
    return l;
}

Layout generalLayout()
{
    const Columns &c = kDayColumns;
    Layout l = frame(u"arMovTip3"_s);
    Section &ph = pageHeaderOf(l);
    const Rect fecha{0, 0, 900, 240}, descripcion{930, 0, 1890, 240}, inicial{2850, 0, 610, 240},
        final_{3520, 0, 610, 240};
    plainHeading(ph, u"lFecha"_s, fecha, u"FECHA"_s);
    plainHeading(ph, u"lDescripcion"_s, descripcion, u"TIPO"_s);
    wrappedHeading(ph, u"lInicial2"_s, inicial, u"CORR. INICIAL"_s);
    wrappedHeading(ph, u"lFinal2"_s, final_, u"CORR. FINAL"_s);
    amountHeadings(ph, c, 3, 0);

    // The group goes by FECHA and relies on rows sorted by day; with unsorted rows a day's heading
    // and totals could come more than once.
    Section &gh = l.add(groupHeader(u"ghFecha"_s, 320, {u"FECHA"_s}));
    gh.add(field(u"fDia"_s, {0, 30, 2000, 240}, u"FECHA"_s, u"dd-mmm-yyyy"_s)).size(9).bold();
    gh.add(line(u"lnDia"_s, 0, 300, kWidth, 300));

    Section &d = detailOf(l);
    d.add(field(u"fFecha"_s, {fecha.left, 10, fecha.width, 240}, u"FECHA"_s, u"dd-mmm-yyyy"_s)).withFont(kSmall);
    d.add(field(u"fDescripcion"_s, {descripcion.left, 10, descripcion.width, 240}, u"DESCRIPCION"_s)).withFont(kSmall);
    d.add(field(u"fInicial"_s, {inicial.left, 10, inicial.width, 240}, u"INICIAL"_s)).withFont(kSmall).right();
    d.add(field(u"fFinal"_s, {final_.left, 10, final_.width, 240}, u"FINAL"_s)).withFont(kSmall).right();
    amountFields(d, c, kAmountColumns, u"f"_s, 10, false);

    Section &gf = l.add(groupFooter(u"gfFecha"_s, 340, u"ghFecha"_s));
    gf.add(line(u"lnDiaT"_s, c.first, 20, kWidth, 20));
    amountFields(gf, c, kAmountColumns, u"fD"_s, 60, true);

    core::AddPageFooterBlock(l, kWidth);
    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 340));
    rf.add(line(u"lnTotales"_s, c.first, 20, kWidth, 20));
    rf.add(label(u"lTotales"_s, {0, 60, 2600, 240}, u"TOTALES:"_s)).withFont(kSmall).bold();
    amountFields(rf, c, kAmountColumns, u"fT"_s, 60, true);
    return l;
}

core::BandedSetup movementsSetup()
{
    core::BandedSetup s;
    s.landscape = true;
    s.banding = core::Banding::BandShape;
    s.grey = core::kGreyC0;
    s.exportFile = u"Movimientos por tipo"_s;
    s.sheetTitle = u"Movimientos por tipo"_s;
    return s;
}

}  // namespace

arMovTip::arMovTip(QWidget *window) : BandedFrame(documentsLayout(), movementsSetup(), window) {}
arMovTip2::arMovTip2(QWidget *window) : BandedFrame(daysLayout(), movementsSetup(), window) {}
arMovTip3::arMovTip3(QWidget *window) : BandedFrame(generalLayout(), movementsSetup(), window) {}

void RegisterMovTipoLayouts()
{
    reports::RegisterLayouts({documentsLayout, daysLayout, generalLayout, MovTipLayout, TipMovLayout});
}

// ---- The older data-bound layouts

namespace {

// The header both share: the title, the company, the type and the dates.
Layout olderLayout(const QString &name)
{
    Layout l;
    l.name = name;
    l.title = u"Reporte de Movimientos x Tipo"_s;
    l.margins = Margins::all(720);
    Section &rh = l.add(reportHeader(u"ReportHeader"_s, 1000));
    rh.add(label(u"lTitulo"_s, {0, 0, 10800, 300}, u"Reporte de Movimientos Por Tipo"_s)).size(12).bold().center();
    rh.add(label(u"lNomCom"_s, {0, 320, 10800, 260}, QString())).size(10).bold().center();
    rh.add(label(u"lTipo"_s, {0, 600, 10800, 240}, QString())).withFont(kSmall).center();
    rh.add(label(u"lFechas"_s, {0, 760, 10800, 240}, QString())).withFont(kSmall).center();
    return l;
}

void olderFooter(Layout &l, const QStringList &totals, const QList<Rect> &at)
{
    Section &pf = l.add(pageFooter(u"PageFooter"_s, 300));
    pf.add(label(u"lPagina"_s, {8000, 40, 1200, 240}, u"Pagina #"_s)).withFont(kSmall);
    pf.add(pageNumber(u"fPagina"_s, {9200, 40, 600, 240})).withFont(kSmall).right();
    pf.add(pageCount(u"fPaginas"_s, {9900, 40, 600, 240})).withFont(kSmall).right();
    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 320));
    // The caption ends before the first total: where that total stands
    // left of it, the caption moves left.
    const int end = std::min(3600, at.value(0).left - 100);
    // Two cases: a first total at 5400 gives end 3600 and left 2000, a caption 1600 wide; one at
    // 1500 gives end 1400 and left 0, as 1400 - 1600 is negative, so the caption narrows to 1400.
    const int left = std::max(0, std::min(2000, end - 1600));
    rf.add(label(u"lTotales"_s, {left, 40, end - left, 240}, u"  TOTALES:"_s)).withFont(kSmall).bold();
    // The control name yields its data column: "fValor" loses its f and becomes VALOR. `totals`
    // and `at` run in step, so each total needs its rectangle.
    for (int i = 0; i < totals.size(); ++i)
        rf.add(field(totals[i], {at[i].left, 40, at[i].width, 240}, totals[i].mid(1).toUpper(), kAmount))
            .withFont(kSmall)
            .bold()
            .right()
            .sum();
}

// Headings over their detail fields, one row each.
void olderColumns(Layout &l, const QList<std::pair<QString, QString>> &headings,
                  const QList<std::pair<QString, QString>> &fields, const QList<Rect> &at, int numericFrom)
{
    l.add(pageHeader(u"PageHeader"_s, 300));
    l.add(detail(u"Datos"_s, 260));
    // Both looked up once added: adding a section may move the others.
    Section &ph = l.section(u"PageHeader"_s);
    Section &d = l.section(u"Datos"_s);
    // The three lists run in step, one entry per column; `fields` and `at` must be at least as
    // long as `headings`. From numericFrom on, a column is right-aligned and gets the amount
    // format.
    for (int i = 0; i < headings.size(); ++i) {
        Control &h = ph.add(label(headings[i].first, {at[i].left, 20, at[i].width, 240}, headings[i].second));
        h.withFont(kSmall).bold();
        Control &f = d.add(field(fields[i].first, {at[i].left, 10, at[i].width, 240}, fields[i].second,
                                 i >= numericFrom ? kAmount : QString()));
        f.withFont(kSmall);
        if (i >= numericFrom) h.right(), f.right();
    }
    ph.add(line(u"lnTitulos"_s, 0, 280, 10800, 280));
}

}  // namespace

Layout MovTipLayout()
{
    Layout l = olderLayout(u"drMovTip"_s);
    const QList<Rect> at{{0, 0, 1400, 0},    {1500, 0, 1300, 0}, {2900, 0, 1300, 0},
                         {4300, 0, 1300, 0}, {5700, 0, 1600, 0}, {7400, 0, 1600, 0}};
    olderColumns(l,
                 {{u"lFecha"_s, u"FECHA:"_s},
                  {u"lValor"_s, u"VALOR"_s},
                  {u"lIva"_s, u"IVA"_s},
                  {u"lTotal"_s, u"TOTAL"_s},
                  {u"lInicial"_s, u"Corr. Inicial"_s},
                  {u"lFinal"_s, u"Corr. Final"_s}},
                 {{u"tFecha"_s, u"FECHA"_s},
                  {u"tValor"_s, u"VALOR"_s},
                  {u"tIva"_s, u"IVA"_s},
                  {u"tTotal"_s, u"TOTAL"_s},
                  {u"tInicial"_s, u"INICIAL"_s},
                  {u"tFinal"_s, u"FINAL"_s}},
                 at, 1);
    // The correlatives are numbers, not amounts.
    Section &d = l.section(u"Datos"_s);
    d.control(u"tFecha"_s).format = u"dd-MMM-yyyy"_s;
    d.control(u"tInicial"_s).format.clear();
    d.control(u"tFinal"_s).format.clear();
    // Rectangles 1 to 3 are those of VALOR, IVA and TOTAL, which puts each sum under its column.
    olderFooter(l, {u"fValor"_s, u"fIva"_s, u"fTotal"_s}, at.mid(1, 3));
    return l;
}

Layout TipMovLayout()
{
    Layout l = olderLayout(u"drTipMov"_s);
    const QList<Rect> at{{0, 0, 800, 0},     {900, 0, 900, 0},   {1900, 0, 1000, 0},
                         {3000, 0, 2300, 0}, {5400, 0, 1200, 0}, {6700, 0, 1000, 0},
                         {7800, 0, 1000, 0}, {8900, 0, 1000, 0}, {10000, 0, 800, 0}};
    olderColumns(l,
                 {{u"lDespliega"_s, QString()},
                  {u"lNumero"_s, u"Numero"_s},
                  {u"lFecha"_s, u"Fecha"_s},
                  {u"lCliente"_s, u"Cliente"_s},
                  {u"lValor"_s, u"Valor"_s},
                  {u"lIva"_s, u"Iva"_s},
                  {u"lContado"_s, u"Contado"_s},
                  {u"lCredito"_s, u"Credito"_s},
                  {u"lPedido"_s, u"Pedido"_s}},
                 {{u"tDespliega"_s, QString()},
                  {u"tNumero"_s, u"NUMERO"_s},
                  {u"tFecha"_s, u"FECHA"_s},
                  {u"tCliente"_s, u"CLIENTE"_s},
                  {u"tValor"_s, u"VALOR"_s},
                  {u"tIva"_s, u"IVA"_s},
                  {u"tDescuento"_s, u"DESCUENTO"_s},
                  {u"tTotal"_s, u"TOTAL"_s},
                  {u"tPedido"_s, u"PEDIDO"_s}},
                 at, 4);
    Section &d = l.section(u"Datos"_s);
    d.control(u"tFecha"_s).format = u"dd-MMM-yyyy"_s;
    // PEDIDO is column 8, past numericFrom = 4, so olderColumns gave it the amount format;
    // clearing it drops the two decimals.
    d.control(u"tPedido"_s).format.clear();
    olderFooter(l, {u"fValor"_s, u"fIva"_s, u"fDescuento"_s, u"fTotal"_s}, at.mid(4, 4));
    return l;
}

// Disables the window given, which stays so until Terminate enables it again. A null window is
// allowed, and both steps are then skipped.
MovTipDataReport::MovTipDataReport(Layout layout, QWidget *window) : DataReport(std::move(layout)), window_(window)
{
    if (window_) window_->setEnabled(false);
}

void MovTipDataReport::Terminate()
{
    if (window_) window_->setEnabled(true);
}

}  // namespace tv::inventory_reports
