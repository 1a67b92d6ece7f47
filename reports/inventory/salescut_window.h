#pragma once
// "Reporte de Corte de Ventas" (frmCorteVentas1): for one seller and a cut
// date it runs, after a confirmation, one of two cuts that cannot be undone -
// the commission cut (mode 1, drCorteVenta1) or the receivable discount cut
// (any other mode, arDescuentosCxC) - and prints it. Every opening, in
// either mode, starts at today's date with no seller. drCorteVenta1 also
// prints the loss-margin discounts of a cut (PrintCutLossDiscountReport).
#include "core/bandedframe.h"
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QPointer>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tv::inventory_reports {

/// The commission cut layout: a cut's documents with their gross, discount,
/// tax, net and commission, summed at the end.
reports::Layout CorteVenta1Layout();
/// The discount cut laid out for the data-bound engine (no window shows it).
reports::Layout CorteVenta2Layout();

class drCorteVenta1 : public receivables_reports::ReceivableReport {
    Q_OBJECT
public:
    drCorteVenta1();
};

class arDescuentosCxC : public core::BandedFrame {
    Q_OBJECT
public:
    explicit arDescuentosCxC(QWidget *window);
};

class frmCorteVentas1 : public ui::Form {
    Q_OBJECT
public:
    frmCorteVentas1();

    QDateEdit *cFecha;
    QComboBox *tMoneda;
    QLineEdit *mCodigo;
    QPushButton *btBuscar;
    QLineEdit *mNombre;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": checks the seller, then runs the cut of ctx().SalesCutReportMode.
    void Imprimir();
    /// Shows the name of the seller typed; false, after "CODIGO DE VENDEDOR
    /// INVALIDO", when there is none.
    bool LookUpSeller();
    void RunCommissionCut();
    void RunReceivableDiscountCut();
    /// The currency the discount cut sends: the chosen entry's first five
    /// characters as they stand.
    QString CutCurrency() const;

    drCorteVenta1 *commissionReport() const { return commission_; }
    arDescuentosCxC *discountReport() const { return discount_; }

protected:
    void onShow() override;

private:
    QPointer<drCorteVenta1> commission_;
    QPointer<arDescuentosCxC> discount_;
};

/// The seller boxes of the commission windows: the code `mCodigo` (five
/// characters), the search button `btBuscar` beside it and the disabled bold
/// name box `mNombre`, on a pale yellow ground.
void SellerBoxes(QWidget *window, QLineEdit *&mCodigo, QPushButton *&btBuscar, QLineEdit *&mNombre);

/// The confirmation text of the commission cut.
QString CommissionCutWarning();

/// "Descuentos de Venta por Perdidas": prints on drCorteVenta1 the lines of
/// the cut the main menu asked for (MenuCutNumber) that were sold with a
/// discount at a loss margin, for the cut's seller; "NO HAY DATOS PARA
/// EFECTUAR REPORTE" when the cut has no seller or no such line. The menu
/// stays shown and enabled. Returns the layout shown (null when none).
drCorteVenta1 *PrintCutLossDiscountReport(QWidget *menu);

/// Makes the sales cut's layouts known to the layout registry.
void RegisterCutLayouts();

}  // namespace tv::inventory_reports
