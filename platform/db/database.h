#pragma once
// The database layer every subsystem talks through: one connection per
// program, statements with bound values only, rows read by column name without
// regard to letter case, transaction scopes and the few places where SQLite and
// PostgreSQL differ.
#include "platform/db/money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>

namespace tv::db {

enum class Engine { SQLite, PostgreSQL };

/// Where and how to connect. SQLite needs `sqlitePath` (and optionally
/// `siblingPath`, the accounting database attached as VoduroravOru);
/// PostgreSQL needs host, port, database, user and password.
struct ConnectionSettings {
    Engine engine = Engine::SQLite;
    QString sqlitePath;
    QString siblingPath;
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    /// SQLite only: opens an existing file without changing it (no journal
    /// mode set, no sibling attached); a missing file is not created.
    bool readOnly = false;
    /// SQLite only: a connection that reads one statement's rows through, in
    /// order (a report's rows read ahead of its layout), needs no large page
    /// cache: it keeps a small one, which also bounds what a sort holds in
    /// memory before it goes to temporary files.
    bool streamReader = false;
};

/// A failed database operation. `what()` is a short technical text for logs;
/// `message()` is what the user may be shown.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, const QString &detail = {}, const QString &state = {});
    QString message() const { return message_; }
    QString detail() const { return detail_; }
    /// The engine's own code for what failed (PostgreSQL's SQLSTATE), when a
    /// statement failed; empty otherwise.
    QString state() const { return state_; }

private:
    QString message_;
    QString detail_;
    QString state_;
};

class Query;
struct BindTargets;
struct NumbersRead;
struct NumbersPassed;

class Database {
public:
    Database() = default;
    /// Opens a connection; throws DbError with a Spanish message when it cannot.
    static Database open(const ConnectionSettings &settings);

    bool isOpen() const;
    void close();
    Engine engine() const;
    bool isSQLite() const { return engine() == Engine::SQLite; }
    /// The connection. A server connection found lost (a statement met the
    /// fault) is opened again here, with its settings, and the statements
    /// prepared on it are dropped; within a transaction it is not: that
    /// throws DbError until the transaction has ended.
    QSqlDatabase handle() const;

    /// A statement with `:name` or `?` placeholders, ready to bind.
    Query prepare(const QString &sql) const;
    /// The same, prepared once per connection and kept: for a statement run
    /// again and again (in a loop, or a routine called in one) that is read to
    /// its end before the next use of the same text.
    Query prepareCached(const QString &sql) const;
    /// Runs a statement that binds nothing (DDL, fixed text). Throws DbError.
    void exec(const QString &sql) const;
    /// Runs a statement and returns the first column of its first row (null when no row).
    QVariant scalar(const QString &sql) const;

    /// True while a transaction scope is open on this connection.
    bool inTransaction() const;
    /// True inside a transaction whose statements run on kept plans
    /// (Plans::Kept, on a server that honours it).
    bool keepsPlans() const;

    /// The length in characters of a text column (VARCHAR(n), CHAR(n)); 0 for
    /// a column without one. Read from the catalogue once per table.
    int textLength(const QString &table, const QString &column) const;
    /// A second connection to the same database with the same settings, for
    /// reading a long result while this one goes on working. Throws DbError.
    Database openAnother() const;
    /// The settings this connection was opened with (for another thread's own).
    ConnectionSettings settings() const;

private:
    friend class Transaction;
    friend class Query;
    friend qlonglong firstUnusedNumber(const Database &, const QList<NumbersRead> &, qlonglong, QList<NumbersPassed> *);
    struct State;
    void configure() const;  // the settings a new connection gets
    void reopen() const;
    std::shared_ptr<State> state_;
};

/// A prepared statement. Values are always bound; money, dates and codes get
/// the form each engine stores.
class Query {
public:
    Query(const Database &db, const QString &sql);

    Query &bind(const QString &placeholder, const QVariant &value);
    Query &bind(const QString &placeholder, const QString &value);
    Query &bind(const QString &placeholder, const char *value) { return bind(placeholder, QString::fromUtf8(value)); }
    Query &bind(const QString &placeholder, int value) { return bind(placeholder, QVariant(value)); }
    Query &bind(const QString &placeholder, qlonglong value) { return bind(placeholder, QVariant(value)); }
    Query &bind(const QString &placeholder, double value) { return bind(placeholder, QVariant(value)); }
    Query &bind(const QString &placeholder, bool value) { return bind(placeholder, QVariant(value ? 1 : 0)); }
    Query &bind(const QString &placeholder, Money value);
    Query &bind(const QString &placeholder, const QDate &value);
    Query &bind(const QString &placeholder, const QDateTime &value);
    /// Binds a code: right-trimmed, as code columns store it.
    Query &bindCode(const QString &placeholder, const QString &code);
    /// Binds a null of the given kind.
    Query &bindNull(const QString &placeholder, QMetaType type = QMetaType(QMetaType::QString));
    /// Binds the next `?` placeholder.
    Query &add(const QVariant &value);

    /// Runs the statement; throws DbError on failure. Can be called again after re-binding.
    Query &exec();
    bool next();
    bool first();

    /// The column's value; throws DbError when the row has no such column.
    /// Columns are found without regard to letter case, and each name is
    /// looked up once per run of the statement.
    QVariant value(const QString &column) const;
    QVariant value(int index) const;
    bool hasColumn(const QString &column) const;
    /// The position of a column (-1 when the statement has none).
    int indexOf(const QString &column) const;
    bool isNull(const QString &column) const;
    QString text(const QString &column) const;  // null gives ""
    QString trimmed(const QString &column) const { return text(column).trimmed(); }
    Money money(const QString &column) const;        // null gives 0
    qlonglong integer(const QString &column) const;  // null gives 0
    double number(const QString &column) const;      // null gives 0
    QDate date(const QString &column) const;         // null gives an invalid date
    QDateTime dateTime(const QString &column) const;
    /// The same by position, for row loops that find their columns first.
    QString text(int index) const;
    Money money(int index) const;
    qlonglong integer(int index) const;
    int columnCount() const;
    QString columnName(int index) const;

    int rowsAffected() const;
    QVariant lastInsertId() const;
    QSqlQuery &raw();

private:
    friend class Database;
    struct Statement;
    Query(Engine engine, std::shared_ptr<Statement> statement, const QString &sql);
    Query &bindValue(const QString &placeholder, const QVariant &value);
    Query &bindChecked(const QString &placeholder, const QVariant &value);
    int columnIndex(const QString &column) const;
    Engine engine_;
    std::shared_ptr<Statement> s_;  // shared with the connection's cache when prepared once
    QString sql_;
    std::shared_ptr<const BindTargets> textTargets_;  // the text columns the placeholders write
    int nextPlace_ = 0;                               // the next `?` place add() binds
};

/// How a server plans the statements of a transaction. Every run of a
/// statement is planned for its own values (the connection's setting),
/// unless the transaction asks for `Kept`: each statement then runs on one
/// plan for any values, made at its first run in such a transaction and kept
/// with the statement on the connection, so later runs plan nothing; and no
/// plan hands its read to helper processes or is compiled, as runShortReads
/// has it (its work then sends nothing more). Only for transactions whose
/// statements each find their rows by keys or read short runs of an index,
/// where no value changes the best plan (a line written under its
/// document's hold, a document's number taken: their reads cost less to run
/// than to plan). Asked for in the same round trip as the BEGIN, for that
/// transaction alone; SQLite, a server without the setting and a nested
/// scope keep their own planning.
enum class Plans { ForValues, Kept };

/// Transaction scope: commits on `commit()`, rolls back when left without it.
/// Scopes nest; only the outermost one talks to the database. On a Database
/// that holds no connection it throws DbError, as every other operation does.
class Transaction {
public:
    explicit Transaction(const Database &db, Plans plans = Plans::ForValues);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database db_;
    bool done_ = false;
    bool outer_ = false;
};

/// A code as code columns store it and statements compare it: right-trimmed.
QString storedCode(const QString &code);

/// A table name that comes from data (an agency row, a year): trimmed and
/// checked; throws DbError when it is not a plain identifier.
QString checkedIdentifier(const QString &name);

/// Atomically raises `column` by one in the row where `keyColumn` = key and
/// returns the value it held before, so two workstations never read the same
/// number. Returns -1 when no such row exists. Table and column names are
/// checked identifiers.
qlonglong takeCounter(const Database &db, const QString &table, const QString &keyColumn, const QVariant &key,
                      const QString &column);

/// A statement that reads the numbers one index holds in use, from a number
/// on, in ascending order (`SELECT NUMERO FROM … WHERE … AND NUMERO >= ? ORDER
/// BY NUMERO`): its last placeholder takes that number, the ones before it
/// `values` (text or whole numbers), all written `?`. `named`, when given, is
/// the same read with a text of each row beside its number (`SELECT NUMERO,
/// SESION …`, the same placeholders): stepped in its place for the first
/// kNamedNumbers rows, so the texts of the numbers it kept in use on the way
/// come without a read of their own.
struct NumbersRead {
    QString sql;
    QVariantList values;
    QString named;
};

/// Rows a read's named form is stepped for before its plain one takes over:
/// past them each row's text would cost more than reading the texts apart.
constexpr int kNamedNumbers = 128;

/// What one read met on the way to the first unused number.
struct NumbersPassed {
    bool used = false;      ///< it kept a number in use (no read before it had it)
    bool allNamed = false;  ///< each such number was read with its text (`named`)
    QStringList names;      ///< those texts, each once
};

/// SQLite: the first number from `from` on that no statement of `reads`
/// gives, found by stepping them side by side inside the engine, one index
/// entry after another, up to the first number none of them has: about what
/// a count of the entries passed costs, with no value handed out through
/// the driver. `passed[i]`, when given, tells what reads[i] met on the way.
/// The statements are kept prepared on the connection. -1 on a server,
/// where each step would be a round trip.
qlonglong firstUnusedNumber(const Database &db, const QList<NumbersRead> &reads, qlonglong from,
                            QList<NumbersPassed> *passed = nullptr);

/// Text forms the engines store dates in (SQLite keeps ISO text).
QString dateText(const QDate &d);
QString dateTimeText(const QDateTime &dt);
QDateTime parseDateTime(const QVariant &v);

}  // namespace tv::db

// Reads and writes on one connection. On SQLite (WAL) a connection that
// writes while a read of its own is still open - a statement stepped and not
// read to its end, finished or destroyed - keeps that read's old snapshot and,
// when another program has committed since, fails at once with "database is
// locked", whatever the busy timeout. Every path that reads and then writes
// keeps clear of it:
//  - A Transaction begins on SQLite as the writer (BEGIN IMMEDIATE, waiting
//    under the busy timeout), so inside one every read sees the latest data
//    and may stay open while the same connection writes. A read-then-write
//    path runs inside a Transaction.
//  - Outside a transaction a read is read to its end, or its Query goes out
//    of scope (a block around it), before the same connection writes or
//    begins a transaction. A statement kept with prepareCached is reset on
//    SQLite as soon as the last query holding it lets it go.
// The rule the tests hold every SQLite connection to (SetOpenReadCheck in
// platform/db/sessions.h): no BEGIN, and no statement that writes while no
// transaction is open, runs while another statement of the same connection
// has been stepped and not read to its end, reset or finished. Inside a
// transaction (begun IMMEDIATE, holding the write lock) reads may stay open
// beside the writes. A read left open past a commit is met at the
// connection's next write or BEGIN.
// Savepoints and the session marks that tell a live workstation from a gone
// one are in platform/db/sessions.h.
