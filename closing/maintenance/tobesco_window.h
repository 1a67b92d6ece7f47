#pragma once
// frmTobesco, "Opciones Tobesco": the maintenance options of the maker login.
// Ten buttons, each running one bulk repair of costs, balances, count tables
// or document marks the moment it is pressed; the label Lx and the bar
// pbActua follow the tool that runs.
#include "closing/maintenance/actuclie.h"
#include "core/workcontext.h"
#include "platform/ui/forms.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tv::closing {

class frmTobesco : public ui::Form {
    Q_OBJECT
public:
    frmTobesco();

    QPushButton *cInicSal;   // "Inicializar Saldos Segun Ultimo Iventario"
    QPushButton *cActuCli;   // "Actualizacion de Saldos y Pendientes de Recibos "
    QPushButton *cReFisico;  // "Regeneracion de Archivo de Inventario Fisico"
    QPushButton *cReCosto;   // "Actualizacion de Costos por Ventas a Ventas"
    QPushButton *cReCosto2;  // "Actualizacion de Costos por Salidas a Costo"
    QPushButton *cRevCosto;  // "Revision de Variacion de Costo"
    QPushButton *cMesDic;    // "Correccion de Saldo Anterior"
    QPushButton *cCos;       // "Actualizar Costos"
    QPushButton *cSaldos;    // "General Tabla de Saldos Anteriores"
    QPushButton *cAnulas;    // "Anular Comisiones en Perdidas"
    QLabel *Lx;
    QProgressBar *pbActua;

    void InicializarSaldos();
    void PendientesDeRecibos();
    void RegenerarFisico();
    void CostosDeVentas();
    void CostosDeSalidas();
    void RevisarCostos();
    void CorregirSaldoAnterior();
    void ActualizarCostos();
    void TablaDeSaldos();
    void AnularComisiones();

private:
    // Runs one of the open month's cost tools and says how it ended.
    void costTool(RepairOutcome (*tool)(const db::Database &, const core::WorkContext &, const ToolDisplay &));
    ToolDisplay display();
    void showLabel(const QString &text);
    void showBar(int value, int maximum);
};

}  // namespace tv::closing
