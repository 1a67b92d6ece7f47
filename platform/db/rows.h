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
#include <vector>

namespace tv::db {

/// The member of a row struct that holds a column: text (a Null reads as
/// empty), amount or whole number (a Null reads as 0), or a flag (stored as 1
/// and 0; only 1 reads as set).
template <class Row>
using RowMember = std::variant<QString Row::*, Money Row::*, int Row::*, qlonglong Row::*, bool Row::*>;

/// How a text column is written: as it is, or as a code (right-trimmed, the
/// way code columns are stored).
enum class Text { AsIs, Code };

template <class Row>
struct RowColumn {
    const char *name;
    RowMember<Row> member;
    Text text = Text::AsIs;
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

/// A list of columns: a braced list of RowColumn<Row>, or a vector of them.
template <class Row>
using Columns = std::initializer_list<RowColumn<Row>>;

template <class ColumnList>
QStringList ColumnNames(const ColumnList &columns)
{
    QStringList names;
    for (const auto &c : columns) names << QString::fromLatin1(c.name);
    return names;
}

/// The columns of `all` named in `names`, in the order of `names` (a name
/// that `all` lacks is left out).
template <class Row, class ColumnList = Columns<Row>>
std::vector<RowColumn<Row>> PickColumns(const ColumnList &all, const QStringList &names)
{
    std::vector<RowColumn<Row>> picked;
    for (const QString &n : names)
        for (const auto &c : all)
            if (n == QLatin1StringView(c.name)) picked.push_back(c);
    return picked;
}

/// The value a statement stores for the column of `row` (an amount as Money).
template <class Row>
QVariant ColumnValue(const Row &row, const RowColumn<Row> &c)
{
    return std::visit(
        [&](auto member) -> QVariant {
            using T = std::remove_cvref_t<decltype(row.*member)>;
            if constexpr (std::is_same_v<T, QString>)
                return c.text == Text::Code ? storedCode(row.*member) : row.*member;
            else if constexpr (std::is_same_v<T, Money>) return QVariant::fromValue(row.*member);
            else if constexpr (std::is_same_v<T, bool>) return row.*member ? 1 : 0;
            else return row.*member;
        },
        c.member);
}

/// The row of `code` in `table`, read into a Row; nothing when there is none.
/// `fix` may then adjust what the generic reading gave (a Null read otherwise).
template <class Row, class ColumnList = Columns<Row>>
std::optional<Row> FindRow(const Database &db, const QString &table, const QString &code, const ColumnList &columns,
                           const std::function<void(const Query &, Row &)> &fix = {})
{
    Query q = SelectRow(db, table, code);
    if (!q.next()) return std::nullopt;
    Row row{};
    for (const auto &c : columns) {
        const QString name = QString::fromLatin1(c.name);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(row.*member)>;
                if constexpr (std::is_same_v<T, QString>) row.*member = q.text(name);
                else if constexpr (std::is_same_v<T, Money>) row.*member = q.money(name);
                else if constexpr (std::is_same_v<T, bool>) row.*member = q.integer(name) == 1;
                else row.*member = T(q.integer(name));
            },
            c.member);
    }
    if (fix) fix(q, row);
    return row;
}

/// Binds every listed column of `row` as ":NAME", and `code` as ":CODIGO".
template <class Row, class ColumnList = Columns<Row>>
void BindRow(Query &q, const QString &code, const Row &row, const ColumnList &columns)
{
    q.bindCode(QStringLiteral(":CODIGO"), code);
    for (const auto &c : columns) {
        const QString placeholder = QStringLiteral(":") + QString::fromLatin1(c.name);
        // Texts go through the text overload, so that an empty one is stored
        // as the empty text, never as a Null.
        const QVariant v = ColumnValue(row, c);
        if (v.metaType().id() == QMetaType::QString) q.bind(placeholder, v.toString());
        else q.bind(placeholder, v);
    }
}

/// "Actualizar" of a catalogue row: UpdateOrInsert of the listed columns. A
/// new row whose code is stored already (added meanwhile elsewhere) is
/// refused before the insert (RefuseStoredCode).
template <class Row, class ColumnList = Columns<Row>>
void SaveRow(const Database &db, const QString &table, const QString &code, const Row &row, const ColumnList &columns,
             bool isNew)
{
    const QStringList names = ColumnNames(columns);
    db::Transaction t(db);
    if (isNew) RefuseStoredCode(db, table, code);
    UpdateOrInsert(db, isNew, UpdateRowStatement(table, names), InsertRowStatement(table, names),
                   [&](Query &q) { BindRow(q, code, row, columns); });
    t.commit();
}

}  // namespace tv::db
