// Saving a goods-out document of 10, 100 and 1000 lines into the large data
// set: the lines as the line dialog writes them, then "Actualizar" (client
// and seller looked up, the lines summed, the number held, the header
// inserted and the counter raised in one transaction). Beside it the same
// statements straight on the driver, each prepared once.
#include "bench/largedata.h"
#include "bench/samework.h"
#include "catalogs/partners/clientes.h"
#include "core/workcontext.h"
#include "inventory/entry/abo.h"
#include "inventory/entry/lines.h"
#include "platform/db/clock.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace tv;
using core::mainDb;

struct Document {
    QString type;
    QString client;
    QString seller;
    QStringList articles;
    qlonglong nextNumber = 0;
};

// The data set, opened once per run, and what a document is made of.
const Document *dataSet()
{
    struct Set {
        Document doc;
        bool ok = false;
        Set()
        {
            if (!bench::LargeDataSet()) return;
            const db::Database &db = mainDb();
            // A goods-out type with a counter row, so the save raises it.
            doc.type = db.scalar(QStringLiteral("SELECT MIN(T.CODIGO) FROM TRANSACCIONES T JOIN ")
                                 + core::ctx().AgencyCorrelativeTable
                                 + QStringLiteral(" C ON C.CODIGO = T.CODIGO WHERE T.TIPO <> 0 AND T.CODIGO <> '003'"))
                           .toString()
                           .trimmed();
            doc.client = db.scalar(QStringLiteral("SELECT MIN(CODIGO) FROM CLIENTES")).toString().trimmed();
            doc.seller = db.scalar(QStringLiteral("SELECT MIN(CODIGO) FROM VENDEDORES")).toString().trimmed();
            db::Query a(db, QStringLiteral("SELECT CODIGO FROM ARTICULOS ORDER BY CODIGO LIMIT 1000"));
            a.exec();
            while (a.next()) doc.articles << a.trimmed(QStringLiteral("CODIGO"));
            db::Query n(db, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) FROM ") + core::ctx().AgencyMovHeaderTable
                                + QStringLiteral(" WHERE TRANSACCION = :t"));
            n.bind(QStringLiteral(":t"), doc.type).exec();
            doc.nextNumber = (n.next() ? n.value(0).toLongLong() : 0) + 1000000;
            ok = !doc.type.isEmpty() && doc.articles.size() == 1000;
        }
    };
    static Set s;
    return s.ok && bench::LargeDataSet() ? &s.doc : nullptr;
}

// The data set's document, or the benchmark ended with the reason.
Document *documentOrSkip(benchmark::State &state)
{
    Document *d = const_cast<Document *>(dataSet());
    if (!d) state.SkipWithError("large data set not available");
    return d;
}

// A movement line's insert straight on the driver, its values in the order
// of MovementLineColumns from CODIGO on.
QString rawLineInsert()
{
    return QStringLiteral("INSERT INTO ") + core::ctx().AgencyMovLineTable
           + QStringLiteral(" (CODIGO, ARTICULO, CANTIDAD, PRECIO, DESCUENTO, PORDESC, VALOR, IVA, TOTAL, NUMERO, "
                            "FECHA, TRANSACCION, CLIENTE, MOVID, TIPOTRAN, COSTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, ?, ?, ?, ?, ?)");
}

// Line `i` of a document whose lines are written one at a time: 2 of the
// set's article at 100, without discount, tax or cost.
inventory::MovementLine oneByOneLine(const Document &d, qlonglong numero, int i)
{
    inventory::MovementLine l;
    l.transaccion = d.type;
    l.numero = numero;
    l.movid = inventory::DocumentId(d.type, numero);
    l.cliente = d.client;
    l.codigo = d.articles[i % d.articles.size()];
    l.articulo = QStringLiteral("ARTICULO");
    l.cantidad = Money(2);
    l.precio = Money(100);
    l.valor = Money(200);
    l.total = Money(200);
    l.tipotran = QStringLiteral("A");
    return l;
}

// The same line's values for rawLineInsert(), `movid` its document's id.
QVariantList rawOneByOneLine(const bench::DriverValues &v, const Document &d, qlonglong numero, const QString &movid,
                             int i)
{
    return {d.articles[i % d.articles.size()],
            QStringLiteral("ARTICULO"),
            v.money(Money(2)),
            v.money(Money(100)),
            v.money(Money()),
            v.money(Money()),
            v.money(Money(200)),
            v.money(Money()),
            v.money(Money(200)),
            numero,
            v.stamp(Clock::now()),
            d.type,
            d.client,
            movid,
            QStringLiteral("A"),
            v.money(Money())};
}

// The end of a run of documents written one line at a time: the windows'
// holds let go, and the documents stored under `used` deleted from `tables`.
void dropDocuments(const Document &d, const QList<inventory::OpenDocumentNumber *> &holds, const QList<qlonglong> &used,
                   const QStringList &tables)
{
    for (inventory::OpenDocumentNumber *n : holds) inventory::ReleaseDocumentNumber(mainDb(), d.type, *n);
    for (const qlonglong number : used)
        for (const QString &table : tables) {
            db::Query q(mainDb(), QStringLiteral("DELETE FROM ") + table
                                      + QStringLiteral(" WHERE TRANSACCION = :t AND NUMERO = :n"));
            q.bind(QStringLiteral(":t"), d.type).bind(QStringLiteral(":n"), number).exec();
        }
}

// Before each run of lines: the numbers of the last run let go, and two
// numbers typed and opened, as the window holds them before their lines.
void openTwo(Document &d, inventory::OpenDocumentNumber &held, inventory::OpenDocumentNumber &baseHeld,
             QList<qlonglong> &used)
{
    const db::Database &db = mainDb();
    inventory::ReleaseDocumentNumber(db, d.type, held);
    inventory::ReleaseDocumentNumber(db, d.type, baseHeld);
    used << d.nextNumber << d.nextNumber + 1;
    held = inventory::OpenTypedNumber(db, d.type, d.nextNumber++).number;
    baseHeld = inventory::OpenTypedNumber(db, d.type, d.nextNumber++).number;
}

void BM_SaveGoodsOut(benchmark::State &state)
{
    const bench::AsFound asFound;
    Document *d = documentOrSkip(state);
    if (!d) return;
    const int count = int(state.range(0));
    const db::Database &db = mainDb();
    QSqlDatabase h = db.handle();
    const bench::DriverValues v;
    const Money taxFactor = core::ctx().AgencyTaxFactor;
    const inventory::LineAmounts amounts = inventory::ComputeLine(Money(2), Money(100), Money(10), true, taxFactor,
                                                                  false, Money(40), false, core::ctx().AgencyCashRate);
    const QString head = core::ctx().AgencyMovHeaderTable, lines = core::ctx().AgencyMovLineTable;
    const bench::PostedRows posted(db, bench::PostedRows::documents(QStringLiteral("TRANSACCION = ?"), {d->type}));
    QSqlQuery line(h), client(h), seller(h), sum(h), insert(h), counter(h);
    line.prepare(rawLineInsert());
    client.prepare(
        QStringLiteral("SELECT NOMBRE, NIT, TELEFONO, DIRECCION, Export, VENDEDOR, AUTORIZA, DIAS FROM CLIENTES "
                       "WHERE CODIGO = ?"));
    seller.prepare(QStringLiteral("SELECT NOMBRE FROM VENDEDORES WHERE CODIGO = ?"));
    sum.prepare(
        QStringLiteral("SELECT COALESCE(SUM(VALOR), 0), COALESCE(SUM(DESCUENTO), 0), COALESCE(SUM(COSTO), 0) FROM ")
        + lines + QStringLiteral(" WHERE TRANSACCION = ? AND NUMERO = ?"));
    insert.prepare(
        QStringLiteral("INSERT INTO ") + head
        + QStringLiteral(" (TRANSACCION, NUMERO, FECHA, CLIENTE, DESCUENTO, MESCON, TIPOTRAN, VALOR, IVA, TOTAL, "
                         "COSTO, DIAS, FVENCIMIENTO, VENDEDOR, CONTCRED, PEDIDO, SALDO, ABONO, TCLIENTE, TTEL, "
                         "TDIR, TNIT, PAGO, EMISOR, AUTORIZACION, NUMPAGO, MOVID, ENVIO) VALUES (?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                         "ON CONFLICT (TRANSACCION, NUMERO) DO NOTHING"));
    counter.prepare(
        QStringLiteral("UPDATE ") + core::ctx().AgencyCorrelativeTable
        + QStringLiteral(" SET CORRELATIVO = COALESCE(CORRELATIVO, 0) + 1 WHERE CODIGO = ? RETURNING CORRELATIVO"));
    bench::OpenMonthHold hold;
    bench::DocumentHold docHold;
    bool failed = false;  // a baseline statement that did not run
    bench::Compare(
        state,
        [&] {
            const qlonglong number = d->nextNumber++;
            for (int i = 0; i < count; ++i) {
                inventory::MovementLine l;
                l.transaccion = d->type;
                l.numero = number;
                l.movid = inventory::DocumentId(d->type, number);
                l.cliente = d->client;
                l.codigo = d->articles[i];
                l.articulo = QStringLiteral("ARTICULO");
                l.cantidad = Money(2);
                l.precio = Money(100);
                l.descuento = amounts.descuento;
                l.valor = amounts.valor;
                l.iva = amounts.iva;
                l.total = amounts.total;
                l.pordesc = Money(10);
                l.tipotran = QStringLiteral("A");
                l.costo = amounts.costo;
                inventory::InsertMovementLine(db, l);
            }
            benchmark::DoNotOptimize(inventory::FindDocumentClient(db, d->client));
            benchmark::DoNotOptimize(partners::SellerName(db, d->seller));
            inventory::MovementHeader hd;
            hd.transaccion = d->type;
            hd.numero = number;
            hd.fecha = Clock::today();
            hd.cliente = d->client;
            hd.mescon = inventory::PeriodKey(hd.fecha);
            hd.tipotran = QStringLiteral("A");
            hd.vendedor = d->seller;
            hd.contcred = 2;
            hd.pedido = QString::number(number);
            hd.movid = inventory::DocumentId(d->type, number);
            inventory::ApplyLineSums(hd, inventory::SumDocumentLines(db, d->type, number), taxFactor);
            inventory::SaveGoodsOutHeader(db, hd, true);
        },
        [&] {
            const qlonglong number = d->nextNumber++;
            const QString movid = inventory::DocumentId(d->type, number);
            for (int i = 0; i < count; ++i) {
                failed |= !bench::RunBound(line, {d->articles[i], QStringLiteral("ARTICULO"), v.money(Money(2)),
                                                  v.money(Money(100)), v.money(amounts.descuento), v.money(Money(10)),
                                                  v.money(amounts.valor), v.money(amounts.iva), v.money(amounts.total),
                                                  number, v.stamp(Clock::now()), d->type, d->client, movid,
                                                  QStringLiteral("A"), v.money(amounts.costo)});
            }
            failed |= !bench::RunBound(client, {d->client});
            bench::ReadRows(client);
            failed |= !bench::RunBound(seller, {d->seller});
            bench::ReadRows(seller);
            failed |= !bench::RunBound(sum, {d->type, number});
            sum.next();
            const inventory::LineSums sums{Money::fromVariant(sum.value(0)), Money::fromVariant(sum.value(1)),
                                           Money::fromVariant(sum.value(2))};
            inventory::MovementHeader hd;
            inventory::ApplyLineSums(hd, sums, taxFactor);
            const QDate today = Clock::today();
            const QVariant date = v.lite ? QVariant(today.toString(Qt::ISODate)) : QVariant(QDateTime(today, QTime()));
            bench::BeginDirectly();
            failed |= !hold();
            failed |= !docHold(d->type, number, v.stamp(Clock::now()));
            failed |= !bench::RunBound(insert, {d->type,
                                                number,
                                                date,
                                                d->client,
                                                v.money(hd.descuento),
                                                inventory::PeriodKey(today),
                                                QStringLiteral("A"),
                                                v.money(hd.valor),
                                                v.money(hd.iva),
                                                v.money(hd.total),
                                                v.money(hd.costo),
                                                0,
                                                date,
                                                d->seller,
                                                2,
                                                QString::number(number),
                                                v.money(hd.valor),
                                                v.money(Money()),
                                                QString(),
                                                QString(),
                                                QString(),
                                                QString(),
                                                1,
                                                QString(),
                                                QString(),
                                                QString(),
                                                movid,
                                                0});
            failed |= !bench::RunBound(counter, {d->type});
            bench::ReadRows(counter);
            bench::CommitDirectly();
        });
    if (failed) state.SkipWithError("a baseline statement failed");
    state.counters["lines"] = count;
}
BENCHMARK(BM_SaveGoodsOut)->Apply(bench::PostingSizes);

// A goods-out document's lines as the line dialog stores them, one
// transaction per line under the number the window holds: the month held
// with the window's hold, checked unbroken and no header stored meanwhile
// (one statement), the line inserted. The second argument says what it is set
// beside: 0, one raw insert per line, each in its own transaction; 1, the
// same statements the line runs, raw, each line in its own transaction; 2,
// the hold as it was checked before (taken again with every line), beside
// the raw insert of 0.
void BM_GoodsLinesOneByOne(benchmark::State &state)
{
    const bench::AsFound asFound;
    Document *d = documentOrSkip(state);
    if (!d) return;
    const int count = int(state.range(0));
    const bool sameStatements = state.range(1) == 1, reheld = state.range(1) == 2;
    const db::Database &db = mainDb();
    const bench::DriverValues v;
    const QDate today = Clock::today();
    const QString head = core::ctx().AgencyMovHeaderTable;
    QSqlQuery line(db.handle()), check(db.handle());
    line.prepare(rawLineInsert());
    // The month and the window's hold, held in one statement as the line holds them.
    check.prepare(QStringLiteral("SELECT a.Mes, a.Ano, a.MesCon FROM Agencias a, DOCUMENTOS_EN_USO d WHERE a.NUMERO = "
                                 "? AND d.TABLA = ? AND d.TRANSACCION = ? AND d.NUMERO = ? AND d.SESION = ? AND "
                                 "d.TOMA = ? AND NOT EXISTS (SELECT 1 FROM ")
                  + head + QStringLiteral(" WHERE TRANSACCION = ? AND NUMERO = ?)") + db::sharedRowHold(db));
    const QString session = db::SessionMark(db);
    const QString agency = db::storedCode(core::ctx().AgencyNumber);
    inventory::OpenDocumentNumber held, baseHeld;
    QList<qlonglong> used;
    bool failed = false;
    bench::Compare(
        state,
        [&] {
            for (int i = 0; i < count; ++i) {
                inventory::OpenDocumentNumber n = held;
                if (reheld) n.hold = 0;
                inventory::WriteDocumentLines(db, today, d->type, n, false, [&](qlonglong numero) {
                    inventory::InsertMovementLine(db, oneByOneLine(*d, numero, i));
                });
            }
        },
        [&] {
            const qlonglong number = baseHeld.number;
            const QString movid = inventory::DocumentId(d->type, number);
            for (int i = 0; i < count; ++i) {
                if (sameStatements) bench::BeginKeepingPlans();
                else bench::BeginDirectly();
                if (sameStatements) {
                    failed |= !bench::RunBound(check, {agency, head, d->type, number, session, baseHeld.hold, d->type,
                                                       number});
                    failed |= !check.next();
                    check.finish();
                }
                failed |= !bench::RunBound(line, rawOneByOneLine(v, *d, number, movid, i));
                bench::CommitDirectly();
            }
        },
        {}, [&] { openTwo(*d, held, baseHeld, used); });
    // What the runs stored goes, and the last holds with it.
    dropDocuments(*d, {&held, &baseHeld}, used, {core::ctx().AgencyMovLineTable});
    if (failed) state.SkipWithError("a baseline statement failed");
    state.counters["lines"] = count;
}
BENCHMARK(BM_GoodsLinesOneByOne)
    ->ArgsProduct({{10, 100, 1000}, {0, 1, 2}})
    ->Iterations(tv::bench::Times(9))
    ->Unit(benchmark::kMillisecond);

// A clerk typing a long document: 1,000 lines into one goods-out document,
// one by one as the line dialog stores them (BM_GoodsLinesOneByOne's
// line), beside one raw insert a line, each in its own transaction, into a
// document of its own. Each hundred lines is timed apart: `first_ms` and
// `last_ms` are the first and the last hundred (medians over the
// iterations), `flat` the last over the first (the goal: at most 1.2), and
// `base_first_ms`, `base_last_ms` the same for the raw inserts.
void BM_GoodsLinesIntoOneDocument(benchmark::State &state)
{
    const bench::AsFound asFound;
    Document *d = documentOrSkip(state);
    if (!d) return;
    const int count = int(state.range(0)), hundred = 100;
    const db::Database &db = mainDb();
    const bench::DriverValues v;
    const QDate today = Clock::today();
    QSqlQuery line(db.handle());
    line.prepare(rawLineInsert());
    inventory::OpenDocumentNumber held, baseHeld;
    QList<qlonglong> used;
    std::vector<double> first, last, baseFirst, baseLast;
    bool failed = false;
    // Each hundred's time, the first and the last kept.
    const auto timed = [&](std::vector<double> &firsts, std::vector<double> &lasts, const auto &oneLine) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < count; ++i) {
            oneLine(i);
            if ((i + 1) % hundred != 0) continue;
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (i + 1 == hundred) firsts.push_back(ms);
            if (i + 1 == count) lasts.push_back(ms);
            t.start();
        }
    };
    bench::Compare(
        state,
        [&] {
            timed(first, last, [&](int i) {
                inventory::OpenDocumentNumber n = held;
                inventory::WriteDocumentLines(db, today, d->type, n, false, [&](qlonglong numero) {
                    inventory::InsertMovementLine(db, oneByOneLine(*d, numero, i));
                });
            });
        },
        [&] {
            const qlonglong number = baseHeld.number;
            const QString movid = inventory::DocumentId(d->type, number);
            timed(baseFirst, baseLast, [&](int i) {
                bench::BeginDirectly();
                failed |= !bench::RunBound(line, rawOneByOneLine(v, *d, number, movid, i));
                bench::CommitDirectly();
            });
        },
        {}, [&] { openTwo(*d, held, baseHeld, used); });
    dropDocuments(*d, {&held, &baseHeld}, used, {core::ctx().AgencyMovLineTable});
    if (failed) state.SkipWithError("a baseline statement failed");
    const auto median = bench::Median;
    state.counters["lines"] = count;
    state.counters["first_ms"] = median(first);
    state.counters["last_ms"] = median(last);
    state.counters["flat"] = median(first) > 0 ? median(last) / median(first) : 0;
    state.counters["base_first_ms"] = median(baseFirst);
    state.counters["base_last_ms"] = median(baseLast);
}
BENCHMARK(BM_GoodsLinesIntoOneDocument)->Arg(1000)->Iterations(tv::bench::Times(3))->Unit(benchmark::kMillisecond);

// Lines written into a saved document opened for a change, as the line
// dialog writes them: one transaction per line under the number the window
// holds (the month held with the window's hold, checked unbroken, the line
// inserted) and the header's amounts following the document's lines (the
// lines summed, the header's amounts rewritten). The second argument says
// what it is set beside: 0, one raw insert per line, each in its own
// transaction; 1, the same statements the line runs, raw, each line in its
// own transaction; 2, the line written as it was before the header followed
// its lines (no sum, no header update), beside the raw insert of 0, so that
// /0 over /2 is what the header's following costs.
void BM_GoodsLinesIntoStoredDocument(benchmark::State &state)
{
    const bench::AsFound asFound;
    Document *d = documentOrSkip(state);
    if (!d) return;
    const int count = int(state.range(0));
    const bool sameStatements = state.range(1) == 1, asBefore = state.range(1) == 2;
    const db::Database &db = mainDb();
    const bench::DriverValues v;
    const QDate today = Clock::today();
    const Money taxFactor = core::ctx().AgencyTaxFactor;
    const QString head = core::ctx().AgencyMovHeaderTable, lines = core::ctx().AgencyMovLineTable;
    QSqlQuery line(db.handle()), check(db.handle()), sum(db.handle()), header(db.handle());
    line.prepare(rawLineInsert());
    check.prepare(QStringLiteral("SELECT a.Mes, a.Ano, a.MesCon FROM Agencias a, DOCUMENTOS_EN_USO d WHERE a.NUMERO = "
                                 "? AND d.TABLA = ? AND d.TRANSACCION = ? AND d.NUMERO = ? AND d.SESION = ? AND "
                                 "d.TOMA = ?")
                  + db::sharedRowHold(db));
    sum.prepare(
        QStringLiteral("SELECT COALESCE(SUM(VALOR), 0), COALESCE(SUM(DESCUENTO), 0), COALESCE(SUM(COSTO), 0) FROM ")
        + lines + QStringLiteral(" WHERE TRANSACCION = ? AND NUMERO = ?"));
    header.prepare(QStringLiteral("UPDATE ") + head
                   + QStringLiteral(" SET DESCUENTO = ?, VALOR = ?, IVA = ?, TOTAL = ?, COSTO = ? WHERE "
                                    "TRANSACCION = ? AND NUMERO = ?"));
    const QString session = db::SessionMark(db);
    const QString agency = db::storedCode(core::ctx().AgencyNumber);
    inventory::OpenDocumentNumber held, baseHeld;
    QList<qlonglong> used;
    bool failed = false;
    const auto storedLine = [&](qlonglong numero, int i) {
        inventory::InsertMovementLine(db, oneByOneLine(*d, numero, i));
    };
    bench::Compare(
        state,
        [&] {
            for (int i = 0; i < count; ++i) {
                inventory::OpenDocumentNumber n = held;
                if (asBefore) {
                    inventory::ChangeDocumentLines(db, today,
                                                   [&] { storedLine(inventory::NumberForWrite(db, d->type, n), i); });
                } else {
                    inventory::WriteDocumentLines(db, today, d->type, n, false,
                                                  [&](qlonglong numero) { storedLine(numero, i); });
                }
            }
        },
        [&] {
            const qlonglong number = baseHeld.number;
            const QString movid = inventory::DocumentId(d->type, number);
            for (int i = 0; i < count; ++i) {
                if (sameStatements) bench::BeginKeepingPlans();
                else bench::BeginDirectly();
                if (sameStatements) {
                    failed |= !bench::RunBound(check, {agency, head, d->type, number, session, baseHeld.hold});
                    failed |= !check.next();
                    check.finish();
                }
                failed |= !bench::RunBound(line, rawOneByOneLine(v, *d, number, movid, i));
                if (sameStatements) {
                    failed |= !bench::RunBound(sum, {d->type, number});
                    sum.next();
                    const inventory::LineSums sums{Money::fromVariant(sum.value(0)), Money::fromVariant(sum.value(1)),
                                                   Money::fromVariant(sum.value(2))};
                    sum.finish();
                    inventory::MovementHeader hd;
                    inventory::ApplyLineSums(hd, sums, taxFactor);
                    failed |= !bench::RunBound(header, {v.money(hd.descuento), v.money(hd.valor), v.money(hd.iva),
                                                        v.money(hd.total), v.money(hd.costo), d->type, number});
                }
                bench::CommitDirectly();
            }
        },
        {},
        [&] {
            // Two saved documents without lines, opened as the window opens
            // them (held, their headers found).
            inventory::ReleaseDocumentNumber(db, d->type, held);
            inventory::ReleaseDocumentNumber(db, d->type, baseHeld);
            for (inventory::OpenDocumentNumber *n : {&held, &baseHeld}) {
                const qlonglong number = d->nextNumber++;
                used << number;
                db::Query h(db, QStringLiteral("INSERT INTO ") + head
                                    + QStringLiteral(" (TRANSACCION, NUMERO, FECHA, CLIENTE, TIPOTRAN, MOVID, "
                                                     "VENDEDOR, CONTCRED) VALUES (?, ?, ?, ?, 'A', ?, ?, 2)"));
                h.add(d->type).add(number).add(today).add(d->client).add(inventory::DocumentId(d->type, number));
                h.add(d->seller).exec();
                *n = inventory::OpenTypedNumber(db, d->type, number).number;
            }
        });
    // What the runs stored goes, and the last holds with it.
    dropDocuments(*d, {&held, &baseHeld}, used, {lines, head});
    if (failed) state.SkipWithError("a baseline statement failed");
    state.counters["lines"] = count;
}
BENCHMARK(BM_GoodsLinesIntoStoredDocument)
    ->ArgsProduct({{10, 100, 1000}, {0, 1, 2}})
    ->Iterations(tv::bench::Times(9))
    ->Unit(benchmark::kMillisecond);

}  // namespace
