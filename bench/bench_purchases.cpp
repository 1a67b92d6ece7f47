// Authorising a purchase of 10, 100 and 1000 lines into warehouse 01 of the
// large data set:
// the purchase marked costed while pending, the document numbered under the
// table lock and the counter set, the movement header, and per line the
// movement line, the purchase line's costs, a cost history row and the
// article's costs, in one transaction. Beside it the same statements
// straight on the driver, each prepared once. Each run first puts the
// purchase back to pending (not timed).
#include "bench/largedata.h"
#include "bench/samework.h"
#include "core/workcontext.h"
#include "inventory/entry/movements.h"
#include "platform/db/clock.h"
#include "purchasing/purchases/purchases.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <map>

namespace {

using namespace tv;
using core::mainDb;

// What one run authorises: the number of the stored purchase, also used to reset it, and the
// values handed to AuthorisePurchase. Both sides only read it, so it serves all iterations.
struct Purchase {
    int numero = 0;
    purchasing::Authorisation authorisation;
};

// The pending purchase of `count` lines, saved once per run.
const Purchase *dataSet(int count)
{
    // Made once for each line count. A set-up that stops early leaves ok false, and the benchmark
    // for that size is skipped.
    struct Set {
        Purchase p;
        bool ok = false;
        explicit Set(int count)
        {
            if (!bench::LargeDataSet()) return;
            const db::Database &db = mainDb();
            purchasing::PurchaseHeader h;
            h.proveedor = db.scalar(QStringLiteral("SELECT MIN(CODIGO) FROM PROVEEDORES")).toString().trimmed();
            h.moneda = QStringLiteral("GTQ");
            // At a rate of 1 both totals of the header come out the same, which is why each line
            // adds 30 to totalm and to totall.
            h.tasa = Money(1);
            h.impuesto = QStringLiteral("I");
            h.tipo = QStringLiteral("L");
            h.fechaFactura = h.fechaOrden = Clock::today();
            QList<purchasing::PurchaseLine> lines;
            // Takes the first articles by code, so a larger purchase contains the articles of a
            // smaller one. The codes come straight from the article table, and none is repeated as
            // long as it holds each code once.
            db::Query a(db, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM ARTICULOS ORDER BY CODIGO LIMIT ")
                                + QString::number(count));
            a.exec();
            auto &auth = p.authorisation;
            while (a.next()) {
                const QString code = a.trimmed(QStringLiteral("CODIGO"));
                // A quantity of 3 at 10 makes the 30 of the line. The matching posting row is
                // added right after it, so both lists hold the same articles in the same order.
                lines.append({code, Money(3), Money(10), Money(30), Money(30)});
                auth.rows.append({code, a.text(QStringLiteral("DESCRIPCION")), Money(3), Money(50), Money(8), Money(8),
                                  Money(9), Money(9)});
                h.totalm += Money(30);
                h.totall += Money(30);
            }
            // The header totals have to be complete by now: 300 for 10 lines. The number it
            // returns is what the authorisation refers to.
            p.numero = purchasing::SavePurchase(db, h, lines, core::ctx().AgencyTaxFactor, QStringLiteral("bench"));
            auth.numero = p.numero;
            auth.bodega = QStringLiteral("01");
            auth.costType = QStringLiteral("P");
            auth.taxFactor = core::ctx().AgencyTaxFactor;
            auth.user = QStringLiteral("bench");
            // False when the table has fewer articles than asked for, so that no run is reported
            // under a size it didn't have.
            ok = lines.size() == count;
        }
    };
    // A map keeps its elements in place when others are added, so the pointers returned for
    // earlier sizes stay valid. try_emplace builds a Set just for a count not seen before, and a
    // failed one is kept as well.
    static std::map<int, Set> made;
    const Set &s = made.try_emplace(count, count).first->second;
    return s.ok && bench::LargeDataSet() ? &s.p : nullptr;
}

// Authorising requires state 'P', so without this the second iteration would find nothing to mark.
// Only the state is put back: costing date, user and document reference stay and are overwritten
// by the next authorisation.
void backToPending(int numero)
{
    db::Query q(mainDb(), QStringLiteral("UPDATE COMPRAS_ENC SET ESTADO = 'P' WHERE NUMERO = :n"));
    q.bind(QStringLiteral(":n"), numero).exec();
}

void BM_AuthorisePurchase(benchmark::State &state)
{
    const bench::AsFound asFound;
    const int count = int(state.range(0));
    const Purchase *p = dataSet(count);
    if (!p) {
        state.SkipWithError("large data set not available");
        return;
    }
    QSqlDatabase h = mainDb().handle();
    const bool lite = mainDb().isSQLite();
    // Table names can't be bound, so they are joined into the SQL text when the statements are
    // prepared.
    const QString head = core::ctx().AgencyMovHeaderTable, lines = core::ctx().AgencyMovLineTable;
    // The documents of the purchase types, and the costs' history.
    const bench::PostedRows posted(mainDb(), bench::PostedRows::documents(
                                                 QStringLiteral("TRANSACCION IN (SELECT COMPRAS_LOCALES FROM SYSDATA "
                                                                "UNION ALL SELECT COMPRAS_EXTERIOR FROM SYSDATA)"))
                                                 << bench::PostedRows::Rows{QStringLiteral("HISTORIAL_COSTOS"),
                                                                            QStringLiteral("IDTABLA")});
    // A double for SQLite and decimal text for the other engine, which avoids binary rounding of
    // the costs there.
    auto money = [lite](Money m) { return lite ? QVariant(m.toDouble()) : QVariant(m.toString(4)); };
    auto stamp = [lite](const QDateTime &t) {
        return lite ? QVariant(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(t);
    };
    QSqlQuery mark(h), purchase(h), sys(h), next(h), counter(h), header(h), line(h), det(h), history(h), article(h),
        ref(h);
    // The condition on ESTADO makes the marking the guard against authorising twice: a purchase
    // already costed matches no row.
    mark.prepare(
        QStringLiteral("UPDATE COMPRAS_ENC SET ESTADO = 'C', FECHA_COSTEO = ?, USUARIO_COSTEO = ?, BODEGA = ?, "
                       "COSTO = ? WHERE NUMERO = ? AND ESTADO = 'P'"));
    purchase.prepare(QStringLiteral("SELECT * FROM COMPRAS_ENC WHERE NUMERO = ?"));
    // The raw run uses the first of the two types, in line with the type L given to the purchase
    // in dataSet().
    sys.prepare(QStringLiteral("SELECT COMPRAS_LOCALES, COMPRAS_EXTERIOR FROM SYSDATA"));
    // Without any document of the type MAX is NULL and the number becomes 1.
    next.prepare(QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM ") + head
                 + QStringLiteral(" WHERE TRANSACCION = ?"));
    counter.prepare(QStringLiteral("UPDATE ") + core::ctx().AgencyCorrelativeTable
                    + QStringLiteral(" SET CORRELATIVO = ? WHERE CODIGO = ?"));
    header.prepare(QStringLiteral("INSERT INTO ") + head
                   + QStringLiteral("(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, VALOR, IVA, TOTAL, COSTO, TIPOTRAN, "
                                    "MESCON) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, 'C', ?)"));
    line.prepare(
        QStringLiteral("INSERT INTO ") + lines
        + QStringLiteral("(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, CODIGO, ARTICULO, CANTIDAD, PRECIO, "
                         "DESCUENTO, VALOR, IVA, TOTAL, PORDESC, MESCON, TIPOTRAN, COSTO) VALUES(?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, 0, ?, 0, ?, 0, ?, 'C', 0)"));
    // Finds the line by purchase and article, not by a line number. An article listed twice in one
    // purchase would have both its lines changed by each update.
    det.prepare(
        QStringLiteral("UPDATE COMPRAS_DET SET SALDO = ?, COSTO_ANTERIOR = ?, COSTO_ANTERIORL = ?, NUEVO_COSTO = ?, "
                       "NUEVO_COSTOL = ? WHERE NUMERO = ? AND CODIGO = ?"));
    history.prepare(
        QStringLiteral("INSERT INTO HISTORIAL_COSTOS(CODIGO, COSTO_ANTERIOR, COSTO_ANTERIORL, COSTO_ACTUAL, "
                       "COSTO_ACTUALL, FECHA, USUARIO) VALUES(?, ?, ?, ?, ?, ?, ?)"));
    // PRECOSTO takes costo1L and PRECOSDOL takes costo1, so the values are bound in the opposite
    // order to the other cost statements.
    article.prepare(QStringLiteral("UPDATE ARTICULOS SET PRECOSTO = ?, PRECOSDOL = ? WHERE CODIGO = ?"));
    ref.prepare(QStringLiteral("UPDATE COMPRAS_ENC SET REF_TRANSACCION = ?, REF_NUMERO = ? WHERE NUMERO = ?"));
    const purchasing::Authorisation &a = p->authorisation;
    bench::OpenMonthHold hold;
    // Collects a refusal from any iteration and is looked at after the comparison. The |=
    // evaluates its right side each time, so the purchase is still authorised after a refusal;
    // with || the call would be skipped.
    bool refused = false;
    bench::Compare(
        state, [&] { refused |= !purchasing::AuthorisePurchase(mainDb(), a).refusal.isEmpty(); },
        [&] {
            // Taken once, so the header, the lines and the cost history of one posting carry the
            // same time.
            const QDateTime now = Clock::now();
            // IMMEDIATE takes SQLite's write lock at the start, so no other connection can post
            // between reading the highest number and storing the new one. The other engine gets
            // that from the table lock further down.
            QSqlQuery(h).exec(lite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
            // addBindValue fills the placeholders from left to right, and each exec() starts the
            // count again. The list has to follow the order in the SQL: date, user, warehouse,
            // cost type, number.
            for (const QVariant &v :
                 {stamp(now), QVariant(a.user), QVariant(a.bodega), QVariant(a.costType), QVariant(a.numero)})
                mark.addBindValue(v);
            mark.exec();
            purchase.addBindValue(a.numero);
            purchase.exec();
            // A result stands before its first row until next() is called, and value() would give
            // nothing without it.
            purchase.next();
            const QString proveedor = purchase.value(QStringLiteral("PROVEEDOR")).toString();
            sys.exec();
            sys.next();
            const QString t = sys.value(0).toString().trimmed();
            hold(a.bodega);
            // Needs the open transaction, as the lock lasts until its end. The mode holds off
            // other writers of the header table while plain reads go on, so the number found next
            // can't be taken by someone else.
            if (!lite)
                QSqlQuery(h).exec(QStringLiteral("LOCK TABLE ") + head
                                  + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"));
            next.addBindValue(t);
            next.exec();
            next.next();
            // With 17 as the highest number, this document becomes 18 and the counter is set to
            // 19, the next one to give.
            const int n = next.value(0).toInt();
            counter.addBindValue(n + 1);
            counter.addBindValue(t);
            counter.exec();
            const QString movid = t + QStringLiteral("-") + QString::number(n);
            const QString mescon = inventory::PeriodKey(now.date());
            // For 10 lines the amounts are 300, 60, 240 and 240: per line, 30 splits into 6 and
            // 24.
            for (const QVariant &v :
                 {QVariant(movid), QVariant(t), QVariant(n), stamp(now), QVariant(proveedor), money(Money(30 * count)),
                  money(Money(6 * count)), money(Money(24 * count)), money(Money(24 * count)), QVariant(mescon)})
                header.addBindValue(v);
            header.exec();
            for (const purchasing::PostingRow &row : a.rows) {
                // Goes into both VALOR and TOTAL of the movement line, whose discount and tax are
                // the literal 0 in the SQL.
                const Money total = row.costo1L * row.cantidad;
                for (const QVariant &v : {QVariant(movid), QVariant(t), QVariant(n), stamp(now), QVariant(proveedor),
                                          QVariant(row.codigo), QVariant(row.descripcion), money(row.cantidad),
                                          money(row.costo1L), money(total), money(total), QVariant(mescon)})
                    line.addBindValue(v);
                line.exec();
                for (const QVariant &v : {money(row.saldo), money(row.costo0), money(row.costo0L), money(row.costo1),
                                          money(row.costo1L), QVariant(a.numero), QVariant(row.codigo)})
                    det.addBindValue(v);
                det.exec();
                // The same old and new costs as on the purchase line, with time and user. They
                // come from the posting row and not from the article, so the update that follows
                // can't alter what is recorded.
                for (const QVariant &v : {QVariant(row.codigo), money(row.costo0), money(row.costo0L),
                                          money(row.costo1), money(row.costo1L), stamp(now), QVariant(a.user)})
                    history.addBindValue(v);
                history.exec();
                for (const QVariant &v : {money(row.costo1L), money(row.costo1), QVariant(row.codigo)})
                    article.addBindValue(v);
                article.exec();
            }
            // Comes at the end because the type and number of the document are known only after
            // numbering. It links the purchase to the movement it produced.
            ref.addBindValue(t);
            ref.addBindValue(n);
            ref.addBindValue(a.numero);
            ref.exec();
            // Makes all of the posting visible at once and releases the lock on numbering.
            QSqlQuery(h).exec(QStringLiteral("COMMIT"));
        },
        [&] { backToPending(p->numero); }, [&] { backToPending(p->numero); });
    // One refusal in any iteration spoils the figures, since a refused purchase doesn't do the
    // work being measured.
    if (refused) state.SkipWithError("refused");
    state.counters["lines"] = count;
}
// Each size gets its own purchase through dataSet(), saved when that size first runs.
BENCHMARK(BM_AuthorisePurchase)->Apply(bench::PostingSizes);

}  // namespace
