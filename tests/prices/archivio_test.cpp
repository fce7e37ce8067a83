// Price rows in the archive: the period check, the grid rows, the save, the
// VAT change, and whole lists duplicated and deleted in one transaction (a
// copy killed anywhere leaves the old list or the whole new one).
#include "ProvaListino.h"

#include "prices/ArchivioListino.h"
#include "prices/ListiniInteri.h"
#include "support/figlio.h"

#include <QTemporaryDir>

#include <cstdio>

using namespace prices;
using prova::S;

namespace {

class Archivio : public prova::ProvaListino {};

// Takes day, month, year, as dates are written in Italian; QDate wants them the other way round.
QDate G(int giorno, int mese, int anno) { return QDate(anno, mese, giorno); }

}  // namespace

TEST_F(Archivio, PeriodMeetsOnlyRowsOfTheSameItemListSectorAndDayCount)
{
    // The one stored row, 1 to 30 June; its number is needed for the case in which a row is
    // compared with itself.
    const int esistente = Riga(S("1"), S("GAZ"), S("Gazebo d'angolo"), G(1, 6, 2026), G(30, 6, 2026), 10, S("01"), S("A"));
    struct Caso {
        const char* nome;
        RigaListino riga;
        bool inUso;
    };
    // Equal to the stored row in everything but the period, with indice left at its default as for
    // a row not yet saved.
    auto riga = [](QDate da, QDate a) {
        RigaListino r;
        r.listino = S("1");
        r.codice = S("GAZ");
        r.descrizione = S("Gazebo d'angolo");
        r.dal = da;
        r.al = a;
        r.giorni = S("01");
        r.settore = S("A");
        r.tipo = S("Articolo");
        return r;
    };
    // Changes a single field of such a row, so a different answer can only come from that field.
    auto con = [&](QDate da, QDate a, auto modifica) {
        RigaListino r = riga(da, a);
        modifica(r);
        return r;
    };
    // Both ends of a period belong to it: sharing 30 June or 1 June is a clash, starting on 1 July
    // is not. The cases with another day count, list, sector or type use the period of the first
    // case, which does clash, so the false is due to the changed field. The last case carries the
    // stored row's own number, without which saving a row again would clash with itself.
    const std::vector<Caso> casi = {
        {"shares the last day", riga(G(30, 6, 2026), G(31, 7, 2026)), true},
        {"shares the first day", riga(G(1, 5, 2026), G(1, 6, 2026)), true},
        {"inside", riga(G(10, 6, 2026), G(12, 6, 2026)), true},
        {"around", riga(G(1, 5, 2026), G(31, 7, 2026)), true},
        {"the day after", riga(G(1, 7, 2026), G(31, 7, 2026)), false},
        {"another year", riga(G(1, 6, 2027), G(30, 6, 2027)), false},
        {"another day count", con(G(30, 6, 2026), G(31, 7, 2026), [](RigaListino& r) { r.giorni = S("02"); }), false},
        {"another list", con(G(30, 6, 2026), G(31, 7, 2026), [](RigaListino& r) { r.listino = S("2"); }), false},
        {"another sector", con(G(30, 6, 2026), G(31, 7, 2026), [](RigaListino& r) { r.settore = S("B"); }), false},
        {"another type", con(G(30, 6, 2026), G(31, 7, 2026), [](RigaListino& r) { r.tipo = S("Pacchetto"); }), false},
        {"the row itself", con(G(1, 6, 2026), G(30, 6, 2026), [&](RigaListino& r) { r.indice = esistente; }), false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(PeriodoInUso(c.riga), c.inUso) << c.nome;
}

TEST_F(Archivio, GridRowsOfTheYearInTheirOrderWithTheYearEndsBlank)
{
    // Of these six rows the first filter keeps four: the 2025 row falls to the year and the
    // Lettino, an Attrezzatura, to the type.
    Riga(S("2"), S("OMB"), S("Ombrellone"), G(1, 1, 2026), G(31, 12, 2026), 8, S("01"), S("A"));
    Riga(S("10"), S("OMB"), S("Ombrellone"), G(1, 6, 2026), G(30, 6, 2026), 12.5, S("01"), S("A"));
    Riga(S("10"), S("OMB"), S("Ombrellone"), G(1, 6, 2026), G(15, 9, 2026), 900, S("Stag."), S("A"));
    Riga(S("10"), S("OMB"), S("Ombrellone"), G(1, 6, 2025), G(30, 6, 2025), 11, S("01"), S("A"));
    Riga(S("10"), S("LET"), S("Lettino"), G(1, 6, 2026), G(31, 12, 2026), 4, S("01"), QString(), S("Attrezzatura"));
    Riga(S("10"), S("GAZ"), S("Gazebo d'angolo"), G(1, 7, 2026), G(31, 7, 2026), 30, S("07"), S("B"));

    FiltroListino f;
    f.anno = 2026;
    f.tipoRicerca = S("Articoli");
    const std::vector<QStringList> righe = RigheGriglia(f);
    ASSERT_EQ(righe.size(), 4u);
    // List 10 before list 2; within one start day "Stag." before "01".
    EXPECT_EQ(righe[0].mid(1), QStringList({S("10"), S("GAZ"), S("Gazebo d'angolo"), S("01/07"), S("31/07"), S("B"),
                                            S("30,00"), S("10"), S("07"), S("Articolo")}));
    // List numbers sort as text, so "10" precedes "2". The item counts before the start day: the
    // Gazebo of July came ahead of this Ombrellone of June.
    EXPECT_EQ(righe[1][9], S("Stag."));
    EXPECT_EQ(righe[1][7], S("900,00"));
    EXPECT_EQ(righe[2][9], S("01"));
    EXPECT_EQ(righe[2][7], S("12,50"));
    EXPECT_EQ(righe[3][1], S("2"));
    // This row runs from 1 January to 31 December, and both ends show as blank cells. In the
    // archive the dates are still there.
    EXPECT_EQ(righe[3][4], QString());
    EXPECT_EQ(righe[3][5], QString());

    // A search text with an apostrophe finds its row; every filter narrows; other names of types add nothing.
    f.descrizione = S("Gazebo d'angolo");
    EXPECT_EQ(RigheGriglia(f).size(), 1u);
    // An empty filter field does not narrow, and "Tutti" takes every type: list 10 has four rows
    // in 2026, the Lettino included.
    f = FiltroListino{2026, S("10"), QString(), QString(), S("Tutti")};
    EXPECT_EQ(RigheGriglia(f).size(), 4u);
    f.tipoRicerca = S("Attrezzature");
    ASSERT_EQ(RigheGriglia(f).size(), 1u);
    EXPECT_EQ(RigheGriglia(f)[0][5], QString());  // to 31/12
    // Sector A in 2026 leaves three rows: the Gazebo is in B, the Lettino has no sector, and the
    // empty type excludes nothing.
    f = FiltroListino{2026, QString(), QString(), S("A"), QString()};
    EXPECT_EQ(RigheGriglia(f).size(), 3u);
}

TEST_F(Archivio, SaveAddsOrUpdatesAndTheVatChangeCountsItsRows)
{
    RigaListino r;
    r.listino = S("1");
    r.codice = S("OMB");
    r.descrizione = S("Ombrellone");
    r.dal = G(1, 6, 2026);
    r.al = G(30, 6, 2026);
    r.prezzo = 12.5;
    r.iva = 10;
    r.giorni = S("01");
    r.settore = S("A");
    r.tipo = S("Articolo");
    // Without a row number the save adds a row and returns the number it got.
    const std::optional<int> nuova = SalvaRiga(r);
    ASSERT_TRUE(nuova);
    EXPECT_TRUE(EsisteRiga(*nuova));
    // With the number set, the same call updates: it returns that number again and the archive
    // still holds one row.
    r.indice = *nuova;
    r.prezzo = 14;
    ASSERT_EQ(SalvaRiga(r), nuova);
    ASSERT_EQ(Righe().size(), 1u);
    EXPECT_EQ(Righe()[0].prezzo, 14);
    EXPECT_EQ(Righe()[0].dal, G(1, 6, 2026));

    // Two rows the VAT change must leave alone, both at 10: one of another type, one of another
    // year.
    Riga(S("1"), S("LET"), S("Lettino"), G(1, 6, 2026), G(30, 6, 2026), 4, S("01"), QString(), S("Attrezzatura"));
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(1, 6, 2025), G(30, 6, 2025), 11, S("01"), S("A"));
    FiltroListino f{2026, QString(), QString(), QString(), S("Articoli")};
    // Only the Ombrellone of 2026 meets the filter and has the old rate. The second call finds no
    // such row at 10 any more and returns 0, while the two other rows keep theirs.
    EXPECT_EQ(prices::ModificaIva(f, 10, 22), 1);
    EXPECT_EQ(prices::ModificaIva(f, 10, 22), 0);
    EXPECT_EQ(Righe(S("Iva = 22")).size(), 1u);
    EXPECT_EQ(Righe(S("Iva = 10")).size(), 2u);

    ASSERT_TRUE(CancellaRiga(*nuova));
    EXPECT_TRUE(CancellaRiga(*nuova));  // already gone: nothing to do
    EXPECT_FALSE(EsisteRiga(*nuova));
}

TEST_F(Archivio, DuplicationByYearShiftsWholeYearsAndKeepsEverythingElse)
{
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(15, 6, 2018), G(14, 7, 2018), 12.5, S("07"), S("Prima fila"), S("Articolo"), 22);
    Riga(S("2"), S("LET"), S("Lettino"), G(1, 1, 2018), G(31, 12, 2018), 4, S("Stag."), QString(), S("Attrezzatura"), 10);
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(1, 6, 2019), G(30, 6, 2019), 99, S("01"));  // target, list 1
    Riga(S("2"), S("OMB"), S("Ombrellone"), G(1, 6, 2019), G(30, 6, 2019), 98, S("01"));  // target, list 2
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(1, 6, 2020), G(30, 6, 2020), 97, S("01"));  // another year

    // The values are source year, source number, target year, target number. With a year and no
    // number the source is every list of 2018, and the target every list of 2019.
    const Duplicazione d{S("2018"), S(""), S("2019"), S("5")};
    EXPECT_EQ(ContaRighe(d.Sorgente()), 2);
    EXPECT_EQ(ContaRighe(d.Destinazione()), 2);
    // The true asks for the target's rows to be removed first: 2019 ends with the two copies and
    // not with four rows. The result counts the rows copied, not those removed.
    ASSERT_EQ(EseguiDuplicazione(d, true), 2);

    const auto copie = Righe(S("year(Dal) = 2019"));
    ASSERT_EQ(copie.size(), 2u);
    EXPECT_EQ(copie[0].listino, S("1"));  // its own number: "5" plays no part
    EXPECT_EQ(copie[0].dal, G(15, 6, 2019));
    EXPECT_EQ(copie[0].al, G(14, 7, 2019));
    EXPECT_EQ(copie[0].prezzo, 12.5);
    // A rate other than the default of Riga, so it can only have come from the source row.
    EXPECT_EQ(copie[0].iva, 22);
    EXPECT_EQ(copie[0].giorni, S("07"));
    EXPECT_EQ(copie[0].settore, S("Prima fila"));
    EXPECT_EQ(copie[0].tipo, S("Articolo"));
    EXPECT_EQ(copie[1].listino, S("2"));
    // The period moves by whole years and not by a number of days, so a full year stays a full
    // year.
    EXPECT_EQ(copie[1].dal, G(1, 1, 2019));
    EXPECT_EQ(copie[1].al, G(31, 12, 2019));
    EXPECT_EQ(copie[1].tipo, S("Attrezzatura"));
    EXPECT_EQ(Righe(S("year(Dal) = 2018")).size(), 2u);
    EXPECT_EQ(Righe(S("year(Dal) = 2020")).size(), 1u);

    // 29 February into a year without it.
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(29, 2, 2028), G(29, 2, 2028), 5, S("01"));
    // 2027 holds no rows yet, so there is nothing to remove. Moving 29 February 2028 back a year
    // gives 28 February 2027, at both ends of the period.
    ASSERT_EQ(EseguiDuplicazione({S("2028"), S(""), S("2027"), S("")}, false), 1);
    const auto bisestile = Righe(S("year(Dal) = 2027"));
    ASSERT_EQ(bisestile.size(), 1u);
    EXPECT_EQ(bisestile[0].dal, G(28, 2, 2027));
    EXPECT_EQ(bisestile[0].al, G(28, 2, 2027));
}

TEST_F(Archivio, DuplicationByNumberKeepsThePeriodsOfEveryYear)
{
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(15, 6, 2018), G(14, 7, 2018), 12.5, S("07"), S("A"));
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(1, 6, 2019), G(30, 6, 2019), 13, S("01"), S("A"));
    Riga(S("2"), S("OMB"), S("Ombrellone"), G(1, 6, 2025), G(30, 6, 2025), 50, S("01"), S("A"));  // target
    // Numbers are compared as text: "01" is not list "1", so this row is neither copied nor
    // removed.
    Riga(S("01"), S("OMB"), S("Ombrellone"), G(1, 6, 2025), G(30, 6, 2025), 60, S("01"), S("A"));

    // With a source number and no source year, the rows of list 1 are taken from every year. The
    // target year 2019 plays no part: the copies keep their 2018 and 2019 dates, and the 2025 row
    // of list 2 is gone.
    ASSERT_EQ(EseguiDuplicazione({S(""), S("1"), S("2019"), S("2")}, true), 2);
    const auto copie = Righe(S("Listino = '2'"));
    ASSERT_EQ(copie.size(), 2u);
    EXPECT_EQ(copie[0].dal, G(15, 6, 2018));
    EXPECT_EQ(copie[0].al, G(14, 7, 2018));
    EXPECT_EQ(copie[0].prezzo, 12.5);
    EXPECT_EQ(copie[1].dal, G(1, 6, 2019));
    EXPECT_EQ(Righe(S("Listino = '1'")).size(), 2u);
    EXPECT_EQ(Righe(S("Listino = '01'")).size(), 1u);

    // By year and number: only that list of that year, into the other number and year.
    Riga(S("3"), S("OMB"), S("Ombrellone"), G(1, 6, 2020), G(30, 6, 2020), 70, S("01"), S("A"));  // target
    // With both given, list 2's copy of the same 2018 row is not picked up, and the period moves
    // from 2018 to 2020.
    ASSERT_EQ(EseguiDuplicazione({S("2018"), S("1"), S("2020"), S("3")}, true), 1);
    const auto terzo = Righe(S("Listino = '3'"));
    ASSERT_EQ(terzo.size(), 1u);
    EXPECT_EQ(terzo[0].dal, G(15, 6, 2020));
    EXPECT_EQ(terzo[0].prezzo, 12.5);
    // Two rows each in lists 1 and 2, one in "01" and one in 3.
    EXPECT_EQ(Righe().size(), 6u);
}

TEST_F(Archivio, ARefusedCopyLeavesTheArchiveAsItWas)
{
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(1, 6, 2018), G(30, 6, 2018), 10, S("01"));
    Riga(S("1"), S("ROTTO"), S("Guasto"), G(1, 7, 2018), G(31, 7, 2018), 10, S("01"));
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(1, 6, 2019), G(30, 6, 2019), 99, S("01"));
    // Created after the rows above, since it would refuse the ROTTO row from Riga as well. The
    // copy then fails on one row of its source while the other is acceptable.
    Esegui(S("CREATE TRIGGER rifiuta BEFORE INSERT ON TabellaListinoSpiaggia WHEN NEW.Codice = 'ROTTO' "
             "BEGIN SELECT RAISE(ABORT, 'rifiutata'); END"));
    // Queued before the call, because the message box opens inside it.
    dialoghi->Answer(ui::vbOK);  // the operation was not stored
    // A failure returns an empty optional, which differs from 0 rows copied.
    EXPECT_FALSE(EseguiDuplicazione({S("2018"), S(""), S("2019"), S("")}, true));
    EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
    // The old row of 2019 is back although the copy was told to remove it: removal and inserts
    // stand or fall together, and no copied Ombrellone remains.
    const auto destinazione = Righe(S("year(Dal) = 2019"));
    ASSERT_EQ(destinazione.size(), 1u);
    EXPECT_EQ(destinazione[0].prezzo, 99);
    EXPECT_EQ(Righe().size(), 3u);
}

TEST_F(Archivio, DeletionTakesTheRowsOfTheYearTheNumberOrBoth)
{
    struct Caso {
        Cancellazione c;
        int cancellate;
    };
    // Number 1 alone takes its rows of both years, 2 + 1 = 3; with 2018 added, only 2. A year that
    // is not a number matches nothing, rather than being dropped as an empty one is, which would
    // take the whole archive.
    const std::vector<Caso> casi = {
        {{S("2018"), S("")}, 3},
        {{S(""), S("1")}, 3},
        {{S("2018"), S("1")}, 2},
        {{S("abc"), S("")}, 0},
        {{S("2017"), S("2")}, 0},
    };
    for (const Caso& caso : casi) {
        // Every case starts again from the same four rows, whatever the one before deleted.
        Esegui(S("DELETE FROM TabellaListinoSpiaggia"));
        Riga(S("1"), S("OMB"), S("Ombrellone"), G(1, 6, 2018), G(30, 6, 2018), 10, S("01"));
        Riga(S("1"), S("CAB"), S("Cabina"), G(1, 6, 2018), G(30, 6, 2018), 10, S("01"));
        Riga(S("2"), S("OMB"), S("Ombrellone"), G(1, 6, 2018), G(30, 6, 2018), 10, S("01"));
        Riga(S("1"), S("OMB"), S("Ombrellone"), G(1, 6, 2019), G(30, 6, 2019), 10, S("01"));
        const std::string nome = (caso.c.anno + S("/") + caso.c.numero).toStdString();
        // The count and the deletion share one selection, so the number told beforehand is the
        // number deleted.
        EXPECT_EQ(ContaRighe(caso.c.Selezione()), caso.cancellate) << nome;
        EXPECT_EQ(EseguiCancellazione(caso.c.Selezione()), caso.cancellate) << nome;
        EXPECT_EQ(Righe().size(), 4u - caso.cancellate) << nome;
    }
    EXPECT_EQ(Righe(S("year(Dal) = 2019")).size(), 1u);  // the last case leaves the other years alone
}

// The child: the copy of a long year onto another, as the window asks for it.
TEST(ListinoFiglio, Duplica)
{
    // In an ordinary run the variable is not set and the test skips itself; the parent test below
    // sets it to the archive to work on.
    const QString archivio = qEnvironmentVariable("ONDARIS_LISTINO_ARCHIVIO");
    if (archivio.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    // There is no fixture here, so the child sets up its own program-wide values.
    core::AzzeraValoriGlobali();
    core::PercorsoDatabase = archivio;
    // A message box becomes a DIALOGO line in the output, where the parent looks for it.
    ui::ScriptedDialogs dialoghi([](const QString& m) { std::printf("DIALOGO %s\n", qPrintable(m)); });
    std::printf("VIA\n");
    // Flushed at once: a killed process loses whatever is still in its output buffer.
    std::fflush(stdout);
    const std::optional<int> copiate = EseguiDuplicazione({S("2018"), S(""), S("2019"), S("")}, true);
    // A refused copy prints -1, so it cannot be taken for a copy of no rows.
    std::printf("FATTO %d\n", copiate.value_or(-1));
    std::fflush(stdout);
}

// Killed anywhere, the copy leaves the old target list or the whole new one.
TEST_F(Archivio, ACopyCutShortLeavesTheOldListOrTheWholeNewOne)
{
    // Enough rows for the copy to take some time, so that the delays below have a chance to cut it
    // at different points.
    constexpr int Righe2018 = 3000;
    db::Database& d = Apri();
    d.BeginTrans();
    for (int i = 0; i < Righe2018; ++i)
        d.Execute(S("INSERT INTO TabellaListinoSpiaggia (Listino, Codice, Descrizione, Dal, Al, Prezzo, Giorni, Tipo) "
                    "VALUES ('1', ?, 'Ombrellone', ?, ?, 10, '01', 'Articolo')"),
                  {S("C%1").arg(i), G(1, 6, 2018), G(30, 6, 2018)});
    d.CommitTrans();
    // The old target list is a single row; its price of 99 tells it from the copies, which cost
    // 10.
    Riga(S("1"), S("OMB"), S("Ombrellone"), G(1, 6, 2019), G(30, 6, 2019), 99, S("01"));
    // Closed before the file is copied, so the copies do not depend on an open connection.
    d.Close();
    QTemporaryDir cartella;
    // Milliseconds before the child is killed; -1 lets it run to its end. Each round works on a
    // fresh copy of the archive, and ms + 1 keeps the minus sign out of the file name.
    for (int ms : {0, 15, 40, 80, 150, -1}) {
        const QString copia = cartella.filePath(S("Archivio%1.mdb").arg(ms + 1));
        ASSERT_TRUE(QFile::copy(core::PercorsoDatabase, copia));
        const test::EsitoFiglio e =
            test::AvviaFiglio(S("ListinoFiglio.Duplica"), {{S("ONDARIS_LISTINO_ARCHIVIO"), copia}}, ms);
        // A copy that was refused with a message would also leave the old list, and so pass the
        // check below without having been cut short.
        EXPECT_FALSE(e.uscita.contains("DIALOGO")) << e.uscita.toStdString();
        db::Database dopo = db::Database::Open(copia);
        const int nel2019 = dopo.OpenRecordset(S("SELECT * FROM TabellaListinoSpiaggia WHERE year(Dal) = 2019")).RecordCount();
        const int vecchie =
            dopo.OpenRecordset(S("SELECT * FROM TabellaListinoSpiaggia WHERE year(Dal) = 2019 AND Prezzo = 99")).RecordCount();
        // Either the one old row is there, or all 3000 copies and no old row. An empty 2019, a
        // part of the copies or a mixture such as 3001 rows fails.
        EXPECT_TRUE((nel2019 == 1 && vecchie == 1) || (nel2019 == Righe2018 && vecchie == 0))
            << ms << " ms: " << nel2019 << " rows in 2019";
        EXPECT_EQ(dopo.OpenRecordset(S("SELECT * FROM TabellaListinoSpiaggia WHERE year(Dal) = 2018")).RecordCount(),
                  Righe2018);
        // The round that is not cut short must report the full copy; otherwise a child that never
        // started would satisfy every check above.
        if (ms < 0) {
            EXPECT_TRUE(e.uscita.contains("FATTO 3000")) << e.uscita.toStdString() << e.errori.toStdString();
        }
        dopo.Close();
    }
}
