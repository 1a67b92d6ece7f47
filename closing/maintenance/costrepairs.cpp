#include "closing/maintenance/costrepairs.h"

#include "catalogs/articles/articles.h"
#include "closing/period/period.h"
#include "core/documentholds.h"
#include "core/runids.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"

#include <QHash>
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

// One line of the open month to cost: its document, its article and the cost.
struct LineToCost {
    QString movid;
    QString codigo;
    Money cost;
    QString transaccion;
    qlonglong numero = 0;
};

// The open month's lines (by the month rule) of `where` whose article
// exists, with the article's cost, in order of article.
QList<LineToCost> openMonthLines(const db::Database &db, const core::WorkContext &c, const QString &where)
{
    const QString lines = db::checkedIdentifier(c.AgencyMovLineTable);
    const QString headers = db::checkedIdentifier(c.AgencyMovHeaderTable);
    const OpenPeriod period = ReadOpenPeriod(db, c.AgencyNumber);
    db::Query q(db, u"SELECT L.MOVID, L.CODIGO, COALESCE(A.PRECOSTO, 0) AS PRECOSTO, L.TRANSACCION, L.NUMERO FROM "_s
                        + lines + u" L JOIN ARTICULOS A ON A.CODIGO = L.CODIGO WHERE "_s + where
                        + u" AND (L.MESCON = :k1 OR ("_s + UnkeyedMonthLine(headers) + u")) ORDER BY L.CODIGO"_s);
    BindMonthRule(q, period);
    q.exec();
    QList<LineToCost> out;
    while (q.next()) out.append({q.text(0), q.text(1), q.money(2), q.text(3).trimmed(), q.integer(4)});
    return out;
}

// Walks `lines`, running `update` bound with each line's document, article
// and cost, with the bar and the label counting the lines. A document that a
// workstation has open (of `headerTable`) keeps its lines as they are: its
// window writes their amounts itself. Every other document is claimed
// (core::ClaimDocument), so none is opened until the caller's transaction
// ends. Returns how many lines were written.
int costLines(const db::Database &db, const QString &headerTable, const QList<LineToCost> &lines, const QString &update,
              const ToolDisplay &display)
{
    const int total = int(lines.size());
    display.progress(0, total);
    if (total == 0) return 0;
    const QString head = db::checkedIdentifier(headerTable);
    QHash<QString, bool> claimed;  // by document
    db::Query q = db.prepare(update);
    int done = 0, written = 0;
    for (const LineToCost &l : lines) {
        auto doc = claimed.constFind(l.movid);
        if (doc == claimed.constEnd())
            doc = claimed.insert(l.movid, core::ClaimDocument(db, head, l.transaccion, l.numero));
        display.progress(++done, total);
        display.show(UpdatingRecordText(done, total));
        if (!*doc) continue;
        q.bind(u":m"_s, l.movid).bindCode(u":k"_s, l.codigo);
        for (const char *p : {":c1", ":c2", ":c3", ":c4"})
            if (update.contains(QLatin1StringView(p))) q.bind(QString::fromLatin1(p), l.cost);
        q.exec();
        ++written;
    }
    return written;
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

int CostGoodsOutLines(const db::Database &db, const core::WorkContext &c, const ToolDisplay &display)
{
    db::Transaction tx(db);
    const QList<LineToCost> lines = openMonthLines(db, c, u"L.TIPOTRAN = 'A'"_s);
    const int n = costLines(db, c.AgencyMovHeaderTable, lines,
                            u"UPDATE "_s + db::checkedIdentifier(c.AgencyMovLineTable)
                                + u" SET COSTO = ROUND(CANTIDAD * :c1, 4) WHERE MOVID = :m AND CODIGO = :k"_s,
                            display);
    tx.commit();
    return n;
}

int RepriceLinesIssuedAtCost(const db::Database &db, const core::WorkContext &c, const ToolDisplay &display)
{
    db::Transaction tx(db);
    const QList<LineToCost> lines =
        openMonthLines(db, c, u"L.TRANSACCION IN (SELECT CODIGO FROM TRANSACCIONES WHERE TIPO = 1 AND PRECIO = 0)"_s);
    const int n = costLines(db, c.AgencyMovHeaderTable, lines,
                            u"UPDATE "_s + db::checkedIdentifier(c.AgencyMovLineTable)
                                + u" SET COSTO = ROUND(CANTIDAD * :c1, 4), VALOR = ROUND(CANTIDAD * :c2, 4), "
                                  "TOTAL = ROUND(CANTIDAD * :c3, 4), IVA = 0, PRECIO = :c4 "
                                  "WHERE MOVID = :m AND CODIGO = :k"_s,
                            display);
    tx.commit();
    return n;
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
