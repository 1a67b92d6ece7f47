#pragma once
// drAntik, one client's aging: the WArt04 rows of a run, each invoice with
// its balance in one of four age columns, the column totals and the client's
// balance. The opening window gives the rows, binds the detail fields and
// sets the captions of the heading (lNomCom, lClie, lFecha) and of the totals
// (l30, l60, l90, lMas, gTotal); it deletes its work rows itself.
#include "platform/db/money.h"
#include "platform/reports/report.h"

namespace tv::orders {

reports::Layout AgingLayout();

class drAntik : public reports::DataReport {
    Q_OBJECT
public:
    drAntik();

    /// Binds the detail fields to the work rows' columns (Numero, Fecha,
    /// FVencimiento, D30, D60, D90, DMas).
    void bindAgingFields();
    /// Sets the captions of the four column totals and of gTotal, their sum,
    /// each formatted "##,##0.00".
    void setTotals(Money d30, Money d60, Money d90, Money dMas);
};

}  // namespace tv::orders
