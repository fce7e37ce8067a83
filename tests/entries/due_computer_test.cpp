// Two computers on one archive: a daily entry changed or deleted on the other
// computer (a second connection to the same file) after this one loaded it
// is not overwritten, nor created again, by this one's save.
#include "ArchivioIngressi.h"

#include "entries/F_Ingressi.h"
#include "entries/Ingressi.h"
#include "support/ui_input.h"

using namespace entries;
using prova::S;

namespace {

const QString Aggiornare = S("Attenzione si stà aggiornando un'ingresso già esistente. Continuare?");

class IngressoDueComputer : public prova::FinestraIngressi {
protected:
    // The window with the entry of the list's first row loaded, as a click on it loads it.
    F_Ingressi& ApriPrimo()
    {
        F_Ingressi& f = ui::Forms::get<F_Ingressi>();
        f.Show();
        Eventi();
        f.Griglia->SetRow(1);
        f.Griglia->SetCol(4);
        f.Griglia->fireClick();
        Eventi();
        return f;
    }
    QString Campo(int indice, const char* colonna) const
    {
        return Valore(S("SELECT %1 FROM TabellaIngressi WHERE Indice = ?").arg(S(colonna)), {indice}).toString();
    }
};

}  // namespace

TEST_F(IngressoDueComputer, IngressoCambiatoSullAltroComputerNonVieneSovrascritto)
{
    const int indice = AggiungiIngresso(1, QDate(2025, 7, 3), S("Adulto"), 8, 1, QTime(9, 0));
    F_Ingressi& f = ApriPrimo();
    ASSERT_EQ(f.Indice->Text(), QString::number(indice));
    {
        db::Database b = Apri();
        b.Execute(S("UPDATE TabellaIngressi SET Quantita = 4, Totale = 32 WHERE Indice = ?"), {indice});
        b.Execute(S("UPDATE TabellaMovimentiSoldi SET Ingressi = 32 WHERE IndiceMovimentoAssociato = ?"), {indice});
    }
    f.Quantita->SetText(S("3"));
    dialoghi->Answer(ui::vbYes, Aggiornare).Answer(ui::vbOK, MessaggioIngressoCambiato(core::StatoRecord::Modificato));
    test::userClick(f.Registra);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(dialoghi->Last().text.contains(S("l'ingresso è stato modificato da un altro computer")));
    EXPECT_EQ(f.Indice->Text(), QString::number(indice));
    EXPECT_EQ(f.Quantita->Text(), S("3"));
    EXPECT_EQ(Campo(indice, "Quantita").toDouble(), 4);
    EXPECT_EQ(Movimenti(indice), (std::vector<std::pair<QString, double>>{{S("x"), 32}}));

    // Loaded again, the same desk saves it twice in a row.
    f.Griglia->SetRow(1);
    f.Griglia->SetCol(4);
    f.Griglia->fireClick();
    Eventi();
    EXPECT_EQ(f.Quantita->Text(), S("4"));
    f.Quantita->SetText(S("5"));
    ASSERT_TRUE(f.RegistraIngresso_Click());
    f.Quantita->SetText(S("6"));
    ASSERT_TRUE(f.RegistraIngresso_Click());
    EXPECT_EQ(Campo(indice, "Quantita").toDouble(), 6);
    EXPECT_EQ(Movimenti(indice).size(), 1u);
    EXPECT_EQ(dialoghi->Pending(), 0);
}

TEST_F(IngressoDueComputer, IngressoCancellatoAltroveNonVieneRicreato)
{
    const int indice = AggiungiIngresso(1, QDate(2025, 7, 3), S("Adulto"), 8, 1, QTime(9, 0));
    F_Ingressi& f = ApriPrimo();
    {
        db::Database b = Apri();
        b.Execute(S("DELETE FROM TabellaIngressi WHERE Indice = ?"), {indice});
        b.Execute(S("DELETE FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"), {indice});
    }
    f.Quantita->SetText(S("3"));
    dialoghi->Answer(ui::vbOK, MessaggioIngressoCambiato(core::StatoRecord::Cancellato));
    f.Registra_Click();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(dialoghi->Last().text.contains(S("cancellato da un altro computer")));
    EXPECT_EQ(f.Quantita->Text(), S("3"));
    EXPECT_EQ(Conta(S("TabellaIngressi")), 0);
    EXPECT_EQ(Conta(S("TabellaMovimentiSoldi")), 0);
}

// "Cancella" on the entry loaded from the list, changed or deleted on the
// other computer since: nothing deleted, the reason told, the list and the
// fields as they were. Loaded again, the deletion goes through.
TEST_F(IngressoDueComputer, CancellaRifiutaLIngressoCambiatoAltrove)
{
    EXPECT_EQ(MessaggioCancellazioneIngresso(core::StatoRecord::Modificato),
              S("Attenzione, l'ingresso è stato modificato da un altro computer dopo che è stato aperto: "
                "nessun dato è stato cancellato."));
    const QString domanda = S("Attenzione, cancellare la riga selezionata?");
    const struct {
        const char* nome;
        const char* modifica;
        core::StatoRecord stato;
        int ingressi;  // left in the archive
    } casi[] = {
        {"deleted", "DELETE FROM TabellaIngressi WHERE Indice = ?", core::StatoRecord::Cancellato, 0},
        {"changed", "UPDATE TabellaMovimentiSoldi SET Ingressi = 32 WHERE IndiceMovimentoAssociato = ?",
         core::StatoRecord::Modificato, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Sql(S("DELETE FROM TabellaIngressi"));
        Sql(S("DELETE FROM TabellaMovimentiSoldi"));
        const int indice = AggiungiIngresso(1, QDate(2025, 7, 3), S("Adulto"), 8, 1, QTime(9, 0));
        F_Ingressi& f = ApriPrimo();
        ASSERT_EQ(f.Indice->Text(), QString::number(indice));
        {
            db::Database b = Apri();
            b.Execute(S(c.modifica), {indice});
        }
        dialoghi->Answer(ui::vbYes, domanda).Answer(ui::vbOK, MessaggioCancellazioneIngresso(c.stato));
        test::userClick(f.CancellaRiga);
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(Conta(S("TabellaIngressi")), c.ingressi);
        EXPECT_EQ(Conta(S("TabellaMovimentiSoldi")), 1);
        EXPECT_EQ(f.Griglia->Rows(), 2);
        EXPECT_EQ(f.Indice->Text(), QString::number(indice));
        EXPECT_EQ(f.Descrizione->Text(), S("Adulto"));
        ui::Forms::UnloadAll();
    }

    // Loaded again, the entry the last case changed goes with its movement.
    F_Ingressi& f = ApriPrimo();
    dialoghi->Answer(ui::vbYes, domanda);
    test::userClick(f.CancellaRiga);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(S("TabellaIngressi")), 0);
    EXPECT_EQ(Conta(S("TabellaMovimentiSoldi")), 0);
}
