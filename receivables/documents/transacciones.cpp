/*
 * Reads and writes the receivable transaction types, the users allowed to operate each, and the
 * lookups their editor needs. Every function takes the database from its caller and keeps nothing
 * between calls. Saving and deleting open their own transaction and repeat inside it the check the
 * window may already have made, so the decision and the write belong together. The user rows live
 * in a second table keyed by the type's code, and both operations keep it in step with the type.
 */
#include "receivables/documents/transacciones.h"

#include "core/helpers.h"
#include "platform/db/rows.h"

namespace tv::receivables {

namespace {
const QString kTable = QStringLiteral("CXC_TRANSACCIONES");
}  // namespace

QString AccountNameOf(const QString &) { return {}; }

// Replaces the whole list instead of comparing old and new, so an empty `users` leaves the type
// with no allowed user. It opens no transaction: called outside one, a failure between the delete
// and the last insert could leave a partial list.
void SaveTypeUsers(const db::Database &db, const QString &code, const QStringList &users)
{
    db::Query del(db, QStringLiteral("DELETE FROM CXC_TRANSACCIONES_USUARIOS WHERE CODIGO = :c"));
    del.bindCode(QStringLiteral(":c"), code).exec();
    db::Query ins(db, QStringLiteral("INSERT INTO CXC_TRANSACCIONES_USUARIOS(CODIGO,USUARIO) VALUES(:c,:u)"));
    for (const QString &u : users)
        ins.bindCode(QStringLiteral(":c"), code).bind(QStringLiteral(":u"), u.trimmed()).exec();
}

QList<TypeListRow> ListReceivableTypes(const db::Database &db)
{
    db::Query q(db,
                QStringLiteral("SELECT CODIGO, DESCRIPCION, (CASE WHEN TIPO='A' THEN 'ABONO' ELSE 'CARGO' END) AS TIPO "
                               "FROM CXC_TRANSACCIONES ORDER BY CODIGO"));
    q.exec();
    QList<TypeListRow> out;
    while (q.next())
        out.append(
            {q.text(QStringLiteral("CODIGO")), q.text(QStringLiteral("DESCRIPCION")), q.text(QStringLiteral("TIPO"))});
    return out;
}

// Builds the record from two reads: FindReceivableType gives the part shared with other receivable
// code, and FindRow adds the three fields that only the editor uses. Each read can find nothing,
// and either case gives an empty result.
std::optional<TypeRecord> LoadReceivableType(const db::Database &db, const QString &code)
{
    const auto found = FindReceivableType(db, code);
    if (!found) return std::nullopt;
    using T = TypeRecord;
    auto type =
        db::FindRow<T>(db, kTable, code, {{"DESCUENTA", &T::descuenta}, {"CUENTA", &T::cuenta}, {"IVA", &T::iva}});
    if (!type) return type;
    // Assigning through the base reference replaces only the inherited fields; descuenta, cuenta
    // and iva, just read by FindRow, stay as they are.
    static_cast<ReceivableTransactionType &>(*type) = *found;
    // The editor compares this value with exactly "S", so padding around the letter would make it
    // select "NO".
    type->descuenta = type->descuenta.trimmed();
    db::Query u(db,
                QStringLiteral("SELECT USUARIO FROM CXC_TRANSACCIONES_USUARIOS WHERE CODIGO = :c ORDER BY USUARIO"));
    u.bindCode(QStringLiteral(":c"), code).exec();
    while (u.next()) type->usuarios << u.trimmed(QStringLiteral("USUARIO"));
    return type;
}

bool ReceivableTypeExists(const db::Database &db, const QString &code)
{
    return db::SelectRow(db, kTable, code).next();
}

QStringList UsersOutside(const db::Database &db, const QStringList &allowed)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO FROM USUARIOS ORDER BY CODIGO"));
    q.exec();
    QStringList out;
    while (q.next()) {
        const QString u = q.trimmed(QStringLiteral("CODIGO"));
        // Case is ignored, so an allowed "admin" keeps the system user "ADMIN" out of this list
        // and the same user does not appear on both sides of the editor.
        if (!allowed.contains(u, Qt::CaseInsensitive)) out << u;
    }
    return out;
}

qlonglong HighestReceivableNumber(const db::Database &db, const QString &code)
{
    // MAX without GROUP BY gives one row even when no document matches, with a NULL maximum, so
    // the usual way to 0 is the reading of that NULL and not the fallback after the colon.
    db::Query q(db, QStringLiteral("SELECT MAX(NUMERO) AS CACTUAL FROM CXC_ENC WHERE CXC_TRANSACCION = :c"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    return q.next() ? q.integer(QStringLiteral("CACTUAL")) : 0;
}

QStringList TypeCurrencyEntries(const db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, MONEDA FROM MONEDAS ORDER BY MONEDA"));
    q.exec();
    QStringList out;
    // The fixed width lets the editor recover the code from the text: for "USD" the first five
    // characters, trimmed, give "USD" again, and the sixth is the dash. Changing the width here
    // means changing the places in the editor that cut at five.
    while (q.next())
        out << core::PadText(q.text(QStringLiteral("CODIGO")), 5, true) + u'-' + q.text(QStringLiteral("MONEDA"));
    return out;
}

bool ReceivableTypeInUse(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT 1 AS EXISTE FROM CXC_ENC WHERE CXC_TRANSACCION = :c LIMIT 1"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    return q.next();
}

TypeSave SaveReceivableType(const db::Database &db, const TypeRecord &t, bool isNew)
{
    db::Transaction tx(db);
    if (isNew) {
        // The window asks the same before saving, but another session may have added the code
        // since, so it is asked again here. Nothing has been written when this returns.
        if (ReceivableTypeExists(db, t.codigo)) return TypeSave::CodeTaken;
        db::Query q(db, QStringLiteral("INSERT INTO CXC_TRANSACCIONES(CODIGO,DESCRIPCION,TIPO,CORRELATIVO,DESCUENTA,"
                                       "TIPOCORRELATIVO,FORMA,CONDICION,MONEDA,CUENTA,IVA) "
                                       "VALUES(:c,:d,:t,:k,:ds,:tc,:f,'M',:m,:cu,:iva)"));
        q.bindCode(QStringLiteral(":c"), t.codigo)
            .bind(QStringLiteral(":d"), t.descripcion)
            .bind(QStringLiteral(":t"), t.tipo);
        q.bind(QStringLiteral(":k"), t.correlativo).bind(QStringLiteral(":ds"), t.descuenta);
        q.bind(QStringLiteral(":tc"), t.tipoCorrelativo).bind(QStringLiteral(":f"), t.forma);
        q.bind(QStringLiteral(":m"), t.moneda).bind(QStringLiteral(":cu"), t.cuenta).bind(QStringLiteral(":iva"), t.iva);
        q.exec();
    } else {
        // DESCRIPCION, TIPO and CONDICION are absent on purpose of this list: whatever the record
        // holds for them is ignored when an existing type is saved.
        db::Query q(db, QStringLiteral("UPDATE CXC_TRANSACCIONES SET CORRELATIVO = :k, DESCUENTA = :ds, "
                                       "TIPOCORRELATIVO = :tc, FORMA = :f, MONEDA = :m, CUENTA = :cu, IVA = :iva "
                                       "WHERE CODIGO = :c"));
        q.bind(QStringLiteral(":k"), t.correlativo).bind(QStringLiteral(":ds"), t.descuenta);
        q.bind(QStringLiteral(":tc"), t.tipoCorrelativo).bind(QStringLiteral(":f"), t.forma);
        q.bind(QStringLiteral(":m"), t.moneda).bind(QStringLiteral(":cu"), t.cuenta).bind(QStringLiteral(":iva"), t.iva);
        q.bindCode(QStringLiteral(":c"), t.codigo).exec();
        // No matching row means the type was deleted while it was being edited. Leaving before
        // SaveTypeUsers avoids writing user rows for a type that does not exist.
        if (q.rowsAffected() == 0) return TypeSave::Missing;
    }
    SaveTypeUsers(db, t.codigo, t.usuarios);
    tx.commit();
    return TypeSave::Saved;
}

bool DeleteReceivableType(const db::Database &db, const QString &code)
{
    db::Transaction tx(db);
    // Checked before either delete, so a refusal leaves both the type and its users untouched.
    if (ReceivableTypeInUse(db, code)) return false;
    db::DeleteRow(db, kTable, code);
    db::Query u(db, QStringLiteral("DELETE FROM CXC_TRANSACCIONES_USUARIOS WHERE CODIGO = :c"));
    u.bindCode(QStringLiteral(":c"), code).exec();
    tx.commit();
    return true;
}

}  // namespace tv::receivables
