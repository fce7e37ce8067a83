#include "core/QuandoLibero.h"

#include "core/LavoroInCorso.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <cstring>
#include <deque>

namespace core {
namespace {

struct Richiesta {
    QPointer<QObject> destinatario;
    const QObject* chiaveOggetto = nullptr;  // identity of the destinatario, even once destroyed
    QByteArray chiave;
    std::function<void()> azione;
};

std::deque<Richiesta>& coda()
{
    static std::deque<Richiesta> c;
    return c;
}

bool svuotamentoChiesto = false;

void Svuota()
{
    svuotamentoChiesto = false;
    // One at a time: a request that starts long work leaves the rest for
    // when that work ends.
    while (!coda().empty() && !DeskOccupato()) {
        Richiesta r = std::move(coda().front());
        coda().pop_front();
        if (r.destinatario && r.azione)
            r.azione();
    }
}

}  // namespace

bool DeskOccupato() { return LavoroInCorso::Attivo() || dettaglio::AttesaArchivioAperta(); }

void QuandoLibero(QObject* destinatario, const char* chiave, std::function<void()> azione)
{
    if (!DeskOccupato()) {
        azione();
        return;
    }
    if (!destinatario)
        destinatario = QCoreApplication::instance();
    const QByteArray k(chiave ? chiave : "");
    for (Richiesta& r : coda())
        if (r.chiaveOggetto == destinatario && r.chiave == k && r.destinatario) {
            r.azione = std::move(azione);
            return;
        }
    coda().push_back({QPointer<QObject>(destinatario), destinatario, k, std::move(azione)});
}

int RichiesteInAttesa()
{
    int n = 0;
    for (const Richiesta& r : coda())
        if (r.destinatario)
            ++n;
    return n;
}

namespace dettaglio {

void DeskLiberato()
{
    if (coda().empty() || svuotamentoChiesto || !QCoreApplication::instance())
        return;
    svuotamentoChiesto = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { Svuota(); });
}

}  // namespace dettaglio

}  // namespace core
