// The proposed-items window driven through its controls: the lists, the
// save and its quantity rule, the row selection, Esc, the deletion, a refused
// row, and the four options with the flags taken up at unload.

#include "Ambiente.h"
#include "beach/config/F_ArticoliProposti.h"
#include "core/Archivio.h"
#include "core/Impronta.h"
#include "core/MessaggioBox.h"
#include "core/Variabili.h"
#include "support/ui_input.h"

using namespace beach::config;
using namespace prova;
using namespace ui;

namespace {

// Each test opens the proposed-items window, works its controls and compares what they show with
// the rows of TabellaArticoliProposti. A place type has to be picked first, because that enables
// the entry fields and fills the grid. Proponi then saves a proposal, while Seleziona loads a grid
// row into the fields and leaves its Indice in IndiceMovimentoSelezionato; that index decides
// whether the next save inserts or updates, and which row a deletion removes. Answers to dialogs
// are queued before the click that raises them.
const QString Aggiornamento =
    QStringLiteral("Attenzione si stà aggiornando un articolo / attrezzatura già esistente. Continuare?");
const QString DomandaCancellazione = QStringLiteral("Attenzione, cancellare l'articolo / attrezzatura selezionata?");

struct Proposti : Configurazione {
    // The base SetUp comes first, since the inserts need the database it prepares. The rows are
    // chosen so that the tests can tell apart order, kind and quoting.
    void SetUp() override
    {
        Configurazione::SetUp();
        TipoArticolo("01", "Ombrellone", 0x0000FF);
        TipoArticolo("02", "Lettino", 0xFF0000);
        // A code and a description with an apostrophe show whether the window's queries survive a
        // quote in the data.
        TipoArticolo("O'1", "Ombrellone d'oro", 0x00FF00);
        // The one type that is not bookable: it must appear neither among the place types nor
        // among the items of the kind "Articolo".
        TipoArticolo("09", "Parcheggio", 0x00FFFF, "Non Prenotabile");
        for (const char* c : {"SDR", "TEL"})
            Esegui(QStringLiteral("INSERT INTO TabellaTipologieAttrezzatureSpiaggia (CodiceAttrezzatura, Attrezzatura) "
                                  "VALUES (?, ?)"),
                   {QString::fromUtf8(c), QStringLiteral("Attrezzo ") + QString::fromUtf8(c)});
        for (const char* c : {"PK1", "PK2"})
            Esegui(QStringLiteral("INSERT INTO TabellaTipologiePacchettiSpiaggia (CodicePacchetto, Pacchetto) VALUES (?, ?)"),
                   {QString::fromUtf8(c), QStringLiteral("Pacchetto ") + QString::fromUtf8(c)});
    }

    // A pick from a list with the mouse.
    static void Scegli(ComboBox* scelta, const QString& testo)
    {
        // The search stops at ListCount() when the text is missing, so the assertion below fails
        // with the wanted text as its message. A fatal assertion returns from the function it
        // stands in, which is why this helper returns void.
        int i = 0;
        while (i < scelta->ListCount() && scelta->List(i) != testo)
            ++i;
        ASSERT_LT(i, scelta->ListCount()) << testo.toStdString();
        // QComboBox sends activated only for a choice made by the user, not for an index set from
        // code. The signal is therefore emitted by hand, after the index is set, so that handlers
        // already read the new text.
        scelta->setCurrentIndex(i);
        emit scelta->activated(i);
    }
    // Entries come back in list order, so comparing the result checks the sorting as well as the
    // content.
    static QStringList Elenco(const ComboBox* scelta)
    {
        QStringList voci;
        for (int i = 0; i < scelta->ListCount(); ++i)
            voci << scelta->List(i);
        return voci;
    }
    // Place type, kind, item and quantity, then the save button.
    void Proponi(F_ArticoliProposti& f, const char* tipo, const char* voce, const QString& qta)
    {
        // The kind must be picked before the item, because picking it loads the item list; in the
        // other order Scegli would search the entries of the previous kind. A place type must
        // already be chosen by the caller.
        Scegli(f.Tipo, QString::fromUtf8(tipo));
        Scegli(f.ArticoloProposto, QString::fromUtf8(voce));
        // The quantity goes in as raw text, so the window's own rule decides what is stored.
        f.Qta->SetText(qta);
        f.Command2->fireClick();
    }
    static void Seleziona(F_ArticoliProposti& f, int riga)
    {
        // Row 0 is the header, so the first proposal is row 1. Click() works on the current row,
        // which is why SetRow comes before it.
        f.RigheArt->SetRow(riga);
        f.RigheArt->Click();
    }
    // The condition is pasted into the SQL as it stands, so callers write their own quotes; the
    // default "1 = 1" counts the whole table.
    int Righe(const QString& dove = QStringLiteral("1 = 1"))
    {
        return Conta(QStringLiteral("SELECT * FROM TabellaArticoliProposti WHERE ") + dove);
    }
};

}  // namespace

TEST_F(Proposti, OnlyBookablePlaceTypesAreListedWithTheirCodesInStep)
{
    auto& f = Forms::get<F_ArticoliProposti>();
    EXPECT_EQ(f.Caption(), QStringLiteral("Articoli / Attrezzature Proposte"));
    // The lists are sorted by description, not by code: "Lettino" (02) precedes "Ombrellone" (01)
    // although 01 was inserted first. The codes must follow the same order, since an index in one
    // list stands for the same type in the other.
    EXPECT_EQ(Elenco(f.Articolo),
              (QStringList{QStringLiteral("Lettino"), QStringLiteral("Ombrellone"), QStringLiteral("Ombrellone d'oro")}));
    EXPECT_EQ(Elenco(f.Codice), (QStringList{QStringLiteral("02"), QStringLiteral("01"), QStringLiteral("O'1")}));
    EXPECT_FALSE(f.Frame3->Enabled());
    EXPECT_EQ(f.Label1->Caption(), QStringLiteral("SELEZIONARE L'ARTICOLO..."));
    EXPECT_EQ(f.Label1->BackColor(), 0xC0);
    EXPECT_TRUE(f.Tipo->Text().isEmpty());
    EXPECT_EQ(Elenco(f.Tipo),
              (QStringList{QStringLiteral("Articolo"), QStringLiteral("Attrezzatura"), QStringLiteral("Pacchetto")}));

    // A type without proposals: header alone; the kind "Articolo" offers the bookable types only.
    Scegli(f.Articolo, QStringLiteral("Lettino"));
    EXPECT_EQ(f.Codice->Text(), QStringLiteral("02"));
    EXPECT_TRUE(f.Frame3->Enabled());
    EXPECT_EQ(f.Label1->Caption(), QStringLiteral("ARTICOLI / ATTREZZATURE / PACCHETTI DA PROPORRE"));
    EXPECT_EQ(f.Label1->BackColor(), 0x808080);
    ASSERT_EQ(f.RigheArt->Rows(), 1);
    const QString intestazioni[] = {QStringLiteral("Tipo"), QStringLiteral("Codice"),
                                    QStringLiteral("Articolo / Attrezzatura / Pacchetto"), QStringLiteral("Q.tà")};
    // The four visible headings start at column 3, hence the offset c + 3.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(f.RigheArt->TextMatrix(0, c + 3), intestazioni[c]);
    // Columns 0 to 2 take up no width but still carry data: column 0 holds the Indice of the
    // proposal, which the selection test reads.
    EXPECT_EQ(f.RigheArt->ColWidth(0) + f.RigheArt->ColWidth(1) + f.RigheArt->ColWidth(2), 0);
    Scegli(f.Tipo, QStringLiteral("Articolo"));
    EXPECT_FALSE(Elenco(f.ArticoloProposto).contains(QStringLiteral("Parcheggio")));
    Scegli(f.Tipo, QStringLiteral("Pacchetto"));
    EXPECT_EQ(Elenco(f.CodiceArticoloProposto), (QStringList{QStringLiteral("PK1"), QStringLiteral("PK2")}));

    // "Aggiorna / Annulla" leaves no place type chosen.
    f.Command1->fireClick();
    EXPECT_TRUE(f.Codice->Text().isEmpty());
    EXPECT_TRUE(f.Articolo->Text().isEmpty());
    EXPECT_FALSE(f.Frame3->Enabled());
}

TEST_F(Proposti, NoBookablePlaceTypeLeavesBothListsEmpty)
{
    // The change is made before the window is opened, so that its lists are filled from the
    // altered table.
    Esegui(QStringLiteral("UPDATE TabellaTipologieArticoliSpiaggia SET Tipo = 'Non Prenotabile'"));
    auto& f = Forms::get<F_ArticoliProposti>();
    EXPECT_EQ(f.Articolo->ListCount(), 0);
    EXPECT_EQ(f.Codice->ListCount(), 0);
    EXPECT_FALSE(f.Frame3->Enabled());
}

TEST_F(Proposti, SaveStoresTheProposalAndKeepsTheKindForTheNext)
{
    auto& f = Forms::get<F_ArticoliProposti>();
    Scegli(f.Articolo, QStringLiteral("Ombrellone"));

    // With nothing entered the code is checked first. Once a code is present and the description
    // is still empty, the second message appears; neither attempt writes a row.
    dialoghi.Answer(vbOK, QStringLiteral("Attenzione, inserire un codice!"));
    f.Command2->fireClick();
    Scegli(f.Tipo, QStringLiteral("Attrezzatura"));
    // Setting the text of the code alone does not bring in the matching description, which is what
    // leads to the message about the missing item.
    f.CodiceArticoloProposto->SetText(QStringLiteral("SDR"));
    dialoghi.Answer(vbOK, QStringLiteral("Attenzione, inserire un articolo!"));
    f.Command2->fireClick();
    EXPECT_EQ(Righe(), 0);

    const struct {
        const char* digitato;
        double memorizzato;
    } quantita[] = {{"", 1}, {"0", 1}, {"-2", 1}, {"abc", 1}, {"3", 3}, {"2,5", 2.5}, {"2.5", 2.5}};
    // Empty, zero, negative and non-numeric quantities are stored as 1, and both decimal
    // separators are accepted: "2,5" and "2.5" each give 2.5.
    for (const auto& q : quantita) {
        // The table is emptied on each pass so that one row is expected and the unfiltered SELECT
        // of Qta can only read the row just saved.
        Esegui(QStringLiteral("DELETE FROM TabellaArticoliProposti"));
        Proponi(f, "Attrezzatura", "Attrezzo TEL", QString::fromUtf8(q.digitato));
        EXPECT_EQ(Righe(), 1) << q.digitato;
        EXPECT_DOUBLE_EQ(Valore(QStringLiteral("SELECT Qta FROM TabellaArticoliProposti")).toDouble(), q.memorizzato)
            << q.digitato;
    }
    // The row left by the last pass is read as one joined string, so a single comparison covers
    // the place type, the kind and the item.
    EXPECT_EQ(Valore(QStringLiteral("SELECT CodiceArticolo || '|' || Articolo || '|' || Tipo || '|' || "
                                    "CodiceArticoloProposto || '|' || ArticoloProposto FROM TabellaArticoliProposti"))
                  .toString(),
              QStringLiteral("01|Ombrellone|Attrezzatura|TEL|Attrezzo TEL"));
    // The fields are empty, the kind stays and its lists are there again.
    EXPECT_EQ(f.Tipo->Text(), QStringLiteral("Attrezzatura"));
    EXPECT_TRUE(f.CodiceArticoloProposto->Text().isEmpty());
    EXPECT_TRUE(f.ArticoloProposto->Text().isEmpty());
    EXPECT_TRUE(f.Qta->Text().isEmpty());
    EXPECT_TRUE(f.IndiceMovimentoSelezionato->Text().isEmpty());
    EXPECT_EQ(Elenco(f.CodiceArticoloProposto), (QStringList{QStringLiteral("SDR"), QStringLiteral("TEL")}));

    // The choices take no typing; Enter in the quantity saves. The same item
    // again, with no row selected, is a second row; both are listed.
    Scegli(f.ArticoloProposto, QStringLiteral("Attrezzo TEL"));
    for (ComboBox* scelta : {f.Tipo, f.ArticoloProposto}) {
        test::type(scelta, QStringLiteral("xy"));
        test::key(scelta, Qt::Key_Backspace);
    }
    EXPECT_EQ(f.Tipo->Text(), QStringLiteral("Attrezzatura"));
    EXPECT_EQ(f.ArticoloProposto->Text(), QStringLiteral("Attrezzo TEL"));
    f.Qta->SetText(QStringLiteral("1"));
    test::key(f.Qta, Qt::Key_Return, QStringLiteral("\r"));
    // One row is left from the loop and one comes from Enter; with the header that makes three
    // grid rows.
    EXPECT_EQ(Righe(QStringLiteral("CodiceArticoloProposto = 'TEL'")), 2);
    ASSERT_EQ(f.RigheArt->Rows(), 3);
    // The loop's last quantity was typed as "2.5" and the grid shows it with a comma.
    EXPECT_EQ(f.RigheArt->TextMatrix(1, 6), QStringLiteral("2,5"));
    // Saving raises no confirmation; the counter moves on a completed deletion, as the deletion
    // test shows.
    EXPECT_EQ(conferme, 0);
}

TEST_F(Proposti, ASelectedRowLoadsTheListsOfItsKind)
{
    auto& f = Forms::get<F_ArticoliProposti>();
    Scegli(f.Articolo, QStringLiteral("Ombrellone"));
    Proponi(f, "Pacchetto", "Pacchetto PK1", QStringLiteral("1"));
    Proponi(f, "Attrezzatura", "Attrezzo SDR", QStringLiteral("1"));
    ASSERT_EQ(f.RigheArt->Rows(), 3);
    // The package was saved first yet is listed in row 2, so its place is verified before the test
    // relies on it.
    ASSERT_EQ(f.RigheArt->TextMatrix(2, 3), QStringLiteral("Pacchetto"));
    // The Indice is kept because it identifies the record in the table whatever its position in
    // the grid.
    const int indicePacchetto = f.RigheArt->TextMatrix(2, 0).toInt();

    // The lists hold equipment; selecting the package row brings the packages.
    Seleziona(f, 2);
    EXPECT_EQ(f.IndiceMovimentoSelezionato->Text(), QString::number(indicePacchetto));
    EXPECT_EQ(f.Tipo->Text(), QStringLiteral("Pacchetto"));
    EXPECT_EQ(f.CodiceArticoloProposto->Text(), QStringLiteral("PK1"));
    EXPECT_EQ(f.ArticoloProposto->Text(), QStringLiteral("Pacchetto PK1"));
    EXPECT_EQ(f.RigheArt->CellBackColorAt(2, 5), 0xFFC0C0);
    Scegli(f.ArticoloProposto, QStringLiteral("Pacchetto PK2"));
    EXPECT_EQ(f.CodiceArticoloProposto->Text(), QStringLiteral("PK2"));

    // No to the question leaves the row and the fields as they are.
    dialoghi.Answer(vbNo, Aggiornamento);
    f.Command2->fireClick();
    EXPECT_EQ(Valore(QStringLiteral("SELECT CodiceArticoloProposto FROM TabellaArticoliProposti WHERE Indice = ?"),
                     {indicePacchetto})
                  .toString(),
              QStringLiteral("PK1"));
    EXPECT_EQ(f.CodiceArticoloProposto->Text(), QStringLiteral("PK2"));
    EXPECT_EQ(f.IndiceMovimentoSelezionato->Text(), QString::number(indicePacchetto));

    // Yes updates that row with the package picked.
    dialoghi.Answer(vbYes, Aggiornamento);
    f.Command2->fireClick();
    // Still two rows: the save with a row selected changed that record instead of adding one.
    EXPECT_EQ(Righe(), 2);
    EXPECT_EQ(Valore(QStringLiteral("SELECT Tipo || '|' || CodiceArticoloProposto || '|' || ArticoloProposto FROM "
                                    "TabellaArticoliProposti WHERE Indice = ?"),
                     {indicePacchetto})
                  .toString(),
              QStringLiteral("Pacchetto|PK2|Pacchetto PK2"));
    // After an update too, the lists stay loaded for the kind that was shown, here the packages.
    EXPECT_EQ(Elenco(f.CodiceArticoloProposto), (QStringList{QStringLiteral("PK1"), QStringLiteral("PK2")}));
}

TEST_F(Proposti, EscInTheGridEndsTheSelection)
{
    auto& f = Forms::get<F_ArticoliProposti>();
    Scegli(f.Articolo, QStringLiteral("Lettino"));
    Proponi(f, "Attrezzatura", "Attrezzo SDR", QStringLiteral("1"));
    Seleziona(f, 1);
    test::key(f.RigheArt, Qt::Key_Escape, QStringLiteral("\x1b"));
    // The visible columns 3 to 6 must all lose the highlight that marks a selected row.
    for (int c = 3; c < 7; ++c)
        EXPECT_EQ(f.RigheArt->CellBackColorAt(1, c), vbWindowBackground) << c;
    EXPECT_TRUE(f.IndiceMovimentoSelezionato->Text().isEmpty());
    EXPECT_TRUE(f.ArticoloProposto->Text().isEmpty());

    // The lists are still those of the kind shown: a later save adds a row.
    Scegli(f.ArticoloProposto, QStringLiteral("Attrezzo TEL"));
    EXPECT_EQ(f.CodiceArticoloProposto->Text(), QStringLiteral("TEL"));
    // No answer is queued here: Esc has cleared the selected index, so the save inserts without
    // asking about an update. The SDR row must stay untouched beside the new one.
    f.Command2->fireClick();
    EXPECT_EQ(Righe(), 2);
    EXPECT_EQ(Righe(QStringLiteral("CodiceArticoloProposto = 'SDR'")), 1);
}

TEST_F(Proposti, DeletionAsksConfirmsAndEndsAsDoneWhenTheRowIsGone)
{
    auto& f = Forms::get<F_ArticoliProposti>();
    Scegli(f.Articolo, QStringLiteral("Ombrellone"));
    Proponi(f, "Articolo", "Lettino", QStringLiteral("1"));
    Proponi(f, "Pacchetto", "Pacchetto PK1", QStringLiteral("1"));

    // With no row selected the button only tells the operator to choose one.
    dialoghi.Answer(vbOK, QStringLiteral("Attenzione, selezionare l'articolo / attrezzatura da cancellare"));
    f.Command3->fireClick();

    Seleziona(f, 1);
    dialoghi.Answer(vbNo, DomandaCancellazione);
    f.Command3->fireClick();
    EXPECT_EQ(Righe(), 2);
    EXPECT_EQ(dialoghi.Last().icon, vbExclamation);

    // The row is not selected again: answering No kept the selection, so the second click concerns
    // the same record.
    dialoghi.Answer(vbYes, DomandaCancellazione);
    f.Command3->fireClick();
    EXPECT_EQ(Righe(), 1);
    EXPECT_EQ(f.RigheArt->Rows(), 2);
    EXPECT_TRUE(f.IndiceMovimentoSelezionato->Text().isEmpty());
    EXPECT_EQ(conferme, 1);

    // Another computer deleted the row meanwhile: the operator is told, nothing is done.
    Seleziona(f, 1);
    Esegui(QStringLiteral("DELETE FROM TabellaArticoliProposti"));
    // Two dialogs follow each other here, first the question and then the notice that the record
    // is gone, so the answers are queued in that order.
    dialoghi.Answer(vbYes, DomandaCancellazione)
        .Answer(vbOK, core::MessaggioCancellazioneRifiutata(core::StatoRecord::Cancellato, QStringLiteral("l'articolo proposto"), false));
    f.Command3->fireClick();
    // The count stays at 1, because a deletion that found no record must not be confirmed as done.
    EXPECT_EQ(conferme, 1);

    // The confirmation is the message window that closes by itself.
    ImpostaConferma({});
    Proponi(f, "Articolo", "Lettino", QStringLiteral("1"));
    Seleziona(f, 1);
    dialoghi.Answer(vbYes, DomandaCancellazione);
    f.Command3->fireClick();
    const core::MessaggioBox* m = Forms::find<core::MessaggioBox>();
    // The box is looked up without being created, so a null result means that no confirmation was
    // opened; the check must stop the test before m is used.
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Visible());
    EXPECT_EQ(m->Scritta->Text(), QStringLiteral("Operazione Effettuata!"));
    EXPECT_EQ(m->Tempo->Text(), QStringLiteral("600"));
    EXPECT_EQ(Righe(), 0);
}

TEST_F(Proposti, ARefusedRowIsReportedAndTheFieldsAreKept)
{
    // RAISE(ABORT) makes SQLite fail the INSERT and undo it, which gives a refused write without
    // touching the window's code.
    Esegui(QStringLiteral("CREATE TRIGGER Rifiuta BEFORE INSERT ON TabellaArticoliProposti "
                          "BEGIN SELECT RAISE(ABORT, 'rifiutata'); END"));
    auto& f = Forms::get<F_ArticoliProposti>();
    Scegli(f.Articolo, QStringLiteral("Ombrellone"));
    Proponi(f, "Attrezzatura", "Attrezzo SDR", QStringLiteral("2"));
    EXPECT_EQ(annullamenti.size(), 1);
    EXPECT_EQ(Righe(), 0);
    // The entered values must survive the failure so that the operator can try again without
    // retyping them.
    EXPECT_EQ(f.CodiceArticoloProposto->Text(), QStringLiteral("SDR"));
    EXPECT_EQ(f.ArticoloProposto->Text(), QStringLiteral("Attrezzo SDR"));
    EXPECT_EQ(f.Qta->Text(), QStringLiteral("2"));
}

TEST_F(Proposti, APlaceTypeCodeWithAnApostropheFindsItsProposals)
{
    // The proposals are written directly, with '' as the SQL form of one apostrophe. The second
    // row belongs to type 01 and must not be listed, so the grid is expected to hold the header
    // and one row.
    Esegui(QStringLiteral("INSERT INTO TabellaArticoliProposti (CodiceArticolo, Articolo, Tipo, CodiceArticoloProposto, "
                          "ArticoloProposto, Qta) VALUES ('O''1', 'Ombrellone d''oro', 'Attrezzatura', 'TEL', "
                          "'Attrezzo TEL', 2), ('01', 'Ombrellone', 'Attrezzatura', 'SDR', 'Attrezzo SDR', 1)"));
    auto& f = Forms::get<F_ArticoliProposti>();
    Scegli(f.Articolo, QStringLiteral("Ombrellone d'oro"));
    ASSERT_EQ(f.RigheArt->Rows(), 2);
    EXPECT_EQ(f.RigheArt->TextMatrix(1, 4), QStringLiteral("TEL"));
    EXPECT_EQ(f.RigheArt->TextMatrix(1, 6), QStringLiteral("2"));
}

TEST_F(Proposti, OptionsAreStoredAtOnceAndTheFlagsFollowAtUnload)
{
    auto& f = Forms::get<F_ArticoliProposti>();
    // A new archive: everything off, and opening the window writes nothing.
    EXPECT_EQ(f.AbilitaInserimentoAutomatico->Value(), vbUnchecked);
    EXPECT_EQ(f.AbilitaInserimentoAutomaticoGiornalieroVeloce->Value(), vbUnchecked);
    EXPECT_EQ(f.StampaAutomaticaGV->Value(), vbUnchecked);
    EXPECT_TRUE(f.TipoStampaGV->Text().isEmpty());
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM Variabili")), 0);
    // The database file counts as in use while the window is open; the check after "Fine" expects
    // it to be released.
    EXPECT_TRUE(core::FileInUso(core::PercorsoDatabase));

    // The mouse on the indicator, the space bar on the other box.
    CheckBox* casella = f.AbilitaInserimentoAutomatico;
    // The click lands near the left edge, at mid-height, where the box draws its indicator.
    test::click(casella, QPoint(6, casella->height() / 2));
    test::key(f.StampaAutomaticaGV, Qt::Key_Space, QStringLiteral(" "));
    Scegli(f.TipoStampaGV, QStringLiteral("Prenotazione Pos"));
    EXPECT_EQ(core::LeggiVariabileNumerica(ChiaveInserimentoAutomatico), 1);
    EXPECT_EQ(core::LeggiVariabileNumerica(ChiaveStampaAutomaticaGV), 1);
    EXPECT_EQ(core::LeggiVariabileStringa(ChiaveTipoStampaGV), QStringLiteral("Prenotazione Pos"));
    EXPECT_EQ(core::LeggiVariabileNumerica(ChiaveInserimentoAutomaticoGV), 0);
    // The flags stay as loaded while the window is open.
    EXPECT_FALSE(core::InserimentoAutomaticoProposti);

    f.Fine->fireClick();
    EXPECT_FALSE(Forms::IsLoaded<F_ArticoliProposti>());
    EXPECT_TRUE(core::InserimentoAutomaticoProposti);
    EXPECT_FALSE(core::InserimentoAutomaticoPropostiGV);
    EXPECT_FALSE(core::FileInUso(core::PercorsoDatabase));

    // Opened again, the window shows what is stored; a stored 2 is not "on".
    core::ScriviVariabileNumerica(ChiaveInserimentoAutomaticoGV, 2);
    // A new reference is taken because the earlier window was unloaded by "Fine"; f must not be
    // used from here on.
    auto& g = Forms::get<F_ArticoliProposti>();
    EXPECT_EQ(g.AbilitaInserimentoAutomatico->Value(), vbChecked);
    EXPECT_EQ(g.AbilitaInserimentoAutomaticoGiornalieroVeloce->Value(), vbUnchecked);
    EXPECT_EQ(g.StampaAutomaticaGV->Value(), vbChecked);
    EXPECT_EQ(g.TipoStampaGV->Text(), QStringLiteral("Prenotazione Pos"));
    test::key(g.AbilitaInserimentoAutomatico, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(core::LeggiVariabileNumerica(ChiaveInserimentoAutomatico), 0);
    // Unloading directly, without the button, must refresh the flags as well: the space bar stored
    // 0, so the flag turns false.
    ui::Unload(g);
    EXPECT_FALSE(core::InserimentoAutomaticoProposti);
}
