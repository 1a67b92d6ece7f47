/*
 * Keeps a year's physical count in two tables named after the agency's prefix and the year: the
 * book, with balances and costs as they stood at generation, and the count, with what was entered.
 * GenerateYearCount must come first, since the functions that take YearCountTables use the names
 * without checking that the tables exist. Count rows are then added and changed, and
 * AdjustStockFromYearCount finally replaces the agency's stock with them. Functions that test
 * before they write do both in one db::Transaction and commit only on success. Two queries feed
 * the printed report, whose layout closes the code.
 */
#include "closing/count/yearcount.h"

#include "core/helpers.h"
#include "core/openmonth.h"
#include "core/schema/agency.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"

using namespace Qt::StringLiterals;

namespace tv::closing {

using namespace reports;

namespace {
// Used for reading both tables and for inserting into the count table. The placeholders in
// InsertYearCount follow this order, so a change here must be made there as well.
const QString kColumns = u"CODIGO, DESCRIPCION, nSaldo, PRECOSTO, Conteo, Diferencia"_s;

// Keeps NULL apart from 0: an article without a count is not the same as one counted as zero.
std::optional<double> optionalNumber(const db::Query &q, const QString &column)
{
    if (q.isNull(column)) return std::nullopt;
    return q.number(column);
}

YearCountRow readRow(const db::Query &q)
{
    YearCountRow r;
    r.codigo = q.text(u"CODIGO"_s);
    r.descripcion = q.text(u"DESCRIPCION"_s);
    if (!q.isNull(u"nSaldo"_s)) r.nSaldo = q.money(u"nSaldo"_s);
    r.precosto = q.money(u"PRECOSTO"_s);
    r.conteo = optionalNumber(q, u"Conteo"_s);
    r.diferencia = optionalNumber(q, u"Diferencia"_s);
    return r;
}

// The table name becomes part of the SQL text, so it must come from YearCountTableNames, which
// checks it; the code is bound as a value.
std::optional<YearCountRow> findRow(const db::Database &db, const QString &table, const QString &code)
{
    db::Query q(db, u"SELECT "_s + kColumns + u" FROM "_s + table + u" WHERE CODIGO = :c"_s);
    q.bindCode(u":c"_s, code).exec();
    if (!q.next()) return std::nullopt;
    return readRow(q);
}

// The columns of both reports: the three quantities and each one's value at
// cost. An empty quantity gives an empty value, which the sums leave out.
QString reportColumns(const QString &alias)
{
    // With a balance of 10, a count of 8, a difference of -2 and a cost of 2.50, the values are
    // 25.00, 20.00 and -5.00.
    return alias + u".nSaldo, "_s + alias + u".nSaldo * "_s + alias + u".PRECOSTO AS Costo1, "_s + alias
           + u".Conteo, "_s + alias + u".Conteo * "_s + alias + u".PRECOSTO AS Costo2, "_s + alias + u".Diferencia, "_s
           + alias + u".Diferencia * "_s + alias + u".PRECOSTO AS Costo3"_s;
}
}  // namespace

int LastCountYear() { return Clock::today().year(); }

// Rounding comes before the range test. If the current year is 2024, an answer of 2024.4 becomes
// 2024 and is accepted when whole is set; otherwise it exceeds the limit and gives no year. Both
// limits are themselves accepted.
std::optional<Money> ReadCountYear(const QString &answer, bool whole)
{
    Money year = core::ParseAmount(answer);
    if (whole) year = year.roundedEven(0);
    if (year < Money(kFirstCountYear) || year > Money(LastCountYear())) return std::nullopt;
    return year;
}

// A prefix "Inv" and the year 2023 give the book "Inv2023" and the count "ConInv2023". Table names
// cannot be bound as parameters, so both go through checkedIdentifier before they are joined into
// SQL.
YearCountTables YearCountTableNames(const QString &prefix, int year)
{
    const QString book = db::checkedIdentifier(prefix.trimmed() + QString::number(year));
    return {book, db::checkedIdentifier(u"Con"_s + book)};
}

// Gives names only when both tables exist. The fraction is tested first because integerPart would
// otherwise turn 2023.5 into 2023 and open that year's tables.
std::optional<YearCountTables> ExistingYearTables(const db::Database &db, const QString &prefix, Money year)
{
    if (year.roundedEven(0) != year) return std::nullopt;
    const YearCountTables t = YearCountTableNames(prefix, int(year.integerPart()));
    if (!db::tableExists(db, t.book) || !db::tableExists(db, t.count)) return std::nullopt;
    return t;
}

GenerateResult GenerateYearCount(const db::Database &db, const QString &prefix, const QString &stockTable, int year)
{
    const YearCountTables t = YearCountTableNames(prefix, year);
    const QString stock = db::checkedIdentifier(stockTable);
    db::Transaction tx(db);
    // Either table alone blocks the generation, so counts already entered are not overwritten.
    if (db::tableExists(db, t.book) || db::tableExists(db, t.count)) return GenerateResult::Exists;
    core::CreateYearCountTables(db, prefix, year);
    // The LEFT JOIN keeps articles that have no stock row, with an empty nSaldo. A negative
    // balance enters the book as 0, so -3 becomes 0 while 7 stays 7. Conteo and Diferencia are not
    // filled here.
    db.exec(u"INSERT INTO "_s + t.book
            + u"(CODIGO, DESCRIPCION, nSaldo, PRECOSTO) SELECT A.CODIGO, A.DESCRIPCION, "
              "CASE WHEN E.SALDO < 0 THEN 0 ELSE E.SALDO END, A.PRECOSTO FROM ARTICULOS A LEFT JOIN "_s
            + stock + u" E ON E.CODIGO = A.CODIGO"_s);
    tx.commit();
    return GenerateResult::Generated;
}

QList<YearCountRow> YearCountRows(const db::Database &db, const YearCountTables &t)
{
    db::Query q(db, u"SELECT "_s + kColumns + u" FROM "_s + t.count + u" ORDER BY CODIGO"_s);
    q.exec();
    QList<YearCountRow> out;
    while (q.next()) out.append(readRow(q));
    return out;
}

// No row here means the article has not been entered in the count; in FindYearBook below it means
// the article is not in the year's book.
std::optional<YearCountRow> FindYearCount(const db::Database &db, const YearCountTables &t, const QString &code)
{
    return findRow(db, t.count, code);
}

std::optional<YearCountRow> FindYearBook(const db::Database &db, const YearCountTables &t, const QString &code)
{
    return findRow(db, t.book, code);
}

bool InsertYearCount(const db::Database &db, const YearCountTables &t, const YearCountRow &row)
{
    // Two workstations adding the same article one after the other: the
    // second finds the first one's row and writes nothing.
    db::Transaction tx(db);
    // The lock must precede the lookup. Taken afterwards, two workstations could both find no row
    // and both insert one.
    db::lockForNumbering(db, t.count);
    if (findRow(db, t.count, row.codigo)) return false;
    db::Query q(db, u"INSERT INTO "_s + t.count + u"("_s + kColumns + u") VALUES(:c, :d, :s, :k, :n, :f)"_s);
    q.bindCode(u":c"_s, row.codigo).bind(u":d"_s, row.descripcion).bind(u":k"_s, row.precosto);
    // A missing balance, count or difference is stored as NULL, so it reads back as empty and not
    // as 0.
    if (row.nSaldo) q.bind(u":s"_s, *row.nSaldo);
    else q.bindNull(u":s"_s, QMetaType(QMetaType::Double));
    for (const auto &[place, value] : {std::pair{u":n"_s, row.conteo}, std::pair{u":f"_s, row.diferencia}}) {
        if (value) q.bind(place, *value);
        else q.bindNull(place, QMetaType(QMetaType::Double));
    }
    q.exec();
    tx.commit();
    return true;
}

// Adds to the stored count within the UPDATE itself, so the caller needs no earlier reading of it.
// With a balance of 8 and a count of 5, adding 3 gives a count of 8 and a difference of 0; adding
// -7 would give -2, so the count becomes 0 and the difference -8. Returns the new count, or
// nothing when the article has no count row.
std::optional<double> AddToYearCount(const db::Database &db, const YearCountTables &t, const QString &code,
                                     double quantity)
{
    // The new count, never below zero; each value bound where it is used.
    const auto counted = [](const QString &a, const QString &b) -> QString {
        return u"CASE WHEN COALESCE(Conteo, 0) + "_s + a + u" < 0 THEN 0 ELSE COALESCE(Conteo, 0) + "_s + b + u" END"_s;
    };
    db::Transaction tx(db);
    // The difference repeats the whole expression because in standard SQL a Conteo on the right of
    // SET still has its value from before the update.
    db::Query q(db, u"UPDATE "_s + t.count + u" SET Conteo = "_s + counted(u":q1"_s, u":q2"_s) + u", Diferencia = "_s
                        + counted(u":q3"_s, u":q4"_s) + u" - COALESCE(nSaldo, 0) WHERE CODIGO = :c"_s);
    for (const QString &place : {u":q1"_s, u":q2"_s, u":q3"_s, u":q4"_s}) q.bind(place, quantity);
    q.bindCode(u":c"_s, code).exec();
    const std::optional<YearCountRow> row = findRow(db, t.count, code);
    if (!row) return std::nullopt;
    // A count (or difference) the stock columns cannot hold is refused and
    // the stored one stays.
    for (const std::optional<double> &v : {row->conteo, row->diferencia})
        if (v) Money::fromDouble(*v);
    // Reached only once the row was found and its values were converted; leaving earlier skips the
    // commit.
    tx.commit();
    return row->conteo.value_or(0);
}

// Stores both values as given, with no lower limit and no calculation, so the caller must pass a
// difference that matches the count. A code without a row changes nothing and is not reported.
void UpdateYearCount(const db::Database &db, const YearCountTables &t, const QString &code, double conteo,
                     double diferencia)
{
    db::Query(db, u"UPDATE "_s + t.count + u" SET Conteo = :n, Diferencia = :f WHERE CODIGO = :c"_s)
        .bind(u":n"_s, conteo)
        .bind(u":f"_s, diferencia)
        .bindCode(u":c"_s, code)
        .exec();
}

// Allowed only while the open month is the January after the counted year, since the counts become
// that month's opening balances. The caller's key is tested first, before any transaction is
// opened; the agency's own row decides afterwards.
YearAdjustResult AdjustStockFromYearCount(const db::Database &db, const YearCountTables &t, const QString &stockTable,
                                          const QString &openPeriodKey, int year)
{
    // The key is the month followed by the year, without a leading zero: a count for 2023 needs
    // "12024".
    const QString january = u"1"_s + QString::number(year + 1);
    if (openPeriodKey.trimmed() != january) return YearAdjustResult::WrongPeriod;
    const QString stock = db::checkedIdentifier(stockTable);
    db::Transaction tx(db);
    // The month as the agency's row has it now, held until the stock is
    // replaced: a close at another workstation since the agency was chosen
    // has moved it on, and the count no longer belongs to the open month.
    if (core::HoldOpenMonth(db, core::ctx().AgencyNumber).mesCon != january) return YearAdjustResult::WrongPeriod;
    // Held from the start: a second adjustment at another workstation waits
    // and then replaces this one's rows instead of adding its own beside them.
    db::lockForNumbering(db, stock);
    // An empty count would leave the agency without stock rows.
    if (db.scalar(u"SELECT COUNT(*) FROM "_s + t.count).toLongLong() == 0) return YearAdjustResult::NoCounts;
    // Removes the stock rows of the whole table. An article that is not in the count table
    // therefore has no stock row afterwards, so the count must be complete before this runs.
    db.exec(u"DELETE FROM "_s + stock);
    // The count becomes both the opening and the current balance, and the movements start at zero.
    // A count of 4 at a cost of 2.50 gives 4 in SALDOANTERIOR and SALDO and 10.00 in
    // SALDOANTERIORQ and SALDOQ. An empty count or cost is taken as 0.
    db.exec(u"INSERT INTO "_s + stock
            + u"(CODIGO, PEDIDO, RESERVADO, DISPONIBLE, SALDOANTERIOR, SALDOANTERIORQ, ENTRADAS, ENTRADASQ, "
              "SALIDAS, SALIDASQ, SALDO, SALDOQ) SELECT CODIGO, 0, 0, 0, COALESCE(Conteo, 0), "
              "COALESCE(PRECOSTO, 0) * COALESCE(Conteo, 0), 0, 0, 0, 0, COALESCE(Conteo, 0), "
              "COALESCE(PRECOSTO, 0) * COALESCE(Conteo, 0) FROM "_s
            + t.count);
    // The deletion and the new rows are committed together, so a failure in between does not leave
    // the stock emptied.
    tx.commit();
    return YearAdjustResult::Adjusted;
}

// The description comes from ARTICULOS as it is now, the quantities and the cost from the count
// table. The inner join leaves out count rows whose article no longer exists.
RowSet CostedCountRows(const db::Database &db, const YearCountTables &t)
{
    db::Query q(db, u"SELECT C.CODIGO AS Codigo, A.DESCRIPCION AS Descripcion, "_s + reportColumns(u"C"_s) + u" FROM "_s
                        + t.count + u" C JOIN ARTICULOS A ON A.CODIGO = C.CODIGO ORDER BY C.CODIGO"_s);
    q.exec();
    return RowSet::fromQuery(q);
}

// Lists book articles with a balance above zero and no row in the count table. An article entered
// with a count of 0 has a row and is not listed, nor is one whose balance is empty.
RowSet NotCountedRows(const db::Database &db, const YearCountTables &t)
{
    db::Query q(db, u"SELECT B.CODIGO AS Codigo, B.DESCRIPCION AS Descripcion, "_s + reportColumns(u"B"_s) + u" FROM "_s
                        + t.book + u" B WHERE B.nSaldo > 0 AND NOT EXISTS (SELECT 1 FROM "_s + t.count
                        + u" C WHERE C.CODIGO = B.CODIGO) ORDER BY B.CODIGO"_s);
    q.exec();
    return RowSet::fromQuery(q);
}

// Serves both reports, so both queries must supply the column names used by the fields here.
// Positions and sizes are in twips, 1440 to the inch, which makes a line of 288 a fifth of an
// inch.
Layout FisicoLayout()
{
    constexpr int kLine = 288;
    const Font kText{u"Arial"_s, 8};
    const Font kBold{u"Arial"_s, 8, true};
    const QColor kGrey(0xE0, 0xE0, 0xE0);
    const QString kAmount = u"#,##0.00"_s;
    Layout l;
    l.name = u"drFisico"_s;
    l.title = u"Reporte de Inventarios"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"Section4"_s, 0));

    // The title box ends at 1008 and the headings run from 1440 to 1728, which leaves 144 free
    // above the first detail row.
    Section &h = l.add(pageHeader(u"Cabecera"_s, 1440 + kLine + 144));
    h.add(shape(u"Shape1"_s, {0, 0, 6624, 3 * kLine + 144}, QColor(), Qt::black));
    h.add(label(u"lNomCom"_s, {144, 36, 6336, kLine}, {})).withFont({u"Arial"_s, 10, true});
    h.add(label(u"lTitulo"_s, {144, 36 + kLine, 5460, kLine}, {})).withFont(kBold);
    h.add(label(u"lAno"_s, {5616, 36 + kLine, 870, kLine}, {})).withFont(kBold);
    h.add(label(u"Label2"_s, {144, 36 + 2 * kLine, 2016, kLine}, u"Fecha del Reporte:"_s)).withFont(kText);
    h.add(label(u"Label3"_s, {2160, 36 + 2 * kLine, 1440, kLine}, u"%d"_s)).withFont(kText);
    const struct {
        const char *name, *caption;
        int left, width;
    } headings[] = {{"Label4", "CODIGO", 0, 1440},     {"Label5", "DESCRIPCION", 1584, 2592},
                    {"Label6", "INICIAL", 4320, 1008}, {"dddsa", "COSTO", 5328, 1005},
                    {"dao", "CONTEO", 6480, 1005},     {"tdew", "COSTO", 7488, 1005},
                    {"tts", "DIFERENCIA", 8610, 1035}, {"Label14", "COSTO", 9648, 1005}};
    for (const auto &c : headings) {
        const QString name = QString::fromLatin1(c.name);
        h.add(shape(u"Box"_s + name, {c.left, 1440, c.width, kLine}, kGrey, Qt::black));
        h.add(label(name, {c.left, 1440, c.width, kLine}, QString::fromLatin1(c.caption))).withFont(kBold).center();
    }

    Section &d = l.add(detail(u"Detalle"_s, kLine));
    d.add(field(u"tCodigo"_s, {0, 0, 1440, kLine}, u"Codigo"_s)).withFont(kText);
    d.add(field(u"tDesc"_s, {1584, 0, 2592, kLine}, u"Descripcion"_s)).withFont(kText);
    const struct {
        const char *name, *column;
        int left, width;
    } numbers[] = {{"tnSaldo", "nSaldo", 4320, 1008},         {"tCosto1", "Costo1", 5328, 1005},
                   {"tConteo", "Conteo", 6480, 1005},         {"tCosto2", "Costo2", 7488, 1005},
                   {"tDiferencia", "Diferencia", 8640, 1005}, {"tCosto3", "Costo3", 9648, 1005}};
    // The column names are those that reportColumns selects or defines; renaming one there means
    // renaming it here and in the totals.
    for (const auto &n : numbers)
        d.add(field(QString::fromLatin1(n.name), {n.left, 0, n.width, kLine}, QString::fromLatin1(n.column), kAmount))
            .withFont(kText)
            .right();

    Section &pf = l.add(pageFooter(u"Section3"_s, 400));
    pf.add(label(u"Label11"_s, {0, 60, 720, kLine}, u"Pagina #"_s)).withFont(kText);
    pf.add(label(u"Label12"_s, {864, 60, 1005, kLine}, u"%p - %P"_s)).withFont(kText);

    Section &f = l.add(reportFooter(u"Totales"_s, kLine + 144));
    f.add(shape(u"BoxLabel7"_s, {0, 72, 1440, kLine}, kGrey, Qt::black));
    f.add(label(u"Label7"_s, {0, 72, 1440, kLine}, u"TOTALES:"_s)).withFont(kBold).center();
    const struct {
        const char *name, *column;
        int left, width;
    } sums[] = {{"fCosto1", "Costo1", 4752, 1584},
                {"fCosto2", "Costo2", 6912, 1578},
                {"fCosto3", "Costo3", 9072, 1578}};
    // Only the three cost values are totalled, not the quantities. The boxes are wider than the
    // columns to hold larger figures, but end at nearly the same right edge: fCosto1 at 6336, its
    // column at 6333.
    for (const auto &s : sums) {
        const QString name = QString::fromLatin1(s.name);
        f.add(shape(u"Box"_s + name, {s.left, 72, s.width, kLine}, kGrey, Qt::black));
        f.add(field(name, {s.left, 72, s.width, kLine}, QString::fromLatin1(s.column), kAmount))
            .withFont(kBold)
            .right()
            .sum(SumScope::Report);
    }
    return l;
}

drFisico::drFisico() : DataReport(FisicoLayout()) {}

}  // namespace tv::closing
