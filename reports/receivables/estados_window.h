#pragma once
// frmEstados, the older current-account report window of one client. The
// opener picks the mode (ctx().CurrentAccountReportMode): 1 the history of
// the client's goods-out documents, 2 the statement of those still owing
// ("Estados de Cta. de Clientes"), 3 the receipts.
#include "platform/ui/forms.h"
#include "reports/receivables/estados.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv::ui {
class DatePicker;
}

namespace tv::receivables_reports {

class frmEstados : public ui::Form {
    Q_OBJECT
public:
    frmEstados();

    QLineEdit *mCodigo, *mNombre;
    QPushButton *btBuscar, *btImprimir, *btRegresar;
    ui::DatePicker *mDel, *mAl;
    QRadioButton *opNumero, *opFecha;
    QLabel *cMes;

    /// Looks the client of mCodigo up into mNombre; enables "Imprimir" when
    /// found (true).
    bool BuscarCliente();
    /// "Imprimir": the report of the window's mode.
    void Imprimir();
    ReceivableReport *report() const { return report_; }

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void printMovements(int mode);
    void printClientReceipts();
    void printAllReceipts();
    QPointer<ReceivableReport> report_;
};

}  // namespace tv::receivables_reports
