#pragma once
// A new deposit slip: frmCXC_DepositosNew, the choice of the company bank
// account that received the deposit, and frmCXC_DepositosEnc, where the
// clerk types the bank slip's number, date and amounts and saves the header;
// the saved slip opens in the detail window.
#include "platform/ui/forms.h"
#include "receivables/deposits/slips.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tv::ui {
class DateBox;
class LeaveChecks;
}  // namespace tv::ui

namespace tv::deposits {

class frmCXC_DepositosNew : public ui::Form {
    Q_OBJECT
public:
    frmCXC_DepositosNew();

    QTreeWidget *lvData;

    /// The account of the selected row (nothing when none is selected).
    std::optional<BankAccount> chosenAccount() const;
    /// Enter or a double-click on an account: the entry window.
    void Choose();

protected:
    void onShow() override;
    bool onClose() override;

private:
    QList<BankAccount> accounts_;
};

class frmCXC_DepositosEnc : public ui::Form {
    Q_OBJECT
public:
    frmCXC_DepositosEnc();

    QLineEdit *tBoleta;
    ui::DateBox *tFecha;
    QLineEdit *tCheques;
    QLineEdit *tEfectivo;
    QLineEdit *tTotal;
    QPushButton *btActualizar;
    QPushButton *btRegresar;

    /// Starts a slip on `account`: today's date, nothing typed.
    void Start(const BankAccount &account);
    /// "Grabar".
    void Save();

private:
    bool checkDate();
    void recomputeTotal();
    BankAccount account_;
    ui::LeaveChecks *checks_;
};

}  // namespace tv::deposits
