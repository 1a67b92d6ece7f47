#pragma once
// "Inventario de Documentos Con Saldo" (frmCXC_Documentos): the checklist of
// the documents of a currency that still carry a balance, by client, with two
// empty boxes "SI" and "NO" to mark by hand whether the paper was found; its
// layout drCXC_Documentos.
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tv::receivables_reports {

/// The checklist layout (portrait, no totals).
reports::Layout DocumentsLayout();

class drCXC_Documentos : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_Documentos(QWidget *opener);
};

class frmCXC_Documentos : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Documentos();

    QLineEdit *cInicial, *cFinal;
    QComboBox *tMoneda;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": writes the run's rows and shows drCXC_Documentos.
    void Imprimir();
    drCXC_Documentos *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drCXC_Documentos> report_;
};

}  // namespace tv::receivables_reports
