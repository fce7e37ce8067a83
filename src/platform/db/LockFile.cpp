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
//
// Whatever sits at the lock file's name was left by anything that can write
// the shared folder: it is opened without following a link and without
// waiting (a FIFO answers at once), and used only when it is a regular file
// with no other name, so that no write reaches another file (the archive
// itself behind a link). Only the first slots are ever looked at, as many as
// five computers with every window open need and more, whatever the file's
// length. A lock file that cannot be used refuses the open, naming the file:
// an archive open without its registration would be "free" to the in-use
// check of every other desk.
#include "platform/db/Internal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::detail {
namespace {

constexpr off_t kClosingByte = 1;
constexpr off_t kSlotBase = 64;
constexpr off_t kSlotSize = 64;
// The slots taken and read: every handle of five computers (each program
// holds a handful of connections at once), with a wide margin.
constexpr off_t kSlotCount = 256;
// How long an opener waits for a closer removing the file, and a closer for
// another closer, before going on without.
constexpr int kRemovalWaitMs = 2000;

bool cannotCreate(int e) { return e == EACCES || e == EROFS || e == EPERM; }

// What a share or a disk that stops answering says.
bool diskFailure(int e)
{
    switch (e) {
    case EIO:
    case ETIMEDOUT:
    case ESTALE:
    case ENOTCONN:
    case ECONNRESET:
    case ECONNABORTED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
        return true;
    default:
        return false;
    }
}

// Returned by openChecked for an entry that is not a lock file to use: a
// link, a folder, a FIFO, a device or socket, a file with other names.
constexpr int kNotRegular = -2;

// The lock file at p opened with `flags`: never through a link, never
// waiting on open, only a regular file with one name (told by the open file
// itself, so nothing can be swapped in between). -1 with errno when it
// cannot be opened, kNotRegular when it is no file of ours.
int openChecked(const QByteArray& p, int flags)
{
    const int fd = ::open(p.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == ENODEV ? kNotRegular : -1;
    struct stat st = {};
    if (fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) {
        ::close(fd);
        return kNotRegular;
    }
    const int fl = fcntl(fd, F_GETFL);
    if (fl == -1 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

[[noreturn]] void refuse(const QByteArray& path, const QString& why)
{
    throw DbError(err::LockUnusable,
                  QStringLiteral("Impossibile usare il file di blocco dell'archivio \"%1\": %2.")
                      .arg(QFile::decodeName(path), why));
}

[[noreturn]] void refuseNotRegular(const QByteArray& path)
{
    refuse(path, QStringLiteral("non è un file normale (è un collegamento, una cartella o un file speciale); "
                                "eliminarlo e ritentare"));
}

// Refuses the open after a failure of the lock file with errno e.
[[noreturn]] void refuseFailure(const QByteArray& path, int e, const QString& why)
{
    if (diskFailure(e))
        raiseUnreachable(QFileInfo(QFile::decodeName(path)).absolutePath());
    refuse(path, why);
}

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

// The lock file for registering: read-write, made when missing; read-only
// when it exists but may not be written.
int openLockFile(const QByteArray& p)
{
    int fd = openChecked(p, O_RDWR | O_CREAT);
    if (fd == -1 && cannotCreate(errno)) {
        const int e = errno;
        fd = openChecked(p, O_RDONLY);
        if (fd == -1)
            errno = e;  // the reason it could not be made
    }
    return fd;
}

// True while the open file is still the one the name stands for (not
// unlinked by the last handle of another process since it was opened, nor
// replaced by anything else).
bool stillNamed(int fd, const QByteArray& p)
{
    struct stat mine = {}, named = {};
    if (fstat(fd, &mine) != 0 || mine.st_nlink == 0)
        return false;
    if (::lstat(p.constData(), &named) != 0)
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
    struct stat d = {};
    if (::lstat(dir.constData(), &d) != 0 || !S_ISDIR(d.st_mode))
        return {};  // a link in its place leads elsewhere
    return dir + '/' + QByteArray::number(quint64(st.st_dev)) + '-' + QByteArray::number(quint64(st.st_ino))
           + ".lck";
}

// The lock file of an archive for reading: beside it, else in the temporary
// folder; -1 when there is neither (errno of the one beside it), kNotRegular
// when what stands there is no lock file.
int openExistingLock(const QString& archive)
{
    const int fd = openChecked(QFile::encodeName(lockPath(archive)), O_RDONLY);
    if (fd != -1 || errno != ENOENT)
        return fd;
    const QByteArray other = fallbackLockPath(archive, false);
    if (!other.isEmpty()) {
        const int f = openChecked(other, O_RDONLY);
        if (f != -1)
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
    const QByteArray beside = lf->path_;
    for (;;) {
        const int fd = openLockFile(lf->path_);
        if (fd == kNotRegular)
            refuseNotRegular(lf->path_);
        if (fd < 0 && !altrove && cannotCreate(errno)) {
            // A folder we cannot write to: register in the temporary folder.
            altrove = true;
            lf->path_ = fallbackLockPath(archive, true);
            if (lf->path_.isEmpty())
                refuse(beside, QStringLiteral("non può essere creato nella cartella dell'archivio "
                                              "né nella cartella dei file temporanei"));
            continue;
        }
        if (fd < 0)
            refuseFailure(lf->path_, errno, QStringLiteral("non può essere aperto né creato"));
        lf->fd_ = fd;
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
        // Locks refused by the file system: without them no other desk
        // would see this one.
        refuseFailure(lf->path_, e, QStringLiteral("la cartella non permette di bloccarlo"));
    }
    lf->held_ = true;
    // The first free slot carries this computer's name.
    QByteArray name = Database::ComputerName().toUtf8().left(int(kSlotSize) - 1);
    name.append(QByteArray(int(kSlotSize) - name.size(), '\0'));
    for (off_t slot = 0; slot < kSlotCount; ++slot) {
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
    if (fd == kNotRegular)
        return true;  // no registration to read: someone may hold it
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
    const off_t slotCount =
        st.st_size > kSlotBase ? std::min((st.st_size - kSlotBase + kSlotSize - 1) / kSlotSize, kSlotCount) : 0;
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
