#pragma once
// Baselines that do the same work as the operation beside them: the article
// searches' own statement read straight through the driver, statements bound
// and run in write transactions of the driver's own, and printed pages
// composed straight on the page model and handed to the spooler.
#include "bench/benchhome.h"
#include "platform/db/dialect.h"
#include "platform/db/money.h"
#include "platform/db/sessions.h"
#include "platform/printing/page.h"
#include "platform/printing/spooler.h"
#include "search/like.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace tv::bench {

/// The article search's statement as the operation builds it: `columns` read
/// from search::articleSource (the trigram index on SQLite, for a text that
/// has three characters in a row), then `where` and the typed text's
/// contains-condition on CODIGO and DESCRIPCION (search::articleMatch, none
/// for an empty text), then `orderBy`. Run straight on the driver, every
/// value of every row taken.
inline qint64 ReadArticleSearchDirectly(const QString &columns, const QString &table, const QString &where,
                                        const QString &typed, const QString &orderBy)
{
    const db::Database &db = core::mainDb();
    QString match;
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ")
                  + (typed.isEmpty() ? table : search::articleSource(db, typed, table, &match));
    QStringList conditions;
    if (!where.isEmpty()) conditions << where;
    const QString matching = search::articleMatch(db.engine(), typed);
    if (!matching.isEmpty()) conditions << matching;
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + orderBy;
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.prepare(sql);
    if (!matching.isEmpty()) {
        const QString pattern = search::containsPattern(typed);
        q.bindValue(QStringLiteral(":p1"), pattern);
        q.bindValue(QStringLiteral(":p2"), pattern);
    }
    if (!match.isEmpty()) q.bindValue(QStringLiteral(":trigramas"), match);
    q.exec();
    qint64 n = 0;
    QVariant v;
    const int count = q.record().count();
    while (q.next()) {
        for (int i = 0; i < count; ++i) v = q.value(i);
        ++n;
    }
    return n;
}

/// Reads every value of every row `q` gives.
inline QList<QVariantList> ReadRows(QSqlQuery &q)
{
    QList<QVariantList> rows;
    const int columns = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) row << q.value(c);
        rows << row;
    }
    return rows;
}

/// Values as the driver takes them for this engine: SQLite numbers and
/// ISO texts, PostgreSQL decimal texts, dates and times.
struct DriverValues {
    bool lite = core::mainDb().isSQLite();
    QVariant money(Money m) const { return lite ? QVariant(m.toDouble()) : QVariant(m.toString(4)); }
    QVariant stamp(const QDateTime &t) const
    {
        return lite ? QVariant(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(t);
    }
    QVariant date(const QDate &d) const { return lite ? QVariant(d.toString(Qt::ISODate)) : QVariant(d); }
};

/// Binds `values` in order to the prepared `q` and runs it; false when it failed.
inline bool RunBound(QSqlQuery &q, const QVariantList &values = {})
{
    for (int k = 0; k < values.size(); ++k) q.bindValue(k, values[k]);
    return q.exec();
}

/// Opens a write transaction straight on the driver (SQLite's IMMEDIATE, as
/// the program's own) and, on PostgreSQL, locks `lockTable` for numbering
/// when one is named.
inline void BeginDirectly(const QString &lockTable = {})
{
    const db::Database &db = core::mainDb();
    QSqlQuery(db.handle()).exec(db.isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    if (!db.isSQLite() && !lockTable.isEmpty())
        QSqlQuery(db.handle())
            .exec(QStringLiteral("LOCK TABLE ") + lockTable + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"));
}
/// BeginDirectly for a transaction whose statements keep their plans
/// (db::Plans::Kept): on a server the same BEGIN a line under a hold sends.
inline void BeginKeepingPlans()
{
    const db::Database &db = core::mainDb();
    if (db.isSQLite()) return BeginDirectly();
    QSqlQuery(db.handle()).exec(QStringLiteral("BEGIN; SET LOCAL plan_cache_mode TO force_generic_plan"));
}
inline void CommitDirectly() { QSqlQuery(core::mainDb().handle()).exec(QStringLiteral("COMMIT")); }

/// The agency's open month read and held as a posting holds it
/// (core::HoldOpenMonth), on a statement prepared once; false when it failed.
class OpenMonthHold {
public:
    OpenMonthHold() : q_(core::mainDb().handle())
    {
        q_.prepare(QStringLiteral("SELECT Mes, Ano, MesCon FROM Agencias WHERE NUMERO = ?")
                   + db::sharedRowHold(core::mainDb()));
    }
    bool operator()(const QString &agency = core::ctx().AgencyNumber)
    {
        q_.bindValue(0, db::storedCode(agency));
        if (!q_.exec()) return false;
        ReadRows(q_);
        return true;
    }

private:
    QSqlQuery q_;
};

/// The hold a new goods document's save takes on its number
/// (core::HoldDocument) in the agency's header table, on a statement
/// prepared once; false when it failed. At its end every hold of this
/// session in that table goes, the program's saves' and its own, as a window
/// lets its number go when it closes: a home keeps no holds of a session
/// that is gone, which every later take over held numbers would pass over.
class DocumentHold {
public:
    DocumentHold() : q_(core::mainDb().handle()), session_(db::SessionMark(core::mainDb()))
    {
        q_.prepare(QStringLiteral("INSERT INTO DOCUMENTOS_EN_USO (TABLA, TRANSACCION, NUMERO, SESION, FECHA, TOMA) "
                                  "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (TABLA, TRANSACCION, NUMERO) DO NOTHING"));
    }
    ~DocumentHold()
    {
        QSqlQuery drop(core::mainDb().handle());
        drop.prepare(QStringLiteral("DELETE FROM DOCUMENTOS_EN_USO WHERE TABLA = ? AND SESION = ?"));
        drop.addBindValue(core::ctx().AgencyMovHeaderTable);
        drop.addBindValue(session_);
        drop.exec();
    }
    DocumentHold(const DocumentHold &) = delete;
    DocumentHold &operator=(const DocumentHold &) = delete;
    bool operator()(const QString &type, qlonglong number, const QVariant &stamp)
    {
        for (const QVariant &value : {QVariant(core::ctx().AgencyMovHeaderTable), QVariant(type), QVariant(number),
                                      QVariant(session_), stamp, QVariant(number | 1)})
            q_.addBindValue(value);
        return q_.exec();
    }

private:
    QSqlQuery q_;
    QString session_;
};

/// The sizes a posting is measured at: 10, 100 and 1000 lines, nine runs each.
inline void PostingSizes(benchmark::internal::Benchmark *b)
{
    b->Arg(10)->Arg(100)->Arg(1000)->Iterations(tv::bench::Times(9))->Unit(benchmark::kMillisecond);
}

/// Pages composed straight on the page model, every text in one font, and
/// handed to the spooler as the printer object ends a job.
class DirectPages {
public:
    explicit DirectPages(const QString &title, const print::Font &font = {}) : font_(font) { doc_.title = title; }
    void newPage(QPageLayout::Orientation orientation = QPageLayout::Portrait)
    {
        doc_.pages.emplace_back();
        doc_.pages.back().setup.orientation = orientation;
    }
    void text(double x, double y, const QString &text)
    {
        if (doc_.pages.empty()) newPage();
        doc_.pages.back().addText(x, y, text, font_);
    }
    bool send() { return !print::Spooler::send(std::move(doc_), QString()).isEmpty() || print::Spooler::capturing(); }

private:
    print::Document doc_;
    print::Font font_;
};

}  // namespace tv::bench
