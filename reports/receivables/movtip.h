#pragma once
// The receivable documents of one transaction type in a range of days: the
// plain list (drCxc_MovTip) and the detailed list with the applications each
// document made (drCxc_MovTipDet, shared with the receipts report, which
// gives it the receipts of a currency in the same shape).
#include "platform/db/database.h"
#include "platform/reports/rowset.h"
#include "reports/receivables/frame.h"

#include <QDate>
#include <QString>

namespace tv::receivables_reports {

/// The data-environment command the detailed list reads.
inline const QString kMovTipDetCommand = QStringLiteral("Cxc_Enc");

/// The documents of type `type` dated from `from` 00:00 to `to` 23:59:00, with
/// their client: NUMERO, CLIENTE, NOMBRE, FECHA, VALOR, ABONO, SALDO, USUARIO,
/// FECHA_INGRESO, by date and number. `withBalance` keeps only those whose
/// SALDO is at least 0.01.
reports::RowSet MovTipRows(const db::Database &db, const QString &type, const QDate &from, const QDate &to,
                           bool withBalance);

/// The detailed list's shape: parent Cxc_Enc (MOV_ID, SERIE, NUMERO, FECHA,
/// CLIENTE, NOMBRE, VALOR, SALDO) of the documents of `type` in the range, by
/// number; child Cxc_Det (MOV_ID, NUMERO_ABO, CXC_TRANSACCION_ABO, DESCRIPCION,
/// VALOR), the applications those documents made; related on MOV_ID.
reports::Shape MovTipDetShape(const QString &type, const QDate &from, const QDate &to);
/// The same shape over the receipts (types with TIPO2 'R') of `currency`
/// (trailing blanks ignored) in the range, the parent also carrying
/// CXC_TRANSACCION, by type, number and date.
reports::Shape ReceiptsDetShape(const QDate &from, const QDate &to, const QString &currency);

/// The layouts: the plain list "Reporte de Movimientos Por Tipo" and the
/// detailed list (one block per document).
reports::Layout MovTipLayout();
reports::Layout MovTipDetLayout();

/// The plain list; it enables the window that showed it when it closes.
class drCxc_MovTip : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCxc_MovTip(QWidget *opener) : ReceivableReport(MovTipLayout(), opener) {}
};

/// The detailed list, fed the command Cxc_Enc. Its report footer adds the
/// documents' VALOR ("TOTAL INGRESADO:") and SALDO ("DIFERENCIA:") once per
/// document, and the applied VALOR ("TOTAL ABONADO:"). Its close enables the
/// window that showed it (if that window still exists) and closes the command.
class drCxc_MovTipDet : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCxc_MovTipDet(QWidget *opener) : ReceivableReport(MovTipDetLayout(), opener) {}

protected:
    void Format(reports::Section &s) override;
};

}  // namespace tv::receivables_reports
