/*
 * Reads the built-in logins and keys from the SEGURIDAD section of DATA.INI, with defaults for
 * absent settings, and checks typed secrets against the stored hashes.
 */
#include "core/security.h"

#include "core/passwords.h"
#include "platform/settings/inifile.h"

namespace tv::core {

namespace {
const QString kSection = QStringLiteral("SEGURIDAD");
// Hash of the maker login's traditional password.
const QString kMakerHash =
    QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$wWXfl2QWP0mYHMT31TP0ng$T0RtRbkk78doCbMsLkUqwem3nhYVftybZKXCKE1Hlf8");
// Hash of the traditional supervisor key for discounts.
const QString kDiscountKeyHash =
    QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$R0Y36FUieGaUibAXNjxt6A$gWvDEdnOyVsXQFSkWsQ+zXiFbu6iNAp1HjtmvOmTvtQ");

QString setting(const QString &key, const QString &def) { return ReadIni(DataIniPath(), kSection, key, def); }
}  // namespace

QString MakerLoginCode() { return setting(QStringLiteral("USUARIO_FABRICANTE"), QStringLiteral("zumbek")).toLower(); }

QString MakerLoginName()
{
    return setting(QStringLiteral("NOMBRE_FABRICANTE"), QStringLiteral("Tobesco Rinelt Vashull"));
}

bool CheckMakerPassword(const QString &typed)
{
    return VerifyPassword(setting(QStringLiteral("CLAVE_FABRICANTE"), kMakerHash), typed);
}

bool CheckDiscountKey(const QString &typed)
{
    // The text is put in capitals before it is checked, so "abc" and "ABC" both count as "ABC". A
    // hash placed in the setting must be made from the capital form, or no input will match.
    return VerifySecret(setting(QStringLiteral("CLAVE_DESCUENTOS"), kDiscountKeyHash), typed.toUpper());
}

QStringList PrivilegedUserCodes()
{
    const QString list = setting(QStringLiteral("USUARIOS_PRIVILEGIADOS"), QStringLiteral("zumbek,rezozer"));
    QStringList codes;
    for (const QString &c : list.split(u',', Qt::SkipEmptyParts)) codes << c.trimmed();
    return codes;
}

bool IsPrivilegedUser(const QString &sessionUserCode)
{
    // A blank entry, as in "a, ,b", is trimmed to an empty code and stays in the list, so an empty
    // session code has to be turned away first.
    return !sessionUserCode.isEmpty() && PrivilegedUserCodes().contains(sessionUserCode);
}

}  // namespace tv::core
