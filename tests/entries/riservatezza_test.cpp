// The entries window for a login without full access (a privacy password is
// set and the login was not made with it), against one with it: the list of
// the day and of the season, its summary and its print show no takings; the
// entry loaded from the list keeps its own price, which the operator charges.
#include "ArchivioIngressi.h"

#include "entries/ElencoIngressi.h"
#include "entries/F_Ingressi.h"
#include "platform/report/Report.h"
#include "support/ui_input.h"

#include <QDir>
#include <QProcess>

using namespace entries;
using prova::S;

namespace {

class Riservatezza : public prova::FinestraIngressi {
protected:
    F_Ingressi& Apri()
    {
        F_Ingressi& f = ui::Forms::get<F_Ingressi>();
        f.Show();
        Eventi();
        return f;
    }
    static QString TestoPdf(const QString& pdf)
    {
        QProcess testo;
        testo.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
        testo.waitForFinished(30000);
        return QString::fromUtf8(testo.readAllStandardOutput());
    }
};

}  // namespace

TEST_F(Riservatezza, NoTakingsInTheListItsSummaryOrItsPrintWithoutFullAccess)
{
    AggiungiIngresso(1, QDate(2025, 7, 3), S("Adulto"), 8.5, 2, QTime(9, 5), S("Rossi"));
    AggiungiIngresso(2, QDate(2025, 6, 1), S("Bambino"), 4.25, 1, QTime(9, 0), S("Bianchi"));
    report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));

    for (const bool completo : {true, false}) {
        SCOPED_TRACE(completo ? "full access" : "without full access");
        core::AccessoCompleto = completo;
        F_Ingressi& f = Apri();
        // The day.
        ASSERT_EQ(f.Griglia->Rows(), 2);
        EXPECT_EQ(f.NumeroIngressi->Text(), S("1"));
        EXPECT_EQ(f.TotTotale->Text(), completo ? S("17,00") : QString());
        EXPECT_EQ(f.TotTotale->Visible(), completo);
        EXPECT_EQ(f.Ctl<ui::Label>(S("LabelTotTotale"))->Visible(), completo);
        for (int c : {colonna::Prezzo, colonna::Totale}) {
            EXPECT_EQ(f.Griglia->ColWidth(c) > 0, completo);
            EXPECT_EQ(f.Griglia->TextMatrix(1, c).isEmpty(), !completo);
        }
        EXPECT_EQ(f.Griglia->TextMatrix(1, colonna::Descrizione), S("Adulto"));

        // The season, by its button.
        test::userClick(f.Stagione);
        Eventi();
        ASSERT_EQ(f.Griglia->Rows(), 3);
        EXPECT_EQ(f.NumeroIngressi->Text(), S("2"));
        EXPECT_EQ(f.TotTotale->Text(), completo ? S("21,25") : QString());

        // Its print, into a PDF by the window's button.
        const QString pdf = dir.filePath(completo ? S("completo.pdf") : S("ridotto.pdf"));
        report::hooks().choosePdfFile = [&](const QString&) { return pdf; };
        if (f.AbilitaStampaPdf->Value() != ui::vbChecked)
            f.Picture1->fireClick();
        ASSERT_EQ(f.AbilitaStampaPdf->Value(), ui::vbChecked);
        test::userClick(f.Stampa);
        Eventi();
        report::resetHooks();
        ASSERT_TRUE(f.StampaGen().lastResult().ok) << f.StampaGen().lastErrorText().toStdString();
        const QString t = TestoPdf(pdf);
        EXPECT_TRUE(t.contains(S("Bianchi"))) << t.toStdString();
        for (const char* importo : {"8,50", "17,00", "4,25"})
            EXPECT_EQ(t.contains(S(importo)), completo) << importo << "\n" << t.toStdString();

        // The entry loaded from the list shows its own price.
        f.Griglia->SetRow(1);
        f.Griglia->SetCol(colonna::Numero);
        f.Griglia->fireClick();
        Eventi();
        EXPECT_EQ(f.NumeroIngresso->Text(), S("1"));
        EXPECT_EQ(f.Prezzo->Text(), S("8,50"));
        EXPECT_EQ(f.Totale->Text(), S("17,00"));

        ui::Forms::UnloadAll();
        Eventi();
    }
    report::setTemplateFolder(QString());
}

// Every column of the season's list as stored values read: the season's first
// and last day (the days either side and another season not listed), Nulls,
// whole amounts, a negative zero, accents, the same day and time
// (the newest key first), an entry with two movements and one with none. The
// grid shows the list's texts, without the amounts when access is not full;
// each row's fingerprint is the one a reading of its entry alone takes.
TEST_F(Riservatezza, EverySeasonListColumnAsStoredWithAndWithoutFullAccess)
{
    struct Ingresso {
        int indice;
        const char* valori;  // NumeroIngresso .. RagSociale, as SQL
        int movimenti;
    };
    const Ingresso ingressi[] = {
        {5, "1, '2025-06-01 00:00:00', '1899-12-30 09:05:00', 'Adulto', 8.5, 2, 17, 'Rossi'", 1},
        {6, "2, '2025-06-01 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL", 1},
        {7, "NULL, '2025-09-15 00:00:00', '1899-12-30 18:30:00', 'Caffè', 1.5, 3, 4.5, ''", 1},
        {8, "4, '2025-09-15 00:00:00', '1899-12-30 18:30:00', 'Adulto', 0, -0.0, -0.0, 'Rossi'", 1},
        {9, "5, '2025-05-31 00:00:00', '1899-12-30 10:00:00', 'Adulto', 8, 1, 8, 'Fuori'", 1},
        {10, "6, '2025-09-16 00:00:00', '1899-12-30 10:00:00', 'Adulto', 8, 1, 8, 'Fuori'", 1},
        {11, "7, '2025-07-10 00:00:00', '1899-12-30 10:00:00', 'Bambino', 4.25, 1.5, 6.375, 'Bianchi'", 2},
        {12, "8, '2025-08-01 00:00:00', '1899-12-30 00:00:00', 'Ombrellone', 12, 1, 12, 'Rossi'", 0},
        {13, "1, '2024-07-01 00:00:00', '1899-12-30 10:00:00', 'Adulto', 8, 1, 8, 'Altra stagione'", 1},
    };
    for (const Ingresso& i : ingressi) {
        Sql(S("INSERT INTO TabellaIngressi (Indice, NumeroIngresso, Data, Ora, Descrizione, Prezzo, Quantita, Totale, "
              "RagSociale) VALUES (%1, %2)")
                .arg(i.indice)
                .arg(QString::fromUtf8(i.valori)));
        for (int m = 0; m < i.movimenti; ++m)
            Sql(S("INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, "
                  "Descrizione, Ingressi, Uscite) VALUES (?, 'Ingresso', 'Ingresso', ?, ?, 0)"),
                {i.indice, S("m%1").arg(m), m + 1});
    }
    const std::vector<QStringList> attese = {
        {S("8"), S("4"), S("15/09/2025"), S("18.30"), S("Adulto"), S("0,00"), S("0"), S("0,00"), S("Rossi"), S("-")},
        {S("7"), S(""), S("15/09/2025"), S("18.30"), S("Caffè"), S("1,50"), S("3"), S("4,50"), S(""), S("-")},
        {S("12"), S("8"), S("01/08/2025"), S("00.00"), S("Ombrellone"), S("12,00"), S("1"), S("12,00"), S("Rossi"),
         S("-")},
        {S("11"), S("7"), S("10/07/2025"), S("10.00"), S("Bambino"), S("4,25"), S("1,5"), S("6,38"), S("Bianchi"),
         S("-")},
        {S("5"), S("1"), S("01/06/2025"), S("09.05"), S("Adulto"), S("8,50"), S("2"), S("17,00"), S("Rossi"), S("-")},
        {S("6"), S("2"), S("01/06/2025"), S(""), S(""), S(""), S(""), S(""), S(""), S("-")},
    };

    const ElencoIngressi elenco = LeggiElencoIngressi(QDate(2025, 6, 1), QDate(2025, 9, 15));
    ASSERT_EQ(elenco.Righe(), attese.size());
    ASSERT_EQ(elenco.testi.size(), attese.size() * entries::colonna::Numero_);
    ASSERT_EQ(elenco.impronte.size(), attese.size());
    db::Database d = prova::ArchivioIngressi::Apri();
    for (size_t r = 0; r < attese.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(elenco.Riga(r), attese[r]);
        EXPECT_EQ(elenco.indici[r], attese[r][0].toInt());
        EXPECT_EQ(elenco.impronte[r], ImprontaIngressoElencato(d, elenco.indici[r]));
        EXPECT_TRUE(elenco.impronte[r].RecordPresente());
    }
    d.Close();
    // Same texts, yet each entry's own fingerprint.
    EXPECT_NE(elenco.impronte[0], elenco.impronte[4]);
    EXPECT_EQ(elenco.numeroIngressi, S("6"));
    EXPECT_EQ(elenco.totQuantita, S("7,5"));
    EXPECT_EQ(elenco.totTotale, S("39,88"));

    for (const bool completo : {true, false}) {
        SCOPED_TRACE(completo ? "full access" : "without full access");
        core::AccessoCompleto = completo;
        F_Ingressi& f = Apri();
        f.DaData->SetText(S("01/06/2025"));
        f.AData->SetText(S("15/09/2025"));
        // Twice: the second list takes the room of the first one's texts.
        for (int giro = 0; giro < 2; ++giro) {
            SCOPED_TRACE(giro);
            test::userClick(f.AggiornaGriglia);
            Eventi();
            ASSERT_EQ(f.Griglia->Rows(), int(attese.size()) + 1);
            ASSERT_EQ(f.Griglia->Cols(), colonna::Numero_);
            EXPECT_EQ(f.Griglia->TextMatrix(0, colonna::Numero), S("N.ro"));
            EXPECT_EQ(f.Griglia->TextMatrix(0, colonna::Cliente), S("Cliente"));
            for (size_t r = 0; r < attese.size(); ++r) {
                for (int c = 0; c < colonna::Numero_; ++c) {
                    const bool nascosta = !completo && (c == colonna::Prezzo || c == colonna::Totale);
                    EXPECT_EQ(f.Griglia->TextMatrix(int(r) + 1, c), nascosta ? QString() : attese[r][c])
                        << "row " << r << " column " << c;
                }
                EXPECT_EQ(f.Griglia->CellBackColorAt(int(r) + 1, colonna::Cancella), 0x8080FF);
            }
        }
        // A row written to (its highlight, a row removed) leaves the others as shown.
        f.Griglia->SetRow(1);
        f.Griglia->SetCol(colonna::Numero);
        f.Griglia->fireClick();
        Eventi();
        EXPECT_EQ(f.NumeroIngresso->Text(), attese[0][1]);
        f.Griglia->RemoveItem(1);
        ASSERT_EQ(f.Griglia->Rows(), int(attese.size()));
        for (size_t r = 1; r < attese.size(); ++r)
            for (int c = 0; c < colonna::Numero_; ++c) {
                const bool nascosta = !completo && (c == colonna::Prezzo || c == colonna::Totale);
                EXPECT_EQ(f.Griglia->TextMatrix(int(r), c), nascosta ? QString() : attese[r][c])
                    << "row " << r << " column " << c;
            }
        EXPECT_EQ(f.NumeroIngressi->Text(), S("6"));
        EXPECT_EQ(f.TotTotale->Text(), completo ? S("39,88") : QString());
        ui::Forms::UnloadAll();
        Eventi();
    }
}
