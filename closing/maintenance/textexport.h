#pragma once
// The text export of an agency's movements and receipts: four files
// ("MovCab.txt", "MovDet.txt", "RecCab.txt", "RecDet.txt") of the rows dated
// in a range, each with the agency number on line 1 and one line per row, its
// columns joined by "|", in code page 1252 with CR LF line ends. Nothing is
// written to the database.
#include "closing/maintenance/actuclie.h"
#include "core/workcontext.h"
#include "platform/db/database.h"

#include <QDate>
#include <QStringList>

namespace tv::closing {

/// The folder the files go to: `[SISTEMA] CARPETA_ENVIO` in DATA.INI (a
/// relative path from the program's folder), default "Envio" beside DATA.INI.
QString ExportFolder();

/// Writes the four files in order, each from the rows of its agency table in
/// `c` whose FECHA lies from `from` to `to` (both at 0:00). A table without
/// rows writes no file and leaves an older one in place. The label shows the
/// file being written, the bar the rows written (its maximum the rows + 1),
/// and goes back to 0 at the end. The folder is created when missing. Returns
/// the files written. Throws DbError when a table cannot be read or a file
/// cannot be written ("NO SE PUDO ESCRIBIR EL ARCHIVO" and its name); the
/// earlier files stay written.
QStringList ExportTexts(const db::Database &db, const core::WorkContext &c, const QDate &from, const QDate &to,
                        const QString &folder, const ToolDisplay &display = {});

}  // namespace tv::closing
