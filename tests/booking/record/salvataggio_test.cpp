// The save of the booking window: its checks in their order, the numbering,
// what it writes, and what it refuses.
#include "Prenotazioni.h"

#include "booking/record/RegolePrenotazione.h"
#include "core/Numeri.h"

namespace prova {
namespace {

using namespace booking;

// Follows one booking from a new window through the save, the stored rows, a reopening and a
// second save. The expected counts and sums below all derive from the places, items, deposits and
// expense entered here, so a change to one input shifts several of them.
TEST_F(Prenotazioni, NuovaPrenotazioneSalvataConTuttoCioCheMostra)
{
    // A package with two equipment components and one place-type component.
    Aggiungi(S("TabellaAssociataTipologiePacchettiSpiaggia"),
             {{S("CodicePacchetto"), S("PK")}, {S("Tipo"), S("Attrezzatura")}, {S("Codice"), S("L")},
              {S("Descrizione"), S("Lettino")}, {S("Qta"), 1}});
    Aggiungi(S("TabellaAssociataTipologiePacchettiSpiaggia"),
             {{S("CodicePacchetto"), S("PK")}, {S("Tipo"), S("Attrezzatura")}, {S("Codice"), S("S")},
              {S("Descrizione"), S("Sdraio")}, {S("Qta"), 2}});
    // This component has the type "Articolo". The component rows read back further down are just L
    // and S, so place-type components of a package must not become equipment movements.
    Aggiungi(S("TabellaAssociataTipologiePacchettiSpiaggia"),
             {{S("CodicePacchetto"), S("PK")}, {S("Tipo"), S("Articolo")}, {S("Codice"), S("1")},
              {S("Descrizione"), S("Ombrellone")}, {S("Qta"), 1}});
    // Number 7 in the current year makes 8 the next one, both as the proposal shown and as the
    // number stored.
    Aggiungi(S("TabellaPrenotazioniSpiaggia"), {{S("NumeroPrenotazione"), 7}, {S("DataPrenotazione"), D(3, 2)}});

    // The three periods are chosen to give one place of each day kind: 1 June to 15 September is
    // seasonal, 10 July alone is daily, and 1 to 31 July is a period.
    auto& f = Nuova({{S("1"), S("1"), S("01/06/2025"), S("15/09/2025")}, {S("1"), S("2"), S("10/07/2025"), S("10/07/2025")},
                     {S("2"), S("20"), S("01/07/2025"), S("31/07/2025")}});
    // Three places give three tabs, and the fourth is the "+" tab. Tabs count from 1.
    EXPECT_EQ(f.TabArticoli->TabCount(), 4);
    EXPECT_EQ(f.TabArticoli->TabCaption(1), S("  1  "));
    EXPECT_EQ(f.TabArticoli->TabCaption(4), S("  + "));
    EXPECT_EQ(f.NumeroPrenotazione->Text(), S("8"));
    EXPECT_EQ(f.DataPrenotazione->Text(), S("10/07/2025"));
    // The first argument ties an item row to its place, counted from 1, so the second row belongs
    // to the third place, number 20. The amounts are 2 x 10,00 = 20 and 1,5 x 4,00 = 6; the days
    // in the period do not multiply them.
    f.Righe->ImpostaRigheGriglia({Riga(1, S("01/06/2025"), S("15/09/2025"), S("PK"), S("2"), S("10,00"), S("Pacchetto")),
                                  Riga(3, S("01/07/2025"), S("02/07/2025"), S("L"), S("1,5"), S("4,00"))});
    f.Righe->ImpostaIntestatario({.Nome = S("Mario"), .Cognome = S("Rossi"), .Cellulare = S("333")});
    // Row 0 is the heading, so two rows leave room for one additional name.
    f.Righe->GrigliaAnagrafiche->SetRows(2);
    f.Righe->GrigliaAnagrafiche->SetTextMatrix(1, 0, S("Anna"));
    f.Righe->GrigliaAnagrafiche->SetTextMatrix(1, 1, S("339"));
    // The deposits add up to 20 + 5 = 25. The second one has no description, which changes the
    // text of its cash-book movement.
    f.Pagamenti->ImpostaRigheAcconti({{S("05/07/2025"), S("Caparra"), S("20,00"), S("Contanti")},
                                      {S("06/07/2025"), QString(), S("5,00"), S("Bancomat")}});
    f.Pagamenti->ImpostaRigheSpese({{S("07/07/2025"), S("Doccia"), S("3,00")}});
    f.NumeroPrenotazione->SetText(S("99"));  // a new booking's number is computed at the save
    f.Registra_Click();
    ASSERT_TRUE(f.PrenotazioneRegistrata);
    EXPECT_FALSE(f.PrenotazioneModificata);
    EXPECT_TRUE(core::RidisegnaSpiaggia);
    const int indice = f.IndiceNumerico();
    // The index is 0 until the booking has been stored, so a positive value shows that the save
    // gave it a row. The queries below depend on it, hence the ASSERT.
    ASSERT_GT(indice, 0);
    EXPECT_EQ(f.NumeroPrenotazione->Text(), S("8"));

    // Header.
    EXPECT_EQ(Valore(S("SELECT NumeroPrenotazione FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toInt(), 8);
    EXPECT_EQ(Valore(S("SELECT AnnoDiRiferimento FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toInt(), 2025);
    EXPECT_EQ(Valore(S("SELECT RagSocialeClienteIntestatario FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice})
                  .toString(), S("Rossi Mario"));
    // TotaleAcconto holds the deposits alone, 20 + 5.
    EXPECT_DOUBLE_EQ(Valore(S("SELECT TotaleAcconto FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toDouble(), 25);
    // Items and expenses together: 20 + 6 + 3 = 29. The deposits are not taken off this total.
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Totale FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toDouble(), 29);
    // Places with their day kinds.
    const QString tipi = S("SELECT Giornaliero || Periodo || Stagionale FROM TabellaMovimentiSpiaggia WHERE "
                           "IndicePrenotazioneAssociata = ? AND Tipo = 'PrenotazioneArticolo' AND IndiceRiga = ?");
    // The three flags are joined in the order daily, period, seasonal, so "001" is a seasonal
    // place. Joining them also checks that exactly one flag is set.
    EXPECT_EQ(Valore(tipi, {indice, 1}).toString(), S("001"));
    EXPECT_EQ(Valore(tipi, {indice, 2}).toString(), S("100"));
    EXPECT_EQ(Valore(tipi, {indice, 3}).toString(), S("010"));
    // Item rows, with the components of the package (quantity 2 x 1 and 2 x 2).
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? AND "
                      "Tipo = 'Attrezzature' AND ComponentePacchetto = 0"), {indice}), 2);
    // Package quantity times component quantity: L is 2 x 1 = 2 and S is 2 x 2 = 4. The inner
    // ORDER BY gives group_concat the rows in the order they were stored.
    EXPECT_EQ(Valore(S("SELECT group_concat(CodiceArticolo || ':' || Qta, ' ') FROM (SELECT * FROM TabellaMovimentiSpiaggia "
                       "WHERE IndicePrenotazioneAssociata = ? AND ComponentePacchetto = 1 ORDER BY Indice)"), {indice})
                  .toString(), S("L:2.0 S:4.0"));
    // Code L occurs twice, as a component of PK and as an item of its own. The ComponentePacchetto
    // filter selects the latter, whose fractional quantity must survive the save.
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Qta FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? AND "
                              "CodiceArticolo = 'L' AND ComponentePacchetto = 0"), {indice}).toDouble(), 1.5);
    // The row was entered against the third place, and what is stored as its reference is that
    // place's number, 20, not its position 3.
    EXPECT_EQ(Valore(S("SELECT NumeroArticoloRiferimento FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? "
                       "AND CodiceArticolo = 'L' AND ComponentePacchetto = 0"), {indice}).toString(), S("20"));
    // Holder: copy, a new card with the next code, the names.
    EXPECT_EQ(Valore(S("SELECT RagSociale FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia WHERE "
                       "IndicePrenotazioneAssociata = ? AND ClienteIntestatario = 1"), {indice}).toString(), S("Rossi Mario"));
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaAnagrafiche WHERE RagSociale = 'Rossi Mario' AND CodiceAnagrafica = '1'")), 1);
    // The holder comes first, followed by the names from the grid. The two blanks after 333 belong
    // to the stored contact text, so the comparison includes them.
    EXPECT_EQ(Valore(S("SELECT group_concat(Tipo || '/' || Nominativo || '/' || RecapitoTel, '|') FROM (SELECT * FROM "
                       "TabellaNominativiAggiuntivi WHERE IndicePrenotazioneAssociata = ? ORDER BY NumeroRiga)"), {indice})
                  .toString(), S("INTESTATARIO/Rossi Mario/333  |NOMINATIVO AGGIUNTIVO/Anna/339"));
    // Expenses, deposits and their cash-book movements.
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Importo FROM TabellaSpeseAggiuntive WHERE IndicePrenotazioneAssociata = ?"), {indice})
                         .toDouble(), 3);
    // The description is built from the booking's number and date, with the deposit's own
    // description in brackets. With an empty description the brackets are left out too, as the
    // second movement shows.
    EXPECT_EQ(Valore(S("SELECT group_concat(Descrizione || '=' || Ingressi, '|') FROM (SELECT * FROM TabellaMovimentiSoldi "
                       "WHERE IndiceMovimentoAssociato = ? AND TipoMovimentoAssociato = 'Acconto' ORDER BY Indice)"), {indice})
                  .toString(), S("Prenotazione N° 8 del: 10/07/2025 (Caparra)=20.0|Prenotazione N° 8 del: 10/07/2025=5.0"));

    // Reopened, the window shows what was written.
    f.Unload();
    // Opening by index makes the window load from the archive, so the checks that follow read
    // stored data and not what was left in the first window.
    auto& g = ApriPren(indice);
    EXPECT_EQ(g.ArticoliPrenotati.Conta(), 3);
    EXPECT_EQ(g.TabArticoli->TabCaption(3), S("20  "));
    // A heading plus the two items entered: the package components are stored as rows but are not
    // shown as items of their own.
    EXPECT_EQ(g.Righe->RigheArt->Rows(), 3);
    EXPECT_EQ(g.Pagamenti->GrigliaAcconto->Rows(), 3);
    EXPECT_EQ(g.Righe->Blocco->RagSociale()->Text(), S("Rossi Mario"));
    // Saved again unchanged: every child row is rewritten, nothing doubles.
    dialoghi->Answer(vbYes, testi::AggiornaEsistente);
    // Saving a booking that already exists asks for confirmation, so the answer has to be queued
    // before this call.
    g.Registra_Click();
    ASSERT_TRUE(g.PrenotazioneRegistrata);
    // Three places, two items, two package components and two deposits make 9. The expense is kept
    // in a different table and does not count here.
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ?"), {indice}), 9);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"), {indice}), 2);
    // The holder's card was created by the first save, and the second save must find it again
    // instead of adding another.
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaAnagrafiche")), 1);
    EXPECT_EQ(Valore(S("SELECT NumeroPrenotazione FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toInt(), 8);
}

// The checks of the save in their order, each with its exact text; nothing is
// written after a refusal.
TEST_F(Prenotazioni, ControlliDelSalvataggioNelLoroOrdine)
{
    // The other booking holds place 3 from 10 to 20 June. It is what the overlap cases collide
    // with, and it is the single header row expected after each refusal.
    const int altra = Memorizza({Pp(S("1"), S("3"), S("10/06/2025"), S("20/06/2025"))});
    struct Caso {
        const char* nome;
        std::function<void(F_PrenotazioneSpiaggia&)> prepara;
        QStringList messaggi;
    };
    // Each case starts from a valid booking of place 3 from 21 to 25 June and spoils it in one
    // respect, so the expected messages come from that change alone.
    const std::vector<Caso> casi = {
        {"saldato senza data e data vuota",
         [](F_PrenotazioneSpiaggia& f) {
             // Two faults at once: the missing settlement date does not stop the checks, so the
             // message about the booking date must follow it in this order.
             f.Saldato->SetValue(vbChecked);
             f.DataPrenotazione->SetText(QString());
         },
         {S("Attenzione valorizzare correttamente la data di saldo prenotazione"),
          S("Attenzione valorizzare correttamente la data di prenotazione")}},
        {"numero vuoto", [](F_PrenotazioneSpiaggia& f) { f.NumeroPrenotazione->SetText(QString()); },
         {S("Attenzione valorizzare correttamente il numero prenotazione")}},
        {"abbuono negativo", [](F_PrenotazioneSpiaggia& f) { f.Abbuono->SetText(S("-5")); },
         {S("L'Abbuono non può essere negativo")}},
        {"acconti oltre il totale",
         [](F_PrenotazioneSpiaggia& f) {
             // One item at 80,00 against a deposit of 100,00 puts the deposits 20,00 above the
             // total.
             f.Righe->ImpostaRigheGriglia({Riga(1, S("21/06/2025"), S("22/06/2025"), S("L"), S("1"), S("80,00"))});
             f.Righe->CalcolaTotale_Click();
             // The deposits' total box is stale: the check sums the deposits again.
             f.Pagamenti->ImpostaRigheAcconti({{S("20/06/2025"), S("Acconto"), S("100,00"), S("Contanti")}});
             f.TotaleAcconto->SetText(QString());
         },
         {S("Il totale degli acconti non può superare l'importo della prenotazione")}},
        {"riga prima del posto",
         [](F_PrenotazioneSpiaggia& f) {
             // The row starts on 20 June, one day before its place does on 21 June.
             f.Righe->ImpostaRigheGriglia({Riga(1, S("20/06/2025"), S("22/06/2025"), S("L"), S("1"), S("1,00"))});
         },
         {S("Date non ammesse nel pacchetto dell'articolo Ombrellone n° 3")}},
        {"riga rovesciata",
         [](F_PrenotazioneSpiaggia& f) {
             // Both dates lie inside the place's period of 21 to 25 June, so the refusal can come
             // only from the start being later than the end.
             f.Righe->ImpostaRigheGriglia({Riga(1, S("23/06/2025"), S("22/06/2025"), S("L"), S("1"), S("1,00"))});
         },
         {S("Date non ammesse nel pacchetto dell'articolo Ombrellone n° 3")}},
        {"posto occupato il giorno in cui l'altro finisce",
         [](F_PrenotazioneSpiaggia& f) {
             // The other booking ends on 20 June. Both ends of a period count as occupied, so
             // sharing that single day is already an overlap.
             f.ArticoliPrenotati[1].Dal = S("20/06/2025");
         },
         {testi::Sovrapposizione}},
        {"periodi di due anni",
         [](F_PrenotazioneSpiaggia& f) { f.ArticoliPrenotati[1].Al = S("05/01/2026"); },
         {testi::AnniDifferenti}},
        {"posto dal 29 febbraio di un anno non bisestile",
         [](F_PrenotazioneSpiaggia& f) {
             // 2025 is not a leap year, so this day does not exist. The message repeats the date
             // as it was typed, together with the untouched end of 25 June.
             f.ArticoliPrenotati[1].Dal = S("29/02/2025");
             f.Righe->ImpostaRigheGriglia({Riga(1, S("21/06/2025"), S("22/06/2025"), S("L"), S("1"), S("1,00"))});
         },
         {S("Attenzione valorizzare correttamente la data del posto Ombrellone n° 3 (29/02/2025 - 25/06/2025)")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto& f = Nuova({{S("1"), S("3"), S("21/06/2025"), S("25/06/2025")}});
        c.prepara(f);
        // Clears what the dialogs recorded earlier, so that Texts() below holds just the messages
        // of this case.
        dialoghi->ClearRecords();
        for (const QString& m : c.messaggi)
            dialoghi->Answer(vbOK, m);
        f.Registra_Click();
        EXPECT_FALSE(f.PrenotazioneRegistrata);
        // Comparing the whole lists checks wording, order and number together: one message too
        // many fails as surely as a missing one.
        EXPECT_EQ(dialoghi->Texts(), c.messaggi);
        EXPECT_EQ(f.IndiceNumerico(), 0);
        // The remaining row is the booking stored at the top of the test, so the refused one left
        // no header behind.
        EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 1);
        f.Unload();
    }
    // From 21 June the place is free; a closed booking is saved over an open one.
    auto& f = Nuova({{S("1"), S("3"), S("21/06/2025"), S("25/06/2025")}});
    f.Registra_Click();
    EXPECT_TRUE(f.PrenotazioneRegistrata);
    f.Unload();
    // 12 to 14 June falls within the other booking's 10 to 20 June. The save succeeds because the
    // state is set to "Chiuso" before it.
    auto& g = Nuova({{S("1"), S("3"), S("12/06/2025"), S("14/06/2025")}});
    g.Stato->SetText(S("Chiuso"));
    g.Registra_Click();
    EXPECT_TRUE(g.PrenotazioneRegistrata);
    // Back to "Aperto", the same booking meets the overlap check.
    g.Stato->SetText(S("Aperto"));
    dialoghi->Answer(vbOK, testi::Sovrapposizione);
    // The overlap message is the one answer queued: the refusal comes before the question about
    // updating an existing booking.
    g.Registra_Click();
    // The flag was true after the previous save, so a refused save has to reset it.
    EXPECT_FALSE(g.PrenotazioneRegistrata);
    EXPECT_EQ(Valore(S("SELECT Stato FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {g.IndiceNumerico()}).toString(),
              S("Chiuso"));
    (void)altra;
}

TEST_F(Prenotazioni, NumerazioneNellAnnoDiOggiEDoppioniDeiNumeriCambiati)
{
    // Bookings 1, 2 and 5 of this year, 9 of last year.
    for (auto [n, d] : {std::pair{1, D(2, 1)}, {2, D(3, 3)}, {5, D(4, 4)}, {9, D(5, 5, 2024)}})
        Aggiungi(S("TabellaPrenotazioniSpiaggia"), {{S("NumeroPrenotazione"), n}, {S("DataPrenotazione"), d}});
    // The next number is the year's highest plus one: 1, 2 and 5 give 6. The gaps at 3 and 4 are
    // not filled, and last year's 9 is ignored.
    EXPECT_EQ(booking::CalcolaNumeroPrenotazione(ui::Clock::Today()), 6);
    // A year without bookings starts from 1.
    EXPECT_EQ(booking::CalcolaNumeroPrenotazione(QDate(2026, 1, 1)), 1);
    // A new booking dated next year still takes this year's next number.
    auto& f = Nuova({{S("1"), S("1"), S("10/07/2025"), S("10/07/2025")}});
    f.DataPrenotazione->SetText(S("02/01/2026"));
    f.Registra_Click();
    ASSERT_TRUE(f.PrenotazioneRegistrata);
    // The number follows today's year and not the booking's own date: counted in 2026 it would
    // have been 1.
    EXPECT_EQ(f.NumeroPrenotazione->Text(), S("6"));
    // Its number changed to one used this year by another booking... of 2025,
    // while it is dated 2026: accepted; to 9 after moving it to 2024: refused.
    f.NumeroPrenotazione->SetText(S("2"));
    // Number 2 is taken in 2025, but the duplicate check looks in the year of the booking's date,
    // 2026, where it is free. The save therefore gets as far as the update question.
    dialoghi->Answer(vbYes, testi::AggiornaEsistente);
    f.Registra_Click();
    EXPECT_TRUE(f.PrenotazioneRegistrata);
    f.NumeroPrenotazione->SetText(S("9"));
    f.DataPrenotazione->SetText(S("01/12/2024"));
    // The place is moved to 2024 along with the booking date, so that the used number is what the
    // save objects to.
    f.ArticoliPrenotati[1] = Pp(S("1"), S("1"), S("10/07/2024"), S("10/07/2024"));
    dialoghi->Answer(vbOK, testi::NumeroUsato);
    f.Registra_Click();
    EXPECT_FALSE(f.PrenotazioneRegistrata);
    // The refused change leaves the number from the last successful save in the archive.
    EXPECT_EQ(Valore(S("SELECT NumeroPrenotazione FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {f.IndiceNumerico()})
                  .toInt(), 2);
    // Saved with its number unchanged, no look-up refuses it.
    f.NumeroPrenotazione->SetText(S("2"));
    // Another booking of 2025 also has number 2. The save still passes, because the look-up
    // depends on the number differing from the stored one; changing the date alone does not start
    // it.
    f.DataPrenotazione->SetText(S("04/03/2025"));
    dialoghi->Answer(vbYes, testi::AggiornaEsistente);
    f.Registra_Click();
    EXPECT_TRUE(f.PrenotazioneRegistrata);
}

// The year's last booking number is the largest a booking holds: a new
// booking is proposed no number and its save stores nothing, saying why;
// the next year numbers from 1.
TEST_F(Prenotazioni, LaNumerazioneAlMassimoNonProponeNeRegistra)
{
    // 2147483647 is the largest value of a signed 32-bit integer, so adding one would overflow.
    Aggiungi(S("TabellaPrenotazioniSpiaggia"), {{S("NumeroPrenotazione"), 2147483647}, {S("DataPrenotazione"), D(2, 1)}});
    // 0 stands for "no number available" and must not be stored as a booking number.
    EXPECT_EQ(booking::CalcolaNumeroPrenotazione(ui::Clock::Today()), 0);
    EXPECT_EQ(booking::CalcolaNumeroPrenotazione(QDate(2026, 1, 1)), 1);
    auto& f = Nuova({{S("1"), S("1"), S("10/07/2025"), S("10/07/2025")}});
    // The window shows an empty field in place of the 0, yet the save must explain that the
    // numbering is full and not just ask for a number.
    EXPECT_TRUE(f.NumeroPrenotazione->Text().isEmpty());
    dialoghi->Answer(vbOK, testi::NumerazioneCompleta(ui::Clock::Today().year()));
    f.Registra_Click();
    EXPECT_FALSE(f.PrenotazioneRegistrata);
    // No answer is left waiting, which proves that the message was really shown.
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 1);
    // Another desk takes the top while this one's number, shown, is still a proposal.
    Apri().Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET NumeroPrenotazione = 2147483646"));
    // With the highest number lowered to 2147483646, the proposal is 2147483647, the last valid
    // number.
    f.NumeroPrenotazione->SetText(QString::number(booking::CalcolaNumeroPrenotazione(ui::Clock::Today())));
    Aggiungi(S("TabellaPrenotazioniSpiaggia"), {{S("NumeroPrenotazione"), 2147483647}, {S("DataPrenotazione"), D(3, 1)}});
    // The field holds a valid number, but the save computes it again and finds the numbering
    // exhausted. This refusal comes during the write and is recorded in errori.annullamenti, not
    // shown as a queued dialog.
    f.Registra_Click();
    EXPECT_FALSE(f.PrenotazioneRegistrata);
    ASSERT_EQ(errori.annullamenti.size(), 1);
    EXPECT_TRUE(errori.annullamenti[0].contains(testi::NumerazioneCompleta(ui::Clock::Today().year())))
        << errori.annullamenti[0].toStdString();
    // The two rows are the ones the test inserted itself.
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 2);
    // Catches both a stored 0 and a negative number from an overflow.
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia WHERE NumeroPrenotazione < 1")), 0);
}

TEST_F(Prenotazioni, SalvataggioRifiutatoDallArchivioNonLasciaNulla)
{
    auto& f = Nuova({{S("1"), S("1"), S("10/07/2025"), S("12/07/2025")}});
    f.Righe->ImpostaRigheGriglia({Riga(1, S("10/07/2025"), S("12/07/2025"), S("L"), S("1"), S("1,00"))});
    // The archive refuses the third write of the item rows.
    {
        db::Database d = Apri();
        // The trigger aborts any insert of an 'Attrezzature' row, which is the type of the
        // booking's item row. The place rows have another type and are not stopped by it.
        d.Execute(S("CREATE TRIGGER rifiuto BEFORE INSERT ON TabellaMovimentiSpiaggia WHEN NEW.Tipo = 'Attrezzature' "
                    "BEGIN SELECT RAISE(ABORT, 'rifiutata'); END"));
    }
    f.Registra_Click();
    EXPECT_FALSE(f.PrenotazioneRegistrata);
    // The index must be back at 0, or the window would treat the booking as stored and a later
    // save would try to update a row that does not exist.
    EXPECT_EQ(f.IndiceNumerico(), 0);
    EXPECT_EQ(errori.annullamenti.size(), 1);
    // Header and place rows must be missing as well: the booking is written as a whole or not at
    // all.
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 0);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia")), 0);
    // A redraw of the beach is requested after a successful save, and a failed one leaves the flag
    // alone.
    EXPECT_FALSE(core::RidisegnaSpiaggia);
}

TEST_F(Prenotazioni, UtenteInSolaLetturaNonSalvaEMaiGliSiChiede)
{
    auto& f = Nuova({{S("1"), S("1"), S("10/07/2025"), S("12/07/2025")}});
    // The rights change after the window has been opened, so the save has to read them at that
    // moment and not rely on what held at opening.
    core::UtenteAmministratore = false;
    core::UtenteCorrente = S("Mario");
    core::PrenotazioniSoloLettura = true;
    // Gives the booking an unsaved change, which would otherwise be a reason to ask on closing.
    f.NotePrenotazione->SetText(S("nota"));
    dialoghi->Answer(vbOK, testi::SoloLettura);
    f.Registra_Click();
    EXPECT_FALSE(f.PrenotazioneRegistrata);
    // Closing a changed booking asks nothing and saves nothing.
    f.Fine_Click();
    EXPECT_FALSE(ui::Forms::IsLoaded<F_PrenotazioneSpiaggia>());
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 0);
}


// The discount is stored and shown again when the booking is reopened; on a
// settled booking the discount field refuses with the two-line message.
TEST_F(Prenotazioni, AbbuonoRilettoEBloccatoSulSaldato)
{
    auto& f = Nuova({{S("1"), S("1"), S("10/07/2025"), S("12/07/2025")}});
    f.Righe->ImpostaRigheGriglia({Riga(1, S("10/07/2025"), S("12/07/2025"), S("L"), S("1"), S("10,00"))});
    f.Abbuono->SetText(S("2,5"));
    // Leaving the field is what brings the typed "2,5" to two decimals. The handler is called
    // directly, before the total is computed.
    f.Righe->Abbuono_LostFocus();
    f.Righe->CalcolaTotale_Click();
    EXPECT_EQ(f.Abbuono->Text(), S("2,50"));
    f.Registra_Click();
    ASSERT_TRUE(f.PrenotazioneRegistrata);
    const int indice = f.IndiceNumerico();
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Abbuono FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toDouble(), 2.5);
    f.Unload();

    auto& g = ApriPren(indice);
    EXPECT_EQ(g.Abbuono->Text(), S("2,50"));
    // 10,00 less the discount of 2,50 gives 7,50.
    EXPECT_EQ(core::NumeroDaTesto(g.Totale->Text()), 7.5);
    // Filling the fields from the archive must not mark the booking as changed.
    EXPECT_FALSE(g.PrenotazioneModificata);

    g.Saldato->SetValue(vbChecked);
    dialoghi->Answer(vbOK, S("Operazione non possibile in quanto la prenotazione risulta saldata.\r"
                             "(per apportare delle modifiche è necessario togliere la spunta su saldato)"));
    // Entering the field on a settled booking shows the message and locks it. The booking need not
    // have been saved as settled: the tick in the window is enough.
    g.Righe->Abbuono_GotFocus();
    EXPECT_TRUE(g.Abbuono->Locked());
}

// Deposits and an expense typed into the real window's entry lines, one
// deposit replaced, saved with the booking: the rows and their cash-book
// movements read back, and the grids filled again on reopening.
TEST_F(Prenotazioni, AccontiESpeseDallaFinestraSalvatiConIMovimentiDiCassa)
{
    auto& f = Nuova({{S("1"), S("2"), S("10/07/2025"), S("20/07/2025")}});
    f.Righe->ImpostaRigheGriglia({Riga(1, S("10/07/2025"), S("20/07/2025"), S("L"), S("1"), S("100,00"))});
    f.Righe->CalcolaTotale_Click();
    booking::payments::GrigliaVoci& acconti = f.Pagamenti->P().Acconti();
    // Fills the entry line and registers it, as a user would. The line is shared by all deposits,
    // so each call sets all four fields.
    auto acconto = [&](const char* data, const char* descrizione, const char* importo, const char* tipo) {
        acconti.C().data->SetText(S(data));
        acconti.SetDescrizione(S(descrizione));
        acconti.C().importo->SetText(S(importo));
        acconti.C().tipoPagamento->SetText(S(tipo));
        acconti.Registra_Click();
    };
    acconto("01/07/2025", "Caparra", "30", "Contanti");
    acconto("05/07/2025", "Acconto", "15", "Bancomat");
    EXPECT_EQ(f.TotaleAcconto->Text(), S("45,00"));
    // The first deposit, clicked, comes back into the line and is replaced.
    acconti.C().griglia->SetRow(1);
    acconti.C().griglia->SetCol(0);
    // The click loads the selected row into the entry line, and the next Registra_Click then
    // replaces that row instead of adding one.
    acconti.Griglia_Click();
    acconti.C().importo->SetText(S("40"));
    acconti.Registra_Click();
    // 40 + 15 = 55. Had the row been added and not replaced, the total would be 85.
    EXPECT_EQ(f.TotaleAcconto->Text(), S("55,00"));
    booking::payments::GrigliaVoci& spese = f.Pagamenti->P().Spese();
    spese.C().data->SetText(S("11/07/2025"));
    spese.SetDescrizione(S("Doccia"));
    spese.C().importo->SetText(S("4"));
    spese.Registra_Click();
    EXPECT_TRUE(f.PrenotazioneModificata);
    f.Registra_Click();
    ASSERT_TRUE(f.PrenotazioneRegistrata);
    const int indice = f.IndiceNumerico();

    // The replaced deposit keeps its first position and its payment type, although just the amount
    // was typed again. Deposits are stored among the beach movements, with the amount in Dare.
    EXPECT_EQ(Valore(S("SELECT group_concat(Descrizione || '=' || Dare || '/' || TipoPagamento, '|') FROM (SELECT * FROM "
                       "TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? AND Tipo = 'Acconto' ORDER BY Indice)"),
                     {indice})
                  .toString(),
              S("Caparra=40.0/Contanti|Acconto=15.0/Bancomat"));
    // In the cash book the same amounts are in Ingressi, and Tipo holds the payment type.
    EXPECT_EQ(Valore(S("SELECT group_concat(Tipo || '=' || Ingressi, '|') FROM (SELECT * FROM TabellaMovimentiSoldi "
                       "WHERE IndiceMovimentoAssociato = ? AND TipoMovimentoAssociato = 'Acconto' ORDER BY Indice)"),
                     {indice})
                  .toString(),
              S("Contanti=40.0|Bancomat=15.0"));
    EXPECT_DOUBLE_EQ(Valore(S("SELECT TotaleAcconto FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toDouble(), 55);
    // The item of 100 plus the expense of 4. As before, the deposits of 55 are kept apart.
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Totale FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toDouble(), 104);
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Importo FROM TabellaSpeseAggiuntive WHERE IndicePrenotazioneAssociata = ?"), {indice})
                         .toDouble(), 4);
    f.Unload();

    auto& g = ApriPren(indice);
    QStringList importi;
    for (const booking::payments::Voce& v : g.Pagamenti->P().Acconti().Voci())
        importi << v.importo;
    // Sorting makes the comparison independent of the order in which the reopened grid lists the
    // deposits.
    importi.sort();
    EXPECT_EQ(importi, (QStringList{S("15,00"), S("40,00")}));
    EXPECT_EQ(g.Pagamenti->P().Spese().C().griglia->Rows(), 2);
    EXPECT_EQ(g.TotaleAcconto->Text(), S("55,00"));
}

// A deposit or expense dated on a day that does not exist is refused by the
// save itself (not only by the grid): nothing is written, no Null date in
// the deposit or the cash book.
TEST_F(Prenotazioni, AccontoOSpesaConUnaDataInesistenteRifiutati)
{
    // A 29 February outside a leap year, a 31st in a month of 30 days, and a date of zeros.
    for (const char* data : {"29/02/2025", "31/04/2025", "00/00/0000"}) {
        for (const bool acconto : {true, false}) {
            SCOPED_TRACE(std::string(data) + (acconto ? " acconto" : " spesa"));
            // The loop runs six times within one test, so earlier entries must go before exactly
            // one is expected.
            errori.annullamenti.clear();
            // The record is built by hand and passed straight to the write function, so no check
            // of the window or the grid can catch the date first.
            booking::Prenotazione p;
            p.Testata.DataPrenotazione = D(1, 5);
            p.Testata.Stato = S("Aperto");
            p.Posti = {Pp(S("1"), S("4"), S("01/07/2025"), S("10/07/2025"))};
            // A valid deposit precedes the wrong one, so the empty tables below also prove that
            // nothing already accepted stays behind.
            if (acconto)
                p.Acconti = {{S("01/06/2025"), S("Caparra"), S("20,00"), S("Contanti")},
                             {S(data), S("Acconto"), S("10,00"), S("Contanti")}};
            else
                p.Spese = {{S(data), S("Doccia"), S("4,00")}};
            booking::OpzioniScrittura o;
            o.oggi = ui::Clock::Today();
            EXPECT_EQ(booking::ScriviPrenotazione(p, o), booking::EsitoScrittura::Fallita);
            // After a failed write the caller's record must still look like a new booking.
            EXPECT_EQ(p.Testata.Indice, 0);
            ASSERT_EQ(errori.annullamenti.size(), 1);
            EXPECT_TRUE(errori.annullamenti[0].contains(
                (acconto ? testi::DataAccontoErrata(S(data)) : testi::DataSpesaErrata(S(data)))));
            // Nothing is cleaned up between passes, so these counts would also reveal rows left by
            // an earlier combination.
            EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 0);
            EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia")), 0);
            EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi")), 0);
            EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaSpeseAggiuntive")), 0);
        }
    }
}

}  // namespace
}  // namespace prova
