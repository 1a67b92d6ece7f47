#pragma once
// The client catalogue without windows: reading and saving a client with its
// audit row and payment forms, the payment-day text, the seller's name and the
// date of the client's last purchase.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <optional>

namespace tv::partners {

/// One `CLIENTES` row as the client window reads and writes it.
struct ClientRecord {
    QString codigo;
    QString nombre;
    QString razon;
    QString direccion;
    QString telefono;
    QString fax;
    QString nit;
    QString mail;
    QString giro;
    bool retenedor = false;  // RETENEDOR 1 / 0
    Money limite;
    bool autoriza = false;  // AUTORIZA 1 when true, 2 (never 0) otherwise
    bool juridico = false;  // JURIDICO 'S' / 'N' (written by updates only)
    int dias = 0;
    QString vendedor;
    QString pagos;
    QString financiero;
    QString general;
    QString diaPago;  // weekdays of payment, "135" = Monday, Wednesday, Friday
};

/// A client code as it is stored and compared: right-trimmed, case kept.
QString StoredClientCode(const QString &typed);

/// Payment weekdays: element 0 is Monday … element 5 Saturday.
using PaymentDays = std::array<bool, 6>;
/// The digits of the checked days in ascending order ("" when none).
QString PaymentDaysText(const PaymentDays &days);
/// The days a stored text names; characters other than 1 to 6 are skipped.
PaymentDays PaymentDaysFromText(const QString &text);

/// The client, or nothing when the code has no `CLIENTES` row.
std::optional<ClientRecord> FindClient(const db::Database &db, const QString &code);

/// The date of the client's last invoice in agency 01's movement headers
/// (`MOV01A`, whatever agency is chosen); nothing when there is none.
std::optional<QDate> LastPurchaseDate(const db::Database &db, const QString &code);

/// The seller's name, or nothing when the code is not in `VENDEDORES`.
std::optional<QString> SellerName(const db::Database &db, const QString &code);

/// One entry of the payment-form catalogue `CXC_FORMASPAGO`.
struct PaymentForm {
    int codigo = 0;
    QString descripcion;
};
/// Every payment form, ordered by code.
QList<PaymentForm> PaymentFormCatalog(const db::Database &db);
/// The payment forms stored for the client in `CXC_CLIENTEPAGO`.
QSet<int> ClientPaymentForms(const db::Database &db, const QString &code);

/// What the user did to a client's payment forms since they were loaded: only
/// the difference between the two sets is written, so forms nobody loaded or
/// touched are never removed.
struct PaymentFormEdit {
    QSet<int> loaded;   // checked when the forms were read
    QSet<int> checked;  // checked now
};

/// Saves a client in one transaction: the insert (`isNew`) or the update, the
/// audit row in `SQL_LOGS` and, when `forms` is given, the payment-form
/// changes. Throws DbError (nothing written) when an insert finds the code
/// taken or an update finds no row. Returns the audit text written.
QString SaveClient(const db::Database &db, const ClientRecord &client, bool isNew, const QString &userCode,
                   const PaymentFormEdit *forms = nullptr);

/// The audit row of a client save: `SQL_LOGS` with REF1 'CLIENTES', the code,
/// the user, the server's time and the statement text. Part of SaveClient's
/// transaction.
void LogClientStatement(const db::Database &db, const QString &code, const QString &userCode, const QString &statement);

/// Writes the client's payment-form changes: forms unchecked since they were
/// loaded are deleted, newly checked ones inserted. Part of SaveClient's
/// transaction.
void SaveClientPaymentForms(const db::Database &db, const QString &code, const PaymentFormEdit &forms);

/// The readable statement a save records in `SQL_LOGS.ISQL`: the insert or
/// update with its values written as SQL literals.
QString ClientStatementText(const ClientRecord &client, bool isNew);

}  // namespace tv::partners
