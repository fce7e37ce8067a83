// The booking window in each state that shows a different set of controls:
// every control inside its container, every caption fitting, no control
// covered by a sibling unless named below with the reason; a picture of each
// state is left in the build's folder "disposizione".
#include "Disposizione.h"

#include "booking/payments/Saldo.h"
#include "booking/record/F_SelezionaPrenotazione.h"

#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace prova {
namespace {

using namespace booking;

// Overlays the window makes on purpose.
const QStringList Voluti = {
    // The place panel opens over the rows frame and the selected place.
    S("Frame9 < FrameAggiungiArticolo"),
    S("FArticoliPrenotati < FrameAggiungiArticolo"),
    // The document frame opens over the booked places (and the top of the rows).
    S("FArticoliPrenotati < FrameCreaDoc"),
    S("Frame9 < FrameCreaDoc"),
    // "SALDA  PRENOTAZIONE ..." covers the settlement date until the booking is settled.
    S("Saldato < SaldaPrenotazione"),
    S("SaldatoInData < SaldaPrenotazione"),
    S("CSaldato < SaldaPrenotazione"),
    // The settlement's rectangle lies behind its fields.
    S("Shape15 < Saldato"),
    S("Shape15 < SaldatoInData"),
    S("Shape15 < CSaldato"),
    S("Shape15 < DescrizioneSaldo"),
    S("Shape15 < Frame5"),
    S("Shape15 < SaldaPrenotazione"),
    // The to-confirm rectangle lies behind its tick; the place-panel shape behind its buttons.
    S("SPrenotazioneDaConfermare < PrenotazioneDaConfermare"),
    S("Shape4 < ModificaArticolo"),
    S("Shape4 < CancellaArticolo"),
    // The message line of the rows lies over the bottom of the rows grid.
    S("RigheArt < Messaggio"),
    // The key picture frame and the key frame share one place, one shown at a time.
    S("Frame12 < FrameGestioneSchedaElettronica"),
    // The reconfirmation's rectangle lies behind its year and button.
    S("SAnnoRiconferma < AnnoRiconferma"),
    S("SAnnoRiconferma < Command4"),
    // The cover of the receipt panel while the booking is not stored.
    S("TipoEdImportoDaEmettere < NascondiMostraCreaDocSco"),
    S("EmettiAcconto < NascondiMostraCreaDocSco"),
    S("EmettiSaldo < NascondiMostraCreaDocSco"),
    S("ImportoRicevutaDaEmettere < NascondiMostraCreaDocSco"),
    S("AnnullaScontrinoDoc < NascondiMostraCreaDocSco"),
    S("EmettiDocumento < NascondiMostraCreaDocSco"),
    S("EmettiScontrino < NascondiMostraCreaDocSco"),
    // With no history rows the deposits grid grows over the two history grids.
    S("LabelStoricoScontrini < GrigliaAcconto"),
    S("GrigliaScontrino < GrigliaAcconto"),
    S("LabelStoricoDocumenti < GrigliaAcconto"),
    S("GrigliaDocumentiCollegati < GrigliaAcconto"),
};

class Stati : public Disposizione {
protected:
    // The findings of the window as it shows now, its picture taken.
    QStringList Guarda(ui::Form& f, const QString& stato)
    {
        Attendi(5);
        Foto(&f, stato);
        QStringList out = test::AuditWindow(f);
        out << Coperture(f, Voluti);
        for (QString& s : out)
            s.prepend(stato + S(": "));
        return out;
    }

    // A stored booking with a deposit, a receipt in its history and a linked document.
    int PrenotazioneCompleta()
    {
        const int indice = Memorizza({Pp(S("1"), S("1"), S("10/07/2025"), S("20/07/2025"))}, S("Aperto"),
                                     {Riga(1, S("10/07/2025"), S("20/07/2025"), S("1"), S("1"), S("120,00"),
                                           S("Articolo"))});
        const int numero = Valore(S("SELECT NumeroPrenotazione FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"),
                                  {indice}).toInt();
        Aggiungi(S("TabellaMovimentiSpiaggia"), {{S("IndicePrenotazioneAssociata"), indice}, {S("Tipo"), S("Acconto")},
                                                 {S("Data"), D(5, 7)}, {S("Descrizione"), S("Acconto")},
                                                 {S("Dare"), 50}, {S("TipoPagamento"), S("Ricevuta Fiscale")}});
        const int totale = Aggiungi(S("TabellaScontriniEmessi"),
                                    {{S("IndicePrenotazioneAssociata"), indice},
                                     {S("TipoScontrino"), S("PrenotazioneSpiaggia")}, {S("Tipo"), S("TOTALE SCONTRINO")},
                                     {S("DataScontrino"), D(5, 7)}, {S("Descrizione"), S("Scontrino")},
                                     {S("NumeroRiga"), 0}, {S("ImportoScontrino"), 50}});
        db::Database d = Apri();
        d.Execute(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = ? WHERE Indice = ?"), {totale, totale});
        Aggiungi(S("Testate"), {{S("TipoDoc"), S("Ricevuta Fiscale")}, {S("DataDoc"), D(5, 7)}, {S("NroDoc"), 7},
                                {S("Totale"), 50}, {S("TipoPrenotazioneRiferimento"), S("Prenotazione Spiaggia")},
                                {S("NumeroPrenotazioneRiferimento"), numero},
                                {S("DataPrenotazioneRiferimento"), D(1, 5)}});
        return indice;
    }
};

TEST_F(Stati, LaFinestraDellaPrenotazioneInOgniStato)
{
    QStringList trovati;
    auto& f = Nuova({{S("1"), S("1"), S("10/07/2025"), S("20/07/2025")}});
    trovati << Guarda(f, S("nuova"));
    f.SSTabSpese->SetTab(1);
    trovati << Guarda(f, S("spese"));
    f.SSTabSpese->SetTab(0);
    f.SelezionaTab(f.TabArticoli->TabCount());
    trovati << Guarda(f, S("aggiungi_posto"));
    f.SelezionaTab(1);
    f.ModificaArticolo_Click();
    trovati << Guarda(f, S("modifica_posto"));
    f.Command7_Click();
    f.Unload();

    auto& g = ApriPren(PrenotazioneCompleta());
    ASSERT_EQ(g.Pagamenti->GrigliaAcconto->Rows(), 2);
    ASSERT_EQ(g.Pagamenti->GrigliaScontrino->Rows(), 2);
    ASSERT_EQ(g.Pagamenti->GrigliaDocumentiCollegati->Rows(), 2);
    trovati << Guarda(g, S("caricata"));
    // With a fiscal register the second settle button shows too.
    core::MisuratoreFiscaleCollegato = true;
    g.Pagamenti->ColoraSaldato();
    EXPECT_TRUE(g.Pagamenti->SaldaConScontirno->Visible());
    trovati << Guarda(g, S("salda_con_scontrino"));
    core::MisuratoreFiscaleCollegato = false;
    g.Pagamenti->ColoraSaldato();
    g.Pagamenti->EmettiAcconto->SetValue(true);
    g.Pagamenti->P().EmettiAcconto_MouseUp();
    trovati << Guarda(g, S("pannello_acconto"));
    g.Pagamenti->EmettiSaldo->SetValue(true);
    g.Pagamenti->P().EmettiSaldo_MouseUp();
    trovati << Guarda(g, S("pannello_saldo"));
    g.Pagamenti->ImportoRicevutaDaEmettere->SetText(S("70,00"));
    g.Pagamenti->P().EmettiDocumento_Click();
    ASSERT_TRUE(g.Ctl<ui::Frame>(S("FrameCreaDoc"))->Visible());
    trovati << Guarda(g, S("documento"));
    EXPECT_EQ(trovati, QStringList());
}

TEST_F(Stati, LaSceltaDellePrenotazioniEIlSaldo)
{
    Memorizza({Pp(S("1"), S("1"), S("01/07/2025"), S("10/07/2025"))});
    Memorizza({Pp(S("1"), S("1"), S("11/07/2025"), S("20/07/2025"))}, S("Aperto"), {}, D(2, 5));
    QStringList trovati;
    auto& c = ui::Forms::get<F_SelezionaPrenotazione>();
    c.CodiceArticolo->SetText(S("1"));
    c.NumeroArticolo->SetText(S("1"));
    c.Dal->SetText(S("01/07/2025"));
    c.Al->SetText(S("31/07/2025"));
    c.Aggiorna_Click();
    c.Show();
    trovati << Guarda(c, S("scelta"));
    c.Unload();
    auto& s = ui::Forms::get<payments::F_PrenotazioneSpiaggiaSaldo>();
    s.Show();
    trovati << Guarda(s, S("saldo"));
    EXPECT_EQ(trovati, QStringList());
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {

// On the tab that adds a place, the panel lies over the selected place's
// frame down to its foot: each control of that frame is either wholly under
// the panel or wholly beside it, none shows cut in half ("Aggiorna Prezzo",
// "Listino ...").
TEST_F(Stati, IlPannelloDelNuovoPostoNonTagliaIPulsantiDelPosto)
{
    auto& f = Nuova({{S("1"), S("1"), S("10/07/2025"), S("20/07/2025")}});
    f.SelezionaTab(f.TabArticoli->TabCount());
    Attendi(10);
    QWidget* pannello = f.FrameAggiungiArticolo->widget();
    ASSERT_TRUE(pannello->isVisible());
    const QRect coperto(pannello->mapTo(&f, QPoint(0, 0)), pannello->size());
    QStringList tagliati;
    for (QWidget* w : f.FrameArticolo->widget()->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty())
            continue;
        const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
        if (r.intersects(coperto) && !coperto.contains(r))
            tagliati << w->objectName();
    }
    EXPECT_EQ(tagliati, QStringList());
    // Changing a place lays the panel over the rows grid, from its heading
    // down to its foot: no strip of the grid shows below the panel.
    f.SelezionaTab(1);
    f.ModificaArticolo_Click();
    Attendi(10);
    QWidget* righe = f.Righe->RigheArt->widget();
    const QRect griglia(righe->mapTo(&f, QPoint(0, 0)), righe->size());
    const QRect sopra(pannello->mapTo(&f, QPoint(0, 0)), pannello->size());
    EXPECT_LE(sopra.top(), griglia.top());
    EXPECT_GE(sopra.bottom(), griglia.bottom());
}


// Both captions of the lower tabs show whole in the strip, neither cut nor
// scrolled, with the expenses' total up to 99.999,99: in the window as the
// expense enters it and in a stored booking opened again.
TEST_F(Stati, LeDidascalieDelleSchedeInteriConOgniTotaleDelleSpese)
{
    const auto intere = [](F_PrenotazioneSpiaggia& f, const QString& totale) {
        Attendi(5);
        auto* barra = f.SSTabSpese->widget()->findChild<QTabBar*>();
        ASSERT_TRUE(barra);
        EXPECT_EQ(f.SSTabSpese->TabCaption(1), S("SPESE AGGIUNTIVE ... Tot. € ") + totale);
        // The caption is drawn inside its tab less the margins the style keeps beside it.
        const QFontMetrics fm(barra->font());
        const int margini = barra->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, barra);
        for (int i = 0; i < barra->count(); ++i) {
            EXPECT_GE(barra->tabRect(i).width() - margini, fm.horizontalAdvance(barra->tabText(i)))
                << qPrintable(barra->tabText(i));
            EXPECT_GE(barra->tabRect(i).left(), 0) << qPrintable(barra->tabText(i));
            EXPECT_LT(barra->tabRect(i).right(), barra->width()) << qPrintable(barra->tabText(i));
        }
        for (auto* b : barra->findChildren<QToolButton*>())
            EXPECT_FALSE(b->isVisible()) << "the strip scrolls";
        Foto(&f, S("schede_spese_") + totale);
    };
    int posto = 0;
    for (const char* importo : {"10,00", "99.999,99"}) {
        const QString numero = QString::number(++posto);
        auto& f = Nuova({{S("1"), numero, S("10/07/2025"), S("20/07/2025")}});
        f.Pagamenti->ImpostaRigheSpese({{S("11/07/2025"), S("Doccia calda"), S(importo)}});
        f.Righe->CalcolaTotale_Click();
        intere(f, S(importo));
        f.Unload();

        booking::Prenotazione p;
        p.Testata.DataPrenotazione = D(1, 5);
        p.Testata.Stato = S("Aperto");
        p.Posti = {Pp(S("1"), numero, S("10/07/2025"), S("20/07/2025"))};
        p.Spese = {{S("11/07/2025"), S("Doccia calda"), S(importo)}};
        booking::OpzioniScrittura o;
        o.oggi = ui::Clock::Today();
        ASSERT_EQ(booking::ScriviPrenotazione(p, o), booking::EsitoScrittura::Registrata);
        intere(ApriPren(p.Testata.Indice), S(importo));
        ui::Forms::UnloadAll();
    }
}

}  // namespace
}  // namespace prova
