// Two computers on one archive, acting from the list of the entries window:
// a deletion started from a list row compares the stored entry with what the
// row showed when the list was read, not with a reading the same click takes.
#include "ArchivioIngressi.h"

#include "entries/F_Ingressi.h"
#include "entries/ElencoIngressi.h"
#include "support/contenuto_archivio.h"
#include "support/ui_input.h"

using namespace entries;
using prova::S;

namespace {

const QString Domanda = S("Attenzione, cancellare la riga selezionata?");
const QString Modificato = S("Attenzione, l'ingresso è stato modificato da un altro computer dopo che è stato "
                             "aperto: nessun dato è stato cancellato.");
const QString Cancellato = S("Attenzione, l'ingresso è stato cancellato da un altro computer dopo che è stato "
                             "aperto: nessun dato è stato cancellato.");

class ElencoDueComputer : public prova::FinestraIngressi {
protected:
    F_Ingressi& Apri()
    {
        F_Ingressi& f = ui::Forms::get<F_Ingressi>();
        f.Show();
        Eventi();
        return f;
    }
    // A click of the mouse on a cell of the list.
    static void Clicca(F_Ingressi& f, int riga, int colonna)
    {
        ui::FlexGrid* g = f.Griglia;
        g->scrollTo(g->model()->index(riga, colonna));
        Eventi();
        const QRect cella = g->cellRect(riga, colonna);
        ASSERT_FALSE(cella.isEmpty());
        QWidget* v = g->viewport();
        test::userClick(v, v->mapFrom(g, cella.center()));
        Eventi();
    }
    // Every stored entry and cash-book movement, as text.
    QStringList Archivio() const
    {
        QStringList out;
        db::Database d = prova::ArchivioIngressi::Apri();
        for (const char* sql : {"SELECT * FROM TabellaIngressi ORDER BY Indice",
                                "SELECT * FROM TabellaMovimentiSoldi ORDER BY Indice"})
            out << test::RigheQuery(d, S(sql));
        return out;
    }
};

}  // namespace

// Desk A lists entry 1 (1 x 5,00); desk B then changes it (or deletes it) and
// saves; A clicks the red "-" of the row and answers Yes: refused, the reason
// told, nothing deleted (B's movement still there). After the list is read
// again, the same click deletes the entry with its movement.
TEST_F(ElencoDueComputer, MenoDellaRigaConfrontaConQuelloCheLaRigaMostrava)
{
    const struct {
        const char* nome;
        std::vector<const char*> modifiche;  // desk B's, on entry ?
        QString messaggio;
        bool resta;  // the entry is still stored after B
    } casi[] = {
        {"quantity 2, 10,00",
         {"UPDATE TabellaIngressi SET Quantita = 2, Totale = 10 WHERE Indice = ?",
          "UPDATE TabellaMovimentiSoldi SET Ingressi = 10 WHERE IndiceMovimentoAssociato = ?"},
         Modificato, true},
        // A change the list does not show is a change all the same.
        {"the customer's phone", {"UPDATE TabellaIngressi SET Telefono = '333' WHERE Indice = ?"}, Modificato, true},
        {"deleted",
         {"DELETE FROM TabellaIngressi WHERE Indice = ?",
          "DELETE FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"},
         Cancellato, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Sql(S("DELETE FROM TabellaIngressi"));
        Sql(S("DELETE FROM TabellaMovimentiSoldi"));
        const int indice = AggiungiIngresso(1, QDate(2025, 7, 3), S("Adulto"), 5, 1, QTime(9, 0));
        F_Ingressi& f = Apri();
        ASSERT_EQ(f.Griglia->Rows(), 2);
        ASSERT_EQ(f.Griglia->TextMatrix(1, colonna::Quantita), S("1"));
        ASSERT_EQ(f.Griglia->TextMatrix(1, colonna::Totale), S("5,00"));
        {
            db::Database b = prova::ArchivioIngressi::Apri();
            for (const char* sql : c.modifiche)
                b.Execute(S(sql), {indice});
        }
        const QStringList prima = Archivio();

        dialoghi->Answer(ui::vbYes, Domanda).Answer(ui::vbOK, c.messaggio);
        Clicca(f, 1, colonna::Cancella);
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(dialoghi->Last().text, c.messaggio);
        EXPECT_EQ(Archivio(), prima);
        EXPECT_EQ(f.Griglia->Rows(), 2);
        if (c.resta) {
            EXPECT_EQ(Movimenti(indice).size(), 1u);
            // The list read again: now the row shows what is stored, and goes.
            test::userClick(f.AggiornaGriglia);
            Eventi();
            ASSERT_EQ(f.Griglia->Rows(), 2);
            dialoghi->Answer(ui::vbYes, Domanda);
            Clicca(f, 1, colonna::Cancella);
            EXPECT_EQ(dialoghi->Pending(), 0);
            EXPECT_EQ(Conta(S("TabellaIngressi")), 0);
            EXPECT_EQ(Conta(S("TabellaMovimentiSoldi")), 0);
            EXPECT_EQ(f.Griglia->Rows(), 1);
        } else {
            test::userClick(f.AggiornaGriglia);
            Eventi();
            EXPECT_EQ(f.Griglia->Rows(), 1);
        }
        ui::Forms::UnloadAll();
    }
}

// The "Cancella" button and the Delete key on a row acted on the entry the
// row names with no look at all when no entry was loaded; now they compare
// with the row too (and with the entry loaded, when it is the row's).
TEST_F(ElencoDueComputer, CancellaSenzaIngressoCaricatoConfrontaConLaRiga)
{
    const int primo = AggiungiIngresso(1, QDate(2025, 7, 3), S("Adulto"), 5, 1, QTime(9, 0));
    const int secondo = AggiungiIngresso(2, QDate(2025, 7, 3), S("Bambino"), 3, 1, QTime(9, 30));
    F_Ingressi& f = Apri();
    ASSERT_EQ(f.Griglia->Rows(), 3);
    // The second row loaded, then a new entry begun: the row stays selected.
    Clicca(f, 2, colonna::Descrizione);
    ASSERT_EQ(f.Indice->Text(), QString::number(primo));
    f.Griglia->SetRow(1);
    test::userClick(f.Nuovo);
    Eventi();
    ASSERT_TRUE(f.Indice->Text().isEmpty());
    {
        db::Database b = prova::ArchivioIngressi::Apri();
        b.Execute(S("UPDATE TabellaIngressi SET Quantita = 2, Totale = 6 WHERE Indice = ?"), {secondo});
        b.Execute(S("UPDATE TabellaMovimentiSoldi SET Ingressi = 6 WHERE IndiceMovimentoAssociato = ?"), {secondo});
    }
    const QStringList prima = Archivio();
    f.Griglia->SetRow(1);
    dialoghi->Answer(ui::vbYes, Domanda).Answer(ui::vbOK, Modificato);
    test::userClick(f.CancellaRiga);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Archivio(), prima);
    EXPECT_EQ(Movimenti(secondo), (std::vector<std::pair<QString, double>>{{S("x"), 6}}));
}
