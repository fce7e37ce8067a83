/*
 * Builds the customer fields on a host window and wires their events to two kinds of look-up.
 * Typing in a name box refills its list and a parallel hidden list of card indices; choosing an
 * entry puts its index in the hidden combo and asks the host to load that card. Releasing a key in
 * an address box searches the municipalities and fills the proposal boxes, and a confirmation
 * copies these into the real fields. The flag inCaricamento_ keeps texts written by code from
 * starting name searches. The profile decides which steps run and in what order.
 */
#include "customers/BloccoCliente.h"

#include "core/Attendere.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "customers/Schede.h"
#include "platform/ui/Dialogs.h"

namespace customers {

namespace {

constexpr int GialloChiaro = 0x0080FFFF;

// Fills only what the host left open: with a default of 5, a look whose maxLength is 0 gets 5,
// while one that says 8 keeps 8. An alignment of -1 means there is no default to apply.
ui::Look ConAspetto(ui::Look look, int maxLength, int allineamento = -1)
{
    if (maxLength > 0 && look.maxLength == 0)
        look.maxLength = maxLength;
    if (allineamento >= 0 && look.align < 0)
        look.align = allineamento;
    return look;
}

// Colour and alignment are defaults the host may override, but hidden and out of the tab order are
// imposed: a proposal shows up only after a look-up has filled it.
ui::Look Proposta(ui::Look look, bool centrata)
{
    if (!look.back)
        look.back = GialloChiaro;
    if (centrata && look.align < 0)
        look.align = ui::vbCenter;
    look.visible = false;
    look.tabStop = false;
    return look;
}

void CursoreAllaFine(ui::TextBox* t)
{
    t->SetSelStart(static_cast<int>(t->Text().size()));
    t->SetSelLength(0);
}

// A null control counts as not visible, so a missing Enter target needs no check of its own.
bool Visibile(ui::Control* c) { return c && c->Visible(); }

}  // namespace

// Starts from the defaults declared with the struct and sets only what differs for each host;
// Ingressi runs on the defaults alone.
ProfiloBlocco ProfiloBlocco::Di(OspiteBlocco ospite)
{
    ProfiloBlocco p;
    switch (ospite) {
    case OspiteBlocco::SchedaCliente:
        p.voceNome = VoceNome::NomeCognome;
        p.segnaModificato = true;
        p.codiceNonTrovatoSvuota = true;
        break;
    case OspiteBlocco::Prenotazione:
        // The town as long as the booking's copy of the holder keeps it.
        p.codiceSelezionaTutto = true;
        p.lunghezzaCitta = LunghezzaColonnaScheda;
        break;
    case OspiteBlocco::Ingressi:
        break;
    case OspiteBlocco::Documento:
        p.ricercaNomi = false;
        p.ricercaCodice = false;
        p.ragSocialeVersoIndirizzo = true;
        p.confermaVersoPiva = true;
        p.clicPropostaConferma = true;
        p.maiuscoloDaRagSociale = true;
        p.invioSuKeyDown = true;
        p.cursoreFineCapProvincia = false;
        p.suggerimentoRagSociale = true;
        p.lunghezzaProvincia = 4;
        p.invioSpostaPrimaDiConfermare = true;
        p.ricercaVuotaLasciaProposte = true;
        break;
    }
    return p;
}

// All controls are created before any is wired, because the wiring functions copy the pointers
// they receive: a box created later would be captured as null. The event handlers also hold this,
// so the block must live as long as its controls can raise events.
BloccoCliente::BloccoCliente(ui::Form& ospite, ProfiloBlocco profilo, const DisposizioneBlocco& d, CampiOspite campi)
    : ospite_(ospite), profilo_(profilo), campi_(campi)
{
    if (d.codiceAnagrafica)
        codice_ = ospite.AddTextBox(QStringLiteral("CodiceAnagrafica"), d.codiceAnagrafica->at, {},
                                    ConAspetto(d.codiceAnagrafica->look, LunghezzaColonnaScheda));
    ragSociale_ = ospite.AddComboBox(QStringLiteral("RagSociale"), d.ragSociale.at, {}, d.ragSociale.look);
    if (profilo_.ricercaNomi && d.cognome)
        cognome_ = ospite.AddComboBox(QStringLiteral("Cognome"), d.cognome->at, {}, d.cognome->look);
    if (profilo_.ricercaNomi && d.nome)
        nome_ = ospite.AddComboBox(QStringLiteral("Nome"), d.nome->at, {}, d.nome->look);
    if (profilo_.ricercaNomi) {
        ui::Look nascosto;
        nascosto.visible = false;
        nascosto.tabStop = false;
        nascosto.style = ui::vbComboDropdown;
        indice_ = ospite.AddComboBox(d.nomeIndice, {0, 0, 1215, 315}, {}, nascosto);
        // The searches are suspended during the load, or each name the host writes would raise
        // Change and refill the lists.
        indice_->Click = [this] {
            Sospensione s(*this);
            if (CaricaCliente)
                CaricaCliente();
        };
    }
    // Boxes this host lacks are null, and a combo that is not editable has no line edit to limit.
    for (ui::ComboBox* c : {ragSociale_, cognome_, nome_})
        if (c && c->isEditable())
            c->lineEdit()->setMaxLength(LunghezzaColonnaScheda);

    cap_ = ospite.AddTextBox(QStringLiteral("Cap"), d.cap.at, {}, ConAspetto(d.cap.look, 5));
    citta_ = ospite.AddTextBox(QStringLiteral("Citta"), d.citta.at, {}, ConAspetto(d.citta.look, profilo_.lunghezzaCitta));
    provincia_ = ospite.AddTextBox(QStringLiteral("Provincia"), d.provincia.at, {},
                                   ConAspetto(d.provincia.look, profilo_.lunghezzaProvincia, ui::vbCenter));
    capV_ = ospite.AddTextBox(QStringLiteral("CapV"), d.capV.at, {}, Proposta(d.capV.look, true));
    cittaV_ = ospite.AddTextBox(QStringLiteral("CittaV"), d.cittaV.at, {}, Proposta(d.cittaV.look, true));
    provinciaV_ = ospite.AddTextBox(QStringLiteral("ProvinciaV"), d.provinciaV.at, {}, Proposta(d.provinciaV.look, true));
    cittaVL_ = ospite.AddListBox(QStringLiteral("CittaVL"), d.cittaVL.at, Proposta(d.cittaVL.look, false));

    // The name boxes and where Enter sends the focus from each.
    CollegaRicerca(ragSociale_, CampoRicerca::RagSociale,
                   profilo_.ragSocialeVersoIndirizzo ? static_cast<ui::Control*>(campi_.indirizzo) : cognome_);
    // In a host without these boxes both pointers are null, and CollegaRicerca returns without
    // wiring anything.
    CollegaRicerca(cognome_, CampoRicerca::Cognome, nome_);
    CollegaRicerca(nome_, CampoRicerca::Nome, campi_.dopoNome);

    if (codice_) {
        codice_->Change = [this] { SegnaModificato(); };
        codice_->GotFocus = [this] {
            if (profilo_.codiceSelezionaTutto) {
                codice_->SetSelStart(0);
                codice_->SetSelLength(static_cast<int>(codice_->Text().size()));
            } else {
                CursoreAllaFine(codice_);
            }
        };
        codice_->KeyPress = [this](int& KeyAscii) {
            if (KeyAscii != ui::vbKeyReturn)
                return;
            KeyAscii = 0;
            // The look-up comes before the focus moves, since entering the company name searches
            // again on the text it then holds, which a load may have just replaced.
            if (profilo_.ricercaCodice && !codice_->Text().isEmpty())
                CercaAnagrafica();
            if (ragSociale_)
                ragSociale_->SetFocus();
        };
    }

    CollegaIndirizzo(cap_, 1, citta_, true, profilo_.cursoreFineCapProvincia);
    CollegaIndirizzo(citta_, 2, provincia_, false, false);
    CollegaIndirizzo(provincia_, 3, campi_.piva, false, profilo_.cursoreFineCapProvincia);

    cittaVL_->DblClick = [this] { ScegliComune(); };
    cittaVL_->KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn) {
            KeyCode = 0;
            ScegliComune();
        } else if (KeyCode == ui::vbKeyEscape) {
            KeyCode = 0;
            // The origin is recorded when an arrow key moves the focus into the list; while it is
            // still 0, Esc goes to Piva. Going back to one of the three address boxes also hides
            // the proposals, through its GotFocus.
            ui::Control* torna = origineProposti_ == 1   ? static_cast<ui::Control*>(cap_)
                                 : origineProposti_ == 2 ? citta_
                                 : origineProposti_ == 3 ? provincia_
                                                         : campi_.piva;
            if (torna)
                torna->SetFocus();
        }
    };
    // A click on any one of the three proposals confirms them all together.
    if (profilo_.clicPropostaConferma)
        for (ui::TextBox* t : {capV_, cittaV_, provinciaV_})
            t->Click = [this] { COMUNE_ConfermaSelezionato(); };
}

// The result is null when the host lacks the box, so callers must check it.
ui::ComboBox* BloccoCliente::Box(CampoRicerca campo) const
{
    switch (campo) {
    case CampoRicerca::Cognome:
        return cognome_;
    case CampoRicerca::Nome:
        return nome_;
    case CampoRicerca::RagSociale:
        break;
    }
    return ragSociale_;
}

void BloccoCliente::CollegaRicerca(ui::ComboBox* box, CampoRicerca campo, ui::Control* invio)
{
    if (!box)
        return;
    box->Change = [this, campo] {
        // Skipped during a load or a running search, when the text changes by code and not by the
        // operator's typing.
        if (campo == CampoRicerca::RagSociale && PrimaDellaRicercaRagSociale && !inCaricamento_)
            PrimaDellaRicercaRagSociale();
        Ricerca(campo);
    };
    box->Click = [this, campo] { Scegli(campo); };
    // The three boxes share one index list, which holds the indices of the box searched last.
    // Entering a box therefore searches again, without marking the window as modified; otherwise
    // Scegli could pair an entry with the index of another box's list.
    box->GotFocus = [this, campo] { RicercaIn(campo, false); };
    box->KeyDown = [this, invio](int& KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn && Visibile(invio)) {
            KeyCode = 0;
            invio->SetFocus();
        }
    };
    box->LostFocus = [this] {
        // The host's own answer comes first. Without it the index decides, and a host with no
        // index combo then counts as having no customer loaded.
        const bool caricato = ClienteCaricato ? ClienteCaricato() : IndiceCliente() != 0;
        if (!caricato)
            ControllaEsistenzaAnagrafica();
    };
}

// Wires one address box. Change only marks the window as modified; the municipality search hangs
// on KeyUp and DblClick, so texts written by code never start it.
void BloccoCliente::CollegaIndirizzo(ui::TextBox* campo, int origine, ui::Control* invio, bool selezionaTutto,
                                     bool cursoreFine)
{
    campo->Change = [this] { SegnaModificato(); };
    campo->Click = [this] { COMUNE_NascondiProposti(); };
    campo->GotFocus = [this, campo, cursoreFine] {
        COMUNE_NascondiProposti();
        if (cursoreFine)
            CursoreAllaFine(campo);
    };
    // Only the box's own text is passed and the other two stay empty, which is how COMUNE_Ricerca
    // knows the field to search by.
    auto argomenti = [this, campo](int codice) {
        const QString t = campo->Text();
        if (campo == cap_)
            COMUNE_Ricerca(t, {}, {}, codice);
        else if (campo == citta_)
            COMUNE_Ricerca({}, t, {}, codice);
        else
            COMUNE_Ricerca({}, {}, t, codice);
    };
    campo->DblClick = [argomenti] { argomenti(tasto::Forza); };
    auto invia = [this, invio, selezionaTutto] {
        const bool primaSposta = profilo_.invioSpostaPrimaDiConfermare;
        if (primaSposta && Visibile(invio))
            invio->SetFocus();
        COMUNE_ConfermaSelezionato();
        // Provincia has no target when the host gives no Piva; the proposal is confirmed all the
        // same.
        if (!invio)
            return;
        // The focus stays where the confirmation sent it, except from Cap,
        // which goes back to Citta with its whole text selected.
        if (!primaSposta || selezionaTutto)
            invio->SetFocus();
        if (selezionaTutto)
            if (auto* t = dynamic_cast<ui::TextBox*>(invio)) {
                t->SetSelStart(0);
                t->SetSelLength(static_cast<int>(t->Text().size()));
            }
    };
    // Provincia takes Enter on key press even where the profile asks for key down.
    const bool suKeyDown = profilo_.invioSuKeyDown && campo != provincia_;
    if (suKeyDown) {
        campo->KeyDown = [invia](int& KeyCode, int) {
            if (KeyCode == ui::vbKeyReturn) {
                KeyCode = 0;
                invia();
            }
        };
    } else {
        campo->KeyPress = [invia](int& KeyAscii) {
            if (KeyAscii == ui::vbKeyReturn) {
                KeyAscii = 0;
                invia();
            }
        };
    }
    // On key up the box already holds the character just typed. Either arrow enters a visible
    // list; with the list hidden, up forces a search and down does nothing. Any other key goes on
    // to the search with its code.
    campo->KeyUp = [this, origine, argomenti](int& KeyCode, int) {
        if (KeyCode == tasto::FrecciaSu || KeyCode == tasto::FrecciaGiu) {
            if (cittaVL_->Visible()) {
                // Kept so that Esc in the list can return to this box.
                origineProposti_ = origine;
                cittaVL_->SetFocus();
                if (cittaVL_->ListCount() > 0)
                    cittaVL_->SetListIndex(0);
            } else if (KeyCode == tasto::FrecciaSu) {
                argomenti(tasto::Forza);
            }
            return;
        }
        argomenti(KeyCode);
    };
}

int BloccoCliente::IndiceCliente() const
{
    if (!indice_)
        return 0;
    return static_cast<int>(core::Val(indice_->Text()));
}

void BloccoCliente::ImpostaIndice(const QString& testo)
{
    if (indice_)
        indice_->SetText(testo);
}

void BloccoCliente::SegnaModificato()
{
    if (profilo_.segnaModificato && Modificato)
        Modificato();
}

void BloccoCliente::Ricerca(CampoRicerca campo) { RicercaIn(campo, true); }

// Refills one box's list for the text it holds. The flag stops the recursion that Clear and
// SetText would otherwise start through Change. With `segna` false the window is not marked as
// modified.
void BloccoCliente::RicercaIn(CampoRicerca campo, bool segna)
{
    ui::ComboBox* box = Box(campo);
    if (!box || inCaricamento_)
        return;
    inCaricamento_ = true;
    if (segna)
        SegnaModificato();
    const QString testo = box->Text();
    const bool indici = profilo_.ricercaNomi;
    // Lowers the flag even if reading the cards throws; left raised, it would block every later
    // search.
    struct Fine {
        bool& flag;
        ~Fine() { flag = false; }
    } fine{inCaricamento_};

    // The rows are read before any list is touched, so a failed read leaves the lists as they
    // were.
    const std::vector<RigaRicerca> righe = LeggiRigheRicerca(campo, testo);
    const customers::Proposte p = ComponiProposte(campo, profilo_.voceNome, righe);

    if (indici && indice_) {
        // The list goes, the index of the card shown stays.
        const QString indiceCorrente = indice_->Text();
        indice_->Clear();
        indice_->SetText(indiceCorrente);
    }
    // The caret is put back after the refill, so that typing goes on where it was: with the caret
    // after the second letter of a name, the next letter is still the third.
    const int cursore = box->SelStart();
    box->Clear();
    box->SetText(testo);
    for (const QString& v : p.voci)
        box->AddItem(v);
    box->SetSelStart(cursore);
    // Indices go in with the same order as the entries, because Scegli pairs the two lists by
    // position.
    if (indici && indice_)
        for (const QString& i : p.indici)
            indice_->AddItem(i);
    // Lowered before the callback, so that the host may start searches from it.
    inCaricamento_ = false;

    if (campo == CampoRicerca::RagSociale && profilo_.suggerimentoRagSociale)
        ragSociale_->SetToolTipText(testo.size() > 40 ? testo : QString());
    if (RicercaEseguita)
        RicercaEseguita();
}

// Boxes the host lacks are skipped. The index list ends up with the indices of the last box
// searched, which is harmless because entering a box searches again.
void BloccoCliente::RicercheIniziali()
{
    for (CampoRicerca c : {CampoRicerca::RagSociale, CampoRicerca::Cognome, CampoRicerca::Nome})
        RicercaIn(c, false);
}

// With `sospendi` the texts written by the host start no searches. Without it they may, so the
// lists can follow the loaded names.
void BloccoCliente::Carica(bool sospendi)
{
    if (sospendi) {
        Sospensione s(*this);
        if (CaricaCliente)
            CaricaCliente();
    } else if (CaricaCliente) {
        CaricaCliente();
    }
}

void BloccoCliente::Scegli(CampoRicerca campo)
{
    ui::ComboBox* box = Box(campo);
    if (!box)
        return;
    if (!profilo_.ricercaNomi) {
        // The document window loads the first card with exactly the chosen name.
        if (RagioneSocialeScelta)
            RagioneSocialeScelta(box->Text());
        return;
    }
    // The entry at position 2 takes the index at position 2. With nothing selected (-1), or a
    // position past the index list, the index is emptied, IndiceCliente gives 0 and the host's
    // load is still called. The index combo exists here, as the constructor makes it whenever
    // ricercaNomi is set.
    const int pos = box->ListIndex();
    ImpostaIndice(pos >= 0 && pos < indice_->ListCount() ? indice_->List(pos) : QString());
    Carica(true);
}

// Names of missing boxes are compared as empty texts. A refusal leaves everything as typed.
void BloccoCliente::ControllaEsistenzaAnagrafica()
{
    const QString rag = ragSociale_ ? ragSociale_->Text() : QString();
    const QString cog = cognome_ ? cognome_->Text() : QString();
    const QString nom = nome_ ? nome_->Text() : QString();
    const std::optional<int> trovata = SchedaConStessoNome(rag, cog, nom);
    if (!trovata)
        return;
    if (ui::MsgBox(QStringLiteral("Attenzione la scheda cliente già esiste, caricarla?"), ui::vbYesNo + ui::vbInformation)
        != ui::vbYes)
        return;
    // Without an index combo the card can only be named to the host by its company name.
    if (!profilo_.ricercaNomi) {
        if (RagioneSocialeScelta)
            RagioneSocialeScelta(rag.trimmed());
        return;
    }
    ImpostaIndice(QString::number(*trovata));
    Carica(false);
}

void BloccoCliente::CercaAnagrafica()
{
    if (!codice_)
        return;
    const QString codice = codice_->Text();
    const std::optional<int> trovata = IndiceDaCodice(codice);
    if (trovata) {
        ImpostaIndice(QString::number(*trovata));
        Carica(false);
        return;
    }
    if (CodiceNonTrovato)
        CodiceNonTrovato(codice);
}

void BloccoCliente::Proposte(bool visibili)
{
    // The list type is spelled out because text boxes and a list box have no common type the
    // compiler could deduce from the braces.
    for (ui::Control* c : std::initializer_list<ui::Control*>{capV_, cittaV_, cittaVL_, provinciaV_})
        c->SetVisible(visibili);
}

void BloccoCliente::COMUNE_NascondiProposti() { Proposte(false); }

// `codice` is the key released, or Forza for a search asked for on purpose. At most one text is
// expected to be filled.
void BloccoCliente::COMUNE_Ricerca(const QString& capRic, const QString& cittaRic, const QString& provinciaRic, int codice)
{
    // The release of Enter also arrives through KeyUp; let through, it would hide the proposals or
    // search again.
    if (codice == tasto::Invio)
        return;
    // Emptying a box by hand leaves the proposals on screen here, while for the other hosts the
    // same step hides them below.
    if (profilo_.ricercaVuotaLasciaProposte) {
        if (ComuniAttivi && !ComuniAttivi())
            return;
        if (capRic.isEmpty() && cittaRic.isEmpty() && provinciaRic.isEmpty())
            return;
    }
    COMUNE_NascondiProposti();
    if (codice == tasto::Esc)
        return;
    if (ComuniAttivi && !ComuniAttivi())
        return;
    // A search started by typing runs only while the other two boxes are empty, so correcting a
    // complete address brings up no proposals. With Citta filled, a digit typed in Cap finds
    // nothing, but a double click or the up arrow still searches.
    if (codice != tasto::Forza) {
        if (!capRic.isEmpty() && (!citta_->Text().isEmpty() || !provincia_->Text().isEmpty()))
            return;
        if (!cittaRic.isEmpty() && (!cap_->Text().isEmpty() || !provincia_->Text().isEmpty()))
            return;
        if (!provinciaRic.isEmpty() && (!cap_->Text().isEmpty() || !citta_->Text().isEmpty()))
            return;
    }
    // List and rows are emptied together, since ScegliComune finds a row by its position in the
    // list.
    cittaVL_->Clear();
    righeComuni_.clear();
    if (capRic.isEmpty() && cittaRic.isEmpty() && provinciaRic.isEmpty())
        return;
    // The last non-empty text decides the key.
    ChiaveComune chiave = ChiaveComune::Cap;
    QString testo = capRic;
    if (!cittaRic.isEmpty()) {
        chiave = ChiaveComune::Citta;
        testo = cittaRic;
    }
    if (!provinciaRic.isEmpty()) {
        chiave = ChiaveComune::Provincia;
        testo = provinciaRic;
    }

    std::vector<Comune> righe;
    // The count starts at 0, so a limit of 3 would allow four look-ups with three waits between
    // them, numbered 1 to 3.
    for (int tentativo = 0;; ++tentativo) {
        try {
            righe = CercaComuni(core::PercorsoArchivioCodici, chiave, testo);
            break;
        } catch (const db::DbError& e) {
            // A locked archive is tried again behind the busy notice; any
            // other failure (a missing archive) ends the look-up quietly.
            if (e.number() != db::err::Locked || tentativo >= core::LimiteRipetizioni)
                return;
            core::AttendiArchivioOccupato(tentativo + 1);
        }
    }
    if (righe.empty())
        return;
    // The first row stands for all until a town is picked; ScegliComune then replaces these with
    // the values of the chosen row.
    capV_->SetText(righe.front().cap);
    provinciaV_->SetText(righe.front().provincia);
    for (const Comune& c : righe) {
        cittaVL_->AddItem(c.comune);
        // Each row overwrites the one before, which does no harm: the box is shown below only when
        // there is a single row.
        cittaV_->SetText(c.comune);
    }
    righeComuni_ = std::move(righe);
    // After a search by province the postcode stays hidden, but its text is filled and a
    // confirmation copies it.
    if (chiave != ChiaveComune::Provincia)
        capV_->SetVisible(true);
    // With several towns only the list is shown. CittaV stays hidden, so Enter confirms nothing
    // until one is picked.
    if (cittaVL_->ListCount() < 2)
        cittaV_->SetVisible(true);
    else
        cittaVL_->SetVisible(true);
    provinciaV_->SetVisible(true);
}

void BloccoCliente::ScegliComune()
{
    const int pos = cittaVL_->ListIndex();
    cittaV_->SetText(cittaVL_->Text());
    // Must be visible before the confirmation below, which does nothing while CittaV is hidden.
    cittaV_->SetVisible(true);
    // With no entry selected there is nothing to confirm.
    if (cittaV_->Text().isEmpty())
        return;
    // The row of the chosen entry gives its own postcode and province, also
    // when the same name belongs to municipalities of other provinces.
    if (pos >= 0 && pos < static_cast<int>(righeComuni_.size())
        && righeComuni_[static_cast<size_t>(pos)].comune == cittaV_->Text()) {
        const Comune& c = righeComuni_[static_cast<size_t>(pos)];
        capV_->SetText(c.cap);
        cittaV_->SetText(c.comune);
        provinciaV_->SetText(c.provincia);
    }
    cittaVL_->SetVisible(false);
    COMUNE_ConfermaSelezionato();
    if (campi_.piva)
        campi_.piva->SetFocus();
}

// Copies the proposals into the real fields. A visible CittaV is the sign that a single town is on
// offer, so calling this without one changes nothing.
void BloccoCliente::COMUNE_ConfermaSelezionato()
{
    if (!cittaV_->Visible())
        return;
    const QString indirizzo = campi_.indirizzo ? campi_.indirizzo->Text() : QString();
    // The second text for the choice of capitals is the company name or the first name, by
    // profile; a missing box counts as empty.
    const QString alternativa = profilo_.maiuscoloDaRagSociale ? (ragSociale_ ? ragSociale_->Text() : QString())
                                                              : (nome_ ? nome_->Text() : QString());
    const bool maiuscolo = ConfermaInMaiuscolo(indirizzo, alternativa);
    cap_->SetText(capV_->Text());
    // In capitals, Roma becomes ROMA; the postcode is copied as it is.
    citta_->SetText(maiuscolo ? cittaV_->Text().toUpper() : cittaV_->Text());
    provincia_->SetText(maiuscolo ? provinciaV_->Text().toUpper() : provinciaV_->Text());
    // Hidden only after the copy, so that a second confirmation finds nothing to do.
    COMUNE_NascondiProposti();
    if (profilo_.confermaVersoPiva && campi_.piva)
        campi_.piva->SetFocus();
}

}  // namespace customers
