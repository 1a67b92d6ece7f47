/*
 * Maps each menu entry name, such as "mnCxc(3)", to what choosing it does, and carries that out.
 * The table kCommands holds one row per entry: an action, a target whose meaning depends on the
 * action, and optional extras such as a function that prepares the WorkContext, a caption or an
 * access test. The menu finds its rows through FindMenuCommand(), greys those for which
 * MenuCommandAvailable() says no, and passes a chosen one to RunMenuCommand(). Windows and
 * routines are referred to by name and looked up in the registry at run time, so this code needs
 * none of their classes.
 */
#include "core/menucommands.h"

#include "core/mainmenu.h"
#include "core/sqltool.h"
#include "core/startup.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"

#include <QHash>
#include <QLabel>
#include <cmath>
#include <limits>

namespace tv::core {

namespace {
using A = MenuAct;

// These functions share one signature so that the table can point to them; each leaves a value in
// the context for the window about to open. Those with an unnamed second parameter write a fixed
// value, the others store the index of the entry.
void searchKind39(WorkContext &c, int) { c.SearchKind = 39; }
// The index of the entry is the kind: "mnMaestros(7)" stores 7 and "mnMaestros(8)" stores 8, and
// both open frmMaestros. Renumbering the entries would change what that window receives.
void fleetKind(WorkContext &c, int index) { c.FleetCatalogKind = index; }
void orderSeries2(WorkContext &c, int) { c.OrderSeriesKind = 2; }
// One window serves the entries "mnCatalogos(1)" to "mnCatalogos(6)", which store 1 to 6 here.
void catalogKind(WorkContext &c, int index) { c.CatalogReportKind = index; }
// The mode does not follow the entry number: "rptVentas(1)" uses mode 1, but "rptVentas(3)" uses
// mode 2 through the next function.
void salesCut1(WorkContext &c, int) { c.SalesCutReportMode = 1; }
void salesCut2(WorkContext &c, int) { c.SalesCutReportMode = 2; }
// Here too the mode is independent of the index: "mnClRep(1)" sets 2, "mnClRep(4)" sets 1 and
// "mnClRep(5)" sets 3.
void accountMode2(WorkContext &c, int) { c.CurrentAccountReportMode = 2; }
void accountMode1(WorkContext &c, int) { c.CurrentAccountReportMode = 1; }
void accountMode3(WorkContext &c, int) { c.CurrentAccountReportMode = 3; }
void agencyChoice(WorkContext &c, int) { c.MainAgencyChoice = true; }

const char *const kReplacedReport = "ESTE REPORTE A SIDO REEMPLAZADO POR EL REPORTE GENERAL DE CXC";

// clang-format off
const MenuCommand kCommands[] = {
    // Catalogos
    {"MaeInv(1)", A::Open, "frmConArt"},
    {"MaeInv(2)", A::Open, "frmDepa"},
    {"MaeInv(4)", A::Open, "frmBusquedas", searchKind39},
    {"mnMaestros(3)", A::Open, "frmProveedores"},
    {"mnMaestros(4)", A::Open, "frmTransacciones"},
    {"mnMaestros(6)", A::Open, "frmVendedores"},
    {"mnMaestros(7)", A::Open, "frmMaestros", fleetKind, "CATALOGO DE PILOTOS", true},
    {"mnMaestros(8)", A::Open, "frmMaestros", fleetKind, "CATALOGO DE VEHICULOS", true},
    {"mnMaestros(10)", A::Open, "frmUsuarios"},
    {"MaeCxc(1)", A::Open, "frmClientes"},
    {"MaeCxc(2)", A::Open, "frmCXC_Transacciones"},
    {"MaeCxc(3)", A::Open, "frmCXC_Conceptos"},
    {"CatBancos(2)", A::Open, "frmBancos_Monedas"},
    // Movimientos
    {"mnMovimientos(1)", A::Open, "frmSeleDoc"},
    {"mnMovimientos(5)", A::Open, "frmSelSeriePed", orderSeries2},
    {"mnFac(3)", A::Open, "fFacAnula"},
    {"mnFac(4)", A::Open, "fFacReimprime"},
    {"mnCxc(0)", A::Open, "frmCXC_MovSelect"},
    {"mnCxc(1)", A::Open, "frmCXC_Contra"},
    {"mnCxc(2)", A::Open, "frmCXC_DepositosCon"},
    {"mnCxc(3)", A::Message, "Esta opcion se traslado a colvantis cobros"},
    {"mnCxc(4)", A::Open, "frmCXC_Consultas"},
    {"mnCxc(5)", A::Open, "frmCXC_ChequesPostCon"},
    {"mnCxc(6)", A::Open, "frmCXC_ChequesPost2"},
    {"mnCxc(7)", A::Open, "frmCXC_AnticiposCon"},
    {"mnCxc(8)", A::Open, "frmCXC_Rechazados2"},
    {"mnCxc(9)", A::Open, "frmCXC_Anulados"},
    {"mnCxc(10)", A::Open, "frmCXC_DepositosRev"},
    {"mnCxc(11)", A::Open, "frmCxC_AutoAjustes"},
    {"mnCxc(12)", A::Open, "frmVelbrant"},
    {"mnInv(3)", A::Open, "frmInventario"},
    {"mnTra(4)", A::Open, "frmTra_TrasladosCon"},
    {"mnDespachos(1)", A::Open, "frmDespachos"},
    {"mnDespachos(3)", A::Open, "frmRuta_ReImp"},
    {"mnDespachos(5)", A::Open, "frmDes_Vales"},
    {"mnDespachos(6)", A::Open, "frmDes_ReImpVales"},
    {"mnDespachos(7)", A::Open, "frmDes_DevolucionVales"},
    {"mnSuper(1)", A::Open, "frmAutorizaciones"},
    {"mnSuper(2)", A::Open, "frmAlteraciones"},
    {"mnSuper(3)", A::Open, "frmBitacora"},
    {"mnCompras(1)", A::Open, "frmCompras_Enc"},
    {"mnCompras(2)", A::Open, "frmCompras_Costo"},
    // Reportes
    {"mnCatalogos(1)", A::Open, "frmCatalogos", catalogKind},
    {"mnCatalogos(2)", A::Open, "frmCatalogos", catalogKind},
    {"mnCatalogos(3)", A::Open, "frmCatalogos", catalogKind},
    {"mnCatalogos(4)", A::Open, "frmCatalogos", catalogKind},
    {"mnCatalogos(5)", A::Open, "frmCatalogos", catalogKind},
    {"mnCatalogos(6)", A::Open, "frmCatalogos", catalogKind},
    {"mnCatalogos(7)", A::Open, "frmCliexVen"},
    {"mnReportes(1)", A::Open, "frmMovArt"},
    {"mnReportes(2)", A::Open, "frmListPre"},
    {"mnReportes(3)", A::Open, "frmMovTip"},
    {"mnReportes(5)", A::Open, "frmInv"},
    {"mnReportes(6)", A::Open, "frmVenxClie"},
    {"mnReportes(7)", A::Open, "frmComix"},
    {"mnReportes(8)", A::Open, "frmCoCaja"},
    {"mnReportes(9)", A::Open, "frmMovDia"},
    {"rptVentas(1)", A::Open, "frmCorteVentas1", salesCut1},
    {"rptVentas(2)", A::AskCutNumber, "PrintCutLossDiscountReport"},
    {"rptVentas(3)", A::Open, "frmCorteVentas1", salesCut2},
    {"rptVentas(4)", A::Open, "frmVentas_CostoVenta"},
    {"rptVentas(5)", A::Open, "frmVentas_Anual"},
    {"rptCxC(1)", A::Open, "frmCXC_EstadoCuenta"},
    {"rptCxC(2)", A::Open, "frmCXC_Antiguedad"},
    {"rptCxC(3)", A::Open, "frCxc_MovTip"},
    {"rptCxC(4)", A::Open, "frmCobDia"},
    {"rptCxC(5)", A::Open, "frmCXC_ResumenMovimientos"},
    {"rptCxC(6)", A::Open, "frmCXC_PorAplicar"},
    {"rptCxC(7)", A::Open, "frmCXC_ContraR"},
    {"rptCxC(8)", A::Open, "frmCXC_Morosos"},
    {"rptCxC(9)", A::Open, "frmCXC_Cobros"},
    {"rptCxC(10)", A::Open, "frmCXC_ChequesPostRe"},
    {"rptCxC(11)", A::Open, "frmCXC_RechazadosRe"},
    {"rptCxC(12)", A::Open, "frmCXC_RecibosRe"},
    {"rptCxC(13)", A::Open, "frmCXC_AnticiposRe"},
    {"rptCxC(14)", A::Open, "frmCXC_ProyeccionRe"},
    {"rptCxC(15)", A::Open, "frmCXC_BalanceSaldos"},
    {"rptCxC(16)", A::Open, "frmCXC_CobrosAnuales"},
    {"rptCxC(17)", A::Open, "frmCXC_RelacionCV"},
    {"rptCxC(18)", A::Open, "frmCXC_Documentos"},
    {"rptCxC(19)", A::Open, "frmCXC_DepositosRe"},
    {"rptCxC(20)", A::Open, "frmCXC_ContraR2"},
    {"rptCxC(21)", A::Open, "frmCXC_CorrelativosRe"},
    {"rptCxC(22)", A::Open, "frmCXC_PendienteDeposito"},
    {"rptCxC(23)", A::Open, "frmCxC_RepAnalisisSaldo"},
    {"rptCompras(1)", A::Open, "frComprasOrdenes"},
    {"rptCompras(2)", A::Open, "frmCompras_Det"},
    {"rptDespachos(1)", A::Open, "frmDes_RptEnvases"},
    {"rptDespachos(2)", A::Open, "frmDes_EdoCta"},
    {"rptDespachos(3)", A::Open, "frmDes_Consultas"},
    // Cuenta Corriente (never shown)
    {"mnClMov(3)", A::Open, "frmActuClie"},
    {"mnClRep(1)", A::Open, "frmEstados", accountMode2},
    {"mnClRep(2)", A::HiddenMessage, kReplacedReport},
    {"mnClRep(3)", A::HiddenMessage, kReplacedReport},
    {"mnClRep(4)", A::Open, "frmEstados", accountMode1, "Historial de Movimientos"},
    {"mnClRep(5)", A::Open, "frmEstados", accountMode3, "Reporte de Recibos"},
    {"mnClRep(6)", A::Open, "frmDetRec"},
    {"mnClRep(7)", A::Open, "frmCobDia"},
    {"mnClRep(8)", A::Routine, "ReporteGeneralCxC"},
    // Herramientas
    {"mnOtros(1)", A::Login, nullptr},
    {"mnOtros(2)", A::Open, "frmSeleEmp", agencyChoice},
    {"mnOtros(3)", A::Open, "frmQuerys", nullptr, nullptr, false, CanUseSqlTool},
    {"mnOtros(4)", A::Exit, nullptr},
    {"mnOtros(5)", A::Open, "frmTobesco"},
    {"mnOtros(6)", A::Open, "frmCambioClave"},
};
// clang-format on

const QHash<QString, const MenuCommand *> &commandIndex()
{
    // Built at the first call and kept. The stored pointers stay valid because kCommands is a
    // constant array that lives as long as the program. Entry names must be unique in the table,
    // since a second row with the same name would replace the first in the hash.
    static const QHash<QString, const MenuCommand *> index = [] {
        QHash<QString, const MenuCommand *> h;
        for (const MenuCommand &c : kCommands) h.insert(QString::fromLatin1(c.item), &c);
        return h;
    }();
    return index;
}

// Table strings are read as UTF-8. The Login and Exit rows have a null target, and their branches
// in RunMenuCommand() do not read it.
QString text(const char *s) { return QString::fromUtf8(s); }

// The cut number box takes a whole number of 16 bits; decimals round to the
// nearest (halves to the even one, as the old conversion did). Nothing when
// the answer is empty or not such a number.
std::optional<int> cutNumberFrom(const QString &answer)
{
    bool ok = false;
    const double v = answer.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // The limits are tested after rounding: 32767.4 becomes 32767 and passes, while 32767.5
    // becomes 32768 and is refused.
    if (r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max()) return std::nullopt;
    return int(r);
}
}  // namespace

// The span is a view of the constant table, so nothing is copied and callers may keep it.
std::span<const MenuCommand> MenuCommands() { return kCommands; }

// Returns nullptr for a name without a row; the menu relies on this for submenus and separators,
// which it looks up as well.
const MenuCommand *FindMenuCommand(const QString &item) { return commandIndex().value(item, nullptr); }

// Windows and routines are registered separately, so the action decides which registry is asked.
// The remaining actions need nothing registered. The answer is not cached: it can turn true once
// another module registers its window, and the menu picks that up at its next refresh.
bool MenuCommandAvailable(const MenuCommand &cmd)
{
    switch (cmd.act) {
    case A::Open: return IsWindowRegistered(text(cmd.target));
    case A::AskCutNumber:
    case A::Routine: return IsRoutineRegistered(text(cmd.target));
    default: return true;
    }
}

void RunMenuCommand(const MenuCommand &cmd, frmMenu &menu, int index)
{
    // A row without a test is open to whoever can click it. The test runs here and not when the
    // menu is greyed, so an entry such as "mnOtros(3)" can look enabled and still answer with the
    // message.
    if (cmd.allowed && !cmd.allowed()) {
        ui::MsgBox(&menu, QStringLiteral("NO TIENE ACCESO A ESTA OPCION"), ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    switch (cmd.act) {
    case A::Open: {
        // Checked before the hand-over, so the context is left untouched when there is no window
        // to open.
        if (!IsWindowRegistered(text(cmd.target))) return;
        // Runs before the window is requested, because RegisteredWindow() may create it; the value
        // is then in place even if the window reads it in its constructor.
        if (cmd.handOver) cmd.handOver(ctx(), index);
        ui::Form *w = RegisteredWindow(text(cmd.target));
        if (!w) return;
        // Tells apart entries that share a window: frmMaestros is titled for pilots or for
        // vehicles. The cast gives null for a window that does not implement TitledWindow, and
        // then only the caption changes.
        if (cmd.caption) {
            w->setWindowTitle(text(cmd.caption));
            if (auto *titled = dynamic_cast<TitledWindow *>(w); titled && cmd.captionToTitleLabel)
                titled->showTitle(text(cmd.caption));
        }
        ui::OpenFromMenu(&menu, w);
        return;
    }
    case A::Message: ui::MsgBox(&menu, text(cmd.target)); return;
    case A::HiddenMessage:
        // The menu is hidden while the message is up, so the box is given no parent; the menu
        // returns once it is answered.
        menu.hide();
        ui::MsgBox(nullptr, text(cmd.target));
        menu.show();
        return;
    case A::AskCutNumber: {
        // Tested first, so the user is not asked for a number that no report would use.
        if (!IsRoutineRegistered(text(cmd.target))) return;
        const auto cut = cutNumberFrom(ui::InputBox(&menu, QStringLiteral("INGRESE NUMERO DE CORTE:"),
                                                    QStringLiteral("DESCUENTOS"), QStringLiteral("0")));
        if (!cut) return;
        // Stored before the routine runs, because the report reads it through MenuCutNumber(). An
        // answer that was refused leaves the previous number in place.
        menu.CutNumber = *cut;
        RunRoutine(text(cmd.target), &menu);
        return;
    }
    case A::Routine:
        if (!IsRoutineRegistered(text(cmd.target))) return;
        // This branch returns without showing or enabling the menu again; that is left to the
        // routine, which receives a pointer to it.
        menu.hide();
        menu.setEnabled(false);
        RunRoutine(text(cmd.target), &menu);
        return;
    case A::Login:
        // Hidden and not closed, since closing the menu ends the program in frmMenu::onClose().
        menu.hide();
        startupHooks().showLogin();
        return;
    // Goes through close() so that onClose() shuts the connection and ends the program, just as
    // when the user closes the window.
    case A::Exit: menu.close(); return;
    }
}

}  // namespace tv::core
