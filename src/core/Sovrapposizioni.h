#pragma once
// Whether a place is free for a period.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace core {

enum class DisponibilitaPosto {
    Libero,
    Occupato,
    ArchivioIlleggibile,  // the archive could not be read: UltimoErroreSaltato() says why
};

// Whether another open booking holds the place (type code and number) on at
// least one day from dataDal to dataAl, both included. The rows of booking
// `indicePrenotazioneEsclusa` are left out (0 leaves none out).
DisponibilitaPosto DisponibilitaPostoNelPeriodo(int indicePrenotazioneEsclusa, const QString& codiceArticolo,
                                                const QString& numero, const QDate& dataDal, const QDate& dataAl);

// The same as a yes/no, for a save: inside an operation an archive that
// cannot be read refuses the operation with its error (told as the
// operation's refusal, never as a place taken); outside one it answers true.
bool PostoOccupatoNelPeriodo(int indicePrenotazioneEsclusa, const QString& codiceArticolo,
                             const QString& numero, const QDate& dataDal, const QDate& dataAl);

// True when both place-periods name the same place (codes and numbers
// compared exactly) and their periods meet: dal1 = dal2, or dal2 lies from
// dal1 to al1, or dal1 lies after dal2 and on or before al2.
bool PeriodiSovrapposti(const QString& codice1, const QString& numero1, const QDateTime& dal1,
                        const QDateTime& al1, const QString& codice2, const QString& numero2,
                        const QDateTime& dal2, const QDateTime& al2);
bool PeriodiSovrapposti(const QString& codice1, const QString& numero1, const QDate& dal1,
                        const QDate& al1, const QString& codice2, const QString& numero2,
                        const QDate& dal2, const QDate& al2);

}  // namespace core
