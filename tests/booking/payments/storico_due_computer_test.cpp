// Two computers on one archive, acting from the receipt history of the real
// booking window: the "-" of a receipt compares the stored receipt with what
// the history listed, not with what the archive holds at the click.
#include "booking/record/Prenotazioni.h"

#include "support/contenuto_archivio.h"
#include "support/ui_input.h"

namespace prova {
namespace {

const QString Domanda = S("Cancellaro dallo storico lo scontrino selezionato?");
const QString Conferma = S("Confermare scrivendo 'SI'");

class StoricoDueComputer : public Prenotazioni {
protected:
    // A receipt of the booking: its total row and two lines; its Indice.
    int Scontrino(int prenotazione, double totale)
    {
        const QDate data(2025, 7, 1);
        const int t = Aggiungi(S("TabellaScontriniEmessi"),
                               {{S("Tipo"), S("TOTALE SCONTRINO")}, {S("IndicePrenotazioneAssociata"), prenotazione},
                                {S("DataScontrino"), data}, {S("TipoScontrino"), S("PrenotazioneSpiaggia")},
                                {S("NumeroRiga"), 0}, {S("Descrizione"), S("Scontrino")},
                                {S("ImportoScontrino"), totale}});
        Apri().Execute(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = ? WHERE Indice = ?"), {t, t});
        for (int n = 1; n <= 2; ++n)
            Aggiungi(S("TabellaScontriniEmessi"),
                     {{S("Tipo"), S("RIGA SCONTRINO")}, {S("IndicePrenotazioneAssociata"), prenotazione},
                      {S("IndiceScontrinoAssociato"), t}, {S("DataScontrino"), data},
                      {S("TipoScontrino"), S("PrenotazioneSpiaggia")}, {S("NumeroRiga"), n},
                      {S("Descrizione"), n == 1 ? S("Prenotazione N° 1") : S("Acconto")},
                      {S("Quantita"), 1.0}, {S("PrezzoUnitario"), totale}, {S("Reparto"), S("2")}});
        return t;
    }
    // A click of the mouse on a cell of the history.
    static void Clicca(FlexGrid* g, int riga, int colonna)
    {
        const QRect cella = g->cellRect(riga, colonna);
        ASSERT_FALSE(cella.isEmpty());
        QWidget* v = g->viewport();
        test::userClick(v, v->mapFrom(g, cella.center()));
        Attendi(5);
    }
    QStringList Scontrini() const
    {
        db::Database d = Apri();
        return test::RigheQuery(d, S("SELECT * FROM TabellaScontriniEmessi ORDER BY Indice"));
    }
};

}  // namespace

// Desk A shows the booking's two receipts; desk B deletes one from its own
// history (or its rows change); A's "-" on it, confirmed twice, is refused
// with the reason and deletes nothing. The history read again, A's "-"
// deletes the receipt that is left as listed.
TEST_F(StoricoDueComputer, MenoDelloScontrinoConfrontaConLoStoricoMostrato)
{
    const struct {
        const char* nome;
        const char* posto;     // a booking of its own for each case
        const char* modifica;  // desk B's, on receipt ?
        QString messaggio;
        int righeDopo;  // the history's rows once read again (the title included)
    } casi[] = {
        {"deleted", "1", "DELETE FROM TabellaScontriniEmessi WHERE IndiceScontrinoAssociato = ?",
         S("Attenzione, lo scontrino è stato cancellato da un altro computer dopo che è stato aperto: nessun dato "
           "è stato cancellato."),
         2},
        {"changed", "2", "UPDATE TabellaScontriniEmessi SET PrezzoUnitario = 99 WHERE IndiceScontrinoAssociato = ? AND "
                    "Tipo = 'RIGA SCONTRINO'",
         S("Attenzione, lo scontrino è stato modificato da un altro computer dopo che è stato aperto: nessun dato è "
           "stato cancellato."),
         3},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Apri().Execute(S("DELETE FROM TabellaScontriniEmessi"));
        const int indice = Memorizza({Pp(S("1"), S(c.posto), S("01/07/2025"), S("05/07/2025"))});
        Scontrino(indice, 30);
        const int secondo = Scontrino(indice, 50);  // the newest: the history's first row
        F_PrenotazioneSpiaggia& f = ApriPren(indice);
        FlexGrid* g = f.Pagamenti->GrigliaScontrino;
        ASSERT_EQ(g->Rows(), 3);
        ASSERT_EQ(g->TextMatrix(1, 0), QString::number(secondo));
        {
            db::Database b = Apri();
            b.Execute(S(c.modifica), {secondo});
        }
        const QStringList prima = Scontrini();

        dialoghi->Answer(vbYes, Domanda).Type(S("SI"), Conferma).Answer(vbOK, c.messaggio);
        Clicca(g, 1, 5);
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(dialoghi->Last().text, c.messaggio);
        EXPECT_EQ(Scontrini(), prima);
        EXPECT_EQ(g->Rows(), 3);

        // Read again: what is listed goes, the other receipt stays.
        f.Pagamenti->AggiornaScontrino_Click();
        ASSERT_EQ(g->Rows(), c.righeDopo);
        dialoghi->Answer(vbYes, Domanda).Type(S("SI"), Conferma);
        Clicca(g, 1, 5);
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(g->Rows(), c.righeDopo - 1);
        EXPECT_EQ(Scontrini().size(), (c.righeDopo - 2) * 3);
        ui::Forms::UnloadAll();
    }
}

}  // namespace prova
