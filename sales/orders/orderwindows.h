#pragma once
// The express order windows the main menu and the series choice open.
namespace tv::orders {

/// Makes the series choice, the two order windows, the article and client
/// query, the line dialog and the supervisor key dialog known to the core's
/// window registry.
void RegisterOrderWindows();

}  // namespace tv::orders
