// The booking window: the booking number, the checks, the save, the deletion
// and the reconfirmation into another year.
#include "booking/payments/PartePagamenti.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/RegolePrenotazione.h"
#include "booking/record/ScritturaPrenotazione.h"
#include "booking/rows/ParteRighe.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "platform/db/Days.h"

namespace booking {

using namespace ui;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// The member hides the free function of the same name, hence the qualified call. The number
// belongs to the current year, and 0 means that the year has no number left.
int F_PrenotazioneSpiaggia::CalcolaNumeroPrenotazione() { return booking::CalcolaNumeroPrenotazione(Clock::Today()); }

// True means that the number may be used. The archive is searched only when a stored booking has
// had its number changed; a new booking, whose index is 0, passes at once.
bool F_PrenotazioneSpiaggia::ControllaEsistenzaNumeroPrenotazione()
{
    const int indice = IndiceNumerico();
    if (indice == 0)
        return true;
    bool ok = true;
    core::Archivio a = core::Archivio::Apri();
    const auto t = LeggiTestata(*a, indice);
    const double numero = core::NumeroDaTesto(NumeroPrenotazione->Text());
    const QDate data = core::DataDaTesto(DataPrenotazione->Text());
    // A booking date that is no date is refused by the field checks that follow.
    if (t && t->NumeroPrenotazione != numero && data.isValid()) {
        core::Esegui([&] {
            // Numbers are unique within a year. The range is half open: for 2024 it runs from
            // 01/01/2024 up to but not including 01/01/2025, so a time on 31 December still
            // counts. The booking itself is left out by its index.
            db::Recordset rs = a->OpenRecordset(
                S("SELECT Indice FROM TabellaPrenotazioniSpiaggia WHERE NumeroPrenotazione = ? "
                  "AND DataPrenotazione >= ? AND DataPrenotazione < ? AND Indice <> ?"),
                {numero, db::dayBound(QDate(data.year(), 1, 1)), db::dayBound(QDate(data.year() + 1, 1, 1)), indice});
            ok = rs.Eof();
        });
    }
    a.Chiudi();
    if (!ok)
        MsgBox(testi::NumeroUsato, vbCritical);
    return ok;
}

// Shows a message for each failed field and goes on, so the user sees them all; the focus ends on
// the last failed field that has one. Rows outside the period of their place are looked for
// afterwards.
bool F_PrenotazioneSpiaggia::ControllaCampi()
{
    // The deposits are summed again first: the check never trusts a stale box.
    Pagamenti->CalcolaAcconto();
    CampiDaControllare c;
    c.saldato = Saldato->Value() == vbChecked;
    c.saldatoInData = SaldatoInData->Text();
    c.dataPrenotazione = DataPrenotazione->Text();
    c.numeroPrenotazione = NumeroPrenotazione->Text();
    c.totale = Totale->Text();
    c.abbuono = Abbuono->Text();
    c.totaleAcconto = TotaleAcconto->Text();
    bool ok = true;
    for (const ControlloFallito& f : ControllaCampiTestata(c)) {
        ok = false;
        MsgBox(f.messaggio, vbCritical);
        switch (f.fuoco) {
        case CampoControllo::SaldatoInData: SaldatoInData->SetFocus(); break;
        case CampoControllo::DataPrenotazione: DataPrenotazione->SetFocus(); break;
        case CampoControllo::NumeroPrenotazione: NumeroPrenotazione->SetFocus(); break;
        case CampoControllo::Abbuono: Abbuono->SetFocus(); break;
        case CampoControllo::Nessuno: break;
        }
    }
    // A single tab is the one that adds a place, so there are no places whose rows could be out of
    // period.
    if (TabArticoli->TabCount() > 1) {
        const std::vector<PostoPrenotato> posti = ArticoliPrenotati.Posti();
        // The result counts places from 1 while the vector counts from 0: place 2 is posti[1].
        if (const auto i = PostoConRigaFuoriPeriodo(posti, Righe->RigheGriglia())) {
            const PostoPrenotato& p = posti[static_cast<size_t>(*i - 1)];
            MsgBox(testi::DateNonAmmesse + p.Descrizione + S(" n° ") + p.Numero, vbCritical);
            return false;
        }
    }
    return ok;
}

// True stops the save. That covers a real overlap and also an archive that cannot be read, because
// a place not known to be free must not be booked.
bool F_PrenotazioneSpiaggia::TrovataIntersezioneConAltrePrenotazioni(int indice)
{
    switch (DisponibilitaPosti(ArticoliPrenotati.Posti(), indice)) {
    case core::DisponibilitaPosto::Libero:
        return false;
    case core::DisponibilitaPosto::Occupato:
        MsgBox(testi::Sovrapposizione, vbCritical);
        return true;
    case core::DisponibilitaPosto::ArchivioIlleggibile:
        break;
    }
    MsgBox(S("Impossibile verificare se gli articoli sono liberi: nessun dato è stato registrato.\r\n")
               + core::MessaggioArchivioNonAccessibile(core::UltimoErroreSaltato().descrizione),
           vbCritical);
    return true;
}

int F_PrenotazioneSpiaggia::ControllaAnnoRiferimento() { return AnnoRiferimento(ArticoliPrenotati.Posti()); }

// Gathers the window into one record without writing it: the header comes from the boxes here, the
// places from ArticoliPrenotati, and the rows and payments are added by their own parts.
Prenotazione F_PrenotazioneSpiaggia::CompilaRecord() const
{
    Prenotazione p;
    TestataPrenotazione& t = p.Testata;
    t.Indice = IndiceNumerico();
    // The fingerprint taken at loading goes along only if it belongs to the booking now shown. For
    // a new booking, or another index, the record keeps its default one.
    if (t.Indice != 0 && t.Indice == IndiceImpronta)
        p.Impronta = ImprontaCaricata;
    t.NumeroPrenotazione = NumeroIniziale(NumeroPrenotazione->Text());
    t.DataPrenotazione = core::DataDaTesto(DataPrenotazione->Text());
    t.Stato = Stato->Text();
    t.TotaleAcconto = core::NumeroDaTesto(TotaleAcconto->Text());
    t.Totale = core::NumeroDaTesto(Totale->Text());
    t.Abbuono = core::NumeroDaTesto(Abbuono->Text());
    t.Saldato = Saldato->Value() == vbChecked ? 1 : 0;
    t.NotePrenotazione = NotePrenotazione->Text();
    t.Riferimento = Riferimento->Text();
    t.SaldatoInData = core::DataDaTesto(SaldatoInData->Text());
    t.DescrizioneSaldo = DescrizioneSaldo->Text();
    t.TipoPagamentoSaldo = TipoPagamentoSaldo->Text();
    t.CodiceSchedaElettronica = CodiceSchedaElettronica->Text().trimmed();
    t.PrenotazioneDaConfermare = PrenotazioneDaConfermare->Value() == vbChecked ? 1 : 0;
    p.Posti = ArticoliPrenotati.Posti();
    Righe->CompilaRecord(p);
    Pagamenti->CompilaRecord(p);
    return p;
}

// Checks the window, writes the booking and reloads it. A quiet save skips the questions and the
// interactive field checks, but not those on place dates, number, overlap and year. Callers learn
// the outcome from PrenotazioneRegistrata.
void F_PrenotazioneSpiaggia::Registra_Click()
{
    // Cleared first, so that each early return below reads as not saved.
    PrenotazioneRegistrata = false;
    const bool silenzioso = core::RegistrazioneSilenziosa;
    // The save checks the user's rights itself, not only through its button.
    if (!silenzioso && SoloLettura()) {
        MsgBox(testi::SoloLettura, vbCritical);
        return;
    }
    // Zeroed before the checks and again after the write, so that a value left by an earlier
    // attempt is not passed to this one.
    ChiaveDaStaccare = 0;
    // A place's day that is no date (29/02 of a common year) is told as
    // such, not as a row outside its place or as years that differ.
    if (const std::optional<int> errato = PostoConDataErrata(ArticoliPrenotati.Posti())) {
        MsgBox(testi::DataPostoErrata(ArticoliPrenotati.Posti()[size_t(*errato - 1)]), vbCritical | vbOKOnly);
        return;
    }
    // A new booking of a year whose numbers are all given: said plainly.
    if (IndiceNumerico() == 0 && NumeroPrenotazione->Text().trimmed().isEmpty() && CalcolaNumeroPrenotazione() == 0) {
        MsgBox(testi::NumerazioneCompleta(Clock::Today().year()), vbCritical | vbOKOnly);
        return;
    }
    // A number the archive cannot hold is never stored as another, a quiet save included.
    if (silenzioso && !core::InteroAmmesso(NumeroPrenotazione->Text(), 1, core::LongMassimo)) {
        MsgBox(testi::NumeroPrenotazioneErrato, vbCritical);
        return;
    }
    if (!silenzioso) {
        if (!ControllaEsistenzaNumeroPrenotazione())
            return;
        if (!ControllaCampi())
            return;
        if (core::AbilitaGestioneLettoreChiaviElettroniche && EsistenzaPrenotazioneConCodiceChiaveElettronica())
            return;
    }
    // Only an open booking is tested for overlaps, and a quiet save is tested as well.
    if (Stato->Text() == QLatin1String("Aperto") && TrovataIntersezioneConAltrePrenotazioni(IndiceNumerico()))
        return;
    // The places must share one reference year; 0 stands for places of different years.
    const int anno = ControllaAnnoRiferimento();
    if (anno == 0) {
        MsgBox(testi::AnniDifferenti, vbCritical | vbOKOnly);
        return;
    }
    // A quiet save has not gone through ControllaCampi, which sums the deposits, so they are
    // summed here before CompilaRecord reads the total.
    Pagamenti->CalcolaAcconto();

    // Whether the booking is already stored only decides if the user is asked to confirm the
    // update.
    const int indice = IndiceNumerico();
    bool esiste = false;
    if (indice != 0) {
        core::Archivio a = core::Archivio::Apri();
        esiste = LeggiTestata(*a, indice).has_value();
        a.Chiudi();
    }
    if (esiste && !silenzioso && !RegistrazioneDaVerifica && !core::PrenotazioneVeloce
        && MsgBox(testi::AggiornaEsistente, vbYesNo | vbQuestion) != vbYes)
        return;

    // Compiled after the last question and recalculation, so the record holds the boxes as they
    // stand at the moment of writing.
    Prenotazione p = CompilaRecord();
    PreparaTestata(p, anno);
    OpzioniScrittura o;
    o.oggi = Clock::Today();
    o.creaSchedaIntestatario = !core::GiornalieroVeloceInCorso;
    o.staccaChiaveDa = ChiaveDaStaccare;
    // The write can still report an overlap although the places were tested above, since another
    // computer may have saved in between.
    const EsitoScrittura esito = ScriviPrenotazione(p, o);
    ChiaveDaStaccare = 0;
    if (esito == EsitoScrittura::Sovrapposizione) {
        MsgBox(testi::Sovrapposizione, vbCritical);
        return;
    }
    // Another computer's change is not overwritten: what was typed stays shown.
    if (esito == EsitoScrittura::Modificata || esito == EsitoScrittura::Cancellata) {
        MsgBox(MessaggioPrenotazioneCambiata(esito), vbCritical);
        return;
    }
    if (esito != EsitoScrittura::Registrata)
        return;

    // The write leaves the index and number in p. Putting them in the boxes makes a further save
    // an update of this booking rather than a second new one.
    Indice->SetText(QString::number(p.Testata.Indice));
    NumeroPrenotazione->SetText(QString::number(p.Testata.NumeroPrenotazione));
    // Noted before the reload, so that the user is brought back to the same place.
    const int selezionato = TabSelezionato();
    AggiornaPrenotazione_Click();
    // The adding tab is excluded, as selecting it would open its panel; the first place is shown
    // instead, if there is one.
    if (selezionato >= 1 && selezionato < TabArticoli->TabCount())
        SelezionaTab(selezionato);
    else if (!ArticoliPrenotati[1].Vuoto())
        SelezionaTab(1);
    // Cleared after the reload and the tab selection, so that boxes refilled by them do not leave
    // the window marked as changed.
    PrenotazioneModificata = false;
    PrenotazioneRegistrata = true;
    core::ScriviLogUtente(S("Registrata prenotazione N°: ") + NumeroPrenotazione->Text() + S(" del: ")
                          + DataPrenotazione->Text());
    if (!silenzioso)
        core::MostraMessaggio(S("Conferma"), S("Operazione Effettuata!"), 600, 0);
    core::RidisegnaSpiaggia = true;
}

// Deletes the stored booking after a confirmation, with a second question when its header is found
// in the archive. If the record has changed since loading, or the deletion fails, the window stays
// open.
void F_PrenotazioneSpiaggia::Cancella_Click()
{
    const int indice = IndiceNumerico();
    if (indice == 0) {
        MsgBox(S("Attenzione nessuna prenotazione da cancellare!"), vbCritical);
        return;
    }
    if (SoloLettura()) {
        MsgBox(testi::SoloLettura, vbCritical);
        return;
    }
    if (MsgBox(S("Attenzione questa operazione cancellerà la prenotazione e tutti i movimenti associati. Continuare?"),
               vbYesNo | vbExclamation | vbDefaultButton2)
        != vbYes)
        return;
    bool esiste = false;
    {
        core::Archivio a = core::Archivio::Apri();
        esiste = LeggiTestata(*a, indice).has_value();
        a.Chiudi();
    }
    if (esiste && MsgBox(S("Attenzione cancellare la prenotazione?"), vbYesNo | vbQuestion) != vbYes)
        return;
    // Compared with the booking as loaded: another computer's deposit or
    // change is not deleted unseen; the window keeps what it shows.
    const core::CancellazioneRecord c =
        CancellaPrenotazione(indice, indice == IndiceImpronta ? ImprontaCaricata : core::Impronta{});
    if (c.cambiato != core::StatoRecord::Invariato) {
        MsgBox(MessaggioCancellazionePrenotazione(c.cambiato), vbCritical);
        return;
    }
    // A deletion that failed without a changed record ends here, before the log and the
    // confirmation are written.
    if (!c)
        return;
    core::ScriviLogUtente(S("Cancellata prenotazione N°: ") + NumeroPrenotazione->Text() + S(" del: ")
                          + DataPrenotazione->Text());
    core::MostraMessaggio(S("Conferma"), S("Operazione Effettuata!"), 600, 0);
    core::RidisegnaSpiaggia = true;
    // Comes last, since the log line above still reads the boxes of this window.
    Unload();
}

// Turns the window into a new booking for the year typed in AnnoRiconferma and saves it. The
// stored booking is not rewritten, because the copy starts with an empty index.
void F_PrenotazioneSpiaggia::Command4_Click()
{
    if (SoloLettura())
        return;
    const QString anno = AnnoRiconferma->Text();
    // The year is tried as part of a full date and must also have four characters, so 25 is
    // refused even if it could be read as a date.
    if (!core::EData(S("01/01/") + anno) || anno.trimmed().size() != 4) {
        MsgBox(S("Attenzione, anno di riconferma non corretto!"), vbCritical);
        return;
    }
    if (MsgBox(S("Riconfermare la prenotazione per l'anno ") + anno + S("?"), vbYesNo | vbInformation) != vbYes)
        return;

    // Every date is moved first: a 29 February that the new year lacks stops
    // the reconfirmation before anything changes.
    const auto sposta = [&](const QString& data, bool& ok) {
        // An empty date is allowed and stays empty; it does not count as a failure.
        if (data.isEmpty())
            return data;
        const auto nuova = SpostaDataInAnno(data, anno);
        if (!nuova)
            ok = false;
        // On failure the old date is returned only to let the loops finish, since ok is then false
        // and none of the moved values is used.
        return nuova.value_or(data);
    };
    bool ok = true;
    // Places and rows are changed in copies. If 29/02/2024 has to move to 2025, the method stops
    // with the window as it was.
    std::vector<PostoPrenotato> posti = ArticoliPrenotati.Posti();
    for (PostoPrenotato& p : posti) {
        p.Dal = sposta(p.Dal, ok);
        p.Al = sposta(p.Al, ok);
    }
    std::vector<RigaArticolo> righe = Righe->RigheGriglia();
    for (RigaArticolo& r : righe) {
        r[colonna::Dal] = sposta(r[colonna::Dal], ok);
        r[colonna::Al] = sposta(r[colonna::Al], ok);
    }
    const QString dalEditor = sposta(Righe->DalAttrezzatura->Text(), ok);
    const QString alEditor = sposta(Righe->AlAttrezzatura->Text(), ok);
    if (!ok) {
        MsgBox(S("Attenzione, il 29/02 non esiste nell'anno ") + anno
                   + S(": correggere le date della prenotazione prima di riconfermarla."),
               vbCritical);
        return;
    }

    // From here on the window changes. The empty index makes Registra_Click treat the booking as
    // new, without asking to update an existing one.
    Indice->SetText(QString());
    Righe->DalAttrezzatura->SetText(dalEditor);
    Righe->AlAttrezzatura->SetText(alEditor);
    TotaleAcconto->SetText(QString());
    Saldato->SetValue(vbUnchecked);
    // The copy has had no settlement, receipt or invoice of its own.
    SaldatoInData->SetText(QString());
    DescrizioneSaldo->SetText(QString());
    TipoPagamentoSaldo->SetText(QString());
    Riferimento->SetText(QString());
    Stato->SetText(S("Aperto"));
    NotePrenotazione->SetText(QString());
    DataPrenotazione->SetText(core::TestoData(Clock::Today()));
    // Number and booking date both follow today, not the year being reconfirmed: a booking made in
    // 2024 for 2025 takes a 2024 number.
    NumeroPrenotazione->SetText(core::TestoNumeroProposto(CalcolaNumeroPrenotazione()));
    Pagamenti->ImpostaRigheAcconti({});
    ArticoliPrenotati.Imposta(posti);
    Righe->ImpostaRigheGriglia(righe);
    // Selected again after places and rows are replaced, so that the click shows the moved dates
    // and not the old ones.
    if (TabSelezionato() >= 1)
        SelezionaTab(TabSelezionato());
    // If the save is refused, the window goes on showing the copy, still without an index, and it
    // can be corrected and saved from there.
    Registra_Click();
}

}  // namespace booking
