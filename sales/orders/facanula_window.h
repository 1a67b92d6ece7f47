#pragma once
// fFacAnula, "Anulacion de Facturas": voids one invoice of the agency's
// movement tables. The invoice type is chosen from the invoice types, the
// number looked up with Enter, and "Anular" voids it after its checks and a
// question (sales/orders/voiding.h).
#include "platform/ui/forms.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tv::orders {

class fFacAnula : public ui::Form {
    Q_OBJECT
public:
    fFacAnula();

    QComboBox *tSerie;
    QLineEdit *tNumero;
    QLineEdit *tCodigo;
    QLineEdit *tNit;
    QLineEdit *tCliente;
    QTableWidget *dgDet;
    QPushButton *btAnular;
    QPushButton *btRegresar;

    /// Enter in tNumero: shows the live invoice's client and lines.
    void LookUp();
    /// "Anular": voids the invoice of the type and number shown in the boxes.
    void Anular();

protected:
    void onShow() override;

private:
    QString code() const;
    void clearShown();
};

}  // namespace tv::orders
