/*
 * Writes a PDF under a hidden temporary name and renames it to the path asked for only when it is
 * whole. begin() sweeps the folder, creates and locks the work file and opens the device. Writes
 * then gather in a buffer that goes out in large blocks, and commit() flushes, syncs, closes and
 * renames, while discard() closes and unlinks. The first failed write stays in error_, which
 * refuses further writes until the next begin() and is what commit() reports.
 */
#include "platform/report/PdfFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

QString fileErrorReason(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return QStringLiteral("la cartella non esiste.");
    case EACCES:
    case EPERM: return QStringLiteral("accesso negato.");
    case EROFS: return QStringLiteral("la cartella è di sola lettura.");
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return QStringLiteral("spazio su disco esaurito.");
    case ENAMETOOLONG: return QStringLiteral("il nome del file è troppo lungo.");
    case EISDIR: return QStringLiteral("esiste una cartella con lo stesso nome.");
    case EINVAL:
    case EILSEQ: return QStringLiteral("il nome del file non è valido.");
    case EIO:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
    case ENETRESET:
    case ECONNABORTED:
    case ECONNRESET:
    case ENOTCONN:
    case ESTALE:
    case ENXIO:
    case ENODEV: return QStringLiteral("errore del disco o della rete.");
    default: return QStringLiteral("errore di scrittura (codice di sistema %1).").arg(error);
    }
}

namespace {

// This computer's name as a work file's name carries it: letters, digits and
// '-' only.
const QString& computerTag()
{
    static const QString tag = [] {
        QString t;
        for (const QChar c : QSysInfo::machineHostName().left(64))
            t += (c.unicode() < 128 && c.isLetterOrNumber()) ? c : QLatin1Char('-');
        return t.isEmpty() ? QStringLiteral("computer") : t;
    }();
    return tag;
}

// The lock a print's process holds on its work file while it lives (taken
// without waiting; false when another holds it, or the file system has none).
bool lockWorkFile(int fd)
{
    // The zeroed fields matter: start and length 0 cover the whole file, and an
    // open-file-description lock requires l_pid to be 0. A write lock also needs a descriptor open
    // for writing, hence O_RDWR in the sweep.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether no process of that number runs on this computer.
bool processGone(long pid)
{
    // Signal 0 only asks whether the process exists. EPERM means it runs under another user, so
    // only ESRCH counts as gone. The range check comes first because kill() takes 0 and negative
    // numbers as groups, and ten digits can exceed a pid_t.
    return pid > 0 && pid <= INT_MAX && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

void removeLeftWorkFiles(const QString& folder)
{
    if (folder.isEmpty())
        return;
    // ".<file>.<process>-<count>@<computer>.tmp", as begin() names them.
    static const QRegularExpression ours(QStringLiteral("^\\..+\\.(\\d{1,10})-\\d{1,10}@%1\\.tmp$")
                                             .arg(QRegularExpression::escape(computerTag())));
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    // From here the stream owns the descriptor and closedir() closes it; only the failure path
    // below closes it directly.
    DIR* entries = ::fdopendir(dir);
    if (!entries) {
        ::close(dir);
        return;
    }
    while (const dirent* e = ::readdir(entries)) {
        const char* name = e->d_name;
        if (name[0] != '.')
            continue;
        const auto m = ours.match(QFile::decodeName(name));
        if (!m.hasMatch() || !processGone(m.captured(1).toLong()))
            continue;
        struct stat seen, opened;
        if (::fstatat(dir, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode))
            continue;
        // O_NONBLOCK keeps the open from hanging if the name has meanwhile become a pipe, and
        // O_NOFOLLOW refuses a link put in its place.
        const int fd = ::openat(dir, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The file looked at is the file opened, and no program holds it.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == seen.st_dev &&
            opened.st_ino == seen.st_ino && lockWorkFile(fd))
            ::unlinkat(dir, name, 0);
        ::close(fd);
    }
    ::closedir(entries);
}

PdfFile::PdfFile(QString path) : path_(std::move(path)) {}

PdfFile::~PdfFile()
{
    discard();
}

QString PdfFile::failure(int error) const
{
    return QStringLiteral("Impossibile scrivere il file PDF \"%1\": %2").arg(path_, fileErrorReason(error));
}

bool PdfFile::begin(QString* reason)
{
    discard();
    error_ = 0;
    const QFileInfo target(path_);
    if (target.isDir()) {
        if (reason)
            *reason = failure(EISDIR);
        return false;
    }
    // Shared by all PdfFile objects of the process, so two prints to the same path, even on
    // different threads, get different work names.
    static std::atomic<unsigned> counter{0};
    const QString folder = target.absolutePath();
    removeLeftWorkFiles(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = folder + QStringLiteral("/.") + target.fileName() +
                     QStringLiteral(".%1-%2@%3.tmp").arg(::getpid()).arg(counter.fetch_add(1)).arg(computerTag());
        fd_ = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        // Saved at once, since the calls below may change errno.
        const int e = errno;
        // Without this, a later discard() would unlink a name this object did not create, such as
        // one that O_EXCL found taken.
        temporary_.clear();
        if (reason)
            *reason = failure(e);
        return false;
    }
    // Held until the file is closed: the print is running.
    lockWorkFile(fd_);
    setOpenMode(QIODevice::WriteOnly);
    return true;
}

namespace {
constexpr size_t kBufferSize = 256 * 1024;
}

bool PdfFile::writeAll(const char* data, size_t size)
{
    size_t done = 0;
    while (error_ == 0 && done < size) {
        // A write may take only part of the data: if 4 of 10 bytes go, the next call sends the
        // other 6. An interrupted call leaves error_ at 0 and is repeated.
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n < 0) {
            if (errno != EINTR)
                error_ = errno;
            continue;
        }
        done += size_t(n);
    }
    return error_ == 0;
}

bool PdfFile::flushBuffer()
{
    const bool ok = writeAll(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
}

qint64 PdfFile::writeData(const char* data, qint64 size)
{
    if (fd_ < 0 || error_ != 0)
        return -1;
    const size_t n = size_t(size);
    if (buffer_.size() + n > kBufferSize && !flushBuffer())
        return -1;
    // The buffer is empty here: anything in it plus a block this large exceeds the limit and was
    // flushed above, so the bytes keep their order.
    if (n >= kBufferSize)
        return writeAll(data, n) ? size : -1;
    if (buffer_.capacity() < kBufferSize)
        buffer_.reserve(kBufferSize);
    buffer_.insert(buffer_.end(), data, data + n);
    return size;
}

bool PdfFile::commit(QString* reason)
{
    if (fd_ < 0) {
        if (reason)
            *reason = failure(error_ ? error_ : EBADF);
        return false;
    }
    flushBuffer();
    int e = error_;
    // EINVAL means the file does not support syncing, which is not a lost write.
    if (e == 0 && ::fsync(fd_) != 0 && errno != EINVAL)
        e = errno;
    // Closed even after an error, and checked because some file systems report a failed write only
    // here; the earlier error is kept.
    if (::close(fd_) != 0 && e == 0)
        e = errno;
    fd_ = -1;
    setOpenMode(QIODevice::NotOpen);
    if (e == 0 && ::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(path_).constData()) != 0)
        e = errno;
    if (e != 0) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
        error_ = e;
        if (reason)
            *reason = failure(e);
        return false;
    }
    temporary_.clear();
    return true;
}

void PdfFile::discard()
{
    buffer_ = {};
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
    if (isOpen())
        setOpenMode(QIODevice::NotOpen);
}

}  // namespace report
