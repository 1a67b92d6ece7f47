#pragma once
// The invoice layouts for pre-printed forms, in "Arial", placed at the type's
// vertical print origin: formats 1 and 4 (boxes, amounts in words, cash or
// credit mark), formats 2 and 3 (the date as a sentence, the total only), and
// the cash receipt that follows format 2. Each prints one job and returns
// false when that job could not be sent; with no document's lines open the
// invoices print nothing.
#include "inventory/printing/printedpage.h"

class QWidget;

namespace tv::inventory {

/// Format 1: line values of its own (quantity and price rounded half-even,
/// their product half away from zero), summed into sub-total and total.
bool PrintInvoiceFormat1(const PrintedDocument &d);
/// Format 4: format 1 moved left with a wider line pitch; the line amount
/// before discount and the window's totals.
bool PrintInvoiceFormat4(const PrintedDocument &d);
/// Format 1 of a goods-in document: format 1's places at absolute positions
/// (no vertical origin), the stored price and the line's TOTAL + DESCUENTO,
/// the window's totals, the words of the total as formatted.
bool PrintGoodsInFormat1(const PrintedDocument &d);
/// Format 2: 10 point, discount percentages, seller code in the header.
bool PrintInvoiceFormat2(const PrintedDocument &d);
/// Format 3: 8 point, seller name beside the total.
bool PrintInvoiceFormat3(const PrintedDocument &d);

/// The date as formats 2 and 3 write it: "5 de Marzo de 2004".
QString DateSentence(const QDate &date);

/// Asks "Imprime Recibo de Caja" for every document, and prints the receipt
/// only on Yes for a cash document. It does not need the lines.
bool PrintCashReceipt(QWidget *parent, const PrintedDocument &d);

}  // namespace tv::inventory
