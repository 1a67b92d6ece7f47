#pragma once
// The receivable transaction selection without windows: the types a user may
// operate, the entry window each one opens, and the type handed to that window.
#include "platform/db/database.h"

#include <QList>
#include <QString>

namespace tv::receivables {

/// One row of the selection list.
struct TypeChoice {
    QString codigo;
    QString descripcion;
    QString tipo;  // "ABONO" for 'A' types, "CARGO" for any other
};

/// The types entered by users (CONDICION 'M') that `userCode` may operate, by
/// code: every one for the maker login, else those allowed to the user in
/// CXC_TRANSACCIONES_USUARIOS.
QList<TypeChoice> OperableReceivableTypes(const db::Database &db, const QString &userCode);
/// The types whose numbers may be recorded as voided: those entered by users
/// (CONDICION 'M') and the receipts (TIPO2 'R'), allowed to `userCode` as above.
QList<TypeChoice> VoidableReceivableTypes(const db::Database &db, const QString &userCode);

/// The entry window of a chosen type: "frmCXC_Car01" for a charge, for a
/// payment "frmCXC_Abo01" (FORMA 1) or "frmCXC_Abo02" (FORMA 2); empty when
/// its FORMA is any other value.
QString ReceivableEntryWindow(const db::Database &db, const TypeChoice &choice);

/// The type the selection window hands to the entry window it opens; the entry
/// window reads it when it loads.
TypeChoice &ChosenReceivableType();

}  // namespace tv::receivables
