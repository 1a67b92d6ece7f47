#pragma once
// The login window.
namespace tv::core {
/// Shows frmLogin.
void ShowLoginWindow();
} // namespace tv::core
