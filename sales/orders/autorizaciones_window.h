#pragma once
// "Autorizacion de Pedidos": a supervisor looks up a credit order of series
// "PC" waiting for authorisation, sees its client and the client's balance
// from the client aging (sales/orders/aging.h), may show the aging report,
// and authorises or denies the order in frmVerPedido. frmPedPend lists the
// waiting orders and puts a picked number into the number box.
#include "platform/ui/forms.h"
#include "sales/orders/aging.h"
#include "sales/orders/drantik.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace tv::orders {

class frmAutorizaciones : public ui::Form {
    Q_OBJECT
public:
    frmAutorizaciones();

    QLabel *Label1;
    QLineEdit *cNumero;
    QPushButton *btBuscar;
    QLabel *lCodigo;
    QLabel *lNombre;
    QLabel *lSaldo;
    QPushButton *cAntik;
    QPushButton *cAutoriza;
    QTimer *Timer1;

    /// Enter in cNumero: finds the waiting order, shows its client and ages
    /// the client (BuildClientAging).
    void LookUp();
    /// Starts a new aging run for the client shown in lCodigo.
    void BuildClientAging();
    /// "SALDO POR ANTIGÜEDAD DEL CLIENTE": shows the run's aging report.
    void ShowAging();
    /// The aging run of the last lookup.
    const AgingRun &agingRun() const { return run_; }
    /// The report shown last (nullptr once closed).
    drAntik *agingReport() const { return report_; }
    /// Back to no order shown: three full stops, both buttons disabled.
    void ClearShown();

protected:
    void onShow() override;
    bool onClose() override;

private:
    void deleteRunRows();
    void openPendingList();
    void openOrder();
    void pick(const QString &numero);

    AgingRun run_;
    int shownNumber_ = 0;  // the order looked at; 0 when none
    QPointer<drAntik> report_;
};

/// "Consulta y Autorizacion de Pedidos": the lines and totals of the order
/// looked at, with the decision.
class frmVerPedido : public ui::Form {
    Q_OBJECT
public:
    frmVerPedido();

    QTableWidget *dgData;
    QLabel *lSubTotal;
    QLabel *lDescuento;
    QLabel *lTotal;
    QPushButton *cOk;
    QPushButton *cCancel;

    /// Shows the lines and totals of order PC-`numero`.
    void load(int numero);
    /// "AUTORIZAR PEDIDO" and "CANCELAR PEDIDO": the question, the decision
    /// on Yes, then the dialog closes.
    void Authorise();
    void Deny();

Q_SIGNALS:
    /// A decision statement ran.
    void decided();

protected:
    bool onClose() override;

private:
    void decide(const QString &question, const QString &newState);
    int numero_ = 0;
};

/// "Pedidos pendientes de Autorizar": the waiting orders; Enter picks one.
class frmPedPend : public ui::Form {
    Q_OBJECT
public:
    frmPedPend();

    QTableWidget *dgData;
    QTimer *tExit;

Q_SIGNALS:
    /// Enter on a row: the order's number.
    void picked(const QString &numero);

protected:
    void onShow() override;
    bool onClose() override;
};

}  // namespace tv::orders
