#pragma once
// The daily entries in the archive: one row of TabellaIngressi per sale, with
// a number that restarts every calendar year, and one cash-book movement
// ("Ingresso") per saved entry. Every function opens the archive at
// PercorsoDatabase itself (or takes part in the operation under way); reads
// run under the error routine, writes in one operation stored whole or not at
// all.

#include "core/Impronta.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>
#include <vector>

namespace core {
class Operazione;
}
namespace db {
class Database;
class Row;
}

namespace entries {

inline const QString TipoIngresso = QStringLiteral("Ingresso");

// One row of TabellaIngressi as the window holds it.
struct DatiIngresso {
    int indice = 0;         // 0: not stored yet
    int numeroIngresso = 0;
    int indiceCliente = 0;  // 0: no customer card
    QString codiceAnagrafica;
    QString ragSociale;
    QString cognome;
    QString nome;
    QString cellulare;
    QString telefono;
    QString fax;
    QString email;
    QString noteCliente;
    QString indirizzo;
    QString cap;
    QString citta;
    QString provincia;
    QString piva;
    QString codiceFiscale;
    QDate data;             // invalid: Null
    QTime ora;              // invalid: Null
    QString descrizione;
    double prezzo = 0;
    double quantita = 0;
    double totale = 0;

    bool operator==(const DatiIngresso&) const = default;
};

// While it lives, the receipt `indice` (being stored with its entry, in the
// same transaction) does not take its number from the entry.
class ScontrinoInRegistrazione {
public:
    explicit ScontrinoInRegistrazione(int indice);
    ~ScontrinoInRegistrazione();
    ScontrinoInRegistrazione(const ScontrinoInRegistrazione&) = delete;
    ScontrinoInRegistrazione& operator=(const ScontrinoInRegistrazione&) = delete;

private:
    int precedente_;
};

// The number to give a new entry dated `data`: the highest of that calendar
// year plus 1; 1 for the first entry of a year (also when the archive cannot
// be read). When the highest is the largest number the field holds, the
// number after the highest one below it whose next is free; 0 when no
// number of the year is free.
int ProponiNumeroIngresso(const QDate& data);
int ProponiNumeroIngresso(db::Database& d, const QDate& data);

// What takes a number of the calendar year of `data` from the entry `indice`
// (0 for a new one): another entry of the year with it, or a receipt printed
// for an entry of the year under it (that entry deleted since or not; the
// entry's own receipt does not count).
enum class NumeroOccupato {
    Libero,
    DaUnIngresso,
    DaUnoScontrino,
};
// Libero when the archive cannot be read.
NumeroOccupato NumeroIngressoOccupato(int numero, const QDate& data, int indice);
// Whether the number is taken (NumeroIngressoOccupato is not Libero).
bool NumeroIngressoDoppio(int numero, const QDate& data, int indice);
bool NumeroIngressoDoppio(db::Database& d, int numero, const QDate& data, int indice);

// The question of a typed number that is taken, naming what takes it.
QString DomandaNumeroOccupato(NumeroOccupato occupato, int numero, const QDate& data);
// The message of a year whose numbers are all taken (1 to the field's largest),
// a sentence that ends with its full stop.
QString MessaggioNumerazioneEsaurita(int anno);

// The entry with that key; nothing when there is none.
std::optional<DatiIngresso> LeggiIngresso(int indice);

// The fingerprint of a stored entry: the columns its save writes, its
// cash-book movements and the receipts stored under its number. Not taken for
// index 0 or when the archive cannot be read.
core::Impronta ImprontaIngresso(int indice);
// The same on the connection given (failures raise as its readings do).
core::Impronta ImprontaIngresso(db::Database& d, int indice);
// Inside the operation under way: the stored entry compared with the
// fingerprint it was loaded with (Invariato for index 0 or none taken).
core::StatoRecord ConfrontaIngresso(core::Operazione& op, int indice, const core::Impronta& caricata);

// The fingerprint of the entry without the receipts stored under its number.
core::Impronta ImprontaIngressoSenzaScontrini(db::Database& d, int indice);
// A receipt stored under the entry's number.
struct ScontrinoEmessoIngresso {
    int indice = 0;  // its total row's Indice
    double importo = 0;
    QDate data;
};
// Inside the operation under way, for an entry that changed since it was
// loaded: when all that changed is a receipt stored under its number (the
// entry itself as `senzaScontrini`, ImprontaIngressoSenzaScontrini, was
// taken at its load), the newest such receipt.
std::optional<ScontrinoEmessoIngresso> ScontrinoEmessoAltrove(core::Operazione& op, int indice,
                                                              const core::Impronta& senzaScontrini);

// The message of a save refused because the entry changed elsewhere.
QString MessaggioIngressoCambiato(core::StatoRecord stato);

// The company name an entry takes: the typed one, or else surname and name
// joined by a blank (the one of them that is filled), trimmed.
QString RagioneSocialeIngresso(const QString& ragSociale, const QString& cognome, const QString& nome);

// The description of an entry's cash-book movement: "Ingresso (kind) del
// date", or "Ingresso del date" without a kind.
QString DescrizioneMovimento(const QString& descrizione, const QString& testoData);

// Whether the save is to make a customer card from the entry's customer
// fields: no card chosen, the offer shown and ticked, some name typed.
bool NomePresente(const DatiIngresso& ingresso);

enum class EsitoRegistrazione {
    Registrato,
    NumeroDoppio,   // the typed number was taken meanwhile: nothing stored
    SerieEsaurita,  // the proposed number was taken and no number of the year is free: nothing stored
    NonRegistrato,  // the archive refused (the user was told): nothing stored
    Modificato,     // another computer changed the entry since it was loaded: nothing stored
    Cancellato,     // another computer deleted it since it was loaded: nothing stored
};

struct Registrazione {
    EsitoRegistrazione esito = EsitoRegistrazione::NonRegistrato;
    DatiIngresso ingresso;     // as stored: its key, and the card it points at
    bool schedaCreata = false; // a card was written: the new one, or the named one written again
    NumeroOccupato occupato = NumeroOccupato::Libero;  // NumeroDoppio: what takes the number
    core::Impronta impronta;   // stored: the fingerprint of what was written
};

// Stores the entry in one transaction: the new customer card first when asked
// (with the next free code when the code is empty; none when a card already
// has the code), the entry row pointing at that card (a card it names that
// another computer deleted meanwhile is written again from the entry's
// customer fields, or, with no name there, the link dropped), its single cash-book
// movement dated `ingresso.data` with the date text of the window, and then
// `ancora` (a document written with the entry), if given. The yearly number
// is checked again inside the transaction (its write lock held): a number the
// program proposed (`numeroProposto`) that another computer took meanwhile is
// replaced there by the year's next free one, which the result holds; a typed
// one is refused as NumeroDoppio; a proposed one with no number of the year
// free, as SerieEsaurita; a typed one below 1 is never stored. An entry loaded with its fingerprint
// `caricata` is first compared with the archive: changed or deleted by another
// computer since, nothing is written.
Registrazione RegistraIngresso(const DatiIngresso& ingresso, const QString& testoData, bool creaScheda,
                               const std::function<void(core::Operazione&, const DatiIngresso&)>& ancora = {},
                               const core::Impronta& caricata = {}, bool numeroProposto = false);

// The fingerprint of an entry as a list row showed it: of its row and its
// cash-book movements, taken by the very reading that gave the row's values.
// Not taken: nothing to compare; not RecordPresente: the entry is not stored.
using ImprontaRiga = core::Impronta;

// The entries as a list reads them, in one statement: for every entry the
// condition `condizione` (on TabellaIngressi as "e", with `parametri`)
// selects, newest first (by date, time and key), `riga` gets its row once,
// with the values of its columns as read (each column read once): columns 0
// to 8 are key, number, date, time, description, price, quantity, total and
// company name. `impronte` keeps the entries' fingerprints in the same order,
// each once its entry was read whole (digested when asked for).
void LeggiIngressiElencati(db::Database& d, const QString& condizione, const db::Params& parametri,
                           core::ImpronteRighe& impronte,
                           const std::function<void(const db::Row&, const core::ValoreRiga*)>& riga = {});
// The fingerprint a list would take now of the entry (not RecordPresente when it is not stored).
ImprontaRiga ImprontaIngressoElencato(db::Database& d, int indice);

// Deletes the entry and its cash-book movements in one transaction (a key
// that is not stored is no failure). The entry is first compared with what
// the operator saw: the fingerprint `elencata` its list row was read with,
// and `caricata` (ImprontaIngresso) of the entry loaded in the window;
// changed or deleted by another computer since either, nothing is deleted
// (told by MessaggioCancellazioneIngresso). Not deleted also when the
// archive refused.
core::CancellazioneRecord CancellaIngresso(int indice, const core::Impronta& caricata = {},
                                           const ImprontaRiga& elencata = {});
QString MessaggioCancellazioneIngresso(core::StatoRecord stato);

}  // namespace entries
