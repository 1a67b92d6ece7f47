/*
 * Maintenance repairs that rebuild stored stock, count and receipt figures, or mark sales, from
 * other tables. Each repair checks its table names first, as they are joined into the SQL text,
 * and then does its writing in one transaction, so leaving before the commit changes nothing.
 * Those that work row by row read their whole list before the first write, then run a prepared
 * statement for each entry and report to the caller's display.
 */
#include "closing/maintenance/balancerepairs.h"

#include "closing/count/yearcount.h"
#include "closing/maintenance/costrepairs.h"
#include "platform/db/dialect.h"
#include "platform/db/textguard.h"

#include <QList>
#include <utility>

using namespace Qt::StringLiterals;

namespace tv::closing {

namespace {
// A table these tools name as such, whatever agency is chosen: refused with
// a message before anything is written when it does not exist.
QString existingTable(const db::Database &db, const QString &name)
{
    if (!db::tableExists(db, name)) throw db::DbError(u"NO EXISTE LA TABLA "_s + name);
    return name;
}
}  // namespace

bool StockFromCount(const db::Database &db, const QString &countTable, const QString &stockTable, int numero)
{
    const QString count = db::checkedIdentifier(countTable);
    const QString stock = db::checkedIdentifier(stockTable);
    db::Transaction tx(db);
    // Two workstations rebuilding at once: the second empties what the first
    // wrote, never beside it.
    db::lockForNumbering(db, stock);
    db::Query found(db, u"SELECT 1 FROM "_s + count + u" WHERE NUMERO = :n LIMIT 1"_s);
    // An unknown count number leaves here, ahead of the DELETE, so the stock table keeps its rows.
    if (!found.bind(u":n"_s, numero).exec().next()) return false;
    // Runs the result to its end, so no select is left half read when the DELETE starts.
    while (found.next()) {
    }
    db.exec(u"DELETE FROM "_s + stock);
    // The counted quantity becomes both opening and current balance, with no movements between
    // them. A count of 12 at cost 2.5 gives SALDO 12 and SALDOQ 30. The LEFT JOIN keeps a counted
    // article that ARTICULOS lacks, valued at 0.
    db::Query(db, u"INSERT INTO "_s + stock
                      + u" (CODIGO, RESERVADO, DISPONIBLE, SALDOANTERIOR, SALDOANTERIORQ, ENTRADAS, ENTRADASQ, "
                        "SALIDAS, SALIDASQ, SALDO, SALDOQ) SELECT C.CODIGO, 0, 0, C.CANTIDAD, "
                        "ROUND(C.CANTIDAD * COALESCE(A.PRECOSTO, 0), 4), 0, 0, 0, 0, C.CANTIDAD, "
                        "ROUND(C.CANTIDAD * COALESCE(A.PRECOSTO, 0), 4) FROM "_s
                      + count + u" C LEFT JOIN ARTICULOS A ON A.CODIGO = C.CODIGO WHERE C.NUMERO = :n"_s)
        .bind(u":n"_s, numero)
        .exec();
    tx.commit();
    return true;
}

// Both end years are accepted. The 64-bit parameter lets a number too large for an int be compared
// before anything narrows it.
bool CountYearAccepted(qint64 year) { return year >= kFirstCountYear && year <= LastCountYear(); }

void RefreshCountTable(const db::Database &db, const QString &countPrefix, const QString &stockTable, int year,
                       const ToolDisplay &display)
{
    const QString count = YearCountTableNames(countPrefix, year).count;
    const QString stock = db::checkedIdentifier(stockTable);
    db::Transaction tx(db);
    QStringList codes;
    {
        db::Query q(db, u"SELECT CODIGO FROM "_s + count + u" ORDER BY CODIGO"_s);
        q.exec();
        while (q.next()) codes << q.text(0);
    }
    // One step more than the codes stands for the closing difference update, and keeps the maximum
    // at 1 when the count table is empty.
    const int maximum = int(codes.size()) + 1;
    display.progress(0, maximum);
    db::Query saldo = db.prepare(u"SELECT SALDO FROM "_s + stock + u" WHERE CODIGO = :c LIMIT 1"_s);
    db::Query cost = db.prepare(u"SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = :c"_s);
    db::Query set = db.prepare(u"UPDATE "_s + count + u" SET nSaldo = :s, PRECOSTO = :p WHERE CODIGO = :c"_s);
    // Gives the first row's amount, or a default Money when the code has no row, and reads the
    // rest so the prepared query can be run again for the next code.
    const auto first = [](db::Query &q, const QString &codigo) {
        q.bindCode(u":c"_s, codigo).exec();
        Money m;
        if (q.next()) m = q.money(0);
        while (q.next()) {
        }
        return m;
    };
    int done = 0;
    for (const QString &codigo : codes) {
        const Money s = first(saldo, codigo);
        const Money p = first(cost, codigo);
        set.bind(u":s"_s, s).bind(u":p"_s, p).bindCode(u":c"_s, codigo).exec();
        display.progress(++done, maximum);
    }
    // Must follow the loop, as it subtracts the balances just written: a count of 10 against a
    // balance of 12 gives -2. A null Conteo leaves the difference null.
    db.exec(u"UPDATE "_s + count + u" SET Diferencia = Conteo - nSaldo"_s);
    display.progress(0, maximum);
    tx.commit();
}

void OpeningBalancesFromYearEnd(const db::Database &db)
{
    const QString stock = existingTable(db, u"EART01"_s);
    db::Transaction tx(db);
    // The EXISTS condition spares articles without a FINDIC row, whose opening balances the
    // subqueries would otherwise set to null. FINDIC must hold one row per code at most:
    // PostgreSQL refuses a subquery used as a value that returns two.
    db.exec(u"UPDATE "_s + stock
            + u" SET SALDOANTERIOR = (SELECT F.SALDOFINAL FROM FINDIC F WHERE F.CODIGO = EART01.CODIGO), "
              "SALDOANTERIORQ = (SELECT F.SALDOFINALQ FROM FINDIC F WHERE F.CODIGO = EART01.CODIGO) "
              "WHERE EXISTS (SELECT 1 FROM FINDIC F WHERE F.CODIGO = EART01.CODIGO)"_s);
    tx.commit();
}

void DatedBalances(const db::Database &db, const QString &movLineTable, const QString &datedTable, const QDate &date,
                   const ToolDisplay &display)
{
    db::checkedDate(date);
    const QString lines = db::checkedIdentifier(movLineTable);
    const QString dated = db::checkedIdentifier(datedTable);
    db::Transaction tx(db);
    db::lockForNumbering(db, dated);  // two rewrites at once: one after the other
    // The table is emptied whatever dates it held, so after the commit it contains the balances of
    // this one date.
    db.exec(u"DELETE FROM "_s + dated);
    QList<std::pair<QString, Money>> balances;
    {
        // Every line of the day counts, whatever its time. The last day a
        // date box takes has no next day that both engines store: every
        // dated line is up to it.
        const QDate next = date.addDays(1);
        const bool lastDay = next.year() > 9999;
        // Type 'C' adds and everything else subtracts, a null type included: 10 in on 'C' and 4 on
        // another type give 6. For 15 March the limit is the start of 16 March, exclusive.
        db::Query q(db, u"SELECT CODIGO, SUM(CASE WHEN TIPOTRAN = 'C' THEN CANTIDAD ELSE -CANTIDAD END) AS SALDO "
                        "FROM "_s
                            + lines + (lastDay ? u" WHERE FECHA IS NOT NULL"_s : u" WHERE FECHA < :d"_s)
                            + u" GROUP BY CODIGO ORDER BY CODIGO"_s);
        // Bound only when the statement was built with :d in it.
        if (!lastDay) q.bind(u":d"_s, next);
        q.exec();
        while (q.next()) balances.append({q.text(0), q.money(1)});
    }
    db::Query insert = db.prepare(u"INSERT INTO "_s + dated + u" (CODIGO, FECHA, SALDO) VALUES (:c, :f, :s)"_s);
    const QDateTime day(date, QTime(0, 0));  // stored as every movement date is
    const int total = int(balances.size());
    int done = 0;
    for (const auto &[codigo, saldo] : balances) {
        insert.bindCode(u":c"_s, codigo).bind(u":f"_s, day).bind(u":s"_s, saldo).exec();
        display.show(UpdatingRecordText(++done, total));
    }
    tx.commit();
}

int ReceiptLinesForPaidDocuments(const db::Database &db, const QString &movHeaderTable, const QString &receiptLineTable,
                                 const ToolDisplay &display)
{
    const QString headers = db::checkedIdentifier(movHeaderTable);
    const QString receipts = db::checkedIdentifier(receiptLineTable);
    db::Transaction tx(db);
    QList<std::pair<qlonglong, Money>> paid;
    {
        // A remaining balance of up to 1 counts as paid: 0.80 is taken, 1.01 is not. Headers with
        // a null CONTCRED or SALDO fail the comparisons and stay out.
        db::Query q(db, u"SELECT NUMERO, VALOR FROM "_s + headers
                            + u" WHERE TIPOTRAN = 'A' AND CONTCRED <> 1 AND SALDO <= 1"_s);
        q.exec();
        while (q.next()) paid.append({q.integer(u"NUMERO"_s), q.money(u"VALOR"_s)});
    }
    const int total = int(paid.size());
    db::Query insert = db.prepare(u"INSERT INTO "_s + receipts + u" (NUMERO, FACTURA, ABONO) VALUES (:n, :f, :a)"_s);
    int done = 0;
    for (const auto &[numero, valor] : paid) {
        display.progress(done++, total);
        // All lines share one receipt number and are told apart by FACTURA. ABONO takes the
        // document's full VALOR, even where a small balance remains.
        insert.bind(u":n"_s, kPaidDocumentReceipt).bind(u":f"_s, numero).bind(u":a"_s, valor).exec();
    }
    tx.commit();
    return total;
}

int MarkLossMakingSales(const db::Database &db, const ToolDisplay &display)
{
    const QString lines = existingTable(db, u"Mov01b"_s);
    const QString headers = existingTable(db, u"MOV01A"_s);
    db::Transaction tx(db);
    // One entry per line found, not per document: a sale with two such lines is listed twice, its
    // header is updated twice with the same value, and the returned total counts both.
    QList<std::pair<QString, qlonglong>> marks;
    {
        db::Query q(db, u"SELECT TRANSACCION, NUMERO, TOTAL, COSTO FROM "_s + lines
                            + u" WHERE TRANSACCION IN ('002', '003') AND TOTAL > 0 AND COSTO > 0"_s);
        q.exec();
        while (q.next()) {
            // The margin under 5 %, tested on the exact amounts: 20 x (TOTAL
            // - COSTO) < TOTAL, with no division.
            const Money total = q.money(u"TOTAL"_s), costo = q.money(u"COSTO"_s);
            // With TOTAL 100, a COSTO of 96 gives 80 < 100 and is marked, while 95 gives 100 < 100
            // and is not. A cost above the total makes the left side negative, so it is marked
            // too.
            if ((total - costo) * Money(20) < total)
                marks.append({q.trimmed(u"TRANSACCION"_s), q.integer(u"NUMERO"_s)});
        }
    }
    const int total = int(marks.size());
    display.progress(0, total);
    db::Query mark =
        db.prepare(u"UPDATE "_s + headers + u" SET CORTE_SUPERVISOR = '9999' WHERE TRANSACCION = :t AND NUMERO = :n"_s);
    int done = 0;
    for (const auto &[transaccion, numero] : marks) {
        // Reported before the update, so the bar shows the headers already done and stops one
        // short of the total.
        display.progress(done++, total);
        mark.bindCode(u":t"_s, transaccion).bind(u":n"_s, numero).exec();
    }
    tx.commit();
    return total;
}

}  // namespace tv::closing
