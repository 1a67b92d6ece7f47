#pragma once
// The invoice printing and posting of express orders, handed to the order
// windows at start-up.
namespace tv::orders {
class frmPE2;
class frmPE;
struct OrderDocuments;
}  // namespace tv::orders

namespace tv::invoicing {

/// Registers PrintOrderDocuments with frmPE2 and frmPE. Called at start-up
/// and by tests.
void RegisterOrderDocuments();

/// The print-and-post run ending a registered client's order save, inside
/// the save's transaction: printer settings, series check, the branch's
/// ticket and invoice. A refusal is handed back to the window, not shown.
orders::OrderDocuments PrintOrderDocuments(orders::frmPE2 &w);
/// The same for a counter order (series "PA").
orders::OrderDocuments PrintOrderDocuments(orders::frmPE &w);

}  // namespace tv::invoicing
