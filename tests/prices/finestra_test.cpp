// The beach price list window driven through its controls: the row editor's
// checks and save, the grid, the row deletion, the VAT change, the rights,
// whole lists and the print.
#include "ProvaListino.h"

#include "core/Configurazioni.h"
#include "core/MessaggioBox.h"
#include "prices/F_ListinoSpiaggia.h"
#include "prices/Finestre.h"
#include "platform/ui/Runtime.h"

#include "support/ui_input.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QApplication>
#include <QProcess>

using namespace prices;
using prova::S;
using namespace ui;

namespace {

// These texts are compared word for word with what the window shows, so their spelling and the
// blank at the end of DateGGMM count. A corrected message in the window must be corrected here
// too.
const QString DateGGMM = S("Attenzione, inserire correttamente le date : formato GG/MM ");
const QString PeriodoInUsoMsg = S("Attenzione, periodo già in uso per questo articolo");
const QString DomandaAggiornamento = S("Attenzione si stà aggiornando un prezzo già esistente. Continuare?");
// Yellow is expected on the row just saved and light blue on the row picked in the grid.
constexpr int Giallo = RGB(255, 255, 128);
constexpr int Azzurro = RGB(192, 192, 255);

// Tests of the year alone can leave out the rest: G(2026) is 1 June 2026.
QDate G(int anno, int mese = 6, int giorno = 1) { return QDate(anno, mese, giorno); }

// The fixture prepares the archive but does not open the window. Each test opens it itself, after
// setting the core values and rows that the window reads while opening.
class Finestra : public prova::ProvaListino {
protected:
    // The base set-up must be called by hand because this override replaces it, and it comes first
    // because the catalogue is written into what it prepares.
    void SetUp() override
    {
        ProvaListino::SetUp();
        Catalogo();
    }

    // Hides ProvaListino::Apri, which opens the archive, so that one needs its qualified name in
    // these tests. An open window is returned again rather than a second one.
    F_ListinoSpiaggia& Apri()
    {
        F_ListinoSpiaggia& f = MostraListinoSpiaggia();
        // Qt gives the keyboard focus to a control of the active window only. Without this and the
        // event round after it, the HasFocus checks could fail.
        QApplication::setActiveWindow(&f);
        DoEvents();
        return f;
    }

    // Types a row into the editor as the operator would leave it.
    static void Scrivi(F_ListinoSpiaggia& f, const char* listino, const char* nome, const char* dal, const char* al,
                       const char* settore, const char* prezzo, const char* giorni)
    {
        // SetText bypasses the keyboard, so even Descrizione, which refuses typed letters, can be
        // filled. Codice and Indice are left alone: the window finds the code from the
        // description, and a row already picked stays the one being edited.
        f.Listino->SetText(S(listino));
        f.Descrizione->SetText(S(nome));
        f.Dal->SetText(S(dal));
        f.Al->SetText(S(al));
        f.Settore->SetText(S(settore));
        f.Prezzo->SetText(S(prezzo));
        f.Giorni->SetText(S(giorni));
    }

    // Row 0 holds the headings, so the first price is row 1. The row is set before the click
    // because fireClick carries no position of its own.
    static void Scegli(F_ListinoSpiaggia& f, int riga)
    {
        f.RigheArt->SetRow(riga);
        f.RigheArt->fireClick();
    }

    // The text of the self-closing confirmation, if one is showing (it is closed).
    static QString Conferma()
    {
        auto* m = Forms::find<core::MessaggioBox>();
        if (!m)
            return QString();
        // The text is copied before Unload, since the box must not be read once it is closed. With
        // no box showing, the empty string returned makes the caller's comparison fail.
        const QString t = m->Scritta->Text();
        m->Unload();
        DoEvents();
        // Closing the box can leave no window active, so the price list is made active again for
        // later focus checks.
        if (auto* f = Forms::find<F_ListinoSpiaggia>())
            QApplication::setActiveWindow(f);
        return t;
    }
};

}  // namespace

TEST_F(Finestra, OpensOnTheCurrentYearWithItsListsAndOneWindowOnly)
{
    // Set before opening: the window copies the proposed list number into its box while it loads.
    core::ListinoProposto = S("3");
    Riga(S("10"), S("OMB"), S("Ombrellone"), G(2026), G(2026, 6, 30), 12.5, S("01"), S("Prima fila"));
    Riga(S("2"), S("OMB"), S("Ombrellone"), G(2025), G(2025, 6, 30), 12.5, S("01"), S("Prima fila"));
    F_ListinoSpiaggia& f = Apri();
    EXPECT_EQ(f.Caption(), S("Listino Prezzi Spiaggia"));
    EXPECT_EQ(f.ScaleWidth(), 12180);
    EXPECT_EQ(f.AnnoRiferimento->Text(), S("2026"));
    // The ten years run downwards from next year: 2027 at index 0, 2026 at 1, and 2018 at 9.
    ASSERT_EQ(f.AnnoRiferimento->ListCount(), 10);
    EXPECT_EQ(f.AnnoRiferimento->List(0), S("2027"));
    EXPECT_EQ(f.AnnoListino->List(9), S("2018"));
    EXPECT_TRUE(f.Articoli->Value());
    EXPECT_EQ(f.TipoRic->Text(), S("Articoli"));
    EXPECT_EQ(f.Listino->Text(), S("3"));
    // The numbers are compared as text, where "10" comes before "2" because "1" sorts before "2".
    EXPECT_EQ(f.NumeroPartenza->List(0), S("10"));  // ascending text order
    EXPECT_EQ(f.NumeroPartenza->List(1), S("2"));
    EXPECT_EQ(f.NumeroDestinazione->ListCount(), 0);
    EXPECT_EQ(f.Descrizione->List(0), S("Ombrellone"));  // descending
    EXPECT_EQ(f.Settore->List(0), S("Prima fila"));
    EXPECT_EQ(f.Giorni->List(0), S("Stag."));
    // "Stag." takes index 0, so the number of days and its index agree: 31 is at index 31.
    EXPECT_EQ(f.Giorni->List(31), S("31"));
    EXPECT_TRUE(f.StampaPdf->Visible());
    EXPECT_TRUE(f.Connessione().IsOpen());
    // Rows counts the heading row as well, so 2 means a single price.
    ASSERT_EQ(f.RigheArt->Rows(), 2);  // the 2025 row belongs to another year
    EXPECT_EQ(f.RigheArt->TextMatrix(0, 4), S("Dal (gg/mm)"));
    EXPECT_EQ(f.RigheArt->ColWidth(3), f.Descrizione->Width() + 20);
    // A width of zero hides the column while its cells can still be read.
    EXPECT_EQ(f.RigheArt->ColWidth(10), 0);
    EXPECT_EQ(f.RigheArt->TextMatrix(1, 7), S("12,50"));
    // The addresses are compared, not the contents: a second request must hand back the very same
    // window.
    EXPECT_EQ(&MostraListinoSpiaggia(), &f);

    // The choice of a year from its list shows that year's rows.
    f.AnnoRiferimento->SetListIndex(2);  // 2025
    EXPECT_EQ(f.RigheArt->Rows(), 2);
    // Both years have one row, so the count above would be the same without a reload. List number
    // 2 proves that the 2025 row replaced the other.
    EXPECT_EQ(f.RigheArt->TextMatrix(1, 1), S("2"));
}

TEST_F(Finestra, EditorRefusesWithTheFirstCheckAndKeepsEveryBox)
{
    F_ListinoSpiaggia& f = Apri();
    struct Caso {
        const char* dal;
        const char* al;
        const char* prezzo;
        const char* giorni;
        QString messaggio;
        Control* campo;
    };
    // Each case spoils one thing and leaves the rest valid. In the first, a start without an end
    // is refused at Al, whereas two empty dates would mean the whole year. In the second both
    // dates are valid but 31/08 falls after 01/06.
    const std::vector<Caso> casi = {
        {"01/06", "", "5", "01", DateGGMM, f.Al},
        {"31/08", "01/06", "5", "01", S("Attenzione, inserire correttamente le date"), f.Dal},
        {"29/02", "01/03", "5", "01", DateGGMM, f.Dal},  // 2026 is no leap year
        {"01/06", "30/06", "0,00", "01", S("Attenzione, inserire un prezzo!"), f.Prezzo},
        {"01/06", "30/06", "5", "00",
         S("Attenzione, il numero di giorni deve essere Stag. oppure un numero intero maggiore di zero!"), f.Giorni},
    };
    for (const Caso& c : casi) {
        // One window serves all the cases, so every box is written again and nothing left by the
        // case before can decide the outcome.
        Scrivi(f, "1", "Ombrellone", c.dal, c.al, "Prima fila", c.prezzo, c.giorni);
        // The reply is queued before the click because the message is shown, and has to be
        // answered, while fireClick is still running.
        dialoghi->Answer(vbOK, c.messaggio);
        f.Ins->fireClick();
        DoEvents();
        EXPECT_EQ(dialoghi->Last().icon, vbCritical);
        EXPECT_TRUE(c.campo->HasFocus()) << c.messaggio.toStdString();
        // The boxes must hold exactly what was written: a refusal neither clears nor reformats
        // them, so "0,00" stays "0,00".
        EXPECT_EQ(f.Dal->Text(), S(c.dal)) << c.messaggio.toStdString();
        EXPECT_EQ(f.Prezzo->Text(), S(c.prezzo));
    }
    EXPECT_TRUE(Righe().empty());
}

TEST_F(Finestra, SaveStoresTheRowOfTheYearThenClearsHighlightsAndReloads)
{
    // The default dates and the reference year depend on today, so the clock is fixed before the
    // window opens.
    orologio->Set(QDateTime(QDate(2026, 5, 10), QTime(9, 0)));
    F_ListinoSpiaggia& f = Apri();
    // Both dates are empty and the price is negative. The check on the price refuses zero, not
    // values below it, so -5 is stored.
    Scrivi(f, "7", "Ombrellone", "", "", "Prima fila", "-5", "01");
    f.Ins->fireClick();
    DoEvents();
    auto righe = Righe();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].listino, S("7"));
    EXPECT_EQ(righe[0].codice, S("OMB"));
    EXPECT_EQ(righe[0].dal, G(2026, 1, 1));  // the whole year by default
    EXPECT_EQ(righe[0].al, G(2026, 12, 31));
    EXPECT_EQ(righe[0].prezzo, -5);
    EXPECT_EQ(righe[0].iva, 10);
    EXPECT_EQ(righe[0].tipo, S("Articolo"));
    EXPECT_EQ(f.Listino->Text(), S("7"));
    // Text belongs to TextBox rather than Control, hence the cast. Descrizione and Giorni are
    // lists and are checked separately below.
    for (Control* vuoto : std::initializer_list<Control*>{f.Codice, f.Dal, f.Al, f.Prezzo, f.Indice})
        EXPECT_TRUE(dynamic_cast<TextBox*>(vuoto)->Text().isEmpty()) << vuoto->Name().toStdString();
    EXPECT_TRUE(f.Descrizione->Text().isEmpty());
    EXPECT_TRUE(f.Giorni->Text().isEmpty());
    EXPECT_TRUE(f.Descrizione->HasFocus());
    EXPECT_EQ(f.IndiceUltimoSalvato(), righe[0].indice);
    ASSERT_EQ(f.RigheArt->Rows(), 2);
    EXPECT_EQ(f.RigheArt->CellBackColorAt(1, 3), Giallo);
    // The highlighted row's number is kept in a core variable, outside the window, and must agree
    // with the yellow row.
    EXPECT_EQ(core::RigaPrecedente, 1);
    EXPECT_EQ(f.ListinoRic->List(0), S("7"));
    EXPECT_EQ(f.NumeroListino->List(0), S("7"));
    EXPECT_EQ(f.NumeroPartenza->List(0), S("7"));

    // A season price takes the season of the settings in the reference year; a second one meets the first.
    core::StagionaleDal = S("15/06");
    core::StagionaleAl = S("10/09");
    core::IvaSpiaggia = 22;
    // The typed July dates give way to 15/06 - 10/09. The row saved earlier covers the whole year
    // for the same article, list and sector, yet there is no conflict because its days are "01"
    // and not "Stag.".
    Scrivi(f, "7", "Ombrellone", "01/07", "31/07", "Prima fila", "900", "Stag.");
    f.Ins->fireClick();
    righe = Righe(S("Giorni = 'Stag.'"));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].dal, G(2026, 6, 15));
    EXPECT_EQ(righe[0].al, G(2026, 9, 10));
    EXPECT_EQ(righe[0].iva, 22);
    // Both date boxes start empty. The season is written into them before the search for a
    // conflict, so it is still there after the refusal.
    Scrivi(f, "7", "Ombrellone", "", "", "Prima fila", "800", "Stag.");
    dialoghi->Answer(vbOK, PeriodoInUsoMsg);
    f.Ins->fireClick();
    EXPECT_EQ(f.Dal->Text(), S("15/06"));  // the season stays in the boxes
    EXPECT_EQ(f.Prezzo->Text(), S("800"));
    // The same season and article are accepted under list 8: periods conflict only within one list
    // number.
    Scrivi(f, "8", "Ombrellone", "", "", "Prima fila", "800", "Stag.");  // another list
    f.Ins->fireClick();
    EXPECT_EQ(Righe(S("Giorni = 'Stag.'")).size(), 2u);
}

// A new archive has no settings row until the settings window is saved once:
// the settings load as a row of Nulls does, so a season price takes the
// default season 01/06 - 15/09 that the settings window shows.
TEST_F(Finestra, ANewArchiveTakesTheDefaultSeasonOfItsSettings)
{
    // A precondition: with a settings row present, the dates below could come from it and the test
    // would prove nothing.
    ASSERT_EQ(ProvaListino::Apri().OpenRecordset(S("SELECT count(*) FROM Configurazioni")).Fields(0).toInt(), 0);
    // Emptied so that values left in memory by an earlier test cannot pass for the defaults.
    core::StagionaleDal.clear();
    core::StagionaleAl.clear();
    core::CaricaConfigurazioni();  // as the main window does when it loads
    F_ListinoSpiaggia& f = Apri();
    Scrivi(f, "1", "Ombrellone", "01/07", "31/07", "Prima fila", "900", "Stag.");
    // A real mouse click on the button's widget, where the other tests mostly call the handler
    // through fireClick.
    test::click(f.Ins->widget());
    DoEvents();
    // An empty season would end in this message, so its absence shows that the defaults reached
    // the editor.
    EXPECT_FALSE(dialoghi->Texts().contains(DateGGMM));
    const auto righe = Righe(S("Giorni = 'Stag.'"));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].dal, G(2026, 6, 1));
    EXPECT_EQ(righe[0].al, G(2026, 9, 15));
}

TEST_F(Finestra, APeriodInUseIsRefusedAndAStoredRowIsChangedAfterTheQuestion)
{
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(2026, 6, 1), G(2026, 6, 30), 12, S("01"), S("Prima fila"));
    F_ListinoSpiaggia& f = Apri();
    // The new period starts on 30/06, the last day of the stored one. Both ends belong to a
    // period, so one shared day is enough for a conflict.
    Scrivi(f, "1", "Ombrellone", "30/06", "31/07", "Prima fila", "13", "01");
    dialoghi->Answer(vbOK, PeriodoInUsoMsg);
    f.Ins->fireClick();
    EXPECT_EQ(Righe().size(), 1u);
    // The refusal left the boxes filled, so changing the days from 01 to 07 is enough to save the
    // same period.
    f.Giorni->SetText(S("07"));
    f.Ins->fireClick();
    EXPECT_EQ(Righe().size(), 2u);

    // A stored row, loaded from the grid, meets no conflict with itself.
    Esegui(S("UPDATE TabellaListinoSpiaggia SET Iva = 4"));
    f.Aggiorna_Click();
    Scegli(f, 1);
    ASSERT_EQ(f.Dal->Text(), S("01/06"));
    EXPECT_EQ(f.Codice->Text(), S("OMB"));
    EXPECT_EQ(f.RigheArt->CellBackColorAt(1, 5), Azzurro);
    f.Prezzo->SetText(S("15"));
    dialoghi->Answer(vbNo, DomandaAggiornamento);
    f.Ins->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, vbQuestion);
    // After No, the archive keeps 12 while the box keeps 15, so the next press can try again
    // without picking the row anew.
    EXPECT_EQ(Righe()[0].prezzo, 12);
    EXPECT_EQ(f.Prezzo->Text(), S("15"));
    dialoghi->Answer(vbYes, DomandaAggiornamento);
    f.Ins->fireClick();
    // The count is still 2, so the stored row was updated and no third one added.
    ASSERT_EQ(Righe().size(), 2u);
    EXPECT_EQ(Righe()[0].prezzo, 15);
    EXPECT_EQ(Righe()[0].iva, 10);  // the setting's rate comes back
}

TEST_F(Finestra, ARowOfAnotherTypeSwitchesTheOptionAndLoadsThatRow)
{
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(2026, 6, 1), G(2026, 6, 30), 12, S("01"), S("Prima fila"));
    Riga(S("1"), S("LET"), S("Lettino"), G(2026, 6, 1), G(2026, 6, 30), 4, S("01"), QString(), S("Attrezzatura"));
    F_ListinoSpiaggia& f = Apri();
    f.CL->fireClick();  // every type
    ASSERT_EQ(f.RigheArt->Rows(), 3);
    ASSERT_EQ(f.RigheArt->TextMatrix(1, 3), S("Lettino"));
    // The picked row is of a type other than the chosen option. The option changes, the grid
    // reloads with that type alone, dropping from 3 rows to 2, and the editor must still receive
    // Lettino although the rows have moved under the selection.
    Scegli(f, 1);
    EXPECT_TRUE(f.Attrezzature->Value());
    EXPECT_FALSE(f.Settore->Enabled());
    EXPECT_EQ(f.TipoRic->Text(), S("Attrezzature"));
    ASSERT_EQ(f.RigheArt->Rows(), 2);
    EXPECT_EQ(f.Descrizione->Text(), S("Lettino"));
    EXPECT_EQ(f.Codice->Text(), S("LET"));
    EXPECT_EQ(f.Prezzo->Text(), S("4,00"));

    // Esc in the grid clears the highlight and the editor but keeps the list number.
    int esc = vbKeyEscape;
    f.RigheArt->KeyPress(esc);
    EXPECT_TRUE(f.Descrizione->Text().isEmpty());
    EXPECT_EQ(f.Listino->Text(), S("1"));
    EXPECT_NE(f.RigheArt->CellBackColorAt(1, 3), Azzurro);
}

TEST_F(Finestra, KeysOfTheEditorAndTheLastValuesProposed)
{
    F_ListinoSpiaggia& f = Apri();
    f.RiproponiInseriti->SetValue(vbChecked);
    f.Dal->SetFocus();
    DoEvents();
    // Typed through real key events. The box holds plain digits until the focus leaves it, and
    // then 0107 becomes 01/07 and is remembered.
    test::type(f.Dal, S("0107"));
    f.Prezzo->SetFocus();
    DoEvents();
    EXPECT_EQ(f.Dal->Text(), S("01/07"));
    EXPECT_EQ(f.Memoria(S("Dal")), S("01/07"));
    // The typed dot turns into the decimal comma at once. The two decimals are not added while the
    // box still has the focus.
    test::type(f.Prezzo, S("12.5"));
    EXPECT_EQ(f.Prezzo->Text(), S("12,5"));
    f.Giorni->SetFocus();
    DoEvents();
    test::type(f.Giorni, S("1a2"));
    // The letter is dropped and the digits on either side of it join.
    EXPECT_EQ(f.Giorni->Text(), S("12"));
    // One Backspace empties the whole box, not just its last digit.
    test::key(f.Giorni, Qt::Key_Backspace, S("\b"));
    EXPECT_TRUE(f.Giorni->Text().isEmpty());
    f.Descrizione->SetFocus();
    DoEvents();
    test::type(f.Descrizione, S("x"));
    EXPECT_TRUE(f.Descrizione->Text().isEmpty());  // a choice from the list only

    // On a new row an empty box proposes what was entered last.
    f.Dal->SetText(QString());
    f.Dal->SetFocus();
    DoEvents();
    EXPECT_EQ(f.Dal->Text(), S("01/07"));
    // All five characters of 01/07 are selected, so the next key replaces the proposal instead of
    // adding to it.
    EXPECT_EQ(f.Dal->SelLength(), 5);

    // The tick is kept for the next opening.
    f.Fine->fireClick();
    // Fine has closed the window, so f is not used again. The value is read from the window that
    // Apri opens now.
    EXPECT_EQ(Apri().RiproponiInseriti->Value(), vbChecked);
}

TEST_F(Finestra, RowDeletionAndVatChange)
{
    const int id = Riga(S("1"), S("OMB"), S("Ombrellone"), G(2026, 6, 1), G(2026, 6, 30), 12, S("01"), S("Prima fila"));
    Riga(S("1"), S("CAB"), S("Cabina"), G(2026, 6, 1), G(2026, 6, 30), 12, S("01"), S("Prima fila"));
    F_ListinoSpiaggia& f = Apri();
    dialoghi->Answer(vbOK, S("Attenzione, selezionare la riga da cancellare"));
    f.Command15->fireClick();
    // Cabina was stored second but is shown first, so the row to delete is found at 2. Its number
    // is checked against id before anything is removed.
    ASSERT_EQ(f.RigheArt->TextMatrix(2, 0), QString::number(id));
    Scegli(f, 2);
    dialoghi->Answer(vbNo, S("Attenzione, cancellare la riga selezionata?"));
    f.Command15->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, vbExclamation);
    // The second button, No, is the default: pressing Enter at once deletes nothing.
    EXPECT_EQ(dialoghi->Last().defaultButton, 2);
    EXPECT_EQ(Righe().size(), 2u);
    dialoghi->Answer(vbYes);
    f.Command15->fireClick();
    EXPECT_EQ(Conferma(), S("Operazione Effettuata!"));
    EXPECT_EQ(f.RigheArt->Rows(), 2);
    EXPECT_EQ(Righe().size(), 1u);

    // The VAT change asks first, then checks its boxes; it acts on the rows searched.
    dialoghi->Answer(vbYes, S("Attenzione, modificare l'iva degli articoli visualizzata da  a ?"));
    dialoghi->Answer(vbOK, S("Valorizzare correttamente il campo iva da"));
    f.ModificaIva->fireClick();
    f.IvaDa->SetText(S("10"));
    // 101 is refused as a rate, while the 0 tried next is a valid one.
    f.IvaA->SetText(S("101"));
    dialoghi->Answer(vbYes).Answer(vbOK, S("Valorizzare correttamente il campo iva a"));
    f.ModificaIva->fireClick();
    f.IvaA->SetText(S("0"));
    dialoghi->Answer(vbYes).Answer(vbOK, S("Ive Modificate: 1"));
    f.ModificaIva->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, vbInformation);
    EXPECT_EQ(Righe(S("Iva = 0")).size(), 1u);
    // The remaining row went from 10 to 0, so a second pass from 10 finds nothing to change.
    dialoghi->Answer(vbYes).Answer(vbOK, S("Nessuna iva da modificare"));
    f.ModificaIva->fireClick();
}

TEST_F(Finestra, AReadOnlyUserCanOnlyLookAndPrint)
{
    // The rights are set before opening because the window applies them to its buttons as it
    // loads.
    core::UtenteCorrente = S("Mario");
    core::UtenteAmministratore = false;
    core::ListiniSoloLettura = true;
    F_ListinoSpiaggia& f = Apri();
    EXPECT_FALSE(f.Ins->Enabled());
    EXPECT_FALSE(f.Command15->Enabled());
    EXPECT_FALSE(f.Command3->Visible());
    EXPECT_FALSE(f.Command4->Visible());
    EXPECT_TRUE(f.Command1->Enabled());
    Scrivi(f, "1", "Ombrellone", "", "", "Prima fila", "5", "01");
    f.Giorni->SetFocus();
    DoEvents();
    // Return in the last box is a second way to save, which the disabled button does not stop. The
    // read-only right must hold there too.
    test::key(f.Giorni, Qt::Key_Return, S("\r"));
    EXPECT_TRUE(Righe().empty());
    // The window has to be closed first: while it is open, Apri would return it with the rights it
    // was opened with.
    f.Fine->fireClick();

    core::UtenteCorrente = S("Amministratore");
    core::UtenteAmministratore = true;
    F_ListinoSpiaggia& g = Apri();
    EXPECT_TRUE(g.Ins->Enabled());
    EXPECT_TRUE(g.Command4->Visible());
}

TEST_F(Finestra, WholeListsAreDuplicatedAndDeletedAfterTheirQuestions)
{
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(2025, 6, 15), G(2025, 7, 14), 12, S("01"), S("Prima fila"));
    Riga(S("2"), S("OMB"), S("Ombrellone"), G(2026, 6, 1), G(2026, 6, 30), 50, S("01"), S("Prima fila"));
    F_ListinoSpiaggia& f = Apri();
    ASSERT_EQ(f.RigheArt->Rows(), 2);

    f.Command3->fireClick();  // both source boxes empty: nothing, and no message

    // Only the years are given, with no list numbers, so the whole of 2025 is copied over the
    // whole of 2026.
    f.AnnoPartenza->SetText(S("2025"));
    f.AnnoDestinazione->SetText(S("2026"));
    dialoghi->Answer(vbYes, S("Attenzione, duplicare il listino del 2025 nel listino del 2026?"));
    dialoghi->Answer(vbNo, S("Attenzione il listino del 2026 è già esistente, cancellarlo?"));
    f.Command3->fireClick();
    EXPECT_EQ(dialoghi->Requests().front().icon, 0);
    // Yes to the copy but No to the deletion gives up the whole operation: nothing is removed and
    // nothing added.
    EXPECT_EQ(Righe().size(), 2u);
    dialoghi->Answer(vbYes).Answer(vbYes);
    f.Command3->fireClick();
    EXPECT_EQ(Conferma(), S("Operazione Effettuata!"));
    ASSERT_EQ(f.RigheArt->Rows(), 2);  // the grid shows 2026: the copy of list 1
    // One row is shown before and after, so its content has to tell: list 2 is gone and list 1 has
    // taken its place. The period keeps its day and month and changes year, from 15/06/2025 to
    // 15/06/2026.
    EXPECT_EQ(f.RigheArt->TextMatrix(1, 1), S("1"));
    EXPECT_EQ(f.RigheArt->TextMatrix(1, 4), S("15/06"));

    // Onto itself: refused before any question.
    f.NumeroPartenza->SetText(S("1"));
    f.NumeroDestinazione->SetText(S("1"));
    // AnnoPartenza still says 2025, so source and destination are both list 1 of 2025.
    f.AnnoDestinazione->SetText(S("2025"));
    dialoghi->Answer(vbOK, S("Attenzione, il listino di partenza deve essere diverso da quello di destinazione"));
    f.Command3->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, vbCritical);
    EXPECT_EQ(Righe().size(), 2u);

    // Deletion: the question, then "SI" typed in any case.
    dialoghi->Answer(vbOK, S("Attenzione selezionare il numero o l'anno del listino da cancellare"));
    f.Command4->fireClick();
    DoEvents();
    EXPECT_TRUE(f.AnnoListino->HasFocus());
    f.AnnoListino->SetText(S("2025"));
    dialoghi->Answer(vbNo, S("Attenzione, sicuri di voler cancellare il listino del 2025?"));
    f.Command4->fireClick();
    // The leading blank makes the answer wrong: upper and lower case are treated alike, but blanks
    // are not trimmed.
    dialoghi->Answer(vbYes).Type(S(" SI"), S("Confermare l'operazione di cancellazione del listino del 2025 digitando: SI"));
    f.Command4->fireClick();
    dialoghi->Answer(vbYes).CancelInput();
    f.Command4->fireClick();
    // Checked once for the three attempts above: No, a wrong word and a cancelled input each leave
    // both rows.
    EXPECT_EQ(Righe().size(), 2u);
    dialoghi->Answer(vbYes).Type(S("si"));
    f.Command4->fireClick();
    EXPECT_EQ(Conferma(), S("Operazione Effettuata!"));
    ASSERT_EQ(Righe().size(), 1u);
    // The start in 2026 identifies the survivor as the copy made earlier, so the deletion stayed
    // within 2025.
    EXPECT_EQ(Righe()[0].dal, G(2026, 6, 15));
    // Whether the list exists is found out last, after both confirmations, so the replies must be
    // queued in this order.
    dialoghi->Answer(vbYes).Type(S("SI")).Answer(vbOK, S("Attenzione il listino non esiste"));
    f.Command4->fireClick();
}

TEST_F(Finestra, ThePrintGoesToAPdfWithTheGridAsShown)
{
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(2026, 1, 1), G(2026, 7, 14), 12.5, S("07"), S("Prima fila"));
    Riga(S("1"), S("CAB"), S("Cabina"), G(2026, 6, 1), G(2026, 9, 15), 900, S("Stag."), S("Prima fila"));
    F_ListinoSpiaggia& f = Apri();
    ASSERT_TRUE(f.StampaPdf->Visible());
    f.Picture1->fireClick();
    EXPECT_EQ(f.AbilitaStampaPdf->Value(), vbChecked);
    // The process number keeps test runs side by side from sharing a file. An old file is removed
    // next, so that finding one later proves this print wrote it.
    const QString pdf = QDir(QDir::tempPath()).filePath(S("listino-prova-%1.pdf").arg(QCoreApplication::applicationPid()));
    QFile::remove(pdf);
    dialoghi->ChooseFile(pdf);
    f.Command1->fireClick();
    ASSERT_TRUE(QFile::exists(pdf)) << f.StampaGen().lastErrorText().toStdString();
    EXPECT_EQ(f.StampaGen().request().reportFileName, S("StampaGenerica.rpt"));
    // The request still names the printer as its destination even though the output goes to a PDF.
    EXPECT_EQ(f.StampaGen().request().destination, report::Destination::Printer);
    // The file proposed is named after what is printed.
    EXPECT_EQ(QFileInfo(dialoghi->Last().defaultText).fileName(), S("Listino Spiaggia 2026.pdf"));

    QProcess p;
    // The last argument sends the text to standard output, and -layout keeps the cells of a row on
    // one line. The test needs pdftotext installed; without it the wait below fails.
    p.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // The text of each line without its blanks (the PDF's text spaces them only roughly).
    QStringList righe;
    // Each line is taken by value because remove changes the string it works on.
    for (QString r : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        righe << r.remove(QLatin1Char(' '));
    EXPECT_TRUE(righe.contains(S("DatadiStampa:10/05/2026")));
    EXPECT_TRUE(righe.contains(S("ListinoSpiaggia:2026")));
    EXPECT_TRUE(righe.contains(S("List.|Cod.|Descrizione|Dal|Al|Settore|Prezzo|Giorni|")));
    EXPECT_TRUE(righe.contains(S("1|CAB|Cabina|01/06|15/09|Primafila|900,00|Stag.|")));
    // The row starts on 1 January and its Dal cell is printed empty, while the end, 14/07, is
    // shown.
    EXPECT_TRUE(righe.contains(S("1|OMB|Ombrellone||14/07|Primafila|12,50|07|")));
    QFile::remove(pdf);
}

// A row chosen with the mouse shows its sector's name whole in the editor's
// sector box, beside the box's arrow; the grid's column follows the box.
TEST_F(Finestra, TheEditorShowsTheSectorOfTheChosenRowWhole)
{
    Esegui(S("INSERT INTO TabellaSettoriSpiaggia (CodiceSettore, Settore) VALUES ('C', 'Settore Azzurro')"));
    const QString settori[] = {S("Settore Azzurro"), S("Seconda fila")};
    // The two rows differ in nothing but the sector, so the sector box must follow the row that
    // was clicked.
    for (const QString& settore : settori)
        Riga(S("1"), S("OMB"), S("Ombrellone"), G(2026, 6, 1), G(2026, 6, 30), 12, S("01"), settore);
    F_ListinoSpiaggia& f = Apri();
    ASSERT_EQ(f.RigheArt->Rows(), 3);
    for (int r = 1; r <= 2; ++r) {
        QWidget* celle = f.RigheArt->viewport();
        // The grid's mouse events go to its viewport, while cellRect is measured from the grid
        // itself. The point must be converted, or the click could land on another row.
        test::userClick(celle, celle->mapFrom(f.RigheArt, f.RigheArt->cellRect(r, 3).center()));
        DoEvents();
        QLineEdit* box = f.Settore->lineEdit();
        ASSERT_NE(box, nullptr);
        SCOPED_TRACE(box->text().toStdString());
        // The expected name comes from the clicked row, so the test does not depend on how the
        // grid sorts the sectors.
        EXPECT_EQ(box->text(), f.RigheArt->TextMatrix(r, 6));
        // The text fits the edit field beside the arrow, so nothing of it scrolls out of sight.
        const QMargins m = box->textMargins();
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), box->width() - 4 - m.left() - m.right());
        EXPECT_DOUBLE_EQ(f.RigheArt->ColWidth(6), f.Settore->Width() + 20);
    }
}

// The archive path as the settings window writes it, with a Windows
// separator before the file's name: the window and its print open it.
TEST_F(Finestra, ThePrintOpensAnArchiveNamedWithWindowsSeparators)
{
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(2026, 1, 1), G(2026, 7, 14), 12.5, S("07"), S("Prima fila"));
    const QString cartella = QFileInfo(core::PercorsoDatabase).absolutePath();
    // Changed after Riga has stored its row through the original path. The doubled backslash is a
    // single one in the string, and outside Windows it is an ordinary character of a file name
    // unless the path is converted.
    core::PercorsoDatabase = cartella + S("\\Archivio.mdb");
    F_ListinoSpiaggia& f = Apri();
    f.Picture1->fireClick();
    const QString pdf = cartella + S("/listino.pdf");
    dialoghi->ChooseFile(pdf);
    f.Command1->fireClick();
    EXPECT_TRUE(QFile::exists(pdf)) << f.StampaGen().lastErrorText().toStdString();
}
