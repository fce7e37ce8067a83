#pragma once
// This computer's name and addresses.

#include <QString>
#include <QStringList>

namespace sys {

QString HostName();
// The addresses of the interfaces that are up: IPv4 before IPv6, loopback
// last; as text ("192.168.1.10").
QStringList LocalAddresses();
// The first IPv4 address the name resolves to (blocking), else its first
// address of any kind; the empty text when it does not resolve.
QString LookupHostAddress(const QString& name);

} // namespace sys
