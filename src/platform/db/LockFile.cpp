// The lock file beside the archive ("<archive>.lck"): it tells whether the
// archive is open anywhere and which computers hold it.
//
// Layout: byte 0 carries a shared lock for every open handle (exclusive for a
// handle opened exclusively); from offset 64 follow 64-byte slots, each
// write-locked by one open handle, holding that computer's name. The locks
// are open-file-description locks: they conflict between handles of one
// process as well, and the system drops them when a process dies, so a
// crashed program leaves no entry behind.
#include "platform/db/Internal.h"

#include <QFileInfo>
#include <QSet>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::detail {
namespace {

constexpr off_t kSlotBase = 64;
constexpr off_t kSlotSize = 64;

bool setLock(int fd, short type, off_t start, off_t len)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    fl.l_pid = 0;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// True when a lock of `type` over the range would conflict with another handle's.
bool conflicts(int fd, short type, off_t start, off_t len, bool* failed)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    fl.l_pid = 0;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        *failed = true;
        return false;
    }
    return fl.l_type != F_UNLCK;
}

int openLockFile(const QString& path, bool create)
{
    const QByteArray p = QFile::encodeName(path);
    int fd = ::open(p.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}

}  // namespace

QString lockPath(const QString& archive) { return archive + QLatin1String(".lck"); }

std::unique_ptr<LockFile> LockFile::acquire(const QString& archive, bool exclusive)
{
    auto lf = std::make_unique<LockFile>();
    lf->fd_ = openLockFile(lockPath(archive), true);
    if (lf->fd_ < 0)
        return lf;  // a folder we cannot write to: nothing to register in
    if (!setLock(lf->fd_, exclusive ? F_WRLCK : F_RDLCK, 0, 1)) {
        const int e = errno;
        if (e == EAGAIN || e == EACCES)
            raise(exclusive ? err::FileInUse : err::ExclusiveElsewhere);
        if (e == EBADF)  // opened read-only: an exclusive lock needs write access
            raise(err::CannotOpen);
        return lf;  // locks unsupported on this file system
    }
    // The first free slot carries this computer's name.
    QByteArray name = Database::ComputerName().toUtf8().left(int(kSlotSize) - 1);
    name.append(QByteArray(int(kSlotSize) - name.size(), '\0'));
    for (off_t slot = 0; slot < 100000; ++slot) {
        const off_t at = kSlotBase + slot * kSlotSize;
        if (setLock(lf->fd_, F_WRLCK, at, kSlotSize)) {
            if (::pwrite(lf->fd_, name.constData(), size_t(kSlotSize), at) != kSlotSize) {
                // Unreadable name: give the slot back rather than list a blank computer.
                setLock(lf->fd_, F_UNLCK, at, kSlotSize);
            }
            break;
        }
        if (errno != EAGAIN && errno != EACCES)
            break;
    }
    return lf;
}

LockFile::~LockFile()
{
    if (fd_ >= 0)
        ::close(fd_);  // drops every lock of this description
}

}  // namespace db::detail

namespace db {

using namespace detail;

bool Database::FileInUso(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    const QByteArray p = QFile::encodeName(lockPath(path));
    const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;  // a lock file we cannot read counts as in use
    bool failed = false;
    const bool inUse = conflicts(fd, F_WRLCK, 0, 1, &failed);
    ::close(fd);
    return inUse || failed;
}

QStringList Database::ConnectedComputers(const QString& path)
{
    QStringList names;
    const QByteArray p = QFile::encodeName(lockPath(path));
    const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return names;
    struct stat st = {};
    if (fstat(fd, &st) != 0) {
        ::close(fd);
        return {};
    }
    QSet<QString> seen;
    const off_t slotCount = st.st_size > kSlotBase ? (st.st_size - kSlotBase + kSlotSize - 1) / kSlotSize : 0;
    for (off_t slot = 0; slot < slotCount; ++slot) {
        const off_t at = kSlotBase + slot * kSlotSize;
        bool failed = false;
        if (!conflicts(fd, F_WRLCK, at, kSlotSize, &failed)) {
            if (failed) {
                ::close(fd);
                return {};
            }
            continue;
        }
        char buf[kSlotSize + 1] = {};
        const ssize_t got = ::pread(fd, buf, size_t(kSlotSize), at);
        if (got <= 0)
            continue;
        const QString name = QString::fromUtf8(buf, qstrnlen(buf, size_t(got)));
        if (name.isEmpty())
            continue;
        const QString key = name.toCaseFolded();
        if (!seen.contains(key)) {
            seen.insert(key);
            names << name;
        }
    }
    ::close(fd);
    return names;
}

QString Database::ComputerName()
{
    const QString env = qEnvironmentVariable("ONDARIS_COMPUTERNAME");
    if (!env.isEmpty())
        return env;
    return QSysInfo::machineHostName();
}

}  // namespace db
