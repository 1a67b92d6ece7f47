// Saving a goods-in document of 10, 100 and 1000 lines into the large data
// set: the lines as the line dialog writes them, then "Actualizar" (the
// supplier looked up, the lines summed, the tax taken, and in one transaction
// the number held, the counter raised and the header inserted). Beside it
// the same statements straight on the driver, each prepared once.
#include "bench/largedata.h"
#include "bench/samework.h"
#include "inventory/entry/car.h"
#include "inventory/entry/lines.h"
#include "platform/db/clock.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

const QString kType = QStringLiteral("BC1");  // a goods-in transaction of the benchmark's own

// What both sides work from. Each run of either side takes nextNumber and raises it, so no two
// documents share a number.
struct Document {
    QString supplier;
    QStringList articles;
    qlonglong nextNumber = 0;
};

// Returns the one static document, or null when it could not be set up. The pointer stays good
// between benchmarks, and nextNumber carries on from one size to the next.
Document *dataSet()
{
    struct Set {
        Document doc;
        bool ok = false;
        Set()
        {
            if (!bench::LargeDataSet()) return;
            const db::Database &db = mainDb();
            // Table names cannot be bound as values, so they are joined into the SQL text and pass
            // through checkedIdentifier first.
            const QString counters = db::checkedIdentifier(core::ctx().AgencyCorrelativeTable);
            doc.supplier = db.scalar(QStringLiteral("SELECT MIN(CODIGO) FROM PROVEEDORES")).toString().trimmed();
            // As many articles as the largest size has lines, since line i of a document takes
            // article i.
            db::Query a(db, QStringLiteral("SELECT CODIGO FROM ARTICULOS ORDER BY CODIGO LIMIT 1000"));
            a.exec();
            while (a.next()) doc.articles << a.trimmed(QStringLiteral("CODIGO"));
            // One above the highest BC1 document stored: 42 after 41, or 1 when there is none.
            doc.nextNumber = db.scalar(QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM ")
                                       + db::checkedIdentifier(core::ctx().AgencyMovHeaderTable)
                                       + QStringLiteral(" WHERE TRANSACCION = 'BC1'"))
                                 .toLongLong();
            // Any earlier counter row is replaced, so that BC1 has one row, starting at the same
            // number as the documents.
            db.exec(QStringLiteral("DELETE FROM ") + counters + QStringLiteral(" WHERE CODIGO = 'BC1'"));
            db::Query r(db, QStringLiteral("INSERT INTO ") + counters
                                + QStringLiteral("(CODIGO, CORRELATIVO) VALUES('BC1', ?)"));
            r.add(doc.nextNumber).exec();
            // Fewer than 1000 articles, or no supplier, makes the set unusable, because the
            // largest size would index past the end of the list.
            ok = !doc.supplier.isEmpty() && doc.articles.size() == 1000;
        }
    };
    // Set up on the first call and kept; the large data set is asked for again on each call.
    static Set s;
    return s.ok && bench::LargeDataSet() ? &s.doc : nullptr;
}

void BM_SaveGoodsIn(benchmark::State &state)
{
    const bench::AsFound asFound;
    Document *d = dataSet();
    if (!d) {
        state.SkipWithError("large data set not available");
        return;
    }
    // At most 1000, the number of articles held.
    const int count = int(state.range(0));
    const db::Database &db = mainDb();
    QSqlDatabase h = db.handle();
    const bench::DriverValues v;
    const QString head = core::ctx().AgencyMovHeaderTable, lines = core::ctx().AgencyMovLineTable;
    const bench::PostedRows posted(db, bench::PostedRows::documents(QStringLiteral("TRANSACCION = 'BC1'")));
    QSqlQuery line(h), supplier(h), sum(h), counter(h), insert(h);
    // Sixteen placeholders, bound by position; the order of the baseline's values must follow this
    // column list.
    line.prepare(QStringLiteral("INSERT INTO ") + lines
                 + QStringLiteral(" (CODIGO, ARTICULO, CANTIDAD, PRECIO, DESCUENTO, PORDESC, VALOR, IVA, TOTAL, "
                                  "NUMERO, FECHA, TRANSACCION, CLIENTE, MOVID, TIPOTRAN, COSTO) VALUES (?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    supplier.prepare(QStringLiteral("SELECT * FROM PROVEEDORES WHERE CODIGO = ?"));
    // VALOR, DESCUENTO and COSTO, in the order in which the baseline fills LineSums from them.
    // With no GROUP BY this gives exactly one row, and COALESCE makes it zeros for a document
    // without lines.
    sum.prepare(QStringLiteral("SELECT COALESCE(SUM(VALOR), 0), COALESCE(SUM(DESCUENTO), 0), "
                               "COALESCE(SUM(COSTO), 0) FROM ")
                + lines + QStringLiteral(" WHERE TRANSACCION = ? AND NUMERO = ?"));
    counter.prepare(
        QStringLiteral("UPDATE ") + core::ctx().AgencyCorrelativeTable
        + QStringLiteral(" SET CORRELATIVO = COALESCE(CORRELATIVO, 0) + 1 WHERE CODIGO = ? RETURNING CORRELATIVO"));
    // A header already stored under the same type and number is left as it is and raises no error;
    // the fresh number of each run keeps clear of that case.
    insert.prepare(QStringLiteral("INSERT INTO ") + head
                   + QStringLiteral(" (MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, DESCUENTO, MESCON, TIPOTRAN, "
                                    "VALOR, IVA, TOTAL, COSTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                    "ON CONFLICT (TRANSACCION, NUMERO) DO NOTHING"));
    // Read once and used by both sides, so that they compute the same tax.
    const Money taxFactor = core::ctx().AgencyTaxFactor;
    // The two holds are made before the measuring starts; the baseline calls them inside its
    // transaction.
    bench::OpenMonthHold hold;
    bench::DocumentHold docHold;
    bool failed = false;  // a baseline statement that did not run
    bench::Compare(
        state,
        [&] {
            // Taken and raised at once: if this run gets 42, the next run of either side gets 43.
            const qlonglong number = d->nextNumber++;
            for (int i = 0; i < count; ++i) {
                // Quantity 2 at price 100 gives the value of 200, so 10 lines sum to 2000.
                // Discount and tax are not set here; the baseline binds zeros for them.
                inventory::MovementLine l;
                l.transaccion = kType;
                l.numero = number;
                l.movid = inventory::DocumentId(kType, number);
                l.cliente = d->supplier;
                l.codigo = d->articles[i];
                l.articulo = QStringLiteral("ARTICULO");
                l.cantidad = Money(2);
                l.precio = Money(100);
                l.valor = Money(200);
                l.total = Money(200);
                l.tipotran = QString::fromLatin1(inventory::GoodsIn);
                l.costo = Money(200);
                inventory::InsertMovementLine(db, l);
            }
            // The supplier found is not used further, so this keeps the compiler from dropping the
            // lookup.
            benchmark::DoNotOptimize(inventory::FindDocumentSupplier(db, d->supplier));
            inventory::GoodsInHeader hd;
            hd.transaccion = kType;
            hd.numero = number;
            hd.cliente = d->supplier;
            hd.fecha = Clock::today();
            hd.mescon = inventory::PeriodKey(hd.fecha);
            // Summed from the stored lines, not from the values above, so the lines have to be
            // written first. The tax is then worked out from these sums.
            hd.sums = inventory::SumDocumentLines(db, kType, number);
            hd.iva = inventory::GoodsInTax(hd.sums, taxFactor);
            inventory::SaveGoodsInHeader(db, hd, true);
        },
        [&] {
            const qlonglong number = d->nextNumber++;
            const QString movid = inventory::DocumentId(kType, number);
            for (int i = 0; i < count; ++i) {
                // In the order of the insert's columns: the three zeros are DESCUENTO, PORDESC and
                // IVA, and 200 stands for VALOR, TOTAL and COSTO.
                const QVariant values[] = {d->articles[i],        QStringLiteral("ARTICULO"),
                                           v.money(Money(2)),     v.money(Money(100)),
                                           v.money(Money()),      v.money(Money()),
                                           v.money(Money(200)),   v.money(Money()),
                                           v.money(Money(200)),   number,
                                           v.stamp(Clock::now()), kType,
                                           d->supplier,           movid,
                                           QStringLiteral("C"),   v.money(Money(200))};
                // The limit must equal both the number of values and the number of placeholders; a
                // new column means changing all three.
                for (int k = 0; k < 16; ++k) line.bindValue(k, values[k]);
                failed |= !line.exec();
            }
            supplier.bindValue(0, d->supplier);
            failed |= !supplier.exec();
            bench::ReadRows(supplier);
            sum.bindValue(0, kType);
            sum.bindValue(1, number);
            failed |= !sum.exec();
            // Moves onto the single row of sums; without this step no value could be read.
            sum.next();
            inventory::LineSums sums{Money::fromVariant(sum.value(0)), Money::fromVariant(sum.value(1)),
                                     Money::fromVariant(sum.value(2))};
            const Money iva = inventory::GoodsInTax(sums, taxFactor);
            // The transaction opens only now, after the lines, the supplier and the sums, and
            // covers the holds, the counter and the header.
            bench::BeginDirectly();
            failed |= !hold();
            failed |= !docHold(kType, number, v.stamp(Clock::now()));
            counter.bindValue(0, kType);
            failed |= !counter.exec();
            // The returned number is read only to finish the statement; the document keeps the
            // number taken from nextNumber at the start of the run.
            bench::ReadRows(counter);
            // In the order of the header's columns. TOTAL is the value less its tax: 10 lines give
            // a VALOR of 2000 and a TOTAL of 2000 minus the tax.
            const QVariant values[] = {movid,
                                       kType,
                                       number,
                                       v.stamp(Clock::now()),
                                       d->supplier,
                                       v.money(sums.descuento),
                                       inventory::PeriodKey(Clock::today()),
                                       QStringLiteral("C"),
                                       v.money(sums.valor),
                                       v.money(iva),
                                       v.money(sums.valor - iva),
                                       v.money(sums.costo)};
            for (int k = 0; k < 12; ++k) insert.bindValue(k, values[k]);
            failed |= !insert.exec();
            bench::CommitDirectly();
        });
    // A failure in any run marks the whole measurement, since a baseline that skipped work would
    // look too fast.
    if (failed) state.SkipWithError("a baseline statement failed");
    state.counters["lines"] = count;
}
BENCHMARK(BM_SaveGoodsIn)->Apply(bench::PostingSizes);

}  // namespace
