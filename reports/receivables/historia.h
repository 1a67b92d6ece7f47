#pragma once
// "Chequeo de Datos": a client's credit documents of the agency in a date
// range, marked settled or unpaid again and written back together.
#include "core/workcontext.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>

namespace tv::receivables_reports {

/// A credit document of the agency's movement headers as the search read it.
/// TRANSACCION and NUMERO are its key; the read ABONO and SALDO tell whether
/// another workstation changed it since.
struct CreditDocument {
    QString transaccion;
    qlonglong numero = 0;
    QDate fecha;
    Money valor, abono, saldo;
    Money readAbono, readSaldo;
    bool marked = false;  // F8 or F9 was pressed on it

    /// F8: settled (Saldo 0, Abono = Valor); F9: unpaid again (Saldo = Valor, Abono 0).
    void settle();
    void unsettle();
};

/// The credit documents (CONTCRED 2) of `cliente` in `movHeaderTable` dated
/// from `del` to `al`, both days whole, by number.
QList<CreditDocument> ClientCreditDocuments(const db::Database &db, const QString &movHeaderTable,
                                            const QString &cliente, const QDate &del, const QDate &al);

/// Writes ABONO and SALDO of the marked documents, in one transaction, each
/// only while it still holds the ABONO and SALDO read at the search. Returns
/// the numbers of the documents skipped because they had changed.
QList<qlonglong> WriteDocumentBalances(const db::Database &db, const QString &movHeaderTable,
                                       const QList<CreditDocument> &documents);

/// The clients (code and name) offered by the pick list, by code.
QList<core::PickRow> ClientPickRows(const db::Database &db);

}  // namespace tv::receivables_reports
