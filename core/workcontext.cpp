/*
 * Holds the single WorkContext in a function-local static, so every caller of ctx() reads and
 * writes the same object.
 */
#include "core/workcontext.h"

namespace tv::core {

namespace {
WorkContext &instance()
{
    static WorkContext c;
    return c;
}
}  // namespace

WorkContext &ctx() { return instance(); }

// Assigns over the existing object, so references already taken from ctx() stay valid and see the
// fresh values.
void resetContext() { instance() = WorkContext{}; }

void WorkContext::clearAgency()
{
    // Supplies the declared default for AgencyNumber. The start-up, login and hand-over values are
    // left untouched.
    WorkContext fresh;
    AgencyNumber = fresh.AgencyNumber;
    AgencyName.clear();
    AgencyMovHeaderTable.clear();
    AgencyMovLineTable.clear();
    AgencyStockTable.clear();
    AgencyCorrelativeTable.clear();
    AgencyOrderHeaderTable.clear();
    AgencyOrderLineTable.clear();
    AgencyCountTablePrefix.clear();
    AgencyCloseArchiveTable.clear();
    AgencyReceiptHeaderTable.clear();
    AgencyReceiptLineTable.clear();
    AgencyMovQueryTable.clear();
    AgencyBalanceTable.clear();
    AgencyDatedBalanceTable.clear();
    AgencyAgingDetailTable.clear();
    AgencyAgingHeaderTable.clear();
    AgencyCashRate = AgencyCreditRate = AgencyExchangeRate = AgencyTaxFactor = Money();
    OpenPeriodKey.clear();
    OpenPeriodText.clear();
    OpenPeriodYear = OpenPeriodMonth = 0;
    OpenPeriodFirstDay = OpenPeriodLastDay = QDate();
    SiblingClientId = 0;
}

}  // namespace tv::core
