#pragma once
// The receivable balance rebuild: the paid amount (ABONO) and open balance
// (SALDO) of every movement header of an agency and of every receivable
// document, computed again from the recorded applications (CXC_DET); and the
// repair of movement headers whose amount is zero from their lines.
#include "core/documentholds.h"
#include "platform/db/database.h"

#include <functional>

namespace tv::closing {

/// Where a long operation stands: the bar's maximum (its minimum is 0) and value.
using BalanceProgress = std::function<void(int value, int maximum)>;

/// What a maintenance tool shows while it runs: the text of its label and its
/// bar. Either may be left empty.
struct ToolDisplay {
    std::function<void(const QString &text)> label;
    BalanceProgress bar;
    void show(const QString &text) const
    {
        if (label) label(text);
    }
    void progress(int value, int maximum) const
    {
        if (bar) bar(value, maximum);
    }
};

/// What a repair that respects the documents workstations have open did: how
/// many rows it found or wrote (its own count), and the documents it passed
/// over because a workstation had them open, which a later run takes.
struct RepairOutcome {
    int count = 0;
    QList<core::HeldDocument> left;
};

/// Rebuilds ABONO and SALDO of the movement headers `movHeaderTable` and of
/// CXC_ENC in one transaction. A cash header (CONTCRED below 2) ends paid:
/// ABONO = VALOR, SALDO 0. A credit header (CONTCRED 2) gets ABONO = the
/// applications whose origin it is and SALDO = VALOR - ABONO, never below 0.
/// A receivable document gets ABONO = what was applied to it plus what it
/// applied as the paying document, and SALDO = VALOR - ABONO (a payment
/// applied beyond its amount stays negative). `progress` sees 0, 20, 40, 60,
/// 80 and 100 of 100, then the three grouped application updates (of 3) when
/// there are applications. Throws DbError; a failure changes nothing. CXC_ENC
/// is held (db::lockForNumbering) from the start, so payments applied at other
/// workstations run wholly before or after the rebuild.
void RebuildReceivableBalances(const db::Database &db, const QString &movHeaderTable,
                               const BalanceProgress &progress = {});

/// Gives every movement header whose VALOR is 0 or empty the sums of its
/// lines' IVA, TOTAL and VALOR (0 without lines). The headers are found
/// first and then written a slice at a time (closing/maintenance/slicedrun.h),
/// each slice a transaction of its own: a document that a workstation has
/// open keeps its header as its window writes it, and is passed over and
/// listed in `left`. `count` is how many headers it found; 0 changes nothing.
/// `progress` sees the headers done of those found after each slice. Throws
/// DbError, after the slices already written.
RepairOutcome RecomputeHeaderAmounts(const db::Database &db, const QString &movHeaderTable, const QString &movLineTable,
                                     const BalanceProgress &progress = {});

}  // namespace tv::closing
