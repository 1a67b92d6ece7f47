#pragma once
// The post-dated cheque procedure and the writes of a post-dated cheque:
// its registration, its deletion, and its provisions with the mirror they
// keep in CXC_ENC.POSTFE_VAL (a document's POSTFE_VAL is the sum of the
// provisions of pending cheques on it).
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QString>

namespace tv::cheques {

/// What the callers of kavGetPostFe send; each option reads only its own.
struct PostFeArgs {
    QDate fechaInicial;
    QDate fechaFinal;
    QString estado;   // 'P', 'D' or 'T' (every state)
    QString banco;    // a bank name or "TODOS LOS BANCOS"
    QString cliente;  // empty: every client
    QString moneda;
    qlonglong numero = 0;
};

/// kavGetPostFe: reads post-dated cheques by option.
/// 'C' the list, 'A' one cheque, 'D' its provisions (ABONO: the provisioned
/// part, on every row), 'G' the pending ones due by a day, 'H'/'I'/'J' the report rows.
reports::RowSet kavGetPostFe(const db::Database &db, const QString &parametro, const PostFeArgs &args);

/// A cheque as its registration writes it.
struct PostDatedCheque {
    QString cliente;
    QString banco;
    QString numeroCh;  // as typed, blanks kept
    QDate fecha;       // day to deposit
    Money valor;
    QString moneda;
    QString usuario;
    QDate fechaRecepcion;
};

/// Numbers the cheque from the series 'CPOS' and stores it pending, in one
/// transaction. Returns the number; 0 (nothing written) when the series has no row.
qlonglong RegisterPostDatedCheque(const db::Database &db, const PostDatedCheque &cheque);

/// Deletes a pending cheque: lowers each provisioned document's POSTFE_VAL by
/// its provision, deletes the provisions, writes the audit row and deletes the
/// cheque, in one transaction. False (nothing changed) when the cheque is no
/// longer pending (or gone).
bool DeletePostDatedCheque(const db::Database &db, qlonglong numero, const QString &usuario);

/// True when cheque `numero` has a provision in a currency other than `moneda`.
bool ProvisionedInOtherCurrency(const db::Database &db, qlonglong numero, const QString &moneda);

/// One provision of a cheque on a document.
struct Provision {
    qlonglong cheque = 0;
    QString transaccion;
    qlonglong documento = 0;
    QString moneda;
    Money valor;  // in the document's currency
    Money tasa;
    Money total;  // in the cheque's currency
};

/// Writes the provision and raises the document's POSTFE_VAL by its VALOR (a
/// Null one counted as 0), in one transaction. False (nothing written) when
/// the cheque is no longer pending.
bool AddProvision(const db::Database &db, const Provision &p);

/// Lowers the document's POSTFE_VAL by the provision's VALOR and deletes
/// provision `idtabla` of cheque `cheque`, in one transaction. False (nothing
/// changed) when the cheque is no longer pending or the provision is gone.
bool RemoveProvision(const db::Database &db, qlonglong cheque, qlonglong idtabla);

/// An amount as plain decimal text: a point, no thousands separators, no
/// trailing zeros (1250.5, 100).
QString PlainAmount(Money m);

}  // namespace tv::cheques
