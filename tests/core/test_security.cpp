/*
 * Checks the built-in login, the privileged user codes and the discount key against a temporary
 * program folder. Each test first asks with no DATA.INI present, so the defaults answer, then
 * writes to the SEGURIDAD section and expects the next call to follow the new value.
 */
#include "core/passwords.h"
#include "core/security.h"
#include "platform/settings/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tv;
using namespace tv::core;

TEST(Security, BuiltInLoginAndPrivilegedCodesAreSettings)
{
    QTemporaryDir home;
    qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
    EXPECT_EQ(MakerLoginCode(), QStringLiteral("zumbek"));
    // Blanks around the typed password are ignored, whereas a trailing blank in a user code below
    // makes it a different code.
    EXPECT_TRUE(CheckMakerPassword(QStringLiteral(" tolvenraq ")));
    EXPECT_FALSE(CheckMakerPassword(QStringLiteral("otra")));
    EXPECT_TRUE(IsPrivilegedUser(QStringLiteral("rezozer")));
    EXPECT_FALSE(IsPrivilegedUser(QStringLiteral("rezozer ")));
    EXPECT_FALSE(IsPrivilegedUser(QString()));

    // The setting replaces the built-in list and does not add to it, so the default code loses its
    // right.
    WriteIniValue(DataIniPath(), QStringLiteral("SEGURIDAD"), QStringLiteral("USUARIOS_PRIVILEGIADOS"),
                  QStringLiteral("soporte"));
    EXPECT_FALSE(IsPrivilegedUser(QStringLiteral("rezozer")));
    EXPECT_TRUE(IsPrivilegedUser(QStringLiteral("soporte")));
    qunsetenv("TRALVIO_HOME");
}

TEST(Security, DiscountKeyIsAHashedSettingComparedInCapitalsUntrimmed)
{
    QTemporaryDir home;
    qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
    struct Case {
        const char *typed;
        bool granted;
    } defaults[] = {{"MOLTEZ8136", true},
                    {"moltez8136", true},
                    {" MOLTEZ8136", false},
                    {"MOLTEZ8136 ", false},
                    {"", false}};
    for (const Case &c : defaults) EXPECT_EQ(CheckDiscountKey(QString::fromLatin1(c.typed)), c.granted) << c.typed;

    // Another key set as its hash; the file never holds the key itself.
    WriteIniValue(DataIniPath(), QStringLiteral("SEGURIDAD"), QStringLiteral("CLAVE_DESCUENTOS"),
                  HashSecret(QStringLiteral("NUEVA 2027")));
    // The hash was made from the key in capitals, so this matches only because the typed text is
    // raised before it is compared.
    EXPECT_TRUE(CheckDiscountKey(QStringLiteral("nueva 2027")));
    EXPECT_FALSE(CheckDiscountKey(QStringLiteral("MOLTEZ8136")));
    QFile ini(DataIniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().toUpper().contains("NUEVA 2027"));
    // A key left in the clear is no key at all.
    WriteIniValue(DataIniPath(), QStringLiteral("SEGURIDAD"), QStringLiteral("CLAVE_DESCUENTOS"),
                  QStringLiteral("MOLTEZ8136"));
    EXPECT_FALSE(CheckDiscountKey(QStringLiteral("MOLTEZ8136")));
    qunsetenv("TRALVIO_HOME");
}
