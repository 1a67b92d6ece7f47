#pragma once
// Credit limits and analysis: the window "Analisis de Limites y Credito" takes
// a date range and a currency and prints, per client, the credit limit and
// days beside the balance, the overdue part, the monthly averages of
// purchases and payments and their difference (banded layout
// arRep_AnalisisCobro, grand totals under the amounts).
#include "platform/db/database.h"
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"
#include "core/bandedframe.h"

#include <QPointer>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace tv::receivables_reports {

/// Per client with a document of `currency` dated up to `to`, by code:
/// CODIGO, CLIENTE, LIMITE, DIAS, SALDO (charges' balance less credits'
/// unapplied balance, documents dated up to `to`), VENCIDO (the charges'
/// balance due before `to`), PROMEDIO_COMPRA and PROMEDIO_PAGO (charges and
/// receipts dated in [from, to] over the months the range touches, at least
/// one), DIFERENCIA (purchase less payment) and REPORTDATE (the clock's now).
/// The currency is compared without its trailing blanks.
reports::RowSet kavCxCAnalisisCredito(const db::Database &db, const QDate &from, const QDate &to,
                                      const QString &currency);

class arRep_AnalisisCobro : public core::BandedFrame {
    Q_OBJECT
public:
    explicit arRep_AnalisisCobro(QWidget *window);
};

class frmCxC_RepAnalisisSaldo : public ui::Form {
    Q_OBJECT
public:
    frmCxC_RepAnalisisSaldo();

    QDateEdit *fInicial;
    QDateEdit *fFinal;
    QComboBox *tMoneda;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    void Imprimir();
    arRep_AnalisisCobro *report() const { return report_; }

private:
    QPointer<arRep_AnalisisCobro> report_;
};

/// Makes the analysis report's layout known to the layout registry.
void RegisterAnalysisLayouts();

}  // namespace tv::receivables_reports
