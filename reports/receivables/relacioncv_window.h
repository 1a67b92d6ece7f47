#pragma once
// "Relacion Cobro Vrs. Venta" (frmCXC_RelacionCV): per client of a range, in
// one currency, the sales and the collections of up to three chosen months
// and their difference; its landscape layout drCXC_RelacionCV.
#include "platform/ui/forms.h"
#include "reports/receivables/balances.h"
#include "reports/receivables/frame.h"

#include <QPointer>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tv::receivables_reports {

/// The comparison layout (landscape, 15,135 twips wide, twelve sums at the end).
reports::Layout RelacionCVLayout();

class drCXC_RelacionCV : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_RelacionCV(QWidget *opener);
};

class frmCXC_RelacionCV : public ui::Form {
    Q_OBJECT
public:
    frmCXC_RelacionCV();

    QLineEdit *cInicial, *cFinal, *tAno;
    QComboBox *tMoneda, *cbMes;
    QPushButton *cMenos, *cMas, *cAdd, *btImprimir, *btRegresar;
    QTreeWidget *lvData;

    /// "+" beside the list, or Enter in the year: appends the chosen month
    /// and the year as typed (a four-character year at least, three rows at
    /// most). False when the pair was refused.
    bool Agregar();
    /// "-" and "+" beside the year: the year's leading number less or plus one.
    void CambiarAno(int delta);
    /// The three pairs the procedure gets: the list's rows in order (the
    /// month's two digits, the year's leading number), 0/0 for a missing row.
    std::array<MonthYear, 3> pairs() const;
    /// "Imprimir": runs kavRelacionCV and shows drCXC_RelacionCV.
    void Imprimir();
    drCXC_RelacionCV *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drCXC_RelacionCV> report_;
};

}  // namespace tv::receivables_reports
