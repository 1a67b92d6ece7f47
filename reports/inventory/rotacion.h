#pragma once
// The inventory rotation of one closed month: the rows of the closing
// archive Cierre01 with entries or exits in that month, beside the article's
// description and current sale price, and the layout drRotacion.
#include "platform/db/database.h"
#include "platform/reports/rowset.h"
#include "reports/receivables/frame.h"

namespace tv::inventory_reports {

/// The archive read by the rotation: agency 01's, whatever agency is chosen.
inline const QString kRotationArchive = QStringLiteral("Cierre01");

/// The rows of kRotationArchive whose MESCON is `mesCon` (compared as given)
/// and whose ENTRADAS or SALIDAS are above 0, by article code: CODIGO,
/// ENTRADAS, SALIDAS, PREVENTA and DESCRIPCION (both null when ARTICULOS no
/// longer has the article). No rows when the archive table does not exist.
reports::RowSet RotationRows(const db::Database &db, const QString &mesCon);

reports::Layout RotacionLayout();

/// "Rotacion de Inventario": made, it disables its window; its close enables
/// it again.
class drRotacion : public receivables_reports::ReceivableReport {
    Q_OBJECT
public:
    explicit drRotacion(QWidget *opener);
};

}  // namespace tv::inventory_reports
