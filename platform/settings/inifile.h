#pragma once
// Profile files ("[SECTION]" headings and "KEY=value" lines): DATA.INI and the
// printer settings file. Section and key names match without regard to letter
// case; a value is at most 254 characters; a missing file, section or key
// gives the caller's default. Files are read and written as Latin-1 text,
// which keeps the 8-bit form the workstations always used.
#include <QString>

namespace tv {

/// The value of `key` in `section` of `file`, cut to 254 characters, or
/// `defaultValue` (cut the same way) when the file, section or key is absent.
QString ReadIni(const QString &file, const QString &section, const QString &key, const QString &defaultValue);

/// Sets `key` in `section` of `file` to `value`, creating file, section and key
/// as needed. Carriage returns and line feeds in `value` are replaced by blanks
/// in the caller's text itself. A failed write is not reported: the key keeps
/// its old value. Writing the empty text keeps the key with an empty value.
void WriteIni(const QString &file, const QString &section, const QString &key, QString &value);
/// Same, for a value the caller does not keep.
inline void WriteIniValue(const QString &file, const QString &section, const QString &key, QString value)
{
    WriteIni(file, section, key, value);
}

/// The program's folder: `TRALVIO_HOME` when set, else the executable's folder.
QString ProgramFolder();
/// DATA.INI in the program's folder.
QString DataIniPath();
/// The printer settings file: `[SISTEMA] IMPRESORAS` in DATA.INI, default
/// "KORV.INI" beside DATA.INI. A relative path is taken from the program's folder.
QString PrinterIniPath();

}  // namespace tv
