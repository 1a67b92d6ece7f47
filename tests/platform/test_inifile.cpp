/*
 * Checks reading and writing of INI files on real files, each test in a temporary folder of its
 * own that is removed when the test ends. The first test reads bytes written by hand; the others
 * write through WriteIniValue and WriteIni and read the result back with ReadIni, the last one
 * looking at the raw file too.
 */
#include "platform/settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tv;

namespace {
// Opened without the Text flag, so the "\r\n" line ends come through unchanged and can be checked.
QString fileText(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromLatin1(f.readAll());
}
}  // namespace

TEST(IniFile, ReadsWithDefaultsAndIgnoresCase)
{
    QTemporaryDir dir;
    const QString f = QDir(dir.path()).filePath(QStringLiteral("DATA.INI"));
    // The file does not exist yet, so the default comes back.
    EXPECT_EQ(ReadIni(f, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("0")),
              QStringLiteral("0"));
    QFile out(f);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("[General]\r\ntipo_usuario = R\r\n\r\n[CONNECTION]\r\nSERVER=\r\nDATABASE=Kav2\r\n");
    // Closing flushes the bytes to disk before ReadIni opens the file by its path.
    out.close();
    EXPECT_EQ(ReadIni(f, QStringLiteral("GENERAL"), QStringLiteral("TIPO_USUARIO"), {}), QStringLiteral("R"));
    EXPECT_EQ(ReadIni(f, QStringLiteral("connection"), QStringLiteral("database"), {}), QStringLiteral("Kav2"));
    // A key that is there without a value gives empty text; the default is for missing keys only.
    EXPECT_EQ(ReadIni(f, QStringLiteral("CONNECTION"), QStringLiteral("SERVER"), QStringLiteral("x")), QString());
    EXPECT_EQ(ReadIni(f, QStringLiteral("CONNECTION"), QStringLiteral("OTRA"), QStringLiteral("def")),
              QStringLiteral("def"));
    // SERVER exists, but in another section, so the search must stay within the one asked for.
    EXPECT_EQ(ReadIni(f, QStringLiteral("NOPE"), QStringLiteral("SERVER"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(IniFile, LongValuesAreCutAndLineBreaksBecomeBlanks)
{
    QTemporaryDir dir;
    const QString f = QDir(dir.path()).filePath(QStringLiteral("DATA.INI"));
    WriteIniValue(f, QStringLiteral("X"), QStringLiteral("LARGO"), QString(300, u'a'));
    EXPECT_EQ(ReadIni(f, QStringLiteral("X"), QStringLiteral("LARGO"), {}).size(), 254);
    // The default is cut to 254 characters as a stored value is.
    EXPECT_EQ(ReadIni(f, QStringLiteral("X"), QStringLiteral("NADA"), QString(300, u'b')).size(), 254);

    QString v = QStringLiteral("uno\r\ndos\ntres");
    WriteIni(f, QStringLiteral("X"), QStringLiteral("MULTI"), v);
    // WriteIni changes the caller's text as well. Each line break character becomes one blank, so
    // "\r\n" leaves two and "\n" one.
    EXPECT_EQ(v, QStringLiteral("uno  dos tres"));
    EXPECT_EQ(ReadIni(f, QStringLiteral("X"), QStringLiteral("MULTI"), {}), v);
}

TEST(IniFile, WritesKeepOtherLinesAndEmptyValuesStay)
{
    QTemporaryDir dir;
    const QString f = QDir(dir.path()).filePath(QStringLiteral("KORV.INI"));
    WriteIniValue(f, QStringLiteral("002"), QStringLiteral("FACTURAS"), QStringLiteral("EPSON FX"));
    WriteIniValue(f, QStringLiteral("003"), QStringLiteral("FACTURAS"), QStringLiteral("HP"));
    WriteIniValue(f, QStringLiteral("002"), QStringLiteral("PEDIDOS"), QStringLiteral("Ticket"));
    // Written in small letters, the key must still replace the value of FACTURAS, not add a second
    // line.
    WriteIniValue(f, QStringLiteral("002"), QStringLiteral("facturas"), QString());
    EXPECT_EQ(ReadIni(f, QStringLiteral("002"), QStringLiteral("FACTURAS"), QStringLiteral("d")), QString());
    EXPECT_EQ(ReadIni(f, QStringLiteral("002"), QStringLiteral("PEDIDOS"), {}), QStringLiteral("Ticket"));
    EXPECT_EQ(ReadIni(f, QStringLiteral("003"), QStringLiteral("FACTURAS"), {}), QStringLiteral("HP"));
    const QString text = fileText(f);
    // PEDIDOS was written after section 003 had been added, and still had to join the first 002
    // section.
    EXPECT_EQ(text.count(QStringLiteral("[002]")), 1);
    // The line keeps the key's first spelling.
    EXPECT_TRUE(text.contains(QStringLiteral("FACTURAS=\r\n"))) << text.toStdString();
}
