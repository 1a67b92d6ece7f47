#pragma once
// Report data: rows read from the database (columns found without regard to
// letter case), and shaped data in place of the old SHAPE commands: a parent
// query with a child query related on one or more columns, the child possibly
// with a child of its own. Each parent row reaches its related child rows.
//
// Flat rows of a statement are read as a stream: the layout walks them one
// at a time as the database hands them over, and only the rows it stands on
// are held. Shaped data and rows built by a routine are held in memory.
#include "platform/db/database.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace tv::reports {

/// The columns of some rows: names found without regard to letter case, and
/// "Table.COLUMN" (as the old engines wrote bound fields) finds COLUMN.
class ColumnIndex {
public:
    ColumnIndex() = default;
    explicit ColumnIndex(const QStringList &names);
    const QStringList &names() const { return names_; }
    int size() const { return int(names_.size()); }
    /// The position of a column; -1 when absent.
    int find(const QString &name) const;

private:
    QStringList names_;
    QHash<QString, int> index_;
};

/// Rows held in memory: names of the columns and the values of each row.
class RowSet {
public:
    RowSet() = default;
    explicit RowSet(const QStringList &columns);

    /// Reads every row of an executed query.
    static RowSet fromQuery(db::Query &q);

    const QStringList &columns() const { return index_.names(); }
    const ColumnIndex &columnIndex() const { return index_; }
    int columnCount() const { return index_.size(); }
    /// Index of a column, found without regard to letter case; -1 when absent.
    int column(const QString &name) const { return index_.find(name); }
    bool hasColumn(const QString &name) const { return column(name) >= 0; }

    int rowCount() const { return columnCount() ? int(values_.size() / size_t(columnCount())) : 0; }
    bool isEmpty() const { return rowCount() == 0; }
    const QVariant &value(int row, int column) const
    {
        return values_[size_t(row) * size_t(columnCount()) + size_t(column)];
    }
    /// A row's value by column name (invalid when the column is absent).
    QVariant value(int row, const QString &column) const;
    /// The values of a row, one per column.
    const QVariant *row(int row) const { return values_.data() + size_t(row) * size_t(columnCount()); }

    void addRow(const QList<QVariant> &values);
    void reserve(int rows) { values_.reserve(size_t(rows) * size_t(columnCount())); }

private:
    ColumnIndex index_;
    std::vector<QVariant> values_;
};

/// Rows met one at a time, in order. The values of the current row and of
/// the one before it stay in place until the next step.
class RowCursor {
public:
    virtual ~RowCursor() = default;
    virtual const ColumnIndex &columns() const = 0;
    /// Steps to the next row; false after the last (the last row stays
    /// current). Throws DbError when the rows cannot be read to the end.
    virtual bool next() = 0;
    /// The current row's values, one per column.
    virtual const QVariant *row() const = 0;
    /// The values of the row before the current one (after the second step).
    virtual const QVariant *previous() const = 0;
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

/// How a routine turns each row of its statement into the row its report
/// reads: the columns it gives and what fills them from the statement's
/// current row. With a stream it runs on the reader's thread, so it reaches
/// no connection and nothing the program changes meanwhile.
struct RowShaper {
    QStringList columns;
    std::function<void(const db::Query &q, QVariant *row)> fill;
};
/// Runs a statement and reads all its rows as `shaper` makes them.
RowSet runQuery(const db::Database &db, const SqlText &text, const RowShaper &shaper);

/// The rows of a statement, read as they are walked. The statement runs when
/// the stream is made (so a failing statement fails there) and stays open for
/// the first walk; a later walk runs it again. The rows are read by a thread
/// of their own over a connection of their own, a few hundred rows ahead of
/// the walk, so reading and laying out overlap (and PostgreSQL, which gives up
/// the rest of a result read row by row as soon as its connection runs another
/// statement, keeps them whatever the layout's events run meanwhile). Inside
/// an open transaction, whose changes only its own connection sees, they are
/// read whole on the program's connection instead.
class RowStream {
public:
    RowStream(const db::Database &db, const SqlText &text, RowShaper shaper = {});
    ~RowStream();
    /// The rows from the first; the columns are known before any row is read.
    std::unique_ptr<RowCursor> open();

private:
    std::unique_ptr<RowCursor> start() const;
    db::Database db_;
    SqlText text_;
    RowShaper shaper_;
    std::unique_ptr<RowCursor> first_;
};

/// A level of report data: its rows and, for shaped data, the related rows of
/// the next level for each of them. Flat rows of a statement come as a
/// stream instead of `rows`. A child level that comes in the order of its
/// parent rows is a stream too: then `childRows` is empty and `childOn`
/// names the relating columns, and each parent's rows are the run of child
/// rows at the head of the stream whose columns match it.
struct DataSet {
    QString name;
    RowSet rows;
    std::shared_ptr<DataSet> child;           // the next level, when shaped
    std::vector<std::vector<int>> childRows;  // per row of this level: its child rows
    std::shared_ptr<RowStream> stream;        // flat rows read as they are walked
    QList<QPair<QString, QString>> childOn;   // (parent column, child column) of a streamed child

    /// Whether the child level is a stream in the parent rows' order.
    bool childStreamed() const { return child && !childOn.isEmpty(); }

    /// Levels from this one down (1 for flat rows).
    int depth() const { return child ? 1 + child->depth() : 1; }
    /// This level's rows from the first: the stream, or the rows held.
    std::unique_ptr<RowCursor> open() const;
    /// Every row of this level in memory (the stream read to its end).
    RowSet readAll() const;
};

/// Wraps flat rows as report data.
std::shared_ptr<DataSet> flatData(RowSet rows, const QString &name = {});
/// The rows of a statement as report data, read as they are walked.
std::shared_ptr<DataSet> streamedData(const db::Database &db, const SqlText &text, const QString &name = {});
/// The same, each row made by `shaper`.
std::shared_ptr<DataSet> streamedData(const db::Database &db, const SqlText &text, RowShaper shaper);

/// A shaped data definition: a query and, optionally, one child related to it.
/// `relate` pairs a column of this level with a column of the child.
struct Shape {
    QString name;
    SqlText query;
    std::vector<Shape> child;               // none or one
    QList<QPair<QString, QString>> relate;  // (parent column, child column), on the child
    bool inParentOrder = false;             // on the child: see appendInParentOrder

    Shape() = default;
    Shape(const QString &n, const SqlText &q) : name(n), query(q) {}
    /// Appends `c` as this level's child, related on the given column pairs.
    Shape &append(Shape c, const QList<QPair<QString, QString>> &on);
    /// The same for a child (without a child of its own) whose statement
    /// gives its rows in the order of the parent rows they belong to, each
    /// parent's together, and only rows that have a parent: its rows are then
    /// read as the report walks them instead of being held.
    Shape &appendInParentOrder(Shape c, const QList<QPair<QString, QString>> &on);
};

/// A copy of `data` with every level held and related: a streamed child is read whole.
std::shared_ptr<const DataSet> heldData(const DataSet &data);

/// Runs a shape: each query once, the child rows grouped under the parent rows
/// whose relating columns hold the same values (text compared without
/// trailing blanks or letter case, as the server compared codes). A shape
/// without a child gives its rows as a stream, and so does a child appended
/// in its parent's order (the parent rows are held).
std::shared_ptr<DataSet> runShape(const db::Database &db, const Shape &shape);

/// Where a relating column stands among `columns`; throws DbError when it is
/// missing.
int relationColumn(const ColumnIndex &columns, const QString &name);

/// Relates already read rows: `parent` gets `child` as its next level.
void relate(DataSet &parent, std::shared_ptr<DataSet> child, const QList<QPair<QString, QString>> &on);

/// The form in which two values count as equal for grouping and relating.
QString keyText(const QVariant &v);

}  // namespace tv::reports
