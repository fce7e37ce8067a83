// The clock check of the main window's load against a Daytime server of our
// own on loopback: within and beyond ten minutes, a wrong date, a refused
// correction, and the end of the program after its windows were asked to close.
#include "Finestra.h"

#include "platform/system/SystemClock.h"

#include <QTcpServer>
#include <QTcpSocket>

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

// Answers every connection with one line, then closes it.
class ServerDaytime {
public:
    explicit ServerDaytime(const QByteArray& risposta)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this, risposta] {
            QTcpSocket* s = server_.nextPendingConnection();
            ++connessioni;
            s->write(risposta);
            s->disconnectFromHost();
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
