/*
 * Signs a user in and hands over to the agency choice. BuscaUsuario puts the user for the typed
 * code in found_, and Aceptar repeats that lookup, checks the password against it, and only then
 * fills the work context and the menu labels. Lookups and sign-in run through guarded, which shows
 * an error in frmError and disables the login until that notice is accepted. A successful login
 * hides its window, because closing it ends the program.
 */
#include "core/login.h"

#include "core/agencychoice.h"
#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/mainmenu.h"
#include "core/passwords.h"
#include "core/security.h"
#include "core/startup.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"

#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tv::core {

namespace {
const QString kTitle = QStringLiteral("LOG-IN");

// The object name is set for finding the label later; the parent widget owns it.
QLabel *caption(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Uses the widget's current size, so it has to follow any resize. Without a screen the widget
// stays where it is.
void centre(QWidget *w)
{
    if (auto *scr = QGuiApplication::primaryScreen()) w->move(scr->availableGeometry().center() - w->rect().center());
}

QString rightTrimmed(QString s)
{
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}
}  // namespace

frmLogin::frmLogin() : ui::Form(QStringLiteral("frmLogin"))
{
    setWindowTitle(QStringLiteral("Log-In"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *grid = new QGridLayout(this);
    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    lblNombre = new QLabel(this);
    lblNombre->setObjectName(QStringLiteral("lblNombre"));
    txtPass = new QLineEdit(this);
    txtPass->setObjectName(QStringLiteral("txtPass"));
    txtPass->setEchoMode(QLineEdit::Password);
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    grid->addWidget(caption(this, "Label1", QStringLiteral("Usuario:")), 0, 0);
    grid->addWidget(txtCodigo, 0, 1, 1, 2);
    grid->addWidget(caption(this, "Label2", QStringLiteral("Nombre:")), 1, 0);
    grid->addWidget(lblNombre, 1, 1, 1, 2);
    grid->addWidget(caption(this, "Label3", QStringLiteral("Password:")), 2, 0);
    grid->addWidget(txtPass, 2, 1, 1, 2);
    grid->addWidget(cmdAceptar, 3, 1);
    grid->addWidget(cmdCancelar, 3, 2);
    resize(380, 150);

    // The filter lets eventFilter() see both boxes gain and lose focus.
    txtCodigo->installEventFilter(this);
    txtPass->installEventFilter(this);
    // Moving the focus makes the code box lose it, so eventFilter() looks the same code up again.
    // That is harmless to the result, as each lookup starts from an empty found_.
    ui::OnKey(txtCodigo, Qt::Key_Return, [this] {
        guarded([this] {
            if (BuscaUsuario()) txtPass->setFocus(Qt::TabFocusReason);
        });
    });
    ui::OnKey(txtPass, Qt::Key_Return, [this] { Aceptar(); });
    // Esc in either box leaves the program at once.
    ui::OnKey(txtCodigo, Qt::Key_Escape, [this] { close(); });
    ui::OnKey(txtPass, Qt::Key_Escape, [this] { close(); });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { close(); });
}

// Empties found_ along with the boxes, so no name or stored hash outlives the text it was looked
// up for.
void frmLogin::clearFields()
{
    txtCodigo->clear();
    txtPass->clear();
    lblNombre->clear();
    found_ = {};
}

// Each showing starts from empty boxes, with the cursor in the user code.
void frmLogin::onShow()
{
    clearFields();
    centre(this);
    txtCodigo->setFocus(Qt::OtherFocusReason);
}

// Leaving the login means leaving the program: the main connection is closed first, then the
// program is ended. Aceptar() therefore uses hide(), which sends no close event.
bool frmLogin::onClose()
{
    ctx().MainConnection.close();
    startupHooks().endProgram(0);
    return true;
}

bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        auto *box = qobject_cast<QLineEdit *>(watched);
        // Queued so that it runs after the event in hand; a mouse click that gives the focus would
        // otherwise place the cursor and undo the selection.
        if (box) QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut && watched == txtCodigo) {
        // Leaving the code box looks the code up; a message box or another
        // program taking the focus is not leaving it.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        // A box that loses the focus while the window is hidden or disabled starts no lookup, for
        // example when guarded() disables the login to show a notice.
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && isVisible() && isEnabled())
            guarded([this] { BuscaUsuario(); });
    }
    return ui::Form::eventFilter(watched, event);
}

void frmLogin::guarded(const std::function<void()> &step)
{
    // The login is disabled before the notice appears, so nothing can be typed behind it; the
    // notice's button enables it again.
    RunReportingErrors(step, [this](const ErrorReport &e) {
        frmError &notice = LoginErrorWindow();
        notice.lblMess->setText(e.message);
        setEnabled(false);
        notice.show();
        notice.raise();
        notice.activateWindow();
    });
}

bool frmLogin::BuscaUsuario()
{
    const QString typed = txtCodigo->text();
    // Emptied before anything can fail, so an unknown code or a database error cannot leave the
    // previous user's hash to be checked.
    found_ = {};
    // The maker login: the code in any letter case, nothing trimmed.
    if (typed.toLower() == MakerLoginCode()) {
        found_ = {MakerLoginCode(), MakerLoginName(), QString(), true};
        lblNombre->setText(found_.name);
        return true;
    }
    // User codes are kept in lower case and right-trimmed; leading blanks count.
    const QString code = rightTrimmed(typed.toLower());
    // The column is lowered as well, so a code stored with capitals still matches: "JPEREZ " is
    // looked up as "jperez".
    db::Query q(mainDb(), QStringLiteral("SELECT NOMBRE, PASSWORD FROM USUARIOS WHERE LOWER(CODIGO) = :c"));
    q.bind(QStringLiteral(":c"), code).exec();
    if (!q.next()) {
        lblNombre->setText(QStringLiteral("[No Existe]"));
        // Selected so that the next typing replaces the unknown code.
        txtCodigo->selectAll();
        return false;
    }
    // Keeps the normalised code rather than the stored column, so the session's user code comes
    // out in lower case however the row spells it.
    found_ = {code, q.text(QStringLiteral("NOMBRE")), q.text(QStringLiteral("PASSWORD")), false};
    lblNombre->setText(found_.name);
    return true;
}

// The lookup is repeated here instead of relying on the one made when the code box lost the focus,
// which ties the password check to the code now in the box. Each refusal returns before the
// session is touched and leaves the window open for another try.
void frmLogin::Aceptar()
{
    guarded([this] {
        if (!BuscaUsuario()) {
            ui::MsgBox(this, QStringLiteral("Usuario Invalido"), ui::Buttons::Ok, ui::Icon::Critical, kTitle);
            txtCodigo->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Letter case and surrounding blanks never mattered: both sides are
        // compared in their normalised form. A user without a stored hash
        // never gets in.
        const QString typed = txtPass->text();
        const bool ok = found_.maker ? CheckMakerPassword(typed) : VerifyPassword(found_.storedHash, typed);
        if (!ok) {
            ui::MsgBox(this, QStringLiteral("Password Incorrecto"), ui::Buttons::Ok, ui::Icon::Critical, kTitle);
            txtPass->setFocus(Qt::OtherFocusReason);
            txtPass->selectAll();
            return;
        }
        // A copy, since clearFields() below empties found_ and a further lookup would overwrite
        // it.
        const FoundUser user = found_;
        hide();
        WorkContext &c = ctx();
        c.SessionUserCode = user.code;
        c.WorkDate = Clock::today();
        SetMenuUserName(user.name);
        SetMakerItemsVisible(user.maker);
        SetMenuDate(QStringLiteral("Guatemala, ") + LongDateText(c.WorkDate));
        // The typed password and the stored hash are dropped before the next window opens, rather
        // than staying in the hidden login.
        clearFields();
        ShowAgencyChoice();
    });
}

// ---------------------------------------------------------------- frmError

frmError::frmError() : ui::Form(QStringLiteral("frmError"))
{
    setWindowTitle(QStringLiteral("Ha Ocurrido un ERROR!"));
    // Fixed, with a title but no control box: only "Aceptar" closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *lay = new QVBoxLayout(this);
    lblMess = new QLabel(this);
    lblMess->setObjectName(QStringLiteral("lblMess"));
    lblMess->setAlignment(Qt::AlignCenter);
    lblMess->setWordWrap(true);
    QFont bold = lblMess->font();
    bold.setBold(true);
    lblMess->setFont(bold);
    cmdAceptarLog = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptarLog->setObjectName(QStringLiteral("cmdAceptarLog"));
    lay->addWidget(lblMess);
    lay->addWidget(cmdAceptarLog, 0, Qt::AlignHCenter);
    resize(360, 120);
    centre(this);
    // The login is enabled before the notice hides, so that a usable window of the program is
    // there to take the activation.
    connect(cmdAceptarLog, &QPushButton::clicked, this, [this] {
        LoginWindow().setEnabled(true);
        hide();
    });
}

// Creates the window at first use, so the application object must already exist. The QPointer does
// not own it: it turns null if the window is deleted, and the next call then makes a new one.
frmLogin &LoginWindow()
{
    static QPointer<frmLogin> w;
    if (!w) w = new frmLogin;
    return *w;
}

// Kept the same way as the login window, so one notice is reused and its text replaced for each
// error.
frmError &LoginErrorWindow()
{
    static QPointer<frmError> w;
    if (!w) w = new frmError;
    return *w;
}

void ShowLoginWindow()
{
    frmLogin &w = LoginWindow();
    // A notice may have left the login disabled, so it is enabled each time it is shown.
    w.setEnabled(true);
    w.show();
    w.raise();
    w.activateWindow();
}

}  // namespace tv::core
