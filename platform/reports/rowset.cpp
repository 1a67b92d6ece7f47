/*
 * Brings query rows to the report layout, either held whole in a RowSet or streamed while the
 * layout works. DataSet::open hides the difference behind a RowCursor: HeldCursor walks rows in
 * memory, and ThreadedCursor takes batches from a reader thread with its own connection. Shapes
 * join parent and child rows through the texts keyText makes of their key values. runShape holds
 * all levels and lists each parent row's children, except when a child arrives in parent order and
 * can be streamed; heldData turns that case back into a held one.
 */
#include "platform/reports/rowset.h"

#include <QDateTime>
#include <QSqlError>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tv::reports {

ColumnIndex::ColumnIndex(const QStringList &names) : names_(names)
{
    for (int i = 0; i < names_.size(); ++i) {
        const QString k = names_[i].toLower();
        // The first of several equal names wins: with columns "Id" and "ID", both spellings find
        // column 0.
        if (!index_.contains(k)) index_.insert(k, i);
    }
}

int ColumnIndex::find(const QString &name) const
{
    // The whole name goes first, so a column with a dot in its own name is preferred to the part
    // after the dot. With columns id and total, "Ventas.TOTAL" gives 1 and "fecha" gives -1.
    auto it = index_.constFind(name.toLower());
    if (it != index_.constEnd()) return *it;
    // "Table.COLUMN" as the old engines wrote bound fields: the column after the dot.
    const int dot = name.lastIndexOf(u'.');
    if (dot >= 0) {
        it = index_.constFind(name.mid(dot + 1).toLower());
        if (it != index_.constEnd()) return *it;
    }
    return -1;
}

RowSet::RowSet(const QStringList &columns) : index_(columns) {}

namespace {
QStringList columnNames(const db::Query &q)
{
    QStringList cols;
    const int n = q.columnCount();
    for (int i = 0; i < n; ++i) cols << q.columnName(i);
    return cols;
}

// Prepares and binds without executing; the callers call exec. A bind with an empty name is added
// in list order, the others by name.
db::Query preparedStatement(const db::Database &db, const SqlText &text)
{
    db::Query q = db.prepare(text.sql);
    for (const auto &b : text.binds) {
        if (b.first.isEmpty()) q.add(b.second);
        else q.bind(b.first, b.second);
    }
    return q;
}

// Rows held in memory, walked in order.
class HeldCursor : public RowCursor {
public:
    // Borrows the rows, which must outlive the cursor; the constructor below takes them over
    // instead.
    explicit HeldCursor(const RowSet &rows) : rows_(&rows) {}
    explicit HeldCursor(RowSet &&rows) : own_(std::move(rows)), rows_(&own_) {}
    const ColumnIndex &columns() const override { return rows_->columnIndex(); }
    bool next() override
    {
        // at_ starts at -1, so next must succeed once before row is read. At the end at_ stays on
        // the last row.
        if (at_ + 1 >= rows_->rowCount()) return false;
        ++at_;
        return true;
    }
    const QVariant *row() const override { return rows_->row(at_); }
    const QVariant *previous() const override { return rows_->row(at_ - 1); }

private:
    RowSet own_;
    const RowSet *rows_;
    int at_ = -1;
};

// A statement's rows read by a thread of its own, over a connection of its
// own, while the layout works on the rows before them. The thread hands them
// over in batches, a few batches ahead at most; the rows of the batch in use
// and the one before stay in place, so the current row and the one before it
// always do.
class ThreadedCursor : public RowCursor {
public:
    ThreadedCursor(const db::ConnectionSettings &settings, const SqlText &text, const RowShaper &shaper)
        : shared_(std::make_shared<Shared>())
    {
        // The thread gets copies of its arguments and shares just the Shared block, so it never
        // touches the cursor object itself.
        thread_ = std::thread(&ThreadedCursor::read, shared_, settings, text, shaper);
        std::unique_lock lock(shared_->m);
        // Waits until the statement has run, so the columns are known when the constructor returns
        // and a statement that fails throws from here.
        shared_->cv.wait(lock, [&] { return shared_->started; });
        if (!shared_->error.isNull()) {
            const QString message = shared_->error, detail = shared_->detail;
            lock.unlock();
            // A constructor that throws gets no destructor call, and destroying a thread that was
            // not joined ends the program.
            thread_.join();
            throw db::DbError(message, detail);
        }
        columns_ = ColumnIndex(shared_->columns);
        width_ = size_t(columns_.size());
    }

    ~ThreadedCursor() override
    {
        {
            std::lock_guard lock(shared_->m);
            // Set under the lock so that the thread cannot miss it between testing its condition
            // and going to sleep. The thread looks at it when it has a batch to hand over, so the
            // join may wait for the batch being read.
            shared_->stop = true;
        }
        shared_->cv.notify_all();
        thread_.join();
    }

    const ColumnIndex &columns() const override { return columns_; }

    bool next() override
    {
        // Tests whether a whole row follows the current one. With 3 columns and 256 rows (768
        // values), at_ 254 gives 768 and moves on, while at_ 255 gives 771 and needs a new batch.
        if (have_ && (at_ + 2) * width_ <= current_.size()) {
            previous_ = row();
            ++at_;
            return true;
        }
        std::vector<QVariant> batch;
        // Taken into a local first, so at the end, or when take throws, the current row and the
        // one before stay as they are.
        if (!take(batch)) return false;
        if (have_) {
            // Pointers into the batch before last end here, as its buffer goes back to the thread
            // to be refilled.
            spend(std::move(before_));
            before_ = std::move(current_);  // its rows stay where they are
            // The row before a batch's first row is the last row of the batch just left.
            previous_ = before_.data() + before_.size() - width_;
        }
        current_ = std::move(batch);
        at_ = 0;
        have_ = true;
        return true;
    }
    const QVariant *row() const override { return current_.data() + at_ * width_; }
    const QVariant *previous() const override { return previous_; }

private:
    static constexpr size_t kBatchRows = 256;
    // At most 16 x 256 = 4096 rows wait in the queue; after that the thread pauses until the
    // layout catches up.
    static constexpr size_t kBatchesAhead = 16;

    // Fields are read and written under m. The one condition variable serves both directions, a
    // batch arriving and room becoming free, hence notify_all.
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        bool started = false, done = false, stop = false;
        QStringList columns;
        QString error, detail;  // a null error: none
        std::deque<std::vector<QVariant>> batches;
        // Batches walked past go back to the thread, which lets go of their
        // values and fills them again: memory is given back where it was
        // taken, which the allocator does far faster.
        std::vector<std::vector<QVariant>> spent;
    };

    void spend(std::vector<QVariant> &&batch)
    {
        // before_ has no buffer yet when the second batch arrives, so there is nothing to give
        // back.
        if (batch.capacity() == 0) return;
        std::lock_guard lock(shared_->m);
        shared_->spent.push_back(std::move(batch));
    }

    bool take(std::vector<QVariant> &batch)
    {
        std::unique_lock lock(shared_->m);
        shared_->cv.wait(lock, [&] { return !shared_->batches.empty() || shared_->done; });
        // Queued batches are used up before the error is looked at, so the rows handed over ahead
        // of a failure still reach the layout.
        if (shared_->batches.empty()) {
            if (!shared_->error.isNull()) throw db::DbError(shared_->error, shared_->detail);
            return false;
        }
        batch = std::move(shared_->batches.front());
        shared_->batches.pop_front();
        lock.unlock();
        shared_->cv.notify_all();
        return !batch.empty();
    }

    // The thread: opens its connection, runs the statement and passes the rows on.
    static void read(std::shared_ptr<Shared> s, db::ConnectionSettings settings, SqlText text, RowShaper shaper)
    {
        const auto fail = [&](const QString &message, const QString &detail) {
            std::lock_guard lock(s->m);
            s->error = message;
            s->detail = detail;
            // Both flags are set because either side of the cursor may be waiting: the constructor
            // for started, take for done.
            s->started = s->done = true;
        };
        try {
            settings.streamReader = true;
            // Opened inside the thread, since a Qt SQL connection may be used only by the thread
            // that created it.
            db::Database connection = db::Database::open(settings);
            db::Query q = preparedStatement(connection, text);
            q.exec();
            const QStringList names = shaper.fill ? shaper.columns : columnNames(q);
            const int n = int(names.size());
            {
                std::lock_guard lock(s->m);
                s->columns = names;
                s->started = true;
            }
            s->cv.notify_all();
            bool more = true;
            while (more) {
                std::vector<QVariant> batch;
                {
                    std::lock_guard lock(s->m);
                    if (!s->spent.empty()) {
                        batch = std::move(s->spent.back());
                        s->spent.pop_back();
                    }
                }
                // Destroys the old values but keeps the capacity, so a returned buffer usually
                // needs no new allocation.
                batch.clear();
                batch.reserve(kBatchRows * size_t(n));
                // The size is tested first, so a full batch does not fetch a row and lose it. With
                // exactly 256 rows the first batch ends with more still true, and the next round
                // finds no row and sets done.
                while (batch.size() < kBatchRows * size_t(n) && (more = q.next())) {
                    if (shaper.fill) {
                        batch.resize(batch.size() + size_t(n));
                        // The address is worked out after the resize, which could move the buffer.
                        shaper.fill(q, batch.data() + batch.size() - size_t(n));
                    } else {
                        for (int i = 0; i < n; ++i) batch.push_back(q.value(i));
                    }
                }
                if (!more) {
                    // next returns false both at the end and on a failure, and the last error
                    // tells them apart. On a failure the unfinished batch is dropped.
                    const QSqlError e = q.raw().lastError();
                    if (e.isValid()) throw db::DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"), e.text().trimmed());
                }
                std::unique_lock lock(s->m);
                s->cv.wait(lock, [&] { return s->batches.size() < kBatchesAhead || s->stop; });
                if (s->stop) return;
                // An empty batch is never queued, so take can treat an empty queue with done set
                // as the end.
                if (!batch.empty()) s->batches.push_back(std::move(batch));
                if (!more) s->done = true;
                lock.unlock();
                s->cv.notify_all();
            }
        } catch (const db::DbError &e) {
            fail(e.message(), e.detail());
            s->cv.notify_all();
        }
    }

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    ColumnIndex columns_;
    size_t width_ = 0;
    std::vector<QVariant> current_, before_;
    size_t at_ = 0;
    bool have_ = false;
    // Null while the first row is current; later it points into current_ or before_.
    const QVariant *previous_ = nullptr;
};
}  // namespace

// Expects an executed query and appends its remaining rows to one flat list, row after row.
RowSet RowSet::fromQuery(db::Query &q)
{
    RowSet rs(columnNames(q));
    const int n = rs.columnCount();
    while (q.next()) {
        for (int i = 0; i < n; ++i) rs.values_.push_back(q.value(i));
    }
    return rs;
}

QVariant RowSet::value(int row, const QString &column) const
{
    const int c = this->column(column);
    return c < 0 || row < 0 || row >= rowCount() ? QVariant() : value(row, c);
}

void RowSet::addRow(const QList<QVariant> &values)
{
    // Fits the values to the columns: with 3 columns, two values get an empty third and a fourth
    // value is ignored.
    for (int i = 0; i < columnCount(); ++i) values_.push_back(i < values.size() ? values[i] : QVariant());
}

RowSet runQuery(const db::Database &db, const SqlText &text)
{
    db::Query q = preparedStatement(db, text);
    q.exec();
    return RowSet::fromQuery(q);
}

RowSet runQuery(const db::Database &db, const SqlText &text, const RowShaper &shaper)
{
    if (!shaper.fill) return runQuery(db, text);
    db::Query q = preparedStatement(db, text);
    q.exec();
    RowSet rs(shaper.columns);
    // One buffer serves all rows, so fill has to set every column; a skipped one would keep the
    // value of the row before.
    QList<QVariant> row(rs.columnCount());
    while (q.next()) {
        shaper.fill(q, row.data());
        rs.addRow(row);
    }
    return rs;
}

// Starts the first cursor at once, so a statement that cannot run throws here and not at the first
// open. first_ has to be initialised last, since start reads the other three members.
RowStream::RowStream(const db::Database &db, const SqlText &text, RowShaper shaper)
    : db_(db), text_(text), shaper_(std::move(shaper)), first_(start())
{}

RowStream::~RowStream() = default;

std::unique_ptr<RowCursor> RowStream::start() const
{
    // Changes of an open transaction are seen by its own connection only.
    if (db_.inTransaction()) return std::make_unique<HeldCursor>(runQuery(db_, text_, shaper_));
    return std::make_unique<ThreadedCursor>(db_.settings(), text_, shaper_);
}

// The first call hands out the cursor started by the constructor; each later one runs the
// statement again and may see changed data.
std::unique_ptr<RowCursor> RowStream::open() { return first_ ? std::move(first_) : start(); }

std::unique_ptr<RowCursor> DataSet::open() const
{
    if (stream) return stream->open();
    // The cursor points at this DataSet's rows, so the DataSet must outlive it.
    return std::make_unique<HeldCursor>(rows);
}

RowSet DataSet::readAll() const
{
    if (!stream) return rows;
    auto cursor = stream->open();
    RowSet out(cursor->columns().names());
    QList<QVariant> values;
    while (cursor->next()) {
        values.clear();
        // Values are copied because the cursor's row pointers do not last once it has moved on.
        for (int i = 0; i < out.columnCount(); ++i) values.append(cursor->row()[i]);
        out.addRow(values);
    }
    return out;
}

std::shared_ptr<DataSet> flatData(RowSet rows, const QString &name)
{
    auto d = std::make_shared<DataSet>();
    d->name = name;
    d->rows = std::move(rows);
    return d;
}

std::shared_ptr<DataSet> streamedData(const db::Database &db, const SqlText &text, const QString &name)
{
    auto d = std::make_shared<DataSet>();
    d->name = name;
    // The statement already runs here, in the RowStream constructor, so this call may throw.
    d->stream = std::make_shared<RowStream>(db, text);
    return d;
}

std::shared_ptr<DataSet> streamedData(const db::Database &db, const SqlText &text, RowShaper shaper)
{
    auto d = std::make_shared<DataSet>();
    d->stream = std::make_shared<RowStream>(db, text, std::move(shaper));
    return d;
}

Shape &Shape::append(Shape c, const QList<QPair<QString, QString>> &on)
{
    c.relate = on;
    // A shape has one child at most, and appending again replaces it. Deeper levels hang from the
    // child's own child.
    child.clear();
    child.push_back(std::move(c));
    return *this;
}

Shape &Shape::appendInParentOrder(Shape c, const QList<QPair<QString, QString>> &on)
{
    // A child with children of its own is never streamed, because its rows must be held to be
    // related to theirs.
    c.inParentOrder = c.child.empty();
    return append(std::move(c), on);
}

QString keyText(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return QStringLiteral("\x01");
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: {
        QString s = v.toString();
        while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
        return s.toLower();
    }
    }
}

namespace {
QString compositeKey(const RowSet &rs, int row, const std::vector<int> &cols)
{
    QString k;
    for (int c : cols) {
        k += c < 0 ? QStringLiteral("\x01") : keyText(rs.value(row, c));
        // Closes each part, so that the keys "1", "23" and "12", "3" stay different.
        k += QChar(0x1f);
    }
    return k;
}

std::vector<int> columnsOf(const RowSet &rs, const QList<QPair<QString, QString>> &on, bool parentSide)
{
    std::vector<int> cols;
    // Each pair names the parent's column first and the child's second. A missing column throws,
    // so no -1 gets into the result.
    for (const auto &p : on) cols.push_back(relationColumn(rs.columnIndex(), parentSide ? p.first : p.second));
    return cols;
}
}  // namespace

int relationColumn(const ColumnIndex &columns, const QString &name)
{
    const int c = columns.find(name);
    if (c < 0)
        throw db::DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"),
                          QStringLiteral("la columna de relacion no existe: ") + name);
    return c;
}

// Indexes the child rows by key, then looks up each parent row. Parent keys 1, 2 and child keys 2,
// 1, 2 give the lists {1} and {0, 2}, in child order. Both levels must be held, as their rows are
// read directly.
void relate(DataSet &parent, std::shared_ptr<DataSet> child, const QList<QPair<QString, QString>> &on)
{
    const std::vector<int> pc = columnsOf(parent.rows, on, true);
    const std::vector<int> cc = columnsOf(child->rows, on, false);
    QHash<QString, std::vector<int>> byKey;
    for (int r = 0; r < child->rows.rowCount(); ++r) byKey[compositeKey(child->rows, r, cc)].push_back(r);
    // Every parent row gets a list, empty when nothing matches, and earlier relations are cleared.
    parent.childRows.assign(size_t(parent.rows.rowCount()), {});
    for (int r = 0; r < parent.rows.rowCount(); ++r) {
        const QString k = compositeKey(parent.rows, r, pc);
        if (k.contains(QChar(0x01))) continue;  // a null key relates to nothing
        auto it = byKey.constFind(k);
        if (it != byKey.constEnd()) parent.childRows[size_t(r)] = *it;
    }
    parent.child = std::move(child);
}

namespace {
// Shaped levels are held: each parent row reaches its child rows.
std::shared_ptr<DataSet> heldShape(const db::Database &db, const Shape &shape)
{
    auto d = flatData(runQuery(db, shape.query), shape.name);
    if (!shape.child.empty()) {
        const Shape &c = shape.child.front();
        // The child is built with its own children before it is related, so the deepest level is
        // finished first.
        relate(*d, heldShape(db, c), c.relate);
    }
    return d;
}
}  // namespace

std::shared_ptr<DataSet> runShape(const db::Database &db, const Shape &shape)
{
    // Without a child the rows are simply streamed. With one, the parent is held in any case and
    // the child's order decides whether the child is held too.
    if (shape.child.empty()) return streamedData(db, shape.query, shape.name);
    const Shape &c = shape.child.front();
    if (!c.inParentOrder) return heldShape(db, shape);
    auto d = flatData(runQuery(db, shape.query), shape.name);
    columnsOf(d->rows, c.relate, true);  // a missing column fails now, as it would when held
    d->child = streamedData(db, c.query, c.name);
    // No child rows are listed per parent here; the key columns are kept so that the two levels
    // can be matched while the child streams.
    d->childOn = c.relate;
    return d;
}

std::shared_ptr<const DataSet> heldData(const DataSet &data)
{
    // Data without a streamed child is copied as it is; otherwise the child is read to its end and
    // related like a held shape.
    if (!data.childStreamed()) return std::make_shared<DataSet>(data);
    auto d = flatData(data.rows, data.name);
    relate(*d, flatData(data.child->readAll(), data.child->name), data.childOn);
    return d;
}

}  // namespace tv::reports
