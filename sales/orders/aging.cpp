/*
 * Ages a client's open credit invoices into work rows and, at the same time, into an AgingRun held
 * in memory. BuildClientAging opens the transaction, clears the earlier run, reserves the stamp
 * and then calls AppendAgingRows once for each movement table. That method adds to the run it is
 * given, so the rows and totals of both tables gather in one result. The stamp must be in the run
 * before the first append, because it ties the work rows to the run and is what DeleteAgingRows
 * later deletes by.
 */
#include "sales/orders/aging.h"

#include "core/runids.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"

#include <array>

namespace tv::orders {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMsecsPerDay = 24LL * 60 * 60 * 1000;
const QString kSecondAgencyTable = u"Mov02a"_s;
}  // namespace

// Each test relies on the ones before it having failed, so their order matters. The limits belong
// to the lower bucket: 30.0 gives 0 and 30.01 gives 1. A negative age, from an invoice dated after
// now, also gives 0.
int AgingBucket(double ageDays)
{
    if (ageDays <= 30) return 0;
    if (ageDays <= 60) return 1;
    if (ageDays <= 90) return 2;
    return 3;
}

AgingRun BuildClientAging(const db::Database &db, const QString &client, const QString &user,
                          const QString &previousStamp)
{
    db::Transaction t(db);
    if (!previousStamp.isEmpty()) DeleteAgingRows(db, previousStamp);
    // Read once, so the stamp and the ages from both tables rest on the same instant.
    const QDateTime now = Clock::now();
    AgingRun run;
    run.stamp = core::ReserveRunStamp(db, now, user);
    run.rows = reports::RowSet({u"NUMERO"_s, u"FECHA"_s, u"FVENCIMIENTO"_s, u"D30"_s, u"D60"_s, u"D90"_s, u"DMAS"_s});
    AppendAgingRows(db, u"Mov01a"_s, client, now, run);
    // A one-agency installation has no second agency's table.
    if (db::tableExists(db, kSecondAgencyTable)) AppendAgingRows(db, kSecondAgencyTable, client, now, run);
    t.commit();
    return run;
}

void AppendAgingRows(const db::Database &db, const QString &table, const QString &client, const QDateTime &now,
                     AgingRun &run)
{
    // A table name cannot be a bound parameter, so it is joined into the text after going through
    // checkedIdentifier.
    db::Query q(db, u"SELECT NUMERO, FECHA, FVENCIMIENTO, SALDO FROM "_s + db::checkedIdentifier(table)
                        + u" WHERE CLIENTE = :c AND CONTCRED = 2 AND TRANSACCION = '002' AND SALDO > 1 "
                          "ORDER BY FECHA DESC"_s);
    q.bindCode(u":c"_s, client).exec();
    struct Source {
        QVariant numero;
        QDateTime fecha;
        QDateTime vence;  // invalid when none
        Money saldo;
    };
    // Read whole before the first insert: the same connection writes next.
    QList<Source> invoices;
    while (q.next())
        invoices.append(
            {q.value(u"NUMERO"_s), q.dateTime(u"FECHA"_s), q.dateTime(u"FVENCIMIENTO"_s), q.money(u"SALDO"_s)});

    db::Query ins(db, u"INSERT INTO WArt04 (idTabla, NUMERO, Fecha, FVencimiento, d30, d60, d90, DMas) "
                      "VALUES (:s, :n, :f, :v, :b0, :b1, :b2, :b3)"_s);
    // Listed in bucket order, so the number from AgingBucket also picks the total. An invoice of
    // 400.00 aged 75.5 days gives bucket 2: :b2 takes 400.00, the other three places are null and
    // d90 grows by 400.00.
    const std::array<Money AgingRun::*, 4> totals = {&AgingRun::d30, &AgingRun::d60, &AgingRun::d90, &AgingRun::dMas};
    for (const Source &inv : invoices) {
        // The age counts the fraction of a day: from the invoice's date and
        // time to now.
        const int bucket = AgingBucket(double(inv.fecha.msecsTo(now)) / double(kMsecsPerDay));
        // One prepared statement serves all the invoices, so every place is bound again on each
        // turn, the empty ones to null.
        ins.bind(u":s"_s, run.stamp).bind(u":n"_s, inv.numero).bind(u":f"_s, inv.fecha);
        if (inv.vence.isValid()) ins.bind(u":v"_s, inv.vence);
        else ins.bindNull(u":v"_s, QMetaType(QMetaType::QDateTime));
        QList<QVariant> row{inv.numero, inv.fecha, inv.vence.isValid() ? QVariant(inv.vence) : QVariant()};
        for (int b = 0; b < 4; ++b) {
            const QString place = u":b"_s + QString::number(b);
            if (b == bucket) {
                ins.bind(place, inv.saldo);
                row << QVariant::fromValue(inv.saldo);
            } else {
                ins.bindNull(place, QMetaType(QMetaType::Double));
                row << QVariant();
            }
        }
        ins.exec();
        run.rows.addRow(row);
        run.*totals[size_t(bucket)] += inv.saldo;
    }
}

void DeleteAgingRows(const db::Database &db, const QString &stamp)
{
    db::Query q(db, u"DELETE FROM WArt04 WHERE idTabla = :s"_s);
    q.bind(u":s"_s, stamp).exec();
}

}  // namespace tv::orders
