// "SALDA ED EMETTI SCONTRINO ..." cut short: the desk (this test program
// started again in a child) is killed by the simulated register on a
// pseudo-terminal at a point of the receipt's issue: before the register has
// received a byte (the receipt and the settlement already stored), between the
// sale line and the payment command, or once the register has the whole
// receipt and before its echo comes back. The desk started again asks about
// the unfinished issue; Sì keeps the receipt with the settled booking, its
// "Saldo" deposit and its cash-book movement, No removes the receipt and the
// settlement in one transaction. Either way the archive holds no receipt
// without its payment and no payment without its receipt.
#include "Prenotazioni.h"

#include "beach/main/Prenotazioni.h"
#include "booking/payments/Pagamenti.h"
#include "core/Variabili.h"
#include "platform/system/Folders.h"
#include "support/NoteSospese.h"
#include "support/RegistratoreCheUccide.h"
#include "support/figlio.h"
#include "support/ui_input.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/PeerSeriale.h"
#include "till/ScontriniInSospeso.h"

#include <QProcess>

#include <atomic>
#include <csignal>

namespace prova {
namespace {

const char* const kArchivio = "ONDARIS_SALDO_ARCHIVIO";
const char* const kCasa = "ONDARIS_SALDO_CASA";
const char* const kPorta = "ONDARIS_SALDO_PORTA";
const char* const kIndice = "ONDARIS_SALDO_INDICE";

// Where the register stops the desk.
enum class Punto { PrimaDelPrimoByte, TraVenditaEPagamento, DopoLaStampa };

// The register: logs what it takes and echoes it; at the point asked it
// kills the desk, keeping in its log only what it had taken by then.
class RegistratoreCheFerma : public RegistratoreCheUccide {
public:
    explicit RegistratoreCheFerma(Punto punto) : RegistratoreCheUccide([punto](const QByteArray& tutto) {
        switch (punto) {
        case Punto::PrimaDelPrimoByte:
            return qsizetype(0);
        case Punto::TraVenditaEPagamento: {
            const qsizetype vendita = tutto.indexOf("H1R");
            return vendita >= 0 ? vendita + 3 : qsizetype(-1);
        }
        case Punto::DopoLaStampa:
            // The payment command closes the receipt ("1T" and the like).
            return tutto.endsWith('T') || tutto.endsWith("Ta") ? tutto.size() : qsizetype(-1);
        }
        return qsizetype(-1);
    })
    {
    }
    bool Fermato() { return *Ucciso(); }
};

class ScontrinoInterrotto : public Prenotazioni {
protected:
    void SetUp() override
    {
        Prenotazioni::SetUp();
        QString casa = Cartella();
        if (qEnvironmentVariableIsSet(kArchivio)) {
            // The child: the parent's archive and configuration folder.
            core::ChiudiConnessioneArchivio();
            core::PercorsoDatabase = qEnvironmentVariable(kArchivio);
            casa = qEnvironmentVariable(kCasa);
            sys::SetHomeRoot(casa);
        }
        till::ScontriniInSospeso::ImpostaCartella(casa + S("/ScontriniInSospeso"));
        core::MisuratoreFiscaleCollegato = true;
        core::ScriviVariabileStringa(S("MisuratoreFiscale_IvaRep_0"), S("22"));
        core::ScriviVariabileStringa(S("MisuratoreFiscale_Rep_0"), S("1"));
        core::ScriviVariabileStringa(S("MisuratoreFiscale_VerificaEsitoComunicazione"), S("1"));
    }
    void TearDown() override
    {
        till::ScontriniInSospeso::ImpostaCartella(QString());
        Prenotazioni::TearDown();
    }
    // The desk started again: the question about the unfinished issue
    // answered (nullopt: none expected).
    void RispondiAlRiavvio(std::optional<bool> stampato)
    {
        dialoghi->ClearRecords();
        if (stampato) {
            dialoghi->Answer(*stampato ? vbYes : vbNo);
            if (!*stampato)
                dialoghi->Answer(vbOK);
        }
        till::ChiediScontriniInSospeso();
    }
    // A booking of 150,00 with a stored deposit of 50,00: 100,00 left to pay.
    int Prenotazione(int posto)
    {
        booking::Prenotazione p;
        p.Testata.DataPrenotazione = D(1, 5);
        p.Testata.Stato = S("Aperto");
        p.Testata.Totale = 150;
        p.Testata.TotaleAcconto = 50;
        p.Posti = {Pp(S("1"), QString::number(posto), S("01/07/2025"), S("15/07/2025"))};
        p.Righe = {Riga(1, S("01/07/2025"), S("15/07/2025"), S("L"), S("1"), S("150"))};
        p.Acconti = {{S("20/06/2025"), S("Acconto"), S("50,00"), S("Contanti")}};
        booking::OpzioniScrittura o;
        o.oggi = ui::Clock::Today();
        EXPECT_EQ(booking::ScriviPrenotazione(p, o), booking::EsitoScrittura::Registrata);
        return p.Testata.Indice;
    }
    // The desk's settle road in a child, stopped by the register.
    QByteArray Desk(RegistratoreCheFerma& registratore, int indice)
    {
        core::ChiudiConnessioneArchivio();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S(kArchivio), core::PercorsoDatabase);
        env.insert(S(kCasa), Cartella());
        env.insert(S(kPorta), registratore.Percorso());
        env.insert(S(kIndice), QString::number(indice));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {S("--gtest_filter=ScontrinoInterrotto.Figlio")});
        EXPECT_TRUE(p.waitForStarted(20000));
        registratore.Desk(p.processId());
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.readAllStandardOutput() + p.readAllStandardError();
    }
};

}  // namespace

// The child: the settle road on the booking the parent named.
TEST_F(ScontrinoInterrotto, Figlio)
{
    if (!qEnvironmentVariableIsSet(kArchivio))
        GTEST_SKIP() << "runs only as a child process";
    const QString porta = qEnvironmentVariable(kPorta);
    F_PrenotazioneSpiaggia& f = ApriPren(qEnvironmentVariable(kIndice).toInt());
    dialoghi->Drive([porta](QWidget* w) {
        auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
        m->Trasmissione.impostazioneDispositivo = porta;
        m->Trasmissione.pausaEcoMs = 20;
        test::Segnala("VIA");
        test::click(m->EmettiScontrinoFiscale->widget());
    });
    test::click(f.Ctl<CommandButton>(S("SaldaConScontirno"))->widget());
    Attendi(5);
    test::Segnala("FATTO");
}

TEST_F(ScontrinoInterrotto, TheRestartAsksAndKeepsOrRemovesTheReceiptWithItsSettlement)
{
    const StatoPagamento iniziale{0, 0, 1, 1, 50.0};
    int posto = 0;
    const struct {
        const char* nome;
        Punto punto;
        bool stampato;  // the operator's answer at the restart
    } casi[] = {
        {"before the first byte, answered No", Punto::PrimaDelPrimoByte, false},
        {"between the sale and the payment, answered No", Punto::TraVenditaEPagamento, false},
        {"after the print, answered Si", Punto::DopoLaStampa, true},
        {"after the print, answered No", Punto::DopoLaStampa, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const int indice = Prenotazione(++posto);
        RegistratoreCheFerma registratore(c.punto);
        const QByteArray uscita = Desk(registratore, indice);
        ASSERT_TRUE(registratore.Fermato()) << uscita.toStdString();
        EXPECT_FALSE(uscita.contains("FATTO"));
        const QByteArray registro = registratore.Registro();
        EXPECT_EQ(registro.contains("\"Saldo\"1*10000H1R"), c.punto != Punto::PrimaDelPrimoByte);
        // What the kill left: the receipt and the settlement together.
        const StatoPagamento saldata{1, 1, 2, 2, 150.0};
        EXPECT_EQ(LeggiPagamento(indice), saldata);
        const int righe = RigheScontrino(indice);
        EXPECT_GT(righe, 0);

        // The desk started again.
        const QString numero =
            Valore(S("SELECT NumeroPrenotazione FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toString();
        RispondiAlRiavvio(c.stampato);
        EXPECT_EQ(dialoghi->Pending(), 0) << dialoghi->Texts().join(S(" / ")).toStdString();
        ASSERT_FALSE(dialoghi->Texts().isEmpty());
        EXPECT_TRUE(dialoghi->Texts().first().contains(S("lo scontrino di 100,00 euro per la prenotazione N° ") + numero
                                                       + S(" del 2025")))
            << dialoghi->Texts().first().toStdString();
        EXPECT_EQ(LeggiPagamento(indice), c.stampato ? saldata : iniziale);
        EXPECT_EQ(RigheScontrino(indice), c.stampato ? righe : 0);
        if (!c.stampato) {
            // The answer says what went with the receipt.
            EXPECT_TRUE(dialoghi->Texts().last().endsWith(
                S("non stampato è stato rimosso dall'archivio: il saldo di € 100,00 e il suo movimento di cassa sono "
                  "stati rimossi e la prenotazione non risulta più saldata.")))
                << dialoghi->Texts().last().toStdString();
        }
        // Asked once: a second start asks nothing.
        RispondiAlRiavvio(std::nullopt);
        EXPECT_EQ(dialoghi->Pending(), 0);

        // The booking reads as the archive holds it, and saves.
        F_PrenotazioneSpiaggia& f = ApriPren(indice);
        EXPECT_EQ(f.Saldato->Value(), c.stampato ? vbChecked : vbUnchecked);
        EXPECT_EQ(f.Pagamenti->GrigliaScontrino->Rows(), c.stampato ? 2 : 1);
        ui::Forms::UnloadAll();
    }
}

}  // namespace prova

namespace prova {

// A free amount's receipt ("Emetti Scontrino..." of an amount that is no
// payment of the booking) kept by Sì at the next start: the operator gets
// the warning "Esci" gives; a receipt of a booking deleted meanwhile is told
// as attached to no payment.
TEST_F(ScontrinoInterrotto, SiOnAFreeAmountOrADeletedBookingSaysWhatTheReceiptIsNotAttachedTo)
{
    const std::map<QString, till::RisoluzioneScontrino> risoluzioni{
        {booking::payments::TipoScontrinoPrenotazione, booking::payments::RisoluzionePrenotazioni()}};
    const struct {
        const char* nome;
        bool cancellata;
        const char* avviso;
        const char* promessa;  // what the question says Sì keeps
    } casi[] = {
        {"free amount", false,
         "Attenzione, lo scontrino di € 30,00 emesso per la prenotazione N° 9 non è registrato come pagamento: "
         "l'importo non risulta tra gli acconti della prenotazione né nel registro di cassa. Per registrarlo "
         "aggiungere l'acconto e premere \"Registra\".",
         "Sì: lo scontrino resta registrato per la prenotazione N° 9 del 2025, ma non come pagamento: l'importo non "
         "risulta tra gli acconti della prenotazione né nel registro di cassa."},
        {"booking deleted", true,
         "Attenzione, lo scontrino di € 30,00 emesso per la prenotazione N° 9 resta registrato, ma la prenotazione "
         "è stata cancellata da un altro computer: lo scontrino non è associato ad alcun pagamento.",
         "Sì: lo scontrino resta registrato, ma la prenotazione N° 9 del 2025 è stata cancellata da un altro computer: "
         "lo scontrino non sarà associato ad alcun pagamento."},
    };
    const auto Esegui = [this](const QString& sql, const db::Params& p = {}) {
        db::Database d = Apri();
        d.Execute(sql, p);
    };
    int posto = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const int indice = Prenotazione(++posto);
        Esegui(S("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, TipoScontrino, Tipo, NumeroRiga, "
              "ImportoScontrino) VALUES (?, ?, 'TOTALE SCONTRINO', 0, 30)"),
            {indice, booking::payments::TipoScontrinoPrenotazione});
        Esegui(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = Indice WHERE IndiceScontrinoAssociato IS NULL"));
        till::NotaScontrino n;
        n.tipo = booking::payments::TipoScontrinoPrenotazione;
        n.indiceScontrino = Valore(S("SELECT max(Indice) FROM TabellaScontriniEmessi")).toInt();
        n.associato = indice;
        n.numero = 9;
        n.anno = 2025;
        n.importo = 30;
        n.ora = QDateTime(QDate(2025, 7, 3), QTime(10, 7));
        n.annulla[QStringLiteral("nonRegistrato")] = true;
        ASSERT_TRUE(test::LasciaNotaSospesa(n));
        if (c.cancellata)
            Esegui(S("DELETE FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice});
        dialoghi->ClearRecords();
        dialoghi->Answer(vbYes);
        dialoghi->Answer(vbOK, S(c.avviso));
        EXPECT_EQ(till::ChiediScontriniInSospeso(risoluzioni), 0);
        EXPECT_EQ(dialoghi->Pending(), 0) << dialoghi->Texts().join(S(" / ")).toStdString();
        EXPECT_TRUE(till::ScontriniInSospeso::Elenco().empty());
        ASSERT_FALSE(dialoghi->Texts().isEmpty());
        EXPECT_TRUE(dialoghi->Texts().first().contains(S(c.promessa))) << dialoghi->Texts().first().toStdString();
        EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE Indice = ?"), {n.indiceScontrino}).toInt(), 1);
    }
}

}  // namespace prova

namespace prova {

// The desk killed before the register received a byte of the settle
// receipt; meanwhile another desk runs "Chiudi Prenotazioni Scadute", which
// closes the booking. No at the restart removes the receipt and, with it,
// the settlement, its "Saldo" deposit and its cash-book movement, as the
// register never receipted them, and says so.
TEST_F(ScontrinoInterrotto, NoAfterAnotherDeskClosedTheBookingRemovesThePaymentStoredWithTheReceipt)
{
    const int indice = Prenotazione(1);
    RegistratoreCheFerma registratore(Punto::PrimaDelPrimoByte);
    const QByteArray uscita = Desk(registratore, indice);
    ASSERT_TRUE(registratore.Fermato()) << uscita.toStdString();
    EXPECT_TRUE(registratore.Registro().isEmpty()) << "nothing printed";
    ASSERT_EQ(LeggiPagamento(indice), (StatoPagamento{1, 1, 2, 2, 150.0}));

    // The other desk closes the bookings whose places expired.
    const beach::main::EsitoChiusura chiusura = beach::main::ChiudiPrenotazioniScadute(QDate(2025, 7, 20), {});
    ASSERT_EQ(chiusura.chiuse, 1);
    ASSERT_EQ(Valore(S("SELECT Stato FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toString(),
              S("Chiuso"));

    RispondiAlRiavvio(false);
    EXPECT_EQ(dialoghi->Pending(), 0) << dialoghi->Texts().join(S(" / ")).toStdString();
    ASSERT_EQ(dialoghi->Texts().size(), 2);
    EXPECT_TRUE(dialoghi->Texts().last().endsWith(
        S("non stampato è stato rimosso dall'archivio: la prenotazione è stata modificata da un altro computer dopo "
          "l'emissione, ma il saldo di € 100,00 e il suo movimento di cassa sono stati rimossi e la prenotazione non "
          "risulta più saldata.")))
        << dialoghi->Texts().last().toStdString();
    // The register printed nothing; the archive holds no receipt and no
    // payment of it: only the deposit of 50,00 stored before.
    EXPECT_EQ(LeggiPagamento(indice), (StatoPagamento{0, 0, 1, 1, 50.0}));
    EXPECT_DOUBLE_EQ(Valore(S("SELECT TotaleAcconto FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice})
                         .toDouble(),
                     50.0);
    EXPECT_EQ(Valore(S("SELECT Stato FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toString(),
              S("Chiuso"));
    EXPECT_EQ(Valore(S("SELECT count(*) FROM Variabili WHERE NomeVar LIKE 'ScontrinoInCorso %'")).toInt(), 0);
}

}  // namespace prova
