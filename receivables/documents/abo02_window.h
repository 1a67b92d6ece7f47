#pragma once
// "Ingreso de Abonos a Clientes", the detailed form: the twin of the simple
// payment entry whose amount is the total of the payment's means (cash and
// cheques entered in frmCXC_Abo02Ex with F7 or F8), stored with the payment;
// where the installation asks for it, the bank deposit that carries the
// payment is checked before the payment is stored and registered with it.
// Applying to a charge made from an invoice pays the invoice too.
#include "receivables/documents/abo01_window.h"
#include "receivables/documents/paymentmeans.h"

#include <QPointer>

class QCheckBox;

namespace tv::receivables {

class frmCXC_Abo02;
class frmCXC_Abo02Ex;

/// The steps of the detailed payment entry where they differ from the simple one.
class DetailedPaymentEntry : public PaymentEntry {
public:
    explicit DetailedPaymentEntry(frmCXC_Abo02 &window);

protected:
    bool exemptIgnoredTypes() const override { return false; }
    std::optional<Money> payableBalance(const QString &type, qlonglong numero, const QString &client) override;
    void fillOrigin(PaymentApplication &a) override;
    void currencyRead(const QString &currency) override;
    QString operationDateFormat() const override { return QStringLiteral("dd-MMM-yyyy"); }
    void newPaymentStarted() override;
    bool refusesNumberZero() const override { return false; }
    bool checkBeforeNumber() override;
    void writeWithPayment(const db::Database &db, const ReceivableDocument &doc) override;
    void paymentStored(const ReceivableDocument &doc) override;
    bool findsDocumentForZero() const override { return true; }

private:
    frmCXC_Abo02 &w_;
    qlonglong account_ = 0;  // the deposit account and slip the save checked
    qlonglong slip_ = 0;
};

class frmCXC_Abo02 : public frmCXC_Abo01 {
    Q_OBJECT
public:
    frmCXC_Abo02();
    ~frmCXC_Abo02() override;

    QLineEdit *Cuenta;  // text: the account number; "Tag": its BANCOS_CUENTAS.IDTABLA
    QLineEdit *Boleta;
    QLabel *lCuenta;
    QLabel *lBoleta;
    QLabel *Label22;  // "FECHA DEPOSITO:"
    QCheckBox *Check1;
    QLabel *lTotalAbo;

    /// The payment means dialog.
    frmCXC_Abo02Ex *means() const;
    /// F7 (page 0, cash) or F8 (page 1, cheques) in the amount box.
    void OpenMeans(int page);
    /// Totals the cash and cheque means for the payment's deposit; false
    /// (after a message per line) when they are in more than one currency.
    bool Contabilizar();
    const MeansTotals &meansTotals() const { return totals_; }
    /// F1 or a double-click in Cuenta: the company's bank accounts.
    void ChooseAccount();
    /// F1 or a double-click in the number to pay: the client's open documents.
    void SearchDocument();
    /// Records the bank deposit that carries the payment's cash and cheques
    /// (the account and slip of the deposit block, the totals of the last
    /// Contabilizar) and books it into the external accounting tables; the
    /// slip's number goes to the means (PaymentDepositNumber). False, after a
    /// message, when the slip is already recorded on the account or the
    /// deposit cannot be recorded; nothing is written then. No control runs it.
    bool Depositar();
    /// Whether the deposit block is in use (the installation's SiblingClientId is 1).
    static bool depositBlock();

    void showTotalApplied(Money applied) override;

protected:
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A window of its own, so it stays enabled while this one waits; deleted
    // with this one unless something closed every window first.
    QPointer<frmCXC_Abo02Ex> means_;
    MeansTotals totals_;
};

}  // namespace tv::receivables
