#pragma once
// Customer cards in the archive: reading a card, finding one by code or by
// name, saving and deleting. Every function opens the archive at
// PercorsoDatabase itself and closes it before it returns; reads run under
// the error routine, writes in one operation that is stored whole or not at
// all.

#include "core/Impronta.h"

#include <QString>

#include <optional>

namespace core {
class Operazione;
}

namespace customers {

// The sixteen columns of TabellaAnagrafiche that the card shows and writes.
struct DatiScheda {
    QString codiceAnagrafica;
    QString ragSociale;
    QString nome;
    QString cognome;
    QString indirizzo;
    QString cap;
    QString comune;
    QString provincia;
    QString piva;
    QString codiceFiscale;
    QString cellulare;
    QString telefono;
    QString fax;
    QString email;
    QString web;
    QString note;
    bool operator==(const DatiScheda&) const = default;
};

// The longest text of a column of TabellaAnagrafiche (Note has no limit).
constexpr int LunghezzaColonnaScheda = 250;

// The card with that Indice; nothing when there is none. Null columns read
// as empty text.
std::optional<DatiScheda> LeggiScheda(int indice);

// The Indice of the card with that code (the lowest when, through letter
// case, several match); nothing when there is none.
std::optional<int> IndiceDaCodice(const QString& codice);

// The card an operator is typing anew may already exist: the lowest Indice
// of the cards with the same trimmed company name or, with no company name,
// the same trimmed surname and first name. Nothing when all three are empty
// or no card matches.
std::optional<int> SchedaConStessoNome(const QString& ragSociale, const QString& cognome, const QString& nome);

// The lowest Indice of the cards with exactly that company name.
std::optional<int> IndiceDaRagioneSociale(const QString& ragSociale);

// Whether a card with that Indice exists.
bool EsisteScheda(int indice);

// The company name a card without one takes: surname and first name joined
// by one blank, or the one of the two that is not empty.
QString RagioneSocialeComposta(const QString& cognome, const QString& nome);

// Writes the card: the row with that Indice when it exists, else a new row.
// Returns the row's Indice, or nothing when the archive refused the write
// (the error routine has told the user and nothing was stored).
std::optional<int> ScriviScheda(int indice, const DatiScheda& dati);

// Inside the caller's operation: the card with the code dati.codiceAnagrafica
// (the generic card left out), written as a new card from `dati` (Web left
// empty) when no card has the code, as the saves of a booking or an entry do
// for a holder or customer whose card is not (or no longer) in the archive.
// Its Indice; *scritta tells whether it was written now.
int SchedaConCodice(core::Operazione& op, const DatiScheda& dati, bool* scritta = nullptr);

// The fingerprint of a stored card (its sixteen columns); not taken for
// index 0 or when the archive cannot be read.
core::Impronta ImprontaScheda(int indice);

// The card window's save: the stored card is first compared with `impronta`,
// taken when the card was loaded (none taken: no check); changed or deleted
// by another computer since, nothing is written and `cambiata` tells which.
// Stored, `impronta` becomes the fingerprint of what was written.
struct EsitoScheda {
    std::optional<int> indice;  // the row's Indice; nothing when not stored
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
};
EsitoScheda ScriviScheda(int indice, const DatiScheda& dati, core::Impronta& impronta);

// The message of a save refused because the card changed elsewhere.
QString MessaggioSchedaCambiata(core::StatoRecord stato);

enum class EsitoCancellazione {
    Cancellata,
    InPrenotazioni,     // a booking refers to the customer: nothing deleted
    NonEseguita,        // the archive refused: nothing deleted
    Modificata,         // changed by another computer since it was loaded: nothing deleted
    CancellataAltrove,  // deleted by another computer since it was loaded: nothing left to delete
    InIngressi,         // a daily entry refers to the customer: nothing deleted
};

// Deletes the card unless a booking or a daily entry refers to it; the
// checks and the deletion are one operation, so a link made meanwhile from
// another computer keeps the card. A card loaded with its fingerprint `caricata`
// (ImprontaScheda) is first compared with the archive in that operation.
EsitoCancellazione CancellaScheda(int indice, const core::Impronta& caricata = {});
// The message of a deletion refused as Modificata or CancellataAltrove (empty otherwise).
QString MessaggioCancellazioneScheda(EsitoCancellazione esito);

// Whether a mail address may be handed to the mail program: it has an "@"
// and no blank, "?" or "&", so nothing can ride along with it.
bool IndirizzoEmailAccettabile(const QString& indirizzo);

}  // namespace customers
