#pragma once
// The route windows: the list of open routes frmDespachos, the new-route
// dialog frmRuta_Enc, and the invoices of a route: frmRuta_Det (the route's
// invoices), frmRuta_Det2 (the documents waiting for delivery) and
// frmRuta_Det3 (the picked invoice with its lines, added from there). Each
// window disables its opener while it is open and enables it again when it
// closes; what one hands to the next is passed explicitly.
#include "dispatch/routes/routes.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tv::routes {

class frmRuta_Enc;
class frmRuta_Det;

class frmDespachos : public ui::Form {
    Q_OBJECT
public:
    frmDespachos();

    QLabel *lblTitulo;
    QPushButton *cNuevo;
    QPushButton *cFacturas;
    QPushButton *cImprimir;
    QPushButton *cEliminar;
    QTreeWidget *lData;

    void Nuevo();
    void Facturas();
    void Imprimir();
    void Eliminar();
    /// Reads the open routes (when the window opens).
    void Reload();
    /// Takes a route that is no longer open off the list.
    void RemoveRoute(int numero);

    frmRuta_Enc *newRouteDialog() const { return enc_; }
    frmRuta_Det *invoicesWindow() const { return det_; }

protected:
    void onShow() override;

private:
    bool selected(SelectedRoute &route) const;
    QPointer<frmRuta_Enc> enc_;
    QPointer<frmRuta_Det> det_;
};

class frmRuta_Enc : public ui::Form {
    Q_OBJECT
public:
    /// Takes the route's number at once: a dialog left with "Salida" uses it up.
    explicit frmRuta_Enc(QTreeWidget *routeList);

    QLineEdit *cNumero;
    QLineEdit *cFecha;
    QLineEdit *tDesc;
    QPushButton *cGenerar;
    QPushButton *cSalir;

    void Generar();

private:
    QTreeWidget *list_;
    int numero_ = -1;
};

class frmRuta_Det2;
class frmRuta_Det3;

class frmRuta_Det : public ui::Form {
    Q_OBJECT
public:
    /// The invoices of `route`; `row` is the route list's row that takes the
    /// totals when the window closes.
    frmRuta_Det(const SelectedRoute &route, QTreeWidgetItem *row);

    QLabel *tNumero;
    QLabel *tFecha;
    QLabel *tDesc;
    QPushButton *cNuevo;
    QPushButton *cEliminar;
    QPushButton *btRegresar;
    QTreeWidget *lData;

    void Nuevo();
    void Eliminar();

    frmRuta_Det2 *pendingList() const { return det2_; }
    frmRuta_Det3 *addWindow() const { return det3_; }

protected:
    bool onClose() override;

private:
    friend class frmRuta_Det3;
    void showPicked(const RouteInvoice &invoice);
    void added(const RouteInvoice &invoice);
    int numero_;
    QTreeWidgetItem *row_;
    QPointer<frmRuta_Det2> det2_;
    QPointer<frmRuta_Det3> det3_;
};

class frmRuta_Det2 : public ui::Form {
    Q_OBJECT
public:
    frmRuta_Det2();
    QTreeWidget *lData;

    /// Enter or a double-click: the selected document is picked.
    void Pick();

Q_SIGNALS:
    void picked(const tv::routes::RouteInvoice &invoice);

private:
    QList<RouteInvoice> rows_;
};

class frmRuta_Det3 : public ui::Form {
    Q_OBJECT
public:
    frmRuta_Det3(frmRuta_Det *route, const RouteInvoice &invoice);

    QLabel *tNumero;
    QLabel *tFecha;
    QLabel *tCliente;
    QLabel *tDir;
    QTreeWidget *lData;
    QPushButton *cNuevo;
    QPushButton *btRegresar;

    void Agregar();

private:
    QPointer<frmRuta_Det> route_;
    RouteInvoice invoice_;
};

/// Registers the fleet catalogue and the route windows ("frmMaestros",
/// "frmDespachos", "frmRuta_Det4", "frmRuta_ReImp", "frmDes_Consultas") with
/// the core's window registry.
void RegisterDispatchWindows();

}  // namespace tv::routes
