/*
 * Brings the program from its DATA.INI settings to a checked database connection and the login
 * window. Main either takes one server and database from the settings or puts up a chooser; both
 * routes meet in ConnectAndCheck, then InitSessionDefaults, then the showLogin hook. The state
 * they share is the work context from ctx(): the settings path and program version must be there
 * before the checks run, and the open connection and company values are left there for later.
 * Ending the program, starting the updater and showing the login go through startupHooks(), so
 * they can be replaced.
 */
#include "core/startup.h"

#include "core/runids.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/login.h"
#include "core/schema/schema.h"
#include "core/workcontext.h"
#include "platform/settings/inifile.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tv::core {

namespace {
const QString kVersion = QStringLiteral("3.1.0.0");
const QString kDefaultDatabase = QStringLiteral("Sistema_Kav");

QString ini(const QString &section, const QString &key, const QString &def = {})
{
    // The path is read from the context at each call, so Main has to set DataIniPath before the
    // first use of this helper or of ConnectionFor.
    return ReadIni(ctx().DataIniPath, section, key, def);
}
}  // namespace

StartupHooks &startupHooks()
{
    // One set of hooks lives for the whole run and is handed out by reference, so a hook assigned
    // by a caller stays in force for later calls.
    static StartupHooks h{
        [](const QString &program) { QProcess::startDetached(program, {}); },
        [] { ShowLoginWindow(); },
        [](int code) {
            // QCoreApplication::exit does nothing while no event loop runs, and a start may be
            // refused before the loop begins. The direct call ends a running loop; the queued one
            // is delivered once a loop starts and ends it then with the same code.
            QCoreApplication::exit(code);
            QMetaObject::invokeMethod(
                qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
        },
    };
    return h;
}

bool VersionIsNewer(const QString &stored, const QString &program)
{
    // Character codes in order, as the old server compared them: "3.10.0.0"
    // is newer than "3.1.0.0" and "10.0.0.0" is older.
    return QString::compare(stored, program, Qt::CaseSensitive) > 0;
}

// Builds the settings without opening anything. An empty or blank server selects the SQLite file
// and leaves the host and login fields unset; other server text selects PostgreSQL.
db::ConnectionSettings ConnectionFor(const QString &server, const QString &database)
{
    db::ConnectionSettings s;
    const QString user = ini(QStringLiteral("CONNECTION"), QStringLiteral("USUARIO"), QStringLiteral("kav"));
    // An empty catalogue means the login's own default, as on the server.
    const QString catalogue = database.isEmpty() ? user : database;
    if (server.trimmed().isEmpty()) {
        // The folder is the one DATA.INI is in: with /datos/DATA.INI and the catalogue Sistema_Kav
        // the file is /datos/Sistema_Kav.db.
        const QDir home(QFileInfo(ctx().DataIniPath).absolutePath());
        s.engine = db::Engine::SQLite;
        s.sqlitePath = home.filePath(catalogue + QStringLiteral(".db"));
        s.siblingPath = home.filePath(QStringLiteral("VoduroravOru.db"));
        return s;
    }
    s.engine = db::Engine::PostgreSQL;
    QString host = server.trimmed();
    // The last colon splits host from port: in "srv:5433" it is at 3, so the host is "srv" and the
    // port 5433. Without a colon the text stays whole as the host and s.port keeps its default.
    const int colon = host.lastIndexOf(u':');
    if (colon > 0) {
        s.port = host.mid(colon + 1).toInt();
        host = host.left(colon);
    }
    s.host = host;
    s.database = catalogue;
    s.user = user;
    s.password = ini(QStringLiteral("CONNECTION"), QStringLiteral("CLAVE"), QStringLiteral("+-537218"));
    return s;
}

namespace {
// Ends the start-up with an error message; nothing has been written.
bool refuseStart(const QString &text)
{
    ctx().MainConnection.close();
    ui::MsgBox(nullptr, text, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ERROR"));
    // Exit code 1 sets a refused start apart from the updater and cancel paths, which end with 0.
    // The fixed false result lets ConnectAndCheck refuse and return in one statement.
    startupHooks().endProgram(1);
    return false;
}

QString notOursText(const QString &name)
{
    return QStringLiteral("LA BASE DE DATOS ") + name
           + QStringLiteral(" NO ES DE ESTE SISTEMA (NO TIENE LA TABLA SYSDATA). NO SE MODIFICO NADA.");
}
}  // namespace

// Takes the checks in a fixed order: file present, right database, SYSDATA row, version, schema
// upgrade, left-over runs. A false return has already gone through endProgram, so the caller just
// returns and shows no message of its own.
bool ConnectAndCheck(const QString &server, const QString &database)
{
    auto &c = ctx();
    c.ConnectionServer = server;
    c.ConnectionDatabase = database;
    // The SYSDATA values wait in locals until the version test and the upgrade have passed, so a
    // refused start leaves CorporateName and CostCurrency in the context as they were.
    QString version;
    QDate versionDate;
    QString company, costCurrency;
    // Nothing is written before the database is known to be this system's and
    // the version test has passed: an embedded file that does not exist is not
    // created, another program's database is not touched, and a database that
    // expects a newer program is not migrated.
    try {
        const db::ConnectionSettings settings = ConnectionFor(server, database);
        if (settings.engine == db::Engine::SQLite) {
            const QString path = QDir::toNativeSeparators(settings.sqlitePath);
            if (!QFileInfo::exists(settings.sqlitePath))
                return refuseStart(QStringLiteral("NO EXISTE LA BASE DE DATOS ") + path
                                   + QStringLiteral(".\nREVISE [CONNECTION] DATABASE EN DATA.INI, O CREE UNA BASE DE "
                                                    "DEMOSTRACION EJECUTANDO: tralvio --crear-demo"));
            // The first look at an embedded file uses a read-only copy of the settings. That
            // handle is a temporary which ends with the condition, before the file is opened for
            // writing below.
            db::ConnectionSettings peek = settings;
            peek.readOnly = true;
            if (!IsSystemDatabase(db::Database::open(peek))) return refuseStart(notOursText(path));
        }
        c.MainConnection = db::Database::open(settings);
        // For PostgreSQL this is the first check of the database; for SQLite it repeats the one
        // made through the read-only handle.
        if (!IsSystemDatabase(c.MainConnection)) return refuseStart(notOursText(database));
        // Only the first row is used. The query is local to this block, so it is gone before the
        // connection is closed for the updater or handed to UpgradeSchema.
        db::Query q(c.MainConnection, QStringLiteral("SELECT * FROM SYSDATA"));
        q.exec();
        if (!q.next())
            return refuseStart(QStringLiteral("LA TABLA SYSDATA NO TIENE DATOS. NO SE PUEDE INICIAR EL SISTEMA"));
        version = q.text(QStringLiteral("VERSION"));
        versionDate = q.date(QStringLiteral("FECHA"));
        company = q.text(QStringLiteral("NOMCORP"));
        costCurrency = q.text(QStringLiteral("MONEDA_COSTO")).trimmed();
    } catch (const db::DbError &e) {
        return refuseStart(QStringLiteral("NO SE PUDO CONECTAR CON LA BASE DE DATOS.\n") + e.message());
    }

    if (VersionIsNewer(version, c.ProgramVersion)) {
        ui::MsgBox(nullptr,
                   QStringLiteral("HAY UNA NUEVA VERSION DISPONIBLE EL SISTEMA SE ACTUALIZARA AUTOMATICAMENTE"),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("UPDATE"));
        // The connection is closed before the updater starts, so this program no longer works on
        // the database while the update runs.
        c.MainConnection.close();
        startupHooks().startUpdater(QDir(ProgramFolder()).filePath(QStringLiteral("Updater.exe")));
        startupHooks().endProgram(0);
        return false;
    }
    try {
        UpgradeSchema(c.MainConnection);
    } catch (const db::DbError &e) {
        return refuseStart(QStringLiteral("NO SE PUDO ACTUALIZAR LA BASE DE DATOS.\n") + e.message()
                           + (e.detail().isEmpty() ? QString() : QStringLiteral(":\n") + e.detail()));
    }
    // Work rows of report runs whose program is gone go now. A failure here
    // stops nothing: they go at a later start.
    try {
        RemoveRunsLeftOpen(c.MainConnection);
    } catch (const db::DbError &) {
    }
    // The first call of titleBox() creates the box, so its label can be filled here without the
    // box being shown.
    titleBox().lVersion->setText(QStringLiteral("Version ") + c.ProgramVersion + QStringLiteral(" de fecha: ")
                                 + FormatDate(versionDate, QStringLiteral("dd-MMM-yyyy")));
    c.CorporateName = company;
    c.CostCurrency = costCurrency;
    return true;
}

// Blanks three keys in the CC section of DATA.INI, so values from an earlier run are not read in
// this one, and resets the report choices in the context. It writes to the settings file and so
// needs DataIniPath set.
void InitSessionDefaults()
{
    auto &c = ctx();
    for (const char *key : {"TAG", "Text", "Num"})
        WriteIniValue(c.DataIniPath, QStringLiteral("CC"), QString::fromLatin1(key), QString());
    c.MainAgencyChoice = true;
    c.CurrentAccountReportMode = 0;
    c.DateColumnFormat = QStringLiteral("dd-MMM-yyyy");
}

void Main()
{
    auto &c = ctx();
    // Both values come first because later steps read them from the context: ini() needs the path
    // and ConnectAndCheck compares the version.
    c.ProgramVersion = kVersion;
    c.DataIniPath = DataIniPath();
    // The match is exact, so "r" takes the direct route. On the chooser route Main returns with no
    // connection open, and fConexiones::choose carries the start on from there.
    if (ini(QStringLiteral("GENERAL"), QStringLiteral("TIPO_USUARIO")) == QStringLiteral("R")) {
        // QPointer turns null when the window is deleted, so a later call builds a new chooser and
        // does not use a dead pointer.
        static QPointer<fConexiones> chooser;
        if (!chooser) chooser = new fConexiones;
        chooser->load();
        chooser->show();
        return;
    }
    const QString server = ini(QStringLiteral("CONNECTION"), QStringLiteral("SERVER"));
    QString database = ini(QStringLiteral("CONNECTION"), QStringLiteral("DATABASE"));
    // With this default in place, ConnectionFor's fallback to the login name is not reached from
    // here; a chooser row with an empty DATABASE does reach it.
    if (database.isEmpty()) database = kDefaultDatabase;
    if (!ConnectAndCheck(server, database)) return;
    InitSessionDefaults();
    startupHooks().showLogin();
}

// ---------------------------------------------------------------- title box

frmTitulo::frmTitulo() : ui::Form(QStringLiteral("frmTítulo"))
{
    setWindowTitle(QStringLiteral("Acerca de"));
    auto *lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Sistema de Control de Inventarios"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lVersion = new QLabel(this);
    lVersion->setObjectName(QStringLiteral("lVersion"));
    lay->addWidget(Label1);
    lay->addWidget(lVersion);
    const char *fixed[] = {"Inventarios, ventas, cuentas por cobrar y despacho",
                           "para distribuidoras con varias agencias.", "Uso autorizado solamente.", "Tralvio"};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(QString::fromUtf8(fixed[i]), this);
        // Label1 is taken by the heading, so i from 0 to 3 gives the names Label2 to Label5.
        l->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        lay->addWidget(l);
    }
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    lay->addWidget(btnAceptar);
    lay->addWidget(btnCancelar);
    connect(btnAceptar, &QPushButton::clicked, this, [this] {
        hide();
        startupHooks().showLogin();
    });
    connect(btnCancelar, &QPushButton::clicked, this, [] {
        ctx().MainConnection.close();
        startupHooks().endProgram(0);
    });
}

// Returns the one box, building it on first use or after it was deleted. A newly built box has an
// empty lVersion until ConnectAndCheck fills it.
frmTitulo &titleBox()
{
    static QPointer<frmTitulo> box;
    if (!box) box = new frmTitulo;
    return *box;
}

// ---------------------------------------------------------------- chooser

fConexiones::fConexiones() : ui::Form(QStringLiteral("fConexiones"))
{
    setWindowTitle(QStringLiteral("Conectarse a:"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *lay = new QVBoxLayout(this);
    lvConexiones = new QTreeWidget(this);
    lvConexiones->setObjectName(QStringLiteral("lvConexiones"));
    lvConexiones->setRootIsDecorated(false);
    lvConexiones->setColumnCount(3);
    lvConexiones->setHeaderLabels(
        {QStringLiteral("CONEXION"), QStringLiteral("SERVIDOR"), QStringLiteral("BASE DATOS")});
    lay->addWidget(lvConexiones);
    resize(520, 260);
    // Each row holds number, name, server and database; the first column shows
    // the number with the connection's name beside it.
    connect(lvConexiones, &QTreeWidget::itemDoubleClicked, this, [this] { choose(); });
    ui::OnKey(lvConexiones, Qt::Key_Return, [this] { choose(); });
}

void fConexiones::load()
{
    const QString file = ctx().DataIniPath;
    // A missing or non-numeric count becomes 0 and the list stays empty. With CONEXIONES=2 the
    // sections read are CONEXION1 and CONEXION2; a section that is absent still gets a row, with
    // empty texts.
    const int n =
        ReadIni(file, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("0")).trimmed().toInt();
    lvConexiones->clear();
    for (int i = 1; i <= n; ++i) {
        const QString sec = QStringLiteral("CONEXION") + QString::number(i);
        const QString name = ReadIni(file, sec, QStringLiteral("NOMBRE"), {});
        const QString server = ReadIni(file, sec, QStringLiteral("SERVER"), {});
        const QString database = ReadIni(file, sec, QStringLiteral("DATABASE"), {});
        auto *item = new QTreeWidgetItem(lvConexiones);
        item->setText(0, QString::number(i) + QStringLiteral("  ") + name);
        item->setData(0, Qt::UserRole, QString::number(i));
        item->setText(1, server);
        item->setText(2, database);
    }
    if (lvConexiones->topLevelItemCount() > 0) lvConexiones->setCurrentItem(lvConexiones->topLevelItem(0));
    // Centres the window without counting its frame: on a free area of 1920 by 1040 at the origin,
    // a 520 by 260 window moves to 959-259=700 and 519-129=390.
    if (auto *scr = QGuiApplication::primaryScreen()) move(scr->availableGeometry().center() - rect().center());
}

void fConexiones::choose()
{
    QTreeWidgetItem *row = lvConexiones->currentItem();
    if (!row) return;  // nothing chosen: Enter does nothing
    if (!ConnectAndCheck(row->text(1), row->text(2))) return;
    // Set once the connection is made, so that a later close of this window does not end the
    // program.
    chosen_ = true;
    hide();
    InitSessionDefaults();
    startupHooks().showLogin();
}

// Closing the chooser before a connection was made ends the program with code 0, since there is
// nothing to go on to. After a successful choose() it is an ordinary close.
bool fConexiones::onClose()
{
    if (!chosen_) startupHooks().endProgram(0);
    return true;
}

}  // namespace tv::core
