/*
 * Turns a statistics grid and its criteria into plain text lines for printing. Both public
 * functions take the same path: the heading lines come first, then the column widths in twips
 * become character counts, and each row is laid out with those counts between separator lines. The
 * widths are worked out once from the whole grid before any row is written, because every line
 * must use the same ones. A rule saying which columns are left-aligned is passed to both the width
 * and the line step, so the two agree.
 */
#include "reports/statistics/StampeStatistiche.h"

#include "core/Numeri.h"
#include "core/StampaGenerica.h"

#include <functional>

namespace reports::statistics {

namespace {

// The printed width of every column of a grid, in characters: Int(width /
// divisore), widened to the widest figure a right-aligned column prints so
// that every line keeps its columns; -1 for a hidden column (not printed).
std::vector<int> Caratteri(const GrigliaStampa& g, int divisore, const std::function<bool(int)>& sinistra)
{
    std::vector<int> n;
    for (int c = 0; c < static_cast<int>(g.larghezze.size()); ++c) {
        const double w = g.larghezze[static_cast<size_t>(c)];
        // The cast drops the fraction: 1000 twips at 90 per character give 11. A visible column
        // under one character wide gives 0, which stays distinct from the -1 of a hidden one.
        n.push_back(w == 0 ? -1 : static_cast<int>(w / divisore));
    }
    for (int c = 0; c < static_cast<int>(n.size()); ++c) {
        // Left-aligned columns keep the width taken from the grid; only the right-aligned ones are
        // measured against their cells, the caption row included.
        if (n[static_cast<size_t>(c)] < 0 || sinistra(c))
            continue;
        std::vector<core::ColonnaStampa> una{{std::max(1, n[static_cast<size_t>(c)]), true, {}}};
        std::vector<QStringList> celle;
        for (const QStringList& r : g.righe)
            celle.push_back({r.value(c)});
        const int largo = core::ColonneAllargate(celle, una).front().caratteri;
        if (largo > std::max(1, n[static_cast<size_t>(c)]))
            n[static_cast<size_t>(c)] = largo;
    }
    return n;
}

// The index counts hidden columns too, so cells, widths and alignment stay matched. A row with
// fewer cells than columns is filled with empty ones, keeping its line as long as the others.
QString Linea(const QStringList& celle, const std::vector<int>& caratteri, const std::function<bool(int)>& sinistra)
{
    QString linea;
    for (int c = 0; c < static_cast<int>(caratteri.size()); ++c) {
        const int n = caratteri[static_cast<size_t>(c)];
        if (n < 0)
            continue;
        linea += core::CellaStampa(c < celle.size() ? celle[c] : QString(), n, !sinistra(c));
    }
    return linea;
}

// The characters of a line of a grid print, bars included.
int Larghezza(const std::vector<int>& caratteri)
{
    // Each printed column adds one character for its bar and hidden ones add nothing: widths 11,
    // -1 and 8 give 12 + 9 = 21.
    int n = 0;
    for (int c : caratteri)
        if (c >= 0)
            n += c + 1;
    return n;
}

const QString SeparatoreVendita = QStringLiteral("----------------------- -- -- --");

}  // namespace

QStringList RigheStampaGrafico(const QDate& oggi, const QString& tipoStatistiche, const QString& titoloGriglia,
                               const GrigliaStampa& griglia)
{
    QStringList righe;
    righe << QStringLiteral("Data di Stampa: ") + core::TestoData(oggi);
    // The type only decides whether the line appears; the text printed is the grid's title.
    if (!tipoStatistiche.isEmpty())
        righe << QStringLiteral("Tipo Statistiche: ") + titoloGriglia;
    const auto sinistra = [](int c) { return c == 0; };
    const std::vector<int> caratteri = Caratteri(griglia, TwipsPerCarattereGrafico, sinistra);
    const QString separatore = core::SeparatoreStampa();
    righe << QString() << separatore;
    for (size_t r = 0; r < griglia.righe.size(); ++r) {
        righe << Linea(griglia.righe[r], caratteri, sinistra);
        // Row 0 holds the captions, so a separator sets it apart from the figures.
        if (r == 0)
            righe << separatore;
    }
    righe << separatore;
    return righe;
}

QStringList RigheStampaVendita(const QDate& oggi, const IntestazioneVendita& h, const GrigliaStampa& griglia)
{
    QStringList righe;
    righe << QStringLiteral("Data di stampa: ") + core::TestoData(oggi);
    if (h.perArticoliOIva)
        righe << QStringLiteral("ARTICOLI PRESENTI: Tutti gli Articoli");
    // One date is enough to print the line; the other is then left blank.
    if (!h.daData.isEmpty() || !h.aData.isEmpty())
        righe << QStringLiteral("Da Data Documento: ") + h.daData + QStringLiteral(" A Data Documento ") + h.aData;
    if (!h.ragSociale.isEmpty())
        righe << QStringLiteral("Ragione Socale: ") + h.ragSociale;
    if (h.visTotali)
        righe << QStringLiteral("Solo totali");
    if (h.totPerCliente)
        righe << QStringLiteral("Dati Raggruppati per cliente");
    if (!h.totaleTot.isEmpty() || !h.imponibileTot.isEmpty())
        righe << QStringLiteral("Imponibile: ") + h.imponibileTot + QStringLiteral("        Totale:       ") + h.totaleTot;
    if (!h.imponibileTotNetto.isEmpty() || !h.totaleTotNetto.isEmpty())
        righe << QStringLiteral("Imponibile Netto: ") + h.imponibileTotNetto + QStringLiteral("  Totale Netto: ")
                     + h.totaleTotNetto;
    if (!h.totSconto.isEmpty())
        righe << QStringLiteral("Totale Sconti %: ") + h.totSconto;
    if (!h.totScontoMerceVal.isEmpty())
        righe << QStringLiteral("Totale Sconti Val: ") + h.totScontoMerceVal;
    // Without rows there are no columns to measure, so a separator of fixed length closes the
    // print.
    if (griglia.righe.empty()) {
        righe << SeparatoreVendita;
        return righe;
    }
    const bool lista = !h.perArticoliOIva;
    // The list has the document type in column 0 and the customer in 3; the groupings have the
    // description in 4.
    const auto sinistra = [lista](int c) { return lista ? (c == 0 || c == 3) : c == 4; };
    const std::vector<int> caratteri = Caratteri(griglia, TwipsPerCarattereVendita, sinistra);
    // Above and below the grid, a separator as long as its lines.
    const QString separatore(std::max<int>(SeparatoreVendita.size(), Larghezza(caratteri)), QLatin1Char('-'));
    righe << separatore;
    for (const QStringList& r : griglia.righe)
        righe << Linea(r, caratteri, sinistra);
    righe << separatore;
    return righe;
}

}  // namespace reports::statistics
