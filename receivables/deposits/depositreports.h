#pragma once
// The deposit report layouts, fed by kavGetDepositos:
//  - drCXC_DepositosRes: the slips grouped by bank and account, with the
//    slips' totals per account, per bank and over the report;
//  - drCXC_DepositosDet: the same groups, each slip with the documents it
//    carries; its totals add the documents;
//  - drCXC_DepositosCor: the slips of every currency, one line each;
//  - arCXC_PendienteDeposito: the payments pending deposit grouped by type,
//    on bands of alternating colour.
// The three slip layouts enable the window that ran them again at their end.
#include "platform/reports/report.h"

#include <QPointer>

namespace tv::deposits {

/// A deposit slip layout; its end enables `opener` again.
class DepositSlipReport : public reports::BandedReport {
    Q_OBJECT
public:
    DepositSlipReport(reports::Layout layout, QWidget *opener);

protected:
    void ReportStart() override;
    void ReportEnd() override;

private:
    QPointer<QWidget> opener_;
};

class drCXC_DepositosRes : public DepositSlipReport {
    Q_OBJECT
public:
    explicit drCXC_DepositosRes(QWidget *opener);
};

class drCXC_DepositosDet : public DepositSlipReport {
    Q_OBJECT
public:
    explicit drCXC_DepositosDet(QWidget *opener);
};

class drCXC_DepositosCor : public DepositSlipReport {
    Q_OBJECT
public:
    explicit drCXC_DepositosCor(QWidget *opener);
};

class arCXC_PendienteDeposito : public reports::BandedReport {
    Q_OBJECT
public:
    arCXC_PendienteDeposito();

protected:
    void ReportStart() override;
    void DetailFormat() override;
};

/// Makes the deposit slip reports' layouts known (reports::RegisterLayout).
void RegisterDepositReportLayouts();

}  // namespace tv::deposits
