// The history's filters and totals on a fixture archive, the grouping and
// shading of both views, the list print's lines, and the planning's headers,
// period, painting and booking look-up.
#include "Storico.h"
#include "support/scansioni.h"
#include "core/Numeri.h"
#include "reports/history/Planning.h"
#include "reports/history/Storico.h"

#include <QDateTime>

using namespace reports::history;
using prova::S;

namespace {

// Fixture archive of five bookings that the tests below share, with amounts chosen so that each
// filter gives its own recognisable figures. Several tests add rows for 2026 or for the years
// before 2020, so they can filter by year and leave these five out of their results. Changing an
// amount, a date or a holder here changes the expected values in the tests that use 2024, 2025 or
// no year at all.
class Filtri : public prova::ArchivioStorico {
protected:
    void SetUp() override
    {
        prova::ArchivioStorico::SetUp();
        c1 = AggiungiCliente({.codice = S("C1"), .ragSociale = S("Rossi")});
        c2 = AggiungiCliente({.codice = S("C2"), .ragSociale = S("Rossi Mario")});
        // b1 is settled, so its 100 counts wholly as collected and nothing of it is still owed.
        b1 = Aggiungi({.numero = 1, .data = QDate(2025, 6, 1), .totale = 100, .saldato = 1, .intestatario = S("Rossi"),
                       .cliente = c1});
        // b2 has 50 paid out of 200, so 150 is still owed. It is also the one booking to confirm
        // and the one made on 10 June.
        b2 = Aggiungi({.numero = 2, .data = QDate(2025, 6, 10), .totale = 200, .acconto = 50, .daConfermare = 1,
                       .intestatario = S("Bianchi")});
        // Stored with a time of day: still that day for the date bounds.
        Sql(S("UPDATE TabellaPrenotazioniSpiaggia SET DataPrenotazione = ? WHERE Indice = ?"),
            {QDateTime(QDate(2025, 6, 10), QTime(18, 30)), b2});
        // b3 carries the holder name "Rossi" like b1 but points to the other customer card, so a
        // filter by name finds both and adding card c1 leaves b1 alone. No deposit is given, so
        // the whole 300 is owed.
        b3 = Aggiungi({.numero = 3, .data = QDate(2025, 6, 20), .totale = 300, .stato = S("Chiuso"),
                       .intestatario = S("Rossi"), .cliente = c2});
        // b4 repeats booking number 1 in another reference year, so a number alone does not
        // identify a booking. The apostrophe in its holder's name checks that filter texts reach
        // the query as plain values.
        b4 = Aggiungi({.numero = 1, .data = QDate(2024, 6, 1), .anno = 2024, .totale = 400, .acconto = 100,
                       .intestatario = S("O'Neil")});
        // No booked place: in the totals, never in the lists.
        b5 = Aggiungi({.numero = 4, .data = QDate(2025, 6, 20), .totale = 1000, .saldato = 1});
        // Each listed booking gets exactly one place, numbered after its own index, so in these
        // tests one view row stands for one booking.
        for (int b : {b1, b2, b3, b4})
            Posto(b, S("OMB"), S("Ombrellone"), QString::number(b), QDate(2025, 7, 1), QDate(2025, 7, 31));
        // b5 is given a Dotazione entry and is left out of the Posto loop above. Its 1000
        // therefore shows only in the sums: for 2025 they give 100 + 200 + 300 + 1000 = 1600,
        // while the list holds b3, b2 and b1.
        Dotazione(b5, S("Sdraio"), 1, S("OMB"), S("1"));
    }
    // Indices filled in by SetUp. The expected lists are written with these and not with literal
    // numbers, so they do not depend on the values the archive assigns.
    int c1 = 0, c2 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0;
};

std::vector<QStringList> Righe(const Vista& v)
{
    std::vector<QStringList> out;
    for (int r = 0; r < v.Righe(); ++r)
        out.push_back(v.Riga(r));
    return out;
}

// Reduces a view to its booking indices, read from column 0, in row order. Only neighbouring
// repeats are merged: rows 7, 7, 9 give 7, 9, but 7, 9, 7 stays as it is, so a booking whose rows
// lie apart appears more than once.
std::vector<int> Prenotazioni(const Vista& v)
{
    std::vector<int> out;
    for (const QStringList& r : Righe(v))
        if (out.empty() || out.back() != r[0].toInt())
            out.push_back(r[0].toInt());
    return out;
}

// A view of the given rows, as a query would give them.
Vista DiRighe(const std::vector<QStringList>& righe)
{
    Vista v;
    // The width comes from the first row and the cells are then appended one by one with no mark
    // between rows, so the rows passed in must all have the same number of cells.
    v.colonne = righe.empty() ? 0 : static_cast<int>(righe[0].size());
    for (const QStringList& r : righe)
        for (const QString& t : r)
            v.AggiungiTesto(t);
    return v;
}

}  // namespace

// Runs each filter through the separate sums and through both views, and expects the same three
// figures from all of them. In each case the total equals what is owed plus what is collected.
TEST_F(Filtri, EachFilterSelectsItsBookingsAndTheThreeTotalsCountEachOnce)
{
    struct Caso {
        const char* nome;
        FiltroStorico filtro;
        std::vector<int> elencate;  // newest booking date first
        // These include b5 wherever the filter admits it, so they can exceed the sum of the
        // bookings in elencate.
        double totale, daIncassare, incassato;
    };
    // A settled booking owes nothing; the others owe their total less the deposit. For 2025, b2
    // owes 200 - 50 = 150 and b3 owes 300, so 450 is due and the remaining 1150 of 1600 is
    // collected: 100 from b1, 50 from b2 and 1000 from b5.
    const Caso casi[] = {
        {"reference year", {.anno = 2025}, {b3, b2, b1}, 1600, 450, 1150},
        {"any year", {}, {b3, b2, b1, b4}, 2000, 750, 1250},
        {"from a day on", {.dal = QDate(2025, 6, 10)}, {b3, b2}, 1500, 450, 1050},
        {"up to a day, its evening included", {.al = QDate(2025, 6, 10)}, {b2, b1, b4}, 700, 450, 250},
        {"one day", {.dal = QDate(2025, 6, 10), .al = QDate(2025, 6, 10)}, {b2}, 200, 150, 50},
        {"state", {.stato = S("Chiuso")}, {b3}, 300, 300, 0},
        {"settled", {.anno = 2025, .pagamento = Pagamento::Saldate}, {b1}, 1100, 0, 1100},
        {"not settled", {.anno = 2025, .pagamento = Pagamento::NonSaldate}, {b3, b2}, 500, 450, 50},
        {"deposit", {.pagamento = Pagamento::Acconto}, {b2, b4}, 600, 450, 150},
        {"to confirm", {.daConfermare = true}, {b2}, 200, 150, 50},
        {"holder's name", {.ragSociale = S("Rossi")}, {b3, b1}, 400, 300, 100},
        {"name and card must both match", {.ragSociale = S("Rossi"), .indiceCliente = c1}, {b1}, 100, 0, 100},
        {"name with an apostrophe", {.ragSociale = S("O'Neil")}, {b4}, 400, 300, 100},
        {"text that would change the query", {.ragSociale = S("x' OR '1'='1")}, {}, 0, 0, 0},
        {"state that would change the query", {.stato = S("Aperto' OR '1'='1")}, {}, 0, 0, 0},
        {"nothing matches", {.anno = 1999}, {}, 0, 0, 0},
    };
    db::Database d = Apri();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Prenotazioni(LeggiVistaPrenotazioni(d, c.filtro)), c.elencate);
        for (const TotaliStorico& t : {CalcolaTotali(d, c.filtro), LeggiVistaPrenotazioni(d, c.filtro).totali,
                                       LeggiVistaArticoli(d, c.filtro).totali}) {
            EXPECT_DOUBLE_EQ(t.totale, c.totale);
            EXPECT_DOUBLE_EQ(t.daIncassare, c.daIncassare);
            EXPECT_DOUBLE_EQ(t.incassato, c.incassato);
        }
        // The places view lists the same bookings.
        std::vector<int> articoli = Prenotazioni(LeggiVistaArticoli(d, c.filtro));
        // Both lists are sorted before comparing because the places view is ordered by place and
        // not by booking date, so only the set of bookings can be expected to agree.
        std::vector<int> attese = c.elencate;
        std::sort(articoli.begin(), articoli.end());
        std::sort(attese.begin(), attese.end());
        EXPECT_EQ(articoli, attese);
    }
}

// A season or some days of an archive of many seasons: both views and the
// totals read those bookings through an index, never the other seasons.
TEST_F(Filtri, ASeasonOrADayReadsNoOtherSeason)
{
    // Adds 500 bookings, i from 0 to 499, spread over reference years 2015 to 2019 with 100 in
    // each. Booking dates run one day apart from 1 March 2015, so a date need not fall in its
    // booking's reference year; both the year and the date filters must exclude these rows.
    Sql(S("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 499) "
          "INSERT INTO TabellaPrenotazioniSpiaggia (NumeroPrenotazione, DataPrenotazione, Totale, TotaleAcconto, Saldato,"
          " Stato, AnnoDiRiferimento) SELECT i + 1, date('2015-03-01', '+' || (i % 1500) || ' days') || ' 00:00:00', 10, 0,"
          " 0, 'Aperto', 2015 + i % 5 FROM n"));
    // Gives each added booking a place, so that it could appear in the views if a filter let it
    // through. The limit on the year keeps the fixture's own bookings at one place each, which the
    // row count below relies on.
    Sql(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo, Descrizione, Numero,"
          " Dal, Al, Qta) SELECT Indice, 'PrenotazioneArticolo', 'OMB', 'Ombrellone', '9', '2015-07-01 00:00:00',"
          " '2015-07-31 00:00:00', 1 FROM TabellaPrenotazioniSpiaggia WHERE AnnoDiRiferimento < 2020"));
    db::Database d = Apri();
    const struct {
        FiltroStorico filtro;
        std::vector<int> elencate;
        double totale;
    } casi[] = {
        {{.anno = 2025}, {b3, b2, b1}, 1600},
        {{.dal = QDate(2025, 6, 10), .al = QDate(2025, 6, 10)}, {b2}, 200},
    };
    for (const auto& c : casi) {
        // Created anew inside the loop so that it covers the reads of one case and not those of
        // the case before.
        prova::PassiScansione passi;
        EXPECT_EQ(Prenotazioni(LeggiVistaPrenotazioni(d, c.filtro)), c.elencate);
        // Rows can be compared with bookings here because each expected booking has a single
        // place.
        EXPECT_EQ(static_cast<size_t>(LeggiVistaArticoli(d, c.filtro).Righe()), c.elencate.size());
        EXPECT_DOUBLE_EQ(CalcolaTotali(d, c.filtro).totale, c.totale);
        // A count of 0 means the bookings table was never walked through; on failure the recorded
        // steps are printed to show which read did it.
        EXPECT_EQ(passi.Di(S("TabellaPrenotazioniSpiaggia")), 0) << passi.Elenco().toStdString();
    }
}

TEST_F(Filtri, ViewCellsYearsAndHolderNames)
{
    db::Database d = Apri();
    // Start and end on the same day select b2 although it is stored at 18:30, and the expected
    // cell below shows its date without the hour.
    const std::vector<QStringList> righe = Righe(LeggiVistaPrenotazioni(d, {.dal = QDate(2025, 6, 10), .al = QDate(2025, 6, 10)}));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0], (QStringList{QString::number(b2), S("2"), S("10/06/2025"), S("50,00"), S("200,00"), S("A"),
                                     S("Bianchi"), S(""), S(""), S("Ombrellone ") + QString::number(b2), S("0")}));
    // The state "Chiuso" belongs to b3 alone, so one row is expected. The last cell is the raw
    // stored flag "0"; the change to "Si" or "No" happens later, in ComponiVistaArticoli.
    const std::vector<QStringList> posti = Righe(LeggiVistaArticoli(d, {.stato = S("Chiuso")}));
    ASSERT_EQ(posti.size(), 1u);
    EXPECT_EQ(posti[0], (QStringList{QString::number(b3), S("Ombrellone ") + QString::number(b3), S("3"), S("20/06/2025"), S("0,00"),
                                     S("300,00"), S("01/07/2025"), S("31/07/2025"), S("Rossi"), S(""), S(""), S("0")}));

    // Each year appears once, newest first, although 2025 has four bookings.
    EXPECT_EQ(AnniDiRiferimento(d), (std::vector<int>{2025, 2024}));
    EXPECT_EQ(NomiIntestatari(d, S("C"), 2025), QStringList{S("Rossi")});  // at or after the text, that year, non-empty
    // "Rossi" is listed once although b1 and b3 both carry it, and b5, which was given no holder,
    // adds no entry.
    EXPECT_EQ(NomiIntestatari(d, S(""), 2025), (QStringList{S("Bianchi"), S("Rossi")}));
    // Taken as plain text, this begins with an apostrophe, which sorts before the letter O, so the
    // one holder of 2024 comes back. The year must still hold: no name of 2025 may appear.
    EXPECT_EQ(NomiIntestatari(d, S("' OR 1=1 --"), 2024), QStringList{S("O'Neil")});
}

// The cells are made from the stored values as the text expressions of the
// query would make them: amounts rounded by the engine's own printf (halves,
// negatives, large ones, whole ones), odd or empty dates, a state that opens
// with an accented letter, Nulls in every place.
TEST_F(Filtri, ViewCellsAreTheTextsTheQueryExpressionsGive)
{
    // The reference year 2026 separates these bookings from the fixture's, so both the views and
    // the reference queries below can select them by year alone.
    const int x = Aggiungi({.numero = 7, .data = QDate(2026, 1, 5), .anno = 2026, .intestatario = S("Neri")});
    const int y = Aggiungi({.numero = 8, .data = QDate(2026, 1, 6), .anno = 2026});
    const int z = Aggiungi({.numero = 9, .data = QDate(2026, 1, 7), .anno = 2026});
    // 0.125 lies exactly on a half cent and 2.675 is stored slightly below one, yet the engine's
    // printf gives 0,13 and 2,68. The C library's printf would usually give 0.12 and 2.67, so
    // formatting the cells with it would break this test.
    Sql(S("UPDATE TabellaPrenotazioniSpiaggia SET TotaleAcconto = 0.125, Totale = 2.675, Stato = ?,"
          " DataPrenotazione = '2026-01-05 18:30:00' WHERE Indice = ?"),
        {S("Èsteso"), x});
    // The short date is cut by position like any other: nothing at character 9, "1-" at 6 and
    // "2026" at 1, which gives "/1-/2026". As text it also sorts above "2026-01-05", so y comes
    // first in the bookings view.
    Sql(S("UPDATE TabellaPrenotazioniSpiaggia SET TotaleAcconto = NULL, Totale = -0.005, Stato = NULL,"
          " DataPrenotazione = '2026-1-6', RagSocialeClienteIntestatario = NULL, Saldato = NULL WHERE Indice = ?"),
        {y});
    // The Null date puts z last in the bookings view, which is why its row is looked up at
    // position 10 below.
    Sql(S("UPDATE TabellaPrenotazioniSpiaggia SET TotaleAcconto = 1e300, Totale = 123456789012.345, Stato = '',"
          " DataPrenotazione = NULL WHERE Indice = ?"),
        {z});
    // Places are inserted with plain SQL, and not through Posto, so that Nulls and malformed dates
    // can be stored just as given. The bound values are booking, description, number, first day
    // and last day.
    const char* posti =
        "INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo, Descrizione,"
        " Numero, Dal, Al, Qta) VALUES (?, 'PrenotazioneArticolo', 'OMB', ?, ?, ?, ?, 1)";
    Sql(S(posti), {x, S("Ombrellone"), S("12"), S("2026-07-01 00:00:00"), S("2026-07-31 00:00:00")});
    // A Null description makes the whole place text Null, even though the number is there. The end
    // date "x" becomes "//x", since only its first part has anything to cut.
    Sql(S(posti), {x, QVariant(), S("3"), QVariant(), S("x")});
    // Dates are cut by characters and not by bytes: this accented text gives "23/-ù/àè-ì", and the
    // unfinished "2026-08-0" gives "0/08/2026". Here it is the Null number that makes the place
    // text Null.
    Sql(S(posti), {y, S("Lettino"), QVariant(), S("àè-ìò-ù1234"), S("2026-08-0")});
    Sql(S(posti), {z, S("Gazebo"), S("1"), S(""), S("2026-08-15 10:00:00")});
    // For the order: the same booking day at another hour, no number, places
    // whose descriptions and numbers differ in case or read as numbers alike.
    const int w = Aggiungi({.numero = 6, .data = QDate(2026, 1, 5), .anno = 2026});
    // At 09:00 this booking follows x, stored at 18:30 on the same day, because the order uses the
    // full stored text and not the day shown.
    Sql(S("UPDATE TabellaPrenotazioniSpiaggia SET DataPrenotazione = '2026-01-05 09:00:00', NumeroPrenotazione = NULL"
          " WHERE Indice = ?"),
        {w});
    Sql(S(posti), {w, S("ombrellone"), S("9"), S("2026-07-02 00:00:00"), S("2026-07-03 00:00:00")});
    Sql(S(posti), {w, S("OMBRELLONE"), S("10"), S("2026-07-01 00:00:00"), S("2026-07-03 00:00:00")});
    Sql(S(posti), {w, S("Ombrellone"), S("a"), S("2026-07-01 00:00:00"), S("2026-07-03 00:00:00")});
    Sql(S(posti), {w, S("Ombrellone"), S("A"), QVariant(), S("2026-07-03 00:00:00")});
    Sql(S(posti), {w, S("Ombrellone"), S("9"), S("2026-06-30 00:00:00"), S("2026-07-03 00:00:00")});
    // "9" and "09" have the same numeric value, so the order falls to the number's text, and the
    // two rows must come out just as the reference query puts them.
    Sql(S(posti), {w, S("Ombrellone"), S("09"), S("2026-06-30 00:00:00"), S("2026-07-03 00:00:00")});
    Sql(S(posti), {w, S("Ömbrellone"), S("1"), S("2026-06-30 00:00:00"), S("2026-07-03 00:00:00")});

    // One call of arg replaces each %1, so the column name goes into all three cuts: "2026-01-05"
    // becomes "05/01/2026".
    const QString data = S("substr(%1, 9, 2) || '/' || substr(%1, 6, 2) || '/' || substr(%1, 1, 4)");
    // The "%.2f" survives arg because a place marker needs a digit right after the percent sign.
    // The CASE keeps Null as Null, where printf alone would turn it into 0.00.
    const QString importo = S("CASE WHEN %1 IS NULL THEN NULL ELSE replace(printf('%.2f', %1), '.', ',') END");
    const QString articolo = S("TabellaMovimentiSpiaggia.Descrizione || ' ' || TabellaMovimentiSpiaggia.Numero");
    // Reference query for the bookings view: it makes the texts inside the engine, and the view
    // must match it cell by cell and row by row. The two indices at the end of the order settle
    // ties, so the comparison does not depend on the order in which rows happen to be read.
    const QString prenotazioni =
        S("SELECT TabellaPrenotazioniSpiaggia.Indice, TabellaPrenotazioniSpiaggia.NumeroPrenotazione, ")
        + data.arg(S("TabellaPrenotazioniSpiaggia.DataPrenotazione")) + S(", ")
        + importo.arg(S("TabellaPrenotazioniSpiaggia.TotaleAcconto")) + S(", ")
        + importo.arg(S("TabellaPrenotazioniSpiaggia.Totale"))
        + S(", substr(TabellaPrenotazioniSpiaggia.Stato, 1, 1), TabellaPrenotazioniSpiaggia.RagSocialeClienteIntestatario,"
            " TabellaPrenotazioniSpiaggia.CellulareClienteIntestatario, TabellaPrenotazioniSpiaggia.TelefonoClienteIntestatario, ")
        + articolo
        + S(", TabellaPrenotazioniSpiaggia.Saldato FROM TabellaPrenotazioniSpiaggia INNER JOIN TabellaMovimentiSpiaggia"
            " ON TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata = TabellaPrenotazioniSpiaggia.Indice"
            " WHERE TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo' AND TabellaPrenotazioniSpiaggia.AnnoDiRiferimento = 2026"
            " ORDER BY TabellaPrenotazioniSpiaggia.DataPrenotazione DESC, TabellaPrenotazioniSpiaggia.NumeroPrenotazione,"
            " TabellaPrenotazioniSpiaggia.Indice, TabellaMovimentiSpiaggia.Indice");
    // Reference query for the places view, with its own column order and sorted by place. The
    // number is compared first by value and then as text, so 10 comes after 9.
    const QString articoli =
        S("SELECT TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata, ") + articolo
        + S(", TabellaPrenotazioniSpiaggia.NumeroPrenotazione, ") + data.arg(S("TabellaPrenotazioniSpiaggia.DataPrenotazione"))
        + S(", ") + importo.arg(S("TabellaPrenotazioniSpiaggia.TotaleAcconto")) + S(", ")
        + importo.arg(S("TabellaPrenotazioniSpiaggia.Totale")) + S(", ") + data.arg(S("TabellaMovimentiSpiaggia.Dal"))
        + S(", ") + data.arg(S("TabellaMovimentiSpiaggia.Al"))
        + S(", TabellaPrenotazioniSpiaggia.RagSocialeClienteIntestatario, TabellaPrenotazioniSpiaggia.CellulareClienteIntestatario,"
            " TabellaPrenotazioniSpiaggia.TelefonoClienteIntestatario, TabellaPrenotazioniSpiaggia.Saldato"
            " FROM TabellaMovimentiSpiaggia INNER JOIN TabellaPrenotazioniSpiaggia"
            " ON TabellaPrenotazioniSpiaggia.Indice = TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata"
            " WHERE TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo' AND TabellaPrenotazioniSpiaggia.AnnoDiRiferimento = 2026"
            " ORDER BY TabellaMovimentiSpiaggia.Descrizione, val(TabellaMovimentiSpiaggia.Numero),"
            " TabellaMovimentiSpiaggia.Numero, TabellaMovimentiSpiaggia.Dal, TabellaMovimentiSpiaggia.Indice");
    db::Database d = Apri();
    // Reads a query into rows of text, with a Null field as a null QString. A null and an empty
    // QString compare equal in Qt, so the comparisons below do not tell Null from empty.
    auto testi = [&](const QString& sql) {
        std::vector<QStringList> righe;
        d.ForEachRow(sql, {}, [&](const db::Row& r) {
            QStringList c;
            for (int i = 0; i < r.FieldCount(); ++i)
                c << (r.IsNull(i) ? QString() : r.Text(i));
            righe.push_back(c);
        });
        return righe;
    };
    const std::vector<QStringList> attese = testi(prenotazioni);
    // Two places for x, one each for y and z and seven for w make 11. The check stops the test on
    // a mismatch because rows up to index 10 are read below.
    ASSERT_EQ(attese.size(), 11u);
    EXPECT_EQ(Righe(LeggiVistaPrenotazioni(d, {.anno = 2026})), attese);
    EXPECT_EQ(Righe(LeggiVistaArticoli(d, {.anno = 2026})), testi(articoli));
    // What those texts are, for the record.
    EXPECT_EQ(attese[1].mid(2, 4), (QStringList{S("05/01/2026"), S("0,13"), S("2,68"), S("È")}));
    // Columns 2 to 5 are date, deposit, total and state. This is y, whose Null deposit and Null
    // state stay empty while -0.005 rounds away from zero.
    EXPECT_EQ(attese[0].mid(2, 4), (QStringList{S("/1-/2026"), QString(), S("-0,01"), QString()}));
    EXPECT_EQ(attese[10].mid(2, 4).value(2), S("123456789012,35"));
}

// The totals each view adds up from the rows it read are the archive's
// sums, as shown: amounts that round (tenths, halves of a cent), negative
// and Null ones, a booking read on several rows, one without a booked
// place, unsettled ones with the flag Null or other than 0 and 1, one whose
// Indice is not above 0 (left out of the total only, as the sums do).
TEST_F(Filtri, TheViewsAddUpTheTotalsTheSumsGive)
{
    // Pairs of total and deposit, written as SQL literals so that NULL and 1e-3 can go straight
    // into the statement. Both arrays must keep the twelve entries that the loop below walks.
    const char* amounts[][2] = {{"0.1", "0.2"}, {"0.2", "0.1"}, {"0.7", "NULL"}, {"-0.3", "0.1"}, {"NULL", "0.05"},
                                {"1.005", "0.015"}, {"2.675", "0.125"}, {"-1e-3", "NULL"}, {"1234567.89", "0.01"},
                                {"0.1", "0.1"}, {"NULL", "NULL"}, {"0.3", "0.3"}};
    // In the season's figures a Null flag adds nothing to what is owed, while 2 counts as
    // unsettled. With Null amounts as 0, the owed part is (0.1 - 0.2) + (-0.3 - 0.1) + (0 - 0.05)
    // + (1.005 - 0.015) - 0.001 + (0.1 - 0.1) = 0.439, shown as 0,44.
    const char* settled[] = {"0", "1", "NULL", "2", "0", "0", "1", "0", "NULL", "0", "0", "1"};
    std::vector<int> b;
    // Places per booking go 1, 2, 3 and round again. Their numbers are 100 apart, so booking 2
    // gets 2, 102 and 202 and other bookings fall between its rows in the places view. Totals that
    // merely watched for a change of index would count it more than once.
    for (int i = 0; i < 12; ++i) {
        b.push_back(Aggiungi({.numero = 10 + i, .data = QDate(2026, 3, 1 + i), .anno = 2026,
                              .intestatario = S(i % 2 ? "Verdi" : "Neri")}));
        Sql(S("UPDATE TabellaPrenotazioniSpiaggia SET Totale = %1, TotaleAcconto = %2, Saldato = %3 WHERE Indice = ?")
                .arg(S(amounts[i][0]), S(amounts[i][1]), S(settled[i])),
            {b.back()});
        // Some bookings on several rows, apart in the places view; one (the last) on none.
        for (int p = 0; p < (i == 11 ? 0 : 1 + i % 3); ++p)
            Posto(b.back(), S("OMB"), S("Ombrellone"), QString::number(100 * p + i), QDate(2026, 7, 1), QDate(2026, 7, 9));
    }
    // Not above 0: out of the total, still in what is owed.
    Sql(S("UPDATE TabellaPrenotazioniSpiaggia SET Indice = -5 WHERE Indice = ?"), {b[3]});
    // The place rows must follow their booking to the new index, or the join would lose them and
    // the views would miss this booking.
    Sql(S("UPDATE TabellaMovimentiSpiaggia SET IndicePrenotazioneAssociata = -5 WHERE IndicePrenotazioneAssociata = ?"),
        {b[3]});
    db::Database d = Apri();
    const FiltroStorico filtri[] = {
        {.anno = 2026},
        {.anno = 2026, .pagamento = Pagamento::NonSaldate},
        {.anno = 2026, .pagamento = Pagamento::Acconto},
        {.dal = QDate(2026, 3, 3), .al = QDate(2026, 3, 9)},
        {.ragSociale = S("verdi")},
        {},
        {.anno = 1999},
    };
    // Compares the figures as formatted amounts, since adding the same doubles in another order
    // can change the last bits.
    auto testi = [](const TotaliStorico& t) {
        return QStringList{core::FormattaImporto(t.totale), core::FormattaImporto(t.daIncassare),
                           core::FormattaImporto(t.incassato)};
    };
    for (const FiltroStorico& f : filtri) {
        SCOPED_TRACE(f.anno * 100 + static_cast<int>(f.pagamento));
        const TotaliStorico somme = CalcolaTotali(d, f);
        for (const Vista& v : {LeggiVistaPrenotazioni(d, f), LeggiVistaArticoli(d, f)})
            EXPECT_EQ(testi(v.totali), testi(somme));
        // With a date range or a holder's name the rows may be added up in a different order, so
        // for those filters only the formatted figures are compared and the exact check is
        // skipped.
        if (f.dal.isValid() || !f.ragSociale.isEmpty())
            continue;
        // Read in the archive's order, as the sums read a season: the very same figures.
        for (const Vista& v : {LeggiVistaPrenotazioni(d, f), LeggiVistaArticoli(d, f)}) {
            EXPECT_EQ(v.totali.totale, somme.totale);
            EXPECT_EQ(v.totali.daIncassare, somme.daIncassare);
            EXPECT_EQ(v.totali.incassato, somme.incassato);
        }
    }
    // What they are, for the record: the season's figures.
    EXPECT_EQ(testi(LeggiVistaArticoli(d, {.anno = 2026}).totali),
              (QStringList{S("1.234.572,97"), S("0,44"), S("1.234.572,53")}));
}

// Places whose stored bytes differ but show one text (bytes that are no
// UTF-8 read as the same replacement character) are one place, as shown;
// places that differ only in case are two.
TEST_F(Filtri, PlacesGroupByTheTextShownNotByTheStoredBytes)
{
    const int w = Aggiungi({.numero = 6, .data = QDate(2026, 1, 5), .anno = 2026});
    // These are SQL expressions put into the statement text, because the first two must store raw
    // bytes. 0xFE and 0xFF never occur in UTF-8, so both are read as the replacement character
    // followed by "A".
    for (const char* descrizione : {"CAST(x'FE41' AS TEXT)", "CAST(x'FF41' AS TEXT)", "'Ombrellone'", "'OMBRELLONE'"})
        Sql(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo, Descrizione,"
              " Numero, Dal, Al, Qta) VALUES (?, 'PrenotazioneArticolo', 'OMB', %1, '1', '2026-07-01 00:00:00',"
              " '2026-07-02 00:00:00', 1)")
                .arg(S(descrizione)),
            {w});
    db::Database d = Apri();
    Vista v = LeggiVistaArticoli(d, {.anno = 2026});
    ComponiVistaArticoli(v);
    ASSERT_EQ(v.Righe(), 4);
    // The literal is split because a hex escape takes in as many hex digits as follow, and the "A"
    // would otherwise become part of it.
    const QString sostituito = QString::fromUtf8("\xFE" "A 1");
    std::vector<QString> posti;
    std::vector<bool> grassetti;
    for (int r = 0; r < v.Righe(); ++r) {
        posti.push_back(v.Testo(r, 1));
        // Bit n of a row's grassetto mask stands for column n; column 1 holds the place.
        grassetti.push_back(v.grassetto[static_cast<size_t>(r)] & (1u << 1));
    }
    // The fourth row shows the same text as the third, so its place is emptied and not bold, even
    // though the stored bytes differ.
    EXPECT_EQ(posti, (std::vector<QString>{S("Ombrellone 1"), S("OMBRELLONE 1"), sostituito, QString()}));
    EXPECT_EQ(grassetti, (std::vector<bool>{true, true, true, false}));
}

// Checks the composed bookings view: the first row of a booking shows its data, its further rows
// keep just the index and the place. The index in column 0 decides where a booking starts.
TEST(VisteStorico, BookingsViewGroupsByBookingIndexNotByNumber)
{
    const auto riga = [](const char* indice, const char* numero, const char* posto, const char* saldato) {
        return QStringList{S(indice), S(numero), S("01/06/2025"), S("0,00"),    S("100,00"), S("A"),
                           S("Rossi"), S("333"), S("0444"),       S(posto),     S(saldato)};
    };
    Vista v = DiRighe({
        riga("7", "5", "Ombrellone 1", "1"),
        riga("7", "5", "Ombrellone 2", "1"),
        riga("9", "5", "Ombrellone 3", "0"),  // the same number of another year's booking
        riga("11", "6", "Cabina 1", ""),
        riga("12", "7", "Cabina 2", "2"),
    });
    // Rewrites the cells in place and fills the bold and shading data, so the raw flags passed in
    // above can no longer be read from v.
    ComponiVistaPrenotazioni(v);
    ASSERT_EQ(v.Righe(), 5);
    // Number, date, deposit, total and state are columns 1 to 5 and the paid state is column 10.
    // Holder, phones and place stay in normal weight even on a booking's first row.
    const unsigned grassetto = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 10);
    EXPECT_EQ(v.Riga(0), riga("7", "5", "Ombrellone 1", "Si"));
    EXPECT_EQ(v.grassetto[0], grassetto);
    EXPECT_EQ(v.Riga(1), (QStringList{S("7"), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""),
                                      S("Ombrellone 2"), S("")}));
    EXPECT_EQ(v.grassetto[1], 0u);
    // Number 5 again, but index 9 differs from 7, so this is a new booking with its data shown in
    // full.
    EXPECT_EQ(v.Riga(2), riga("9", "5", "Ombrellone 3", "No"));
    EXPECT_EQ(v.grassetto[2], grassetto);
    // An empty flag reads as "No"; in the next line a flag of 2 reads as "Si".
    EXPECT_EQ(v.Riga(3)[10], S("No"));
    EXPECT_EQ(v.Riga(4)[10], S("Si"));
    // Shading changes with each booking and not with each row: both rows of 7 are shaded, 9 is
    // not, 11 is, 12 is not.
    EXPECT_EQ(v.ombreggiata, (std::vector<unsigned char>{1, 1, 0, 1, 0}));
}

// This view groups on two levels: a repeated place is emptied, and separately the data of a
// repeated booking is emptied. The rows must arrive sorted by place, with equal ones next to each
// other, as they are built here.
TEST(VisteStorico, PlacesViewGroupsPlacesAndBookings)
{
    const auto riga = [](const char* indice, const char* posto, const char* numero, const char* dal) {
        return QStringList{S(indice),     S(posto),      S(numero), S("01/06/2025"), S("0,00"), S("100,00"),
                           S(dal),        S("10/07/2025"), S("Rossi"), S("333"),      S(""),     S("1")};
    };
    Vista v = DiRighe({
        riga("7", "Ombrellone 1", "5", "01/07/2025"),
        riga("9", "Ombrellone 1", "5", "05/07/2025"),  // another booking with that number, same place
        riga("9", "Ombrellone 2", "5", "05/07/2025"),  // that booking's second place
        riga("9", "Ombrellone 2", "5", "20/07/2025"),  // the same place again, another period
    });
    ComponiVistaArticoli(v);
    ASSERT_EQ(v.Righe(), 4);
    EXPECT_EQ(v.Riga(0)[1], S("Ombrellone 1"));
    EXPECT_EQ(v.Riga(0)[11], S("Si"));
    EXPECT_TRUE(v.grassetto[0] & (1u << 1));
    // Place emptied; the other booking's number, date, amounts and paid state shown.
    EXPECT_EQ(v.Riga(1), (QStringList{S("9"), S(""), S("5"), S("01/06/2025"), S("0,00"), S("100,00"),
                                      S("05/07/2025"), S("10/07/2025"), S("Rossi"), S("333"), S(""), S("Si")}));
    EXPECT_FALSE(v.grassetto[1] & (1u << 1));
    // The booking is new even though its place and number repeat, so its number is shown in bold.
    EXPECT_TRUE(v.grassetto[1] & (1u << 2));
    // The booking's second place: the place in bold, the booking's data empty.
    EXPECT_EQ(v.Riga(2), (QStringList{S("9"), S("Ombrellone 2"), S(""), S(""), S(""), S(""), S("05/07/2025"),
                                      S("10/07/2025"), S("Rossi"), S("333"), S(""), S("")}));
    EXPECT_EQ(v.grassetto[2], 1u << 1);
    // Only the period, holder and phones.
    EXPECT_EQ(v.Riga(3), (QStringList{S("9"), S(""), S(""), S(""), S(""), S(""), S("20/07/2025"), S("10/07/2025"),
                                      S("Rossi"), S("333"), S(""), S("")}));
    // Shading follows the booking and not the place. By place it would be 1, 1, 0, 0; by booking,
    // 7 is shaded and the three rows of 9 are not.
    EXPECT_EQ(v.ombreggiata, (std::vector<unsigned char>{1, 0, 0, 0}));
}

TEST(StampaStorico, HeadingFollowsOptionsCustomerAndTotals)
{
    struct Caso {
        const char* nome;
        Pagamento pagamento;
        const char *codice, *ragSociale, *daIncassare, *incassato, *totale;
        QStringList intestazione;  // after the date line and the empty line, before the rule
    };
    // The totals line is left out when the three amounts are "0,00" or empty, as the first and
    // last cases show. A code holding just a space counts as missing, and spaces around the name
    // are dropped.
    const Caso casi[] = {
        {"all, no customer, no totals", Pagamento::Tutte, "", "", "0,00", "0,00", "0,00", {}},
        {"settled, customer by code",
         Pagamento::Saldate,
         "C1",
         " Rossi ",
         "0,00",
         "1.100,00",
         "1.100,00",
         {S("Prenotazioni Saldate"), S("Cod.: C1 - Ragione Sociale: Rossi"),
          S("Da incassare: € 0,00 - Incassato: € 1.100,00 - Totale: € 1.100,00")}},
        {"not settled, a name alone",
         Pagamento::NonSaldate,
         " ",
         "Rossi",
         "10,00",
         "0,00",
         "10,00",
         {S("Prenotazioni Non Saldate"), S("Ragione Sociale: Rossi"),
          S("Da incassare: € 10,00 - Incassato: € 0,00 - Totale: € 10,00")}},
        {"deposit", Pagamento::Acconto, "", "", "", "", "", {S("Prenotazioni Non Saldate con Acconto")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        DatiStampaStorico s;
        s.oggi = QDate(2026, 12, 14);
        s.pagamento = c.pagamento;
        s.codiceAnagrafica = S(c.codice);
        s.ragSociale = S(c.ragSociale);
        s.daIncassare = S(c.daIncassare);
        s.incassato = S(c.incassato);
        s.totale = S(c.totale);
        // The first row holds the column titles, so a single row stands for an empty list.
        s.righe = {{S("Indice"), S("N°")}};
        // Width 0 keeps the index column off the print, while 600 gives five characters: "N°" plus
        // three spaces, then the bar.
        s.larghezze = {0, 600};
        s.allineamenti = {ui::flexAlignGeneral, ui::flexAlignLeftCenter};
        QStringList attese = {S("Data di Stampa: 14/12/2026"), S("")};
        attese << c.intestazione;
        // An empty list: the rule, the header line, then two rules.
        attese << QString(141, QLatin1Char('-')) << S("N°   |") << QString(141, QLatin1Char('-'))
               << QString(141, QLatin1Char('-'));
        EXPECT_EQ(RigheStampaStorico(s), attese);
    }
}

TEST(StampaStorico, CellsArePaddedAndCutByAlignment)
{
    DatiStampaStorico s;
    s.oggi = QDate(2026, 12, 14);
    s.righe = {{S("Indice"), S("N°"), S("Totale"), S("Ragione Sociale")},
               {S("3"), S("12345678"), S("1234567890,50"), S("Un nome lungo più di venti caratteri")}};
    // The widths come to 5 characters for 600 and 20 for 2100. The amount column is printed 13
    // wide, the length of "1234567890,50".
    s.larghezze = {0, 600, 1050, 2100};
    s.allineamenti = {ui::flexAlignGeneral, ui::flexAlignLeftCenter, ui::flexAlignRightBottom, ui::flexAlignGeneral};
    const QStringList l = RigheStampaStorico(s);
    // Date, empty line, rule, titles, rule, one row, closing rule. With no customer, payment
    // choice or totals set, no heading lines come between.
    ASSERT_EQ(l.size(), 7);
    // The titles are padded by their column's alignment too, and the amount column is already
    // widened here for a figure that comes further down.
    EXPECT_EQ(l[3], S("N°   |       Totale|     Ragione Sociale|"));
    EXPECT_EQ(l[4], QString(141, QLatin1Char('-')));
    // Left-centred keeps the start, the others keep the end; a figure wider than
    // its column is printed whole, the column widened on every line for it.
    EXPECT_EQ(l[5], S("12345|1234567890,50|ù di venti caratteri|"));
    EXPECT_EQ(l[6], QString(141, QLatin1Char('-')));
}

TEST(GrigliaPlanning, HeaderLettersColoursAndWeekends)
{
    // Today is passed in, so the highlighted day does not depend on when the test runs.
    const QDate oggi(2025, 7, 2);
    struct Caso {
        QDate giorno;
        const char *mese, *settimana, *numero;
        int colore;
    };
    // The month's name is written downwards, one letter per day: "Luglio" gives L on the 1st, u on
    // the 2nd and o on the 6th, then nothing. Colours alternate between even and odd months, and
    // today's colour takes precedence over the month's.
    const Caso casi[] = {
        {QDate(2025, 6, 15), "", "D", "15", colori_planning::MesePari},
        {QDate(2025, 7, 1), "L", "M", "1", colori_planning::MeseDispari},
        {QDate(2025, 7, 2), "u", "M", "2", colori_planning::Oggi},
        {QDate(2025, 7, 6), "o", "D", "6", colori_planning::MeseDispari},
        {QDate(2025, 7, 7), "", "L", "7", colori_planning::MeseDispari},
        {QDate(2025, 9, 9), "e", "M", "9", colori_planning::MeseDispari},  // "Settembre", the longest
        {QDate(2025, 9, 10), "", "M", "10", colori_planning::MeseDispari},
        {QDate(2024, 2, 29), "", "G", "29", colori_planning::MesePari},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.giorno.toString().toStdString());
        const IntestazioneGiorno h = Intestazione(c.giorno, oggi);
        EXPECT_EQ(h.mese, S(c.mese));
        EXPECT_EQ(h.settimana, S(c.settimana));
        EXPECT_EQ(h.giorno, S(c.numero));
        EXPECT_EQ(h.colore, c.colore);
    }
    // Weekdays run from 1 to 7, so 0 and 8 are just outside on either side and give an empty
    // letter.
    EXPECT_EQ(CaricaGiorno(0), QString());
    EXPECT_EQ(CaricaGiorno(8), QString());
    // 14 June 2025 is a Saturday and the 15th a Sunday, each with its own grey; 0 for Monday
    // stands for no weekend colour.
    EXPECT_EQ(ColoreFineSettimana(QDate(2025, 6, 14)), 0xF0F0F0);
    EXPECT_EQ(ColoreFineSettimana(QDate(2025, 6, 15)), 0xE0E0E0);
    EXPECT_EQ(ColoreFineSettimana(QDate(2025, 6, 16)), 0);
}

TEST(GrigliaPlanning, PeriodIsRepairedAndCapped)
{
    const QDate d(2025, 6, 1);
    // An end before the start is moved to the start, leaving one day. This does not set ridotto,
    // which reports just the cut of a period that is too long.
    PeriodoPlanning p = RiparaPeriodo(d, d.addDays(-3));
    EXPECT_EQ(p.al, d);
    EXPECT_EQ(p.giorni(), 1);
    EXPECT_FALSE(p.ridotto);
    // Both ends count, so 730 days further on makes 731 days, the longest period that is left
    // uncut.
    p = RiparaPeriodo(d, d.addDays(730));
    EXPECT_EQ(p.giorni(), 731);
    EXPECT_FALSE(p.ridotto);
    p = RiparaPeriodo(d, d.addDays(365 * 20));
    EXPECT_EQ(p.al, d.addDays(730));
    EXPECT_TRUE(p.ridotto);
}

TEST(GrigliaPlanning, EveryBookedPlaceSwitchesTheColourAndIsClippedToThePeriod)
{
    const QDate dal(2025, 7, 1);
    const std::vector<PostoPrenotato> prenotati = {
        {1, S("1"), QDate(2025, 6, 25), QDate(2025, 7, 3)},  // began before the period
        {2, S("9"), QDate(2025, 7, 2), QDate(2025, 7, 2)},   // no row: paints nothing, still switches
        {3, S("A"), QDate(2025, 7, 5), QDate(2025, 7, 5)},   // one day, matched without case
        {4, S("2"), QDate(2025, 7, 8), QDate(2025, 7, 20)},  // ends after the period
    };
    // Days are counted from 1 at the start of the period and rows from 0. With ten days from 1
    // July, the stay from 25 June to 3 July becomes 1 to 3, and the one from 8 to 20 July becomes
    // 8 to 10.
    const std::vector<Pennellata> p = Pennellate({S("1"), S("2"), S("a")}, dal, 10, prenotati);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].posto, 0);
    EXPECT_EQ(p[0].da, 1);
    EXPECT_EQ(p[0].a, 3);
    EXPECT_EQ(p[0].colore, colori_planning::Prima);
    EXPECT_FALSE(p[0].giornaliero);
    EXPECT_EQ(p[1].posto, 2);
    EXPECT_EQ(p[1].da, 5);
    EXPECT_EQ(p[1].a, 5);
    // The booking for place "9" has no row but used up the second colour, so this third booking is
    // back to the first.
    EXPECT_EQ(p[1].colore, colori_planning::Prima);
    EXPECT_TRUE(p[1].giornaliero);
    EXPECT_EQ(p[2].posto, 1);
    EXPECT_EQ(p[2].da, 8);
    EXPECT_EQ(p[2].a, 10);
    EXPECT_EQ(p[2].colore, colori_planning::Seconda);
}

TEST_F(Filtri, PlanningRowsQueriesAndTheBookingWhoseColourShows)
{
    // Stored out of order on purpose: the rows must come back by numeric value, with 2 before 10,
    // which a plain text sort would reverse.
    Layout(S("OMB"), {S("10"), S("2"), S("1"), S("A")});
    Layout(S("C'B"), {S("1")});
    const int a = Aggiungi({.numero = 10});
    const int b = Aggiungi({.numero = 11});
    const int chiusa = Aggiungi({.numero = 12});
    // Removes the fixture's own places, which are also of type "OMB" in July 2025 and would mix
    // with the ones set up here.
    Sql(S("DELETE FROM TabellaMovimentiSpiaggia"));
    // a and b overlap on place 1 on 5 and 6 July, which is the case that decides whose colour
    // shows.
    Posto(a, S("OMB"), S("Ombrellone"), S("1"), QDate(2025, 7, 1), QDate(2025, 7, 10));
    Posto(b, S("OMB"), S("Ombrellone"), S("1"), QDate(2025, 7, 5), QDate(2025, 7, 6));
    Posto(chiusa, S("OMB"), S("Ombrellone"), S("2"), QDate(2025, 7, 5), QDate(2025, 7, 6), S("Chiuso"));
    Posto(a, S("OMB"), S("Ombrellone"), S("10"), QDate(2025, 8, 1), QDate(2025, 8, 3));  // after the period
    Posto(a, S("OMB"), S("Ombrellone"), S("10"), QDate(2025, 6, 1), QDate(2025, 6, 3));  // before it

    db::Database d = Apri();
    EXPECT_EQ(PostiDelTipo(d, S("OMB")), (QStringList{S("A"), S("1"), S("2"), S("10")}));
    EXPECT_EQ(PostiDelTipo(d, S("C'B")), QStringList{S("1")});
    // a began on 1 July, before the period asked for, and is still returned because it reaches
    // into it. Its order before b matters: the later one is painted over the earlier one.
    const std::vector<PostoPrenotato> p = PostiPrenotati(d, S("OMB"), QDate(2025, 7, 3), QDate(2025, 7, 31));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].indicePrenotazione, a);
    EXPECT_EQ(p[1].indicePrenotazione, b);
    EXPECT_EQ(p[1].dal, QDate(2025, 7, 5));

    EXPECT_EQ(TrovaIndicePrenotazione(d, S("OMB"), S("1"), QDate(2025, 7, 2)), a);
    // The look-up must agree with the painting: where two bookings cover a day, it returns the one
    // whose colour is visible.
    EXPECT_EQ(TrovaIndicePrenotazione(d, S("OMB"), S("1"), QDate(2025, 7, 5)), b);  // painted last
    // The last day booked is 10 July, so the 11th is free and the result is 0, meaning no booking.
    EXPECT_EQ(TrovaIndicePrenotazione(d, S("OMB"), S("1"), QDate(2025, 7, 11)), 0);
    EXPECT_EQ(TrovaIndicePrenotazione(d, S("OMB"), S("2"), QDate(2025, 7, 5)), 0);  // its row is closed
}
