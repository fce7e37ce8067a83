#pragma once
// A booking as the archive keeps it, with no window: the header of
// TabellaPrenotazioniSpiaggia and every child row the booking window shows
// and writes back as a whole (booked places, item rows with the package
// components derived from them, the holder's copy, the additional names,
// the expenses, the deposits with their cash-book movements).
//
// The booking window turns its controls into this record before it saves
// (the rows part fills Righe, Intestatario and Nominativi, the payments part
// Spese and Acconti) and fills its controls from the loaders below. The silent
// re-save of every booking loads and saves the same record with no window.

#include "core/Impronta.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace booking {

// One booked place: the five texts of a row of ArticoliPrenotati.
struct PostoPrenotato {
    QString CodiceArticolo;   // the place type's code; empty: a free row
    QString Descrizione;      // the place type's description when it was booked
    QString Numero;           // the place number
    QString Dal;              // first day, "dd/MM/yyyy"
    QString Al;               // last day
    bool Vuoto() const { return CodiceArticolo.isEmpty(); }
    bool operator==(const PostoPrenotato&) const = default;
};

// The nineteen columns of the rows grid RigheArt, the row record of the
// booking's items, equipment and packages (texts as the grid shows them).
namespace colonna {
enum : int {
    Indice = 0,
    IndiceRiga = 1,
    Dal = 2,
    Al = 3,
    TipoAttrezzatura = 4,
    Listino = 5,
    CodiceArticolo = 6,
    Descrizione = 7,
    Settore = 8,
    Qta = 9,
    PrezzoUnitario = 10,
    Avere = 11,
    Iva = 12,
    CodiceArticoloRiferimento = 13,
    NumeroArticoloRiferimento = 14,
    DalRiferimento = 15,
    AlRiferimento = 16,
    IndiceTab = 17,
    ComponentePacchetto = 18,
};
constexpr int Numero = 19;
}  // namespace colonna
using RigaArticolo = std::array<QString, colonna::Numero>;

// The header fields, in the values the save writes.
struct TestataPrenotazione {
    int Indice = 0;                  // 0: not stored yet
    int NumeroPrenotazione = 0;
    QDate DataPrenotazione;
    QString Stato = QStringLiteral("Aperto");
    double TotaleAcconto = 0;
    double Totale = 0;
    double Abbuono = 0;
    int Saldato = 0;
    QString NotePrenotazione;
    QString Riferimento;
    QDate SaldatoInData;             // invalid: Null
    QString DescrizioneSaldo;
    QString TipoPagamentoSaldo;
    QString CodiceSchedaElettronica;
    int PrenotazioneDaConfermare = 0;
    QString RagSocialeClienteIntestatario;
    QString CellulareClienteIntestatario;
    QString TelefonoClienteIntestatario;
    int AnnoDiRiferimento = 0;
    // Read with the header, never written by the save (an existing row keeps them).
    QString ListinoArticoli;
    int EseguitaFatturaRicevuta = 0;
    int EseguitoScontrino = 0;
    int IndiceClienteIntestatario = 0;  // written by the save after the holder: its card, 0 for none
};

// The holder's copy: the booking's TabellaAnagraficheAssociatePrenotazioniSpiaggia
// row with ClienteIntestatario = 1 (control texts of the holder block).
struct CopiaIntestatario {
    QString CodiceAnagrafica, RagSociale, Nome, Cognome, Indirizzo, Cap, Citta, Provincia, Piva,
        CodiceFiscale, Cellulare, Telefono, Fax, Email, NoteCliente;
    int IndiceCliente = 0;           // the customer card's Indice; 0: none
    bool operator==(const CopiaIntestatario&) const = default;
};

// A row of the additional-names grid GrigliaAnagrafiche.
struct NominativoAggiuntivo {
    QString Nominativo, RecapitoTel;
    bool operator==(const NominativoAggiuntivo&) const = default;
};

// A row of the expenses grid GrigliaSpesa (texts: date, description, "###,##0.00").
struct SpesaAggiuntiva {
    QString Data, Descrizione, Importo;
    bool operator==(const SpesaAggiuntiva&) const = default;
};

// A row of the deposits grid GrigliaAcconto (date, description, amount, payment type).
struct AccontoPrenotazione {
    QString Data, Descrizione, Importo, TipoPagamento;
    bool operator==(const AccontoPrenotazione&) const = default;
};

struct Prenotazione {
    TestataPrenotazione Testata;
    std::vector<PostoPrenotato> Posti;           // tab i is Posti[i - 1]
    std::vector<RigaArticolo> Righe;             // grid rows 1 to n, every place
    CopiaIntestatario Intestatario;
    std::vector<NominativoAggiuntivo> Nominativi;
    std::vector<SpesaAggiuntiva> Spese;
    std::vector<AccontoPrenotazione> Acconti;
    // The stored booking when it was loaded (ImprontaPrenotazione): the save
    // refuses when the archive no longer holds it. None taken: no check.
    core::Impronta Impronta;
};

// ---- loaders: each reads one part of a stored booking; index 0 reads nothing --------

std::optional<TestataPrenotazione> LeggiTestata(db::Database& d, int indice);
// The booked places, in the order of IndiceRiga.
std::vector<PostoPrenotato> LeggiPosti(db::Database& d, int indice);
// The item rows (package components left out), in the order of IndiceRiga,
// as the grid shows them (amounts "###,##0.00", quantities plain).
std::vector<RigaArticolo> LeggiRighe(db::Database& d, int indice);
std::optional<CopiaIntestatario> LeggiIntestatario(db::Database& d, int indice);
// The additional names (not the holder's own row), in the order of NumeroRiga.
std::vector<NominativoAggiuntivo> LeggiNominativi(db::Database& d, int indice);
// Newest first, then description, then newest row.
std::vector<SpesaAggiuntiva> LeggiSpese(db::Database& d, int indice);
// In the order they were written.
std::vector<AccontoPrenotazione> LeggiAcconti(db::Database& d, int indice);

// The whole booking, opening the archive at PercorsoDatabase; nullopt when
// no header has that index (or the index is 0).
std::optional<Prenotazione> LeggiPrenotazione(int indice);

}  // namespace booking
