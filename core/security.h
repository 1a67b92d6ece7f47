#pragma once
// Built-in logins and privileged user codes, kept as settings in DATA.INI
// ([SEGURIDAD]) whose defaults are the system's traditional values. Secrets are
// kept there only as hashes.
#include <QString>
#include <QStringList>

namespace tv::core {

/// The maker login's user code (default "zumbek"), compared in lower case.
QString MakerLoginCode();
/// The maker login's display name.
QString MakerLoginName();
/// True when `typed` is the maker login's password (compared as every password is).
bool CheckMakerPassword(const QString &typed);

/// True when `typed` is the supervisor key that authorises an order line's
/// discount above 10 percent ([SEGURIDAD] CLAVE_DESCUENTOS, a hash; default
/// the traditional key). The typed text is compared in capitals but otherwise
/// exactly: a blank before or after it makes it another key.
bool CheckDiscountKey(const QString &typed);

/// User codes that get every menu entry (default "zumbek" and "rezozer");
/// the comparison is exact, as the login keeps the code.
QStringList PrivilegedUserCodes();
bool IsPrivilegedUser(const QString &sessionUserCode);

}  // namespace tv::core
