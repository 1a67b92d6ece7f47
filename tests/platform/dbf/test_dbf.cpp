// The external accounting tables: files our layer writes are read back by an
// independent reader (Python's dbf module), and files that reader writes are
// read by our layer.
#include "platform/dbf/codepage.h"
#include "platform/dbf/table.h"
#include "tests/support/dbfreader.h"
#include "tests/support/widgets.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/file.h>

using namespace tv::dbf;

namespace {

// The fallback leaves the choice of interpreter to the search path, which may find one that lacks
// the dbf module.
QString python()
{
    // Debian's python3-dbf lives with the system interpreter.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

bool haveReader() { return tv::test::haveDbfReader(); }

// Runs a Python script in `dir`; returns its standard output, failing the test on error.
QByteArray runPython(const QString &dir, const QString &script)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(python(), {QStringLiteral("-c"), script});
    // These checks are EXPECT and not ASSERT because an ASSERT returns without a value, which a
    // function with a result cannot do. After a failure the caller still gets whatever was printed
    // so far.
    EXPECT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    return p.readAllStandardOutput();
}

// Python prints one JSON document of the table's records.
const char *kDumpScript = R"(
import dbf, json, sys, datetime, decimal
def conv(v):
    if v is None or v is dbf.Null: return None
    if isinstance(v, datetime.datetime): return v.strftime('%Y-%m-%dT%H:%M:%S')
    if isinstance(v, datetime.date): return v.strftime('%Y-%m-%d')
    if isinstance(v, decimal.Decimal): return str(v)
    if isinstance(v, str): return v.rstrip()
    return v
t = dbf.Table(sys.argv[1] if len(sys.argv) > 1 else NAME)
t.open()
out = {'fields': list(t.field_names), 'codepage': str(t.codepage), 'rows': []}
for r in t:
    out['rows'].append({'deleted': dbf.is_deleted(r), 'values': [conv(v) for v in r]})
t.close()
print(json.dumps(out))
)";

// Passing the script with -c leaves sys.argv with one entry, so the script takes the NAME branch,
// and the name is put there in quotes. A file name holding a single quote would break the script.
// If Python fails, its output is not JSON and the result is an empty object, which callers notice
// as a wrong number of rows.
QJsonObject dump(const QString &dir, const QString &file)
{
    QString script = QString::fromUtf8(kDumpScript);
    script.replace(QStringLiteral("NAME"), u'\'' + file + u'\'');
    return QJsonDocument::fromJson(runPython(dir, script)).object();
}

class Dbf : public ::testing::Test {
protected:
    // The test framework builds a new fixture object for each test, so no test sees another's
    // tables. The folder is a member and so outlives the Table objects local to a test body.
    QTemporaryDir dir;
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
};

// The order matters: the dump gives values without names, and the tests pick them by position,
// from 0 for opcional to 10 for notas. A column added in the middle shifts those indexes. The last
// argument of opcional is what lets it hold null.
QList<FieldSpec> allTypes()
{
    return {{QStringLiteral("opcional"), Type::Character, 6, 0, true},
            {QStringLiteral("codigo"), Type::Character, 10},
            {QStringLiteral("nombre"), Type::Character, 30},
            {QStringLiteral("monto"), Type::Numeric, 12, 2},
            {QStringLiteral("tasa"), Type::Float, 10, 4},
            {QStringLiteral("fecha"), Type::Date},
            {QStringLiteral("hora"), Type::DateTime},
            {QStringLiteral("activo"), Type::Logical},
            {QStringLiteral("cuenta"), Type::Integer},
            {QStringLiteral("saldo"), Type::Currency},
            {QStringLiteral("notas"), Type::Memo}};
}

}  // namespace

TEST(DbfCodePage, MapsTheWindowsRangeBothWays)
{
    const QString text = QStringLiteral("Año ÉL € “x” Š œ ž Ÿ");
    const QByteArray bytes = toCp1252(text);
    // The letters ñ and É have the same number as in Latin-1. The others lie in 0x80 to 0x9F,
    // where Windows-1252 has its own characters, so a plain Latin-1 conversion would fail here:
    // the euro sign must become 0x80 and Ÿ 0x9F.
    EXPECT_EQ(bytes, QByteArray("A\xF1o \xC9L \x80 \x93x\x94 \x8A \x9C \x9E \x9F"));
    EXPECT_EQ(fromCp1252(bytes), text);
    // A character the code page lacks becomes a question mark, so that direction loses text and
    // cannot be undone.
    EXPECT_EQ(toCp1252(QStringLiteral("α")), QByteArray("?"));
    // 0x81 and 0x8D have no character assigned in Windows-1252. They come back as the control
    // characters of the same number instead of being dropped, so the length of the text stays the
    // same.
    EXPECT_EQ(fromCp1252(QByteArray("\x81\x8D", 2)), QString(QChar(0x81)) + QChar(0x8D));
}

TEST_F(Dbf, WritesEveryTypeThatAnIndependentReaderReads)
{
    if (!haveReader()) GTEST_SKIP() << "python3-dbf missing";
    // This table stays open until the test ends, while the raw file, Python and a second Table all
    // read it. The checks therefore need every append and mark to be in the file when the call
    // returns.
    Table t = Table::create(path(QStringLiteral("Todo.DBF")), allTypes());
    // Values are matched to columns by name: opcional comes last here but is the first column of
    // the table. The values also need converting: 1234.567 goes into two decimals and is read back
    // as 1234.57, and tasa is given as text.
    t.append({{QStringLiteral("codigo"), QStringLiteral("A1")},
              {QStringLiteral("nombre"), QStringLiteral("Cañón € Él")},
              {QStringLiteral("monto"), 1234.567},
              {QStringLiteral("tasa"), QStringLiteral("7.5")},
              {QStringLiteral("fecha"), QDate(2026, 3, 16)},
              {QStringLiteral("hora"), QDateTime(QDate(2026, 3, 16), QTime(10, 30, 15))},
              {QStringLiteral("activo"), true},
              {QStringLiteral("cuenta"), -42},
              {QStringLiteral("saldo"), QVariant::fromValue(Currency{991234})},
              {QStringLiteral("notas"), QStringLiteral("línea uno\nlínea dos")},
              {QStringLiteral("opcional"), QStringLiteral("x")}});
    // Nothing named: blanks, and null where the field allows it.
    t.append({{QStringLiteral("codigo"), QStringLiteral("B2")}});
    t.append({{QStringLiteral("codigo"), QStringLiteral("C3")}, {QStringLiteral("monto"), -0.001}});
    // Record numbers start at 0, so this marks B2, the second record. It stays in the file and
    // still shows up in the dump as a row.
    t.markDeleted(1);

    // The code page mark and the bytes of the text.
    QFile raw(path(QStringLiteral("Todo.DBF")));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_EQ(bytes.at(29), char(0x03));
    // Read from the raw bytes, so that a wrong encoding cannot be hidden by a reader that makes
    // the same mistake in reverse. ñ, ó, the euro sign and É must take one byte each.
    EXPECT_TRUE(bytes.contains(QByteArray("Ca\xF1\xF3n \x80 \xC9l")));
    EXPECT_EQ(bytes.back(), char(0x1A));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Todo.FPT"))));

    const QJsonObject d = dump(dir.path(), QStringLiteral("Todo.DBF"));
    EXPECT_EQ(d[QStringLiteral("codepage")].toString().left(6), QStringLiteral("cp1252"));
    const QJsonArray rows = d[QStringLiteral("rows")].toArray();
    // ASSERT stops the test here, before the rows are indexed, if the dump came back empty or
    // short.
    ASSERT_EQ(rows.size(), 3);
    const QJsonArray a = rows[0].toObject()[QStringLiteral("values")].toArray();
    EXPECT_EQ(a[0].toString(), QStringLiteral("x"));
    EXPECT_EQ(a[1].toString(), QStringLiteral("A1"));
    EXPECT_EQ(a[2].toString(), QStringLiteral("Cañón € Él"));
    EXPECT_DOUBLE_EQ(a[3].toDouble(), 1234.57);
    EXPECT_DOUBLE_EQ(a[4].toDouble(), 7.5);
    EXPECT_EQ(a[5].toString(), QStringLiteral("2026-03-16"));
    EXPECT_EQ(a[6].toString(), QStringLiteral("2026-03-16T10:30:15"));
    EXPECT_EQ(a[7].toBool(), true);
    EXPECT_EQ(a[8].toInt(), -42);
    // A currency is a whole number of ten-thousandths: 991234 divided by 10000 is 99.1234. The
    // script turns decimals into text, so the comparison is exact and involves no floating point.
    EXPECT_EQ(a[9].toString(), QStringLiteral("99.1234"));
    EXPECT_EQ(a[10].toString(), QStringLiteral("línea uno\nlínea dos"));
    EXPECT_FALSE(rows[0].toObject()[QStringLiteral("deleted")].toBool());

    const QJsonObject b = rows[1].toObject();
    EXPECT_TRUE(b[QStringLiteral("deleted")].toBool());
    const QJsonArray bv = b[QStringLiteral("values")].toArray();
    EXPECT_TRUE(bv[0].isNull());  // nullable and not given
    EXPECT_TRUE(bv[3].isNull());  // blank number
    EXPECT_TRUE(bv[5].isNull());  // blank date
    // toString() gives an empty text for a JSON null as well, so this accepts an unset memo in
    // either form.
    EXPECT_EQ(bv[10].toString(), QString());
    // -0.001 rounds to zero without a sign.
    EXPECT_DOUBLE_EQ(rows[2].toObject()[QStringLiteral("values")].toArray()[3].toDouble(), 0.0);

    // And our own reader agrees.
    const Table back = Table::open(path(QStringLiteral("Todo.DBF")));
    // With true the deleted records are included, so positions in the list match record numbers.
    // Without it, C3 would move up to position 1.
    const QList<Record> all = back.records(true);
    ASSERT_EQ(all.size(), 3);
    // Column names are found whatever their case: the table was created with nombre.
    EXPECT_EQ(all[0].text(QStringLiteral("NOMBRE")), QStringLiteral("Cañón € Él"));
    EXPECT_EQ(all[0].currency(QStringLiteral("saldo")), Currency{991234});
    EXPECT_EQ(all[0].dateTime(QStringLiteral("hora")), QDateTime(QDate(2026, 3, 16), QTime(10, 30, 15)));
    EXPECT_EQ(all[0].text(QStringLiteral("notas")), QStringLiteral("línea uno\nlínea dos"));
    EXPECT_TRUE(all[1].isDeleted());
    EXPECT_TRUE(all[1].isNull(QStringLiteral("opcional")));
    EXPECT_EQ(back.records().size(), 2);  // deleted ones left out
}

TEST_F(Dbf, ReadsWhatTheIndependentReaderWrote)
{
    if (!haveReader()) GTEST_SKIP() << "python3-dbf missing";
    // The script writes two kinds of table: a Visual FoxPro one with a nullable column, a memo and
    // a record marked as deleted, and a plain dBase III one. The second record leaves most values
    // out, to show how blanks are read.
    runPython(dir.path(), QStringLiteral(R"(
import dbf, datetime, decimal
t = dbf.Table('co01.dbf', 'opcion C(4) null; codigo_cta C(15); nombre_cta C(40); monto N(12,2); tasa F(10,4); fecha D; hora T; activo L; cuenta I; saldo Y; notas M', dbf_type='vfp', codepage='cp1252')
t.open(mode=dbf.READ_WRITE)
t.append((dbf.Null, '1101', 'Caja general ñandú €', decimal.Decimal('-15.25'), 0.125, datetime.date(2025,12,31), datetime.datetime(2025,12,31,23,59,58), False, 7, decimal.Decimal('12.3456'), 'nota de memo'))
t.append(('ab', '2101', 'Proveedores', None, None, None, None, None, 0, decimal.Decimal('0'), ''))
dbf.delete(t[1])
t.close()
d = dbf.Table('viejo.dbf', 'codigo C(5); valor N(8,2); fecha D; ok L', dbf_type='db3')
d.open(mode=dbf.READ_WRITE)
d.append(('X', 3.25, datetime.date(2020,1,2), True))
d.close()
)"));
    // The name is given without its suffix and in capitals, and must still lead to co01.dbf. The
    // search further down gives a suffix, also in the wrong case.
    const Table t = Table::open(findTable(dir.path(), QStringLiteral("CO01")));
    const QList<Record> rows = t.records(true);
    ASSERT_EQ(rows.size(), 2);
    const Record &r = rows[0];
    EXPECT_TRUE(r.isNull(QStringLiteral("opcion")));
    EXPECT_EQ(r.text(QStringLiteral("codigo_cta")), QStringLiteral("1101"));
    EXPECT_EQ(r.text(QStringLiteral("nombre_cta")), QStringLiteral("Caja general ñandú €"));
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("monto")), -15.25);
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("tasa")), 0.125);
    EXPECT_EQ(r.date(QStringLiteral("fecha")), QDate(2025, 12, 31));
    EXPECT_EQ(r.dateTime(QStringLiteral("hora")), QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58)));
    EXPECT_FALSE(r.logical(QStringLiteral("activo")));
    // A stored false must stay distinct from a blank logical. logical() alone could not show the
    // difference if it also gave false for a blank.
    EXPECT_FALSE(r.isNull(QStringLiteral("activo")));
    EXPECT_EQ(r.integer(QStringLiteral("cuenta")), 7);
    // 12.3456 in ten-thousandths is 123456.
    EXPECT_EQ(r.currency(QStringLiteral("saldo")), Currency{123456});
    EXPECT_EQ(r.text(QStringLiteral("notas")), QStringLiteral("nota de memo"));
    EXPECT_FALSE(r.isDeleted());
    EXPECT_TRUE(rows[1].isDeleted());
    EXPECT_EQ(rows[1].text(QStringLiteral("opcion")), QStringLiteral("ab"));
    // The column was not declared nullable, yet its blank date counts as null: isNull() covers
    // empty values as well as the null mark of columns such as opcion.
    EXPECT_TRUE(rows[1].isNull(QStringLiteral("fecha")));

    const Table old = Table::open(findTable(dir.path(), QStringLiteral("Viejo.DBF")));
    const Record o = old.record(0);
    EXPECT_EQ(o.text(QStringLiteral("codigo")), QStringLiteral("X"));
    EXPECT_DOUBLE_EQ(o.number(QStringLiteral("valor")), 3.25);
    EXPECT_EQ(o.date(QStringLiteral("fecha")), QDate(2020, 1, 2));
    EXPECT_TRUE(o.logical(QStringLiteral("ok")));

    // Appending to the reader's own file keeps it readable there.
    Table rw = Table::open(findTable(dir.path(), QStringLiteral("co01")), Table::Mode::ReadWrite);
    // This memo goes into a memo file that the other program made, so the new text must be added
    // after the existing one. The last check of the test reads the first record's memo again to
    // see that it was not overwritten.
    rw.append({{QStringLiteral("codigo_cta"), QStringLiteral("3101")},
               {QStringLiteral("nombre_cta"), QStringLiteral("Capital")},
               {QStringLiteral("notas"), QStringLiteral("otra nota")}});
    const QJsonArray after = dump(dir.path(), QStringLiteral("co01.dbf"))[QStringLiteral("rows")].toArray();
    // The count is two old records plus the new one. The one marked as deleted still takes its
    // place, so the new record is at index 2.
    ASSERT_EQ(after.size(), 3);
    const QJsonArray third = after[2].toObject()[QStringLiteral("values")].toArray();
    EXPECT_EQ(third[1].toString(), QStringLiteral("3101"));
    EXPECT_EQ(third[10].toString(), QStringLiteral("otra nota"));
    EXPECT_EQ(after[0].toObject()[QStringLiteral("values")].toArray()[10].toString(), QStringLiteral("nota de memo"));
}

TEST_F(Dbf, LongColumnNamesComeFromTheDatabaseContainer)
{
    // The container has to exist first, because the table is then created with its path and
    // entered in it.
    Table::createContainer(path(QStringLiteral("conta.dbc")));
    // quienmodifico and quienmodificado share their first ten characters, quienmodif. Cutting both
    // to the length a table header allows would give two columns the same name, so the full names
    // have to come from the container.
    Table t = Table::create(path(QStringLiteral("BTransacciones.dbf")),
                            {{QStringLiteral("sistema_btr"), Type::Character, 1},
                             {QStringLiteral("quienmodifico"), Type::Character, 10},
                             {QStringLiteral("quienmodificado"), Type::Character, 10},
                             {QStringLiteral("horamodificado"), Type::Date}},
                            Table::Flavor::VisualFoxPro, path(QStringLiteral("conta.dbc")));
    t.append({{QStringLiteral("sistema_btr"), QStringLiteral("B")},
              {QStringLiteral("quienmodifico"), QStringLiteral("ana")},
              {QStringLiteral("quienmodificado"), QStringLiteral("luis")},
              {QStringLiteral("horamodificado"), QDate(2026, 1, 5)}});

    // Only the table's path is given here, not the container's, so open() must find the long names
    // from the table itself.
    const Table back = Table::open(path(QStringLiteral("BTransacciones.dbf")));
    QStringList names, stored;
    for (const Field &f : back.fields()) {
        names << f.name;
        stored << f.storedName;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("sistema_btr"), QStringLiteral("quienmodifico"),
                                  QStringLiteral("quienmodificado"), QStringLiteral("horamodificado")}));
    // A column name takes 11 bytes in a table header, the last one a terminator, which leaves ten
    // characters.
    for (const QString &s : stored) EXPECT_LE(s.size(), 10);
    const Record r = back.record(0);
    EXPECT_EQ(r.text(QStringLiteral("quienmodifico")), QStringLiteral("ana"));
    EXPECT_EQ(r.text(QStringLiteral("QUIENMODIFICADO")), QStringLiteral("luis"));
    EXPECT_EQ(r.date(QStringLiteral("horamodificado")), QDate(2026, 1, 5));

    if (haveReader()) {
        // The table itself stays an ordinary table to another reader.
        const QJsonObject d = dump(dir.path(), QStringLiteral("BTransacciones.dbf"));
        // Values are taken by position, so the check does not depend on which names the other
        // reader shows for these columns.
        const QJsonArray v = d[QStringLiteral("rows")].toArray()[0].toObject()[QStringLiteral("values")].toArray();
        EXPECT_EQ(v[1].toString(), QStringLiteral("ana"));
        EXPECT_EQ(v[2].toString(), QStringLiteral("luis"));
        // The container is a table too (the reader wants the usual suffixes).
        QFile::copy(path(QStringLiteral("conta.dbc")), path(QStringLiteral("conta_dbc.dbf")));
        // The container keeps its memos in conta.dct, so both files are copied under matching
        // names. The table copy alone would lack its memo file.
        QFile::copy(path(QStringLiteral("conta.dct")), path(QStringLiteral("conta_dbc.fpt")));
        const QJsonArray objects = dump(dir.path(), QStringLiteral("conta_dbc.dbf"))[QStringLiteral("rows")].toArray();
        // The container's own five rows come first, then one for the table at index 5, then one
        // for each of the four columns, 6 to 9. Index 7 is therefore the second column,
        // quienmodifico.
        ASSERT_EQ(objects.size(), 5 + 1 + 4);
        // The table's name is entered in lower case, although its file is called BTransacciones.
        EXPECT_EQ(objects[5].toObject()[QStringLiteral("values")].toArray()[3].toString(),
                  QStringLiteral("btransacciones"));
        EXPECT_EQ(objects[7].toObject()[QStringLiteral("values")].toArray()[3].toString(),
                  QStringLiteral("quienmodifico"));
    }
}

TEST_F(Dbf, ALongNameFindsAFreeTableColumnCutToTenCharacters)
{
    // horagrabad is horagrabado without its eleventh letter. No container is given, so the table
    // holds just the short name and the lookup has to match the long one to it.
    Table t = Table::create(path(QStringLiteral("libre.dbf")), {{QStringLiteral("quiengrabo"), Type::Character, 10},
                                                                {QStringLiteral("horagrabad"), Type::Date}});
    t.append({{QStringLiteral("quiengrabo"), QStringLiteral("SYSTEMCXC")},
              {QStringLiteral("horagrabado"), QDate(2026, 3, 1)}});
    const Record r = t.record(0);
    EXPECT_EQ(r.date(QStringLiteral("horagrabado")), QDate(2026, 3, 1));
    EXPECT_EQ(t.fieldIndex(QStringLiteral("HORAGRABADO")), 1);
    // An unknown name gives -1 from the lookup, but append refuses it with an error, so a misspelt
    // column cannot silently lose its value.
    EXPECT_EQ(t.fieldIndex(QStringLiteral("otro")), -1);
    EXPECT_THROW(t.append({{QStringLiteral("otro"), 1}}), Error);
}

TEST_F(Dbf, FindDeleteWhereAndRefusals)
{
    Table t = Table::create(path(QStringLiteral("mov.dbf")), {{QStringLiteral("numpol"), Type::Character, 20},
                                                              {QStringLiteral("monto"), Type::Numeric, 6, 2},
                                                              {QStringLiteral("fecha"), Type::Date},
                                                              {QStringLiteral("saldo"), Type::Currency}});
    t.append({{QStringLiteral("numpol"), QStringLiteral("A-1")},
              {QStringLiteral("monto"), 10},
              {QStringLiteral("fecha"), QDate(2026, 1, 1)}});
    t.append({{QStringLiteral("numpol"), QStringLiteral("A-2")},
              {QStringLiteral("monto"), 20},
              {QStringLiteral("fecha"), QDate(2026, 1, 2)}});
    t.append({{QStringLiteral("numpol"), QStringLiteral("A-1")},
              {QStringLiteral("monto"), 30},
              {QStringLiteral("saldo"), QStringLiteral("1.5")}});

    // Blanks at the end do not count in the comparison, as a character field is filled with them
    // to its full width.
    EXPECT_EQ(t.find(QStringLiteral("numpol"), QStringLiteral("A-1  ")).size(), 2);
    // value(0) gives a default record when nothing was found, so a failed search shows up as a
    // wrong index and not as a crash.
    EXPECT_EQ(t.find(QStringLiteral("monto"), 20.0).value(0).index(), 1);
    EXPECT_EQ(t.find(QStringLiteral("fecha"), QDate(2026, 1, 2)).size(), 1);
    // The third record was given the text 1.5, which is 15000 ten-thousandths. The two records
    // without a saldo must not match.
    EXPECT_EQ(t.find(QStringLiteral("saldo"), QVariant::fromValue(Currency{15000})).size(), 1);
    // Letter case matters in values, unlike in column names.
    EXPECT_FALSE(t.findFirst(QStringLiteral("numpol"), QStringLiteral("a-1")).has_value());

    EXPECT_EQ(t.deleteWhere([](const Record &r) { return r.text(QStringLiteral("numpol")) == QStringLiteral("A-1"); }),
              2);
    EXPECT_EQ(t.records().size(), 1);
    // Deleting sets a mark and removes nothing: recordCount() still gives 3 while records() and
    // find() pass over the two marked ones.
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_TRUE(t.find(QStringLiteral("numpol"), QStringLiteral("A-1")).isEmpty());

    // A number wider than its field is refused and nothing is written.
    EXPECT_THROW(t.append({{QStringLiteral("monto"), 12345.0}}), Error);
    EXPECT_THROW(t.markDeleted(7), Error);
    EXPECT_EQ(t.recordCount(), 3);

    // Without a mode the table is opened for reading, and every write is refused, even an append
    // that names no value.
    Table ro = Table::open(path(QStringLiteral("mov.dbf")));
    EXPECT_THROW(ro.append({}), Error);
    EXPECT_THROW(ro.markDeleted(0), Error);
    EXPECT_EQ(ro.recordCount(), 3);

    EXPECT_THROW(Table::open(path(QStringLiteral("nada.dbf"))), Error);
    QFile junk(path(QStringLiteral("junk.dbf")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The text is longer than the 32 bytes that a table's fixed header takes, so it cannot be
    // refused just for being too short. It has to be turned down for what it contains.
    junk.write("not a table at all, just text that is long enough");
    junk.close();
    EXPECT_THROW(Table::open(path(QStringLiteral("junk.dbf"))), Error);
    // create() refuses a name that is already taken, so it cannot wipe a table that holds records.
    EXPECT_THROW(Table::create(path(QStringLiteral("mov.dbf")), {{QStringLiteral("x"), Type::Character, 1}}), Error);
    // The path comes back with the file's name as it is on disk, not as it was asked for.
    EXPECT_EQ(findTable(dir.path(), QStringLiteral("MOV")), path(QStringLiteral("mov.dbf")));
    EXPECT_TRUE(findTable(dir.path(), QStringLiteral("otra")).isEmpty());
    EXPECT_TRUE(findTable(QString(), QStringLiteral("mov")).isEmpty());
}

TEST_F(Dbf, AWriteWaitsForAnotherWritersLock)
{
    if (!haveReader()) GTEST_SKIP() << "python3 missing";
    Table t = Table::create(path(QStringLiteral("lock.dbf")), {{QStringLiteral("x"), Type::Character, 3}});
    // Another process holds the table's lock for a moment and leaves a mark
    // just before it lets go: a write that waited for it finds the mark.
    QProcess holder;
    holder.setWorkingDirectory(dir.path());
    // The order in the script matters: it takes the lock, then reports it, and writes the mark
    // before the lock goes with the end of the process. Without the flush, the word would stay in
    // Python's buffer until the script ended, and the append would start too late to meet the
    // lock.
    holder.start(python(),
                 {QStringLiteral("-c"), QStringLiteral("import fcntl,time,sys\nf=open('lock.dbf','rb')\n"
                                                       "fcntl.flock(f, fcntl.LOCK_EX)\nprint('held', flush=True)\n"
                                                       "time.sleep(0.6)\nopen('released','w').close()\n")});
    // Once output arrives the lock is known to be held, so the append below starts while the other
    // process sleeps.
    ASSERT_TRUE(holder.waitForReadyRead(tv::test::kProgramWaitMs));
    t.append({{QStringLiteral("x"), QStringLiteral("abc")}});
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("released")))) << "written while the other held the lock";
    holder.waitForFinished(tv::test::kProgramWaitMs);
    EXPECT_EQ(t.records().value(0).text(QStringLiteral("x")), QStringLiteral("abc"));
}

TEST_F(Dbf, ARecalledRecordIsLiveAgainAndACheckWritesNothing)
{
    Table t = Table::create(path(QStringLiteral("libro.dbf")), {{QStringLiteral("codigo"), Type::Character, 4},
                                                                {QStringLiteral("monto"), Type::Numeric, 6, 2}});
    t.append({{QStringLiteral("codigo"), QStringLiteral("A")}});
    t.append({{QStringLiteral("codigo"), QStringLiteral("B")}});
    EXPECT_EQ(t.deleteWhere([](const Record &) { return true; }), 2);
    // Only the second record loses its mark; the first stays deleted, as the dump at the end
    // confirms.
    t.recall(1);
    ASSERT_EQ(t.records().size(), 1);
    EXPECT_EQ(t.records()[0].text(QStringLiteral("codigo")), QStringLiteral("B"));
    EXPECT_THROW(t.recall(5), Error);

    // A check refuses what append would refuse, and text append would cut.
    EXPECT_NO_THROW(t.check({{QStringLiteral("codigo"), QStringLiteral("ABCD")}, {QStringLiteral("monto"), 999.99}}));
    EXPECT_THROW(t.check({{QStringLiteral("codigo"), QStringLiteral("ABCDE")}}), Error);
    EXPECT_THROW(t.check({{QStringLiteral("monto"), 12345.5}}), Error);
    EXPECT_THROW(t.check({{QStringLiteral("otro"), 1}}), Error);
    EXPECT_EQ(t.recordCount(), 2);

    // The skip comes this late because just the dump needs Python; everything above has already
    // been checked.
    if (!haveReader()) GTEST_SKIP() << "python3-dbf missing";
    const QJsonArray rows = dump(dir.path(), QStringLiteral("libro.dbf"))[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].toObject()[QStringLiteral("deleted")].toBool());
    EXPECT_FALSE(rows[1].toObject()[QStringLiteral("deleted")].toBool());
}

TEST_F(Dbf, AHoldKeepsOtherWritersOutUntilItEnds)
{
    Table t = Table::create(path(QStringLiteral("polizas.dbf")), {{QStringLiteral("numero"), Type::Integer}});
    // A flock lock belongs to one opening of a file, so a second QFile in the same process
    // competes for it as another program would. LOCK_NB makes the attempt fail at once; without it
    // the test would wait forever for a lock it holds itself.
    const auto othersCanLock = [&] {
        QFile other(t.path());
        if (!other.open(QIODevice::ReadWrite)) return false;
        const bool got = ::flock(other.handle(), LOCK_EX | LOCK_NB) == 0;
        if (got) ::flock(other.handle(), LOCK_UN);
        return got;
    };
    {
        Table::Hold outer = t.hold();
        {
            // Holds can be nested, and the end of the inner one must not free the lock while the
            // outer one stands.
            Table::Hold inner = t.hold();
            // Reads and writes of the holder go on under its own lock.
            t.append({{QStringLiteral("numero"), int(t.recordCount()) + 1}});
        }
        EXPECT_FALSE(othersCanLock()) << "the outer hold still stands";
        // The number is the record count plus one, so the two appends write 1 and 2. If an append
        // took a lock of its own on a separate opening, it would wait here for the hold without
        // end.
        t.append({{QStringLiteral("numero"), int(t.recordCount()) + 1}});
    }
    EXPECT_TRUE(othersCanLock());
    EXPECT_EQ(t.records().size(), 2);
}

TEST_F(Dbf, AMemoBlockManyRecordsNameIsDecodedOncePerRead)
{
    // 20,000 records that all name one memo of 1 MB: the read costs the
    // file's size, not the records times the memo.
    const QString memo = QStringLiteral("Año contable ").repeated(80000).left(1 << 20);
    const QString file = path(QStringLiteral("notas.dbf"));
    {
        // The table lives in a block of its own so that it is closed before its file is rewritten
        // by hand.
        Table t = Table::create(file, {{QStringLiteral("codigo"), Type::Character, 40},
                                       {QStringLiteral("notas"), Type::Memo}});
        t.append({{QStringLiteral("codigo"), QStringLiteral("A1")}, {QStringLiteral("notas"), memo}});
    }
    // The one record copied 20,000 times by hand (the writer would write
    // a memo for each).
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The header holds the record count in four bytes at offset 4, its own length in two bytes at
    // 8 and the record length in two at 10, low byte first.
    const int headerLength = qFromLittleEndian<quint16>(bytes.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(bytes.constData() + 10);
    // The copied bytes include the number of the memo block, which is why all the copies name the
    // same memo.
    const QByteArray one = bytes.mid(headerLength, recordLength);
    const int count = 20000;
    bytes = bytes.left(headerLength) + one.repeated(count) + QByteArray(1, '\x1a');
    // The count in the header has to follow the copies, or a reader that goes by it would still
    // see one record.
    qToLittleEndian<quint32>(quint32(count), bytes.data() + 4);
    // After readAll() the position is at the end. Cutting the file to nothing also brings it back
    // to the start, so the write below begins at byte 0.
    ASSERT_TRUE(f.resize(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    EXPECT_GT(bytes.size(), 800000);

    // The Table is a temporary and is gone after this line, so the records must keep what they
    // need by themselves.
    const QList<Record> rows = Table::open(file).records();
    ASSERT_EQ(rows.size(), count);
    EXPECT_EQ(rows.first().text(QStringLiteral("notas")), memo);
    EXPECT_EQ(rows.last().text(QStringLiteral("codigo")), QStringLiteral("A1"));
    // Decoded once: every record holds the same text, not a copy of it.
    const QString first = rows.first().text(QStringLiteral("notas"));
    for (const int i : {1, count / 2, count - 1})
        EXPECT_EQ(rows[i].text(QStringLiteral("notas")).constData(), first.constData()) << i;
    // A search reads the same way.
    EXPECT_EQ(Table::open(file).find(QStringLiteral("codigo"), QStringLiteral("A1")).size(), count);
}
