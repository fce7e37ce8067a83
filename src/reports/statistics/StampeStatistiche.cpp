#include "reports/statistics/StampeStatistiche.h"

#include "core/Numeri.h"
#include "core/StampaGenerica.h"

#include <functional>

namespace reports::statistics {

namespace {

QString Linea(const QStringList& celle, const std::vector<double>& larghezze, int divisore,
              const std::function<bool(int)>& sinistra)
{
    QString linea;
    for (int c = 0; c < static_cast<int>(larghezze.size()); ++c) {
        const double w = larghezze[static_cast<size_t>(c)];
        if (w == 0)
            continue;
        const int n = static_cast<int>(w / divisore);
        linea += core::CellaStampa(c < celle.size() ? celle[c] : QString(), n, !sinistra(c));
    }
    return linea;
}

const QString SeparatoreVendita = QStringLiteral("----------------------- -- -- --");

}  // namespace

QStringList RigheStampaGrafico(const QDate& oggi, const QString& tipoStatistiche, const QString& titoloGriglia,
                               const GrigliaStampa& griglia)
{
    QStringList righe;
    righe << QStringLiteral("Data di Stampa: ") + core::TestoData(oggi);
    if (!tipoStatistiche.isEmpty())
        righe << QStringLiteral("Tipo Statistiche: ") + titoloGriglia;
    righe << QString() << core::SeparatoreStampa();
    const auto sinistra = [](int c) { return c == 0; };
    for (size_t r = 0; r < griglia.righe.size(); ++r) {
        righe << Linea(griglia.righe[r], griglia.larghezze, TwipsPerCarattereGrafico, sinistra);
        if (r == 0)
            righe << core::SeparatoreStampa();
    }
    righe << core::SeparatoreStampa();
    return righe;
}

QStringList RigheStampaVendita(const QDate& oggi, const IntestazioneVendita& h, const GrigliaStampa& griglia)
{
    QStringList righe;
    righe << QStringLiteral("Data di stampa: ") + core::TestoData(oggi);
    if (h.perArticoliOIva)
        righe << QStringLiteral("ARTICOLI PRESENTI: Tutti gli Articoli");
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
    righe << SeparatoreVendita;
    if (!griglia.righe.empty()) {
        const bool lista = !h.perArticoliOIva;
        const auto sinistra = [lista](int c) { return lista ? (c == 0 || c == 3) : c == 4; };
        for (const QStringList& r : griglia.righe)
            righe << Linea(r, griglia.larghezze, TwipsPerCarattereVendita, sinistra);
        righe << SeparatoreVendita;
    }
    return righe;
}

}  // namespace reports::statistics
