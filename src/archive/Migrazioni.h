#pragma once
// The data migrations of the upgrade, each bound to a version: a migration runs
// when its version, read as the number its digits form, is at least the
// archive's previous version read the same way (no version counts as 0).

#include <QString>
#include <QStringList>

#include <functional>

namespace archive {

// The versions of the migrations, in the order they run.
QStringList VersioniMigrazioni();
// The versions of the migrations that an archive at versionePrecedente needs.
QStringList MigrazioniDaEseguire(const QString& versionePrecedente);
// Runs the migration of that version; false when one of its statements was skipped.
bool EseguiMigrazione(const QString& versione);

// "1.2.4": every booking loaded and saved again, in silent mode.
bool RiallineaPrenotazioni();
// "2.4.6": the customers attached to bookings become names of the bookings.
bool ConvertiAnagraficheInNominativiAggiuntivi();
// "3.1.5": the fiscal register's default departments and decimal separators.
bool ImpostaRepartiMisuratoreFiscale();
// "3.1.6": description and payment type of the deposits.
bool AggiornaAccontiMovimentiSpiaggia();

// The booking save that RiallineaPrenotazioni drives: given a booking's Indice,
// loads that booking as stored and saves it (core::RegistrazioneSilenziosa is True
// meanwhile). Registered by the booking window's module; a refused booking is
// left as stored after its own message.
using RisalvaPrenotazione = std::function<void(int indicePrenotazione)>;
void RegistraRisalvaPrenotazione(RisalvaPrenotazione f);

}  // namespace archive
