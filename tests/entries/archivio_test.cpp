// The entries in the archive: the save with its movement and new card in one
// transaction, the yearly numbering, deletion, the list and the document.
#include "ArchivioIngressi.h"

#include "entries/ElencoIngressi.h"
#include "entries/Ingressi.h"
#include "entries/RegistrazioneIngresso.h"
#include "platform/db/Days.h"

#include <limits>

using namespace entries;
using prova::S;

namespace {

// GoogleTest builds a new fixture object for each test, and the tests rely on starting with no
// entries stored: row counts such as 1, and the first proposal of 1, are absolute values.
class Archivio : public prova::ArchivioIngressi {};

DatiIngresso Ingresso(int numero, const QDate& data, const QString& descrizione, double prezzo, double quantita)
{
    DatiIngresso e;
    e.numeroIngresso = numero;
    e.data = data;
    e.ora = QTime(9, 5);
    e.descrizione = descrizione;
    e.prezzo = prezzo;
    e.quantita = quantita;
    e.totale = prezzo * quantita;
    return e;
}

}  // namespace

// Follows one entry through its whole life under the same key. The second save starts from what
// was read back, so it carries the key and must rewrite the row instead of adding another.
TEST_F(Archivio, SavedReadBackRewrittenAndDeletedWithItsSingleMovement)
{
    DatiIngresso e = Ingresso(1, QDate(2025, 7, 3), S("Adulto"), 8, 2.5);
    e.ragSociale = S("Rossi Mario");
    e.email = S("m@x.it");
    e.noteCliente = S("riga 1\r\nriga 2");
    Registrazione r = RegistraIngresso(e, S("03/07/2025"), false);
    ASSERT_EQ(r.esito, EsitoRegistrazione::Registrato);
    ASSERT_GT(r.ingresso.indice, 0);
    const std::optional<DatiIngresso> letto = LeggiIngresso(r.ingresso.indice);
    ASSERT_TRUE(letto);
    // Apart from the key, the stored entry must equal the one handed in. Comparing whole
    // structures also covers the line break inside the note and the fractional quantity.
    DatiIngresso atteso = e;
    atteso.indice = r.ingresso.indice;
    EXPECT_EQ(*letto, atteso);
    // The movement's text takes the description from the entry and the date from the text passed
    // as second argument; its amount is the total, 8 * 2.5 = 20.
    EXPECT_EQ(Movimenti(r.ingresso.indice),
              (std::vector<std::pair<QString, double>>{{S("Ingresso (Adulto) del 03/07/2025"), 20}}));

    // Saved again: the row is rewritten and its one movement replaced.
    DatiIngresso modificato = *letto;
    // Edge values for the rewrite: with no description the movement's text loses its parentheses
    // too, a null time must come back null, and a zero total still leaves one movement, of amount
    // 0. The date text "3/7/25" reappears as typed, which shows it is not rebuilt from the entry's
    // date.
    modificato.descrizione.clear();
    modificato.ora = QTime();
    modificato.prezzo = 0;
    modificato.totale = 0;
    r = RegistraIngresso(modificato, S("3/7/25"), false);
    ASSERT_EQ(r.esito, EsitoRegistrazione::Registrato);
    EXPECT_EQ(r.ingresso.indice, atteso.indice);
    EXPECT_EQ(Conta(S("TabellaIngressi")), 1);
    EXPECT_EQ(LeggiIngresso(atteso.indice)->ora, QTime());
    EXPECT_EQ(Movimenti(atteso.indice), (std::vector<std::pair<QString, double>>{{S("Ingresso del 3/7/25"), 0}}));

    // The movement has to go with its entry, or the money table would keep an amount that belongs
    // to nothing.
    ASSERT_TRUE(CancellaIngresso(atteso.indice));
    EXPECT_FALSE(LeggiIngresso(atteso.indice));
    EXPECT_EQ(Conta(S("TabellaMovimentiSoldi")), 0);
    EXPECT_TRUE(CancellaIngresso(atteso.indice));  // a key no longer stored is no failure
}

// The proposal is the highest number of the year plus one, or 1 for a year without entries. The
// day and month of the date passed in play no part, only its year.
TEST_F(Archivio, NumbersRestartEveryYearAndDuplicatesAreFoundInTheEntrysYear)
{
    EXPECT_EQ(ProponiNumeroIngresso(QDate(2025, 1, 1)), 1);
    const int a = AggiungiIngresso(41, QDate(2024, 12, 31));
    AggiungiIngresso(7, QDate(2025, 1, 1));
    AggiungiIngresso(3, QDate(2025, 12, 31));
    AggiungiIngresso(99, QDate());  // no date: no year
    // 2025 holds 7 and 3, so the proposal is 8 even though 3 has the later date. The undated 99
    // must not lift it to 100, nor 2024's 41 to 42.
    EXPECT_EQ(ProponiNumeroIngresso(QDate(2025, 6, 1)), 8);
    EXPECT_EQ(ProponiNumeroIngresso(QDate(2024, 2, 1)), 42);
    EXPECT_EQ(ProponiNumeroIngresso(QDate(2026, 2, 1)), 1);

    // The third argument is the key of the entry being edited, left out of the search so that it
    // does not clash with itself; 0 leaves out none.
    EXPECT_TRUE(NumeroIngressoDoppio(7, QDate(2025, 8, 1), 0));
    EXPECT_FALSE(NumeroIngressoDoppio(7, QDate(2024, 8, 1), 0));
    EXPECT_FALSE(NumeroIngressoDoppio(41, QDate(2024, 3, 1), a));  // the entry itself does not count
    // With a key that is not the entry's own, the same number and year count as a duplicate again.
    EXPECT_TRUE(NumeroIngressoDoppio(41, QDate(2024, 3, 1), a + 100));
}

// A number at the top of what the field holds, typed once, never makes the
// next proposal overflow: the numbering goes on after the highest number
// below it whose next is free, in that year only. A number that carries the
// receipt of a deleted entry is not free, as in the normal proposal.
TEST_F(Archivio, TheNumberAfterTheLargestTheFieldHoldsGoesOnBelowIt)
{
    const int top = std::numeric_limits<int>::max();
    // One year's stored numbers, the proposal expected and the numbers held by receipts alone.
    // With 1, 2, 4, 5, top - 2 and top, the answer is top - 1: the search goes on from the highest
    // usable number and does not fill the gap at 3. With 1, 2, top - 2 and top plus a receipt on
    // top - 1, both high numbers have a taken successor, so it falls back to 2 and proposes 3.
    const struct {
        std::vector<int> numeri;
        int proposto;
        std::vector<int> scontrini = {};  // receipts of entries deleted since
    } casi[] = {
        {{top}, 1},
        {{1, 2, 3, top}, 4},
        {{1, 2, 3, top - 1, top}, 4},
        {{5, top}, 6},
        {{1, 2, 4, 5, top - 2, top}, top - 1},
        {{1, 2, 3, top}, 6, {4, 5}},
        {{top}, 2, {1}},
        {{1, 2, 4, 5, top}, 6, {3}},
        {{1, 2, top}, 5, {4}},
        {{1, 2, top - 2, top}, 3, {top - 1}},
    };
    // Stores only a receipt's total row, with no entry behind it, which is the state left when a
    // receipted entry is deleted. `AnnoIngresso` is what ties the number to a year's series.
    auto scontrino = [this](int numero, const QDate& data) {
        Sql(S("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, DataScontrino, TipoScontrino, Tipo, "
              "NumeroRiga, ImportoScontrino, AnnoIngresso) VALUES (?, ?, 'Ingresso', 'TOTALE SCONTRINO', 0, 5, ?)"),
            {numero, db::dayBound(data), data.year()});
    };
    for (const auto& c : casi) {
        Sql(S("DELETE FROM TabellaIngressi"));
        Sql(S("DELETE FROM TabellaScontriniEmessi"));
        for (int n : c.numeri)
            AggiungiIngresso(n, QDate(2025, 3, 1));
        for (int n : c.scontrini)
            scontrino(n, QDate(2025, 3, 2));
        // Decoys in 2024: a high entry, and a receipt on the very number expected for 2025. If the
        // years were mixed, that number would look taken and the proposal would differ.
        AggiungiIngresso(top - 1, QDate(2024, 3, 1));  // another year does not count
        scontrino(c.proposto, QDate(2024, 3, 1));
        EXPECT_EQ(ProponiNumeroIngresso(QDate(2025, 8, 1)), c.proposto) << c.numeri.size() << " " << c.scontrini.size();
    }

    // A proposed number taken meanwhile, when the year has reached the top.
    Sql(S("DELETE FROM TabellaIngressi"));
    // Only the entries were cleared, so the last case's receipt on top - 1 still counts for 2025.
    // Its successor is top, which is taken, so the numbering goes on from 1 and the save must
    // store 2.
    AggiungiIngresso(1, QDate(2025, 3, 1));
    AggiungiIngresso(top, QDate(2025, 3, 1));
    // The final `true` says the number was proposed and not typed, which lets the save replace it
    // when it is taken. Without it the same clash ends in `NumeroDoppio`.
    const Registrazione r = RegistraIngresso(Ingresso(1, QDate(2025, 7, 9), S("Adulto"), 8, 1), S("09/07/2025"),
                                             false, {}, {}, true);
    ASSERT_EQ(r.esito, EsitoRegistrazione::Registrato);
    EXPECT_EQ(LeggiIngresso(r.ingresso.indice)->numeroIngresso, 2);
}

TEST_F(Archivio, NumberTakenMeanwhileStoresNothing)
{
    AggiungiIngresso(5, QDate(2025, 7, 3));  // stored by another desk after the check
    const Registrazione r = RegistraIngresso(Ingresso(5, QDate(2025, 7, 9), S("Adulto"), 8, 1), S("09/07/2025"), false);
    EXPECT_EQ(r.esito, EsitoRegistrazione::NumeroDoppio);
    EXPECT_EQ(Conta(S("TabellaIngressi")), 1);
    // The one movement belongs to the entry added by the helper; the refused save must not add a
    // second.
    EXPECT_EQ(Conta(S("TabellaMovimentiSoldi")), 1);
    EXPECT_TRUE(annullamenti.isEmpty());  // the caller asks for a new number, no failure message
}

// When a proposed number is taken, the save picks the year's next one by itself. Number 6 is taken
// as well, so trying just 5 + 1 would clash again; the highest of 2025 is 6, hence 7.
TEST_F(Archivio, ProposedNumberTakenMeanwhileBecomesTheYearsNextOne)
{
    AggiungiIngresso(5, QDate(2025, 7, 3));  // stored by another desk after the proposal
    AggiungiIngresso(6, QDate(2025, 7, 3));
    AggiungiIngresso(40, QDate(2024, 7, 3));  // another year does not count
    const Registrazione r = RegistraIngresso(Ingresso(5, QDate(2025, 7, 9), S("Adulto"), 8, 1), S("09/07/2025"),
                                             false, {}, {}, true);
    ASSERT_EQ(r.esito, EsitoRegistrazione::Registrato);
    // The number actually stored comes back in the result. A caller that went on using the entry
    // it passed in would still show 5.
    EXPECT_EQ(r.ingresso.numeroIngresso, 7);
    EXPECT_EQ(LeggiIngresso(r.ingresso.indice)->numeroIngresso, 7);
    EXPECT_EQ(Movimenti(r.ingresso.indice).size(), 1u);
    EXPECT_TRUE(annullamenti.isEmpty());

    // A free proposed number is kept as it is.
    const Registrazione libero = RegistraIngresso(Ingresso(9, QDate(2025, 7, 9), S("Adulto"), 8, 1), S("09/07/2025"),
                                                  false, {}, {}, true);
    ASSERT_EQ(libero.esito, EsitoRegistrazione::Registrato);
    // The year's highest is now 7, so renumbering would have given 8. Keeping 9 shows that the
    // flag acts only on a clash.
    EXPECT_EQ(libero.ingresso.numeroIngresso, 9);
}

TEST_F(Archivio, NewCardIsWrittenFirstAndTheEntryPointsAtIt)
{
    // The existing card's code 12 is what makes the new card's code 13.
    AggiungiCliente({.codice = S("12"), .ragSociale = S("Bianchi")});
    DatiIngresso e = Ingresso(1, QDate(2025, 7, 3), S("Adulto"), 8, 1);
    e.cognome = S("Verdi");
    e.nome = S("Anna");
    e.ragSociale = S("Verdi Anna");
    e.citta = S("Rimini");
    e.noteCliente = S("nota");
    Registrazione r = RegistraIngresso(e, S("03/07/2025"), true);
    ASSERT_EQ(r.esito, EsitoRegistrazione::Registrato);
    EXPECT_TRUE(r.schedaCreata);
    EXPECT_EQ(r.ingresso.codiceAnagrafica, S("13"));
    ASSERT_GT(r.ingresso.indiceCliente, 0);
    // The card is filled from the entry's own fields: `citta` goes to `Comune` and `noteCliente`
    // to `Note`.
    EXPECT_EQ(Valore(S("SELECT Comune FROM TabellaAnagrafiche WHERE Indice = ?"), {r.ingresso.indiceCliente}),
              QVariant(S("Rimini")));
    EXPECT_EQ(Valore(S("SELECT Note FROM TabellaAnagrafiche WHERE Indice = ?"), {r.ingresso.indiceCliente}),
              QVariant(S("nota")));
    // Read back from the archive, because the card's key and code must be in the stored row and
    // not just in the returned copy. This is why the card comes first: its key exists only once it
    // is written.
    const std::optional<DatiIngresso> letto = LeggiIngresso(r.ingresso.indice);
    EXPECT_EQ(letto->indiceCliente, r.ingresso.indiceCliente);
    EXPECT_EQ(letto->codiceAnagrafica, S("13"));

    // A code some card has (trailing blank and letter case aside): no card,
    // the entry keeps its texts without a key.
    e.codiceAnagrafica = S("12 ");
    r = RegistraIngresso(e, S("03/07/2025"), true);
    EXPECT_FALSE(r.schedaCreata);
    EXPECT_EQ(r.ingresso.indiceCliente, 0);
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 2);
}

TEST_F(Archivio, RefusedWriteLeavesNoEntryCardOrMovement)
{
    // The movement cannot be written: the card and the entry go too.
    Sql(S("CREATE TRIGGER rifiuta BEFORE INSERT ON TabellaMovimentiSoldi BEGIN SELECT RAISE(ABORT, 'no'); END"));
    DatiIngresso e = Ingresso(1, QDate(2025, 7, 3), S("Adulto"), 8, 1);
    e.ragSociale = S("Verdi Anna");
    const Registrazione r = RegistraIngresso(e, S("03/07/2025"), true);
    EXPECT_EQ(r.esito, EsitoRegistrazione::NonRegistrato);
    // After the rollback the returned entry is the one passed in, without the key or card code
    // assigned along the way; those would point at rows that no longer exist.
    EXPECT_EQ(r.ingresso, e);
    EXPECT_EQ(Conta(S("TabellaIngressi")), 0);
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 0);
    EXPECT_EQ(annullamenti.size(), 1);

    // A deletion whose movements cannot go keeps the entry.
    Sql(S("DROP TRIGGER rifiuta"));
    // The helper also writes a movement, so the first trigger has to be dropped before this call.
    // That movement is needed too: a SQLite row trigger fires only for a row really being deleted.
    const int i = AggiungiIngresso(1, QDate(2025, 7, 3));
    Sql(S("CREATE TRIGGER tieni BEFORE DELETE ON TabellaMovimentiSoldi BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(CancellaIngresso(i));
    EXPECT_TRUE(LeggiIngresso(i));
}

TEST_F(Archivio, ListOfAPeriodNewestFirstWithTotals)
{
    // The first three rows fall in the period, with totals 16 + 6.75 + 8 = 30.75 and quantities 2
    // + 1.5 + 1 = 4.5. The August entry must stay out of both sums.
    const int a = AggiungiIngresso(1, QDate(2025, 7, 1), S("Adulto"), 8, 2, QTime(9, 5), S("Rossi"));
    const int b = AggiungiIngresso(2, QDate(2025, 7, 2), S("Bambino"), 4.5, 1.5, QTime(10, 0));
    const int c = AggiungiIngresso(3, QDate(2025, 7, 2), S("Adulto"), 8, 1, QTime(10, 0));
    AggiungiIngresso(4, QDate(2025, 8, 1), S("Adulto"), 8, 1, QTime(8, 0));

    ElencoIngressi e = LeggiElencoIngressi(QDate(2025, 7, 1), QDate(2025, 7, 2));
    ASSERT_EQ(e.Righe(), 3u);
    EXPECT_EQ(e.Testo(0, 0), QString::number(c));  // same day and time: the newest first
    EXPECT_EQ(e.Testo(1, 0), QString::number(b));
    // Cells are ready-made Italian text: the time has a dot, amounts have two decimals after a
    // comma, and a quantity shows decimals only when it has them, as in 2 and 1,5.
    EXPECT_EQ(e.Riga(2), (QStringList{QString::number(a), S("1"), S("01/07/2025"), S("09.05"), S("Adulto"), S("8,00"),
                                      S("2"), S("16,00"), S("Rossi"), S("-")}));
    EXPECT_EQ(e.Testo(1, 6), S("1,5"));
    EXPECT_EQ(e.numeroIngressi, S("3"));
    EXPECT_EQ(e.totQuantita, S("4,5"));
    EXPECT_EQ(e.totTotale, S("30,75"));

    EXPECT_EQ(LeggiElencoIngressi({}, {}).Righe(), 4u);  // no bounds: everything
    // A period that starts after its end matches nothing, and its totals are then empty texts, not
    // zeros.
    e = LeggiElencoIngressi(QDate(2025, 8, 2), QDate(2025, 7, 1));
    EXPECT_TRUE(e.testi.empty());
    EXPECT_TRUE(e.numeroIngressi.isEmpty() && e.totQuantita.isEmpty() && e.totTotale.isEmpty());
}

// The number column shows a stored whole number exactly, whatever its sign or size.
TEST_F(Archivio, ListShowsStoredNumbersExactly)
{
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so a detour
    // through floating point would show a final 2. The 64-bit minimum has no positive counterpart,
    // which breaks any formatting that negates first. Zero must show as 0, not as a blank.
    const struct {
        qint64 numero;
        const char* testo;
    } casi[] = {{0, "0"}, {-12, "-12"}, {9007199254740993LL, "9007199254740993"},
                {std::numeric_limits<qint64>::min(), "-9223372036854775808"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        Sql(S("DELETE FROM TabellaIngressi"));
        const int i = AggiungiIngresso(1, QDate(2025, 7, 1));
        Sql(S("UPDATE TabellaIngressi SET NumeroIngresso = ? WHERE Indice = ?"), {c.numero, i});
        const ElencoIngressi e = LeggiElencoIngressi(QDate(2025, 7, 1), QDate(2025, 7, 1));
        ASSERT_EQ(e.Righe(), 1u);
        EXPECT_EQ(e.Testo(0, colonna::Numero), S(c.testo));
        EXPECT_EQ(e.Testo(0, colonna::Indice), QString::number(i));
    }
}

TEST_F(Archivio, DocumentOfAnEntryAndTheNumbersItMayTake)
{
    // The trailing blanks of the description are deliberate input: the document line must keep
    // them.
    DatiIngresso e = Ingresso(12, QDate(2025, 7, 3), S("Adulto  "), 8, 2.5);
    e.indice = 40;
    e.ragSociale = S("Rossi");
    e.codiceFiscale = S("RSSMRA80A01H501U");
    DocumentoIngresso doc{{S("Fattura"), QDate(2025, 7, 4), 5}, true, 22};
    documents::DocumentoGenerato g = ComponiDocumentoIngresso(doc, e);
    EXPECT_EQ(g.chiave, doc.chiave);
    // These header fields tie the document back to its entry by key, kind, date and number. The
    // entry is dated 3 July and the document 4 July, so swapped dates would show; the payment date
    // follows the document.
    EXPECT_EQ(g.testata.value(S("IndiceDocumentoCollegato")), QVariant(40));
    EXPECT_EQ(g.testata.value(S("TipoPrenotazioneRiferimento")), QVariant(S("Ingresso")));
    EXPECT_EQ(g.testata.value(S("DataPrenotazioneRiferimento")), QVariant(QDate(2025, 7, 3)));
    EXPECT_EQ(g.testata.value(S("NumeroPrenotazioneRiferimento")), QVariant(12));
    EXPECT_EQ(g.testata.value(S("CodFis")), QVariant(S("RSSMRA80A01H501U")));
    EXPECT_EQ(g.testata.value(S("Pagato")), QVariant(1));
    EXPECT_EQ(g.testata.value(S("SaldatoInData")), QVariant(QDate(2025, 7, 4)));
    EXPECT_EQ(g.testata.value(S("PrezziIvaInclusa")), QVariant(1));
    ASSERT_EQ(g.righe.size(), 1u);
    EXPECT_EQ(g.righe[0].value(S("Descrizione")), QVariant(S("Ingresso - Adulto  ")));
    EXPECT_EQ(g.righe[0].value(S("ChiMovimenta")), QVariant(S("Fattura")));
    EXPECT_EQ(g.righe[0].value(S("Qta")), QVariant(2.5));
    EXPECT_EQ(g.righe[0].value(S("PrezzoIvaInclusa")), QVariant(8.0));
    EXPECT_EQ(g.righe[0].value(S("Iva")), QVariant(22.0));
    // An unpaid document leaves the `Pagato` field out altogether instead of storing 0.
    doc.pagato = false;
    EXPECT_FALSE(ComponiDocumentoIngresso(doc, e).testata.contains(S("Pagato")));

    // Both receipt types are put in group R and so share one numbering: number 4 of one blocks 4
    // of the other in the same year. The invoice's 9 is outside the group and leaves 9 free for a
    // receipt. An empty result means the number is free.
    Gruppo(S("Ricevuta"), S("R"));
    Gruppo(S("Ricevuta Fiscale"), S("R"));
    AggiungiDocumento(S("Ricevuta Fiscale"), QDate(2025, 3, 1), 4);
    AggiungiDocumento(S("Fattura"), QDate(2025, 3, 1), 9);
    EXPECT_FALSE(NumeroDocumentoOccupato({S("Ricevuta"), QDate(2025, 7, 1), 4}).isEmpty());  // same group
    EXPECT_FALSE(NumeroDocumentoOccupato({S("Fattura"), QDate(2025, 7, 1), 9}).isEmpty());   // same type
    EXPECT_TRUE(NumeroDocumentoOccupato({S("Ricevuta"), QDate(2025, 7, 1), 9}).isEmpty());
    EXPECT_TRUE(NumeroDocumentoOccupato({S("Ricevuta"), QDate(2026, 7, 1), 4}).isEmpty());  // another year
}
