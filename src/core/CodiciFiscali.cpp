// The two tax-number checks: no archive, no window.
#include "core/Anagrafiche.h"

#include <array>

namespace core {

namespace {

// Windows-1252 code of a character (the rule counts characters outside
// 0-9 and A-Z by this code).
int codice1252(QChar c)
{
    const char16_t u = c.unicode();
    // In these two ranges Windows-1252 and Unicode have the same numbers.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    static const std::array<char16_t, 32> alti = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // Entry i stands for code 0x80 + i: 0x20AC, entry 0, gives 128. A 0 marks a code without a
    // character.
    for (int i = 0; i < 32; ++i)
        if (alti[i] == u && u != 0)
            return 0x80 + i;
    // A character outside the code page counts as "?", 63.
    return '?';
}

QString senzaSpazi(const QString& s)
{
    // Only plain spaces go, not tabs, and only at the ends; a text of spaces alone becomes empty
    // and so passes ControllaPartitaIva.
    int a = 0;
    int b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

}  // namespace

bool ControllaPartitaIva(const QString& piva)
{
    const QString p = senzaSpazi(piva);
    if (p.isEmpty())
        return true;
    if (p.size() != 11)
        return false;
    for (QChar c : p)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        int d = p[i].unicode() - '0';
        if (i % 2 == 1) {  // positions 2, 4, 6, 8, 10
            d *= 2;
            // Same as adding the two digits: 6 doubled is 12 and counts 3.
            if (d > 9)
                d -= 9;
        }
        somma += d;
    }
    // The first ten digits 1234567890 add up to 47, so the last must be 3. The outer % 10 turns
    // the 10 of a sum such as 50 into 0.
    return (10 - somma % 10) % 10 == p[10].unicode() - '0';
}

QString ControllaCodiceFiscale(const QString& cf)
{
    // No trimming here, unlike the VAT number: spaces count towards the 16.
    if (cf.isEmpty())
        return QString();
    if (cf.size() != 16)
        return QStringLiteral("il codice fiscale dovrebbe essere lungo 16 caratteri.");
    const QString c = cf.toUpper();
    // Values of the characters in the odd positions: digits 0-9, then A-Z.
    static const std::array<int, 10> dispariCifre = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
    static const std::array<int, 26> dispariLettere = {1,  0,  5,  7,  9,  13, 15, 17, 19,
                                                       21, 2,  4,  18, 20, 11, 3,  6,  8,
                                                       12, 14, 16, 10, 22, 25, 24, 23};
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        const char16_t u = c[i].unicode();
        const bool cifra = u >= '0' && u <= '9';
        const bool lettera = u >= 'A' && u <= 'Z';
        if ((i + 1) % 2 == 0) {  // even positions
            // Letters count A = 0 to Z = 25; another character can go below zero, a space giving
            // 32 - 65 = -33. In odd positions such a character adds nothing.
            if (cifra)
                somma += u - '0';
            else
                somma += codice1252(c[i]) - 'A';
        } else {
            if (cifra)
                somma += dispariCifre[u - '0'];
            else if (lettera)
                somma += dispariLettere[u - 'A'];
        }
    }
    // The remainder keeps its sign in C++: -33 gives -7, which 26 more turns into 19, the letter
    // T.
    int resto = somma % 26;
    if (resto < 0)
        resto += 26;
    const QChar atteso(char16_t('A' + resto));
    if (c[15] != atteso)
        return QStringLiteral("Il codice fiscale non è corretto ");
    return QString();
}

}  // namespace core
