#pragma once
// ArticoliPrenotati: the booking window's table of booked places. Row i
// (from 1) is the place of tab i of TabArticoli; the used rows are 1 to n
// without gaps, an empty code marks a free row. The table grows as places
// are added: a booking has no bound on its places.

#include "booking/record/Prenotazione.h"

#include <vector>

namespace booking {

class TabellaPosti {
public:
    // Row i (1-based); rows past the end read as free rows and are created
    // when written.
    PostoPrenotato& operator[](int i);
    const PostoPrenotato& operator[](int i) const;
    // The number of used rows (up to the first free one).
    int Conta() const;
    // Puts the place into the first free row and returns its number.
    int Aggiungi(const PostoPrenotato& p);
    // Empties row i and moves every later row down by one.
    void Rimuovi(int i);
    // Empties every row.
    void Svuota();
    // The used rows, in tab order.
    std::vector<PostoPrenotato> Posti() const;
    void Imposta(const std::vector<PostoPrenotato>& posti);

private:
    std::vector<PostoPrenotato> righe_;  // righe_[0] is row 1
};

}  // namespace booking
