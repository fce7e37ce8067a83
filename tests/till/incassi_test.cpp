// The cash book: selection, list, totals, edit, deletions and print lines.
#include "ArchivioCassa.h"
#include "support/scansioni.h"

#include "core/MovimentiSoldi.h"
#include "core/Numeri.h"
#include "platform/report/Report.h"
#include "platform/ui/Clock.h"
#include "till/F_Incassi.h"

#include <QProcess>
#include "till/Incassi.h"

using namespace prova;
using namespace till;

namespace {

class Incassi : public ArchivioCassa {
protected:
    void SetUp() override
    {
        ArchivioCassa::SetUp();
        const QDate g1(2026, 7, 1), g2(2026, 7, 2), g3(2026, 7, 3);
        core::RegistraMovimentoSoldi(10, S("Acconto"), S("Contanti"), g1, S("Acconto pren. 1"), 0, 100);
        core::RegistraMovimentoSoldi(0, S("Manuale"), S("Spese d'ufficio"), g2, S("Cancelleria"), 25.5, 0);
        core::RegistraMovimentoSoldi(11, S("Ingresso"), S("Ingresso"), g2, S("Ingresso 4"), 0, 12);
        core::RegistraMovimentoSoldi(0, S("Manuale"), S("Contanti"), g3, S("Rettifica"), 3, 7);
        core::RegistraMovimentoSoldi(12, S("Prenotazione"), {}, g3, S("Vuoto"), 0, 0);
    }
    std::vector<MovimentoElenco> Elenco(SelezioneIncassi s)
    {
        db::Database d = Apri();
        return LeggiMovimenti(d, s);
    }
    TotaliIncassi Totali(SelezioneIncassi s)
    {
        db::Database d = Apri();
        return CalcolaTotaliIncassi(d, s);
    }
    int Conta() const { return Valore(S("SELECT Count(*) FROM TabellaMovimentiSoldi")).toInt(); }
};

QStringList Descrizioni(const std::vector<MovimentoElenco>& v)
{
    QStringList r;
    for (const auto& m : v)
        r << m.Descrizione;
    return r;
}

}  // namespace

TEST_F(Incassi, FiltriETotali)
{
    using D = SelezioneIncassi;
    struct Caso {
        D sel;
        QStringList attese;
        const char* uscite;
        const char* ingressi;
    } casi[] = {
        {{}, {S("Acconto pren. 1"), S("Cancelleria"), S("Ingresso 4"), S("Rettifica"), S("Vuoto")}, "28,50", "119,00"},
        {{S("02/07/2026"), S("02/07/2026"), {}, D::Tutti}, {S("Cancelleria"), S("Ingresso 4")}, "25,50", "12,00"},
        {{S("03/07/2026"), {}, {}, D::Tutti}, {S("Rettifica"), S("Vuoto")}, "3,00", "7,00"},
        {{{}, S("01/07/2026"), {}, D::Tutti}, {S("Acconto pren. 1")}, "0,00", "100,00"},
        {{S("03/07/2026"), S("01/07/2026"), {}, D::Tutti}, {}, "0,00", "0,00"},
        {{S("non è una data"), {}, {}, D::Tutti}, {S("Acconto pren. 1"), S("Cancelleria"), S("Ingresso 4"), S("Rettifica"), S("Vuoto")}, "28,50", "119,00"},
        {{{}, {}, S("Spese d'ufficio"), D::Tutti}, {S("Cancelleria")}, "25,50", "0,00"},
        {{{}, {}, {}, D::SoloIngressi}, {S("Acconto pren. 1"), S("Ingresso 4"), S("Rettifica")}, "3,00", "119,00"},
        {{{}, {}, {}, D::SoloUscite}, {S("Cancelleria"), S("Rettifica")}, "28,50", "7,00"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Descrizioni(Elenco(c.sel)), c.attese) << c.sel.Dal.toStdString() << c.sel.TipoRic.toStdString();
        const TotaliIncassi t = Totali(c.sel);
        EXPECT_EQ(t.TotaleUscite, S(c.uscite));
        EXPECT_EQ(t.TotaleIngressi, S(c.ingressi));
    }
    const auto tutti = Elenco({});
    EXPECT_EQ(tutti[1].Uscite, S("25,50"));
    EXPECT_TRUE(tutti[1].Ingressi.isEmpty());  // a zero shows empty
    EXPECT_TRUE(tutti[1].Manuale());
    db::Database d = Apri();
    EXPECT_EQ(CategorieIncassi(d), (QStringList{QString(), S("Contanti"), S("Ingresso"), S("Spese d'ufficio")}));
}

// The list's amounts and dates are written without the archive's format
// function: they must read exactly as format(x, '0.00') and the stored date's
// text do, on the rounding edges and on values the layer stores otherwise.
TEST_F(Incassi, ImportiEDateDellElencoComeLArchivio)
{
    db::Database d = Apri();
    const double importi[] = {0, 25.5, -25.5, 0.004, 0.005, -0.005, 0.0049999, 1.005, 2.675, 0.125, 9.995, 99.995,
                              -99.995, 1234567.891, 1e14 + 0.5, 123456789012345.0, 1e20, 3.0e-9, 0.1 + 0.2};
    for (double x : importi) {
        const QString atteso = Valore(S("SELECT format(?, '0.00')"), {x}).toString();
        EXPECT_EQ(ImportoElenco(d, x), core::NumeroDaTesto(atteso) == 0 ? QString() : atteso) << x;
    }
    EXPECT_EQ(ImportoElenco(d, 7), S("7,00"));
    EXPECT_EQ(ImportoElenco(d, qlonglong(-12)), S("-12,00"));
    EXPECT_EQ(ImportoElenco(d, S("12.5")), S("12,50"));  // a text: the archive's format itself
    EXPECT_TRUE(ImportoElenco(d, db::Value()).isEmpty());

    const db::Value date[] = {QDateTime(QDate(2026, 7, 1), QTime(0, 0)), QDateTime(QDate(2026, 7, 1), QTime(9, 5)),
                              QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(18, 30)),
                              QDateTime(QDate(999, 1, 2), QTime(0, 0)), S("non è una data"), db::Value()};
    for (const db::Value& v : date)
        EXPECT_EQ(DataElenco(v), db::toText(db::nz(v, QString()))) << v.toString().toStdString();
}

// A day and a season are read through the date's index, and the categories
// through the category's: nothing of the other seasons is stepped through,
// and the rows are those the stored dates give by day, whatever their time.
TEST_F(Incassi, UnGiornoEUnaStagioneSenzaLeAltreStagioni)
{
    Sql(S("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
          "INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, Data, Descrizione,"
          " Ingressi, Uscite) SELECT 0, 'Manuale', CASE WHEN i % 2 THEN 'Contanti' ELSE 'contanti' END,"
          " date('2024-05-01', '+' || (i % 300) || ' days') || ' 00:00:00', 'Vecchio', 1, 0 FROM n"));
    // The edges of a day: without its time, at its last second, the next midnight.
    Sql(S("INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, Data, Descrizione,"
          " Ingressi, Uscite) VALUES (0, 'Manuale', 'Bancomat', '2026-07-02', 'Senza ora', 2, 0),"
          " (0, 'Manuale', '', '2026-07-02 23:59:59', 'Ultimo secondo', 4, 0),"
          " (0, 'Manuale', 'Bancomat', '2026-07-03 00:00:00', 'Giorno dopo', 8, 0)"));
    db::Database d = Apri();
    const struct {
        SelezioneIncassi sel;
        QStringList attese;
        const char* ingressi;
    } casi[] = {
        {{S("02/07/2026"), S("02/07/2026"), {}, SelezioneIncassi::Tutti},
         {S("Senza ora"), S("Cancelleria"), S("Ingresso 4"), S("Ultimo secondo")}, "18,00"},
        {{S("02/07/2026"), S("03/07/2026"), S("Bancomat"), SelezioneIncassi::SoloIngressi},
         {S("Senza ora"), S("Giorno dopo")}, "10,00"},
        {{S("03/07/2026"), S("03/07/2026"), S("contanti"), SelezioneIncassi::Tutti}, {S("Rettifica")}, "7,00"},
        {{S("01/01/2026"), S("31/12/2026"), {}, SelezioneIncassi::Tutti},
         {S("Acconto pren. 1"), S("Senza ora"), S("Cancelleria"), S("Ingresso 4"), S("Ultimo secondo"), S("Rettifica"),
          S("Vuoto"), S("Giorno dopo")},
         "133,00"},
    };
    for (const auto& c : casi) {
        prova::PassiScansione passi;
        EXPECT_EQ(Descrizioni(LeggiMovimenti(d, c.sel)), c.attese) << c.sel.Dal.toStdString();
        EXPECT_EQ(CalcolaTotaliIncassi(d, c.sel).TotaleIngressi, S(c.ingressi));
        EXPECT_EQ(passi.Di(S("TabellaMovimentiSoldi")), 0) << passi.Elenco().toStdString();
        // A category of a period is looked for among the period's movements,
        // not among that category's of every season.
        db::Params p;
        const QString condizioni = QueryGenerale(c.sel, p);
        for (const char* lettura : {"Indice, Descrizione", "SUM(Ingressi), count(*)"}) {
            db::Recordset piano = d.OpenRecordset(S("EXPLAIN QUERY PLAN SELECT ") + S(lettura) +
                                                      S(" FROM TabellaMovimentiSoldi WHERE indice > 0 ") + condizioni,
                                                  p);
            QString dettagli;
            for (; !piano.Eof(); piano.MoveNext())
                dettagli += db::toText(piano.Fields(3)) + S("\n");
            EXPECT_TRUE(dettagli.contains(S("(Data>?"))) << dettagli.toStdString();
        }
    }
    // Null and the empty text apart, a category in any letter case once (as first stored).
    Sql(S("UPDATE TabellaMovimentiSoldi SET Tipo = NULL WHERE Descrizione = 'Vuoto'"));
    prova::PassiScansione passi;
    EXPECT_EQ(CategorieIncassi(d), (QStringList{QString(), QString(), S("Bancomat"), S("Contanti"), S("Ingresso"),
                                                S("Spese d'ufficio")}));
    EXPECT_EQ(passi.Di(S("TabellaMovimentiSoldi")), 0) << passi.Elenco().toStdString();
}

TEST_F(Incassi, FinestraModificaECancella)
{
    ui::FixedClock oggi(QDate(2026, 7, 2));
    auto& f = ui::Forms::get<F_Incassi>();
    EXPECT_TRUE(f.Tutti->Value());
    EXPECT_EQ(f.Dal->Text(), S("02/07/2026"));
    ASSERT_EQ(f.RigheArt->Rows(), 3);
    EXPECT_TRUE(f.RigheArt->CellFontBoldAt(1, 5));    // "Manuale" in bold
    EXPECT_FALSE(f.RigheArt->CellFontBoldAt(2, 5));
    EXPECT_EQ(f.TotaleUscite->Text(), S("25,50"));

    // A deposit movement chosen and changed becomes "Manuale" and keeps its link.
    f.RigheArt->SetRow(2);
    f.RigheArt_Click();
    EXPECT_EQ(f.Descrizione->Text(), S("Ingresso 4"));
    EXPECT_EQ(f.Ingressi->Text(), S("12,00"));
    EXPECT_TRUE(f.Uscite->Text().isEmpty());
    const int indice = f.Indice->Text().toInt();
    f.Ingressi->SetText(S("15"));
    dialoghi->Answer(ui::vbYes, S("Attenzione si stà aggiornando un movimento già esistente. Continuare?"));
    f.Command2_Click();
    EXPECT_EQ(Valore(S("SELECT TipoMovimentoAssociato FROM TabellaMovimentiSoldi WHERE Indice = ?"), {indice}).toString(), S("Manuale"));
    EXPECT_EQ(Valore(S("SELECT IndiceMovimentoAssociato FROM TabellaMovimentiSoldi WHERE Indice = ?"), {indice}).toInt(), 11);
    EXPECT_EQ(Valore(S("SELECT Ingressi FROM TabellaMovimentiSoldi WHERE Indice = ?"), {indice}).toDouble(), 15.0);
    EXPECT_TRUE(f.Indice->Text().isEmpty());

    // Checks: date, description, amount; a text over its column is refused and kept.
    dialoghi->Answer(ui::vbOK, S("Attenzione, inserire una data al movimento!"));
    f.Command2_Click();
    MovimentoManuale lungo{{}, {}, S("02/07/2026"), QString(251, QLatin1Char('x')), S("-4"), {}};
    EXPECT_EQ(ControllaMovimento(lungo).messaggio, S("Attenzione, la descrizione non può superare i 250 caratteri!"));
    f.Data->SetText(S("02/07/2026"));
    f.Uscite->SetText(S("-4"));
    f.Descrizione->SetText(S("Nuova"));
    f.Tipo->SetText(S("Spese d'ufficio"));
    f.Command2_Click();  // new: no question
    EXPECT_EQ(Conta(), 6);
    ASSERT_EQ(f.RigheArt->Rows(), 4);

    // "Cancella" with nothing chosen, then with a row.
    dialoghi->Answer(ui::vbOK, S("Attenzione, selezionare il movimento da cancellare"));
    f.Command15_Click();
    f.RigheArt->SetRow(3);
    f.RigheArt_Click();
    dialoghi->Answer(ui::vbYes, S("Attenzione, cancellare il movimento selezionato?"));
    f.Command15_Click();
    EXPECT_EQ(Conta(), 5);

    // "Cancella Visualizzati" deletes the listed rows, not what new dates would select.
    f.Dal->SetText(S("01/07/2026"));
    f.Al->SetText(S("03/07/2026"));
    dialoghi->Answer(ui::vbYes, S("Attenzione, questa operazione cancellerà tutti i movimenti visualizzati (2), continuare?"));
    dialoghi->Type(S("confermo"), S("PER EFFETTUARE L'OPERAZIONE DIGITARE: Confermo"));
    f.Command4_Click();
    EXPECT_EQ(Conta(), 3);
    EXPECT_EQ(f.RigheArt->Rows(), 4);  // the list refreshed with the new dates
}

// The list's texts made side by side in shared blocks read as Qt makes them,
// outlive their maker and each other, and change one without the others,
// also once the rest of their block is gone (a text then grows in place).
TEST(TestiInBlocchi, OgniTestoComeQtLoFaEDaSolo)
{
    std::vector<QString> numeri, testi;
    const qint64 valori[] = {0, 7, -7, 2700810, INT_MAX, -1LL - INT_MAX, 9223372036854775807LL, -9223372036854775807LL - 1};
    const QByteArray parole[] = {"Acquisto bibite", "", "Caffè e brioche", QByteArray(5000, 'x'), "Saldo N° 12"};
    // Each round moves the values toward 0: the largest and the smallest stay in range.
    const auto valore = [](qint64 v, qint64 giro) { return v > 0 ? v - giro : v + giro; };
    {
        TestiInBlocchi b;
        for (int giro = 0; giro < 300; ++giro) {  // several blocks
            for (qint64 v : valori)
                numeri.push_back(b.Numero(valore(v, giro)));
            for (const QByteArray& p : parole)
                testi.push_back(b.Utf8(p));
        }
    }
    for (size_t i = 0; i < numeri.size(); ++i) {
        const qint64 v = valore(valori[i % std::size(valori)], qint64(i / std::size(valori)));
        ASSERT_EQ(numeri[i], QString::number(v)) << i;
        ASSERT_EQ(numeri[i].constData()[numeri[i].size()], QChar(0)) << i;
    }
    for (size_t i = 0; i < testi.size(); ++i)
        ASSERT_EQ(testi[i], QString::fromUtf8(parole[i % std::size(parole)])) << i;
    EXPECT_EQ(testi[1].isNull(), QString::fromUtf8(QByteArray("")).isNull());

    // Changing one leaves its neighbours as they were.
    QString copia = numeri[1];
    numeri[1] += S("abc");
    numeri[2].replace(0, 1, S("#"));
    EXPECT_EQ(numeri[1], S("7abc"));
    EXPECT_EQ(copia, S("7"));
    EXPECT_EQ(numeri[2], S("#7"));
    EXPECT_EQ(numeri[3], S("2700810"));
    // A text grows beside a neighbour still in use without touching it; the
    // last text left of its block grows in place, nothing else reading that room.
    auto b = std::make_unique<TestiInBlocchi>();
    QString solo = b->Numero(42);
    b->Numero(43);  // made and dropped at once
    QString vicino = b->Numero(44);
    QString ultimo = b->Numero(45);
    b.reset();
    solo.append(QString(100, QLatin1Char('z')));
    EXPECT_EQ(solo, S("42") + QString(100, QLatin1Char('z')));
    EXPECT_EQ(vicino, S("44"));
    EXPECT_EQ(ultimo, S("45"));
    solo.clear();
    vicino.clear();
    ultimo.append(QString(5000, QLatin1Char('y')));
    EXPECT_EQ(ultimo, S("45") + QString(5000, QLatin1Char('y')));
    numeri.clear();
    testi.clear();
    EXPECT_EQ(copia, S("7"));
}

TEST_F(Incassi, RigheDiStampa)
{
    const std::vector<double> larghezze{0, 0, 0, 1505, 1115, 4565, 1025, 1025};
    std::vector<QStringList> griglia{
        {S(""), S(""), S(""), S("Tipo"), S("Data"), S("Descrizione"), S("Uscite"), S("Ingressi")},
        {S("1"), S("10"), S("Acconto"), S("Contanti"), S("01/07/2026"), QString(60, QLatin1Char('d')), S(""), S("12345.678,90")}};
    const QStringList senza = RigheStampaIncassi(griglia, larghezze, {});
    ASSERT_EQ(senza.size(), 5);
    EXPECT_EQ(senza[0], QString(141, QLatin1Char('-')));
    // The amount columns hold 9.999.999,99 (12 characters, not the 10 of their width).
    EXPECT_EQ(senza[1].size(), 103);
    EXPECT_EQ(senza[3].size(), 103);
    EXPECT_EQ(senza[3], S("Contanti       |01/07/2026 |") + QString(48, QLatin1Char('d')) + S("|            |12345.678,90|"));
    // A figure wider still is printed whole, never cut.
    griglia[1][7] = S("123.456.789,00");
    EXPECT_TRUE(RigheStampaIncassi(griglia, larghezze, {})[3].endsWith(S("|123.456.789,00|")));
    const QStringList con = RigheStampaIncassi(griglia, larghezze, S("Contanti"));
    EXPECT_EQ(con[0], S("Tipo: Contanti"));
    EXPECT_EQ(RigheStampaIncassi({}, larghezze, {}).size(), 3);
    EXPECT_EQ(NumeroParametro(S("1.234,50")), S("1234,5"));
    EXPECT_EQ(NumeroParametro(S("0,00")), S("0"));
}

// "Stampa Visualizzati": the totals the window shows print as amounts, whole
// ones and those above a thousand included.
TEST_F(Incassi, StampaVisualizzatiConITotaliComeImporti)
{
    core::RegistraMovimentoSoldi(0, S("Manuale"), S("Contanti"), QDate(2026, 7, 4), S("Incasso"), 0, 1180);
    report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
    const QString pdf = dir.filePath(S("incassi.pdf"));
    report::hooks().choosePdfFile = [&](const QString&) { return pdf; };
    ui::FixedClock oggi(QDate(2026, 7, 2));
    auto& f = ui::Forms::get<F_Incassi>();
    ASSERT_TRUE(f.StampaPdf->Visible());
    f.AbilitaStampaPdf->SetValue(ui::vbChecked);
    struct Caso {
        const char *dal, *al, *uscite, *ingressi;
    } casi[] = {
        {"03/07/2026", "03/07/2026", "3,00", "7,00"},
        {"01/07/2026", "04/07/2026", "28,50", "1.299,00"},
    };
    for (const Caso& c : casi) {
        f.Dal->SetText(S(c.dal));
        f.Al->SetText(S(c.al));
        f.Aggiorna_Click();
        ASSERT_EQ(f.TotaleUscite->Text(), S(c.uscite));
        QFile::remove(pdf);
        f.Command5_Click();
        QProcess p;
        p.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
        p.waitForFinished(30000);
        const QString t = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        EXPECT_TRUE(t.contains(S("Totale uscite: ") + S(c.uscite))) << t.toStdString();
        EXPECT_TRUE(t.contains(S("Totale ingressi: ") + S(c.ingressi))) << t.toStdString();
    }
    report::resetHooks();
    report::setTemplateFolder(QString());
}

// The archive path as the settings window writes it, with a Windows
// separator before the file's name: the cash book and its print open it.
TEST_F(Incassi, TheCashBookAndItsPrintOpenAnArchiveNamedWithWindowsSeparators)
{
    core::RegistraMovimentoSoldi(0, S("Manuale"), S("Contanti"), QDate(2026, 7, 2), S("Incasso"), 0, 1180);
    core::PercorsoDatabase = dir.path() + S("\\Archivio.mdb");
    report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
    const QString pdf = dir.filePath(S("incassi.pdf"));
    report::hooks().choosePdfFile = [&](const QString&) { return pdf; };
    ui::FixedClock oggi(QDate(2026, 7, 2));
    auto& f = ui::Forms::get<F_Incassi>();
    f.AbilitaStampaPdf->SetValue(ui::vbChecked);
    f.Dal->SetText(S("02/07/2026"));
    f.Al->SetText(S("02/07/2026"));
    f.Aggiorna_Click();
    EXPECT_EQ(f.TotaleIngressi->Text(), S("1.192,00"));  // with the movements of the fixture
    f.Command5_Click();
    EXPECT_TRUE(QFile::exists(pdf));
    report::resetHooks();
    report::setTemplateFolder(QString());
}

// The window's list, cell by cell, as the archive's generic reading gives it:
// the same rows in the same order, the same texts and amounts, "Manuale" rows
// bold in every column, the captions, widths and alignments. Several seasons
// with the edges of a season, values stored otherwise than the window stores
// them, and selections one after another on the same grid (a longer list
// followed by a shorter one and by an empty one).
TEST_F(Incassi, LaGrigliaComeLaLetturaDellArchivio)
{
    Sql(S("INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, Data, Descrizione,"
          " Ingressi, Uscite) VALUES"
          " (1, 'Acconto', 'Contanti', '2024-08-31 00:00:00', 'Stagione prima', 40, 0),"
          " (2, 'Ingresso', 'Ingresso', '2025-04-30 23:59:59', 'Prima della stagione', 1.005, 0),"
          " (NULL, 'Manuale', NULL, '2025-05-01 00:00:00', 'Primo giorno', 0, 2.675),"
          " (3, 'Manuale', '', '2025-05-01', 'Senza ora', 1234567.891, 0.005),"
          " (4, 'manuale', 'Contanti', '2025-07-01 09:30:00', NULL, '12.5', NULL),"
          " (5, 'Saldo', 'Bancomat', '2025-07-01 00:00:00', 'Saldo 5', -7, 0.1),"
          " (6, NULL, 'Bancomat', '2025-07-01 09:30:00', 'Stessa ora', 99.995, -99.995),"
          " (0, 'Manuale', 'Spese', '2025-09-30 23:59:59', 'Ultimo secondo', NULL, 3),"
          " (7, 'Ingresso', 'Ingresso', '2025-10-01 00:00:00', 'Dopo la stagione', 8, 0)"));
    const auto attesa = [&](const QString& condizioni) {
        std::vector<QStringList> righe;
        db::Database d = Apri();
        db::Recordset rs = d.OpenRecordset(
            S("SELECT Indice, IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, Data, Descrizione,"
              " format(Uscite, '0.00'), format(Ingressi, '0.00'), Uscite IS NULL, Ingressi IS NULL"
              " FROM TabellaMovimentiSoldi WHERE Indice > 0 ") +
            condizioni + S(" ORDER BY Data, Indice"));
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < 6; ++i)
                r << db::toText(db::nz(rs.Fields(i), QString()));
            for (int i = 6; i < 8; ++i) {
                const QString t = db::toText(db::nz(rs.Fields(i), QString()));
                r << (rs.Fields(i + 2).toBool() || core::NumeroDaTesto(t) == 0 ? QString() : t);
            }
            righe.push_back(r);
        }
        return righe;
    };
    const struct {
        SelezioneIncassi sel;
        QString condizioni;
    } casi[] = {
        {{}, {}},
        {{S("01/05/2025"), S("30/09/2025"), {}, SelezioneIncassi::Tutti},
         S("AND Data >= '2025-05-01' AND Data < '2025-10-01'")},
        {{S("01/07/2025"), S("01/07/2025"), S("Bancomat"), SelezioneIncassi::Tutti},
         S("AND Data >= '2025-07-01' AND Data < '2025-07-02' AND Tipo = 'Bancomat'")},
        {{S("01/11/2025"), S("30/11/2025"), {}, SelezioneIncassi::Tutti}, S("AND 0")},
        {{{}, {}, {}, SelezioneIncassi::SoloUscite}, S("AND Uscite <> 0")},
        {{S("01/01/2024"), S("31/12/2024"), {}, SelezioneIncassi::SoloIngressi},
         S("AND Data >= '2024-01-01' AND Data < '2025-01-01' AND Ingressi <> 0")},
    };
    ui::FixedClock oggi(QDate(2026, 7, 2));
    auto& f = ui::Forms::get<F_Incassi>();
    ui::FlexGrid& g = *f.RigheArt;
    for (const auto& c : casi) {
        f.Dal->SetText(c.sel.Dal);
        f.Al->SetText(c.sel.Al);
        f.TipoRic->SetText(c.sel.TipoRic);
        (c.sel.direzione == SelezioneIncassi::SoloUscite     ? f.SoloUscite
         : c.sel.direzione == SelezioneIncassi::SoloIngressi ? f.SoloIngressi
                                                             : f.Tutti)
            ->SetValue(true);
        f.Aggiorna_Click();
        const std::vector<QStringList> righe = attesa(c.condizioni);
        SCOPED_TRACE(c.condizioni.toStdString());
        ASSERT_EQ(g.Rows(), static_cast<int>(righe.size()) + 1);
        ASSERT_EQ(g.Cols(), 8);
        QStringList testata;
        for (int col = 0; col < 8; ++col)
            testata << g.TextMatrix(0, col);
        EXPECT_EQ(testata, (QStringList{S("Indice"), S("IndiceMovimentoAssociato"), S("TipoMovimentoAssociato"), S("Tipo"),
                                        S("Data"), S("Descrizione"), S("Uscite"), S("Ingressi")}));
        for (size_t r = 0; r < righe.size(); ++r) {
            QStringList celle;
            for (int col = 0; col < 8; ++col)
                celle << g.TextMatrix(static_cast<int>(r) + 1, col);
            EXPECT_EQ(celle, righe[r]) << r;
            const bool manuale = righe[r][2] == S("Manuale");
            for (int col = 0; col < 8; ++col) {
                EXPECT_EQ(g.CellFontBoldAt(static_cast<int>(r) + 1, col), manuale) << r << " " << col;
                EXPECT_EQ(g.CellBackColorAt(static_cast<int>(r) + 1, col), 0);
            }
        }
        const double larghezze[] = {0, 0, 0, f.Tipo->Width() + 20, f.Data->Width() + 20, f.Descrizione->Width() + 20,
                                    f.Uscite->Width() + 20, f.Ingressi->Width() + 20};
        for (int col = 0; col < 8; ++col)
            EXPECT_EQ(g.ColWidth(col), larghezze[col]) << col;
        EXPECT_EQ(g.ColAlignment(6), ui::flexAlignRightBottom);
        EXPECT_EQ(g.ColAlignment(7), ui::flexAlignRightBottom);
        EXPECT_EQ(g.ColAlignment(5), ui::flexAlignGeneral);
    }
    // The first case is the whole archive: a text amount, a Null one, the fixture's day rows.
    EXPECT_EQ(attesa({}).size(), 14u);
}

// The window adds up its totals from the rows it shows: they read as the SUM
// over the same selection does, for every selection (period, category,
// direction), on a season of amounts that round at the cent, negative ones,
// Null ones and every kind of movement. Where the rows' order could move the
// sum across a rounding edge (the category's index gives SUM another order
// than the list's), the window asks the SUM.
TEST_F(Incassi, TotaliDelleRigheComeLaSomma)
{
    Sql(S("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
          "INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, Data, Descrizione,"
          " Ingressi, Uscite) SELECT i, CASE i % 6 WHEN 0 THEN 'Acconto' WHEN 1 THEN 'Prenotazione' WHEN 2 THEN 'Ingresso'"
          " WHEN 3 THEN 'Manuale' WHEN 4 THEN 'Saldo' ELSE 'Documento' END,"
          " CASE i % 4 WHEN 0 THEN 'Contanti' WHEN 1 THEN 'Bancomat' WHEN 2 THEN 'contanti' ELSE NULL END,"
          " date('2025-06-01', '+' || ((i * 7919) % 107) || ' days') || ' 00:00:00', 'Movimento ' || i,"
          " CASE WHEN i % 13 = 0 THEN NULL WHEN i % 5 = 0 THEN 0 ELSE ((i * 7907) % 40000 - 9000) / 1000.0 END,"
          " CASE WHEN i % 11 = 0 THEN NULL WHEN i % 3 = 0 THEN ((i * 104729) % 9000) / 200.0 + 0.005 ELSE 0 END FROM n"));
    using D = SelezioneIncassi;
    const D selezioni[] = {
        {},
        {S("01/06/2025"), S("15/09/2025"), {}, D::Tutti},
        {S("10/07/2025"), S("10/07/2025"), {}, D::Tutti},
        {S("01/06/2025"), S("15/09/2025"), S("Contanti"), D::Tutti},
        {{}, {}, S("bancomat"), D::Tutti},
        {S("01/06/2025"), S("15/09/2025"), {}, D::SoloIngressi},
        {S("01/06/2025"), S("31/07/2025"), {}, D::SoloUscite},
        {S("01/01/2020"), S("31/12/2020"), {}, D::Tutti},
    };
    ui::FixedClock oggi(QDate(2025, 7, 10));
    auto& f = ui::Forms::get<F_Incassi>();
    db::Database d = Apri();
    const auto mostra = [&](const D& s) {
        f.Dal->SetText(s.Dal);
        f.Al->SetText(s.Al);
        f.TipoRic->SetText(s.TipoRic);
        (s.direzione == D::SoloUscite ? f.SoloUscite : s.direzione == D::SoloIngressi ? f.SoloIngressi : f.Tutti)
            ->SetValue(true);
        f.Aggiorna_Click();
    };
    int dalleRighe = 0;
    for (const D& s : selezioni) {
        SCOPED_TRACE((s.Dal + S(" ") + s.Al + S(" ") + s.TipoRic).toStdString() + " " + std::to_string(s.direzione));
        const TotaliIncassi somma = CalcolaTotaliIncassi(d, s);
        SommeElenco somme;
        int righe = 0;
        PerOgniMovimento(d, s, [&](MovimentoElenco&&) { ++righe; }, &somme);
        TotaliIncassi t;
        // A sum on a rounding edge is left to the SUM; far from it, the rows tell it.
        if (somme.Totali(&t)) {
            ++dalleRighe;
            EXPECT_EQ(t.TotaleIngressi, somma.TotaleIngressi);
            EXPECT_EQ(t.TotaleUscite, somma.TotaleUscite);
            EXPECT_EQ(t.Movimenti, somma.Movimenti);
        }
        EXPECT_EQ(righe, somma.Movimenti);
        mostra(s);
        EXPECT_EQ(f.TotaleIngressi->Text(), somma.TotaleIngressi);
        EXPECT_EQ(f.TotaleUscite->Text(), somma.TotaleUscite);
        EXPECT_EQ(f.RigheArt->Rows() - 1, somma.Movimenti);
    }
    EXPECT_GE(dalleRighe, 6);  // the totals of the season, of a day, of a category ... come from the rows

    // Large amounts that cancel out: added in the list's order (by day) the
    // half cent rounds up, in the category index's order (as stored) down.
    Sql(S("INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, Data, Descrizione,"
          " Ingressi, Uscite) VALUES (0, 'Manuale', 'Bilancio', '2025-08-01 00:00:00', 'Grande', 100000, 0),"
          " (0, 'Manuale', 'Bilancio', '2025-08-03 00:00:00', 'Centesimo e mezzo', 0.015, 0),"
          " (0, 'Manuale', 'Bilancio', '2025-08-02 00:00:00', 'Storno', -100000, 0)"));
    const D bilancio{{}, {}, S("Bilancio"), D::Tutti};
    const TotaliIncassi somma = CalcolaTotaliIncassi(d, bilancio);
    const double perGiorno = (100000.0 + -100000.0) + 0.015, comeScritti = (100000.0 + 0.015) + -100000.0;
    ASSERT_NE(core::FormattaImporto(perGiorno), core::FormattaImporto(comeScritti));
    SommeElenco somme;
    PerOgniMovimento(d, bilancio, [](MovimentoElenco&&) {}, &somme);
    TotaliIncassi t;
    EXPECT_FALSE(somme.Totali(&t));
    mostra(bilancio);
    EXPECT_EQ(f.TotaleIngressi->Text(), somma.TotaleIngressi);
    EXPECT_EQ(f.TotaleUscite->Text(), S("0,00"));
    EXPECT_EQ(f.RigheArt->Rows(), 4);
}
