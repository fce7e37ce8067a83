/*
 * Lays out the price list grid as fixed-width text lines. RigheStampaListino adds the heading and
 * separators and passes each grid row to RigaStampa, which cuts and pads the cells by the widths
 * in LarghezzeStampa. Titles and data share those widths, so the bars line up.
 */
#include "prices/StampaListino.h"

#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <array>

namespace prices {

namespace {

// The division drops the remainder: 600 twips give 5 characters, 4000 give 38, 1400 give 13 and
// 900 give 8.
constexpr int TwipsPerCarattere = 105;
constexpr int LunghezzaCella = 100;

// Print widths in twips of the grid's columns (0 to 10, one spare entry).
constexpr std::array<int, 12> LarghezzeStampa = {0, 600, 600, 4000, 600, 600, 1400, 1400, 0, 900, 0, 0};

bool allineataADestra(int colonna)
{
    // Column 8 has width 0 and is not printed, so its entry has no effect at present.
    return colonna == 7 || colonna == 8 || colonna == 9;
}

// Each piece is as long as its cell of 5 characters plus the bar; an empty result leaves the title
// to the normal layout.
QString pezzoTitolo(int colonna)
{
    switch (colonna) {
    case 1:
        return QStringLiteral("List.|");
    case 4:
        return QStringLiteral("Dal  |");
    case 5:
        return QStringLiteral("Al   |");
    default:
        break;
    }
    return QString();
}

}  // namespace

QString LineaSeparatrice()
{
    return QString(141, QLatin1Char('-'));
}

QString RigaStampa(const QStringList& celle, bool titoli)
{
    QString linea;
    for (int i = 0; i < celle.size() && i < static_cast<int>(LarghezzeStampa.size()); ++i) {
        const int larghezza = LarghezzeStampa[static_cast<size_t>(i)];
        // A hidden column leaves no bar either.
        if (larghezza == 0)
            continue;
        if (titoli) {
            const QString pezzo = pezzoTitolo(i);
            if (!pezzo.isEmpty()) {
                linea += pezzo;
                continue;
            }
        }
        const int n = larghezza / TwipsPerCarattere;
        const QString t = celle[i].left(LunghezzaCella);
        // Cutting from the left on this side keeps the decimals of a long price.
        if (allineataADestra(i))
            linea += t.right(n).rightJustified(n, QLatin1Char(' '));
        else
            linea += t.left(n).leftJustified(n, QLatin1Char(' '));
        linea += QLatin1Char('|');
    }
    return linea;
}

QStringList RigheStampaListino(const QDate& oggi, const QString& annoRiferimento,
                               const std::vector<QStringList>& righeGriglia)
{
    QStringList righe;
    righe << QStringLiteral("Data di Stampa: ") + oggi.toString(QStringLiteral("dd/MM/yyyy"));
    righe << QStringLiteral("Listino Spiaggia: ") + annoRiferimento;
    righe << LineaSeparatrice();
    // Row 0 is taken as the titles, so the grid must be passed with them; an empty grid still
    // gives the heading and two separators.
    for (size_t r = 0; r < righeGriglia.size(); ++r) {
        righe << RigaStampa(righeGriglia[r], r == 0);
        if (r == 0)
            righe << LineaSeparatrice();
    }
    righe << LineaSeparatrice();
    return righe;
}

}  // namespace prices
