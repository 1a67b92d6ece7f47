/*
 * Checks that a stored password hash can be verified whatever the case or outer blanks of the
 * typed password.
 */
#include "core/passwords.h"

#include <gtest/gtest.h>

using namespace tv::core;

TEST(Passwords, HashIgnoresCaseAndBlanksAndIsSalted)
{
    const QString h = HashPassword(QStringLiteral("secreto"));
    EXPECT_TRUE(IsPasswordHash(h));
    EXPECT_FALSE(h.contains(QStringLiteral("SECRETO")));
    // The salt makes two hashes of one password differ, so stored hashes must be compared through
    // VerifyPassword, not with ==.
    EXPECT_NE(h, HashPassword(QStringLiteral("secreto")));
    EXPECT_TRUE(VerifyPassword(h, QStringLiteral("  SECRETO ")));
    EXPECT_TRUE(VerifyPassword(h, QStringLiteral("Secreto")));
    EXPECT_FALSE(VerifyPassword(h, QStringLiteral("secret0")));
    EXPECT_FALSE(VerifyPassword(QString(), QStringLiteral("")));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("secreto"), QStringLiteral("secreto")));  // plain text never matches
}
