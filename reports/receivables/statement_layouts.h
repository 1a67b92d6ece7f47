#pragma once
// The layouts of the client statement reports over the data-environment
// command EDOCTA_ENC (clients, each with its lines): the overdue portfolio
// (drCXC_Morosos), the account statements (drCXC_EstadoCuentaDet) and the
// credits pending application (drCXC_PorAplicar); and the receivable movement
// summary over EDOCTARES_ENC (drCXC_ResumenMovimiento).
#include "reports/receivables/frame.h"

namespace tv::receivables_reports {

reports::Layout OverdueLayout();
reports::Layout StatementLayout();
reports::Layout PendingCreditsLayout();
reports::Layout MovementSummaryLayout();

class drCXC_Morosos : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_Morosos(QWidget *opener) : ReceivableReport(OverdueLayout(), opener) {}
};

class drCXC_EstadoCuentaDet : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_EstadoCuentaDet(QWidget *opener) : ReceivableReport(StatementLayout(), opener) {}
};

class drCXC_PorAplicar : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_PorAplicar(QWidget *opener) : ReceivableReport(PendingCreditsLayout(), opener) {}
};

class drCXC_ResumenMovimiento : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_ResumenMovimiento(QWidget *opener) : ReceivableReport(MovementSummaryLayout(), opener) {}
};

}  // namespace tv::receivables_reports
