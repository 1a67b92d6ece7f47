#pragma once
// "Detalle de Recibos" (frmDetRec): the older receipts of the agency by
// client and dates or by receipt numbers (drRecibos over the shaped command
// RecibosCab), or every payment applied to one document (drRecFac).
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv::ui {
class DatePicker;
}

namespace tv::receivables_reports {

/// RecibosCab's shape: the receipt headers of `headerTable` whose client is
/// in CLIENTES (with its NOMBRE), by number, each with its lines (RecibosDet).
/// `where` restricts the headers `H` (values bound through `binds`).
reports::Shape ReceiptShape(const QString &headerTable, const QString &lineTable, const QString &where,
                            const QList<QPair<QString, QVariant>> &binds);

reports::Layout RecibosLayout();
reports::Layout RecFacLayout();

class drRecibos : public ReceivableReport {
    Q_OBJECT
public:
    explicit drRecibos(QWidget *opener);
};

class drRecFac : public ReceivableReport {
    Q_OBJECT
public:
    explicit drRecFac(QWidget *opener);
};

class frmDetRec : public ui::Form {
    Q_OBJECT
public:
    frmDetRec();

    QRadioButton *Option1, *Option2, *Option3;
    QGroupBox *fxCliente, *fxNumero, *fxFactura;
    QLineEdit *mCliente;
    QLabel *lCliente;
    ui::DatePicker *FechaDel, *FechaAl;
    QLineEdit *NumDel, *NumAl;
    QComboBox *mTransac;
    QLineEdit *mFactura;
    QPushButton *btImprimir, *btRegresar;

    /// True when `code` is "**" or a client (its name into lCliente); else
    /// the message "Ingrese un codigo cliente válido" and false.
    bool BuscarCliente(const QString &code);
    /// "Imprimir": the listing of the chosen option.
    void Imprimir();
    ReceivableReport *report() const { return report_; }

protected:
    void onShow() override;

private:
    void chooseOption();
    void printReceipts(const QString &where, const QList<QPair<QString, QVariant>> &binds);
    void printDocument();
    QPointer<ReceivableReport> report_;
    bool pickLanding_ = false;
};

}  // namespace tv::receivables_reports
