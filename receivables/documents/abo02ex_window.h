#pragma once
// "Ingreso de Abonos": the means of a detailed payment (cash, cheques, bank
// deposits, each in any currency), each converted into the currency of the
// payment's type. Esc hands the total of every list back to the payment
// window, which stores the lines with the payment.
#include "platform/db/money.h"
#include "platform/ui/forms.h"
#include "receivables/documents/paymentmeans.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tv::receivables {

class frmCXC_Abo02Ex : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Abo02Ex();

    QTabWidget *TBPagos;  // "Efectivo", "Cheque", "Tarjeta de Credito", "Deposito Bancario"
    QComboBox *tMonedaEF;
    QLineEdit *tTasaEF;
    QLineEdit *tValorEF;
    QPushButton *cAddEF;
    QTreeWidget *lvDataEF;  // MONEDA, VALOR, TASA, TOTAL
    QLabel *tTotalEF;
    QComboBox *tBancoCH;
    QComboBox *tMonedaCH;
    QLineEdit *tTasaCH;
    QLineEdit *tNumeroCH;
    QLineEdit *tValorCH;
    QPushButton *cAddCH;
    QTreeWidget *lvDataCh;  // BANCO, MONEDA, NUMERO, VALOR, TASA, TOTAL
    QLabel *tTotalCH;
    QComboBox *tBancoDP;
    QComboBox *tMonedaDP;
    QLineEdit *tNumeroDP;
    QLineEdit *tValorDP;
    QPushButton *cAddDP;
    QTreeWidget *lvDataDP;  // as cheques
    QLabel *tTotalDP;

    /// The number of the deposit slip recorded for the payment (0: none).
    int PaymentDepositNumber = 0;

    /// Shows only page `page` (0 cash, 1 cheques) and puts the focus in its
    /// first field; loads the banks and currencies at the first use.
    void ShowPage(int page);
    /// "+" of each page.
    void AddCash();
    void AddCheque();
    void AddDeposit();
    /// Delete in a list: its selected line leaves the list and its total.
    void RemoveLine(QTreeWidget *list);
    /// Esc: the total of every list goes back (`returned`) and the dialog hides.
    void ReturnPaymentMeans();
    /// The lines of the lists as they are stored: cash, cheques, deposits.
    QList<PaymentMeansLine> Lines() const;
    /// Empties the lists and their totals.
    void EmptyLists();
    /// Discards the lists and the loaded fields: the next use loads them again.
    void Unload();

Q_SIGNALS:
    void returned(Money total);

private:
    void load();
    /// The rate of a cash or cheque line, shown in `rateBox`; nothing (after
    /// its message) when it is 0.
    std::optional<Money> typedRate(QLineEdit *rateBox, Conversion c);
    /// The cheque (or deposit) fields' checks, in order, each with its message.
    bool checkNumber(QLineEdit *box);
    bool checkValue(QLineEdit *box);
    bool checkCashValue();
    void addBankLine(QTreeWidget *list, QLabel *total, QComboBox *bank, QComboBox *currency, QLineEdit *number,
                     QLineEdit *value, Money rate, Conversion c);
    bool loaded_ = false;
};

}  // namespace tv::receivables
