#pragma once
// Stored passwords of the users, of the administrator and the privacy
// password.
//
// A stored value is one of:
//   ""                the account has no password;
//   "$argon2id$..."   a salted Argon2id hash (libsodium's encoded form, which
//                     names its algorithm, cost and salt);
//   anything else     the typed text, as older archives kept it.
// A value in the hashed form is only ever verified as a hash: typing the
// stored text itself never matches it.

#include <QString>

namespace startup {

// True when the stored value is in the hashed form.
bool PasswordCifrata(const QString& memorizzata);

// The stored form of a typed password: its salted hash; "" for "".
QString CifraPassword(const QString& testo);

// Whether the typed text matches the stored value: a hash is verified, typed
// text is compared exactly (letter case and blanks count), an empty stored
// value matches only the empty text. Answers are remembered for the run, so
// checking the same pair again costs nothing.
bool PasswordCorrisponde(const QString& digitata, const QString& memorizzata);

// The value to store again for a password that was not changed: a hash or an
// empty value stays as it is, typed text becomes its hash.
QString PasswordDaMemorizzare(const QString& memorizzata);

}  // namespace startup
