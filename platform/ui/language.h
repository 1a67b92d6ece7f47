#pragma once
// Qt's own dialogs and tool tips (print, page set-up, file save, the preview's
// tools, the buttons of message boxes) in Spanish.

namespace tv::ui {

/// Loads Qt's Spanish translation (Debian's qt6-translations-l10n) into the
/// application; false when it is not installed (Qt then speaks English).
bool InstallQtSpanish();

}  // namespace tv::ui
