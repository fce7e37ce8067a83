// The three situation-print windows driven through their controls: options
// kept and restored (by the mouse only, where the window says so), the date
// buttons, the refusal, the prints with their parameters, printer and lines,
// the compact prints run from the main window, a print whose lines cannot
// be written, and another computer saving while a print composes.
#include "Situazione.h"

#include "beach/main/FinestreMenu.h"
#include "core/Globali.h"
#include "core/Variabili.h"
#include "platform/report/Report.h"
#include "platform/ui/Clock.h"
#include "reports/situation/F_StampaSituazione.h"
#include "reports/situation/F_StampeGiornaliere.h"
#include "reports/situation/StampaSituazione.h"
#include "support/ui_input.h"

#include <QFile>
#include <QPrintPreviewDialog>

using namespace reports::situation;
using prova::G;
using prova::S;

namespace {

// Each test opens a window through Apri, works its controls as a user would, and reads the outcome
// from the stored options, the window's StampaGen() and Stampa2. SetUp puts process-wide settings
// in place (clock, season, template folder, report hooks) on top of the archive fixture, and
// TearDown takes down the clock, the folder and the hooks before the archive goes.
class Finestre : public prova::ArchivioSituazione {
protected:
    void SetUp() override
    {
        prova::ArchivioSituazione::SetUp();
        // Today falls outside the season, 01/06 to 15/09, and away from the July days the tests
        // print. A window that opens on today's date therefore cannot be mistaken for one that
        // kept a July day or took the season's dates.
        orologio = std::make_unique<ui::FixedClock>(QDate(2026, 12, 14), QTime(10, 0));
        core::StagionaleDal = S("01/06");
        core::StagionaleAl = S("15/09");
        // The folder comes from the environment. With ONDARIS_SOURCE_DIR unset the name is empty
        // and "templates" is looked for relative to the working directory.
        report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
        // Closing the preview from the hook lets the print return without anybody at the screen.
        // The count tells a print that reached the preview from one that was refused or went to
        // the PDF printer.
        report::hooks().previewShown = [this](QPrintPreviewDialog& d) {
            ++anteprime;
            d.close();
        };
        report::hooks().choosePdfFile = [this](const QString&) { return dir.filePath(S("stampa.pdf")); };
        // This row stands for lines another print left in the work table. Tests compare the whole
        // of Stampa2 with altraStampa after a print, so both a lost row and a leftover line fail.
        // The doubled apostrophe is SQL's way of writing one.
        Sql(S("INSERT INTO Stampa2 (Des1, Grassetto) VALUES ('riga di un''altra stampa', 0)"));
    }
    void TearDown() override
    {
        beach::main::RipristinaAperture();
        report::setTemplateFolder(QString());
        // The hooks installed in SetUp hold a pointer to this fixture object, and each test has
        // its own, so they must be gone before it is destroyed.
        report::resetHooks();
        orologio.reset();
        prova::ArchivioSituazione::TearDown();
    }
    // The reference belongs to the window that ui::Forms holds at that moment. After Fine or an
    // unload the tests call this again and bind the result to a new name (g, h) and leave the old
    // reference alone.
    template <class F>
    F& Apri()
    {
        F& f = ui::Forms::get<F>();
        f.Show();
        Eventi();
        return f;
    }
    // The situation window stores an option when the mouse is released, so setting the value is
    // only half of a click. Tests that want a change without storing call SetValue alone.
    static void Spunta(ui::CheckBox* c, int v)
    {
        c->SetValue(v);
        c->MouseUp(ui::vbLeftButton, 0, 0, 0);
    }
    // The prefix has to match the stored key letter by letter, "Sistuazione" included. A key that
    // was not stored reads as 0, which is what the test of the mouse-less change relies on.
    static double Chiave(const char* box) { return core::LeggiVariabileNumerica(S("F_StampaSistuazione_") + S(box)); }
    // A small beach: two umbrellas, one booked on 14/07 only.
    void Spiaggia()
    {
        Tipo(S("OMB"), S("Ombrellone"));
        Posti(S("OMB"), {S("1"), S("2")});
        const int b = Prenotazione();
        Posto(b, S("OMB"), S("2"), G(14), G(14));
        // Place 2 is taken for one single day, which also makes it a daily booking for the prints
        // that list those. The quantity 2 is what later appears as "2 Lettino" and "> 2  Lettino".
        Attrezzatura(b, S("OMB"), S("2"), G(14), G(14), 2, S("Lettino"));
    }
    // Gives the lines of the latest run only, so it has to be called again after each print.
    static QStringList Testo(const report::ReportControl& rep) { return rep.lastResult().document.text(); }

    std::unique_ptr<ui::FixedClock> orologio;
    int anteprime = 0;
    const QStringList altraStampa = {S(" riga di un'altra stampa")};
};

TEST_F(Finestre, SituationWindowOptionsDatesAndRefusal)
{
    F_StampaSituazione& f = Apri<F_StampaSituazione>();
    // On a fresh archive no option is stored, so every section and detail box must open clear.
    for (ui::CheckBox* c : {f.InApertura, f.InCorso, f.InChiusura, f.Liberi, f.DisponibilitaArticoli, f.ConAttrezzature,
                            f.ConAnagrafiche, f.VisualizzaRecapitiTelefonici})
        EXPECT_EQ(c->Value(), ui::vbUnchecked) << c->Name().toStdString();
    EXPECT_FALSE(f.VisualizzaRecapitiTelefonici->Enabled());
    EXPECT_TRUE(f.Tutte->Value());
    EXPECT_EQ(f.Dal->Value(), QDate(2026, 12, 14));
    EXPECT_EQ(f.Al->Value(), QDate(2026, 12, 14));
    EXPECT_EQ(f.ProgressBar->Value(), 0);
    EXPECT_FALSE(f.StampaCompatta->Visible());
    EXPECT_FALSE(f.StampaCompattaGiornalieri->Visible());
    EXPECT_TRUE(f.StampaPdf->Visible());  // the program's own PDF printer is always there

    // Customers with the mouse: stored, and the phone box follows.
    Spunta(f.ConAnagrafiche, ui::vbChecked);
    EXPECT_EQ(Chiave("ConAnagrafiche"), 1);
    EXPECT_TRUE(f.VisualizzaRecapitiTelefonici->Enabled());
    Spunta(f.VisualizzaRecapitiTelefonici, ui::vbChecked);
    EXPECT_EQ(Chiave("VisualizzaRecapitiTelefonici"), 1);
    // Clearing the customers box must also clear the phone box that depends on it, in the control
    // and in the store. Otherwise a disabled tick would come back at the next opening.
    Spunta(f.ConAnagrafiche, ui::vbUnchecked);
    EXPECT_EQ(Chiave("ConAnagrafiche"), 0);
    EXPECT_EQ(Chiave("VisualizzaRecapitiTelefonici"), 0);
    EXPECT_EQ(f.VisualizzaRecapitiTelefonici->Value(), ui::vbUnchecked);
    EXPECT_FALSE(f.VisualizzaRecapitiTelefonici->Enabled());

    // A box changed without the mouse is not stored.
    Spunta(f.InCorso, ui::vbChecked);
    f.InChiusura->SetValue(ui::vbChecked);
    EXPECT_EQ(Chiave("InCorso"), 1);
    EXPECT_EQ(Chiave("InChiusura"), 0);

    // The season is kept as day and month only; the year comes from the fixed clock, so "01/06"
    // and "15/09" become 01/06/2026 and 15/09/2026.
    f.Command2->fireClick();
    EXPECT_EQ(f.Dal->Value(), QDate(2026, 6, 1));
    EXPECT_EQ(f.Al->Value(), QDate(2026, 9, 15));
    f.Command3->fireClick();
    EXPECT_EQ(f.Dal->Value(), QDate(2026, 12, 14));

    f.Fine->fireClick();
    EXPECT_FALSE(ui::Forms::IsLoaded<F_StampaSituazione>());
    F_StampaSituazione& g = Apri<F_StampaSituazione>();
    EXPECT_EQ(g.InCorso->Value(), ui::vbChecked);
    EXPECT_EQ(g.InChiusura->Value(), ui::vbUnchecked);

    // No section ticked: refused for all three prints; Stampa2 untouched, nothing printed.
    Spunta(g.InCorso, ui::vbUnchecked);
    // This box is ticked to show that it does not count as a section: with it alone the prints
    // must still be refused.
    g.DisponibilitaArticoli->SetValue(ui::vbChecked);
    // One answer is queued for each of the three attempts below, together with the message it
    // belongs to.
    for (int i = 0; i < 3; ++i)
        dialoghi->Answer(ui::vbOK, S("Attenzione, effettuare una selezione"));
    g.Command1->fireClick();
    // The two compact buttons are not visible in this window, so their handlers are called
    // directly.
    g.StampaCompatta_Click();
    g.StampaCompattaGiornalieri_Click();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
    // An empty report name shows that the refusal came before any print request was filled in. The
    // window was just reopened, so no earlier request can hide here.
    EXPECT_TRUE(g.StampaGen().request().reportFileName.isEmpty());
    EXPECT_EQ(Stampa2(), altraStampa);
}

TEST_F(Finestre, ABoxTicksOnAClickRightOfItsCaption)
{
    F_StampaSituazione& f = Apri<F_StampaSituazione>();
    ui::CheckBox* c = f.InCorso;
    ASSERT_EQ(c->Width(), 2220);
    // The point is in Qt's pixels, from width(), not in the units of the 2220 above. It lies five
    // pixels inside the right edge, and the next check leaves 40 pixels beyond the caption's text
    // for the tick square and its gap.
    const QPoint oltre(c->width() - 5, c->height() / 2);
    ASSERT_GT(oltre.x(), c->fontMetrics().horizontalAdvance(c->Caption()) + 40);  // well past "In Corso"
    // A real click is needed here, because Spunta hands the control its value and release directly
    // and would pass wherever the control accepts the mouse.
    test::userClick(c, oltre);
    EXPECT_EQ(c->Value(), ui::vbChecked);
    EXPECT_EQ(Chiave("InCorso"), 1);  // the release stored it, as on the caption
    test::userClick(c, oltre);
    EXPECT_EQ(c->Value(), ui::vbUnchecked);
    EXPECT_EQ(Chiave("InCorso"), 0);
}

TEST_F(Finestre, SituationPrintToPreviewAndToPdf)
{
    Spiaggia();
    F_StampaSituazione& f = Apri<F_StampaSituazione>();
    Spunta(f.InApertura, ui::vbChecked);
    Spunta(f.Liberi, ui::vbChecked);
    Spunta(f.ConAttrezzature, ui::vbChecked);
    f.Dal->SetValue(G(14));
    f.Al->SetValue(G(15));
    f.Command1->fireClick();
    const report::ReportControl& rep = f.StampaGen();
    ASSERT_TRUE(rep.lastResult().ok) << rep.lastErrorText().toStdString();
    EXPECT_EQ(anteprime, 1);
    EXPECT_EQ(rep.request().reportFileName, S("StampaSituazioneSpiaggia.rpt"));
    // The parameters are compared as whole strings, so the name's letter case ("Dal" but "al"),
    // the date format and the order all count.
    EXPECT_EQ(rep.request().parameterFields, QStringList({S("Dal;14/07/2026;TRUE"), S("al;15/07/2026;TRUE")}));
    EXPECT_EQ(rep.request().dataFiles.value(0), core::PercorsoDatabase);
    EXPECT_TRUE(rep.request().selectionFormula.isEmpty());
    EXPECT_EQ(rep.request().destination, report::Destination::Preview);
    // From 14/07 to 15/07 there are two days, and the bar must end full, at 2 of 2.
    EXPECT_EQ(f.ProgressBar->Max(), 2);
    EXPECT_EQ(f.ProgressBar->Value(), 2);
    const QStringList testo = Testo(rep);
    // A line is accepted as written here or without its outer blanks. The loop checks that each
    // line is present, not its order or how often it occurs.
    for (const QString& riga :
         {S("SITUAZIONE SPIAGGIA DAL 14/07/2026 AL 15/07/2026"), S("PRENOTAZIONI IN APERTURA:"),
          S("Dal: 14/07/2026 Al: 14/07/2026 2 Lettino"), S("ARTICOLI LIBERI:"),
          S("------------------------------------SITUAZIONE DEL: 15/07/2026------------------------------------")})
        EXPECT_TRUE(testo.contains(riga) || testo.contains(riga.trimmed())) << riga.toStdString();
    EXPECT_FALSE(testo.join(QLatin1Char('\n')).contains(S("altra stampa")));
    EXPECT_EQ(Stampa2(), altraStampa);  // the lines were for this print only

    // The PDF box: straight to the PDF printer, no preview.
    f.Picture1->fireClick();
    EXPECT_EQ(f.AbilitaStampaPdf->Value(), ui::vbChecked);
    f.Command1->fireClick();
    ASSERT_TRUE(rep.lastResult().ok) << rep.lastErrorText().toStdString();
    // rep refers to the window's own report control, so after the second click it describes the
    // PDF print and no longer the preview.
    EXPECT_EQ(rep.request().destination, report::Destination::Printer);
    EXPECT_EQ(rep.request().printerName, core::StampantePdf.DeviceName);
    EXPECT_EQ(anteprime, 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(S("stampa.pdf"))));
}

TEST_F(Finestre, CompactPrintsRunFromTheMainWindow)
{
    Spiaggia();
    RegistraApertureSituazione();
    for (const char* voce : {"mStampaSituazione", "mStampaSituazioneGiornalieraAttrezzatura",
                             "mStampaSituazioneDettagliataGiornaliera"})
        EXPECT_TRUE(beach::main::HaApertura(S(voce))) << voce;
    // The prints are looked up by menu name and come back as something callable. They are checked
    // before use, since an empty result could not be called.
    const auto libere = beach::main::StampaSemplificata(S("MStampaSemplificataAttrezzatureLibere"));
    const auto giornalieri = beach::main::StampaSemplificata(S("mStampaSemplificataGiornalieri"));
    ASSERT_TRUE(libere && giornalieri);

    // Nothing stored: refused, and the window stays loaded and hidden.
    dialoghi->Answer(ui::vbOK, S("Attenzione, effettuare una selezione"));
    libere(G(14), G(14));
    // find gives the loaded window without showing it. Apri would show it and spoil the check that
    // it stays hidden.
    F_StampaSituazione* f = ui::Forms::find<F_StampaSituazione>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(anteprime, 0);

    // "Liberi" stored is enough; the map's period goes into the window.
    ASSERT_TRUE(ui::Forms::Unload<F_StampaSituazione>());
    // The window takes its ticks from the store while loading. That is why it is unloaded first
    // and the key written before the next print loads it again.
    core::ScriviVariabileNumerica(S("F_StampaSistuazione_Liberi"), 1);
    libere(G(14), G(15));
    f = ui::Forms::find<F_StampaSituazione>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(f->Dal->Value(), G(14));
    EXPECT_EQ(f->Al->Value(), G(15));
    ASSERT_TRUE(f->StampaGen().lastResult().ok);
    QStringList testo = Testo(f->StampaGen());
    // Under the company's line and the title, 14/07: the second umbrella is
    // booked; 15/07: both free.
    ASSERT_GE(testo.size(), 2);
    EXPECT_EQ(testo[1], S("SITUAZIONE SPIAGGIA DAL 14/07/2026 AL 15/07/2026"));
    // Each number ends a ten-character column. On 14/07 place 2 is booked, so only 1 is listed; on
    // 15/07 both 1 and 2 are. The empty string is the blank line between the days.
    EXPECT_EQ(testo.mid(2, 7),
              QStringList({IntestazioneGiorno(G(14)), S("Ombrellone"), S("         1"), QString(), IntestazioneGiorno(G(15)),
                           S("Ombrellone"), S("         1         2")}));

    giornalieri(G(14), G(14));
    testo = Testo(f->StampaGen());
    EXPECT_TRUE(testo.contains(S("------------------------------SITUAZIONE GIORNALIERI DEL: "
                                 "14/07/2026------------------------------")));
    // Place 2 is booked from 14/07 to 14/07, so it belongs in the list of daily bookings.
    EXPECT_TRUE(testo.contains(S("         2")));
    // Two previews for three calls: the refused one at the start opened none.
    EXPECT_EQ(anteprime, 2);
    EXPECT_EQ(f->StampaGen().request().parameterFields, QStringList({S("Dal;14/07/2026;TRUE"), S("al;14/07/2026;TRUE")}));
}

TEST_F(Finestre, PreparationWindowOptionsAndPrint)
{
    Spiaggia();
    F_StampaDettagliataGiornaliera& f = Apri<F_StampaDettagliataGiornaliera>();
    EXPECT_EQ(f.InApertura->Value(), ui::vbChecked);
    EXPECT_EQ(f.InChiusura->Value(), ui::vbChecked);
    EXPECT_TRUE(f.Tutte->Value());
    EXPECT_EQ(f.DataGiorno->Value(), QDate(2026, 12, 14));
    EXPECT_EQ(f.AbilitaStampaPdf->Value(), ui::vbUnchecked);

    f.DataGiorno->SetValue(G(14));
    f.Stampa->fireClick();
    const report::ReportControl& rep = f.StampaGen();
    ASSERT_TRUE(rep.lastResult().ok) << rep.lastErrorText().toStdString();
    EXPECT_EQ(rep.request().reportFileName, S("StampaDettagliataSituazioneSpiaggia.rpt"));
    EXPECT_EQ(rep.request().parameterFields, QStringList({S("DataGiorno;14/07/2026;TRUE")}));
    const QStringList testo = Testo(rep);
    for (const char* riga : {"ARTICOLI IN APERTURA:", "Ombrellone n° 2", "> 2  Lettino", "ARTICOLI IN CHIUSURA:"})
        EXPECT_TRUE(testo.contains(S(riga))) << riga;
    EXPECT_EQ(Stampa2(), altraStampa);

    // Kept at unloading; both boxes stored clear open ticked again.
    f.InApertura->SetValue(ui::vbUnchecked);
    // Setting the value is enough in this window, because it stores its options when it unloads
    // and not on the mouse release.
    f.SoloChiuse->SetValue(true);
    f.oggi->fireClick();
    EXPECT_EQ(f.DataGiorno->Value(), QDate(2026, 12, 14));
    f.Fine->fireClick();
    F_StampaDettagliataGiornaliera& g = Apri<F_StampaDettagliataGiornaliera>();
    EXPECT_EQ(g.InApertura->Value(), ui::vbUnchecked);
    EXPECT_EQ(g.InChiusura->Value(), ui::vbChecked);
    EXPECT_TRUE(g.SoloChiuse->Value());
    EXPECT_FALSE(g.Tutte->Value());
    // The opening box already came back clear, so clearing this one leaves both stored clear.
    // Unload must succeed, or the next Apri would return the same window and prove nothing about
    // loading.
    g.InChiusura->SetValue(ui::vbUnchecked);
    ASSERT_TRUE(g.Unload());
    F_StampaDettagliataGiornaliera& h = Apri<F_StampaDettagliataGiornaliera>();
    EXPECT_EQ(h.InApertura->Value(), ui::vbChecked);
    EXPECT_EQ(h.InChiusura->Value(), ui::vbChecked);

    // Both cleared: the report still runs, on no lines.
    h.InApertura->SetValue(ui::vbUnchecked);
    h.InChiusura->SetValue(ui::vbUnchecked);
    h.DataGiorno->SetValue(G(14));
    h.Stampa->fireClick();
    ASSERT_TRUE(h.StampaGen().lastResult().ok) << h.StampaGen().lastErrorText().toStdString();
    // The same day printed this very line earlier, with both boxes ticked, so its absence comes
    // from the cleared boxes.
    EXPECT_FALSE(Testo(h.StampaGen()).contains(S("Ombrellone n° 2")));
}

TEST_F(Finestre, EquipmentWindowKeepsItsLongOptionKeys)
{
    Spiaggia();
    F_StampaSituazioneGiornalieraAttrezzatura& f = Apri<F_StampaSituazioneGiornalieraAttrezzatura>();
    EXPECT_TRUE(f.Tutte->Value());
    EXPECT_EQ(f.IncludiPacchetti->Value(), ui::vbUnchecked);
    EXPECT_EQ(f.IncludiArticoli->Value(), ui::vbUnchecked);
    f.SoloChiuse->SetValue(true);
    f.IncludiArticoli->SetValue(ui::vbChecked);
    f.DataGiorno->SetValue(G(14));
    f.Picture1->fireClick();
    f.Fine->fireClick();
    EXPECT_TRUE(annullamenti.isEmpty()) << annullamenti.join(S("|")).toStdString();
    // Window name and option make a key of 52 characters, which has to be stored and found whole.
    EXPECT_TRUE(core::LeggiVariabileBoolean(S("F_StampaSituazioneGiornalieraAttrezzatura_SoloChiuse")));

    F_StampaSituazioneGiornalieraAttrezzatura& g = Apri<F_StampaSituazioneGiornalieraAttrezzatura>();
    EXPECT_TRUE(g.SoloChiuse->Value());
    EXPECT_FALSE(g.Tutte->Value() || g.SoloAperte->Value());
    EXPECT_EQ(g.IncludiArticoli->Value(), ui::vbChecked);
    EXPECT_EQ(g.IncludiPacchetti->Value(), ui::vbUnchecked);
    // The day and the PDF tick are not among the kept options: the window was closed on 14/07 with
    // the PDF picture clicked, yet opens on the clock's day with the box clear.
    EXPECT_EQ(g.DataGiorno->Value(), QDate(2026, 12, 14));
    EXPECT_EQ(g.AbilitaStampaPdf->Value(), ui::vbUnchecked);

    g.SoloAperte->SetValue(true);
    g.DataGiorno->SetValue(G(14));
    g.Stampa->fireClick();
    const report::ReportControl& rep = g.StampaGen();
    ASSERT_TRUE(rep.lastResult().ok) << rep.lastErrorText().toStdString();
    EXPECT_EQ(rep.request().reportFileName, S("StampaSituazioneGiornalieraAttrezzature.rpt"));
    EXPECT_EQ(rep.request().parameterFields, QStringList({S("DataGiorno;14/07/2026;TRUE")}));
    const QStringList testo = Testo(rep);
    EXPECT_TRUE(testo.contains(S("Ombrellone n° 2")));
    // The blank after the closing bracket is part of the line, since the list is searched for an
    // exact match.
    EXPECT_TRUE(testo.contains(S("> 2  Lettino (giornaliero) "))) << testo.join(S("|")).toStdString();
}

TEST_F(Finestre, APrintWhoseLinesCannotBeWrittenIsStoppedWithAMessage)
{
    Spiaggia();
    // RAISE(ABORT) makes SQLite refuse the insert. The trigger picks lines that begin with
    // "Ombrellone", as this window's "Ombrellone n° 2" does; lines that begin otherwise are
    // accepted, so the failure may come after some have been written.
    Sql(S("CREATE TRIGGER rifiuta BEFORE INSERT ON Stampa2 WHEN NEW.Des1 LIKE 'Ombrellone%' "
          "BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"));
    F_StampaSituazioneGiornalieraAttrezzatura& f = Apri<F_StampaSituazioneGiornalieraAttrezzatura>();
    f.DataGiorno->SetValue(G(14));
    dialoghi->Answer(ui::vbOK);
    f.Stampa->fireClick();
    EXPECT_FALSE(f.StampaGen().lastResult().ok);
    EXPECT_EQ(f.StampaGen().lastError(), report::err::Fill);
    EXPECT_TRUE(dialoghi->Last().text.startsWith(S("Impossibile preparare la stampa"))) << dialoghi->Last().text.toStdString();
    EXPECT_EQ(anteprime, 0);
    // A failed print must leave none of its lines behind and must not lose the row that was there
    // before.
    EXPECT_EQ(Stampa2(), altraStampa);
}

// The lines are composed before the print takes the write lock: another
// computer saving meanwhile is neither kept waiting nor refused, and the
// print then writes, reads and leaves its work table as before.
TEST_F(Finestre, AnotherComputerSavesWhileThePrintComposes)
{
    Spiaggia();
    report::ReportControl rep;
    int composizioni = 0;
    // Three outcomes can be told apart: -1 when the other save was not reached, 0 when it was
    // committed, and otherwise the number of the database error.
    int erroreAltro = -1;
    const bool ok = EseguiStampa(
        rep, S("StampaSituazioneSpiaggia.rpt"), {ParametroData(S("Dal"), G(14)), ParametroData(S("al"), G(14))}, false,
        [&](db::Database& d) {
            ++composizioni;
            OpzioniSituazione o;
            o.inApertura = true;
            o.conAttrezzature = true;
            // The lines are composed first and the other save is made before they are returned, so
            // it falls while the print has its lines but has not yet written them.
            Righe righe = ComponiSituazione(d, G(14), G(14), o);
            try {
                // A second connection to the same file plays the other computer. If the print
                // already held the write lock, this transaction could not go through.
                db::Database altra = db::Database::Open(core::PercorsoDatabase);
                altra.BeginTrans();
                altra.Execute(S("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, Tipo) "
                                "VALUES ('CAB', 'Cabina', 'Prenotabile')"));
                altra.CommitTrans();
                erroreAltro = 0;
            } catch (const db::DbError& e) {
                // The error is kept as a number and checked after the print, so a refusal shows up
                // as a plain failed comparison and does not break out through the print.
                erroreAltro = e.number();
            }
            return righe;
        });
    ASSERT_TRUE(ok) << rep.lastErrorText().toStdString();
    EXPECT_EQ(composizioni, 1);
    EXPECT_EQ(erroreAltro, 0);
    EXPECT_EQ(Valore(S("SELECT Articolo FROM TabellaTipologieArticoliSpiaggia WHERE CodiceArticolo = 'CAB'")).toString(),
              S("Cabina"));
    EXPECT_TRUE(Testo(rep).contains(S("Dal: 14/07/2026 Al: 14/07/2026 2 Lettino"))) << Testo(rep).join(S("|")).toStdString();
    EXPECT_EQ(Stampa2(), altraStampa);
}

}  // namespace
