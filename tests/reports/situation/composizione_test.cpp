// The situation prints composed on fixture archives and compared line by line:
// the situation day by day (sections, availability, free places, customers,
// equipment, state filter), the compact prints' cells and line breaks, the
// daily preparation list and the daily equipment situation, and the lines
// written into Stampa2.
#include "Situazione.h"
#include "support/scansioni.h"

using namespace reports::situation;
using prova::G;
using prova::S;

namespace {

// Pads on the right with spaces up to n characters; a text already n long or longer comes back
// whole, because QString built with a zero or negative count is empty. Columns widen rather than
// lose text.
QString Riempi(const QString& t, int n) { return t + QString(n - t.size(), QLatin1Char(' ')); }

// A booked-place line of the situation, bold.
QString Prenotato(const QString& tipo, const QString& numero, const QString& dal, const QString& al, const QString& stato)
{
    // The leading "*" is the bold mark that Testi puts in front, not part of the printed text. The
    // number is padded to 4 and followed by four more spaces, so "1A" ends up six spaces away from
    // "DAL:".
    return S("* - ") + Riempi(tipo, 30) + S("N° ") + Riempi(numero, 4) + S("    DAL: ") + dal + S(" AL: ") + al +
           S("  STATO: ") + stato;
}
// Nothing follows the number here, so unlike in Prenotato it gets no padding; a trailing space
// would make the comparison fail.
QString Libero(const QString& tipo, const QString& numero) { return S("* - ") + Riempi(tipo, 30) + S("N° ") + numero; }
QString Giorno(const QString& g)
{
    // The dates are passed as text already in dd/MM/yyyy form, so the expected lines do not depend
    // on the date formatting of the code under test.
    return S("*") + QString(36, QLatin1Char('-')) + S("SITUAZIONE DEL: ") + g + QString(36, QLatin1Char('-'));
}

// Holds the beach shared by the tests that call Spiaggia(); the other tests create their own types
// and places from an empty layout. Changing a row in Spiaggia() moves the expected lines of each
// test that calls it.
class Situazione : public prova::ArchivioSituazione {
protected:
    // Cabins and umbrellas, a walkway that cannot be booked and a code without a type row.
    void Spiaggia()
    {
        // Four kinds of place: two bookable types, one excluded by its Tipo, and the code XXX,
        // which has places but no type row. XXX is counted in the availability line with an empty
        // description, which gives the bare "(1)" at its end, but its place 7 is not listed among
        // the free ones.
        Tipo(S("CAB"), S("Cabina"));
        Tipo(S("OMB"), S("Ombrellone"));
        Tipo(S("PAS"), S("Passerella"), S("Non Prenotabile"));
        Posti(S("OMB"), {S("1"), S("2"), S("10")});
        Posti(S("CAB"), {S("1A"), S("3")});
        Posti(S("PAS"), {S("1")});
        Posti(S("XXX"), {S("7")});
        // Umbrella 2 is booked for the 14th alone, so on that day it is both opening and closing
        // and appears in those two sections, but not among the bookings in progress.
        const int b1 = Prenotazione(1);
        Posto(b1, S("OMB"), S("2"), G(14), G(14));
        // One customer with both numbers and one with neither: the second must be printed without
        // brackets.
        Cliente(b1, S("Rossi Mario"), S("0541 1"), S("333 2"));
        Cliente(b1, S("Bianchi Anna"));
        Attrezzatura(b1, S("OMB"), S("2"), G(14), G(14), 2, S("Lettino"));
        Attrezzatura(b1, S("OMB"), S("2"), G(10), G(20), 1, S("Pacchetto Relax"), {.tipo = S("Pacchetto")});
        // A component of the package: the situation lists the package row and leaves this one out.
        Attrezzatura(b1, S("OMB"), S("2"), G(10), G(20), 1, S("Sdraio del pacchetto"), {.componente = 1});
        Attrezzatura(b1, S("OMB"), S("2"), G(1, 8), G(2, 8), 1, S("Ombrellino"));
        // From the 13th to the 15th: in progress on the 14th and closing on the 15th. A booking
        // counts as in progress only strictly between its first and last day.
        Posto(Prenotazione(2), S("OMB"), S("10"), G(13), G(15));
        // The closed booking: its cabin is taken in the free list when all states are asked for,
        // yet still counts as available, since the counts subtract open rows only.
        Posto(Prenotazione(3), S("CAB"), S("1A"), G(14), G(20), S("Chiuso"));
    }
};

// Prints two consecutive days with all sections and details on, so each booking of Spiaggia() is
// seen moving from one section to the next.
TEST_F(Situazione, DayByDayWithEverySectionAndDetail)
{
    Spiaggia();
    // The state filter is left at its default, which lets closed rows through: the closed cabin 1A
    // is expected among the openings.
    OpzioniSituazione o{.disponibilita = true, .inApertura = true, .inCorso = true, .inChiusura = true,
                        .liberi = true, .conAnagrafiche = true, .recapiti = true, .conAttrezzature = true};
    // Collects the progress calls as pairs of day reached and total days; two days must give (1,2)
    // and then (2,2).
    std::vector<std::pair<int, int>> avanzamento;
    const Righe righe = Componi([&](db::Database& d) {
        return ComponiSituazione(d, G(14), G(15), o, [&](int f, int t) { avanzamento.emplace_back(f, t); });
    });
    // The block of umbrella 2 with its customers and equipment, kept apart because the 14th prints
    // it twice, under the openings and under the closings.
    const QStringList omb2 = {
        Prenotato(S("Ombrellone"), S("2"), S("14/07/2026"), S("14/07/2026"), S("Aperto")),
        S(" Rossi Mario (Tel.0541 1 Cell.333 2)"),
        S(" Bianchi Anna"),
        S(" Dal: 14/07/2026 Al: 14/07/2026 2 Lettino"),
        S(" Dal: 10/07/2026 Al: 20/07/2026 1 Pacchetto Relax"),
        S(" Dal: 01/08/2026 Al: 02/08/2026 1 Ombrellino"),  // listed whatever its period
    };
    QStringList atteso;
    // On the 14th umbrellas 2 and 10 have open bookings, so 3 - 2 = 1 is available; both cabins
    // count, as 1A is held by a closed row. The cabin line is spelled out in full instead of going
    // through Prenotato, which also pins the column widths that the helper assumes.
    atteso << Giorno(S("14/07/2026")) << S("*") << S("*DISPONIBILITA' ARTICOLI:  Cabina (2) Ombrellone (1)  (1)") << S(" ")
           << S("*PRENOTAZIONI IN APERTURA:")
           << S("* - Cabina                        N° 1A      DAL: 14/07/2026 AL: 20/07/2026  STATO: Chiuso") << omb2
           << S("*") << S("*PRENOTAZIONI IN CORSO:")
           << Prenotato(S("Ombrellone"), S("10"), S("13/07/2026"), S("15/07/2026"), S("Aperto")) << S("*")
           << S("*PRENOTAZIONI IN CHIUSURA:") << omb2 << S("*") << S("*ARTICOLI LIBERI:") << Libero(S("Cabina"), S("3"))
           << Libero(S("Ombrellone"), S("1")) << S("*");
    // On the 15th umbrella 2 is free again, so the count rises to 3 - 1 = 2. Nothing opens on this
    // day, and the opening section disappears with its heading and without leaving an empty line,
    // although its option is on.
    atteso << Giorno(S("15/07/2026")) << S("*") << S("*DISPONIBILITA' ARTICOLI:  Cabina (2) Ombrellone (2)  (1)") << S(" ")
           << S("*PRENOTAZIONI IN CORSO:")
           << Prenotato(S("Cabina"), S("1A"), S("14/07/2026"), S("20/07/2026"), S("Chiuso")) << S("*")
           << S("*PRENOTAZIONI IN CHIUSURA:")
           << Prenotato(S("Ombrellone"), S("10"), S("13/07/2026"), S("15/07/2026"), S("Aperto")) << S("*")
           << S("*ARTICOLI LIBERI:") << Libero(S("Cabina"), S("3")) << Libero(S("Ombrellone"), S("1"))
           << Libero(S("Ombrellone"), S("2")) << S("*");
    EXPECT_EQ(Testi(righe), atteso);
    EXPECT_EQ(avanzamento, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
}

// A print of some days reads the bookings those days concern: the rows of
// other seasons on the same places are not stepped through, and change no line.
TEST_F(Situazione, OtherSeasonsAreNotReadAndChangeNothing)
{
    Spiaggia();
    const OpzioniSituazione tutto{.disponibilita = true, .inApertura = true, .inCorso = true, .inChiusura = true,
                                  .liberi = true, .conAnagrafiche = true, .recapiti = true, .conAttrezzature = true};
    // The prints are kept as functions so that the very same calls run before and after the old
    // rows are added. ArticoliLiberi returns a single text, wrapped here in one plain line so that
    // it compares like the others.
    const std::function<Righe(db::Database&)> stampe[] = {
        [&](db::Database& d) { return ComponiSituazione(d, G(13), G(16), tutto); },
        [](db::Database& d) { return ComponiCompatta(d, G(13), G(16)); },
        [](db::Database& d) { return ComponiCompattaGiornalieri(d, G(14), G(14)); },
        [](db::Database& d) { return ComponiPreparazione(d, G(14), true, true, FiltroStato::Tutte); },
        [](db::Database& d) { return ComponiAttrezzatureGiornaliere(d, G(14), true, true, FiltroStato::Tutte); },
        [](db::Database& d) { return Righe{{ArticoliLiberi(d, G(14)), false}}; },
    };
    // The reference texts must be taken now, while the archive holds only the rows of Spiaggia().
    std::vector<QStringList> prima;
    for (const auto& f : stampe)
        prima.push_back(Testi(Componi(f)));
    // Guards against a comparison that would pass because the situation came out nearly empty both
    // times.
    ASSERT_GT(prima[0].size(), 20);
    // Five earlier seasons on the same places, with equipment and customers,
    // one row without its start.
    Sql(S("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
          "INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo, Numero, Descrizione,"
          " Dal, Al, Qta, Stato) SELECT 1000 + i, 'PrenotazioneArticolo', CASE WHEN i % 2 THEN 'OMB' ELSE 'CAB' END,"
          " CASE WHEN i % 2 THEN '2' ELSE '1A' END, 'Vecchio',"
          " CASE WHEN i = 7 THEN NULL ELSE date('2021-07-01', '+' || (i % 5) || ' years') || ' 00:00:00' END,"
          " date('2021-07-20', '+' || (i % 5) || ' years') || ' 00:00:00', 1, 'Aperto' FROM n"));
    // Copies the 300 bookings just inserted, so it has to run after them; the bound of 1000
    // selects those old rows by their booking number. The row without a start date is copied too,
    // giving an equipment row with a Null Dal.
    Sql(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticoloRiferimento,"
          " NumeroArticoloRiferimento, Descrizione, Dal, Al, Qta, TipoAttrezzatura, ComponentePacchetto, Stato)"
          " SELECT IndicePrenotazioneAssociata, 'Attrezzature', CodiceArticolo, Numero, 'Vecchia sdraio', Dal, Al, 1,"
          " 'Attrezzatura', 0, 'Aperto' FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata >= 1000"));
    // The condition on Tipo is needed because the equipment rows now carry the same booking
    // numbers: without it each old booking would receive its customer twice.
    Sql(S("INSERT INTO TabellaAnagraficheAssociatePrenotazioniSpiaggia (IndicePrenotazioneAssociata, RagSociale)"
          " SELECT IndicePrenotazioneAssociata, 'Vecchio cliente' FROM TabellaMovimentiSpiaggia"
          " WHERE IndicePrenotazioneAssociata >= 1000 AND Tipo = 'PrenotazioneArticolo'"));
    for (size_t i = 0; i < std::size(stampe); ++i) {
        // A new counter for each print, created before composing, so that a failure can be tied to
        // the print whose position i is shown in the message.
        prova::PassiScansione passi;
        EXPECT_EQ(Testi(Componi(stampe[i])), prima[i]) << i;
        // The text alone would not reveal a slow query, since the old rows change no line; this
        // sum fails as soon as either table is reported as stepped through.
        EXPECT_EQ(passi.Di(S("TabellaMovimentiSpiaggia")) + passi.Di(S("TabellaAnagraficheAssociate")), 0)
            << i << "\n" << passi.Elenco().toStdString();
    }
}

// Runs a table of cases over the same beach, each with its own period, options and expected lines.
// The name of the case is shown when it fails.
TEST_F(Situazione, StateFilterEmptySectionsAndPeriods)
{
    Spiaggia();
    struct Caso {
        const char* nome;
        QDate dal, al;
        OpzioniSituazione o;
        QStringList atteso;
    };
    // The filter decides who occupies a place: in the first case the open booking of umbrella 10
    // is ignored and the umbrella is listed as free, while the count still gives 3 - 1 = 2. In the
    // second no open booking touches the 16th, so the availability block is missing, and the "*"
    // after the heading comes from the empty section of bookings in progress.
    const Caso casi[] = {
        // Closed rows decide whether the block is written and what is free; the counts still take the open rows.
        {"solo chiuse", G(15), G(15),
         {.disponibilita = true, .liberi = true, .stato = FiltroStato::SoloChiuse},
         {Giorno(S("15/07/2026")), S("*"), S("*DISPONIBILITA' ARTICOLI:  Cabina (2) Ombrellone (2)  (1)"), S(" "),
          S("*ARTICOLI LIBERI:"), Libero(S("Cabina"), S("3")), Libero(S("Ombrellone"), S("1")),
          Libero(S("Ombrellone"), S("2")), Libero(S("Ombrellone"), S("10")), S("*")}},
        // Only open rows: the closed cabin is free.
        {"solo aperte", G(16), G(16),
         {.disponibilita = true, .inCorso = true, .liberi = true, .stato = FiltroStato::SoloAperte},
         {Giorno(S("16/07/2026")), S("*"), S("*ARTICOLI LIBERI:"), Libero(S("Cabina"), S("1A")), Libero(S("Cabina"), S("3")),
          Libero(S("Ombrellone"), S("1")), Libero(S("Ombrellone"), S("2")), Libero(S("Ombrellone"), S("10")), S("*")}},
        // A day without bookings: no availability block, no opening section, one empty line each for the other two.
        {"giorno vuoto", G(1, 9), G(1, 9),
         {.disponibilita = true, .inApertura = true, .inCorso = true, .inChiusura = true},
         {Giorno(S("01/09/2026")), S("*"), S("*")}},
        {"periodo rovesciato", G(15), G(14), {.inApertura = true, .liberi = true}, {}},
    };
    for (const Caso& c : casi) {
        int chiamate = 0;
        const Righe righe =
            Componi([&](db::Database& d) { return ComponiSituazione(d, c.dal, c.al, c.o, [&](int, int) { ++chiamate; }); });
        EXPECT_EQ(Testi(righe), c.atteso) << c.nome;
        // Progress is reported once per day of the period, even for a day that prints only its
        // heading and empty lines.
        EXPECT_EQ(chiamate, GiorniPeriodo(c.dal, c.al)) << c.nome;
    }
}

// Booked places are ordered by number across types, so a booking with two places can have another
// booking's place printed between them.
TEST_F(Situazione, AvailabilityAndBookedPlacesInNumberOrderWhateverTheirType)
{
    Tipo(S("CAB"), S("Cabina"));
    Tipo(S("OMB"), S("Ombrellone"));
    Posti(S("OMB"), {S("2"), S("10")});
    Posti(S("CAB"), {S("1A")});
    // This booking holds places 10 and 1A, entered in that order, while umbrella 2 belongs to
    // another one. The expected order 1A, 2, 10 follows neither the insertion order nor the
    // booking, and is not the order of plain text, which would put 10 first.
    const int b = Prenotazione();
    Posto(b, S("OMB"), S("10"), G(14), G(14));
    Posto(b, S("CAB"), S("1A"), G(14), G(14));
    Posto(Prenotazione(2), S("OMB"), S("2"), G(14), G(14));
    // Only the mobile number is given: the empty braces make a null QString, stored as Null, and
    // the print must show "(Cell.347)" with no trace of the other number.
    Cliente(b, S("Verdi"), {}, S("347"));
    // A type with no place left stays in the text with a zero. Each type is preceded by a space,
    // hence the one at the start.
    EXPECT_EQ(Componi([](db::Database& d) { return ArticoliLiberi(d, G(14)); }), S(" Cabina (0) Ombrellone (0)"));
    EXPECT_EQ(Componi([](db::Database& d) { return ArticoliLiberi(d, G(15)); }), S(" Cabina (1) Ombrellone (2)"));
    const Righe righe = Componi([](db::Database& d) {
        return ComponiSituazione(d, G(14), G(14),
                                 {.inApertura = true, .liberi = true, .conAnagrafiche = true, .recapiti = true});
    });
    // 1A, 2, 10; the booking's customer under each of its places; all booked: no heading, one empty line.
    EXPECT_EQ(Testi(righe),
              QStringList({Giorno(S("14/07/2026")), S("*PRENOTAZIONI IN APERTURA:"),
                           Prenotato(S("Cabina"), S("1A"), S("14/07/2026"), S("14/07/2026"), S("Aperto")), S(" Verdi (Cell.347)"),
                           Prenotato(S("Ombrellone"), S("2"), S("14/07/2026"), S("14/07/2026"), S("Aperto")),
                           Prenotato(S("Ombrellone"), S("10"), S("14/07/2026"), S("14/07/2026"), S("Aperto")),
                           S(" Verdi (Cell.347)"), S("*"), S("*")}));
}

// The compact print lists the free places grouped by type description, ten cells to a line; the
// variant for daily bookings lists the places booked for that single day.
TEST_F(Situazione, CompactPrintsCellsGroupsAndLineBreaks)
{
    Tipo(S("CAB"), S("Cabina"));
    Tipo(S("OMB"), S("Ombrellone"));
    Tipo(S("OMC"), S("Ombrellone"));  // the same description: one group
    Tipo(S("PAS"), S("Passerella"), S("Non Prenotabile"));
    // Inserted from 12 down to 1, so the ascending order expected below cannot come from the order
    // of insertion.
    QStringList dodici;
    for (int n = 12; n >= 1; --n)
        dodici << QString::number(n);
    Posti(S("OMB"), dodici);
    Posti(S("CAB"), {S("1"), S("A1")});
    Posti(S("OMC"), {S("13")});
    Posti(S("PAS"), {S("1")});
    // A booking of three days around the 11th: it takes umbrella 5 out of the free places, but
    // must not show up in the print of daily bookings.
    Posto(Prenotazione(1), S("OMB"), S("5"), G(10), G(12));
    Posto(Prenotazione(2), S("OMB"), S("7"), G(11), G(11));
    Posto(Prenotazione(3), S("OMB"), S("8"), G(11), G(11), S("Chiuso"));  // free for the compact print
    QString dieci;
    // Of the twelve umbrellas, 5 and 7 are taken on the 11th and 8 counts as free because its
    // booking is closed. Ten remain, at ten characters each: exactly one full line of 100, so
    // umbrella 13 of the other code has to go on the next line.
    for (const char* n : {"1", "2", "3", "4", "6", "8", "9", "10", "11", "12"})
        dieci += CellaNumero(S(n));
    ASSERT_EQ(dieci.size(), 100);
    // A1 comes before 1: a number starting with a letter is placed ahead of those starting with
    // digits. The walkway, not bookable, has no group.
    EXPECT_EQ(Testi(Componi([](db::Database& d) { return ComponiCompatta(d, G(11), G(11)); })),
              QStringList({Giorno(S("11/07/2026")), S("*Cabina"), S("*        A1         1"), S("*Ombrellone"),
                           S("*") + dieci, S("*        13"), S("*")}));
    // The 10th has no one-day booking and gives only its heading and an empty line. On the 11th
    // umbrella 7 is listed and 8 is not, as its one-day booking is closed.
    EXPECT_EQ(Testi(Componi([](db::Database& d) { return ComponiCompattaGiornalieri(d, G(10), G(11)); })),
              QStringList({S("*------------------------------SITUAZIONE GIORNALIERI DEL: 10/07/2026------------------------------"),
                           S("*"),
                           S("*------------------------------SITUAZIONE GIORNALIERI DEL: 11/07/2026------------------------------"),
                           S("*Ombrellone"), S("*         7"), S("*")}));
    EXPECT_TRUE(Componi([](db::Database& d) { return ComponiCompatta(d, G(12), G(11)); }).empty());
    // A number longer than the cell is cut to its first ten characters, so a line never exceeds
    // its width.
    EXPECT_EQ(CellaNumero(S("12345678901234")), S("1234567890"));
}

TEST_F(Situazione, CompactPrintOfABeachWithoutBookableTypes)
{
    Tipo(S("PAS"), S("Passerella"), S("Non Prenotabile"));
    Posti(S("PAS"), {S("1")});
    // With no group to print, each day keeps its heading but not the empty line that otherwise
    // closes it.
    EXPECT_EQ(Testi(Componi([](db::Database& d) { return ComponiCompatta(d, G(11), G(12)); })),
              QStringList({Giorno(S("11/07/2026")), Giorno(S("12/07/2026"))}));
}

// Three bookings separate the cases of the list: places opening or closing today with their
// equipment, and equipment that starts today on a place already occupied.
TEST_F(Situazione, DailyPreparationList)
{
    Tipo(S("CAB"), S("Cabina"));
    Tipo(S("OMB"), S("Ombrellone"));
    const int b1 = Prenotazione(1);  // one day only, with a package
    Posto(b1, S("OMB"), S("2"), G(14), G(14));
    Attrezzatura(b1, S("OMB"), S("2"), G(14), G(14), 2, S("Lettino"));
    Attrezzatura(b1, S("OMB"), S("2"), G(14), G(14), 1, S("Pacchetto"), {.tipo = S("Pacchetto")});
    // Package components are left out under a place that opens or closes, but the list of
    // equipment to add does include them: compare "Lettino Sole" of the second booking.
    Attrezzatura(b1, S("OMB"), S("2"), G(14), G(14), 1, S("Sdraio del pacchetto"), {.componente = 1});
    const int b2 = Prenotazione(2);  // occupied all month, one place closing today
    Posto(b2, S("OMB"), S("10"), G(1), G(31));
    Posto(b2, S("OMB"), S("9"), G(1), G(14));
    // Starts on the 14th on a place held since the 1st, in a booking that opens nothing today, so
    // it is equipment to add. The quantity 1.5 also checks the decimal comma of the printed "1,5".
    Attrezzatura(b2, S("OMB"), S("10"), G(14), G(31), 1.5, S("Ombrellino"));
    Attrezzatura(b2, S("OMB"), S("10"), G(14), G(31), 1, S("Pacchetto Sole"), {.tipo = S("Pacchetto")});
    Attrezzatura(b2, S("OMB"), S("10"), G(14), G(31), 1, S("Lettino Sole"), {.componente = 1});
    Attrezzatura(b2, S("OMB"), S("9"), G(1), G(14), 1, S("Telo"));
    const int b3 = Prenotazione(3);  // opens a cabin today and adds a chair to a place held since the 1st
    Posto(b3, S("CAB"), S("1A"), G(14), G(20));
    Posto(b3, S("OMB"), S("3"), G(1), G(20));
    Attrezzatura(b3, S("CAB"), S("1A"), G(14), G(20), 1, S("Frigo"));
    // Starts today like the rows to add, but its booking also opens cabin 1A, so the chair appears
    // in neither part of the expected list.
    Attrezzatura(b3, S("OMB"), S("3"), G(14), G(20), 1, S("Sedia"));

    const QStringList apertura = {
        S("*ARTICOLI IN APERTURA:"), S(" Cabina n° 1A"), S(" > 1  Frigo"), S(" Ombrellone n° 2"), S(" > 2  Lettino"),
        S(" > 1  Pacchetto"), S("*"),
        // By place number as text (10 before 1A); the rows of a booking that opens a place today are passed over.
        S("*ATTREZZATURE DA AGGIUNGERE:"), S(" > 1,5  Ombrellino » Ombrellone n° 10"),
        S(" > 1  Pacchetto Sole » Ombrellone n° 10"), S(" > 1  Lettino Sole » Ombrellone n° 10"), S("*")};
    // Every row ending today belongs to a booking that closes a place today: no heading, one empty line.
    const QStringList chiusura = {S("*ARTICOLI IN CHIUSURA:"), S(" Ombrellone n° 2"), S(" > 2  Lettino"), S(" > 1  Pacchetto"),
                                  S(" Ombrellone n° 9"), S(" > 1  Telo"), S("*"), S("*")};
    // With both parts requested, a line of 100 dashes and an empty line stand between them; the
    // next two calls check that either part alone comes without them.
    EXPECT_EQ(Testi(Componi([](db::Database& d) { return ComponiPreparazione(d, G(14), true, true, FiltroStato::Tutte); })),
              QStringList(apertura + QStringList({S("*") + QString(100, QLatin1Char('-')), S("*")}) + chiusura));
    EXPECT_EQ(Testi(Componi([](db::Database& d) { return ComponiPreparazione(d, G(14), false, true, FiltroStato::Tutte); })),
              chiusura);
    EXPECT_EQ(Testi(Componi([](db::Database& d) { return ComponiPreparazione(d, G(14), true, false, FiltroStato::Tutte); })),
              apertura);
    EXPECT_TRUE(Componi([](db::Database& d) { return ComponiPreparazione(d, G(14), false, false, FiltroStato::Tutte); }).empty());
    // Only closed rows count: nothing is closed, so nothing is listed.
    EXPECT_TRUE(Componi([](db::Database& d) { return ComponiPreparazione(d, G(14), true, true, FiltroStato::SoloChiuse); }).size() == 2);
}

// Checks the equipment in use on one day: the mark of each row, the order of rows within a place,
// the order of places, and the kinds left out when both switches are off.
TEST_F(Situazione, DailyEquipmentWithItsMarksOrderAndKinds)
{
    Tipo(S("OMB"), S("Ombrellone"));
    const int b1 = Prenotazione(1);  // a seasonal umbrella
    Posto(b1, S("OMB"), S("12"), G(1, 6), G(15, 9));
    // With the three rows that follow, this covers the four outcomes for the 14th: no mark, daily
    // (starts and ends today), opening and closing. The print orders them daily, opening,
    // unmarked, closing, which is not the order of insertion.
    Attrezzatura(b1, S("OMB"), S("12"), G(1, 6), G(15, 9), 1, S("Lettino"));
    Attrezzatura(b1, S("OMB"), S("12"), G(14), G(14), 1, S("Lettino extra"));
    Attrezzatura(b1, S("OMB"), S("12"), G(14), G(20), 1, S("Sdraio"));
    Attrezzatura(b1, S("OMB"), S("12"), G(1), G(14), 1, S("Telo"));
    Attrezzatura(b1, S("OMB"), S("12"), G(1, 8), G(2, 8), 1, S("Ombrellino"));  // not on the day
    Attrezzatura(b1, S("OMB"), S("12"), G(1, 6), G(15, 9), 1, S("Pacchetto"), {.tipo = S("Pacchetto")});
    // A package component appears in none of the prints below, not even where both switches are on
    // and the package itself is listed.
    Attrezzatura(b1, S("OMB"), S("12"), G(1, 6), G(15, 9), 1, S("Contenuto"), {.componente = 1});
    Attrezzatura(b1, S("OMB"), S("12"), G(14), G(14), 1, S("Frigo"), {.tipo = S("Articolo")});
    const int b2 = Prenotazione(2);  // the same place in another booking, closed
    Posto(b2, S("OMB"), S("12"), G(10), G(20), S("Chiuso"));
    Attrezzatura(b2, S("OMB"), S("12"), G(10), G(20), 1, S("Sedia"));
    const int b3 = Prenotazione(3);
    // Places entered out of order: the print must give A, 2, 10, 10A, that is letters first, then
    // by leading number, with the bare number ahead of the one with a suffix.
    for (const char* n : {"10A", "A", "10", "2"}) {
        Posto(b3, S("OMB"), S(n), G(1), G(31));
        Attrezzatura(b3, S("OMB"), S(n), G(1), G(31), 1, S("Lettino"));
    }
    Posto(Prenotazione(4), S("OMB"), S("5"), G(1), G(31));  // no equipment: no heading

    QStringList tutte;
    for (const char* n : {"A", "2", "10", "10A"})
        tutte << S("*Ombrellone n° ") + S(n) << S(" > 1  Lettino");
    // Place 12 has two headings because rows are grouped by booking as well as by place. The
    // single blank line closes the whole print, not each place.
    tutte << S("*Ombrellone n° 12") << S(" > 1  Lettino extra (giornaliero) ") << S(" > 1  Sdraio (in apertura) ")
          << S(" > 1  Lettino") << S(" > 1  Telo (in chiusura) ") << S("*Ombrellone n° 12") << S(" > 1  Sedia") << S(" ");
    EXPECT_EQ(Testi(Componi([](db::Database& d) {
                  return ComponiAttrezzatureGiornaliere(d, G(14), false, false, FiltroStato::Tutte);
              })),
              tutte);

    // Both switches are on here, so the package and the row of kind Articolo join the list, each
    // in the position its mark gives it.
    const Righe aperte = Componi(
        [](db::Database& d) { return ComponiAttrezzatureGiornaliere(d, G(14), true, true, FiltroStato::SoloAperte); });
    const QStringList t = Testi(aperte);
    // The slice runs from the first heading of place 12 to the end, so it also proves that the
    // second heading, of the closed booking, is gone. The assertion stops the test if no heading
    // was found, before the index is used.
    const int i = t.indexOf(S("*Ombrellone n° 12"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(t.mid(i), QStringList({S("*Ombrellone n° 12"), S(" > 1  Lettino extra (giornaliero) "),
                                     S(" > 1  Frigo (giornaliero) "), S(" > 1  Sdraio (in apertura) "), S(" > 1  Lettino"),
                                     S(" > 1  Pacchetto"), S(" > 1  Telo (in chiusura) "), S(" ")}));

    // On its first day the seasonal sunbed is marked as opening; the package starting on the same
    // day stays out because the switches are off.
    EXPECT_EQ(Testi(Componi([](db::Database& d) {
                  return ComponiAttrezzatureGiornaliere(d, G(1, 6), false, false, FiltroStato::Tutte);
              })),
              QStringList({S("*Ombrellone n° 12"), S(" > 1  Lettino (in apertura) "), S(" ")}));
    // A day before all the bookings: only the closing blank line remains.
    EXPECT_EQ(Testi(Componi([](db::Database& d) {
                  return ComponiAttrezzatureGiornaliere(d, G(1, 1), true, true, FiltroStato::Tutte);
              })),
              QStringList({S(" ")}));
}

// Checks how ScriviStampa2 replaces the content of the table and splits a text over several rows,
// repeating the bold flag on each piece.
TEST_F(Situazione, LinesLongerThanTheFieldGoOnTheNextRows)
{
    // Left over from another print: it must be gone afterwards, since the table is expected to
    // hold only the new lines.
    Sql(S("INSERT INTO Stampa2 (Des1, Grassetto) VALUES ('di un''altra stampa', 0)"));
    // 500 characters, exactly two rows of 250: the first takes the 240 a's and ten b's, the second
    // the other 250 b's, and no empty third row may follow. The change of letter before the cut
    // would expose a split in the wrong place.
    const QString lunga = QString(240, QLatin1Char('a')) + QString(260, QLatin1Char('b'));
    {
        // The block closes the writing connection before Stampa2() opens its own to read the rows
        // back.
        db::Database d = Apri();
        // The line with a null text must still produce a row, because it stands for an empty line
        // on paper.
        ScriviStampa2(d, {{S("Prima"), true}, {lunga, true}, {QString(), false}});
    }
    EXPECT_EQ(Stampa2(), QStringList({S("*Prima"), S("*") + lunga.left(250), S("*") + lunga.mid(250), S(" ")}));
    EXPECT_EQ(Valore(S("SELECT Count(*) FROM Stampa2 WHERE Des2 IS NOT NULL OR IndiceRif IS NOT NULL")).toInt(), 0);
}

// The rows go in with their texts as UTF-8 bytes bound as they are: Stampa2
// holds what binding each row's text as a QString put there, value and kind,
// for letters of every width, empty and Null texts, lines cut where a letter
// of two halves (a surrogate pair) straddles the cut, and rows on both sides
// of a statement's last row.
TEST_F(Situazione, Stampa2HoldsTheRowsTheirTextsAsQStringWouldGive)
{
    const QString euro = S("Caffè € 1,50 — perché"), coppia = S("\U0001F3D6");  // 🏖, two halves
    Righe righe;
    // Each row binds three values, so 32766 of them make 10922 rows per statement; the loop goes
    // 40 lines further to be sure of starting a second one.
    const int perIstruzione = 32766 / 3;
    for (int i = 0; i < perIstruzione + 40; ++i) {
        switch (i % 5) {
        case 0: righe.push_back({euro + QString::number(i), i % 2 == 0}); break;
        case 1: righe.push_back({QString(), false}); break;
        case 2: righe.push_back({S(""), true}); break;
        case 3: righe.push_back({S("riga %1").arg(i), false}); break;
        // 249 letters, a pair and one more letter make 252 UTF-16 units: the cut at 250 leaves
        // half of the pair at the end of the first row and the other half at the start of the
        // second. These lines take two rows each, so row numbers run ahead of i.
        default: righe.push_back({QString(249, QLatin1Char('x')) + coppia + S("à"), true}); break;
        }
    }
    // 250 letters but 500 bytes in UTF-8: it must stay on one row, which would fail if the length
    // were measured in bytes.
    righe.push_back({QString(250, QChar(0x00e8)), false});
    righe.push_back({QString(251, QChar(0x20ac)) + coppia, true});

    const auto contenuto = [&] {
        db::Database d = Apri();
        QStringList t;
        // hex shows the stored bytes, so a half pair encoded differently cannot pass unnoticed.
        // typeof is needed beside it because hex gives an empty text for Null as well as for an
        // empty value.
        d.ForEachRow(S("SELECT Indice, typeof(Des1), hex(Des1), typeof(Grassetto), Grassetto FROM Stampa2 ORDER BY Indice"),
                     {}, [&](const db::Row& r) {
                         t << r.Text(0) + u'|' + r.Text(1) + u'|' + r.Text(2) + u'|' + r.Text(3) + u'|' + r.Text(4);
                     });
        return t;
    };
    {
        // As the rows went in before: each value a QVariant, the text a QString.
        db::Database d = Apri();
        // The reference rows are numbered from 1 on a cleared table, as the final comparison
        // covers Indice too.
        d.Execute(S("DELETE FROM Stampa2"));
        qint64 indice = 0;
        size_t riga = 0;
        qsizetype pezzo = 0;
        // Called once per row until it returns false; riga and pezzo live outside it to remember
        // the line and the position reached. The values must be added in the order of the column
        // names.
        d.InsertRows(S("Stampa2"), {S("Indice"), S("Des1"), S("Grassetto")}, [&](db::Params& v) {
            if (riga == righe.size())
                return false;
            const Riga& r = righe[riga];
            v << ++indice << r.testo.mid(pezzo, LunghezzaRigaStampa2) << (r.grassetto ? 1 : 0);
            // The position moves on by a full row even when less text was left: with 252 units it
            // goes to 250, then to 500, and only then passes to the next line. A null text
            // advances at once, after giving its one row.
            pezzo += LunghezzaRigaStampa2;
            if (pezzo >= r.testo.size()) {
                pezzo = 0;
                ++riga;
            }
            return true;
        });
    }
    // Read before ScriviStampa2 runs, because that call replaces these rows.
    const QStringList attese = contenuto();
    {
        db::Database d = Apri();
        ScriviStampa2(d, righe);
    }
    const QStringList scritte = contenuto();
    // Equal sizes, and more rows than one statement holds, are required before the loop below uses
    // fixed positions in both lists.
    ASSERT_EQ(scritte.size(), attese.size());
    ASSERT_GT(scritte.size(), perIstruzione + 1);
    // The first rows, those around the change of statement and the last one are compared singly,
    // so a failure there names its position; the comparison of the whole lists then covers the
    // rest.
    for (qsizetype i : {qsizetype(0), qsizetype(1), qsizetype(perIstruzione - 1), qsizetype(perIstruzione),
                        qsizetype(perIstruzione + 1), scritte.size() - 1})
        EXPECT_EQ(scritte[i], attese[i]) << i;
    EXPECT_EQ(scritte, attese);
    // The counter of Indice as its trigger leaves it.
    EXPECT_EQ(Valore(S("SELECT seq FROM ondaris_sys_seq WHERE tbl = 'Stampa2' AND fld = 'Indice'")).toLongLong(),
              qint64(scritte.size()));
}

}  // namespace
