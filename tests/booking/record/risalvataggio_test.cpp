// The silent re-save of every booking (archive upgrade "1.2.4") and the
// electronic-key link of the save.
#include "Prenotazioni.h"

#include "archive/Migrazioni.h"
#include "booking/record/LettoreChiavi.h"
#include "booking/record/RegolePrenotazione.h"

namespace prova {
namespace {

using namespace booking;

// The old rows are put straight into the tables, because the save would fill in the very columns
// that must be missing. After the realignment the test checks both what was completed and what had
// to stay.
TEST_F(Prenotazioni, RisalvataggioPortaLePrenotazioniNellaFormaAttualeSenzaPerdereNulla)
{
    // Bookings as an older edition left them: place rows without day kinds or
    // tab index, item rows without the place reference, a package without its
    // components, a holder name without its names row.
    Aggiungi(S("TabellaAssociataTipologiePacchettiSpiaggia"),
             {{S("CodicePacchetto"), S("PK")}, {S("Tipo"), S("Attrezzatura")}, {S("Codice"), S("L")},
              {S("Descrizione"), S("Lettino")}, {S("Qta"), 2}});
    // TotaleAcconto is 0 although a deposit of 10 is added below, and there is no reference year.
    // The re-save has to work out both, while number 4 and the note must survive.
    const int a = Aggiungi(S("TabellaPrenotazioniSpiaggia"),
                           {{S("NumeroPrenotazione"), 4}, {S("DataPrenotazione"), D(1, 3)}, {S("Stato"), S("Aperto")},
                            {S("Totale"), 30}, {S("Saldato"), 0}, {S("TotaleAcconto"), 0}, {S("NotePrenotazione"), S("n")}});
    // Neither Stagionale nor IndiceTab is given. The period from 01/06 to 15/09 is what the
    // re-save has to recognise as seasonal.
    Aggiungi(S("TabellaMovimentiSpiaggia"),
             {{S("IndicePrenotazioneAssociata"), a}, {S("Tipo"), S("PrenotazioneArticolo")}, {S("IndiceRiga"), 1},
              {S("CodiceArticolo"), S("1")}, {S("Descrizione"), S("Ombrellone")}, {S("Numero"), S("1")},
              {S("Dal"), D(1, 6)}, {S("Al"), D(15, 9)}, {S("Stato"), S("Aperto")}});
    Aggiungi(S("TabellaMovimentiSpiaggia"),
             {{S("IndicePrenotazioneAssociata"), a}, {S("Tipo"), S("Attrezzature")}, {S("IndiceRiga"), 1},
              {S("IndiceTab"), 1}, {S("TipoAttrezzatura"), S("Pacchetto")}, {S("CodiceArticolo"), S("PK")},
              {S("Descrizione"), S("Pacchetto")}, {S("Qta"), 1}, {S("PrezzoUnitario"), 30}, {S("Avere"), 30},
              {S("Dal"), D(1, 6)}, {S("Al"), D(15, 9)}});
    Aggiungi(S("TabellaAnagraficheAssociatePrenotazioniSpiaggia"),
             {{S("IndicePrenotazioneAssociata"), a}, {S("RagSociale"), S("Neri")}, {S("CodiceAnagrafica"), S("7")},
              {S("ClienteIntestatario"), 1}, {S("Cellulare"), S("1")}});
    // The deposit has no cash-book movement of its own; the re-save has to add exactly one.
    Aggiungi(S("TabellaMovimentiSpiaggia"),
             {{S("IndicePrenotazioneAssociata"), a}, {S("Tipo"), S("Acconto")}, {S("Data"), D(2, 3)},
              {S("Descrizione"), S("Caparra")}, {S("Dare"), 10}, {S("TipoPagamento"), S("Contanti")}});
    // Two open bookings holding the same place: neither is rewritten; a closed one is.
    const int b = Memorizza({Pp(S("1"), S("2"), S("01/07/2025"), S("05/07/2025"))});
    // c is first stored on the free place 3 and moved to place 2 by the UPDATE below, so the
    // overlap with b comes about without passing the check of the save.
    const int c = Memorizza({Pp(S("1"), S("3"), S("01/07/2025"), S("05/07/2025"))}, S("Aperto"), {}, D(2, 5));
    {
        db::Database d = Apri();
        d.Execute(S("UPDATE TabellaMovimentiSpiaggia SET Numero = '2' WHERE IndicePrenotazioneAssociata = ?"), {c});
    }
    // This booking lies inside b's period on the same place, but being closed it does not count as
    // a conflict: just two overlap messages are expected, for b and c.
    const int chiusa = Memorizza({Pp(S("1"), S("2"), S("02/07/2025"), S("03/07/2025"))}, S("Chiuso"), {}, D(3, 5));
    // The highest row index serves as a mark of b's rows: a rewrite stores them again under new
    // indexes, so an unchanged maximum means they were not touched.
    const auto righeB = Conta(S("SELECT max(Indice) FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ?"), {b});

    dialoghi->Answer(vbOK, testi::Sovrapposizione).Answer(vbOK, testi::Sovrapposizione);
    // Bookings skipped for an overlap do not make the realignment fail: it still returns true.
    EXPECT_TRUE(archive::RiallineaPrenotazioni());
    // The flag is global, so it has to be off again before any ordinary save follows.
    EXPECT_FALSE(core::RegistrazioneSilenziosa);

    const auto p = LeggiPrenotazione(a);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Testata.NumeroPrenotazione, 4);
    EXPECT_EQ(p->Testata.NotePrenotazione, S("n"));
    EXPECT_EQ(p->Testata.AnnoDiRiferimento, 2025);
    EXPECT_DOUBLE_EQ(p->Testata.TotaleAcconto, 10);
    EXPECT_EQ(p->Testata.RagSocialeClienteIntestatario, S("Neri"));
    // The two columns are joined into one text: Stagionale 1 and IndiceTab 1 read "11".
    EXPECT_EQ(Valore(S("SELECT Stagionale || IndiceTab FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? "
                       "AND Tipo = 'PrenotazioneArticolo'"), {a}).toString(), S("11"));
    // ComponentePacchetto = 0 picks the package row itself, not its component. "1/1" is code and
    // number of the place, taken from the place row of the same tab.
    EXPECT_EQ(Valore(S("SELECT CodiceArticoloRiferimento || '/' || NumeroArticoloRiferimento FROM TabellaMovimentiSpiaggia "
                       "WHERE IndicePrenotazioneAssociata = ? AND Tipo = 'Attrezzature' AND ComponentePacchetto = 0"), {a})
                  .toString(), S("1/1"));
    // One package with 2 pieces of L each gives a component row with quantity 2.
    EXPECT_EQ(Valore(S("SELECT Qta FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? AND "
                       "ComponentePacchetto = 1"), {a}).toInt(), 2);
    EXPECT_EQ(Valore(S("SELECT Nominativo FROM TabellaNominativiAggiuntivi WHERE IndicePrenotazioneAssociata = ? AND "
                       "Tipo = 'INTESTATARIO'"), {a}).toString(), S("Neri"));
    EXPECT_EQ(p->Acconti.size(), 1u);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"), {a}), 1);
    // The holder's card, as the save makes it for a code without card.
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaAnagrafiche WHERE CodiceAnagrafica = '7'")), 1);
    // b and c are as they were; the closed booking was rewritten.
    EXPECT_EQ(Conta(S("SELECT max(Indice) FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ?"), {b}), righeB);
    // Conta returns the first value of the query as a number, so this compares the year itself,
    // not a count of rows.
    EXPECT_EQ(Conta(S("SELECT AnnoDiRiferimento FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {chiusa}), 2025);
    EXPECT_EQ(dialoghi->Pending(), 0);
    // Nothing of the window was shown.
    EXPECT_FALSE(ui::Forms::IsLoaded<F_PrenotazioneSpiaggia>());
}

// A reader that reads the code it is given.
class LettoreProva : public LettoreChiavi {
public:
    explicit LettoreProva(QString codice) : codice_(std::move(codice)) {}
    // Code and credit go into the globals before the callback runs, because the callback is where
    // the caller picks them up. An empty callback is skipped, as calling an empty std::function
    // throws.
    void Leggi(std::function<void()> fine) override
    {
        core::CodiceChiaveLetta = codice_;
        core::CreditoChiaveLetto = credito;
        ++letture;
        if (fine)
            fine();
    }
    void Azzera(std::function<void()> fine) override
    {
        // Only the credit held by the key changes, not the value in core. The window sees the zero
        // only after another Leggi.
        credito = S("000000,00");
        if (fine)
            fine();
    }
    QString credito = S("000012,50");
    int letture = 0;

private:
    QString codice_;
};

// The same save is tried three times: refused at the key question, refused by a later check, and
// accepted. The other booking may lose its key only in the third.
TEST_F(Prenotazioni, ChiaveStaccataDallAltraPrenotazioneSoloQuandoIlSalvataggioRiesce)
{
    core::AbilitaGestioneLettoreChiaviElettroniche = true;
    auto lettore = std::make_unique<LettoreProva>(S("AB12CD34"));
    // The plain pointer is taken before the move, since ownership passes on with
    // ImpostaLettoreChiavi. It stays valid until the reader is replaced on the last line.
    LettoreProva* l = lettore.get();
    ImpostaLettoreChiavi(std::move(lettore));
    // The other booking, number 12 of 05/06/2025, with two linked customers.
    const int altra = Aggiungi(S("TabellaPrenotazioniSpiaggia"),
                               {{S("NumeroPrenotazione"), 12}, {S("DataPrenotazione"), D(5, 6)},
                                {S("CodiceSchedaElettronica"), S("AB12CD34")}, {S("Stato"), S("Chiuso")}});
    for (const char* n : {"Primo", "Secondo"})
        Aggiungi(S("TabellaAnagraficheAssociatePrenotazioniSpiaggia"),
                 {{S("IndicePrenotazioneAssociata"), altra}, {S("RagSociale"), S(n)}});
    // Each customer name is followed by " - ", the last one too, so the text ends with a
    // separator.
    const QString messaggio = S("Attenzione la chiave elettronica è già associata ad una prenotazione (Nro: 12 del: "
                                "05/06/2025)\r\nClienti: Primo - Secondo - ");
    const QString domanda = S("Disassociarla dall'altra prenotazione?");

    auto& f = Nuova({{S("1"), S("1"), S("10/07/2025"), S("10/07/2025")}});
    f.activate();
    EXPECT_TRUE(f.FrameGestioneSchedaElettronica->Visible());
    f.Command12_Click();
    EXPECT_EQ(f.CodiceSchedaElettronica->Text(), S("AB12CD34"));
    EXPECT_EQ(f.CreditoSchedaElettronica->Text(), S("000012,50"));
    EXPECT_TRUE(f.Command9->Enabled());
    // No: nothing written anywhere.
    dialoghi->Answer(vbOK, messaggio).Answer(vbNo, domanda);
    f.Registra_Click();
    EXPECT_FALSE(f.PrenotazioneRegistrata);
    // The single header is that of the other booking; the refused one left none.
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 1);
    // Yes, but a later check refuses: the other booking keeps its key.
    f.ArticoliPrenotati[1].Al = S("02/01/2026");
    // The order of the answers is the order of the checks: key first, years after. Detaching the
    // key as soon as Yes is given would therefore lose it when the year check refuses.
    dialoghi->Answer(vbOK, messaggio).Answer(vbYes, domanda).Answer(vbOK, testi::AnniDifferenti);
    f.Registra_Click();
    EXPECT_FALSE(f.PrenotazioneRegistrata);
    EXPECT_EQ(Valore(S("SELECT CodiceSchedaElettronica FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {altra})
                  .toString(), S("AB12CD34"));
    // Yes and the save succeeds: the key moves to this booking.
    f.ArticoliPrenotati[1].Al = S("10/07/2025");
    // The earlier Yes is not remembered: every attempt to save asks again.
    dialoghi->Answer(vbOK, messaggio).Answer(vbYes, domanda);
    f.Registra_Click();
    ASSERT_TRUE(f.PrenotazioneRegistrata);
    EXPECT_EQ(Valore(S("SELECT CodiceSchedaElettronica FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {altra})
                  .toString(), S(""));
    EXPECT_EQ(Valore(S("SELECT CodiceSchedaElettronica FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"),
                     {f.IndiceNumerico()}).toString(), S("AB12CD34"));
    // Saved again, its own code is not reported; the reset reads the key again.
    dialoghi->Answer(vbYes, testi::AggiornaEsistente);
    f.Registra_Click();
    EXPECT_TRUE(f.PrenotazioneRegistrata);
    f.Command9_Click();
    // One reading comes from Command12_Click and one from the reset, which has to read again to
    // show the new credit.
    EXPECT_EQ(l->letture, 2);
    EXPECT_EQ(f.CreditoSchedaElettronica->Text(), S("000000,00"));
    // This gives up the test's reader, so it does not stay installed for later tests; l must not
    // be used afterwards.
    ImpostaLettoreChiavi(nullptr);
}

}  // namespace
}  // namespace prova
