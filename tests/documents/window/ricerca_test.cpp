// The document search window (filters, order, the row click, the hand-over
// refusal) and the article look-ups of the rows.
#include "ArchivioDocumenti.h"
#include "support/scansioni.h"
#include "support/ui_input.h"
#include "core/Archivio.h"
#include "core/Variabili.h"
#include "documents/window/ArticoliListino.h"
#include "documents/window/CercaDoc.h"
#include "platform/ui/Clock.h"

#include <QImage>
#include <QPixmap>

using namespace documents::window;
using prova::S;

namespace {

// Searches stored document headers and price list rows, partly through the search window and
// partly by calling the query functions directly. The fixture stores four headers; the window
// tests set the filters, run the search and read the grid back by column. A text typed in a filter
// takes effect in the grid at the next search, so the click on Aggiorna follows it. Several tests
// also count the scan steps on the header table, where 0 means that the rows were reached through
// an index.
class Ricerca : public prova::ArchivioDocumenti {
protected:
    void SetUp() override
    {
        prova::ArchivioDocumenti::SetUp();
        // The four headers cover the edges the tests need: two on the same day to settle by
        // number, a name holding "ross" away from its beginning, a name with a percent sign, and
        // one document of the year before.
        AggiungiTestata({.tipo = S("Fattura"), .data = QDate(2024, 3, 5), .numero = 1, .ragSociale = S("Rossi Mario"),
                         .imponibile = 100, .totale = 122, .pagato = 1});
        AggiungiTestata({.tipo = S("Fattura"), .data = QDate(2024, 3, 5), .numero = 2, .ragSociale = S("ROSSINI SRL"),
                         .imponibile = 10.5, .totale = 12.81});
        AggiungiTestata({.tipo = S("Bolla"), .data = QDate(2024, 1, 10), .numero = 1, .ragSociale = S("De Rossi")});
        AggiungiTestata({.tipo = S("Ricevuta"), .data = QDate(2023, 12, 31), .numero = 7, .ragSociale = S("50% Sconti")});
    }
    CercaDoc& Apri()
    {
        CercaDoc& f = ui::Forms::get<CercaDoc>();
        f.Show();
        // Opening the window fills the dates with the current year up to today. They are emptied
        // here so that the document of 2023 is listed too.
        f.daDataDoc->SetText(QString());
        f.aDataDoc->SetText(QString());
        f.Aggiorna_Click();
        return f;
    }
    // Starts at row 1 because row 0 holds the headings; a grid with no documents gives an empty
    // list.
    static QStringList Colonna(const ui::FlexGrid* g, int c)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, c);
        return out;
    }
    ui::FixedClock orologio{QDate(2024, 6, 15)};
};

TEST_F(Ricerca, OpensOnTheCurrentYearAndListsNewestFirst)
{
    // The window is opened without Apri, which would empty the very dates checked here.
    CercaDoc& f = ui::Forms::get<CercaDoc>();
    f.Show();
    EXPECT_EQ(f.daDataDoc->Text(), S("01/01/2024"));
    EXPECT_EQ(f.aDataDoc->Text(), S("15/06/2024"));
    f.Aggiorna_Click();
    // Same day: the higher number first.
    EXPECT_EQ(Colonna(f.TestateFatt, 2), (QStringList{S("2"), S("1"), S("1")}));
    EXPECT_EQ(Colonna(f.TestateFatt, 0), (QStringList{S("Fattura"), S("Fattura"), S("Bolla")}));
    EXPECT_EQ(f.TestateFatt->TextMatrix(0, 3), S("Ragione Sociale"));
    // A header stored without amounts shows "0,00", whereas the payment column stays empty unless
    // the document is marked as paid.
    EXPECT_EQ(Colonna(f.TestateFatt, 7), (QStringList{S("10,50"), S("100,00"), S("0,00")}));
    EXPECT_EQ(Colonna(f.TestateFatt, 9), (QStringList{QString(), S("Pagato"), QString()}));
    EXPECT_EQ(f.TestateFatt->ColWidth(3), 3000);
}

TEST_F(Ricerca, FiltersByTypeNameAndDates)
{
    CercaDoc& f = Apri();
    // The count includes the heading row: 5 means all four documents, 1 means none.
    EXPECT_EQ(f.TestateFatt->Rows(), 5);

    f.TipoDoc->SetText(S("fattura"));
    f.Aggiorna_Click();
    EXPECT_EQ(Colonna(f.TestateFatt, 3), (QStringList{S("ROSSINI SRL"), S("Rossi Mario")}));
    f.TipoDoc->SetText(S("Preventivo"));
    f.Aggiorna_Click();
    EXPECT_EQ(f.TestateFatt->Rows(), 1);
    f.Tutti->fireClick();
    EXPECT_EQ(f.TestateFatt->Rows(), 5);

    // The beginning of the name, in any letter case; anywhere when asked.
    f.RagSociale->SetText(S("ros"));
    f.Aggiorna_Click();
    EXPECT_EQ(Colonna(f.TestateFatt, 3), (QStringList{S("ROSSINI SRL"), S("Rossi Mario")}));
    // Changing this box repeats the search without a click and stores the choice, which is read
    // back from the archive variable below.
    f.RicAvanzata->SetValue(1);
    EXPECT_EQ(Colonna(f.TestateFatt, 3), (QStringList{S("ROSSINI SRL"), S("Rossi Mario"), S("De Rossi")}));
    EXPECT_EQ(core::LeggiVariabileNumerica(S("CercaDocumento_RicAvanzata")), 1);
    // A typed "%" is a character like the others; "*" stands for any text.
    f.RagSociale->SetText(S("0%"));
    f.Aggiorna_Click();
    EXPECT_EQ(Colonna(f.TestateFatt, 3), (QStringList{S("50% Sconti")}));
    // This is the case that tells a literal from a wildcard: as a wildcard it would list all four
    // documents, as a character it finds one, and the heading makes 2.
    f.RagSociale->SetText(S("%"));
    f.Aggiorna_Click();
    EXPECT_EQ(f.TestateFatt->Rows(), 2);
    f.RagSociale->SetText(S("ro*ario"));
    f.Aggiorna_Click();
    EXPECT_EQ(Colonna(f.TestateFatt, 3), (QStringList{S("Rossi Mario")}));
    f.RagSociale->SetText(QString());

    // Dates: each bound alone, both, reversed, and "< Tutti".
    f.daDataDoc->SetText(S("01/03/2024"));
    f.Aggiorna_Click();
    EXPECT_EQ(f.TestateFatt->Rows(), 3);
    // The upper bound includes its own day: both documents of 5 March stay in the list.
    f.aDataDoc->SetText(S("05/03/2024"));
    f.Aggiorna_Click();
    EXPECT_EQ(f.TestateFatt->Rows(), 3);
    // Bounds in reverse order are not swapped; they find nothing.
    f.daDataDoc->SetText(S("06/03/2024"));
    f.Aggiorna_Click();
    EXPECT_EQ(f.TestateFatt->Rows(), 1);
    f.daDataDoc->SetText(S("31/12/2023"));
    f.aDataDoc->SetText(S("31/12/"));  // not a date yet: no bound
    f.Aggiorna_Click();
    EXPECT_EQ(f.TestateFatt->Rows(), 5);
    f.Command1->fireClick();
    EXPECT_EQ(f.daDataDoc->Text(), QString());
    EXPECT_EQ(f.TestateFatt->Rows(), 5);
}

// The list of types: each type once, in the archive's order (letter case not
// counted, spelled as its first document in that order), none empty, read
// through the type's index whatever the years of documents.
TEST_F(Ricerca, TheTypesOnceEachThroughTheirIndex)
{
    // With the fixture's "Fattura" there are three spellings of one type. The document of 2020 is
    // the earliest of them, so its capitals are the ones listed. The empty and the null type are
    // both left out.
    AggiungiTestata({.tipo = S("fattura"), .data = QDate(2024, 9, 1), .numero = 3});
    AggiungiTestata({.tipo = S("FATTURA"), .data = QDate(2020, 1, 1), .numero = 3});
    AggiungiTestata({.tipo = S(""), .data = QDate(2024, 9, 2), .numero = 4});
    AggiungiTestata({.tipo = QString(), .data = QDate(2024, 9, 3), .numero = 5});
    AggiungiTestata({.tipo = S("Zattera"), .data = QDate(2019, 9, 3), .numero = 5});
    prova::PassiScansione passi;
    EXPECT_EQ(TipiDocumento(), (QStringList{S("Bolla"), S("FATTURA"), S("Ricevuta"), S("Zattera")}));
    EXPECT_EQ(passi.Di(S("Testate")), 0) << passi.Elenco().toStdString();
}

// The beginning of the name is found through the name's index and gives the
// names whose letters begin so, letter case and accents not counted.
TEST_F(Ricerca, TheBeginningOfTheNameThroughItsIndex)
{
    // The names sit at the edges of a range search. "@", "[" and "{" are the neighbours of the
    // letters in ASCII, U+10FFFF is the last code point and has no successor to serve as an upper
    // bound, and the multiplication sign lies among the accented capitals without being a letter.
    // The small y with diaeresis is in Latin-1, but its capital is not.
    const QStringList nomi = {S("rossz"), S("Ros[ter"), S("Ros{ter"), S("Ros@ter"), S("Rosa"), S("Àlba"), S("àlba"),
                              S("Alba"), S("Zeta"), S("zz top"), S("Z"), S("Rossi Mario "), S("Ros\U0010FFFF"),
                              S("Ros×"), S("RosÞ"), S("Rosþ"), S("ROSŸ"), S("Rosÿ")};
    int numero = 100;
    for (const QString& n : nomi)
        AggiungiTestata({.tipo = S("Fattura"), .data = QDate(2024, 4, 1), .numero = ++numero, .ragSociale = n});
    // The expected names come from folding both texts and comparing their beginnings in memory, so
    // they do not depend on how the query sets its bounds.
    const auto piega = [](const QString& t) { return db::searchKey(t); };
    QStringList tutti = nomi;
    tutti << S("Rossi Mario") << S("ROSSINI SRL") << S("De Rossi") << S("50% Sconti");
    for (const char* inizio : {"ros", "ROSS", "rosz", "Ros@", "ros[", "Ros{", "à", "À", "z", "Z", "Rossi Mario",
                               "Rossi Mario ", "Ros\U0010FFFF", "5", "ros×", "rosþ", "rosÿ", "ROSŸ", "ros÷"}) {
        FiltroDocumenti filtro;
        filtro.ragSociale = S(inizio);
        QStringList attesi;
        for (const QString& n : tutti)
            if (piega(n).startsWith(piega(filtro.ragSociale)))
                attesi << n;
        // The counter is created just before the search, so that it covers this search and not the
        // insertions above.
        prova::PassiScansione passi;
        QStringList trovati;
        for (const RigaDocumento& r : CercaTestate(filtro))
            trovati << r.ragSociale;
        // Both lists are sorted because this test is about which names are found, not their order.
        std::sort(trovati.begin(), trovati.end());
        std::sort(attesi.begin(), attesi.end());
        EXPECT_EQ(trovati, attesi) << inizio;
        EXPECT_EQ(passi.Di(S("Testate")), 0) << inizio << "\n" << passi.Elenco().toStdString();
    }
}

// Accented capitals match their small letters in both modes of the window,
// as A to Z do, and a letter matches its accented forms; a NUL character
// typed ends the text searched.
TEST_F(Ricerca, EveryLatinCapitalMatchesItsSmallLetterInTheWindow)
{
    int numero = 200;
    for (const char* n : {"NICOLÒ ROSSI", "Èlite Srl", "elite bar", "Città Alta", "CITTÀ BASSA", "ÜNAL Kaya", "Ünal Demir"})
        AggiungiTestata({.tipo = S("Fattura"), .data = QDate(2024, 4, 1), .numero = ++numero, .ragSociale = S(n)});
    CercaDoc& f = Apri();
    // The same text is tried in both modes: "inizio" holds the names expected when it must begin
    // the name, "ovunque" those expected when it may stand anywhere.
    struct Caso {
        QString testo;
        QStringList inizio, ovunque;
    };
    // All these documents have the same date, so the higher number comes first: the expected lists
    // run against the order of insertion.
    const QStringList citta{S("CITTÀ BASSA"), S("Città Alta")};
    const Caso casi[] = {
        {S("nicolò"), {S("NICOLÒ ROSSI")}, {S("NICOLÒ ROSSI")}},
        {S("èlite"), {S("elite bar"), S("Èlite Srl")}, {S("elite bar"), S("Èlite Srl")}},
        {S("ELITE"), {S("elite bar"), S("Èlite Srl")}, {S("elite bar"), S("Èlite Srl")}},
        {S("citta"), citta, citta},
        {S("città"), citta, citta},
        {S("üNAL"), {S("Ünal Demir"), S("ÜNAL Kaya")}, {S("Ünal Demir"), S("ÜNAL Kaya")}},
        {S("À BA"), {}, {S("CITTÀ BASSA")}},
        // The text before the NUL: never every row.
        {S("èl") + QChar(0) + S("zz"), {S("elite bar"), S("Èlite Srl")}, {S("elite bar"), S("Èlite Srl")}},
        {S("ttÀ") + QChar(0), {}, citta},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        for (const bool ovunque : {false, true}) {
            // Changing the mode can start a search with the text of the previous case, so the new
            // text is set next and the grid is read only after the click.
            f.RicAvanzata->SetValue(ovunque ? 1 : 0);
            f.RagSociale->SetText(c.testo);
            test::userClick(f.Aggiorna);
            QStringList trovati = f.TestateFatt->Rows() > 1 ? Colonna(f.TestateFatt, 3) : QStringList{};
            EXPECT_EQ(trovati, ovunque ? c.ovunque : c.inizio) << ovunque;
        }
    }
    // The names proposed while typing come in the same order.
    f.RicAvanzata->SetValue(0);
    f.RagSociale->SetText(S("ü"));
    ASSERT_GE(f.RagSociale->ListCount(), 2);
    EXPECT_EQ(f.RagSociale->List(0), S("Ünal Demir"));
    EXPECT_EQ(f.RagSociale->List(1), S("ÜNAL Kaya"));
}

// The searches by name read the index made for them, not the whole table.
TEST_F(Ricerca, TheSearchesByNameReadAnIndex)
{
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    // Asks SQLite how it would run a statement, without running it. Column 3 of each answer row is
    // the description that names the index used.
    auto piano = [&](const QString& sql, const db::Params& p) {
        QStringList righe;
        db::Recordset rs = d.OpenRecordset(S("EXPLAIN QUERY PLAN ") + sql, p);
        for (; !rs.Eof(); rs.MoveNext())
            righe << rs.Fields(3).toString();
        return righe.join(S(" | "));
    };
    db::Params p{S("Fattura")};
    // The call returns a piece of SQL to append to a WHERE clause and adds its values to p. It
    // must therefore run before p is passed on, and the type must already be in p, ahead of those
    // values.
    const QString condizione = CondizioneIniziaPer(S("RagSocialeChiave"), S("città"), p);
    const QString ricerca = piano(S("SELECT * FROM Testate WHERE TipoDoc = ?") + condizione, p);
    EXPECT_TRUE(ricerca.contains(S("USING INDEX"))) << ricerca.toStdString();
    // "WHERE 1" gives the appended condition something to follow, and mid(1) drops the document
    // type, which this statement has no place for.
    const QString nomi = piano(S("SELECT * FROM Testate WHERE 1") + condizione, p.mid(1));
    EXPECT_TRUE(nomi.contains(S("RagSocialeChiave_ind"))) << nomi.toStdString();
    prova::PassiScansione passi;
    FiltroDocumenti filtro;
    filtro.ragSociale = S("CITTÀ");
    CercaTestate(filtro);
    ProposteRagSociale(S("città"));
    EXPECT_EQ(passi.Di(S("Testate")), 0) << passi.Elenco().toStdString();
    d.Close();
}

TEST_F(Ricerca, RowClickFillsTheChoiceAndColoursOnlyThatRow)
{
    CercaDoc& f = Apri();
    ui::FlexGrid* g = f.TestateFatt;
    // A click on the headings chooses no document: the fields stay empty, the button stays hidden
    // and the remembered row is 1.
    g->SetRow(0);
    f.TestateFatt_Click();
    EXPECT_EQ(f.tipo->Text(), QString());
    EXPECT_EQ(f.RigaRicordata(), 1);
    EXPECT_FALSE(f.Trovato->Visible());

    // Two rows are clicked in turn, so that the colour of the first must be taken away when the
    // second is chosen. Column 5 shows that the colour reaches beyond the first cells.
    g->SetRow(2);
    f.TestateFatt_Click();
    g->SetRow(4);
    f.TestateFatt_Click();
    EXPECT_EQ(f.tipo->Text(), S("Ricevuta"));
    EXPECT_EQ(f.data->Text(), S("31/12/2023"));
    EXPECT_EQ(f.numero->Text(), S("7"));
    EXPECT_TRUE(f.Trovato->Visible());
    EXPECT_EQ(g->CellBackColorAt(4, 5), 0x00C0FFC0);
    EXPECT_NE(g->CellBackColorAt(2, 5), 0x00C0FFC0);

    // No number, or no date: the hand-over is refused.
    f.numero->SetText(S("0"));
    dialoghi->Answer(ui::vbOK, S("selezionare documento da caricare"));
    f.ApriScelto(false);
    f.numero->SetText(S("7"));
    f.data->SetText(QString());
    dialoghi->Answer(ui::vbOK, S("selezionare documento da caricare"));
    f.Trovato->fireClick();
    // A refused hand-over leaves the window open for another choice.
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(Ricerca, NameProposalsReplaceTheWholeList)
{
    CercaDoc& f = Apri();
    f.RagSociale->SetText(S("Rossini"));
    ASSERT_EQ(f.RagSociale->ListCount(), 1);
    EXPECT_EQ(f.RagSociale->List(0), S("ROSSINI SRL"));
    // Filling the list must not replace what the user has typed with the name proposed.
    EXPECT_EQ(f.RagSociale->Text(), S("Rossini"));
    // The proposals run from the typed text onwards in name order, not just over names that begin
    // with it: "D" also brings the two names in R, while "Rossini" reaches only the last one.
    f.RagSociale->SetText(S("D"));
    EXPECT_EQ(f.RagSociale->ListCount(), 3);  // De Rossi, Rossi Mario, ROSSINI SRL
    f.RagSociale->SetText(S("zz"));           // nothing found: the list stays
    EXPECT_EQ(f.RagSociale->ListCount(), 3);
}

// Without full access the list shows no amounts, as the document statistics
// hide them: the two columns have no width and their cells hold nothing, for
// every search; the row still hands over its document. With full access
// both are there.
TEST_F(Ricerca, TheAmountsAreListedOnlyWithFullAccess)
{
    // The access setting is global and outlives the window; the pass with full access comes last,
    // so the loop ends with it on.
    for (const bool completo : {false, true}) {
        SCOPED_TRACE(completo);
        core::AccessoCompleto = completo;
        CercaDoc& f = Apri();
        f.RagSociale->SetText(S("rossi"));
        test::userClick(f.Aggiorna);
        ASSERT_EQ(f.TestateFatt->Rows(), 3);
        for (int c : {7, 8}) {
            EXPECT_EQ(f.TestateFatt->ColWidth(c), completo ? 1100 : 0) << c;
            const QStringList celle = Colonna(f.TestateFatt, c);
            // The cells are checked as well as the widths, because a column of width 0 could still
            // hold its amounts.
            EXPECT_EQ(celle, completo ? (c == 7 ? QStringList{S("10,50"), S("100,00")} : QStringList{S("12,81"), S("122,00")})
                                      : QStringList({QString(), QString()}))
                << c;
        }
        EXPECT_EQ(Colonna(f.TestateFatt, 3), (QStringList{S("ROSSINI SRL"), S("Rossi Mario")}));
        f.TestateFatt->SetRow(2);
        f.TestateFatt_Click();
        EXPECT_EQ(f.numero->Text(), S("1"));
        // The window is unloaded so that the next pass opens it under the other access setting.
        f.Unload();
    }
}

// Shares the archive set-up but not the four documents of Ricerca; each test adds the price rows
// it needs.
class Articoli : public prova::ArchivioDocumenti {};

// The three headings, framed one-line labels, draw their letters whole: drawn
// with room to spare, no letter reaches below the room the label has inside
// its border.
TEST_F(Ricerca, TheHeadingsShowTheirLettersWhole)
{
    CercaDoc& f = Apri();
    for (ui::Label* l : {f.Label1, f.Label2, f.Label3}) {
        // The room inside the border is taken at the real size, before the label is made taller
        // for the drawing.
        const QRect stanza = l->contentsRect();
        const QSize vero = l->size();
        l->resize(vero.width(), vero.height() + 30);
        const QImage alta = l->grab().toImage();
        l->resize(vero);
        // The background colour is read near the bottom right corner, inside the border and down
        // in the added height, where no letter is expected.
        const QRgb fondo = alta.pixel(alta.width() - 3, alta.height() - 3);
        // The outermost pixels are skipped so that the frame does not count as writing. Since y
        // grows, the variable ends as the lowest row with a pixel unlike the background.
        int ultima = -1;
        for (int y = 1; y < alta.height() - 1; ++y)
            for (int x = 1; x < alta.width() - 1; ++x)
                if (alta.pixel(x, y) != fondo)
                    ultima = y;
        // Without this check a label that draws nothing would leave -1 and pass the next
        // comparison.
        EXPECT_GE(ultima, 0) << l->Caption().toStdString();
        EXPECT_LE(ultima, stanza.bottom()) << l->Caption().toStdString();
    }
    f.Unload();
}

TEST_F(Articoli, SearchWithinTheDocumentYearByBeginningOrAnywhere)
{
    const QDate dal(2019, 6, 1), al(2019, 9, 30);
    AggiungiListino(S("Articolo"), S("Lettino"), 5, 22, dal, al);
    AggiungiListino(S("Attrezzatura"), S("lettino extra"), 7.5, 22, dal, al);
    AggiungiListino(S("Pacchetto"), S("Ombrellone e lettino"), 20, 10, dal, al);
    AggiungiListino(S("Articolo"), S("Sdraio dell'anno"), 4, 22, dal, al);
    AggiungiListino(S("Articolo"), S("Lettino 2020"), 6, 22, QDate(2020, 6, 1), QDate(2020, 9, 30));
    // A price row that runs into the following year is not found for 2019: both of its dates must
    // lie in the year of the document.
    AggiungiListino(S("Articolo"), S("Lettino a cavallo"), 6, 22, QDate(2019, 6, 1), QDate(2020, 9, 30));
    AggiungiListino(S("Articolo"), S("50%_sconto"), 1, 22, dal, al);

    auto descrizioni = [](const std::vector<RigaArticolo>& v) {
        QStringList d;
        for (const auto& r : v)
            d << r.descrizione;
        return d;
    };
    RicercaArticolo r{.testo = S("le"), .campo = S("Descrizione"), .dataDoc = QDate(2019, 7, 1)};
    auto righe = CercaArticoli(r);
    EXPECT_EQ(descrizioni(righe), (QStringList{S("Lettino"), S("lettino extra")}));
    EXPECT_EQ(righe[1].prezzo, S("7,50"));
    EXPECT_EQ(righe[1].tipo, S("Attrezzatura"));
    EXPECT_EQ(righe[1].iva, S("22"));
    r.ovunque = true;
    // The order ignores letter case too; by character code "lettino extra" would come after
    // "Ombrellone e lettino".
    EXPECT_EQ(descrizioni(CercaArticoli(r)), (QStringList{S("Lettino"), S("lettino extra"), S("Ombrellone e lettino")}));
    r.tipo = S("Pacchetto");
    EXPECT_EQ(descrizioni(CercaArticoli(r)), (QStringList{S("Ombrellone e lettino")}));
    // The whole filter is assigned again, which also clears the type left from the search above.
    // The apostrophe must reach the query as part of the text and not end a string in it.
    r = {.testo = S("dell'"), .campo = S("Descrizione"), .ovunque = true, .dataDoc = QDate(2019, 7, 1)};
    EXPECT_EQ(descrizioni(CercaArticoli(r)), (QStringList{S("Sdraio dell'anno")}));
    r.testo = S("%_");
    EXPECT_EQ(descrizioni(CercaArticoli(r)), (QStringList{S("50%_sconto")}));
    // Every row of the year, ordered by description; by type.
    r = {.campo = S("Descrizione"), .dataDoc = QDate(2019, 1, 1)};
    // Five of the seven rows: the two with a date in 2020 are missing. The document date is before
    // the season and still finds them, because its year is what counts.
    EXPECT_EQ(CercaArticoli(r).size(), 5u);
    r = {.testo = S("pac"), .campo = S("Tipo"), .dataDoc = QDate(2019, 1, 1)};
    EXPECT_EQ(descrizioni(CercaArticoli(r)), (QStringList{S("Ombrellone e lettino")}));
    // Without a document date there is no year to search in, so the result is empty rather than
    // the whole price list.
    r.dataDoc = QDate();
    EXPECT_TRUE(CercaArticoli(r).empty());
    EXPECT_EQ(TipiArticolo(), (QStringList{S("Articolo"), S("Attrezzatura"), S("Pacchetto")}));
}

TEST_F(Articoli, ExactDescriptionPrefersTheRowValidAtTheDocumentDate)
{
    // The same description stands in two yearly price lists, and the returned indexes tell which
    // row was picked.
    const int vecchio = AggiungiListino(S("Articolo"), S("Lettino"), 5, 22, QDate(2023, 1, 1), QDate(2023, 12, 31));
    const int nuovo = AggiungiListino(S("Articolo"), S("Lettino"), 6, 22, QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(ArticoloDaDescrizione(S("LETTINO"), QDate(2023, 7, 1))->indice, vecchio);
    EXPECT_EQ(ArticoloDaDescrizione(S("lettino"), QDate(2024, 7, 1))->indice, nuovo);
    // Valid at no date: the most recent Dal.
    EXPECT_EQ(ArticoloDaDescrizione(S("Lettino"), QDate(2030, 1, 1))->prezzo, 6);
    EXPECT_FALSE(ArticoloDaDescrizione(S("Sdraio"), QDate(2024, 7, 1)).has_value());
}

}  // namespace
