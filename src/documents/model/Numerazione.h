#pragma once
// Document numbering: numbers run per calendar year of the document's date
// within a series, which is a numbering group of TabellaDocumenti (every
// type with the same Gruppo) or a type alone. A type with no row, or whose
// first row has an empty Gruppo, is a series of its own. Type texts compare
// as the archive compares text (letter case and trailing blanks ignored).
//
// Read-only look-ups. Each uses the connection of the operation under way
// (so a save takes its number inside its own transaction), else the main
// window's read-only connection, or opens its own;
// reads run under the error routine and a failed read gives the default.

#include <QDate>
#include <QString>

namespace documents {

// The highest NroDoc of the type's series in the date's year; 0 when none.
// The next number is this plus 1.
int DammiUltimoNumeroDoc(const QString& tipo, const QDate& data);
// The number every proposal of the series gives in the date's year: the
// highest plus 1, at least 1; 0 when the series is full (its highest is the
// largest number a document holds) or the date is no date.
int ProssimoNumeroDoc(const QString& tipo, const QDate& data);
// What the operator is told when the series of the type in the date's year is full.
QString MessaggioSerieCompleta(const QString& tipo, const QDate& data);
// The type of the series that owns the number in the date's year (the given
// type first); the given type when none does.
QString DammiTipoDocDaNumero(const QString& tipo, const QDate& data, int numero);
// DataDoc of the document of the series with the number in the date's year
// (the given type first); the given date when there is none.
QDate DammiDataDocDaNumero(const QString& tipo, int numero, const QDate& data);
// Empty when no other type of the type's group uses the number in the year;
// else " Esiste già il documento <tipo> con data <dd/mm/yyyy> e con numero <n> "
// CR " (questi documenti sono stati configurati per seguire la stessa numerazione)".
QString ControllaNumeroInGruppo(const QString& tipo, const QDate& data, int numero);
// The date ("dd/MM/yyyy") of the first stored document of that very type with
// that number in the date's year; empty when none. The group is not consulted.
QString ControllaNumeriDoppiDocE(const QString& tipo, const QDate& data, double numero);

// How many reads of these look-ups (and of the document archive's reads)
// have failed since the program started: a save compares it before and
// after its checks, so that a failed check never counts as passed.
int LettureDocumentiFallite();
void SegnalaLetturaDocumentiFallita();

// The year range [1 January, 1 January of the next year) of a date.
QDate InizioAnno(const QDate& data);
QDate InizioAnnoSeguente(const QDate& data);

}  // namespace documents
