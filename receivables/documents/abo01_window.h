#pragma once
// "Ingreso de Abonos a Clientes": enters payments of one receivable type (the
// simple form) on its "Generales" tab and applies them to the client's
// documents on its "Abonos" tab. The steps are those of PaymentEntry; this
// window shows its boxes and reports what the user does.
#include "platform/ui/forms.h"
#include "receivables/documents/paymententry.h"

#include <QHash>
#include <QSet>
#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tv::ui {
class DateBox;
class LeaveChecks;
}  // namespace tv::ui

namespace tv::receivables {

using ui::DateBox;
using ui::LeaveChecks;

class frmCXC_Abo01 : public ui::Form, public PaymentView {
    Q_OBJECT
public:
    frmCXC_Abo01();

    QLabel *lTran;
    QTabWidget *tbAbonos;  // "Generales", "Abonos"
    QLineEdit *tNumero;
    DateBox *tFecha;
    QLineEdit *tCliente;
    QLineEdit *tNomclie;
    QComboBox *tConcepto;
    QLineEdit *tValor;
    DateBox *tVence;
    QLineEdit *tNotas;
    QLineEdit *tOperacion;
    QLineEdit *tUsuario;
    QLineEdit *TasaC;
    QComboBox *tTransaccion;
    QLineEdit *tNumeroAbono;
    QLineEdit *tSaldo;
    QLineEdit *tAbono;
    QPushButton *cAdd;
    QLabel *lSaldo;
    QTableWidget *dgData;  // Tran., Descripcion, No., Fecha, Abono
    QPushButton *btActualizar;
    QPushButton *btImprimir;
    QPushButton *btRegresar;
    QLabel *Label14;  // "TASA CONTA:"

    PaymentEntry &entry() { return *entry_; }
    /// F1, Enter or a double-click in the client box: the client search.
    void SearchClient();
    /// The voucher number a posting of the payment on screen takes now (its
    /// date's month); empty after a failure was shown.
    QString NextAccountingVoucherNumber();
    /// Posts the saved payment on screen to the external accounting tables
    /// and keeps the voucher number in its POLIZA. No control runs it.
    void PostPaymentToAccounting();

    // PaymentView
    QWidget *messageParent() override { return this; }
    QString text(PaymentBox box) const override;
    void setText(PaymentBox box, const QString &text) override;
    QDate date(PaymentBox box) const override;
    void setDate(PaymentBox box, const QDate &date) override;
    void setEntries(PaymentBox box, const QStringList &entries) override;
    void setRateEnabled(bool enabled) override;
    void showTab(int tab) override;
    void setApplicationsTabVisible(bool visible) override;
    void focus(PaymentBox box) override;
    void showApplications(const QList<AppliedRow> &rows) override;
    void closeWindow() override;

protected:
    /// How a twin payment entry differs in its making.
    struct Variant {
        const char *name;          // the window's name
        int clientSearch;          // the search kind of the client box
        bool enterSearchesClient;  // Enter in the client box opens the search
    };
    /// Builds the window; the twin then gives it its entry (setEntry).
    explicit frmCXC_Abo01(const Variant &variant);
    void setEntry(std::unique_ptr<PaymentEntry> entry) { entry_ = std::move(entry); }

    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    /// The header of tab 0 (labels in column 0, fields in column 1).
    QGridLayout *headerGrid_;
    /// The grid of tab 1.
    QGridLayout *applicationsGrid_;
    QHash<PaymentBox, QWidget *> boxes_;
    LeaveChecks *checks_;

private:
    void tabChanged(int index);
    QSet<QObject *> locked_;  // the header boxes an operated payment passes by
    std::unique_ptr<PaymentEntry> entry_;
    int clientSearch_;
    int tab_ = 0;  // the tab shown, to tell which one the user left
};

}  // namespace tv::receivables
