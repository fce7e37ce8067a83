// The two statistics windows driven through their controls: options kept and
// restored, the year chain, titles, type lists, the chart's series, the
// document groupings and their settings, the prints and the hand-over of a
// listed document.
#include "Statistiche.h"
#include "reports/Riquadri.h"
#include "support/ui_audit.h"
#include "core/Globali.h"
#include "core/Variabili.h"
#include "platform/report/Printers.h"
#include "platform/report/Report.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Clock.h"
#include "reports/statistics/F_Statistiche.h"
#include "reports/statistics/StatisticheDocumenti.h"
#include "reports/statistics/StatisticheVendita.h"
#include "reports/statistics/StatistichePrenotazioni.h"
#include "support/testi_disegnati.h"
#include "support/ui_input.h"
#include "support/ui_lettura.h"

#include <QFile>
#include <QFontMetrics>
#include <QProcess>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QScrollBar>
#include <QPrintPreviewDialog>

using namespace reports::statistics;
using prova::S;

using test::Voci;

namespace {

// Base for the tests of both statistics windows, on an archive that each test fills itself. Rows
// must be inserted before the window is opened or refreshed, because what it shows is read at
// those moments.
class Finestre : public prova::ArchivioStatistiche {
protected:
    void SetUp() override
    {
        prova::ArchivioStatistiche::SetUp();
        // The year slots start from this date's year, a month chosen without a year falls in it,
        // and the printed heading carries the day as 10/09/2025.
        orologio = std::make_unique<ui::FixedClock>(QDate(2025, 9, 10), QTime(10, 0));
        report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
    }
    void TearDown() override
    {
        // The hand-over test installs a receiver that writes to a list local to that test, and
        // some hooks refer to test locals too. Both are emptied here so that no later test can
        // reach them.
        ImpostaAperturaDocumento({});
        report::setTemplateFolder(QString());
        report::resetHooks();
        orologio.reset();
        prova::ArchivioStatistiche::TearDown();
    }
    // Shows the window and lets pending events run before a test reads any control. The reference
    // is good until the window is unloaded; after that the tests open it again under another name.
    template <class F>
    F& Apri()
    {
        F& f = ui::Forms::get<F>();
        f.Show();
        Eventi();
        return f;
    }
    std::unique_ptr<ui::FixedClock> orologio;
    // Gives the window the new value and then the mouse release, the two things a click brings.
    // Option buttons need the same pair, written out in the tests because this helper takes a
    // CheckBox.
    static void Spunta(ui::CheckBox* c, int v)
    {
        c->SetValue(v);
        c->MouseUp(ui::vbLeftButton, 0, 0, 0);
    }
};

}  // namespace

TEST_F(Finestre, BookingStatisticsFirstOpeningAndYearChain)
{
    F_Statistiche& f = Apri<F_Statistiche>();
    EXPECT_EQ(f.TipoGrafico->Text(), S("Isogramma"));
    EXPECT_EQ(f.Grafico->ChartType(), ui::vtChChartType2dBar);
    EXPECT_EQ(f.TipoStatistiche->Text(), StatisticaIncassi);
    EXPECT_EQ(f.IncassiInBaseA->Text(), InBaseADataPrenotazione);
    EXPECT_EQ(f.ValoreMassimoRaggiungibile->Value(), ui::vbUnchecked);
    EXPECT_FALSE(f.ValoreMassimoRaggiungibile->Enabled());
    // The slots form a chain: at first only slot 1 can be ticked, and each later one opens when
    // the slot before it is ticked. All five start on the clock's year.
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(f.AbilitaAnno[n]->Value(), ui::vbUnchecked);
        EXPECT_EQ(f.AbilitaAnno[n]->Enabled(), n == 0);
        EXPECT_EQ(f.Anno[n]->Caption(), S("2025"));
    }
    EXPECT_EQ(f.SSTab1->Tab(), 0);
    EXPECT_EQ(f.Grafico->ColumnCount(), 0);
    // The grid has one column for the month names plus one for each ticked year. Row 0 holds the
    // captions, so the months are rows 1 to 12.
    EXPECT_EQ(f.RigheArt->Cols(), 1);
    EXPECT_EQ(f.RigheArt->TextMatrix(12, 0), S("Dicembre"));
    EXPECT_TRUE(core::LeggiVariabileStringa(S("F_Statistiche_TipoStatistiche")).isEmpty());  // nothing stored at load

    // Ticking enables the next slot without ticking it; clearing slot 2 clears 3 to 5.
    Spunta(f.AbilitaAnno[0], ui::vbChecked);
    EXPECT_TRUE(f.AbilitaAnno[1]->Enabled());
    EXPECT_EQ(f.AbilitaAnno[1]->Value(), ui::vbUnchecked);
    Spunta(f.AbilitaAnno[1], ui::vbChecked);
    Spunta(f.AbilitaAnno[2], ui::vbChecked);
    Spunta(f.AbilitaAnno[3], ui::vbChecked);
    // Four ticked years and the month column make five.
    EXPECT_EQ(f.RigheArt->Cols(), 5);
    Spunta(f.AbilitaAnno[1], ui::vbUnchecked);
    // Slot 2 stays enabled after being cleared, because slot 1 before it is still ticked.
    EXPECT_TRUE(f.AbilitaAnno[1]->Enabled());
    for (int n = 2; n < 5; ++n) {
        EXPECT_FALSE(f.AbilitaAnno[n]->Enabled());
        EXPECT_EQ(f.AbilitaAnno[n]->Value(), ui::vbUnchecked);
    }
    // The controls count from 0 but the stored keys from 1: AbilitaAnno[0] is kept as
    // F_Statistiche_AbilitaAnno1. Only that slot is still ticked, and the slots cleared by the
    // chain must be stored clear as well.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(core::LeggiVariabileNumerica(QStringLiteral("F_Statistiche_AbilitaAnno%1").arg(n)), n == 1 ? 1 : 0);
    EXPECT_EQ(f.RigheArt->Cols(), 2);

    // "+" under a slot not ticked changes and stores its year.
    f.Piu[2]->fireClick();
    EXPECT_EQ(f.Anno[2]->Caption(), S("2026"));
    EXPECT_EQ(core::LeggiVariabileStringa(S("F_Statistiche_Anno3")), S("2026"));
    // Slot 3 now has another year but no tick, so the chart still has the single series of slot 1.
    EXPECT_EQ(f.Grafico->ColumnCount(), 1);
}

TEST_F(Finestre, BookingStatisticsChartGridTitlesAndOptionsKept)
{
    Prenotazione(QDateTime(QDate(2024, 7, 3), QTime(0, 0)), 1234.5);
    Prenotazione(QDateTime(QDate(2025, 7, 3), QTime(0, 0)), 100);
    Sql(S("INSERT INTO TabellaTipologieArticoliSpiaggia (Articolo, CodiceArticolo, Tipo) VALUES "
          "('Ombrellone', 'OMB', 'Prenotabile'), ('Cabina', 'CAB', 'Prenotabile'), ('Passerella', 'PAS', 'Non Prenotabile')"));
    // Two umbrellas and one cabin make the three places that the maximum is worked out from.
    // "Passerella" has no place and is not bookable, so it must not appear in the list of types.
    Sql(S("INSERT INTO TabellaStrutturaSpiaggia (CodiceArticolo, Numero) VALUES ('OMB', '1'), ('OMB', '2'), ('CAB', '1')"));
    Sql(S("INSERT INTO TabellaTipologieAttrezzatureSpiaggia (Attrezzatura, CodiceAttrezzatura, Qta) VALUES "
          "('Sdraio', 'SDR', 4), ('Lettino', 'LET', 3)"));
    // Both end days count: 20 to 30 June are 11 days and 1 to 10 July are 10. The booking crosses
    // a month end so that the split between the two rows can be checked.
    Posto(S("OMB"), QDate(2025, 6, 20), QDate(2025, 7, 10));

    F_Statistiche& f = Apri<F_Statistiche>();
    Spunta(f.AbilitaAnno[0], ui::vbChecked);
    Spunta(f.AbilitaAnno[1], ui::vbChecked);
    f.Meno[0]->fireClick();  // slot 1: 2024, slot 2: 2025
    ASSERT_EQ(f.Grafico->ColumnCount(), 2);
    EXPECT_EQ(f.Grafico->ColumnLabel(0), S("2024"));
    // The chart's rows start at 0 with January, so July is 6. In the grid, which has a caption
    // row, July is row 7.
    EXPECT_EQ(f.Grafico->RowLabel(6), S("Lug."));
    EXPECT_EQ(f.Grafico->Data(6, 0).value_or(-1), 1234.5);  // unrounded in the chart
    EXPECT_EQ(f.Grafico->Data(6, 1).value_or(-1), 100);
    EXPECT_EQ(f.Grafico->SeriesColor(0), 0x000000FF);
    EXPECT_EQ(f.RigheArt->TextMatrix(7, 1), S("1.234,50"));
    EXPECT_EQ(f.RigheArt->TextMatrix(0, 1), S("2024"));
    EXPECT_EQ(f.Grafico->Title(), S("STATISTICHE INCASSI SPIAGGIA"));
    EXPECT_EQ(f.Legenda2->Caption(), S("(Euro)"));
    EXPECT_TRUE(f.Grafico->AutoScale());

    // The rented days: places first, bookable types in ascending order, no type chosen.
    f.TipoStatistiche->SetText(StatisticaArticoliAffittati);
    EXPECT_EQ(core::LeggiVariabileStringa(S("F_Statistiche_TipoStatistiche")), StatisticaArticoliAffittati);
    EXPECT_TRUE(f.Articoli->Value());
    EXPECT_EQ(Voci(f.ArticoliAttrezzature), QStringList({S("Cabina"), S("Ombrellone")}));
    // The list of codes runs parallel to the list of names, so that one index picks both: index 1
    // is "Ombrellone" and "OMB".
    EXPECT_EQ(Voci(f.CodiceArticolo), QStringList({S("CAB"), S("OMB")}));
    EXPECT_TRUE(f.ArticoliAttrezzature->Text().isEmpty());
    EXPECT_FALSE(f.IncassiInBaseA->Enabled());
    EXPECT_EQ(f.Grafico->Title(), S("STATISTICHE ARTICOLI AFFITTATI"));
    EXPECT_EQ(f.Legenda2->Caption(), S("(N°)"));
    EXPECT_EQ(f.NumeroMaxArticoli->Text(), S("90"));  // 3 places * 31 = 93
    EXPECT_EQ(f.RigheArt->TextMatrix(6, 2), S("11"));
    EXPECT_EQ(f.RigheArt->TextMatrix(7, 2), S("10"));
    // The booking lies in 2025, so the 2024 column shows a written zero and not an empty cell.
    EXPECT_EQ(f.RigheArt->TextMatrix(7, 1), S("0"));

    f.ArticoliAttrezzature->SetListIndex(1);
    EXPECT_EQ(f.CodiceArticolo->Text(), S("OMB"));
    EXPECT_EQ(f.TitoloGriglia->Caption(), S("STATISTICHE ARTICOLI AFFITTATI (Ombrellone)"));
    // With the type chosen only its own two places count: 2 * 31 = 62, taken down to the whole
    // ten, 60.
    EXPECT_EQ(f.NumeroMaxArticoli->Text(), S("60"));
    f.ValoreMassimoRaggiungibile->SetValue(ui::vbChecked);
    f.ValoreMassimoRaggiungibile->MouseUp(ui::vbLeftButton, 0, 0, 0);
    EXPECT_FALSE(f.Grafico->AutoScale());
    // With the box ticked the scale is no longer automatic but ends at the maximum just worked out
    // for the chosen type.
    EXPECT_EQ(f.Grafico->Maximum(), 60);
    EXPECT_EQ(f.Grafico->MajorDivision(), 10);
    int tasto = ui::vbKeyDelete;
    f.ArticoliAttrezzature->KeyDown(tasto, 0);  // back to all types
    EXPECT_TRUE(f.ArticoliAttrezzature->Text().isEmpty());
    EXPECT_EQ(f.NumeroMaxArticoli->Text(), S("90"));

    f.Attrezzature->SetValue(true);
    EXPECT_EQ(Voci(f.ArticoliAttrezzature), QStringList({S("Lettino"), S("Sdraio")}));
    EXPECT_EQ(f.Grafico->Title(), S("STATISTICHE ATTREZZATURE AFFITTATE"));
    // Here the quantities count, not the places: 4 + 3 = 7 pieces, and 7 * 31 = 217 gives 210. It
    // is taken down to the ten and not to the nearest one, which would be 220.
    EXPECT_EQ(f.NumeroMaxArticoli->Text(), S("210"));

    f.TipoGrafico->SetText(S("Linee 3D"));
    EXPECT_EQ(f.Grafico->ChartType(), ui::vtChChartType3dLine);
    EXPECT_FALSE(f.Grafico->DrawsBars());
    EXPECT_TRUE(f.Grafico->DrawsInDepth());

    // Back to takings: the type is emptied, the maximum box disabled with its tick kept.
    f.TipoStatistiche->SetText(StatisticaIncassi);
    EXPECT_FALSE(f.Articoli->Enabled());
    EXPECT_FALSE(f.Articoli->Value());
    EXPECT_FALSE(f.ValoreMassimoRaggiungibile->Enabled());
    EXPECT_EQ(f.ValoreMassimoRaggiungibile->Value(), ui::vbChecked);
    // The tick is kept but has no effect while its box is disabled: for takings the scale is
    // automatic again.
    EXPECT_TRUE(f.Grafico->AutoScale());
    EXPECT_TRUE(f.IncassiInBaseA->Enabled());

    // The grid print, three slots wide.
    Spunta(f.AbilitaAnno[2], ui::vbChecked);
    f.SSTab1->SetTab(1);
    EXPECT_EQ(f.Stampa->Caption(), S("Stampa Tabella"));
    const QStringList righe = f.RigheStampa();
    EXPECT_EQ(righe[0], S("Data di Stampa: 10/09/2025"));
    EXPECT_EQ(righe[1], S("Tipo Statistiche: STATISTICHE INCASSI SPIAGGIA"));
    EXPECT_EQ(righe[4].size(), 56);
    // Nineteen lines: four of heading, the twelve months, and three more that belong to the
    // table's frame and captions.
    EXPECT_EQ(righe.size(), 4 + 1 + 1 + 12 + 1);

    // Reopened: the options come back.
    ui::Forms::Unload<F_Statistiche>();
    F_Statistiche& g = Apri<F_Statistiche>();
    EXPECT_EQ(g.TipoGrafico->Text(), S("Linee 3D"));
    EXPECT_EQ(g.TipoStatistiche->Text(), StatisticaIncassi);
    // The tick was stored while the box could be used and must survive a closing during which it
    // was disabled.
    EXPECT_EQ(g.ValoreMassimoRaggiungibile->Value(), ui::vbChecked);
    EXPECT_EQ(g.AnniSelezionati(), 3);
    EXPECT_EQ(g.Anno[0]->Caption(), S("2024"));
    EXPECT_EQ(g.Grafico->ColumnCount(), 3);
}

namespace {

// The numbers the chart draws (its value axis), the legend's years left out.
QStringList NumeriDelGrafico(ui::Chart* g, const QString& anno)
{
    // Painting the chart once and letting events run makes it lay out its labels; before that the
    // scene may not hold the final texts.
    g->grab();
    QCoreApplication::processEvents();
    QStringList numeri;
    // The scene also holds titles, months and legend. Only texts made of digits, points and
    // commas, with a possible minus, pass. The legend's year would pass as well, so it is dropped
    // by its exact text: "2025" goes, while an axis number written "2.025" stays.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9][0-9.,]*$"));
    for (QGraphicsItem* i : g->chart()->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i); t && t->isVisible()) {
            const QString testo = t->toPlainText();
            if (testo != anno && numero.match(testo).hasMatch())
                numeri << testo;
        }
    return numeri;
}

}  // namespace

TEST_F(Finestre, BookingStatisticsChartAxisWritesNumbersTheItalianWay)
{
    F_Statistiche& f = Apri<F_Statistiche>();
    // No year compared: a scale of fractions, with the decimal comma.
    QStringList numeri = NumeriDelGrafico(f.Grafico, S("2025"));
    // Without this check an empty list would let the loop below succeed without having looked at a
    // single number.
    ASSERT_FALSE(numeri.isEmpty());
    for (const QString& n : numeri)
        EXPECT_FALSE(n.contains(QLatin1Char('.'))) << n.toStdString();
    EXPECT_TRUE(std::any_of(numeri.begin(), numeri.end(), [](const QString& n) { return n.contains(QLatin1Char(',')); }))
        << numeri.join(S(" ")).toStdString();

    // Takings in thousands: whole steps written without decimals, the
    // thousands parted by a point.
    Prenotazione(QDateTime(QDate(2025, 7, 3), QTime(0, 0)), 4321.5);
    Spunta(f.AbilitaAnno[0], ui::vbChecked);
    numeri = NumeriDelGrafico(f.Grafico, S("2025"));
    ASSERT_FALSE(numeri.isEmpty());
    // One to three digits, then groups of three after a point. "500" and "4.000" match, while
    // "4000" and "0,5" do not.
    static const QRegularExpression intero(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})*$"));
    for (const QString& n : numeri)
        EXPECT_TRUE(intero.match(n).hasMatch()) << n.toStdString();
    // Takings of 4321.5 push the scale into the thousands, so at least one number must carry the
    // separating point.
    EXPECT_TRUE(std::any_of(numeri.begin(), numeri.end(), [](const QString& n) { return n.contains(QLatin1Char('.')); }))
        << numeri.join(S(" ")).toStdString();
}

// Each chart kind chosen in the window; the chart print, to a PDF file, is
// the drawing the window shows, under the company's name.
TEST_F(Finestre, BookingStatisticsPrintTheChartOfEveryKindAsShownUnderTheCompanyName)
{
    Sql(S("INSERT INTO Configurazioni (RagSociale) VALUES ('Bagni Azzurri')"));
    Prenotazione(QDateTime(QDate(2025, 7, 3), QTime(0, 0)), 1234.5);
    Prenotazione(QDateTime(QDate(2024, 8, 3), QTime(0, 0)), 800);
    F_Statistiche& f = Apri<F_Statistiche>();
    Spunta(f.AbilitaAnno[0], ui::vbChecked);
    Spunta(f.AbilitaAnno[1], ui::vbChecked);
    ASSERT_EQ(f.Grafico->ColumnCount(), 2);
    const QString pdf = dir.filePath(S("grafico.pdf"));
    // The hook answers the file question with the test's own path, so that every print lands where
    // it can be read back.
    report::hooks().choosePdfFile = [&](const QString&) { return pdf; };
    // The PDF printer's settings are shared by the whole process, so a copy is taken here and put
    // back after the loop.
    const core::Stampante prima = core::StampantePdf;
    core::StampantePdf.DeviceName = report::printers::pdfName();
    f.AbilitaStampaPdf->SetValue(ui::vbChecked);
    ASSERT_TRUE(f.StampaPdf->Visible());
    struct Caso {
        const char* tipo;
        bool barre, profondita;
    };
    // For each kind the two flags say whether it draws bars and whether it draws in depth. The
    // four cases cover each combination once.
    for (const Caso& c : {Caso{"Isogramma", true, false}, Caso{"Isogramma 3D", true, true}, Caso{"Linee", false, false},
                          Caso{"Linee 3D", false, true}}) {
        SCOPED_TRACE(c.tipo);
        f.TipoGrafico->SetText(S(c.tipo));
        Eventi();
        EXPECT_EQ(f.Grafico->DrawsBars(), c.barre);
        EXPECT_EQ(f.Grafico->DrawsInDepth(), c.profondita);
        // The previous round's file is deleted first, so that finding one afterwards proves this
        // round printed.
        QFile::remove(pdf);
        // The print button follows the open tab: the first prints the chart, the second the table.
        f.SSTab1->SetTab(0);
        f.Stampa->fireClick();
        ASSERT_TRUE(QFile::exists(pdf));
        // The picture prepared for printing is compared with the chart on screen pixel by pixel.
        // Both are converted to one format so that a difference in storage alone does not count.
        EXPECT_EQ(f.Image2->Picture().toImage().convertToFormat(QImage::Format_RGB32),
                  f.Grafico->Picture().toImage().convertToFormat(QImage::Format_RGB32));
        QProcess p;
        // pdftotext must be installed where the test runs; "-" sends the text to standard output.
        // If it cannot start, the output is empty and the check on the company's name fails.
        p.start(S("pdftotext"), {pdf, S("-")});
        p.waitForFinished(30000);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(S("Bagni Azzurri")));
    }
    core::StampantePdf = prima;
}

TEST_F(Finestre, BothStatisticsWindowsShowEveryControlWhole)
{
    // The unit caption lies over the chart's corner on purpose.
    Prenotazione(QDateTime(QDate(2025, 7, 3), QTime(0, 0)), 1234.5);
    Documento(S("Fattura"), QDate(2025, 7, 1), 1, S("ROSSI MARIO"), 100, 122, 0, {{S("Ombrellone"), 1, 100, 22, 122}});
    F_Statistiche& f = Apri<F_Statistiche>();
    Spunta(f.AbilitaAnno[0], ui::vbChecked);
    ASSERT_TRUE(f.StampaPdf->Visible());
    for (int tab : {0, 1}) {
        f.SSTab1->SetTab(tab);
        Eventi();
        // The audit gives back a list of what it found wrong with the controls, so an empty list
        // is the pass. It is run per tab because the hidden tab's controls are not laid out on
        // screen.
        EXPECT_EQ(test::AuditWindow(f), QStringList()) << "tab " << tab;
    }
    const QRect legenda = f.Legenda2->geometry();
    EXPECT_GE(legenda.top(), 0);  // below the tab strip
    EXPECT_TRUE(f.Grafico->geometry().contains(legenda));
    // The unit caption stands on the chart's white all round, clear of the
    // chart's border and corner.
    f.SSTab1->SetTab(0);
    Eventi();
    // The parent page is grabbed, not the caption, because the pixels around the caption belong to
    // the chart beneath it.
    const QImage pagina = f.Legenda2->parentWidget()->grab().toImage();
    int sulBianco = 0, attorno = 0;
    // Samples two rows of pixels, two above and two below the caption, reaching two pixels past
    // each side. A caption 100 pixels wide gives 104 columns and so 208 samples, and every one
    // must be white.
    for (int x = legenda.left() - 2; x <= legenda.right() + 2; ++x)
        for (int y : {legenda.top() - 2, legenda.bottom() + 2}) {
            ++attorno;
            sulBianco += pagina.pixelColor(x, y) == QColor(Qt::white);
        }
    EXPECT_EQ(sulBianco, attorno);
    EXPECT_EQ(prova::FuoriDalBordo(f.StampaPdf), QStringList());

    StatisticheVendita& v = Apri<StatisticheVendita>();
    v.TuttiDoc->fireClick();
    EXPECT_EQ(prova::FuoriDalBordo(v.StampaPdf), QStringList());
    // Each grouping lays the grid out differently, so the window is audited in all three. The loop
    // ends on the VAT layout, which is the one the first width check after it looks at.
    for (ui::OptionButton* o : {v.RaggruppaFatture, v.RaggruppaArticoli, v.RaggruppaPerIva}) {
        o->SetValue(true);
        o->MouseUp(ui::vbLeftButton, 0, 0, 0);
        Eventi();
        EXPECT_EQ(test::AuditWindow(v), QStringList()) << o->objectName().toStdString();
    }
    // The articles' and the VAT layouts fit the grid (the documents' list,
    // wider, scrolls sideways: below).
    EXPECT_EQ(prova::ColonneOltre(v.TestateFatt), 0);
    v.RaggruppaArticoli->SetValue(true);
    v.RaggruppaArticoli->MouseUp(ui::vbLeftButton, 0, 0, 0);
    Eventi();
    EXPECT_EQ(prova::ColonneOltre(v.TestateFatt), 0);
}

// The customer's column keeps its 6000 twips: a long name shows whole and the
// list scrolls sideways to the amounts; the print shows every column.
TEST_F(Finestre, DocumentListKeepsTheNameWholeAndScrollsSidewaysAndPrintsEveryColumn)
{
    const QString lungo = S("BAR DELL'ONDA SAS DI VERDI GIOVANNI & C.");
    Documento(S("Fattura"), QDate(2025, 7, 1), 1, lungo, 100, 122, 5, {{S("Ombrellone"), 1, 100, 22, 122}});
    StatisticheVendita& v = Apri<StatisticheVendita>();
    v.TuttiDoc->fireClick();
    v.CSconto->SetValue(ui::vbChecked);
    v.CScontoVal->SetValue(ui::vbChecked);
    v.Aggiorna->fireClick();
    Eventi();
    ASSERT_EQ(v.TestateFatt->Cols(), 8);
    // The two discount boxes ticked above bring their columns into view. Left clear, a discount
    // column has width 0, and this check would fail.
    for (int c = 0; c < 8; ++c)
        EXPECT_GT(v.TestateFatt->ColWidth(c), 0) << c;
    EXPECT_EQ(v.TestateFatt->ColWidth(3), 6000);
    EXPECT_EQ(v.TestateFatt->ColWidth(5), 1200);
    // Row 0 is the caption row, so 0 can stand for "not found".
    int riga = 0;
    for (int r = 1; r < v.TestateFatt->Rows(); ++r)
        if (v.TestateFatt->TextMatrix(r, 3) == lungo)
            riga = r;
    ASSERT_GT(riga, 0);
    const QRect cella = v.TestateFatt->cellRect(riga, 3);
    // Four pixels are set aside for the cell's margins, so the name must fit in what remains.
    EXPECT_LE(QFontMetrics(v.TestateFatt->font()).horizontalAdvance(lungo), cella.width() - 4);
    EXPECT_GT(prova::ColonneOltre(v.TestateFatt), 0);
    EXPECT_TRUE(v.TestateFatt->horizontalScrollBar()->isVisible());
    // The print keeps the layout's widths: every column, 136 characters.
    int piuLunga = 0;
    for (const QString& r : v.RigheStampa())
        piuLunga = std::max(piuLunga, static_cast<int>(r.size()));
    EXPECT_EQ(piuLunga, 136);
}

TEST_F(Finestre, BookingStatisticsHideTakingsWithoutFullAccess)
{
    // Takings are stored as the last choice on purpose: the restricted window must not bring them
    // back, but fall to the one statistic it offers. Access is taken away before opening because
    // the list is filled while the window loads.
    core::ScriviVariabileStringa(S("F_Statistiche_TipoStatistiche"), StatisticaIncassi);
    core::AccessoCompleto = false;
    F_Statistiche& f = Apri<F_Statistiche>();
    EXPECT_EQ(Voci(f.TipoStatistiche), QStringList({StatisticaArticoliAffittati}));
    EXPECT_EQ(f.TipoStatistiche->Text(), StatisticaArticoliAffittati);
    EXPECT_NE(f.Grafico->Title(), S("STATISTICHE INCASSI SPIAGGIA"));
}

namespace {

// Adds two documents that most checks count on. The invoice has a customer with an apostrophe, a
// discount and an item with price zero; the receipt is dated 29 February of a leap year. Together
// their totals make 122 + 24.40 = 146.40.
class FinestraDocumenti : public Finestre {
protected:
    void SetUp() override
    {
        Finestre::SetUp();
        Documento(S("Fattura"), QDate(2025, 7, 1), 1, S("Bar dell'Onda"), 100, 122, 2,
                  {{S("Ombrellone"), 2, 5, 22, 10}, {S("Nota"), 0, 0, 22, 0}});
        Documento(S("Ricevuta"), QDate(2016, 2, 29), 2, S("Rossi"), 20, 24.4, 0, {{S("Lettino"), 1, 20, 22, 20}});
    }
    // The search starts at row 0 because the list of types has no caption row, unlike the
    // documents' grid. It returns -1 when the type is not listed; callers look a row up by name
    // since new types can shift the others.
    static int Riga(const ui::FlexGrid* g, const QString& tipo)
    {
        for (int r = 0; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 1) == tipo)
                return r;
        return -1;
    }
};

}  // namespace

TEST_F(FinestraDocumenti, FirstOpeningMarksTypesAndGroups)
{
    StatisticheVendita& f = Apri<StatisticheVendita>();
    EXPECT_TRUE(f.RaggruppaFatture->Value());
    EXPECT_EQ(f.ListaDocumenti->Rows(), 2);
    EXPECT_FALSE(f.TipoSegnato(0));
    // One row is the caption alone, so nothing is listed until a type is marked.
    EXPECT_EQ(f.TestateFatt->Rows(), 1);  // every type unmarked: nothing listed
    EXPECT_EQ(f.TotaleTotNetto->Text(), S("0,00"));
    EXPECT_TRUE(f.AnnoRiferimento->Text().isEmpty());  // no kept text yet
    EXPECT_EQ(f.AnnoRiferimento->ListCount(), 11);
    EXPECT_EQ(f.PrezzoZero->Value(), ui::vbUnchecked);
    EXPECT_FALSE(f.PrezzoZero->Enabled());

    f.TuttiDoc->fireClick();
    EXPECT_TRUE(f.TipoSegnato(0));
    EXPECT_EQ(f.ListaDocumenti->CellBackColorAt(0, 1), 0x00C0C0FF);
    EXPECT_EQ(f.TestateFatt->Rows(), 3);
    EXPECT_EQ(f.TestateFatt->TextMatrix(0, 3), S("Ragione Sociale"));
    EXPECT_EQ(f.TestateFatt->ColWidth(6), 0);
    // Net total of both documents, 122 + 24.40, written with the decimal comma.
    EXPECT_EQ(f.TotaleTotNetto->Text(), S("146,40"));
    EXPECT_TRUE(f.TotaleTot->Text().isEmpty());

    // A click on a row toggles its mark.
    f.ListaDocumenti->SetRow(Riga(f.ListaDocumenti, S("Ricevuta")));
    f.ListaDocumenti->fireClick();
    // With the receipt unmarked, the caption and the invoice remain. The click acts on the current
    // row, which is why SetRow comes before it.
    EXPECT_EQ(f.TestateFatt->Rows(), 2);
    EXPECT_EQ(f.ListaDocumenti->CellBackColorAt(Riga(f.ListaDocumenti, S("Ricevuta")), 0), ui::vbWindowBackground);

    // "Dividi i Totali per Cliente" ticks "Visualizza Totali".
    Spunta(f.TotPerCliente, ui::vbChecked);
    EXPECT_EQ(f.VisTotali->Value(), ui::vbChecked);
    EXPECT_EQ(f.TestateFatt->ColWidth(0), 0);
    EXPECT_EQ(f.TestateFatt->ColWidth(3), 6000);

    // The item grouping: its layout, its totals, the discount boxes hidden.
    f.RaggruppaArticoli->SetValue(true);
    f.RaggruppaArticoli->MouseUp(ui::vbLeftButton, 0, 0, 0);
    EXPECT_EQ(f.TestateFatt->Cols(), 9);
    EXPECT_EQ(f.TestateFatt->TextMatrix(0, 4), S("Descrizione Articolo"));
    // Caption plus the invoice's two items. "Lettino" is missing because its document, the
    // receipt, was unmarked above.
    EXPECT_EQ(f.TestateFatt->Rows(), 3);  // Ombrellone, Nota
    EXPECT_EQ(f.ImponibileTot->Text(), S("10,00"));
    EXPECT_FALSE(f.CSconto->Visible());
    EXPECT_TRUE(f.PrezzoZero->Enabled());
    EXPECT_FALSE(f.VisTotali->Enabled());
    Spunta(f.PrezzoZero, ui::vbChecked);
    // Ticking the box drops the items priced zero: "Nota" goes and "Ombrellone" stays.
    EXPECT_EQ(f.TestateFatt->Rows(), 2);
    const QStringList righe = f.RigheStampa();
    EXPECT_TRUE(righe.contains(S("ARTICOLI PRESENTI: Tutti gli Articoli")));
    EXPECT_TRUE(righe.contains(S("Solo totali")));
    // The separator below the grid is as long as its lines.
    EXPECT_EQ(righe.last(), QString(righe[righe.size() - 2].size(), QLatin1Char('-')));

    f.RaggruppaPerIva->SetValue(true);
    f.RaggruppaPerIva->MouseUp(ui::vbLeftButton, 0, 0, 0);
    EXPECT_EQ(f.TestateFatt->Cols(), 11);
    // The items are worth 10 and 22% of that is 2.20, for a total of 12.20. The invoice's header
    // says 122, so these figures can only come from its rows.
    EXPECT_EQ(f.TestateFatt->TextMatrix(1, 10), S("2,20"));
    EXPECT_EQ(f.TotaleTot->Text(), S("12,20"));

    // Reopened: grouping, marks and ticks come back; a new type starts unmarked.
    ui::Forms::Unload<StatisticheVendita>();
    EXPECT_EQ(core::LeggiVariabileStringa(S("Statistiche_RaggruppaPer")), S("Iva"));
    // Each type has its own key, which holds the type's name when marked and an empty text when
    // not.
    EXPECT_EQ(core::LeggiVariabileStringa(S("Statistiche_DS_Fattura")), S("Fattura"));
    EXPECT_EQ(core::LeggiVariabileStringa(S("Statistiche_DS_Ricevuta")), S(""));
    EXPECT_EQ(core::LeggiVariabileStringa(S("Statistiche_daDocumentoMagazzino")), S("Documento"));
    // Inserted while the window is closed, so at the next loading this type has no stored mark.
    Documento(S("Bolla"), QDate(2025, 7, 2), 3, S("Rossi"), 1, 1, 0);
    StatisticheVendita& g = Apri<StatisticheVendita>();
    EXPECT_TRUE(g.RaggruppaPerIva->Value());
    EXPECT_TRUE(g.TipoSegnato(Riga(g.ListaDocumenti, S("Fattura"))));
    EXPECT_FALSE(g.TipoSegnato(Riga(g.ListaDocumenti, S("Bolla"))));
    EXPECT_EQ(g.PrezzoZero->Value(), ui::vbChecked);
    EXPECT_EQ(g.TotPerCliente->Value(), ui::vbChecked);
}

// The list's lines read in the grid, are painted and printed as the list
// gives them; a refresh that lists fewer documents leaves none of the others.
TEST_F(FinestraDocumenti, TheListedLinesAreTheListsAndGoWithTheNextRefresh)
{
    // Makes 37 documents, odd numbers invoices and even ones receipts, 39 with the fixture's two.
    // n % 28 + 1 keeps the day between 1 and 28, and every fifth document has a discount of 1.5.
    for (int n = 3; n < 40; ++n)
        Documento(n % 2 ? S("Fattura") : S("Ricevuta"), QDate(2025, 8, n % 28 + 1), n, S("Cliente %1").arg(n), n, n * 1.22,
                  n % 5 ? QVariant(0) : QVariant(1.5));
    StatisticheVendita& f = Apri<StatisticheVendita>();
    f.TuttiDoc->fireClick();
    Eventi();
    const Celle attese = [&] {
        // The expected lines are read directly from the archive with the window's own filter, on a
        // connection that ends with this block.
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        return LeggiListaDocumenti(d, f.Filtro(), false, false);
    }();
    ASSERT_EQ(f.TestateFatt->Rows(), static_cast<int>(attese.size()) + 1);
    for (int r = 1; r < f.TestateFatt->Rows(); ++r)
        for (int c = 0; c < 8; ++c)
            ASSERT_EQ(f.TestateFatt->TextMatrix(r, c), attese[static_cast<size_t>(r - 1)][c]) << r << "," << c;
    // The print lists every line's type, number and customer.
    const QStringList stampa = f.RigheStampa();
    const QString tutte = stampa.join(QLatin1Char('\n'));
    for (const QStringList& riga : attese)
        EXPECT_TRUE(tutte.contains(riga[3])) << riga[3].toStdString();
    // A line is selected and painted as any other.
    f.TestateFatt->SetRow(5);
    f.TestateFatt->SetFocus();
    Eventi();
    EXPECT_FALSE(f.TestateFatt->grab().isNull());
    EXPECT_EQ(f.TestateFatt->Text(), attese[4][f.TestateFatt->Col()]);

    f.ListaDocumenti->SetRow(Riga(f.ListaDocumenti, S("Fattura")));
    f.ListaDocumenti->fireClick();  // "Fattura" unmarked
    for (int r = 1; r < f.TestateFatt->Rows(); ++r)
        EXPECT_NE(f.TestateFatt->TextMatrix(r, 0), S("Fattura")) << r;
    // Twenty invoices leave the list and nineteen receipts stay. Reading one row past the end must
    // give an empty text and not a line from the longer list before.
    EXPECT_EQ(f.TestateFatt->TextMatrix(f.TestateFatt->Rows(), 0), QString());
}

TEST_F(FinestraDocumenti, PeriodCustomerAndOpeningADocument)
{
    StatisticheVendita& f = Apri<StatisticheVendita>();
    f.TuttiDoc->fireClick();
    f.AnnoRiferimento->SetText(S("2016"));
    f.AnnoRiferimento->fireClick();
    f.Mese->SetListIndex(1);  // Febbraio
    // The first date is written with the month unpadded and the last one with two digits; both are
    // compared as text. 2016 is a leap year, so February ends on the 29th.
    EXPECT_EQ(f.daDataDoc->Text(), S("01/2/2016"));
    EXPECT_EQ(f.aDataDoc->Text(), S("29/02/2016"));
    // The receipt is dated on the very last day of the period and must be found, so the end date
    // is included.
    ASSERT_EQ(f.TestateFatt->Rows(), 2);
    EXPECT_EQ(f.TestateFatt->TextMatrix(1, 0), S("Ricevuta"));
    f.Command2->fireClick();
    EXPECT_TRUE(f.daDataDoc->Text().isEmpty());
    EXPECT_EQ(f.Mese->Text(), S("<mese>"));
    EXPECT_EQ(f.TestateFatt->Rows(), 3);

    // A month while the year reads "<anno>" takes the current year.
    f.Mese->SetListIndex(6);
    EXPECT_EQ(f.AnnoRiferimento->Text(), S("2025"));
    // The months count from 0, so index 6 is July, and its last day in the clock's year is the
    // 31st.
    EXPECT_EQ(f.aDataDoc->Text(), S("31/07/2025"));
    f.Command2->fireClick();

    // The customer proposals, and an apostrophe in the name.
    f.RagSociale->SetText(S("B"));
    // The text is where the list starts, not a filter: "Rossi" is proposed for "B" because it
    // comes after it.
    EXPECT_EQ(Voci(f.RagSociale), QStringList({S("Bar dell'Onda"), S("Rossi")}));
    f.RagSociale->SetText(S("Bar dell'Onda"));
    f.Aggiorna->fireClick();
    EXPECT_EQ(f.TestateFatt->Rows(), 2);
    f.Command1->fireClick();
    EXPECT_EQ(f.TestateFatt->Rows(), 3);

    // A double click on a listed document hands it over after the question.
    QStringList aperto;
    ImpostaAperturaDocumento([&](const QString& t, const QString& d, const QString& n) { aperto = {t, d, n}; });
    f.TestateFatt->SetRow(0);
    // The caption row has no document behind it. No answer is queued yet, so no question is
    // expected here.
    f.TestateFatt_DblClick();  // the caption row: nothing
    f.TestateFatt->SetRow(1);
    dialoghi->Answer(ui::vbNo, S("Carico il Documento a cui fa riferimento il movimento?"));
    f.TestateFatt_DblClick();
    EXPECT_TRUE(aperto.isEmpty());
    dialoghi->Answer(ui::vbYes, S("Carico il Documento a cui fa riferimento il movimento?"));
    f.TestateFatt_DblClick();
    // The document is identified by the type, date and number of the selected row, in that order
    // and as text.
    EXPECT_EQ(aperto, QStringList({S("Fattura"), S("01/07/2025"), S("1")}));
}

// A year typed into the quick choice that is no year is refused when a month
// is chosen: the period stays, never built from another year.
// The customer proposals begin at the text, letter case and accents not
// counted, in the order an Italian reads the names, one for the names that
// differ by letter case only.
TEST_F(FinestraDocumenti, TheCustomerProposalsFoldEveryLetter)
{
    // Numbers 11 to 16 keep clear of the fixture's 1 and 2. "Èlite Srl" and "ÉLITE SRL" differ in
    // the accent as well as in case, so both must be proposed.
    int numero = 10;
    for (const char* n : {"Èlite Srl", "ÜNAL Deniz", "ÆRØ", "elite bar", "ÉLITE SRL", "Zeta"})
        Documento(S("Fattura"), QDate(2025, 7, 2), ++numero, S(n), 10, 12.2, 0, {{S("Ombrellone"), 1, 10, 22, 10}});
    StatisticheVendita& f = Apri<StatisticheVendita>();
    const struct {
        const char* testo;
        QStringList voci;
    } casi[] = {
        {"èlite", {S("elite bar"), S("Èlite Srl"), S("ÉLITE SRL"), S("Rossi"), S("ÜNAL Deniz"), S("Zeta")}},
        {"ünal", {S("ÜNAL Deniz"), S("Zeta")}},
        {"ærø", {S("ÆRØ"), S("Bar dell'Onda"), S("elite bar"), S("Èlite Srl"), S("ÉLITE SRL"), S("Rossi"),
                 S("ÜNAL Deniz"), S("Zeta")}},
    };
    // "ærø" sorts before "Bar", as if it began with "ae", and so brings all eight names; "ünal"
    // sorts under U and leaves two.
    for (const auto& c : casi) {
        f.RagSociale->SetText(S(c.testo));
        EXPECT_EQ(Voci(f.RagSociale), c.voci) << c.testo;
    }
}

TEST_F(FinestraDocumenti, AYearTypedForTheMonthIsAYearOrRefused)
{
    StatisticheVendita& f = Apri<StatisticheVendita>();
    f.TuttiDoc->fireClick();
    f.daDataDoc->SetText(S("01/07/2025"));
    f.aDataDoc->SetText(S("31/07/2025"));
    ASSERT_TRUE(f.AnnoRiferimento->lineEdit());  // an editable combo
    QWidget* campo = f.AnnoRiferimento->lineEdit();
    int mese = 2;
    // In turn: a letter after the year, five digits, two digits, a number too large for 32 bits, a
    // negative one, and a blank inside.
    for (const char* anno : {"2017x", "20170", "17", "99999999999", "-5", "20 17"}) {
        SCOPED_TRACE(anno);
        // Alternates between 3 and 2, starting with 3, so that each round is a real change of
        // month.
        mese = mese == 2 ? 3 : 2;  // a choice of another month each time
        // The field is emptied first, because the typed text would otherwise join what the
        // previous round left there.
        f.AnnoRiferimento->SetText({});
        f.AnnoRiferimento->SetFocus();
        test::type(campo, S(anno));
        ASSERT_EQ(f.AnnoRiferimento->Text(), S(anno));
        // The answer must be waiting before the month is chosen, since the message opens during
        // that call. Pending() at 0 afterwards proves that it was shown.
        dialoghi->Answer(ui::vbOK, MessaggioAnnoNonValido);
        f.Mese->SetListIndex(mese);
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
        EXPECT_EQ(f.daDataDoc->Text(), S("01/07/2025"));
        EXPECT_EQ(f.aDataDoc->Text(), S("31/07/2025"));
        EXPECT_EQ(f.AnnoRiferimento->Text(), S(anno));
    }
    f.AnnoRiferimento->SetText({});
    test::type(campo, S("2016"));
    f.Mese->SetListIndex(1);  // Febbraio
    EXPECT_EQ(f.daDataDoc->Text(), S("01/2/2016"));
    EXPECT_EQ(f.aDataDoc->Text(), S("29/02/2016"));
}

TEST_F(FinestraDocumenti, AmountsHiddenWithoutFullAccessAndPrintToPdf)
{
    core::AccessoCompleto = false;
    StatisticheVendita& f = Apri<StatisticheVendita>();
    f.TuttiDoc->fireClick();
    // Without full access the amount columns shrink to width 0, the totals stay empty, and the
    // print must not reveal what the screen hides.
    EXPECT_EQ(f.TestateFatt->ColWidth(4), 0);
    EXPECT_EQ(f.TestateFatt->ColWidth(5), 0);
    EXPECT_TRUE(f.TotaleTotNetto->Text().isEmpty());
    for (const QString& r : f.RigheStampa())
        EXPECT_FALSE(r.contains(S("122,00"))) << r.toStdString();

    core::AccessoCompleto = true;
    // The window is already open, so the regained access takes effect through a refresh and not
    // through a new loading.
    f.Aggiorna->fireClick();
    report::hooks().previewShown = [](QPrintPreviewDialog& d) { d.close(); };
    f.Stampa_Click();
    EXPECT_TRUE(f.repFattura().lastResult().ok) << f.repFattura().lastErrorText().toStdString();
    EXPECT_EQ(f.repFattura().request().destination, report::Destination::Preview);
    EXPECT_EQ(f.repFattura().request().reportFileName, S("Statistiche.rpt"));
    EXPECT_EQ(Conta(S("Stampa")), 0);  // the work table is left as it was
}

// The archive path as the settings window writes it, with a Windows
// separator before the file's name: both windows and the table's print open
// the same archive as every other road.
TEST_F(Finestre, BothWindowsAndTheTablePrintOpenAnArchiveNamedWithWindowsSeparators)
{
    Prenotazione(QDateTime(QDate(2025, 7, 3), QTime(0, 0)), 1234.5);
    Documento(S("Fattura"), QDate(2025, 7, 1), 1, S("Rossi"), 100, 122, 5, {{S("Ombrellone"), 1, 100, 22, 122}});
    // Only the last separator is a backslash (doubled for C++), the rest of the path keeps Qt's
    // slashes. Where the backslash is an ordinary character in file names, the path taken
    // literally would name a different file. The rows above were written before the change.
    core::PercorsoDatabase = dir.path() + S("\\Archivio.mdb");
    F_Statistiche& f = Apri<F_Statistiche>();
    Spunta(f.AbilitaAnno[0], ui::vbChecked);
    f.SSTab1->SetTab(1);
    bool anteprima = false;
    report::hooks().previewShown = [&](QPrintPreviewDialog& d) {
        anteprima = true;
        d.close();
    };
    f.Stampa->fireClick();
    EXPECT_TRUE(anteprima);
    StatisticheVendita& v = Apri<StatisticheVendita>();
    v.TuttiDoc->fireClick();
    v.Aggiorna->fireClick();
    Eventi();
    EXPECT_GT(v.TestateFatt->Rows(), 1);
    // A window that could not open the archive might still show itself, so the test also asks that
    // no message appeared.
    EXPECT_EQ(dialoghi->Texts(), QStringList());
}

// A document of ten-digit amounts: its figures are shown whole in the list
// and in the totals boxes (drawn smaller), and the print keeps every line's
// columns, its separators as long as the lines.
TEST_F(Finestre, DocumentStatisticsShowAndPrintLargeAmountsWhole)
{
    Documento(S("Fattura"), QDate(2025, 7, 1), 1, S("Rossi"), 81295350713.11, 99180327870, 0,
              {{S("Ombrellone"), 1, 81295350713.11, 22, 81295350713.11}});
    // The small document gives the print a short line, whose column bars must stand exactly under
    // those of the long one.
    Documento(S("Fattura"), QDate(2025, 7, 2), 2, S("Bianchi"), 10, 12.2, 0, {{S("Lettino"), 1, 10, 22, 10}});
    StatisticheVendita& v = Apri<StatisticheVendita>();
    v.TuttiDoc->fireClick();
    v.Aggiorna->fireClick();
    Eventi();
    ui::FlexGrid* g = v.TestateFatt;
    int riga = -1;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 3) == S("Rossi"))
            riga = r;
    ASSERT_GT(riga, 0);
    int grandi = 0;
    for (int c = 0; c < g->Cols(); ++c) {
        const QString t = g->TextMatrix(riga, c);
        // Only the start of the figures is compared, enough to pick out the two large amounts of
        // this row and pass over its other cells.
        if (!t.startsWith(S("81.295.350.71")) && !t.startsWith(S("99.180.327.87")))
            continue;
        ++grandi;
        EXPECT_EQ(test::DisegnatoDentro(g, t, g->cellRect(riga, c)), QString());
    }
    EXPECT_GE(grandi, 2);
    for (ui::TextBox* box : {v.ImponibileTotNetto, v.TotaleTotNetto}) {
        ASSERT_TRUE(box->Text().startsWith(S("81.295.350.7")) || box->Text().startsWith(S("99.180.3")))
            << box->Name().toStdString() << " " << box->Text().toStdString();
        EXPECT_EQ(test::DisegnatoDentro(box, box->Text(), box->rect()), QString());
    }

    const QStringList righe = v.RigheStampa();
    // Gives the positions of the column bars in a line; equal lists mean that no figure pushed a
    // column out of place.
    const auto barre = [](const QString& linea) {
        QList<qsizetype> b;
        for (qsizetype i = 0; i < linea.size(); ++i)
            if (linea[i] == QLatin1Char('|'))
                b << i;
        return b;
    };
    // The table closes the print: a separator, one line for each grid row with the caption, and a
    // last separator. With three rows these are the last five lines, so the upper separator stands
    // at size - 5.
    const qsizetype sopra = righe.size() - g->Rows() - 2;
    ASSERT_GE(sopra, 0);
    const QString& titolo = righe[sopra + 1];
    EXPECT_EQ(righe[sopra], QString(titolo.size(), QLatin1Char('-')));
    EXPECT_EQ(righe.last(), righe[sopra]);
    for (qsizetype i = sopra + 1; i < righe.size() - 1; ++i)
        EXPECT_EQ(barre(righe[i]), barre(titolo)) << righe[i].toStdString();
    // The bar right after the decimals shows that the amount fills its column to the end without
    // being cut.
    EXPECT_TRUE(righe.join(QLatin1Char('\n')).contains(S("99.180.327.870,00|"))) << righe.join(QLatin1Char('\n')).toStdString();
}
