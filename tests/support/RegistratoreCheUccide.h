// The simulated register on a pseudo-terminal that stops the desk under
// test (a child): it logs what it takes and echoes it; when its rule says
// so it kills the desk, keeping in its log only the bytes the rule kept.
#pragma once

#include "till/PeerSeriale.h"

#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>

namespace prova {

class RegistratoreCheUccide {
public:
    // Given everything received, the bytes the register had taken when the
    // power went (the desk killed), or -1 to echo and go on.
    using Regola = std::function<qsizetype(const QByteArray& tutto)>;

    explicit RegistratoreCheUccide(Regola regola)
        : regola_(std::move(regola)), peer_([this](const QByteArray& tutto, const QByteArray& nuovi) {
              return risposta(tutto, nuovi);
          })
    {
    }
    QString Percorso() const { return peer_.Percorso(); }
    void Desk(qint64 pid) { pid_ = pid; }
    // Set once the desk is killed, by this register or by whoever else.
    std::atomic<bool>* Ucciso() { return &ucciso_; }
    QByteArray Registro() const
    {
        std::lock_guard<std::mutex> l(m_);
        return registro_;
    }

private:
    QByteArray risposta(const QByteArray& tutto, const QByteArray& nuovi)
    {
        std::lock_guard<std::mutex> l(m_);
        if (ucciso_)
            return {};
        registro_ = tutto;
        const qsizetype tenuti = regola_ ? regola_(tutto) : -1;
        if (tenuti < 0)
            return nuovi;
        registro_ = tutto.left(tenuti);
        if (!ucciso_.exchange(true) && pid_ > 0)
            ::kill(pid_t(pid_.load()), SIGKILL);
        return {};
    }

    Regola regola_;
    std::atomic<qint64> pid_{0};
    std::atomic<bool> ucciso_{false};
    mutable std::mutex m_;
    QByteArray registro_;
    PeerPty peer_;
};

}  // namespace prova
