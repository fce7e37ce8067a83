// The booking window's places: tabs, the add / modify panel, removal,
// opening, navigation, reconfirmation and deletion.
#include "Prenotazioni.h"

#include "booking/record/RegolePrenotazione.h"
#include "core/MovimentiSoldi.h"

namespace prova {
namespace {

using namespace booking;

// Tabs count from 1, so the loop includes TabCount() itself. The "  + " tab comes back as the last
// entry, and the padding inside each caption is kept, so expected lists must match it space for
// space.
QStringList Didascalie(const F_PrenotazioneSpiaggia& f)
{
    QStringList out;
    for (int i = 1; i <= f.TabArticoli->TabCount(); ++i)
        out << f.TabArticoli->TabCaption(i);
    return out;
}

// One window goes through removal, adding and modifying in turn. Each step starts from the tabs
// the step before it left, so moving a block changes the tab numbers that all later blocks use.
TEST_F(Prenotazioni, PostiAggiuntiModificatiERimossiConLeRigheRinumerate)
{
    // The four places have the same code and period and differ only in number. They fill tabs 1 to
    // 4, with "  + " as the fifth.
    auto& f = Nuova({{S("1"), S("1"), S("01/07/2025"), S("10/07/2025")}, {S("1"), S("2"), S("01/07/2025"), S("10/07/2025")},
                     {S("1"), S("3"), S("01/07/2025"), S("10/07/2025")}, {S("1"), S("4"), S("01/07/2025"), S("10/07/2025")}});
    EXPECT_TRUE(f.CancellaArticolo->Enabled());
    // The first argument of Riga is the tab the row belongs to. The letters A to D do not depend
    // on it, so after a renumbering they still show which row went where.
    f.Righe->ImpostaRigheGriglia({Riga(1, S("01/07/2025"), S("02/07/2025"), S("A"), S("1"), S("1")),
                                  Riga(2, S("01/07/2025"), S("02/07/2025"), S("B"), S("1"), S("1")),
                                  Riga(3, S("01/07/2025"), S("02/07/2025"), S("C"), S("1"), S("1")),
                                  Riga(4, S("01/07/2025"), S("02/07/2025"), S("D"), S("1"), S("1"))});
    f.Righe->CalcolaTotale_Click();
    EXPECT_EQ(f.Totale->Text(), S("4,00"));
    // Removing tab 2: places 3 and 4 move to tabs 2 and 3 with their rows;
    // the totals lose the removed rows at once.
    f.SelezionaTab(2);
    // Answers are queued before the click, because the question comes up while the click handler
    // is still running.
    dialoghi->Answer(vbYes, S("Attenzione questa operazione rimuoverà l'articolo selezionato. Continuare?"));
    f.CancellaArticolo_Click();
    // Captions carry the number of the place, not the position of the tab: "  3  " is now tab 2.
    EXPECT_EQ(Didascalie(f), (QStringList{S("  1  "), S("  3  "), S("  4  "), S("  + ")}));
    // ArticoliPrenotati is indexed from 1 like the tabs, and has to shift together with them: slot
    // 2 now holds place 3.
    EXPECT_EQ(f.ArticoliPrenotati[2].Numero, S("3"));
    QStringList righe;
    // Each entry joins the item code and the tab index. Row C was on tab 3 and must read "C2"; a
    // "C3" would mean the row was left on the tab that place 4 used to have.
    for (const RigaArticolo& r : f.Righe->RigheGriglia())
        righe << r[colonna::CodiceArticolo] + r[colonna::IndiceTab];
    EXPECT_EQ(righe, (QStringList{S("A1"), S("C2"), S("D3")}));
    // Four rows of 1 x 1,00 made 4,00; without row B it is 3,00. CalcolaTotale_Click is not called
    // again here, so the removal itself has to refresh the total, the amount left to pay and the
    // label.
    EXPECT_EQ(f.Totale->Text(), S("3,00"));
    EXPECT_EQ(f.Righe->AncoraPaPagare->Text(), S("3,00"));
    EXPECT_EQ(f.Righe->LabelArticoliPrenotati->Caption(), S("ARTICOLI PRENOTATI ... Tot. € 3,00"));
    EXPECT_EQ(f.TabSelezionato(), 1);
    EXPECT_TRUE(f.PrenotazioneModificata);
    // No on the question removes nothing; on the "  + " tab nothing is removed.
    f.SelezionaTab(3);
    dialoghi->Answer(vbNo);
    f.CancellaArticolo_Click();
    EXPECT_EQ(f.ArticoliPrenotati.Conta(), 3);
    // With three places left, tab 4 is the "  + " tab, and selecting it is what shows the add
    // panel. No answer is queued, as the click is expected to end without a question.
    f.SelezionaTab(4);
    EXPECT_TRUE(f.FrameAggiungiArticolo->Visible());
    f.CancellaArticolo_Click();
    EXPECT_EQ(f.TabArticoli->TabCount(), 4);

    // Adding through the panel: the check runs at every change.
    f.AggiungiDal->SetText(S("05/07/2025"));
    // The end is set before the start on purpose. With number 99 the panel reports the missing
    // place, and only with the existing number 20 does it report the dates, so existence is
    // checked first.
    f.AggiungiAl->SetText(S("04/07/2025"));
    f.AggiungiCodiceArticolo->SetText(S("2"));
    f.AggiungiNumeroArticolo->SetText(S("99"));
    EXPECT_EQ(f.StatoArticolo->Text(), S("L'articolo non esiste ..."));
    f.AggiungiNumeroArticolo->SetText(S("20"));
    EXPECT_EQ(f.StatoArticolo->Text(), S("Valorizzare correttamente le date ..."));
    EXPECT_EQ(f.StatoArticolo->BackColor(), colore::Giallo);
    // Start and end on the same day are a valid period of one day.
    f.AggiungiAl->SetText(S("05/07/2025"));
    EXPECT_EQ(f.StatoArticolo->Text(), S("ARTICOLO LIBERO"));
    // A free place is enough to enable the button. The missing description is found only inside
    // the click, which then adds nothing.
    EXPECT_TRUE(f.Command2->Enabled());
    dialoghi->Answer(vbOK, S("Attenzione, valorizzare la descrizione dell'articolo!"));
    f.Command2_Click();  // the description was never filled
    f.AggiungiDescrizioneArticolo->SetText(S("Lettino"));
    f.Command2_Click();
    // The new place takes tab 4, where "  + " was, and "  + " moves on to tab 5.
    EXPECT_EQ(Didascalie(f), (QStringList{S("  1  "), S("  3  "), S("  4  "), S("20  "), S("  + ")}));
    EXPECT_FALSE(f.FrameAggiungiArticolo->Visible());
    // The same place again, touching the day: busy against the booking's own tab.
    f.SelezionaTab(5);
    f.AggiungiDal->SetText(S("05/07/2025"));
    // Both ends of a period count as occupied: 05/07-09/07 shares just 05/07 with the one-day
    // period of tab 4, and that is already a conflict. Nothing has been saved yet, so the archive
    // alone could not reveal it.
    f.AggiungiAl->SetText(S("09/07/2025"));
    f.AggiungiCodiceArticolo->SetText(S("2"));
    f.AggiungiNumeroArticolo->SetText(S("20"));
    EXPECT_EQ(f.StatoArticolo->Text(), S("ATTENZIONE L'ARTICOLO SELEZIONATO E' GIA' IMPEGNATO PER IL PERIODO SCELTO"));
    EXPECT_FALSE(f.Command2->Enabled());
    f.Command7_Click();
    // Modify mode: the selected place does not conflict with itself.
    f.SelezionaTab(4);
    f.ModificaArticolo_Click();
    EXPECT_EQ(f.Label19->Caption(), S("MODIFICA ARTICOLO: Lettino N.ro 20"));
    // Entering modify mode leaves the button disabled; it is the changed date that runs the check
    // and makes the click below possible.
    EXPECT_FALSE(f.Command2->Enabled());
    f.AggiungiAl->SetText(S("08/07/2025"));
    EXPECT_EQ(f.StatoArticolo->Text(), S("ARTICOLO LIBERO"));
    // The same button serves adding and modifying. Here it must write into slot 4 instead of
    // appending another tab.
    f.Command2_Click();
    EXPECT_EQ(f.ArticoliPrenotati[4].Al, S("08/07/2025"));
    EXPECT_EQ(f.Righe->AlAttrezzatura->Text(), S("08/07/2025"));
    // Days are counted with both ends: 05, 06, 07 and 08 July make 4.
    EXPECT_EQ(f.GGtotali->Text(), S("«4»"));
}

// The index and place to open reach the window through globals in core. The window has to clear
// them once read, or the next new booking would start as the old one.
TEST_F(Prenotazioni, AperturaConsumaLaConsegnaESelezionaIlPosto)
{
    // Stored first, a gets a lower index than b. The navigation steps below depend on that order.
    const int a = Memorizza({Pp(S("1"), S("1"), S("01/07/2025"), S("05/07/2025")),
                             Pp(S("1"), S("2"), S("01/07/2025"), S("05/07/2025")),
                             Pp(S("1"), S("3"), S("01/07/2025"), S("05/07/2025"))});
    const int b = Memorizza({Pp(S("2"), S("20"), S("01/08/2025"), S("05/08/2025"))});
    // The place is asked for by code and number, not by tab: code 1, number 2 is the second place
    // of a, hence tab 2.
    ASSERT_TRUE(booking::ApriPrenotazione(a, S("1"), S("2")));
    auto& f = ui::Forms::get<F_PrenotazioneSpiaggia>();
    EXPECT_EQ(core::IndicePrenotazioneDaAprire, 0);
    EXPECT_TRUE(core::CodiceArticoloDaSelezionare.isEmpty());
    EXPECT_EQ(f.IndiceNumerico(), a);
    EXPECT_EQ(Didascalie(f), (QStringList{S("1  "), S("2  "), S("3  "), S("  + ")}));
    EXPECT_EQ(f.TabSelezionato(), 2);
    // Command4, the reconfirmation, is offered for a stored booking and NascondiMostraCreaDocSco
    // is not; for a new booking, further down, it is the other way round.
    EXPECT_TRUE(f.Command4->Visible());
    EXPECT_FALSE(f.NascondiMostraCreaDocSco->Visible());
    EXPECT_EQ(f.AnnoRiconferma->Text(), S("2026"));
    // Forward from a to b keeps nothing of a's places.
    f.Avanti_Click();
    EXPECT_EQ(f.IndiceNumerico(), b);
    EXPECT_EQ(Didascalie(f), (QStringList{S("20  "), S("  + ")}));
    f.Avanti_Click();  // nothing after b
    EXPECT_EQ(f.IndiceNumerico(), b);
    // Asked for a while it shows b with changes: the question first, then a.
    f.NotePrenotazione->SetText(S("modificata"));
    // No drops the typed note and lets the change of booking go on.
    dialoghi->Answer(vbNo, testi::SalvareModifiche);
    ASSERT_TRUE(booking::ApriPrenotazione(a));
    Attendi(5);
    // The form is fetched again instead of reusing f, since opening another booking may have
    // replaced the window object.
    EXPECT_EQ(ui::Forms::get<F_PrenotazioneSpiaggia>().IndiceNumerico(), a);
    // Back from the lowest index changes nothing; back from a new booking opens the highest.
    ui::Forms::get<F_PrenotazioneSpiaggia>().Indietro_Click();
    EXPECT_EQ(ui::Forms::get<F_PrenotazioneSpiaggia>().IndiceNumerico(), a);
    ui::Forms::Unload<F_PrenotazioneSpiaggia>();
    core::IndicePrenotazioneDaAprire = a;  // a stale hand-over
    auto& n = Nuova({{S("2"), S("21"), S("10/07/2025"), S("10/07/2025")}});
    // Index 0 marks a booking not stored yet. Had the stale value been taken up, a would show
    // here.
    EXPECT_EQ(n.IndiceNumerico(), 0);
    EXPECT_TRUE(n.NascondiMostraCreaDocSco->Visible());
    EXPECT_FALSE(n.Command4->Visible());
    n.Indietro_Click();
    Attendi(5);
    EXPECT_EQ(ui::Forms::get<F_PrenotazioneSpiaggia>().IndiceNumerico(), b);
}

// The source gets a recognisable value in nearly every field, so that a field carried over and a
// field cleared cannot look alike in the copy.
TEST_F(Prenotazioni, RiconfermaLettaCampoPerCampo)
{
    auto& f = Nuova({{S("1"), S("1"), S("01/06/2025"), S("15/09/2025")}});
    f.Righe->ImpostaRigheGriglia({Riga(1, S("01/06/2025"), S("30/06/2025"), S("L"), S("2"), S("7,50"))});
    f.Righe->ImpostaIntestatario({.RagSociale = S("Bianchi Srl"), .Telefono = S("0541")});
    f.Pagamenti->ImpostaRigheAcconti({{S("01/06/2025"), S("Caparra"), S("10,00"), S("Contanti")}});
    f.Pagamenti->ImpostaRigheSpese({{S("02/06/2025"), S("Doccia"), S("2,00")}});
    f.Abbuono->SetText(S("1,00"));
    f.NotePrenotazione->SetText(S("note"));
    f.Riferimento->SetText(S("Fatt. 3"));
    f.Saldato->SetValue(vbChecked);
    f.SaldatoInData->SetText(S("05/06/2025"));
    f.DescrizioneSaldo->SetText(S("saldo"));
    f.PrenotazioneDaConfermare->SetValue(vbChecked);
    f.CodiceSchedaElettronica->SetText(S("K1"));
    f.Registra_Click();
    ASSERT_TRUE(f.PrenotazioneRegistrata);
    const int origine = f.IndiceNumerico();
    db::Database d = Apri();
    // Both flags are set directly in the archive, as no receipt or invoice is issued in this test.
    // The copy must start with both at 0 all the same.
    d.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET EseguitoScontrino = 1, EseguitaFatturaRicevuta = 1"));
    d.Close();

    // A year that is not a number stops at this message, before the reconfirmation question, so no
    // Yes or No is queued.
    dialoghi->Answer(vbOK, S("Attenzione, anno di riconferma non corretto!"));
    f.AnnoRiconferma->SetText(S("abc"));
    f.Command4_Click();
    EXPECT_EQ(f.IndiceNumerico(), origine);
    f.AnnoRiconferma->SetText(S("2026"));
    dialoghi->Answer(vbYes, S("Riconfermare la prenotazione per l'anno 2026?"));
    f.Command4_Click();
    ASSERT_TRUE(f.PrenotazioneRegistrata);
    const int copia = f.IndiceNumerico();
    // After the reconfirmation the window shows the copy. Were the index unchanged, all the checks
    // below would read the source.
    ASSERT_NE(copia, origine);

    const auto letta = LeggiPrenotazione(copia);
    ASSERT_TRUE(letta);
    const TestataPrenotazione& t = letta->Testata;
    EXPECT_EQ(t.NumeroPrenotazione, 2);
    // The copy has a booking date of its own, 10/07/2025; only the periods move to the new year.
    EXPECT_EQ(t.DataPrenotazione, D(10, 7));
    EXPECT_EQ(t.Stato, S("Aperto"));
    EXPECT_EQ(t.Saldato, 0);
    EXPECT_FALSE(t.SaldatoInData.isValid());
    EXPECT_TRUE(t.DescrizioneSaldo.isEmpty());
    EXPECT_TRUE(t.Riferimento.isEmpty());
    EXPECT_TRUE(t.NotePrenotazione.isEmpty());
    EXPECT_DOUBLE_EQ(t.TotaleAcconto, 0);
    EXPECT_DOUBLE_EQ(t.Abbuono, 1);
    // Row 2 x 7,50 = 15,00, plus the expense of 2,00, less the allowance of 1,00, gives 16. The
    // deposit has no part in this figure.
    EXPECT_DOUBLE_EQ(t.Totale, 16);
    EXPECT_EQ(t.PrenotazioneDaConfermare, 1);
    EXPECT_EQ(t.EseguitoScontrino, 0);
    EXPECT_EQ(t.EseguitaFatturaRicevuta, 0);
    EXPECT_EQ(t.AnnoDiRiferimento, 2026);
    EXPECT_EQ(t.CodiceSchedaElettronica, S("K1"));
    ASSERT_EQ(letta->Posti.size(), 1u);
    EXPECT_EQ(letta->Posti[0].Dal, S("01/06/2026"));
    EXPECT_EQ(letta->Posti[0].Al, S("15/09/2026"));
    ASSERT_EQ(letta->Righe.size(), 1u);
    EXPECT_EQ(letta->Righe[0][colonna::Dal], S("01/06/2026"));
    EXPECT_EQ(letta->Righe[0][colonna::PrezzoUnitario], S("7,50"));
    EXPECT_EQ(letta->Intestatario.RagSociale, S("Bianchi Srl"));
    EXPECT_TRUE(letta->Acconti.empty());
    ASSERT_EQ(letta->Spese.size(), 1u);
    // Expenses are carried over with their old date, unlike the item rows, whose dates move to
    // 2026; deposits are not carried over.
    EXPECT_EQ(letta->Spese[0].Data, S("02/06/2025"));
    // The source booking is as it was.
    const auto sorgente = LeggiPrenotazione(origine);
    ASSERT_TRUE(sorgente);
    EXPECT_EQ(sorgente->Testata.Saldato, 1);
    EXPECT_EQ(sorgente->Posti[0].Dal, S("01/06/2025"));
    EXPECT_EQ(sorgente->Acconti.size(), 1u);
}

// 2028 is a leap year and 2029 is not, so the moved date would be 29/02/2029, which does not
// exist. The reconfirmation has to be refused as a whole.
TEST_F(Prenotazioni, RiconfermaDiUn29FebbraioInUnAnnoComuneRifiutata)
{
    const int a = Memorizza({Pp(S("1"), S("1"), S("29/02/2028"), S("29/02/2028"))}, S("Aperto"), {},
                            QDate(2025, 7, 1));
    auto& f = ApriPren(a);
    f.AnnoRiconferma->SetText(S("2029"));
    dialoghi->Answer(vbYes, S("Riconfermare la prenotazione per l'anno 2029?"));
    dialoghi->Answer(vbOK);
    f.Command4_Click();
    EXPECT_EQ(f.IndiceNumerico(), a);
    // The refusal must also leave the open window as it was: a date already changed in memory
    // could be written by the next save.
    EXPECT_EQ(f.ArticoliPrenotati[1].Dal, S("29/02/2028"));
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 1);
}

TEST_F(Prenotazioni, CancellazioneInUnaSolaTransazione)
{
    auto& f = Nuova({{S("1"), S("1"), S("01/07/2025"), S("05/07/2025")}, {S("1"), S("2"), S("01/07/2025"), S("05/07/2025")}});
    f.Righe->ImpostaRigheGriglia({Riga(1, S("01/07/2025"), S("02/07/2025"), S("A"), S("1"), S("1")),
                                  Riga(1, S("01/07/2025"), S("02/07/2025"), S("B"), S("1"), S("1")),
                                  Riga(2, S("01/07/2025"), S("02/07/2025"), S("C"), S("1"), S("1"))});
    // The code X1 has no customer card yet, so the save creates one. It is the card counted at the
    // end.
    f.Righe->ImpostaIntestatario({.CodiceAnagrafica = S("X1"), .RagSociale = S("Verdi")});
    f.Pagamenti->ImpostaRigheAcconti({{S("01/07/2025"), S("a"), S("1,00"), S("Contanti")},
                                      {S("02/07/2025"), S("b"), S("1,00"), S("Contanti")}});
    f.Pagamenti->ImpostaRigheSpese({{S("02/07/2025"), S("Doccia"), S("2,00")}});
    f.Registra_Click();
    ASSERT_TRUE(f.PrenotazioneRegistrata);
    const int indice = f.IndiceNumerico();
    // An older cash-book movement of the booking, already there when the
    // booking is opened (one written while it is open is another computer's
    // change, and refuses the deletion).
    core::RegistraMovimentoSoldi(indice, S("Prenotazione"), S("Contanti"), D(1, 7), S("vecchio"), 0, 1);
    ui::Forms::UnloadAll();
    auto& c = ApriPren(indice);
    // Cleared here so that finding it true later can only come from the deletion.
    core::RidisegnaSpiaggia = false;

    dialoghi->Answer(vbNo, S("Attenzione questa operazione cancellerà la prenotazione e tutti i movimenti associati. Continuare?"));
    c.Cancella_Click();
    // Deleting takes two confirmations. The first attempt stops at the first question, this one at
    // the second, and neither may remove anything or close the window.
    dialoghi->Answer(vbYes).Answer(vbNo, S("Attenzione cancellare la prenotazione?"));
    c.Cancella_Click();
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 1);
    EXPECT_TRUE(ui::Forms::IsLoaded<F_PrenotazioneSpiaggia>());
    dialoghi->Answer(vbYes).Answer(vbYes);
    c.Cancella_Click();
    // The window is gone after a successful deletion, so c must not be used from here on.
    EXPECT_FALSE(ui::Forms::IsLoaded<F_PrenotazioneSpiaggia>());
    EXPECT_TRUE(core::RidisegnaSpiaggia);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 0);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ?"), {indice}), 0);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia")), 0);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi")), 0);
    // What stays: the names, the expenses, the customer card.
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaNominativiAggiuntivi WHERE IndicePrenotazioneAssociata = ?"), {indice}), 1);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaSpeseAggiuntive WHERE IndicePrenotazioneAssociata = ?"), {indice}), 1);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaAnagrafiche")), 1);
    // A new booking has nothing to delete.
    auto& g = Nuova({{S("1"), S("1"), S("01/07/2025"), S("05/07/2025")}});
    // With index 0 the click ends at this message and never reaches the two confirmations.
    dialoghi->Answer(vbOK, S("Attenzione nessuna prenotazione da cancellare!"));
    g.Cancella_Click();
}

}  // namespace
}  // namespace prova
