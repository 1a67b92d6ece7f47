#pragma once
// The goods-in document without windows: the supplier as the header shows
// it, the tax of a goods-in document and the save of its header.
#include "inventory/entry/abo.h"
#include "inventory/entry/movements.h"
#include "platform/db/database.h"

#include <QString>
#include <optional>

namespace tv::inventory {

/// The supplier `code` ("**" looked up like any code), or nothing.
std::optional<DocumentParty> FindDocumentSupplier(const db::Database &db, const QString &code);

/// The tax a goods-in document stores: S - S / `taxFactor`, S being the
/// lines' VALOR plus their DESCUENTO (the amount before discounts).
Money GoodsInTax(const LineSums &sums, Money taxFactor);

/// The goods-in header the window saves.
struct GoodsInHeader {
    QString transaccion;
    qlonglong numero = 0;
    QString cliente;  ///< supplier code
    QString mescon;   ///< period key of the date box
    QDate fecha;      ///< the date box (a date before the open month is refused)
    LineSums sums;
    Money iva;
};

/// Saves a goods-in header in one transaction and returns the number it is
/// stored under. A new document comes by its number as `numbering` says
/// (TakeDocumentNumber: a number taken now has its amounts summed from its
/// own lines); a typed number raises the type's counter (every type). It is
/// inserted with FECHA the server's date and time; a number that already has
/// a header, also one another workstation stores at the same moment, is
/// refused with DocumentExistsMessage and nothing is written. An existing
/// document gets only its supplier and amounts rewritten: FECHA and MESCON
/// stay. Both are refused, with nothing written, when `fecha` lies before the
/// agency's open month as its row holds it (core::HoldOpenMonth).
qlonglong SaveGoodsInHeader(const db::Database &db, GoodsInHeader h, bool isNew,
                            Numbering numbering = Numbering::Typed);
/// SaveGoodsInHeader of the number a window holds: written only while its
/// hold stands (NumberForWrite, else DocumentTaken with nothing written);
/// `number` then says how the document came by the number it returns.
qlonglong SaveGoodsInHeader(const db::Database &db, GoodsInHeader h, bool isNew, OpenDocumentNumber &number);

}  // namespace tv::inventory
