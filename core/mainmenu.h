#pragma once
// The main menu window, hub of the program.
namespace tv::core {
/// Shows frmMenu (creating it on first use).
void ShowMainMenu();
} // namespace tv::core
