#pragma once
// "Reporte de Saldos por Antiguedad" (frmCXC_Antiguedad): the aging of the
// open documents of a client range at a date, spread over age buckets; its
// layout drAntik2, also shown by the main menu's general receivables report
// (ReporteGeneralCxC) over the agency's aging views.
#include "platform/ui/forms.h"
#include "reports/receivables/aging.h"
#include "reports/receivables/frame.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv::receivables_reports {

/// The aging layout (landscape): clients with their documents, per client
/// and report sums of the post-dated cheques, the balance and the buckets.
reports::Layout AgingLayout();

class drAntik2 : public ReceivableReport {
    Q_OBJECT
public:
    explicit drAntik2(QWidget *opener);
};

class frmCXC_Antiguedad : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Antiguedad();

    QRadioButton *opCodigo, *opAlfa;
    QLineEdit *cInicial, *cFinal, *nInicial, *nFinal;
    QDateEdit *tFecha;
    QComboBox *tMoneda;
    QCheckBox *d0, *d30, *d60, *d90, *d120;
    QCheckBox *chkSal, *chkApli, *chkJuridico;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": checks the balance kinds, writes the run's rows and shows drAntik2.
    void Imprimir();
    /// The criteria as kavAntiguedad receives them.
    AgingCriteria criteria() const;
    /// The bucket texts of the heading: "0 30 60 90 120+", an unticked box's blank kept.
    QString bucketsText() const;
    drAntik2 *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drAntik2> report_;
};

/// The main menu's general receivables report (mnClRep(8)): asks for a
/// client (blank: all), shows drAntik2 over the agency's aging views with the
/// agency's name; its close shows and enables the menu again. Returns the
/// layout shown (null when the views could not be read: the menu is back).
drAntik2 *ReporteGeneralCxC(ui::Form *menu);
/// drAntik2 over the agency's aging views for `client` (blank: all), with the
/// agency's name and `title`, landscape, enabling `opener` at its close; null
/// (after the error box over `window`) when the views could not be read.
drAntik2 *GeneralAgingReport(QWidget *window, QWidget *opener, const QString &client, const QString &title);
/// The title of the general receivables report, as it has always read.
inline const QString kGeneralAgingTitle =
    QStringLiteral("REPORTE GENERAL DE CUENTAS POR COBAR AL : 31 DE JULIO DE 2005");

}  // namespace tv::receivables_reports
