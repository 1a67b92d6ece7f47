#pragma once
// The express order windows the main menu and the series choice open.
namespace tv::orders {

/// Makes the series choice, the two order windows, the article and client
/// query, the line dialog, the supervisor key dialog, the invoice voiding, the
/// order reprint request, the credit authorisation with its order view and
/// pending list, and the credit pre-authorisation known to the core's window
/// registry.
void RegisterOrderWindows();

}  // namespace tv::orders
