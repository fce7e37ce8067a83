/*
 * Asks Qt for this computer's name and addresses and resolves other names, giving addresses as
 * text.
 */
#include "platform/system/Host.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

namespace sys {

QString HostName()
{
    return QHostInfo::localHostName();
}

QStringList LocalAddresses()
{
    QStringList v4, v6, loopback;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (!(iface.flags() & QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            const QHostAddress a = entry.ip();
            if (a.isLoopback())
                loopback << a.toString();
            else if (a.protocol() == QAbstractSocket::IPv4Protocol)
                v4 << a.toString();
            else
                v6 << a.toString();
        }
    }
    return v4 + v6 + loopback;
}

QString LookupHostAddress(const QString& name)
{
    // Blocks the calling thread until the lookup ends.
    const QHostInfo info = QHostInfo::fromName(name);
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        return QString();
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    // The list cannot be empty here, as that case has already returned; without an IPv4 entry the
    // first address serves.
    return info.addresses().first().toString();
}

} // namespace sys
