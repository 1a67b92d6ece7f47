#pragma once
// The invoice an express order turns into, without windows: its number from
// the agency's counter table (with the form's print origin), the header row
// in the agency's movement headers and the order's lines copied as its lines.
// What the invoice layouts do differently is one value, InvoiceLayoutRules.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tv::invoicing {

/// The order as the order window shows it when it is saved: what the invoice
/// header is written from.
struct SalesInvoice {
    QString transaccion;   ///< InvoiceTransactionCode as held
    QString serie;         ///< lSerie as shown
    QString numeroPedido;  ///< lNumero as shown
    QDate fecha;           ///< tFecha
    QString cliente;       ///< tCliente
    QString nombre;        ///< tNombreCliente
    QString direccion;     ///< tDireccion
    QString nit;           ///< tNit
    QString entrega;       ///< cDirEntrega
    QString vendedor;      ///< tVendedor
    int dias = 0;          ///< cDias (empty: 0)
    QString banco;         ///< tBanco
    Money valor;           ///< lTotal
    Money descuento;       ///< lDescuento
    Money iva;             ///< OrderTaxAmount, four decimals, not rounded further
    int creditFlag = 1;    ///< OrderCreditFlag: 1 cash, 2 credit
    QDate vencimiento;     ///< OrderDueDate
};

/// What an invoice layout writes differently (the standard layout's values
/// by default).
struct InvoiceLayoutRules {
    /// CONTCRED written; nothing: the order's credit flag.
    std::optional<int> contCred = 2;
    /// SALDO is the total for cash orders too (else only for credit orders).
    bool balanceAlways = false;
};

/// The standard layout's rules: CONTCRED 2 whatever the payment, a balance
/// only on credit.
inline constexpr InvoiceLayoutRules StandardInvoiceRules{};

/// An invoice number taken, with the print origin of the form in centimetres.
struct InvoiceNumber {
    int numero = 0;
    double x = 0;
    double y = 0;
};

/// Takes the next invoice number of transaction `code` from the agency's
/// counter table, raising the counter in the same atomic statement (the
/// number stays used whatever happens later). No counter row: number 0 and
/// origin (0, 0), nothing written.
InvoiceNumber TakeInvoiceNumber(const QString &code);

/// The document id of invoice `numero`: the trimmed code, "-", the number.
QString InvoiceId(const SalesInvoice &inv, int numero);

/// True when invoice (`transaccion`, `numero`) is already among the agency's
/// movement headers.
bool InvoiceExists(const db::Database &db, const QString &transaccion, int numero);

/// Writes the header row of invoice `numero`.
void PostInvoiceHeader(const db::Database &db, const SalesInvoice &inv, int numero,
                       const InvoiceLayoutRules &rules = StandardInvoiceRules);
/// Copies the order's lines as the invoice's lines: each keeps its own date,
/// the client is the window's.
void CopyOrderLinesToInvoice(const db::Database &db, const SalesInvoice &inv, int numero);

/// Header and lines in one transaction: both are written or neither.
void PostInvoice(const db::Database &db, const SalesInvoice &inv, int numero,
                 const InvoiceLayoutRules &rules = StandardInvoiceRules);

}  // namespace tv::invoicing
