// A document whose stored date has no time part ("yyyy-MM-dd", as another
// program or an import writes it) is the same document for its type, number
// and year: loaded, saved, replaced and deleted as one, never doubled.
#include "documents/model/ArchivioDocumenti.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/model/Numerazione.h"

#include "documents/ProvaDocumenti.h"

using namespace documents;
using prova::S;

namespace {

const QString Aggiornando = S("Attenzione si stà aggiornando un Documento già esistente. Continuare?");

class DataSenzaOra : public prova::ArchivioDocumenti {
protected:
    // The other writer's header and row, dated with the bare day.
    void Scritto(const QString& giorno, int numero, const QString& ragSociale)
    {
        db::Database b = Apri();
        b.Execute(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale) VALUES ('Fattura', ?, ?, ?)"),
                  {giorno, numero, ragSociale});
        b.Execute(S("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, RigaDoc, Descrizione, Qta, PrezzoIvaInclusa, Iva) "
                    "VALUES ('Fattura', ?, ?, 1, 'Sdraio', 1, 9, 21)"),
                  {giorno, numero});
        b.Execute(S("INSERT INTO Pagamenti (TipoDiPagamento, TipoDoc, DataDoc, NroDoc) VALUES ('DocumentoNew', "
                    "'Fattura', ?, ?)"),
                  {giorno, numero});
    }

    DocumentoNew_E& Mostra(const QString& data, const QString& numero)
    {
        DocumentoNew_E& w = ui::Forms::get<DocumentoNew_E>();
        w.Show();
        Eventi();
        w.TipoDoc->SetText(S("Fattura"));
        w.DataDoc->SetText(data);
        w.NroDoc->SetText(numero);
        w.Aggiorna_Click();
        return w;
    }

    // Headers of the invoice number in the year.
    int Testate(int numero, int anno) const
    {
        return Conta(S("Testate"), S("TipoDoc = 'Fattura' AND NroDoc = ? AND year(DataDoc) = ?"), {numero, anno});
    }
};

}  // namespace

TEST_F(DataSenzaOra, CaricatoERegistratoRestaUnoSolo)
{
    Scritto(S("2018-04-02"), 3, S("Bianchi"));
    DocumentoNew_E& w = Mostra(S("02/04/2018"), S("3"));
    EXPECT_EQ(w.RagSociale->Text(), S("Bianchi"));
    EXPECT_EQ(w.RigheFatt->TextMatrix(1, col::Descrizione), S("Sdraio"));

    w.Annotazioni->SetText(S("riletta"));
    w.DocumentoModificato = true;
    dialoghi->Answer(ui::vbYes, Aggiornando);
    ASSERT_TRUE(w.EseguiRegistrazione());
    EXPECT_EQ(Testate(3, 2018), 1);
    EXPECT_EQ(Conta(S("Righe")), 1);
    EXPECT_EQ(Conta(S("Pagamenti")), 0);  // its "DocumentoNew" payment rows go with the save, as any document's
    EXPECT_EQ(Valore(S("SELECT Annotazioni FROM Testate")).toString(), S("riletta"));
    EXPECT_EQ(Valore(S("SELECT RagSociale FROM Testate")).toString(), S("Bianchi"));

    // Loaded again and saved again: still one.
    w.Aggiorna_Click();
    dialoghi->Answer(ui::vbYes, Aggiornando);
    ASSERT_TRUE(w.EseguiRegistrazione());
    EXPECT_EQ(Testate(3, 2018), 1);
    EXPECT_EQ(Conta(S("Righe")), 1);
}

// The same number typed with another day of the year replaces the stored
// document, also on the year's first day; a bare first day of the next year
// belongs to that year, not to this one.
TEST_F(DataSenzaOra, SostituitoNelSuoAnno)
{
    const struct {
        const char* giorno;
        const char* sostituito;  // the date the question names; null: none asked
    } casi[] = {
        {"2018-04-02", "02/04/2018"},
        {"2018-01-01", "01/01/2018"},
        {"2019-01-01", nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.giorno);
        Sql(S("DELETE FROM Testate"));
        Sql(S("DELETE FROM Righe"));
        Sql(S("DELETE FROM Pagamenti"));
        Scritto(S(c.giorno), 5, S("Vecchio"));
        EXPECT_EQ(DammiUltimoNumeroDoc(S("Fattura"), QDate(2018, 6, 1)), c.sostituito ? 5 : 0);
        EXPECT_EQ(ControllaNumeriDoppiDocE(S("Fattura"), QDate(2018, 6, 1), 5),
                  c.sostituito ? S(c.sostituito) : QString());

        DocumentoNew_E& w = Mostra(S("10/03/2018"), S("5"));
        w.RigheFatt->SetRows(2);
        w.RigheFatt->SetTextMatrix(1, col::Descrizione, S("nuova"));
        w.RigheFatt->SetTextMatrix(1, col::Qta, S("1"));
        w.RigheFatt->SetTextMatrix(1, col::PrezzoIvaInclusa, S("2"));
        w.RigheFatt->SetTextMatrix(1, col::Iva, S("21"));
        w.DocumentoModificato = true;
        // The other document of the year was not loaded here: named, and replaced on Yes.
        if (c.sostituito)
            dialoghi->Answer(ui::vbYes, S("ATTENZIONE: esiste già il documento Fattura N° 5 del ") + S(c.sostituito) +
                                            S(", cliente Vecchio, totale 0,00, che non è quello caricato in questa finestra.") +
                                            QChar(13) + S("Sostituirlo con il documento mostrato? CONTINUARE?"));
        ASSERT_TRUE(w.EseguiRegistrazione());
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(Testate(5, 2018), 1);
        EXPECT_EQ(Conta(S("Testate"), S("RagSociale = 'Vecchio'")), c.sostituito ? 0 : 1);
        EXPECT_EQ(Conta(S("Righe"), S("Descrizione = 'Sdraio'")), c.sostituito ? 0 : 1);
        EXPECT_EQ(Conta(S("Righe"), S("Descrizione = 'nuova' AND DataDoc = ?"), {QDate(2018, 3, 10)}), 1);
        EXPECT_EQ(Conta(S("Pagamenti")), c.sostituito ? 0 : 1);
        ui::Forms::UnloadAll();
    }
}

TEST_F(DataSenzaOra, CancellatoConLeSueRighe)
{
    Scritto(S("2018-04-02"), 3, S("Bianchi"));
    DocumentoNew_E& w = Mostra(S("02/04/2018"), S("3"));
    dialoghi->Answer(ui::vbYes, S("Attenzione L'operazione Cancella in modo definitivo il Documento Continuare?"))
        .Answer(ui::vbYes, S("Premere Si per cancellare"));
    ASSERT_TRUE(w.EseguiCancellazione());
    EXPECT_EQ(Conta(S("Testate")), 0);
    EXPECT_EQ(Conta(S("Righe")), 0);
    EXPECT_EQ(Conta(S("Pagamenti")), 0);
}
