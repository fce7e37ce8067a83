/*
 * Parses a host and port text, then runs one TCP request at a time and reports its outcome through
 * a callback. Request drops earlier work, connects and starts a single-shot timer; socket signals
 * feed readSome, which gathers bytes until a line end or the size limit. Success, error and
 * timeout meet in finish, which resets the state through Abort before calling a handler. busy_
 * marks a request whose outcome is still due.
 */
#include "platform/net/Daytime.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace net {

HostPort ParseHostPort(const QString& text, quint16 defaultPort)
{
    HostPort r;
    const QString t = text.trimmed();
    QString host = t;
    QString port;
    if (t.startsWith(QLatin1Char('['))) {
        const int close = t.indexOf(QLatin1Char(']'));
        if (close < 0)
            return r;
        // For "[::1]:13" close is 4, so the host is "::1" and the rest, ":13", gives port "13".
        host = t.mid(1, close - 1);
        const QString rest = t.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return r;
            port = rest.mid(1);
            if (port.isEmpty())
                return r;
        }
    } else if (t.count(QLatin1Char(':')) == 1) {
        const int colon = t.indexOf(QLatin1Char(':'));
        host = t.left(colon);
        port = t.mid(colon + 1);
        if (port.isEmpty())
            return r;
    }  // several colons without brackets: a bare IPv6 address
    host = host.trimmed();
    if (host.isEmpty())
        return r;
    r.host = host;
    r.port = defaultPort;
    if (!port.isEmpty()) {
        bool ok = false;
        const uint p = port.trimmed().toUInt(&ok);
        // Checked while still a uint: narrowed first, 65549 would wrap to 13 and pass.
        if (!ok || p == 0 || p > 65535)
            return r;
        r.port = static_cast<quint16>(p);
    }
    // Only a defaultPort of 0 with no port in the text can fail here.
    r.valid = r.port != 0;
    return r;
}

DaytimeClient::DaytimeClient(QObject* parent) : QObject(parent)
{
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { finish(false, QStringLiteral("timeout")); });
}

DaytimeClient::~DaytimeClient()
{
    Abort();
}

bool DaytimeClient::Busy() const
{
    return busy_;
}

void DaytimeClient::Abort()
{
    timer_->stop();
    busy_ = false;
    received_.clear();
    if (socket_) {
        // Cut off before abort(), which can itself emit disconnected. Deletion is deferred because
        // this may run inside one of the socket's own signals.
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
}

void DaytimeClient::Request(const QString& hostAndPort, int timeoutMs)
{
    Abort();
    const HostPort hp = ParseHostPort(hostAndPort, DaytimePort);
    busy_ = true;
    if (!hp.valid) {
        // Reported from the event loop, as every other outcome.
        QTimer::singleShot(0, this, [this] {
            // By now Abort may have cleared busy_, or a later valid Request may have set socket_;
            // neither should get this failure.
            if (busy_ && !socket_)
                finish(false, QStringLiteral("invalid host"));
        });
        return;
    }
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::readyRead, this, &DaytimeClient::readSome);
    // A close without LF still gives an answer if bytes have arrived.
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        readSome();
        if (busy_)
            finish(!received_.isEmpty(), received_.isEmpty() ? QStringLiteral("empty answer")
                                                             : QString::fromLatin1(received_));
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            return;  // the disconnected signal ends the request
        if (busy_)
            finish(false, socket_ ? socket_->errorString() : QStringLiteral("socket error"));
    });
    // Zero or a negative timeout selects the default.
    timer_->start(timeoutMs > 0 ? timeoutMs : DefaultTimeoutMs);
    socket_->connectToHost(hp.host, hp.port);
}

void DaytimeClient::readSome()
{
    if (!socket_ || !busy_)
        return;
    received_ += socket_->readAll();
    // Tested before the line end, so 257 bytes fail even with an LF among them.
    if (received_.size() > MaxAnswerBytes) {
        finish(false, QStringLiteral("answer too long"));
        return;
    }
    if (received_.contains('\n'))
        finish(true, QString::fromLatin1(received_));
}

void DaytimeClient::finish(bool ok, const QString& reasonOrAnswer)
{
    if (!busy_)
        return;
    // The handlers may start a new request: end this one first.
    Abort();
    if (ok) {
        if (Answered)
            Answered(reasonOrAnswer);
    } else if (Failed) {
        Failed(reasonOrAnswer);
    }
}

}  // namespace net
