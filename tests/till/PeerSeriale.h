// Simulated serial devices on a pseudo-terminal pair: the program opens the
// slave side by its path, as it would a real port; the peer reads and answers
// on the master side from its own thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace prova {

// Plays a serial device for the tests: a background thread reads what the program writes to the
// slave side of a pseudo-terminal, adds it to a running record, passes it to a reply function and
// writes back what that returns. The two factories further down build such functions, one echoing
// as a fiscal register, the other answering key-reader frames. The record and the unsolicited
// bytes are shared with the test thread under one mutex, while the reply function runs on the
// peer's thread with that mutex released.
class PeerPty {
public:
    // risposta: given everything received so far and what just arrived,
    // the bytes to send back (may be empty).
    using Risposta = std::function<QByteArray(const QByteArray& tutto, const QByteArray& nuovi)>;

    // If the pair cannot be opened, no thread starts and the path stays empty.
    explicit PeerPty(Risposta r) : risposta_(std::move(r))
    {
        // Raw mode passes bytes through unchanged, with no terminal echo, line buffering or
        // newline translation.
        termios t{};
        cfmakeraw(&t);
        char nome[256] = {};
        if (openpty(&master_, &slave_, nome, &t, nullptr) != 0)
            return;
        percorso_ = QString::fromLocal8Bit(nome);
        thread_ = std::thread([this] { ciclo(); });
    }
    ~PeerPty()
    {
        // The flag must precede the join, or the loop would not end; the descriptors are closed
        // after it, so the thread cannot use a closed one.
        fine_ = true;
        if (thread_.joinable())
            thread_.join();
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
    }
    PeerPty(const PeerPty&) = delete;
    PeerPty& operator=(const PeerPty&) = delete;

    QString Percorso() const { return percorso_; }
    QByteArray Ricevuti() const
    {
        std::lock_guard<std::mutex> l(m_);
        return ricevuti_;
    }
    // Bytes sent without being asked, every intervalloMs (a device that never stops talking).
    void Chiacchiera(QByteArray b, int intervalloMs)
    {
        std::lock_guard<std::mutex> l(m_);
        chiacchiera_ = std::move(b);
        intervallo_ = intervalloMs;
    }

private:
    void ciclo()
    {
        auto ultimo = std::chrono::steady_clock::now();
        while (!fine_) {
            pollfd p{master_, POLLIN, 0};
            // The 5 ms timeout lets a quiet line still reach the stop flag and the unsolicited
            // bytes.
            const int n = ::poll(&p, 1, 5);
            if (n > 0 && (p.revents & POLLIN)) {
                char buf[4096];
                const ssize_t letti = ::read(master_, buf, sizeof buf);
                if (letti > 0) {
                    QByteArray nuovi(buf, static_cast<int>(letti));
                    QByteArray tutto;
                    {
                        std::lock_guard<std::mutex> l(m_);
                        ricevuti_ += nuovi;
                        // Copied under the lock so that the reply function can run without it, and
                        // may itself call Ricevuti() without deadlock.
                        tutto = ricevuti_;
                    }
                    const QByteArray r = risposta_ ? risposta_(tutto, nuovi) : QByteArray();
                    if (!r.isEmpty())
                        (void)!::write(master_, r.constData(), static_cast<size_t>(r.size()));
                }
            } else if (n > 0) {
                // A hang-up or error makes poll return at once, so this pause keeps the loop from
                // spinning.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            QByteArray parla;
            int intervallo = 0;
            {
                std::lock_guard<std::mutex> l(m_);
                parla = chiacchiera_;
                intervallo = intervallo_;
            }
            const auto ora = std::chrono::steady_clock::now();
            if (!parla.isEmpty() && ora - ultimo >= std::chrono::milliseconds(intervallo)) {
                (void)!::write(master_, parla.constData(), static_cast<size_t>(parla.size()));
                ultimo = ora;
            }
        }
    }

    Risposta risposta_;
    int master_ = -1;
    // Held open by the peer too, so the master sees no hang-up when the program closes its own
    // end.
    int slave_ = -1;
    QString percorso_;
    std::thread thread_;
    std::atomic<bool> fine_{false};
    mutable std::mutex m_;
    QByteArray ricevuti_;
    QByteArray chiacchiera_;
    int intervallo_ = 0;
};

// The fiscal register: how it echoes what it receives.
enum class Eco { Corretta, Diversa, Prefisso, Muta };

inline PeerPty::Risposta Registratore(Eco modo, int prefisso = 10)
{
    return [modo, prefisso](const QByteArray& tutto, const QByteArray& nuovi) -> QByteArray {
        switch (modo) {
        case Eco::Corretta: return nuovi;
        case Eco::Diversa: return QByteArray(nuovi).replace('"', '#');
        case Eco::Prefisso: {
            // Echoes the first bytes, then stops half-way.
            const qsizetype gia = tutto.size() - nuovi.size();
            // With prefisso 10 and chunks of 6 and 8 bytes, the first is echoed whole, the second
            // gives its first 4, and later ones nothing.
            if (gia >= prefisso)
                return {};
            return nuovi.left(prefisso - gia);
        }
        case Eco::Muta: return {};
        }
        return {};
    };
}

// The electronic-key reader: answers each complete frame "{addr cmd}CS".
struct RisposteLettore {
    QByteArray stato = "1";
    QByteArray codice = "AB12CD34";
    QByteArray credito = "00001250";
    QByteArray azzeramento = "0";
    bool muto = false;
};

inline PeerPty::Risposta Lettore(RisposteLettore r)
{
    // Keeps an incomplete frame between calls; copies of the returned function share it.
    auto resto = std::make_shared<QByteArray>();
    return [r, resto](const QByteArray&, const QByteArray& nuovi) -> QByteArray {
        *resto += nuovi;
        QByteArray risposta;
        for (;;) {
            const int a = resto->indexOf('{');
            const int c = resto->indexOf('}', a + 1);
            // A frame needs its two checksum characters after the brace: "{1 }49" has c = 3 and is
            // complete at 6 bytes.
            if (a < 0 || c < 0 || resto->size() < c + 3)
                break;
            const QByteArray corpo = resto->mid(a + 1, c - a - 1);
            // Removed before the mute check, so an unanswered frame is not met again.
            resto->remove(0, c + 3);
            if (r.muto || corpo.size() < 2)
                continue;
            // For "{1012345}" the body is "1012345" and the command '0'; the digits after it do
            // not affect the reply.
            const char comando = corpo.at(1);  // address "1", then the command
            if (comando == ' ') risposta += r.stato;
            else if (comando == '4') risposta += r.codice;
            else if (comando == '2') risposta += r.credito;
            else if (comando == '0') risposta += r.azzeramento;
        }
        return risposta;
    };
}

}  // namespace prova
