#pragma once
// "Cheques Post Fechados": the post-dated cheques that match the filters, with
// "Agregar" (registration), "Modificar" (the cheque and its provisions) and
// "Eliminar" (a pending cheque, its provisions undone, an audit row left).
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tv::ui {
class DatePicker;
class LeaveChecks;
}  // namespace tv::ui

namespace tv::cheques {

class frmCXC_ChequesPostCon : public ui::Form {
    Q_OBJECT
public:
    frmCXC_ChequesPostCon();

    ui::DatePicker *tFechaInicial;
    ui::DatePicker *tFechaFinal;
    QComboBox *tEstado;
    QComboBox *tMoneda;
    QLineEdit *tCliente;
    QLineEdit *Nombre;
    QComboBox *cbBanco;
    QTableWidget *dgData;
    QPushButton *cNuevo;
    QPushButton *cModificar;
    QPushButton *cEliminar;
    QPushButton *cSalida;
    QPushButton *cImprimir;
    QPushButton *cConsultar;

    void Consultar();
    void Modificar();
    void Eliminar();
    const reports::RowSet &list() const { return rows_; }

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    bool clientLeft();
    void searchClient();
    int currentRow() const;
    QVariant current(const char *column) const;
    reports::RowSet rows_;
    ui::LeaveChecks *checks_;
    bool loaded_ = false;
};

}  // namespace tv::cheques
