#pragma once
// "Reporte de Cobros por Dia" (frmCobDia): the collector's list for one day.
// Per client who pays on the day's weekday (or has no payment weekdays), the
// open charges of the currency due by the end of that day, their balance less
// what post-dated cheques already cover; clients in legal collection never.
// The data environment's command COB_ENC gets the shape; drCobDia shows it.
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QDate>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

namespace tv::receivables_reports {

/// The weekday of `day` as the payment days write it: Monday 1 ... Sunday 7.
int PaymentWeekday(const QDate &day);

/// COB_ENC's shape: the clients (COB_ENC: CLIENTE, Dia_Pago, NOMBRE, TELEFONO,
/// PAGOS, by name) and their charges (COB_DET, by name and due date) of
/// `currency` still open after the post-dated provision, due by `day` 23:59.
/// Unless `allClients`, only clients whose DIA_PAGO holds the day's digit or
/// is empty; a client missing from CLIENTES counts as one without payment
/// days, with an empty name; clients with JURIDICO 'S' are left out.
reports::Shape CollectionsByDayShape(const QDate &day, const QString &currency, bool allClients);

/// The layout (portrait, margins of 500 twips), a client header per parent row.
reports::Layout CobDiaLayout();

class drCobDia : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCobDia(QWidget *opener);
};

class frmCobDia : public ui::Form {
    Q_OBJECT
public:
    frmCobDia();

    QDateEdit *tFecha;
    QComboBox *tMoneda;
    QCheckBox *Todos;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": runs COB_ENC and shows drCobDia, matched or not.
    void Imprimir();
    drCobDia *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drCobDia> report_;
};

}  // namespace tv::receivables_reports
