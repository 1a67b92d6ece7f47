#pragma once
// frmText, "Envio y Recepcion de Informacion": writes the agency's movements
// and receipts of a date range as four text files (closing/maintenance/
// textexport.h). No menu item opens it.
#include "platform/ui/forms.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tv::ui {
class DatePicker;
}

namespace tv::closing {

class frmText : public ui::Form {
    Q_OBJECT
public:
    frmText();

    QLabel *Label1;  // "Del:"
    ui::DatePicker *mDel;
    QLabel *Label2;  // "Al:"
    ui::DatePicker *mAl;
    QPushButton *cEnviar;     // "Enviar"
    QPushButton *cRecibir;    // "Recibir": reading files back is not defined
    QPushButton *btRegresar;  // "Salida"
    QLabel *lMes;
    QProgressBar *pbControl;

    /// Writes the four files ("Enviar").
    void Enviar();
};

}  // namespace tv::closing
