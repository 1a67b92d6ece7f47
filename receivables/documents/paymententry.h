#pragma once
// The payment entry as a controller: one payment of one type at a time,
// stored from its header and then applied to documents of the same client.
// The window shows the boxes and reports what the user does; the steps live
// here, so a twin entry reuses them by overriding the few it does otherwise.
//
// Steps: Open (opening), StartNewPayment (a new payment), the field checks
// (CheckDate, CheckClient, CheckAmount, CheckDueDate, NumberLeft), Save,
// TabLeft (leaving a tab), DocumentLeft (the document to pay), Apply ("+"),
// RefreshPaymentApplications (the payment's applications) and closing through the view.
#include "platform/db/money.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/movselect.h"
#include "receivables/documents/payments.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace tv::receivables {

/// The boxes of a payment entry the controller reads and writes.
enum class PaymentBox {
    Tran,  // the type's description over the tabs
    Numero,
    Fecha,
    Cliente,
    Nomclie,
    Concepto,
    Valor,
    Vence,
    Notas,
    Operacion,
    Usuario,
    TasaC,  // tab 0
    Transaccion,
    NumeroAbono,
    Saldo,
    Abono,
    PorAplicar  // tab 1
};

/// What the controller needs of its window.
class PaymentView {
public:
    virtual ~PaymentView() = default;
    /// The window messages belong to (may be null).
    virtual QWidget *messageParent() = 0;
    /// A box's text (of a list: the chosen entry).
    virtual QString text(PaymentBox box) const = 0;
    virtual void setText(PaymentBox box, const QString &text) = 0;
    /// The date a date box holds (invalid when it holds none).
    virtual QDate date(PaymentBox box) const = 0;
    virtual void setDate(PaymentBox box, const QDate &date) = 0;
    /// Fills a list and chooses its first entry (if any).
    virtual void setEntries(PaymentBox box, const QStringList &entries) = 0;
    virtual void setRateEnabled(bool enabled) = 0;
    /// Shows tab 0 (header) or 1 (applications) without reporting a tab change.
    virtual void showTab(int tab) = 0;
    virtual void setApplicationsTabVisible(bool visible) = 0;
    virtual void focus(PaymentBox box) = 0;
    virtual void showApplications(const QList<AppliedRow> &rows) = 0;
    /// The sum of the payment's applications (a window without a box for it ignores it).
    virtual void showTotalApplied(Money) {}
    virtual void closeWindow() = 0;
};

class PaymentEntry {
public:
    explicit PaymentEntry(PaymentView &view);
    virtual ~PaymentEntry() = default;

    /// The window opens for the type chosen in the selection.
    void Open(const TypeChoice &choice);
    /// Empties the header for another payment of the same type.
    void StartNewPayment();

    // Field checks: false keeps the focus in the box.
    bool CheckDate();
    bool CheckClient();
    bool CheckAmount();
    bool CheckDueDate();
    /// Leaving the number box: shows the applications tab, and a stored
    /// payment's number opens it there.
    bool NumberLeft();

    /// "Grabar" (also leaving the header tab).
    void Save();
    /// The user left tab `tab` for the other one.
    void TabLeft(int tab);
    /// Leaving the number of the document to pay: shows its balance and
    /// proposes the amount to apply.
    bool DocumentLeft();
    /// Another entry chosen in the list of document types.
    void TypeChosen();
    /// "+": applies the amount to the document.
    void Apply();
    /// Shows what is left to apply and the payment's applications.
    void RefreshPaymentApplications();
    /// Proposes the amount to apply: the smaller of the document's balance
    /// and what is left (the balance on a tie).
    void ProposeAmount();

    bool operated() const { return operated_; }
    QString typeCode() const { return code_; }
    QString typeCurrency() const { return currency_; }
    Money leftToApply() const { return left_; }

protected:
    /// Whether the types listed in sysIGNORA skip the date-order test.
    virtual bool exemptIgnoredTypes() const { return true; }
    /// The balance shown for the document to pay; nothing when the client has
    /// no such document.
    virtual std::optional<Money> payableBalance(const QString &type, qlonglong numero, const QString &client);
    /// The origin an application records: by default the paid document again.
    virtual void fillOrigin(PaymentApplication &a);
    /// The type's currency, read at opening: by default the rate box follows
    /// the currency rule.
    virtual void currencyRead(const QString &currency);
    /// How the operation date is shown.
    virtual QString operationDateFormat() const { return QStringLiteral("dd-MM-yyyy"); }
    /// Runs at the end of StartNewPayment.
    virtual void newPaymentStarted() {}
    /// Leaving the number box: true refuses 0 with a message; false shows the
    /// whole number the box holds (halves to the even one) and refuses nothing.
    virtual bool refusesNumberZero() const { return true; }
    /// Runs before a number is taken for the save; false stops the save with
    /// nothing written.
    virtual bool checkBeforeNumber() { return true; }
    /// Runs in the save's transaction right after the payment's row is written.
    virtual void writeWithPayment(const db::Database &, const ReceivableDocument &) {}
    /// Runs once the stored payment is committed.
    virtual void paymentStored(const ReceivableDocument &) {}
    /// Whether "+" with an amount of 0 looks the document up again first.
    virtual bool findsDocumentForZero() const { return false; }

    PaymentView &view_;

private:
    /// A stop of the save: the header tab, no tab-switch save pending.
    void stopSave();
    /// The document D last found, and what the boxes held then.
    struct Paid {
        QString entry;
        QString typedNumber;
        QString type;
        qlonglong numero = 0;
    };
    bool currentPaid() const;
    void ask(const QString &another);
    QWidget *parent() const { return view_.messageParent(); }

    QString code_;  // PaymentTypeCode
    QString description_;
    QString currency_;      // TypeCurrency
    QString movId_;         // PaymentMovId
    qlonglong number_ = 0;  // the stored payment's number
    QString client_;        // the stored payment's client
    Money left_;            // what is left to apply
    std::optional<Paid> paid_;
    bool valid_ = true;         // InputValid
    bool operated_ = false;     // PaymentOperated
    bool byTabSwitch_ = false;  // SaveByTabSwitch
    bool loadedByNumber_ = false;
    bool skipNextSave_ = false;
};

}  // namespace tv::receivables
