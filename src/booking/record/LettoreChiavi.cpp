#include "booking/record/LettoreChiavi.h"

#include "till/ChiaviElettroniche.h"

namespace booking {

namespace {

// The reader window of the fiscal register subsystem: it unloads itself when
// the reading ends, and its unloading gives the booking window's buttons back.
class LettoreFinestra : public LettoreChiavi {
public:
    void Leggi(std::function<void()> fine) override
    {
        till::RiabilitaPulsantiChiavePrenotazione = fine;
        core::ChiaveDaPrenotazione = true;
        till::LeggiChiave();
        Chiudi(fine);
    }
    void Azzera(std::function<void()> fine) override
    {
        till::RiabilitaPulsantiChiavePrenotazione = fine;
        core::ChiaveDaPrenotazione = true;
        till::AzzeraChiave();
        Chiudi(fine);
    }

private:
    // When the window did not run its unloading (it could not be shown), the
    // buttons come back all the same.
    static void Chiudi(const std::function<void()>& fine)
    {
        till::RiabilitaPulsantiChiavePrenotazione = nullptr;
        if (core::ChiaveDaPrenotazione) {
            core::ChiaveDaPrenotazione = false;
            if (fine)
                fine();
        }
    }
};

std::unique_ptr<LettoreChiavi>& lettore()
{
    static std::unique_ptr<LettoreChiavi> l;
    return l;
}

}  // namespace

LettoreChiavi& LettoreChiaviCorrente()
{
    if (!lettore())
        lettore() = std::make_unique<LettoreFinestra>();
    return *lettore();
}

void ImpostaLettoreChiavi(std::unique_ptr<LettoreChiavi> l) { lettore() = std::move(l); }

}  // namespace booking
