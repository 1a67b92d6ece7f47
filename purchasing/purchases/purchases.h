#pragma once
// Supplier purchases without windows: the purchase record (COMPRAS_ENC and
// COMPRAS_DET, states "P" pending, "C" costed and posted, "A" annulled), its
// entry and numbering, the two print procedures, the costing of its lines
// against the company's stock, the posting into a warehouse and the annulment.
//
// Amounts whose names end in L are in the cost currency, the others in the
// purchase's currency; TASA is cost-currency units per purchase-currency unit.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tv::purchasing {

inline constexpr const char *Pending = "P";
inline constexpr const char *Costed = "C";
inline constexpr const char *Annulled = "A";

/// A purchase header as the entry window saves it.
struct PurchaseHeader {
    QString proveedor;
    QString factura;
    QDate fechaFactura;
    QString orden;
    QDate fechaOrden;
    QString moneda;
    Money tasa;
    QString impuesto;  ///< "I" prices include tax, "N" they do not
    QString tipo;      ///< "L" local supplier, "E" foreign
    Money totalm;
    Money totall;
};

/// One line as the entry window's list shows it (figures read back from its texts).
struct PurchaseLine {
    QString codigo;
    Money cantidad;
    Money precio;
    Money total;
    Money totall;
};

/// A currency of MONEDAS.
struct CurrencyEntry {
    QString codigo;
    QString moneda;
};
/// Every currency ordered by code.
QList<CurrencyEntry> PurchaseCurrencies(const db::Database &db);
/// The list text of a currency: the code padded to 5, "-", the name.
QString CurrencyEntryText(const CurrencyEntry &c);
/// The code an entry text carries: its first five characters, trimmed.
QString CurrencyCodeOf(const QString &entryText);

/// The warehouses a purchase may enter: one text per agency in number order,
/// its number (right-aligned in 2), " - ", its name.
QStringList WarehouseEntries(const db::Database &db);

/// Line total in the purchase currency: quantity × price, four decimals.
Money LineTotal(Money cantidad, Money precio);
/// Line total in the cost currency: the rate times the purchase-currency total.
Money LocalTotal(Money tasa, Money total);
/// An amount net of tax: divided by the tax factor when prices include tax.
Money NetOfTax(Money amount, const QString &impuesto, Money taxFactor);

/// Saves a new pending purchase in one transaction: the number is the highest
/// stored plus one, drawn under a lock, the date the server's clock; the header
/// and one line per entry, in order. Returns the number.
int SavePurchase(const db::Database &db, const PurchaseHeader &h, const QList<PurchaseLine> &lines, Money taxFactor,
                 const QString &user);

/// kavImprimeCompraEnc: the purchase's header with its supplier's name; one row
/// or none. Columns FECHA, PROVEEDOR, NOMBRE, TIPO ("LOCAL" or "EXTERIOR"),
/// FACTURA, FECHA_FACTURA, ORDEN, FECHA_ORDEN, MONEDA, TASA.
reports::RowSet kavImprimeCompraEnc(const db::Database &db, int numero);
/// kavImprimeCompraDet: the purchase's lines with each article's description,
/// one row per line in entry order. Columns CODIGO, DESCRIPCION, CANTIDAD,
/// PRECIO, TOTAL, TASA, TOTALL, TOTAL_NETO, TOTAL_NETOL.
reports::RowSet kavImprimeCompraDet(const db::Database &db, int numero);

/// A stored purchase header, as the costing window reads it.
struct PurchaseRecord {
    int numero = 0;
    QString estado;
    QString moneda;
    QString tipo;
    QString impuesto;
    QString proveedor;
    Money totall;
    QDateTime fechaCosteo;
    QString usuarioCosteo;
    QString refTransaccion;
    int refNumero = 0;
    QString bodega;
    QDateTime fechaAnula;
    QString usuarioAnula;
};
std::optional<PurchaseRecord> FindPurchase(const db::Database &db, int numero);

/// Why a purchase cannot be costed, posted or annulled: the lookup's message
/// for its state, with its title ("ERROR" or "COMPRAS"); empty when pending.
struct Refusal {
    QString text;
    QString title;
    bool isEmpty() const { return text.isEmpty(); }
};
/// The refusal for purchase `numero` as it stands (no row: "NUMERO DE ORDEN INVALIDO").
Refusal PurchaseRefusal(const std::optional<PurchaseRecord> &p);

/// One costed line: the figures the costing grid shows.
struct CostingLine {
    QString codigo;
    QString descripcion;
    Money cantidad;
    Money precio;
    Money netoUnit;  ///< TOTAL_NETO / quantity, purchase currency
    Money tasa;
    Money netoUnitL;  ///< TOTAL_NETOL / quantity, cost currency
    Money saldo;      ///< stock over every agency before this purchase
    Money precosdol;  ///< current second cost (purchase-currency side)
    Money precosto;   ///< current cost (cost-currency side)
    Money nuevo;      ///< new average cost, purchase-currency side
    Money nuevoL;     ///< new average cost, cost-currency side
};

/// Progress of the costing: lines done of lines, agencies done of agencies for the line.
using CostingProgress = std::function<void(int linesDone, int lines, int agenciesDone, int agencies)>;

/// The costing of a purchase's lines. A line of quantity 0 refuses the whole
/// load (`refusal`); a missing cost or balance counts 0.
struct CostingLoad {
    QList<CostingLine> lines;
    QString refusal;
};
CostingLoad CostPurchaseLines(const db::Database &db, int numero, const CostingProgress &progress = {});

/// What the authorisation posts for one grid row (figures as the grid shows them).
struct PostingRow {
    QString codigo;
    QString descripcion;
    Money cantidad;  ///< Q
    Money saldo;     ///< S
    Money costo0;    ///< P0, previous purchase-currency cost
    Money costo0L;   ///< L0, previous cost-currency cost
    Money costo1;    ///< P1, new purchase-currency cost
    Money costo1L;   ///< L1, new cost-currency cost
};

struct Authorisation {
    int numero = 0;
    QString bodega;    ///< the warehouse's agency number ("02")
    QString costType;  ///< "P" average, "U" last cost
    QList<PostingRow> rows;
    Money taxFactor;  ///< of the agency chosen at login
    QString user;
};

struct PostingResult {
    Refusal refusal;      ///< not empty: nothing was written
    QString transaccion;  ///< T
    int documento = 0;    ///< n
};

/// Posts a pending purchase as a goods-in document of the warehouse, in one
/// transaction: the purchase is first marked costed only while still pending
/// (otherwise nothing is written and the refusal says why); the document
/// number is the highest of T in the warehouse plus one, drawn under a lock,
/// and the warehouse's counter of T is set to the number after it; then the
/// header, per row the line, the purchase lines' costing columns, the cost
/// history and the article's costs; the purchase keeps the document's reference.
/// A warehouse whose open month (as its row holds it) begins after today
/// throws db::DbError core::MonthClosedMessage and nothing is written.
PostingResult AuthorisePurchase(const db::Database &db, const Authorisation &a);

/// Annuls a pending purchase; a purchase no longer pending is left as it is and
/// the refusal says why.
Refusal AnnulPurchase(const db::Database &db, int numero, const QString &user);

}  // namespace tv::purchasing
