// The pure composers of the booking's receipt, document, sheet and prints.
#include "Fixture.h"
#include "support/ui_dialogs.h"

#include "booking/payments/DocumentoDaPrenotazione.h"
#include "booking/payments/RigheScontrino.h"
#include "booking/payments/StampePrenotazione.h"

#include <gtest/gtest.h>

using namespace booking::payments;
using provapag::Esempio;
using provapag::Riga;
using provapag::S;

namespace {

// The rule of 38 dashes, shared by the expected receipts and documents.
const QString T38 = QString(38, QLatin1Char('-'));

// Flattens a receipt so that one list comparison checks both text and kind of each row: a sale row
// becomes "Saldo|1|150,00|22", while a descriptive row is its text alone, without bars.
QStringList Testi(const std::vector<RigaScontrino>& righe)
{
    QStringList out;
    for (const auto& r : righe)
        out << (r.vendita() ? r.descrizione + S("|") + r.quantita + S("|") + r.prezzoUnitario + S("|") + r.iva
                            : r.descrizione);
    return out;
}

// A Stampa2 line as "g:<bold>|" and its cells one after the other (each ends
// with its own bar; an unset cell before a set one shows "~").
QString Linea(const RigaStampa2& r)
{
    QString s = S("g:") + (r.grassetto ? QString::number(*r.grassetto) : S("~"));
    // The last set cell ends the line, so unset cells after it leave no "~". A row with nothing
    // set reads "g:~|". A cell set to an empty text adds nothing either, which is why the empty
    // Des8 needs a check of its own on the row itself.
    int ultima = -1;
    for (int i = 0; i < 8; ++i)
        if (r.des[static_cast<size_t>(i)])
            ultima = i;
    s += S("|");
    for (int i = 0; i <= ultima; ++i)
        s += r.des[static_cast<size_t>(i)] ? *r.des[static_cast<size_t>(i)] : S("~");
    return s;
}

QStringList Linee(const std::vector<RigaStampa2>& righe)
{
    QStringList out;
    for (const auto& r : righe)
        out << Linea(r);
    return out;
}

}  // namespace

TEST(Scontrino, EsempioDelSaldoDopoGliAcconti)
{
    // 250,00 less 100,00 of deposits is the 150,00 being settled, so the summary of booking and
    // deposits comes before the sale row. Both rows share a period and get one "Dal" line; a
    // quantity of 1 is shown by two spaces in place of "1 X".
    const auto righe = ComponiScontrino(Esempio(), TipoEmissione::Saldo, S("150,00"), 22);
    EXPECT_EQ(Testi(righe), (QStringList{T38, S("Ombrellone ( N.ro: 12 )"), T38, S("Dal: 01/07/2024  al: 15/07/2024"),
                                         S("2 X Lettino"), S("  Ombrellone"), T38, S("Prenotazione Euro:250,00"),
                                         S("Acconti Euro:100,00"), S(" "), S("Saldo|1|150,00|22")}));
}

TEST(Scontrino, RiepilogoSoloPerIlSaldoDellaDifferenza)
{
    // The summary needs three things at once: a balance, some deposits, and an amount equal to
    // total less deposits. 250,00 - 100,00 = 150,00 qualifies and 140,00 does not; 250,00 without
    // deposits is the full total and gets none.
    struct Caso {
        TipoEmissione tipo;
        const char* importo;
        const char* acconti;
        bool riepilogo;
    };
    for (const Caso& c : {Caso{TipoEmissione::Saldo, "150,00", "100,00", true},
                          Caso{TipoEmissione::Saldo, "150", "100,00", true},        // compared to the cent
                          Caso{TipoEmissione::Acconto, "150,00", "100,00", false},
                          Caso{TipoEmissione::Saldo, "250,00", "", false},          // no deposits
                          Caso{TipoEmissione::Saldo, "140,00", "100,00", false}}) {
        auto d = Esempio();
        d.totaleAcconto = S(c.acconti);
        const QStringList t = Testi(ComponiScontrino(d, c.tipo, S(c.importo), 10));
        // The row of a single space occurs only in the summary, so it serves as its marker.
        EXPECT_EQ(t.contains(S(" ")), c.riepilogo) << c.importo << " " << c.acconti;
        // The amount reaches the sale row as typed: "150" is not rewritten as "150,00".
        EXPECT_EQ(t.last(), (c.tipo == TipoEmissione::Saldo ? S("Saldo|1|") : S("Acconto|1|")) + S(c.importo) + S("|10"));
    }
}

TEST(Scontrino, PeriodiQuantitaPostiSenzaRigheESpese)
{
    auto d = Esempio();
    d.posti[2] = {S("CAB"), S("Cabina"), S("3"), S("01/07/2024"), S("31/07/2024")};
    // The rows are deliberately out of period order. They are not regrouped: a "Dal" line is
    // written whenever the period differs from that of the row before, so the first period appears
    // twice. The last row names tab 5, where there is no place, and is left out.
    d.righe = {Riga("01/07/2024", "15/07/2024", "LET", "Lettino", "3", "", "", 1),
               Riga("01/07/2024", "15/07/2024", "SDR", "Sdraio", "1,5", "", "", 1),
               Riga("16/07/2024", "31/07/2024", "LET", "Lettino", "1", "", "", 1),
               Riga("01/07/2024", "15/07/2024", "OMB", "Ombrellone", "1", "", "", 1),
               Riga("01/07/2024", "15/07/2024", "XXX", "Altrove", "1", "", "", 5)};
    // The description is cut to its first 50 characters, ending in "sp"; the 12,50 does not appear
    // on the receipt.
    d.spese = {provapag::Voce("02/07/2024", "Pulizia straordinaria della cabina con prodotti speciali e sanificazione", "12,50")};
    d.totaleAcconto.clear();
    // Cabina has no rows but keeps its heading, so the rule under it is followed at once by the
    // one closing the places. The rate 5.5 is written with a comma.
    EXPECT_EQ(Testi(ComponiScontrino(d, TipoEmissione::Acconto, S("20,00"), 5.5)),
              (QStringList{T38, S("Ombrellone ( N.ro: 12 )"), T38, S("Dal: 01/07/2024  al: 15/07/2024"),
                           S("3 X Lettino"), S("1,5 X Sdraio"), S("Dal: 16/07/2024  al: 31/07/2024"), S("  Lettino"),
                           S("Dal: 01/07/2024  al: 15/07/2024"), S("  Ombrellone"), T38, S("Cabina ( N.ro: 3 )"), T38,
                           T38, S("02/07/2024 - Pulizia straordinaria della cabina con prodotti sp"), T38,
                           S("Acconto|1|20,00|5,5")}));
}

TEST(Scontrino, SenzaRigheNeSpeseNessunaChiusura)
{
    auto d = Esempio();
    d.righe.clear();
    EXPECT_FALSE(ScontrinoSenzaRighe(Esempio()));
    // The place heading stays even without rows, but the closing rule goes: the sale row follows
    // directly on the rule under the heading.
    const QStringList t = Testi(ComponiScontrino(d, TipoEmissione::Saldo, S("10,00"), 22));
    EXPECT_EQ(t, (QStringList{T38, S("Ombrellone ( N.ro: 12 )"), T38, S("Saldo|1|10,00|22")}));
    EXPECT_TRUE(ScontrinoSenzaRighe(d));
    Intestatario c;
    // With codiceFiscale alone that is the code returned; once piva is filled too, piva wins.
    c.codiceFiscale = S("RSSMRA80A01H294X");
    EXPECT_EQ(CodiceFiscaleScontrino(c), c.codiceFiscale);
    c.piva = S("01234567890");
    EXPECT_EQ(CodiceFiscaleScontrino(c), c.piva);
}

TEST(Documento, RigheDiDuePostiConRiepilogoESpese)
{
    auto d = Esempio();
    d.posti[2] = {S("CAB"), S("Cabina"), S("3"), S("01/07/2024"), S("31/07/2024")};
    // The summary picks the deposits by description, whatever the case: "Acconto" and "ACCONTO"
    // are listed, "Saldo" is not.
    d.acconti = {provapag::Voce("20/06/2024", "Acconto", "100,00"), provapag::Voce("25/06/2024", "Saldo", "50,00"),
                 provapag::Voce("21/06/2024", "ACCONTO", "20,00")};
    // The temporary byte array lives to the end of this statement; Voce has copied the text into a
    // QString by then.
    d.spese = {provapag::Voce("02/07/2024", QString(60, QLatin1Char('x')).toUtf8().constData(), "5,00")};
    // Unlike the receipt, no rule stands above a place's name, and a row of one space closes each
    // place. The row before the expenses is truly empty, and the 60 characters of the description
    // come out as 50.
    EXPECT_EQ(RigheDescrizioneDocumento(d, true),
              (QStringList{S("Ombrellone ( N.ro: 12 )"), T38, S("Dal: 01/07/2024  al: 15/07/2024"), S("2 X Lettino"),
                           S("  Ombrellone"), S(" "), S("Cabina ( N.ro: 3 )"), T38, S(" "), S("Riepilogo Acconti:"),
                           S("20/06/2024 Euro:100,00"), S("21/06/2024 Euro:20,00"), QString(),
                           S("02/07/2024 - ") + QString(50, QLatin1Char('x')), S(" ")}));
}

TEST(Documento, CasiSenzaRighe)
{
    auto d = Esempio();
    d.righe.clear();
    d.spese = {provapag::Voce("02/07/2024", "Doccia", "2,00")};
    // No rows: no places, no summary, no empty row before the expenses.
    EXPECT_EQ(RigheDescrizioneDocumento(d, true), (QStringList{S("02/07/2024 - Doccia"), S(" ")}));
    auto s = Esempio();
    // The only payment is a "Saldo", so there is nothing to summarise and the heading is left out
    // as well, although the summary is asked for.
    s.acconti = {provapag::Voce("20/06/2024", "Saldo", "250,00")};
    const QStringList righe = RigheDescrizioneDocumento(s, true);
    EXPECT_FALSE(righe.contains(S("Riepilogo Acconti:")));
    // Here a deposit does exist; the false alone keeps the summary out.
    EXPECT_FALSE(RigheDescrizioneDocumento(Esempio(), false).contains(S("Riepilogo Acconti:")));
}

TEST(Documento, ControlliDellaConversione)
{
    struct Caso {
        // `fuoco` is the name of the control to send the operator to, empty when there is none; an
        // empty `messaggio` means the conversion may go on.
        const char *indice, *data, *numero, *tipo, *messaggio, *fuoco;
    };
    // The third case has both a day that is not in the calendar and a bad number, and reports the
    // date: it is checked before the number. "Scontrino" and "Altro" are refused just as a blank
    // type is.
    for (const Caso& c : {Caso{"0", "01/07/2024", "3", "Fattura", "Selezionare una prenotazione", ""},
                          Caso{"7", "", "3", "Fattura", "Data non Corretta", "NewData"},
                          Caso{"7", "31/02/2024", "?", "Fattura", "Data non Corretta", "NewData"},
                          Caso{"7", "01/07/2024", "?", "Fattura", "Numero non valido", "NewNroDoc"},
                          Caso{"7", "01/07/2024", "3", "  ", "Documento di arrivo non valido", "NewDocumento"},
                          Caso{"7", "01/07/2024", "3", "Scontrino", "Documento di arrivo non valido", "NewDocumento"},
                          Caso{"7", "01/07/2024", "3", "Altro", "Documento di arrivo non valido", "NewDocumento"},
                          Caso{"7", "01/07/2024", "3", "Ricevuta", "", ""}}) {
        const auto r = ControllaConversione(S(c.indice), S(c.data), S(c.numero), S(c.tipo));
        EXPECT_EQ(r.messaggio, S(c.messaggio));
        EXPECT_EQ(r.fuoco, S(c.fuoco));
    }
}

TEST(SchedaPrenotazione, ConPrezziRigaPerRiga)
{
    auto d = Esempio();
    d.spese = {provapag::Voce("02/07/2024", "Doccia", "2,00")};
    // The expected lines hold no NOTE block: notes are printed only in the variant without prices.
    d.note = S("non stampate con i prezzi");
    const QString vuota = S("g:~|");
    // Every space counts. Texts are padded on the right, quantities and amounts on the left:
    // "150,00" has 6 characters in a cell of 10, so four spaces come before it. The place line and
    // its item lines use different code widths, 10 and 6.
    const QStringList attese{
        vuota,
        S("g:0|CLIENTE ") + QString(82, QLatin1Char('-')),
        vuota,
        S("g:1|RAG.SOCIALE                        |CELLULARE                |TELEFONO       |"),
        S("g:0|Rossi Mario                        |3331234567               |0541123456     |"),
        vuota,
        vuota,
        S("g:0|ARTICOLI ") + QString(81, QLatin1Char('-')),
        vuota,
        S("g:1|CODICE    |DESCRIZIONE              |N°   |DAL         |AL          |"),
        S("g:0|OMB       |Ombrellone               |12   |01/07/2024  |15/07/2024  |"),
        vuota,
        S("g:0|- Dettaglio Attrezzature Associate all'Articolo"),
        S("g:0|- 01/07/2024|15/07/2024|LET   |Lettino                  |    2|      5,00|    150,00|"),
        S("g:0|- 01/07/2024|15/07/2024|OMB   |Ombrellone               |    1|    100,00|    100,00|"),
        vuota,
        vuota,
        S("g:0|SPESE ") + QString(83, QLatin1Char('-')),
        vuota,
        S("g:1|DATA      |DESCRIZIONE                                                 |       IMPORTO|"),
        S("g:0|02/07/2024|Doccia                                                      |          2,00|"),
        vuota,
        S("g:0|ACCONTI ") + QString(82, QLatin1Char('-')),
        vuota,
        S("g:1|DATA      |DESCRIZIONE                               |       IMPORTO|TIPO PAGAMENTO   |"),
        S("g:0|20/06/2024|Acconto                                   |        100,00|Scontrino        |"),
        vuota};
    const QStringList fatte = Linee(RigheStampaPrenotazione(d, S("Prenotazione")));
    EXPECT_EQ(fatte, attese);
    // Item rows carry the empty Des8.
    EXPECT_EQ(RigheStampaPrenotazione(d, S("Prenotazione"))[13].des[7], QString(""));
    // "Prenotazione Pos" or any other text: the variant with prices.
    EXPECT_EQ(Linee(RigheStampaPrenotazione(d, S("Contratto"))), attese);
}

TEST(SchedaPrenotazione, SenzaPrezziENote)
{
    auto d = Esempio();
    // A name of spaces counts as no holder. The heading, the blank line under it, the captions and
    // the data line all drop out, which turns the seven lines before ARTICOLI into three.
    d.intestatario.ragSociale = S("   ");
    // 600 characters, to be split into rows of 250, 250 and 100; a different letter for each part
    // shows where the cuts fall.
    d.note = QString(250, QLatin1Char('a')) + QString(250, QLatin1Char('b')) + QString(100, QLatin1Char('c'));
    // Tab 9 has no place behind it, so this row must not reach the sheet.
    d.righe.push_back(Riga("01/07/2024", "15/07/2024", "FRIGORIFERO", "Frigo", "1", "9,00", "9,00", 9));
    const QStringList l = Linee(RigheStampaPrenotazione(d, S("Prenotazione S.P.")));
    const QString vuota = S("g:~|");
    ASSERT_GE(l.size(), 4);
    EXPECT_EQ(l.mid(0, 4), (QStringList{vuota, vuota, vuota, S("g:0|ARTICOLI ") + QString(81, QLatin1Char('-'))}));
    // Without the price cells the description takes 50 characters instead of 25 and the quantity
    // closes the line.
    EXPECT_TRUE(l.contains(S("g:0|- 01/07/2024|15/07/2024|LET   |") + S("Lettino").leftJustified(50) +
                           S("|    2|")));
    EXPECT_FALSE(l.join(S("\n")).contains(S("FRIGOR")));  // its tab matches no place
    // The example does have a deposit; this variant leaves the whole block out.
    EXPECT_FALSE(l.join(S("\n")).contains(S("ACCONTI")));
    EXPECT_EQ(l.mid(l.size() - 5),
              (QStringList{S("g:1|NOTE:"), S("g:0|") + QString(250, QLatin1Char('a')),
                           S("g:0|") + QString(250, QLatin1Char('b')), S("g:0|") + QString(100, QLatin1Char('c')),
                           vuota}));
}

TEST(SchedaPrenotazione, CelleTagliateEPostiSaltati)
{
    auto d = Esempio();
    // 40 characters for a cell of 35.
    d.intestatario.ragSociale = QString(40, QLatin1Char('R'));
    d.posti[1].codice.clear();  // an empty entry is skipped
    // posti[2] stays empty, so the place after the gap shows that an empty entry does not end the
    // scan.
    d.posti[3] = {S("CAB"), S("Cabina"), S("3"), S("01/07/2024"), S("31/07/2024")};
    // The code has 8 characters for a cell of 6, the amount 12 for a cell of 10: the one is cut,
    // the other pushes the line wider.
    d.righe = {Riga("01/07/2024", "31/07/2024", "LETTINOX", "Lettino", "1", "1,00", "1.000.000,00", 3)};
    const QStringList l = Linee(RigheStampaPrenotazione(d, S("Prenotazione")));
    // Section 0 is the "g:0" that Linea puts in front, so section 1 is the first cell.
    EXPECT_EQ(l[4].section(QLatin1Char('|'), 1, 1), QString(35, QLatin1Char('R')));
    EXPECT_TRUE(l.contains(S("g:0|CAB       |Cabina                   |3    |01/07/2024  |31/07/2024  |")));
    EXPECT_FALSE(l.join(S("\n")).contains(S("OMB       |")));
    // The code cut to 6; an amount wider than its cell is kept whole.
    EXPECT_TRUE(l.contains(S("g:0|- 01/07/2024|31/07/2024|LETTIN|Lettino                  |    1|      1,00|1.000.000,00|")));
}

TEST(StampaPos, RigheA50EA67Caratteri)
{
    auto d = Esempio();
    d.posti[2] = {S("CAB"), S("Cabina"), S("3"), S("01/07/2024"), S("31/07/2024")};
    d.spese = {provapag::Voce("05/08/2018", "Pulizia straordinaria", "12,50")};
    // 60 mm paper takes 50 characters and 80 mm takes 67; an empty size falls back to 50.
    for (const auto& [dimensione, w] : {std::pair{"60 mm", 50}, std::pair{"80 mm", 67}, std::pair{"", 50}}) {
        const QStringList l = Linee(RigheStampaPos(d, S(dimensione)));
        const QString regola = S("g:0|") + QString(w, QLatin1Char('-'));
        // The section headings fill the line exactly: "SPESE " has 6 characters and 44 dashes make
        // 50, or 61 make 67. A rule stands above each place, each item repeats its period on one
        // line, and no item price is printed.
        EXPECT_EQ(l, (QStringList{regola, S("g:0|Ombrellone N° 12"),
                                  S("g:0|Dal: 01/07/2024 al: 15/07/2024 N°: 2 Lettino"),
                                  S("g:0|Dal: 01/07/2024 al: 15/07/2024 N°: 1 Ombrellone"), regola,
                                  S("g:0|Cabina N° 3"), S("g:1|"),
                                  S("g:0|SPESE ") + QString(w - 6, QLatin1Char('-')),
                                  S("g:0|Pulizia str | 05/08/2018 |       12,50"), S("g:1|"),
                                  S("g:0|ACCONTI ") + QString(w - 8, QLatin1Char('-')),
                                  S("g:0|Acconto     | 20/06/2024 |      100,00")}))
            << dimensione;
    }
    // 11 characters of description, 3 of separator, 10 of date, 2 of separator and 12 for the
    // amount make 38, whatever the paper.
    EXPECT_EQ(RigaImportoPos(provapag::Voce("05/08/2018", "Pulizia straordinaria", "12,50")).size(), 38);
    DatiPrenotazione vuota;
    // A booking with no places, expenses or deposits gives no line at all, not even a rule.
    EXPECT_TRUE(RigheStampaPos(vuota, S("60 mm")).empty());
}

TEST(StampaRichieste, SchedaPosEContratto)
{
    // The global values outlive a test, so they are reset before any request is built.
    core::AzzeraValoriGlobali();
    ContestoStampa c;
    c.indice = 42;
    c.numeroPrenotazione = S("15");
    c.dataPrenotazione = S("20/06/2024");
    c.percorsoDatabase = S("/tmp/Archivio.mdb");
    c.tipoStampa = S("Prenotazione S.P.");
    auto r = RichiestaStampaPrenotazione(c);
    EXPECT_EQ(r.reportFileName, S("StampaPrenotazioneSpiaggia.rpt"));
    // The formulas are compared character by character: this one ends with a space, that of the
    // POS print does not.
    EXPECT_EQ(r.selectionFormula, S(" {tabellaprenotazioniSpiaggia.indice} = 42 "));
    // "Prenotazione S.P." is the type that hides the prices; plain "Prenotazione" sends False in
    // the same parameter.
    EXPECT_EQ(r.parameterFields, QStringList{S("NonStamparePrezzi;True;TRUE")});
    EXPECT_EQ(r.destination, report::Destination::Preview);
    c.tipoStampa = S("Prenotazione");
    c.giornalieroVeloce = true;
    r = RichiestaStampaPrenotazione(c);
    EXPECT_EQ(r.parameterFields, QStringList{S("NonStamparePrezzi;False;TRUE")});
    // The quick daily booking skips the preview and goes straight to the printer.
    EXPECT_EQ(r.destination, report::Destination::Printer);

    struct CasoPos {
        const char* dimensione;
        bool veloce, pdf, senzaAnteprima;
        const char* modello;
        report::Destination destinazione;
    };
    // With no flag set the print opens as a preview; each of the three flags alone is enough to
    // send it to the printer. The size picks the report file and nothing else.
    for (const CasoPos& p : {CasoPos{"60 mm", false, false, false, "StampaPrenotazionePos60.rpt", report::Destination::Preview},
                             CasoPos{"80 mm", false, false, true, "StampaPrenotazionePos80.rpt", report::Destination::Printer},
                             CasoPos{"80 mm", true, false, false, "StampaPrenotazionePos80.rpt", report::Destination::Printer},
                             CasoPos{"60 mm", false, true, false, "StampaPrenotazionePos60.rpt", report::Destination::Printer}}) {
        // `c` is carried over from the sheet above, so all three flags are written again in each
        // round; index, number and date stay as they were.
        c.dimensionePos = S(p.dimensione);
        c.giornalieroVeloce = p.veloce;
        c.abilitaPdf = p.pdf;
        c.posSenzaAnteprima = p.senzaAnteprima;
        r = RichiestaStampaPos(c);
        EXPECT_EQ(r.reportFileName, S(p.modello));
        EXPECT_EQ(r.destination, p.destinazione);
        EXPECT_EQ(r.selectionFormula, S(" {tabellaprenotazioniSpiaggia.indice} = 42"));
        EXPECT_EQ(r.parameterFields, (QStringList{S("NumeroPrenotazione;15;TRUE"), S("DataPrenotazione;20/06/2024;TRUE")}));
        EXPECT_EQ(r.dataFiles.size(), 3);
    }

    c.giornalieroVeloce = true;  // plays no part in the contract
    c.abilitaPdf = false;
    // Both formats are ticked on purpose: A5 wins, and A4 is used further down once A5 is off.
    c.contrattoA4 = c.contrattoA5 = true;
    c.conSpese = true;
    r = RichiestaContratto(c);
    EXPECT_EQ(r.reportFileName, S("ContrattoAffittoA5.rpt"));
    EXPECT_EQ(r.destination, report::Destination::Preview);
    // The two parameters spell their values differently: SI or NO for the expenses, lower-case
    // true or false for the notes.
    EXPECT_EQ(r.parameterFields, (QStringList{S("DettaglioSpese;SI;TRUE"), S("StampaNote;false;TRUE")}));
    // The subreports are read by position: 0 is the holder, restricted to the row marked
    // ClienteIntestatario, and 1 the expenses in order of Indice.
    EXPECT_EQ(r.subreports.at(0).selectionFormula,
              S(" {TabellaAnagraficheAssociatePrenotazioniSpiaggia.indiceprenotazioneassociata} = 42 AND  "
                "{TabellaAnagraficheAssociatePrenotazioniSpiaggia.ClienteIntestatario} = 1 "));
    EXPECT_EQ(r.subreports.at(1).sortFields, QStringList{S("+{tabellaspeseaggiuntive.Indice}")});
    c.contrattoA5 = false;
    c.conSpese = false;
    c.stampaNote = true;
    r = RichiestaContratto(c);
    EXPECT_EQ(r.reportFileName, S("ContrattoAffittoA4.rpt"));
    EXPECT_EQ(r.parameterFields, (QStringList{S("DettaglioSpese;NO;TRUE"), S("StampaNote;true;TRUE")}));
}

TEST(StampaRichieste, SceltaDellaStampante)
{
    core::AzzeraValoriGlobali();
    core::StampantePdf = {S("PDFCreator"), S("Ondaris PDF"), S("FILE:"), true};
    core::StampantePos = {S("Pos"), {}, {}, false};
    EXPECT_TRUE(ScegliStampante(true, true, false).offriPdf);
    // With the first and third arguments both true the PDF printer is chosen; the POS printer
    // comes up when the third stands alone.
    EXPECT_EQ(ScegliStampante(true, false, true).stampante.DeviceName, S("PDFCreator"));
    EXPECT_EQ(ScegliStampante(false, false, true).stampante.DeviceName, S("Pos"));
    EXPECT_TRUE(ScegliStampante(false, false, false).stampante.IsNull());  // no documents printer: the default
    core::StampanteDocumenti = {S("Ufficio"), {}, {}, false};
    // Set along with the printer itself; the same call that gave a null printer above now returns
    // "Ufficio".
    core::StampanteDocumentiPresente = true;
    EXPECT_EQ(ScegliStampante(false, false, false).stampante.DeviceName, S("Ufficio"));
    // Leaves no printer behind for the tests that follow. The checks above are all EXPECT, so this
    // line is reached even when one fails.
    core::AzzeraValoriGlobali();
}

TEST(SchedaPrenotazione, NoteVuoteSoloSeFatteDiSpazi)
{
    struct Caso {
        QString note;
        bool stampate;
    };
    // Blank means empty or made of spaces only. Line breaks and a tab between spaces count as
    // content, so an ordinary whitespace trim in the composer would break the last three cases.
    for (const Caso& c : {Caso{S("    "), false}, Caso{S(""), false}, Caso{S("\r\n\r\n"), true}, Caso{S("\n"), true},
                          Caso{S(" \t "), true}}) {
        auto d = Esempio();
        d.note = c.note;
        const QStringList l = Linee(RigheStampaPrenotazione(d, S("Prenotazione S.P.")));
        ASSERT_GE(l.size(), 3);
        if (c.stampate)
            EXPECT_EQ(l.mid(l.size() - 3), (QStringList{S("g:1|NOTE:"), S("g:0|") + c.note, S("g:~|")})) << c.note.toStdString();
        else
            EXPECT_FALSE(l.contains(S("g:1|NOTE:"))) << c.note.toStdString();
    }
    // A holder name of line breaks is not blank either.
    auto d = Esempio();
    d.intestatario.ragSociale = S("\r\n");
    EXPECT_EQ(Linee(RigheStampaPrenotazione(d, S("Prenotazione")))[1], S("g:0|CLIENTE ") + QString(82, QLatin1Char('-')));
}
