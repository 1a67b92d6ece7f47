#pragma once
// Receivable documents without windows: the transaction types of CXC_TRANSACCIONES,
// the documents of CXC_ENC, and the rules every entry window applies before it
// writes one (document date, client, amount, due date, numbering, currency).
//
// A rule that refuses shows its own message (to `parent`, which may be null)
// and returns false or nothing; the callers show nothing more.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tv::receivables {

/// One row of CXC_TRANSACCIONES, as far as the entry windows read it.
struct ReceivableTransactionType {
    QString codigo;
    QString descripcion;
    QString tipo;             // 'C' charge, 'A' payment or credit
    QString tipoCorrelativo;  // 'A' automatic numbering, anything else typed
    qlonglong correlativo = 0;
    int forma = 0;      // payment types: 1 simple entry, 2 detailed entry
    QString condicion;  // 'M' entered by users, 'A' operated by the system
    QString moneda;
};

/// The type of `code`; nothing when there is no such row.
std::optional<ReceivableTransactionType> FindReceivableType(const db::Database &db, const QString &code);

/// A hand-entered document as an entry window writes it into CXC_ENC.
struct ReceivableDocument {
    QString movId;        // type code, "-", the number as shown in the number box
    QString transaccion;  // type code
    qlonglong numero = 0;
    QString cliente;
    QDate fecha;
    QDate vence;
    QString tipo;         // "C" from the charge entry, "A" from the payment entries
    QString descripcion;  // the notes
    Money valor;
    QString usuario;
    QString concepto;  // the concept code padded with blanks to five characters
    QString estado;    // empty: NULL ('A' a voided number)
    QString motivo;    // empty: NULL
};

// ---- Field rules.

/// The date box must hold a valid date that lies in an open accounting period.
bool DocumentDateRule(const QDate &date, QWidget *parent = nullptr);
/// The client's name, or nothing (after "CODIGO DE CLIENTE INVALIDO", with the
/// information icon unless `critical`) when the code is not in CLIENTES.
std::optional<QString> ClientRule(const db::Database &db, const QString &code, QWidget *parent = nullptr,
                                  bool critical = false);
/// The amount must be above 0. Whatever the outcome, `shown` receives the
/// amount as the box shows it afterwards ("1,500.00").
bool AmountRule(const QString &typed, QString &shown, QWidget *parent = nullptr);
/// The due date must be a valid date not before the document date (an invalid
/// document date skips the comparison).
bool DueDateRule(const QDate &date, const QDate &due, QWidget *parent = nullptr);

// ---- Numbering.

/// A document number drawn for a save.
struct DrawnNumber {
    QString shown;  // what the number box shows (and MOV_ID carries)
    qlonglong numero = 0;
};

/// The number of the next document of type `code`. An automatic type takes its
/// counter in one atomic statement that commits at once (a number refused
/// afterwards stays used) and ignores `typed`; any other type uses `typed`,
/// refusing one that is 0 or less with "INGRESE UN CORRELATIVO CORRECTO".
/// Must not run inside a transaction.
std::optional<DrawnNumber> NextReceivableNumber(const db::Database &db, const QString &code, const QString &typed,
                                                QWidget *parent = nullptr);

/// "code-number" as shown.
QString ReceivableMovId(const QString &code, const QString &shownNumber);

/// True when a document of type `code` already has number `numero`.
bool ReceivableNumberUsed(const db::Database &db, const QString &code, qlonglong numero);

/// Writes a hand-entered document (ABONO 0, SALDO = VALOR, entered now) after
/// the uniqueness test, both in one transaction. A number already used (also
/// one another workstation took a moment before) shows "EL NUMERO DE
/// TRANSACCION QUE DESEA INGRESAR YA EXISTE, POR FAVOR INGRESE OTRO NUMERO"
/// and writes nothing; returns whether the document was written.
///
/// `check`, when given, runs in the same transaction after the uniqueness
/// test; a text it returns refuses the document: nothing is written and the
/// text is shown (information, "ERROR") once the transaction is over.
/// `after`, when given, runs in the same transaction right after the insert
/// (a database error there undoes the insert too).
bool SaveReceivableDocument(const db::Database &db, const ReceivableDocument &doc, QWidget *parent = nullptr,
                            const std::function<QString()> &check = {}, const std::function<void()> &after = {});

/// The insert alone (ABONO 0, SALDO = VALOR, entered now), for a posting that
/// made its own tests inside its own transaction. Throws DbError when the
/// number or MOV_ID is already stored.
void InsertReceivableDocument(const db::Database &db, const ReceivableDocument &doc);

// ---- Currency.

/// The trimmed currency of type `code` (empty when none).
QString ReceivableTypeCurrency(const db::Database &db, const QString &code);
/// Whether the window asks for an accounting rate: the type's currency differs
/// from the cost currency (texts compared exactly).
bool NeedsAccountingRate(const QString &typeCurrency, const QString &costCurrency);

// ---- Concept entries of the entry windows.

/// A list entry of a code: the code padded to five, " - ", the description.
QString CodeEntry(const QString &code, const QString &description);
/// One entry per concept, ordered by code (CodeEntry).
QStringList ConceptEntries(const db::Database &db);
/// The concept code an entry stands for: its first five characters.
QString ConceptOfEntry(const QString &entry);

}  // namespace tv::receivables
