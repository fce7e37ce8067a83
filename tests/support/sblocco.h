#pragma once
// Opens a FIFO for writing once `ms` have passed, so that a reader waiting
// on it is let go: a test of a program that waits on it ends all the same,
// and Liberato() tells that somebody was waiting.

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace test {

class Sblocco {
public:
    Sblocco(const QString& fifo, int ms)
        : filo_([this, nome = QFile::encodeName(fifo), ms] {
              const auto scadenza = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
              while (!fine_) {
                  if (std::chrono::steady_clock::now() >= scadenza) {
                      const int fd = ::open(nome.constData(), O_WRONLY | O_NONBLOCK);
                      if (fd >= 0) {  // only while a reader has it open
                          liberato_ = true;
                          ::close(fd);
                      }
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~Sblocco()
    {
        fine_ = true;
        filo_.join();
    }
    // True once a reader waiting on the FIFO had to be let go.
    bool Liberato() const { return liberato_; }

private:
    std::atomic<bool> fine_{false};
    std::atomic<bool> liberato_{false};
    std::thread filo_;
};

}  // namespace test
