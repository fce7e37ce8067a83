#pragma once
// Network archives and the network file systems mounted on this computer.

#include <QByteArray>
#include <QList>
#include <QString>

namespace sys {

struct Mount {
    QString device;       // "//server/share", "server:/export"
    QString mountPoint;   // "/mnt/archivi"
    QString fsType;       // "cifs", "nfs4"
};

// Where the mounts come from; tests put a fake in its place.
class MountProvider {
public:
    virtual ~MountProvider() = default;
    virtual QList<Mount> mounts() = 0;
};

// The lines of /proc/self/mounts (octal escapes such as "\040" decoded).
QList<Mount> ParseMounts(const QByteArray& text);
// cifs, smb3, smbfs, nfs, nfs4.
bool IsNetworkFileSystem(const QString& fsType);
// The mounts of a network file system.
QList<Mount> NetworkMounts();

// True for a path beginning with "\\" or "//", and for a path lying on a
// network file system (the mount with the longest mount point holding it).
// Paths go through MapWindowsPath(); a relative path is taken from the
// current folder, and symbolic links are followed as far as the path exists.
bool IsNetworkPath(const QString& path);

// Replaces the provider (not owned); nullptr restores /proc/self/mounts.
void SetMountProvider(MountProvider* provider);

} // namespace sys
