// The Daytime client against servers of our own on loopback.
#include "platform/net/Daytime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A loopback server that sends its pieces, spaced apart, then closes (or not).
class Server {
public:
    // Piece number i goes out i * gapMs after the connection and the close follows one gap after
    // the last. Four pieces at the default gap are written at 0, 30, 60 and 90 ms, and the
    // connection closes at 120 ms.
    explicit Server(QList<QByteArray> pieces, bool close = true, int gapMs = 30)
    {
        // Port 0 lets the system pick a free port, which address() then reads back.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this, pieces, close, gapMs] {
            QTcpSocket* s = server_.nextPendingConnection();
            int at = 0;
            for (const QByteArray& p : pieces) {
                // The socket is the timer's context, so a write still pending is dropped if the
                // socket is destroyed first. The flush pushes the piece out at once instead of
                // leaving it to be joined with the next.
                QTimer::singleShot(at, s, [s, p] { s->write(p); s->flush(); });
                at += gapMs;
            }
            if (close)
                QTimer::singleShot(at, s, [s] { s->disconnectFromHost(); });
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }

private:
    QTcpServer server_;
};

struct Outcome {
    bool done = false;
    QString answer;
    QString failure;
};

// Client and server share this thread, so the loop below has to pump events for both until one of
// the callbacks sets done.
Outcome Ask(const QString& where, int timeoutMs = 3000)
{
    net::DaytimeClient c;
    Outcome o;
    c.Answered = [&](const QString& a) { o.done = true; o.answer = a; };
    c.Failed = [&](const QString& r) { o.done = true; o.failure = r; };
    c.Request(where, timeoutMs);
    // Still busy right after Request: even an invalid host has to be reported later, from the
    // event loop.
    EXPECT_TRUE(c.Busy());
    QElapsedTimer t;
    t.start();
    // The 10 s limit lies well above the client's own timeout, so a client that calls neither
    // callback fails the test instead of hanging it.
    while (!o.done && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(o.done);
    EXPECT_FALSE(c.Busy());
    return o;
}

}  // namespace

TEST(DaytimeClient, ReadsTheWholeAnswerAlsoWhenItComesInPieces)
{
    Server whole({"Tue Jul 24 10:30:45 2018\r\n"});
    EXPECT_EQ(Ask(whole.address()).answer, QStringLiteral("Tue Jul 24 10:30:45 2018\r\n"));

    // The last cut falls between CR and LF, so a client that stopped at the CR would lose the
    // final character.
    Server pieces({"Tue Jul 2", "4 10:30:4", "5 2018\r", "\n"});
    EXPECT_EQ(Ask(pieces.address()).answer, QStringLiteral("Tue Jul 24 10:30:45 2018\r\n"));

    // No line end: the close of the connection ends the answer.
    Server noEnd({"Tue Jul 24 10:30:45 2018"});
    EXPECT_EQ(Ask(noEnd.address()).answer, QStringLiteral("Tue Jul 24 10:30:45 2018"));
}

TEST(DaytimeClient, NoAnswerIsAFailureNotAWait)
{
    Server silent({}, /*close=*/false);
    QElapsedTimer t;
    t.start();
    Outcome o = Ask(silent.address(), 300);
    EXPECT_EQ(o.failure, QStringLiteral("timeout"));
    EXPECT_LT(t.elapsed(), 3000);

    Server closesAtOnce({});
    EXPECT_EQ(Ask(closesAtOnce.address()).failure, QStringLiteral("empty answer"));

    // No line end and no close, so only a limit on length can end this request before its 3 s
    // timeout.
    Server flood({QByteArray(400, 'x')}, false);
    EXPECT_EQ(Ask(flood.address()).failure, QStringLiteral("answer too long"));

    // A port nobody listens on.
    QTcpServer s;
    // Listening and closing again yields a port number that was free a moment ago.
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    EXPECT_FALSE(Ask(QStringLiteral("127.0.0.1:%1").arg(port)).failure.isEmpty());

    EXPECT_EQ(Ask(QStringLiteral("host:0")).failure, QStringLiteral("invalid host"));
}

TEST(DaytimeClient, HostAndPort)
{
    struct Case {
        const char* text;
        const char* host;
        int port;
        bool valid;
    } cases[] = {
        {"time.example.org", "time.example.org", 13, true},
        {" 127.0.0.1:10013 ", "127.0.0.1", 10013, true},
        {"[::1]:99", "::1", 99, true},
        {"::1", "::1", 13, true},
        {"[::1]", "::1", 13, true},
        {"host:", "", 0, false},
        {"host:70000", "host", 13, false},
        {"host:abc", "host", 13, false},
        {"", "", 0, false},
        {":13", "", 0, false},
    };
    // 13 is the port expected where the text names none. Host and port are compared for valid rows
    // only, so their values in the invalid rows have no effect.
    for (const Case& c : cases) {
        const net::HostPort hp = net::ParseHostPort(QString::fromUtf8(c.text), 13);
        EXPECT_EQ(hp.valid, c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(hp.host, QString::fromUtf8(c.host)) << c.text;
            EXPECT_EQ(hp.port, c.port) << c.text;
        }
    }
}
