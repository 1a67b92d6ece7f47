#pragma once
// User passwords are kept as salted slow hashes (argon2id). The login always
// accepted a password whatever its letter case and surrounding blanks, so the
// hash is taken of the normalised text: trimmed and in capitals.
#include <QString>

namespace tv::core {

/// The text a password is hashed and compared in.
QString NormalisedPassword(const QString &typed);
/// A new salted hash of the typed password (an encoded argon2id string).
QString HashPassword(const QString &typed);
/// True when `typed` matches the stored hash. An empty or malformed stored
/// value never matches.
bool VerifyPassword(const QString &storedHash, const QString &typed);
/// The same for a secret compared exactly as given (no trimming, no change
/// of letter case): the caller decides how typed text is normalised.
QString HashSecret(const QString &exact);
bool VerifySecret(const QString &storedHash, const QString &exact);
/// True when `stored` is one of our hashes (not a plain password left over).
bool IsPasswordHash(const QString &stored);

}  // namespace tv::core
