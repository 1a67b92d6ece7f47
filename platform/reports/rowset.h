#pragma once
// Report data: a row set read from the database (columns found without regard
// to letter case), and shaped data in place of the old SHAPE commands: a
// parent query with a child query related on one or more columns, the child
// possibly with a child of its own. Each parent row reaches its related child
// rows.
#include "platform/db/database.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace tv::reports {

/// Rows held in memory: names of the columns and the values of each row.
class RowSet {
public:
    RowSet() = default;
    explicit RowSet(const QStringList &columns);

    /// Reads every row of an executed query.
    static RowSet fromQuery(db::Query &q);

    const QStringList &columns() const { return columns_; }
    int columnCount() const { return int(columns_.size()); }
    /// Index of a column, found without regard to letter case; -1 when absent.
    int column(const QString &name) const;
    bool hasColumn(const QString &name) const { return column(name) >= 0; }

    int rowCount() const { return columnCount() ? int(values_.size() / size_t(columnCount())) : 0; }
    bool isEmpty() const { return rowCount() == 0; }
    const QVariant &value(int row, int column) const { return values_[size_t(row) * size_t(columnCount()) + size_t(column)]; }
    /// A row's value by column name (invalid when the column is absent).
    QVariant value(int row, const QString &column) const;

    void addRow(const QList<QVariant> &values);
    void reserve(int rows) { values_.reserve(size_t(rows) * size_t(columnCount())); }

private:
    QStringList columns_;
    QHash<QString, int> index_;
    std::vector<QVariant> values_;
};

/// A statement with its bound values (named ":x" or positional "?").
struct SqlText {
    QString sql;
    QList<QPair<QString, QVariant>> binds;  // empty name: the next "?"

    SqlText() = default;
    SqlText(const QString &statement) : sql(statement) {}  // NOLINT: a plain statement reads naturally
    SqlText(const char *statement) : sql(QString::fromUtf8(statement)) {}
    SqlText &bind(const QString &name, const QVariant &value)
    {
        binds.append({name, value});
        return *this;
    }
    bool isEmpty() const { return sql.trimmed().isEmpty(); }
};

/// Runs a statement and reads all its rows.
RowSet runQuery(const db::Database &db, const SqlText &text);

/// A level of report data: its rows and, for shaped data, the related rows of
/// the next level for each of them.
struct DataSet {
    QString name;
    RowSet rows;
    std::shared_ptr<DataSet> child;        // the next level, when shaped
    std::vector<std::vector<int>> childRows;  // per row of this level: its child rows

    /// Levels from this one down (1 for flat rows).
    int depth() const { return child ? 1 + child->depth() : 1; }
};

/// Wraps flat rows as report data.
std::shared_ptr<DataSet> flatData(RowSet rows, const QString &name = {});

/// A shaped data definition: a query and, optionally, one child related to it.
/// `relate` pairs a column of this level with a column of the child.
struct Shape {
    QString name;
    SqlText query;
    std::vector<Shape> child;  // none or one
    QList<QPair<QString, QString>> relate;  // (parent column, child column), on the child

    Shape() = default;
    Shape(const QString &n, const SqlText &q) : name(n), query(q) {}
    /// Appends `c` as this level's child, related on the given column pairs.
    Shape &append(Shape c, const QList<QPair<QString, QString>> &on);
};

/// Runs a shape: each query once, the child rows grouped under the parent rows
/// whose relating columns hold the same values (text compared without
/// trailing blanks or letter case, as the server compared codes).
std::shared_ptr<DataSet> runShape(const db::Database &db, const Shape &shape);

/// Relates already read rows: `parent` gets `child` as its next level.
void relate(DataSet &parent, std::shared_ptr<DataSet> child, const QList<QPair<QString, QString>> &on);

/// The form in which two values count as equal for grouping and relating.
QString keyText(const QVariant &v);

} // namespace tv::reports
