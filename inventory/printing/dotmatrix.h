#pragma once
// The layouts for continuous forms on dot-matrix printers, placed at the
// type's print origin (YINICIAL, XINICIAL) in the printer's draft fonts:
// format 5 (one form printed as order copy and as invoice), format 6 (the
// invoice, its total block by the type's special code and the tax mode) and
// the plain order copy that follows it. Each prints one job and returns false
// when that job could not be sent.
#include "inventory/printing/printedpage.h"

namespace tv::inventory {

/// The copy letters of format 5.
inline constexpr const char *OrderCopyLetter = "P";
inline constexpr const char *InvoiceCopyLetter = "F";

/// Format 5 on the current printer: `copy` "P" is the order copy (order
/// paper, the number as typed), any other letter the invoice copy (invoice
/// paper, `invoiceNumber` printed as a number). Nothing while no document's
/// lines are open.
bool PrintDotMatrixFormat5(const PrintedDocument &d, const QString &copy, qlonglong invoiceNumber);

/// Format 6 on the invoice printer. `special` is the type's special code as
/// the window read it and `taxMode` the run's tax mode (0: none chosen): an
/// "H" type prints the block of its tax mode, any other code V alone.
/// Nothing while no document's lines are open.
bool PrintInvoiceFormat6(const PrintedDocument &d, const QString &special, int taxMode);

/// The order copy on the order printer: company line, heading, the stored
/// lines with their measure unit, sub-total, discount, total and the seller.
/// It reads its own lines, so it prints whether or not the window has any open.
bool PrintOrderCopy(const PrintedDocument &d);

/// The header of the dot-matrix invoice forms (format 6 and the dollar
/// invoice) at origin `o`, in the current font: number, date, client data,
/// number again and seller. The payment marks are each layout's own.
void PrintDotMatrixInvoiceHeader(const PrintedDocument &d, PrintOrigin o);

/// An amount right-aligned in the 12 characters of the dot-matrix columns
/// (an amount too long for them prints whole).
QString Column12(Money m);

}  // namespace tv::inventory
