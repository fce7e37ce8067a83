/*
 * Turns typed passwords into salted Argon2id hashes and checks typed text against stored values,
 * hashed or plain. The marker at the start of a stored value picks the path: hashes go through
 * libsodium, other values are compared as text. Verified pairs are remembered in a map shared by
 * the whole run, under keys made with a random key drawn on first use.
 */
#include "startup/Password.h"

#include <QByteArray>
#include <QHash>

#include <sodium.h>

#include <stdexcept>

namespace startup {
namespace {

// A verification takes a few milliseconds: the administrator's check runs
// at every keystroke of the password box.
constexpr unsigned long long Passaggi = 2;
constexpr size_t Memoria = 4u << 20;

const QLatin1String Marcatore("$argon2");

void PreparaSodium()
{
    // sodium_init answers 0 the first time, 1 when already initialised and -1 on failure; the
    // static keeps that one result, so a failure throws again at every later call.
    static const bool pronto = sodium_init() >= 0;
    if (!pronto)
        throw std::runtime_error("libsodium non disponibile");
}

// Remembered answers, keyed by a keyed hash of the pair so that no typed
// text is kept in memory.
struct EsitiRicordati {
    unsigned char chiave[crypto_generichash_KEYBYTES];
    QHash<QByteArray, bool> esiti;
    EsitiRicordati() { randombytes_buf(chiave, sizeof chiave); }
};

EsitiRicordati& Ricordati()
{
    static EsitiRicordati m;
    return m;
}

QByteArray ChiaveCoppia(const QByteArray& digitata, const QByteArray& memorizzata)
{
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash_state st;
    crypto_generichash_init(&st, Ricordati().chiave, sizeof Ricordati().chiave, sizeof out);
    // The stored value's length goes in first, so the border between the two texts counts: "ab"
    // with "c" and "a" with "bc" give different keys.
    const quint64 n = quint64(memorizzata.size());
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(&n), sizeof n);
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(memorizzata.constData()),
                              size_t(memorizzata.size()));
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(digitata.constData()),
                              size_t(digitata.size()));
    crypto_generichash_final(&st, out, sizeof out);
    return QByteArray(reinterpret_cast<const char*>(out), int(sizeof out));
}

}  // namespace

bool PasswordCifrata(const QString& memorizzata)
{
    return memorizzata.startsWith(Marcatore);
}

QString CifraPassword(const QString& testo)
{
    if (testo.isEmpty())
        return QString();
    PreparaSodium();
    QByteArray t = testo.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int r = crypto_pwhash_str_alg(out, t.constData(), quint64(t.size()), Passaggi, Memoria,
                                        crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(t.data(), size_t(t.size()));
    if (r != 0)
        throw std::runtime_error("cifratura della password non riuscita");
    return QString::fromLatin1(out);
}

bool PasswordCorrisponde(const QString& digitata, const QString& memorizzata)
{
    if (!PasswordCifrata(memorizzata))
        return digitata == memorizzata;
    PreparaSodium();
    QByteArray t = digitata.toUtf8();
    const QByteArray h = memorizzata.toLatin1();
    const QByteArray chiave = ChiaveCoppia(t, h);
    auto& esiti = Ricordati().esiti;
    if (auto it = esiti.constFind(chiave); it != esiti.constEnd()) {
        sodium_memzero(t.data(), size_t(t.size()));
        return it.value();
    }
    const bool ok = crypto_pwhash_str_verify(h.constData(), t.constData(), quint64(t.size())) == 0;
    sodium_memzero(t.data(), size_t(t.size()));
    // Limits the memory of a long run: with 513 answers held, the map is emptied before the next
    // one goes in.
    if (esiti.size() > 512)
        esiti.clear();
    esiti.insert(chiave, ok);
    return ok;
}

QString PasswordDaMemorizzare(const QString& memorizzata)
{
    // An already hashed value must pass through untouched, since hashing it again would make the
    // hash text itself the password.
    if (memorizzata.isEmpty() || PasswordCifrata(memorizzata))
        return memorizzata;
    return CifraPassword(memorizzata);
}

}  // namespace startup
