#pragma once
// Printing a route: the print dialog frmRuta_Det4, opened by the route list
// for its selected open route (driver, vehicle, instructions and printer
// chosen, both documents printed, the route stored as printed), and the
// reprint window frmRuta_ReImp (either or both documents of a printed route,
// from what it stores).
#include "dispatch/routes/routeprint.h"
#include "dispatch/routes/routes.h"
#include "platform/ui/forms.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tv::routes {

class frmRuta_Det4 : public ui::Form {
    Q_OBJECT
public:
    frmRuta_Det4();

    QLineEdit *tNumero;
    QLineEdit *tFecha;
    QLineEdit *tDesc;
    QComboBox *cPiloto;
    QComboBox *cVehiculo;
    QLineEdit *tIns1, *tIns2, *tIns3, *tIns4, *tIns5;
    QComboBox *cPrinter;
    QPushButton *cImprimir;
    QPushButton *btRegresar;

    /// The route to print, handed by the route list before it opens the window.
    void setRoute(const SelectedRoute &route);
    /// Prints both documents of the route, stores it as printed and closes.
    void PrintRouteDocuments();

Q_SIGNALS:
    /// The route left the open routes (printed here, or elsewhere meanwhile).
    void routeClosed(int numero);

protected:
    void onShow() override;

private:
    RouteDocHeader header() const;
    std::array<QLineEdit *, 5> ins() const { return {tIns1, tIns2, tIns3, tIns4, tIns5}; }
};

class frmRuta_ReImp : public ui::Form {
    Q_OBJECT
public:
    frmRuta_ReImp();

    QLineEdit *tNumero;
    QCheckBox *chkFacturas;
    QCheckBox *chkPList;
    QComboBox *cPrinter;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    void Reimprimir();

protected:
    void onShow() override;
};

/// Fills a printer list with the installed printers and selects the first.
void FillPrinters(QComboBox *list);

}  // namespace tv::routes
