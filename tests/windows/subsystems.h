/*
 * Fills the window registry for the whole program with one call, so that a test can go from one
 * subsystem's window to another's as a user does. The work is left to each subsystem's own
 * registration function, called in turn. The entries outlast the call, so a fixture that uses it
 * also calls core::ForgetRegistrations() when it ends.
 */
#pragma once
// The windows and layouts of every subsystem, registered as the program
// registers them.
#include "catalogs/articles/conart_register.h"
#include "catalogs/partners/clientes_window.h"
#include "catalogs/partners/maestros.h"
#include "closing/count/register.h"
#include "closing/maintenance/actuclie_window.h"
#include "closing/period/register.h"
#include "core/windowregistry.h"
#include "dispatch/containers/register.h"
#include "dispatch/containers/reports_register.h"
#include "dispatch/routes/routes_window.h"
#include "inventory/entry/register.h"
#include "inventory/printing/register.h"
#include "purchasing/purchases/register.h"
#include "purchasing/reports/register.h"
#include "purchasing/transfers/register.h"
#include "receivables/cheques/register.h"
#include "receivables/deposits/register.h"
#include "receivables/documents/register.h"
#include "reports/inventory/register.h"
#include "reports/inventory/sales_register.h"
#include "reports/receivables/register.h"
#include "sales/invoicing/register.h"
#include "sales/orders/orderwindows.h"
#include "search/frmbusquedas.h"

namespace tv::test {

// A window is found by its registered name, so a subsystem left out of this list has none for a
// test to open; a new one needs both its header above and its call here. One namespace can have
// several calls, as closing does with three, and each is needed.
inline void RegisterEverySubsystem()
{
    core::RegisterCoreWindows();
    search::RegisterSearchWindows();
    partners::RegisterClientWindows();
    partners::RegisterMasterWindows();
    articles::RegisterArticleWindows();
    inventory::RegisterInventoryWindows();
    inventory::RegisterGoodsOutLayouts();
    orders::RegisterOrderWindows();
    invoicing::RegisterOrderDocuments();
    receivables::RegisterReceivableWindows();
    purchasing::RegisterPurchasingWindows();
    purchasing::RegisterPurchaseReportWindows();
    deposits::RegisterDepositWindows();
    cheques::RegisterChequeWindows();
    transfers::RegisterTransferWindows();
    routes::RegisterDispatchWindows();
    containers::RegisterContainerWindows();
    containers::RegisterContainerReportWindows();
    closing::RegisterClosingWindows();
    closing::RegisterCountWindows();
    closing::RegisterMaintenanceWindows();
    receivables_reports::RegisterReceivableReportWindows();
    inventory_reports::RegisterInventoryReportWindows();
    inventory_reports::RegisterSalesReportWindows();
}

}  // namespace tv::test
