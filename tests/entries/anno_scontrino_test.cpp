// An entry's number and its receipt belong to the entry's year, whatever day
// the receipt is printed: an entry of 31/12 receipted on 2/1 takes its own
// number of its own year, and no other; a receipt of another year's entry of
// the same number refuses nothing; a number only a receipt carries is told
// as such. Also the archives stored before receipts knew their entry's year,
// and numbers past the field's range written by another program.
#include "ArchivioIngressi.h"

#include "archive/Migrazioni.h"
#include "entries/F_Ingressi.h"
#include "entries/Ingressi.h"
#include "support/ui_input.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/PeerSeriale.h"

#include <limits>

using namespace entries;
using prova::S;

namespace {

class AnnoScontrino : public prova::FinestraIngressi {
protected:
    // A receipt's total row as another desk's issue stores it, for the entry
    // `numero` of year `anno` (0: as an older version stored it, with no year).
    void Scontrino(int numero, const QDate& stampato, int anno, double importo = 8,
                   const QString& tipo = S("Ingresso"))
    {
        Sql(S("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, DataScontrino, TipoScontrino, Tipo, "
              "NumeroRiga, ImportoScontrino, AnnoIngresso) VALUES (?, ?, ?, 'TOTALE SCONTRINO', 0, ?, ?)"),
            {numero, stampato, tipo, importo, anno ? QVariant(anno) : QVariant()});
        Sql(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = Indice WHERE IndiceScontrinoAssociato IS NULL"));
    }
};

DatiIngresso Ingresso(int numero, const QDate& data, double prezzo = 3)
{
    DatiIngresso e;
    e.numeroIngresso = numero;
    e.data = data;
    e.ora = QTime(9, 5);
    e.descrizione = S("Adulto");
    e.prezzo = prezzo;
    e.quantita = 1;
    e.totale = prezzo;
    return e;
}

}  // namespace

// On 2 January the operator enters and receipts, by mouse, entry 57 of
// 31/12/2025; the entry is deleted afterwards. Its receipt holds 57 of 2025
// only: the new year starts from 1 and may have its own 57, while 2025's 57
// is never handed again.
TEST_F(AnnoScontrino, AnEntryOfTheYearBeforeReceiptedAfterTheChangeBlocksOnlyItsOwnNumber)
{
    orologio = std::make_unique<ui::FixedClock>(QDate(2026, 1, 2), QTime(9, 30));
    CollegaMisuratore();
    prova::PeerPty registratore(prova::Registratore(prova::Eco::Corretta));
    F_Ingressi& f = MostraFinestra();
    f.Data->SetText(S("31/12/2025"));
    f.NumeroIngresso->SetText(S("57"));
    f.Descrizione->SetText(S("Adulto"));
    f.Prezzo->SetText(S("8,00"));
    f.Quantita->SetText(S("1"));
    f.CalcolaTotale();
    dialoghi->Drive([&](QWidget* w) {
        auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
        m->Trasmissione.impostazioneDispositivo = registratore.Percorso();
        m->Trasmissione.pausaEcoMs = 150;
        test::click(m->EmettiScontrinoFiscale->widget());
        Eventi();
    });
    test::click(f.EmettiScontrino->widget());
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    ASSERT_EQ(Messaggio(), S("Operazione Effettuata!"));
    const int indice = Valore(S("SELECT Indice FROM TabellaIngressi WHERE NumeroIngresso = 57")).toInt();
    ASSERT_NE(indice, 0);
    // Printed today, counted in its entry's year: its total and its line.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE IndicePrenotazioneAssociata = 57 AND "
                       "AnnoIngresso = 2025 AND DataScontrino >= '2026-01-02'"))
                  .toInt(),
              2);
    ui::Forms::UnloadAll();

    ASSERT_TRUE(CancellaIngresso(indice).cancellato);
    const QDate capodanno(2026, 1, 2), sanSilvestro(2025, 12, 31);
    EXPECT_EQ(ProponiNumeroIngresso(capodanno), 1);
    EXPECT_EQ(NumeroIngressoOccupato(57, capodanno, 0), NumeroOccupato::Libero);
    EXPECT_EQ(ProponiNumeroIngresso(sanSilvestro), 58);
    EXPECT_EQ(NumeroIngressoOccupato(57, sanSilvestro, 0), NumeroOccupato::DaUnoScontrino);

    // 57 typed for 2026 is stored; 57 of 2025 is refused as the receipt's.
    EXPECT_EQ(RegistraIngresso(Ingresso(57, capodanno), S("02/01/2026"), false).esito, EsitoRegistrazione::Registrato);
    const Registrazione r = RegistraIngresso(Ingresso(57, sanSilvestro), S("31/12/2025"), false);
    EXPECT_EQ(r.esito, EsitoRegistrazione::NumeroDoppio);
    EXPECT_EQ(r.occupato, NumeroOccupato::DaUnoScontrino);
    // Proposed and taken again inside the save, 2025 goes on after the receipt.
    const Registrazione p = RegistraIngresso(Ingresso(57, sanSilvestro), S("31/12/2025"), false, {}, {}, true);
    ASSERT_EQ(p.esito, EsitoRegistrazione::Registrato);
    EXPECT_EQ(p.ingresso.numeroIngresso, 58);
    // The window of the new year proposes the year's next number.
    F_Ingressi& g = MostraFinestra();
    EXPECT_EQ(g.NumeroIngresso->Text(), S("58"));
    ui::Forms::UnloadAll();
}

// Entry 5 of 2026 is open while another desk stores the receipt of entry 5
// of 2025: the save and the receipt check see no change; a receipt for 5 of
// 2026 is still one.
TEST_F(AnnoScontrino, AnotherYearsReceiptOfTheSameNumberChangesNothingOfTheEntry)
{
    const QDate oggi(2026, 1, 5);
    const int vecchio = AggiungiIngresso(5, QDate(2025, 8, 1), S("Adulto"), 8);
    const int indice = AggiungiIngresso(5, oggi, S("Adulto"), 3);
    const core::Impronta caricata = ImprontaIngresso(indice);
    core::Impronta senzaScontrini;
    {
        db::Database d = Apri();
        senzaScontrini = ImprontaIngressoSenzaScontrini(d, indice);
    }
    const core::Impronta vecchioCaricato = ImprontaIngresso(vecchio);
    Scontrino(5, oggi, 2025);

    EXPECT_NE(ImprontaIngresso(vecchio), vecchioCaricato);  // the entry it paid sees it
    std::optional<ScontrinoEmessoIngresso> altro;
    ASSERT_TRUE(core::Operazione::Esegui([&](core::Operazione& op) {
        EXPECT_EQ(ConfrontaIngresso(op, indice, caricata), core::StatoRecord::Invariato);
        altro = ScontrinoEmessoAltrove(op, indice, senzaScontrini);
    }));
    EXPECT_FALSE(altro.has_value());
    DatiIngresso e = *LeggiIngresso(indice);
    e.quantita = 2;
    e.totale = 6;
    const Registrazione r = RegistraIngresso(e, S("05/01/2026"), false, {}, caricata);
    ASSERT_EQ(r.esito, EsitoRegistrazione::Registrato);
    EXPECT_EQ(LeggiIngresso(indice)->totale, 6);

    // Its own year's receipt is a change.
    Scontrino(5, oggi, 2026, 6);
    e.quantita = 3;
    e.totale = 9;
    EXPECT_EQ(RegistraIngresso(e, S("05/01/2026"), false, {}, r.impronta).esito, EsitoRegistrazione::Modificato);
    EXPECT_EQ(LeggiIngresso(indice)->totale, 6);
}

// A typed number that only a receipt carries (its entry deleted) is told as
// the receipt's, by the question of the save; "No" stores nothing, "Sì" the
// next number.
TEST_F(AnnoScontrino, ANumberOnlyAReceiptCarriesIsToldAsTheReceipts)
{
    Scontrino(57, QDate(2025, 7, 2), 2025);
    F_Ingressi& f = MostraFinestra();
    f.NumeroIngresso->SetText(S("57"));
    f.Descrizione->SetText(S("Adulto"));
    f.Prezzo->SetText(S("3,00"));
    f.Quantita->SetText(S("1"));
    f.CalcolaTotale();
    const QString domanda =
        S("Il numero 57 è già stato usato da uno scontrino emesso per un ingresso dell'anno 2025, poi cancellato o "
          "cambiato: il numero stampato su uno scontrino non si assegna ad un altro ingresso. Vuoi inserire "
          "automaticamente un nuovo numero?");
    dialoghi->Answer(ui::vbNo, domanda);
    test::click(f.Registra->widget());
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(S("TabellaIngressi")), 0);
    dialoghi->Answer(ui::vbYes, domanda);
    test::click(f.Registra->widget());
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Valore(S("SELECT NumeroIngresso FROM TabellaIngressi")).toInt(), 58);
    ui::Forms::UnloadAll();
}

// Numbers past the field's range, written by another program, are none of
// the series: the proposal and a save whose proposed number was taken give
// a number between 1 and the top, and no error.
TEST_F(AnnoScontrino, NumbersPastTheTopWrittenElsewhereAreNoneOfTheSeries)
{
    constexpr qint64 top = std::numeric_limits<int>::max();
    const QDate giorno(2025, 7, 3);
    const struct {
        std::vector<qint64> ingressi;
        std::vector<qint64> scontrini;
        int proposto;
        int registrato;  // proposed 4, taken again inside the save
    } casi[] = {
        {{4, top + 1}, {}, 5, 5},
        {{4}, {top + 10}, 5, 5},
        {{1, 2, top, 3 * top}, {}, 3, 4},
        {{-7, top + 1}, {-3}, 1, 4},
    };
    for (const auto& c : casi) {
        Sql(S("DELETE FROM TabellaIngressi"));
        Sql(S("DELETE FROM TabellaScontriniEmessi"));
        for (qint64 n : c.ingressi)
            Sql(S("INSERT INTO TabellaIngressi (NumeroIngresso, Data, Totale) VALUES (?, ?, 3)"), {n, giorno});
        for (qint64 n : c.scontrini)
            Sql(S("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, DataScontrino, TipoScontrino, "
                  "Tipo, NumeroRiga, ImportoScontrino, AnnoIngresso) VALUES (?, ?, 'Ingresso', 'TOTALE SCONTRINO', 0, "
                  "3, 2025)"),
                {n, giorno});
        EXPECT_EQ(ProponiNumeroIngresso(giorno), c.proposto) << c.proposto;
        const Registrazione r = RegistraIngresso(Ingresso(4, giorno), S("03/07/2025"), false, {}, {}, true);
        ASSERT_EQ(r.esito, EsitoRegistrazione::Registrato) << c.proposto;
        EXPECT_EQ(r.ingresso.numeroIngresso, c.registrato) << c.proposto;
    }
    EXPECT_TRUE(annullamenti.isEmpty());
}

// Receipts stored before they knew their entry's year get it: the year of
// the entry of their number and amount dated on or before the day they were
// printed, else the year they were printed; a booking's receipt none. An
// archive of this version whose table lacks the field gains it with the
// years; one that has it is left as it is.
TEST_F(AnnoScontrino, OlderReceiptsGetTheirEntrysYear)
{
    AggiungiIngresso(57, QDate(2025, 12, 31), S("Adulto"), 8);
    AggiungiIngresso(12, QDate(2025, 12, 30), S("Adulto"), 8);
    AggiungiIngresso(12, QDate(2026, 1, 1), S("Adulto"), 8);
    AggiungiIngresso(3, QDate(2025, 12, 29), S("Adulto"), 5);  // another amount: not its entry
    const QDate stampato(2026, 1, 2);
    const auto scontrini = [&] {
        Sql(S("DELETE FROM TabellaScontriniEmessi"));
        Scontrino(57, stampato, 0);
        Scontrino(12, stampato, 0);
        Scontrino(3, stampato, 0);
        Scontrino(9, stampato, 0);                                 // its entry deleted
        Scontrino(57, stampato, 0, 8, S("PrenotazioneSpiaggia"));  // a booking's
        Sql(S("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, IndiceScontrinoAssociato, "
              "DataScontrino, TipoScontrino, Tipo, NumeroRiga) SELECT 57, Indice, DataScontrino, 'Ingresso', "
              "'RIGA SCONTRINO', 1 FROM TabellaScontriniEmessi WHERE IndicePrenotazioneAssociata = 57 AND "
              "TipoScontrino = 'Ingresso'"));
    };
    const auto anni = [this](int numero, const QString& tipo = S("Ingresso")) {
        QStringList a;
        db::Database d = Apri();
        d.ForEachRow(S("SELECT coalesce(AnnoIngresso, 0) FROM TabellaScontriniEmessi WHERE IndicePrenotazioneAssociata "
                       "= ? AND TipoScontrino = ? ORDER BY Indice"),
                     {numero, tipo}, [&](const db::Row& r) { a << r.Text(0); });
        return a;
    };
    const auto controlla = [&] {
        EXPECT_EQ(anni(57), QStringList({S("2025"), S("2025")}));  // the total and its line
        EXPECT_EQ(anni(12), QStringList{S("2026")});
        EXPECT_EQ(anni(3), QStringList{S("2026")});
        EXPECT_EQ(anni(9), QStringList{S("2026")});
        EXPECT_EQ(anni(57, S("PrenotazioneSpiaggia")), QStringList{S("0")});
        EXPECT_EQ(ProponiNumeroIngresso(QDate(2026, 3, 1)), 13);
        EXPECT_EQ(ProponiNumeroIngresso(QDate(2025, 3, 1)), 58);
    };
    {
        SCOPED_TRACE("the upgrade");
        scontrini();
        ASSERT_TRUE(archive::AnnoScontriniIngressi());
        controlla();
    }
    {
        SCOPED_TRACE("this version, the field lacking");
        scontrini();
        Sql(S("DROP INDEX \"%1\"").arg(Valore(S("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                "sql LIKE '%AnnoIngresso%'")).toString()));
        for (const char* catalogo : {"ondaris_sys_indexes", "ondaris_sys_fields"})
            Sql(S("DELETE FROM %1 WHERE tbl = 'TabellaScontriniEmessi' AND name LIKE 'AnnoIngresso%'").arg(S(catalogo)));
        ASSERT_EQ(Valore(S("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%AnnoIngresso%'")).toInt(), 1);
        Sql(S("ALTER TABLE TabellaScontriniEmessi DROP COLUMN AnnoIngresso"));
        ASSERT_TRUE(archive::CampoAnnoScontriniIngressi());
        controlla();
        // Once the field is there nothing is done.
        Sql(S("UPDATE TabellaScontriniEmessi SET AnnoIngresso = NULL WHERE IndicePrenotazioneAssociata = 9"));
        ASSERT_TRUE(archive::CampoAnnoScontriniIngressi());
        EXPECT_EQ(anni(9), QStringList{S("0")});
    }
}
