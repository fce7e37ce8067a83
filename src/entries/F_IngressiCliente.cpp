// The customer frame of F_Ingressi: the quick-entry block with this window's
// settings, the fields around it, the offer of a new card and the address
// rows that can be hidden.

#include "entries/F_Ingressi.h"

#include "core/Anagrafiche.h"
#include "core/Diritti.h"
#include "core/Globali.h"
#include "core/Variabili.h"
#include "customers/F_SchedaAnagrafica.h"
#include "customers/Schede.h"
#include "entries/CampiIngresso.h"
#include "platform/ui/Dialogs.h"

namespace entries {

using namespace ui;

namespace {

// Background of a tax code that is complete but fails its check; the next change of the text takes
// it away.
constexpr int Rosa = 0x00C0C0FF;

// Puts the cursor behind the text with nothing selected, so that typing adds to a customer's data
// rather than replacing it, unlike the price and date fields.
void CursoreAllaFine(TextBox* t)
{
    t->SetSelStart(static_cast<int>(t->Text().size()));
    t->SetSelLength(0);
}

// Makes Enter move to the next field and swallows the key. It takes over the field's KeyPress
// handler, so a field that needs more than this, like the notes, sets its own instead. The next
// control is held by pointer and must live as long as the handler.
void Invio(TextBox* t, Control* prossimo)
{
    t->KeyPress = [prossimo](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            prossimo->SetFocus();
        }
    };
}

}  // namespace

// The customer block must already exist, since its two callbacks are set here: one fills the
// fields from the chosen card, the other renews the offer of a new card after a search.
void F_Ingressi::CollegaCliente()
{
    blocco_->CaricaCliente = [this] { CaricaDatiCliente(); };
    blocco_->RicercaEseguita = [this] { ProproniCreaSchedaCliente(); };
    IndiceCliente->Change = [this] {
        // As the price-list button: the card only for a user with the customers right.
        Command21->SetEnabled(InteroIniziale(IndiceCliente->Text()) != 0 && core::HaDiritto(core::Diritto::Anagrafiche));
        // Linking a card withdraws the offer to create one, and removing the link brings it back
        // if a name is present.
        ProproniCreaSchedaCliente();
    };
    ClsCliente->Click = [this] { PulisciCampiCliente(); };
    Command21->Click = [this] { Command21_Click(); };
    MostraIndirizzo->Click = [this] { MostraIndirizzo_Click(); };
    NascondiIndirizzo->Click = [this] { NascondiIndirizzo_Click(); };

    for (TextBox* t : {Cellulare, Telefono, Fax, Indirizzo, Piva, CodiceFiscale})
        t->GotFocus = [t] { CursoreAllaFine(t); };
    Invio(Cellulare, Telefono);
    Invio(Telefono, Fax);
    Invio(Fax, Email);
    Email->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            NoteCliente->SetFocus();
        }
    };
    NoteCliente->KeyPress = [this](int& KeyAscii) {
        // With the address rows hidden, Enter starts a new line of the notes.
        if (KeyAscii == vbKeyReturn && Indirizzo->Visible()) {
            KeyAscii = 0;
            Indirizzo->SetFocus();
        }
    };
    Invio(Indirizzo, Cap);
    Invio(Piva, CodiceFiscale);
    // The last customer field leads on to the description in the entry frame.
    Invio(CodiceFiscale, Descrizione);
    Piva->Change = [this] { Piva->SetBackColor(vbWindowBackground); };
    Piva->LostFocus = [this] {
        // Only a warning: the text stays as typed and the operator can go on.
        if (!core::ControllaPartitaIva(Piva->Text()))
            MsgBox(QStringLiteral("Controllare Partita Iva"), vbExclamation + vbOKOnly);
    };
    CodiceFiscale->Change = [this] { CodiceFiscale->SetBackColor(vbWindowBackground); };
    CodiceFiscale->KeyUp = [this](int&, int) {
        // A check that fails returns a text, one that passes an empty one. Shorter codes are not
        // judged, so nothing turns pink while the first 15 characters are typed. The test sits in
        // KeyUp, which follows the Change that resets the colour, so the mark remains.
        if (CodiceFiscale->Text().size() == 16 && !core::ControllaCodiceFiscale(CodiceFiscale->Text()).isEmpty())
            CodiceFiscale->SetBackColor(Rosa);
    };
}

// Copies the card into the entry's own fields, where it can be edited for this entry alone;
// nothing is written to the archive here.
void F_Ingressi::CaricaDatiCliente()
{
    const std::optional<customers::DatiScheda> s = customers::LeggiScheda(InteroIniziale(IndiceCliente->Text()));
    if (!s) {
        // A card that cannot be read also loses its link, because the index is cleared with the
        // other fields.
        PulisciCampiCliente();
        return;
    }
    CodiceAnagrafica->SetText(s->codiceAnagrafica);
    RagSociale->SetText(s->ragSociale);
    Nome->SetText(s->nome);
    Cognome->SetText(s->cognome);
    Indirizzo->SetText(s->indirizzo);
    Cap->SetText(s->cap);
    Citta->SetText(s->comune);
    Provincia->SetText(s->provincia);
    Piva->SetText(s->piva);
    CodiceFiscale->SetText(s->codiceFiscale);
    Cellulare->SetText(s->cellulare);
    Telefono->SetText(s->telefono);
    Fax->SetText(s->fax);
    Email->SetText(s->email);
    NoteCliente->SetText(s->note);
}

// Clears the link to the card together with the copied texts, so an entry saved afterwards has
// customer index 0.
void F_Ingressi::PulisciCampiCliente()
{
    IndiceCliente->SetText(QString());
    CodiceAnagrafica->SetText(QString());
    RagSociale->SetText(QString());
    Nome->SetText(QString());
    Cognome->SetText(QString());
    for (TextBox* t : {Indirizzo, Cap, Citta, Provincia, Piva, CodiceFiscale, Cellulare, Telefono, Fax, Email})
        t->SetText(QString());
    NoteCliente->SetText(QString());
}

QString F_Ingressi::CalcolaCodiceAnagrafica() { return core::ProssimoCodiceAnagrafica(); }

void F_Ingressi::Command21_Click()
{
    const int indice = InteroIniziale(IndiceCliente->Text());
    // Without a linked card there is nothing to open.
    if (indice == 0)
        return;
    customers::ApriSchedaCliente(indice);
}

void F_Ingressi::DisponiIndirizzo(bool nascondi)
{
    NascondiIndirizzo->SetVisible(!nascondi);
    MostraIndirizzo->SetVisible(nascondi);
    for (Control* c : std::initializer_list<Control*>{LIndirizzo, Lcap, LPiva, Indirizzo, Cap, Citta, Provincia, Piva,
                                                       CodiceFiscale})
        c->SetVisible(!nascondi);
    // These four are only ever hidden here; showing the address rows again does not bring them
    // back.
    if (nascondi)
        for (Control* c : std::initializer_list<Control*>{CapV, CittaVL, CittaV, ProvinciaV})
            c->SetVisible(false);
    // The notes grow into the room left by the hidden rows, from 330 to 1410, and shrink again
    // before the rows would lie under them.
    NoteCliente->SetHeight(nascondi ? 1410 : 330);
}

void F_Ingressi::NascondiIndirizzo_Click()
{
    DisponiIndirizzo(true);
    // The choice is stored as 1 for hidden and 0 for shown. Only the two buttons write it, so
    // DisponiIndirizzo can apply a layout without changing what is remembered.
    core::ScriviVariabileNumerica(QStringLiteral("F_IngressiSpiaggia_NascondiIndirizzo"), 1);
}

void F_Ingressi::MostraIndirizzo_Click()
{
    DisponiIndirizzo(false);
    core::ScriviVariabileNumerica(QStringLiteral("F_IngressiSpiaggia_NascondiIndirizzo"), 0);
}

}  // namespace entries
