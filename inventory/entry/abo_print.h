#pragma once
// What "Imprimir" and "Facturar" of frmAbo print. The layouts belong to the
// printing subsystem, which comes after this one in the build: it registers
// them here at start-up, and the commands reach them through this table.
#include <QList>
#include <QString>
#include <functional>

namespace tv::inventory {

class frmAbo;

/// The layouts of a goods-out document.
enum class AboLayout {
    InvoiceFormat1,
    InvoiceFormat2,
    CashReceipt,
    InvoiceFormat3,
    InvoiceFormat4,
    DotMatrixFormat5,  ///< takes the copy letter: "P" order copy, "F" invoice
    InvoiceFormat6,
    OrderCopy,
    Ticket,
    DollarCostList,
    DefaultListing,
    DollarInvoiceAndCharge,
    GoodsInFormat1,  ///< the goods-in window's format 1
};

/// A layout prints the window's document on the printer object; it returns
/// false when a print job it started could not be sent (the command reports
/// it and does not save). `copy` is the copy letter of DotMatrixFormat5.
using AboLayoutRoutine = std::function<bool(frmAbo &window, const QString &copy)>;

/// Makes `layout` available to the print commands (registering again replaces it).
void RegisterAboLayout(AboLayout layout, AboLayoutRoutine routine);
/// True when `layout` is registered.
bool IsAboLayoutRegistered(AboLayout layout);
/// Runs `layout`. A layout nobody registered throws db::DbError with a message
/// saying the document was neither printed nor saved.
bool RunAboLayout(AboLayout layout, frmAbo &window, const QString &copy = {});

/// The layouts print format `format` runs, in order. The format is compared
/// as an exact number; any value without a layout of its own (0 and a type
/// without counter row included) gives the default listing. Format 5 gives
/// DotMatrixFormat5, whose two copies and printers the command arranges.
QList<AboLayout> LayoutsOfPrintFormat(double format);

/// The layout of the goods-in window for print format `format`: format 1
/// its own form, 9 the ticket, any other value the default listing.
AboLayout GoodsInLayoutOfPrintFormat(double format);

/// Said when a print job could not be sent; the document is then not saved.
inline constexpr const char *PrintFailedMessage = "NO SE PUDO IMPRIMIR EL DOCUMENTO, NO SE GRABO";

}  // namespace tv::inventory
