#pragma once
// "Estado de Cuenta por Cliente": the container statement of a client range
// (frmDes_EdoCta). kavGetVales writes the run's rows; a chosen seller narrows
// them to that seller's clients; the layout drDes_EdoCta, bound to the data
// environment's EDO_VALES_ENC command, lists each client's lines and deletes
// the run's rows when it closes.
#include "platform/reports/report.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tv::containers {

reports::Layout ContainerStatementLayout();

/// The statement's shape over the rows of `runId`: clients by name, each
/// with its lines from the latest return date to the earliest.
reports::Shape ContainerStatementShape(const QString &runId);

class drDes_EdoCta : public reports::DataReport {
    Q_OBJECT
public:
    drDes_EdoCta(QWidget *opener, const QString &runId);
    QPointer<QWidget> frmDes_EdoCta;
    QString runId() const { return runId_; }

protected:
    void Terminate() override;

private:
    QString runId_;
};

class frmDes_EdoCta : public ui::Form {
    Q_OBJECT
public:
    frmDes_EdoCta();

    QLineEdit *cInicial, *cFinal;
    QComboBox *cbVendedores, *cbTipo;
    QCheckBox *chkValor;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": writes the run's rows, applies the seller filter and shows the layout.
    void Imprimir();
    drDes_EdoCta *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drDes_EdoCta> report_;
};

}  // namespace tv::containers
