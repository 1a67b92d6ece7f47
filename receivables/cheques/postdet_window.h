#pragma once
// The provisions of one post-dated cheque: "Ingreso de Cheques Post Fechados"
// (frmCXC_ChequesPostDet) shows the cheque, its provisions and the balance not
// yet provisioned; Ins picks a document of the client and Del removes a
// provision while the cheque is pending. frmCXC_ChequesPostEx earmarks part
// of the cheque for the document just picked.
#include "platform/db/money.h"
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tv::cheques {

class frmCXC_ChequesPostDet : public ui::Form {
    Q_OBJECT
public:
    frmCXC_ChequesPostDet();

    QLabel *tNumero;
    QLabel *tCodigo;
    QLabel *tCliente;
    QLabel *tBanco;
    QLabel *tMoneda;
    QLabel *tNumeroChe;
    QLabel *tFecha;
    QLabel *tValor;
    QLabel *tSaldo;
    QTableWidget *dgData;

    /// The cheque to show, handed by the window that opens this one (the list,
    /// or the new cheque just recorded); read when the window shows.
    void setCheque(const QString &numero);
    /// Reloads the cheque (while NewRecordFlag is set) and its provisions.
    void Activate();
    void LoadChequeProvisions();
    /// Ins: the client's open documents, to provision one.
    void AddProvision();
    /// Del: removes the provision of the current row.
    void RemoveProvision();
    const reports::RowSet &provisions() const { return rows_; }

protected:
    void onShow() override;
    bool onClose() override;

private:
    reports::RowSet rows_;  // the provisions the grid shows
};

class frmCXC_ChequesPostEx : public ui::Form {
    Q_OBJECT
public:
    frmCXC_ChequesPostEx();

    QLabel *tTransaccion;
    QLabel *tNomTran;
    QLabel *tNumero;
    QLabel *tMoneda;
    QLabel *tFecha;
    QLabel *tValor;
    QLabel *tAbono;
    QLabel *tSaldo;
    QLabel *tProvision;
    QLabel *tMonedaChe;
    QLabel *tValorChe;
    QLabel *tSaldoChe;
    QLabel *tT1;
    QLineEdit *cProvision;
    QLineEdit *cTasa;
    QLabel *tT2;
    QLineEdit *cTotal;
    QPushButton *btActualizar;
    QPushButton *btRegresar;

    void Grabar();
    QString rateKind() const { return rateKind_; }

protected:
    void onShow() override;
    bool onClose() override;

private:
    QString rateKind_;  // "COMPRA", "VENTA" or empty (one currency)
};

}  // namespace tv::cheques
