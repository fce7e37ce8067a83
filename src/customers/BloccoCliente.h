#pragma once
// The customer quick-entry block: the customer fields through which the
// operator finds or types a customer without leaving the window at hand.
//
//   - search as you type on the company name, the surname and the first name:
//     each change refills the box's list with the cards at or after the typed
//     text; choosing an entry loads that customer;
//   - the look-up of a customer by the typed code (Enter in the code box);
//   - on leaving a name box while no customer is loaded, the offer to load a
//     card with the same name;
//   - the municipality look-up on the postcode, the town or the province, with
//     the proposals shown above the three boxes and their confirmation.
//
// One block serves the customer card, the booking window (holder), the
// daily-entry window and the document window. The host creates the block on
// itself with the places of its controls and the profile of its differences;
// the block builds and wires its controls; the host reacts to the callbacks
// (its own load of the chosen customer above all).

#include "customers/Comuni.h"
#include "customers/ProposteClienti.h"
#include "platform/ui/Form.h"

#include <functional>
#include <optional>
#include <vector>

namespace customers {

enum class OspiteBlocco { SchedaCliente, Prenotazione, Ingressi, Documento };

// Where the hosts' copies of the block differ.
struct ProfiloBlocco {
    bool ricercaNomi = true;            // surname and first-name searches, and the index list
    bool ricercaCodice = true;          // Enter in the code box looks the code up
    VoceNome voceNome = VoceNome::CognomeNome;  // entries of the first-name list
    bool segnaModificato = false;       // typing in the block marks the window as modified
    bool codiceNonTrovatoSvuota = false;  // a code without card empties the window (keeping the code)
    bool ragSocialeVersoIndirizzo = false;  // Enter in the company name goes to the address
    bool confermaVersoPiva = false;     // a confirmation itself moves the focus to Piva
    bool clicPropostaConferma = false;  // a click on a shown proposal confirms it
    bool maiuscoloDaRagSociale = false;  // with no address the capitals follow the company name
    bool invioSuKeyDown = false;        // Enter in Cap and Citta taken on key down
    bool cursoreFineCapProvincia = true;  // caret to the end when Cap or Provincia gets the focus
    bool suggerimentoRagSociale = false;  // tool tip of the company name when longer than 40
    bool codiceSelezionaTutto = false;  // the code box selects its whole text on getting the focus
    int lunghezzaCitta = 50;            // characters the town box takes
    int lunghezzaProvincia = 2;         // characters the province box takes
    // Enter in Cap, Citta and Provincia moves the focus on before it confirms
    // the proposal (the confirmation then takes it to Piva).
    bool invioSpostaPrimaDiConfermare = false;
    // The municipality search returns at once when all three texts are empty
    // or the look-up is switched off, before Esc would hide the proposals.
    bool ricercaVuotaLasciaProposte = false;

    static ProfiloBlocco Di(OspiteBlocco ospite);
};

// The places of the block's controls, in twips, with the host's look where
// it has one. The names are those the host's code uses.
struct PostoControllo {
    ui::Twips at;
    ui::Look look;
};

struct DisposizioneBlocco {
    std::optional<PostoControllo> codiceAnagrafica;  // none: the host has no code box
    PostoControllo ragSociale;
    std::optional<PostoControllo> cognome;           // none in the document window
    std::optional<PostoControllo> nome;
    QString nomeIndice = QStringLiteral("Indice");   // the hidden index combo ("IndiceCliente")
    PostoControllo cap;
    PostoControllo citta;
    PostoControllo provincia;
    PostoControllo capV;       // the proposals, just above Cap, Citta and Provincia
    PostoControllo cittaV;
    PostoControllo provinciaV;
    PostoControllo cittaVL;    // the list of towns, above Citta
};

// The host's own controls the block reads or sends the focus to.
struct CampiOspite {
    ui::TextBox* indirizzo = nullptr;  // its letter case decides the case of a confirmed town
    ui::Control* piva = nullptr;       // the focus goes there after a town is picked
    ui::Control* dopoNome = nullptr;   // where Enter in the first name goes
};

class BloccoCliente {
public:
    BloccoCliente(ui::Form& ospite, ProfiloBlocco profilo, const DisposizioneBlocco& disposizione, CampiOspite campi);
    BloccoCliente(const BloccoCliente&) = delete;
    BloccoCliente& operator=(const BloccoCliente&) = delete;

    const ProfiloBlocco& Profilo() const { return profilo_; }

    // The controls (nullptr for those the host does not have).
    ui::TextBox* CodiceAnagrafica() const { return codice_; }
    ui::ComboBox* RagSociale() const { return ragSociale_; }
    ui::ComboBox* Cognome() const { return cognome_; }
    ui::ComboBox* Nome() const { return nome_; }
    ui::ComboBox* Indice() const { return indice_; }
    ui::TextBox* Cap() const { return cap_; }
    ui::TextBox* Citta() const { return citta_; }
    ui::TextBox* Provincia() const { return provincia_; }
    ui::TextBox* CapV() const { return capV_; }
    ui::TextBox* CittaV() const { return cittaV_; }
    ui::TextBox* ProvinciaV() const { return provinciaV_; }
    ui::ListBox* CittaVL() const { return cittaVL_; }

    // The Indice of the customer shown: the number at the start of the
    // hidden combo's text, 0 when there is none.
    int IndiceCliente() const;
    void ImpostaIndice(const QString& testo);

    // While set, the three searches return at once.
    bool InCaricamento() const { return inCaricamento_; }
    void SetInCaricamento(bool v) { inCaricamento_ = v; }
    // Sets InCaricamento for its lifetime (and puts back the value it had).
    class Sospensione {
    public:
        explicit Sospensione(BloccoCliente& b) : b_(b), prima_(b.inCaricamento_) { b_.inCaricamento_ = true; }
        ~Sospensione() { b_.inCaricamento_ = prima_; }
        Sospensione(const Sospensione&) = delete;
        Sospensione& operator=(const Sospensione&) = delete;

    private:
        BloccoCliente& b_;
        bool prima_;
    };

    // The field the focus came from into the town list: 1 Cap, 2 Citta, 3 Provincia.
    int OrigineProposti() const { return origineProposti_; }

    // What the host does.
    std::function<void()> CaricaCliente;          // load the card named by the index combo
    std::function<void(const QString& codice)> CodiceNonTrovato;  // the code typed has no card
    std::function<void()> Modificato;             // a field of the block changed
    std::function<void()> RicercaEseguita;        // after every search
    std::function<void()> PrimaDellaRicercaRagSociale;  // the company name changed, before its search
    std::function<void(const QString& ragSociale)> RagioneSocialeScelta;  // document: a company chosen
    std::function<bool()> ComuniAttivi;           // document: the municipality look-up is on
    std::function<bool()> ClienteCaricato;        // a customer is loaded (default: index not 0)

    // The operations of the block, as the events call them.
    void Ricerca(CampoRicerca campo);             // search as you type on that box
    void Scegli(CampoRicerca campo);              // an entry of that box's list chosen
    void ControllaEsistenzaAnagrafica();
    void CercaAnagrafica();
    void COMUNE_Ricerca(const QString& capRic, const QString& cittaRic, const QString& provinciaRic, int codice);
    void COMUNE_ConfermaSelezionato();
    void COMUNE_NascondiProposti();
    void ScegliComune();                          // the town picked from CittaVL

    // The search of each box for the texts now in them (used when a window
    // opens on an empty card, whose boxes were already empty).
    void RicercheIniziali();

    // The municipality rows of the last look-up, in the list's order.
    const std::vector<Comune>& RigheComuni() const { return righeComuni_; }

private:
    ui::ComboBox* Box(CampoRicerca campo) const;
    void CollegaRicerca(ui::ComboBox* box, CampoRicerca campo, ui::Control* invio);
    void CollegaIndirizzo(ui::TextBox* campo, int origine, ui::Control* invio, bool selezionaTutto, bool cursoreFine);
    void SegnaModificato();
    void Proposte(bool visibili);
    QString TestoCampo(ui::TextBox* t) const { return t ? t->Text() : QString(); }
    void RicercaIn(CampoRicerca campo, bool segna);
    void Carica(bool sospendi);

    ui::Form& ospite_;
    ProfiloBlocco profilo_;
    CampiOspite campi_;
    ui::TextBox* codice_ = nullptr;
    ui::ComboBox* ragSociale_ = nullptr;
    ui::ComboBox* cognome_ = nullptr;
    ui::ComboBox* nome_ = nullptr;
    ui::ComboBox* indice_ = nullptr;
    ui::TextBox* cap_ = nullptr;
    ui::TextBox* citta_ = nullptr;
    ui::TextBox* provincia_ = nullptr;
    ui::TextBox* capV_ = nullptr;
    ui::TextBox* cittaV_ = nullptr;
    ui::TextBox* provinciaV_ = nullptr;
    ui::ListBox* cittaVL_ = nullptr;
    bool inCaricamento_ = false;
    int origineProposti_ = 0;
    std::vector<Comune> righeComuni_;
};

}  // namespace customers
