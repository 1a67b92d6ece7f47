#pragma once
// Qt's own dialogs and tool tips (print, page set-up, file save, the preview's
// tools, the buttons of message boxes) in Spanish, and dates and numbers in
// Spanish whatever the machine's locale.
#include <QString>

namespace tv::ui {

/// Loads Qt's Spanish translation (Debian's qt6-translations-l10n) into the
/// application, the file dialog's type column ("Carpeta") included; false when
/// it is not installed (Qt then speaks English).
bool InstallQtSpanish();

/// Before the application object exists: the workstation's date and time
/// forms as Qt reads them from the environment (QLocale::system(), which the
/// file dialogs use for the dates of the files) become Spanish when the
/// machine's are not. Qt reads them once, when the application starts.
void PrepareSpanishSystemLocale();

/// Makes Spanish the program's default locale (every QLocale() date and
/// number), for the country named by its ISO code ("GT", "MX", "SV"; the
/// setting [GENERAL] PAIS of DATA.INI). An empty or unknown code gives
/// Guatemala.
void InstallSpanishLocale(const QString &country = {});

}  // namespace tv::ui
