// The row record, the row checks and the totals: what needs no window.
#include "booking/rows/ControlloRiga.h"
#include "booking/rows/RigaPrenotazione.h"
#include "booking/rows/TotaliPrenotazione.h"

#include "ProvaRighe.h"

using namespace booking::rows;
using prova::S;

namespace {

// Feeds the row logic with plain text values, as an editor would hold them, and compares what
// comes back. For the checks, a fresh good row is built, one case changes it, and ControllaRiga
// answers with an outcome, a message and the field to focus. The row tests turn editor texts into
// a grid row and compute where a row goes in. The totals tests pass lists of amounts to
// CalcolaTotali and read back formatted texts and a colour. Nothing is shared between cases: each
// starts from its own values.
DatiControlloRiga Valida()
{
    DatiControlloRiga d;
    d.dal = S("01/07/2024");
    d.al = S("31/07/2024");
    d.daSelezionato = S("01/07/2024");
    d.aSelezionato = S("31/07/2024");
    d.descrizione = S("Lettino");
    d.qta = S("1");
    d.tipo = S("Attrezzatura");
    return d;
}

}  // namespace

// The checks of a row in their order: each case breaks one thing (and all
// the later ones), so the first check in the order must answer.
TEST(ControlloRiga, NoveControlliNelLoroOrdine)
{
    // The two dates in this text are daSelezionato and aSelezionato of Valida(), so changing them
    // there means changing them here too.
    const QString intervallo = S("Valorizzare correttamente la data. (Intervallo compreso tra 01/07/2024 e 31/07/2024)");
    struct Caso {
        const char* nome;
        std::function<void(DatiControlloRiga&)> cambia;
        // Expected bloccoSaldati. It is true just for the settled booking, which gives neither a
        // message nor a field to focus.
        bool saldati;
        QString messaggio;
        CampoEditor focus;
    };
    // The second fault in a case proves the order: "dal" has a bad start date and an empty end
    // date, and the focus must land on the start date. In "importo oltre" both factors are
    // acceptable alone, but 1000 x 1.000.000.000.000 is 10^15, above the largest amount
    // 922.337.203.685.477, and the price is the field blamed.
    const std::vector<Caso> casi = {
        {"saldata", [](auto& d) { d.saldato = true; d.dal.clear(); }, true, {}, CampoEditor::Nessuno},
        {"dal", [](auto& d) { d.dal = S("32/07/2024"); d.al.clear(); }, false, MessaggioData, CampoEditor::DalAttrezzatura},
        {"al", [](auto& d) { d.al = S("xx"); d.descrizione.clear(); }, false, MessaggioData, CampoEditor::AlAttrezzatura},
        {"dal fuori", [](auto& d) { d.dal = S("30/06/2024"); d.al = S("01/08/2024"); }, false, intervallo,
         CampoEditor::DalAttrezzatura},
        {"al fuori", [](auto& d) { d.al = S("01/08/2024"); d.descrizione.clear(); }, false, intervallo,
         CampoEditor::AlAttrezzatura},
        {"descrizione", [](auto& d) { d.descrizione.clear(); d.qta.clear(); }, false, S("Inserire una descrizione"),
         CampoEditor::Descrizione},
        {"qta vuota", [](auto& d) { d.qta.clear(); d.tipo.clear(); }, false, S("Valorizzare campo Qtà"), CampoEditor::Qta},
        {"qta zero", [](auto& d) { d.qta = S("0"); }, false, S("Valorizzare campo Qtà"), CampoEditor::Qta},
        {"qta senza cifre", [](auto& d) { d.qta = S("abc"); }, false, S("Valorizzare campo Qtà"), CampoEditor::Qta},
        {"qta oltre gli importi", [](auto& d) { d.qta = S("1e300"); d.tipo.clear(); }, false, MessaggioQta,
         CampoEditor::Qta},
        {"tipo", [](auto& d) { d.tipo.clear(); d.prezzoUnitario = S("1e300"); }, false,
         S("Selezionare il tipo di attrezzatura"), CampoEditor::TipoAttrezzatura},
        {"prezzo oltre gli importi", [](auto& d) { d.prezzoUnitario = S("99999999999999999"); }, false,
         MessaggioPrezzoUnitario, CampoEditor::PrezzoUnitario},
        {"importo oltre", [](auto& d) { d.qta = S("1000"); d.prezzoUnitario = S("1000000000000,00"); }, false,
         MessaggioPrezzoUnitario, CampoEditor::PrezzoUnitario},
    };
    for (const Caso& c : casi) {
        // A new row for each case, so that the fields broken by the case before do not decide this
        // one.
        DatiControlloRiga d = Valida();
        c.cambia(d);
        const EsitoControlloRiga e = ControllaRiga(d);
        EXPECT_FALSE(e.ok) << c.nome;
        EXPECT_EQ(e.bloccoSaldati, c.saldati) << c.nome;
        EXPECT_EQ(e.messaggio, c.messaggio) << c.nome;
        EXPECT_EQ(e.focus, c.focus) << c.nome;
    }
}

TEST(ControlloRiga, CasiChePassano)
{
    // Bounds count; a negative or decimal quantity passes (a point is a decimal comma).
    for (const char* qta : {"1", "-1", "1,5", "1.5"}) {
        DatiControlloRiga d = Valida();
        d.qta = S(qta);
        EXPECT_TRUE(ControllaRiga(d).ok) << qta;
    }
    // The largest amount the archive holds, and an empty price (0,00).
    for (const char* prezzo : {"922.337.203.685.477", "-922337203685477", ""}) {
        // The quantity stays 1, so the row amount equals the unit price and both sit exactly on
        // the limit, on the positive and on the negative side.
        DatiControlloRiga d = Valida();
        d.prezzoUnitario = S(prezzo);
        EXPECT_TRUE(ControllaRiga(d).ok) << prezzo;
    }
    // The quick daily booking puts rows in although the booking is settled.
    DatiControlloRiga d = Valida();
    // The same flag alone stops the row in the "saldata" case above; giornalieroVeloce lifts that
    // block.
    d.saldato = true;
    d.giornalieroVeloce = true;
    EXPECT_TRUE(ControllaRiga(d).ok);
    // An inverted period is swapped silently.
    d = Valida();
    // Both dates lie inside the selected July period, so their order is the one thing wrong. The
    // outcome carries the dates in the right order and scambiate says that they were exchanged.
    d.dal = S("20/07/2024");
    d.al = S("10/07/2024");
    const EsitoControlloRiga e = ControllaRiga(d);
    EXPECT_TRUE(e.ok);
    EXPECT_TRUE(e.scambiate);
    EXPECT_EQ(e.dal, S("10/07/2024"));
    EXPECT_EQ(e.al, S("20/07/2024"));
}

TEST(RigaPrenotazione, RigaDallEditorEPosizione)
{
    // The fields are filled by position, so their order must follow the declaration of
    // CampiEditor. The last three agree with one another: 1,5 x 12,50 = 18,75.
    CampiEditor e{S("1/7/24"), S("10/07/2024"), S("Attrezzatura"), S("1"), S("LET"), S("Lettino"), S(""),
                  S("1.5"),    S("12,5"),       S("18,75")};
    // The second argument is the context of the row: OMB comes out as the reference article and 2
    // as the tab index.
    const Riga r = RigaDaEditor(e, {S("OMB"), S("12"), S("01/07/2024"), S("31/07/2024"), 2});
    // The short 1/7/24 comes out with two-digit day and month and a four-digit year.
    EXPECT_EQ(r[col::Dal], S("01/07/2024"));
    EXPECT_EQ(r[col::Qta], S("1,5"));
    EXPECT_EQ(r[col::PrezzoUnitario], S("12,50"));
    EXPECT_EQ(r[col::Avere], S("18,75"));
    EXPECT_EQ(r[col::CodiceArticoloRiferimento], S("OMB"));
    EXPECT_EQ(r[col::IndiceTab], S("2"));
    // These columns stay empty instead of getting a default such as 0.
    EXPECT_TRUE(r[col::Indice].isEmpty() && r[col::IndiceRiga].isEmpty() && r[col::Iva].isEmpty());
    // An empty unit price passes and shows 0,00.
    e.prezzoUnitario.clear();
    EXPECT_EQ(RigaDaEditor(e, {}).at(col::PrezzoUnitario), S("0,00"));

    // A grid of caption + 5 rows (6): row 3 goes back to 3; a position at or
    // past the row count, and a new row, go to the end.
    EXPECT_EQ(PosizioneInserimento(S("3"), 6), 3);
    EXPECT_EQ(PosizioneInserimento(S("6"), 6), 6);
    EXPECT_EQ(PosizioneInserimento(S("9"), 6), 6);
    EXPECT_EQ(PosizioneInserimento(S(""), 6), 6);
}

// Amount to collect and its colour (rows 100, discount 20).
TEST(TotaliPrenotazione, DaIncassareEColore)
{
    struct Caso {
        const char* acconto;
        bool saldato;
        const char* abbuono;
        const char* totale;
        // Empty, not 0,00, when nothing is left to collect; a negative total with no deposit is
        // still shown, as -20,00.
        const char* ancora;
        int colore;
    };
    // Rows 60 + 40 less discount 20 make 80; a deposit of 30 leaves 50 and the partial colour. The
    // settled flag leaves nothing to collect even with a deposit of 10. With discount 120 the
    // total is -20, so a deposit of 5 is already in excess. Discount 99,999 leaves 0,001, which
    // shows as 0,00 and takes the colour of a zero total.
    const Caso casi[] = {
        {"", false, "20", "80,00", "80,00", ColoreDaPagare},
        {"30,00", false, "20", "80,00", "50,00", ColoreParziale},
        {"80,00", false, "20", "80,00", "", ColoreSaldato},
        {"100,00", false, "20", "80,00", "", ColoreEccesso},
        {"", true, "20", "80,00", "", ColoreSaldato},
        {"10,00", true, "20", "80,00", "", ColoreSaldato},
        {"", false, "120", "-20,00", "-20,00", ColoreDaPagare},
        {"5,00", false, "120", "-20,00", "", ColoreEccesso},
        {"", false, "100", "0,00", "", ColoreNulla},
        {"", false, "99,999", "0,00", "", ColoreNulla},  // a total that shows 0,00 counts as 0
    };
    for (const Caso& c : casi) {
        const TotaliPrenotazione t = CalcolaTotali({S("60,00"), S("40,00")}, {}, S(c.abbuono), S(c.acconto), c.saldato);
        EXPECT_EQ(t.totale, S(c.totale)) << c.acconto << " " << c.abbuono;
        EXPECT_EQ(t.ancoraDaPagare, S(c.ancora)) << c.acconto << " " << c.abbuono;
        EXPECT_EQ(t.colore, c.colore) << c.acconto << " " << c.abbuono;
    }
}

TEST(TotaliPrenotazione, DidascalieESpese)
{
    // With no amounts the captions stay bare, without the "Tot." part, and the total is still
    // written as 0,00.
    TotaliPrenotazione t = CalcolaTotali({}, {}, {}, {}, false);
    EXPECT_EQ(t.totale, S("0,00"));
    EXPECT_EQ(t.didascaliaRighe, S("ARTICOLI PRENOTATI"));
    EXPECT_EQ(t.didascaliaSpese, S("SPESE AGGIUNTIVE"));
    EXPECT_EQ(t.colore, ColoreNulla);
    // "abc" and the empty text count as 0, so the rows give 1.000,50. Expenses are added and the
    // discount taken off: 1.000,50 + 25,00 - 5,50 = 1.020,00.
    t = CalcolaTotali({S("1.000,50"), S("abc"), S("")}, {S("25")}, S("5,5"), {}, false);
    EXPECT_EQ(t.didascaliaRighe, S("ARTICOLI PRENOTATI ... Tot. € 1.000,50"));
    EXPECT_EQ(t.didascaliaSpese, S("SPESE AGGIUNTIVE ... Tot. € 25,00"));
    EXPECT_EQ(t.totale, S("1.020,00"));
}
