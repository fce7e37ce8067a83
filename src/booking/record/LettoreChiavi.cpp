#include "booking/record/LettoreChiavi.h"

#include "core/Globali.h"

namespace booking {

namespace {

// No reader: every reading ends at once with nothing read.
class NessunLettore : public LettoreChiavi {
public:
    void Leggi(std::function<void()> fine) override
    {
        core::CodiceChiaveLetta.clear();
        core::CreditoChiaveLetto = 0;
        if (fine)
            fine();
    }
    void Azzera(std::function<void()> fine) override
    {
        if (fine)
            fine();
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
        lettore() = std::make_unique<NessunLettore>();
    return *lettore();
}

void ImpostaLettoreChiavi(std::unique_ptr<LettoreChiavi> l) { lettore() = std::move(l); }

}  // namespace booking
