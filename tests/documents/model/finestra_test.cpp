// The document window driven headless: load, save, deletion, conversion,
// navigation and the hand-over, checked in the archive.
#include "documents/model/ArchivioDocumenti.h"
#include "documents/model/Consegna.h"
#include "documents/model/DocumentoNew_E.h"

#include "documents/ProvaDocumenti.h"

using namespace documents;
using prova::S;

namespace {

// Exercises the document window through its own fields and click handlers, then reads the result
// back from the archive with SQL. The tests share a path: rows are seeded through the fixture, the
// window is opened, a key is written and loaded, cells or fields are edited, and a save, deletion,
// conversion or move is run. Answers to message boxes must be queued before the call that raises
// them, in the order they will appear. The window and the hand-over variables live outside the
// test body, so several tests also check that flags and pending requests are cleared afterwards.
class Finestra : public prova::ArchivioDocumenti {
protected:
    // Hides the base fixture's Apri, which opens a database connection, so tests that need the
    // connection must qualify that call with the base class name.
    DocumentoNew_E& Apri()
    {
        DocumentoNew_E& w = ui::Forms::get<DocumentoNew_E>();
        w.Show();
        Eventi();
        return w;
    }

    // Grows the grid just far enough before writing. A new window has Rows() == 1 and document
    // rows start at 1, so writing row 3 first brings the count to 4.
    static void Cella(DocumentoNew_E& w, int riga, int colonna, const QString& testo)
    {
        if (w.RigheFatt->Rows() <= riga)
            w.RigheFatt->SetRows(riga + 1);
        w.RigheFatt->SetTextMatrix(riga, colonna, testo);
    }

    // Fills the four cells that the price calculation starts from. The price is the VAT-inclusive
    // one, and other columns, such as the row discount, are left for the caller to set with Cella.
    static void RigaGriglia(DocumentoNew_E& w, int riga, const QString& descrizione, const QString& qta, const QString& prezzo,
                            const QString& iva)
    {
        Cella(w, riga, col::Descrizione, descrizione);
        Cella(w, riga, col::Qta, qta);
        Cella(w, riga, col::PrezzoIvaInclusa, prezzo);
        Cella(w, riga, col::Iva, iva);
    }

    // Writes the three key fields without loading anything. A test that wants the stored document
    // calls Aggiorna_Click afterwards; skipping that leaves the rows and flags of the previous
    // document under the new key.
    static void Chiave(DocumentoNew_E& w, const QString& tipo, const QString& data, const QString& numero)
    {
        w.TipoDoc->SetText(tipo);
        w.DataDoc->SetText(data);
        w.NroDoc->SetText(numero);
    }

    // Reads one header column of the document with this exact key. The column name is joined into
    // the statement because SQL cannot bind an identifier, while the key values are bound as
    // parameters.
    QVariant Testata(const char* campo, const QString& tipo, const QDate& data, int numero) const
    {
        return Valore(S("SELECT ") + S(campo) + S(" FROM Testate WHERE TipoDoc = ? AND DataDoc = ? AND NroDoc = ?"),
                      {tipo, data, numero});
    }

    static const QString Conferma;
};

const QString Finestra::Conferma = QString();

// Wording of the question raised when a save meets the stored document with the same key. A first
// save of a new key does not raise it, so tests queue this answer just for the later saves.
const QString Aggiornando = QStringLiteral("Attenzione si stà aggiornando un Documento già esistente. Continuare?");

}  // namespace

// The remembered type decides the series: its highest number in 2018 is 6, so 7 is proposed.
// NumeroProposto must hold the same 7, since a later save uses it to tell a proposed number from a
// typed one.
TEST_F(Finestra, OpensOnANewDocumentOfTheRememberedType)
{
    Documento(S("Ricevuta"), QDate(2018, 2, 1), 6);
    Sql(S("INSERT INTO Variabili (NomeVar, ValoreStringa) VALUES ('DocumentoNew_TipoDocumento', 'Ricevuta')"));
    DocumentoNew_E& w = Apri();
    EXPECT_EQ(w.TipoDoc->Text(), S("Ricevuta"));
    EXPECT_EQ(w.DataDoc->Text(), S("15/06/2018"));
    EXPECT_EQ(w.NroDoc->Text(), S("7"));
    EXPECT_EQ(w.NumeroProposto, 7);
    EXPECT_FALSE(w.DocumentoModificato);
    EXPECT_EQ(w.RigheFatt->Rows(), 1);
    EXPECT_EQ(w.RigheFatt->Cols(), 19);
    EXPECT_EQ(w.ScontoMerceDes->Text(), S("SCONTO MERCE"));
    EXPECT_FALSE(w.ConvertiInFattura->Visible());
}

// Follows the amounts from grid to archive. Row 1 is 3 x 10 less 10%, so 27; row 2 is 5.50; the
// note row adds nothing. The sum 32.50 less 10% and then 5% is 27.7875, and less the goods
// discount of 1 it is 26.7875, expected in the archive as 26.78.
TEST_F(Finestra, ASaveIsReadBackRowByRow)
{
    DocumentoNew_E& w = Apri();
    RigaGriglia(w, 1, S("Ombrellone"), S("3"), S("10"), S("21"));
    Cella(w, 1, col::ScontoArt, S("10"));
    Cella(w, 1, col::CodProdotto, S("44"));
    RigaGriglia(w, 2, S("Lettino"), S("1"), S("5,5"), S("10"));
    RigaGriglia(w, 3, S("Nota in fondo"), S(""), S(""), S(""));
    // The two percentages are applied one after the other, giving a factor of 0.9 x 0.95 = 0.855,
    // not a single 15% discount.
    w.ScontoPerc->SetText(S("10"));
    w.ScontoPerc2->SetText(S("5"));
    w.ScontoMerceVal->SetText(S("1"));
    w.DocumentoModificato = true;
    ASSERT_TRUE(w.EseguiRegistrazione());
    EXPECT_TRUE(core::DocumentiModificati);
    EXPECT_FALSE(w.DocumentoModificato);

    const QDate oggi(2018, 6, 15);
    EXPECT_EQ(Testata("RagSociale", S("Fattura"), oggi, 1).toString(), S("Cliente Generico"));
    EXPECT_DOUBLE_EQ(Testata("Totale", S("Fattura"), oggi, 1).toDouble(), 26.78);
    // The 21% share is 27 x 0.855 = 23.085, which contains 4.0065 of VAT. The expected 4.01
    // therefore shows that the goods discount of 1 lowers the total but not the VAT.
    EXPECT_DOUBLE_EQ(Testata("Iva1", S("Fattura"), oggi, 1).toDouble(), 4.01);
    // Taxable amount of the 10% row: 5.50 x 0.855 = 4.7025, divided by 1.10 is 4.275, held as
    // 4.27.
    EXPECT_DOUBLE_EQ(Testata("Imp2", S("Fattura"), oggi, 1).toDouble(), 4.27);
    EXPECT_DOUBLE_EQ(Testata("Iva0", S("Fattura"), oggi, 1).toDouble(), 0);
    EXPECT_EQ(Testata("PrezziIvaInclusa", S("Fattura"), oggi, 1).toInt(), 1);
    EXPECT_EQ(Testata("NroDecEuro", S("Fattura"), oggi, 1).toInt(), 2);

    // The qualified name is needed here: a plain Apri() would find the window helper of this
    // fixture and not the database connection.
    db::Database d = prova::ArchivioDocumenti::Apri();
    db::Recordset rs = d.OpenRecordset(S("SELECT RigaDoc, Descrizione, Qta, Prezzo, TotaleIvato, ChiMovimenta, ScontoArt FROM Righe"
                                         " WHERE TipoDoc = 'Fattura' ORDER BY RigaDoc"));
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Fields(0).toInt(), 1);
    EXPECT_EQ(rs.Fields(1).toString(), S("Ombrellone"));
    // The stored price is net of VAT: 10 / 1.21 = 8.264, rounded to 8.26, while TotaleIvato keeps
    // the VAT-inclusive row amount after the row discount.
    EXPECT_DOUBLE_EQ(rs.Fields(3).toDouble(), 8.26);
    EXPECT_DOUBLE_EQ(rs.Fields(4).toDouble(), 27.0);
    EXPECT_EQ(rs.Fields(5).toString(), S("Fattura"));  // an article row moves in the document's type
    EXPECT_DOUBLE_EQ(rs.Fields(6).toDouble(), 10);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(1).toString(), S("Lettino"));
    EXPECT_DOUBLE_EQ(rs.Fields(4).toDouble(), 5.5);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(0).toInt(), 3);
    EXPECT_EQ(rs.Fields(1).toString(), S("Nota in fondo"));
    // An empty quantity cell is stored as 0, so a row holding just a description survives the save
    // and keeps its place.
    EXPECT_DOUBLE_EQ(rs.Fields(2).toDouble(), 0);
    rs.Close();
    d.Close();

    // the window shows what was stored
    EXPECT_EQ(w.txtTotale->Text(), S("26,78"));
    EXPECT_EQ(w.RagSociale->Text(), S("Cliente Generico"));
    // Three stored rows plus row 0.
    EXPECT_EQ(w.RigheFatt->Rows(), 4);
    EXPECT_EQ(w.RigheFatt->TextMatrix(1, col::ChiMovimenta), S("Fattura"));
    EXPECT_TRUE(w.ConvertiInFattura->Visible());
    EXPECT_FALSE(w.Indice->Text().isEmpty());

    // saved again after a row was removed: two rows numbered 1 and 2
    w.RigheFatt->RemoveItem(1);
    // The first save created the document, so this one meets its own stored key and has to be
    // confirmed.
    dialoghi->Answer(ui::vbYes, Aggiornando);
    ASSERT_TRUE(w.EseguiRegistrazione());
    EXPECT_EQ(Conta(S("Righe")), 2);
    EXPECT_EQ(Valore(S("SELECT max(RigaDoc) FROM Righe")).toInt(), 2);
    EXPECT_EQ(Conta(S("Testate")), 1);
}

// Checks that a save is all or nothing. The failure comes while rows are being inserted, so
// whatever the save had already changed must be undone, and the window must stay marked as
// modified so that the user's edits can still be saved later.
TEST_F(Finestra, ARefusedSaveLeavesTheStoredDocumentAsItWasAndKeepsTheEdits)
{
    const QDate data(2018, 4, 2);
    Documento(S("Ricevuta"), data, 3, {{S("RagSociale"), S("Bianchi")}, {S("Totale"), 9.0}});
    Riga(S("Ricevuta"), data, 3, 1, S("Sdraio"), 1, 9, 21);
    DocumentoNew_E& w = Apri();
    Chiave(w, S("Ricevuta"), S("02/04/2018"), S("3"));
    w.Aggiorna_Click();
    ASSERT_EQ(w.RagSociale->Text(), S("Bianchi"));
    ASSERT_EQ(w.RigheFatt->TextMatrix(1, col::Descrizione), S("Sdraio"));

    // SQLite runs this trigger after a row insert and aborts the statement. It is created after
    // the seeding and the load, because it would reject the fixture's own row as well.
    Sql(S("CREATE TRIGGER rifiuta AFTER INSERT ON Righe BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    w.RagSociale->SetText(S("Verdi"));
    RigaGriglia(w, 1, S("Lettino"), S("2"), S("4"), S("21"));
    w.DocumentoModificato = true;
    dialoghi->Answer(ui::vbYes, Aggiornando);
    EXPECT_FALSE(w.EseguiRegistrazione());
    EXPECT_TRUE(w.DocumentoModificato);
    // One refused save must leave exactly one entry here.
    EXPECT_EQ(annullamenti.size(), 1);
    EXPECT_EQ(Testata("RagSociale", S("Ricevuta"), data, 3).toString(), S("Bianchi"));
    EXPECT_EQ(Valore(S("SELECT Descrizione FROM Righe")).toString(), S("Sdraio"));
    EXPECT_EQ(Conta(S("Righe")), 1);
}

// Goes through three separate refusals: a number held by another type of the same group, a VAT
// rate without a slot, and a user without write access. The header count after each block shows
// what got through.
TEST_F(Finestra, RefusalsOfTheSave)
{
    Gruppo(S("Fattura"), S("FT"));
    Gruppo(S("Fattura Differita"), S("FT"));
    Documento(S("Fattura Differita"), QDate(2018, 3, 9), 8);
    DocumentoNew_E& w = Apri();
    Chiave(w, S("Fattura"), S("01/05/2018"), S("8"));
    w.Aggiorna_Click();
    // The load already detects the clash and flags it through the label; the save is then tried
    // anyway to show that it refuses on its own account.
    EXPECT_TRUE(w.NumeroFuoriGruppo);
    EXPECT_EQ((*w.TipoDocLabel)(0)->Caption(), S("TIPO DI DOCUMENTO!"));
    RigaGriglia(w, 1, S("x"), S("1"), S("1"), S("21"));
    const QString clash = S("Attenzione! Operazione non possibile ...") + QChar(13) +
                          S(" Esiste già il documento Fattura Differita con data 09/03/2018 e con numero 8 ") + QChar(13) +
                          S(" (questi documenti sono stati configurati per seguire la stessa numerazione)");
    dialoghi->Answer(ui::vbOK, clash);
    EXPECT_FALSE(w.EseguiRegistrazione());
    EXPECT_EQ(Conta(S("Testate")), 1);

    // a rate that is in no VAT slot: refused from the button, stored by a quiet save
    Chiave(w, S("Fattura"), S("01/05/2018"), S("9"));
    w.Aggiorna_Click();
    EXPECT_FALSE(w.NumeroFuoriGruppo);
    // The rate 7 is what makes this row unacceptable. Number 9 is free in the group, so the VAT
    // check is the sole reason for the refusal.
    RigaGriglia(w, 1, S("x"), S("1"), S("1"), S("7"));
    dialoghi->Answer(ui::vbOK, S("Ci sono dei valori IVA inesatti: Ricontrollare Documento"));
    EXPECT_FALSE(w.EseguiRegistrazione());
    // With Interattivo off the same document is stored and no answer is queued, so callers of a
    // quiet save cannot rely on it to reject a wrong rate.
    w.Interattivo = false;
    EXPECT_TRUE(w.EseguiRegistrazione());
    w.Interattivo = true;
    EXPECT_EQ(Conta(S("Testate"), S("NroDoc = 9")), 1);

    // a read-only user: refused by the save itself
    core::UtenteAmministratore = false;
    core::DocumentiSoloLettura = true;
    dialoghi->Answer(ui::vbOK);
    EXPECT_FALSE(w.EseguiRegistrazione());
    dialoghi->Answer(ui::vbOK);
    EXPECT_FALSE(w.EseguiCancellazione());
    // The two headers are the seeded number 8 and the number 9 stored quietly; neither the save
    // nor the deletion changed them.
    EXPECT_EQ(Conta(S("Testate")), 2);
}

// A number the window proposed may be replaced without asking, unlike one the user typed. The
// rival document has another date but falls in the same year, and numbering runs per year, so 1 is
// taken and 2 is used, with the field coloured to show the change.
TEST_F(Finestra, AProposedNumberTakenMeanwhileMovesOn)
{
    DocumentoNew_E& w = Apri();
    ASSERT_EQ(w.NumeroProposto, 1);
    Documento(S("Fattura"), QDate(2018, 6, 1), 1);  // another computer stored number 1
    RigaGriglia(w, 1, S("x"), S("1"), S("1"), S("21"));
    ASSERT_TRUE(w.EseguiRegistrazione());
    EXPECT_EQ(w.NroDoc->Text(), S("2"));
    EXPECT_EQ(w.NroDoc->BackColor(), ColoreNumeroRinumerato);
    EXPECT_EQ(Conta(S("Testate"), S("NroDoc = 2")), 1);
}

// Another computer stores the number the save has just proposed again, in the
// moment between that read and the save's own transaction: the save takes the
// next free number inside the transaction, asks nothing and stores.
TEST_F(Finestra, AProposedNumberTakenWhileTheSaveRunsIsRenumberedInsideTheTransaction)
{
    DocumentoNew_E& w = Apri();
    ASSERT_EQ(w.NumeroProposto, 1);
    Documento(S("Fattura"), QDate(2018, 6, 1), 1);  // taken before the save: renumbered to 2
    int altri = 0;
    // The callback runs after the save has read the number 2 and before its transaction takes it,
    // which is the gap this test has to hit.
    DopoPropostaNumero = [&] {
        ++altri;
        db::Database altro = prova::ArchivioDocumenti::Apri();  // a connection of its own
        altro.Execute(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale) VALUES ('Fattura', ?, 2, 'Altro')"),
                      {QDate(2018, 6, 15)});
        // Closing here ends the rival connection before the save continues, so its row is already
        // in place when the transaction begins.
        altro.Close();
    };
    RigaGriglia(w, 1, S("x"), S("1"), S("1"), S("21"));
    w.RagSociale->SetText(S("Rossi"));
    const bool registrato = w.EseguiRegistrazione();
    // The callback captures a local variable by reference and outlives this function unless reset.
    // It is cleared before the assertions because a failing ASSERT returns at once and would leave
    // the reference dangling.
    DopoPropostaNumero = nullptr;
    // Exactly one call is expected: the second renumbering, from 2 to 3, does not pass through the
    // callback again.
    ASSERT_EQ(altri, 1);
    ASSERT_TRUE(registrato) << w.UltimoRifiuto.toStdString();
    EXPECT_TRUE(w.UltimoRifiuto.isEmpty());
    EXPECT_EQ(w.NroDoc->Text(), S("3"));
    EXPECT_EQ(w.NroDoc->BackColor(), ColoreNumeroRinumerato);
    EXPECT_EQ(Testata("RagSociale", S("Fattura"), QDate(2018, 6, 15), 3).toString(), S("Rossi"));
    EXPECT_EQ(Testata("RagSociale", S("Fattura"), QDate(2018, 6, 15), 2).toString(), S("Altro"));
    // Number 1 and number 2 from the other computers plus the saved 3. The single row belongs to
    // the last, as the rivals were stored without rows.
    EXPECT_EQ(Conta(S("Testate")), 3);
    EXPECT_EQ(Conta(S("Righe")), 1);
}

// The stored receipt has the same type, year and number but another date, so loading the new key
// does not find it and the conflict appears at the save. Unlike a proposed number, this typed one
// is not moved on: the save needs a decision.
TEST_F(Finestra, ReplacingASameNumberDocumentAsksLoudAndRefusesQuiet)
{
    const QDate vecchia(2018, 2, 10);
    Documento(S("Ricevuta"), vecchia, 5, {{S("RagSociale"), S("Vecchio")}});
    Riga(S("Ricevuta"), vecchia, 5, 1, S("vecchia riga"), 1, 1, 21);
    Pagamento(S("DocumentoNew"), S("Ricevuta"), vecchia, 5);
    DocumentoNew_E& w = Apri();
    Chiave(w, S("Ricevuta"), S("20/03/2018"), S("5"));
    w.Aggiorna_Click();
    RigaGriglia(w, 1, S("nuova"), S("1"), S("2"), S("21"));
    w.DocumentoModificato = true;

    // quiet: refused and said
    w.Interattivo = false;
    dialoghi->Answer(ui::vbOK);
    // A quiet save has nobody to ask, so it must not replace a document the window did not load.
    EXPECT_FALSE(w.EseguiRegistrazione());
    w.Interattivo = true;
    EXPECT_EQ(Testata("RagSociale", S("Ricevuta"), vecchia, 5).toString(), S("Vecchio"));

    // loud: the other document, which the window did not load, named; Yes
    // replaces it with its rows and payment rows
    dialoghi->Answer(ui::vbYes, S("ATTENZIONE: esiste già il documento Ricevuta N° 5 del 10/02/2018, cliente Vecchio, "
                                  "totale 0,00, che non è quello caricato in questa finestra.") +
                                    QChar(13) + S("Sostituirlo con il documento mostrato? CONTINUARE?"));
    ASSERT_TRUE(w.EseguiRegistrazione());
    EXPECT_EQ(Conta(S("Testate")), 1);
    EXPECT_EQ(Conta(S("Testate"), S("DataDoc = ?"), {QDate(2018, 3, 20)}), 1);
    EXPECT_EQ(Conta(S("Righe")), 1);
    EXPECT_EQ(Valore(S("SELECT Descrizione FROM Righe")).toString(), S("nuova"));
    // The payment row belonged to the replaced document and its old date; left behind, it would
    // point to a document that no longer exists.
    EXPECT_EQ(Conta(S("Pagamenti")), 0);
}

// Payment rows are treated according to their origin: those written by the document window go with
// the document, while paid instalments stay as credit because that money was received.
TEST_F(Finestra, DeletionTakesItsPaymentRowsAndTurnsInstalmentsIntoCredit)
{
    const QDate data(2018, 5, 5);
    Documento(S("Fattura"), data, 4);
    Riga(S("Fattura"), data, 4, 1, S("a"), 1, 1, 21);
    Riga(S("Fattura"), data, 4, 2, S("b"), 1, 1, 21);
    Pagamento(S("DocumentoNew"), S("Fattura"), data, 4);
    const int rata = Pagamento(S("Scadenze"), S("Fattura"), data, 4, {{S("Saldato"), S("Saldato")}});
    // A row without a payment type must be treated as an instalment too. In SQL a comparison with
    // NULL is not true, so a plain "different from DocumentoNew" condition would skip it.
    const int rataNulla = Pagamento(QString(), S("Fattura"), data, 4, {{S("Saldato"), S("Saldato")}});
    // Belongs to number 5 of the same type and date, and guards against a condition that leaves
    // out the number.
    const int altra = Pagamento(S("Scadenze"), S("Fattura"), data, 5, {{S("Saldato"), S("Saldato")}});
    DocumentoNew_E& w = Apri();
    Chiave(w, S("Fattura"), S("05/05/2018"), S("4"));
    w.Aggiorna_Click();

    dialoghi->Answer(ui::vbNo, S("Attenzione L'operazione Cancella in modo definitivo il Documento Continuare?"));
    EXPECT_FALSE(w.EseguiCancellazione());
    EXPECT_EQ(Conta(S("Testate")), 1);

    // An invoice needs two confirmations in this order; the No given above to the first one
    // stopped the deletion before the second was raised.
    dialoghi->Answer(ui::vbYes, S("Attenzione L'operazione Cancella in modo definitivo il Documento Continuare?"));
    dialoghi->Answer(ui::vbYes, S("Premere Si per cancellare"));
    ASSERT_TRUE(w.EseguiCancellazione());
    EXPECT_EQ(Conta(S("Testate")), 0);
    EXPECT_EQ(Conta(S("Righe")), 0);
    EXPECT_EQ(Conta(S("Pagamenti"), S("TipoDiPagamento = 'DocumentoNew'")), 0);
    EXPECT_EQ(Valore(S("SELECT Saldato FROM Pagamenti WHERE Indice = ?"), {rata}).toString(), S("Credito"));
    EXPECT_EQ(Valore(S("SELECT Saldato FROM Pagamenti WHERE Indice = ?"), {rataNulla}).toString(), S("Credito"));
    EXPECT_EQ(Valore(S("SELECT Saldato FROM Pagamenti WHERE Indice = ?"), {altra}).toString(), S("Saldato"));
    EXPECT_TRUE(w.Indice->Text().isEmpty());
    EXPECT_EQ(w.NroDoc->Text(), S("4"));
    // The number 4 stays on screen but does not count as proposed, so a following save must not
    // treat it as one it may change.
    EXPECT_EQ(w.NumeroProposto, 0);

    // an order is confirmed once
    Documento(S("Ordine da Cliente"), data, 1);
    Chiave(w, S("Ordine da Cliente"), S("05/05/2018"), S("1"));
    w.Aggiorna_Click();
    dialoghi->Answer(ui::vbYes, S("Attenzione L'operazione Cancella in modo definitivo il Documento Continuare?"));
    ASSERT_TRUE(w.EseguiCancellazione());
    EXPECT_EQ(Conta(S("Testate")), 0);
}

// Covers what a save does to payments: instalments survive, the window's own rows are dropped, and
// the commission state is worked out again from what remains.
TEST_F(Finestra, ASaveKeepsPaidInstalmentsAndWorksOutCommissions)
{
    const QDate data(2018, 1, 10);
    const QDate scadenza(2018, 1, 31);
    Documento(S("Fattura"), data, 1);
    const int rata = Pagamento(S("Scadenze"), S("Fattura"), data, 1, {{S("Saldato"), S("Saldato")}});
    // The commission due, matched with the agent's payment below by agent and instalment date: 10
    // due against 10 paid, so both rows become settled.
    Pagamento(S("DocumentoNew"), S("Fattura"), data, 1, {{S("Agente"), S("AG1")}, {S("DataScadenzaRata"), scadenza}, {S("ValoreProvvigione"), 10.0}});
    const int agente = Pagamento(S("Agente"), S("Fattura"), data, 1,
                                 {{S("Agente"), S("AG1")}, {S("DataScadenzaRata"), scadenza}, {S("ValoreSaldatoProvvigione"), 10.0}});
    EXPECT_TRUE(AggiornaStatoProvvigioni(S("Fattura"), data, 1));
    EXPECT_EQ(Conta(S("Pagamenti"), S("StatoProvvigione = 'Saldato'")), 2);

    DocumentoNew_E& w = Apri();
    Chiave(w, S("Fattura"), S("10/01/2018"), S("1"));
    w.Aggiorna_Click();
    dialoghi->Answer(ui::vbYes, Aggiornando);
    ASSERT_TRUE(w.EseguiRegistrazione());
    EXPECT_EQ(Valore(S("SELECT Saldato FROM Pagamenti WHERE Indice = ?"), {rata}).toString(), S("Saldato"));
    EXPECT_EQ(Conta(S("Pagamenti"), S("TipoDiPagamento = 'DocumentoNew'")), 0);
    // The save removed the row with the commission due, so the agent's payment has nothing left to
    // settle and its state is emptied.
    EXPECT_EQ(Valore(S("SELECT StatoProvvigione FROM Pagamenti WHERE Indice = ?"), {agente}).toString(), QString());
}

// Converting creates a second document and keeps the source. The invoice carries references back
// to the delivery note, and the note alone receives the mark that warns against invoicing it
// twice.
TEST_F(Finestra, ADeliveryNoteBecomesAnInvoiceWithTheMarkAndTheReferences)
{
    const QDate data(2018, 3, 3);
    Documento(S("Bolla"), data, 2, {{S("RagSociale"), S("Neri")}});
    Riga(S("Bolla"), data, 2, 1, S("Cassa"), 2, 5, 21);
    Documento(S("Fattura"), QDate(2018, 1, 1), 6);
    DocumentoNew_E& w = Apri();
    Chiave(w, S("Bolla"), S("03/03/2018"), S("2"));
    w.Aggiorna_Click();
    ASSERT_TRUE(w.ConvertiInFattura->Visible());
    w.ConvertiInFattura_Click();
    EXPECT_TRUE(w.confattin->Visible());
    EXPECT_EQ(w.ConvertiInFattura->Caption(), S("Chiudi"));
    EXPECT_EQ(w.NDocumento->Caption(), S("Converti Bolla in documento :"));
    EXPECT_EQ(w.NewData->Text(), S("15/06/2018"));
    // Proposed from the target type's series, not the note's: the last invoice of 2018 is 6, so 7.
    EXPECT_EQ(w.NewNroDoc->Text(), S("7"));
    w.Command2_Click();

    const QDate oggi(2018, 6, 15);
    // The reference uses the printed name of the document type, not the archive's type "Bolla", so
    // it cannot be used as it is to look the note up.
    EXPECT_EQ(Testata("RifTipoDoc", S("Fattura"), oggi, 7).toString(), S("D.D.T."));
    EXPECT_EQ(Testata("RifDataDoc", S("Fattura"), oggi, 7).toString(), S("03/03/2018"));
    EXPECT_EQ(Testata("RifNroDoc", S("Fattura"), oggi, 7).toString(), S("2"));
    EXPECT_EQ(Testata("RagSociale", S("Fattura"), oggi, 7).toString(), S("Neri"));
    EXPECT_DOUBLE_EQ(Testata("Totale", S("Fattura"), oggi, 7).toDouble(), 10.0);
    EXPECT_EQ(Testata("BoFatturata", S("Bolla"), data, 2).toString(), S("si"));
    EXPECT_TRUE(db::isNull(Testata("BoFatturata", S("Fattura"), oggi, 7)));
    EXPECT_EQ(Conta(S("Righe"), S("TipoDoc = 'Fattura'")), 1);
    // After the conversion the window shows the new invoice, which is why the note has to be
    // loaded again below.
    EXPECT_EQ(w.TipoDoc->Text(), S("Fattura"));

    // converted again: asked, and No changes nothing
    Chiave(w, S("Bolla"), S("03/03/2018"), S("2"));
    w.Aggiorna_Click();
    w.NewNroDoc->SetText(S("8"));
    dialoghi->Answer(ui::vbNo, S("Attenzione questa Bolla risulta già fatturata. Continuare?"));
    w.Command2_Click();
    // Still the seeded invoice 6 and the converted 7; number 8 was not created.
    EXPECT_EQ(Conta(S("Testate"), S("TipoDoc = 'Fattura'")), 2);

    // invalid target number or date
    for (const char* numero : {"0", "", "abc"}) {
        w.NewNroDoc->SetText(S(numero));
        dialoghi->Answer(ui::vbOK, S("Inserire un Numero Doc Valido"));
        w.Command2_Click();
    }
    // The number field still holds "abc" from the loop, yet the date message is the one expected,
    // so the date is checked before the number. Both checks also come before the question about a
    // note already invoiced.
    w.NewData->SetText(S("31/02/2018"));
    dialoghi->Answer(ui::vbOK, S("Inserire un Data Valida"));
    w.Command2_Click();
    EXPECT_EQ(Conta(S("Testate")), 3);
}

// The mark on the note must depend on the invoice being stored. If it were left after a refused
// save, the note would look invoiced although no invoice exists.
TEST_F(Finestra, AConversionWhoseSaveIsRefusedLeavesNoMark)
{
    const QDate data(2018, 3, 3);
    Documento(S("Bolla"), data, 2);
    Gruppo(S("Fattura"), S("FT"));
    Gruppo(S("Ricevuta Fiscale"), S("FT"));
    Documento(S("Ricevuta Fiscale"), QDate(2018, 2, 2), 1);
    DocumentoNew_E& w = Apri();
    Chiave(w, S("Bolla"), S("03/03/2018"), S("2"));
    w.Aggiorna_Click();
    w.ConvertiInFattura_Click();
    // Number 1 belongs to a Ricevuta Fiscale of the same year and group, so the invoice is refused
    // although no Fattura has that number.
    w.NewNroDoc->SetText(S("1"));  // taken by the group
    dialoghi->Answer(ui::vbOK);
    w.Command2_Click();
    EXPECT_TRUE(db::isNull(Testata("BoFatturata", S("Bolla"), data, 2)));
    EXPECT_EQ(Conta(S("Testate"), S("TipoDoc = 'Fattura'")), 0);
}

// Moving down from the first number of 2019 reaches the last one of 2018, and the group counts as
// one series: 1, then 8 of the other type, then 7. The type and date fields must therefore follow
// the document found.
TEST_F(Finestra, NavigationAcrossTheYearEndAndTheGroup)
{
    Gruppo(S("Fattura"), S("FT"));
    Gruppo(S("Fattura Differita"), S("FT"));
    Documento(S("Fattura"), QDate(2018, 12, 28), 7);
    Documento(S("Fattura Differita"), QDate(2018, 12, 29), 8);
    Documento(S("Fattura"), QDate(2019, 1, 4), 1);
    DocumentoNew_E& w = Apri();
    Chiave(w, S("Fattura"), S("04/01/2019"), S("1"));
    w.Aggiorna_Click();
    w.giu_Click();
    EXPECT_EQ(w.TipoDoc->Text(), S("Fattura Differita"));
    EXPECT_EQ(w.DataDoc->Text(), S("29/12/2018"));
    EXPECT_EQ(w.NroDoc->Text(), S("8"));
    EXPECT_FALSE(w.Indice->Text().isEmpty());
    w.giu_Click();
    EXPECT_EQ(w.TipoDoc->Text(), S("Fattura"));
    EXPECT_EQ(w.NroDoc->Text(), S("7"));
    w.su_Click();
    w.su_Click();
    EXPECT_EQ(w.NroDoc->Text(), S("1"));
    EXPECT_EQ(w.DataDoc->Text(), S("04/01/2019"));
    // The counter may already have moved, so the check is made on the difference.
    const int beep = ui::BeepCount();
    w.su_Click();  // nothing in 2020
    EXPECT_EQ(ui::BeepCount(), beep + 1);
    EXPECT_EQ(w.DataDoc->Text(), S("04/01/2019"));
    // a gap: an empty document with that number and the date shown
    w.NroDoc->SetText(S("5"));
    // Nothing in the 2019 series has number 5. The empty Indice is what tells this unsaved
    // document from a loaded one.
    w.LeggiDaNro_Click();
    EXPECT_TRUE(w.Indice->Text().isEmpty());
    EXPECT_EQ(w.DataDoc->Text(), S("04/01/2019"));
    EXPECT_EQ(w.ConvertiInFattura->Caption(), S("Trasforma Fattura in ..."));
}

// A bad key must end in one plain message per attempt. Each loop spoils one field and keeps the
// other valid, so the message shows which check refused.
TEST_F(Finestra, TheLoadChecksItsKeyWithoutTheErrorRoutine)
{
    DocumentoNew_E& w = Apri();
    core::AbilitaDiagnosticaErrori = true;
    for (const char* data : {"abc", ""}) {
        Chiave(w, S("Fattura"), S(data), S("1"));
        dialoghi->Answer(ui::vbOK, S("Data non Corretta"));
        w.Aggiorna_Click();
        EXPECT_FALSE(w.CaricamentoRiuscito());
    }
    for (const char* numero : {"abc", "", "0"}) {
        Chiave(w, S("Fattura"), S("01/01/2018"), S(numero));
        dialoghi->Answer(ui::vbOK, S("N.ro non corretto"));
        w.Aggiorna_Click();
    }
    w.TipoDoc->SetText(S("Fatt'ura"));
    w.TipoDoc->LostFocus();
    // The apostrophe is removed when the field loses focus, leaving the rest of the type
    // unchanged.
    EXPECT_EQ(w.TipoDoc->Text(), S("Fattura"));
}

// The return value tells the caller whether it may leave the document. No gives true and drops the
// edits, Yes gives true once the save succeeds, and a refused save gives false with the document
// still marked as modified.
TEST_F(Finestra, ModificareDocAsksSavesQuietlyAndCancelsTheMoveOnARefusal)
{
    DocumentoNew_E& w = Apri();
    RigaGriglia(w, 1, S("x"), S("1"), S("1"), S("21"));
    w.DocumentoModificato = true;
    dialoghi->Answer(ui::vbNo, S("Salvare Modifiche Documento?"));
    EXPECT_TRUE(w.ModificareDoc());
    EXPECT_FALSE(w.DocumentoModificato);

    w.DocumentoModificato = true;
    dialoghi->Answer(ui::vbYes, S("Salvare Modifiche Documento?"));
    EXPECT_TRUE(w.ModificareDoc());
    EXPECT_EQ(Conta(S("Testate")), 1);

    // a quiet save refused by the group check: told, and the move cancelled
    Gruppo(S("Fattura"), S("FT"));
    Gruppo(S("Ricevuta"), S("FT"));
    Documento(S("Ricevuta"), QDate(2018, 1, 1), 2);
    Chiave(w, S("Fattura"), S("15/06/2018"), S("2"));
    // The key was written without a load. Clearing the flag by hand makes sure the refusal comes
    // from the save's own group check and not from an earlier result.
    w.NumeroFuoriGruppo = false;
    w.DocumentoModificato = true;
    dialoghi->Answer(ui::vbYes, S("Salvare Modifiche Documento?"));
    // Two boxes appear in this case: the question, then the reason for the refusal, which must
    // reach the user even though the save itself is quiet.
    dialoghi->Answer(ui::vbOK);
    EXPECT_FALSE(w.ModificareDoc());
    EXPECT_TRUE(w.DocumentoModificato);
    EXPECT_EQ(Conta(S("Testate"), S("TipoDoc = 'Fattura'")), 1);
}

// Follows a document generated by another part of the program: it is written to the archive, then
// loaded and saved by the window, then saved and deleted again from outside. No dialog answer is
// queued, so the whole path must run without asking.
TEST_F(Finestra, AHandOverLoadsSavesQuietlyAndDeletes)
{
    const QDate data(2018, 7, 1);
    DocumentoGenerato g;
    g.chiave = {S("Ricevuta"), data, 1};
    g.testata = {{S("RagSociale"), S("Rossi Mario")},
                 {S("TipoPrenotazioneRiferimento"), S("Prenotazione Spiaggia")},
                 {S("NumeroPrenotazioneRiferimento"), 12}};
    // The first row is worth 121 at 21%, so a net price of 100 and VAT of 21 are expected below.
    // The second is a description with quantity 0 and no price, and must not disturb the totals.
    g.righe = {{{S("Descrizione"), S("Ombrellone luglio")}, {S("Qta"), 1.0}, {S("PrezzoIvaInclusa"), 121.0}, {S("Iva"), 21.0}},
               {{S("Descrizione"), S("Acconto")}, {S("Qta"), 0.0}}};
    QString motivo;
    ASSERT_TRUE(ScriviDocumentoGenerato(g, &motivo)) << motivo.toStdString();
    // An existing document is not overwritten: the call fails and gives a reason through the
    // second argument.
    EXPECT_FALSE(ScriviDocumentoGenerato(g, &motivo));  // the key exists now
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_EQ(Conta(S("Testate")), 1);

    ASSERT_TRUE(MostraDocumento(S("Ricevuta"), data, 1, true));
    Eventi();
    DocumentoNew_E* w = ui::Forms::find<DocumentoNew_E>();
    ASSERT_NE(w, nullptr);
    // The request is used up once taken. If the caller or the save flag stayed set, the next
    // activation would load and save the document again.
    EXPECT_TRUE(ChiamanteDocumento.isEmpty());
    EXPECT_FALSE(RegistraDopoCaricamento);
    EXPECT_EQ(w->RagSociale->Text(), S("Rossi Mario"));
    EXPECT_DOUBLE_EQ(Testata("Totale", S("Ricevuta"), data, 1).toDouble(), 121.0);
    EXPECT_DOUBLE_EQ(Testata("Iva1", S("Ricevuta"), data, 1).toDouble(), 21.0);
    EXPECT_EQ(Testata("NumeroPrenotazioneRiferimento", S("Ricevuta"), data, 1).toInt(), 12);
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Prezzo FROM Righe WHERE RigaDoc = 1")).toDouble(), 100.0);
    // a second activation does not save again
    core::DocumentiModificati = false;
    w->Hide();
    w->Show();
    Eventi();
    EXPECT_FALSE(core::DocumentiModificati);

    EXPECT_TRUE(RegistraDocDaEsterno(S("Ricevuta"), data, 1));
    EXPECT_TRUE(CancellaDocDaEsterno(S("Ricevuta"), data, 1));
    EXPECT_EQ(Conta(S("Testate")), 0);
    EXPECT_EQ(Conta(S("Righe")), 0);

    // no type, or the search window's tag alone: nothing is started
    EXPECT_FALSE(MostraDocumento(QString(), data, 1, false));
    ChiamanteDocumento = S("CercaDoc");
    w->PrendiRichiesta();
    EXPECT_NE(w->TipoDoc->Text(), S("CercaDoc"));
}

// A refused load must cancel the save that was to follow it, otherwise whatever the window shows
// would be stored. The flag must also be cleared, or it would apply to the next document loaded.
TEST_F(Finestra, AHandOverWhoseLoadIsRefusedSavesNothing)
{
    DocumentoNew_E& w = Apri();
    ChiamanteDocumento = S("Ricevuta");
    TipoDocDaCaricare = S("Ricevuta");
    DataDocDaCaricare = S("31/02/2018");
    NroDocDaCaricare = S("1");
    RegistraDopoCaricamento = true;
    dialoghi->Answer(ui::vbOK, S("Data non Corretta"));
    w.PrendiRichiesta();
    EXPECT_EQ(Conta(S("Testate")), 0);
    EXPECT_FALSE(RegistraDopoCaricamento);
}

// The list of types and the numbering treat case differently: "Fattura" and "fattura" are separate
// entries in the list but share one series, whose highest number here is 4.
TEST_F(Finestra, KeyFieldsTechnicalViewAndTypeList)
{
    Documento(S("Fattura"), QDate(2018, 1, 3), 3);
    Documento(S("fattura"), QDate(2018, 1, 4), 4);
    Documento(S("Bolla"), QDate(2018, 1, 5), 1);
    DocumentoNew_E& w = Apri();
    QStringList lista;
    for (int i = 0; i < w.TipoDoc->ListCount(); ++i)
        lista << w.TipoDoc->List(i);
    EXPECT_TRUE(lista.contains(S("Bolla")));
    EXPECT_TRUE(lista.contains(S("fattura")));  // differs only in case: an entry of its own
    EXPECT_EQ(lista.count(S("Fattura")), 1);

    // a number that is no number becomes the next one, on light red; a date likewise today's
    for (const char* numero : {"abc", "0", "-2"}) {
        w.NroDoc->SetText(S(numero));
        w.NroDoc->LostFocus();
        // 3 is the last number of "Fattura" and 4 that of "fattura", so the next is 5. The "-2"
        // case shows that being numeric is not enough: the number must also be positive.
        EXPECT_EQ(w.NroDoc->Text(), S("5")) << numero;
        EXPECT_EQ(w.NroDoc->BackColor(), ColoreCampoCorretto);
    }
    w.NroDoc->SetText(S("12"));
    w.NroDoc->LostFocus();
    // A valid number is kept even though it leaves a gap after 4.
    EXPECT_EQ(w.NroDoc->Text(), S("12"));
    w.DataDoc->SetText(S("010318"));
    w.DataDoc->LostFocus();
    // Six digits are read as day, month and two-digit year.
    EXPECT_EQ(w.DataDoc->Text(), S("01/03/2018"));
    w.DataDoc->SetText(QString());
    w.DataDoc->LostFocus();
    EXPECT_EQ(w.DataDoc->Text(), S("15/06/2018"));
    EXPECT_EQ(w.DataDoc->BackColor(), ColoreCampoCorretto);

    // F8 twice: on, then off; F8 then Enter: on, then off
    int f8 = ui::vbKeyF8, invio = ui::vbKeyReturn;
    w.TipoDoc->KeyDown(f8, 0);
    EXPECT_TRUE(w.VistaTecnica);
    EXPECT_TRUE(w.CodCliFor->Visible());
    // The technical column stays in the grid all the time and is hidden by a width of 0, so column
    // indexes are the same in both views.
    EXPECT_EQ(w.RigheFatt->ColWidth(col::ChiMovimenta), 1600);
    w.TipoDoc->KeyDown(f8, 0);
    EXPECT_FALSE(w.VistaTecnica);
    EXPECT_EQ(w.RigheFatt->ColWidth(col::ChiMovimenta), 0);
    w.TipoDoc->KeyDown(f8, 0);
    w.TipoDoc->KeyDown(invio, 0);
    EXPECT_FALSE(w.VistaTecnica);
}
