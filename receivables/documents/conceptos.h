#pragma once
// The receivable concepts catalogue (CXC_CONCEPTOS) without windows: listing,
// adding and deleting. A concept is never changed once added.
#include "platform/db/database.h"

#include <QList>
#include <QString>

namespace tv::receivables {

/// One row of CXC_CONCEPTOS.
struct ReceivableConcept {
    QString codigo;
    QString descripcion;
};

/// Every concept, ordered by code.
QList<ReceivableConcept> ListConcepts(const db::Database &db);
/// True when a concept with that code exists.
bool ConceptExists(const db::Database &db, const QString &code);
/// True when some receivable document carries the concept (documents keep it
/// padded with blanks).
bool ConceptInUse(const db::Database &db, const QString &code);

/// Adds the concept after testing that its code is free, both in one
/// transaction; false (nothing written) when the code is taken.
bool AddConcept(const db::Database &db, const ReceivableConcept &row);
/// Deletes the concept after testing that no document uses it, both in one
/// transaction; false (nothing deleted) when one does.
bool DeleteConcept(const db::Database &db, const QString &code);

}  // namespace tv::receivables
