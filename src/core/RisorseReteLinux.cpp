// On Linux the network neighbourhood is what is mounted from the network:
// the root lists the servers of the mounted shares, a server its shares.
#include "core/RisorseRete.h"

#include "platform/system/Network.h"

namespace core {

namespace {

// "//server/share" or "server:/export" -> server and share.
bool dividi(const QString& device, QString& server, QString& share)
{
    QString d = device;
    d.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "//nas/foto/2024" gives server "nas" and share "foto\2024"; "//nas" alone gives an empty
    // share. "nas:/export/dati" takes the other branch and gives "nas" and "export\dati".
    if (d.startsWith(QLatin1String("//"))) {
        const int i = d.indexOf(QLatin1Char('/'), 2);
        server = d.mid(2, i < 0 ? -1 : i - 2);
        share = i < 0 ? QString() : d.mid(i + 1);
    } else {
        const int i = d.indexOf(QLatin1Char(':'));
        // Without a colon, or with nothing before it, the device names no server and is refused.
        if (i <= 0)
            return false;
        server = d.left(i);
        share = d.mid(i + 1);
        // The caller puts its own backslash between server and share, so the leading slashes must
        // go.
        while (share.startsWith(QLatin1Char('/')))
            share.remove(0, 1);
    }
    share.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return !server.isEmpty();
}

}  // namespace

FornitoreRisorseRete FornitoreRisorseRetePredefinito()
{
    return [](const RecordRisorsa& padre, GenereRisorsa genere) -> std::optional<QList<RecordRisorsa>> {
        QList<RecordRisorsa> figli;
        // An empty list rather than nullopt: nullopt would mean that the listing failed.
        if (genere != GenereRisorsa::Disco)
            return figli;
        // A root node's record has no RemoteName, which tells a request for servers from one for
        // the shares of a server.
        const bool radice = padre.RemoteName.isEmpty();
        for (const sys::Mount& m : sys::NetworkMounts()) {
            QString server, share;
            if (!dividi(m.device, server, share))
                continue;
            const QString nomeServer = QStringLiteral("\\\\") + server;
            RecordRisorsa r;
            r.Scope = 2;  // globally
            r.Type = 1;   // disk
            r.Provider = m.fsType;
            if (radice) {
                r.DisplayType = 2;  // server
                r.Usage = 2;        // container
                // One record per mount, so a server with three mounted shares comes three times;
                // NetResources::Aggiungi keeps the first.
                r.RemoteName = nomeServer;
            } else if (padre.RemoteName.compare(nomeServer, Qt::CaseInsensitive) == 0) {
                r.DisplayType = 3;  // share
                r.Usage = 1;        // connectable
                r.RemoteName = nomeServer + QLatin1Char('\\') + share;
                r.LocalName = m.mountPoint;
            } else {
                // Mounts of other servers are passed over. A share as parent equals no server
                // name, so its list is empty and the tree ends there.
                continue;
            }
            figli.append(r);
        }
        return figli;
    };
}

}  // namespace core
