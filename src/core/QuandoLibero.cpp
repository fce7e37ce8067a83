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
    bool inOrdine = false;  // kept whoever asked, never replaced

    bool Valida() const { return inOrdine || destinatario; }
};

std::deque<Richiesta>& coda()
{
    static std::deque<Richiesta> c;
    return c;
}

bool svuotamentoChiesto = false;
// A request is running (a message may be up, turning the event loop): the
// next ones wait for it rather than coming over it.
bool inSvuotamento = false;

void Svuota()
{
    svuotamentoChiesto = false;
    if (inSvuotamento)
        return;
    inSvuotamento = true;
    // One at a time: a request that starts long work leaves the rest for
    // when that work ends.
    try {
        while (!coda().empty() && !DeskOccupato()) {
            Richiesta r = std::move(coda().front());
            coda().pop_front();
            if (r.Valida() && r.azione)
                r.azione();
        }
    } catch (...) {
        inSvuotamento = false;
        throw;
    }
    inSvuotamento = false;
}

bool InOrdineInAttesa()
{
    if (inSvuotamento)
        return true;
    for (const Richiesta& r : coda())
        if (r.inOrdine)
            return true;
    return false;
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

void InOrdineQuandoLibero(std::function<void()> azione)
{
    if (!DeskOccupato() && !InOrdineInAttesa()) {
        azione();
        return;
    }
    Richiesta r;
    r.azione = std::move(azione);
    r.inOrdine = true;
    coda().push_back(std::move(r));
    if (!DeskOccupato())
        dettaglio::DeskLiberato();
}

int RichiesteInAttesa()
{
    int n = 0;
    for (const Richiesta& r : coda())
        if (r.Valida())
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
