#pragma once
// The lines the two statistics prints write into the work table Stampa: the
// booking statistics grid, and what the document statistics window shows
// (its criteria, its totals and its grid with the visible columns only).

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace reports::statistics {

constexpr int TwipsPerCarattereGrafico = 90;   // the booking statistics grid
constexpr int TwipsPerCarattereVendita = 110;  // the document statistics grid

// A grid as the window shows it: the cells of every row (row 0 the captions)
// and the width of every column in twips (0: hidden, not printed).
struct GrigliaStampa {
    std::vector<QStringList> righe;
    std::vector<double> larghezze;
};

// The booking statistics grid: column 0 left-aligned, the others right-aligned.
QStringList RigheStampaGrafico(const QDate& oggi, const QString& tipoStatistiche, const QString& titoloGriglia,
                               const GrigliaStampa& griglia);

// What the document statistics window shows, for its print.
struct IntestazioneVendita {
    bool perArticoliOIva = false;  // the item or the VAT grouping is chosen
    QString daData, aData, ragSociale;
    bool visTotali = false, totPerCliente = false;
    QString imponibileTot, totaleTot, imponibileTotNetto, totaleTotNetto, totSconto, totScontoMerceVal;
};
QStringList RigheStampaVendita(const QDate& oggi, const IntestazioneVendita& h, const GrigliaStampa& griglia);

}  // namespace reports::statistics
