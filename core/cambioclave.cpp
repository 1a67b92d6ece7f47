/*
 * Builds the password-change window and carries out the change for the user of the current
 * session. Showing the window empties the boxes and loads the stored hash; the accept button then
 * checks the typed current password against that hash, compares the two new entries and stores the
 * new password. Both database steps run inside RunShowingDbError, so a failure ends in an error
 * box and the window stays open.
 */
#include "core/cambioclave.h"

#include "core/dberrorbox.h"
#include "core/passwords.h"
#include "core/users.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv::core {

namespace {
QLineEdit *passwordBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(20);
    e->setEchoMode(QLineEdit::Password);
    ui::SelectAllOnFocus(e);
    return e;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The button pressed is not looked at: OK and Cancel both just end the message, and the caller
// decides what follows.
void refuse(QWidget *parent, const QString &text)
{
    ui::MsgBox(parent, text, ui::Buttons::OkCancel, ui::Icon::Information, QStringLiteral("ERROR"));
}
}  // namespace

// Every widget has the form as its parent, so Qt deletes them with it and the raw pointers need no
// delete.
frmCambioClave::frmCambioClave() : ui::Form(QStringLiteral("frmCambioClave"))
{
    setWindowTitle(QStringLiteral("Cambio de Clave"));
    Label1 = label(this, "Label1", QStringLiteral("CLAVE ACTUAL:"));
    tActual = passwordBox(this, "tActual");
    Label2 = label(this, "Label2", QStringLiteral("NUEVA CLAVE:"));
    tNueva1 = passwordBox(this, "tNueva1");
    Label3 = label(this, "Label3", QStringLiteral("CONFIRMAR CLAVE:"));
    tNueva2 = passwordBox(this, "tNueva2");
    cAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cAceptar->setObjectName(QStringLiteral("cAceptar"));
    btRegresar = new QPushButton(QStringLiteral("Salida"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));

    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(tActual, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(tNueva1, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(tNueva2, 2, 1);
    lay->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cAceptar);
    buttons->addWidget(btRegresar);
    lay->addLayout(buttons);

    connect(cAceptar, &QPushButton::clicked, this, &frmCambioClave::accept);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

void frmCambioClave::onShow()
{
    tActual->clear();
    tNueva1->clear();
    tNueva2->clear();
    // Emptied before the read, so a read that throws leaves no hash from an earlier showing and
    // accept() refuses whatever is typed.
    storedHash_.reset();
    RunShowingDbError(this, QStringLiteral("NO SE PUDO LEER LA CLAVE ACTUAL"),
                      [this] { storedHash_ = StoredPasswordHash(mainDb(), ctx().SessionUserCode); });
    tActual->setFocus();
}

void frmCambioClave::accept()
{
    // The stored password was kept trimmed, so a typed one with blanks around
    // it never matches; letter case does not count. A user without a row (the
    // built-in login) has no current password to match.
    const QString typed = tActual->text();
    // The order matters: the first test guards the dereference of storedHash_, and a text such as
    // "abc " is turned down before VerifyPassword runs.
    if (!storedHash_ || typed != typed.trimmed() || !VerifyPassword(*storedHash_, typed)) {
        refuse(this, QStringLiteral("ERROR LA CLAVE ACTUAL ES INCORRECTA"));
        tActual->setFocus();
        return;
    }
    // Both entries are lowered first, so "Clave1" and "CLAVE1" count as equal; the text of tNueva1
    // is the one passed on.
    if (tNueva2->text().toLower() != tNueva1->text().toLower()) {
        refuse(this, QStringLiteral("LAS CLAVES NUEVAS SON DISTINTAS, ESCRIBA LA MISMA CLAVE EN AMBAS"));
        tNueva1->setFocus();
        return;
    }
    // Set inside the lambda, which has already run when RunShowingDbError returns. If that returns
    // false the error box has been shown, so the method just leaves.
    bool changed = false;
    if (!RunShowingDbError(this, QStringLiteral("NO SE PUDO CAMBIAR LA CLAVE"),
                           [&] { changed = SetUserPassword(mainDb(), ctx().SessionUserCode, tNueva1->text()); }))
        return;
    if (!changed) {
        refuse(this, QStringLiteral("ERROR LA CLAVE ACTUAL ES INCORRECTA"));
        return;
    }
    ui::MsgBox(this, QStringLiteral("SE HA CAMBIADO SU CLAVE DE ACCESO"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("CLAVES"));
    close();
}

}  // namespace tv::core
