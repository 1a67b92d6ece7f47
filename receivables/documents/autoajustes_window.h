#pragma once
// "Ajustes Automaticos": debit or credit notes in bulk for the documents of
// one kind and currency whose balance lies in a range.
#include "platform/ui/forms.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tv::receivables {

class frmCxC_AutoAjustes : public ui::Form {
    Q_OBJECT
public:
    frmCxC_AutoAjustes();

    QComboBox *cAjustar;
    QComboBox *cbMoneda;
    QComboBox *cbTran;
    QLineEdit *De;
    QLineEdit *A;
    QPushButton *cGenerar;
    QPushButton *cSalida;

    /// Refills the operations for the chosen currency and kind.
    void LoadOperations();
    /// "Generar".
    void Generar();

protected:
    void onShow() override;

private:
    QString currencyPart() const;
    QString kindPart() const;
};

}  // namespace tv::receivables
