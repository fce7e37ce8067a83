// Two computers on one archive: a booking changed or deleted on the other
// computer (a second connection to the same file) after this one loaded it
// is not overwritten by this one's save.
#include "Prenotazioni.h"

#include "booking/record/RegolePrenotazione.h"
#include "core/MessaggioBox.h"
#include "support/ui_input.h"

#include <functional>

namespace prova {
namespace {

using namespace booking;

class DueComputer : public Prenotazioni {
protected:
    // A booking with one place, one item row, a deposit with its cash-book
    // movement, an expense, the holder's copy and an additional name; place 1
    // from 1 to 15 July, or on the given day of July alone.
    int Completa(int giorno = 0)
    {
        const QString dal = giorno == 0 ? S("01/07/2025") : S("%1/07/2025").arg(giorno, 2, 10, QLatin1Char('0'));
        const QString al = giorno == 0 ? S("15/07/2025") : dal;
        booking::Prenotazione p;
        p.Testata.DataPrenotazione = D(1, 5);
        p.Testata.NotePrenotazione = S("prima");
        p.Testata.Totale = 100;
        p.Testata.TotaleAcconto = 20;
        p.Posti = {Pp(S("1"), S("1"), dal, al)};
        p.Righe = {Riga(1, dal, al, S("L"), S("1"), S("100,00"))};
        p.Intestatario.RagSociale = S("Rossi Mario");
        p.Intestatario.Cellulare = S("333");
        p.Nominativi = {{S("Anna"), S("339")}};
        p.Spese = {{S("02/07/2025"), S("Doccia"), S("3,00")}};
        p.Acconti = {{S("01/07/2025"), S("Caparra"), S("20,00"), S("Contanti")}};
        OpzioniScrittura o;
        o.oggi = ui::Clock::Today();
        o.creaSchedaIntestatario = false;
        EXPECT_EQ(ScriviPrenotazione(p, o), EsitoScrittura::Registrata);
        return p.Testata.Indice;
    }

    // The other computer's deposit of 50,00 with its cash-book movement.
    void AccontoDallAltroComputer(int indice)
    {
        db::Database b = Apri();
        b.BeginTrans();
        b.Execute(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, Data, Descrizione, Dare, "
                    "TipoPagamento) VALUES (?, 'Acconto', ?, 'Acconto', 50, 'Contanti')"),
                  {indice, D(10, 7)});
        b.Execute(S("INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, Data, "
                    "Descrizione, Ingressi, Uscite) VALUES (?, 'Acconto', 'Contanti', ?, 'Acconto B', 50, 0)"),
                  {indice, D(10, 7)});
        b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET TotaleAcconto = TotaleAcconto + 50 WHERE Indice = ?"), {indice});
        b.CommitTrans();
    }

    int Acconti50(int indice) const
    {
        return Conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? "
                       "AND Tipo = 'Acconto' AND Dare = 50"),
                     {indice});
    }
    int MovimentiB(int indice) const
    {
        return Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ? "
                       "AND Descrizione = 'Acconto B'"),
                     {indice});
    }
    QString Note(int indice) const
    {
        return Valore(S("SELECT NotePrenotazione FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toString();
    }
};

// The record's save, for each part of the booking the other computer may
// change: refused when the save would write that part back, stored when it
// would not touch it.
TEST_F(DueComputer, OgniParteRiscrittaCambiataAltroveFermaIlSalvataggio)
{
    using Modifica = std::function<void(db::Database&, int)>;
    const struct {
        const char* nome;
        Modifica modifica;
        EsitoScrittura atteso;
    } casi[] = {
        {"header notes", [](db::Database& b, int i) {
             b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET NotePrenotazione = 'B' WHERE Indice = ?"), {i});
         }, EsitoScrittura::Modificata},
        {"booking closed from the map", [](db::Database& b, int i) {
             b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET Stato = 'Chiuso' WHERE Indice = ?"), {i});
         }, EsitoScrittura::Modificata},
        {"place moved", [](db::Database& b, int i) {
             b.Execute(S("UPDATE TabellaMovimentiSpiaggia SET Numero = '3' WHERE IndicePrenotazioneAssociata = ? "
                         "AND Tipo = 'PrenotazioneArticolo'"), {i});
         }, EsitoScrittura::Modificata},
        {"item row quantity", [](db::Database& b, int i) {
             b.Execute(S("UPDATE TabellaMovimentiSpiaggia SET Qta = 3 WHERE IndicePrenotazioneAssociata = ? "
                         "AND Tipo = 'Attrezzature'"), {i});
         }, EsitoScrittura::Modificata},
        {"deposit added", [](db::Database& b, int i) {
             b.Execute(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, Dare) "
                         "VALUES (?, 'Acconto', 50)"), {i});
         }, EsitoScrittura::Modificata},
        {"cash-book movement deleted", [](db::Database& b, int i) {
             b.Execute(S("DELETE FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"), {i});
         }, EsitoScrittura::Modificata},
        {"expense amount", [](db::Database& b, int i) {
             b.Execute(S("UPDATE TabellaSpeseAggiuntive SET Importo = 9 WHERE IndicePrenotazioneAssociata = ?"), {i});
         }, EsitoScrittura::Modificata},
        {"holder's mobile", [](db::Database& b, int i) {
             b.Execute(S("UPDATE TabellaAnagraficheAssociatePrenotazioniSpiaggia SET Cellulare = '999' "
                         "WHERE IndicePrenotazioneAssociata = ?"), {i});
         }, EsitoScrittura::Modificata},
        {"additional name", [](db::Database& b, int i) {
             b.Execute(S("INSERT INTO TabellaNominativiAggiuntivi (IndicePrenotazioneAssociata, NumeroRiga, Tipo, "
                         "Nominativo) VALUES (?, 5, 'NOMINATIVO AGGIUNTIVO', 'Luca')"), {i});
         }, EsitoScrittura::Modificata},
        {"deleted", [](db::Database& b, int i) {
             b.Execute(S("DELETE FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {i});
             b.Execute(S("DELETE FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ?"), {i});
         }, EsitoScrittura::Cancellata},
        // Not written by the save: no reason to refuse it.
        {"receipt mark", [](db::Database& b, int i) {
             b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET EseguitoScontrino = 1 WHERE Indice = ?"), {i});
         }, EsitoScrittura::Registrata},
        {"a linked customer that is not the holder", [](db::Database& b, int i) {
             b.Execute(S("INSERT INTO TabellaAnagraficheAssociatePrenotazioniSpiaggia (IndicePrenotazioneAssociata, "
                         "ClienteIntestatario, RagSociale) VALUES (?, 0, 'Bianchi')"), {i});
         }, EsitoScrittura::Registrata},
        {"another booking's deposit", [](db::Database& b, int i) {
             b.Execute(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, Dare) "
                         "VALUES (?, 'Acconto', 50)"), {i + 1000});
         }, EsitoScrittura::Registrata},
    };
    OpzioniScrittura o;
    o.oggi = ui::Clock::Today();
    o.creaSchedaIntestatario = false;
    int giorno = 15;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case on a day of its own: the bookings of the cases before stay open.
        const int indice = Completa(++giorno);
        std::optional<booking::Prenotazione> p = LeggiPrenotazione(indice);
        ASSERT_TRUE(p);
        {
            db::Database a = Apri();
            p->Impronta = ImprontaPrenotazione(a, indice);
        }
        {
            db::Database b = Apri();
            c.modifica(b, indice);
        }
        const int prenotazioni = Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia"));
        const QString notePrima = Note(indice);
        p->Testata.NotePrenotazione = S("scritta da A");
        EXPECT_EQ(ScriviPrenotazione(*p, o), c.atteso);
        if (c.atteso == EsitoScrittura::Registrata) {
            EXPECT_EQ(Note(indice), S("scritta da A"));
            continue;
        }
        // Nothing written: the other computer's change stands.
        EXPECT_EQ(p->Testata.Indice, indice);
        EXPECT_EQ(Note(indice), notePrima);
        EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), prenotazioni);
    }
}

// Desk A has the booking open, desk B takes a deposit and saves, A changes the
// notes and clicks "Registra": A is told, B's deposit and its movement stay,
// and A's notes are still in the window. Reopened, A's save goes through.
TEST_F(DueComputer, AccontoPresoSullAltroComputerNonVienePerso)
{
    const int indice = Completa();
    auto& f = ApriPren(indice);
    f.Show();
    Attendi(20);
    AccontoDallAltroComputer(indice);

    f.NotePrenotazione->SetText(S("cliente abituale"));
    dialoghi->Answer(vbYes, testi::AggiornaEsistente)
        .Answer(vbOK, MessaggioPrenotazioneCambiata(EsitoScrittura::Modificata));
    test::userClick(f.Registra);
    Attendi(20);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(dialoghi->Last().text.contains(S("modificata da un altro computer")));
    EXPECT_FALSE(f.PrenotazioneRegistrata);
    EXPECT_EQ(f.NotePrenotazione->Text(), S("cliente abituale"));
    EXPECT_EQ(Acconti50(indice), 1);
    EXPECT_EQ(MovimentiB(indice), 1);
    EXPECT_EQ(Note(indice), S("prima"));
    EXPECT_DOUBLE_EQ(Valore(S("SELECT TotaleAcconto FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice})
                         .toDouble(), 70);

    // Reopened, the window shows the deposit and its save keeps it.
    f.AggiornaPrenotazione_Click();
    f.NotePrenotazione->SetText(S("cliente abituale"));
    dialoghi->Answer(vbYes, testi::AggiornaEsistente);
    test::userClick(f.Registra);
    Attendi(20);
    EXPECT_TRUE(f.PrenotazioneRegistrata);
    EXPECT_EQ(Note(indice), S("cliente abituale"));
    EXPECT_EQ(Acconti50(indice), 1);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ? "
                      "AND TipoMovimentoAssociato = 'Acconto' AND Ingressi = 50"),
                    {indice}),
              1);
}

// A booking deleted on the other computer is not created again by this one's
// save, under a new index or with the freed number.
TEST_F(DueComputer, PrenotazioneCancellataAltroveNonVieneRicreata)
{
    const int indice = Completa();
    auto& f = ApriPren(indice);
    {
        db::Database b = Apri();
        b.BeginTrans();
        b.Execute(S("DELETE FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice});
        b.Execute(S("DELETE FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ?"), {indice});
        b.Execute(S("DELETE FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"), {indice});
        b.CommitTrans();
    }
    f.NotePrenotazione->SetText(S("da annotare"));
    dialoghi->Answer(vbOK, MessaggioPrenotazioneCambiata(EsitoScrittura::Cancellata));
    f.Registra_Click();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(dialoghi->Last().text.contains(S("cancellata da un altro computer")));
    EXPECT_FALSE(f.PrenotazioneRegistrata);
    EXPECT_EQ(f.NotePrenotazione->Text(), S("da annotare"));
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 0);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia")), 0);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi")), 0);
}

// "Cancella" on a booking another computer changed or deleted since this one
// loaded it deletes nothing and says why (never "Operazione Effettuata!"); the
// window keeps what it shows. Loaded again, the deletion goes through, with
// every deposit and cash-book movement of the booking.
TEST_F(DueComputer, CancellaRifiutaLaPrenotazioneCambiataAltrove)
{
    const QString primaDomanda =
        S("Attenzione questa operazione cancellerà la prenotazione e tutti i movimenti associati. Continuare?");
    const QString secondaDomanda = S("Attenzione cancellare la prenotazione?");
    const auto confermato = [] {
        const core::MessaggioBox* m = ui::Forms::find<core::MessaggioBox>();
        return m && m->Scritta->Text() == S("Operazione Effettuata!");
    };
    EXPECT_EQ(MessaggioCancellazionePrenotazione(core::StatoRecord::Modificato),
              S("Attenzione, la prenotazione è stata modificata da un altro computer dopo che è stata aperta: "
                "nessun dato è stato cancellato."));

    // The other desk takes a deposit: A's two answers delete nothing.
    const int indice = Completa();
    auto& f = ApriPren(indice);
    f.Show();
    Attendi(20);
    AccontoDallAltroComputer(indice);
    f.NotePrenotazione->SetText(S("in corso"));
    const QString righe = S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ?");
    const QString cassa = S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?");
    const int righePrima = Conta(righe, {indice});
    const int cassaPrima = Conta(cassa, {indice});
    dialoghi->Answer(vbYes, primaDomanda)
        .Answer(vbYes, secondaDomanda)
        .Answer(vbOK, MessaggioCancellazionePrenotazione(core::StatoRecord::Modificato));
    test::userClick(f.Cancella);
    Attendi(20);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_FALSE(confermato());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.NotePrenotazione->Text(), S("in corso"));
    EXPECT_EQ(f.Indice->Text(), QString::number(indice));
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}), 1);
    EXPECT_EQ(Acconti50(indice), 1);
    EXPECT_EQ(MovimentiB(indice), 1);
    EXPECT_EQ(Conta(righe, {indice}), righePrima);
    EXPECT_EQ(Conta(cassa, {indice}), cassaPrima);

    // Loaded again (B's deposit now shown), the deletion takes it all.
    f.AggiornaPrenotazione_Click();
    dialoghi->Answer(vbYes, primaDomanda).Answer(vbYes, secondaDomanda);
    test::userClick(f.Cancella);
    Attendi(20);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(confermato());
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}), 0);
    EXPECT_EQ(Conta(righe, {indice}), 0);
    EXPECT_EQ(Conta(cassa, {indice}), 0);
    ui::Forms::UnloadAll();

    // Deleted on the other desk meanwhile: nothing left to delete, and A is told
    // so rather than thanked; what the other desk's deletion left stays.
    const int altra = Completa();
    auto& g = ApriPren(altra);
    g.Show();
    Attendi(20);
    {
        db::Database b = Apri();
        b.BeginTrans();
        b.Execute(S("DELETE FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {altra});
        b.Execute(S("DELETE FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ?"), {altra});
        b.Execute(S("DELETE FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"), {altra});
        b.CommitTrans();
    }
    const QString collegati =
        S("SELECT count(*) FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia WHERE IndicePrenotazioneAssociata = ?");
    const int copie = Conta(collegati, {altra});
    ASSERT_GT(copie, 0);
    dialoghi->Answer(vbYes, primaDomanda)
        .Answer(vbOK, MessaggioCancellazionePrenotazione(core::StatoRecord::Cancellato));
    test::userClick(g.Cancella);
    Attendi(20);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(dialoghi->Last().text.contains(S("cancellata da un altro computer")));
    EXPECT_TRUE(dialoghi->Last().text.contains(S("nessun dato è stato cancellato")));
    EXPECT_FALSE(confermato());
    EXPECT_TRUE(g.Visible());
    EXPECT_EQ(Conta(collegati, {altra}), copie);
}

// One desk saving, changing and saving again is not held up by its own save,
// nor by another computer's change the save does not write (a receipt mark).
TEST_F(DueComputer, DueSalvataggiDiSeguitoDellaStessaPostazione)
{
    const int indice = Completa();
    auto& f = ApriPren(indice);
    f.NotePrenotazione->SetText(S("uno"));
    dialoghi->Answer(vbYes, testi::AggiornaEsistente);
    f.Registra_Click();
    ASSERT_TRUE(f.PrenotazioneRegistrata);
    {
        db::Database b = Apri();
        b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET EseguitoScontrino = 1 WHERE Indice = ?"), {indice});
    }
    f.NotePrenotazione->SetText(S("due"));
    f.Pagamenti->ImpostaRigheAcconti({{S("01/07/2025"), S("Caparra"), S("20,00"), S("Contanti")},
                                      {S("10/07/2025"), S("Saldo"), S("30,00"), S("Bancomat")}});
    dialoghi->Answer(vbYes, testi::AggiornaEsistente);
    f.Registra_Click();
    EXPECT_TRUE(f.PrenotazioneRegistrata);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Note(indice), S("due"));
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"), {indice}), 2);
    EXPECT_EQ(Valore(S("SELECT EseguitoScontrino FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toInt(), 1);
}

}  // namespace
}  // namespace prova
