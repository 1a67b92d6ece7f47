#include "closing/maintenance/costrepairs.h"

#include "catalogs/articles/articles.h"
#include "closing/maintenance/slicedrun.h"
#include "closing/period/period.h"
#include "core/runids.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"

#include <QList>
#include <algorithm>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace tv::closing {

namespace {

// The first day of the entries the cost tools look at.
const QDate kCostableSince(2004, 12, 25);
const QDate kReviewSince(2004, 12, 26);

// Writes `set` (a SET list over the line L and its article A) into the open
// month's lines (by the month rule) that a selected line names: the lines
// `selects` (a condition over the line it is given) picks among the open
// month's lines whose article exists, and every other line of the open
// month with the MOVID and CODIGO of one of them, whatever its direction.
// A line of another month keeps what it has: that month is closed, its
// stored lines and what was exported from them stay as they were. The
// documents of the selected lines are read first, in blocks of numbers
// (kSliceBlock), and then written in slices (RepairInSlices), passing over
// the documents a workstation has open: those keep their lines as their
// windows wrote them. The bar and the label count the documents done.
RepairOutcome costLines(const db::Database &db, const core::WorkContext &c,
                        const std::function<QString(const QString &line)> &selects, const QString &set,
                        const ToolDisplay &display)
{
    const QString lines = db::checkedIdentifier(c.AgencyMovLineTable);
    const QString headers = db::checkedIdentifier(c.AgencyMovHeaderTable);
    const OpenPeriod period = ReadOpenPeriod(db, c.AgencyNumber);
    QList<SliceDocument> documents;
    {
        // The month's lines with its key and those without one, each found
        // by the index of the month key rather than a scan of every month's
        // lines, each document once (a set, not a sort of the lines: the
        // month's lines are read once, as the slices read them again to
        // write them), then gathered into blocks, a few hundred rows to read
        // where the month has thousands of documents. A document whose
        // selected lines name no article is visited and written nothing.
        const QString part =
            u"SELECT L.TRANSACCION AS T, L.NUMERO AS U FROM "_s + lines + u" L WHERE "_s + selects(u"L"_s) + u" AND "_s;
        db::Query q(db, u"SELECT T AS TRANSACCION, MIN(U) AS NUMERO, COUNT(*) AS N, MAX(U) AS HASTA FROM ("_s + part
                            + u"L.MESCON = :k1 UNION "_s + part + UnkeyedMonthLine(headers) + u") D GROUP BY T, U / "_s
                            + QString::number(kSliceBlock) + u" ORDER BY 1, 2"_s);
        BindMonthRule(q, period);
        q.exec();
        documents = ReadSliceDocuments(q);
    }
    // The lines of a slice's documents that the run writes. A line whose
    // own direction or type is not selected is written when a selected line
    // S shares its MOVID and CODIGO.
    const QString written = u"A.CODIGO = L.CODIGO AND "_s + MonthLine(headers) + u" AND ("_s + selects(u"L"_s)
                            + u" OR EXISTS (SELECT 1 FROM "_s + lines
                            + u" S WHERE S.MOVID = L.MOVID AND S.CODIGO = L.CODIGO AND "_s + selects(u"S"_s)
                            + u" AND "_s + MonthLine(headers, u"S"_s, u"s"_s) + u"))"_s;
    const auto bind = [&](db::Query &q, const Slice &slice) {
        BindMonthRule(q, period);
        BindMonthRule(q, period, u"s"_s);
        slice.bind(q);
    };
    const auto write = [&](const Slice &slice, QList<core::HeldDocument> &left) {
        const QString held = slice.holds.heldCondition(u"L.TRANSACCION"_s, u"L.NUMERO"_s);
        const QString mine = slice.within(u"L.TRANSACCION"_s, u"L.NUMERO"_s) + u" AND "_s + written;
        if (!slice.holds.none()) {
            db::Query q(db, u"SELECT DISTINCT L.TRANSACCION, L.NUMERO FROM "_s + lines + u" L, ARTICULOS A WHERE "_s
                                + mine + u" AND "_s + held + u" ORDER BY L.TRANSACCION, L.NUMERO"_s);
            bind(q, slice);
            q.exec();
            while (q.next()) left.append({q.trimmed(u"TRANSACCION"_s), q.integer(u"NUMERO"_s)});
        }
        db::Query update(db, u"UPDATE "_s + lines + u" AS L SET "_s + set + u" FROM ARTICULOS A WHERE "_s + mine
                                 + u" AND NOT ("_s + held + u")"_s);
        bind(update, slice);
        return update.exec().rowsAffected();
    };
    // The rows are documents, each of several lines: the first slice takes
    // a hundred.
    return RepairInSlices(
        db, headers, documents, write,
        [&](int done, int total) {
            display.progress(done, total);
            display.show(UpdatingRecordText(done, total));
        },
        100);
}

}  // namespace

QString UpdatingRecordText(int done, int total)
{
    return u"ACTUALIZANDO REGISTRO "_s + QString::number(done) + u" DE "_s + QString::number(total);
}

namespace {

// Runs `sqlOf(n)` once for each batch of at most kBatch of `rows`, `bind`
// binding the values of each row of the batch in order: many rows written
// with few statements.
template <class Row>
void writeInBatches(const db::Database &db, const QList<Row> &rows, const std::function<QString(qsizetype)> &sqlOf,
                    const std::function<void(db::Query &, const Row &)> &bind)
{
    constexpr qsizetype kBatch = 250;
    for (qsizetype from = 0; from < rows.size(); from += kBatch) {
        const qsizetype n = std::min(kBatch, rows.size() - from);
        db::Query q = n == kBatch ? db.prepareCached(sqlOf(n)) : db.prepare(sqlOf(n));
        for (qsizetype i = from; i < from + n; ++i) bind(q, rows[i]);
        q.exec();
    }
}

// `n` rows of `row` joined for a VALUES list.
QString repeated(const QString &row, qsizetype n) { return QStringList(n, row).join(u", "_s); }

}  // namespace

void RecomputeArticleCosts(const db::Database &db, Money cashRate, const QString &user, const ToolDisplay &display)
{
    if (cashRate.isZero()) throw db::DbError(u"LA TASA DE CAMBIO DE LA AGENCIA ES CERO"_s);
    db::Transaction tx(db);
    db::Query(db, u"UPDATE ARTICULOS SET PRECOSTO = ROUND(PRECOSDOL * :r, 4)"_s).bind(u":r"_s, cashRate).exec();
    const QString stamp = core::ReserveRunStamp(db, Clock::now(), user);

    const QStringList tables = articles::AgencyTables(db, u"tMov01b"_s);
    QStringList names;
    {
        db::Query q(db, u"SELECT NOMBRE FROM Agencias ORDER BY NUMERO"_s);
        q.exec();
        while (q.next()) names << q.trimmed(u"NOMBRE"_s);
    }
    // The sums of each agency are read grouped by article and added into the
    // run's one row per article, kept here until every agency is read.
    struct Row {
        QString codigo;
        Money cantidad, costo;
    };
    std::map<QString, Row> sums;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        display.show(names.value(i));
        db::Query q(db, u"SELECT CODIGO, SUM(CANTIDAD) AS Q, SUM(CANTIDAD * PRECIO) AS V FROM "_s + tables[i]
                            + u" WHERE TRANSACCION IN (SELECT TRANSACCION FROM COSTEABLES) AND FECHA >= :d "
                              "GROUP BY CODIGO ORDER BY CODIGO"_s);
        q.bind(u":d"_s, kCostableSince).exec();
        QList<Row> agency;
        while (q.next()) agency.append({q.text(0), q.money(1), q.money(2)});
        const int total = int(agency.size());
        if (total > 0) display.progress(0, total);
        int done = 0;
        for (const Row &r : agency) {
            auto [at, added] = sums.try_emplace(r.codigo, r);
            if (!added) {
                at->second.cantidad += r.cantidad;
                at->second.costo += r.costo;
            }
            display.progress(++done, total);
        }
        if (total > 0) display.progress(0, total);
    }
    QList<Row> rows;
    rows.reserve(qsizetype(sums.size()));
    for (auto &[codigo, r] : sums) rows.append(std::move(r));
    writeInBatches<Row>(
        db, rows,
        [](qsizetype n) -> QString {
            return u"INSERT INTO WART05 (IDTABLA, CODIGO, CANTIDAD, COSTO) VALUES "_s + repeated(u"(?, ?, ?, ?)"_s, n);
        },
        [&](db::Query &q, const Row &r) {
            q.add(stamp)
                .add(db::storedCode(r.codigo))
                .add(QVariant::fromValue(r.cantidad))
                .add(QVariant::fromValue(r.costo));
        });

    if (!rows.isEmpty()) {
        display.show(u"ACTUALIZANDO COSTOS"_s);
        const int total = int(rows.size());
        display.progress(0, total);
        struct Cost {
            QString codigo;
            Money local, dollars;
        };
        QList<Cost> costs;
        int done = 0;
        for (const Row &r : rows) {
            // Entries and returns that cancel out leave no mean price: the
            // article keeps the cost from its dollar cost.
            if (!r.costo.isZero() && !r.cantidad.isZero()) {
                const double mean = double(r.costo.raw()) / double(r.cantidad.raw());
                costs.append({r.codigo, Money::fromDouble(mean), Money::fromDouble(mean / cashRate.toDouble())});
            }
            display.progress(++done, total);
        }
        // Typed in the list itself: a list of bound values has no column
        // type of its own to take.
        const QString money = u"CAST(? AS NUMERIC(19,4))"_s;
        writeInBatches<Cost>(
            db, costs,
            [&](qsizetype n) -> QString {
                return u"UPDATE ARTICULOS SET PRECOSTO = V.column2, PRECOSDOL = V.column3 FROM (VALUES "_s
                       + repeated(u"(?, "_s + money + u", "_s + money + u")"_s, n)
                       + u") V WHERE ARTICULOS.CODIGO = V.column1"_s;
            },
            [](db::Query &q, const Cost &c) {
                q.add(db::storedCode(c.codigo)).add(QVariant::fromValue(c.local)).add(QVariant::fromValue(c.dollars));
            });
    }
    db::Query(db, u"DELETE FROM WART05 WHERE IDTABLA = :s"_s).bind(u":s"_s, stamp).exec();
    tx.commit();
}

RepairOutcome CostGoodsOutLines(const db::Database &db, const core::WorkContext &c, const ToolDisplay &display)
{
    return costLines(
        db, c, [](const QString &line) -> QString { return line + u".TIPOTRAN = 'A'"_s; },
        u"COSTO = ROUND(L.CANTIDAD * COALESCE(A.PRECOSTO, 0), 4)"_s, display);
}

RepairOutcome RepriceLinesIssuedAtCost(const db::Database &db, const core::WorkContext &c, const ToolDisplay &display)
{
    const QString cost = u"ROUND(L.CANTIDAD * COALESCE(A.PRECOSTO, 0), 4)"_s;
    const auto atCost = [](const QString &line) -> QString {
        return line + u".TRANSACCION IN (SELECT CODIGO FROM TRANSACCIONES WHERE TIPO = 1 AND PRECIO = 0)"_s;
    };
    return costLines(db, c, atCost,
                     u"COSTO = "_s + cost + u", VALOR = "_s + cost + u", TOTAL = "_s + cost
                         + u", IVA = 0, PRECIO = ROUND(COALESCE(A.PRECOSTO, 0), 4)"_s,
                     display);
}

int ReviewCostChanges(const db::Database &db, const QString &movLineTable, const ToolDisplay &display)
{
    const QString lines = db::checkedIdentifier(movLineTable);
    db::Transaction tx(db);
    db::lockForNumbering(db, u"CLAVOS"_s);  // two reviews at once: one after the other
    db.exec(u"DELETE FROM CLAVOS"_s);
    QList<std::pair<QString, QString>> articles;
    {
        db::Query q(db, u"SELECT CODIGO, DESCRIPCION FROM ARTICULOS ORDER BY CODIGO"_s);
        q.exec();
        while (q.next()) articles.append({q.text(0), q.text(1)});
    }
    db::Query entries = db.prepare(u"SELECT FECHA, PRECIO, TRANSACCION, NUMERO FROM "_s + lines
                                   + u" WHERE CODIGO = :c AND TIPOTRAN = 'C' AND FECHA >= :d ORDER BY FECHA, ID"_s);
    db::Query insert = db.prepare(u"INSERT INTO CLAVOS (CODIGO, DESCRIPCION, FECHA, TRANSAC, NUMERO, COSTO) "
                                  "VALUES (:c, :n, :f, :t, :u, :p)"_s);
    struct Level {
        QDateTime fecha;
        Money precio;
        QString transaccion;
        qlonglong numero = 0;
    };
    const int total = int(articles.size());
    int done = 0, written = 0;
    for (const auto &[codigo, descripcion] : articles) {
        entries.bindCode(u":c"_s, codigo).bind(u":d"_s, kReviewSince).exec();
        QList<Level> levels;  // the first line of each run of equal prices
        while (entries.next()) {
            const Money precio = entries.money(u"PRECIO"_s);
            if (levels.isEmpty() || levels.last().precio != precio)
                levels.append({entries.dateTime(u"FECHA"_s), precio, entries.trimmed(u"TRANSACCION"_s),
                               entries.integer(u"NUMERO"_s)});
        }
        if (levels.size() > 1) {
            for (const Level &l : levels) {
                insert.bindCode(u":c"_s, codigo)
                    .bind(u":n"_s, descripcion)
                    .bind(u":f"_s, l.fecha)
                    .bindCode(u":t"_s, l.transaccion)
                    .bind(u":u"_s, l.numero)
                    .bind(u":p"_s, l.precio)
                    .exec();
                ++written;
            }
        }
        display.show(UpdatingRecordText(++done, total));
    }
    tx.commit();
    return written;
}

}  // namespace tv::closing
