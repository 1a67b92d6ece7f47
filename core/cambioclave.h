#pragma once
// The password change of the logged-in user.
#include "platform/ui/forms.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::core {

class frmCambioClave : public ui::Form {
    Q_OBJECT
public:
    frmCambioClave();

    QLabel *Label1;
    QLineEdit *tActual;
    QLabel *Label2;
    QLineEdit *tNueva1;
    QLabel *Label3;
    QLineEdit *tNueva2;
    QPushButton *cAceptar;
    QPushButton *btRegresar;

    /// "Aceptar": checks the current password and the confirmation, stores the new one.
    void accept();

protected:
    /// Reads the user's stored password hash (kept until the window closes).
    void onShow() override;

private:
    std::optional<QString> storedHash_;  // none: the user has no USUARIOS row
};

}  // namespace tv::core
