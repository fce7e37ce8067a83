// The data migrations of the upgrade.
#include "Ambiente.h"

#include "archive/F_AllineamentoInCorso.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <thread>


namespace prova {
namespace {

// Each test starts from a newly created archive and keeps its own connection d open on it. The
// migrations are called without a connection, so the checks read their effect back from the
// tables, through d or through Valore and Conta.
class Migrazioni : public ArchivioDiProva {
protected:
    void SetUp() override
    {
        ArchivioDiProva::SetUp();
        ArchivioNuovo();
        d = Apri();
    }
    // Reads the row of Variabili itself, so the check sees what the archive holds.
    QString Variabile(const char* nome)
    {
        return Valore(S("select ValoreStringa from Variabili where NomeVar = ?"), {S(nome)}).toString();
    }
    db::Database d;
};

// The notice window open at this moment, or nullptr.
archive::F_AllineamentoInCorso* Avviso()
{
    // A notice that is loaded but hidden counts as closed, hence the visibility test after the
    // null test.
    archive::F_AllineamentoInCorso* f = ui::Forms::find<archive::F_AllineamentoInCorso>();
    return f && f->Visible() ? f : nullptr;
}

// The paintings of the notice's text.
class DisegniAvviso : public QObject {
public:
    // Installed on the application, the filter sees the events of the label without needing a
    // pointer to it, so it can be in place before the notice window exists.
    DisegniAvviso() { qApp->installEventFilter(this); }
    ~DisegniAvviso() override { qApp->removeEventFilter(this); }
    int disegni = 0;

protected:
    // A painting counts only when label name, window name and caption all match, so the changing
    // count in Label2 adds nothing. The cast gives nullptr for objects of other kinds, which is
    // why l is tested before it is used.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* l = dynamic_cast<ui::Label*>(o);
        if (e->type() == QEvent::Paint && l && l->Name() == QLatin1String("Label1")
            && l->window()->objectName() == QLatin1String("F_AllineamentoInCorso")
            && l->Caption() == QLatin1String("Attendere allineamento database in corso..."))
            ++disegni;
        // False passes the event on to its widget; true would swallow it and the notice would not
        // be painted at all.
        return false;
    }
};

// The registered function takes the place of the real booking save and records, call by call, the
// index, the silent flag and what the notice shows. The checks after the run compare these
// records.
TEST_F(Migrazioni, EveryBookingIsSavedAgainInSilentModeBehindTheNotice)
{
    // The numbers go in as 3, 1, 2 while the calls expected are 1, 2, 3, so passing the booking
    // numbers on in insertion order would fail.
    for (int n : {3, 1, 2})
        AggiungiRiga(d, S("TabellaPrenotazioniSpiaggia"), {{S("NumeroPrenotazione"), n}});
    QList<int> salvate;
    QList<bool> silenziose;
    QString testoAvviso;
    QStringList avanzamento;
    DisegniAvviso disegni;
    // -1 means no save was called yet; 0 would be a real count, that of a notice not painted in
    // time.
    int disegniAlPrimo = -1;
    archive::RegistraRisalvaPrenotazione([&](int indice, const std::function<void()>&) {
        // The notice shows its text before the first booking is saved again.
        if (disegniAlPrimo < 0)
            disegniAlPrimo = disegni.disegni;
        // Read on entry, before this booking counts as done, so the first text is "0 di 3 (0%)".
        // Without a visible notice nothing is appended and the list comes out short.
        if (archive::F_AllineamentoInCorso* f = Avviso())
            avanzamento << f->Label2->Caption();
        salvate << indice;
        silenziose << core::RegistrazioneSilenziosa;
        // A save takes a while: the count is painted before the next one.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Overwritten by each save, so the text checked is that of the last one. The two booleans
        // are formatted as 1 or 0.
        if (archive::F_AllineamentoInCorso* f = Avviso())
            testoAvviso = QStringLiteral("%1|%2|%3|%4|%5")
                              .arg(f->Caption(), f->Label1->Caption())
                              .arg(f->Label1->FontSize())
                              .arg(f->Label1->FontBold())
                              .arg(f->Label1->ForeColor() == ui::vbBlue);
    });

    EXPECT_TRUE(archive::RiallineaPrenotazioni());
    EXPECT_EQ(salvate, (QList<int>{1, 2, 3}));
    EXPECT_EQ(silenziose, (QList<bool>{true, true, true}));
    EXPECT_EQ(testoAvviso, S("Attendere...|Attendere allineamento database in corso...|18|1|1"));
    EXPECT_GT(disegniAlPrimo, 0);
    // The percentage is cut, not rounded: 2 of 3 is 66.67 and shows as 66.
    EXPECT_EQ(avanzamento, (QStringList{S("0 di 3 (0%)"), S("1 di 3 (33%)"), S("2 di 3 (66%)")}));
    EXPECT_FALSE(core::RegistrazioneSilenziosa);
    EXPECT_EQ(Avviso(), nullptr);
}

// An empty booking table is a success that calls nothing, while the same step with a booking and
// an empty function returns false.
TEST_F(Migrazioni, NoBookingsNoSave)
{
    bool chiamata = false;
    archive::RegistraRisalvaPrenotazione([&](int, const std::function<void()>&) { chiamata = true; });
    EXPECT_TRUE(archive::RiallineaPrenotazioni());
    EXPECT_FALSE(chiamata);
    EXPECT_FALSE(core::RegistrazioneSilenziosa);

    // Bookings but no booking save to drive: the step does not complete.
    archive::RegistraRisalvaPrenotazione({});
    AggiungiRiga(d, S("TabellaPrenotazioniSpiaggia"), {{S("NumeroPrenotazione"), 1}});
    EXPECT_FALSE(archive::RiallineaPrenotazioni());
}

// Customers attached to bookings become rows of the names table, with the holders numbered first.
TEST_F(Migrazioni, AttachedCustomersBecomeNamesOfTheBookings)
{
    // The map is taken by value, so each call adds its three fixed fields to its own copy.
    const auto link = [&](int prenotazione, QVariant ragSociale, int intestatario, QVariantMap extra = {}) {
        extra[S("IndicePrenotazioneAssociata")] = prenotazione;
        extra[S("RagSociale")] = ragSociale;
        extra[S("ClienteIntestatario")] = intestatario;
        AggiungiRiga(d, S("TabellaAnagraficheAssociatePrenotazioniSpiaggia"), extra);
    };
    link(5, S("Rossi"), 0, {{S("Cellulare"), S("333 1")}, {S("Telefono"), S("")}, {S("Fax"), S("0544 2")}});
    link(7, S("Bianchi"), 1, {{S("Telefono"), S("0544 3")}});
    // A name of blanks and a null name both give no row, even though these customers are marked as
    // holders.
    link(9, S("   "), 1);
    link(9, QVariant(), 1);

    EXPECT_TRUE(archive::ConvertiAnagraficheInNominativiAggiuntivi());
    db::Recordset rs = d.OpenRecordset(S("select * from TabellaNominativiAggiuntivi order by NumeroRiga"));
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe << QStringLiteral("%1|%2|%3|%4|[%5]")
                     .arg(rs[S("NumeroRiga")].toInt())
                     .arg(rs[S("IndicePrenotazioneAssociata")].toInt())
                     .arg(rs[S("Tipo")].toString(), rs[S("Nominativo")].toString(), rs[S("RecapitoTel")].toString());
    // Bianchi was added second but is the holder, so it takes row 1. The two spaces in Rossi's
    // contact come from the empty Telefono between Cellulare and Fax; Bianchi, with a telephone
    // alone, gets no spaces around it.
    EXPECT_EQ(righe, (QStringList{S("1|7|INTESTATARIO|Bianchi|[0544 3]"),
                                  S("2|5|NOMINATIVO AGGIUNTIVO|Rossi|[333 1  0544 2]")}));

    // Once the table holds a row, nothing more is added.
    link(11, S("Verdi"), 1);
    EXPECT_TRUE(archive::ConvertiAnagraficheInNominativiAggiuntivi());
    EXPECT_EQ(Conta(S("select * from TabellaNominativiAggiuntivi")), 2);
}

// One key that the defaults replace and one that they must leave alone are written beforehand.
TEST_F(Migrazioni, RegisterDefaultsOverwriteTheirTenKeysOnly)
{
    core::ScriviVariabileStringa(S("MisuratoreFiscale_SDP"), S("VIRGOLA"));
    core::ScriviVariabileStringa(S("MisuratoreFiscale_Rep_5"), S("8"));
    EXPECT_TRUE(archive::ImpostaRepartiMisuratoreFiscale());
    EXPECT_EQ(Variabile("MisuratoreFiscale_SDP"), S("NESSUNO"));
    EXPECT_EQ(Variabile("MisuratoreFiscale_SDQ"), S("PUNTO"));
    EXPECT_EQ(Variabile("MisuratoreFiscale_IvaRep_0"), S("21"));
    EXPECT_EQ(Variabile("MisuratoreFiscale_Rep_3"), S("4"));
    EXPECT_EQ(Variabile("MisuratoreFiscale_Rep_5"), S("8"));
    // Ten default keys plus Rep_5 make 11; SDP is one of the ten and was overwritten in place, as
    // a second row for it would give 12.
    EXPECT_EQ(Conta(S("select * from Variabili")), 11);
}

TEST_F(Migrazioni, DepositsGetDescriptionAndPaymentType)
{
    // The case name goes into Numero, by which the loop below finds the row again.
    const auto acconto = [&](const char* nome, QVariant descrizione, QVariant fattura, const char* tipo = "Acconto") {
        AggiungiRiga(d, S("TabellaMovimentiSpiaggia"),
                     {{S("Tipo"), S(tipo)}, {S("Descrizione"), descrizione}, {S("EseguitaFatturaRicevuta"), fattura},
                      {S("TipoPagamento"), S("Contanti")}, {S("Numero"), S(nome)}});
    };
    acconto("vuota", S(""), 1);
    acconto("mancante", QVariant(), 0);
    acconto("scritta", S("Caparra"), QVariant());
    acconto("articolo", S(""), 1, "Attrezzature");

    EXPECT_TRUE(archive::AggiornaAccontiMovimentiSpiaggia());
    // An empty description becomes "Acconto" but a null one stays null. Flag 1 gives
    // "Ricevuta/Fattura", 0 and null give "Altro", and a row of another Tipo keeps both values.
    const QList<std::tuple<const char*, QVariant, const char*>> attese = {
        {"vuota", S("Acconto"), "Ricevuta/Fattura"},
        {"mancante", QVariant(), "Altro"},
        {"scritta", S("Caparra"), "Altro"},
        {"articolo", S(""), "Contanti"},
    };
    for (const auto& [nome, descrizione, tipo] : attese) {
        db::Recordset rs = d.OpenRecordset(S("select * from TabellaMovimentiSpiaggia where Numero = ?"), {S(nome)});
        ASSERT_FALSE(rs.Eof());
        // Nullness is compared on its own because a null QVariant also converts to an empty
        // string, which would hide the difference.
        EXPECT_EQ(db::isNull(rs[S("Descrizione")]), db::isNull(descrizione)) << nome;
        if (!db::isNull(descrizione))
            EXPECT_EQ(rs[S("Descrizione")].toString(), descrizione.toString()) << nome;
        EXPECT_EQ(rs[S("TipoPagamento")].toString(), S(tipo)) << nome;
    }
}

// On a large archive the deposits' update reads every booking row: the
// notice stays up and painted and the program's timers run meanwhile.
TEST_F(Migrazioni, TheDepositsUpdateOfALargeArchiveKeepsTheNoticePainted)
{
    // A single statement makes 120000 deposits; i % 2 sets the flag on the odd half, leaving 60000
    // rows to become "Altro".
    d.Execute(S("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120000) "
                "INSERT INTO TabellaMovimentiSpiaggia (Tipo, Descrizione, EseguitaFatturaRicevuta, TipoPagamento, Numero) "
                "SELECT 'Acconto', '', i % 2, 'Contanti', i FROM n"));
    // The longest time the timer waited while the notice was up.
    qint64 attesaMassima = 0;
    int giriConAvviso = 0;
    DisegniAvviso disegni;
    QElapsedTimer t;
    QTimer timer;
    timer.setInterval(10);
    // The timer can fire during the update only if the update lets events run. restart() returns
    // the time since the previous tick; ticks without the notice just reset it, so the wait before
    // the notice opens is mostly left out.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (Avviso()) {
            ++giriConAvviso;
            attesaMassima = std::max(attesaMassima, t.restart());
        } else {
            t.restart();
        }
    });
    // Started before the timer, so that the first restart() measures from a valid point.
    t.start();
    timer.start();
    EXPECT_TRUE(archive::AggiornaAccontiMovimentiSpiaggia());
    timer.stop();
    // Needed beside the limit below: with no tick at all attesaMassima would stay 0 and pass.
    EXPECT_GE(giriConAvviso, 3);
    EXPECT_LT(attesaMassima, 150);
    EXPECT_GE(disegni.disegni, 1);
    EXPECT_EQ(Conta(S("select * from TabellaMovimentiSpiaggia where Descrizione = 'Acconto' and TipoPagamento = 'Altro'")),
              60000);
    EXPECT_EQ(Avviso(), nullptr);
}

}  // namespace
}  // namespace prova
