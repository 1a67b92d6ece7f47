#pragma once
// Rows keyed by a code (the catalogue tables): one row per code, read, saved
// and deleted from one list of its columns, with every value bound.
//
//     struct Supplier { QString nombre; ... };
//     const std::initializer_list<RowColumn<Supplier>> kColumns = {
//         {"NOMBRE", &Supplier::nombre}, ...};
//     auto s = FindRow<Supplier>(db, "PROVEEDORES", code, kColumns);
//     SaveRow(db, "PROVEEDORES", code, *s, kColumns, isNew);
//
// The key column is CODIGO; codes are bound right-trimmed, as they are stored.
// Table names are the program's own or checked identifiers.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <variant>

namespace tv::db {

/// The member of a row struct that holds a column: text (a Null reads as
/// empty), amount or whole number (a Null reads as 0).
template <class Row>
using RowMember = std::variant<QString Row::*, Money Row::*, int Row::*, qlonglong Row::*>;

template <class Row>
struct RowColumn {
    const char *name;
    RowMember<Row> member;
};

/// Writes one catalogue row in one transaction: runs `updateSql` unless
/// `isNew`, and `insertSql` when the row is new or the update found no row (it
/// was deleted meanwhile), so a save is never silently lost. `bind` binds the
/// values of either statement.
void UpdateOrInsert(const Database &db, bool isNew, const QString &updateSql, const QString &insertSql,
                    const std::function<void(Query &)> &bind);
/// "UPDATE table SET A = :A, ... WHERE CODIGO = :CODIGO".
QString UpdateRowStatement(const QString &table, const QStringList &columns);
/// "INSERT INTO table(CODIGO,A,...) VALUES(:CODIGO,:A,...)".
QString InsertRowStatement(const QString &table, const QStringList &columns);
/// Throws a DbError with the Spanish message for a code already stored when
/// `table` holds a row of `code`.
void RefuseStoredCode(const db::Database &db, const QString &table, const QString &code);
/// Deletes the row of `code` from `table`.
void DeleteRow(const Database &db, const QString &table, const QString &code);
/// Runs "SELECT * FROM table WHERE CODIGO = code"; the row, if any, comes with next().
Query SelectRow(const Database &db, const QString &table, const QString &code);
/// The text of `column` in the row of `code` (a Null reads as empty); nothing
/// when there is no such row.
std::optional<QString> FindRowText(const Database &db, const QString &table, const QString &code,
                                   const QString &column);

template <class Row>
QStringList ColumnNames(std::initializer_list<RowColumn<Row>> columns)
{
    QStringList names;
    for (const auto &c : columns) names << QString::fromLatin1(c.name);
    return names;
}

/// The row of `code` in `table`, read into a Row; nothing when there is none.
/// `fix` may then adjust what the generic reading gave (a Null read otherwise).
template <class Row>
std::optional<Row> FindRow(const Database &db, const QString &table, const QString &code,
                           std::initializer_list<RowColumn<Row>> columns,
                           const std::function<void(const Query &, Row &)> &fix = {})
{
    Query q = SelectRow(db, table, code);
    if (!q.next()) return std::nullopt;
    Row row{};
    for (const auto &c : columns) {
        const QString name = QString::fromLatin1(c.name);
        std::visit([&](auto member) {
            using T = std::remove_reference_t<decltype(row.*member)>;
            if constexpr (std::is_same_v<T, QString>) row.*member = q.text(name);
            else if constexpr (std::is_same_v<T, Money>) row.*member = q.money(name);
            else row.*member = T(q.integer(name));
        }, c.member);
    }
    if (fix) fix(q, row);
    return row;
}

/// Binds every listed column of `row` as ":NAME", and `code` as ":CODIGO".
template <class Row>
void BindRow(Query &q, const QString &code, const Row &row, std::initializer_list<RowColumn<Row>> columns)
{
    q.bindCode(QStringLiteral(":CODIGO"), code);
    for (const auto &c : columns)
        std::visit([&](auto member) { q.bind(QStringLiteral(":") + QString::fromLatin1(c.name), row.*member); },
                   c.member);
}

/// "Actualizar" of a catalogue row: UpdateOrInsert of the listed columns. A
/// new row whose code is stored already (added meanwhile elsewhere) is
/// refused before the insert (RefuseStoredCode).
template <class Row>
void SaveRow(const Database &db, const QString &table, const QString &code, const Row &row,
             std::initializer_list<RowColumn<Row>> columns, bool isNew)
{
    const QStringList names = ColumnNames(columns);
    db::Transaction t(db);
    if (isNew) RefuseStoredCode(db, table, code);
    UpdateOrInsert(db, isNew, UpdateRowStatement(table, names), InsertRowStatement(table, names),
                   [&](Query &q) { BindRow(q, code, row, columns); });
    t.commit();
}

} // namespace tv::db
