#pragma once
// frmCompras_Costo, "Autorizacion, Costeo e Ingreso de Compras a Inventario":
// a pending purchase called up by its number and costed line by line against
// the company's stock; "Autorizar" posts what the grid shows into the chosen
// warehouse, "Rechazar" annuls the purchase.
#include "platform/ui/forms.h"

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace tv::purchasing {

class frmCompras_Costo : public ui::Form {
    Q_OBJECT
public:
    static constexpr int PurchaseSearch = 42;
    /// Grid columns (0-based).
    enum Column {
        ColCodigo,
        ColProducto,
        ColCantidad,
        ColPrecio,
        ColNeto,
        ColTasa,
        ColNetoL,
        ColSaldo,
        ColCostoA,
        ColCostoAL,
        ColCostoP,
        ColCostoPL,
        ColumnCount
    };
    frmCompras_Costo();

    QLineEdit *tNumero;
    QComboBox *tCosto, *tBodega;
    QTreeWidget *lvData;
    QProgressBar *pbItems, *pbSaldos;
    QWidget *Picture1;
    QPushButton *btAutorizar, *btRechazar, *btRegresar;

    /// The number lookup; false when the number is refused and the focus stays.
    bool LookUp();
    void LoadPurchaseLines(int numero);
    void ClearCostingForm();
    /// "Autorizar" and "Rechazar".
    void Autorizar();
    void Rechazar();
    /// The purchase the grid holds (0: none).
    int loadedPurchase() const { return loaded_; }

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool buttonTakesFocus() const;
    int loaded_ = 0;
};

}  // namespace tv::purchasing
