#pragma once
// Movements by type: the sales documents of one transaction type in a date
// range, split into cash (CONTCRED 1) and credit (CONTCRED 2) amounts, gross
// (VALOR), tax (IVA) and net (TOTAL). The routines kavRepMovTipo and
// STO_CXCDIA give the rows; the banded layouts arMovTip (one row per
// document), arMovTip2 (one row per day) and arMovTip3 (general sales, per day
// and invoice type) print them, each with the "Excel" export.
#include "core/bandedframe.h"
#include "platform/db/database.h"
#include "platform/reports/report.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QPointer>

namespace tv::inventory_reports {

/// The agency codes kavRepMovTipo takes besides an agency number.
inline constexpr const char16_t *kGeneralSales = u"SV";
inline constexpr const char16_t *kExemptOnly = u"EX";

/// The rows of the movements report, from the movement headers of an agency
/// dated in [from, to] (whole days; a reversed range gives no row):
///  - `agency` an agency number: one row per document of `type` in that
///    agency, by date and number;
///  - "EX": the same over `chosenAgency`, only documents whose IVA is 0;
///  - "SV": over `chosenAgency`, one row per day and goods-out invoice type
///    (TIPO 1, TIPO_A 'F'; `type` plays no part) with DESCRIPCION the type's
///    name and INICIAL/FINAL its first and last number of the day, by day then
///    type code.
/// Columns: NUMERO, FECHA, PEDIDO, CLIENTE (the billed name, else the code),
/// DESCRIPCION, INICIAL, FINAL, VBCO, ICO, VNCO, VBCR, ICR, VNCR, VBRUTA,
/// IMPUESTO, VNETA and REPORTDATE (the clock's now). `type` is compared
/// without trailing blanks. Throws DbError (also for an unknown agency).
reports::RowSet kavRepMovTipo(const db::Database &db, const QDate &from, const QDate &to, const QString &agency,
                              const QString &type, const QString &chosenAgency);

/// One row per day on which agency `agency` has documents of `type` in
/// [from, to]: FECHA, INICIAL, FINAL (first and last number of the day), VBCO,
/// ICO, VNCO, VBCR, ICR, VNCR, VBRUTA, IMPUESTO, VNETA, REPORTDATE; by day.
reports::RowSet STO_CXCDIA(const db::Database &db, const QDate &from, const QDate &to, const QString &type,
                           const QString &agency);

/// The statement of kavRepMovTipo's document rows over header table
/// `headers` (a checked name), placeholders :t, :d1 (first instant) and :d2
/// (the instant after the last day); `exemptOnly` keeps the rows with IVA 0.
QString MovTipoDocumentsSql(const QString &headers, bool exemptOnly);

/// Which layout a print uses and what it sends.
enum class MovTipoLayout { Documents, Days, General };
struct MovTipoRun {
    MovTipoLayout layout = MovTipoLayout::Documents;
    QString procedure;  ///< "kavRepMovTipo" or "STO_CXCDIA"
    QString agency;     ///< the agency code sent: a number, "EX" or "SV"
    QString type;       ///< the transaction code sent
    QString title;      ///< the report's title
};

/// The print of the window: `item` is the chosen entry of the type list,
/// `detailed` the option "Detallado", `exempt` the box "Mostrar solo
/// Excentos". The code sent is the entry's first three characters; an entry
/// that begins with "SV" prints the general sales whatever the options say,
/// and the exempt box counts for "Detallado" only.
MovTipoRun PlanMovTipo(const QString &item, bool detailed, bool exempt, const QString &agencyNumber);
/// The rows of `run` for the dates, over `chosenAgency`'s headers where the
/// code sent is not an agency number.
reports::RowSet RunMovTipo(const db::Database &db, const MovTipoRun &run, const QDate &from, const QDate &to,
                           const QString &chosenAgency);
/// The same rows as report data: one per document read as the layout walks
/// them, the per-day rows held.
std::shared_ptr<const reports::DataSet> StreamMovTipo(const db::Database &db, const MovTipoRun &run,
                                                      const QDate &from, const QDate &to,
                                                      const QString &chosenAgency);

/// "Detallado": one row per document, totals and the cash/credit summary.
class arMovTip : public core::BandedFrame {
    Q_OBJECT
public:
    explicit arMovTip(QWidget *window);
};

/// "Resumido": one row per day with its first and last number.
class arMovTip2 : public core::BandedFrame {
    Q_OBJECT
public:
    explicit arMovTip2(QWidget *window);
};

/// General sales: grouped by day, one row per invoice type.
class arMovTip3 : public core::BandedFrame {
    Q_OBJECT
public:
    explicit arMovTip3(QWidget *window);
};

/// The older data-bound layouts of the same report, which no window shows:
/// each disables `window` while it lives and enables it again when its
/// preview closes.
reports::Layout MovTipLayout();
reports::Layout TipMovLayout();

/// What both older layouts do: hold `window` disabled while they live.
class MovTipDataReport : public reports::DataReport {
    Q_OBJECT
public:
    MovTipDataReport(reports::Layout layout, QWidget *window);

protected:
    void Terminate() override;

private:
    QPointer<QWidget> window_;
};

class drMovTip : public MovTipDataReport {
    Q_OBJECT
public:
    explicit drMovTip(QWidget *window) : MovTipDataReport(MovTipLayout(), window) {}
};

class drTipMov : public MovTipDataReport {
    Q_OBJECT
public:
    explicit drTipMov(QWidget *window) : MovTipDataReport(TipMovLayout(), window) {}
};

/// Makes the five movement-by-type layouts known to the layout registry.
void RegisterMovTipoLayouts();

}  // namespace tv::inventory_reports
