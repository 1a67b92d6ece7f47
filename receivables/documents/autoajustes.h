#pragma once
// kavAutoAjustes: adjustment notes in bulk for every document of one kind and
// currency whose balance lies in a range.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QList>
#include <QPair>
#include <QString>

namespace tv::receivables {

/// Option 'A': the operations offered to adjust documents of kind `tipo`
/// ('C' charges, 'A' credits) in currency `moneda`: the types entered by
/// users (CONDICION 'M') of the opposite kind in that currency, as
/// (CODIGO, DESCRIPCION) by code.
QList<QPair<QString, QString>> kavAutoAjustesOperaciones(const db::Database &db, const QString &moneda,
                                                         const QString &tipo);

/// Option 'B': CANTIDAD, how many documents of kind `tipo` in currency
/// `moneda` have a balance above 0 from `de` to `a`.
qlonglong kavAutoAjustesCantidad(const db::Database &db, Money de, Money a, const QString &tipo, const QString &moneda);

/// Option 'C': for each of those documents one note of type `tran` for its
/// balance, dated today and numbered by the type's rule (its counter, or the
/// highest number plus one), applied to it at once (CXC_DET; both balances
/// end at 0). One transaction: all notes or none; refused (DbError) before
/// anything is written when today lies in no open accounting period. Returns
/// how many were made.
qlonglong kavAutoAjustesGenerar(const db::Database &db, Money de, Money a, const QString &tipo, const QString &moneda,
                                const QString &usuario, const QString &tran);

}  // namespace tv::receivables
