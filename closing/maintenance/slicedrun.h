#pragma once
// A bulk repair of an agency's documents that passes over the ones
// workstations have open, worked through in short slices so that no clerk
// waits for the whole run: each slice is a transaction of its own over a few
// documents of one type, which reads the live holds of those documents
// (core::LiveHolds), passes over the held ones and writes the others whole.
// A clerk of the agency waits at most for the slice under way; one of another
// agency never waits on PostgreSQL, and on SQLite, whose one writer keeps
// every other out while a slice writes, gets in between two slices. A run
// stopped part-way (an error, the program killed) leaves every document
// either repaired or as it was, and the next run finishes the job.
#include "closing/maintenance/actuclie.h"
#include "core/documentholds.h"
#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <functional>

namespace tv::closing {

/// A document a repair visits, or a block of them: its type and number (the
/// block's first), the rows the repair selects in it (its share of the work,
/// and of the bar), and for a block the last number, `through`, past which
/// nothing of the block lies. A block is never split between two slices.
struct SliceDocument {
    QString transaccion;
    qlonglong numero = 0;
    int rows = 1;
    qlonglong through = 0;  ///< 0: the document alone
    qlonglong last() const { return std::max(numero, through); }
};

/// The documents the rows of `q` name, in the order read: TRANSACCION,
/// NUMERO and, when the statement gives a third column, the rows selected in
/// each, and when it gives a fourth, the block's last number. `q` is read to
/// its end.
QList<SliceDocument> ReadSliceDocuments(db::Query &q);

/// The blocks of documents a repair may read its work in: the documents whose
/// numbers share `numero` / kSliceBlock, of one type. Their numbers lie close
/// enough together for one range of a slice (a block reads at most a few
/// documents of other months that lie between its own).
inline constexpr int kSliceBlock = 8;

/// The documents of one slice: a few ranges of numbers, each of one type,
/// and the live holds among them.
struct Slice {
    QList<core::DocumentRange> ranges;
    const core::LiveHolds &holds;

    /// The condition that a row's document, whose type and number are the
    /// expressions `transaccion` and `numero`, is one of the slice's; bound,
    /// with the holds' condition, by bind(). A statement that names it for
    /// two tables uses it once with each `copy` (0, 1, ...) and binds as many
    /// `copies`.
    QString within(const QString &transaccion, const QString &numero, int copy = 0) const;
    void bind(db::Query &q, int copies = 1) const;
};

/// What a repair does with one slice, inside its transaction: writes every
/// document of it that is not held, adds to `left` each held one it would
/// have written, and returns the rows it wrote.
using SliceWrite = std::function<int(const Slice &slice, QList<core::HeldDocument> &left)>;

/// Works through `documents` (of `headerTable`'s agency, in order of type and
/// number) in slices of consecutive documents, each its own
/// transaction, sized to stay short (a few hundredths of a second) however
/// many there are. `progress` sees, after each slice, the rows of the
/// documents done and the rows of all. Returns the rows written (`count`) and
/// the documents passed over. Runs outside any transaction (DbError inside
/// one); a DbError stops the run after the slices already written.
/// `firstSliceRows` is the first slice's rows, before any slice has been
/// timed: few enough for a short slice on the slower engine whatever a row
/// stands for (a header, a document of many lines).
RepairOutcome RepairInSlices(const db::Database &db, const QString &headerTable, const QList<SliceDocument> &documents,
                             const SliceWrite &write, const BalanceProgress &progress = {}, int firstSliceRows = 1000);

/// Where a run in slices is when the tests' hook is called.
enum class SliceStage {
    HoldsRead,  ///< inside a slice, its holds read and nothing written yet
    Written,    ///< inside a slice, written and not yet committed
    Committed,  ///< a slice committed, the next not begun
};
/// For tests: slices of `rows` rows each (whole documents; 0 sizes them by
/// their time again) and `hook`, when set, called at each stage of each
/// slice; a DbError it throws stops the run there.
void SetSlicesForTests(int rows, std::function<void(SliceStage)> hook = {});

}  // namespace tv::closing
