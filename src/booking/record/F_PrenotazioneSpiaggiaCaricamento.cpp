// The booking window: loading a booking, the header, navigation, rights, the
// unsaved-changes question and closing.
#include "booking/payments/PartePagamenti.h"
#include "booking/record/Apertura.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/RegolePrenotazione.h"
#include "booking/record/ScritturaPrenotazione.h"
#include "booking/rows/ParteRighe.h"
#include "core/Catalogo.h"
#include "core/ConnessioneTenuta.h"
#include "core/Diritti.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"

namespace booking {

using namespace ui;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// 0 is the value for a booking not stored yet: loading, navigation and the stored-only controls
// all test for it.
int F_PrenotazioneSpiaggia::IndiceNumerico() const { return NumeroIniziale(Indice->Text()); }

bool F_PrenotazioneSpiaggia::SoloLettura() const
{
    // An administrator is never read-only here, even when PrenotazioniSoloLettura is set.
    return !core::UtenteAmministratore && core::PrenotazioniSoloLettura;
}

// Reloads the whole window for the booking in Indice, so Indice must be set before the call. The
// header and places come first, then each part refreshes its own grids.
void F_PrenotazioneSpiaggia::AggiornaPrenotazione_Click()
{
    core::ConnessioneTenuta connessione;
    // Taken before the fields are read: a change by another computer between the two steps then
    // differs from this imprint. Taken afterwards, the imprint would include a change that the
    // fields do not show.
    PrendiImpronta();
    CaricaPrenotazione();
    Righe->Aggiorna_Click();
    Righe->AggiornaAnagrafiche_Click();
    Pagamenti->AggiornaAcconto_Click();
    Pagamenti->AggiornaScontrino_Click();
    Pagamenti->AggiornaDocumentiCollegati_Click();
    Pagamenti->AnnullaScontrinoDoc_Click();
    Indice_Change();
}

void F_PrenotazioneSpiaggia::PrendiImpronta()
{
    IndiceImpronta = IndiceNumerico();
    ImprontaCaricata = ImprontaPrenotazione(IndiceImpronta);
}

void F_PrenotazioneSpiaggia::CaricaPrenotazione()
{
    const int indice = IndiceNumerico();
    // Index 0 leaves every field as it is; emptying them is the job of PulisciCampi.
    if (indice == 0)
        return;
    std::optional<TestataPrenotazione> t;
    std::vector<PostoPrenotato> posti;
    {
        // Header and places are read in one opening of the archive, and the controls are filled
        // only after it is closed. The places are skipped when the header is not found.
        core::Archivio a = core::Archivio::Apri();
        t = LeggiTestata(*a, indice);
        if (t)
            posti = LeggiPosti(*a, indice);
        a.Chiudi();
    }
    if (!t)
        return;
    DataPrenotazione->SetText(core::TestoData(t->DataPrenotazione));
    NumeroPrenotazione->SetText(QString::number(t->NumeroPrenotazione));
    Stato->SetText(t->Stato);
    NotePrenotazione->SetText(t->NotePrenotazione);
    PrenotazioneDaConfermare->SetValue(t->PrenotazioneDaConfermare == 1 ? vbChecked : vbUnchecked);
    // A zero allowance or deposit total is shown as an empty field, while Totale is always written
    // as a number.
    Abbuono->SetText(t->Abbuono == 0 ? QString() : core::FormattaImporto(t->Abbuono));
    TotaleAcconto->SetText(t->TotaleAcconto == 0 ? QString() : core::FormattaImporto(t->TotaleAcconto));
    Totale->SetText(core::TestoNumero(t->Totale));
    Saldato->SetValue(t->Saldato == 1 ? vbChecked : vbUnchecked);
    SaldatoInData->SetText(core::TestoData(t->SaldatoInData));
    DescrizioneSaldo->SetText(t->DescrizioneSaldo);
    TipoPagamentoSaldo->SetText(t->TipoPagamentoSaldo);
    Riferimento->SetText(t->Riferimento);
    CodiceSchedaElettronica->SetText(t->CodiceSchedaElettronica);

    // The places of the booking, and only them: the tabs of a booking shown
    // before are dropped.
    ArticoliPrenotati.Imposta(posti);
    while (TabArticoli->TabCount() > 1)
        TabArticoli->RemoveTab(TabArticoli->TabCount());
    // One tab is left at this point. With places 12 and 13, the first pass adds tab 2, captions
    // tab 1 "12" and tab 2 "+"; the second adds tab 3, overwrites the "+" of tab 2 with "13" and
    // puts "+" on tab 3. The "+" tab therefore stays last.
    for (size_t i = 0; i < posti.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        if (TabArticoli->TabCount() == k)
            TabArticoli->AddTab(QString());
        TabArticoli->SetTabCaption(k, posti[i].Numero + S("  "));
        if (TabArticoli->TabCount() == k + 1)
            TabArticoli->SetTabCaption(k + 1, S("  + "));
    }
    ColoraDaConfermare();
    Pagamenti->ColoraSaldato();
    // Comes last, so that filling the fields above cannot leave the booking marked as changed.
    PrenotazioneModificata = false;
}

void F_PrenotazioneSpiaggia::PulisciCampi()
{
    Indice->SetText(QString());
    DataPrenotazione->SetText(QString());
    NumeroPrenotazione->SetText(QString());
    NotePrenotazione->SetText(QString());
    Stato->SetText(S("Aperto"));
    PrenotazioneDaConfermare->SetValue(vbUnchecked);
    Righe->PulisciCampiCliente();
    Righe->PulisciCampiAttrezzature();
    ColoraDaConfermare();
}

// Fills the places of a new booking from what the caller handed over. PostiDaPrenotare takes
// precedence; the selection in core::ArticoliSelezionati is used only when it is empty.
void F_PrenotazioneSpiaggia::CaricaArticoliPrenotati()
{
    std::vector<PostoSelezionato> posti;
    if (!PostiDaPrenotare().empty()) {
        posti = PostiDaPrenotare();
        // Emptied once taken, so that the next window does not book the same places again.
        PostiDaPrenotare().clear();
    } else {
        // Entry 0 is skipped, and the first entry with an empty code ends the list, even if filled
        // ones follow.
        for (int i = 1; i < static_cast<int>(core::ArticoliSelezionati.size()); ++i) {
            const auto& r = core::ArticoliSelezionati[static_cast<size_t>(i)];
            if (r[0].isEmpty())
                break;
            posti.push_back({r[0], r[1], r[2], r[3]});
        }
    }
    for (size_t j = 0; j < posti.size(); ++j) {
        const int i = static_cast<int>(j) + 1;
        const PostoSelezionato& s = posti[j];
        ArticoliPrenotati[i] = {s.CodiceArticolo, core::DescrizioneArticolo(s.CodiceArticolo), s.Numero, s.Dal, s.Al};
        TabArticoli->SetTabCaption(i, S("  ") + s.Numero + S("  "));
        // A "+" tab is added only when the place just written took the last tab; the next place
        // then overwrites that "+" and adds a new one.
        if (TabArticoli->TabCount() == i)
            TabArticoli->AddTab(S("  + "));
    }
}

void F_PrenotazioneSpiaggia::Indice_Change()
{
    const bool stored = IndiceNumerico() != 0;
    AnnoRiconferma->SetVisible(stored);
    SAnnoRiconferma->SetVisible(stored);
    Command4->SetVisible(stored);
    NascondiMostraCreaDocSco->SetVisible(!stored);
    if (!stored) {
        // The cover goes to the corner of its container and to the front, so that it lies over the
        // receipt and document controls.
        NascondiMostraCreaDocSco->Move(0, 0);
        Picture2->SetWidth(4215);
        NascondiMostraCreaDocSco->ZOrder(0);
    }
}

namespace {
// The neighbouring stored booking: the next one (avanti) or the previous one;
// from a new booking, the one with the highest index.
int Vicina(int indice, bool avanti)
{
    int trovata = 0;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs;
        if (indice == 0)
            rs = a->OpenRecordset(S("SELECT Indice FROM TabellaPrenotazioniSpiaggia WHERE Indice > 0 ORDER BY Indice DESC"));
        else if (avanti)
            rs = a->OpenRecordset(S("SELECT Indice FROM TabellaPrenotazioniSpiaggia WHERE Indice > ? ORDER BY Indice"),
                                  {indice});
        else
            rs = a->OpenRecordset(
                S("SELECT Indice FROM TabellaPrenotazioniSpiaggia WHERE Indice < ? ORDER BY Indice DESC"), {indice});
        // Only the first row counts, as the ordering puts the nearest booking first. With 3, 5 and
        // 9 stored, 5 gives 9 forwards and 3 backwards; 9 forwards gives 0, meaning none.
        trovata = rs.Eof() ? 0 : db::toLong(rs.Fields(0));
    });
    a.Chiudi();
    return trovata;
}
}  // namespace

// Loads the next booking into this same window, whereas Indietro_Click closes it and opens it
// again.
void F_PrenotazioneSpiaggia::Avanti_Click()
{
    const int trovata = Vicina(IndiceNumerico(), true);
    if (trovata == 0)
        return;
    // The earlier booking's places, tabs and rows go before the next one loads.
    ArticoliPrenotati.Svuota();
    while (TabArticoli->TabCount() > 1)
        TabArticoli->RemoveTab(TabArticoli->TabCount());
    // Loading a booking without places writes no caption, so the old one would otherwise remain on
    // the first tab.
    TabArticoli->SetTabCaption(1, QString());
    Indice->SetText(QString::number(trovata));
    AggiornaPrenotazione_Click();
    if (!ArticoliPrenotati[1].Vuoto())
        SelezionaTab(1);
}

void F_PrenotazioneSpiaggia::Indietro_Click()
{
    const int trovata = Vicina(IndiceNumerico(), false);
    if (trovata == 0) {
        PrenotazioneModificata = false;
        return;
    }
    // Closed and opened again on the found booking, as a caller would.
    Unload();
    // After Unload only the local trovata and globals are used, so nothing here depends on this
    // window still existing.
    core::IndicePrenotazioneDaAprire = trovata;
    Forms::get<F_PrenotazioneSpiaggia>().Show();
}

// Only takes rights away: nothing is enabled again here. The three restrictions are independent
// and can add up.
void F_PrenotazioneSpiaggia::SettaPermessiUtente()
{
    if (core::UtenteAmministratore)
        return;
    if (core::PrenotazioniSoloLettura) {
        for (Control* c : std::initializer_list<Control*>{Registra, Cancella, Command9, Pagamenti->Command6,
                                                          TabArticoli, ModificaArticolo, Righe->RigheArt, Righe->Ins})
            c->SetEnabled(false);
    }
    if (!core::HaDiritto(core::Diritto::Listini))
        Righe->Command11->SetEnabled(false);
    if (core::DocumentiSoloLettura) {
        Pagamenti->EmettiDocumento->SetVisible(false);
        Pagamenti->EmettiScontrino->SetVisible(false);
    }
}

// True means the caller may go on: the user is read-only, declined to save, or the save ran to its
// end. False means that the save did not complete.
bool F_PrenotazioneSpiaggia::VerificaModificato()
{
    if (SoloLettura())
        return true;
    // With PrenotazioneVeloce the question is skipped and the booking is saved directly.
    if (!core::PrenotazioneVeloce && MsgBox(testi::SalvareModifiche, vbYesNo | vbCritical) == vbNo)
        return true;
    RegistrazioneDaVerifica = true;
    Registra_Click();
    RegistrazioneDaVerifica = false;
    // A true left from an earlier save would hide a failed one, which is why Fine_Click lowers the
    // flag before calling.
    return PrenotazioneRegistrata;
}

void F_PrenotazioneSpiaggia::MessaggioBloccoSaldati()
{
    MsgBox(S("Operazione non possibile in quanto la prenotazione risulta saldata.") + QChar('\r')
               + S("(per apportare delle modifiche è necessario togliere la spunta su saldato)"),
           vbInformation);
}

void F_PrenotazioneSpiaggia::ColoraStato()
{
    Stato->SetBackColor(Stato->Text() == QLatin1String("Aperto") ? colore::Aperto : colore::Chiuso);
}

void F_PrenotazioneSpiaggia::ColoraDaConfermare()
{
    const int c = PrenotazioneDaConfermare->Value() == vbChecked ? colore::Chiuso : colore::Grigio;
    PrenotazioneDaConfermare->SetBackColor(c);
    SPrenotazioneDaConfermare->SetBackColor(c);
    SPrenotazioneDaConfermare->SetFillColor(c);
}

void F_PrenotazioneSpiaggia::DataPrenotazione_DblClick()
{
    // Emptied first, so that a date found afterwards can only come from this opening of the
    // calendar.
    core::DataSelezionataCalendario.clear();
    ApriCalendario();
    if (!core::DataSelezionataCalendario.isEmpty()) {
        DataPrenotazione->SetText(core::DataSelezionataCalendario);
        PrenotazioneModificata = true;
    }
}

void F_PrenotazioneSpiaggia::DataPrenotazione_LostFocus()
{
    QString testo = DataPrenotazione->Text();
    core::ControllaData(testo);
    if (testo != DataPrenotazione->Text()) {
        // Rewriting the date as checked is not a change by the user, so the flag is put back to
        // what it was before SetText.
        const bool prima = PrenotazioneModificata;
        DataPrenotazione->SetText(testo);
        PrenotazioneModificata = prima;
    }
}

void F_PrenotazioneSpiaggia::Fine_Click()
{
    bool salvata = false;
    if (PrenotazioneModificata) {
        PrenotazioneRegistrata = false;
        if (!VerificaModificato())
            return;
        // Still false when the user answered No, since VerificaModificato then returns true
        // without saving; the receipts warning below is given in that case too.
        salvata = PrenotazioneRegistrata;
    }
    // Left without saving: a receipt issued for an amount that is no payment
    // of the booking is told, since nothing records it.
    if (!salvata)
        Pagamenti->P().AvvisaScontriniNonRegistrati();
    Unload();
}

}  // namespace booking
