#include "platform/system/ReadMeter.h"

#include <QByteArray>
#include <QFile>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace sys {

ReadMeter::ReadMeter(qint64 total, std::function<void(qint64, qint64)> told, int everyMs)
    : total_(total), told_(std::move(told)), everyMs_(std::max(everyMs, 10))
{
    tid_ = static_cast<long>(::syscall(SYS_gettid));
    start_ = readSoFar();
    if (start_ < 0 || !told_ || total_ <= 0)
        return;
    watcher_ = std::thread([this] {
        std::unique_lock<std::mutex> l(m_);
        while (!cv_.wait_for(l, std::chrono::milliseconds(everyMs_), [this] { return stop_; })) {
            const qint64 now = readSoFar();
            if (now < 0)
                return;
            told_(std::clamp<qint64>(now - start_, 0, total_ - 1), total_);
        }
    });
}

ReadMeter::~ReadMeter()
{
    {
        std::lock_guard<std::mutex> l(m_);
        stop_ = true;
    }
    cv_.notify_all();
    if (!watcher_.joinable())
        return;
    watcher_.join();
    // What was read to the end, told once more: a step quicker than one
    // period shows its count too, before the caller tells the next one.
    // (Never thrown out of here: the meter may end as the reading throws.)
    try {
        const qint64 now = readSoFar();
        if (now >= 0)
            told_(std::clamp<qint64>(now - start_, 0, total_ - 1), total_);
    } catch (...) {
    }
}

qint64 ReadMeter::readSoFar() const
{
    // "rchar": the bytes the thread asked read() and its kin for, whether
    // they came from the disk or the system's cache.
    QFile f(QStringLiteral("/proc/self/task/%1/io").arg(tid_));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray all = f.read(4096);
    for (const QByteArray& line : all.split('\n'))
        if (line.startsWith("rchar:")) {
            bool ok = false;
            const qint64 v = line.mid(6).trimmed().toLongLong(&ok);
            return ok ? v : -1;
        }
    return -1;
}

}  // namespace sys
