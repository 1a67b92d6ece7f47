#pragma once
// The login window: identifies the user against USUARIOS or the built-in maker
// login, sets the session user and work date, writes the main menu's user and
// date labels and opens the agency choice. frmError is its notice window.
#include "platform/ui/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::core {

class frmLogin : public ui::Form {
    Q_OBJECT
public:
    frmLogin();
    QLineEdit *txtCodigo;
    QLabel *lblNombre;
    QLineEdit *txtPass;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

    /// Looks up the code typed in txtCodigo: the maker login or a USUARIOS row.
    /// Shows the user's name (or "[No Existe]") and keeps what the password is
    /// checked against; true when found. Sets nothing of the session: that
    /// happens only when the password matches. Throws db::DbError.
    bool BuscaUsuario();
    /// "Aceptar": checks code and password, then starts the session.
    void Aceptar();

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct FoundUser {
        QString code;  // lower case, right-trimmed
        QString name;
        QString storedHash;  // USUARIOS.PASSWORD (a salted hash)
        bool maker = false;
    };
    FoundUser found_;
    void clearFields();
    /// Runs `step`; an error ends it and its message is shown in frmError.
    void guarded(const std::function<void()> &step);
};

/// The notice window of the login: shows a text and keeps the login window
/// disabled until "Aceptar" is pressed.
class frmError : public ui::Form {
    Q_OBJECT
public:
    frmError();
    QLabel *lblMess;
    QPushButton *cmdAceptarLog;
};

/// The login window (created, hidden, at first use).
frmLogin &LoginWindow();
/// The login's notice window.
frmError &LoginErrorWindow();
/// Shows frmLogin.
void ShowLoginWindow();

}  // namespace tv::core
