#pragma once
// The week-by-week projection of collections (kavGetProyeccion) and its
// window frmCXC_ProyeccionRe with the layouts drCXC_ProyeccionRe (type A) and
// drCXC_ProyeccionDe (type B).
#include "platform/db/database.h"
#include "platform/reports/rowset.h"
#include "platform/ui/forms.h"
#include "reports/receivables/currencytype_window.h"
#include "reports/receivables/frame.h"

#include <QDate>
#include <QPointer>
#include <QString>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace tv::receivables_reports {

/// One row per week of [from, to], weeks Monday to Sunday numbered from 1,
/// MINI and MAXI the week's first and last day inside the range; none when
/// `from` is after `to`. Per week, in the currency (trailing blanks ignored):
///  - COBROS: of the charges among the receivable documents, SALDO less the
///    provision of post-dated cheques POSTFE_VAL when above 0, counted on
///    FECHA_PAGO (the payment password's date), else VENCE;
///  - CHEQUES: pending post-dated cheques (CXC_CHEQUESPOST_ENC, ESTADO 'P')
///    dated in the week; an earmarked amount is left out of COBROS above, so
///    it counts once;
///  - TOTAL = COBROS + CHEQUES.
/// With `parametro` "B" also RECIBOS (VALOR of receipt-type documents, TIPO2
/// 'R', dated in the week), MARGEN = RECIBOS / TOTAL and TMARGEN = ΣRECIBOS /
/// ΣTOTAL, each 0 when its divisor is 0 (fractions, as doubles).
reports::RowSet kavGetProyeccion(const db::Database &db, const QDate &from, const QDate &to, const QString &currency,
                                 const QString &parametro);

/// The layouts: type A (CONTRASEÑAS, CHEQUES/P, TOTAL) and type B (PROYECTADO,
/// COBRADO, MARGEN (%)).
reports::Layout ProyeccionReLayout();
reports::Layout ProyeccionDeLayout();

/// The overall margin text of type B: TMARGEN × 100 as "##,##0.00" and "%";
/// "0.00%" without rows.
QString OverallMargin(const reports::DataSet &rows);

class drCXC_ProyeccionRe : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_ProyeccionRe(QWidget *opener);
};

class drCXC_ProyeccionDe : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_ProyeccionDe(QWidget *opener);
};

class frmCXC_ProyeccionRe : public CurrencyTypeWindow {
    Q_OBJECT
public:
    frmCXC_ProyeccionRe();

    /// "Imprimir": type A or B by the first letter of tTipo.
    void Imprimir() override;
};

}  // namespace tv::receivables_reports
