#pragma once
// DEMain, the report data environment: the named commands the data-bound
// layouts are bound to. A report window sets a command's statement (a query,
// or shaped data: a parent query with related child queries), runs it and
// shows the layout bound to it; the layout reads the command's rows and closes
// them when its preview closes. Commands run on the program's one connection;
// no connection text ever reaches a layout.
#include "platform/reports/report.h"
#include "platform/reports/rowset.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tv::core {

class DataEnvironment {
public:
    enum class Kind { Query, Shape, Object };

    struct Command {
        QString name;
        Kind kind = Kind::Query;
        /// The statement: a query (a shape without child), shaped data, or for
        /// a database object the object's name in `object`.
        reports::Shape shape;
        QString object;
        /// The open rows, null while the command is closed.
        std::shared_ptr<const reports::DataSet> rows;
    };

    DataEnvironment();

    /// The commands' names, in the environment's order.
    QStringList commandNames() const;
    /// A command by name, letter case ignored; throws std::out_of_range.
    Command &command(const QString &name);
    const Command &command(const QString &name) const;

    /// Sets the statement of a command: a plain query, or shaped data.
    void setQuery(const QString &name, const reports::SqlText &query);
    void setShape(const QString &name, const reports::Shape &shape);

    /// Runs the command on the main connection and opens its rows (closing
    /// rows it still had). Throws db::DbError when the statement fails.
    std::shared_ptr<const reports::DataSet> run(const QString &name);
    /// The command's open rows (null when closed).
    std::shared_ptr<const reports::DataSet> rows(const QString &name) const;
    bool isOpen(const QString &name) const { return rows(name) != nullptr; }
    void close(const QString &name);

private:
    std::vector<Command> commands_;
};

/// The program's one data environment, initialised on first use.
DataEnvironment &DEMain();
/// Starts the environment again from its default statements (tests).
void ResetDataEnvironment();

/// Binds a data-bound layout to a command: when shown it reads the command's
/// open rows.
void BindToCommand(reports::DataReport &report, const QString &command);

}  // namespace tv::core
