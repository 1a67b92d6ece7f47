/*
 * Turns typed text into salted argon2id strings through libsodium and checks text against them.
 * The password functions normalise first and then use the exact-secret pair, so both share one
 * format and one cost.
 */
#include "core/passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace tv::core {

namespace {
void ensureSodium()
{
    // The static makes the start-up run once; sodium_init gives 1 when the library was already
    // started, so only a negative result is a failure.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not start");
}
// Interactive limits: a login stays well under a second.
constexpr unsigned long long kOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
}  // namespace

QString NormalisedPassword(const QString &typed) { return typed.trimmed().toUpper(); }

QString HashPassword(const QString &typed) { return HashSecret(NormalisedPassword(typed)); }

bool VerifyPassword(const QString &storedHash, const QString &typed)
{
    return VerifySecret(storedHash, NormalisedPassword(typed));
}

QString HashSecret(const QString &exact)
{
    ensureSodium();
    const QByteArray pw = exact.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The encoded string carries its own salt and limits, so hashes stored earlier still verify
    // after kOps or kMem change.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), kOps, kMem) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool VerifySecret(const QString &storedHash, const QString &exact)
{
    if (!IsPasswordHash(storedHash)) return false;
    ensureSodium();
    const QByteArray h = storedHash.toLatin1();
    const QByteArray pw = exact.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

bool IsPasswordHash(const QString &stored)
{
    // Strictly less, because crypto_pwhash_STRBYTES counts the closing null.
    return stored.startsWith(QStringLiteral("$argon2id$")) && stored.size() < crypto_pwhash_STRBYTES;
}

}  // namespace tv::core
