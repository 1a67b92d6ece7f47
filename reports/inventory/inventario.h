#pragma once
// The inventory valuation: the agency's live stock per article (entries,
// exits, balance and the balance at the article's current cost) or the value
// at cost of the positive balances per department, and their layouts drInv
// and drInvRes.
#include "platform/db/database.h"
#include "platform/reports/rowset.h"
#include "reports/receivables/frame.h"

namespace tv::inventory_reports {

enum class ValuationForm {
    PresentArticles,  ///< the articles the balance view has a row for, any balance
    AllArticles,      ///< every article of ARTICULOS, zeros where the view has no row
    ByDepartment,     ///< per existing department, the positive balances at cost
};

/// The statement of a valuation over the live balance view `balanceView`.
/// Per article: CODIGO, DESCRIPCION, ENTRADAS, SALIDAS, SALDO and
/// COSTO_MONETARIO (SALDO x PRECOSTO), by code. Per department: DEPARTAMENTO,
/// NOMBRE and SALDOQ (the sum of PRECOSTO x SALDO over its articles whose
/// balance is above 0), by department. Nulls read as 0.
reports::SqlText ValuationStatement(ValuationForm form, const QString &balanceView);
/// Its rows.
reports::RowSet ValuationRows(const db::Database &db, ValuationForm form, const QString &balanceView);

reports::Layout InvLayout();
reports::Layout InvResLayout();

/// "Reporte de Inventarios", per article. Its window stays enabled.
class drInv : public receivables_reports::ReceivableReport {
    Q_OBJECT
public:
    drInv();
};

/// "Reporte de Inventario resumido", per department.
class drInvRes : public receivables_reports::ReceivableReport {
    Q_OBJECT
public:
    drInvRes();
};

}  // namespace tv::inventory_reports
