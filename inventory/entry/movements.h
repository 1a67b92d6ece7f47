#pragma once
// An agency's inventory documents without windows: the movement header (one
// row per document, found by transaction and number) and its lines (one row
// per article line, read in the order they were entered), the document id and
// period key they carry, and the line sums a header stores.
//
// Table names come from the work context (AgencyMovHeaderTable,
// AgencyMovLineTable) and are checked before use.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tv::inventory {

/// Direction of a document: goods out (credit) and goods in (charge).
inline constexpr const char *GoodsOut = "A";
inline constexpr const char *GoodsIn = "C";

/// One movement header row, as the document windows read and write it.
struct MovementHeader {
    QString transaccion;
    qlonglong numero = 0;
    QDate fecha;
    QString cliente;  ///< partner code, "**" for an occasional client
    Money descuento;
    QString mescon;  ///< period key, see PeriodKey()
    QString tipotran;
    Money valor;
    Money iva;
    Money total;
    Money costo;
    int dias = 0;
    QDate fvencimiento;
    QString vendedor;
    int contcred = 1;  ///< 1 cash, 2 credit
    QString pedido;
    Money saldo;
    Money abono;
    QString tcliente;
    QString ttel;
    QString tdir;
    QString tnit;
    int pago = 1;  ///< 1 cash, 2 cheque, 3 card (null reads 1)
    QString emisor;
    QString autorizacion;
    QString numpago;
    QString movid;
    int envio = 0;  ///< 1 once invoiced (null reads 0)
    QString orden;  ///< price scale, empty when null
};

/// One movement line row.
struct MovementLine {
    QString movid;
    QString transaccion;
    qlonglong numero = 0;
    QDateTime fecha;
    QString cliente;
    QString codigo;
    QString articulo;
    Money cantidad;
    Money precio;
    Money descuento;
    Money valor;
    Money iva;
    Money total;
    Money pordesc;
    QString mescon;
    QString tipotran;
    Money costo;
};

/// The line columns in the table's order (the lines grids show 5 to 10).
const QStringList &MovementLineColumns();
/// The value of `line` at column position `column` of MovementLineColumns().
QVariant MovementLineValue(const MovementLine &line, int column);

/// The sums a header stores: VALOR, DESCUENTO and COSTO of the lines.
struct LineSums {
    Money valor;
    Money descuento;
    Money costo;
};

/// Document id: the trimmed transaction code, "-" and the number's integer
/// value ("002-15" for a number typed "0015").
QString DocumentId(const QString &transaccion, qlonglong numero);
/// Period key of a date: the month without a leading zero, then the
/// four-digit year ("32026" for March 2026, "112026" for November).
QString PeriodKey(const QDate &date);

/// True when the header carries the void marks (client "**", name "ANULADO").
bool IsVoidHeader(const MovementHeader &h);

/// The header of document (`transaccion`, `numero`), or nothing.
std::optional<MovementHeader> FindMovementHeader(const db::Database &db, const QString &transaccion, qlonglong numero);
/// The document's lines in the order they were entered.
QList<MovementLine> DocumentLines(const db::Database &db, const QString &transaccion, qlonglong numero);
/// Sums of the document's lines (0 when it has none).
LineSums SumDocumentLines(const db::Database &db, const QString &transaccion, qlonglong numero);

}  // namespace tv::inventory
