#pragma once
// "Reporte de Cobros del Dia" (frmCXC_Cobros): what was collected on one day
// in one currency, receipt by receipt with the bank and slip it was deposited
// on, cash, cheques and total (kavGetCobros), with the day's totals and a
// signature block (drCXC_Cobros).
#include "platform/db/database.h"
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QDate>
#include <QPointer>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace tv::receivables_reports {

/// The parameters of kavGetCobros, in the order of the call.
struct CobrosCall {
    QDate fecha;
    QString parametro;  ///< always "A" from the window
    QString moneda;     ///< the currency code without blanks
};

/// The collections of a day: option "A" gives every receipt (types with TIPO2
/// 'R') of the currency dated that day (00:00 to 23:59:00) that is not voided;
/// BANCO (the bank's name) and BOLETA of the deposit slip that carries it
/// (empty while none does), SERIE (the type's), NUMERO, EFECTIVO and CHEQUES
/// (its payment means 'EF' and 'CH', as a slip sums them) and TOTAL (its
/// value); by bank, slip, series and number. No other option is known: it
/// gives no rows.
reports::RowSet kavGetCobros(const db::Database &db, const CobrosCall &call);

/// The layout: portrait, 10,800 twips wide; its detail and total fields are
/// bound to their columns by the window.
reports::Layout CobrosLayout();

class drCXC_Cobros : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_Cobros(QWidget *opener);
};

class frmCXC_Cobros : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Cobros();

    QDateEdit *tFecha;
    QComboBox *tMoneda;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": runs kavGetCobros and shows drCXC_Cobros, rows or not.
    void Imprimir();
    drCXC_Cobros *report() const { return report_; }
    /// The parameters of the last call.
    const CobrosCall &lastCall() const { return call_; }

protected:
    void onShow() override;

private:
    QPointer<drCXC_Cobros> report_;
    CobrosCall call_;
};

}  // namespace tv::receivables_reports
