#pragma once
// dBase and Visual FoxPro tables: the external accounting system keeps its
// ledger, journal and bank tables in this format. A Table is opened read-only
// or for writing; every read takes the file's shared lock and every write its
// exclusive lock, so another workstation's writes are never seen half done.
//
// Supported field types: C (text), N and F (decimal numbers), D (date),
// T (date and time), L (logical), I (32-bit integer), Y (currency, four
// decimals) and M (memo, in the .fpt file beside the table). Text is code page
// 1252. Visual FoxPro nullable fields (the hidden _NullFlags column) are read
// and written.
//
// Column names: a table header holds names of at most 10 characters. Tables
// that belong to a Visual FoxPro database container (.dbc) keep their long
// names there; the table names its container in the header, and Field::name
// is then the long name. A long name also finds a field whose stored name is
// its first 10 characters, the way FoxPro cuts long names in free tables.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tv::dbf {

/// A failed table operation; `message()` is the Spanish text for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message);
    QString message() const { return message_; }

private:
    QString message_;
};

enum class Type : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Date = 'D',
    DateTime = 'T',
    Logical = 'L',
    Integer = 'I',
    Currency = 'Y',
    Memo = 'M',
};

/// A currency value (type Y): an exact amount in ten-thousandths, the same
/// scale as the program's Money type (`Money::fromRaw(c.raw)`).
struct Currency {
    qint64 raw = 0;
    friend bool operator==(Currency a, Currency b) { return a.raw == b.raw; }
};

/// The definition of a new table's column.
struct FieldSpec {
    QString name;
    Type type = Type::Character;
    int length = 0;    // C, N, F; fixed for the other types
    int decimals = 0;  // N, F
    bool nullable = false;
};

/// A column as the table holds it.
struct Field {
    QString name;        // the long name when a database container gives one
    QString storedName;  // the name in the table header (at most 10 characters)
    char type = 'C';
    int length = 0;
    int decimals = 0;
    bool nullable = false;
    int offset = 0;    // from the start of the record (the deletion flag is byte 0)
    int nullBit = -1;  // bit in _NullFlags, -1 when not nullable
};

class Table;

/// One record, decoded. Values by field name (see the header for name rules).
/// An empty date, an empty number or a set null flag reads as a null value.
class Record {
public:
    int index() const { return index_; }
    bool isDeleted() const { return deleted_; }
    /// C and M: QString right-trimmed; N and F: qlonglong without decimals,
    /// else double; D: QDate; T: QDateTime; L: bool; I: int; Y: Currency.
    QVariant value(const QString &field) const;
    bool isNull(const QString &field) const { return value(field).isNull(); }
    QString text(const QString &field) const;   // null gives ""
    double number(const QString &field) const;  // null gives 0
    qlonglong integer(const QString &field) const;
    QDate date(const QString &field) const;
    QDateTime dateTime(const QString &field) const;
    bool logical(const QString &field) const;  // null gives false
    Currency currency(const QString &field) const;
    /// All values by field name (long names), for display or comparison.
    QVariantMap toMap() const;

private:
    friend class Table;
    std::shared_ptr<const QList<Field>> fields_;
    QList<QVariant> values_;
    int index_ = -1;
    bool deleted_ = false;
    int column(const QString &field) const;
};

class Table {
    struct State;

public:
    enum class Mode { ReadOnly, ReadWrite };
    enum class Flavor { VisualFoxPro, DBase3 };

    /// Opens an existing table; throws Error when the file is missing, cannot
    /// be opened in that mode or is not a table.
    static Table open(const QString &path, Mode mode = Mode::ReadOnly);
    /// Creates a new empty table (and its memo file when a field is a memo),
    /// replacing nothing: an existing file is an error. With `container`, the
    /// path of a database container made with createContainer(), the table is
    /// added to it and keeps its long column names there.
    static Table create(const QString &path, const QList<FieldSpec> &fields, Flavor flavor = Flavor::VisualFoxPro,
                        const QString &container = {});
    /// Creates an empty Visual FoxPro database container (.dbc and .dct).
    static void createContainer(const QString &path);

    QString path() const;
    bool isReadOnly() const;
    const QList<Field> &fields() const;
    /// Index of the field, -1 when the table has none of that name.
    int fieldIndex(const QString &name) const;

    /// Records in the file now, deleted ones included (read from the header).
    int recordCount() const;
    Record record(int index) const;
    /// Every record in file order; deleted ones only when asked.
    QList<Record> records(bool withDeleted = false) const;
    /// The records (not deleted) that `match` accepts.
    QList<Record> select(const std::function<bool(const Record &)> &match) const;
    /// The records (not deleted) whose field equals `value`: text compared
    /// without trailing blanks, numbers by value, dates by day.
    QList<Record> find(const QString &field, const QVariant &value) const;
    std::optional<Record> findFirst(const QString &field, const QVariant &value) const;

    /// Appends a record; fields not named stay blank (null when nullable).
    /// Returns the new record's index. Throws Error for an unknown field or a
    /// value that does not fit (nothing is written then).
    int append(const QVariantMap &values);
    /// Sets the deletion flag of one record.
    void markDeleted(int index);
    /// Sets the deletion flag of every record `match` accepts, under one lock;
    /// returns how many were marked.
    int deleteWhere(const std::function<bool(const Record &)> &match);
    /// Clears the deletion flag of one record (FoxPro's RECALL).
    void recall(int index);
    /// Throws the Error append() would throw for `values`, writing nothing;
    /// stricter than append in one point: text longer than its field is an
    /// error here, where append cuts it.
    void check(const QVariantMap &values) const;

    /// Keeps the table's exclusive lock until the last Hold of it ends: reads
    /// and writes through this Table object in between take no lock of their
    /// own, and other workstations wait. A value read under a hold (the
    /// highest number) is still the highest when the record that uses it is
    /// appended.
    class Hold {
    public:
        Hold(Hold &&other) noexcept;
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        Hold &operator=(Hold &&) = delete;
        ~Hold();

    private:
        friend class Table;
        explicit Hold(std::shared_ptr<State> s);
        std::shared_ptr<State> s_;
    };
    [[nodiscard]] Hold hold();

private:
    static Table open(const QString &path, Mode mode, bool followLink);
    std::shared_ptr<State> s_;
};

/// The path of table `name` in `folder`, found without regard to letter case
/// (".dbf" is added when `name` has no suffix); empty when there is none.
QString findTable(const QString &folder, const QString &name);

}  // namespace tv::dbf

Q_DECLARE_METATYPE(tv::dbf::Currency)
