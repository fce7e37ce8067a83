// The numbers the document window proposes, with another computer (a second
// connection to the same archive) storing documents meanwhile: a proposal is
// taken again inside the save, a document this window did not load is named
// before it is replaced, a proposal follows the year of the date, and a
// series at its top proposes and stores nothing.
#include "documents/model/ArchivioDocumenti.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/model/Numerazione.h"

#include "documents/ProvaDocumenti.h"
#include "support/ui_input.h"

#include <functional>
#include <utility>

using namespace documents;
using prova::S;

namespace {

const QDate kBolle(2018, 3, 3);
constexpr int Massimo = 2147483647;
const QString SerieCompleta2018 =
    S("Attenzione, la numerazione dei documenti Fattura dell'anno 2018 è completa: il numero 2147483647 è l'ultimo "
      "possibile e non si può proporre un numero successivo.");
const QString NonRegistrato = S(" Nessun dato è stato registrato.");

QString DomandaNonCaricato(const QString& documento)
{
    return S("ATTENZIONE: esiste già il documento ") + documento +
           S(", che non è quello caricato in questa finestra.") + QChar(13) +
           S("Sostituirlo con il documento mostrato? CONTINUARE?");
}

class NumeroProposto : public prova::ArchivioDocumenti {
protected:
    void TearDown() override
    {
        DopoPropostaNumero = nullptr;
        prova::ArchivioDocumenti::TearDown();
    }

    DocumentoNew_E& Finestra()
    {
        DocumentoNew_E& w = ui::Forms::get<DocumentoNew_E>();
        w.Show();
        Eventi();
        return w;
    }

    // Another computer's document, with one row.
    void Altro(const QString& tipo, const QDate& data, int numero, const QString& cliente, const QVariantMap& campi = {})
    {
        QVariantMap c{{S("RagSociale"), cliente}};
        c.insert(campi);
        Documento(tipo, data, numero, c);
        Riga(tipo, data, numero, 1, S("riga di ") + cliente, 1, 10, 21);
    }

    // A key typed into its box as the operator does: a click, then the keys.
    static void Digita(ui::TextBox* campo, const QString& testo)
    {
        test::userClick(campo->widget());
        Eventi();
        for (QChar ch : testo) {
            test::type(campo->widget(), QString(ch));
            Eventi();
        }
    }

    // Bolla 4 of 03/03/2018 loaded, and its conversion panel opened by its button.
    static void ConvertiBolla4(DocumentoNew_E& w)
    {
        w.TipoDoc->SetText(S("Bolla"));
        w.DataDoc->SetText(S("03/03/2018"));
        w.NroDoc->SetText(S("4"));
        w.Aggiorna_Click();
        test::userClick(w.ConvertiInFattura);
        Eventi();
        ASSERT_TRUE(w.confattin->Visible());
    }

    static void UnaRiga(DocumentoNew_E& w, const QString& descrizione)
    {
        w.RigheFatt->SetRows(2);
        w.RigheFatt->SetTextMatrix(1, col::Descrizione, descrizione);
        w.RigheFatt->SetTextMatrix(1, col::Qta, S("1"));
        w.RigheFatt->SetTextMatrix(1, col::PrezzoIvaInclusa, S("5"));
        w.RigheFatt->SetTextMatrix(1, col::Iva, S("21"));
        w.DocumentoModificato = true;
    }

    QString Cliente(const QString& tipo, const QDate& data, int numero) const
    {
        return Valore(S("SELECT RagSociale FROM Testate WHERE TipoDoc = ? AND DataDoc = ? AND NroDoc = ?"), {tipo, data, numero})
            .toString();
    }
    QString PrimaRiga(const QString& tipo, int numero) const
    {
        return Valore(S("SELECT Descrizione FROM Righe WHERE TipoDoc = ? AND NroDoc = ? ORDER BY RigaDoc"), {tipo, numero})
            .toString();
    }
};

}  // namespace

// Desk A shows Bolla 4, desk B Bolla 5; both panels propose Fattura 8. B
// stores its invoice first: before A presses "Trasforma in ...", or while A's
// save runs, between its second look at the number and its transaction. A's
// conversion asks nothing and stores Fattura 9 (its number painted as a
// renumbered one); B's Fattura 8 keeps its header and rows, each note is
// marked with an invoice that refers to it.
TEST_F(NumeroProposto, TwoDesksConvertingTwoNotesGetOneInvoiceEach)
{
    for (const bool durante : {false, true}) {
        SCOPED_TRACE(durante ? "inside the save" : "before the press");
        Sql(S("DELETE FROM Testate"));
        Sql(S("DELETE FROM Righe"));
        Altro(S("Fattura"), QDate(2018, 1, 10), 7, S("Bianchi"));
        Altro(S("Bolla"), kBolle, 4, S("Neri"));
        Altro(S("Bolla"), kBolle, 5, S("Verdi"));
        DocumentoNew_E& w = Finestra();
        ConvertiBolla4(w);
        EXPECT_EQ(w.NewNroDoc->Text(), S("8"));

        auto desk_b = [&] {
            db::Database b = Apri();
            b.Execute(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale, RifTipoDoc, RifDataDoc, RifNroDoc) "
                        "VALUES ('Fattura', ?, 8, 'Verdi', 'D.D.T.', '03/03/2018', '5')"),
                      {QDate(2018, 6, 15)});
            b.Execute(S("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, RigaDoc, Descrizione, Qta, PrezzoIvaInclusa, Iva) "
                        "VALUES ('Fattura', ?, 8, 1, 'riga di Verdi', 1, 10, 21)"),
                      {QDate(2018, 6, 15)});
            b.Execute(S("UPDATE Testate SET BoFatturata = 'si' WHERE TipoDoc = 'Bolla' AND NroDoc = 5"));
        };
        int durantiIlSalvataggio = 0;
        if (durante)
            DopoPropostaNumero = [&] {
                ++durantiIlSalvataggio;
                desk_b();
            };
        else
            desk_b();
        test::userClick(w.Command2);
        Eventi();
        DopoPropostaNumero = nullptr;
        EXPECT_EQ(durantiIlSalvataggio, durante ? 1 : 0);
        EXPECT_EQ(dialoghi->Pending(), 0);

        EXPECT_EQ(Conta(S("Testate"), S("TipoDoc = 'Fattura'")), 3);
        EXPECT_EQ(Cliente(S("Fattura"), QDate(2018, 6, 15), 8), S("Verdi"));
        EXPECT_EQ(PrimaRiga(S("Fattura"), 8), S("riga di Verdi"));
        EXPECT_EQ(Conta(S("Righe"), S("TipoDoc = 'Fattura' AND NroDoc = 8")), 1);
        EXPECT_EQ(Cliente(S("Fattura"), QDate(2018, 6, 15), 9), S("Neri"));
        EXPECT_EQ(PrimaRiga(S("Fattura"), 9), S("riga di Neri"));
        EXPECT_EQ(Valore(S("SELECT RifNroDoc FROM Testate WHERE TipoDoc = 'Fattura' AND NroDoc = 9")).toString(), S("4"));
        EXPECT_TRUE(DocumentoGiaFatturato({S("Bolla"), kBolle, 4}));
        EXPECT_TRUE(DocumentoGiaFatturato({S("Bolla"), kBolle, 5}));
        EXPECT_EQ(w.TipoDoc->Text(), S("Fattura"));
        EXPECT_EQ(w.NroDoc->Text(), S("9"));
        EXPECT_EQ(w.NroDoc->BackColor(), ColoreNumeroRinumerato);
        ui::Forms::UnloadAll();
    }
}

// A number typed into the panel is no proposal: the invoice another desk
// stored under it is named, and No (the default) writes nothing.
TEST_F(NumeroProposto, ATypedConversionNumberNamesTheInvoiceItWouldReplace)
{
    Altro(S("Bolla"), kBolle, 4, S("Neri"));
    Altro(S("Fattura"), QDate(2018, 6, 15), 3, S("Verdi"), {{S("Totale"), 12.2}});
    DocumentoNew_E& w = Finestra();
    ConvertiBolla4(w);
    EXPECT_EQ(w.NewNroDoc->Text(), S("4"));
    w.NewNroDoc->SetText(S("3"));
    dialoghi->Answer(ui::vbNo, DomandaNonCaricato(S("Fattura N° 3 del 15/06/2018, cliente Verdi, totale 12,20")));
    test::userClick(w.Command2);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(dialoghi->Last().style & 0xF00, ui::vbDefaultButton2);
    EXPECT_EQ(Cliente(S("Fattura"), QDate(2018, 6, 15), 3), S("Verdi"));
    EXPECT_FALSE(DocumentoGiaFatturato({S("Bolla"), kBolle, 4}));
}

// The save of a document this window did not load (a number typed on a new
// document, or a free key loaded and then stored by another desk) names the
// document it finds, with No the default: No writes nothing, Yes replaces
// it; a quiet save refuses and says which. The document the window loaded
// keeps the usual question.
TEST_F(NumeroProposto, ADocumentNotLoadedIsNamedBeforeItIsReplaced)
{
    const QDate oggi(2018, 6, 15);
    const QString domanda = DomandaNonCaricato(S("Fattura N° 3 del 15/06/2018, cliente Verdi, totale 12,20"));
    enum class Strada { Digitato, CaricatoVuoto };
    for (const Strada strada : {Strada::Digitato, Strada::CaricatoVuoto}) {
        SCOPED_TRACE(static_cast<int>(strada));
        Sql(S("DELETE FROM Testate"));
        Sql(S("DELETE FROM Righe"));
        Altro(S("Fattura"), oggi, 1, S("Bianchi"));
        DocumentoNew_E& w = Finestra();
        ASSERT_EQ(w.NroDoc->Text(), S("2"));
        if (strada == Strada::Digitato) {
            Altro(S("Fattura"), oggi, 3, S("Verdi"), {{S("Totale"), 12.2}});
            Digita(w.NroDoc, S("3"));
        } else {
            w.NroDoc->SetText(S("3"));
            w.Aggiorna_Click();  // a free key: an empty document
            Altro(S("Fattura"), oggi, 3, S("Verdi"), {{S("Totale"), 12.2}});
        }
        UnaRiga(w, S("mia"));
        w.RagSociale->SetText(S("Rossi"));

        dialoghi->Answer(ui::vbNo, domanda);
        test::userClick(w.Registra);
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(dialoghi->Last().style, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
        EXPECT_EQ(Cliente(S("Fattura"), oggi, 3), S("Verdi"));
        EXPECT_EQ(PrimaRiga(S("Fattura"), 3), S("riga di Verdi"));

        w.Interattivo = false;
        dialoghi->Answer(ui::vbOK, S("Attenzione, esiste già il documento Fattura N° 3 del 15/06/2018, cliente Verdi, "
                                     "totale 12,20, che non è quello mostrato: il documento non è stato registrato per "
                                     "non sostituirlo."));
        EXPECT_FALSE(w.EseguiRegistrazione());
        w.Interattivo = true;
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(Cliente(S("Fattura"), oggi, 3), S("Verdi"));

        dialoghi->Answer(ui::vbYes, domanda);
        test::userClick(w.Registra);
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(Conta(S("Testate"), S("NroDoc = 3")), 1);
        EXPECT_EQ(Cliente(S("Fattura"), oggi, 3), S("Rossi"));
        EXPECT_EQ(PrimaRiga(S("Fattura"), 3), S("mia"));

        // Now loaded here: the usual question.
        dialoghi->Answer(ui::vbYes, S("Attenzione si stà aggiornando un Documento già esistente. Continuare?"));
        w.Annotazioni->SetText(S("seconda"));
        test::userClick(w.Registra);
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0);
        ui::Forms::UnloadAll();
    }
}

// The document named is the one the operator saw: changed by another desk
// while the question was up, Yes writes nothing and says so.
TEST_F(NumeroProposto, TheDocumentNamedChangedWhileAskedIsNotReplaced)
{
    const QDate oggi(2018, 6, 15);
    Altro(S("Fattura"), oggi, 3, S("Verdi"));
    DocumentoNew_E& w = Finestra();
    Digita(w.NroDoc, S("3"));
    UnaRiga(w, S("mia"));
    struct Dialoghi : TestDialogs {
        std::function<void()> azione;
        int MsgBox(const QString& text, int style, const QString& title) override
        {
            if (azione)
                std::exchange(azione, nullptr)();
            return TestDialogs::MsgBox(text, style, title);
        }
    };
    dialoghi.reset();
    auto d = std::make_unique<Dialoghi>();
    d->azione = [&] { Sql(S("UPDATE Testate SET RagSociale = 'Gialli' WHERE NroDoc = 3")); };
    d->Answer(ui::vbYes, DomandaNonCaricato(S("Fattura N° 3 del 15/06/2018, cliente Verdi, totale 0,00")))
        .Answer(ui::vbOK, core::MessaggioRecordCambiato(core::StatoRecord::Modificato, S("il documento"), false));
    Dialoghi* dialoghiAzione = d.get();
    dialoghi = std::move(d);
    test::userClick(w.Registra);
    Eventi();
    EXPECT_EQ(dialoghiAzione->Pending(), 0);
    EXPECT_EQ(Cliente(S("Fattura"), oggi, 3), S("Gialli"));
    EXPECT_EQ(PrimaRiga(S("Fattura"), 3), S("riga di Verdi"));
}

// The document this window loaded, moved to another day of its year, keeps
// the usual question; changed by another desk while it is asked, Yes writes
// nothing; loaded again, Yes replaces it.
TEST_F(NumeroProposto, ALoadedDocumentMovedInItsYearKeepsItsQuestion)
{
    Altro(S("Fattura"), QDate(2018, 4, 2), 3, S("Verdi"));
    DocumentoNew_E& w = Finestra();
    const QString domanda = S("ATTENZIONE: Si stà sostituendo un documento già esistente (Fattura del 02/04/2018 n.ro 3). "
                              "CONTINUARE?");
    auto sposta = [&] {
        w.DocumentoModificato = false;
        w.DataDoc->SetText(S("02/04/2018"));
        w.NroDoc->SetText(S("3"));
        w.Aggiorna_Click();
        w.DataDoc->SetText(S("10/03/2018"));
        w.DocumentoModificato = true;
    };
    sposta();
    dialoghi.reset();
    struct Dialoghi : TestDialogs {
        std::function<void()> azione;
        int MsgBox(const QString& text, int style, const QString& title) override
        {
            if (azione)
                std::exchange(azione, nullptr)();
            return TestDialogs::MsgBox(text, style, title);
        }
    };
    auto d = std::make_unique<Dialoghi>();
    d->azione = [&] { Sql(S("UPDATE Testate SET RagSociale = 'Gialli' WHERE NroDoc = 3")); };
    d->Answer(ui::vbYes, domanda)
        .Answer(ui::vbOK, core::MessaggioRecordCambiato(core::StatoRecord::Modificato, S("il documento"), false));
    Dialoghi* risposte = d.get();
    dialoghi = std::move(d);
    test::userClick(w.Registra);
    Eventi();
    EXPECT_EQ(risposte->Pending(), 0);
    EXPECT_EQ(Cliente(S("Fattura"), QDate(2018, 4, 2), 3), S("Gialli"));
    EXPECT_EQ(Conta(S("Testate")), 1);

    sposta();
    risposte->Answer(ui::vbYes, domanda);
    test::userClick(w.Registra);
    Eventi();
    EXPECT_EQ(risposte->Pending(), 0);
    EXPECT_EQ(Conta(S("Testate")), 1);
    EXPECT_EQ(Cliente(S("Fattura"), QDate(2018, 3, 10), 3), S("Gialli"));
}

// Two desks start a new invoice (6 of 2018 proposed) and move its date to
// 01/01/2019: each is proposed the first number of 2019, the second desk's
// save takes the next one, and neither replaces the other. A number typed
// by hand stays as typed when the date moves.
TEST_F(NumeroProposto, ANewDocumentMovedToTheNextYearIsProposedThatYearsNumber)
{
    Altro(S("Fattura"), QDate(2018, 5, 1), 5, S("Bianchi"));
    DocumentoNew_E& w = Finestra();
    ASSERT_EQ(w.NroDoc->Text(), S("6"));
    Digita(w.DataDoc, S("01/01/2019"));
    EXPECT_EQ(w.DataDoc->Text(), S("01/01/2019"));
    EXPECT_EQ(w.NroDoc->Text(), S("1"));
    EXPECT_EQ(w.NumeroProposto, 1);
    // The other desk did the same and stored first.
    Altro(S("Fattura"), QDate(2019, 1, 1), 1, S("Verdi"));
    UnaRiga(w, S("mia"));
    w.RagSociale->SetText(S("Rossi"));
    test::userClick(w.Registra);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(w.NroDoc->Text(), S("2"));
    EXPECT_EQ(w.NroDoc->BackColor(), ColoreNumeroRinumerato);
    EXPECT_EQ(Cliente(S("Fattura"), QDate(2019, 1, 1), 1), S("Verdi"));
    EXPECT_EQ(Cliente(S("Fattura"), QDate(2019, 1, 1), 2), S("Rossi"));
    EXPECT_EQ(Conta(S("Testate"), S("NroDoc = 6")), 0);

    // Back to 2018 with a new document, then a number typed: the date moves it no more.
    test::userClick(w.Nuovo);
    Eventi();
    ASSERT_EQ(w.NroDoc->Text(), S("6"));
    Digita(w.NroDoc, S("40"));
    Digita(w.DataDoc, S("02/01/2019"));
    EXPECT_EQ(w.NroDoc->Text(), S("40"));
    EXPECT_EQ(w.NumeroProposto, 0);
}

// A series whose top number is stored: "Nuovo", the conversion panel and an
// emptied number box propose nothing and say why, and nothing is stored. A
// proposal below the top taken by another desk inside the save is refused
// the same way, never stored as a number past the top.
TEST_F(NumeroProposto, ASeriesAtItsTopProposesAndStoresNothing)
{
    EXPECT_EQ(ProssimoNumeroDoc(S("Fattura"), QDate(2018, 6, 15)), 1);
    Documento(S("Fattura"), QDate(2018, 2, 1), -4);  // a number another program stored
    EXPECT_EQ(ProssimoNumeroDoc(S("Fattura"), QDate(2018, 6, 15)), 1);
    Documento(S("Fattura"), QDate(2018, 2, 1), Massimo - 1);
    EXPECT_EQ(ProssimoNumeroDoc(S("Fattura"), QDate(2018, 6, 15)), Massimo);

    // Another desk takes the top inside this one's save.
    DocumentoNew_E& w = Finestra();
    ASSERT_EQ(w.NroDoc->Text(), S("2147483647"));
    UnaRiga(w, S("mia"));
    DopoPropostaNumero = [&] { Documento(S("Fattura"), QDate(2018, 6, 15), Massimo, {{S("RagSociale"), S("Verdi")}}); };
    dialoghi->Answer(ui::vbOK, SerieCompleta2018 + NonRegistrato);
    test::userClick(w.Registra);
    Eventi();
    DopoPropostaNumero = nullptr;
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(S("Testate")), 3);
    EXPECT_EQ(Conta(S("Righe")), 0);
    EXPECT_EQ(Conta(S("Testate"), S("NroDoc < 1 AND NroDoc <> -4")), 0);
    EXPECT_EQ(ProssimoNumeroDoc(S("Fattura"), QDate(2018, 6, 15)), 0);
    EXPECT_EQ(ProssimoNumeroDoc(S("Fattura"), QDate(2019, 1, 1)), 1);

    // At the top: "Nuovo" proposes nothing.
    dialoghi->Answer(ui::vbOK, SerieCompleta2018);
    w.DocumentoModificato = false;
    test::userClick(w.Nuovo);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(w.NroDoc->Text().isEmpty());
    EXPECT_EQ(w.NumeroProposto, 0);
    UnaRiga(w, S("mia"));
    dialoghi->Answer(ui::vbOK, SerieCompleta2018 + NonRegistrato);
    test::userClick(w.Registra);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);

    // An emptied number box is given nothing either.
    w.DocumentoModificato = false;
    Digita(w.NroDoc, S("0"));
    test::userClick(w.DataDoc->widget());
    Eventi();
    EXPECT_TRUE(w.NroDoc->Text().isEmpty());

    // The conversion panel: an empty number, and the press says why.
    Altro(S("Bolla"), kBolle, 4, S("Neri"));
    ConvertiBolla4(w);
    EXPECT_TRUE(w.NewNroDoc->Text().isEmpty());
    dialoghi->Answer(ui::vbOK, SerieCompleta2018 + NonRegistrato);
    test::userClick(w.Command2);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(S("Testate"), S("TipoDoc = 'Fattura'")), 3);
    EXPECT_FALSE(DocumentoGiaFatturato({S("Bolla"), kBolle, 4}));
    // Moved to the next year, the panel proposes its first number.
    w.NewData->SetText(S("02/01/2019"));
    EXPECT_EQ(w.NewNroDoc->Text(), S("1"));
}
