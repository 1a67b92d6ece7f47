#pragma once
// drCompras_Enc, the printed purchase: the heading with the company, the
// purchase's number, date, supplier, invoice, order, currency and rate on every
// page; one line per purchase line; the totals in both currencies at the end.
#include "platform/reports/report.h"

class QWidget;

namespace tv::purchasing {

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
