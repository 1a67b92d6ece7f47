/*
 * Builds and runs the single-row statements for tables keyed by CODIGO: read, update, insert and
 * delete. The save path tries an update first and falls back to an insert, both in one
 * transaction.
 */
#include "catalogs/partners/masterwindow_rows.h"

namespace tv::partners {

void UpdateOrInsert(const db::Database &db, bool isNew, const QString &updateSql, const QString &insertSql,
                    const std::function<void(db::Query &)> &bind)
{
    db::Transaction t(db);
    // Stays 0 for a new row, so the insert below runs either for a new row or for one the update
    // did not find.
    int updated = 0;
    if (!isNew) {
        db::Query q(db, updateSql);
        bind(q);
        updated = q.exec().rowsAffected();
    }
    if (updated == 0) {
        db::Query q(db, insertSql);
        // `bind` may run twice, so it has to suit both statements.
        bind(q);
        q.exec();
    }
    t.commit();
}

QString UpdateRowStatement(const QString &table, const QStringList &columns)
{
    // Columns NOMBRE and FAX give "SET NOMBRE = :NOMBRE, FAX = :FAX".
    QStringList sets;
    for (const QString &c : columns) sets << c + QStringLiteral(" = :") + c;
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
           + QStringLiteral(" WHERE CODIGO = :CODIGO");
}

QString InsertRowStatement(const QString &table, const QStringList &columns)
{
    // CODIGO goes first: NOMBRE alone gives "(CODIGO,NOMBRE) VALUES(:CODIGO,:NOMBRE)".
    const QStringList all = QStringList{QStringLiteral("CODIGO")} + columns;
    return QStringLiteral("INSERT INTO ") + table + u'(' + all.join(u',') + QStringLiteral(") VALUES(:")
           + all.join(QStringLiteral(",:")) + u')';
}

db::Query SelectRow(const db::Database &db, const QString &table, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE CODIGO = :CODIGO"));
    q.bindCode(QStringLiteral(":CODIGO"), code).exec();
    return q;
}

void RefuseStoredCode(const db::Database &db, const QString &table, const QString &code)
{
    if (SelectRow(db, table, code).next())
        throw db::DbError(QStringLiteral("EL CODIGO QUE DESEA INGRESAR YA EXISTE, POR FAVOR VERIFICAR"));
}

void DeleteRow(const db::Database &db, const QString &table, const QString &code)
{
    db::Query q(db, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE CODIGO = :CODIGO"));
    q.bindCode(QStringLiteral(":CODIGO"), code).exec();
}

} // namespace tv::partners
