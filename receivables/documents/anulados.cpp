/*
 * Turns a voided number into a ReceivableDocument with estado 'A' and leaves the writing to
 * SaveReceivableDocument.
 */
#include "receivables/documents/anulados.h"

#include "core/helpers.h"
#include "receivables/documents/documents.h"

namespace tv::receivables {

qlonglong WholeNumber(const QString &typed) { return qlonglong(core::ParseAmount(typed).integerPart()); }

bool SaveVoidedNumber(const db::Database &db, const VoidedNumber &v, QWidget *parent)
{
    // Fields not set below, such as the client and the amounts, keep the defaults of
    // ReceivableDocument.
    ReceivableDocument doc;
    doc.movId = ReceivableMovId(v.transaccion, QString::number(v.numero));
    doc.transaccion = v.transaccion;
    doc.numero = v.numero;
    doc.fecha = v.fecha;
    doc.descripcion = QStringLiteral("ANULADO");
    doc.usuario = v.usuario;
    doc.estado = QStringLiteral("A");
    doc.motivo = v.motivo;
    return SaveReceivableDocument(db, doc, parent);
}

}  // namespace tv::receivables
