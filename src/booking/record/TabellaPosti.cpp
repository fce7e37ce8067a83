/*
 * Keeps the booked places in a vector behind 1-based row numbers, the used rows ending at the
 * first one whose Vuoto() holds. Counting, adding and listing rest on that same count, so a row
 * after a gap is not reported.
 */
#include "booking/record/TabellaPosti.h"

namespace booking {

PostoPrenotato& TabellaPosti::operator[](int i)
{
    // A number below 1 is taken as row 1 here, while the const form answers it with an empty
    // place.
    if (i < 1)
        i = 1;
    if (static_cast<size_t>(i) > righe_.size())
        righe_.resize(static_cast<size_t>(i));
    return righe_[static_cast<size_t>(i - 1)];
}

const PostoPrenotato& TabellaPosti::operator[](int i) const
{
    // One shared empty place lets a read outside the table return a reference without growing it.
    static const PostoPrenotato vuoto;
    if (i < 1 || static_cast<size_t>(i) > righe_.size())
        return vuoto;
    return righe_[static_cast<size_t>(i - 1)];
}

int TabellaPosti::Conta() const
{
    int n = 0;
    for (const PostoPrenotato& p : righe_) {
        if (p.Vuoto())
            break;
        ++n;
    }
    return n;
}

int TabellaPosti::Aggiungi(const PostoPrenotato& p)
{
    const int i = Conta() + 1;
    (*this)[i] = p;
    return i;
}

void TabellaPosti::Rimuovi(int i)
{
    if (i < 1 || static_cast<size_t>(i) > righe_.size())
        return;
    righe_.erase(righe_.begin() + (i - 1));
}

void TabellaPosti::Svuota() { righe_.clear(); }

std::vector<PostoPrenotato> TabellaPosti::Posti() const
{
    return std::vector<PostoPrenotato>(righe_.begin(), righe_.begin() + Conta());
}

void TabellaPosti::Imposta(const std::vector<PostoPrenotato>& posti)
{
    righe_ = posti;
}

}  // namespace booking
