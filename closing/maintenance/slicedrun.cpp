#include "closing/maintenance/slicedrun.h"

#include "platform/db/dialect.h"

#include <QElapsedTimer>
#include <QSqlRecord>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tv::closing {

namespace {

// A slice's aim: short beside what a clerk notices, long beside what a
// transaction of its own costs (its begin, lock, read of holds and commit).
constexpr qint64 kSliceAimMs = 40;
// How much a slice may grow over the last: a machine that slows down mid-run
// is met by smaller slices at once, one that is fast reached in a few.
constexpr int kGrowth = 8;
// A document extends the slice's last range when it is of its type and
// numbered at most this far past it: a range reads every document its numbers
// span (of other months, or with nothing to repair), a few of them cheaply,
// a long stretch of them as long as the slice's own work or longer. A block
// of documents (kSliceBlock) spans less.
constexpr qlonglong kRangeGap = kSliceBlock;
// A slice's ranges at most, each its own index read in the slice's statements.
constexpr qsizetype kMostRanges = 64;

struct TestSlices {
    int rows = 0;
    std::function<void(SliceStage)> hook;
};
TestSlices &testSlices()
{
    static TestSlices t;
    return t;
}

void reach(SliceStage stage)
{
    if (testSlices().hook) testSlices().hook(stage);
}

}  // namespace

QList<SliceDocument> ReadSliceDocuments(db::Query &q)
{
    QList<SliceDocument> documents;
    const int columns = q.raw().record().count();
    while (q.next())
        documents.append({q.trimmed(u"TRANSACCION"_s), q.integer(u"NUMERO"_s), columns > 2 ? q.value(2).toInt() : 1,
                          columns > 3 ? q.value(3).toLongLong() : 0});
    q.raw().finish();
    return documents;
}

RepairOutcome RepairInSlices(const db::Database &db, const QString &headerTable, const QList<SliceDocument> &documents,
                             const SliceWrite &write, const BalanceProgress &progress, int firstSliceRows)
{
    if (db.inTransaction())
        throw db::DbError(u"ERROR EN LA BASE DE DATOS"_s, u"una reparacion por partes dentro de una transaccion"_s);
    const QString headers = db::checkedIdentifier(headerTable);
    int total = 0;
    for (const SliceDocument &d : documents) total += d.rows;
    if (progress) progress(0, total);
    // A slice undone by a crash leaves its documents as they were, for the
    // next run: its commit need not wait for the disk.
    const db::CommitsWithoutWaitingForDisk unsynced(db);
    RepairOutcome out;
    int done = 0;
    int budget = testSlices().rows > 0 ? testSlices().rows : std::max(firstSliceRows, 1);
    QElapsedTimer timer;
    for (qsizetype first = 0; first < documents.size();) {
        // Whole documents, at least one, up to the budget; each run of
        // documents of one type numbered close together a range of the slice.
        QList<core::DocumentRange> ranges;
        qsizetype end = first;
        int rows = 0;
        do {
            const SliceDocument &d = documents[end++];
            rows += d.rows;
            if (ranges.isEmpty() || ranges.last().transaccion != d.transaccion
                || d.numero > ranges.last().to + kRangeGap)
                ranges.append({d.transaccion, d.numero, d.last()});
            else ranges.last().to = d.last();
        } while (end < documents.size() && rows + documents[end].rows <= budget && ranges.size() < kMostRanges);
        timer.start();
        {
            db::Transaction tx(db);
            const core::LiveHolds holds(db, headers, ranges);
            reach(SliceStage::HoldsRead);
            out.count += write(Slice{ranges, holds}, out.left);
            reach(SliceStage::Written);
            tx.commit();
        }
        done += rows;
        if (progress) progress(done, total);
        reach(SliceStage::Committed);
        first = end;
        if (first < documents.size()) db::letWritersIn(db);
        if (testSlices().rows > 0) continue;
        // The next slice as long as this one's pace gives in the aim.
        const qint64 ms = std::max<qint64>(timer.elapsed(), 1);
        budget = int(std::clamp<qint64>(qint64(rows) * kSliceAimMs / ms, 1, qint64(std::max(rows, budget)) * kGrowth));
    }
    return out;
}

namespace {
// The placeholders of the `copy`th use of a slice's condition in one statement.
QString slicePlaceholder(char what, int copy, qsizetype range)
{
    return u":slice"_s + QString::number(copy) + u'_' + QLatin1Char(what) + QString::number(range);
}
}  // namespace

QString Slice::within(const QString &transaccion, const QString &numero, int copy) const
{
    QStringList any;
    for (qsizetype i = 0; i < ranges.size(); ++i)
        any << u"("_s + transaccion + u" = "_s + slicePlaceholder('t', copy, i) + u" AND "_s + numero + u" >= "_s
                   + slicePlaceholder('f', copy, i) + u" AND "_s + numero + u" <= "_s + slicePlaceholder('l', copy, i)
                   + u")"_s;
    return u"("_s + any.join(u" OR "_s) + u")"_s;
}

void Slice::bind(db::Query &q, int copies) const
{
    for (int copy = 0; copy < copies; ++copy)
        for (qsizetype i = 0; i < ranges.size(); ++i)
            q.bindCode(slicePlaceholder('t', copy, i), ranges[i].transaccion)
                .bind(slicePlaceholder('f', copy, i), ranges[i].from)
                .bind(slicePlaceholder('l', copy, i), ranges[i].to);
    holds.bind(q);
}

void SetSlicesForTests(int rows, std::function<void(SliceStage)> hook) { testSlices() = {rows, std::move(hook)}; }

}  // namespace tv::closing
