#include "core/security.h"
#include "platform/settings/inifile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tv;
using namespace tv::core;

TEST(Security, BuiltInLoginAndPrivilegedCodesAreSettings)
{
    QTemporaryDir home;
    qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
    EXPECT_EQ(MakerLoginCode(), QStringLiteral("zumbek"));
    EXPECT_TRUE(CheckMakerPassword(QStringLiteral(" tolvenraq ")));
    EXPECT_FALSE(CheckMakerPassword(QStringLiteral("otra")));
    EXPECT_TRUE(IsPrivilegedUser(QStringLiteral("rezozer")));
    EXPECT_FALSE(IsPrivilegedUser(QStringLiteral("rezozer ")));
    EXPECT_FALSE(IsPrivilegedUser(QString()));

    WriteIniValue(DataIniPath(), QStringLiteral("SEGURIDAD"), QStringLiteral("USUARIOS_PRIVILEGIADOS"),
                  QStringLiteral("soporte"));
    EXPECT_FALSE(IsPrivilegedUser(QStringLiteral("rezozer")));
    EXPECT_TRUE(IsPrivilegedUser(QStringLiteral("soporte")));
    qunsetenv("TRALVIO_HOME");
}
