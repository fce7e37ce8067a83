// The monthly values of the booking statistics and the document groupings,
// computed on fixture archives and compared with values counted by hand.
#include "Statistiche.h"
#include "support/scansioni.h"
#include "reports/statistics/StampeStatistiche.h"
#include "reports/statistics/StatisticheDocumenti.h"
#include "reports/statistics/StatistichePrenotazioni.h"
#include "core/Numeri.h"
#include "platform/ui/FlexGrid.h"

#include <algorithm>

using namespace reports::statistics;
using prova::S;

namespace {

// Fixture for the booking statistics. Each test writes rows through the inherited helpers, builds
// its criteria with one of the static functions here and reads a single month back through Mese.
class Valori : public prova::ArchivioStatistiche {
protected:
    // Opens the archive anew on every call, so rows written between two calls of one test are
    // counted by the second. The same year is passed as first and last of the range, and
    // ValoreMese then picks the month out of what was read.
    double Mese(const CriteriStatistica& c, int mese, int anno)
    {
        db::Database d = Apri();
        return ValoreMese(LeggiDatiStatistica(d, c, anno, anno), mese, anno);
    }
    // An empty code leaves tipoScelto false, which asks for the places of all types together; a
    // code such as OMB narrows the count to that type.
    static CriteriStatistica Posti(const QString& codice = {})
    {
        CriteriStatistica c;
        c.tipoStatistiche = StatisticaArticoliAffittati;
        c.articoli = true;
        c.tipoScelto = !codice.isEmpty();
        c.codice = codice;
        return c;
    }
    static CriteriStatistica Attrezzature()
    {
        // Built on Posti() so that both kinds share the same statistic and differ only in the two
        // flags: articoli has to be switched off as well as attrezzature switched on.
        CriteriStatistica c = Posti();
        c.articoli = false;
        c.attrezzature = true;
        return c;
    }
    static CriteriStatistica Incassi(const QString& inBaseA)
    {
        CriteriStatistica c;
        c.tipoStatistiche = StatisticaIncassi;
        c.incassiInBaseA = inBaseA;
        return c;
    }
};

}  // namespace

// Both ends of a stay count as days, and a stay over a month's end is split between the months: 20
// June to 10 July gives 11 days to June (20 to 30) and 10 to July.
TEST_F(Valori, PlaceDaysAcrossMonthEndsAndTypes)
{
    Posto(S("OMB"), QDate(2025, 6, 20), QDate(2025, 7, 10));
    Posto(S("OMB"), QDate(2025, 7, 25), QDate(2025, 8, 3));
    // This code holds an apostrophe, so the cases that filter by it also show that a quote in a
    // code reaches the query intact. The two February stays set a leap year's 29 days against 28.
    Posto(S("L'ET"), QDate(2024, 2, 1), QDate(2024, 2, 29));
    Posto(S("L'ET"), QDate(2023, 2, 1), QDate(2023, 2, 28));
    // Same code and the whole of July: if equipment were taken for a place, July 2025 would give
    // 48 instead of 17.
    Attrezzatura(S("OMB"), QDate(2025, 7, 1), QDate(2025, 7, 31), 1);  // not a place row
    // An empty codice asks for all types. July 2025 adds the tail of the first stay (1 to 10, 10
    // days) and the head of the second (25 to 31, 7 days); the three days left of the second fall
    // in August.
    const struct {
        QString codice;
        int mese, anno;
        double atteso;
    } casi[] = {
        {{}, 6, 2025, 11},      {{}, 7, 2025, 10 + 7},  {{}, 8, 2025, 3},     {{}, 9, 2025, 0},
        {{}, 2, 2024, 29},      {{}, 2, 2023, 28},      {S("OMB"), 7, 2025, 17},
        {S("L'ET"), 7, 2025, 0}, {S("L'ET"), 2, 2024, 29},
    };
    for (const auto& c : casi)
        EXPECT_EQ(Mese(Posti(c.codice), c.mese, c.anno), c.atteso) << c.codice.toStdString() << " " << c.mese << "/" << c.anno;
}

// Equipment counts days times quantity, and the total is rounded to a whole number after each row
// is added, a half going to the even neighbour. The rows are added step by step to show the effect
// on the running total.
TEST_F(Valori, EquipmentDaysRoundTheRunningTotalHalfToEven)
{
    // 28 to 31 July is 4 days, times 2 pieces makes 8; 1 to 3 August is 3 days, times 2 makes 6.
    Attrezzatura(S("LET"), QDate(2025, 7, 28), QDate(2025, 8, 3), 2);
    EXPECT_EQ(Mese(Attrezzature(), 7, 2025), 8);
    EXPECT_EQ(Mese(Attrezzature(), 8, 2025), 6);
    Attrezzatura(S("SDR"), QDate(2025, 9, 1), QDate(2025, 9, 3), 1.5);  // 4.5 -> 4
    EXPECT_EQ(Mese(Attrezzature(), 9, 2025), 4);
    // Rounding once at the end would give 3 * 1.5 + 3 * 1.5 = 9; rounding after each row gives 4
    // and then 8, which is what is expected here.
    Attrezzatura(S("SDR"), QDate(2025, 9, 10), QDate(2025, 9, 12), 1.5);  // 4 + 4.5 = 8.5 -> 8
    EXPECT_EQ(Mese(Attrezzature(), 9, 2025), 8);
    // Thirty days of one piece: counted by mistake, it would raise September from 8 to 38.
    Attrezzatura(S("PKG"), QDate(2025, 9, 1), QDate(2025, 9, 30), 1, S("Articolo"));  // another kind
    EXPECT_EQ(Mese(Attrezzature(), 9, 2025), 8);
}

// The same bookings are read twice, by the day they were made and by the day they were settled, so
// a booking may fall in different months in the two readings.
TEST_F(Valori, TakingsByBookingDateAndBySettleDate)
{
    // The last argument is the settle date: this booking belongs to May by booking date and to
    // August by settle date.
    Prenotazione(QDateTime(QDate(2025, 5, 10), QTime(0, 0)), 100, QDateTime(QDate(2025, 8, 2), QTime(0, 0)));
    // An upper bound set at midnight of 31 May would lose this booking, and May would give 100
    // instead of 150.25.
    Prenotazione(QDateTime(QDate(2025, 5, 31), QTime(18, 30)), 50.25);  // a time of day on the last day
    Prenotazione(QDateTime(QDate(2025, 5, 12), QTime(0, 0)), 0, QDateTime(QDate(2025, 8, 5), QTime(0, 0)));
    Prenotazione(QDateTime(QDate(2025, 8, 12), QTime(0, 0)), 1234.5);
    EXPECT_DOUBLE_EQ(Mese(Incassi(InBaseADataPrenotazione), 5, 2025), 150.25);
    EXPECT_DOUBLE_EQ(Mese(Incassi(InBaseADataPrenotazione), 8, 2025), 1234.5);
    // Neither of the two settled bookings was settled in May, so the month gives 0 although three
    // bookings were made in it.
    EXPECT_DOUBLE_EQ(Mese(Incassi(InBaseADataSaldo), 5, 2025), 0);
    EXPECT_DOUBLE_EQ(Mese(Incassi(InBaseADataSaldo), 8, 2025), 100);  // unsettled ones count nowhere

    // Without full access the takings read as 0, even for May, which holds 150.25 with the same
    // criteria and full access.
    CriteriStatistica senzaAccesso = Incassi(InBaseADataPrenotazione);
    senzaAccesso.accessoCompleto = false;
    EXPECT_DOUBLE_EQ(Mese(senzaAccesso, 5, 2025), 0);
}

// The years shown are read through the dates' indexes: the rows of other
// seasons are not stepped through and add nothing.
TEST_F(Valori, OtherSeasonsAreNotRead)
{
    Posto(S("OMB"), QDate(2025, 6, 20), QDate(2025, 7, 10));
    // Starts in 2024 and must still give January 2025 its 10 days: choosing rows by a start date
    // within the year would miss it.
    Posto(S("OMB"), QDate(2024, 12, 20), QDate(2025, 1, 10));  // across the year's start
    Prenotazione(QDateTime(QDate(2025, 5, 31), QTime(18, 30)), 50.25);
    // Makes 400 place rows, i from 0 to 399, whose years run from 2015 to 2023 through i % 9. They
    // lie in June, one of the months checked, so a read that ignored the year would add 10 days
    // for each of them.
    Sql(S("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
          "INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo, Dal, Al, Qta)"
          " SELECT 1, 'PrenotazioneArticolo', 'OMB', date('2015-06-01', '+' || (i % 9) || ' years') || ' 00:00:00',"
          " date('2015-06-10', '+' || (i % 9) || ' years') || ' 00:00:00', 1 FROM n"));
    // Again 400 rows from 2015 to 2023, dated 1 May like the month checked for takings, each worth
    // 10. Their numbers start at 100.
    Sql(S("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
          "INSERT INTO TabellaPrenotazioniSpiaggia (NumeroPrenotazione, DataPrenotazione, Totale, Saldato)"
          " SELECT 100 + i, date('2015-05-01', '+' || (i % 9) || ' years') || ' 00:00:00', 10, 0 FROM n"));
    const struct {
        CriteriStatistica criteri;
        int mese;
        double atteso;
    } casi[] = {{Posti(), 1, 10}, {Posti(), 6, 11}, {Posti(), 7, 10}, {Incassi(InBaseADataPrenotazione), 5, 50.25}};
    for (const auto& c : casi) {
        // Declared inside the loop and before Mese, so that each case is measured on its own and
        // the read takes place while the counter exists. "Tabella" is the beginning of both table
        // names filled above.
        prova::PassiScansione passi;
        EXPECT_DOUBLE_EQ(Mese(c.criteri, c.mese, 2025), c.atteso) << c.mese;
        EXPECT_EQ(passi.Di(S("Tabella")), 0) << passi.Elenco().toStdString();
    }
}

TEST(ValoriSemplici, MaximumReachableAndMonths)
{
    EXPECT_EQ(NumeroMassimo(7), 210);
    EXPECT_EQ(NumeroMassimo(0), 0);
    EXPECT_EQ(NumeroMassimo(10), 310);
    // Both dates start from a known value, so that a call that leaves them alone can be told from
    // one that sets them.
    QDate dal(2000, 1, 1), al(2000, 1, 1);
    CalcolaDate(13, 2024, dal, al);  // another month leaves both dates
    EXPECT_EQ(dal, QDate(2000, 1, 1));
    // 1900 divides by 4 but is a century not divisible by 400, so its February ends on the 28th.
    CalcolaDate(2, 1900, dal, al);
    EXPECT_EQ(al, QDate(1900, 2, 28));
    EXPECT_EQ(EtichettaMese(9), S("Set."));
    EXPECT_EQ(NomeMeseGriglia(12), S("Dicembre"));
}

// ---- documents ----------------------------------------------------------------

namespace {

// Fixture for the document lists and groupings: three documents with their rows, small enough to
// add up by hand. Tests add further documents or empty the tables when they need other data.
class Documenti : public prova::ArchivioStatistiche {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the Documento calls after it write into the archive
        // it prepares.
        prova::ArchivioStatistiche::SetUp();
        // Arguments are type, date, number, customer, taxable amount, total and discount, then the
        // rows as description, quantity, price, rate and amount. 100.125 lies halfway between two
        // cents, to show how each reader rounds; the "Nota" row is all zero but for its rate.
        Documento(S("Fattura"), QDate(2025, 7, 1), 1, S("Bar dell'Onda"), 100.125, 122.15, 0.5,
                  {{S("Ombrellone"), 2, 5, 22, 10}, {S("Lettino"), 1, 90.125, 10, 90.125}, {S("Nota"), 0, 0, 22, 0}});
        // The empty QVariant stores a missing discount, not a zero one. The two "Reso" rows cancel
        // out in both quantity and amount, which gives a group whose average price can't be
        // computed.
        Documento(S("Ricevuta"), QDate(2025, 7, 15), 2, S("Rossi"), 20, 24.4, QVariant(),
                  {{S("Ombrellone"), 1, 20, 10, 20}, {S("Reso"), 1, 5, 22, 5}, {S("Reso"), -1, 5, 22, -5}});
        // Number 0 keeps this document out of lists and totals, where its 999 would show at once,
        // while its "Bozza" row still counts in the row groupings.
        Documento(S("Fattura"), QDate(2025, 8, 1), 0, S("Rossi"), 999, 999, 0, {{S("Bozza"), 1, 7, 22, 7}});
    }
    // With both flags false there is one line per document; totali alone gives a single line of
    // sums, and totali with perCliente gives one line per customer.
    Celle Lista(const FiltroDocumenti& f, bool totali = false, bool perCliente = false)
    {
        db::Database d = Apri();
        return LeggiListaDocumenti(d, f, totali, perCliente);
    }
};

// Takes one column out of a list of lines. Every line must have more than col cells, as the index
// isn't checked.
QStringList Colonna(const Celle& c, int col)
{
    QStringList out;
    for (const QStringList& r : c)
        out << r[col];
    return out;
}

}  // namespace

// The customer filter takes the archive's equality, letter case not counted
// for any letter, accents counted: "città alta" is CITTÀ ALTA and Città Alta,
// not Citta Alta; the lines by article follow the same filter.
TEST_F(Documenti, TheCustomerFilterFoldsEveryLettersCase)
{
    // Raised before use, so the four documents are numbered 11 to 14, clear of the fixture's 0, 1
    // and 2; 14 is the one without the accent.
    int numero = 10;
    for (const char* n : {"Città alta", "Città Alta", "CITTÀ ALTA", "Citta Alta"})
        Documento(S("Fattura"), QDate(2025, 7, 2), ++numero, S(n), 10, 12.2, 0, {{S("Ombrellone"), 1, 10, 22, 10}});
    FiltroDocumenti f;
    for (const char* cliente : {"città alta", "CITTÀ ALTA"}) {
        f.ragSociale = S(cliente);
        EXPECT_EQ(Colonna(Lista(f), 2), QStringList({S("11"), S("12"), S("13")})) << cliente;
        db::Database d = Apri();
        const Celle art = LeggiPerArticolo(d, f);
        // The three matching documents have one "Ombrellone" row each, which makes a single group
        // of quantity 3. The fixture's own umbrellas belong to other customers and stay out.
        ASSERT_EQ(art.size(), 1u) << cliente;
        EXPECT_EQ(art[0][5], S("3")) << cliente;
    }
    f.ragSociale = S("citta alta");
    EXPECT_EQ(Colonna(Lista(f), 2), QStringList({S("14")}));
}

TEST_F(Documenti, ListTotalsAndFilters)
{
    db::Database d = Apri();
    EXPECT_EQ(TipiDocumento(d), QStringList({S("Fattura"), S("Ricevuta")}));
    FiltroDocumenti f;
    const Celle tutti = Lista(f);
    ASSERT_EQ(tutti.size(), 2u);  // NroDoc 0 is never listed
    // In the list 100.125 shows as 100,13, a half going up, while the totals further down round a
    // half to the even cent. The last cell is empty because no goods discount is stored.
    EXPECT_EQ(tutti[0], QStringList({S("Fattura"), S("01/07/2025"), S("1"), S("Bar dell'Onda"), S("100,13"), S("122,15"),
                                     S("0,50"), S("")}));
    EXPECT_EQ(tutti[1][6], S(""));  // a missing discount stays empty
    // The totals cover the same two documents as the list: 100.125 + 20 taxable and 122.15 + 24.4
    // in total, without the 999 of number 0. A missing goods discount, empty in the list, is 0,00
    // here.
    const TotaliDocumenti t = LeggiTotaliDocumenti(d, f);
    EXPECT_EQ(t.imponibileNetto, S("120,12"));  // 120.125 to the even neighbour
    EXPECT_EQ(t.totaleNetto, S("146,55"));
    EXPECT_EQ(t.sconto, S("0,50"));
    EXPECT_EQ(t.scontoMerce, S("0,00"));

    f.ragSociale = S("Bar dell'Onda");
    EXPECT_EQ(Colonna(Lista(f), 2), QStringList({S("1")}));
    f.ragSociale.clear();
    // tipiEsclusi names the types to leave out, not those to keep. With both types excluded the
    // list is empty, yet the totals still read 0,00.
    f.tipiEsclusi = {S("Fattura")};
    EXPECT_EQ(Colonna(Lista(f), 0), QStringList({S("Ricevuta")}));
    f.tipiEsclusi = {S("Fattura"), S("Ricevuta")};
    EXPECT_TRUE(Lista(f).empty());
    EXPECT_EQ(LeggiTotaliDocumenti(d, f).totaleNetto, S("0,00"));
    f.tipiEsclusi.clear();
    // Both bounds are inclusive: a range that begins and ends on the document's own day finds it.
    f.daData = QDate(2025, 7, 15);
    f.aData = QDate(2025, 7, 15);
    EXPECT_EQ(Colonna(Lista(f), 0), QStringList({S("Ricevuta")}));

    const Celle perCliente = Lista(FiltroDocumenti{}, true, true);
    ASSERT_EQ(perCliente.size(), 2u);
    EXPECT_EQ(Colonna(perCliente, 3), QStringList({S("Bar dell'Onda"), S("Rossi")}));
    // Rossi's 20,00 is his receipt alone; his document number 0 is left out of the customer sums
    // as well.
    EXPECT_EQ(perCliente[1][4], S("20,00"));
    const Celle somma = Lista(FiltroDocumenti{}, true, false);
    ASSERT_EQ(somma.size(), 1u);
    EXPECT_EQ(somma[0][5], S("146,55"));
}

// A year's figures read that year's documents and rows only, through the
// date's indexes, from its first day to its last; the list of types reads
// one look-up per type.
TEST_F(Documenti, AYearReadsItsOwnDocumentsOnly)
{
    // This document and the next lie one day outside 2025 on either side, and the two after them
    // on its first and last day, so a bound wrong by one day changes the result.
    Documento(S("Fattura"), QDate(2024, 12, 31), 9, S("Rossi"), 50, 61, 0, {{S("Ombrellone"), 4, 10, 22, 40}});
    Documento(S("Fattura"), QDate(2026, 1, 1), 9, S("Rossi"), 70, 85.4, 0, {{S("Ombrellone"), 5, 10, 22, 50}});
    Documento(S("Ricevuta"), QDate(2025, 1, 1), 8, S("Bianchi"), 10, 12.2, 0, {{S("Lettino"), 1, 10, 10, 10}});
    // A lower-case type sorts and groups with "Ricevuta": it adds no type to the list of types and
    // comes last by date among the receipts.
    Documento(S("ricevuta"), QDate(2025, 12, 31), 9, S("Bianchi"), 5, 6.1, 0, {{S("Lettino"), 1, 5, 10, 5}});
    Documento(QString(), QDate(2023, 5, 1), 1, S("Verdi"), 1, 1, 0);
    db::Database d = Apri();
    FiltroDocumenti f;
    f.daData = QDate(2025, 1, 1);
    f.aData = QDate(2025, 12, 31);
    prova::PassiScansione passi;
    // Lines are ordered by type and then by date, so the invoice of July stands before the receipt
    // of 1 January.
    EXPECT_EQ(Colonna(Lista(f), 1),
              QStringList({S("01/07/2025"), S("01/01/2025"), S("15/07/2025"), S("31/12/2025")}));
    // 122.15 + 24.4 + 12.2 + 6.1 = 164.85.
    EXPECT_EQ(LeggiTotaliDocumenti(d, f).totaleNetto, S("164,85"));
    const RigheRaggruppate righe = LeggiRigheRaggruppate(d, f);
    QHash<QString, QString> quantita;
    for (const QStringList& r : righe.perArticolo)
        quantita.insert(r[4], r[5]);
    // The fixture's 2 and 1; the 4 and 5 umbrellas of the neighbouring years would bring it to 12.
    EXPECT_EQ(quantita.value(S("Ombrellone")), S("3"));
    EXPECT_EQ(quantita.value(S("Lettino")), S("3"));
    // The list of types takes no filter, so the document of 2023 without a type adds an empty
    // entry, which comes first.
    EXPECT_EQ(TipiDocumento(d), QStringList({S(""), S("Fattura"), S("Ricevuta")}));
    EXPECT_EQ(passi.Di(S("Testate")), 0) << passi.Elenco().toStdString();
    EXPECT_EQ(passi.Di(S("Righe")), 0) << passi.Elenco().toStdString();
}

TEST_F(Documenti, RowsByDescriptionAndByRate)
{
    db::Database d = Apri();
    FiltroDocumenti f;
    const Celle art = LeggiPerArticolo(d, f);
    QHash<QString, QStringList> perDescrizione;
    for (const QStringList& r : art)
        perDescrizione.insert(r[4], r);
    ASSERT_EQ(perDescrizione.size(), 5);  // the NroDoc 0 document's rows count here
    EXPECT_EQ(perDescrizione[S("Ombrellone")][5], S("3"));
    EXPECT_EQ(perDescrizione[S("Ombrellone")][6], S("10,00"));   // 30 over 3
    EXPECT_EQ(perDescrizione[S("Ombrellone")][8], S("30,00"));
    EXPECT_EQ(perDescrizione[S("Reso")][6], S(""));              // quantities adding up to 0
    EXPECT_EQ(perDescrizione[S("Bozza")][8], S("7,00"));

    // Despite its name, prezzoZero set to true removes rows whose amount is 0. It looks at single
    // rows, not at sums: "Reso" stays, since its rows hold 5 and -5.
    f.prezzoZero = true;
    EXPECT_EQ(LeggiPerArticolo(d, f).size(), 4u);  // "Nota" left out

    // A fresh filter, because f now leaves out the zero rows.
    const RisultatoPerIva iva = LeggiPerIva(d, FiltroDocumenti{});
    QHash<QString, QStringList> perAliquota;
    for (const QStringList& r : iva.celle)
        perAliquota.insert(r[7], r);
    ASSERT_EQ(perAliquota.size(), 2);
    EXPECT_EQ(perAliquota[S("22")][8], S("17,00"));    // 10 + 0 + 5 - 5 + 7
    // 17 plus 22% is 20.74, and the tax column is the difference, 3.74.
    EXPECT_EQ(perAliquota[S("22")][9], S("20,74"));
    EXPECT_EQ(perAliquota[S("22")][10], S("3,74"));
    EXPECT_EQ(perAliquota[S("10")][8], S("110,13"));   // 90.125 + 20
    EXPECT_EQ(perAliquota[S("10")][10], S("11,01"));   // from the taxable amount as shown
    EXPECT_EQ(iva.imponibile, S("127,13"));
    EXPECT_EQ(iva.totale, S("141,88"));               // 20,74 + 121,14

    // With nothing found, the sums by rate stay empty texts, unlike LeggiTotaliDocumenti, which
    // gives 0,00.
    FiltroDocumenti nessuno;
    nessuno.ragSociale = S("Nessuno");
    const RisultatoPerIva vuoto = LeggiPerIva(d, nessuno);
    EXPECT_TRUE(vuoto.celle.empty());
    EXPECT_TRUE(vuoto.imponibile.isEmpty());
}

// The row groupings are summed in memory over the rows joined to their
// headers: they must give what the engine's own left join and GROUP BY give,
// on rows whose type differs in case from their header's, rows without a
// header or whose header has no customer, descriptions differing only in
// case, missing descriptions, rates and quantities, and the filters.
TEST_F(Documenti, RowGroupingsAsTheEngineGroups)
{
    // A header without rows, its type in capitals; the rows inserted below refer to it as
    // "fattura" and "Fattura".
    Documento(S("FATTURA"), QDate(2025, 9, 1), 7, S("Verdi"), 0, 0, QVariant());
    Documento(S("Ricevuta"), QDate(2025, 9, 2), 8, QString(), 0, 0, QVariant(), {{S("Senza cliente"), 1, 3, 22, 3}});
    // Rows 1 and 2 differ only in the case of their description, row 3 lacks description and rate,
    // row 4 lacks quantity and amount, and number 99 has no header.
    Sql(S("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, RigaDoc, Descrizione, Qta, Prezzo, Iva, Totale) VALUES"
          " ('fattura', ?, 7, 1, 'BAR', 2, 1.1, 10, 2.2), ('Fattura', ?, 7, 2, 'bar', 1, 0.1, 10, 0.1),"
          " ('fattura', ?, 7, 3, NULL, 1, 4, NULL, 4), ('fattura', ?, 7, 4, 'Telo', NULL, 2, 4, NULL),"
          " ('Fattura', ?, 99, 1, 'Orfana', 1, 9, 22, 9)"),
        {QDate(2025, 9, 1), QDate(2025, 9, 1), QDate(2025, 9, 1), QDate(2025, 9, 1), QDate(2025, 9, 1)});
    db::Database d = Apri();
    // The condition on RagSociale drops both the rows without a header, for which the left join
    // gives nulls, and those whose header has no customer.
    const QString join = S(" FROM Righe LEFT JOIN Testate ON Righe.TipoDoc = Testate.TipoDoc AND Righe.DataDoc ="
                           " Testate.DataDoc AND Righe.NroDoc = Testate.NroDoc WHERE Testate.RagSociale IS NOT NULL");
    // Runs a reference query and turns each field into the text the grid would show, so that nulls
    // and numbers can be compared directly with the cells of the functions tested.
    const auto motore = [&](const QString& sql, const db::Params& p) {
        std::vector<QStringList> out;
        d.ForEachRow(sql, p, [&](const db::Row& r) {
            QStringList riga;
            for (int i = 0; i < r.FieldCount(); ++i)
                riga << ui::DisplayValue(r.Fields(i));
            out.push_back(riga);
        });
        return out;
    };
    // Pairs a filter with the same condition written in SQL. The text begins with AND because it
    // follows the WHERE of join, and parametri holds one value for each question mark, in order.
    struct Caso {
        FiltroDocumenti f;
        QString condizioni;
        db::Params parametri;
    };
    FiltroDocumenti escluse, periodo, cliente, prezzo;
    escluse.tipiEsclusi = {S("FATTURA")};
    periodo.daData = QDate(2025, 7, 15);
    periodo.aData = QDate(2025, 9, 1);
    cliente.ragSociale = S("verdi");
    prezzo.prezzoZero = true;
    const Caso casi[] = {
        {FiltroDocumenti{}, QString(), {}},
        {escluse, S(" AND Righe.TipoDoc <> ?"), {S("FATTURA")}},
        {periodo, S(" AND datevalue(Testate.DataDoc) >= ? AND datevalue(Testate.DataDoc) <= ?"),
         {S("2025-07-15"), S("2025-09-01")}},
        {cliente, S(" AND Testate.RagSociale = ?"), {S("verdi")}},
        {prezzo, S(" AND Righe.Totale <> 0"), {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.condizioni.toStdString());
        // By description: description, quantity and amount of each group, in order.
        const auto attese = motore(S("SELECT Righe.Descrizione, Sum(Righe.Qta), Sum(Righe.Totale)") + join + c.condizioni
                                       + S(" GROUP BY Righe.Descrizione"),
                                   c.parametri);
        const Celle art = LeggiPerArticolo(d, c.f);
        // The loop below indexes both lists by position, so the sizes must agree first. The
        // comparison by position also checks the order of the groups.
        ASSERT_EQ(art.size(), attese.size());
        for (size_t i = 0; i < art.size(); ++i) {
            // Compared without case, because the engine is free to take the description of a group
            // from whichever of its rows it likes.
            EXPECT_EQ(art[i][4].toLower(), attese[i][0].toLower());
            EXPECT_EQ(art[i][5], attese[i][1]);
            EXPECT_EQ(art[i][8], core::FormattaImporto(core::NumeroDaTesto(attese[i][2])));
        }
        // By rate: rate, quantity, amount and gross amount of each group, in order.
        const auto perAliquota = motore(S("SELECT Righe.Iva, Sum(Righe.Qta), Sum(Righe.Totale),"
                                          " Sum(Righe.Totale + Righe.Totale * Righe.Iva / 100)")
                                            + join + c.condizioni + S(" GROUP BY Righe.Iva"),
                                        c.parametri);
        const RisultatoPerIva iva = LeggiPerIva(d, c.f);
        ASSERT_EQ(iva.celle.size(), perAliquota.size());
        for (size_t i = 0; i < perAliquota.size(); ++i) {
            EXPECT_EQ(iva.celle[i][7], perAliquota[i][0]);
            EXPECT_EQ(iva.celle[i][5], perAliquota[i][1]);
            EXPECT_EQ(iva.celle[i][8], core::FormattaImporto(core::NumeroDaTesto(perAliquota[i][2])));
            EXPECT_EQ(iva.celle[i][9], core::FormattaImporto(core::NumeroDaTesto(perAliquota[i][3])));
        }
        // One pass for both gives the same.
        const RigheRaggruppate insieme = LeggiRigheRaggruppate(d, c.f);
        EXPECT_EQ(insieme.perArticolo, art);
        EXPECT_EQ(insieme.perIva.celle, iva.celle);
        EXPECT_EQ(insieme.perIva.imponibile, iva.imponibile);
    }
    // "BAR" and "bar" are one group, shown with the first row's columns.
    const Celle art = LeggiPerArticolo(d, FiltroDocumenti{});
    // Searches for the exact capitals: the group must carry the spelling of its first row, not
    // that of "bar".
    const auto bar = std::find_if(art.begin(), art.end(), [](const QStringList& r) { return r[4] == S("BAR"); });
    ASSERT_NE(bar, art.end());
    EXPECT_EQ((*bar)[0], S("Verdi"));
    EXPECT_EQ((*bar)[5], S("3"));
    EXPECT_EQ((*bar)[8], S("2,30"));
    EXPECT_EQ(art.front()[4], QString());  // the missing description first, as the engine orders
}

// The list keeps its lines as stored values and makes a cell's text when
// asked: each stored value shows as the grid always showed it, repeated
// values and every kind of value stored in each column included.
TEST_F(Documenti, TheListShowsEveryKindOfStoredValueAsBefore)
{
    // Removes the fixture's headers so that the list holds exactly the eight lines stored next.
    Sql(S("DELETE FROM Testate"));
    // Written in plain SQL to fix the stored form of each value: dates with and without a time,
    // one already day first, a negative zero, nulls and a very large amount.
    Sql(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale, imponibile, totale, ScontoVal, ScontoMerceVal)"
          " VALUES"
          " ('Fattura', '2025-07-01 00:00:00', 1, 'Città', 10.5, 12.81, 0, NULL),"
          " ('Fattura', '2025-07-01 00:00:00', 2, 'Città', 10.5, 12.81, -0.0, 0),"
          " ('Fattura', '2025-07-01 00:00:00', 3, NULL, NULL, NULL, 2.5, -1.25),"
          " ('fattura', '2025-07-01 09:30:00', 4, 'Rossi', 0, 7, 0.0, 0),"
          " ('Fattura', '2025-07-02', 5, 'ROSSI', 1e15, -3.005, 0, NULL),"
          " ('Fattura', '31/07/2025', 6, '', 0, 0, NULL, 4),"
          " (NULL, NULL, 7, 'Bianchi', 1, 1, 0, 0),"
          " ('Ricevuta', '2025-07-01 00:00:00', 1, 'Città', 10.5, 12.81, 0, NULL)"));
    // In the order of the list, not of insertion: the null type comes first, and 31/07/2025
    // follows the other dates of its type as text does. A midnight time is hidden, 09:30 is shown;
    // a missing amount reads 0,00, a missing discount is empty, and a zero discount is a bare 0.
    const std::vector<QStringList> attese = {
        {S(""), S(""), S("7"), S("Bianchi"), S("1,00"), S("1,00"), S("0"), S("0")},
        {S("Fattura"), S("01/07/2025"), S("1"), S("Città"), S("10,50"), S("12,81"), S("0"), S("")},
        {S("Fattura"), S("01/07/2025"), S("2"), S("Città"), S("10,50"), S("12,81"), S("0"), S("0")},
        {S("Fattura"), S("01/07/2025"), S("3"), S(""), S("0,00"), S("0,00"), S("2,50"), S("-1,25")},
        {S("fattura"), S("01/07/2025 09:30:00"), S("4"), S("Rossi"), S("0,00"), S("7,00"), S("0"), S("0")},
        {S("Fattura"), S("02/07/2025"), S("5"), S("ROSSI"), S("1.000.000.000.000.000,00"), S("-3,01"), S("0"), S("")},
        {S("Fattura"), S("31/07/2025"), S("6"), S(""), S("0,00"), S("0,00"), S(""), S("4,00")},
        {S("Ricevuta"), S("01/07/2025"), S("1"), S("Città"), S("10,50"), S("12,81"), S("0"), S("")},
    };
    const Celle lista = Lista(FiltroDocumenti{});
    ASSERT_EQ(lista.size(), attese.size());
    for (size_t i = 0; i < attese.size(); ++i)
        EXPECT_EQ(lista[i], attese[i]) << i;
    // Kept as values, the same texts cell by cell.
    db::Database d = Apri();
    const ElencoDocumenti elenco = LeggiListaDocumentiValori(d, FiltroDocumenti{}, false, false);
    ASSERT_EQ(elenco.Righe(), static_cast<int>(attese.size()));
    // Goes one column past the eight of the list: a column that doesn't exist gives an empty text,
    // as do the rows before the first and after the last checked below.
    for (int r = 0; r < elenco.Righe(); ++r)
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(elenco.Testo(r, c), c < 8 ? attese[static_cast<size_t>(r)][c] : QString()) << r << "," << c;
    EXPECT_EQ(elenco.Testo(-1, 0), QString());
    EXPECT_EQ(elenco.Testo(elenco.Righe(), 0), QString());
}

// Many documents of a day, their rows stored in another order than their
// headers are read, with types differing in case from their header's and
// descriptions differing in case or accent: each row finds its own header,
// near the last one found or far from it, and each group shows the customer
// of its first row's document.
TEST_F(Documenti, RowsFindTheirHeadersInAnyOrder)
{
    Sql(S("DELETE FROM Testate"));
    Sql(S("DELETE FROM Righe"));
    // The seven spellings make five groups: the two umbrellas fold together, and so do "Caffè" and
    // "caffè", while "CAFFÈ" stays apart, its last letter differing in case outside A to Z.
    const char* const descrizioni[] = {"Caffè", "CAFFÈ", "Caffe", "caffè", "Ombrellone", "OMBRELLONE", "Telo"};
    const int documenti = 300;
    db::Database d = Apri();
    // One transaction for the hundreds of inserts, which would otherwise each be committed on
    // their own.
    d.BeginTrans();
    // Every third document is a receipt and the days alternate between 1 and 2 July. Each header
    // has a customer of its own, so the customer shown tells which header a row was matched to.
    for (int n = 1; n <= documenti; ++n)
        d.Execute(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale) VALUES (?, ?, ?, ?)"),
                  {n % 3 ? S("Fattura") : S("Ricevuta"), QDate(2025, 7, 1 + n % 2), n, S("Cliente %1").arg(n)});
    // The rows: the documents taken in a scattered order, some rows' types in
    // another case, some without a header.
    for (int k = 0; k < documenti + 20; ++k) {
        // 149 and 320 have no common factor, so k from 0 to 319 gives each number from 1 to 320
        // once, in jumps: 1, 150, 299, 128. Numbers above 300 have no header.
        const int n = (k * 149) % (documenti + 20) + 1;
        const QString tipo = n % 3 ? (n % 2 ? S("FATTURA") : S("Fattura")) : S("ricevuta");
        // Two rows per document with neighbouring descriptions, quantities 1 and 2, rates 22 and
        // 10 and amounts n and n + 1, so one document feeds different groups.
        for (int r = 0; r < 2; ++r)
            d.Execute(S("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, Descrizione, Qta, Prezzo, Iva, Totale)"
                        " VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
                      {tipo, QDate(2025, 7, 1 + n % 2), n, S(descrizioni[(n + r) % 7]), 1 + r, r ? 10 : 22, n + r});
    }
    d.CommitTrans();
    const Celle art = LeggiPerArticolo(d, FiltroDocumenti{});
    // The engine's own join and grouping, and each group's first row's customer.
    std::vector<QStringList> attese;
    // Min(rowid) marks the first stored row of each group that has a header. It is kept as the
    // fourth text until the next loop replaces it with a customer.
    d.ForEachRow(S("SELECT Righe.Descrizione, Sum(Righe.Qta), Sum(Righe.Totale), Min(Righe.rowid) FROM Righe"
                   " JOIN Testate ON Righe.TipoDoc = Testate.TipoDoc AND Righe.DataDoc = Testate.DataDoc"
                   " AND Righe.NroDoc = Testate.NroDoc GROUP BY Righe.Descrizione"),
                 {}, [&](const db::Row& r) {
        attese.push_back({ui::DisplayValue(r.Fields(0)), ui::DisplayValue(r.Fields(1)),
                          core::FormattaImporto(r.Number(2)), r.Text(3)});
    });
    // Looks up the customer of the first row through the same join, so the row is found again, and
    // writes it over the rowid.
    for (QStringList& a : attese) {
        d.ForEachRow(S("SELECT Testate.RagSociale FROM Righe JOIN Testate ON Righe.TipoDoc = Testate.TipoDoc"
                       " AND Righe.DataDoc = Testate.DataDoc AND Righe.NroDoc = Testate.NroDoc WHERE Righe.rowid = ?"),
                     {a[3]}, [&](const db::Row& r) { a[3] = r.Text(0); });
    }
    ASSERT_EQ(attese.size(), 5u);  // the accented, the plain coffee, the umbrella, the towel
    ASSERT_EQ(art.size(), attese.size());
    for (size_t i = 0; i < art.size(); ++i) {
        SCOPED_TRACE(attese[i][0].toStdString());
        EXPECT_EQ(art[i][4].toLower(), attese[i][0].toLower());
        EXPECT_EQ(art[i][5], attese[i][1]);
        EXPECT_EQ(art[i][8], attese[i][2]);
        EXPECT_EQ(art[i][0], attese[i][3]);
    }
    // Both groupings in one pass give the same.
    EXPECT_EQ(LeggiRigheRaggruppate(d, FiltroDocumenti{}).perArticolo, art);
}

TEST(StampeStatistiche, GridAndDocumentLines)
{
    // The first line of righe is the heading, the others are data; larghezze holds one width per
    // column.
    GrigliaStampa g;
    g.righe = {{S("Mese"), S("2023"), S("2024"), S("2025")}, {S("Gennaio"), S("0,00"), S("1.234,50"), S("7")}};
    g.larghezze = {1200, 1200, 1200, 1200};
    const QStringList r = RigheStampaGrafico(QDate(2025, 3, 4), StatisticaIncassi, S("STATISTICHE INCASSI SPIAGGIA"), g);
    ASSERT_EQ(r.size(), 8);
    EXPECT_EQ(r[0], S("Data di Stampa: 04/03/2025"));
    EXPECT_EQ(r[1], S("Tipo Statistiche: STATISTICHE INCASSI SPIAGGIA"));
    EXPECT_EQ(r[3], QString(141, QLatin1Char('-')));
    EXPECT_EQ(r[4], S("Mese         |         2023|         2024|         2025|"));
    // Four columns of 13 characters, each closed by a bar: 4 * 14 = 56. The month is aligned left
    // and the figures right.
    EXPECT_EQ(r[4].size(), 56);
    EXPECT_EQ(r[5], r[3]);
    EXPECT_EQ(r[6], S("Gennaio      |         0,00|     1.234,50|            7|"));
    EXPECT_EQ(r[7], r[3]);

    IntestazioneVendita h;
    h.perArticoliOIva = true;
    h.aData = S("31/12/2025");
    h.visTotali = true;
    h.imponibileTot = S("1,00");
    h.totSconto = S("0,00");
    GrigliaStampa v;
    v.righe = {{S(""), S(""), S(""), S(""), S("Descrizione Articolo"), S("Q.ta"), S("Prezzo M.(Imp.)"), S("Iva"),
                S("Tot.(Imponibile)")},
               {S("x"), S("x"), S("x"), S("x"), S("Ombrellone"), S("3"), S("1.234.567,89"), S("22"), S("30,00")}};
    // A column of width 0 isn't printed, so the "x" cells and the four empty headings are missing
    // from the expected lines.
    v.larghezze = {0, 0, 0, 0, 5900, 1200, 1800, 400, 1800};
    const QStringList s = RigheStampaVendita(QDate(2025, 3, 4), h, v);
    EXPECT_EQ(s, QStringList({S("Data di stampa: 04/03/2025"), S("ARTICOLI PRESENTI: Tutti gli Articoli"),
                              S("Da Data Documento:  A Data Documento 31/12/2025"), S("Solo totali"),
                              S("Imponibile: 1,00        Totale:       "), S("Totale Sconti %: 0,00"),
                              QString(103, QLatin1Char('-')),
                              S("Descrizione Articolo") + QString(33, QLatin1Char(' ')) + S("|      Q.ta| Prezzo M.(Imp.)"
                                                                                            "|Iva|Tot.(Imponibile)|"),
                              S("Ombrellone") + QString(43, QLatin1Char(' ')) + S("|         3|    1.234.567,89| 22|"
                                                                                  "           30,00|"),
                              QString(103, QLatin1Char('-'))}));
    // Columns of 53, 10, 16, 3 and 16 characters make 98, and five bars bring the line to 103, the
    // length of the separators.
    EXPECT_EQ(s[7].size(), 103);
    // Without a grid row the separator is the short one alone.
    v.righe.clear();
    EXPECT_EQ(RigheStampaVendita(QDate(2025, 3, 4), h, v).last(), S("----------------------- -- -- --"));

    // A figure wider than its column widens the column on every line, the
    // separators with them: each line keeps its columns.
    GrigliaStampa l;
    l.righe = {{S("Tipo Doc"), S("Data Doc"), S("N.ro"), S("Ragione Sociale"), S("Imponibile"), S("Totale")},
               {S("Fattura"), S("01/07/2025"), S("1"), S("Rossi"), S("81.295.350.713,11"), S("99.180.327.870,00")},
               {S("Fattura"), S("02/07/2025"), S("2"), S("Bianchi"), S("10,00"), S("12,20")}};
    l.larghezze = {1400, 1100, 600, 2000, 1400, 1400};
    const QStringList e = RigheStampaVendita(QDate(2025, 3, 4), IntestazioneVendita{}, l);
    ASSERT_EQ(e.size(), 6);
    EXPECT_EQ(e[2], S("Tipo Doc    |  Data Doc| N.ro|Ragione Sociale   |       Imponibile|           Totale|"));
    EXPECT_EQ(e[3], S("Fattura     |01/07/2025|    1|Rossi             |81.295.350.713,11|99.180.327.870,00|"));
    EXPECT_EQ(e[4], S("Fattura     |02/07/2025|    2|Bianchi           |            10,00|            12,20|"));
    // The separator's length is taken from a data line, so the test follows the widened columns
    // instead of a fixed number.
    EXPECT_EQ(e[1], QString(e[3].size(), QLatin1Char('-')));
    EXPECT_EQ(e[5], e[1]);
}

TEST(StampeStatistiche, KeysOfTypesLongerThanTheStoreAllows)
{
    EXPECT_EQ(ChiaveTipoDocumento(S("Fattura")), S("Statistiche_DS_Fattura"));
    // The prefix has 15 characters and 35 more make 50, the longest key given. One more yields an
    // empty key, not a shortened one, which two long types could share.
    EXPECT_EQ(ChiaveTipoDocumento(QString(35, QLatin1Char('x'))).size(), 50);
    EXPECT_TRUE(ChiaveTipoDocumento(QString(36, QLatin1Char('x'))).isEmpty());
    // Halves go to the even cent: 12.5 cents down to 12, 13.5 up to 14.
    EXPECT_DOUBLE_EQ(ArrotondaPari2(0.125), 0.12);
    EXPECT_DOUBLE_EQ(ArrotondaPari2(0.135), 0.14);
}
