#pragma once

namespace tv::receivablereports {

/// Registers the client balance report ("frmDetMov") and the client credit
/// history ("frmHistoria") with the core's window registry.
void RegisterReceivableHistoryWindows();

}  // namespace tv::receivablereports
