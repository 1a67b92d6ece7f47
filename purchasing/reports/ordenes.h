#pragma once
// "Reporte de Ordenes de Compra": the purchase orders of a date range, a
// supplier range, the chosen states and order types, one block per order with
// its lines (frComprasOrdenes), on the data-bound layout drComprasOrdenes
// bound to the data environment's COT_ENC command.
#include "platform/reports/report.h"
#include "platform/ui/forms.h"

#include <QPointer>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tv::ui {
class DatePicker;
}

namespace tv::purchasing {

reports::Layout PurchaseOrdersLayout();

class drComprasOrdenes : public reports::DataReport {
    Q_OBJECT
public:
    explicit drComprasOrdenes(QWidget *opener);
    QPointer<QWidget> frComprasOrdenes;

protected:
    void Terminate() override;
};

/// The order filter of one run: states and the first letters of OC.
struct OrderFilter {
    QDate from, to;
    QString firstSupplier, lastSupplier;
    QStringList states;  // "OC", "AN", "HC" in box order
    QStringList types;   // "L", "E"
};

/// The shaped statement of the order report: orders with their supplier, the
/// state as text, ordered by supplier and number, with their lines.
reports::Shape PurchaseOrdersShape(const OrderFilter &f);

class frComprasOrdenes : public ui::Form {
    Q_OBJECT
public:
    frComprasOrdenes();

    ui::DatePicker *mDel, *mAl;
    QLineEdit *pInicial, *pFinal, *nInicial, *nFinal;
    QCheckBox *chkEstado[3];
    QCheckBox *chkTipo[2];
    QPushButton *btImprimir, *btRegresar;

    /// The supplier's name into the name box beside the code (empty when none).
    void LookUpName(QLineEdit *code, QLineEdit *name);
    /// "Imprimir": checks the boxes, runs the command and shows the layout.
    void Imprimir();
    drComprasOrdenes *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drComprasOrdenes> report_;
};

}  // namespace tv::purchasing
