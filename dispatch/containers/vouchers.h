#pragma once
// Container vouchers (VALES_ENC, VALES_DET) and return notes (VALES_DEV).
// The quantity still out on a voucher line is CANTIDAD - DEVUELTOS; a return
// raises the DEVUELTOS of the one line it was taken from. A voucher and a
// return note are each written in one transaction, numbered highest + 1 under
// the numbering lock.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tv::containers {

/// A line as the issue window holds it.
struct VoucherLine {
    QString codigo;
    Money cantidad, precio, total;
};

/// Writes a voucher for `cliente`: dates now, now and now + 30 days at the
/// same time, state "I". Returns its number.
int SaveContainerVoucher(const db::Database &db, const QString &cliente, const QList<VoucherLine> &lines,
                         const QString &user);

/// The invoice transaction types ("CODIGO - NOMBRE"), in code order.
QStringList InvoiceTransactionItems(const db::Database &db);
/// The name of client `code`; none when it is not a client.
std::optional<QString> ClientName(const db::Database &db, const QString &code);

struct InvoiceClient {
    QString cliente, nombre;
};
/// The client of invoice (`transaccion`, `numero`) in the agency's movement
/// header table `headerTable`; none when there is no such invoice.
std::optional<InvoiceClient> FindInvoiceClient(const db::Database &db, const QString &headerTable,
                                               const QString &transaccion, qlonglong numero);

struct Container {
    QString descripcion;
    Money precio;  ///< PREVENDOL × the cash rate
};
std::optional<Container> FindContainer(const db::Database &db, const QString &code, Money cashRate);

// ---- The voucher as printed

struct VoucherHeader {
    QDateTime entrega, devolucion;
    QString cliente, nombreCliente, direccion, vendedor, nombreVendedor;
};
struct VoucherPrintLine {
    QString codigo, descripcion;
    Money precio, cantidad, total;
};
/// The header of voucher `numero` with its client and seller; none when the
/// voucher, its client or the client's seller is missing.
std::optional<VoucherHeader> ReadVoucherHeader(const db::Database &db, int numero);
/// The voucher's lines whose container is an article, in line order.
QList<VoucherPrintLine> ReadVoucherLines(const db::Database &db, int numero);

// ---- Returns

/// A voucher line with containers still out.
struct PendingLine {
    qlonglong id = 0;  ///< VALES_DET.ID
    int vale = 0;
    QDateTime devolucion;
    QString factura;  ///< "TRANSACCION-FACTURA"; empty without invoice
    QString codigo, descripcion;
    Money pendiente;
};
/// The pending lines of the client's vouchers, by voucher number and line.
QList<PendingLine> PendingContainerLines(const db::Database &db, const QString &cliente);

/// A part of a pending line returned on a note.
struct ReturnedLine {
    qlonglong id = 0;
    int vale = 0;
    QString factura, codigo, descripcion;
    Money cantidad;
};
struct SavedReturn {
    int numero = 0;
    QDateTime fecha;
};
/// Thrown when a line has less still out than is being returned.
struct ReturnExceedsPending {};
/// Records the note: one VALES_DEV row per returned line and the line's
/// DEVUELTOS raised by its quantity. A line with less pending than returned
/// throws ReturnExceedsPending and nothing is written.
SavedReturn SaveContainerReturn(const db::Database &db, const QString &cliente, const QList<ReturnedLine> &lines);

/// The company line printed on the voucher and on the return note
/// ([ENVASES] VALE and NOTA of DATA.INI).
QString VoucherCompanyLine();
QString ReturnNoteCompanyLine();

}  // namespace tv::containers
