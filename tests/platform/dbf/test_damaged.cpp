// Damaged and hostile tables: the reader answers with its Spanish error and
// never reads past a buffer, recurses or allocates beyond the files' sizes.
// The sets under damaged/ are inputs that once crashed it; the build with
// sanitizers runs these tests too.
#include "platform/dbf/table.h"
#include "tests/platform/dbf/fuzz/tableset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>

using namespace tv::dbf;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The error message reading the set gives, or "" when it reads whole.
std::string outcome(const QByteArray &set, const QString &folder)
{
    try {
        fuzz::ReadTableSet(set, folder);
        return {};
    } catch (const Error &e) {
        return e.message().toStdString();
    }
}

}  // namespace

TEST(DbfDamaged, SavedSetsGiveTheirMessage)
{
    struct Case {
        const char *file;
        const char *message;  // "" when the table reads
    };
    const Case cases[] = {
        // The link names the table itself: not a container, so it is not followed.
        {"dbf_self_backlink.bin", ""},
        {"dbf_short_datetime_field.bin", "EL ARCHIVO t.dbf NO ES UNA TABLA VALIDA"},
        {"dbf_nullflags_overread.bin", "EL ARCHIVO t.dbf NO ES UNA TABLA VALIDA"},
        {"dbf_memo_huge_length.bin", "EL ARCHIVO DE MEMOS DE LA TABLA t.dbf ESTA DAÑADO"},
        {"dbf_memo_block_overflow.bin", "EL ARCHIVO DE MEMOS DE LA TABLA t.dbf ESTA DAÑADO"},
        {"dbf_currency_int64min.bin", ""},
    };
    const QDir saved(QStringLiteral(TRALVIO_DBF_DAMAGED_DIR));
    QStringList named;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        named << QString::fromLatin1(c.file);
        QTemporaryDir dir;
        EXPECT_EQ(outcome(readFile(saved.filePath(QString::fromLatin1(c.file))), dir.path()), c.message);
    }
    // Sets saved later by the fuzz target: an error or a whole read, nothing else.
    for (const QString &file : saved.entryList({QStringLiteral("*.bin")}, QDir::Files)) {
        if (named.contains(file)) continue;
        SCOPED_TRACE(file.toStdString());
        QTemporaryDir dir;
        outcome(readFile(saved.filePath(file)), dir.path());
    }
}

TEST(DbfDamaged, SetsTheWriterMakesReadWhole)
{
    QTemporaryDir work;
    const QList<QByteArray> seeds = fuzz::SeedTableSets(work.path());
    ASSERT_EQ(seeds.size(), 3);
    for (const QByteArray &set : seeds) {
        QTemporaryDir dir;
        EXPECT_EQ(outcome(set, dir.path()), "");
    }
}

TEST(DbfDamaged, TheLowestCurrencyValueIsWrittenAndReadWhole)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("saldos.dbf"));
    Table t = Table::create(path, {{QStringLiteral("SALDO"), Type::Currency},
                                   {QStringLiteral("MONTO"), Type::Numeric, 20, 2},
                                   {QStringLiteral("ENTERO"), Type::Numeric, 20, 0}});
    const auto lowest = QVariant::fromValue(Currency{std::numeric_limits<qint64>::min()});
    t.append(
        {{QStringLiteral("SALDO"), lowest}, {QStringLiteral("MONTO"), lowest}, {QStringLiteral("ENTERO"), lowest}});
    const Record r = t.record(0);
    EXPECT_EQ(r.currency(QStringLiteral("SALDO")).raw, std::numeric_limits<qint64>::min());
    EXPECT_EQ(r.text(QStringLiteral("SALDO")).toStdString(), "-922337203685477.5808");
    // Rounded half away from zero into fewer places.
    EXPECT_EQ(r.value(QStringLiteral("MONTO")).toDouble(), -922337203685477.58);
    EXPECT_EQ(r.integer(QStringLiteral("ENTERO")), -922337203685478LL);
}

namespace {

// Overwrites `bytes` at `pos` of the file.
void patch(const QString &path, qint64 pos, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(pos));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Sets the container link of a Visual FoxPro table (the header's last 263 bytes).
void setLink(const QString &path, const QByteArray &link)
{
    const QByteArray h = readFile(path).left(10);
    const int headerLength = qFromLittleEndian<quint16>(h.constData() + 8);
    patch(path, headerLength - 263, link + QByteArray(263 - link.size(), '\0'));
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

}  // namespace

TEST(DbfDamaged, AContainerLinkIsFollowedOnceAndOnlyToAContainer)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString dbc = d.filePath(QStringLiteral("conta.dbc"));
    Table::createContainer(dbc);
    const QString path = d.filePath(QStringLiteral("co01.dbf"));
    Table::create(path, {{QStringLiteral("codigo_cuenta"), Type::Character, 10}}, Table::Flavor::VisualFoxPro, dbc);
    const auto firstName = [&] { return Table::open(path).fields().value(0).name.toStdString(); };

    // The container's own link names the table back: still read once.
    setLink(dbc, "co01.dbf");
    EXPECT_EQ(firstName(), "codigo_cuenta");
    // A table naming itself, or a plain table under a container's suffix, gives no long names.
    setLink(path, "co01.dbf");
    EXPECT_EQ(firstName(), "CODIGO_CUE");
    Table::create(d.filePath(QStringLiteral("otra.dbf")), {{QStringLiteral("X"), Type::Character, 1}});
    QFile::rename(d.filePath(QStringLiteral("otra.dbf")), d.filePath(QStringLiteral("otra.dbc")));
    setLink(path, "otra.dbc");
    EXPECT_EQ(firstName(), "CODIGO_CUE");
}

TEST(DbfDamaged, MemoBlocksAreReadOnceAndBoundedByTheMemoFile)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("notas.dbf"));
    Table t = Table::create(path, {{QStringLiteral("NOTA"), Type::Memo}});
    const QString text = QStringLiteral("LINEA DE NOTA\r\n").repeated(40);
    for (int i = 0; i < 4; ++i) t.append({{QStringLiteral("NOTA"), text}});
    const QByteArray h = readFile(path).left(12);
    const int headerLength = qFromLittleEndian<quint16>(h.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(h.constData() + 10);
    const auto pointTo = [&](int record, quint32 block) {
        patch(path, headerLength + record * recordLength + 1, le32(block));
    };

    // Every record naming the first record's block reads its text.
    for (int i = 1; i < 4; ++i) pointTo(i, 8);
    for (const Record &r : t.records()) EXPECT_EQ(r.text(QStringLiteral("NOTA")), text);

    // Blocks that each fit in the file but overlap, together claiming more
    // bytes than the file holds, are damage.
    const QString memo = QDir(dir.path()).filePath(QStringLiteral("notas.fpt"));
    const qint64 size = QFileInfo(memo).size();
    for (int i = 0; i < 4; ++i) {
        const qint64 at = (8 + i) * 64;
        patch(memo, at, be32(1) + be32(quint32(size - at - 8)));
        pointTo(i, quint32(8 + i));
    }
    try {
        t.records();
        ADD_FAILURE() << "overlapping memo blocks were read";
    } catch (const Error &e) {
        EXPECT_EQ(e.message().toStdString(), "EL ARCHIVO DE MEMOS DE LA TABLA notas.dbf ESTA DAÑADO");
    }
    // A record on its own still reads.
    EXPECT_NO_THROW(t.record(3));
}

// A hostile table: 20,000 records naming one memo block of a megabyte. The
// text is read once and shared; asking each record's memo for a number or a
// date looks no further than a number or a date can be long.
TEST(DbfDamaged, ManyRecordsOnOneLargeMemoReadEveryAccessor)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("notas.dbf"));
    Table t = Table::create(path, {{QStringLiteral("NOTA"), Type::Memo}});
    const qsizetype mega = 1 << 20;
    const QString large = QString(mega, u'A');
    const QString padded = QString(mega, u' ') + QStringLiteral("7");
    t.append({{QStringLiteral("NOTA"), large}});
    t.append({{QStringLiteral("NOTA"), padded}});
    t.append({{QStringLiteral("NOTA"), QStringLiteral("2026-03-05")}});
    t.append({{QStringLiteral("NOTA"), QStringLiteral(" 12.5 ")}});

    // The first record copied 20,000 times ahead of the other three.
    const QByteArray bytes = readFile(path);
    const int headerLength = qFromLittleEndian<quint16>(bytes.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(bytes.constData() + 10);
    const int copies = 20000;
    QByteArray hostile = bytes.left(headerLength);
    const QByteArray first = bytes.mid(headerLength, recordLength);
    for (int i = 0; i < copies; ++i) hostile += first;
    hostile += bytes.mid(headerLength + recordLength, 3 * recordLength) + '\x1A';
    qToLittleEndian<quint32>(quint32(copies + 3), hostile.data() + 4);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(hostile), hostile.size());
    }

    const Table read = Table::open(path);
    const QList<Record> records = read.records();
    ASSERT_EQ(records.size(), copies + 3);
    const QString nota = QStringLiteral("NOTA");
    int wrong = 0;
    for (int i = 0; i < copies; ++i) {
        const Record &r = records[i];
        if (r.text(nota).size() != mega || r.number(nota) != 0 || r.integer(nota) != 0 || r.date(nota).isValid()
            || r.dateTime(nota).isValid() || r.currency(nota).raw != 0 || !r.logical(nota))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(records[0].text(nota), large);

    // Blanks around a value do not hide it, however many; short texts convert as before.
    const Record &blanks = records[copies];
    EXPECT_EQ(blanks.text(nota).size(), mega + 1);
    EXPECT_EQ(blanks.number(nota), 7);
    EXPECT_EQ(blanks.integer(nota), 7);
    EXPECT_EQ(records[copies + 1].date(nota), QDate(2026, 3, 5));
    EXPECT_EQ(records[copies + 1].dateTime(nota), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_EQ(records[copies + 2].number(nota), 12.5);
    EXPECT_EQ(records[copies + 2].currency(nota).raw, 125000);
}
