// The lock file beside the archive ("<archive>.lck"): it tells whether the
// archive is open anywhere and which computers hold it.
//
// Layout: byte 0 carries a shared lock for every open handle (exclusive for a
// handle opened exclusively); from offset 64 follow 64-byte slots, each
// write-locked by one open handle, holding that computer's name. The locks
// are open-file-description locks: they conflict between handles of one
// process as well, and the system drops them when a process dies, so a
// crashed program leaves no entry behind.
//
// The last handle to close removes the file, so that an archive nobody holds
// (a backup read once, a file refused at open) has none beside it. A closing
// handle takes byte 1 (one closer at a time) and then tries to turn its lock
// on byte 0 exclusive: that succeeds only when no other handle holds the
// file, and the file is unlinked under that lock. An opener that meets the
// lock of a closer, or finds its file unlinked under it, opens the name
// again, so every handle open at the same time shares one file and sees the
// others.
//
// An archive in a folder where no file can be made (read-only, or without
// the right to create files) has its lock file in the system's folder of
// temporary files instead, named after the archive's device and inode, so
// that the handles of this computer are still seen.
#include "platform/db/Internal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::detail {
namespace {

constexpr off_t kClosingByte = 1;
constexpr off_t kSlotBase = 64;
constexpr off_t kSlotSize = 64;
// How long an opener waits for a closer removing the file, and a closer for
// another closer, before going on without.
constexpr int kRemovalWaitMs = 2000;

bool cannotCreate(int e) { return e == EACCES || e == EROFS || e == EPERM; }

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

int openLockFile(const QByteArray& p, bool create)
{
    int fd = ::open(p.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        const int e = errno;
        fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            errno = e;  // the reason it could not be made
    }
    return fd;
}

// True while the open file is still the one the name leads to (not unlinked
// by the last handle of another process since it was opened).
bool stillNamed(int fd, const QByteArray& p)
{
    struct stat mine = {}, named = {};
    if (fstat(fd, &mine) != 0 || mine.st_nlink == 0)
        return false;
    if (::stat(p.constData(), &named) != 0)
        return false;
    return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

void shortWait() { ::usleep(1000); }

// The lock file in the temporary folder (empty when the archive cannot be
// looked at); the folder is made when `make`.
QByteArray fallbackLockPath(const QString& archive, bool make)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(archive).constData(), &st) != 0)
        return {};
    const QByteArray dir = QFile::encodeName(QDir::tempPath() + QLatin1String("/ondaris-archivi"));
    if (make && ::mkdir(dir.constData(), 01777) == 0)
        ::chmod(dir.constData(), 01777);  // every user of the computer registers there
    return dir + '/' + QByteArray::number(quint64(st.st_dev)) + '-' + QByteArray::number(quint64(st.st_ino))
           + ".lck";
}

// The lock file of an archive for reading: beside it, else in the temporary
// folder; -1 when there is neither (errno of the one beside it).
int openExistingLock(const QString& archive)
{
    const int fd = ::open(QFile::encodeName(lockPath(archive)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    const QByteArray other = fallbackLockPath(archive, false);
    if (!other.isEmpty()) {
        const int f = ::open(other.constData(), O_RDONLY | O_CLOEXEC);
        if (f >= 0)
            return f;
    }
    errno = ENOENT;
    return -1;
}

}  // namespace

QString lockPath(const QString& archive) { return archive + QLatin1String(".lck"); }

std::unique_ptr<LockFile> LockFile::acquire(const QString& archive, bool exclusive)
{
    auto lf = std::make_unique<LockFile>();
    lf->path_ = QFile::encodeName(lockPath(archive));
    QElapsedTimer clock;
    clock.start();
    bool altrove = false;
    for (;;) {
        lf->fd_ = openLockFile(lf->path_, true);
        if (lf->fd_ < 0 && !altrove && cannotCreate(errno)) {
            // A folder we cannot write to: register in the temporary folder.
            altrove = true;
            lf->path_ = fallbackLockPath(archive, true);
            if (lf->path_.isEmpty())
                return lf;
            continue;
        }
        if (lf->fd_ < 0)
            return lf;  // nowhere to register in
        const bool waited = clock.elapsed() >= kRemovalWaitMs;
        if (setLock(lf->fd_, exclusive ? F_WRLCK : F_RDLCK, 0, 1)) {
            if (!waited && !stillNamed(lf->fd_, lf->path_)) {  // removed meanwhile: take the new file
                ::close(lf->fd_);
                lf->fd_ = -1;
                continue;
            }
            break;
        }
        const int e = errno;
        if (e == EAGAIN || e == EACCES) {
            // The holder may be the last handle removing the file.
            bool failed = false;
            const bool removing = conflicts(lf->fd_, F_WRLCK, kClosingByte, 1, &failed)
                                  || !stillNamed(lf->fd_, lf->path_);
            if (removing && !waited) {
                ::close(lf->fd_);
                lf->fd_ = -1;
                shortWait();
                continue;
            }
            raise(exclusive ? err::FileInUse : err::ExclusiveElsewhere);
        }
        if (e == EBADF)  // opened read-only: an exclusive lock needs write access
            raise(err::CannotOpen);
        return lf;  // locks unsupported on this file system
    }
    lf->held_ = true;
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
    if (fd_ < 0)
        return;
    if (held_) {
        // The last handle removes the file: byte 1 first, then byte 0 alone.
        bool closing = false;
        for (int i = 0; i < kRemovalWaitMs && !closing; ++i) {
            closing = setLock(fd_, F_WRLCK, kClosingByte, 1);
            if (!closing && errno != EAGAIN && errno != EACCES)
                break;  // a read-only file or no locks: nothing to remove
            if (!closing)
                shortWait();
        }
        if (closing && setLock(fd_, F_WRLCK, 0, 1) && stillNamed(fd_, path_))
            ::unlink(path_.constData());
    }
    ::close(fd_);  // drops every lock of this description
}

}  // namespace db::detail

namespace db {

using namespace detail;

bool Database::FileInUso(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    const int fd = openExistingLock(path);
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
    const int fd = openExistingLock(path);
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
