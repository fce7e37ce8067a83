/*
 * Compares the proportions of the grid with those of the free area to decide which side limits the
 * cells, then derives the origin from the cell size just found.
 */
#include "beach/map/Scala.h"

namespace beach::map {

void CalcolaScala(Scala& s, double larghezza, double altezza, int righe, int colonne)
{
    const float w = static_cast<float>(larghezza);
    const float h = static_cast<float>(altezza);
    // H / H * 1000 + 1800: 2800 for every height but none.
    if (h != 0.0f)
        s.MargineSuperiore = static_cast<double>(h / h * 1000.0f + 1800.0f);
    const double libera = static_cast<double>(h) - s.MargineSuperiore;
    double r = 0;
    if (libera != 0)
        r = static_cast<double>(w) / libera;
    // With 10 rows, 15 columns and r = 2, 20 >= 15 lets the height decide: each cell is libera /
    // 13.
    if (righe * r >= colonne) {
        if (righe + 3 != 0)
            s.AltezzaCella = libera / (righe + 3);
        s.LarghezzaCella = s.AltezzaCella;
        s.OrigineX = static_cast<double>(w) / 2 - colonne * s.LarghezzaCella / 2;
    } else {
        if (colonne + 3 != 0)
            s.LarghezzaCella = static_cast<double>(w) / (colonne + 3);
        s.AltezzaCella = s.LarghezzaCella;
        s.OrigineX = 2 * s.LarghezzaCella;
    }
    s.OrigineY = s.MargineSuperiore;
}

}  // namespace beach::map
