// Opening bookings from the map: the double click on a place, the chooser of
// a place holding several bookings, the multiple selection.
#include "Prenotazioni.h"

#include "booking/record/F_SelezionaPrenotazione.h"
#include "customers/F_SchedaAnagrafica.h"

namespace prova {
namespace {

using namespace booking;

class Mappa : public Prenotazioni {
protected:
    void Stato(int indice, int saldato, double acconto)
    {
        db::Database d = Apri();
        d.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET Saldato = ?, TotaleAcconto = ? WHERE Indice = ?"),
                  {saldato, acconto, indice});
    }
};

TEST_F(Mappa, LaSceltaElencaIPeriodiApertiColoratiPerPagamento)
{
    const int pagata = Memorizza({Pp(S("1"), S("1"), S("01/07/2025"), S("10/07/2025"))});
    const int acconto = Memorizza({Pp(S("1"), S("1"), S("11/07/2025"), S("20/07/2025"))}, S("Aperto"), {}, D(2, 5));
    const int nulla = Memorizza({Pp(S("1"), S("1"), S("21/07/2025"), S("25/07/2025"))}, S("Aperto"), {}, D(3, 5));
    Memorizza({Pp(S("1"), S("1"), S("26/07/2025"), S("31/07/2025"))}, S("Chiuso"), {}, D(4, 5));
    Memorizza({Pp(S("1"), S("1"), S("01/06/2025"), S("30/06/2025"))}, S("Aperto"), {}, D(5, 5));  // ends the day before
    Stato(pagata, 1, 0);
    Stato(acconto, 0, 10);
    Stato(nulla, 0, 0);

    auto& c = ui::Forms::get<F_SelezionaPrenotazione>();
    c.CodiceArticolo->SetText(S("1"));
    c.NumeroArticolo->SetText(S("1"));
    c.Dal->SetText(S("01/07/2025"));
    c.Al->SetText(S("31/07/2025"));
    c.Aggiorna_Click();
    ASSERT_EQ(c.RigheArt->Rows(), 4);
    const std::vector<std::pair<int, int>> attese = {{pagata, 0x00C0FFC0}, {acconto, 0x00C0FFFF}, {nulla, 0x008080FF}};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(c.RigheArt->TextMatrix(r, 1).toInt(), attese[r - 1].first);
        for (int col = 0; col < 8; ++col)
            EXPECT_EQ(c.RigheArt->CellBackColorAt(r, col), attese[r - 1].second);
    }
    EXPECT_EQ(c.RigheArt->TextMatrix(1, 5), S("01/07/2025"));
    // A click chooses, Esc takes the choice back; the caption row chooses nothing.
    c.RigheArt->SetRow(0);
    c.RigheArt_Click();
    EXPECT_FALSE(c.Command1->Enabled());
    c.RigheArt->SetRow(2);
    c.RigheArt_Click();
    EXPECT_EQ(c.RigheArt->TextMatrix(2, 7), S(" X "));
    EXPECT_TRUE(c.Command1->Enabled());
    int esc = vbKeyEscape;
    c.RigheArt_KeyPress(esc);
    EXPECT_FALSE(c.Command1->Enabled());
    EXPECT_TRUE(c.RigheArt->TextMatrix(2, 7).isEmpty());
    // The close box answers as "ANNULLA".
    core::IndicePrenotazioneDaAprire = 55;
    c.Unload(vbFormControlMenu);
    EXPECT_EQ(core::IndicePrenotazioneDaAprire, 0);
}

TEST_F(Mappa, DoppioClicApreLaPrenotazioneDelPostoOQuellaScelta)
{
    const int una = Memorizza({Pp(S("1"), S("1"), S("01/07/2025"), S("10/07/2025")),
                               Pp(S("1"), S("2"), S("01/07/2025"), S("31/07/2025"))});
    // A second open booking of place 2 over the first one, as the archive may hold it.
    const int altra = Prenotazione(2);
    RigaPosto(altra, S("1"), S("2"), D(10, 7), D(12, 7));
    auto& m = ApriFinestra();
    // One booking: it opens with the place's tab selected.
    m.Articolo_DblClick(Indice(m, S("1"), S("1")));
    auto* f = ui::Forms::find<F_PrenotazioneSpiaggia>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->IndiceNumerico(), una);
    EXPECT_EQ(f->TabSelezionato(), 1);
    // Two bookings: the chooser; "ANNULLA" opens nothing.
    dialoghi->Drive([](QWidget* w) {
        auto* c = dynamic_cast<F_SelezionaPrenotazione*>(w);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->RigheArt->Rows(), 3);
        c->Fine_Click();
    });
    m.Articolo_DblClick(Indice(m, S("1"), S("2")));
    EXPECT_FALSE(ui::Forms::IsLoaded<F_PrenotazioneSpiaggia>());
    // Choosing the second opens that booking.
    dialoghi->Drive([](QWidget* w) {
        auto* c = dynamic_cast<F_SelezionaPrenotazione*>(w);
        ASSERT_TRUE(c);
        c->RigheArt->SetRow(2);
        c->RigheArt_Click();
        c->Command1_Click();
    });
    m.Articolo_DblClick(Indice(m, S("1"), S("2")));
    f = ui::Forms::find<F_PrenotazioneSpiaggia>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->IndiceNumerico(), altra);
    // A free place: a new booking of that place over the map's period.
    m.Articolo_DblClick(Indice(m, S("1"), S("3")));
    f = ui::Forms::find<F_PrenotazioneSpiaggia>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->IndiceNumerico(), 0);
    EXPECT_EQ(f->ArticoliPrenotati.Conta(), 1);
    EXPECT_EQ(f->ArticoliPrenotati[1], (PostoPrenotato{S("1"), S("Ombrellone"), S("3"), S("10/07/2025"), S("10/07/2025")}));
    EXPECT_TRUE(core::ArticoliSelezionati[1][0].isEmpty());
    // The bar is not bookable: nothing happens, the window stays.
    m.Articolo_DblClick(Indice(m, S("9"), S("B")));
    EXPECT_TRUE(ui::Forms::IsLoaded<F_PrenotazioneSpiaggia>());
}

TEST_F(Mappa, MultiplaApreUnaNuovaPrenotazioneConIPostiRaccolti)
{
    auto& m = ApriFinestra();
    EXPECT_TRUE(m.PrenotazioneMultipla->Enabled());
    m.PrenotazioneMultipla->SetValue(true);
    EXPECT_TRUE(m.FramePrenotazioneMultipla->Visible());
    EXPECT_FALSE(m.Prenotazione->Enabled());
    m.Articolo_DblClick(Indice(m, S("1"), S("3")));
    m.Articolo_DblClick(Indice(m, S("2"), S("20")));
    EXPECT_EQ(m.Griglia->Cols(), 3);
    EXPECT_TRUE(m.Prenotazione->Enabled());
    // The same place for a period that meets: refused.
    dialoghi->Answer(vbOK, S("Attenzione articolo già selezionato!"));
    m.Articolo_DblClick(Indice(m, S("1"), S("3")));
    EXPECT_EQ(m.Griglia->Cols(), 3);
    EXPECT_FALSE(ui::Forms::IsLoaded<F_PrenotazioneSpiaggia>());
    m.Prenotazione_Click();
    auto* f = ui::Forms::find<F_PrenotazioneSpiaggia>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->IndiceNumerico(), 0);
    ASSERT_EQ(f->ArticoliPrenotati.Conta(), 2);
    EXPECT_EQ(f->ArticoliPrenotati[1].Numero, S("3"));
    EXPECT_EQ(f->ArticoliPrenotati[2].Numero, S("20"));
    EXPECT_EQ(f->TabArticoli->TabCount(), 3);
    // Back to single mode, the selection empty.
    EXPECT_TRUE(m.PrenotazioneSingola->Value());
    EXPECT_EQ(m.Griglia->Cols(), 1);
    EXPECT_FALSE(m.FramePrenotazioneMultipla->Visible());
}

TEST_F(Mappa, LaSchedaClienteApreLaPrenotazione)
{
    const int una = Memorizza({Pp(S("1"), S("1"), S("01/07/2025"), S("10/07/2025"))});
    ASSERT_TRUE(customers::MostraPrenotazione);
    core::IndicePrenotazioneDaAprire = una;
    customers::MostraPrenotazione();
    auto* f = ui::Forms::find<F_PrenotazioneSpiaggia>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->IndiceNumerico(), una);
    EXPECT_EQ(core::IndicePrenotazioneDaAprire, 0);
}

}  // namespace
}  // namespace prova
