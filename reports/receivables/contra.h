#pragma once
// The payment passwords of the receivable charges (kavGetContra) and the
// reports over them: "Rerpote de Contraseñas" (frmCXC_ContraR, banded layout
// drCxC_Contra, per client and password; a data-bound summary drCXC_ContraRes
// of the same rows); "Reporte de Documentos sin Contraseña" reads the second
// form (contra2.h).
#include "core/bandedframe.h"
#include "platform/db/database.h"
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QDate>
#include <QPointer>
#include <optional>
#include <variant>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tv::receivables_reports {

/// kavGetContra's first form (@REPORTE 1), its parameters in call order.
struct ContraPasswords {
    QString clienteInicial, clienteFinal;
    QDate fecha;     ///< the payment date
    QString moneda;  ///< the currency code without blanks
};
/// kavGetContra's second form (@REPORTE 2), its parameters in call order.
struct ContraWithout {
    QDate fechaInicial, fechaFinal;
    QString cxcTransaccion;
};
using ContraCall = std::variant<ContraPasswords, ContraWithout>;

/// The @REPORTE a call stands for: 1 or 2.
int ContraReporte(const ContraCall &call);

/// The payment passwords of the open charges (TIPO 'C', SALDO above 0, not
/// voided). Form 1: per client of the range (codes compared as text) and
/// password, the charges of the currency whose password is set and paid on or
/// before the date: CLIENTE, PAGOS, TELEFONO, CONTRASENA, FECHA_PAGO,
/// DOCUMENTOS (how many), VALOR, SALDO, REPORTDATE; by client and password.
/// Form 2: the charges of the type dated in the range (00:00 to 23:59:00)
/// without a password: NUMERO, FECHA, VENCE, CLIENTE, NOMBRE, VALOR, SALDO,
/// POSTFECHADOS (POSTFE_VAL), REPORTDATE; by number.
reports::RowSet kavGetContra(const db::Database &db, const ContraCall &call);

/// The passwords per client: grouped on CLIENTE in the order the rows come,
/// sums per client and in all; margins of 720 twips, no bands, no export; the
/// window is enabled again at the end of each run.
class drCxC_Contra : public core::BandedFrame {
    Q_OBJECT
public:
    explicit drCxC_Contra(QWidget *window);
};

/// The same summary as a data-bound layout: one line per password with the
/// client's contact and telephone, totals of value and balance. Its close
/// enables the window that opened it.
reports::Layout ContraResLayout();
class drCXC_ContraRes : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_ContraRes(QWidget *opener);
};

class frmCXC_ContraR : public ui::Form {
    Q_OBJECT
public:
    frmCXC_ContraR();

    QLineEdit *cInicial, *cFinal;
    QDateEdit *fFinal;
    QComboBox *tTipo, *tMoneda;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": with "R - Resumido" runs drCxC_Contra over form 1; with the
    /// other entry it does nothing.
    void Imprimir();
    drCxC_Contra *report() const { return report_; }
    /// The parameters of the last call (none before the first).
    const std::optional<ContraPasswords> &lastCall() const { return call_; }

protected:
    void onShow() override;

private:
    QPointer<drCxC_Contra> report_;
    std::optional<ContraPasswords> call_;
};

/// Makes the two layouts of this report known to the layout registry.
void RegisterContraLayouts();

}  // namespace tv::receivables_reports
