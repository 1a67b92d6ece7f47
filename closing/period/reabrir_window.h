#pragma once
// frmReabrir, "Reabrir Mes Cerrado": the typed month and year of a closed
// month, shown as the number of archived rows and, once confirmed, reopened
// (ReopenMonth); "Salida" closes.
#include "platform/ui/forms.h"

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tv::closing {

class frmReabrir : public ui::Form {
    Q_OBJECT
public:
    frmReabrir();

    QFrame *Shape1;
    QLabel *Label1, *Label2, *Label3;
    QLineEdit *mMes, *mAno;
    QProgressBar *pb1;
    QPushButton *btReAbrir, *btRegresar;

    /// "Re Abrir": true when the month was reopened.
    bool ReAbrir();
};

}  // namespace tv::closing
