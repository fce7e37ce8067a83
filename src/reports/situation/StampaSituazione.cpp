/*
 * Runs the situation prints. The option buttons become a state filter, the dates become parameter
 * strings, and the report control receives both the settings and the lines composed by the
 * caller's function. The lines reach the template through Stampa2, and a last function hooks the
 * two simplified prints into the main window.
 */
#include "reports/situation/StampaSituazione.h"

#include "beach/main/FinestreMenu.h"
#include "core/Archivio.h"
#include "core/Globali.h"
#include "core/SelezioneStampante.h"
#include "core/StampaGenerica.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Form.h"
#include "reports/situation/F_StampaSituazione.h"

#include "core/Numeri.h"

namespace reports::situation {

// The third option is not passed in: when neither of these two is set, the result is SoloAperte.
FiltroStato Filtro(const ui::OptionButton* tutte, const ui::OptionButton* soloChiuse)
{
    if (tutte->Value())
        return FiltroStato::Tutte;
    return soloChiuse->Value() ? FiltroStato::SoloChiuse : FiltroStato::SoloAperte;
}

QString ParametroData(const QString& nome, const QDate& giorno)
{
    return nome + QLatin1Char(';') + core::TestoData(giorno) + QStringLiteral(";TRUE");
}

bool EseguiStampa(report::ReportControl& rep, const QString& modello, const QStringList& parametri, bool pdf,
                  const std::function<Righe(db::Database&)>& componi)
{
    rep.setDataFiles(0, core::FileArchivio(core::PercorsoDatabase));
    for (int i = 0; i < parametri.size(); ++i)
        rep.setParameterField(i, parametri[i]);
    core::ImpostaStampante(rep, pdf);
    rep.setSelectionFormula(QString());
    rep.setReportFileName(modello);
    // Composed before the write transaction, which then lasts only while the
    // lines are written and read back.
    RigheStampa2 righe;
    // righe lives outside both lambdas, so the lines composed in the first step are still there
    // when the second one writes them.
    return rep.run([&](db::Database& d) { righe = RigheStampa2(componi(d)); },
                   [&](db::Database& d) { ScriviStampa2(d, righe); });
}

void IconaPulsante(ui::CommandButton* b, const QString& icona, const QString& altrimenti)
{
    ui::SetThemePicture(*b, icona, 16, altrimenti);
}

void SelezionaStampante() { ui::Forms::get<core::F_SelezioneStampante>().Show(ui::vbModal); }

void RegistraApertureSituazione()
{
    // Both procedures pass their dates to the same function; its last argument, false here and
    // true below, tells the two prints apart.
    beach::main::ImpostaStampaSemplificata(QStringLiteral("MStampaSemplificataAttrezzatureLibere"),
                                           [](const QDate& dal, const QDate& al) { StampaCompattaDaMappa(dal, al, false); });
    beach::main::ImpostaStampaSemplificata(QStringLiteral("mStampaSemplificataGiornalieri"),
                                           [](const QDate& dal, const QDate& al) { StampaCompattaDaMappa(dal, al, true); });
}

}  // namespace reports::situation
