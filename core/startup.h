#pragma once
// Program start: settings, the one database connection, the version check with
// its hand-over to the updater, company values and start-up defaults, then the
// login window (or first the connection chooser).
#include "platform/db/database.h"
#include "platform/ui/forms.h"

#include <QString>
#include <functional>

class QLabel;
class QTreeWidget;
class QPushButton;

namespace tv::core {

/// What the start-up does outside itself; tests replace these.
struct StartupHooks {
    /// Starts the updater program without waiting for it.
    std::function<void(const QString &program)> startUpdater;
    /// Shows the login window.
    std::function<void()> showLogin;
    /// Ends the program with an exit code.
    std::function<void(int code)> endProgram;
};
StartupHooks &startupHooks();

/// Connection settings for a server/database pair as DATA.INI names them:
/// an empty server is the embedded database beside DATA.INI; otherwise
/// PostgreSQL on "host" or "host:port". Login and password come from
/// `[CONNECTION] USUARIO` and `CLAVE` (the system's traditional defaults).
db::ConnectionSettings ConnectionFor(const QString &server, const QString &database);

/// The program's entry steps. Returns normally in every case; the program ends
/// through `endProgram` where the start-up says so.
void Main();
/// Start-up defaults, also run after a connection is chosen in the chooser.
void InitSessionDefaults();
/// Opens the connection for server/database and runs the SYSDATA steps
/// (version test, title label, company values). Returns false when the
/// program must not go on (update started, or the connection failed).
bool ConnectAndCheck(const QString &server, const QString &database);

/// True when a stored version is newer than the program's (plain text order).
bool VersionIsNewer(const QString &stored, const QString &program);

/// The title box, loaded to hold the version line and never shown by the start-up.
class frmTitulo : public ui::Form {
    Q_OBJECT
public:
    frmTitulo();
    QLabel *Label1;
    QLabel *lVersion;
    QPushButton *btnAceptar;
    QPushButton *btnCancelar;
};
frmTitulo &titleBox();

/// The connection chooser.
class fConexiones : public ui::Form {
    Q_OBJECT
public:
    fConexiones();
    QTreeWidget *lvConexiones;
    /// Reads the listed connections from DATA.INI.
    void load();
    /// Connects with the selected row (Enter or double-click).
    void choose();

protected:
    bool onClose() override;

private:
    bool chosen_ = false;
};

}  // namespace tv::core
