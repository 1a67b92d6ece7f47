#include "inventory/entry/abo_print.h"

#include "catalogs/partners/transacciones.h"
#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "inventory/entry/abo_window.h"
#include "platform/printing/printer.h"
#include "platform/printing/printerdialog.h"
#include "platform/settings/inifile.h"
#include "platform/ui/messages.h"

#include <QLineEdit>
#include <map>

using namespace Qt::StringLiterals;

namespace tv::inventory {

using core::ctx;
using core::mainDb;

namespace {
std::map<AboLayout, AboLayoutRoutine> &layouts()
{
    static std::map<AboLayout, AboLayoutRoutine> m;
    return m;
}

const QString kCopyOrder = QStringLiteral("P");
const QString kCopyInvoice = QStringLiteral("F");
}  // namespace

void RegisterAboLayout(AboLayout layout, AboLayoutRoutine routine) { layouts()[layout] = std::move(routine); }

bool IsAboLayoutRegistered(AboLayout layout) { return layouts().count(layout) > 0; }

bool RunAboLayout(AboLayout layout, frmAbo &window, const QString &copy)
{
    const auto it = layouts().find(layout);
    // A document is never saved as printed when its layout is missing.
    if (it == layouts().end() || !it->second)
        throw db::DbError(QStringLiteral("NO ESTA DISPONIBLE EL FORMATO DE IMPRESION DE ESTE DOCUMENTO, NO SE IMPRIMIO "
                                         "NI SE GRABO"));
    return it->second(window, copy);
}

QList<AboLayout> LayoutsOfPrintFormat(double format)
{
    using L = AboLayout;
    static const std::map<double, QList<AboLayout>> table = {
        {1, {L::InvoiceFormat1}},   {2, {L::InvoiceFormat2, L::CashReceipt}},
        {3, {L::InvoiceFormat3}},   {4, {L::InvoiceFormat4}},
        {5, {L::DotMatrixFormat5}}, {6, {L::InvoiceFormat6, L::OrderCopy}},
        {9, {L::Ticket}},           {10, {L::DollarCostList}},
    };
    const auto it = table.find(format);
    return it == table.end() ? QList<AboLayout>{L::DefaultListing} : it->second;
}

AboLayout GoodsInLayoutOfPrintFormat(double format)
{
    if (format == 1) return AboLayout::GoodsInFormat1;
    if (format == 9) return AboLayout::Ticket;
    return AboLayout::DefaultListing;
}

// ---------------------------------------------------------------- the commands

void frmAbo::btImprimir_Click()
{
    const QString code = transactionCode().trimmed();
    const QString file = PrinterIniPath();
    const partners::TransPrinters printers = partners::ReadTransPrinters(code);
    ctx().InvoicePrinterName = printers.facturas;
    ctx().OrderPrinterName = printers.pedidos;
    ctx().OrderPaperLength = core::ParseAmount(ReadIni(file, code, QStringLiteral("PEDSIZE"), {})).toDouble();
    ctx().InvoicePaperLength = core::ParseAmount(ReadIni(file, code, QStringLiteral("FACSIZE"), {})).toDouble();

    // Cancelling the dialog ends the command: nothing printed, nothing saved.
    if (!Cdl1->ShowPrinter()) return;
    repaint();
    iTotals();
    // A read-only document is printed and not saved. Any other open one is
    // printed inside its save: the save's checks come first, and the header
    // is stored only when the printer took the job.
    const bool saving = !DocumentReadOnly && documentOpen_;
    if (saving && !CheckSaveFields()) return;
    runLayouts(u"NO SE PUDO IMPRIMIR EL DOCUMENTO"_s, [&] {
        const QList<AboLayout> steps = LayoutsOfPrintFormat(core::TransTypePrintSetting(2, transactionCode()));
        const bool format5 = steps == QList<AboLayout>{AboLayout::DotMatrixFormat5};
        const auto layouts = [&] {
            if (format5) return printDotMatrixCopies();
            for (AboLayout l : steps)
                if (!RunAboLayout(l, *this)) return false;
            return true;
        };
        if (!saving) return layouts();
        // The invoice copy of format 5 of a typed number carries the
        // counter's number as it stands before the save raises it; a number
        // taken from the counter is its own (numberStored).
        if (format5 && NewDocument && number_.open().numbering == Numbering::Typed && documentNumber_ == 0)
            documentNumber_ = core::NextCorrelative(core::mainDb(), 1, transactionCode());
        return storeHeader(envio_, {}, layouts);
    });
}

bool frmAbo::runLayouts(const QString &operation, const std::function<bool()> &print)
{
    bool printed = false;
    if (!number_.Write(operation, [&] { printed = print(); })) {
        // A job cut short by the error is dropped, not sent with the next one.
        print::Printer().KillDoc();
        return false;
    }
    if (!printed)
        ui::MsgBox(this, QString::fromLatin1(PrintFailedMessage), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("ERROR"));
    return printed;
}

bool frmAbo::printDotMatrixCopies()
{
    // The order copy on the order printer; a new document's invoice copy on
    // the invoice printer, under the counter's number while it has none.
    print::Printer().SelectPrinterByDeviceName(ctx().OrderPrinterName);
    if (!RunAboLayout(AboLayout::DotMatrixFormat5, *this, kCopyOrder)) return false;
    if (!NewDocument) return true;
    if (documentNumber_ == 0) documentNumber_ = core::NextCorrelative(core::mainDb(), 1, transactionCode());
    print::Printer().SelectPrinterByDeviceName(ctx().InvoicePrinterName);
    return RunAboLayout(AboLayout::DotMatrixFormat5, *this, kCopyInvoice);
}

void frmAbo::btFacturar_Click()
{
    // Everything that can refuse the invoice is asked before anything is
    // printed, so a refused document leaves no invoice and no charge.
    if (DocumentReadOnly || !documentOpen()) return;
    // A document still waiting for its number has no charge: the number it
    // takes is checked when the save takes it.
    bool charged = false;
    if (openNumber().taken()
        && !core::RunShowingDbError(this, u"NO SE PUDO FACTURAR EL DOCUMENTO"_s,
                                    [&] { charged = InvoiceChargeExists(mainDb(), openNumber().number); }))
        return;
    if (charged) {
        ui::MsgBox(this, QString::fromLatin1(InvoicedMessage), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("ERROR"));
        return;
    }
    if (!CheckSaveFields()) return;
    if (!Cdl1->ShowPrinter()) return;
    iTotals();
    runLayouts(u"NO SE PUDO FACTURAR EL DOCUMENTO"_s,
               [&] { return RunAboLayout(AboLayout::DollarInvoiceAndCharge, *this); });
}

}  // namespace tv::inventory
