#pragma once
// fFacReimprime, "Re-Impresion de Pedidos": puts a printed order of agency
// 01's order table back into the print queue (state 'I' to 'P').
#include "platform/ui/forms.h"

class QLineEdit;
class QPushButton;

namespace tv::orders {

class fFacReimprime : public ui::Form {
    Q_OBJECT
public:
    fFacReimprime();

    QLineEdit *tSerie;
    QLineEdit *tNumero;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// "Imprimir", or Enter in tNumero: the request for the series and number shown.
    void Request();
};

}  // namespace tv::orders
