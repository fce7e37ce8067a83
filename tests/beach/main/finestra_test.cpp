// The main window as the operators use it: its load, the map and the period
// controls, the view options, the rights, and the ways it closes.
#include "Finestra.h"

#include <cstring>

#include "beach/map/MappaSpiaggia.h"
#include "beach/config/F_SettoriSpiaggia.h"
#include "core/Variabili.h"

#include "support/ui_input.h"

#include <QRegularExpression>

using namespace prova;
using beach::map::Matrice;

namespace {

// Adds nothing to Finestra: its name becomes the suite name that the test output and filters show,
// and setup and teardown are those of the base.
class Spiaggia : public Finestra {};

}  // namespace

TEST_F(Spiaggia, LoadsMaximisedAndDrawsTheMap)
{
    const int p = Prenotazione(1, 1);
    // 1 to 31 July encloses 10 July, the day on which the window opens its period, so place 2 must
    // be drawn as occupied. A row that ended before the 10th would leave it free and fail the
    // picture check below.
    RigaPosto(p, S("1"), S("2"), D(1, 7), D(31, 7));

    F_Spiaggia& f = ApriFinestra();
    EXPECT_EQ(f.WindowState(), ui::vbMaximized);
    EXPECT_EQ(f.Caption(), S("Ondaris Ver.6.3.6 - (Utente: Amministratore)"));
    EXPECT_FALSE(f.Coperta->Visible());
    EXPECT_FALSE(beach::main::CaricamentoInCorso);
    EXPECT_EQ(f.Dal->Value(), D(10, 7));
    EXPECT_EQ(f.Al->Value(), D(10, 7));
    // The 7 articles come from the fixture's beach, as this test books a place but adds none. An
    // article added to the fixture changes this number.
    EXPECT_EQ(f.Mappa->NumeroArticoliDisegnati(), 7);
    // The seconds may be whole or carry a comma with one or two decimals: "(Refresh: 0,12 s)"
    // after the eight spaces passes, "0.12" or "0,123" does not.
    EXPECT_TRUE(QRegularExpression(S("^        \\(Refresh: \\d+(,\\d{1,2})? s\\)$")).match(f.mRefresh->Caption()).hasMatch())
        << f.mRefresh->Caption().toStdString();
    EXPECT_EQ(f.Text4->Text(), S("VISUALIZZAZIONE GIORNALIERA"));
    EXPECT_FALSE(f.FrameGiornalieroVeloce->Visible());
    EXPECT_EQ(f.Command5->Caption(), S("Visualizza a 2 giorni da oggi"));
    EXPECT_FALSE(f.Errore->Visible());
    EXPECT_FALSE(f.mLogUtenti->Visible());
    // The occupied place shows its occupied picture, the others their free one.
    const beach::map::ElementoMappa* occupato = f.Mappa->Articolo(Indice(f, S("1"), S("2")));
    const beach::map::ElementoMappa* libero = f.Mappa->Articolo(Indice(f, S("1"), S("1")));
    // One pixel stands for the whole picture, so the fixture's pictures must have their plain
    // colour at (1, 1).
    EXPECT_EQ(occupato->Picture().toImage().pixelColor(1, 1), QColor(200, 40, 40));
    EXPECT_EQ(libero->Picture().toImage().pixelColor(1, 1), QColor(40, 160, 60));

    // One picture of the window, to look at.
    f.grab().save(qEnvironmentVariable("ONDARIS_BIN_DIR", S(".")) + S("/F_Spiaggia.png"));
}

TEST_F(Spiaggia, ANetworkArchiveSaysSoInTheCaption)
{
    // Unescaped, this is a network path that begins with two backslashes. It must be set before
    // the window is first asked for, because the caption is read straight after that with no step
    // in between.
    core::PercorsoDatabase = S("\\\\server\\archivi\\Archivio.mdb");
    F_Spiaggia& f = ui::Forms::get<F_Spiaggia>();
    EXPECT_TRUE(f.Caption().endsWith(S(" (Archivio in rete)")));
}

TEST_F(Spiaggia, DayStepsRedrawOnceAfterTheirTimer)
{
    RigaPosto(Prenotazione(1), S("1"), S("1"), D(1, 7), D(31, 7));
    F_Spiaggia& f = ApriFinestra();
    const int prima = f.NumeroRefresh();

    // The three clicks leave 600 ms since the first and 200 ms since the last when the count is
    // checked, and it must not have moved. The 450 ms wait further down brings the time since the
    // last click to 650 ms, by which one single redraw must have come. A delay that starts again
    // at each click therefore has to stay above 200 ms and below 650 ms.
    for (int i = 0; i < 3; ++i) {
        f.PiuPartenza->fireClick();
        Attendi(200);
    }
    // The date moves at every click, 10 + 3 = 13 July, and only the drawing waits for the timer.
    EXPECT_EQ(f.Al->Value(), D(13, 7));
    EXPECT_EQ(f.Dal->Value(), D(10, 7));
    EXPECT_EQ(f.NumeroRefresh(), prima);
    EXPECT_TRUE(f.TimerAggiorna->Enabled());
    // A place clicked while the step waits is not selected.
    f.Mappa->CliccaElemento(Matrice::Articolo, Indice(f, S("1"), S("1")));
    EXPECT_TRUE(f.CodiceArticolo->Text().isEmpty());
    EXPECT_FALSE(f.ShapeSelezione->Visible());
    Attendi(450);
    EXPECT_EQ(f.NumeroRefresh(), prima + 1);
    EXPECT_FALSE(f.TimerAggiorna->Enabled());
    EXPECT_EQ(f.Text4->Text(), S("VISUALIZZAZIONE PERIODICA"));

    // The other buttons redraw at once.
    f.Command1->fireClick();
    EXPECT_EQ(f.NumeroRefresh(), prima + 2);
    EXPECT_EQ(f.Dal->Value(), D(1, 6));
    EXPECT_EQ(f.Al->Value(), D(15, 9));
    EXPECT_EQ(f.Text4->Text(), S("VISUALIZZAZIONE STAGIONALE"));
    EXPECT_EQ(f.Shape5->FillColor(), 0x80FF);
    EXPECT_TRUE(f.FrameGiornalieroVeloce->Visible());
    EXPECT_TRUE(f.LineStagionale->Visible());
    EXPECT_EQ(f.LineStagionale->BorderColor(), 0x80FF);
    EXPECT_NEAR(f.LineStagionale->X1(), 0, 0.01);
    // 1 June to 15 September is 30 + 31 + 31 + 15 = 107 days with both ends counted, and 106 steps
    // from the first day to the last. The line covers the last day whole, so it ends slightly
    // beyond the bar: with a width of 1060 it would reach 1070.
    EXPECT_NEAR(f.LineStagionale->X2(), f.Shape1->Width() * 107 / 106, 0.1);
    f.Command5->fireClick();
    EXPECT_EQ(f.Dal->Value(), D(10, 7));
    EXPECT_EQ(f.Al->Value(), D(12, 7));
    f.Command2->fireClick();
    EXPECT_EQ(f.Al->Value(), D(10, 7));
    // Four redraws since prima: one from the timer for the three day steps together, then one each
    // for Command1, Command5 and Command2.
    EXPECT_EQ(f.NumeroRefresh(), prima + 4);
    EXPECT_EQ(f.LineStagionale->BorderColor(), 0x404040);

    // A calendar choice keeps Dal <= Al.
    f.Dal->SetValue(D(20, 7));
    f.Dal_CloseUp();
    EXPECT_EQ(f.Al->Value(), D(20, 7));
    f.Al->SetValue(D(5, 7));
    f.Al_CloseUp();
    EXPECT_EQ(f.Dal->Value(), D(5, 7));
}

TEST_F(Spiaggia, ARefreshAskedForDuringARefreshIsDropped)
{
    F_Spiaggia& f = ApriFinestra();
    const int prima = f.NumeroRefresh();
    bool dentro = false;
    // The hook runs in the middle of a refresh and asks for another. The inner request must return
    // without drawing; if it were accepted it would run this hook again, and so on without end.
    // The variable dentro proves that the hook was called at all, since a count of prima + 1 alone
    // would also come from a hook that never ran.
    f.DuranteAggiornamento = [&] {
        dentro = f.AggiornamentoInCorso();
        f.Aggiorna_Click();
    };
    f.Aggiorna_Click();
    EXPECT_TRUE(dentro);
    EXPECT_EQ(f.NumeroRefresh(), prima + 1);
    EXPECT_FALSE(f.AggiornamentoInCorso());
}

TEST_F(Spiaggia, ResizingRedrawsExceptToAndFromMinimised)
{
    F_Spiaggia& f = ApriFinestra();
    int n = f.NumeroRefresh();
    f.SetWindowState(ui::vbNormal);
    Attendi(50);
    f.SetSize(12000, 9000);
    Attendi(50);
    // Only an increase is asked for, because the change of state and the new size may each redraw.
    EXPECT_GT(f.NumeroRefresh(), n);
    // The frame follows the window's width less 120: at a width of 12000 it must lie between 11865
    // and 11895.
    EXPECT_NEAR(f.Frame1->Width(), f.Width() - 120, 15);
    EXPECT_NEAR(f.Scala().OrigineY, 2800, 1e-6);
    // Counted afresh after the resize, so that the equality at the end covers just the minimising
    // and the return from it.
    n = f.NumeroRefresh();
    f.SetWindowState(ui::vbMinimized);
    Attendi(50);
    f.SetWindowState(ui::vbNormal);
    Attendi(50);
    EXPECT_EQ(f.NumeroRefresh(), n);
}

TEST_F(Spiaggia, ViewOptionsAreExclusiveAndRemembered)
{
    F_Spiaggia& f = ApriFinestra();
    f.mVisualizzaCercaCliente->fireClick();
    EXPECT_TRUE(f.FrameCercaCliente->Visible());
    f.mVisualizzaPagamenti->fireClick();
    EXPECT_TRUE(f.mVisualizzaPagamenti->Checked());
    EXPECT_FALSE(f.mVisualizzaCercaCliente->Checked());
    EXPECT_FALSE(f.FrameCercaCliente->Visible());
    EXPECT_TRUE(f.FrameHelpPagamenti->Visible());
    EXPECT_TRUE(core::LeggiVariabileBoolean(S("F_Spiaggia_mVisualizzaPagamenti")));
    for (const char* k : {"mVisualizzaNumeri", "mVisualizzaCercaCliente", "mVisualizzaPrenotazioniInScadenza",
                          "mVisualizzaDisponibilitaArticoli", "mPrenotazioniDaConfermare"})
        EXPECT_FALSE(core::LeggiVariabileBoolean(S("F_Spiaggia_") + S(k))) << k;
    // One click stores the whole group, the ticked option as true and the five others as false,
    // hence 6 rows. The count has to come before the clicks on the seasonal and daily options,
    // whose stored names begin the same way.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM Variabili WHERE NomeVar LIKE 'F_Spiaggia_m%'")).toInt(), 6);

    // A second group, independent of the first: the payments stay ticked beside it, as the reload
    // below shows. Within it one option unticks the other, and a click on the ticked one leaves
    // both off.
    f.mVisualizzaStagionali->fireClick();
    f.mVisualizzaGiornalieri->fireClick();
    EXPECT_TRUE(f.mVisualizzaGiornalieri->Checked());
    EXPECT_FALSE(f.mVisualizzaStagionali->Checked());
    f.mVisualizzaGiornalieri->fireClick();
    EXPECT_FALSE(f.mVisualizzaGiornalieri->Checked());
    EXPECT_FALSE(core::LeggiVariabileBoolean(S("F_Spiaggia_mVisualizzaStagionali")));

    // A new load restores them; without full access the payments stay hidden.
    f.mVisualizzaGiornalieri->fireClick();
    // The unload is expected to succeed with this flag up; a close from the window frame without
    // it leaves the window loaded, as the last test shows. After the unload f must not be used
    // again, and the next window has its own reference.
    beach::main::UscitaConsentita = true;
    ASSERT_TRUE(f.Unload());
    Attendi(20);
    F_Spiaggia& g = ApriFinestra();
    EXPECT_TRUE(g.mVisualizzaPagamenti->Checked());
    EXPECT_TRUE(g.FrameHelpPagamenti->Visible());
    EXPECT_TRUE(g.mVisualizzaGiornalieri->Checked());
    EXPECT_TRUE(g.DisponibilitaArticoli->Value());
    beach::main::UscitaConsentita = true;
    ASSERT_TRUE(g.Unload());
    Attendi(20);
    // Set before the load. The payments choice was stored as true and has just been restored in g,
    // so finding it unticked in h shows that the right prevails over the stored value.
    core::AccessoCompleto = false;
    F_Spiaggia& h = ApriFinestra();
    EXPECT_FALSE(h.mVisualizzaPagamenti->Checked());
    EXPECT_FALSE(h.mVisualizzaPagamenti->Visible());
    EXPECT_FALSE(h.FrameHelpPagamenti->Visible());
    EXPECT_FALSE(h.mStampaIncassi->Visible());
    EXPECT_FALSE(h.mStoricoPrenotazioni->Visible());
}

TEST_F(Spiaggia, CustomerSearchListsTheNamesOfThePeriod)
{
    const int a = Prenotazione(1);
    RigaPosto(a, S("1"), S("1"), D(1, 7), D(31, 7));
    Nominativo(a, S("Verdi"));
    Nominativo(a, S("Bianchi"), S("NOMINATIVO AGGIUNTIVO"));
    Nominativo(a, S(""), S("NOMINATIVO AGGIUNTIVO"));
    const int b = Prenotazione(2);
    RigaPosto(b, S("1"), S("2"), D(1, 7), D(31, 7));
    Nominativo(b, S("Verdi"));
    const int c = Prenotazione(3);
    RigaPosto(c, S("1"), S("3"), D(1, 8), D(31, 8));
    Nominativo(c, S("Agosto"));

    F_Spiaggia& f = ApriFinestra();
    // Five names are entered and two are listed: Verdi, holder of two bookings, appears once, the
    // empty name is left out, and Agosto belongs to a booking outside 10 July. The order is
    // alphabetical, not that of entry.
    ASSERT_EQ(f.CercaCliente->ListCount(), 2);
    EXPECT_EQ(f.CercaCliente->List(0), S("Bianchi"));
    EXPECT_EQ(f.CercaCliente->List(1), S("Verdi"));

    f.mVisualizzaCercaCliente->fireClick();
    f.CercaCliente->SetText(S("Verdi"));
    f.Command3->fireClick();
    for (const char* n : {"1", "2"}) {
        const auto* e = f.Mappa->Elemento(Matrice::NomeCliente, Indice(f, S("1"), S(n)));
        // An assertion that stops the test, because the next line reads the caption through the
        // pointer.
        ASSERT_TRUE(e && e->Visible()) << n;
        // Bookings and places are given the same numbers here, so this check cannot tell which of
        // the two the caption prints.
        EXPECT_EQ(e->Caption(), S(" (N° %1) Verdi").arg(S(n)));
    }
    EXPECT_EQ(f.CercaCliente->Text(), S("Verdi"));  // the text survives the refresh

    int tasto = ui::vbKeyBack;
    const int prima = f.NumeroRefresh();
    // The handler is called directly, so no letter is deleted by the edit box itself: the handler
    // empties the whole text at one Backspace and redraws at once.
    f.CercaCliente->KeyUp(tasto, 0);
    EXPECT_TRUE(f.CercaCliente->Text().isEmpty());
    EXPECT_EQ(f.NumeroRefresh(), prima + 1);
    EXPECT_FALSE(f.Mappa->Elemento(Matrice::NomeCliente, Indice(f, S("1"), S("1")))->Visible());
}

// A refresh of the same period leaves the list as a new filling would, the
// name chosen from it kept as a text; a name the archive gained since, or
// another period, gives the list anew.
TEST_F(Spiaggia, TheNamesListFollowsEachRefresh)
{
    const int a = Prenotazione(1);
    RigaPosto(a, S("1"), S("1"), D(1, 7), D(31, 7));
    Nominativo(a, S("Verdi"));
    Nominativo(a, S("Bianchi"), S("NOMINATIVO AGGIUNTIVO"));
    const int c = Prenotazione(3);
    RigaPosto(c, S("1"), S("3"), D(1, 8), D(31, 8));
    Nominativo(c, S("Agosto"));

    F_Spiaggia& f = ApriFinestra();
    auto lista = [&] {
        QStringList l;
        for (int i = 0; i < f.CercaCliente->ListCount(); ++i)
            l << f.CercaCliente->List(i);
        return l;
    };
    ASSERT_EQ(lista(), (QStringList{S("Bianchi"), S("Verdi")}));
    f.CercaCliente->SetListIndex(1);
    ASSERT_EQ(f.CercaCliente->Text(), S("Verdi"));
    f.Command3->fireClick();
    EXPECT_EQ(lista(), (QStringList{S("Bianchi"), S("Verdi")}));
    EXPECT_EQ(f.CercaCliente->Text(), S("Verdi"));
    // The text survives but the selection does not, so code that needs the chosen name must read
    // Text, not the index.
    EXPECT_EQ(f.CercaCliente->ListIndex(), -1);

    Nominativo(a, S("Àlba"), S("NOMINATIVO AGGIUNTIVO"));
    f.Command3->fireClick();
    // Àlba comes first, so the accented capital sorts as an A. By plain character code it would
    // follow Verdi.
    EXPECT_EQ(lista(), (QStringList{S("Àlba"), S("Bianchi"), S("Verdi")}));
    EXPECT_EQ(f.CercaCliente->Text(), S("Verdi"));

    // The dates are set without their handlers, and Command3 reads both when it refreshes. 10
    // August lies in the third booking alone, so the July names go, while the typed text stays
    // though the list no longer holds it.
    f.Dal->SetValue(D(10, 8));
    f.Al->SetValue(D(10, 8));
    f.Command3->fireClick();
    EXPECT_EQ(lista(), QStringList{S("Agosto")});
    EXPECT_EQ(f.CercaCliente->Text(), S("Verdi"));
}

// The name searched on the map in other letter case, accented capitals
// included, marks the places of that name.
TEST_F(Spiaggia, CustomerSearchFoldsAccentedCapitals)
{
    const int a = Prenotazione(1);
    RigaPosto(a, S("1"), S("1"), D(1, 7), D(31, 7));
    Nominativo(a, S("NICOLÒ ROSSI"));
    const int b = Prenotazione(2);
    RigaPosto(b, S("1"), S("2"), D(1, 7), D(31, 7));
    // A near miss: apart from letter case it differs from the first name by its last vowel alone,
    // and it must stay unmarked in every case below.
    Nominativo(b, S("Nicola Rossi"));
    const int c = Prenotazione(3);
    RigaPosto(c, S("1"), S("3"), D(1, 7), D(31, 7));
    Nominativo(c, S("Ünal Demir"));

    F_Spiaggia& f = ApriFinestra();
    f.mVisualizzaCercaCliente->fireClick();
    const struct {
        const char* testo;
        const char* posto;
        const char* nome;
    } casi[] = {{"nicolò rossi", "1", "NICOLÒ ROSSI"}, {"NICOLÒ ROSSI", "1", "NICOLÒ ROSSI"},
                {"ÜNAL DEMIR", "3", "Ünal Demir"}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.testo);
        f.CercaCliente->SetText(S(caso.testo));
        f.Command3->fireClick();
        for (const char* n : {"1", "2", "3"}) {
            const auto* e = f.Mappa->Elemento(Matrice::NomeCliente, Indice(f, S("1"), S(n)));
            // A place that is not marked may have no name element at all or a hidden one; both
            // count as unmarked, and the caption is read only when the element is there.
            const bool segnato = e && e->Visible();
            EXPECT_EQ(segnato, std::strcmp(n, caso.posto) == 0) << n;
            if (segnato)
                EXPECT_EQ(e->Caption(), S(" (N° %1) %2").arg(S(n), S(caso.nome)));
        }
    }
}

TEST_F(Spiaggia, RightsDisableExactlyTheirMenus)
{
    // Every entry has its window here, so that only the rights disable.
    for (const char* v : {"mConfigurazioni", "mConfiguraSpiaggia", "mDefinisciArticoli", "mDefinisciAttrezzature",
                          "mDefinisciPacchetti", "mDefinisciSettori", "mArticoliAttrezzatureProposte", "mListino",
                          "mSchedaAnagrafica", "mCercaAnagrafica", "mStoricoPrenotazioni", "mStatistichePrenotazioni",
                          "mPlanning", "mStampaSituazione", "mStampaSituazioneGiornalieraAttrezzatura",
                          "mStampaSituazioneDettagliataGiornaliera", "mRicevuteFatture", "mTrovaDocumento",
                          "mStatisticheDocumenti", "mStampaIncassi", "mInfo", "Ingressi"})
        beach::main::ImpostaApertura(S(v), [] {});
    // Registered apart from the others because their opening takes two dates.
    for (const char* v : {"MStampaSemplificataAttrezzatureLibere", "mStampaSemplificataGiornalieri"})
        beach::main::ImpostaStampaSemplificata(S(v), [](const QDate&, const QDate&) {});

    // Returns the names in the order of this list, and the comparisons below depend on that order.
    // A new menu entry must be added here to be covered; Ingressi is checked on its own.
    auto disabilitate = [](const F_Spiaggia& f) {
        QStringList out;
        for (const char* nome :
             {"mFile", "mDisconnetti", "mLogUtenti", "mAggiornamentoOnLine", "mImpostazioni", "mConfigurazioni",
              "mConfigurazioneSpiaggia", "mConfiguraSpiaggia", "mDefinisciArticoli", "mDefinisciAttrezzature",
              "mDefinisciPacchetti", "mDefinisciSettori", "mConfigurazioniAvanzate", "mArticoliAttrezzatureProposte",
              "mListino", "mAnagrafiche", "mSchedaAnagrafica", "mCercaAnagrafica", "mPrenotazioni",
              "mStoricoPrenotazioni", "mStatistichePrenotazioni", "mPlanning", "mStampaSituazione",
              "mStampaSituazioneGiornalieraAttrezzatura", "mStampaSituazioneDettagliataGiornaliera",
              "MStampaSemplificataAttrezzatureLibere", "mStampaSemplificataGiornalieri", "ChiudiPrenotazioniScadute",
              "mDocumenti", "mRicevuteFatture", "mTrovaDocumento", "mStatisticheDocumenti", "mStampaIncassi",
              "mOpzioni", "mVisualizzaDisponibilitaArticoli", "mVisualizzaPagamenti", "mVisualizzaNumeri",
              "mInfo", "mRefresh"})
            if (!f.Menu(S(nome))->Enabled())
                out << S(nome);
        return out;
    };

    core::UtenteCorrente = S("Amministratore");
    core::UtenteAmministratore = true;  // the login's flag, not the name, makes the administrator
    F_Spiaggia& a = ApriFinestra();
    EXPECT_EQ(disabilitate(a), QStringList{S("mLogUtenti")});  // hidden at every activation
    beach::main::UscitaConsentita = true;
    ASSERT_TRUE(a.Unload());
    Attendi(20);

    core::UtenteCorrente = S("AMMINISTRATORE");  // a name alone gives no rights
    // The single rights must already be down from the fixture for the list below to hold, as only
    // the administrator flag is lowered here.
    core::UtenteAmministratore = false;           // every right off
    F_Spiaggia& f = ApriFinestra();
    // The comparison is exact both ways: it fails if an entry such as mRicevuteFatture becomes
    // disabled as well, not just if one of these is enabled.
    EXPECT_EQ(disabilitate(f),
              (QStringList{"mLogUtenti", "mAggiornamentoOnLine", "mConfigurazioni", "mConfigurazioneSpiaggia",
                           "mConfigurazioniAvanzate", "mListino", "mAnagrafiche", "mPrenotazioni",
                           "mStoricoPrenotazioni", "mStatistichePrenotazioni", "mPlanning", "mStampaSituazione",
                           "mStampaSituazioneDettagliataGiornaliera", "mDocumenti"}));
    // The daily entries button disables itself at the first click, with no message.
    EXPECT_TRUE(f.Ingressi->Enabled());
    f.Ingressi->fireClick();
    EXPECT_FALSE(f.Ingressi->Enabled());
    // Without the bookings right a place click does nothing.
    f.Mappa->CliccaElemento(Matrice::Articolo, Indice(f, S("1"), S("1")));
    EXPECT_TRUE(f.CodiceArticolo->Text().isEmpty());
    beach::main::UscitaConsentita = true;
    ASSERT_TRUE(f.Unload());
    Attendi(20);

    // The administrator flag is still down, so what changes from the previous window is due to
    // these two rights. mStampaSituazione depends on neither and stays disabled.
    core::PermessoPrenotazioni = true;
    core::PermessoStoricoPrenotazioni = true;
    F_Spiaggia& g = ApriFinestra();
    const QStringList d = disabilitate(g);
    EXPECT_FALSE(d.contains(S("mPrenotazioni")));
    EXPECT_FALSE(d.contains(S("mStoricoPrenotazioni")));
    EXPECT_TRUE(d.contains(S("mStampaSituazione")));
    EXPECT_FALSE(d.contains(S("mStampaSituazioneGiornalieraAttrezzatura")));
    EXPECT_FALSE(d.contains(S("ChiudiPrenotazioniScadute")));
}

TEST_F(Spiaggia, EntriesWithoutTheirWindowAreDisabled)
{
    F_Spiaggia& f = ApriFinestra();
    // mPlanning is given an opening in the test of the rights, so such registrations must not last
    // from one test to the next.
    for (ui::MenuItem* m : {f.mConfigurazioni, f.mPlanning, f.MStampaSemplificataAttrezzatureLibere})
        EXPECT_FALSE(m->Enabled()) << m->Name().toStdString();
    // The statistics have their windows.
    EXPECT_TRUE(f.Menu(S("mStatisticheDocumenti"))->Enabled());
    // The documents window and the document search have their windows.
    EXPECT_TRUE(f.mRicevuteFatture->Enabled());
    EXPECT_TRUE(f.Menu(S("mTrovaDocumento"))->Enabled());
    EXPECT_TRUE(f.ChiudiPrenotazioniScadute->Enabled());
    EXPECT_TRUE(f.mSchedaAnagrafica->Enabled());
    EXPECT_TRUE(f.mListino->Enabled());
    ASSERT_TRUE(f.mDefinisciSettori->Enabled());
    f.mDefinisciSettori->fireClick();
    EXPECT_TRUE(ui::Forms::IsLoaded<beach::config::F_SettoriSpiaggia>());
    EXPECT_TRUE(f.mDisconnetti->Enabled());
    EXPECT_TRUE(f.Ingressi->Enabled());  // the daily entries have their window

    // An entry given its window opens it.
    beach::main::UscitaConsentita = true;
    ASSERT_TRUE(f.Unload());
    Attendi(20);
    int aperture = 0;
    // Registered while no main window is loaded, so that the new one finds it on loading. The
    // counter must stay at zero through the load and reach 1 with the single click.
    beach::main::ImpostaApertura(S("mPlanning"), [&] { ++aperture; });
    F_Spiaggia& g = ApriFinestra();
    ASSERT_TRUE(g.mPlanning->Enabled());
    g.mPlanning->fireClick();
    EXPECT_EQ(aperture, 1);
}

TEST_F(Spiaggia, ClosesOnlyThroughItsOwnWays)
{
    F_Spiaggia& f = ApriFinestra();
    EXPECT_TRUE(core::FileInUso(core::PercorsoDatabase));  // the held read-only handle
    f.close();  // the window frame
    Attendi(20);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(core::FileInUso(core::PercorsoDatabase));

    // Must exist before the click, since it catches the end of the program that Fine asks for and
    // lets the test go on.
    ui::EndProgramCatcher fine;
    f.Fine->fireClick();
    EXPECT_EQ(fine.Calls(), 1);
    EXPECT_TRUE(beach::main::UscitaConsentita);

    // Fine has left the flag up. It is lowered so that the disconnection has to get past the
    // closing check by itself.
    beach::main::UscitaConsentita = false;
    f.mDisconnetti->fireClick();
    Attendi(20);
    // Asked by type, because f no longer refers to a live window. The archive handle, kept through
    // the refused close, must be released with it.
    EXPECT_FALSE(ui::Forms::IsLoaded<F_Spiaggia>());
    EXPECT_FALSE(core::FileInUso(core::PercorsoDatabase));
}
