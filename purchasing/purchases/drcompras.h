#pragma once
// drCompras_Enc, the printed purchase: the heading with the company, the
// purchase's number, date, supplier, invoice, order, currency and rate on every
// page; one line per purchase line; the totals in both currencies at the end.
#include "platform/reports/report.h"

class QWidget;

#include <span>

namespace tv::purchasing {

/// A column of a printed document's lines: its heading in the page header and
/// its field (with a number format, right-aligned) in the detail.
struct LineColumn {
    const char *control;
    const char *heading;
    const char *headingControl;
    const char *column;
    const char *format;
    int left, width;
};
/// Adds the headings (bold, at `headingTop`) and the detail fields of `columns`.
void AddLineColumns(reports::Section &header, int headingTop, reports::Section &detail,
                    std::span<const LineColumn> columns, const reports::Font &font, int lineHeight);
/// The page footer of the purchasing documents, "PiePagina": the date and time
/// of printing, the user (lUsuario, set at run time) and "PAGINA n DE m".
void AddPrintedByFooter(reports::Layout &l, const reports::Font &font, int width, int lineHeight);

reports::Layout PurchaseLayout();

class drCompras_Enc : public reports::DataReport {
    Q_OBJECT
public:
    drCompras_Enc();
};

/// Prints purchase `numero` from kavImprimeCompraEnc and kavImprimeCompraDet,
/// naming `currencyCode` in the purchase-currency total heading, and shows the
/// preview. When there is no such purchase (nothing saved yet) it shows "NO HAY
/// COMPRA GRABADA PARA IMPRIMIR" and returns nullptr. Throws db::DbError.
drCompras_Enc *ShowPurchasePrint(QWidget *parent, int numero, const QString &currencyCode);

}  // namespace tv::purchasing
