#pragma once
// "Reporte de Cheques post fechados": the post-dated cheques of a currency to
// deposit on a day, every pending one, or those received between two days,
// printed by the data-bound layout drCXC_ChequesPostRe.
#include "platform/ui/forms.h"
#include "receivables/cheques/chequereport.h"

class QComboBox;
class QPushButton;

namespace tv::ui {
class DatePicker;
}

namespace tv::cheques {

reports::Layout PostDatedChequeLayout();

/// The layout; closing its preview enables the window that printed it again.
class drCXC_ChequesPostRe : public ChequeReport {
    Q_OBJECT
public:
    explicit drCXC_ChequesPostRe(QWidget *opener);
};

class frmCXC_ChequesPostRe : public ui::Form {
    Q_OBJECT
public:
    frmCXC_ChequesPostRe();

    ui::DatePicker *fInicial;
    ui::DatePicker *fFinal;
    QComboBox *tMoneda;
    QComboBox *cTipo;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// Runs the chosen kind and shows its report; nullptr when nothing was shown.
    drCXC_ChequesPostRe *Imprimir();

protected:
    void onShow() override;
};

}  // namespace tv::cheques
