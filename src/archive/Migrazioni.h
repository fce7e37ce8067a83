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

// "1.2.4": every booking loaded and saved again, in silent mode. Each
// booking's save records, in its transaction, that the bookings up to it are
// done: a run cut short goes on after the last one saved.
bool RiallineaPrenotazioni();
// "2.4.6": the customers attached to bookings become names of the bookings.
bool ConvertiAnagraficheInNominativiAggiuntivi();
// "3.1.5": the fiscal register's default departments and decimal separators.
bool ImpostaRepartiMisuratoreFiscale();
// "3.1.6": description and payment type of the deposits.
bool AggiornaAccontiMovimentiSpiaggia();

// The year of the entry each entry receipt was printed for (AnnoIngresso),
// for the receipts stored before receipts knew it: the year of the entry of
// its number and amount dated on or before the day it was printed, no earlier
// than the year before; with none such (its entry deleted or changed since),
// the year it was printed, as such receipts were counted until then. The
// field, when the table lacks it, is added in the same transaction, so an
// archive that has the field has its years. False when it was not stored.
// The upgrade's run, after the table procedures: every receipt still without
// its year.
bool AnnoScontriniIngressi();
// An archive of this version (whose table procedures do not run) made before
// the field was declared: the field and the years; nothing when it has the
// field.
bool CampoAnnoScontriniIngressi();

// An upgrade cut short must not do again what it did: the repairs that
// precede the migrations would then see the rows the migrations wrote, and a
// migration would work on what a later one converted.
// Whether an upgrade got past its repairs and was cut short before its last
// migration (a named value of the archive tells).
bool AggiornamentoInCorso();
// Marks the repairs of this upgrade done, before its first migration.
bool IniziaAggiornamento();
// Drops the mark: a run that did not complete repeats everything next time.
bool ChiudiAggiornamento();
// Records in the archive that the migration of that version is done: the
// version recorded becomes the next migration's, so a run cut short after it
// starts again at the next one; after the last it becomes the program's
// version and the mark goes, in the same transaction.
bool RegistraMigrazioneEseguita(const QString& versione);

// The booking save that RiallineaPrenotazioni drives: given a booking's Indice,
// loads that booking as stored and saves it (core::RegistrazioneSilenziosa is True
// meanwhile), calling registrata inside the save's own transaction once the
// booking is written. Registered by the booking window's module; a refused
// booking is left as stored after its own message.
using RisalvaPrenotazione = std::function<void(int indicePrenotazione, const std::function<void()>& registrata)>;
void RegistraRisalvaPrenotazione(RisalvaPrenotazione f);

}  // namespace archive
