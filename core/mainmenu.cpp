#include "core/mainmenu.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace tv::core {

namespace {
QLabel *label(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
} // namespace

frmMenu::frmMenu() : ui::Form(QStringLiteral("frmMenu"))
{
    setWindowTitle(QStringLiteral("Menu Príncipal"));
    auto *bar = new QMenuBar(this);
    QMenu *otros = bar->addMenu(QStringLiteral("Herramientas"));
    mnOtros3 = otros->addAction(QStringLiteral("Seleccion de QUERYS"));
    mnOtros3->setObjectName(QStringLiteral("mnOtros(3)"));
    mnOtros5 = otros->addAction(QStringLiteral("Opciones Tobesco"));
    mnOtros5->setObjectName(QStringLiteral("mnOtros(5)"));
    mnOtros3->setVisible(false);
    mnOtros5->setVisible(false);

    auto *lay = new QGridLayout(this);
    lay->setMenuBar(bar);
    Label1 = label(this, "Label1", QStringLiteral("Usuario:"));
    lblNombre = label(this, "lblNombre");
    Label2 = label(this, "Label2", QStringLiteral("Agencia:"));
    lblNomCom = label(this, "lblNomCom");
    Label3 = label(this, "Label3", QStringLiteral("Periodo:"));
    lMesCon = label(this, "lMesCon");
    lblFecha = label(this, "lblFecha");
    lay->addWidget(Label1, 0, 0);
    lay->addWidget(lblNombre, 0, 1);
    lay->addWidget(Label2, 1, 0);
    lay->addWidget(lblNomCom, 1, 1);
    lay->addWidget(Label3, 2, 0);
    lay->addWidget(lMesCon, 2, 1);
    lay->addWidget(lblFecha, 3, 0, 1, 2);
    resize(640, 400);
}

frmMenu &MainMenuWindow()
{
    static frmMenu *w = new frmMenu;
    return *w;
}

void ShowMainMenu()
{
    frmMenu &w = MainMenuWindow();
    w.show();
    w.raise();
    w.activateWindow();
}

void SetMenuUserName(const QString &name) { MainMenuWindow().lblNombre->setText(name); }
void SetMenuDate(const QString &text) { MainMenuWindow().lblFecha->setText(text); }
void SetMenuAgencyName(const QString &name) { MainMenuWindow().lblNomCom->setText(name); }
void SetMenuPeriodText(const QString &text) { MainMenuWindow().lMesCon->setText(text); }

void SetMakerItemsVisible(bool visible)
{
    frmMenu &w = MainMenuWindow();
    w.mnOtros3->setVisible(visible);
    w.mnOtros5->setVisible(visible);
}

} // namespace tv::core
