/*
 * Selects and prints the customer data: two functions build the record selection of the card
 * report and of its first subreport, and StampaSchedaCliente hands both to the report control. The
 * control keeps its settings between calls, so they follow a fixed order from reset to run.
 * RigheStampaElenco does not use that control and turns the list grid into plain text lines.
 */
#include "customers/StampeClienti.h"

#include "core/Archivio.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/StampaGenerica.h"
#include "platform/report/Report.h"

namespace customers {

QString FormulaSchedaCliente(int indiceCliente)
{
    return QStringLiteral(" {tabellaanagrafiche.indice} = ") + QString::number(indiceCliente) + QLatin1Char(' ');
}

QString FormulaMovimentiScheda(const std::vector<int>& prenotazioni)
{
    if (prenotazioni.empty())
        return QStringLiteral("{TabellaMovimentiSpiaggia.indiceprenotazioneassociata} = 0");
    // The brackets hold the bookings together: since "and" binds tighter than "or", without them a
    // second booking would let in rows of other types. For bookings 3 and 7 the second bracket
    // reads "(... = 3  or ... = 7)".
    QString f = QStringLiteral(
                    " ({TabellaMovimentiSpiaggia.tipo} = 'PrenotazioneArticolo' or {TabellaMovimentiSpiaggia.tipo} = "
                    "'Attrezzature') and ({TabellaMovimentiSpiaggia.indiceprenotazioneassociata} = ")
                + QString::number(prenotazioni.front()) + QLatin1Char(' ');
    for (size_t i = 1; i < prenotazioni.size(); ++i)
        f += QStringLiteral(" or {TabellaMovimentiSpiaggia.indiceprenotazioneassociata} = ")
             + QString::number(prenotazioni[i]);
    return f + QLatin1Char(')');
}

bool StampaSchedaCliente(report::ReportControl& rep, int indiceCliente, const std::vector<int>& prenotazioni, bool pdf)
{
    rep.reset();
    core::ImpostaStampante(rep, pdf);
    for (int i = 0; i < 4; ++i)
        rep.setDataFiles(i, core::FileArchivio(core::PercorsoDatabase));
    rep.setSelectionFormula(FormulaSchedaCliente(indiceCliente));
    rep.setReportFileName(QStringLiteral("SchedaCliente.rpt"));
    // From here the settings go to a subreport, so the data file and the selection are given again
    // for it; -1 returns to the main report before the run.
    rep.setSubreportToChange(0);
    rep.setDataFiles(0, core::FileArchivio(core::PercorsoDatabase));
    rep.setSelectionFormula(FormulaMovimentiScheda(prenotazioni));
    rep.setSubreportToChange(1);
    rep.setDataFiles(0, core::FileArchivio(core::PercorsoDatabase));
    rep.setSelectionFormula(QString());
    rep.setSubreportToChange(-1);
    return rep.run();
}

QStringList RigheStampaElenco(const QDate& oggi, const QString& provincia, const QString& comune,
                              const std::vector<QStringList>& righeGriglia, const std::vector<double>& larghezze,
                              const QString& totale)
{
    QStringList righe;
    righe << QStringLiteral("Data di Stampa: ") + core::TestoData(oggi);
    if (!provincia.isEmpty())
        righe << QStringLiteral("Provincia: ") + provincia;
    if (!comune.isEmpty())
        righe << QStringLiteral("Comune: ") + comune;
    righe << QString() << core::SeparatoreStampa();
    std::vector<core::ColonnaStampa> colonne;
    for (double w : larghezze)
        colonne.push_back({core::CaratteriColonna(static_cast<int>(w)), false, {}});
    righe << core::RigheGrigliaStampa(righeGriglia, colonne);
    righe << QString() << QStringLiteral("Totale Anagrafiche: ") + totale;
    return righe;
}

}  // namespace customers
