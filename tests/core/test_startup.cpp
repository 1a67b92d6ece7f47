#include "core/schema/schema.h"
#include "core/startup.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/settings/inifile.h"
#include "platform/ui/messages.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTreeWidget>

using namespace tv;
using namespace tv::core;

namespace {
// Start-up against an embedded database in a temporary program folder.
class Startup : public ::testing::Test {
protected:
    QTemporaryDir home;
    QStringList updaters;
    int logins = 0;
    QList<int> ends;
    StartupHooks saved;

    void SetUp() override
    {
        Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        ui::Messages::startRecording();
        qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
        resetContext();
        saved = startupHooks();
        startupHooks() = {[this](const QString &p) { updaters << p; }, [this] { ++logins; },
                          [this](int c) { ends << c; }};
    }
    void TearDown() override
    {
        startupHooks() = saved;
        resetContext();
        ui::Messages::stopRecording();
        qunsetenv("TRALVIO_HOME");
        Clock::freeze({});
    }
    QString ini() const { return QDir(home.path()).filePath(QStringLiteral("DATA.INI")); }
    // Creates the embedded database `name` with a SYSDATA row of `version`.
    void makeDatabase(const QString &name, const QString &version, bool row = true)
    {
        ctx().DataIniPath = ini();
        db::Database d = db::Database::open(ConnectionFor(QString(), name));
        applySchema(d);
        if (row) {
            db::Query q(d, QStringLiteral("INSERT INTO SYSDATA (VERSION, FECHA, NOMCORP, MONEDA_COSTO) "
                                          "VALUES (:v, :f, 'DISTRIBUIDORA DEMO', ' USD ')"));
            q.bind(QStringLiteral(":v"), version).bind(QStringLiteral(":f"), QDate(2026, 2, 5)).exec();
        }
    }
};
} // namespace

TEST(StartupVersion, ComparesAsText)
{
    struct Case { const char *stored; bool newer; };
    const Case cases[] = {{"3.1.0.1", true}, {"3.10.0.0", true}, {"3.1.0.0 ", true}, {"3.1.0.0", false},
                          {"10.0.0.0", false}, {"2.9.9.9", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(VersionIsNewer(QString::fromLatin1(c.stored), QStringLiteral("3.1.0.0")), c.newer) << c.stored;
}

TEST_F(Startup, DirectPathConnectsToDefaultDatabaseAndSetsDefaults)
{
    makeDatabase(QStringLiteral("Sistema_Kav"), QStringLiteral("3.1.0.0"));
    WriteIniValue(ini(), QStringLiteral("CC"), QStringLiteral("TAG"), QStringLiteral("17"));
    Main();
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(ctx().MainConnection.isOpen());
    EXPECT_EQ(ctx().ConnectionDatabase, QStringLiteral("Sistema_Kav"));
    EXPECT_EQ(ctx().CorporateName, QStringLiteral("DISTRIBUIDORA DEMO"));
    EXPECT_EQ(ctx().CostCurrency, QStringLiteral("USD"));
    EXPECT_TRUE(ctx().MainAgencyChoice);
    EXPECT_EQ(ctx().DateColumnFormat, QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(titleBox().lVersion->text(), QStringLiteral("Version 3.1.0.0 de fecha: 05-Feb-2026"));
    for (const char *k : {"TAG", "Text", "Num"})
        EXPECT_EQ(ReadIni(ini(), QStringLiteral("CC"), QString::fromLatin1(k), QStringLiteral("absent")), QString()) << k;
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
}

TEST_F(Startup, NewerDatabaseStartsUpdaterOnceAndShowsNoWindow)
{
    makeDatabase(QStringLiteral("Sistema_Kav"), QStringLiteral("3.10.0.0"));
    titleBox().lVersion->setText(QStringLiteral("sin cambiar"));
    Main();
    ASSERT_EQ(updaters.size(), 1);
    EXPECT_EQ(updaters[0], QDir(home.path()).filePath(QStringLiteral("Updater.exe")));
    EXPECT_EQ(ends, QList<int>{0});
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(ctx().MainConnection.isOpen());
    EXPECT_EQ(titleBox().lVersion->text(), QStringLiteral("sin cambiar"));
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text,
              QStringLiteral("HAY UNA NUEVA VERSION DISPONIBLE EL SISTEMA SE ACTUALIZARA AUTOMATICAMENTE"));
    EXPECT_EQ(ui::Messages::shown()[0].title, QStringLiteral("UPDATE"));
    // The [CC] keys are written only after all database work.
    EXPECT_FALSE(QFile::exists(ini()));
    const QWidgetList visible = QApplication::topLevelWidgets();
    for (QWidget *w : visible) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST_F(Startup, MissingSysdataRowOrDatabaseEndsWithAMessage)
{
    makeDatabase(QStringLiteral("Sistema_Kav"), QString(), false);
    Main();
    EXPECT_EQ(ends, QList<int>{1});
    EXPECT_EQ(logins, 0);
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].title, QStringLiteral("ERROR"));
    EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(Startup, ChooserListsConnectionsAndUsesTheRowUnchanged)
{
    WriteIniValue(ini(), QStringLiteral("GENERAL"), QStringLiteral("TIPO_USUARIO"), QStringLiteral("R"));
    WriteIniValue(ini(), QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("2"));
    WriteIniValue(ini(), QStringLiteral("CONEXION1"), QStringLiteral("NOMBRE"), QStringLiteral("Central"));
    WriteIniValue(ini(), QStringLiteral("CONEXION1"), QStringLiteral("DATABASE"), QStringLiteral("Central"));
    WriteIniValue(ini(), QStringLiteral("CONEXION2"), QStringLiteral("NOMBRE"), QStringLiteral("Sin catalogo"));
    makeDatabase(QStringLiteral("Central"), QStringLiteral("3.1.0.0"));
    makeDatabase(QStringLiteral("kav"), QStringLiteral("3.1.0.0"));  // the login's default catalogue
    Main();
    auto *chooser = qobject_cast<fConexiones *>(QApplication::activeWindow());
    fConexiones *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("fConexiones")) f = qobject_cast<fConexiones *>(w);
    Q_UNUSED(chooser);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Conectarse a:"));
    ASSERT_EQ(f->lvConexiones->topLevelItemCount(), 2);
    EXPECT_EQ(f->lvConexiones->headerItem()->text(2), QStringLiteral("BASE DATOS"));
    f->lvConexiones->setCurrentItem(f->lvConexiones->topLevelItem(1));
    test::pressKey(f->lvConexiones, Qt::Key_Return);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(ctx().ConnectionDatabase, QString());  // not replaced by Sistema_Kav
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(ends.isEmpty());
}

TEST_F(Startup, EmptyChooserClosedEndsTheProgram)
{
    WriteIniValue(ini(), QStringLiteral("GENERAL"), QStringLiteral("TIPO_USUARIO"), QStringLiteral("R"));
    Main();
    fConexiones *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("fConexiones")) f = qobject_cast<fConexiones *>(w);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->lvConexiones->topLevelItemCount(), 0);
    test::pressKey(f->lvConexiones, Qt::Key_Return);
    EXPECT_EQ(logins, 0);
    f->close();
    EXPECT_EQ(ends, QList<int>{0});
}

TEST_F(Startup, LowerCaseRTakesTheDirectPath)
{
    WriteIniValue(ini(), QStringLiteral("GENERAL"), QStringLiteral("TIPO_USUARIO"), QStringLiteral("r"));
    makeDatabase(QStringLiteral("Sistema_Kav"), QStringLiteral("3.1.0.0"));
    Main();
    EXPECT_EQ(logins, 1);
}
