#pragma once
// The article and client query of the order windows (frmPECON). The order
// window sets OrderLookupMode, hides itself and shows it: modes "P" (counter
// window) and "P2" (registered-client window) search sellable articles priced
// for the order and hand a pick to the line dialog; modes "C" and "C2" search
// counter clients and registered clients and write a pick into the client
// fields of their window. The dialog never writes to the database.
#include "platform/ui/forms.h"

class QLineEdit;
class QTableWidget;

namespace tv::orders {

class frmPECON : public ui::Form {
    Q_OBJECT
public:
    frmPECON();

    QLineEdit *tConsulta;
    QTableWidget *dgBusca;

    // Dialog state, reset at every opening.
    bool RowsFound = false;
    bool RowPicked = false;
    double QueryCashRate = 0;  ///< rates used for pricing, captured at opening
    double QueryCreditRate = 0;

    /// Enter in the search text: lists what the mode searches. Down typed
    /// after the text, before its Enter, searches it first.
    void Search();
    /// Picks the grid's current row and closes.
    void Pick();

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool articleMode() const;
    QString mode_;
    bool searched_ = false;  // the grid holds the rows of the text as it stands
};

}  // namespace tv::orders
