/*
 * Builds and runs the SQL for single rows keyed by CODIGO. The two statement builders name each
 * placeholder after its column, so that one binding function can serve both the UPDATE and the
 * INSERT, and UpdateOrInsert runs whichever applies. The remaining functions read, test or delete
 * a row through a code bound with bindCode.
 */
#include "platform/db/rows.h"

namespace tv::db {

void UpdateOrInsert(const Database &db, bool isNew, const QString &updateSql, const QString &insertSql,
                    const std::function<void(Query &)> &bind)
{
    Transaction t(db);
    int updated = 0;
    if (!isNew) {
        Query q(db, updateSql);
        bind(q);
        updated = q.exec().rowsAffected();
    }
    // Zero covers both a new row, for which no update ran, and one the update did not find. `bind`
    // may thus run twice, on a separate query each time, and must give the same values.
    if (updated == 0) {
        Query q(db, insertSql);
        bind(q);
        q.exec();
    }
    t.commit();
}

QString UpdateRowStatement(const QString &table, const QStringList &columns)
{
    QStringList sets;
    for (const QString &c : columns) sets << c + QStringLiteral(" = :") + c;
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
           + QStringLiteral(" WHERE CODIGO = :CODIGO");
}

QString InsertRowStatement(const QString &table, const QStringList &columns)
{
    // CODIGO is put first here, so `columns` must not list it: it would be named twice.
    const QStringList all = QStringList{QStringLiteral("CODIGO")} + columns;
    return QStringLiteral("INSERT INTO ") + table + u'(' + all.join(u',') + QStringLiteral(") VALUES(:")
           + all.join(QStringLiteral(",:")) + u')';
}

Query SelectRow(const Database &db, const QString &table, const QString &code)
{
    Query q(db, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE CODIGO = :CODIGO"));
    q.bindCode(QStringLiteral(":CODIGO"), code).exec();
    return q;
}

void RefuseStoredCode(const Database &db, const QString &table, const QString &code)
{
    if (SelectRow(db, table, code).next())
        throw DbError(QStringLiteral("EL CODIGO QUE DESEA INGRESAR YA EXISTE, POR FAVOR VERIFICAR"));
}

std::optional<QString> FindRowText(const Database &db, const QString &table, const QString &code, const QString &column)
{
    Query q(db, QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table
                    + QStringLiteral(" WHERE CODIGO = :CODIGO"));
    q.bindCode(QStringLiteral(":CODIGO"), code).exec();
    if (!q.next()) return std::nullopt;
    return q.text(column);
}

void DeleteRow(const Database &db, const QString &table, const QString &code)
{
    // A code with no row deletes nothing, and the caller is not told, since the affected count is
    // not looked at.
    Query q(db, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE CODIGO = :CODIGO"));
    q.bindCode(QStringLiteral(":CODIGO"), code).exec();
}

}  // namespace tv::db
