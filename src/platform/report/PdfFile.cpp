#include "platform/report/PdfFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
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
    static std::atomic<unsigned> counter{0};
    const QString folder = target.absolutePath();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".%1-%2.tmp")
                                                                               .arg(::getpid())
                                                                               .arg(counter.fetch_add(1));
        fd_ = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        const int e = errno;
        temporary_.clear();
        if (reason)
            *reason = failure(e);
        return false;
    }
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
    if (e == 0 && ::fsync(fd_) != 0 && errno != EINVAL)
        e = errno;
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
