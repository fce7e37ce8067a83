// The rules of a price row, of whole-list duplication and deletion and of the
// print lines, without windows or archive.
#include "prices/ListiniInteri.h"
#include "prices/RegoleListino.h"
#include "prices/StampaListino.h"

#include "support/ui_dialogs.h"

#include <gtest/gtest.h>

using namespace prices;

namespace {

// Checks the price-list rules as plain functions: typed texts go in, and the returned message,
// focus field, date or print line is compared with an exact expected value. The row checks and the
// duplication checks are tables of cases run through one loop, with nullptr marking a text that is
// not expected or not compared; the other tests compare single calls. S reads its literal as
// UTF-8, so accented words such as "può" and "è" compare correctly. The tests share constants and
// no changing state, so they can run in any order.
QString S(const char* s) { return QString::fromUtf8(s); }

// Used for a day that cannot be read and for a period with one day missing. The blank at the end
// belongs to the text, because messages are compared character by character.
const char* const DateGGMM = "Attenzione, inserire correttamente le date : formato GG/MM ";
// Used when both days can be read but the first falls after the last, as with 31/08 to 01/06.
const char* const DateOrdine = "Attenzione, inserire correttamente le date";
const char* const PrezzoMancante = "Attenzione, inserire un prezzo!";
const char* const GiorniNonValidi =
    "Attenzione, il numero di giorni deve essere Stag. oppure un numero intero maggiore di zero!";

}  // namespace

TEST(RigaListino, ChecksSpeakInTheirOrderWithTheirTextsAndFocus)
{
    // A row that passes the checks. Each refused case spoils a copy of it, so the message can be
    // traced to the field that was changed.
    const CampiRiga buona{S("1"), S("Ombrellone"), S("01/06"), S("30/06"), S("12,5"), S("01"), S("Prima fila")};
    struct Caso {
        const char* nome;
        CampiRiga campi;
        // The days are typed without a year, so this value decides whether they exist: 29/02 is
        // refused for 2027 and accepted for 2028.
        int anno;
        const char* messaggio;  // nullptr: accepted
        // Compared only when a message is expected; for accepted rows the value is a filler.
        Campo campo;
    };
    // Takes its own copy of the valid row before changing it, so one case cannot leak into the
    // next.
    auto con = [&](auto modifica) {
        CampiRiga c = buona;
        modifica(c);
        return c;
    };
    // Pairs of neighbouring cases fix the limits. With list and price both cleared the list is
    // reported, which proves the order of those two checks. A day holding one blank is an
    // unreadable day, not an absent one, so focus goes to the first day even though the last is
    // missing. Prices such as "0,00", "," and "-" count as missing, while -5 is accepted. "Stag."
    // must have its capital. Fifty characters pass and 51 do not: the day count of fifty zeros and
    // a 1 has the value 1, so its length is what gets it refused.
    const std::vector<Caso> casi = {
        {"valid row", buona, 2026, nullptr, Campo::Listino},
        {"no list, and no price either: the list speaks", con([](CampiRiga& c) { c.listino.clear(); c.prezzo.clear(); }),
         2026, "Attenzione, inserire un listino!", Campo::Listino},
        {"no name", con([](CampiRiga& c) { c.descrizione.clear(); }), 2026, "Attenzione, inserire una Descrizione!",
         Campo::Descrizione},
        {"first day without last", con([](CampiRiga& c) { c.al.clear(); }), 2026, DateGGMM, Campo::Al},
        {"last day without first", con([](CampiRiga& c) { c.dal.clear(); }), 2026, DateGGMM, Campo::Dal},
        {"1//06 from the short date rule", con([](CampiRiga& c) { c.dal = DataCorta(S("1/06")); }), 2026, DateGGMM,
         Campo::Dal},
        {"32/07", con([](CampiRiga& c) { c.dal = S("32/07"); }), 2026, DateGGMM, Campo::Dal},
        {"a blank counts as text", con([](CampiRiga& c) { c.dal = S(" "); c.al.clear(); }), 2026, DateGGMM, Campo::Dal},
        {"29/02 outside a leap year", con([](CampiRiga& c) { c.dal = S("29/02"); }), 2027, DateGGMM, Campo::Dal},
        {"29/02 in a leap year", con([](CampiRiga& c) { c.dal = S("29/02"); }), 2028, nullptr, Campo::Listino},
        {"1/6 is 1 June", con([](CampiRiga& c) { c.dal = S("1/6"); }), 2026, nullptr, Campo::Listino},
        {"first after last", con([](CampiRiga& c) { c.dal = S("31/08"); c.al = S("01/06"); }), 2026, DateOrdine,
         Campo::Dal},
        {"one-day row", con([](CampiRiga& c) { c.dal = S("15/08"); c.al = S("15/08"); }), 2026, nullptr, Campo::Listino},
        {"whole year by default", con([](CampiRiga& c) { c.dal.clear(); c.al.clear(); }), 2026, nullptr, Campo::Listino},
        {"price 0", con([](CampiRiga& c) { c.prezzo = S("0"); }), 2026, PrezzoMancante, Campo::Prezzo},
        {"price 0,00", con([](CampiRiga& c) { c.prezzo = S("0,00"); }), 2026, PrezzoMancante, Campo::Prezzo},
        {"lone comma", con([](CampiRiga& c) { c.prezzo = S(","); }), 2026, PrezzoMancante, Campo::Prezzo},
        {"lone minus", con([](CampiRiga& c) { c.prezzo = S("-"); }), 2026, PrezzoMancante, Campo::Prezzo},
        {"no price", con([](CampiRiga& c) { c.prezzo.clear(); }), 2026, PrezzoMancante, Campo::Prezzo},
        {"negative price", con([](CampiRiga& c) { c.prezzo = S("-5"); }), 2026, nullptr, Campo::Listino},
        {"no day count", con([](CampiRiga& c) { c.giorni.clear(); }), 2026, "Attenzione, inserire il numero di giorni!",
         Campo::Giorni},
        {"day count 0", con([](CampiRiga& c) { c.giorni = S("0"); }), 2026, GiorniNonValidi, Campo::Giorni},
        {"day count 00", con([](CampiRiga& c) { c.giorni = S("00"); }), 2026, GiorniNonValidi, Campo::Giorni},
        {"day count as text", con([](CampiRiga& c) { c.giorni = S("stag."); }), 2026, GiorniNonValidi, Campo::Giorni},
        {"season", con([](CampiRiga& c) { c.giorni = S("Stag."); }), 2026, nullptr, Campo::Listino},
        {"typed day count", con([](CampiRiga& c) { c.giorni = S("120"); }), 2026, nullptr, Campo::Listino},
        {"list number too long", con([](CampiRiga& c) { c.listino = QString(51, QLatin1Char('1')); }), 2026,
         "Attenzione, il listino non può superare i 50 caratteri!", Campo::Listino},
        {"list number of 50", con([](CampiRiga& c) { c.listino = QString(50, QLatin1Char('1')); }), 2026, nullptr,
         Campo::Listino},
        {"sector too long", con([](CampiRiga& c) { c.settore = QString(51, QLatin1Char('s')); }), 2026,
         "Attenzione, il settore non può superare i 50 caratteri!", Campo::Settore},
        {"day count too long", con([](CampiRiga& c) { c.giorni = QString(50, QLatin1Char('0')) + S("1"); }), 2026,
         "Attenzione, il numero di giorni non può superare i 50 caratteri!", Campo::Giorni},
    };
    for (const Caso& caso : casi) {
        const auto r = ControllaCampiRiga(caso.campi, caso.anno);
        if (!caso.messaggio) {
            // The streamed text reads through r only when the expectation fails, which is exactly
            // when r holds a refusal.
            EXPECT_FALSE(r) << caso.nome << ": " << r->messaggio.toStdString();
            continue;
        }
        // Must be an ASSERT, since the next lines read through r. A missing refusal therefore ends
        // the test, and the cases after it are not run.
        ASSERT_TRUE(r) << caso.nome;
        EXPECT_EQ(r->messaggio, S(caso.messaggio)) << caso.nome;
        EXPECT_EQ(r->campo, caso.campo) << caso.nome;
    }
}

TEST(RigaListino, ShortDatesDefaultPeriodAndSeason)
{
    // A text of four characters gets a slash after its second one: "0107" becomes "01/07". The
    // rule does not look for a slash already there, so "1/06" turns into "1//06", which the row
    // check then refuses. Texts of three or five characters stay as typed.
    EXPECT_EQ(DataCorta(S("0107")), S("01/07"));
    EXPECT_EQ(DataCorta(S("1/06")), S("1//06"));
    EXPECT_EQ(DataCorta(S("1/6")), S("1/6"));
    EXPECT_EQ(DataCorta(S("01/06")), S("01/06"));

    // Both days are left out and the day count is not the season, so the period becomes the whole
    // year and the season's days passed in are ignored.
    CampiRiga vuota{S("1"), S("Ombrellone"), {}, {}, S("5"), S("01"), {}};
    CompletaPeriodo(vuota, S("01/06"), S("15/09"));
    EXPECT_EQ(vuota.dal, S("01/01"));
    EXPECT_EQ(vuota.al, S("31/12"));

    // For a "Stag." row the season wins over typed days: 01/07 to 31/07 is replaced by 01/06 to
    // 15/09.
    CampiRiga stagione{S("1"), S("Ombrellone"), S("01/07"), S("31/07"), S("500"), S("Stag."), {}};
    CompletaPeriodo(stagione, S("01/06"), S("15/09"));
    EXPECT_EQ(stagione.dal, S("01/06"));
    EXPECT_EQ(stagione.al, S("15/09"));

    // Single digits are fine as long as the slash is there. "0106" gives an invalid date, so such
    // a text has to go through DataCorta first.
    EXPECT_EQ(DataDelListino(S("1/6"), 2026), QDate(2026, 6, 1));
    EXPECT_FALSE(DataDelListino(S("0106"), 2026).isValid());
}

TEST(RigaListino, YearsDayCountsAndShiftedDays)
{
    // Ten years, newest first, starting with the year after the one given: 2026 yields 2027 down
    // to 2018.
    const QStringList anni = AnniDiRiferimento(2026);
    ASSERT_EQ(anni.size(), 10);
    EXPECT_EQ(anni.first(), S("2027"));
    EXPECT_EQ(anni.last(), S("2018"));

    // The result 0 stands for both the season and a typed zero, so a caller that must tell them
    // apart has to look at the text.
    EXPECT_EQ(ValoreGiorni(S("07")), 7);
    EXPECT_EQ(ValoreGiorni(S("Stag.")), 0);
    EXPECT_EQ(ValoreGiorni(S("0")), 0);

    EXPECT_EQ(StessoGiornoNellAnno(QDate(2018, 6, 15), 2019), QDate(2019, 6, 15));
    // 29 February has no counterpart in 2027 and falls back to the 28th. The opposite way the day
    // is kept: 28 February 2027 stays the 28th in 2028 and does not move to the month's last day.
    EXPECT_EQ(StessoGiornoNellAnno(QDate(2028, 2, 29), 2027), QDate(2027, 2, 28));
    EXPECT_EQ(StessoGiornoNellAnno(QDate(2027, 2, 28), 2028), QDate(2028, 2, 28));

    // A leading blank is tolerated. Anything that is not a plausible plain year gives 0 instead of
    // an error, five digits included.
    EXPECT_EQ(AnnoDaTesto(S(" 2018")), 2018);
    EXPECT_EQ(AnnoDaTesto(S("abc")), 0);
    EXPECT_EQ(AnnoDaTesto(S("99999")), 0);
    // Number-like texts that a lenient conversion could let through: a trailing letter, an
    // exponent, a decimal comma, a value too large for a 32-bit int and a sign.
    for (const char* t : {"2018x", "1e3", "20,18", "99999999999", "-2018", ""})
        EXPECT_EQ(AnnoDaTesto(S(t)), 0) << t;

    // Two decimals after a comma and no thousands separator, so 1234.5 reads "1234,50".
    EXPECT_EQ(TestoPrezzo(1234.5), S("1234,50"));
    EXPECT_EQ(TestoPrezzo(-5), S("-5,00"));
}

TEST(ListinoIntero, DuplicationChecksAndTexts)
{
    struct Caso {
        Duplicazione d;
        ModoDuplicazione modo;
        const char* controllo;
        // nullptr: the question is not compared for this case.
        const char* domanda;
    };
    // The source fields choose the mode: a destination number of 5 beside the years 2018 and 2019
    // changes neither the mode nor the question. Years are compared by value, so "2018 " equals
    // "2018", while "abc" counts as no year chosen. List numbers are compared as text without
    // regard to case: "a" and "A" are the same list, but "01" and "1" are two. With year and
    // number together, one differing part is enough, so list 1 of 2018 may go to list 2 of 2018.
    const std::vector<Caso> casi = {
        {{S(""), S(""), S("2019"), S("5")}, ModoDuplicazione::Nessuna, "", nullptr},
        {{S("2018"), S(""), S("2019"), S("5")}, ModoDuplicazione::PerAnno, "",
         "Attenzione, duplicare il listino del 2018 nel listino del 2019?"},
        {{S("abc"), S(""), S("2019"), S("")}, ModoDuplicazione::PerAnno, "Selezionare l'anno del listino da duplicare",
         nullptr},
        {{S("2018"), S(""), S(""), S("")}, ModoDuplicazione::PerAnno, "Selezionare l'anno del listino da creare", nullptr},
        {{S("2018"), S(""), S("2018 "), S("")}, ModoDuplicazione::PerAnno,
         "Attenzione, l'anno di partenza deve essere diverso dall'anno di destinazione", nullptr},
        {{S(""), S("1"), S("2019"), S("2")}, ModoDuplicazione::PerNumero, "",
         "Attenzione, duplicare il listino 1 nel listino 2?"},
        {{S(""), S("1"), S(""), S("")}, ModoDuplicazione::PerNumero, "Selezionare il listino da creare", nullptr},
        {{S(""), S("1"), S(""), S("1")}, ModoDuplicazione::PerNumero,
         "Attenzione, il listino di partenza deve essere diverso da quello di destinazione", nullptr},
        {{S(""), S("a"), S(""), S("A")}, ModoDuplicazione::PerNumero,
         "Attenzione, il listino di partenza deve essere diverso da quello di destinazione", nullptr},
        {{S(""), S("01"), S(""), S("1")}, ModoDuplicazione::PerNumero, "", nullptr},
        {{S("2018"), S("1"), S("2019"), S("2")}, ModoDuplicazione::PerAnnoENumero, "",
         "Attenzione, duplicare il listino 1 del 2018 nel listino 2 del 2019?"},
        {{S("2018"), S("1"), S("2019"), S("")}, ModoDuplicazione::PerAnnoENumero, "Selezionare il listino da creare",
         nullptr},
        {{S("2018"), S("1"), S(""), S("2")}, ModoDuplicazione::PerAnnoENumero, "Selezionare l'anno del listino da creare",
         nullptr},
        // Onto itself: refused like the other two modes.
        {{S("2018"), S("1"), S("2018"), S("1")}, ModoDuplicazione::PerAnnoENumero,
         "Attenzione, il listino di partenza deve essere diverso da quello di destinazione", nullptr},
        {{S("2018"), S("1"), S("2018"), S("2")}, ModoDuplicazione::PerAnnoENumero, "", nullptr},
    };
    for (const Caso& c : casi) {
        // The cases carry no name, so the four typed fields form the label shown on a failure, as
        // in "2018/1 -> 2019/2".
        const std::string nome = (c.d.annoPartenza + S("/") + c.d.numeroPartenza + S(" -> ") + c.d.annoDestinazione
                                  + S("/") + c.d.numeroDestinazione)
                                     .toStdString();
        EXPECT_EQ(c.d.Modo(), c.modo) << nome;
        EXPECT_EQ(c.d.Controllo(), S(c.controllo)) << nome;
        if (c.domanda)
            EXPECT_EQ(c.d.Domanda(), S(c.domanda)) << nome;
    }

    // The wording is fixed separately for each mode because it does not follow one pattern: the
    // missing-source message has the article "il" only when a list is chosen by number alone.
    const Duplicazione entrambi{S("2018"), S("1"), S("2019"), S("2")};
    EXPECT_EQ(entrambi.MessaggioSorgenteAssente(), S("Attenzione listino 1 del 2018 non è presente"));
    EXPECT_EQ(entrambi.DomandaDestinazioneEsistente(), S("Attenzione il listino 2 del 2019 è già esistente, cancellarlo?"));
    EXPECT_EQ(entrambi.TestoLog(), S("Duplicato listino prezzi: 1 anno: 2018 in listino: 2 anno: 2019"));
    const Duplicazione anno{S("2018"), S(""), S("2019"), S("")};
    EXPECT_EQ(anno.MessaggioSorgenteAssente(), S("Attenzione listino del 2018 non è presente"));
    EXPECT_EQ(anno.DomandaDestinazioneEsistente(), S("Attenzione il listino del 2019 è già esistente, cancellarlo?"));
    EXPECT_EQ(anno.TestoLog(), S("Duplicato listino prezzi anno: 2018 in listino anno: 2019"));
    const Duplicazione numero{S(""), S("1"), S(""), S("2")};
    EXPECT_EQ(numero.MessaggioSorgenteAssente(), S("Attenzione il listino 1 non è presente"));
    EXPECT_EQ(numero.DomandaDestinazioneEsistente(), S("Attenzione il listino 2 è già esistente, cancellarlo?"));
    EXPECT_EQ(numero.TestoLog(), S("Duplicato listino prezzi: 1 in listino: 2"));
}

TEST(ListinoIntero, DeletionTextsAndTypedConfirmation)
{
    const Cancellazione anno{S("2018"), S("")};
    EXPECT_EQ(anno.Domanda(), S("Attenzione, sicuri di voler cancellare il listino del 2018?"));
    EXPECT_EQ(anno.Prompt(), S("Confermare l'operazione di cancellazione del listino del 2018 digitando: SI"));
    // The number keeps its place in the log line even when only a year is chosen, which leaves two
    // blanks before "anno".
    EXPECT_EQ(anno.TestoLog(), S("Cancellato listino prezzi:  anno: 2018"));
    const Cancellazione numero{S(""), S("3")};
    EXPECT_EQ(numero.Domanda(), S("Attenzione, sicuri di voler cancellare il listino 3?"));
    EXPECT_EQ(numero.Prompt(), S("Confermare l'operazione di cancellazione del listino 3 digitando: SI"));
    const Cancellazione entrambi{S("2018"), S("3")};
    EXPECT_EQ(entrambi.Domanda(), S("Attenzione, sicuri di voler cancellare il listino 3 del 2018?"));
    EXPECT_EQ(entrambi.Prompt(),
              S("Confermare l'operazione di cancellazione del listino il listino 3 del 2018 digitando: SI"));
    EXPECT_EQ(entrambi.TestoLog(), S("Cancellato listino prezzi: 3 anno: 2018"));
    EXPECT_TRUE(Cancellazione{}.Vuota());

    // Upper and lower case are both accepted, but the text is not trimmed: a blank before or after
    // "SI" refuses the deletion, as does a lone "S".
    for (const char* si : {"SI", "si", "Si"})
        EXPECT_TRUE(ConfermaCancellazione(S(si))) << si;
    for (const char* no : {" SI", "SI ", "", "no", "S"})
        EXPECT_FALSE(ConfermaCancellazione(S(no))) << no;
}

TEST(StampaListino, LinesOfTheGridInFixedColumns)
{
    const QStringList titoli = {S(""),       S("Listino"), S("Cod."),   S("Descrizione"), S("Dal (gg/mm)"), S("Al (gg/mm)"),
                                S("Settore"), S("Prezzo"),  S(""),       S("Giorni"),      S("Tipo")};
    // Same eleven columns as the titles, with values chosen to overflow: the name has 42
    // characters for a column of 38, and the price 19 for a column of 13. The name loses its end,
    // the price its leading digits.
    const QStringList riga = {S("17"),      S("1"),     S("OMB"),   S("Ombrellone con due lettini in prima fila!!"),
                              S(""),        S("15/07"), S("Prima fila"), S("1234567890123456,00"),
                              S("10"),      S("Stag."), S("Articolo")};
    // The title row is passed as the first grid row and printed like the others, followed by a
    // separator.
    const QStringList righe = RigheStampaListino(QDate(2026, 5, 10), S("2026"), {titoli, riga});
    // Date, year, dashes, titles, separator, one row and the closing separator make seven. The
    // ASSERT protects the indexing below.
    ASSERT_EQ(righe.size(), 7);
    EXPECT_EQ(righe[0], S("Data di Stampa: 10/05/2026"));
    EXPECT_EQ(righe[1], S("Listino Spiaggia: 2026"));
    EXPECT_EQ(righe[2], QString(141, QLatin1Char('-')));
    EXPECT_EQ(righe[3], S("List.|Cod. |Descrizione                           |Dal  |Al   |Settore      |       Prezzo|"
                          "  Giorni|"));
    EXPECT_EQ(righe[4], LineaSeparatrice());
    // 38 characters of the name, a blank first day, the last characters of the price, "Stag." on the right;
    // neither the VAT rate, nor the type, nor the Indice.
    EXPECT_EQ(righe[5], S("1    |OMB  |Ombrellone con due lettini in prima fi|     |15/07|Prima fila   |7890123456,00|"
                          "   Stag.|"));
    EXPECT_EQ(righe[6], LineaSeparatrice());
    // The columns are 5, 5, 38, 5, 5, 13, 13 and 8 wide, 92 in all, and a bar after each of the
    // eight makes 100. A column that grows shows up here.
    EXPECT_EQ(righe[3].size(), 100);
    EXPECT_EQ(righe[5].size(), 100);

    // Only the title row: date, year, separator, titles, separator, closing separator.
    EXPECT_EQ(RigheStampaListino(QDate(2026, 5, 10), S("2026"), {titoli}).size(), 6);
}
