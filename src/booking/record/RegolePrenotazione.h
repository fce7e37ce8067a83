#pragma once
// The booking record's rules that need neither a window nor the archive:
// the reference year of the places, the place-period check of the rows, the
// year shift of a reconfirmation, the day kind of a place row, the texts the
// save composes.

#include "booking/record/Prenotazione.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace booking {

// The number a text starts with (blanks skipped, a point as decimal
// separator, 0 when there is none): indexes, booking numbers, tab positions.
int NumeroIniziale(const QString& testo);

// The year shared by every first and last day of the places (the used rows,
// up to the first free one), 0 when they differ, when a day is no date or
// when there is no place.
int AnnoRiferimento(const std::vector<PostoPrenotato>& posti);

// The first place (1-based index into posti) whose first or last day is no
// date (29/02 of a common year, 31/04, 00/00/0000); nullopt when every used
// place has two real days. Reading stops at the first free row.
std::optional<int> PostoConDataErrata(const std::vector<PostoPrenotato>& posti);

// The first place (1-based tab) one of whose rows lies outside the place's
// period, or is reversed, or has a day that is no date; nullopt when every
// row fits. Rows of a tab that holds no place are not looked at.
std::optional<int> PostoConRigaFuoriPeriodo(const std::vector<PostoPrenotato>& posti,
                                            const std::vector<RigaArticolo>& righe);

// A date text moved into another year: its last four characters become the
// year. nullopt when the result is not a date (29/02 into a common year).
std::optional<QString> SpostaDataInAnno(const QString& data, const QString& anno);

// The day kind of a booked place: one day, the whole season of the year of
// `oggi` (StagionaleDal/StagionaleAl "dd/mm"), or any other period.
struct TipoPeriodo {
    bool Giornaliero = false;
    bool Periodo = false;
    bool Stagionale = false;
};
TipoPeriodo TipoPeriodoPosto(const QDate& dal, const QDate& al, const QString& stagionaleDal,
                             const QString& stagionaleAl, const QDate& oggi);

// "Cognome Nome" for a holder typed without a company name (one blank only
// between two non-empty parts); the company name when there is one.
QString NomeIntestatario(const QString& ragSociale, const QString& cognome, const QString& nome);
// The phones of the holder's name row: mobile, telephone and fax joined by
// one blank each, cut to 250 characters.
QString RecapitoIntestatario(const QString& cellulare, const QString& telefono, const QString& fax);
// The cash-book description of a deposit.
QString DescrizioneMovimentoAcconto(const QString& numeroPrenotazione, const QString& dataPrenotazione,
                                    const QString& descrizioneAcconto);
// "«15»": the days from the first to the last, both counted.
QString TestoGiorniTotali(const QDate& dal, const QDate& al);

// The checks of the header fields before a save, in their order, with their
// texts; each failing one is listed.
enum class CampoControllo { SaldatoInData, DataPrenotazione, NumeroPrenotazione, Nessuno, Abbuono };
struct ControlloFallito {
    QString messaggio;
    CampoControllo fuoco;
};
struct CampiDaControllare {
    bool saldato = false;
    QString saldatoInData, dataPrenotazione, numeroPrenotazione, totale, abbuono, totaleAcconto;
};
std::vector<ControlloFallito> ControllaCampiTestata(const CampiDaControllare& c);

// Texts of the booking record's messages.
namespace testi {
inline const QString AnniDifferenti =
    QStringLiteral("Attenzione! La prenotazione non può contenere periodi di anni differenti");
inline const QString Sovrapposizione = QStringLiteral(
    "Attenzione è impossibile riaprire questa prenotazione in quanto uno o più articoli sono impegnati nel "
    "periodo scelto");
// A place whose first or last day is no date: "... del posto" and the place.
QString DataPostoErrata(const PostoPrenotato& posto);
// A deposit or expense whose date is no date, refused by the save.
QString DataAccontoErrata(const QString& data);
QString DataSpesaErrata(const QString& data);
inline const QString NumeroUsato =
    QStringLiteral("Il numero di prenotazione è già utilizzato: utilizzarne uno libero");
// No booking number left in the year (the last one is the largest a booking holds).
inline QString NumerazioneCompleta(int anno)
{
    return QStringLiteral("Attenzione, la numerazione delle prenotazioni dell'anno ") + QString::number(anno) +
           QStringLiteral(" è completa: il numero 2147483647 è l'ultimo possibile.");
}
inline const QString NumeroPrenotazioneErrato =
    QStringLiteral("Attenzione valorizzare correttamente il numero prenotazione");
inline const QString DateNonAmmesse = QStringLiteral("Date non ammesse nel pacchetto dell'articolo ");
inline const QString AggiornaEsistente =
    QStringLiteral("Attenzione si stà aggiornando una prenotazione già esistente. Continuare?");
inline const QString SalvareModifiche = QStringLiteral("Salvare le modifiche apportate?");
inline const QString SoloLettura =
    QStringLiteral("Attenzione, l'utente non ha i permessi per modificare le prenotazioni.");
}  // namespace testi

}  // namespace booking

namespace booking {

// The header values that follow from the rest of the record before it is
// written: the holder's name when only surname and name were typed, the
// holder's copy in the header, the reference year.
void PreparaTestata(Prenotazione& p, int annoRiferimento);
// The totals as the window computes them: the rows plus the expenses less the
// discount; the deposits' sum.
double TotaleCalcolato(const Prenotazione& p);
double TotaleAccontiCalcolato(const Prenotazione& p);

}  // namespace booking
