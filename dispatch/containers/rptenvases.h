#pragma once
// "Reporte de Envases en Consignacion": the container voucher lines still
// out, for one client or for one container (frmDes_RptEnvases), listed in
// voucher order with their balance on the layout drDes_RptEnvases01.
#include "platform/reports/report.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv::containers {

reports::Layout ContainersOutLayout();

/// The voucher lines not yet fully returned of client `cliente` (byClient)
/// or of container `codigo`, by voucher number. Columns NUMERO, FECHA_ENTREGA,
/// FECHA_DEVOLUCION, FACTURA, CODIGO, DESCRIPCION, CLIENTE, NOMBRE, CANTIDAD,
/// DEVUELTOS, PENDIENTES, SALDO.
reports::RowSet ContainersOut(const db::Database &db, bool byClient, const QString &code);

class drDes_RptEnvases01 : public reports::DataReport {
    Q_OBJECT
public:
    explicit drDes_RptEnvases01(QWidget *opener);
    QPointer<QWidget> frmDes_RptEnvases;

protected:
    void Terminate() override;
};

class frmDes_RptEnvases : public ui::Form {
    Q_OBJECT
public:
    frmDes_RptEnvases();

    QRadioButton *oCliente, *oCodigo;
    QLineEdit *tCliente, *tCodigo;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": the report of the option chosen, or the no-data message.
    void PrintContainerConsignmentReport();
    drDes_RptEnvases01 *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drDes_RptEnvases01> report_;
};

}  // namespace tv::containers
