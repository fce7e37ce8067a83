// The history and planning windows driven through their controls on fixture
// archives: filters, totals, both views, the row highlight and the booking
// it opens, the print; the planning's headers, colours, painted bookings,
// the selected booking's panel, the period cap and the two double clicks.
#include "Storico.h"
#include "reports/Riquadri.h"
#include "beach/main/FinestreMenu.h"
#include "booking/record/Apertura.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "core/Variabili.h"
#include "customers/F_SchedaAnagrafica.h"
#include "platform/report/Printers.h"
#include "platform/report/Report.h"
#include "platform/system/Folders.h"
#include "platform/ui/Clock.h"
#include "reports/history/Aperture.h"
#include "reports/history/F_Planning.h"
#include "reports/history/F_StoricoPrenotazioni.h"
#include "reports/history/Planning.h"
#include "support/ui_audit.h"
#include "support/testi_disegnati.h"
#include "support/ui_input.h"

#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>

using namespace reports::history;
using prova::S;

namespace {

// Common ground for the window tests, built on the archive that the base fixture prepares. It
// fixes the clock, sets the season and the template folder, and offers helpers that drive options
// and grids through the same events as the window's own controls. The season, the template folder
// and the report hooks are global state, so a test that changes more of it must think of the tests
// after it.
class Finestre : public prova::ArchivioStorico {
protected:
    void SetUp() override
    {
        prova::ArchivioStorico::SetUp();
        // Every date expected below hangs on this day: 2025 is the current year, the print is
        // dated 02/07/2025, and the planning marks today in column 18, because column 1 is 15 June
        // and 2 July comes 17 days later.
        orologio = std::make_unique<ui::FixedClock>(QDate(2025, 7, 2), QTime(10, 0));
        // Day and month only: the planning completes them with the clock's year, so it opens on
        // 15/06/2025 to 15/07/2025.
        core::StagionaleDal = S("15/06");
        core::StagionaleAl = S("15/07");
        report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
    }
    void TearDown() override
    {
        report::setTemplateFolder(QString());
        // The hooks set by the tests capture local variables of the test body by reference. Those
        // are gone by now, so the hooks must go before anything else can call them.
        report::resetHooks();
        prova::ArchivioStorico::TearDown();
        // Released last, so the base teardown still runs with the fixed clock alive.
        orologio.reset();
    }
    template <class F>
    F& Apri()
    {
        // The window belongs to ui::Forms; the caller only borrows a reference, which is not to be
        // used after the window is unloaded.
        F& f = ui::Forms::get<F>();
        f.Show();
        Eventi();
        return f;
    }
    static void Scegli(ui::OptionButton* o)
    {
        // Both halves of a click are given, the new value and then the release of the left button,
        // so a handler tied to either one runs.
        o->SetValue(true);
        o->MouseUp(ui::vbLeftButton, 0, 0, 0);
    }
    // Gives the whole row, hidden columns included, so in the history grid the first element is
    // the booking's index.
    static QStringList Riga(const ui::FlexGrid* g, int r)
    {
        QStringList celle;
        for (int c = 0; c < g->Cols(); ++c)
            celle << g->TextMatrix(r, c);
        return celle;
    }
    static QStringList Colonna(const ui::FlexGrid* g, int c)
    {
        QStringList celle;
        // Starts at row 1, so a grid with only its header gives an empty list. The planning has
        // three header rows, and its callers drop the other two themselves.
        for (int r = 1; r < g->Rows(); ++r)
            celle << g->TextMatrix(r, c);
        return celle;
    }
    static void Clicca(ui::FlexGrid* g, int r, int c)
    {
        // The click event carries no position: the current cell must be set first, since that is
        // the only place where a handler can find which cell was meant.
        g->SetRow(r);
        g->SetCol(c);
        g->fireClick();
    }

    // Two bookings of this year and one of last year.
    void Storico()
    {
        // The figures are chosen for the totals of 2025: 100 + 200 = 300 in all. The first booking
        // is settled and counts whole although it has no deposit, the second counts its deposit of
        // 50, so 150 is collected and 150 is still due.
        c1 = AggiungiCliente({.codice = S("C1"), .ragSociale = S("Rossi")});
        b1 = Aggiungi({.numero = 1, .data = QDate(2025, 6, 1), .totale = 100, .saldato = 1,
                       .intestatario = S("Rossi"), .cellulare = S("333"), .cliente = c1});
        // Two places on one booking give it two grid rows, which shows that its data and its
        // amount are not repeated. Places 1, 2 and 10 also tell order by number from order by
        // text.
        Posto(b1, S("OMB"), S("Ombrellone"), S("1"), QDate(2025, 7, 1), QDate(2025, 7, 10));
        Posto(b1, S("OMB"), S("Ombrellone"), S("2"), QDate(2025, 7, 1), QDate(2025, 7, 10));
        b2 = Aggiungi({.numero = 2, .data = QDate(2025, 6, 10), .totale = 200, .acconto = 50,
                       .intestatario = S("Bianchi")});
        Posto(b2, S("OMB"), S("Ombrellone"), S("10"), QDate(2025, 8, 1), QDate(2025, 8, 5));
        // Number 1 again, under another reference year: a booking is told apart by its index, not
        // by its number.
        b3 = Aggiungi({.numero = 1, .data = QDate(2024, 6, 1), .anno = 2024, .totale = 50, .intestatario = S("Verdi")});
        Posto(b3, S("CAB"), S("Cabina"), S("1"), QDate(2024, 7, 1), QDate(2024, 7, 10));
    }

    std::unique_ptr<ui::FixedClock> orologio;
    // Indexes handed back by the archive helpers; they stay 0 in a test that does not call
    // Storico().
    int c1 = 0, b1 = 0, b2 = 0, b3 = 0;
};

}  // namespace

// One window goes through the whole sequence, so each block starts from the filters the previous
// one left. Moving a block changes what the next one must expect.
TEST_F(Finestre, HistoryOpensOnTheCurrentYearAndFiltersThroughItsControls)
{
    Storico();
    F_StoricoPrenotazioni& f = Apri<F_StoricoPrenotazioni>();
    EXPECT_EQ(f.Caption(), S("Storico Prenotazioni"));
    EXPECT_EQ(f.AnnoDiRiferimento->Text(), S("2025"));
    EXPECT_EQ(f.AnnoDiRiferimento->List(0), S("2025"));
    EXPECT_EQ(f.AnnoDiRiferimento->List(1), S("2024"));
    EXPECT_TRUE(f.Tutte->Value());
    EXPECT_TRUE(f.VisualizzaPrenotazioni->Value());
    for (ui::TextBox* t : {f.Dal, f.Al, f.CodiceAnagrafica})
        EXPECT_TRUE(t->Text().isEmpty());
    EXPECT_TRUE(f.Stato->Text().isEmpty());

    // The bookings view: newest first, the booking's data on its first row only.
    ui::FlexGrid* g = f.GrigliaSpiaggia;
    // The header, one row for b2 and two for b1, one for each of its places. The booking of 2024
    // is left out by the reference year.
    ASSERT_EQ(g->Rows(), 4);
    // Column 0 is skipped here: it holds the booking's index and has no width.
    EXPECT_EQ(Riga(g, 0).mid(1), (QStringList{S("N°"), S("Data Pren."), S("Acconto"), S("Totale"), S("S"),
                                              S("Ragione Sociale"), S("Cellulare"), S("Telefono"), S("Articoli"),
                                              S("Pag.")}));
    EXPECT_EQ(g->ColWidth(0), 0);
    EXPECT_EQ(g->ColWidth(9), 3200);
    EXPECT_EQ(Riga(g, 1), (QStringList{QString::number(b2), S("2"), S("10/06/2025"), S("50,00"), S("200,00"), S("A"),
                                       S("Bianchi"), S(""), S(""), S("Ombrellone 10"), S("No")}));
    EXPECT_EQ(Riga(g, 2), (QStringList{QString::number(b1), S("1"), S("01/06/2025"), S("0,00"), S("100,00"), S("A"),
                                       S("Rossi"), S("333"), S(""), S("Ombrellone 1"), S("Si")}));
    EXPECT_EQ(Riga(g, 3), (QStringList{QString::number(b1), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""),
                                       S("Ombrellone 2"), S("")}));
    EXPECT_TRUE(g->CellFontBoldAt(1, 1));
    EXPECT_FALSE(g->CellFontBoldAt(1, 6));
    EXPECT_FALSE(g->CellFontBoldAt(1, 9));
    // The shade changes with the booking, not with the row: b2 is shaded and both rows of b1 are
    // plain. By row, the third would be shaded again. A colour of 0 means the cell has none of its
    // own.
    EXPECT_EQ(g->CellBackColorAt(1, 0), 0xE0E0E0);
    EXPECT_EQ(g->CellBackColorAt(2, 5), 0);
    EXPECT_EQ(g->CellBackColorAt(3, 10), 0);
    // Each booking is summed once, however many rows it takes: b1 counted on both of its rows
    // would give 400.
    EXPECT_EQ(f.Totale->Text(), S("300,00"));
    EXPECT_EQ(f.DaIncassare->Text(), S("150,00"));
    EXPECT_EQ(f.Incassato->Text(), S("150,00"));

    // The totals follow the filter: only b1 is left, and its 100 are collected in full.
    Scegli(f.Saldate);
    EXPECT_EQ(Colonna(g, 0), (QStringList{QString::number(b1), QString::number(b1)}));
    EXPECT_EQ(f.Totale->Text(), S("100,00"));
    EXPECT_EQ(f.DaIncassare->Text(), S("0,00"));
    EXPECT_EQ(f.Incassato->Text(), S("100,00"));

    // A customer found by code, Enter refreshes; "C" clears it but keeps the payment option.
    Scegli(f.Tutte);
    f.CodiceAnagrafica->SetText(S("C1"));
    // The key is passed as a variable because the handlers take it by reference and may change it,
    // as the state box does further down when it sets the key to 0.
    int invio = ui::vbKeyReturn;
    f.CodiceAnagrafica->KeyUp(invio, 0);
    EXPECT_EQ(f.RagSociale->Text(), S("Rossi"));
    EXPECT_EQ(f.IndiceCliente->Text(), QString::number(c1));
    EXPECT_EQ(Colonna(g, 0), (QStringList{QString::number(b1), QString::number(b1)}));
    Scegli(f.NonSaldate);
    f.Command1->fireClick();
    // The start date is not emptied but goes to the first day of the reference year. With the
    // unsettled option kept, b2 is the only booking of 2025 that remains.
    EXPECT_EQ(f.Dal->Text(), S("01/01/2025"));
    EXPECT_TRUE(f.RagSociale->Text().isEmpty());
    EXPECT_TRUE(f.IndiceCliente->Text().isEmpty());
    EXPECT_TRUE(f.NonSaldate->Value());
    EXPECT_EQ(Colonna(g, 0), QStringList{QString::number(b2)});

    // A date box that is no date adds no condition; a state is cleared by Backspace only.
    Scegli(f.Tutte);
    f.Dal->SetText(S("31/02/2025"));
    // No booking has this state, so the list falls to its header and the totals to zero. It also
    // makes the return of the rows below visible.
    f.Stato->SetText(S("Chiuso"));
    f.Command2->fireClick();
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(f.Totale->Text(), S("0,00"));
    EXPECT_EQ(f.DaIncassare->Text(), S("0,00"));
    int tasto = 'x';
    f.Stato->KeyPress(tasto);
    // A key set to 0 is swallowed: the box refuses typed letters and keeps its text.
    EXPECT_EQ(tasto, 0);
    EXPECT_EQ(f.Stato->Text(), S("Chiuso"));
    tasto = ui::vbKeyBack;
    f.Stato->KeyPress(tasto);
    EXPECT_TRUE(f.Stato->Text().isEmpty());
    // Backspace refills the grid without any button. The impossible date is still in its box, so
    // the return of the three rows shows that it filters nothing.
    EXPECT_EQ(g->Rows(), 4);

    // Another reference year from the list.
    f.AnnoDiRiferimento->SetListIndex(1);
    // Item 1 of the list is 2024, and choosing it is enough to refill the grid.
    EXPECT_EQ(Colonna(g, 0), QStringList{QString::number(b3)});
    EXPECT_EQ(f.Totale->Text(), S("50,00"));
}

// The holder's name typed in other letter case, accented capitals included,
// narrows the list to that holder; the names proposed start at the text.
TEST_F(Finestre, HistoryNameFilterFoldsAccentedCapitals)
{
    const int nicolo = Aggiungi({.numero = 1, .data = QDate(2025, 6, 1), .intestatario = S("NICOLÒ ROSSI")});
    const int alta = Aggiungi({.numero = 2, .data = QDate(2025, 6, 2), .intestatario = S("Città Alta")});
    const int bassa = Aggiungi({.numero = 3, .data = QDate(2025, 6, 3), .intestatario = S("CITTÀ BASSA")});
    // Written without the accent and given no place: no search below looks for it, it is here for
    // the order of the proposed names.
    Aggiungi({.numero = 4, .data = QDate(2025, 6, 4), .intestatario = S("Citta Nuova")});
    for (int b : {nicolo, alta, bassa})
        Posto(b, S("OMB"), S("Ombrellone"), QString::number(b), QDate(2025, 7, 1), QDate(2025, 7, 10));
    F_StoricoPrenotazioni& f = Apri<F_StoricoPrenotazioni>();
    ui::FlexGrid* g = f.GrigliaSpiaggia;
    // Folding only the plain letters A to Z would find just the second of these four, where the
    // typed and the stored accent already have the same case. Each search must also give one
    // booking alone, so "città alta" may not bring "CITTÀ BASSA" along.
    const struct {
        const char* nome;
        int prenotazione;
    } casi[] = {{"nicolò rossi", nicolo}, {"città alta", alta}, {"città bassa", bassa}, {"CITTÀ ALTA", alta}};
    for (const auto& c : casi) {
        f.RagSociale->SetText(S(c.nome));
        f.Command2->fireClick();
        EXPECT_EQ(Colonna(g, 0), QStringList{QString::number(c.prenotazione)}) << c.nome;
    }
    f.RagSociale->SetText(S("città"));
    ASSERT_GE(f.RagSociale->ListCount(), 4);
    // The order ignores both case and accents, so Alta, Bassa and Nuova follow each other. Ordered
    // by character code, "Citta Nuova" would come before "Città Alta", and the capitals before
    // both.
    EXPECT_EQ(f.RagSociale->List(0), S("Città Alta"));
    EXPECT_EQ(f.RagSociale->List(1), S("CITTÀ BASSA"));
    EXPECT_EQ(f.RagSociale->List(2), S("Citta Nuova"));  // beside the accented ones
    EXPECT_EQ(f.RagSociale->List(3), S("NICOLÒ ROSSI"));
}

// Follows the second view from the choice of its option to a new opening of the window, which must
// find the choice stored.
TEST_F(Finestre, HistoryPlacesViewIsKeptAndOrdersPlacesByNumber)
{
    Storico();
    F_StoricoPrenotazioni& f = Apri<F_StoricoPrenotazioni>();
    Scegli(f.VisualizzaArticoli);
    // Each option is stored under the window's name followed by its own, and choosing one must
    // also store the other as false.
    EXPECT_TRUE(core::LeggiVariabileBoolean(S("F_StoricoPrenotazioni_VisualizzaArticoli")));
    EXPECT_FALSE(core::LeggiVariabileBoolean(S("F_StoricoPrenotazioni_VisualizzaPrenotazioni")));
    ui::FlexGrid* g = f.GrigliaSpiaggia;
    // One column more than the bookings view: the place comes first and moves the booking's number
    // to column 2.
    ASSERT_EQ(g->Cols(), 12);
    EXPECT_EQ(g->TextMatrix(0, 1), S("Articolo"));
    EXPECT_EQ(g->TextMatrix(0, 11), S("Pag."));
    // By number: compared as text, place 10 would stand before place 2.
    EXPECT_EQ(Colonna(g, 1), (QStringList{S("Ombrellone 1"), S("Ombrellone 2"), S("Ombrellone 10")}));
    // Two places of one booking: its data on the first only, period and holder on both.
    EXPECT_EQ(Colonna(g, 2), (QStringList{S("1"), S(""), S("2")}));
    EXPECT_EQ(Colonna(g, 6), (QStringList{S("01/07/2025"), S("01/07/2025"), S("01/08/2025")}));
    EXPECT_EQ(Colonna(g, 8), (QStringList{S("Rossi"), S("Rossi"), S("Bianchi")}));
    EXPECT_EQ(Colonna(g, 11), (QStringList{S("Si"), S(""), S("No")}));
    // Here the shade alternates by row: row 2 is shaded although it belongs to the same booking as
    // row 1, which the other view would colour alike.
    EXPECT_EQ(g->CellBackColorAt(2, 3), 0xE0E0E0);
    EXPECT_EQ(g->CellBackColorAt(3, 3), 0);
    EXPECT_EQ(f.Totale->Text(), S("300,00"));  // the same totals as the other view

    // The window must really close, because showing it again while loaded would prove nothing
    // about the stored choice. From here on only the new reference is used.
    ASSERT_TRUE(f.Unload());
    F_StoricoPrenotazioni& h = Apri<F_StoricoPrenotazioni>();
    EXPECT_TRUE(h.VisualizzaArticoli->Value());
    EXPECT_EQ(h.GrigliaSpiaggia->Cols(), 12);
}

// The highlight and the selected booking are checked together, because they must keep in step when
// the rows change colour, are clicked twice or are refilled.
TEST_F(Finestre, HistoryClickTakesTheClickedRowsBookingAndDoubleClickOpensIt)
{
    Storico();
    F_StoricoPrenotazioni& f = Apri<F_StoricoPrenotazioni>();
    ui::FlexGrid* g = f.GrigliaSpiaggia;
    f.GrigliaSpiaggia_DblClick();  // no row clicked yet: nothing
    EXPECT_FALSE(ui::Forms::IsLoaded<booking::F_PrenotazioneSpiaggia>());

    Clicca(g, 1, 2);
    EXPECT_EQ(f.IndicePrenotazioneSpiaggia->Text(), QString::number(b2));
    EXPECT_EQ(g->CellBackColorAt(1, 4), 0xFFC0C0);
    // The row shows no booking number, but its hidden first column carries the index of b1 all the
    // same.
    Clicca(g, 3, 2);  // a following row of b1: its booking all the same
    EXPECT_EQ(f.IndicePrenotazioneSpiaggia->Text(), QString::number(b1));
    EXPECT_EQ(g->CellBackColorAt(3, 0), 0xFFC0C0);
    EXPECT_EQ(g->CellBackColorAt(1, 4), 0xE0E0E0);  // its shade given back
    // A repeated click must not take the highlight for the row's own colour, or leaving the row
    // later would give back the wrong shade.
    Clicca(g, 3, 2);  // again: nothing changes
    EXPECT_EQ(g->CellBackColorAt(3, 0), 0xFFC0C0);
    Clicca(g, 2, 2);
    EXPECT_EQ(f.IndicePrenotazioneSpiaggia->Text(), QString::number(b1));

    // A newer booking moves the rows down; the same row number is now another booking.
    const int b4 = Aggiungi({.numero = 3, .data = QDate(2025, 6, 30), .totale = 10, .intestatario = S("Neri")});
    Posto(b4, S("OMB"), S("Ombrellone"), S("5"), QDate(2025, 7, 1), QDate(2025, 7, 2));
    f.Command2->fireClick();
    EXPECT_EQ(g->CellBackColorAt(2, 0), 0);  // the refill dropped the highlight
    // Row 2 was also the last one clicked before the refill, when it was b1. Skipping the click
    // because the row number is the same would leave b1 selected.
    Clicca(g, 2, 2);
    EXPECT_EQ(g->TextMatrix(2, 9), S("Ombrellone 10"));
    EXPECT_EQ(f.IndicePrenotazioneSpiaggia->Text(), QString::number(b2));
    Clicca(g, 1, 1);
    EXPECT_EQ(f.IndicePrenotazioneSpiaggia->Text(), QString::number(b4));

    // Leaving the grid clears the highlight to the window colour.
    f.PulisciGrigliaSpiaggia();
    // This is not the way back used between two clicks: row 1 takes the plain window colour
    // instead of the shade that a click on another row would give it back.
    EXPECT_EQ(g->CellBackColorAt(1, 1), ui::vbWindowBackground);

    // Row 3 is now the first row of b1, after the newer booking moved it down.
    Clicca(g, 3, 2);
    f.GrigliaSpiaggia_DblClick();
    Eventi();
    ASSERT_TRUE(ui::Forms::IsLoaded<booking::F_PrenotazioneSpiaggia>());
    EXPECT_EQ(ui::Forms::get<booking::F_PrenotazioneSpiaggia>().IndiceNumerico(), b1);
}

// The printed lines are checked first as text, where widths and columns can be compared, and then
// the print itself is run through the preview.
TEST_F(Finestre, HistoryPrintsTheGridAsShown)
{
    Storico();
    F_StoricoPrenotazioni& f = Apri<F_StoricoPrenotazioni>();
    Scegli(f.Saldate);
    const QStringList righe = f.RigheStampa();
    // Four lines of heading, a rule, the column titles, a rule, the two rows of b1 and the closing
    // rule make ten.
    ASSERT_EQ(righe.size(), 10);
    EXPECT_EQ(righe[0], S("Data di Stampa: 02/07/2025"));
    EXPECT_EQ(righe[2], S("Prenotazioni Saldate"));
    EXPECT_EQ(righe[3], S("Da incassare: € 0,00 - Incassato: € 100,00 - Totale: € 100,00"));
    EXPECT_EQ(righe[4], QString(141, QLatin1Char('-')));
    EXPECT_TRUE(righe[5].startsWith(S("N°   |Data Pren.| Acconto|   Totale| S|"))) << righe[5].toStdString();
    EXPECT_TRUE(righe[7].startsWith(S("1    |01/06/2025|    0,00|   100,00| A|"))) << righe[7].toStdString();
    EXPECT_EQ(righe[9], QString(141, QLatin1Char('-')));

    // The preview opens maximised, as every preview does.
    bool massimizzata = false;
    // The hook runs while the preview is open and has to close it, as there is no operator to do
    // so.
    report::hooks().previewShown = [&](QPrintPreviewDialog& d) {
        massimizzata = d.isMaximized();
        d.close();
    };
    f.Command5->fireClick();
    EXPECT_TRUE(massimizzata);
    EXPECT_TRUE(f.StampaGen().lastResult().ok) << f.StampaGen().lastErrorText().toStdString();
    EXPECT_EQ(f.StampaGen().request().reportFileName, S("StampaGenericaPiccola.rpt"));
    EXPECT_EQ(f.StampaGen().lastResult().pages, 1);
}

// On a computer with no printer but the PDF one and no documents printer
// chosen, the preview's print proposes <the program's documents folder>/<title>.pdf,
// the folder made when it is missing.
TEST_F(Finestre, HistoryPreviewWithNoPrinterChosenProposesThePdfInTheDocumentsFolder)
{
    // Stands for a computer without printers, whatever the machine running the tests has
    // installed.
    struct NessunaStampante : report::PrinterProvider {
        QList<report::PrinterInfo> installed() override { return {}; }
        std::unique_ptr<QPagedPaintDevice> open(const report::PrinterInfo&, const QString&, int, QString*) override
        {
            return nullptr;
        }
    };
    QTemporaryDir radice;
    ASSERT_TRUE(radice.isValid());
    // Neither of these two folders exists yet, so the check at the end shows that both levels were
    // made.
    const QString documenti = radice.filePath(S("Nuovo utente/Documenti Ondaris"));
    qputenv("ONDARIS_DOCUMENTS_DIR", documenti.toUtf8());
    report::printers::setProvider(std::make_shared<NessunaStampante>());
    // Its destructor puts the environment and the printers back even when an ASSERT leaves the
    // test early. Being declared after the temporary folder, it runs before that folder is
    // removed.
    struct Ripristina {
        ~Ripristina()
        {
            qunsetenv("ONDARIS_DOCUMENTS_DIR");
            report::printers::setProvider(nullptr);
        }
    } ripristina;
    // Precondition, with the PDF box checked below: neither a chosen printer nor the tick may be
    // the reason why a PDF is proposed.
    ASSERT_FALSE(core::StampanteDocumentiPresente);
    Storico();
    F_StoricoPrenotazioni& f = Apri<F_StoricoPrenotazioni>();
    ASSERT_EQ(f.AbilitaStampaPdf->Value(), ui::vbUnchecked);
    QString proposto, titolo;
    bool pdf = false;
    report::hooks().previewShown = [&](QPrintPreviewDialog& d) {
        // Read while the preview is open, into variables that outlive it, and compared after it
        // has closed.
        proposto = d.printer()->outputFileName();
        titolo = d.printer()->docName();
        pdf = d.printer()->outputFormat() == QPrinter::PdfFormat;
        d.close();
    };
    test::click(f.Command5->widget(), f.Command5->widget()->rect().center());
    Eventi();
    ASSERT_TRUE(f.StampaGen().lastResult().ok) << f.StampaGen().lastErrorText().toStdString();
    EXPECT_TRUE(pdf);
    EXPECT_FALSE(titolo.isEmpty());
    EXPECT_EQ(proposto, QDir(documenti).filePath(titolo + S(".pdf")));
    EXPECT_TRUE(QFileInfo(documenti).isDir());
}

// The two views hold the booking number in different columns, so an alignment set for one view and
// left in place would show up in the other.
TEST_F(Finestre, HistoryPrintAfterSwitchingViewsAlignsAsTheViewSays)
{
    // Only the booking number prints left-justified, whichever view the window
    // opened in: the places view's first column is no longer the number.
    Storico();
    F_StoricoPrenotazioni& f = Apri<F_StoricoPrenotazioni>();
    ASSERT_TRUE(f.VisualizzaPrenotazioni->Value());
    Scegli(f.VisualizzaArticoli);
    const QStringList articoli = f.RigheStampa();
    // The titles follow the first rule of 141 dashes. A missing rule gives -1 + 1 = 0, which the
    // next check refuses.
    const qsizetype intestazione = articoli.indexOf(QString(141, QLatin1Char('-'))) + 1;
    ASSERT_GT(intestazione, 0);
    // The place title is pushed right by 15 spaces, while the number, now in second position,
    // keeps its text on the left.
    EXPECT_TRUE(articoli[intestazione].startsWith(QString(15, QLatin1Char(' ')) + S("Articolo|N°   |"))) << articoli[intestazione].toStdString();
    // Column 1 held the number in the view the window opened in; its left alignment must be gone
    // now that it holds the place.
    EXPECT_EQ(f.GrigliaSpiaggia->ColAlignment(1), ui::flexAlignGeneral);

    Scegli(f.VisualizzaPrenotazioni);
    const QStringList prenotazioni = f.RigheStampa();
    EXPECT_TRUE(prenotazioni[intestazione].startsWith(S("N°   |Data Pren.|"))) << prenotazioni[intestazione].toStdString();
    EXPECT_EQ(f.GrigliaSpiaggia->ColAlignment(2), ui::flexAlignGeneral);
}

// A deposit and a total of nine and ten digits: shown whole in their cells
// (drawn smaller), and printed whole with every line keeping its columns, in
// both views.
TEST_F(Finestre, HistoryShowsAndPrintsLargeAmountsWholeInTheirColumns)
{
    const int grande = Aggiungi({.numero = 7, .data = QDate(2025, 6, 1), .totale = 9999999.99, .acconto = 9999229.99,
                                 .intestatario = S("Rossi")});
    Posto(grande, S("OMB"), S("Ombrellone"), S("1"), QDate(2025, 7, 1), QDate(2025, 7, 10));
    // A booking with short amounts beside the large one: its cells must be filled out to the same
    // columns.
    const int piccola = Aggiungi({.numero = 8, .data = QDate(2025, 6, 2), .totale = 10, .acconto = 5, .intestatario = S("Bianchi")});
    Posto(piccola, S("OMB"), S("Ombrellone"), S("2"), QDate(2025, 7, 1), QDate(2025, 7, 10));
    F_StoricoPrenotazioni& f = Apri<F_StoricoPrenotazioni>();
    ui::FlexGrid* g = f.GrigliaSpiaggia;
    // The places of the bars of a line.
    const auto barre = [](const QString& linea) {
        QList<qsizetype> b;
        for (qsizetype i = 0; i < linea.size(); ++i)
            if (linea[i] == QLatin1Char('|'))
                b << i;
        return b;
    };
    // The columns stand in different positions in the two views, so they are looked up by their
    // titles and not by number.
    for (ui::OptionButton* vista : {f.VisualizzaPrenotazioni, f.VisualizzaArticoli}) {
        SCOPED_TRACE(vista->Caption().toStdString());
        Scegli(vista);
        Eventi();
        ASSERT_GE(g->Rows(), 3);
        int acconto = -1, totale = -1, riga = -1;
        for (int c = 0; c < g->Cols(); ++c) {
            if (g->TextMatrix(0, c) == S("Acconto"))
                acconto = c;
            if (g->TextMatrix(0, c) == S("Totale"))
                totale = c;
        }
        ASSERT_GE(acconto, 0);
        ASSERT_GE(totale, 0);
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, acconto) == S("9999229,99"))
                riga = r;
        ASSERT_GE(riga, 1);
        EXPECT_EQ(g->TextMatrix(riga, totale), S("9999999,99"));
        for (const int c : {acconto, totale})
            EXPECT_EQ(test::DisegnatoDentro(g, g->TextMatrix(riga, c), g->cellRect(riga, c)), QString());

        const QStringList righe = f.RigheStampa();
        const qsizetype titolo = righe.indexOf(QString(141, QLatin1Char('-'))) + 1;
        ASSERT_GT(titolo, 0);
        // Each amount takes ten characters, against the 8 and 9 that these columns have in the
        // print of small amounts.
        EXPECT_TRUE(righe.join(QLatin1Char('\n')).contains(S("9999229,99|9999999,99|"))) << righe.join(QLatin1Char('\n')).toStdString();
        // The bars of the title line are the measure: each line below must have the same number of
        // bars in the same places. Rules contain no bar and are passed over.
        const QList<qsizetype> colonne = barre(righe[titolo]);
        ASSERT_FALSE(colonne.isEmpty());
        for (qsizetype i = titolo; i < righe.size(); ++i)
            if (!righe[i].startsWith(QLatin1Char('-')))
                EXPECT_EQ(barre(righe[i]), colonne) << righe[i].toStdString();
        EXPECT_EQ(righe.last(), righe[titolo + 1]);
    }
}

// The audit gives back a list of findings, so an empty list is a pass. It is repeated after the
// change of view because the grid then lays out other columns.
TEST_F(Finestre, HistoryShowsEveryControlWholeInBothViews)
{
    Storico();
    F_StoricoPrenotazioni& f = Apri<F_StoricoPrenotazioni>();
    // Precondition: the border checks below are about a frame that is really shown.
    ASSERT_TRUE(f.StampaPdf->Visible());
    EXPECT_EQ(test::AuditWindow(f), QStringList());
    // The PDF frame's tick box and picture inside its border, and the frame
    // inside the border of the buttons' frame.
    EXPECT_EQ(prova::FuoriDalBordo(f.StampaPdf), QStringList());
    EXPECT_EQ(prova::FuoriDalBordo(f.Frame4), QStringList());
    Scegli(f.VisualizzaArticoli);
    Eventi();
    EXPECT_EQ(test::AuditWindow(f), QStringList());
}

namespace {

// Adds to the window fixture a small beach with its bookings. Most rows are there for one rule:
// what is listed, painted, ordered or left out.
class Planning : public Finestre {
protected:
    void SetUp() override
    {
        Finestre::SetUp();
        Tipo(S("OMB"), S("Ombrellone"));
        Tipo(S("CAB"), S("Cabina"));
        // Not bookable, so the planning's list of types must have two entries and not three.
        Tipo(S("PAS"), S("Passerella"), S("Non Prenotabile"));
        // Given in descending order on purpose: the planning must show 1, 2, 10.
        Layout(S("OMB"), {S("10"), S("2"), S("1")});
        Layout(S("CAB"), {S("1")});
        ca = AggiungiCliente({.codice = S("A"), .ragSociale = S("Rossi")});
        cb = AggiungiCliente({.codice = S("B"), .ragSociale = S("Bianchi")});
        // Settled and with a deposit as well, so the panel has to prefer one of the two captions.
        // The stay starts on 10 June, before the season, and must be cut at the first column.
        k1 = Aggiungi({.numero = 1, .totale = 100, .acconto = 20, .saldato = 1, .intestatario = S("Rossi")});
        Posto(k1, S("OMB"), S("Ombrellone"), S("1"), QDate(2025, 6, 10), QDate(2025, 6, 20));
        Posto(k1, S("OMB"), S("Ombrellone"), S("10"), QDate(2025, 6, 10), QDate(2025, 6, 20));
        Dotazione(k1, S("Sdraio"), 2, S("OMB"), S("1"));
        Dotazione(k1, S("Lettino"), 1, S("OMB"), S("1"), 1);  // a package's content
        Dotazione(k1, S("Sedia"), 1, S("OMB"), S("10"));      // another place's
        Associa(k1, cb, S("Bianchi"));
        Associa(k1, ca, S("Rossi"), S("333"));
        k2 = Aggiungi({.numero = 2, .totale = 80, .acconto = 30});
        // The type is written with a small letter, and the booking must still be painted among the
        // umbrellas. It lasts a single day.
        Posto(k2, S("OMB"), S("ombrellone"), S("2"), QDate(2025, 7, 1), QDate(2025, 7, 1));
        const int chiusa = Aggiungi({.numero = 3, .totale = 10});
        // Closed, on 16 and 17 June: columns 2 and 3 of place 2 must remain unpainted.
        Posto(chiusa, S("OMB"), S("Ombrellone"), S("2"), QDate(2025, 6, 16), QDate(2025, 6, 17), S("Chiuso"));
    }
    F_Planning& ApriPlanning()
    {
        F_Planning& f = Apri<F_Planning>();
        // The list follows the codes, CAB before OMB, so item 1 is the umbrella. Choosing it fills
        // the grid.
        f.Articolo->SetListIndex(1);  // "Ombrellone"
        return f;
    }
    int ca = 0, cb = 0, k1 = 0, k2 = 0;
};

}  // namespace

// Row and column numbers follow from the period and the layout: column c is 15 June plus c - 1
// days, and the places start at row 3, under the three header rows.
TEST_F(Planning, GridHeadersWeekendsTodayAndPaintedBookings)
{
    F_Planning& f = Apri<F_Planning>();
    EXPECT_EQ(f.Caption(), S("Planning Spiaggia"));
    ASSERT_EQ(f.Articolo->ListCount(), 2);
    EXPECT_EQ(f.Articolo->List(0), S("Cabina"));
    EXPECT_EQ(f.CodiceArticolo->List(1), S("OMB"));
    EXPECT_EQ(f.Articolo->Text(), S("Cabina"));  // nothing stored: the lowest code
    EXPECT_EQ(f.Dal->Value(), QDate(2025, 6, 15));
    EXPECT_EQ(f.Al->Value(), QDate(2025, 7, 15));

    f.Articolo->SetListIndex(1);
    EXPECT_EQ(core::LeggiVariabileStringa(S("F_Planning_Articolo")), S("Ombrellone"));
    EXPECT_EQ(core::LeggiVariabileStringa(S("F_Planning_CodiceArticolo")), S("OMB"));
    ui::FlexGrid* g = f.Griglia;
    // 31 days, both ends included, and the column of the place labels.
    ASSERT_EQ(g->Cols(), 32);
    ASSERT_EQ(g->Rows(), 6);
    // One header row is already skipped by the helper; the other two are dropped here.
    EXPECT_EQ(Colonna(g, 0).mid(2), (QStringList{S("N° 1"), S("N° 2"), S("N° 10")}));
    // 15 June to 15 July: row 0 is blank under June and spells "Luglio" from the 1st.
    EXPECT_EQ(g->TextMatrix(0, 1), QString());
    QStringList luglio;
    // Column 17 is 1 July. The six letters fill columns 17 to 22, one to a day, and column 23 is
    // blank again.
    for (int c = 17; c <= 23; ++c)
        luglio << g->TextMatrix(0, c);
    EXPECT_EQ(luglio, (QStringList{S("L"), S("u"), S("g"), S("l"), S("i"), S("o"), S("")}));
    EXPECT_EQ(g->TextMatrix(1, 1), S("D"));
    EXPECT_EQ(g->TextMatrix(2, 1), S("15"));
    EXPECT_EQ(g->TextMatrix(2, 17), S("1"));
    EXPECT_EQ(g->CellBackColorAt(0, 1), 0xFF8080);
    EXPECT_EQ(g->CellBackColorAt(2, 17), 0xC0C0C0);
    for (int r = 0; r <= 2; ++r)
        EXPECT_EQ(g->CellBackColorAt(r, 18), 0x00FFFF);  // today
    // The period starts on a Sunday.
    EXPECT_EQ(g->CellBackColorAt(4, 1), 0xE0E0E0);
    EXPECT_EQ(g->CellBackColorAt(4, 7), 0xF0F0F0);
    EXPECT_EQ(g->CellBackColorAt(4, 8), 0xE0E0E0);
    EXPECT_EQ(g->CellBackColorAt(4, 2), 0);
    // k1 began before the period on places 1 and 10; k2 is one day on place 2.
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(g->CellBackColorAt(3, c), 0x0000FF) << c;
    EXPECT_NE(g->CellBackColorAt(3, 7), 0x0000FF);
    EXPECT_EQ(g->CellBackColorAt(5, 1), 0x0000AE);
    EXPECT_EQ(g->CellBackColorAt(4, 17), 0x0000FF);
    EXPECT_EQ(g->TextMatrix(4, 17), S("G"));
    EXPECT_TRUE(g->TextMatrix(3, 2).isEmpty());
    // The closed row on place 2 is not painted.
    EXPECT_EQ(g->CellBackColorAt(4, 3), 0);
}

// The fixed cells (the three header rows and the place labels) are drawn
// flat, edged by lines of &H808080; the day cells keep their &HC0C0C0 lines.
TEST_F(Planning, FixedCellsDrawTheirGridLinesInDarkGrey)
{
    // The lines are not part of any cell's colour, so the window is drawn into an image and its
    // pixels are read.
    F_Planning& f = ApriPlanning();
    ui::FlexGrid* g = f.Griglia;
    ASSERT_EQ(g->Rows(), 6);
    const QImage im = g->grab().toImage();
    // The pixel on the line right of the cell (r, c) and on the line below it.
    auto aDestra = [&](int r, int c) {
        // The line lies one pixel before the edge of the next cell, so the cell asked for must
        // have a neighbour on that side.
        const QRect a = g->cellRect(r, c), b = g->cellRect(r, c + 1);
        return QColor(im.pixel(b.left() - 1, a.center().y()));
    };
    auto sotto = [&](int r, int c) {
        const QRect a = g->cellRect(r, c), b = g->cellRect(r + 1, c);
        return QColor(im.pixel(a.center().x(), b.top() - 1));
    };
    const QColor scuro(128, 128, 128), chiaro(192, 192, 192);
    for (int r = 0; r <= 2; ++r)
        for (int c : {0, 1, 5, 20}) {
            EXPECT_EQ(aDestra(r, c), scuro) << r << "," << c;
            EXPECT_EQ(sotto(r, c), scuro) << r << "," << c;
        }
    // Stops at row 4 because the line below a cell is found from the row under it, and row 5 is
    // the last.
    for (int r = 3; r <= 4; ++r) {
        EXPECT_EQ(aDestra(r, 0), scuro) << r;
        EXPECT_EQ(sotto(r, 0), scuro) << r;
        EXPECT_EQ(aDestra(r, 8), chiaro) << r;
        EXPECT_EQ(sotto(r, 8), chiaro) << r;
    }
}

// Row 3 is place 1 and column 4 is 18 June, inside k1. The clicks that follow also check that
// nothing of the previous selection is left in the panel.
TEST_F(Planning, ClickShowsTheBookingItsCustomersAndThePlacesEquipment)
{
    F_Planning& f = ApriPlanning();
    Clicca(f.Griglia, 3, 4);
    EXPECT_EQ(f.IndicePrenotazioneSelezionata->Text(), QString::number(k1));
    EXPECT_EQ(f.CodiceArticoloSelezionato->Text(), S("OMB"));
    EXPECT_EQ(f.DescrizioneArticoloSelezionato->Text(), S("Ombrellone"));
    EXPECT_EQ(f.NumeroArticoloSelezionato->Text(), S("1"));
    EXPECT_EQ(f.TotalePrenotazione->Text(), S("100,00"));
    EXPECT_TRUE(f.SaldatoNonSaldato->Visible());
    // k1 has a deposit too, but being settled comes first.
    EXPECT_EQ(f.SaldatoNonSaldato->Caption(), S("PREN. SALDATA"));
    EXPECT_EQ(Colonna(f.GrigliaAnagrafiche, 2), (QStringList{S("Bianchi"), S("Rossi")}));
    EXPECT_EQ(f.GrigliaAnagrafiche->TextMatrix(0, 2), S("Ragione Sociale"));
    EXPECT_EQ(f.GrigliaAnagrafiche->ColWidth(0), 0);
    // Of the three items of k1 only one is listed: the sunbed is a package's content and the chair
    // belongs to place 10.
    EXPECT_EQ(Colonna(f.RigheArt, 0), QStringList{S("Sdraio")});
    EXPECT_EQ(f.RigheArt->TextMatrix(1, 1), S("2"));
    EXPECT_EQ(f.RigheArt->TextMatrix(0, 1), S("Q.tà"));

    Clicca(f.Griglia, 4, 17);
    EXPECT_EQ(f.IndicePrenotazioneSelezionata->Text(), QString::number(k2));
    EXPECT_EQ(f.SaldatoNonSaldato->Caption(), S("PREN. CON ACCONTO"));
    // No customer is attached to k2, so only the header is left and those of k1 are gone.
    EXPECT_EQ(f.GrigliaAnagrafiche->Rows(), 1);

    // A free, weekend-shaded cell: the place, and no booking.
    Clicca(f.Griglia, 4, 7);
    EXPECT_TRUE(f.IndicePrenotazioneSelezionata->Text().isEmpty());
    EXPECT_EQ(f.NumeroArticoloSelezionato->Text(), S("2"));
    EXPECT_FALSE(f.SaldatoNonSaldato->Visible());
    EXPECT_EQ(f.GrigliaAnagrafiche->Rows(), 1);
    EXPECT_EQ(f.RigheArt->Rows(), 1);
    f.Griglia_DblClick();
    EXPECT_FALSE(ui::Forms::IsLoaded<booking::F_PrenotazioneSpiaggia>());

    // Not settled, no deposit: dark red.
    Sql(S("UPDATE TabellaPrenotazioniSpiaggia SET Saldato = 0, TotaleAcconto = 0 WHERE Indice = ?"), {k1});
    Clicca(f.Griglia, 5, 2);
    EXPECT_EQ(f.SaldatoNonSaldato->Caption(), S("PREN. NON SALDATA"));
    EXPECT_EQ(f.SaldatoNonSaldato->ForeColor(), 0x0000C0);
    EXPECT_EQ(Colonna(f.RigheArt, 0), QStringList{S("Sedia")});
}

TEST_F(Planning, DatesTypedIntoThePickersAfterAClickOrOverASelection)
{
    F_Planning& f = ApriPlanning();
    f.activateWindow();
    Eventi();
    // A click in the text, then the date typed as in any date field.
    const auto clickInText = [](ui::DatePicker* p) {
        // The click goes to the inner widget that lies a quarter of the width left of the centre,
        // with the point converted to that widget's coordinates. A failed ASSERT here leaves only
        // this lambda, not the test.
        QWidget* testo = p->childAt(p->rect().center() - QPoint(p->width() / 4, 0));
        ASSERT_NE(testo, nullptr);
        test::click(testo, testo->mapFrom(p, p->rect().center() - QPoint(p->width() / 4, 0)));
        Eventi();
    };
    clickInText(f.Dal);
    test::type(f.Dal, S("20/06/2025"));
    test::key(f.Dal, Qt::Key_Return, S("\r"));
    EXPECT_EQ(f.Dal->Value(), QDate(2025, 6, 20));

    // Over the whole text selected, six figures; leaving the field reads them.
    clickInText(f.Al);
    test::key(f.Al, Qt::Key_A, S("\x01"), Qt::ControlModifier);
    // Read as day, month and two figures of the year: 300625 is 30/06/2025. The typed figures must
    // replace the selected text, not join it.
    test::type(f.Al, S("300625"));
    test::key(f.Al, Qt::Key_Tab, S("\t"));
    Eventi();
    EXPECT_EQ(f.Al->Value(), QDate(2025, 6, 30));

    // The next refresh shows the typed period.
    test::click(f.PiuDal);
    Eventi();
    EXPECT_EQ(f.Dal->Value(), QDate(2025, 6, 21));
    EXPECT_EQ(f.Griglia->Cols(), 11);

    // Not a date: the date shown stays, and the operator is told.
    dialoghi->Answer(ui::vbOK, S("La data non è corretta"));
    clickInText(f.Al);
    test::type(f.Al, S("31/02/2025"));
    test::key(f.Al, Qt::Key_Return, S("\r"));
    Eventi();
    EXPECT_EQ(f.Al->Value(), QDate(2025, 6, 30));
    EXPECT_EQ(f.Al->Text(), S("30/06/2025"));
    EXPECT_EQ(dialoghi->Pending(), 0);
}

TEST_F(Planning, PlanningShowsEveryControlWhole)
{
    F_Planning& f = ApriPlanning();
    // The booking is selected first, so that the audit sees the panel and its lists filled.
    Clicca(f.Griglia, 3, 4);
    Eventi();
    EXPECT_EQ(test::AuditWindow(f), QStringList());
    // On a screen 1366 pixels wide both lists of the selected booking show
    // every column they lay out.
    f.SetWindowState(ui::vbNormal);
    f.Move(0, 0, ui::twips(1366), ui::twips(728));
    Eventi();
    EXPECT_EQ(test::AuditWindow(f), QStringList());
    EXPECT_EQ(prova::ColonneOltre(f.GrigliaAnagrafiche), 0);
    EXPECT_EQ(prova::ColonneOltre(f.RigheArt), 0);
}

// Without full access the amounts are not just hidden: the box of the total is left empty as well.
// The rest of the panel works as usual.
TEST_F(Planning, AmountsNeedFullAccess)
{
    core::AccessoCompleto = false;
    F_Planning& f = ApriPlanning();
    Clicca(f.Griglia, 3, 4);
    EXPECT_EQ(f.IndicePrenotazioneSelezionata->Text(), QString::number(k1));
    EXPECT_FALSE(f.TotalePrenotazione->Visible());
    EXPECT_FALSE(f.Label12->Visible());
    EXPECT_TRUE(f.TotalePrenotazione->Text().isEmpty());
    EXPECT_FALSE(f.SaldatoNonSaldato->Visible());
    // The header and the two customers of k1.
    EXPECT_EQ(f.GrigliaAnagrafiche->Rows(), 3);  // the customers still show
}

// Goes through the limits of the period: the start passing the end, the end passing the start, and
// a length beyond the cap.
TEST_F(Planning, PeriodStepsRepairAndCap)
{
    F_Planning& f = ApriPlanning();
    f.Al->SetValue(f.Dal->Value());
    f.PiuDal->fireClick();  // past Al: a one-day period a day later
    EXPECT_EQ(f.Dal->Value(), QDate(2025, 6, 16));
    EXPECT_EQ(f.Al->Value(), QDate(2025, 6, 16));
    // One day and the label column.
    EXPECT_EQ(f.Griglia->Cols(), 2);
    // The step would give 15 June, a day before the start, so the end stays on the 16th.
    f.MenoAl->fireClick();  // before Dal: put back
    EXPECT_EQ(f.Al->Value(), QDate(2025, 6, 16));

    const QString avviso =
        S("Il periodo visualizzato non può superare 731 giorni: viene mostrato fino al 16/06/2027.");
    // From 16/06/2025 to 16/06/2027 there are 730 days between the dates, 731 with both ends
    // counted, which is the most allowed. The grid then has 732 columns with the labels.
    f.Al->SetValue(QDate(2035, 1, 1));
    dialoghi->Answer(ui::vbOK, avviso);
    f.PiuAl->fireClick();
    EXPECT_EQ(f.Al->Value(), QDate(2027, 6, 16));
    EXPECT_EQ(f.Griglia->Cols(), 732);

    f.Command1->fireClick();
    EXPECT_EQ(f.Dal->Value(), QDate(2025, 6, 15));
    EXPECT_EQ(f.Al->Value(), QDate(2025, 7, 15));
}

TEST_F(Planning, PictureButtonsAndArrowKeysThroughTheMouseAndTheKeyboard)
{
    // A third type, after OMB in the order of the codes, gives the Down arrow somewhere to go.
    Tipo(S("TND"), S("Tenda"));
    // Stored before the window opens, because the opening is when the remembered type is read.
    core::ScriviVariabileStringa(S("F_Planning_Articolo"), S("Ombrellone"));
    core::ScriviVariabileStringa(S("F_Planning_CodiceArticolo"), S("OMB"));
    F_Planning& f = Apri<F_Planning>();
    ASSERT_EQ(f.Articolo->ListCount(), 3);
    EXPECT_EQ(f.Articolo->Text(), S("Ombrellone"));

    // The remembered type is where the arrows start from.
    f.Articolo->SetFocus();
    Eventi();
    // Sent to the widget that really has the focus, which may be an inner part of the list and not
    // the list itself.
    test::key(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(f.Articolo->Text(), S("Tenda"));
    EXPECT_EQ(f.CodiceArticolo->Text(), S("TND"));
    EXPECT_EQ(core::LeggiVariabileStringa(S("F_Planning_CodiceArticolo")), S("TND"));
    test::key(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(f.CodiceArticolo->Text(), S("OMB"));
    EXPECT_EQ(f.Griglia->Rows(), 6);

    // Picture buttons: pictures and no words, the season's tool tip kept.
    for (ui::CommandButton* b : {f.MenoDal, f.PiuDal, f.MenoAl, f.PiuAl, f.Command1}) {
        EXPECT_FALSE(b->icon().isNull()) << b->Name().toStdString();
        EXPECT_TRUE(b->Caption().isEmpty()) << b->Name().toStdString();
    }
    EXPECT_EQ(f.Command1->ToolTipText(), S("IMPOSTA STAGIONALE"));
    EXPECT_FALSE(f.Fine->icon().isNull());
    EXPECT_EQ(f.Fine->Caption(), S("Esci"));

    // Pressed with the mouse, each moves its day and refreshes the grid.
    struct Caso {
        ui::CommandButton* pulsante;
        QDate dal, al;
    } casi[] = {
        {f.PiuDal, QDate(2025, 6, 16), QDate(2025, 7, 15)},
        {f.MenoAl, QDate(2025, 6, 16), QDate(2025, 7, 14)},
        {f.MenoDal, QDate(2025, 6, 15), QDate(2025, 7, 14)},
        {f.PiuAl, QDate(2025, 6, 15), QDate(2025, 7, 15)},
    };
    for (const Caso& c : casi) {
        test::userClick(c.pulsante);
        Eventi();
        EXPECT_EQ(f.Dal->Value(), c.dal) << c.pulsante->Name().toStdString();
        EXPECT_EQ(f.Al->Value(), c.al) << c.pulsante->Name().toStdString();
        // One more for counting both ends and one for the labels: 16 June to 15 July is 29 + 2 =
        // 31 columns.
        EXPECT_EQ(f.Griglia->Cols(), c.dal.daysTo(c.al) + 2) << c.pulsante->Name().toStdString();
    }
    // The start is moved off the season first, so that the button has something to put back.
    f.Dal->SetValue(QDate(2025, 7, 1));
    test::userClick(f.Command1);
    EXPECT_EQ(f.Dal->Value(), QDate(2025, 6, 15));
    test::userClick(f.Fine);
    Eventi();
    EXPECT_FALSE(ui::Forms::IsLoaded<F_Planning>());
}

// The same double clicks are tried without and then with each right, in the same open planning, so
// the rights must be looked up at the double click and not when the window opens.
TEST_F(Planning, DoubleClicksOpenTheBookingAndTheCardWithinTheRights)
{
    core::UtenteCorrente = S("Operatore");
    core::UtenteAmministratore = false;
    F_Planning& f = ApriPlanning();
    Clicca(f.Griglia, 5, 3);
    f.Griglia_DblClick();
    EXPECT_FALSE(ui::Forms::IsLoaded<booking::F_PrenotazioneSpiaggia>());
    // The customers are in order of name: row 2 is Rossi and row 1 Bianchi.
    Clicca(f.GrigliaAnagrafiche, 2, 2);
    EXPECT_EQ(f.IndiceClienteSelezionato->Text(), QString::number(ca));
    f.GrigliaAnagrafiche_DblClick();
    EXPECT_FALSE(ui::Forms::IsLoaded<customers::F_SchedaAnagrafica>());

    core::PermessoAnagrafiche = true;
    f.GrigliaAnagrafiche_DblClick();
    Eventi();
    ASSERT_TRUE(ui::Forms::IsLoaded<customers::F_SchedaAnagrafica>());
    customers::F_SchedaAnagrafica& a = ui::Forms::get<customers::F_SchedaAnagrafica>();
    EXPECT_EQ(a.Blocco().IndiceCliente(), ca);
    // The open card with a change asks first, then shows the other customer.
    a.Indirizzo->SetText(S("Via Po 3"));
    ASSERT_TRUE(a.SchedaModificata());
    Clicca(f.GrigliaAnagrafiche, 1, 2);
    dialoghi->Answer(ui::vbNo, S("Salvare le modifiche apportate?"));
    f.GrigliaAnagrafiche_DblClick();
    Eventi();
    EXPECT_EQ(ui::Forms::get<customers::F_SchedaAnagrafica>().Blocco().IndiceCliente(), cb);
    EXPECT_EQ(dialoghi->Pending(), 0);
    ui::Forms::Unload<customers::F_SchedaAnagrafica>();

    core::PermessoPrenotazioni = true;
    // Row 5 is place 10 and column 3 is 17 June, a day of k1: the same cell that opened nothing
    // without the right.
    Clicca(f.Griglia, 5, 3);
    f.Griglia_DblClick();
    Eventi();
    ASSERT_TRUE(ui::Forms::IsLoaded<booking::F_PrenotazioneSpiaggia>());
    EXPECT_EQ(ui::Forms::get<booking::F_PrenotazioneSpiaggia>().IndiceNumerico(), k1);
}

TEST_F(Finestre, MainWindowEntriesOpenBothWindows)
{
    // The openings must be registered before they are asked for by entry name. What comes back for
    // an entry is a function, hence the second pair of brackets that runs it.
    RegistraApertureStorico();
    beach::main::AperturaFinestra(S("mStoricoPrenotazioni"))();
    beach::main::AperturaFinestra(S("mPlanning"))();
    Eventi();
    EXPECT_TRUE(ui::Forms::IsLoaded<F_StoricoPrenotazioni>());
    EXPECT_TRUE(ui::Forms::IsLoaded<F_Planning>());
    // Puts the table of openings back, so the entries registered here do not reach the tests that
    // follow.
    beach::main::RipristinaAperture();
}

// The archive path as the settings window writes it, with a Windows
// separator before the file's name: the history, its print and the planning
// open the same archive as every other road.
TEST_F(Planning, HistoryItsPrintAndThePlanningOpenAnArchiveNamedWithWindowsSeparators)
{
    // Set before any window opens, so that each one has to find the archive through this form of
    // the path.
    core::PercorsoDatabase = dir.path() + S("\\Archivio.mdb");
    F_StoricoPrenotazioni& s = Apri<F_StoricoPrenotazioni>();
    EXPECT_GT(s.GrigliaSpiaggia->Rows(), 1);
    report::hooks().previewShown = [](QPrintPreviewDialog& d) { d.close(); };
    s.Command5->fireClick();
    EXPECT_TRUE(s.StampaGen().lastResult().ok) << s.StampaGen().lastErrorText().toStdString();
    F_Planning& p = ApriPlanning();
    EXPECT_EQ(p.Articolo->ListCount(), 2);
    // No message at all may have been shown: an archive that could not be opened must not hide
    // behind an error the operator is asked to confirm.
    EXPECT_EQ(dialoghi->Texts(), QStringList());
}
