#pragma once
// frmDes_DevolucionVales: the containers a client brings back, taken from the
// pending lines of the client's vouchers, recorded as a return note and
// printed as its receipt.
#include "dispatch/containers/vouchers.h"
#include "platform/ui/forms.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tv::ui {
class LeaveChecks;
}

namespace tv::containers {

/// Search kind of the client box.
inline constexpr int ReturnClientSearch = 33;

class frmDes_DevolucionVales : public ui::Form {
    Q_OBJECT
public:
    frmDes_DevolucionVales();

    QLineEdit *tNumero;
    QLineEdit *tFecha;
    QLineEdit *tCliente;
    QLineEdit *tNombreCliente;
    QTreeWidget *lvPen;
    QLineEdit *tCantidad;
    QTreeWidget *lvDev;
    QComboBox *cPrinter;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// The client check: loads the client's pending lines; false (after the
    /// message) when the code is not a client.
    bool LoadPendingContainerLines();
    /// Whether the quantity typed may be returned on the current pending line.
    bool CheckReturnQuantity();
    void AddReturnedLine();
    /// "Imprimir": records the note, prints it and asks for another.
    void Imprimir();

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clear();
    void pickPending();
    bool buttonTakesFocus() const;
    ui::LeaveChecks *checks_;
};

}  // namespace tv::containers
