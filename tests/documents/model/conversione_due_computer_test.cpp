// Two computers on one archive: a document converted ("Trasforma in ...")
// after another computer (a second connection to the same file) changed or
// deleted it since this one's window loaded it writes nothing: no new
// document referring to it, no invoiced mark, and the operator is told.
#include "core/Errori.h"
#include "documents/model/ArchivioDocumenti.h"
#include "documents/model/DocumentoNew_E.h"

#include "documents/ProvaDocumenti.h"
#include "support/ui_input.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

using namespace documents;
using prova::S;

namespace {

const QDate kData(2018, 3, 3);
const QString Cancellato = S("Attenzione, il documento è stato cancellato da un altro computer dopo che è stato "
                             "aperto: nessun dato è stato registrato.");
const QString Modificato = S("Attenzione, il documento è stato modificato da un altro computer dopo che è stato "
                             "aperto: nessun dato è stato registrato.");
const QString Registrare = S("Il documento corrente non è stato ancora salvato") + QChar(13) +
                           S("Registrare il Documento prima di procedere?");
const QString GiaFatturata = S("Attenzione questa Bolla risulta già fatturata. Continuare?");

// Scripted dialogs that, once, run an action when the given message is asked
// (the other computer acting while this one's question is shown).
struct DialoghiConAzione : TestDialogs {
    QString quando;
    std::function<void()> azione;
    int MsgBox(const QString& text, int style, const QString& title) override
    {
        if (azione && text == quando) {
            const std::function<void()> a = std::move(azione);
            azione = nullptr;
            a();
        }
        return TestDialogs::MsgBox(text, style, title);
    }
};

class ConversioneDueComputer : public prova::ArchivioDocumenti {
protected:
    void SetUp() override
    {
        prova::ArchivioDocumenti::SetUp();
        dialoghi.reset();
        auto d = std::make_unique<DialoghiConAzione>();
        azioni = d.get();
        dialoghi = std::move(d);
    }

    // Delivery note 1 of 03/03/2018 with one row.
    void Bolla(const QVariantMap& campi = {})
    {
        QVariantMap c{{S("RagSociale"), S("Neri")}};
        c.insert(campi);
        Documento(S("Bolla"), kData, 1, c);
        Riga(S("Bolla"), kData, 1, 1, S("Cassa"), 2, 5, 21);
    }

    // The note loaded in the window.
    DocumentoNew_E& Carica()
    {
        DocumentoNew_E& w = ui::Forms::get<DocumentoNew_E>();
        w.Show();
        Eventi();
        w.TipoDoc->SetText(S("Bolla"));
        w.DataDoc->SetText(S("03/03/2018"));
        w.NroDoc->SetText(S("1"));
        w.Aggiorna_Click();
        EXPECT_EQ(w.RigheFatt->TextMatrix(1, col::Descrizione), S("Cassa"));
        return w;
    }

    // The conversion panel opened by its button, the next invoice proposed.
    static void ApriConversione(DocumentoNew_E& w)
    {
        if (w.confattin->Visible())
            test::userClick(w.ConvertiInFattura);  // closed, to open it again with the next number
        test::userClick(w.ConvertiInFattura);
        Eventi();
        ASSERT_TRUE(w.confattin->Visible());
        EXPECT_EQ(w.NewDocumento->Text(), S("Fattura"));
    }

    // Every stored field of the documents, their rows and payment rows.
    QStringList Archivio() const
    {
        QStringList out;
        db::Database d = Apri();
        for (const char* t : {"Testate", "Righe", "Pagamenti"})
            d.ForEachRow(S("SELECT * FROM ") + S(t) + S(" ORDER BY Indice"), {}, [&](const db::Row& r) {
                QStringList campi{S(t)};
                for (int c = 0; c < r.FieldCount(); ++c)
                    campi << (r.IsNull(c) ? S("<null>") : r.Text(c));
                out << campi.join(S("|"));
            });
        return out;
    }

    int Fatture() const { return Conta(S("Testate"), S("TipoDoc = 'Fattura'")); }
    bool Segnata() const { return DocumentoGiaFatturato({S("Bolla"), kData, 1}); }

    static void ControllaBollaMostrata(DocumentoNew_E& w)
    {
        EXPECT_EQ(w.TipoDoc->Text(), S("Bolla"));
        EXPECT_EQ(w.DataDoc->Text(), S("03/03/2018"));
        EXPECT_EQ(w.NroDoc->Text(), S("1"));
        EXPECT_TRUE(w.RifTipoDoc->Text().isEmpty());
        EXPECT_TRUE(w.RifNroDoc->Text().isEmpty());
    }

    DialoghiConAzione* azioni = nullptr;
};

}  // namespace

// The other computer deletes the note, adds a row to it, or changes its
// customer while this one shows it: "Trasforma in ..." writes nothing, says
// why, and the window shows the note again. Loaded again, the changed note
// converts into its invoice with its mark.
TEST_F(ConversioneDueComputer, ANoteChangedOrDeletedElsewhereIsNotConverted)
{
    struct Caso {
        const char* nome;
        const char* sql;
        QString messaggio;
    };
    const Caso casi[] = {
        {"deleted", "DELETE FROM Testate WHERE TipoDoc = 'Bolla'; DELETE FROM Righe WHERE TipoDoc = 'Bolla'", Cancellato},
        {"row added",
         "INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, RigaDoc, Descrizione, Qta, PrezzoIvaInclusa, Iva) "
         "SELECT 'Bolla', DataDoc, 1, 2, 'Sacco', 1, 3, 21 FROM Testate WHERE TipoDoc = 'Bolla'",
         Modificato},
        {"customer changed", "UPDATE Testate SET RagSociale = 'Verdi' WHERE TipoDoc = 'Bolla'", Modificato},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Sql(S("DELETE FROM Testate"));
        Sql(S("DELETE FROM Righe"));
        Bolla();
        DocumentoNew_E& w = Carica();
        ApriConversione(w);
        {
            db::Database b = Apri();
            for (const QString& istruzione : S(c.sql).split(S("; ")))
                b.Execute(istruzione);
        }
        const QStringList prima = Archivio();
        dialoghi->Answer(ui::vbOK, c.messaggio);
        test::userClick(w.Command2);
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
        EXPECT_EQ(Archivio(), prima);
        EXPECT_EQ(Fatture(), 0);
        EXPECT_FALSE(Segnata());
        ControllaBollaMostrata(w);
        EXPECT_FALSE(w.DocumentoModificato);
    }

    // The note as the other computer left it, loaded again, converts.
    DocumentoNew_E& w = Carica();
    ApriConversione(w);
    test::userClick(w.Command2);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Fatture(), 1);
    EXPECT_TRUE(Segnata());
    EXPECT_EQ(Valore(S("SELECT RagSociale FROM Testate WHERE TipoDoc = 'Fattura'")).toString(), S("Verdi"));
    EXPECT_EQ(Valore(S("SELECT RifTipoDoc FROM Testate WHERE TipoDoc = 'Fattura'")).toString(), S("D.D.T."));
}

// The road through "Registrare il Documento prima di procedere?" answered
// Yes: the note is saved and converted, the check made against the note as
// that save stored it. When the other computer deletes the note after that
// save, while this one asks whether to invoice it again, nothing more is
// written.
TEST_F(ConversioneDueComputer, AfterSavingFirstTheNoteIsCheckedAsSaved)
{
    Bolla();
    DocumentoNew_E& w = Carica();
    ApriConversione(w);
    w.Annotazioni->SetText(S("consegna a mano"));
    w.DocumentoModificato = true;
    dialoghi->Answer(ui::vbYes, Registrare);
    test::userClick(w.Command2);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Fatture(), 1);
    EXPECT_TRUE(Segnata());
    EXPECT_EQ(Valore(S("SELECT Annotazioni FROM Testate WHERE TipoDoc = 'Fattura'")).toString(), S("consegna a mano"));
    EXPECT_EQ(Valore(S("SELECT Annotazioni FROM Testate WHERE TipoDoc = 'Bolla'")).toString(), S("consegna a mano"));

    Carica();
    ApriConversione(w);
    w.Annotazioni->SetText(S("ritirata"));
    w.DocumentoModificato = true;
    QStringList prima;
    azioni->quando = GiaFatturata;
    azioni->azione = [&] {
        db::Database b = Apri();
        b.Execute(S("DELETE FROM Testate WHERE TipoDoc = 'Bolla'"));
        b.Execute(S("DELETE FROM Righe WHERE TipoDoc = 'Bolla'"));
        prima = Archivio();
    };
    dialoghi->Answer(ui::vbYes, Registrare).Answer(ui::vbYes, GiaFatturata).Answer(ui::vbOK, Cancellato);
    test::userClick(w.Command2);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    ASSERT_FALSE(prima.isEmpty());
    EXPECT_EQ(Archivio(), prima);
    EXPECT_EQ(Fatture(), 1);
    EXPECT_EQ(Conta(S("Testate"), S("TipoDoc = 'Bolla'")), 0);
    ControllaBollaMostrata(w);
}

// Two desks show the same note with the panel open. The other computer
// invoices it first (its Fattura 1 referring to the note, the note marked);
// this one, typed to number 2, is refused with nothing written and told which
// invoice was made. Pressed again, the question about an invoiced note
// applies: No writes nothing, Yes stores the second invoice.
TEST_F(ConversioneDueComputer, ANoteInvoicedElsewhereMeanwhileIsRefusedThenAskedAbout)
{
    Bolla();
    DocumentoNew_E& w = Carica();
    ApriConversione(w);
    EXPECT_EQ(w.NewNroDoc->Text(), S("1"));
    w.NewNroDoc->SetText(S("2"));
    {
        db::Database b = Apri();
        b.Execute(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale, RifTipoDoc, RifDataDoc, RifNroDoc) "
                    "VALUES ('Fattura', ?, 1, 'Neri', 'D.D.T.', '03/03/2018', '1')"),
                  {QDate(2018, 6, 15)});
        b.Execute(S("UPDATE Testate SET BoFatturata = 'si' WHERE TipoDoc = 'Bolla'"));
    }
    const QStringList prima = Archivio();
    const QString altrove = S("Attenzione, questa Bolla risulta già fatturata da un altro computer con la Fattura N° 1 "
                              "del 15/06/2018: nessun dato è stato registrato.");
    dialoghi->Answer(ui::vbOK, altrove);
    test::userClick(w.Command2);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
    EXPECT_EQ(Archivio(), prima);
    ControllaBollaMostrata(w);
    EXPECT_FALSE(w.DocumentoModificato);

    dialoghi->Answer(ui::vbNo, GiaFatturata);
    test::userClick(w.Command2);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Archivio(), prima);
    ControllaBollaMostrata(w);

    dialoghi->Answer(ui::vbYes, GiaFatturata);
    test::userClick(w.Command2);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Fatture(), 2);
    EXPECT_EQ(Valore(S("SELECT RifNroDoc FROM Testate WHERE TipoDoc = 'Fattura' AND NroDoc = 2")).toString(), S("1"));
    EXPECT_EQ(w.TipoDoc->Text(), S("Fattura"));
    EXPECT_EQ(w.NroDoc->Text(), S("2"));

    // Without an invoice that refers to it (marked some other way), the
    // refusal names none.
    Sql(S("DELETE FROM Testate"));
    Sql(S("DELETE FROM Righe"));
    Bolla();
    Carica();
    ApriConversione(w);
    Sql(S("UPDATE Testate SET BoFatturata = 'si' WHERE TipoDoc = 'Bolla'"));
    dialoghi->Answer(ui::vbOK, S("Attenzione, questa Bolla risulta già fatturata da un altro computer: nessun dato è "
                                 "stato registrato."));
    test::userClick(w.Command2);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Fatture(), 0);
}

// Both desks press "Trasforma in ..." at the same moment: the other computer
// is inside its conversion (Fattura 2 written, the note marked, not yet
// committed) when this one, typed to 3, checks the note; its save waits for
// the lock, and the other's commit lands meanwhile. The conversion is
// refused inside its own transaction: no Fattura 3, and the operator is told.
TEST_F(ConversioneDueComputer, TwoDesksPressingTogetherMakeOneInvoice)
{
    Documento(S("Fattura"), QDate(2018, 1, 10), 1, {{S("RagSociale"), S("Bianchi")}});
    Bolla();
    DocumentoNew_E& w = Carica();
    ApriConversione(w);
    EXPECT_EQ(w.NewNroDoc->Text(), S("2"));
    w.NewNroDoc->SetText(S("3"));

    db::Database b = Apri();
    b.BeginTrans();
    b.Execute(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale, RifTipoDoc, RifDataDoc, RifNroDoc) "
                "VALUES ('Fattura', ?, 2, 'Neri', 'D.D.T.', '03/03/2018', '1')"),
              {QDate(2018, 6, 15)});
    b.Execute(S("UPDATE Testate SET BoFatturata = 'si' WHERE TipoDoc = 'Bolla'"));
    // The wait for the lock lets the other computer go on, as the program's does.
    core::AmbienteErrori ambiente = core::AmbienteErroriCorrente();
    ambiente.attendi = [](double secondi) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < secondi * 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    core::ImpostaAmbienteErrori(ambiente);
    bool commesso = false;
    QTimer::singleShot(100, [&] {
        b.CommitTrans();
        commesso = true;
    });
    dialoghi->Answer(ui::vbOK, S("Attenzione, questa Bolla risulta già fatturata da un altro computer con la "
                                 "Fattura N° 2 del 15/06/2018: nessun dato è stato registrato."));
    test::userClick(w.Command2);
    Eventi();
    ASSERT_TRUE(commesso);
    b.Close();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Fatture(), 2);
    EXPECT_EQ(Conta(S("Testate"), S("TipoDoc = 'Fattura' AND NroDoc = 3")), 0);
    ControllaBollaMostrata(w);

    // Pressed again: the question about an invoiced note.
    const QStringList prima = Archivio();
    dialoghi->Answer(ui::vbNo, GiaFatturata);
    test::userClick(w.Command2);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Archivio(), prima);
}

// The other desk is inside its conversion of the note (Fattura 9 written, the
// note marked) for longer than this desk's retries: this one's conversion to
// Fattura 7 is refused on the lock and its window stays on Fattura 7 with the
// note's content and reference. Whatever saves that content next, the
// conversion pressed again (its "Registrare il Documento prima di
// procedere?" answered Yes) or a plain "Registra", is checked as the
// conversion was: once the other desk committed, nothing is written and the
// operator is told which invoice was made; once it gave up, the plain save
// stores Fattura 7 and marks the note.
TEST_F(ConversioneDueComputer, TheRetryOfAConversionRefusedOnALockInvoicesTheNoteOnce)
{
    const QString bloccato = S("Impossibile aggiornare. Attualmente bloccato da un altro utente.");
    const QString altrove = S("Attenzione, questa Bolla risulta già fatturata da un altro computer con la Fattura N° 9 "
                              "del 15/06/2018: nessun dato è stato registrato.");
    enum class Strada { Conversione, Registra, AltroRinuncia };
    for (const Strada strada : {Strada::Conversione, Strada::Registra, Strada::AltroRinuncia}) {
        SCOPED_TRACE(static_cast<int>(strada));
        Sql(S("DELETE FROM Testate"));
        Sql(S("DELETE FROM Righe"));
        annullamenti.clear();
        Bolla();
        DocumentoNew_E& w = Carica();
        ApriConversione(w);
        w.NewNroDoc->SetText(S("7"));

        db::Database b = Apri();
        b.BeginTrans();
        b.Execute(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale, RifTipoDoc, RifDataDoc, RifNroDoc) "
                    "VALUES ('Fattura', ?, 9, 'Neri', 'D.D.T.', '03/03/2018', '1')"),
                  {QDate(2018, 6, 15)});
        b.Execute(S("UPDATE Testate SET BoFatturata = 'si' WHERE TipoDoc = 'Bolla'"));
        test::userClick(w.Command2);
        Eventi();
        ASSERT_EQ(annullamenti.size(), 1);
        EXPECT_TRUE(annullamenti[0].contains(bloccato)) << annullamenti[0].toStdString();
        EXPECT_EQ(w.TipoDoc->Text(), S("Fattura"));
        EXPECT_EQ(w.NroDoc->Text(), S("7"));
        EXPECT_EQ(w.RifTipoDoc->Text(), S("D.D.T."));
        EXPECT_EQ(w.RifNroDoc->Text(), S("1"));
        EXPECT_TRUE(w.DocumentoModificato);
        if (strada == Strada::AltroRinuncia)
            b.Rollback();
        else
            b.CommitTrans();
        b.Close();

        const QStringList prima = Archivio();
        if (strada == Strada::Conversione) {
            dialoghi->Answer(ui::vbYes, Registrare).Answer(ui::vbOK, altrove);
            test::userClick(w.Command2);
        } else if (strada == Strada::Registra) {
            dialoghi->Answer(ui::vbOK, altrove);
            test::userClick(w.Registra);
            Eventi();
            // Asked again, the same answer: the content still invoices the note.
            dialoghi->Answer(ui::vbOK, altrove);
            test::userClick(w.Registra);
        } else {
            test::userClick(w.Registra);
        }
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0);
        if (strada == Strada::AltroRinuncia) {
            EXPECT_EQ(Fatture(), 1);
            EXPECT_EQ(Valore(S("SELECT NroDoc FROM Testate WHERE TipoDoc = 'Fattura'")).toInt(), 7);
            EXPECT_EQ(Valore(S("SELECT RifNroDoc FROM Testate WHERE TipoDoc = 'Fattura'")).toString(), S("1"));
            EXPECT_TRUE(Segnata());
            continue;
        }
        EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
        EXPECT_EQ(Archivio(), prima);
        EXPECT_EQ(Fatture(), 1);
        EXPECT_EQ(Conta(S("Testate"), S("TipoDoc = 'Fattura' AND NroDoc = 7")), 0);
        // The next road loads the note again: the invoice shown is given up.
        dialoghi->Answer(ui::vbNo, S("Salvare Modifiche Documento?"));
    }
}
