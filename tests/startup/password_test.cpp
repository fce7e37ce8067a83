// Stored passwords: hashed form, typed text of older archives, and cost.
#include "startup/Password.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace startup;

TEST(Password, HashVerifiesOnlyTheTypedTextAndNeverItsOwnText)
{
    const QString h = CifraPassword(QStringLiteral("Mare2024"));
    EXPECT_TRUE(h.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(PasswordCifrata(h));
    EXPECT_LE(h.size(), 250);
    EXPECT_NE(h, CifraPassword(QStringLiteral("Mare2024")));  // salted

    EXPECT_TRUE(PasswordCorrisponde(QStringLiteral("Mare2024"), h));
    EXPECT_FALSE(PasswordCorrisponde(QStringLiteral("mare2024"), h));
    EXPECT_FALSE(PasswordCorrisponde(QString(), h));
    // Knowing the stored value is no way in.
    EXPECT_FALSE(PasswordCorrisponde(h, h));
    // A damaged hash matches nothing, not even itself as text.
    const QString rotto = QStringLiteral("$argon2id$v=19$rotto");
    EXPECT_FALSE(PasswordCorrisponde(rotto, rotto));
    EXPECT_FALSE(PasswordCorrisponde(QString(), rotto));

    EXPECT_EQ(CifraPassword(QString()), QString());
}

TEST(Password, TypedTextOfAnOlderArchiveAndEmptyValues)
{
    struct Caso {
        const char* digitata;
        const char* memorizzata;
        bool corrisponde;
    } casi[] = {
        {"", "", true},          // no password: the empty box matches
        {"x", "", false},
        {"Sole", "Sole", true},  // typed text compared exactly
        {"sole", "Sole", false},
        {"Sole ", "Sole", false},
        {"", "Sole", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(PasswordCorrisponde(QString::fromUtf8(c.digitata), QString::fromUtf8(c.memorizzata)), c.corrisponde)
            << c.digitata << " / " << c.memorizzata;

    EXPECT_EQ(PasswordDaMemorizzare(QString()), QString());
    const QString h = CifraPassword(QStringLiteral("Ombrellone"));
    EXPECT_EQ(PasswordDaMemorizzare(h), h);
    const QString dalTesto = PasswordDaMemorizzare(QStringLiteral("Sole"));
    EXPECT_TRUE(PasswordCifrata(dalTesto));
    EXPECT_TRUE(PasswordCorrisponde(QStringLiteral("Sole"), dalTesto));
}

TEST(Password, AVerificationTakesAFewMillisecondsAndRepeatsAreFree)
{
    const QString h = CifraPassword(QStringLiteral("Lettino7"));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(PasswordCorrisponde(QStringLiteral("Lettino"), h));
    const qint64 prima = t.nsecsElapsed();
    EXPECT_LT(prima, 200'000'000);  // generous for loaded machines; about 8 ms here
    t.restart();
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(PasswordCorrisponde(QStringLiteral("Lettino"), h));
    EXPECT_LT(t.nsecsElapsed(), prima);
}
