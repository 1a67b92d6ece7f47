#pragma once
// The invoice an express order turns into, without windows: its number from
// the agency's counter table (with the form's print origin), the header row
// in the agency's movement headers, the order's lines copied as its lines, the
// stock a counter sale takes out and the receivable charge some layouts open.
// What the invoice layouts do differently is one value, InvoiceLayoutRules.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QList>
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
    QString cliente;       ///< tCliente ("**" for a counter sale)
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
    int pago = 1;          ///< PAGO: the credit flag; a counter sale: 1 cash, 2 cheque
    QDate vencimiento;     ///< OrderDueDate
};

/// What an invoice layout writes differently (the standard layout's values
/// by default).
struct InvoiceLayoutRules {
    /// CONTCRED written; nothing: the order's credit flag.
    std::optional<int> contCred = 2;
    /// SALDO is the total for cash orders too (else only for credit orders).
    bool balanceAlways = false;
    /// A counter sale: the header without ENTREGA, SALDO, FVENCIMIENTO and
    /// DIAS, and the stock of each printed line taken out.
    bool counterSale = false;
    /// Receivable type of the charge the invoice opens; none: no charge.
    const char *chargeType = nullptr;
    /// The charge for cash orders too (else only for credit orders).
    bool chargeAlways = false;
};

/// The standard layout's rules: CONTCRED 2 whatever the payment, a balance
/// only on credit, no charge.
inline constexpr InvoiceLayoutRules StandardInvoiceRules{};

/// The receivable type of the charge invoice `inv` opens under `rules`;
/// empty when it opens none.
QString ChargeTypeOf(const InvoiceLayoutRules &rules, const SalesInvoice &inv);

/// The SALDO an invoice is written with: the order total for a credit order
/// (and, where the layout says so, for every order), else 0.
Money InvoiceBalance(const SalesInvoice &inv, const InvoiceLayoutRules &rules);

/// An invoice number taken, with the print origin of the form in centimetres.
struct InvoiceNumber {
    int numero = 0;
    double x = 0;
    double y = 0;
};

/// Takes the next invoice number of transaction `code` from the agency's
/// counter table, raising the counter in the same atomic statement, and
/// passes over the numbers in use: those of transaction `postedAs` in the
/// agency (inventory::DocumentNumberInUse: a goods document typed ahead of
/// the counter that shares it, stored or held by a workstation entering it)
/// and, with `chargeType`, those whose charge of that type is already among
/// the receivables. The number is used once the caller's transaction
/// commits. No counter row: number 0 and origin (0, 0), nothing written.
InvoiceNumber TakeInvoiceNumber(const db::Database &db, const QString &code, const QString &postedAs,
                                const QString &chargeType = {});

/// The dates invoice `inv` stores under `rules` (its date, and its due date
/// where the layout writes one) are whole dates: DbError "LA FECHA NO ES
/// VALIDA" otherwise, before anything is written.
void CheckInvoiceDates(const SalesInvoice &inv, const InvoiceLayoutRules &rules);

/// The document id of invoice `numero`: the trimmed code, "-", the number.
QString InvoiceId(const SalesInvoice &inv, int numero);

/// True when invoice (`transaccion`, `numero`) is already among the agency's
/// movement headers.
bool InvoiceExists(const db::Database &db, const QString &transaccion, int numero);

/// Writes the header row of invoice `numero`.
void PostInvoiceHeader(const db::Database &db, const SalesInvoice &inv, int numero,
                       const InvoiceLayoutRules &rules = StandardInvoiceRules);
/// The SQL of an order line's value at cost, the line read as `line` and
/// its article's unit cost as `articleCost`: the line's COSTO where it holds
/// one (neither empty nor 0), else its quantity times the article's cost of
/// the moment, else what the line holds.
QString OrderLineCostSql(const QString &line, const QString &articleCost);
/// The number of lines order (`serie`, `numero`) holds.
int OrderLineCount(const db::Database &db, const QString &serie, const QString &numero);
/// Copies the order's lines as the invoice's lines: each keeps its own date,
/// the client is the invoice's, and its COSTO is the order line's value at
/// cost, or, where the order line holds none (empty or 0), its quantity times
/// the article's PRECOSTO at this moment. Returns the number of lines copied.
int CopyOrderLinesToInvoice(const db::Database &db, const SalesInvoice &inv, int numero);

/// What a counter sale takes out of the agency's stock for one printed line.
struct StockOut {
    QString codigo;
    Money cantidad;
    Money costo;  ///< the line's value at cost
};
/// Lowers the agency's stock by each line, relative to the stored figures
/// (SALIDAS and SALIDASQ up, SALDO and SALDOQ down); an article without a
/// stock row is left alone, and stock may go below zero.
void LowerStock(const db::Database &db, const QList<StockOut> &lines);

/// Opens the charge of receivable type `type` for invoice (`transaccion`,
/// `numero`), copied by the database from the invoice's header row: same
/// number, client, dates, amounts and balance, the seller as its user. The
/// type's own counter is not touched. No header row: nothing is written.
void PostAutomaticReceivable(const db::Database &db, const QString &type, const QString &transaccion, int numero);

/// The invoice posted in one transaction, all of it or nothing: header,
/// lines, the stock of a counter sale (`stock`) and the layout's charge.
/// `lineCount` is the number of lines the order held when the invoice was
/// read; a posting that copies none, or another number, throws db::DbError
/// and stores nothing. So does an invoice dated before the agency's open
/// month as its row holds it (core::HoldOpenMonth), or with a date or due
/// date that is not a whole date (CheckInvoiceDates).
void PostInvoice(const db::Database &db, const SalesInvoice &inv, int numero, int lineCount,
                 const InvoiceLayoutRules &rules = StandardInvoiceRules, const QList<StockOut> &stock = {});

}  // namespace tv::invoicing
