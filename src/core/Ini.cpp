/*
 * Wraps the private-profile calls so that no null text reaches them, and rebuilds through that
 * wrapper a small file describing the program.
 */
#include "core/Ini.h"

#include "core/Globali.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Ini.h"

namespace core {

namespace {

// A null text would delete the key or the section: the program always means a text.
QString testo(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

}  // namespace

void ScriviIni(const QString& file, const QString& sezione, const QString& chiave, const QString& valore)
{
    sys::WritePrivateProfileString(testo(sezione), testo(chiave), testo(valore), file);
}

QString LeggiIni(const QString& file, const QString& sezione, const QString& chiave)
{
    // With a null section or key, the Windows call of this name gives a list of names instead of
    // one value.
    return sys::GetPrivateProfileString(testo(sezione), testo(chiave), QStringLiteral(""), file, 250);
}

void ScriviInfoProgramma(const QString& versione)
{
    const QString file = CartellaCondivisa + QStringLiteral("\\Programma.inf");
    // A write replaces only the key it names, so the old file goes first: other keys it held would
    // otherwise stay.
    sys::DeleteFileQuiet(file);
    ScriviIni(file, QStringLiteral("Programma"), QStringLiteral("Programma"), NomeProgramma);
    ScriviIni(file, QStringLiteral("Programma"), QStringLiteral("Versione"), versione);
    ScriviIni(file, QStringLiteral("Programma"), QStringLiteral("Percorso"), sys::ProgramFolder());
}

void ScriviLogUtente(const QString& descrizione) { Q_UNUSED(descrizione); }

}  // namespace core
