/*
 * Offers ten maintenance tools as a column of buttons, each wired to a method that calls one
 * repair function on the main database. The methods that need a number, year or date ask for it
 * first and return without touching data when the answer does not serve. Repairs run inside the
 * click handler under an error wrapper, and most get display(), whose callbacks write to the
 * shared label and bar. How the end is told differs from tool to tool.
 */
#include "closing/maintenance/tobesco_window.h"

#include "closing/maintenance/balancerepairs.h"
#include "closing/maintenance/costrepairs.h"
#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tv::closing {

using core::ctx;
using core::mainDb;
using ui::named;

frmTobesco::frmTobesco() : ui::Form(u"frmTobesco"_s)
{
    setWindowTitle(u"Opciones Tobesco"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *lay = new QVBoxLayout(this);
    // Creates, names, lays out and connects one button, so the order of the calls below is the
    // order on screen. `tool` is a member function without arguments, called on this window at
    // each click.
    const auto button = [&](const QString &caption, const char *name, void (frmTobesco::*tool)()) {
        auto *b = named(new QPushButton(caption, this), name);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        lay->addWidget(b);
        connect(b, &QPushButton::clicked, this, tool);
        return b;
    };
    cInicSal = button(u"Inicializar Saldos Segun Ultimo Iventario"_s, "cInicSal", &frmTobesco::InicializarSaldos);
    cActuCli =
        button(u"Actualizacion de Saldos y Pendientes de Recibos "_s, "cActuCli", &frmTobesco::PendientesDeRecibos);
    cReFisico = button(u"Regeneracion de Archivo de Inventario Fisico"_s, "cReFisico", &frmTobesco::RegenerarFisico);
    cReCosto = button(u"Actualizacion de Costos por Ventas a Ventas"_s, "cReCosto", &frmTobesco::CostosDeVentas);
    cReCosto2 = button(u"Actualizacion de Costos por Salidas a Costo"_s, "cReCosto2", &frmTobesco::CostosDeSalidas);
    cRevCosto = button(u"Revision de Variacion de Costo"_s, "cRevCosto", &frmTobesco::RevisarCostos);
    cMesDic = button(u"Correccion de Saldo Anterior"_s, "cMesDic", &frmTobesco::CorregirSaldoAnterior);
    cCos = button(u"Actualizar Costos"_s, "cCos", &frmTobesco::ActualizarCostos);
    cSaldos = button(u"General Tabla de Saldos Anteriores"_s, "cSaldos", &frmTobesco::TablaDeSaldos);
    cAnulas = button(u"Anular Comisiones en Perdidas"_s, "cAnulas", &frmTobesco::AnularComisiones);
    Lx = named(new QLabel(this), "Lx");
    Lx->setAlignment(Qt::AlignCenter);
    lay->addWidget(Lx);
    pbActua = named(new QProgressBar(this), "pbActua");
    pbActua->setTextVisible(false);
    pbActua->setRange(0, 100);
    pbActua->setValue(0);
    lay->addWidget(pbActua);
    lay->setSizeConstraint(QLayout::SetFixedSize);
}

// Repaints at once, since a running tool does not return to the event loop; showBar does the same.
void frmTobesco::showLabel(const QString &text)
{
    Lx->setText(text);
    Lx->repaint();
}

void frmTobesco::showBar(int value, int maximum)
{
    pbActua->setRange(0, std::max(maximum, 1));  // a range of 0 to 0 would show a busy bar
    pbActua->setValue(value);
    pbActua->repaint();
}

// The callbacks hold `this`, so the ToolDisplay must not outlive the window. The methods here pass
// it as a temporary to a tool that runs before they return.
ToolDisplay frmTobesco::display()
{
    return {[this](const QString &text) { showLabel(text); }, [this](int v, int m) { showBar(v, m); }};
}

void frmTobesco::InicializarSaldos()
{
    // A cancelled answer, or one that is not a whole number, changes nothing.
    bool whole = false;
    const int numero = ui::InputBox(this, u"Numero de Inventario"_s, u"Datos"_s).trimmed().toInt(&whole);
    if (!whole) return;
    cInicSal->setEnabled(false);
    // Starts as true so that a DbError, which leaves it unassigned, is not followed by a second
    // message saying there is no count.
    bool found = true;
    core::RunShowingDbError(this, u"NO SE PUDO INICIALIZAR LOS SALDOS"_s, [&] {
        found = StockFromCount(mainDb(), ctx().AgencyCountTablePrefix, ctx().AgencyStockTable, numero);
    });
    // Reached after a DbError as well, because RunShowingDbError shows it and returns false
    // instead of letting it through; the button does not stay disabled.
    cInicSal->setEnabled(true);
    if (!found) ui::MsgBox(this, u"No hay Inventario FISICO"_s, ui::Buttons::Ok, ui::Icon::None, u"????"_s);
}

// Shows no message on success: the button becoming enabled again and the tool's own label and bar
// are the signs that it ended.
void frmTobesco::PendientesDeRecibos()
{
    cActuCli->setEnabled(false);
    core::RunShowingDbError(this, u"NO SE PUDO ACTUALIZAR LOS RECIBOS"_s, [&] {
        ReceiptLinesForPaidDocuments(mainDb(), ctx().AgencyMovHeaderTable, ctx().AgencyReceiptLineTable, display());
    });
    cActuCli->setEnabled(true);
}

void frmTobesco::RegenerarFisico()
{
    const QString typed = ui::InputBox(this, u"Ingrese año: "_s, u"Año"_s, QString::number(Clock::today().year()));
    // Checked before it is narrowed: a huge number never passes for a year.
    const qint64 typedYear = core::ParseAmount(typed).rounded(0).integerPart();
    if (!CountYearAccepted(typedYear)) {
        ui::MsgBox(this, u"Error en ingreso de año"_s, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // Narrowing is harmless only after the check: 4294969320 cast to a 32-bit int would come out
    // as 2024.
    const int year = int(typedYear);
    // Unlike the other tools, this one handles the error report itself: it puts the bar back to 0
    // and shows its own error box, with the message and details taken from the report.
    core::RunReportingErrors(
        [&] { RefreshCountTable(mainDb(), ctx().AgencyCountTablePrefix, ctx().AgencyStockTable, year, display()); },
        [&](const core::ErrorReport &e) {
            pbActua->setValue(0);
            ui::ErrorBox(this, u"ERROR: "_s + e.message,
                         u"DESC : NO SE PUDO REGENERAR EL ARCHIVO DE INVENTARIO FISICO"_s, e.details);
        });
}

void frmTobesco::CostosDeVentas() { costTool(CostGoodsOutLines); }

void frmTobesco::CostosDeSalidas() { costTool(RepriceLinesIssuedAtCost); }

// Shared by CostosDeVentas and CostosDeSalidas, whose repair functions have the same signature.
// After a DbError it returns before the closing message, so `done` is read only when the tool has
// filled it. Documents passed over are not an error: they are listed in place of the completion
// text.
void frmTobesco::costTool(RepairOutcome (*tool)(const db::Database &, const core::WorkContext &, const ToolDisplay &))
{
    RepairOutcome done;
    if (!core::RunShowingDbError(this, u"NO SE PUDO ACTUALIZAR LOS COSTOS"_s,
                                 [&] { done = tool(mainDb(), ctx(), display()); }))
        return;
    // The work is complete only when no document was passed over.
    ui::MsgBox(this, done.left.isEmpty() ? u"ACTUALIZACION COMPLETA"_s : core::PassedOverText(done.left));
}

void frmTobesco::RevisarCostos()
{
    if (core::RunShowingDbError(this, u"NO SE PUDO REVISAR LOS COSTOS"_s,
                                [&] { ReviewCostChanges(mainDb(), ctx().AgencyMovLineTable, display()); }))
        ui::Inform(this, u"ACTUALIZACION FINALIZADA"_s, u"COSTOS"_s);
    // Clears the label after success and after an error alike, so no step's text is left standing.
    showLabel(QString());
}

// OpeningBalancesFromYearEnd takes neither a display nor anything from the work context, so the
// label and bar stay still while it runs.
void frmTobesco::CorregirSaldoAnterior()
{
    if (core::RunShowingDbError(this, u"NO SE PUDO CORREGIR EL SALDO ANTERIOR"_s,
                                [&] { OpeningBalancesFromYearEnd(mainDb()); }))
        ui::Inform(this, u"LISTO"_s);
}

// Besides the database, the tool takes the agency's cash rate and the session user's code from the
// context as they stand at the click.
void frmTobesco::ActualizarCostos()
{
    if (core::RunShowingDbError(this, u"NO SE PUDO ACTUALIZAR LOS COSTOS"_s, [&] {
            RecomputeArticleCosts(mainDb(), ctx().AgencyCashRate, ctx().SessionUserCode, display());
        }))
        ui::MsgBox(this, u"LISTO"_s);
}

void frmTobesco::TablaDeSaldos()
{
    // A cancelled answer, or one that is not a date, changes nothing.
    const QDate date =
        fmt::ParseDate(ui::InputBox(this, u"FECHA"_s, u"FECHA"_s, fmt::FormatDate(Clock::today(), u"dd-MMM-yyyy"_s)));
    if (!date.isValid()) return;
    if (core::RunShowingDbError(this, u"NO SE PUDO GENERAR LA TABLA DE SALDOS"_s, [&] {
            DatedBalances(mainDb(), ctx().AgencyMovLineTable, ctx().AgencyDatedBalanceTable, date, display());
        }))
        ui::Inform(this, u"ACTUALIZACION FINALIZADA"_s, u"COSTOS"_s);
    showLabel(QString());
}

void frmTobesco::AnularComisiones()
{
    if (core::RunShowingDbError(this, u"NO SE PUDO ANULAR LAS COMISIONES"_s,
                                [&] { MarkLossMakingSales(mainDb(), display()); }))
        ui::MsgBox(this, u"LISTO"_s);
}

}  // namespace tv::closing
