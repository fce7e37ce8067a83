// Two computers on one archive: a customer card changed or deleted on the
// other computer (a second connection to the same file) after this one
// loaded it is not overwritten by this one's save.
#include "ArchivioClienti.h"
#include "customers/F_SchedaAnagrafica.h"
#include "support/ui_input.h"

using namespace customers;
using prova::S;

namespace {

// Plays two desks on one card: the window is this desk, a separate connection the other. Each test
// opens a card, changes or deletes its row by SQL behind the window's back, then saves or deletes
// from the window. Answers are scripted before the click that needs them, in the order the boxes
// appear, and Pending() at zero shows that all were used. The archive is then compared with what
// the window still shows.
const QString Aggiornare = S("Attenzione si stà aggiornando un Anagrafica già esistente. Continuare?");

class SchedaDueComputer : public prova::ArchivioClienti {
protected:
    F_SchedaAnagrafica& ApriFinestra(int indice)
    {
        // The window learns which card to load from this global, so it is set before the window is
        // fetched and shown.
        core::IndiceClienteDaAprire = indice;
        F_SchedaAnagrafica& f = ui::Forms::get<F_SchedaAnagrafica>();
        f.Show();
        Eventi();
        return f;
    }
    QString Campo(int indice, const char* colonna) const
    {
        // The column name cannot be bound, so it is put into the text. A missing row and an empty
        // column both give an empty string; Conta tells them apart.
        return Valore(S("SELECT %1 FROM TabellaAnagrafiche WHERE Indice = ?").arg(S(colonna)), {indice}).toString();
    }
};

}  // namespace

TEST_F(SchedaDueComputer, CellulareCambiatoSullAltroComputerNonTornaIndietro)
{
    const int rossi = AggiungiCliente({.ragSociale = S("Rossi Mario"), .cellulare = S("333")});
    F_SchedaAnagrafica& f = ApriFinestra(rossi);
    {
        db::Database b = Apri();
        b.Execute(S("UPDATE TabellaAnagrafiche SET Cellulare = '347' WHERE Indice = ?"), {rossi});
    }
    f.Indirizzo->SetText(S("Via Po 3"));
    // Two boxes in this order: the user first confirms the update, then is told that it was
    // refused.
    dialoghi->Answer(ui::vbYes, Aggiornare).Answer(ui::vbOK, MessaggioSchedaCambiata(core::StatoRecord::Modificato));
    test::userClick(f.Registra);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    // The words are checked literally as well, since the expected answer above comes from the
    // program's own function.
    EXPECT_TRUE(dialoghi->Last().text.contains(S("l'anagrafica è stata modificata da un altro computer")));
    EXPECT_FALSE(f.RegistrazioneEseguita());
    EXPECT_TRUE(f.SchedaModificata());
    EXPECT_EQ(f.Indirizzo->Text(), S("Via Po 3"));
    EXPECT_EQ(f.Cellulare->Text(), S("333"));
    EXPECT_EQ(Campo(rossi, "Cellulare"), S("347"));
    // The address is not written although the other computer touched only the mobile number: the
    // refusal covers the whole card, not single fields.
    EXPECT_TRUE(Campo(rossi, "Indirizzo").isEmpty());

    // Reloaded, the card shows the new number and its save keeps it.
    f.Aggiorna_Click();
    EXPECT_EQ(f.Cellulare->Text(), S("347"));
    // Typed again because the reload took the fields from the archive, where the address is still
    // empty.
    f.Indirizzo->SetText(S("Via Po 3"));
    dialoghi->Answer(ui::vbYes, Aggiornare);
    f.Registra_Click();
    EXPECT_TRUE(f.RegistrazioneEseguita());
    EXPECT_EQ(Campo(rossi, "Cellulare"), S("347"));
    EXPECT_EQ(Campo(rossi, "Indirizzo"), S("Via Po 3"));

    // The same desk saving again is not held up by its own save.
    f.Telefono->SetText(S("0541 1"));
    // One answer only: a save that mistook its own earlier write for another computer's would
    // bring up a second box.
    dialoghi->Answer(ui::vbYes, Aggiornare);
    f.Registra_Click();
    EXPECT_TRUE(f.RegistrazioneEseguita());
    EXPECT_EQ(Campo(rossi, "Telefono"), S("0541 1"));
    EXPECT_EQ(dialoghi->Pending(), 0);
}

TEST_F(SchedaDueComputer, SchedaCancellataAltroveNonVieneRicreata)
{
    const int rossi = AggiungiCliente({.ragSociale = S("Rossi Mario")});
    F_SchedaAnagrafica& f = ApriFinestra(rossi);
    {
        db::Database b = Apri();
        b.Execute(S("DELETE FROM TabellaAnagrafiche WHERE Indice = ?"), {rossi});
    }
    f.Indirizzo->SetText(S("Via Po 3"));
    // Unlike the changed card, a deleted one brings no question about updating, only the refusal.
    dialoghi->Answer(ui::vbOK, MessaggioSchedaCambiata(core::StatoRecord::Cancellato));
    f.Registra_Click();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(dialoghi->Last().text.contains(S("cancellata da un altro computer")));
    EXPECT_FALSE(f.RegistrazioneEseguita());
    EXPECT_EQ(f.Indirizzo->Text(), S("Via Po 3"));
    // Zero rows show that the save did not fall back to inserting the card anew.
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 0);
}

// "Elimina" on a card another computer changed or deleted since this one
// loaded it deletes nothing and says why; the card keeps what it shows.
TEST_F(SchedaDueComputer, EliminaRifiutaLaSchedaCambiataAltrove)
{
    EXPECT_EQ(MessaggioCancellazioneScheda(EsitoCancellazione::Modificata),
              S("Attenzione, l'anagrafica è stata modificata da un altro computer dopo che è stata aperta: "
                "nessun dato è stato cancellato."));
    const struct {
        const char* nome;
        const char* modifica;
        EsitoCancellazione esito;
        int schede;  // left in the archive
    } casi[] = {
        {"changed", "UPDATE TabellaAnagrafiche SET Cellulare = '347' WHERE Indice = ?", EsitoCancellazione::Modificata, 1},
        {"deleted", "DELETE FROM TabellaAnagrafiche WHERE Indice = ?", EsitoCancellazione::CancellataAltrove, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Clears the card left by the previous pass, so that the count below concerns this one
        // alone.
        Sql(S("DELETE FROM TabellaAnagrafiche"));
        const int rossi = AggiungiCliente({.ragSociale = S("Rossi Mario"), .cellulare = S("333")});
        F_SchedaAnagrafica& f = ApriFinestra(rossi);
        {
            db::Database b = Apri();
            b.Execute(S(c.modifica), {rossi});
        }
        dialoghi->Answer(ui::vbYes, S("Sicuri di cancellare l'anagrafica selezionata?"))
            .Answer(ui::vbOK, MessaggioCancellazioneScheda(c.esito));
        test::userClick(f.Cancella);
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0);
        // The success notice is a timed message outside the scripted dialogs, so it is checked
        // separately.
        EXPECT_NE(Messaggio(), S("Operazione Effettuata!"));
        EXPECT_EQ(Conta(S("TabellaAnagrafiche")), c.schede);
        if (c.schede == 1) {
            // The value 347 shows that the surviving row is the other computer's version.
            EXPECT_EQ(Campo(rossi, "Cellulare"), S("347"));
        }
        EXPECT_EQ(f.Blocco().IndiceCliente(), rossi);
        EXPECT_EQ(f.Blocco().RagSociale()->Text(), S("Rossi Mario"));
        // Unloaded so that the next pass starts with a new window, not one still holding this
        // card.
        ui::Forms::UnloadAll();
    }
}
