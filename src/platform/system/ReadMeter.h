#pragma once
// The bytes the calling thread reads from files while the meter lives, told
// now and then from a thread of the meter's own: for a step that reads a
// file through in one call that reports nothing meanwhile (an archive's
// check by the engine).
//
//     sys::ReadMeter meter(fileSize, [&](qint64 read, qint64 total) { ... });
//     ...the reading call, on this thread...
//
// read is kept below total until the meter ends (a reader that reads some
// parts twice does not show the end before it comes); what was read is told
// once more as the meter ends, on the calling thread, so that a reading
// quicker than one period is told too. Nothing is told where the system does
// not count a thread's reads.

#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace sys {

class ReadMeter {
public:
    ReadMeter(qint64 total, std::function<void(qint64 read, qint64 total)> told, int everyMs = 100);
    ~ReadMeter();
    ReadMeter(const ReadMeter&) = delete;
    ReadMeter& operator=(const ReadMeter&) = delete;

private:
    qint64 readSoFar() const;
    qint64 total_;
    std::function<void(qint64, qint64)> told_;
    int everyMs_;
    long tid_ = 0;
    qint64 start_ = -1;
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::thread watcher_;
};

}  // namespace sys
