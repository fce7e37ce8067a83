// A customer card that stored daily entries use is not deleted, as one that
// bookings use is not: also when the entry is stored on another computer (a
// second connection to the same file) after this one opened the card.
#include "ArchivioClienti.h"
#include "customers/F_SchedaAnagrafica.h"
#include "support/ui_input.h"

using namespace customers;
using prova::S;

namespace {

class SchedaNegliIngressi : public prova::ArchivioClienti {
protected:
    F_SchedaAnagrafica& ApriFinestra(int indice)
    {
        core::IndiceClienteDaAprire = indice;
        F_SchedaAnagrafica& f = ui::Forms::get<F_SchedaAnagrafica>();
        f.Show();
        Eventi();
        return f;
    }
};

}  // namespace

TEST_F(SchedaNegliIngressi, EliminaRifiutaLaSchedaUsataDaUnIngresso)
{
    const QString domanda = S("Sicuri di cancellare l'anagrafica selezionata?");
    const struct {
        const char* nome;
        const char* collegamento;  // run by the other computer once the card is open
        const char* messaggio;
    } casi[] = {
        {"entry", "INSERT INTO TabellaIngressi (NumeroIngresso, IndiceCliente, RagSociale) VALUES (1, ?, 'Rossi Mario')",
         "Attenzione il cliente è presente in uno o più ingressi, impossibile cancellarlo!"},
        {"booking",
         "INSERT INTO TabellaAnagraficheAssociatePrenotazioniSpiaggia (IndicePrenotazioneAssociata, IndiceCliente) "
         "VALUES (1, ?)",
         "Attenzione il cliente è presente in una o più prenotazioni, impossibile cancellarlo!"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Sql(S("DELETE FROM TabellaAnagrafiche"));
        Sql(S("DELETE FROM TabellaIngressi"));
        Sql(S("DELETE FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia"));
        const int rossi = AggiungiCliente({.ragSociale = S("Rossi Mario")});
        F_SchedaAnagrafica& f = ApriFinestra(rossi);
        {
            db::Database b = Apri();
            b.Execute(S(c.collegamento), {rossi});
        }
        dialoghi->Answer(ui::vbYes, domanda).Answer(ui::vbOK, S(c.messaggio));
        test::userClick(f.Cancella);
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_NE(Messaggio(), S("Operazione Effettuata!"));
        EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 1);
        EXPECT_EQ(f.Blocco().IndiceCliente(), rossi);
        EXPECT_EQ(f.Blocco().RagSociale()->Text(), S("Rossi Mario"));
        ui::Forms::UnloadAll();
    }

    // An entry without a card, or with another, does not hold this one.
    Sql(S("DELETE FROM TabellaIngressi"));
    Sql(S("DELETE FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia"));
    const int rossi = Valore(S("SELECT Indice FROM TabellaAnagrafiche")).toInt();
    Sql(S("INSERT INTO TabellaIngressi (NumeroIngresso, IndiceCliente) VALUES (1, 0)"));
    Sql(S("INSERT INTO TabellaIngressi (NumeroIngresso, IndiceCliente) VALUES (2, ?)"), {rossi + 1});
    F_SchedaAnagrafica& f = ApriFinestra(rossi);
    dialoghi->Answer(ui::vbYes, domanda);
    test::userClick(f.Cancella);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 0);
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
}
