// The clock check of the main window's load against a Daytime server of our
// own on loopback: within and beyond ten minutes, a wrong date, a refused
// correction, the end of the program after its windows were asked to close,
// and the day's first start whose answer comes during the automatic backup.
#include "Finestra.h"

#include "core/LavoroInCorso.h"
#include "platform/system/SystemClock.h"
#include "settings/SalvataggioAutomatico.h"

#include "support/ui_input.h"

#include <QFileInfo>
#include <QPushButton>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace prova;

namespace {

class Orologio : public sys::SystemClock {
public:
    QList<QDateTime> impostati;
    sys::SetClockResult esito = sys::SetClockResult::Done;
    sys::SetClockResult set(const QDateTime& t) override
    {
        impostati << t;
        return esito;
    }
};

// Answers every connection with one line, then closes it; with a condition,
// only once the condition holds (looked at every few milliseconds).
class ServerDaytime {
public:
    explicit ServerDaytime(const QByteArray& risposta, std::function<bool()> quando = {})
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this, risposta, quando] {
            QPointer<QTcpSocket> s = server_.nextPendingConnection();
            ++connessioni;
            auto rispondi = [s, risposta] {
                if (!s)
                    return;
                s->write(risposta);
                s->disconnectFromHost();
            };
            if (!quando || quando()) {
                rispondi();
                return;
            }
            auto* attesa = new QTimer(&server_);
            QObject::connect(attesa, &QTimer::timeout, [attesa, quando, rispondi] {
                if (!quando())
                    return;
                attesa->stop();
                attesa->deleteLater();
                rispondi();
            });
            attesa->start(2);
        });
    }
    QString indirizzo() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    int connessioni = 0;

private:
    QTcpServer server_;
};

// A window that keeps unsaved work and refuses to close until told.
class ConLavoro : public ui::Form {
public:
    ConLavoro() : Form(QStringLiteral("ConLavoro")) {}
    bool rifiuta = true;

protected:
    void Form_QueryUnload(int& Cancel, int) override { Cancel = rifiuta ? 1 : 0; }
};

class ControlloOra : public Finestra {
protected:
    void SetUp() override
    {
        Finestra::SetUp();
        sys::SetSystemClockProvider(&sistema);
    }
    void TearDown() override
    {
        sys::SetSystemClockProvider(nullptr);
        if (auto* c = ui::Forms::find<ConLavoro>())
            c->rifiuta = false;
        Finestra::TearDown();
    }
    // Opens the window with the server answering `risposta` and waits for the answer.
    F_Spiaggia& ApriCon(ServerDaytime& server)
    {
        ServerOra(server.indirizzo());
        F_Spiaggia& f = ApriFinestra();
        for (int i = 0; i < 100 && f.DataEOraTMP->Text().isEmpty(); ++i)
            Attendi(20);
        EXPECT_EQ(server.connessioni, 1);
        return f;
    }
    Orologio sistema;
};

const QString kOra = QStringLiteral(
    "Attenzione l'ora di sistema non è corretta e questo potrebbe \r causare dei malfunzionamenti al programma, "
    "Reimpostarla?");
const QString kData = QStringLiteral(
    "Attenzione la data di sistema non è corretta e questo potrebbe\r causare dei malfunzionamenti al programma, "
    "Reimpostarla?");

}  // namespace

TEST_F(ControlloOra, TenMinutesOffIsNoDifference)
{
    ServerDaytime server("Thu Jul 10 09:50:59 2025\r\n");  // local 10:00
    F_Spiaggia& f = ApriCon(server);
    EXPECT_FALSE(f.DataEOraTMP->Text().isEmpty());
    EXPECT_TRUE(sistema.impostati.isEmpty());
    EXPECT_TRUE(dialoghi->Requests().empty());
}

TEST_F(ControlloOra, BeyondTenMinutesTheTimeIsSetAndTheProgramEnds)
{
    ServerDaytime server("Thu Jul 10 10:11:07 2025\r\n");
    ui::EndProgramCatcher fine;
    dialoghi->Answer(ui::vbYes, kOra).Answer(ui::vbOK, S("Riavviare il programma!"));
    ApriCon(server);
    ASSERT_EQ(sistema.impostati.size(), 1);
    EXPECT_EQ(sistema.impostati[0], QDateTime(D(10, 7), QTime(10, 11, 0)));
    EXPECT_EQ(dialoghi->Requests()[0].icon, ui::vbExclamation);
    EXPECT_EQ(dialoghi->Requests()[0].buttons, ui::vbYesNo);
    EXPECT_EQ(dialoghi->Last().icon, ui::vbInformation);
    EXPECT_EQ(fine.Calls(), 1);
}

TEST_F(ControlloOra, AWrongDateIsAskedForWhateverTheTime)
{
    ServerDaytime server("Fri Jul 11 23:58:00 2025\r\n");  // local 10/07 10:00
    ui::EndProgramCatcher fine;
    dialoghi->Answer(ui::vbNo, kOra).Answer(ui::vbYes, kData).Answer(ui::vbOK, S("Riavviare il programma!"));
    ApriCon(server);
    ASSERT_EQ(sistema.impostati.size(), 1);
    EXPECT_EQ(sistema.impostati[0].date(), D(11, 7));
    EXPECT_EQ(sistema.impostati[0].time(), QTime(10, 0));  // the time was left as it was
    EXPECT_EQ(fine.Calls(), 1);
}

TEST_F(ControlloOra, NoToBothLeavesTheClockAlone)
{
    ServerDaytime server("Fri Jul 11 23:58:00 2025\r\n");
    ui::EndProgramCatcher fine;
    dialoghi->Answer(ui::vbNo, kOra).Answer(ui::vbNo, kData);
    F_Spiaggia& f = ApriCon(server);
    EXPECT_TRUE(sistema.impostati.isEmpty());
    EXPECT_EQ(fine.Calls(), 0);
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(ControlloOra, ACorrectionWithoutTheRightIsReportedAndTheProgramGoesOn)
{
    sistema.esito = sys::SetClockResult::AccessDenied;
    ServerDaytime server("Thu Jul 10 11:30:00 2025\r\n");
    ui::EndProgramCatcher fine;
    dialoghi->Answer(ui::vbYes, kOra)
        .Answer(ui::vbOK, S("Attenzione impossibile modificare data e ora: Accesso Negato,\r modificarle manualmente"));
    F_Spiaggia& f = ApriCon(server);
    EXPECT_EQ(dialoghi->Last().icon, 0);
    EXPECT_EQ(fine.Calls(), 0);
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(ControlloOra, AnAnswerThatIsNoDateAsksNothing)
{
    ServerDaytime server("60000 25-07-10 10:30:45 50 0 0 0.0 UTC(NIST) *\r\n");
    F_Spiaggia& f = ApriCon(server);
    EXPECT_TRUE(dialoghi->Requests().empty());
    EXPECT_TRUE(sistema.impostati.isEmpty());
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(ControlloOra, TheProgramDoesNotEndOverAWindowThatKeepsItsWork)
{
    ServerDaytime server("Thu Jul 10 11:30:00 2025\r\n");
    ui::Forms::get<ConLavoro>().Show();
    ui::EndProgramCatcher fine;
    dialoghi->Answer(ui::vbYes, kOra).Answer(ui::vbOK, S("Riavviare il programma!"));
    F_Spiaggia& f = ApriCon(server);
    EXPECT_EQ(sistema.impostati.size(), 1);
    EXPECT_EQ(fine.Calls(), 0);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(ui::Forms::IsLoaded<ConLavoro>());
}

// The day's first start with the automatic backup on and the clock 4 h 30
// off: the time server answers while the backup's notice is up. The question
// comes once the backup is written and the notice gone, where a click reaches
// it, and the operator's answer is taken.
TEST_F(ControlloOra, TheDaysFirstStartAsksAfterTheAutomaticBackupAndTakesTheAnswer)
{
    const QString copie = Cartella() + S("/copie");
    ASSERT_TRUE(QDir().mkpath(copie));
    core::PercorsoBackupAutomatico = copie + S("/");
    {
        db::Database d = Apri();
        d.Execute(S("UPDATE Configurazioni SET SalvataggioAutomatico = 1, PercorsoBackupAutomatico = ?"),
                  {copie + S("/")});
        // Enough of an archive for the backup to take a while.
        d.Execute(S("CREATE TABLE Zavorra (Dati BLOB)"));
        d.Execute(S("INSERT INTO Zavorra (Dati) VALUES (zeroblob(40 * 1024 * 1024))"));
        d.Close();
    }
    settings::RegistraProcedureConfigurazione();
    const QString backup = copie + S("/100725.mdb");

    bool rispostoDuranteIlBackup = false;
    ServerDaytime server("Thu Jul 10 14:30:00 2025\r\n", [&] {
        rispostoDuranteIlBackup = core::LavoroInCorso::Attivo();
        return rispostoDuranteIlBackup;
    });
    ServerOra(server.indirizzo());

    // At the question: is the work over, the backup written, and does a click
    // reach a window (the box the operator answers)?
    struct Osservati : TestDialogs {
        struct Domanda {
            QString testo;
            bool duranteIlLavoro = false;
            bool backupScritto = false;
            bool clicArrivato = false;
        };
        QString backup;
        std::vector<Domanda> domande;
        int MsgBox(const QString& text, int style, const QString& title) override
        {
            Domanda d{text, core::LavoroInCorso::Attivo(), QFileInfo::exists(backup), false};
            QPushButton prova(S("No"));
            QObject::connect(&prova, &QPushButton::clicked, [&] { d.clicArrivato = true; });
            prova.show();
            test::click(&prova);
            domande.push_back(d);
            return TestDialogs::MsgBox(text, style, title);
        }
    };
    dialoghi.reset();
    auto osservati = std::make_unique<Osservati>();
    osservati->backup = backup;
    Osservati* o = osservati.get();
    dialoghi = std::move(osservati);
    dialoghi->Answer(ui::vbNo, kOra);

    ui::EndProgramCatcher fine;
    F_Spiaggia& f = ApriFinestra();
    for (int i = 0; i < 200 && f.DataEOraTMP->Text().isEmpty(); ++i)
        Attendi(20);

    EXPECT_EQ(server.connessioni, 1);
    EXPECT_TRUE(rispostoDuranteIlBackup);
    EXPECT_TRUE(QFileInfo::exists(backup));
    EXPECT_EQ(dialoghi->Pending(), 0);
    ASSERT_EQ(o->domande.size(), 1u);
    EXPECT_EQ(o->domande[0].testo, kOra);
    EXPECT_FALSE(o->domande[0].duranteIlLavoro);
    EXPECT_TRUE(o->domande[0].backupScritto);
    EXPECT_TRUE(o->domande[0].clicArrivato);
    EXPECT_TRUE(sistema.impostati.isEmpty());
    EXPECT_EQ(fine.Calls(), 0);
    EXPECT_TRUE(f.IsLoaded());
}
