#pragma once
// frmCXC_DepositosCon, the list of deposit slips: the slips of a date range,
// state and currency, or those with a bank slip number; a new slip, the
// detail of a pending slip, deleting a pending slip and printing a slip.
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"
#include "receivables/deposits/drcxc_depositos.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tv::ui {
class DatePicker;
}

namespace tv::deposits {

class frmCXC_DepositosCon : public ui::Form {
    Q_OBJECT
public:
    frmCXC_DepositosCon();

    ui::DatePicker *tFechaInicial;
    ui::DatePicker *tFechaFinal;
    QComboBox *tEstado;
    QComboBox *tMoneda;
    QLineEdit *Boleta;
    QTableWidget *dgData;
    QPushButton *cConsultar;
    QPushButton *cNuevo;
    QPushButton *cModificar;
    QPushButton *cEliminar;
    QPushButton *cImprimir;
    QPushButton *cSalida;

    /// Runs the list's query again with the filters as they stand.
    void Consultar();
    void Modificar();
    void Eliminar();
    void Imprimir();
    /// The last print's report (nullptr when it printed nothing).
    drCXC_Depositos *report() const { return report_; }
    /// The rows the grid shows.
    const reports::RowSet &rows() const { return rows_; }

protected:
    void onShow() override;

private:
    /// The current row; -1 (after "DEBE SELECCIONAR UN REGISTRO") when none.
    int currentRow();
    void load();
    reports::RowSet rows_;
    QPointer<drCXC_Depositos> report_;
    bool loaded_ = false;
};

}  // namespace tv::deposits
