// The layout editor driven through its controls: painting, numbering, saving
// in both modes, repeated places, resizing and the full deletion.

#include "Ambiente.h"
#include "beach/config/F_ConfigurazioneSpiaggia.h"
#include "support/ui_audit.h"
#include "support/ui_input.h"

#include <QImage>

using namespace beach::config;
using namespace prova;
using namespace ui;

namespace {

// Drives the beach layout editor as an operator would and checks what reaches the grid, the
// editor's in-memory structure and the archive. Each test runs on a fixture that seeds two place
// types and one sector, opens the editor and reloads its brush list. Tests pick a brush, click or
// drag on the grid, type numbers, then fire the buttons. Answers to message boxes are queued
// before the action that raises them and are matched in that order. Results are read back with
// SQL, while the inherited counter of confirmations shows whether an operation went through.
constexpr int Rosso = 0x0000FF;
// Colours are packed with red in the low byte and blue in the high one, so 0xFF0000 is blue, the
// reverse of the usual web order.
constexpr int Blu = 0xFF0000;
constexpr int Verde = 0x00FF00;

struct Layout : Configurazione {
    void SetUp() override
    {
        Configurazione::SetUp();
        TipoArticolo("01", "Ombrellone", Rosso);
        TipoArticolo("02", "Lettino", Blu);
        Esegui(QStringLiteral("INSERT INTO TabellaSettoriSpiaggia (CodiceSettore, Settore, Colore) VALUES ('N', 'Nord', ?)"),
               {double(Verde)});
        f = &Forms::get<F_ConfigurazioneSpiaggia>();
        f->AggiornaGrigliaSettori_Click();
    }
    // Picks the brush by its name in the side list. The name sits in column 1 when sectors are
    // listed and in column 2 for place types, so the mode must be switched before this call. A
    // name that is not listed gives a negative row and fails the assertion.
    void Pennello(const char* nome)
    {
        const int colonna = f->ModoCorrente() == Modo::Settori ? 1 : 2;
        const int r = RigaCon(*f->GrigliaSettori, colonna, QString::fromUtf8(nome));
        ASSERT_GE(r, 0) << nome;
        f->GrigliaSettori->SetRow(r);
        f->GrigliaSettori->Click();
    }
    // A click on a cell, as the grid reports it: press, selection, release, click.
    void Clic(int r, int c)
    {
        FlexGrid* g = f->Griglia;
        g->SetRow(r);
        g->SetCol(c);
        g->MouseDown(1, 0, 0, 0);
        g->SelChange();
        g->MouseUp(1, 0, 0, 0);
        g->Click();
    }
    // The first pair is the cell where the button goes down and the second is the far corner,
    // which may lie above or to the left of it. The anchor is set before the selection end, and
    // the release comes after both, so the editor sees the finished rectangle.
    void Trascina(int r1, int c1, int r2, int c2)
    {
        FlexGrid* g = f->Griglia;
        g->SetRow(r1);
        g->SetCol(c1);
        g->MouseDown(1, 0, 0, 0);
        g->SetRowSel(r2);
        g->SetColSel(c2);
        g->MouseUp(1, 0, 0, 0);
        g->Click();
    }
    // Sends the text key by key to the grid's current cell, so a Clic or a SetRow and SetCol pair
    // must come first.
    void Digita(const QString& testo)
    {
        for (QChar ch : testo) {
            int k = ch.unicode();
            f->Griglia->KeyPress(k);
        }
    }
    struct Riga {
        QVariant numero, codice, colore, settore, coloreSettore;
    };
    // Reads one stored cell from the archive through a Database opened here, not from the editor's
    // memory. X is the grid column and Y the grid row, so the cell painted by Clic(2, 3) is
    // Cella(3, 2). A missing record fails the expectation and returns null values, so the caller's
    // checks still run.
    Riga Cella(int x, int y)
    {
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        db::Recordset rs = d.OpenRecordset(
            QStringLiteral("SELECT Numero, CodiceArticolo, ColoreArticolo, CodiceSettore, ColoreSettore FROM "
                           "TabellaStrutturaSpiaggia WHERE X = ? AND Y = ?"),
            {x, y});
        EXPECT_EQ(rs.RecordCount(), 1) << x << "," << y;
        if (rs.Eof())
            return {};
        // The order of the fields follows both the SELECT list and the members of Riga; change the
        // three together.
        return {rs.Fields(0), rs.Fields(1), rs.Fields(2), rs.Fields(3), rs.Fields(4)};
    }
    F_ConfigurazioneSpiaggia* f = nullptr;
};

}  // namespace

TEST_F(Layout, PaintedNumberedAndSavedLayoutReadsBackCellByCell)
{
    f->NumerazioneAutomatica->SetValue(vbChecked);
    Pennello("Ombrellone");
    Clic(0, 0);
    Clic(0, 1);
    Clic(2, 3);
    Pennello("Lettino");
    // Automatic numbering counts separately for each type: the umbrellas got 1, 2 and 3, and this
    // first sunbed starts again at 1, as the stored row for x 0, y 1 confirms below.
    Clic(1, 0);
    EXPECT_EQ(f->Griglia->TextMatrix(0, 1), QStringLiteral("2"));
    EXPECT_EQ(f->Griglia->TextMatrix(2, 3), QStringLiteral("3"));
    EXPECT_EQ(f->Griglia->CellBackColorAt(1, 0), Blu);
    // Retyping a number: Backspace empties it, the keys are appended.
    f->Griglia->SetRow(2);
    f->Griglia->SetCol(3);
    Digita(QStringLiteral("\b7A"));
    EXPECT_EQ(f->Griglia->TextMatrix(2, 3), QStringLiteral("7A"));

    dialoghi.Answer(vbYes, QStringLiteral("Salvare la configurazione della spiaggia?"));
    f->Registra->fireClick();
    EXPECT_EQ(conferme, 1);
    EXPECT_TRUE(core::AggiornaImmagineSfondo);
    // The save writes a record for unpainted cells too: 3 rows by 4 columns give 12, though four
    // cells were painted.
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia")), 12);

    const struct {
        int x, y;
        const char* numero;
        const char* codice;
        // Positions here are x, y, so grid cell (2, 3) appears as 3, 2. The last entry is an
        // unpainted cell, stored with empty texts and the unpainted colour.
        int colore;
    } attese[] = {{0, 0, "1", "01", Rosso}, {1, 0, "2", "01", Rosso}, {3, 2, "7A", "01", Rosso}, {0, 1, "1", "02", Blu},
                  {2, 1, "", "", int(ColoreNonDipinto)}};
    for (const auto& a : attese) {
        const Riga r = Cella(a.x, a.y);
        EXPECT_EQ(r.numero.toString(), QString::fromUtf8(a.numero)) << a.x << "," << a.y;
        EXPECT_EQ(r.codice.toString(), QString::fromUtf8(a.codice)) << a.x << "," << a.y;
        EXPECT_EQ(r.colore.toDouble(), double(a.colore)) << a.x << "," << a.y;
        // A save in place-type mode leaves the sector columns null.
        EXPECT_TRUE(r.settore.isNull());
    }

    // Sector mode: a drag paints the rectangle; the save leaves the numbers.
    f->Settori->SetValue(true);
    EXPECT_FALSE(f->NumerazioneAutomatica->Visible());
    Pennello("Nord");
    // Dragged backwards, from the lower right cell to the upper left one, to cover rows 0 to 1 and
    // columns 0 to 1 whichever corner comes first.
    Trascina(1, 1, 0, 0);
    dialoghi.Answer(vbYes, QStringLiteral("Salvare la configurazione della spiaggia?"));
    f->Registra->fireClick();
    EXPECT_EQ(conferme, 2);
    EXPECT_EQ(Cella(0, 0).settore.toString(), QStringLiteral("N"));
    EXPECT_EQ(Cella(1, 1).coloreSettore.toDouble(), double(Verde));
    // This cell lies inside the painted rectangle, so its number 2 shows that the sector save kept
    // the place data.
    EXPECT_EQ(Cella(1, 0).numero.toString(), QStringLiteral("2"));
    // Outside the rectangle there is no sector. A null also converts to an empty text and to 0, so
    // these two checks accept either form.
    EXPECT_EQ(Cella(3, 2).settore.toString(), QString());
    EXPECT_EQ(Cella(3, 2).coloreSettore.toDouble(), 0.0);

    // Back in place-type mode the grid shows what was stored.
    f->Articoli->SetValue(true);
    // The type needs its full name because the fixture's own method Cella hides it inside the test
    // body. Struttura() is indexed by row, then column.
    EXPECT_EQ(f->Struttura()(2, 3), (beach::config::Cella{QStringLiteral("7A"), Rosso}));
    EXPECT_EQ(f->Griglia->CellBackColorAt(0, 1), Rosso);
}

TEST_F(Layout, RepeatedPlaceIsRefusedWithItsMessage)
{
    Pennello("Ombrellone");
    Clic(0, 0);
    Digita(QStringLiteral("5"));
    Clic(1, 2);
    Digita(QStringLiteral("5"));
    Pennello("Lettino");
    Clic(2, 2);
    Digita(QStringLiteral("5"));  // another type may have the same number
    // The second answer is for the warning about the repeated umbrella number; it comes after the
    // question is accepted, so the save goes on and skips just that cell.
    dialoghi.Answer(vbYes, QStringLiteral("Salvare la configurazione della spiaggia?"))
        .Answer(vbOK, QStringLiteral("L'articolo (Ombrellone) N° 5 è ripetuto in più di un posto!"));
    f->Registra->fireClick();
    EXPECT_EQ(dialoghi.Last().buttons, vbOKOnly);
    // Three cells carry number 5. One of the two umbrellas is dropped and the sunbed stays, which
    // leaves 2 records with that number, one of them of type 01.
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia WHERE Numero = '5'")), 2);
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia WHERE Numero = '5' AND CodiceArticolo = '01'")), 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia")), 11);  // the refused cell is left out
}

TEST_F(Layout, UnnumberedPaintingAsksFirstAndNoLeavesEverything)
{
    Pennello("Ombrellone");
    Clic(0, 0);
    dialoghi.Answer(vbNo, QStringLiteral("ATTENZIONE! Gli articoli non sono stati numerati (nessun elemento verrà "
                                         "memorizzato)\r\nContinuare lo stesso?"));
    f->Registra->fireClick();
    EXPECT_EQ(dialoghi.Last().icon, vbExclamation);
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia")), 0);
    // Refusing the question keeps the painted cell on screen, so the operator can still number it.
    EXPECT_EQ(f->Griglia->CellBackColorAt(0, 0), Rosso);
    EXPECT_EQ(conferme, 0);
}

TEST_F(Layout, ResizeTakesOnlyWholeSizesTheGridHoldsAndDropsCellsBeyondAtTheNextSave)
{
    // The stored place is at row 2, column 3. It falls outside the grid once the rows are cut to
    // 2, since the valid rows are then 0 and 1.
    Esegui(QStringLiteral("INSERT INTO TabellaStrutturaSpiaggia (X, Y, Numero, CodiceArticolo, ColoreArticolo) "
                          "VALUES (3, 2, '9', '01', ?)"),
           {double(Rosso)});
    f->Show();
    // The operator clicks into the box, types, and clicks "Ridimensiona": the
    // box loses the focus first, then the click runs.
    const auto ridimensiona = [&](TextBox* box, const QString& testo) {
        // A real mouse click is used so that focus moves as it does for the operator; setting the
        // text alone would not exercise the loss of focus that precedes the button's click.
        test::userClick(box->widget());
        ASSERT_EQ(QApplication::focusWidget(), box->widget());
        box->SetText(QString());
        test::type(box->widget(), testo);
        test::userClick(f->Command22->widget());
    };
    const int righe = Valore(QStringLiteral("SELECT RigheSpiaggia FROM Configurazioni")).toInt();
    const int colonne = Valore(QStringLiteral("SELECT ColonneSpiaggia FROM Configurazioni")).toInt();
    // Covers zero, a size above the limit, a number too large for a 32-bit integer, a decimal
    // comma, an exponent, a negative, letters and an empty box. Further down 200 is accepted, so
    // the limit lies from 200 up to 249.
    for (const char* testo : {"0", "250", "99999999999", "12,5", "1e20", "-4", "abc", ""}) {
        SCOPED_TRACE(testo);
        for (TextBox* box : {f->Righe, f->Colonne}) {
            dialoghi.Answer(vbOK, MessaggioDimensioneNonValida);
            ridimensiona(box, QString::fromUtf8(testo));
            // Nothing left in the queue proves that the refusal was really shown.
            EXPECT_EQ(dialoghi.Pending(), 0);
            EXPECT_EQ(dialoghi.Last().icon, vbCritical);
            EXPECT_EQ(box->Text(), QString::fromUtf8(testo));  // left as typed, never turned into another size
            EXPECT_EQ(Valore(QStringLiteral("SELECT RigheSpiaggia FROM Configurazioni")).toInt(), righe);
            EXPECT_EQ(Valore(QStringLiteral("SELECT ColonneSpiaggia FROM Configurazioni")).toInt(), colonne);
            EXPECT_EQ(f->Griglia->Rows(), righe);
            // Puts the valid size back, so that the next refusal can come only from the box under
            // test.
            box->SetText(QString::number(box == f->Righe ? righe : colonne));
        }
    }

    // Leading blanks and zeros are accepted, and the box is rewritten with the plain number.
    ridimensiona(f->Righe, QStringLiteral(" 02"));
    EXPECT_EQ(f->Righe->Text(), QStringLiteral("2"));
    ridimensiona(f->Colonne, QStringLiteral("200"));
    EXPECT_EQ(Valore(QStringLiteral("SELECT RigheSpiaggia FROM Configurazioni")).toInt(), 2);
    EXPECT_EQ(Valore(QStringLiteral("SELECT ColonneSpiaggia FROM Configurazioni")).toInt(), 200);
    EXPECT_EQ(f->Griglia->Rows(), 2);
    EXPECT_EQ(f->Griglia->Cols(), 200);
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia")), 1);  // kept until a save

    dialoghi.Answer(vbYes);
    f->Registra->fireClick();
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia WHERE Y >= 2")), 0);
    // The save rewrites the layout at its new size: 2 rows by 200 columns make 400 records, and
    // the place at row 2 is gone.
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia")), 400);
}

TEST_F(Layout, OnlyTheExactWordConfermoClearsTheLayout)
{
    Esegui(QStringLiteral("INSERT INTO TabellaStrutturaSpiaggia (X, Y, Numero, CodiceArticolo, ColoreArticolo) "
                          "VALUES (0, 0, '1', '01', ?)"),
           {double(Rosso)});
    // The record was inserted after the fixture had opened the editor, so it must be reloaded.
    f->Aggiorna->fireClick();  // the editor shows the stored cell
    const QString avviso = QStringLiteral("ATTENZIONE! QUESTO COMANDO CANCELLERA' COMPLETAMENTE LA STRUTTURA DELLA SPIAGGIA!");
    const QString richiesta = QStringLiteral("PER EFFETTUARE L'OPERAZIONE DI CANCELLAZIONE: confermo");
    // Near misses: different case, a leading blank and no word. The comparison neither trims nor
    // ignores case.
    for (const char* parola : {"Confermo", "CONFERMO", " confermo", ""}) {
        dialoghi.Answer(vbOK, avviso).Type(QString::fromUtf8(parola), richiesta);
        f->Command15->fireClick();
        EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia")), 1) << parola;
    }
    // Cancelling the warning ends the command before the word is asked, so no typed answer is
    // queued.
    dialoghi.Answer(vbCancel, avviso);
    f->Command15->fireClick();
    EXPECT_EQ(conferme, 0);

    dialoghi.Answer(vbOK, avviso).Type(QStringLiteral("confermo"), richiesta);
    f->Command15->fireClick();
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia")), 0);
    EXPECT_EQ(conferme, 1);
    // The editor's memory is emptied along with the table; a default Cella is an unpainted one
    // without a number.
    EXPECT_EQ(f->Struttura()(0, 0), beach::config::Cella{});
}

TEST_F(Layout, ClosingWithEsciAsksForARedrawAndStoresTheNumberingOption)
{
    f->NumerazioneAutomatica->SetValue(vbChecked);
    f->Fine->fireClick();
    // The flag is global state that outlives the window, which is how the request to redraw
    // remains after closing.
    EXPECT_TRUE(core::RidisegnaSpiaggia);
    EXPECT_EQ(Valore(QStringLiteral("SELECT ValoreNumerico FROM Variabili WHERE NomeVar = "
                                    "'ConfigurazioneSpiaggia_NumerazioneAutomatica'"))
                  .toDouble(),
              1.0);
}

TEST_F(Layout, BrushNamesReadOnTheirColours)
{
    TipoArticolo("Stab", "Stabilimento", 16384);  // dark green
    TipoArticolo("03", "Cabina", 0x80FF00);
    TipoArticolo("04", "Gazebo", 0);  // no colour chosen: the list's own white
    // The three types were added after the list had been loaded, so it is read again before their
    // rows are looked up.
    f->AggiornaGrigliaSettori_Click();
    struct Caso {
        const char* nome;
        // Expected text colour: white on the dark green, red and blue, black on the bright green
        // and on the white shown for colour 0.
        int testo;
    } casi[] = {{"Stabilimento", 0xFFFFFF}, {"Cabina", 0x000000}, {"Ombrellone", 0xFFFFFF}, {"Lettino", 0xFFFFFF}, {"Gazebo", 0x000000}};
    for (const Caso& c : casi) {
        const int r = RigaCon(*f->GrigliaSettori, 2, QString::fromUtf8(c.nome));
        ASSERT_GE(r, 0) << c.nome;
        EXPECT_EQ(f->GrigliaSettori->CellForeColorAt(r, 2), c.testo) << c.nome;
    }
}

TEST_F(Layout, TheModeOptionsShowTheirWholeCaptions)
{
    f->Show();
    // Each option lies clear of the layout grid and of the other option, and its caption fits.
    for (ui::OptionButton* o : {f->Articoli, f->Settori}) {
        SCOPED_TRACE(o->Caption().toStdString());
        EXPECT_FALSE(o->widget()->geometry().intersects(f->Griglia->widget()->geometry()));
    }
    EXPECT_FALSE(f->Articoli->widget()->geometry().intersects(f->Settori->widget()->geometry()));
    EXPECT_FALSE(f->Settori->widget()->geometry().intersects(f->GrigliaSettori->widget()->geometry()));
    // The audit returns a list of findings, so an empty list is a pass.
    EXPECT_EQ(test::AuditWindow(*f), QStringList());
}

// A drag in place-type mode paints its first cell only; the other cells it
// covered show the selection, in a colour no place type may have, even when a
// type is painted in the blue other grids select with.
TEST_F(Layout, ADragPaintsItsFirstCellAndTheRestLooksUnpainted)
{
    const QColor evidenza = QApplication::palette().color(QPalette::Highlight);
    // Converts the palette's highlight to the packed form used for type colours, so that the
    // type's paint and the usual selection colour are identical.
    const int bluSelezione = RGB(evidenza.red(), evidenza.green(), evidenza.blue());
    TipoArticolo("03", "Cabina", bluSelezione);
    f->AggiornaGrigliaSettori_Click();
    f->Show();
    DoEvents();
    Pennello("Cabina");
    FlexGrid* g = f->Griglia;
    // cellRect is relative to the grid while mouse events go to its viewport, so the cell's centre
    // has to be mapped.
    auto punto = [g](int r, int c) { return g->viewport()->mapFrom(g, g->cellRect(r, c).center()); };
    test::press(g->viewport(), punto(0, 0));
    test::drag(g->viewport(), punto(1, 1));
    test::drag(g->viewport(), punto(1, 2));
    test::release(g->viewport(), punto(1, 2));
    ASSERT_EQ(g->RowSel(), 1);
    ASSERT_EQ(g->ColSel(), 2);

    const QImage schermo = g->grab().toImage();
    auto disegnato = [&](int r, int c) {
        const QRect rc = g->cellRect(r, c);
        // Samples a few pixels in from the corner, to read the cell's fill rather than its border
        // or centred text.
        return schermo.pixelColor(rc.left() + 3, rc.top() + 3);
    };
    EXPECT_EQ(f->Struttura()(0, 0).colore, Colore(bluSelezione));
    // The painted cell shows its own type colour, which here equals the highlight; the structure
    // check above tells paint from selection.
    EXPECT_EQ(disegnato(0, 0), evidenza);
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c <= 2; ++c) {
            if (r == 0 && c == 0)
                continue;
            SCOPED_TRACE(testing::Message() << r << "," << c);
            // The drag covers six cells. The five after the first must be unpainted in memory as
            // well as look so on screen.
            EXPECT_EQ(f->Struttura()(r, c).colore, ColoreNonDipinto);
            const QColor visto = disegnato(r, c);
            for (int tipo : {Rosso, Blu, bluSelezione})
                EXPECT_NE(visto, vbColor(tipo));
            EXPECT_EQ(visto, vbColor(int(GrigioFinestra)));
        }
    // Outside the drag the cells are as they were.
    EXPECT_EQ(disegnato(2, 3), vbColor(vbWindowBackground));
}
