#pragma once
// The Daytime service (one line of text sent by the server as soon as a
// client connects, then the connection is closed) asked for over TCP.
//
//   net::DaytimeClient c;
//   c.Answered = [](const QString& answer) { ... };   // the whole answer
//   c.Failed = [](const QString& reason) { ... };     // nothing usable came
//   c.Request("time.example.org");                    // or "127.0.0.1:10013"
//
// The request returns at once; the answer is handed over by an event of the
// thread that made it. An answer is whole when its line has ended (LF) or the
// server has closed the connection; a server that keeps silent past the
// timeout, or sends more than a line's worth of bytes, gives no answer.

#include <QObject>
#include <QString>

#include <functional>

class QTcpSocket;
class QTimer;

namespace net {

constexpr quint16 DaytimePort = 13;

struct HostPort {
    QString host;
    quint16 port = 0;
    bool valid = false;  // a host is given and the port, when given, is 1 to 65535
};

// "host", "host:port", "[v6 address]:port" or a bare IPv6 address; the port
// defaults to defaultPort. Blanks around the text are ignored.
HostPort ParseHostPort(const QString& text, quint16 defaultPort);

class DaytimeClient : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxAnswerBytes = 256;
    static constexpr int DefaultTimeoutMs = 5000;

    explicit DaytimeClient(QObject* parent = nullptr);
    ~DaytimeClient() override;

    // Starts a request; a request under way is dropped first.
    void Request(const QString& hostAndPort, int timeoutMs = DefaultTimeoutMs);
    // Drops the request under way: neither handler is called for it.
    void Abort();
    bool Busy() const;

    // The answer as received (Latin-1), its line end included.
    std::function<void(const QString& answer)> Answered;
    // Why no answer came: a host that cannot be reached, a refusal, the timeout,
    // an empty or oversized answer.
    std::function<void(const QString& reason)> Failed;

private:
    void finish(bool ok, const QString& reasonOrAnswer);
    void readSome();

    QTcpSocket* socket_ = nullptr;
    QTimer* timer_ = nullptr;
    QByteArray received_;
    bool busy_ = false;
};

}  // namespace net
