#pragma once
// The container voucher and the return note on the text printer: continuous
// paper 5.5 inches long, the printer's draft fonts, every text placed in
// centimetres from the printable area's top-left corner.
#include "dispatch/containers/vouchers.h"

#include <QString>

namespace tv::containers {

/// Document names of the two print jobs.
inline constexpr const char *VoucherJobTitle = "VALE DE ENVASES";
inline constexpr const char *ReturnNoteJobTitle = "NOTA DE RECEPCION DE ENVASES";

/// Prints voucher `numero` (as the window's number box holds it) on the
/// printer `printer` (a device name; none matching: the current printer).
/// False, with nothing printed, when the text is no number or no voucher with
/// its client and seller has that number. Throws db::DbError when the printer
/// does not take the job.
bool PrintContainerVoucher(const db::Database &db, const QString &numero, const QString &printer);

/// A saved return note as it prints.
struct ReturnNote {
    int numero = 0;
    QDateTime fecha;
    QString cliente, nombre;
    QList<ReturnedLine> lines;
    QString usuario;
};
/// Rows that fit one page of the note; more continue on further pages, each
/// under the note's header and column titles.
inline constexpr int kReturnRowsPerPage = 18;
/// Prints the note on `printer`; throws db::DbError when the printer does not
/// take the job.
void PrintContainerReturnNote(const ReturnNote &note, const QString &printer);

}  // namespace tv::containers
