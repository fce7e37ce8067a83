// Two computers on one archive: a document changed or deleted on the other
// computer (a second connection to the same file) after this one loaded it
// is not overwritten, nor created again, by this one's save.
#include "documents/model/ArchivioDocumenti.h"
#include "documents/model/DocumentoNew_E.h"

#include "documents/ProvaDocumenti.h"
#include "support/ui_input.h"

using namespace documents;
using prova::S;

namespace {

const QString Aggiornando = S("Attenzione si stà aggiornando un Documento già esistente. Continuare?");
const QString PrimaDomandaCancella = S("Attenzione L'operazione Cancella in modo definitivo il Documento Continuare?");
const QString SecondaDomandaCancella = S("Premere Si per cancellare");

class DocumentoDueComputer : public prova::ArchivioDocumenti {
protected:
    // Must be the same day as the "02/04/2018" typed in Carica: this value is what gets stored and
    // bound in the SQL, the typed text is what the window looks up.
    const QDate data{2018, 4, 2};

    // The invoice of 02/04/2018 n.ro 3 with one row, shown in the window.
    DocumentoNew_E& Carica()
    {
        // Carica stores the document before loading it, so a test calls it once and reloads with
        // Aggiorna_Click. A second call would write the same header and row again.
        Documento(S("Fattura"), data, 3, {{S("RagSociale"), S("Bianchi")}, {S("Totale"), 9.0}});
        Riga(S("Fattura"), data, 3, 1, S("Sdraio"), 1, 9, 21);
        DocumentoNew_E& w = ui::Forms::get<DocumentoNew_E>();
        w.Show();
        Eventi();
        w.TipoDoc->SetText(S("Fattura"));
        w.DataDoc->SetText(S("02/04/2018"));
        w.NroDoc->SetText(S("3"));
        w.Aggiorna_Click();
        // Without this check a load that found nothing would go unnoticed, and the tests below
        // would run on a window that never held the document.
        EXPECT_EQ(w.RigheFatt->TextMatrix(1, col::Descrizione), S("Sdraio"));
        return w;
    }
    QStringList Righe() const
    {
        // Read through a connection of its own, so the list shows what is stored and not what the
        // window's grid holds. The order by RigaDoc makes the comparison with a fixed list
        // reliable.
        QStringList out;
        db::Database d = Apri();
        d.ForEachRow(S("SELECT Descrizione FROM Righe WHERE TipoDoc = 'Fattura' ORDER BY RigaDoc"), {},
                     [&](const db::Row& r) { out << r.Text(0); });
        return out;
    }
    QString Annotazioni() const
    {
        return Valore(S("SELECT Annotazioni FROM Testate WHERE TipoDoc = 'Fattura' AND NroDoc = 3")).toString();
    }
};

}  // namespace

TEST_F(DocumentoDueComputer, RigaAggiuntaSullAltroComputerNonVienePersa)
{
    DocumentoNew_E& w = Carica();
    {
        // The inner block ends this connection's life before the window saves. Only a row is added
        // and the header stays as it was, so comparing headers alone would not reveal the change.
        db::Database b = Apri();
        b.Execute(S("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, RigaDoc, Descrizione, Qta, PrezzoIvaInclusa, Iva) "
                    "VALUES ('Fattura', ?, 3, 2, 'Lettino', 1, 5, 21)"),
                  {data});
    }
    w.Annotazioni->SetText(S("consegna a mano"));
    w.DocumentoModificato = true;
    // Yes to the overwrite question does not force the save: the refusal still follows it. The
    // answers are queued in the order the dialogs appear.
    dialoghi->Answer(ui::vbYes, Aggiornando)
        .Answer(ui::vbOK, core::MessaggioRecordCambiato(core::StatoRecord::Modificato, S("il documento"), false));
    test::userClick(w.Registra);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(dialoghi->Last().text.contains(S("il documento è stato modificato da un altro computer")));
    // A refused save keeps the operator's work: the flag stays set and the typed note stays in its
    // field, while the archive keeps both rows and no note.
    EXPECT_TRUE(w.DocumentoModificato);
    EXPECT_EQ(w.Annotazioni->Text(), S("consegna a mano"));
    EXPECT_EQ(Righe(), (QStringList{S("Sdraio"), S("Lettino")}));
    EXPECT_TRUE(Annotazioni().isEmpty());

    // Loaded again, the window has both rows; saved twice in a row, it keeps them.
    w.DocumentoModificato = false;
    w.Aggiorna_Click();
    // Grid row 0 is not a document row (the first one is read at index 1), so two stored rows make
    // 3.
    EXPECT_EQ(w.RigheFatt->Rows(), 3);
    w.Annotazioni->SetText(S("consegna a mano"));
    dialoghi->Answer(ui::vbYes, Aggiornando);
    ASSERT_TRUE(w.EseguiRegistrazione());
    // This second save comes without a reload in between. The window must take its own first save
    // as the new state to compare with, or it would refuse this one as a change made elsewhere.
    w.Annotazioni->SetText(S("consegnata"));
    dialoghi->Answer(ui::vbYes, Aggiornando);
    ASSERT_TRUE(w.EseguiRegistrazione());
    EXPECT_EQ(Annotazioni(), S("consegnata"));
    EXPECT_EQ(Righe(), (QStringList{S("Sdraio"), S("Lettino")}));
}

TEST_F(DocumentoDueComputer, DocumentoCancellatoAltroveNonVieneRicreato)
{
    DocumentoNew_E& w = Carica();
    {
        db::Database b = Apri();
        b.Execute(S("DELETE FROM Testate"));
        b.Execute(S("DELETE FROM Righe"));
    }
    w.Annotazioni->SetText(S("consegna a mano"));
    w.DocumentoModificato = true;
    // Only the refusal is queued, without the overwrite question: no stored header is left to
    // overwrite.
    dialoghi->Answer(ui::vbOK, core::MessaggioRecordCambiato(core::StatoRecord::Cancellato, S("il documento"), false));
    EXPECT_FALSE(w.EseguiRegistrazione());
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(dialoghi->Last().text.contains(S("cancellato da un altro computer")));
    EXPECT_EQ(w.Annotazioni->Text(), S("consegna a mano"));
    // Both counts stay at zero, so the refused save brought back neither the header nor the row.
    EXPECT_EQ(Conta(S("Testate")), 0);
    EXPECT_EQ(Conta(S("Righe")), 0);
}

// "Cancella" on a document another computer changed (a row added) or deleted
// since this one loaded it deletes nothing and says why; the window keeps
// what it shows. Loaded again, the deletion goes through.
TEST_F(DocumentoDueComputer, CancellaRifiutaIlDocumentoCambiatoAltrove)
{
    // The deletion has its own wording, ending in "cancellato" where the refused conversions say
    // "registrato".
    EXPECT_EQ(MessaggioCancellazioneDocumento(core::StatoRecord::Modificato),
              S("Attenzione, il documento è stato modificato da un altro computer dopo che è stato aperto: "
                "nessun dato è stato cancellato."));
    DocumentoNew_E& w = Carica();
    // The payment row gives the deletion a third table: it must survive the refusal (count 1) and
    // go with the document once the deletion is accepted (count 0).
    Pagamento(S("DocumentoNew"), S("Fattura"), data, 3);
    {
        db::Database b = Apri();
        b.Execute(S("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, RigaDoc, Descrizione, Qta, PrezzoIvaInclusa, Iva) "
                    "VALUES ('Fattura', ?, 3, 2, 'Lettino', 1, 5, 21)"),
                  {data});
    }
    // Both confirmations are answered Yes before the refusal appears, so confirming twice does not
    // get past the comparison with the stored document.
    dialoghi->Answer(ui::vbYes, PrimaDomandaCancella)
        .Answer(ui::vbYes, SecondaDomandaCancella)
        .Answer(ui::vbOK, MessaggioCancellazioneDocumento(core::StatoRecord::Modificato));
    test::userClick(w.Cancella);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(w.RigheFatt->TextMatrix(1, col::Descrizione), S("Sdraio"));
    EXPECT_EQ(w.NroDoc->Text(), S("3"));
    EXPECT_EQ(Conta(S("Testate")), 1);
    EXPECT_EQ(Righe(), (QStringList{S("Sdraio"), S("Lettino")}));
    EXPECT_EQ(Conta(S("Pagamenti")), 1);

    // Reloading takes in the added row, so the same click now meets just the two confirmations and
    // removes both rows with the header.
    w.Aggiorna_Click();
    dialoghi->Answer(ui::vbYes, PrimaDomandaCancella).Answer(ui::vbYes, SecondaDomandaCancella);
    test::userClick(w.Cancella);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(S("Testate")), 0);
    EXPECT_EQ(Conta(S("Righe")), 0);
    EXPECT_EQ(Conta(S("Pagamenti")), 0);
}

TEST_F(DocumentoDueComputer, CancellaDiUnDocumentoCancellatoAltroveLoDice)
{
    DocumentoNew_E& w = Carica();
    {
        db::Database b = Apri();
        // Only the header goes and the row stays behind, so the document must count as deleted on
        // the strength of its missing header, even with rows still stored under its key.
        b.Execute(S("DELETE FROM Testate"));
    }
    dialoghi->Answer(ui::vbYes, PrimaDomandaCancella)
        .Answer(ui::vbYes, SecondaDomandaCancella)
        .Answer(ui::vbOK, MessaggioCancellazioneDocumento(core::StatoRecord::Cancellato));
    test::userClick(w.Cancella);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(dialoghi->Last().text.contains(S("il documento è stato cancellato da un altro computer")));
    EXPECT_EQ(w.RigheFatt->TextMatrix(1, col::Descrizione), S("Sdraio"));
    EXPECT_EQ(Righe(), QStringList{S("Sdraio")});  // what the other computer left is not this one's to delete
}
