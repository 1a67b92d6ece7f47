#pragma once
// "Ingreso de Movimientos" (frmCar): goods-in documents of a "CARGO"
// transaction type, received from a supplier. It is the goods-out window
// frmAbo with a supplier for the client: no sale type, days, seller or
// reference, numbering always by the agency counter, read-only only before
// the open period, the tax taken from the amount before discounts, and a
// header of its own dated by the server's clock.
#include "inventory/entry/abo_window.h"

namespace tv::inventory {

class frmCar : public frmAbo {
    Q_OBJECT
public:
    frmCar();

    /// Shows the supplier of mCliente; Missing (the four boxes "ERROR") when
    /// it is not in PROVEEDORES.
    Lookup LookUpSupplier();

    void OpenNumber() override;
    /// The sums of frmAbo plus the goods-in tax (on VALOR + DESCUENTO).
    void iTotals() override;
    /// The tax iTotals left.
    Money tax() const { return tax_; }
    /// "Actualizar": checks the supplier only, then inserts or updates the
    /// header (a new one raises the type's counter) and clears the window.
    void btActualizar_Click() override;
    /// "Imprimir": the printer dialog, iTotals, then format 1 (the goods-in
    /// form), 9 (the ticket) or the default listing printed inside the save,
    /// which stores the header only when the printer took the job.
    void btImprimir_Click() override;

protected:
    void clientEntered() override;
    Lookup lookUpParty() override;

private:
    /// Writes the header, printing with `print` (when given) inside the same
    /// transaction; then clears the window. False when the job was refused
    /// (nothing stored); throws db::DbError.
    bool storeGoodsIn(const std::function<bool()> &print);

    Money tax_;
};

}  // namespace tv::inventory
