// Saving a receivable charge into the large data set, as the charge entry's
// "Actualizar" runs it: the client looked up, the type read and its counter
// raised (committed at once), then in one transaction the number's
// uniqueness tested and the document inserted. A charge has no lines. Beside
// it the same statements straight on the driver, each prepared once.
#include "bench/largedata.h"
#include "bench/samework.h"
#include "platform/db/clock.h"
#include "receivables/documents/documents.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;
using namespace Qt::StringLiterals;

// The setup SQL in client() spells this code out as the literal 'BK', so a change here has to be
// made in those statements too, or the counter would be raised on a type that was not prepared.
const QString kType = u"BK"_s;  // an automatically numbered charge type of the benchmark's own

// The data set with the charge type, its counter above every charge of the
// type already stored, and the client charged.
const QString *client()
{
    // Held as a function-local static, so the type row and the client are prepared on the first
    // call only; later calls reuse the result, a failed one included.
    struct Set {
        QString client;
        bool ok = false;
        Set()
        {
            if (!bench::LargeDataSet()) return;
            const db::Database &db = mainDb();
            client = db.scalar(u"SELECT MIN(CODIGO) FROM CLIENTES"_s).toString().trimmed();
            // CORRELATIVO holds the next number to give out, not the last one given: with 41 as
            // the highest stored charge it starts at 42, and with no charges at 1.
            const qlonglong next =
                db.scalar(u"SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM CXC_ENC WHERE CXC_TRANSACCION = 'BK'"_s)
                    .toLongLong();
            // A home that was used before may already hold the type, so its row is replaced;
            // delete and insert share one transaction so that the type is never left missing
            // between them.
            db::Transaction tx(db);
            db.exec(u"DELETE FROM CXC_TRANSACCIONES WHERE CODIGO = 'BK'"_s);
            db::Query t(db, u"INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, TIPOCORRELATIVO, "
                            "CORRELATIVO, FORMA, CONDICION) VALUES('BK', 'CARGO DE PRUEBA', 'C', 'A', ?, 1, 'M')"_s);
            t.add(next).exec();
            tx.commit();
            ok = !client.isEmpty();
        }
    };
    static Set s;
    // The static is built once, so the data set is asked for again on each call; callers get null
    // when either the setup or this call fails.
    return s.ok && bench::LargeDataSet() ? &s.client : nullptr;
}

// Both sides raise the same counter row and insert into the same table, so a number taken by one
// is not met again by the other.
void BM_SaveCharge(benchmark::State &state)
{
    const bench::AsFound asFound;
    const QString *c = client();
    if (!c) {
        state.SkipWithError("large data set not available");
        return;
    }
    const db::Database &db = mainDb();
    const bench::PostedRows posted(db, {{u"CXC_ENC"_s, u"NUMERO"_s, u"CXC_TRANSACCION = ?"_s, {kType}}});
    QSqlDatabase h = db.handle();
    const bench::DriverValues v;
    const QDate today = Clock::today();
    QSqlQuery name(h), type(h), counter(h), used(h), insert(h);
    name.prepare(u"SELECT NOMBRE FROM CLIENTES WHERE CODIGO = ?"_s);
    type.prepare(u"SELECT CODIGO, DESCRIPCION, TIPO, TIPOCORRELATIVO, CORRELATIVO, FORMA, CONDICION, MONEDA FROM "
                 "CXC_TRANSACCIONES WHERE CODIGO = ?"_s);
    counter.prepare(u"UPDATE CXC_TRANSACCIONES SET CORRELATIVO = COALESCE(CORRELATIVO, 0) + 1 WHERE CODIGO = ? "
                    "RETURNING CORRELATIVO"_s);
    used.prepare(u"SELECT 1 FROM CXC_ENC WHERE CXC_TRANSACCION = ? AND NUMERO = ? LIMIT 1"_s);
    insert.prepare(
        u"INSERT INTO CXC_ENC(MOV_ID,CXC_TRANSACCION,NUMERO,CLIENTE,FECHA,TIPO,DESCRIPCION,VALOR,SALDO,"
        "USUARIO,FECHA_INGRESO,ABONO,CONCEPTO,VENCE,ESTADO,MOTIVO) VALUES(?,?,?,?,?,?,?,?,?,?,?,0,?,?,?,?)"_s);
    // Gathered with "or" over the runs, so that a later success does not hide an earlier failure;
    // they are reported once Compare returns.
    bool failed = false, refused = false;
    bench::Compare(
        state,
        [&] {
            refused |= !receivables::ClientRule(db, *c).has_value();
            const auto number = receivables::NextReceivableNumber(db, kType, QString());
            // Without a number there is no key to save under; this leaves only the current run of
            // the lambda.
            if (!number) {
                refused = true;
                return;
            }
            receivables::ReceivableDocument doc;
            doc.movId = receivables::ReceivableMovId(kType, number->shown);
            doc.transaccion = kType;
            doc.numero = number->numero;
            doc.cliente = *c;
            doc.fecha = today;
            doc.vence = today.addDays(30);
            doc.tipo = u"C"_s;
            doc.descripcion = u"CARGO"_s;
            doc.valor = Money(1500);
            doc.usuario = u"bench"_s;
            doc.concepto = u"     "_s;
            refused |= !receivables::SaveReceivableDocument(db, doc);
        },
        [&] {
            failed |= !bench::RunBound(name, {*c});
            bench::ReadRows(name);
            failed |= !bench::RunBound(type, {kType});
            bench::ReadRows(type);
            failed |= !bench::RunBound(counter, {kType});
            counter.next();
            // RETURNING gives the counter after the raise, while the charge takes the value before
            // it: a counter at 42 returns 43 and the document is number 42, stored as "BK-42".
            const qlonglong number = counter.value(0).toLongLong() - 1;
            while (counter.next()) {
            }
            // On SQLite an UPDATE with RETURNING outside a transaction commits only when the
            // statement ends, so it is read out and finished before the next transaction begins.
            counter.finish();
            bench::BeginDirectly();
            failed |= !bench::RunBound(used, {kType, number});
            bench::ReadRows(used);
            // Values go in by position: fifteen for sixteen columns, as ABONO is the literal 0 in
            // the statement. VALOR and SALDO both get 1500, a charge with nothing paid yet.
            failed |= !bench::RunBound(insert, {QString(kType + u'-' + QString::number(number)), kType, number, *c,
                                                v.date(today), u"C"_s, u"CARGO"_s, v.money(Money(1500)),
                                                v.money(Money(1500)), u"bench"_s, v.stamp(Clock::now()), u"     "_s,
                                                v.date(today.addDays(30)), QVariant(), QVariant()});
            bench::CommitDirectly();
        });
    if (refused) state.SkipWithError("the charge was refused");
    if (failed) state.SkipWithError("a baseline statement failed");
}
BENCHMARK(BM_SaveCharge)->Iterations(tv::bench::Times(9))->Unit(benchmark::kMillisecond);

}  // namespace
