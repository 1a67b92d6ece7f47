/*
 * Turns table files into one buffer and back, so that a whole table set can be passed around as a
 * single input. Packing writes two 16-bit lengths followed by the table, memo and container bytes;
 * reading cuts the buffer at those lengths, writes the parts to disk under fixed names and runs
 * the table reader over them. The seeds are real tables created under the same fixed names and
 * then packed. Failures of the file handling itself abort the process, which keeps them apart from
 * the dbf::Error a damaged set gives.
 */
#include "tests/platform/dbf/fuzz/tableset.h"

#include "platform/dbf/table.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace tv::dbf::fuzz {

namespace {

void writePart(const QString &path, const QByteArray &bytes)
{
    // The fuzz target unpacks every input into one folder, so a part left by an earlier input must
    // go even when this set has none. Otherwise a table could be read with another set's memo or
    // container.
    QFile::remove(path);
    if (bytes.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

QByteArray readPart(const QString &path)
{
    // An empty path means the set lacks this part, while a path that is given must open.
    if (path.isEmpty()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

}  // namespace

void ReadTableSet(const QByteArray &packed, const QString &folder)
{
    // Without both lengths there is nothing to unpack, and the folder is left untouched.
    if (packed.size() < 4) return;
    const auto *p = reinterpret_cast<const uchar *>(packed.constData());
    qsizetype at = 4;
    // Cutting the length to the bytes left keeps any input usable: in a buffer of 10 bytes, a
    // stated length of 65535 gives a table of 6 bytes and leaves the memo and container empty.
    const qsizetype tableSize = std::min<qsizetype>(qFromLittleEndian<quint16>(p), packed.size() - at);
    const QByteArray table = packed.mid(at, tableSize);
    at += tableSize;
    // The offset advanced by the cut size, not the stated one, so it cannot pass the end and this
    // remainder is never negative.
    const qsizetype memoSize = std::min<qsizetype>(qFromLittleEndian<quint16>(p + 2), packed.size() - at);
    const QByteArray memo = packed.mid(at, memoSize);
    at += memoSize;
    const QDir dir(folder);
    writePart(dir.filePath(QStringLiteral("t.dbf")), table);
    writePart(dir.filePath(QStringLiteral("t.fpt")), memo);
    writePart(dir.filePath(QStringLiteral("c.dbc")), packed.mid(at));

    const Table t = Table::open(dir.filePath(QStringLiteral("t.dbf")));
    // The values are discarded; the calls matter because they make the reader decode. Every
    // accessor runs on each field whatever its type, so mismatched conversions, such as a date
    // read as a number, are exercised too.
    for (const Record &r : t.records(true)) {
        r.toMap();
        for (const Field &f : t.fields()) {
            // In Visual FoxPro tables this type marks the hidden column of null flags, which holds
            // no value to ask for.
            if (f.type == '0') continue;
            r.text(f.name);
            r.number(f.name);
            r.integer(f.name);
            r.currency(f.name);
        }
    }
    // Reads one record by index as well as through the list. The check keeps an empty table from
    // asking for index -1.
    if (t.recordCount() > 0) t.record(t.recordCount() - 1);
}

QByteArray PackTableSet(const QString &tablePath, const QString &memoPath, const QString &container)
{
    const QByteArray table = readPart(tablePath);
    const QByteArray memo = readPart(memoPath);
    // A size of 65536 would wrap to 0 in its 16-bit length and shift every later part. The
    // container needs no limit, since it takes whatever remains.
    if (table.size() > 0xFFFF || memo.size() > 0xFFFF) qFatal("a packed table set holds at most 64 KB per part");
    // A table of 300 bytes and a memo of 512 give the prefix 2C 01 00 02.
    QByteArray out(4, '\0');
    qToLittleEndian<quint16>(quint16(table.size()), out.data());
    qToLittleEndian<quint16>(quint16(memo.size()), out.data() + 2);
    return out + table + memo + readPart(container);
}

QList<QByteArray> SeedTableSets(const QString &folder)
{
    // Each set in a folder of its own, under the names a packed set unpacks to.
    const auto setFolder = [&](const char *name) {
        // The folder must exist before cd, which otherwise fails and leaves dir at the parent,
        // where the sets would overwrite each other.
        QDir dir(folder);
        dir.mkpath(QString::fromLatin1(name));
        dir.cd(QString::fromLatin1(name));
        return dir;
    };
    QList<QByteArray> out;

    // Every type, nullable fields and memos (one long enough to span blocks).
    {
        const QDir dir = setFolder("todos");
        const QString path = dir.filePath(QStringLiteral("t.dbf"));
        Table t = Table::create(path, {{QStringLiteral("CODIGO"), Type::Character, 10},
                                       {QStringLiteral("MONTO"), Type::Numeric, 12, 2},
                                       {QStringLiteral("TASA"), Type::Float, 10, 4, true},
                                       {QStringLiteral("FECHA"), Type::Date},
                                       {QStringLiteral("HORA"), Type::DateTime, 0, 0, true},
                                       {QStringLiteral("ACTIVO"), Type::Logical},
                                       {QStringLiteral("CUENTA"), Type::Integer, 0, 0, true},
                                       {QStringLiteral("SALDO"), Type::Currency},
                                       {QStringLiteral("NOTAS"), Type::Memo, 0, 0, true}});
        // The memo text is 27 characters repeated 12 times, 324 in all, so it needs several
        // 64-byte blocks. The currency is raw ten-thousandths: -12345678 stands for -1234.5678.
        t.append({{QStringLiteral("CODIGO"), QStringLiteral("A-1")},
                  {QStringLiteral("MONTO"), 10.5},
                  {QStringLiteral("TASA"), 7.25},
                  {QStringLiteral("FECHA"), QDate(2026, 1, 31)},
                  {QStringLiteral("HORA"), QDateTime(QDate(2026, 1, 31), QTime(13, 45, 10))},
                  {QStringLiteral("ACTIVO"), true},
                  {QStringLiteral("CUENTA"), -42},
                  {QStringLiteral("SALDO"), QVariant::fromValue(Currency{-12345678})},
                  {QStringLiteral("NOTAS"), QStringLiteral("PAGO ATRASADO\r\nSEÑOR NÚÑEZ ").repeated(12)}});
        // This record has a short memo and the next has none; both leave out the other nullable
        // fields.
        t.append(
            {{QStringLiteral("CODIGO"), QStringLiteral("B-2")}, {QStringLiteral("NOTAS"), QStringLiteral("corta")}});
        t.append({{QStringLiteral("CODIGO"), QStringLiteral("C-3")}});
        t.markDeleted(1);
        // The files are read while t is still open, so this relies on each append having reached
        // the disk.
        out << PackTableSet(path, dir.filePath(QStringLiteral("t.fpt")), {});
    }
    // A table whose long column names live in its database container.
    {
        const QDir dir = setFolder("contenedor");
        const QString dbc = dir.filePath(QStringLiteral("c.dbc"));
        Table::createContainer(dbc);
        const QString path = dir.filePath(QStringLiteral("t.dbf"));
        // The table's own header keeps only 10 characters of a name, so the two longer names can
        // be read whole only through the container.
        Table t = Table::create(path,
                                {{QStringLiteral("codigo_cta"), Type::Character, 20},
                                 {QStringLiteral("nombre_cuenta_larga"), Type::Character, 40},
                                 {QStringLiteral("saldo_inicial"), Type::Currency, 0, 0, true}},
                                Table::Flavor::VisualFoxPro, dbc);
        t.append({{QStringLiteral("codigo_cta"), QStringLiteral("1101")},
                  {QStringLiteral("nombre_cuenta_larga"), QStringLiteral("CAJA GENERAL")}});
        out << PackTableSet(path, {}, dbc);
    }
    // dBase III.
    {
        const QDir dir = setFolder("dbase3");
        const QString path = dir.filePath(QStringLiteral("t.dbf"));
        // This flavor gets only character, numeric, date and logical columns, none nullable, so
        // the packed set is the table alone with a memo length of 0.
        Table t = Table::create(path,
                                {{QStringLiteral("NOMBRE"), Type::Character, 30},
                                 {QStringLiteral("VALOR"), Type::Numeric, 8, 0},
                                 {QStringLiteral("DESDE"), Type::Date},
                                 {QStringLiteral("OK"), Type::Logical}},
                                Table::Flavor::DBase3);
        t.append({{QStringLiteral("NOMBRE"), QStringLiteral("ANTIGUA")},
                  {QStringLiteral("VALOR"), 1234},
                  {QStringLiteral("DESDE"), QDate(1999, 12, 31)},
                  {QStringLiteral("OK"), false}});
        out << PackTableSet(path, {}, {});
    }
    return out;
}

}  // namespace tv::dbf::fuzz
