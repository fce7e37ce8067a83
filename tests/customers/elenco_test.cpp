// The customer list: filters, sorting and count, the filter lists, opening a
// card, the exports and the print.
#include "ArchivioClienti.h"
#include "core/StampaGenerica.h"
#include "core/Variabili.h"
#include "customers/Esportazioni.h"
#include "customers/F_ElencoAnagrafiche.h"
#include "customers/F_SchedaAnagrafica.h"
#include "customers/StampeClienti.h"
#include "platform/report/Report.h"
#include "platform/system/Folders.h"
#include "support/ui_lettura.h"

#include <QFile>
#include <QProcess>

using namespace customers;
using prova::S;

using test::Voci;

namespace {

// Drives the customer list window through its controls and checks the grid, the filter lists, the
// remembered options, the exported files and the printed lines. SetUp adds the same four cards
// before each test, and the expected rows, counts and file contents follow from them. Tests that
// need extra cards add them before ApriElenco, because the grid is read as it stands once the
// window has opened. Dialog answers are queued on dialoghi before the call that raises the dialog.
// The report folder and hooks are global state, which TearDown puts back.
class Elenco : public prova::ArchivioClienti {
protected:
    // The base fixture is set up first because the cards are added through its AggiungiCliente.
    // Together they cover the edge cases of sorting, filters and exports: a code without a leading
    // number, and phones, e-mails, towns and provinces that are blank or not given.
    void SetUp() override
    {
        prova::ArchivioClienti::SetUp();
        // The templates come from the source tree named by the environment variable. When it is
        // unset the path is just templates under the working directory.
        report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
        // The blanks around this phone number must not reach the export, which expects 333 111
        // with only the inner blank kept.
        AggiungiCliente({.codice = S("10"), .ragSociale = S("Alfa"), .comune = S("Rimini"), .provincia = S("RN"),
                         .cellulare = S(" 333 111 "), .email = S("alfa@esempio.it")});
        // An e-mail made of blanks counts as no address, so this card adds nothing to the e-mail
        // export. The apostrophe in the town tries the filter with a quote inside the value.
        AggiungiCliente({.codice = S("2"), .ragSociale = S("Beta"), .comune = S("Sant'Angelo"), .provincia = S("RN"),
                         .cellulare = S("333 222"), .email = S("   ")});
        AggiungiCliente({.codice = S("B1"), .ragSociale = S("Gamma"), .comune = S("Milano"), .provincia = S("MI"),
                         .email = S("gamma@esempio.it")});
        // The code 02 has the same number as 2, so the order by code needs its second criterion,
        // the text, to place the two.
        AggiungiCliente({.codice = S("02"), .ragSociale = S("Delta")});  // no town, no province
    }
    // A hook may hold a lambda that refers to a local variable of the test, so the hooks are reset
    // before another test could call them. The base fixture is taken down last, in the reverse
    // order of SetUp.
    void TearDown() override
    {
        report::setTemplateFolder(QString());
        report::resetHooks();
        prova::ArchivioClienti::TearDown();
    }
    // The pending events are run before the form is handed back, so the tests read a filled grid.
    // The reference is to the instance that Forms holds: after an Unload the window has to be
    // fetched again.
    F_ElencoAnagrafiche& ApriElenco()
    {
        F_ElencoAnagrafiche& f = ui::Forms::get<F_ElencoAnagrafiche>();
        f.Show();
        Eventi();
        return f;
    }
    // Row 0 holds the headings, so reading starts at row 1. A grid with only its headings gives an
    // empty list.
    static QStringList Colonna(const ui::FlexGrid* g, int c)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, c);
        return out;
    }
    // Reads the raw bytes, without text mode, so the comparisons see the real line ends and code
    // page. A file that can't be opened gives an empty array too, so an empty result alone doesn't
    // prove that the file was written.
    static QByteArray Leggi(const QString& percorso)
    {
        QFile f(percorso);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

}  // namespace

TEST_F(Elenco, FiltersSortAndCount)
{
    F_ElencoAnagrafiche& f = ApriElenco();
    EXPECT_EQ(Colonna(f.RigheArt, 2), QStringList({S("Alfa"), S("Beta"), S("Delta"), S("Gamma")}));
    EXPECT_EQ(f.Totale->Caption(), S("4"));
    EXPECT_EQ(f.RigheArt->ColWidth(0), 0);
    EXPECT_EQ(f.RigheArt->TextMatrix(0, 9), S("Mail"));
    EXPECT_EQ(f.RigheArt->CellBackColorAt(2, 1), 0x00E0E0E0);
    EXPECT_EQ(f.RigheArt->CellBackColorAt(3, 1), 0);

    // The filter lists: ascending, empty values left out, filled up to 7.
    EXPECT_EQ(Voci(f.Comune), QStringList({S("Milano"), S("Rimini"), S("Sant'Angelo"), "", "", "", ""}));
    // Two cards are in RN, but the list offers it once.
    EXPECT_EQ(Voci(f.Provincia), QStringList({S("MI"), S("RN"), "", "", "", "", ""}));

    // The click on Command2 applies the filter. Case is ignored, so small letters find Beta.
    f.Comune->SetText(S("sant'angelo"));
    f.Command2->fireClick();
    EXPECT_EQ(Colonna(f.RigheArt, 2), QStringList({S("Beta")}));
    f.Comune->SetText(S("Sant"));  // a beginning finds nothing
    f.Command2->fireClick();
    EXPECT_EQ(f.Totale->Caption(), S("0"));
    // The town is emptied first, so the count of 2 is owed to the province alone: Alfa and Beta.
    f.Comune->SetText(QString());
    f.Provincia->SetText(S("RN"));
    f.Command2->fireClick();
    EXPECT_EQ(f.Totale->Caption(), S("2"));
    f.Command3->fireClick();  // "C" empties both filters
    EXPECT_TRUE(f.Provincia->Text().isEmpty());
    // The same button refreshes the list: the count is back to 4 with no click on Command2.
    EXPECT_EQ(f.Totale->Caption(), S("4"));

    // Code order: by number, codes without one first, equal numbers by text.
    f.Ordinamento->SetListIndex(0);
    EXPECT_EQ(core::LeggiVariabileStringa(S("F_ElencoAnagrafiche_Ordinamento")), S("Codice"));
    // B1 has no leading number and comes first. 02 and 2 are both 2 and go by text, where 0
    // precedes 2. 10 comes last because it is compared as a number; as text it would come before
    // 2.
    EXPECT_EQ(Colonna(f.RigheArt, 1), QStringList({S("B1"), S("02"), S("2"), S("10")}));
    f.Decrescente->SetValue(true);
    f.Decrescente->MouseUp(ui::vbLeftButton, 0, 0, 0);
    // The whole order is turned round, equal numbers included: 2 now precedes 02.
    EXPECT_EQ(Colonna(f.RigheArt, 1), QStringList({S("10"), S("2"), S("02"), S("B1")}));
    // The two directions are stored under separate names and must be opposite to each other.
    EXPECT_TRUE(core::LeggiVariabileBoolean(S("F_ElencoAnagrafiche_Decrescente")));
    EXPECT_FALSE(core::LeggiVariabileBoolean(S("F_ElencoAnagrafiche_Crescente")));

    // The stored options come back when the window opens again.
    ui::Forms::Unload<F_ElencoAnagrafiche>();
    F_ElencoAnagrafiche& g = ApriElenco();
    EXPECT_EQ(g.Ordinamento->Text(), S("Codice"));
    EXPECT_TRUE(g.Decrescente->Value());
    EXPECT_EQ(Colonna(g.RigheArt, 1).first(), S("10"));
}

// The town filter folds every Latin letter: "città alta" lists the cards of
// CITTÀ ALTA and of Città Alta, which its list offers once; the names sort
// with their accented capitals among their small letters.
TEST_F(Elenco, TheFiltersAndOrderFoldAccentedCapitals)
{
    // The first two towns differ only in case, the accented letter included, and so do BG and bg.
    AggiungiCliente({.codice = S("20"), .ragSociale = S("ÈLITE"), .comune = S("CITTÀ ALTA"), .provincia = S("BG")});
    AggiungiCliente({.codice = S("21"), .ragSociale = S("èlite bis"), .comune = S("Città Alta"), .provincia = S("bg")});
    AggiungiCliente({.codice = S("22"), .ragSociale = S("Zeta"), .comune = S("Citta Alta"), .provincia = S("BG")});
    F_ElencoAnagrafiche& f = ApriElenco();
    EXPECT_EQ(f.Comune->List(0), S("Citta Alta"));  // no accent: another town
    EXPECT_EQ(f.Comune->List(1).compare(S("città alta"), Qt::CaseInsensitive), 0);
    // Milano in the third place shows that the accented town took one entry, not two.
    EXPECT_EQ(f.Comune->List(2), S("Milano"));
    // The accented names stand between Delta and Gamma, as names in E do. By plain character value
    // they would come after Zeta.
    EXPECT_EQ(Colonna(f.RigheArt, 2),
              QStringList({S("Alfa"), S("Beta"), S("Delta"), S("ÈLITE"), S("èlite bis"), S("Gamma"), S("Zeta")}));
    for (const char* comune : {"città alta", "CITTÀ ALTA"}) {
        f.Comune->SetText(S(comune));
        f.Command2->fireClick();
        EXPECT_EQ(Colonna(f.RigheArt, 2), QStringList({S("ÈLITE"), S("èlite bis")})) << comune;
    }
}

// Picking takes two steps: a click highlights a row and remembers it, then ApriScheda or a double
// click opens its card. The rows are in name order, so row 2 is Beta and row 3 is Delta.
TEST_F(Elenco, PickingARowOpensItsCardAndClosesTheList)
{
    F_ElencoAnagrafiche& f = ApriElenco();
    f.RigheArt->SetRow(2);
    f.RigheArt->fireClick();
    EXPECT_EQ(f.RigheArt->CellBackColorAt(2, 1), 0x00FFC0C0);
    int esc = ui::vbKeyEscape;
    f.RigheArt->KeyPress(esc);  // Esc: nothing picked any more
    f.ApriScheda();
    // Opening a card closes the list, so a list still loaded means that no card was opened.
    EXPECT_TRUE(ui::Forms::IsLoaded<F_ElencoAnagrafiche>());
    f.RigheArt->SetRow(2);  // the highlighted row again: nothing picked
    f.RigheArt->fireClick();
    f.ApriScheda();
    EXPECT_TRUE(ui::Forms::IsLoaded<F_ElencoAnagrafiche>());
    f.RigheArt->SetRow(3);
    f.RigheArt->fireClick();
    EXPECT_EQ(f.RigheArt->CellBackColorAt(2, 1), 0x00E0E0E0);  // its stripe back
    f.RigheArt->fireDblClick();
    EXPECT_FALSE(ui::Forms::IsLoaded<F_ElencoAnagrafiche>());
    ASSERT_TRUE(ui::Forms::IsLoaded<F_SchedaAnagrafica>());
    EXPECT_EQ(ui::Forms::get<F_SchedaAnagrafica>().Blocco().RagSociale()->Text(), S("Delta"));
}

// An export raises its dialogs in a fixed order: the file choice, the overwrite question if the
// file exists, then the closing message. The answers are queued in that order, with the text
// expected of each message.
TEST_F(Elenco, ExportsWriteOneValueALineAndAskBeforeOverwriting)
{
    F_ElencoAnagrafiche& f = ApriElenco();
    const QString posta = dir.filePath(S("posta.txt"));
    dialoghi->ChooseFile(posta);
    dialoghi->Answer(ui::vbOK, S("Procedura conclusa, n.ro email esportate: 2"));
    f.EsportaLista_Click();
    EXPECT_EQ(dialoghi->Requests()[0].text, S("Seleziona Cartella di destinazione"));
    EXPECT_EQ(dialoghi->Requests()[0].defaultText, S("ExportEmail.txt"));
    EXPECT_EQ(Leggi(posta), QByteArray("alfa@esempio.it\r\ngamma@esempio.it\r\n"));

    // An existing file: No leaves it as it was, Yes replaces it.
    const QString cell = dir.filePath(S("cell.txt"));
    QFile vecchio(cell);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    dialoghi->ChooseFile(cell);
    dialoghi->Answer(ui::vbNo, S("ATTENZIONE! Esiste un file con lo stesso nome. Sovrascriverlo?"));
    dialoghi->Answer(ui::vbOK, S("Procedura Annullata"));
    f.EsportaTel_Click();
    EXPECT_EQ(Leggi(cell), QByteArray("vecchio"));
    dialoghi->ChooseFile(cell);
    dialoghi->Answer(ui::vbYes, S("ATTENZIONE! Esiste un file con lo stesso nome. Sovrascriverlo?"));
    dialoghi->Answer(ui::vbOK, S("Procedura conclusa, totale numeri esportati: 2"));
    f.EsportaTel_Click();
    EXPECT_EQ(Leggi(cell), QByteArray("333 111\r\n333 222\r\n"));

    // Cancelled: nothing written.
    dialoghi->CancelFile();
    dialoghi->Answer(ui::vbOK, S("Operazione Annullata"));
    f.EsportaLista_Click();

    // No customer listed: an empty file and a count of 0.
    f.Comune->SetText(S("Nessuno"));
    // No card has this town, so the grid is empty after the refresh. The export goes by the rows
    // listed, not by the whole archive.
    f.Command2->fireClick();
    const QString vuoto = dir.filePath(S("vuoto.txt"));
    dialoghi->ChooseFile(vuoto);
    dialoghi->Answer(ui::vbOK, S("Procedura conclusa, n.ro email esportate: 0"));
    f.EsportaLista_Click();
    EXPECT_TRUE(QFile::exists(vuoto));
    EXPECT_TRUE(Leggi(vuoto).isEmpty());
}

TEST_F(Elenco, ExportDialogStartsInTheDocumentsThenInTheFolderLastChosen)
{
    F_ElencoAnagrafiche& f = ApriElenco();
    // Goes through the requests from the newest back, because the message boxes that follow a file
    // dialog are recorded in the same list.
    auto cartellaIniziale = [&] {
        for (auto r = dialoghi->Requests().rbegin(); r != dialoghi->Requests().rend(); ++r)
            if (r->kind == ui::DialogKind::SaveFile)
                return r->initDir;
        return S("(nessun dialogo)");
    };
    ASSERT_TRUE(QDir().mkpath(dir.filePath(S("scelta"))));
    dialoghi->ChooseFile(dir.filePath(S("scelta/posta.txt"))).Answer(ui::vbOK);
    f.EsportaLista_Click();
    EXPECT_EQ(cartellaIniziale(), sys::DocumentsFolder());
    EXPECT_NE(cartellaIniziale(), sys::ProgramFolder());
    // Both exports share the dialog: the next one opens where the last file went,
    // and a cancelled one changes nothing.
    dialoghi->CancelFile().Answer(ui::vbOK, S("Operazione Annullata"));
    f.EsportaTel_Click();
    EXPECT_EQ(cartellaIniziale(), dir.filePath(S("scelta")));
    dialoghi->ChooseFile(dir.filePath(S("cell.txt"))).Answer(ui::vbOK);
    f.EsportaTel_Click();
    // The cancelled export left the remembered folder alone. The file chosen just now lies in dir,
    // which shows only in the next file dialog.
    EXPECT_EQ(cartellaIniziale(), dir.filePath(S("scelta")));
    dialoghi->CancelFile().Answer(ui::vbOK);
    f.EsportaLista_Click();
    EXPECT_EQ(cartellaIniziale(), dir.path());
}

// Calls ScriviEsportazione directly, without the window. The blanks around the value are dropped
// and the accented letter becomes the single byte ec, where UTF-8 would take two.
TEST_F(Elenco, ExportIsWrittenInTheAnsiCodePage)
{
    EXPECT_TRUE(ScriviEsportazione(dir.filePath(S("a.txt")), {S(" forlì@esempio.it ")}).riuscita);
    EXPECT_EQ(Leggi(dir.filePath(S("a.txt"))), QByteArray("forl\xec@esempio.it\r\n"));
    // The folder manca doesn't exist, so the file can't be created. The failure comes back in the
    // result, with a description for the user.
    const EsitoEsportazione esito = ScriviEsportazione(dir.filePath(S("manca/a.txt")), {S("x")});
    EXPECT_FALSE(esito.riuscita);
    EXPECT_FALSE(esito.descrizione.isEmpty());
}

// The rows come from the last refresh, the heading from the filter boxes as they stand at the
// print. Both RN cards are therefore printed under a heading that names Rimini, where only one of
// them is.
TEST_F(Elenco, PrintWritesTheListLinesAndAPdf)
{
    F_ElencoAnagrafiche& f = ApriElenco();
    f.Provincia->SetText(S("RN"));
    f.Command2->fireClick();
    f.Comune->SetText(S("Rimini"));  // changed after the refresh: the heading shows it all the same

    const QString pdf = dir.filePath(S("elenco.pdf"));
    // The hook gives the file name in place of a dialog. It holds pdf by reference and must not be
    // called once the test has ended.
    report::hooks().choosePdfFile = [&](const QString&) { return pdf; };
    ASSERT_TRUE(f.StampaPdf->Visible());
    f.AbilitaStampaPdf->SetValue(ui::vbChecked);
    f.Command1_Click();
    ASSERT_TRUE(f.StampaGen().lastResult().ok) << f.StampaGen().lastErrorText().toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(f.StampaGen().request().reportFileName, S("StampaGenericaPiccola.rpt"));

    // The lines went into Stampa for the template; the work table is left as it was.
    EXPECT_EQ(Conta(S("Stampa")), 0);
    const QStringList righe = f.RigheStampa();
    // The text is taken back out of the PDF by the external program pdftotext, which writes to
    // standard output here. If it can't be started the output is empty and the two checks on it
    // fail.
    QProcess testo;
    testo.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
    testo.waitForFinished(30000);
    const QString stampato = QString::fromUtf8(testo.readAllStandardOutput());
    EXPECT_TRUE(stampato.contains(S("Totale Anagrafiche: 2")));
    EXPECT_TRUE(stampato.contains(S("Provincia: RN")));
    const QString sep(141, QLatin1Char('-'));
    // Asserted, because the indexes below would run past the end of a shorter list. Ten lines are
    // fixed and each of the two cards adds one.
    ASSERT_EQ(righe.size(), 12);
    EXPECT_EQ(righe[0], S("Data di Stampa: ") + ui::Clock::Today().toString(S("dd/MM/yyyy")));
    EXPECT_EQ(righe[1], S("Provincia: RN"));
    EXPECT_EQ(righe[2], S("Comune: Rimini"));
    EXPECT_EQ(righe[3], QString());
    EXPECT_EQ(righe[4], sep);
    EXPECT_EQ(righe[5], S("Codice |Ragione Sociale        |Indirizzo              |Cap   |Comune             |Pr |"
                          "Tel.          |Cell.         |Mail                        |"));
    EXPECT_EQ(righe[6], sep);
    // The fixed column widths, each closed by a bar, add up to 146 characters as in the heading.
    // The line of dashes is shorter, 141.
    EXPECT_EQ(righe[7].size(), 146);
    EXPECT_TRUE(righe[7].startsWith(S("10     |Alfa")));
    EXPECT_EQ(righe[9], sep);
    EXPECT_EQ(righe[10], QString());
    EXPECT_EQ(righe[11], S("Totale Anagrafiche: 2"));
}
