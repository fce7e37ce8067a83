#pragma once
// What the archive's creation, upgrade and version check use of the rest of
// the program: the program-wide values they read and write, the error
// routine, the busy notice, the named-value store and the message boxes.

#include <QString>

#include <functional>

namespace archive {

// Program-wide values.
extern QString PercorsoDatabase;         // full path of Archivio.mdb
extern QString PercorsoDatabaseLog;      // full path of ArchivioLogUtenti.mdb
extern QString VersioneDatabase;         // the archive's version as the version check read it
extern bool AggiornamentoEseguito;       // an older archive was upgraded at this start
extern bool DatabasePiuRecente;          // the archive is newer than the program
extern QString MessaggioErroreDatabase;  // the version check's error text
extern bool RegistrazioneSilenziosa;     // the booking save runs without checks and questions

// The error routine: true when the failing statement is to be executed again.
bool GestioneErrore(int numero, const QString& descrizione);
// Runs one statement under the error routine, again while the routine asks for
// it; false when it was finally skipped. Database errors only.
bool EseguiIstruzione(const std::function<void()>& istruzione);

// Full path of a special folder ("CartellaDocumenti"), without a trailing separator.
QString PercorsoCartellaSpeciale(const QString& nome);
// A text read as a number, the regional way (decimal comma); see the core.
double NumeroDaTesto(const QString& testo);
// The named-value store: adds the key or overwrites its text value.
void ScriviVariabileStringa(const QString& nome, const QString& valore);

// Message box with the error icon and the OK button.
void MostraErrore(const QString& testo);
// Replaces the message box by a test's responder (an empty function restores it).
void ImpostaMostraErrore(std::function<void(const QString&)> f);

}  // namespace archive
