#pragma once
// The main menu window, hub of the program, and the labels and items the login
// and the agency choice write into it.
#include "platform/ui/forms.h"

class QAction;
class QLabel;

namespace tv::core {

/// The main menu window (its menu bar and permissions come with the menu
/// itself; this holds what the login and the agency choice write).
class frmMenu : public ui::Form {
    Q_OBJECT
public:
    frmMenu();
    QLabel *Label1;
    QLabel *lblNombre;   // the logged-in user's name (the login writes it)
    QLabel *Label2;
    QLabel *lblNomCom;   // the agency's name (the agency choice writes it)
    QLabel *Label3;
    QLabel *lMesCon;     // the open period (the agency choice writes it)
    QLabel *lblFecha;    // place and login date (the login writes it)
    QAction *mnOtros3;   // "Seleccion de QUERYS", maker login only
    QAction *mnOtros5;   // "Opciones Tobesco", maker login only
};

/// The main menu window, created (hidden) at its first use.
frmMenu &MainMenuWindow();
/// Shows frmMenu (creating it on first use).
void ShowMainMenu();

/// What the login and the agency choice write into the main menu.
void SetMenuUserName(const QString &name);
void SetMenuDate(const QString &text);
void SetMakerItemsVisible(bool visible);
void SetMenuAgencyName(const QString &name);
void SetMenuPeriodText(const QString &text);

} // namespace tv::core
