// Two desks on one archive (a second connection to the same file is desk B)
// while desk A issues an entry's receipt on the register, which echoes every
// byte on a pseudo-terminal; and a customer card deleted by desk B while A's
// entries window names it. Afterwards every receipt row names the entry it
// paid, no entry holds another's receipt, every receipt issued has its entry
// and its cash-book movement, and every entry's card exists.
#include "ArchivioIngressi.h"

#include "core/Variabili.h"
#include "entries/F_Ingressi.h"
#include "entries/Ingressi.h"
#include "support/ui_input.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/PeerSeriale.h"

using namespace entries;
using prova::S;

namespace {

const QDate kOggi(2025, 7, 3);

class ScontrinoDueComputer : public prova::FinestraIngressi {
protected:
    void SetUp() override
    {
        FinestraIngressi::SetUp();
        CollegaMisuratore();
    }

    F_Ingressi& ApriFinestra()
    {
        F_Ingressi& f = ui::Forms::get<F_Ingressi>();
        f.Show();
        Eventi();
        return f;
    }

    // Desk B stores an entry of 5,00 under `numero` with its own receipt.
    int IngressoDelBancoB(int numero)
    {
        const int indice = AggiungiIngresso(numero, kOggi, S("Bambino"), 5, 1, QTime(10, 0));
        db::Database b = Apri();
        b.Execute(S("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, DataScontrino, Tipo, NumeroRiga,"
                    " ImportoScontrino, TipoScontrino, AnnoIngresso) VALUES (?, ?, 'TOTALE SCONTRINO', 0, 5, 'Ingresso',"
                    " ?)"),
                  {numero, kOggi, kOggi.year()});
        b.Execute(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = Indice "
                    "WHERE IndiceScontrinoAssociato IS NULL"));
        return indice;
    }

    // Every entry holds exactly the receipt of its own total, every receipt row
    // (total and lines) names a stored entry, every entry has its one movement.
    void ControllaArchivio() const
    {
        EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaIngressi i WHERE (SELECT count(*) FROM TabellaScontriniEmessi s"
                           " WHERE s.Tipo = 'TOTALE SCONTRINO' AND s.IndicePrenotazioneAssociata = i.NumeroIngresso"
                           " AND s.ImportoScontrino = i.Totale) <> 1 OR (SELECT count(*) FROM TabellaScontriniEmessi s"
                           " WHERE s.Tipo = 'TOTALE SCONTRINO' AND s.IndicePrenotazioneAssociata = i.NumeroIngresso) <> 1"))
                      .toInt(),
                  0);
        EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaScontriniEmessi s WHERE NOT EXISTS (SELECT 1 FROM "
                           "TabellaIngressi i WHERE i.NumeroIngresso = s.IndicePrenotazioneAssociata)"))
                      .toInt(),
                  0);
        EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaScontriniEmessi s WHERE s.IndicePrenotazioneAssociata <> "
                           "(SELECT t.IndicePrenotazioneAssociata FROM TabellaScontriniEmessi t "
                           "WHERE t.Indice = s.IndiceScontrinoAssociato)"))
                      .toInt(),
                  0);
        EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaIngressi i WHERE (SELECT count(*) FROM TabellaMovimentiSoldi m"
                           " WHERE m.TipoMovimentoAssociato = 'Ingresso' AND m.IndiceMovimentoAssociato = i.Indice"
                           " AND m.Ingressi = i.Totale) <> 1"))
                      .toInt(),
                  0);
    }
};

}  // namespace

// Desk B stores an entry under the number A's window shows while A is at the
// register window; A prints the 8,00 receipt by mouse. A's entry is stored,
// under a free number without a question, its receipt goes with it, and A is
// told the number. (An entry B deletes meanwhile gets no receipt: see
// scontrino_conteso_test.cpp.)
TEST_F(ScontrinoDueComputer, TheReceiptGoesWithTheEntryItPaid)
{
    const struct {
        const char* nome;
        const char* numeroDigitato;  // "" keeps the proposed number
        bool caricato;               // A works on the stored entry 1, which B deletes
        int numeroB;                 // the number B stores meanwhile (0: none)
        int numeroA;                 // the number A's entry is stored under
        const char* messaggio;
    } casi[] = {
        {"proposed number taken", "", false, 1, 2,
         "Attenzione, il numero progressivo 1 è stato associato ad un altro ingresso da un altro computer: "
         "l'ingresso e il suo scontrino sono stati registrati con il numero 2."},
        {"typed number taken", "7", false, 7, 8,
         "Attenzione, il numero progressivo 7 è stato associato ad un altro ingresso da un altro computer: "
         "l'ingresso e il suo scontrino sono stati registrati con il numero 8."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"TabellaIngressi", "TabellaMovimentiSoldi", "TabellaScontriniEmessi"})
            Sql(S("DELETE FROM ") + S(t));
        prova::PeerPty registratore(prova::Registratore(prova::Eco::Corretta));
        int caricato = 0;
        if (c.caricato)
            caricato = AggiungiIngresso(1, kOggi, S("Adulto"), 8, 1, QTime(9, 0));
        F_Ingressi& f = ApriFinestra();
        if (c.caricato) {
            f.Griglia->SetRow(1);
            f.Griglia->SetCol(4);
            f.Griglia->fireClick();
            Eventi();
            ASSERT_EQ(f.Indice->Text(), QString::number(caricato));
        } else {
            ASSERT_EQ(f.NumeroIngresso->Text(), S("1"));
            f.Descrizione->SetText(S("Adulto"));
            f.Prezzo->SetText(S("8,00"));
            f.Quantita->SetText(S("1"));
            f.CalcolaTotale();
        }
        if (*c.numeroDigitato)
            f.NumeroIngresso->SetText(S(c.numeroDigitato));

        dialoghi->Drive([&](QWidget* w) {
            auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
            m->Trasmissione.impostazioneDispositivo = registratore.Percorso();
            m->Trasmissione.pausaEcoMs = 150;
            // Desk B acts while A's register window is up.
            if (c.numeroB != 0)
                IngressoDelBancoB(c.numeroB);
            if (c.caricato) {
                db::Database b = Apri();
                b.Execute(S("DELETE FROM TabellaIngressi WHERE Indice = ?"), {caricato});
                b.Execute(S("DELETE FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"), {caricato});
            }
            test::click(m->EmettiScontrinoFiscale->widget());
            Eventi();
        });
        dialoghi->Answer(ui::vbOK, S(c.messaggio));
        test::click(f.EmettiScontrino->widget());
        Eventi();

        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(registratore.Ricevuti(), QByteArray("\"Ingresso - Adulto\"1*800H1R1T"));
        ASSERT_EQ(Valore(S("SELECT count(*) FROM TabellaIngressi WHERE NumeroIngresso = ? AND Totale = 8"),
                         {c.numeroA})
                      .toInt(),
                  1);
        // The receipt's total and its line both name A's entry.
        EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE IndicePrenotazioneAssociata = ?"),
                         {c.numeroA})
                      .toInt(),
                  2);
        ControllaArchivio();
        EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
        ui::Forms::UnloadAll();
    }
}

// A stored entry changed on desk B since A loaded it gets no receipt: the
// save would be refused, and the receipt would not be the entry's.
TEST_F(ScontrinoDueComputer, NoReceiptForAnEntryChangedElsewhere)
{
    const int indice = AggiungiIngresso(1, kOggi, S("Adulto"), 8, 1, QTime(9, 0));
    F_Ingressi& f = ApriFinestra();
    f.Griglia->SetRow(1);
    f.Griglia->SetCol(4);
    f.Griglia->fireClick();
    Eventi();
    ASSERT_EQ(f.Indice->Text(), QString::number(indice));
    {
        db::Database b = Apri();
        b.Execute(S("UPDATE TabellaIngressi SET Quantita = 2, Totale = 16 WHERE Indice = ?"), {indice});
    }
    dialoghi->Answer(ui::vbOK, MessaggioIngressoCambiato(core::StatoRecord::Modificato));
    test::click(f.EmettiScontrino->widget());
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(S("TabellaScontriniEmessi")), 0);
    EXPECT_EQ(Valore(S("SELECT Totale FROM TabellaIngressi")).toDouble(), 16);
}

// Desk B deletes the customer card A's entries window names; A's save, by
// mouse, writes the card again from the entry's copy and links the entry to
// it, as a booking's save does with its holder.
TEST_F(ScontrinoDueComputer, TheEntrySaveWritesAgainTheCardDeletedElsewhere)
{
    const int rossi = AggiungiCliente({.codice = S("12"), .ragSociale = S("Rossi Mario"), .cellulare = S("333")});
    F_Ingressi& f = ApriFinestra();
    f.CodiceAnagrafica->SetFocus();
    Eventi();
    test::type(f.CodiceAnagrafica->widget(), S("12"));
    test::key(f.CodiceAnagrafica->widget(), Qt::Key_Return, S("\r"));
    Eventi();
    ASSERT_EQ(f.IndiceCliente->Text(), QString::number(rossi));
    ASSERT_EQ(f.RagSociale->Text(), S("Rossi Mario"));
    f.Prezzo->SetText(S("8,00"));
    f.CalcolaTotale();
    {
        db::Database b = Apri();
        b.Execute(S("DELETE FROM TabellaAnagrafiche WHERE Indice = ?"), {rossi});
    }
    test::userClick(f.Registra);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    ASSERT_EQ(Conta(S("TabellaIngressi")), 1);
    const int scheda = Valore(S("SELECT IndiceCliente FROM TabellaIngressi")).toInt();
    EXPECT_NE(scheda, 0);
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaAnagrafiche WHERE Indice = ? AND CodiceAnagrafica = '12' AND "
                       "RagSociale = 'Rossi Mario' AND Cellulare = '333'"),
                     {scheda})
                  .toInt(),
              1);
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 1);
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
}
