/*
 * Reads and writes the CXC_CONCEPTOS table for the concept windows. Adding and deleting each open
 * a transaction, make their test, write, and commit last, so the early return of a failed test
 * leaves without a commit.
 */
#include "receivables/documents/conceptos.h"

#include "platform/db/rows.h"

namespace tv::receivables {

QList<ReceivableConcept> ListConcepts(const db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM CXC_CONCEPTOS ORDER BY CODIGO"));
    q.exec();
    QList<ReceivableConcept> out;
    while (q.next()) out.append({q.text(QStringLiteral("CODIGO")), q.text(QStringLiteral("DESCRIPCION"))});
    return out;
}

bool ConceptExists(const db::Database &db, const QString &code)
{
    return db::SelectRow(db, QStringLiteral("CXC_CONCEPTOS"), code).next();
}

bool ConceptInUse(const db::Database &db, const QString &code)
{
    // RTRIM removes the padding on the stored side, so a document holding "AB   " is compared as
    // "AB". One matching row is enough, which is why the statement stops at the first.
    db::Query q(db, QStringLiteral("SELECT 1 FROM CXC_ENC WHERE RTRIM(CONCEPTO) = :c LIMIT 1"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    return q.next();
}

bool AddConcept(const db::Database &db, const ReceivableConcept &row)
{
    db::Transaction tx(db);
    if (ConceptExists(db, row.codigo)) return false;
    db::Query q(db, QStringLiteral("INSERT INTO CXC_CONCEPTOS(CODIGO,DESCRIPCION) VALUES(:c,:d)"));
    q.bindCode(QStringLiteral(":c"), row.codigo).bind(QStringLiteral(":d"), row.descripcion).exec();
    tx.commit();
    return true;
}

bool DeleteConcept(const db::Database &db, const QString &code)
{
    db::Transaction tx(db);
    if (ConceptInUse(db, code)) return false;
    db::DeleteRow(db, QStringLiteral("CXC_CONCEPTOS"), code);
    tx.commit();
    return true;
}

}  // namespace tv::receivables
