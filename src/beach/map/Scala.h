#pragma once
// The scale of the beach map: square cells fitted into the window below the
// top band of controls, the grid centred across the window when the height
// decides, a margin of two cells on the left when the width decides.

namespace beach::map {

struct Scala {
    double MargineSuperiore = 0;  // twips kept free above the map: 2800
    double LarghezzaCella = 0;
    double AltezzaCella = 0;
    double OrigineX = 0;  // centre of column X at X * LarghezzaCella + OrigineX
    double OrigineY = 0;  // centre of row Y at Y * AltezzaCella + OrigineY

    double CentroX(int x) const { return x * LarghezzaCella + OrigineX; }
    double CentroY(int y) const { return y * AltezzaCella + OrigineY; }
};

// Recomputes the scale from the window's outer width and height (twips, read
// as single-precision numbers) and the rows and columns of the beach grid. A
// value whose computation divides by zero keeps its previous value: a window
// without height leaves the margin as it was, a window exactly as high as the
// margin lets the width decide (unless there are no columns).
void CalcolaScala(Scala& s, double larghezza, double altezza, int righe, int colonne);

}  // namespace beach::map
