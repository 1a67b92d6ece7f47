/*
 * Reads and writes dBase III and FoxPro table files, with their memo files and database
 * containers. Opening parses the header into a State, which holds the layout but not the record
 * count. Operations on the records then open the file again, lock it unless a Hold already covers
 * it, take the count from disk and decode or encode whole fixed-length records. Memo text lives in
 * a sibling file and is reached by the block number stored in the record. Writing follows a fixed
 * order: memo text, then the record, then the header that counts it.
 */
#include "platform/dbf/table.h"

#include "platform/dbf/codepage.h"
#include "platform/text/controlchars.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QtEndian>
#include <cmath>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/file.h>
#else
#include <QLockFile>
#endif

namespace tv::dbf {

Error::Error(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
// Size of the area after the terminator that ends a FoxPro header; it holds the zero-terminated
// path of the table's container.
constexpr int kBacklinkSize = 263;
constexpr char kTerminator = 0x0D;
constexpr char kEof = 0x1A;
constexpr int kMemoBlockSize = 64;
// The memo header fills whole blocks: 512 / 64 = 8, so block 8 is the first one free for text in a
// new memo file.
constexpr int kMemoHeaderSize = 512;
constexpr unsigned char kCodePage1252 = 0x03;
constexpr int kLockWaitMs = 10000;

// Decides whether a table can have null flags and a container link; open ignores both for the
// other versions.
bool isFoxVersion(unsigned char v) { return v == 0x30 || v == 0x31 || v == 0x32; }
bool knownVersion(unsigned char v) { return v == 0x03 || v == 0x83 || v == 0xF5 || v == 0x8B || isFoxVersion(v); }

QString fileName(const QString &path) { return QFileInfo(path).fileName(); }

// The file's advisory lock for one read or write; waits a while for another
// workstation to finish before giving up with a message.
class FileLock {
public:
    // On Unix the lock is tried without blocking and retried after 20 ms sleeps, so the wait is
    // bounded: 10000 / 20 = 500 sleeps, then the busy error. Elsewhere a ".lck" file beside the
    // table stands for the lock, and it makes no difference between readers and writers. A failed
    // wait throws from the constructor, so no unlock follows.
    FileLock(QFile &file, bool exclusive)
    {
#ifdef Q_OS_UNIX
        fd_ = file.handle();
        const int op = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        for (int waited = 0; ::flock(fd_, op) != 0; waited += 20) {
            if (waited >= kLockWaitMs) throw busy(file);
            QThread::msleep(20);
        }
#else
        Q_UNUSED(exclusive);
        lock_ = std::make_unique<QLockFile>(file.fileName() + QStringLiteral(".lck"));
        if (!lock_->tryLock(kLockWaitMs)) throw busy(file);
#endif
    }
    // Must run while the file is still open, because the descriptor is borrowed from it. Callers
    // therefore declare the QFile before the lock, so that the lock is destroyed first.
    ~FileLock()
    {
#ifdef Q_OS_UNIX
        ::flock(fd_, LOCK_UN);
#endif
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    static Error busy(const QFile &file)
    {
        return Error(QStringLiteral("LA TABLA %1 ESTA SIENDO USADA POR OTRO USUARIO, INTENTE DE NUEVO")
                         .arg(fileName(file.fileName())));
    }
#ifdef Q_OS_UNIX
    int fd_ = -1;
#else
    std::unique_ptr<QLockFile> lock_;
#endif
};

Error ioError(const QString &path)
{
    return Error(QStringLiteral("NO SE PUDO LEER O ESCRIBIR LA TABLA %1").arg(fileName(path)));
}

// A short read counts as a failure, so callers can use the whole buffer afterwards without
// checking how much arrived.
void readExactly(QFile &f, qint64 pos, char *buf, qint64 n)
{
    if (!f.seek(pos) || f.read(buf, n) != n) throw ioError(f.fileName());
}

void writeAt(QFile &f, qint64 pos, const QByteArray &bytes)
{
    if (!f.seek(pos) || f.write(bytes) != bytes.size()) throw ioError(f.fileName());
}

// A sibling file with another suffix, found without regard to letter case.
QString siblingFile(const QString &path, const QString &suffix)
{
    const QFileInfo fi(path);
    QDir dir = fi.absoluteDir();
    // completeBaseName cuts at the last dot, so "a.b.dbf" looks for "a.b.fpt". The folder is
    // listed and compared by hand because a plain lookup would miss "A.B.FPT" on a case-sensitive
    // file system.
    const QString wanted = fi.completeBaseName() + u'.' + suffix;
    const QStringList names = dir.entryList(QDir::Files);
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(n);
    // An empty path means there is no memo file: reading then gives empty memo texts, and
    // writeMemo throws.
    return {};
}

// The memo file's suffix written beside a new table, in the table suffix's case.
QString memoSuffixFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    const bool container = suffix.compare(QStringLiteral("dbc"), Qt::CaseInsensitive) == 0;
    QString memo = container ? QStringLiteral("dct") : QStringLiteral("fpt");
    // The first letter of the suffix decides for the whole: "VENTAS.DBF" gets "FPT" and
    // "ventas.dbf" gets "fpt".
    if (!suffix.isEmpty() && suffix.at(0).isUpper()) memo = memo.toUpper();
    return memo;
}

// An invalid date becomes eight blanks, which decode reads back as null.
QByteArray date8(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, ' ');
}

// Expects three bytes: year, month, day. The year is kept in one byte as its distance from 1900,
// so 2024 is stored as 124. Callers place the result at header bytes 1 to 3.
void stampDate(QByteArray &header3)
{
    const QDate today = QDate::currentDate();
    header3[0] = char(today.year() - 1900);
    header3[1] = char(today.month());
    header3[2] = char(today.day());
}

// Decimal text of a raw ten-thousandths amount with `decimals` places,
// rounded half away from zero. Worked on the magnitude in unsigned arithmetic,
// so the lowest 64-bit value needs no negation.
QString currencyText(qint64 raw, int decimals)
{
    const bool neg = raw < 0;
    // Unsigned subtraction wraps by definition, so this gives the magnitude even for the lowest
    // value, which has no positive counterpart in qint64.
    quint64 a = neg ? 0 - quint64(raw) : quint64(raw);
    // Rounds away the places not asked for. Raw 12350 (1.2350) at two decimals: scale is 100,
    // (12350 + 50) / 100 = 124, shown as "1.24"; raw 12345 gives 123, "1.23".
    if (decimals < 4) {
        quint64 scale = 1;
        for (int i = decimals; i < 4; ++i) scale *= 10;
        a = (a + scale / 2) / scale;
    }
    // The raw amount carries four places; further ones asked for are filled with zeros below, so
    // 1.2345 at six decimals is "1.234500".
    const int places = std::min(decimals, 4);
    quint64 div = 1;
    for (int i = 0; i < places; ++i) div *= 10;
    QString s = QString::number(a / div);
    if (decimals > 0) {
        // The fraction is padded on the left to keep its leading zeros: raw 10500 leaves 500,
        // which must read "0500" to give "1.0500".
        QString frac = QString::number(a % div).rightJustified(places, u'0');
        frac += QString(decimals - places, u'0');
        s += u'.' + frac;
    }
    // The sign is dropped when rounding leaves nothing: raw -40 at two decimals is "0.00", not
    // "-0.00".
    return (neg && a != 0 ? QStringLiteral("-") : QString()) + s;
}

// Marks the types that numberText and toCurrencyRaw handle in integer arithmetic. A double, a text
// or a bool is not among them and goes through toNumber there.
bool isIntegral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

// Text made of blanks counts as empty, so encode stores a blank number or date for it instead of
// refusing it. A zero is a value, not empty.
bool isEmptyValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return true;
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed().isEmpty();
    return false;
}

Error badValue(const Field &f)
{
    return Error(QStringLiteral("EL VALOR DEL CAMPO %1 NO ES VALIDO O NO CABE EN EL CAMPO").arg(f.name.toUpper()));
}

double toNumber(const QVariant &v, const Field &f)
{
    if (v.canConvert<Currency>() && v.typeId() == qMetaTypeId<Currency>())
        return double(v.value<Currency>().raw) / 10000.0;
    bool ok = false;
    // Text is parsed with a point as decimal mark whatever the system's locale, so "12,5" is
    // refused and "12.5" accepted.
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    // Infinity and NaN convert without an error but have no decimal text a field could hold, so
    // they are refused here.
    if (!ok || !std::isfinite(d)) throw badValue(f);
    return d;
}

qint64 toCurrencyRaw(const QVariant &v, const Field &f)
{
    if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>().raw;
    if (isIntegral(v)) {
        const qlonglong n = v.toLongLong();
        // Checked before multiplying, since signed overflow is undefined. The highest whole amount
        // accepted is 922337203685477.
        if (n > INT64_MAX / 10000 || n < INT64_MIN / 10000) throw badValue(f);
        return n * 10000;
    }
    const double d = toNumber(v, f);
    // 9.2e14 times 10000 is 9.2e18, just under the 64-bit limit of about 9.22e18, so llround below
    // stays in range. An amount of 12.34 becomes 123400.
    if (std::fabs(d) > 9.2e14) throw badValue(f);
    return std::llround(d * 10000.0);
}

// Right-justified decimal text for N and F fields; a value that does not fit
// is refused rather than written as asterisks.
QByteArray numberText(const QVariant &v, const Field &f)
{
    QString s;
    if (v.typeId() == qMetaTypeId<Currency>()) {
        s = currencyText(v.value<Currency>().raw, f.decimals);
    } else if (isIntegral(v)) {
        // Whole numbers don't pass through double, which would lose digits above 2^53. The
        // decimals are added as zeros: 5 with two decimals is "5.00".
        s = QString::number(v.toLongLong());
        if (f.decimals > 0) s += u'.' + QString(f.decimals, u'0');
    } else {
        s = QString::number(toNumber(v, f), 'f', f.decimals);
        // A small negative such as -0.001 at two decimals prints as "-0.00"; when no digit other
        // than zero is left, the sign is removed.
        bool zero = true;
        for (QChar c : s)
            if (c.isDigit() && c != u'0') zero = false;
        if (zero && s.startsWith(u'-')) s.remove(0, 1);
    }
    // The length covers sign, point and decimals. With length 5 and two decimals, 12.5 fits as
    // "12.50", but 123.45 needs six characters and is refused.
    if (s.size() > f.length) throw badValue(f);
    return s.rightJustified(f.length, u' ').toLatin1();
}

QVariant decodeNumber(const char *p, const Field &f)
{
    const QByteArray t = QByteArray(p, f.length).trimmed();
    // Blanks mean no value and asterisks mark a number that did not fit its field; both read as
    // null, not as zero.
    if (t.isEmpty() || t.contains('*')) return {};
    bool ok = false;
    // Plain whole numbers come back as 64-bit integers and keep all their digits. One too large
    // for that falls through to double.
    if (f.decimals == 0 && !t.contains('.') && !t.contains('e') && !t.contains('E')) {
        const qlonglong n = t.toLongLong(&ok);
        if (ok) return n;
    }
    const double d = t.toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}

QString normalisedName(const QString &n) { return n.trimmed().toLower(); }

// A field by name: its long name, its stored name, or a long name whose first
// 10 characters are the stored name. -1 when none.
int indexOfField(const QList<Field> &fs, const QString &name)
{
    // The passes run in this order so that a long name wins over a stored name another field
    // happens to have. Type '0', the null flags, is skipped throughout, so callers can't reach
    // that field by name.
    const QString n = normalisedName(name);
    for (int i = 0; i < fs.size(); ++i)
        if (fs[i].type != '0' && normalisedName(fs[i].name) == n) return i;
    for (int i = 0; i < fs.size(); ++i)
        if (fs[i].type != '0' && normalisedName(fs[i].storedName) == n) return i;
    // Covers a table whose long names are not known, for instance because its container is
    // missing: "descripcion" then finds the stored name "DESCRIPCIO".
    if (n.size() > 10)
        for (int i = 0; i < fs.size(); ++i)
            if (fs[i].type != '0' && normalisedName(fs[i].storedName) == n.left(10)) return i;
    return -1;
}

// The memo texts of one read. Every position and length is checked against
// the memo file's size before it is used, a block that several records name is
// read once and shared, and the blocks of one read together never hold more
// bytes than the file: a damaged or hostile memo file gives an error, never an
// allocation beyond its own size.
class MemoReader {
public:
    MemoReader(const QString &memoPath, bool dbase3, const QString &tableName)
        : file_(memoPath), dbase3_(dbase3), tableName_(tableName)
    {
        // A memo file that can't be opened is not an error here. isOpen stays false, readRange
        // hands decode no reader, and memo fields read as empty text.
        if (!file_.open(QIODevice::ReadOnly)) return;
        size_ = file_.size();
        if (!dbase3_) {
            char h[2];
            if (!file_.seek(6) || file_.read(h, 2) != 2) throw damaged();
            // A stored block size of zero is raised to 1, because readFox divides by it.
            blockSize_ = std::max<quint64>(1, qFromBigEndian<quint16>(h));
        }
    }
    bool isOpen() const { return file_.isOpen(); }

    QString text(qint64 block)
    {
        // Block zero is how a record says it has no memo, so nothing is looked up and nothing is
        // charged to the read.
        if (block <= 0) return {};
        const auto known = texts_.constFind(block);
        if (known != texts_.constEnd()) return *known;
        const QString t = dbase3_ ? readDbase3(quint64(block)) : readFox(quint64(block));
        texts_.insert(block, t);
        return t;
    }

private:
    // FoxPro: blocks of the header's size; a block starts with its type and
    // length (big-endian words), the text follows.
    QString readFox(quint64 block)
    {
        // Divides rather than multiplies, so a huge block number can't overflow. In a file of 1024
        // bytes with 64-byte blocks the limit is (1024 - 8) / 64 = 15: block 15 starts at 960 and
        // its eight-byte head still fits.
        if (size_ < 8 || block > (size_ - 8) / blockSize_) throw damaged();
        const quint64 pos = block * blockSize_;
        char h[8];
        if (!file_.seek(qint64(pos)) || file_.read(h, 8) != 8) throw damaged();
        const quint64 length = qFromBigEndian<quint32>(h + 4);
        // The check above keeps pos + 8 within the file, so this subtraction can't wrap below
        // zero. In that example block 15 may hold at most 56 bytes.
        if (length > size_ - pos - 8) throw damaged();
        // Charged before the read, so the limit applies before memory for the text is allocated.
        take(length);
        const QByteArray data = file_.read(qint64(length));
        if (quint64(data.size()) != length) throw damaged();
        return text::withoutStrayControls(fromCp1252(data));
    }

    // dBase III: 512-byte blocks, the text ends at the first 0x1A.
    QString readDbase3(quint64 block)
    {
        if (block >= size_ / 512) throw damaged();
        if (!file_.seek(qint64(block * 512))) throw damaged();
        QByteArray out;
        // This format stores no length, so the text is gathered in 512-byte pieces until the end
        // mark or the end of the file.
        while (!file_.atEnd()) {
            const QByteArray chunk = file_.read(512);
            if (chunk.isEmpty()) break;
            const qsizetype end = chunk.indexOf(kEof);
            take(quint64(end >= 0 ? end : chunk.size()));
            if (end >= 0) {
                out += chunk.left(end);
                break;
            }
            out += chunk;
        }
        return text::withoutStrayControls(fromCp1252(out));
    }

    // Blocks can overlap, and then each length passes its own check while the sum grows far beyond
    // the file; the running total catches that. Blocks answered from texts_ are not charged again.
    void take(quint64 bytes)
    {
        used_ += bytes;
        if (used_ > size_) throw damaged();
    }

    Error damaged() const
    {
        return Error(QStringLiteral("EL ARCHIVO DE MEMOS DE LA TABLA %1 ESTA DAÑADO").arg(tableName_));
    }

    QFile file_;
    bool dbase3_;
    QString tableName_;
    quint64 size_ = 0;
    quint64 blockSize_ = 512;
    quint64 used_ = 0;
    // Lives as long as the reader, which readRange makes anew for each call, so a later read
    // doesn't see texts kept from before a write.
    QHash<qint64, QString> texts_;
};

}  // namespace

// ---------------------------------------------------------------------------

struct Table::State {
    QString path;
    Mode mode = Mode::ReadOnly;
    unsigned char version = 0x30;
    // This and recordLength are fixed at opening. The record count is deliberately not kept beside
    // them: another workstation may append, so countIn reads it under the lock.
    int headerLength = 0;
    int recordLength = 0;
    // Shared with the decoded records, which look up names in it and so stay usable after the
    // table object is gone.
    std::shared_ptr<QList<Field>> fields = std::make_shared<QList<Field>>();
    // Offset within the record of the field holding the null bits, or -1 when the table has none.
    int nullFlagsOffset = -1;
    QString memoPath;
    QString containerPath;
    bool isContainer = false;  // the header marks the file as a database container
    // The exclusive lock a Table::Hold keeps across several operations; while
    // it is held the operations of this table take no lock of their own.
    std::unique_ptr<QFile> heldFile;
    // Declared after heldFile so that it is destroyed before it; unlocking needs the file still
    // open.
    std::unique_ptr<FileLock> heldLock;
    // Number of live holds; the lock is taken when it leaves zero and released when it returns
    // there.
    int holds = 0;

    // Takes the file's lock for one operation unless a hold already covers it.
    void lockFor(std::optional<FileLock> &lock, QFile &f, bool exclusive) const
    {
        // A second flock through another descriptor conflicts with the first even in the same
        // process, so locking again under a hold would wait ten seconds against itself and fail.
        // The optional then stays empty.
        if (holds == 0) lock.emplace(f, exclusive);
    }

    bool fox() const { return isFoxVersion(version); }

    void requireWritable() const
    {
        if (mode != Mode::ReadWrite)
            throw Error(QStringLiteral("LA TABLA %1 ESTA ABIERTA SOLO PARA LECTURA").arg(fileName(path)));
    }

    void openFile(QFile &f, QIODevice::OpenMode m) const
    {
        f.setFileName(path);
        // A table that went away is an error, never an empty file made anew.
        if (!f.open(m | QIODevice::ExistingOnly))
            throw Error(QStringLiteral("NO SE PUDO ABRIR LA TABLA %1").arg(fileName(path)));
    }

    int countIn(QFile &f) const
    {
        char h[8];
        readExactly(f, 0, h, 8);
        const qint64 stored = qFromLittleEndian<quint32>(h + 4);
        // The header's count is not enough alone, since a cut-off file holds fewer records. With a
        // header of 100 bytes, records of 50 and a file of 321 bytes there is room for (321 - 100)
        // / 50 = 4, so a stored count of 10 gives 4.
        const qint64 room = recordLength > 0 ? (f.size() - headerLength) / recordLength : 0;
        return int(std::max<qint64>(0, std::min(stored, room)));
    }

    // Needs `p` to point at a full record; the field offsets were checked against the record
    // length at opening. One value is appended per field, the null flags included, so values_ and
    // fields share the same index.
    Record decode(const char *p, int index, MemoReader *memo) const
    {
        Record r;
        r.fields_ = fields;
        r.index_ = index;
        r.deleted_ = p[0] == '*';
        r.values_.reserve(fields->size());
        for (const Field &f : *fields) {
            const char *v = p + f.offset;
            if (f.nullBit >= 0 && nullFlagsOffset >= 0) {
                const auto flags = static_cast<unsigned char>(p[nullFlagsOffset + f.nullBit / 8]);
                // Null bit 10 sits in byte 1 of the flags under mask 1 << 2. The flag decides
                // alone: the field's own bytes are not looked at when it is set.
                if (flags & (1u << (f.nullBit % 8))) {
                    r.values_.append(QVariant());
                    continue;
                }
            }
            // Stays invalid when a case below finds nothing readable, which is how a blank date,
            // number or logical becomes null.
            QVariant value;
            switch (f.type) {
            case 'C': {
                int n = f.length;
                while (n > 0 && (v[n - 1] == ' ' || v[n - 1] == '\0')) --n;
                // Trailing blanks and zero bytes were padding and are gone; leading blanks belong
                // to the text and stay.
                value = text::withoutStrayControls(fromCp1252(QByteArray(v, n)));
                break;
            }
            case 'N':
            case 'F': value = decodeNumber(v, f); break;
            case 'D': {
                const QDate d = QDate::fromString(QString::fromLatin1(v, 8), QStringLiteral("yyyyMMdd"));
                if (d.isValid()) value = d;
                break;
            }
            case 'T': {
                // A Julian day number followed by the milliseconds since midnight. Both zero is
                // the empty value, which setNull writes.
                const qint32 jd = qFromLittleEndian<qint32>(v);
                const qint32 ms = qFromLittleEndian<qint32>(v + 4);
                if (jd != 0 || ms != 0)
                    value = QDateTime(QDate::fromJulianDay(jd), QTime::fromMSecsSinceStartOfDay(ms));
                break;
            }
            case 'L':
                // strchr also matches the terminating zero of its list, so a zero byte would count
                // as true without the second test.
                if (std::strchr("TtYy", v[0]) && v[0]) value = true;
                else if (std::strchr("FfNn", v[0]) && v[0]) value = false;
                break;
            case 'I': value = int(qFromLittleEndian<qint32>(v)); break;
            case 'Y': value = QVariant::fromValue(Currency{qFromLittleEndian<qint64>(v)}); break;
            case 'M': {
                qint64 block = 0;
                // A four-byte block number is binary; at other lengths it is written as digits,
                // and blanks convert to 0, meaning no memo.
                if (f.length == 4) block = qFromLittleEndian<qint32>(v);
                else block = QByteArray(v, f.length).trimmed().toLongLong();
                value = memo ? memo->text(block) : QString();
                break;
            }
            default: value = QByteArray(v, f.length); break;
            }
            r.values_.append(value);
        }
        return r;
    }

    // The caller holds the lock and keeps the range within countIn; a range past the end of the
    // file fails as a read error. The whole range is loaded at once, so memory grows with its
    // size.
    QList<Record> readRange(QFile &f, int from, int count, bool withDeleted) const
    {
        QList<Record> out;
        if (count <= 0) return out;
        QByteArray buf(qsizetype(count) * recordLength, Qt::Uninitialized);
        readExactly(f, headerLength + qint64(from) * recordLength, buf.data(), buf.size());
        std::optional<MemoReader> memo;
        if (!memoPath.isEmpty()) memo.emplace(memoPath, version == 0x83, fileName(path));
        out.reserve(count);
        for (int i = 0; i < count; ++i) {
            const char *p = buf.constData() + qsizetype(i) * recordLength;
            // Deleted records are skipped before decoding, so their memos are not read. The index
            // handed on is still the position in the file, which markDeleted and recall expect.
            if (!withDeleted && p[0] == '*') continue;
            out.append(decode(p, from + i, memo && memo->isOpen() ? &*memo : nullptr));
        }
        return out;
    }

    // Appends a memo text to the memo file (under its own lock) and returns its block.
    qint64 writeMemo(const QString &text) const
    {
        if (memoPath.isEmpty())
            throw Error(QStringLiteral("FALTA EL ARCHIVO DE MEMOS DE LA TABLA %1").arg(fileName(path)));
        QFile m(memoPath);
        if (!m.open(QIODevice::ReadWrite)) throw ioError(memoPath);
        // Covers reading the next free block through storing its new value. Without it two writers
        // could take the same block and overwrite each other's text. Within append it is taken
        // after the table's own lock.
        FileLock lock(m, true);
        char h[8];
        readExactly(m, 0, h, 8);
        const quint32 next = qFromBigEndian<quint32>(h);
        const int blockSize = std::max<int>(1, qFromBigEndian<quint16>(h + 6));
        const QByteArray data = toCp1252(text);
        // The head of the block: type 1 in the first word and the length of the text in the
        // second, both big-endian, as readFox takes them.
        QByteArray block(8, '\0');
        qToBigEndian<quint32>(1, block.data());
        qToBigEndian<quint32>(quint32(data.size()), block.data() + 4);
        block += data;
        // Rounds up to whole blocks. A text of 100 bytes needs 108 with its head; at 64 bytes a
        // block that is (108 + 63) / 64 = 2 blocks, so 20 zero bytes follow it.
        const qint64 blocks = (block.size() + blockSize - 1) / blockSize;
        block.append(QByteArray(blocks * blockSize - block.size(), '\0'));
        writeAt(m, qint64(next) * blockSize, block);
        QByteArray nh(4, '\0');
        qToBigEndian<quint32>(quint32(next + blocks), nh.data());
        // The free block number moves on after the text is written. If that write fails, the
        // number still names the same block and the next memo reuses it.
        writeAt(m, 0, nh);
        return next;
    }

    // The record for `values`. A check (`dryRun`) writes no memo and also
    // refuses text longer than its field, which an append cuts.
    QByteArray encode(const QVariantMap &values, bool dryRun = false) const
    {
        // The first byte is the deletion mark, and a blank there means the record is not deleted.
        QByteArray rec(recordLength, ' ');
        QList<bool> used(fields->size(), false);
        QList<QVariant> given(fields->size());
        for (auto it = values.begin(); it != values.end(); ++it) {
            const int i = indexOf(it.key());
            if (i < 0)
                throw Error(QStringLiteral("LA TABLA %1 NO TIENE EL CAMPO %2").arg(fileName(path), it.key().toUpper()));
            // Fields without a value in the map are written as their blank or null. Two keys that
            // name the same field, one long and one stored, are both accepted, and the later one
            // in the map's order wins.
            used[i] = true;
            given[i] = it.value();
        }
        // The flags must start at zero: the blanks the record was filled with are 0x20, so bit 5
        // of each byte would mark a field as null.
        if (nullFlagsOffset >= 0) {
            for (const Field &f : *fields)
                if (f.type == '0') std::memset(rec.data() + f.offset, 0, f.length);
        }
        // Memos are written last, once every other value is known to fit.
        QList<std::pair<const Field *, QString>> memos;
        for (int i = 0; i < fields->size(); ++i) {
            const Field &f = (*fields)[i];
            if (f.type == '0') continue;
            const QVariant v = given[i];
            char *p = rec.data() + f.offset;
            const bool empty = isEmptyValue(v);
            if (f.type == 'C' || f.type == 'M') {
                // Empty text is still a value for these two types, unlike in the types below, so a
                // nullable character field given "" is stored as blanks with its null flag clear.
                if (!used[i] || !v.isValid() || v.isNull()) {
                    setNull(rec, f, p);
                } else if (f.type == 'C') {
                    // Converted before measuring, since the field's length counts bytes of the
                    // code page.
                    const QByteArray full = toCp1252(v.toString());
                    if (dryRun && full.size() > f.length) throw badValue(f);
                    const QByteArray b = full.left(f.length);
                    std::memcpy(p, b.constData(), b.size());
                } else {
                    memos.append({&f, v.toString()});
                }
                continue;
            }
            // Runs before the choice by type, so a raw-bytes field that gets no value is blanked,
            // and the refusal at the end of the switch concerns a field given one.
            if (empty) {
                setNull(rec, f, p);
                continue;
            }
            switch (f.type) {
            case 'N':
            case 'F': {
                const QByteArray t = numberText(v, f);
                std::memcpy(p, t.constData(), f.length);
                break;
            }
            case 'D': {
                const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
                if (!d.isValid()) throw badValue(f);
                std::memcpy(p, date8(d).constData(), 8);
                break;
            }
            case 'T': {
                // A plain date is stored as the start of its day.
                const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                if (!dt.isValid()) throw badValue(f);
                qToLittleEndian<qint32>(qint32(dt.date().toJulianDay()), p);
                qToLittleEndian<qint32>(dt.time().msecsSinceStartOfDay(), p + 4);
                break;
            }
            case 'L': p[0] = v.toBool() ? 'T' : 'F'; break;
            case 'I': {
                // Other types, such as a date or a bool, are refused rather than left to a
                // conversion that might produce some number.
                if (!isIntegral(v) && v.typeId() != QMetaType::QString && v.typeId() != QMetaType::Double)
                    throw badValue(f);
                bool ok = false;
                const qlonglong n = v.toLongLong(&ok);
                // The range is tested in 64 bits; narrowing first would turn 4294967297 into 1
                // without an error.
                if (!ok || n < INT32_MIN || n > INT32_MAX) throw badValue(f);
                qToLittleEndian<qint32>(qint32(n), p);
                break;
            }
            case 'Y': qToLittleEndian<qint64>(toCurrencyRaw(v, f), p); break;
            default:
                throw Error(QStringLiteral("EL CAMPO %1 ES DE UN TIPO QUE NO SE PUEDE ESCRIBIR").arg(f.name.toUpper()));
            }
        }
        for (const auto &[f, text] : memos) {
            if (dryRun) break;
            char *p = rec.data() + f->offset;
            // Empty text takes no block in the memo file. The record keeps the blank block number,
            // and the null flag is set if the field is nullable.
            if (text.isEmpty()) {
                setNull(rec, *f, p);
                continue;
            }
            // The memo goes to disk before the record that names it. A failure after this leaves
            // text that no record points to, not a record pointing at missing text.
            const qint64 block = writeMemo(text);
            if (f->length == 4) qToLittleEndian<qint32>(qint32(block), p);
            else std::memcpy(p, QByteArray::number(block).rightJustified(f->length, ' ').constData(), f->length);
        }
        return rec;
    }

    // The blank of a field, with its null flag set when the field is nullable.
    void setNull(QByteArray &rec, const Field &f, char *p) const
    {
        // Binary fields are blanked with zeros because four blanks would read as the integer
        // 538976288. An integer that is not nullable therefore reads back as 0, while a blank date
        // reads back as null.
        switch (f.type) {
        case 'T':
        case 'I':
        case 'Y': std::memset(p, 0, f.length); break;
        case 'M': std::memset(p, f.length == 4 ? 0 : ' ', f.length); break;
        default: std::memset(p, ' ', f.length); break;
        }
        if (f.nullBit >= 0 && nullFlagsOffset >= 0)
            rec[nullFlagsOffset + f.nullBit / 8] = char(rec[nullFlagsOffset + f.nullBit / 8] | (1 << (f.nullBit % 8)));
    }

    int indexOf(const QString &name) const { return indexOfField(*fields, name); }
};

// ---------------------------------------------------------------------------

namespace {

// Long column names of a table that belongs to a database container: the
// container's Field objects under the table's Table object, in field order.
QStringList containerNames(const Table &dbc, const QString &tableName)
{
    const QList<Record> rows = dbc.records();
    // Two passes: the first finds the table's id, the second collects the fields that name it as
    // parent. Should several rows match the table's name, the last one counts.
    int tableId = -1;
    for (const Record &r : rows) {
        if (r.text(QStringLiteral("OBJECTTYPE")).trimmed().compare(QStringLiteral("Table"), Qt::CaseInsensitive) == 0
            && r.text(QStringLiteral("OBJECTNAME")).trimmed().compare(tableName, Qt::CaseInsensitive) == 0) {
            tableId = int(r.integer(QStringLiteral("OBJECTID")));
        }
    }
    QStringList names;
    // An empty list doesn't match the field count of the table, so open keeps the stored names.
    if (tableId < 0) return names;
    for (const Record &r : rows) {
        if (r.integer(QStringLiteral("PARENTID")) == tableId
            && r.text(QStringLiteral("OBJECTTYPE")).trimmed().compare(QStringLiteral("Field"), Qt::CaseInsensitive)
                   == 0)
            names << r.text(QStringLiteral("OBJECTNAME")).trimmed();
    }
    return names;
}

// The container a table's link names: a .dbc file other than the table itself,
// where the relative link leads or beside the table; empty when there is none.
QString resolveBacklink(const QString &tablePath, const QString &link)
{
    if (link.isEmpty()) return {};
    QString rel = link;
    // Links are stored with backslashes, as create writes them; Qt's path functions expect forward
    // slashes.
    rel.replace(u'\\', u'/');
    if (QFileInfo(rel).suffix().compare(QStringLiteral("dbc"), Qt::CaseInsensitive) != 0) return {};
    const QDir dir = QFileInfo(tablePath).absoluteDir();
    // The link is relative to the table's folder, not to the program's working directory.
    QString found = QDir::cleanPath(dir.filePath(rel));
    if (!QFileInfo::exists(found)) {
        // When the link leads nowhere, the file name alone is looked for beside the table in
        // whatever letter case, which finds the container of tables copied together into another
        // folder.
        found.clear();
        const QString name = QFileInfo(rel).fileName();
        for (const QString &n : dir.entryList(QDir::Files))
            if (n.compare(name, Qt::CaseInsensitive) == 0) found = dir.filePath(n);
    }
    // Canonical paths are compared so that a symbolic link or a ".." can't disguise a link back to
    // the table itself.
    if (found.isEmpty() || QFileInfo(found).canonicalFilePath() == QFileInfo(tablePath).canonicalFilePath()) return {};
    return found;
}

// The byte length a field of this type must have for its value to be read
// from it. Text, numbers, memo block numbers written as digits (any length but
// the binary 4) and the types kept as raw bytes need at least one byte.
bool lengthFitsType(const Field &f)
{
    // decode reads a fixed number of bytes for these types whatever the header claims. A shorter
    // field would make it read into the next one or past the record.
    switch (f.type) {
    case 'D':
    case 'T':
    case 'Y': return f.length == 8;
    case 'L': return f.length == 1;
    case 'I': return f.length == 4;
    default: return f.length >= 1;
    }
}

}  // namespace

Table Table::open(const QString &path, Mode mode) { return open(path, mode, true); }

// A table's container link is followed once, from the table: the container is
// opened without following a link of its own, so links that name the table
// itself or each other cannot recurse.
Table Table::open(const QString &path, Mode mode, bool followLink)
{
    Table t;
    t.s_ = std::make_shared<State>();
    State &s = *t.s_;
    s.path = path;
    s.mode = mode;
    QFile f(path);
    if (!f.open(mode == Mode::ReadOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite))
        throw Error(QStringLiteral("NO SE PUDO ABRIR LA TABLA %1").arg(path));
    // A shared lock while the header is read, so that a writer is not halfway through changing it.
    // Other readers on Unix are not held up.
    std::optional<FileLock> lock(std::in_place, f, false);
    char h[kHeaderSize];
    const auto notATable = [&] {
        return Error(QStringLiteral("EL ARCHIVO %1 NO ES UNA TABLA VALIDA").arg(fileName(path)));
    };
    if (f.read(h, kHeaderSize) != kHeaderSize) throw notATable();
    s.version = static_cast<unsigned char>(h[0]);
    if (!knownVersion(s.version)) throw notATable();
    s.headerLength = qFromLittleEndian<quint16>(h + 8);
    s.recordLength = qFromLittleEndian<quint16>(h + 10);
    s.isContainer = (static_cast<unsigned char>(h[28]) & 0x04) != 0;
    // A header needs at least its fixed part and the terminator, hence the 33 bytes. A record
    // needs its deletion mark, and countIn divides by its length.
    if (s.headerLength < kHeaderSize + 1 || s.recordLength < 1 || f.size() < s.headerLength) throw notATable();
    QByteArray header(s.headerLength, '\0');
    readExactly(f, 0, header.data(), s.headerLength);

    // Byte 0 of a record is the deletion mark, so the first field starts at 1.
    int offset = 1;
    int nullBit = 0;
    int nullFlagsLength = 0;
    int pos = kHeaderSize;
    for (; pos + kDescriptorSize <= s.headerLength && header[pos] != kTerminator; pos += kDescriptorSize) {
        const char *d = header.constData() + pos;
        Field fd;
        const QByteArray raw(d, 11);
        // The name ends at its first zero byte, or takes the whole eleven bytes when there is
        // none.
        fd.storedName = QString::fromLatin1(raw.left(raw.indexOf('\0') >= 0 ? raw.indexOf('\0') : 11)).trimmed();
        fd.name = fd.storedName;
        fd.type = d[11];
        fd.length = static_cast<unsigned char>(d[16]);
        fd.decimals = static_cast<unsigned char>(d[17]);
        fd.offset = offset;
        // Offsets are added up from the lengths rather than taken from the descriptor: a field of
        // 10 and one of 8 start at 1 and 11, and the next at 19.
        offset += fd.length;
        if (!lengthFitsType(fd)) throw notATable();
        const auto flags = static_cast<unsigned char>(d[18]);
        if (s.fox() && fd.type == '0') {
            s.nullFlagsOffset = fd.offset;
            nullFlagsLength = fd.length;
        } else if (s.fox() && (flags & 0x02)) {
            fd.nullable = true;
            // Null bits are numbered in field order over the nullable fields alone, so the third
            // nullable field has bit 2 wherever it stands in the record.
            fd.nullBit = nullBit++;
        }
        s.fields->append(fd);
    }
    // The terminator must lie inside the header, and the fields inside the record. decode and
    // encode index the record without further checks because of this.
    if (pos >= s.headerLength || offset > s.recordLength) throw notATable();
    // Every null flag lies inside the _NullFlags field.
    if (s.nullFlagsOffset >= 0 && (nullBit + 7) / 8 > nullFlagsLength) throw notATable();

    bool hasMemo = false;
    for (const Field &fd : *s.fields) hasMemo = hasMemo || fd.type == 'M';
    if (hasMemo) {
        const bool container = QFileInfo(path).suffix().compare(QStringLiteral("dbc"), Qt::CaseInsensitive) == 0;
        // The search may come back empty. The table still opens, and its other fields can be used.
        s.memoPath = siblingFile(path, s.version == 0x83 ? QStringLiteral("dbt")
                                       : container       ? QStringLiteral("dct")
                                                         : QStringLiteral("fpt"));
    }
    if (s.fox()) {
        const int linkAt = pos + 1;
        const QByteArray link = header.mid(linkAt, std::min(kBacklinkSize, s.headerLength - linkAt));
        const int end = link.indexOf('\0');
        s.containerPath = resolveBacklink(path, fromCp1252(end >= 0 ? link.left(end) : link).trimmed());
    }
    // Released before the file closes, and both before the container is opened, so this table is
    // not locked while another file's lock is waited for.
    lock.reset();
    f.close();

    if (followLink && !s.containerPath.isEmpty()) {
        QStringList names;
        try {
            const Table dbc = open(s.containerPath, Mode::ReadOnly, false);
            // Names are taken from a file whose header marks it as a container; a ".dbc" suffix
            // alone is not enough.
            if (dbc.s_->isContainer) names = containerNames(dbc, QFileInfo(path).completeBaseName());
        } catch (const Error &) {
            // a missing or damaged container leaves the stored names
        }
        QList<Field *> visible;
        for (Field &fd : *s.fields)
            if (fd.type != '0') visible << &fd;
        // Names and fields are paired by position, so they are used when the counts agree. With a
        // field more or less on one side, a name could land on the wrong column.
        if (names.size() == visible.size())
            for (int i = 0; i < names.size(); ++i) visible[i]->name = names[i];
    }
    return t;
}

namespace {

// Header names of at most 10 characters, unique within the table.
QStringList storedNames(const QList<FieldSpec> &specs)
{
    QStringList out;
    for (const FieldSpec &fs : specs) {
        QString n = fs.name.trimmed().toUpper().left(10);
        // A clash is settled by a number that replaces the end of the name: "DESCRIPCION_A" and
        // "DESCRIPCION_B" become "DESCRIPCIO" and "DESCRIPCI1".
        for (int k = 1; out.contains(n); ++k) {
            const QString tail = QString::number(k);
            n = fs.name.trimmed().toUpper().left(10 - tail.size()) + tail;
        }
        out << n;
    }
    return out;
}

// Changes the specification as well as testing it: types of fixed width get their length and
// decimals set here, whatever the caller gave, and create writes them as they stand.
void checkSpec(FieldSpec &fs, bool fox)
{
    const auto bad = [&] { return Error(QStringLiteral("DEFINICION INVALIDA DEL CAMPO %1").arg(fs.name.toUpper())); };
    if (fs.name.trimmed().isEmpty()) throw bad();
    switch (fs.type) {
    case Type::Character:
        if (fs.length < 1 || fs.length > 254) throw bad();
        fs.decimals = 0;
        break;
    case Type::Numeric:
    case Type::Float:
        // Decimals must leave room for one digit and the point, so a field of length 8 can have at
        // most 6.
        if (fs.length < 1 || fs.length > 20 || fs.decimals < 0 || (fs.decimals > 0 && fs.decimals > fs.length - 2))
            throw bad();
        break;
    case Type::Date:
        fs.length = 8;
        fs.decimals = 0;
        break;
    case Type::Logical:
        fs.length = 1;
        fs.decimals = 0;
        break;
    case Type::DateTime:
    case Type::Integer:
    case Type::Currency:
    case Type::Memo:
        if (!fox) throw bad();  // dBase III knows C, N, F, D and L only
        fs.length = fs.type == Type::Integer || fs.type == Type::Memo ? 4 : 8;
        fs.decimals = fs.type == Type::Currency ? 4 : 0;
        break;
    }
    // Null flags are a field of FoxPro tables; the other flavour has nowhere to keep them.
    if (fs.nullable && !fox) throw bad();
}

}  // namespace

// The arguments are tested before anything is written. Then come the table, its memo file and its
// entries in the container, in that order. The result is a fresh open of the file, so the caller
// gets the layout as read from disk.
Table Table::create(const QString &path, const QList<FieldSpec> &specsIn, Flavor flavor, const QString &container)
{
    const bool fox = flavor == Flavor::VisualFoxPro;
    if (specsIn.isEmpty()) throw Error(QStringLiteral("UNA TABLA NECESITA AL MENOS UN CAMPO"));
    if (!container.isEmpty() && !fox)
        throw Error(QStringLiteral("SOLO LAS TABLAS FOXPRO PERTENECEN A UNA BASE DE DATOS"));
    if (QFileInfo::exists(path)) throw Error(QStringLiteral("LA TABLA %1 YA EXISTE").arg(fileName(path)));
    QList<FieldSpec> specs = specsIn;
    bool memo = false;
    int nullables = 0;
    for (FieldSpec &fs : specs) {
        checkSpec(fs, fox);
        memo = memo || fs.type == Type::Memo;
        nullables += fs.nullable ? 1 : 0;
    }
    const QStringList names = storedNames(specs);
    const bool isContainer = QFileInfo(path).suffix().compare(QStringLiteral("dbc"), Qt::CaseInsensitive) == 0;

    QByteArray descriptors;
    int offset = 1;
    const auto addDescriptor = [&](const QString &name, char type, int length, int decimals, unsigned char flags) {
        QByteArray d(kDescriptorSize, '\0');
        // Ten characters at most leave the eleventh byte zero, which ends the name for readers.
        const QByteArray n = name.toLatin1().left(10);
        std::memcpy(d.data(), n.constData(), n.size());
        d[11] = type;
        if (fox) qToLittleEndian<quint32>(quint32(offset), d.data() + 12);
        d[16] = char(length);
        d[17] = char(decimals);
        d[18] = char(flags);
        descriptors += d;
        offset += length;
    };
    for (int i = 0; i < specs.size(); ++i) {
        const FieldSpec &fs = specs[i];
        addDescriptor(names[i], char(fs.type), fs.length, fs.decimals, fs.nullable ? 0x02 : 0x00);
    }
    // The flags go in as the last field, at one bit per nullable column: nine columns take two
    // bytes. The field is not registered in the container, which is why open leaves it out when it
    // compares counts.
    if (nullables > 0) addDescriptor(QStringLiteral("_NullFlags"), '0', (nullables + 7) / 8, 0, 0x05);

    // A FoxPro table of three columns, one of them nullable, has four descriptors: 32 + 4 * 32 + 1
    // + 263 = 424 bytes.
    const int headerLength = kHeaderSize + descriptors.size() + 1 + (fox ? kBacklinkSize : 0);
    QByteArray header(kHeaderSize, '\0');
    header[0] = char(fox ? 0x30 : 0x03);
    QByteArray stamp(3, '\0');
    stampDate(stamp);
    header.replace(1, 3, stamp);
    qToLittleEndian<quint16>(quint16(headerLength), header.data() + 8);
    // After the last descriptor the running offset equals the record length, deletion mark
    // included.
    qToLittleEndian<quint16>(quint16(offset), header.data() + 10);
    header[28] = char((memo ? 0x02 : 0x00) | (isContainer ? 0x04 : 0x00));
    header[29] = char(kCodePage1252);
    QByteArray file = header + descriptors + QByteArray(1, kTerminator);
    if (fox) {
        QByteArray link(kBacklinkSize, '\0');
        if (!container.isEmpty()) {
            // A relative path keeps the link good when table and container are moved together.
            QString rel = QFileInfo(path).absoluteDir().relativeFilePath(QFileInfo(container).absoluteFilePath());
            rel.replace(u'/', u'\\');
            // Cut one byte short of the area so that at least one zero is left to end the path.
            const QByteArray b = toCp1252(rel).left(kBacklinkSize - 1);
            std::memcpy(link.data(), b.constData(), b.size());
        }
        file += link;
    }
    // The header's count is still zero, so this end mark stands where the first record will go;
    // append writes over it and puts a new one behind.
    file += QByteArray(1, kEof);

    QFile f(path);
    // NewOnly makes opening fail if another program created the file after the test above, instead
    // of overwriting it.
    if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly) || f.write(file) != file.size())
        throw Error(QStringLiteral("NO SE PUDO CREAR LA TABLA %1").arg(path));
    f.close();
    if (memo) {
        const QFileInfo fi(path);
        QFile m(fi.absoluteDir().filePath(fi.completeBaseName() + u'.' + memoSuffixFor(path)));
        QByteArray mh(kMemoHeaderSize, '\0');
        // The next free block comes first and the block size at byte 6, where writeMemo reads
        // them. A memo file left over from an earlier table of that name is emptied.
        qToBigEndian<quint32>(quint32(kMemoHeaderSize / kMemoBlockSize), mh.data());
        qToBigEndian<quint16>(quint16(kMemoBlockSize), mh.data() + 6);
        if (!m.open(QIODevice::WriteOnly | QIODevice::Truncate) || m.write(mh) != mh.size())
            throw Error(QStringLiteral("NO SE PUDO CREAR LA TABLA %1").arg(path));
    }

    if (!container.isEmpty()) {
        // Register the table and its long column names in the container.
        Table dbc = Table::open(container, Mode::ReadWrite);
        int next = 0;
        // Deleted rows are counted too, so the id of a removed object is not given out again.
        for (const Record &r : dbc.records(true))
            next = std::max<int>(next, int(r.integer(QStringLiteral("OBJECTID"))));
        const int tableId = ++next;
        dbc.append({{QStringLiteral("OBJECTID"), tableId},
                    {QStringLiteral("PARENTID"), 1},
                    {QStringLiteral("OBJECTTYPE"), QStringLiteral("Table")},
                    {QStringLiteral("OBJECTNAME"), QFileInfo(path).completeBaseName().toLower()}});
        // One row per column in the order of the fields; containerNames relies on that order to
        // pair names with fields.
        for (const FieldSpec &fs : specs)
            dbc.append({{QStringLiteral("OBJECTID"), ++next},
                        {QStringLiteral("PARENTID"), tableId},
                        {QStringLiteral("OBJECTTYPE"), QStringLiteral("Field")},
                        {QStringLiteral("OBJECTNAME"), fs.name.trimmed().toLower()}});
    }
    return open(path, Mode::ReadWrite);
}

// The container is itself a table made by create, which sets the container bit and names the memo
// file from the suffix. The path must therefore end in ".dbc", or open will not take names from
// it.
void Table::createContainer(const QString &path)
{
    Table dbc = create(path, {{QStringLiteral("OBJECTID"), Type::Integer},
                              {QStringLiteral("PARENTID"), Type::Integer},
                              {QStringLiteral("OBJECTTYPE"), Type::Character, 10},
                              {QStringLiteral("OBJECTNAME"), Type::Character, 128},
                              {QStringLiteral("PROPERTY"), Type::Memo},
                              {QStringLiteral("CODE"), Type::Memo},
                              {QStringLiteral("RIINFO"), Type::Character, 6},
                              {QStringLiteral("USER"), Type::Memo}});
    const QStringList objects = {QStringLiteral("Database"), QStringLiteral("TransactionLog"),
                                 QStringLiteral("StoredProceduresSource"), QStringLiteral("StoredProceduresObject"),
                                 QStringLiteral("StoredProceduresDependencies")};
    // The five rows get ids 1 to 5 with parent 1, the database itself. Tables registered later
    // hang under that same parent, and their ids start at 6.
    for (int i = 0; i < objects.size(); ++i)
        dbc.append({{QStringLiteral("OBJECTID"), i + 1},
                    {QStringLiteral("PARENTID"), 1},
                    {QStringLiteral("OBJECTTYPE"), QStringLiteral("Database")},
                    {QStringLiteral("OBJECTNAME"), objects[i]}});
}

QString Table::path() const { return s_->path; }
bool Table::isReadOnly() const { return s_->mode == Mode::ReadOnly; }
const QList<Field> &Table::fields() const { return *s_->fields; }
int Table::fieldIndex(const QString &name) const { return s_->indexOf(name); }

// Counts deleted records as well, since they keep their place in the file; valid indexes run from
// 0 to one less than this.
int Table::recordCount() const
{
    QFile f;
    s_->openFile(f, QIODevice::ReadOnly);
    std::optional<FileLock> lock;
    s_->lockFor(lock, f, false);
    return s_->countIn(f);
}

// Returns a deleted record too, so that it can be examined before a recall. Indexes start at 0,
// but the message counts from 1.
Record Table::record(int index) const
{
    QFile f;
    s_->openFile(f, QIODevice::ReadOnly);
    std::optional<FileLock> lock;
    s_->lockFor(lock, f, false);
    if (index < 0 || index >= s_->countIn(f))
        throw Error(QStringLiteral("LA TABLA %1 NO TIENE EL REGISTRO %2").arg(fileName(s_->path)).arg(index + 1));
    return s_->readRange(f, index, 1, true).value(0);
}

QList<Record> Table::records(bool withDeleted) const
{
    QFile f;
    s_->openFile(f, QIODevice::ReadOnly);
    std::optional<FileLock> lock;
    s_->lockFor(lock, f, false);
    return s_->readRange(f, 0, s_->countIn(f), withDeleted);
}

// Matching runs after records has returned and released its lock, so `match` may itself use this
// table. What it sees is a copy that others may have changed since.
QList<Record> Table::select(const std::function<bool(const Record &)> &match) const
{
    QList<Record> out;
    for (const Record &r : records())
        if (match(r)) out.append(r);
    return out;
}

namespace {
bool sameValue(const QVariant &stored, const QVariant &wanted, char type)
{
    // Null matches null and nothing else: a search for 0 or "" doesn't find a null field.
    if (!stored.isValid() || !wanted.isValid() || wanted.isNull())
        return !stored.isValid() && (!wanted.isValid() || wanted.isNull());
    // Trailing blanks are padding in fixed-length text and don't count; letter case does.
    const auto rtrim = [](QString s) {
        while (!s.isEmpty() && s.back() == u' ') s.chop(1);
        return s;
    };
    switch (type) {
    case 'C':
    case 'M': return rtrim(stored.toString()) == rtrim(wanted.toString());
    case 'D':
        return stored.toDate()
               == (wanted.typeId() == QMetaType::QDateTime ? wanted.toDateTime().date() : wanted.toDate());
    case 'T': return stored.toDateTime() == wanted.toDateTime();
    case 'L': return stored.toBool() == wanted.toBool();
    case 'Y': {
        Field f;
        // A value that can't be an amount matches no record instead of ending the search with an
        // error. The empty field serves just to build that discarded error.
        try {
            return stored.value<Currency>().raw == toCurrencyRaw(wanted, f);
        } catch (const Error &) {
            return false;
        }
    }
    default: {
        bool ok1 = false, ok2 = false;
        const double a = stored.toDouble(&ok1);
        const double b = wanted.typeId() == qMetaTypeId<Currency>() ? double(wanted.value<Currency>().raw) / 10000.0
                                                                    : wanted.toDouble(&ok2);
        if (wanted.typeId() == qMetaTypeId<Currency>()) ok2 = true;
        // Decimal text and computed doubles seldom agree to the last bit, so a small difference
        // passes: 1e-9 up to a value of 1, then growing in proportion, 0.005 at five million.
        return ok1 && ok2 && std::fabs(a - b) < 1e-9 * std::max(1.0, std::fabs(a));
    }
    }
}
}  // namespace

// The field is looked up before the file is read, so an unknown name is an error even for an empty
// table.
QList<Record> Table::find(const QString &field, const QVariant &value) const
{
    const int i = fieldIndex(field);
    if (i < 0) throw Error(QStringLiteral("LA TABLA %1 NO TIENE EL CAMPO %2").arg(fileName(s_->path), field.toUpper()));
    const char type = fields()[i].type;
    return select([&](const Record &r) { return sameValue(r.values_[i], value, type); });
}

std::optional<Record> Table::findFirst(const QString &field, const QVariant &value) const
{
    const QList<Record> found = find(field, value);
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

int Table::append(const QVariantMap &values)
{
    s_->requireWritable();
    QFile f;
    s_->openFile(f, QIODevice::ReadWrite);
    std::optional<FileLock> lock;
    s_->lockFor(lock, f, true);
    // Encoded first, so a value that is refused leaves the table file untouched.
    QByteArray rec = s_->encode(values);
    // Read under the exclusive lock, so two workstations can't append to the same position.
    const int index = s_->countIn(f);
    // Overwrites the old end mark with the record and writes a new mark after it.
    writeAt(f, s_->headerLength + qint64(index) * s_->recordLength, rec + QByteArray(1, kEof));
    QByteArray h(8, '\0');
    readExactly(f, 0, h.data(), 8);
    QByteArray stamp = h.mid(1, 3);
    stampDate(stamp);
    h.replace(1, 3, stamp);
    // The count goes up after the record is written. If the record's write fails, the header still
    // gives the old count, readers don't see the partial record, and the next append writes over
    // it.
    qToLittleEndian<quint32>(quint32(index + 1), h.data() + 4);
    writeAt(f, 0, h);
    // Empties the file's buffer while the lock is still held; otherwise the header could reach the
    // disk after another workstation had taken its turn.
    if (!f.flush()) throw ioError(s_->path);
    return index;
}

namespace {
// Touches bytes 1 to 3 and leaves the record count that follows them as it is.
void touchHeader(QFile &f)
{
    QByteArray stamp(3, '\0');
    stampDate(stamp);
    writeAt(f, 1, stamp);
}
}  // namespace

// Changes one byte, the record's mark. Nothing moves, so the indexes of the other records stay
// valid and recall can undo it by writing a blank there.
void Table::markDeleted(int index)
{
    s_->requireWritable();
    QFile f;
    s_->openFile(f, QIODevice::ReadWrite);
    std::optional<FileLock> lock;
    s_->lockFor(lock, f, true);
    if (index < 0 || index >= s_->countIn(f))
        throw Error(QStringLiteral("LA TABLA %1 NO TIENE EL REGISTRO %2").arg(fileName(s_->path)).arg(index + 1));
    writeAt(f, s_->headerLength + qint64(index) * s_->recordLength, QByteArray(1, '*'));
    touchHeader(f);
}

void Table::recall(int index)
{
    s_->requireWritable();
    QFile f;
    s_->openFile(f, QIODevice::ReadWrite);
    std::optional<FileLock> lock;
    s_->lockFor(lock, f, true);
    if (index < 0 || index >= s_->countIn(f))
        throw Error(QStringLiteral("LA TABLA %1 NO TIENE EL REGISTRO %2").arg(fileName(s_->path)).arg(index + 1));
    writeAt(f, s_->headerLength + qint64(index) * s_->recordLength, QByteArray(1, ' '));
    touchHeader(f);
}

// Runs the encoding without touching a file and throws away the result. It doesn't test whether
// the table is writable, locked, or missing its memo file, so append can still fail afterwards.
void Table::check(const QVariantMap &values) const { s_->encode(values, true); }

// Lets several operations run under one exclusive lock. Holds can be nested: the first takes the
// lock and later ones are just counted. If the lock can't be had, the count is unchanged and later
// calls lock for themselves.
Table::Hold Table::hold()
{
    s_->requireWritable();
    if (s_->holds == 0) {
        auto file = std::make_unique<QFile>();
        s_->openFile(*file, QIODevice::ReadWrite);
        s_->heldLock = std::make_unique<FileLock>(*file, true);
        // Moving the pointer leaves the QFile where it is, so the descriptor the lock borrowed
        // stays good.
        s_->heldFile = std::move(file);
    }
    ++s_->holds;
    return Hold(s_);
}

Table::Hold::Hold(std::shared_ptr<State> s) : s_(std::move(s)) {}
// The moved-from hold is left without a state, so its destructor does nothing and the count stays
// right.
Table::Hold::Hold(Hold &&other) noexcept : s_(std::move(other.s_)) {}
Table::Hold::~Hold()
{
    // Returns while other holds remain; the last one releases the lock, then closes the file it
    // belongs to.
    if (!s_ || --s_->holds > 0) return;
    s_->heldLock.reset();
    s_->heldFile.reset();
}

// Reading, matching and marking happen under one exclusive lock, so no other workstation changes a
// record between the test and the mark. `match` runs inside it and must not read this table again
// unless a Hold is in force: on Unix it would wait for this very lock and fail.
int Table::deleteWhere(const std::function<bool(const Record &)> &match)
{
    s_->requireWritable();
    QFile f;
    s_->openFile(f, QIODevice::ReadWrite);
    std::optional<FileLock> lock;
    s_->lockFor(lock, f, true);
    int marked = 0;
    for (const Record &r : s_->readRange(f, 0, s_->countIn(f), false)) {
        if (!match(r)) continue;
        writeAt(f, s_->headerLength + qint64(r.index()) * s_->recordLength, QByteArray(1, '*'));
        ++marked;
    }
    // When nothing matched, the file is left exactly as it was, date included.
    if (marked > 0) touchHeader(f);
    return marked;
}

// ---------------------------------------------------------------------------

namespace {
// No number or date is hundreds of characters long: a longer text (a memo of
// megabytes) is read as one only when blanks around it make up the rest, so
// asking a record's memo for a number or a date never converts it whole.
constexpr qsizetype kLongestConvertedText = 256;

// The value a number or date accessor converts: `v` itself, or for a long
// text its trimmed form, or an empty text when even that is too long.
QVariant convertible(const QVariant &v)
{
    if (v.typeId() != QMetaType::QString) return v;
    // Looks at the text inside the variant without copying it; the trimming below also works on a
    // view, so a long memo is not duplicated.
    const QString &s = *static_cast<const QString *>(v.constData());
    if (s.size() <= kLongestConvertedText) return v;
    const QStringView t = QStringView(s).trimmed();
    return t.size() <= kLongestConvertedText ? QVariant(t.toString()) : QVariant(QString());
}
}  // namespace

int Record::column(const QString &field) const
{
    const int i = indexOfField(*fields_, field);
    if (i >= 0) return i;
    throw Error(QStringLiteral("LA TABLA NO TIENE EL CAMPO %1").arg(field.toUpper()));
}

QVariant Record::value(const QString &field) const { return values_.value(column(field)); }
QString Record::text(const QString &field) const
{
    const QVariant v = value(field);
    // Amounts appear with their full four places: raw 125000 is "12.5000".
    if (v.typeId() == qMetaTypeId<Currency>()) return currencyText(v.value<Currency>().raw, 4);
    return v.isValid() ? v.toString() : QString();
}
// A null or unreadable value gives 0, so callers who must tell it from a real zero have to ask
// value.
double Record::number(const QString &field) const
{
    const QVariant v = convertible(value(field));
    if (v.typeId() == qMetaTypeId<Currency>()) return double(v.value<Currency>().raw) / 10000.0;
    return v.toDouble();
}
qlonglong Record::integer(const QString &field) const
{
    const QVariant v = convertible(value(field));
    // A double is rounded to the nearest whole number, while an amount on the next line is cut
    // towards zero: 1.9999 gives 2 as a double and 1 as a Currency.
    if (v.typeId() == QMetaType::Double) return qlonglong(std::llround(v.toDouble()));
    if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>().raw / 10000;
    return v.toLongLong();
}
QDate Record::date(const QString &field) const
{
    const QVariant v = convertible(value(field));
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
QDateTime Record::dateTime(const QString &field) const
{
    const QVariant v = convertible(value(field));
    return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
}
// Null gives false. Text follows Qt's conversion, where an empty text, "0" and "false" are false
// and others true, so even "F" in a character field is true.
bool Record::logical(const QString &field) const
{
    // A long text is neither "0" nor "false".
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QString && v.toString().size() > kLongestConvertedText) return true;
    return v.toBool();
}
Currency Record::currency(const QString &field) const
{
    const QVariant v = convertible(value(field));
    if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>();
    if (!v.isValid()) return {};
    // A stored amount is returned exactly above; other numbers are rounded to ten-thousandths, so
    // 12.34 becomes raw 123400.
    return Currency{std::llround(v.toDouble() * 10000.0)};
}
// Keys are the long names where they are known, which encode accepts again. The null flags are
// left out, since encode sets them itself.
QVariantMap Record::toMap() const
{
    QVariantMap m;
    for (int i = 0; i < fields_->size(); ++i)
        if ((*fields_)[i].type != '0') m.insert((*fields_)[i].name, values_[i]);
    return m;
}

QString findTable(const QString &folder, const QString &name)
{
    if (folder.trimmed().isEmpty() || name.trimmed().isEmpty()) return {};
    const QDir dir(folder);
    if (!dir.exists()) return {};
    QString wanted = name.trimmed();
    // A name without a suffix is taken as a .dbf, so "clientes" finds "CLIENTES.DBF". An empty
    // result means that the folder or the file was not found.
    if (QFileInfo(wanted).suffix().isEmpty()) wanted += QStringLiteral(".dbf");
    for (const QString &n : dir.entryList(QDir::Files))
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(n);
    return {};
}

}  // namespace tv::dbf
