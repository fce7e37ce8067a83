/*
 * Decides whether an editor row may enter the rows grid, working on texts alone and without
 * touching the window. The checks run in a fixed order, and the first that fails ends them with
 * its message and the box to focus. The period texts come back in every outcome, swapped if they
 * were typed in reverse.
 */
#include "booking/rows/ControlloRiga.h"

#include "beach/config/RegoleCatalogo.h"
#include "core/ImportiAmmessi.h"
#include "core/Numeri.h"

#include <QDate>

namespace booking::rows {

QString MessaggioIntervallo(const QString& da, const QString& a)
{
    return QStringLiteral("Valorizzare correttamente la data. (Intervallo compreso tra ") + da + QStringLiteral(" e ")
           + a + QStringLiteral(")");
}

namespace {

// Outside the place's period; a bound that is no date bounds nothing.
bool FuoriPeriodo(const QDate& giorno, const QDate& da, const QDate& a)
{
    // Both bounds belong to the period: with 01/07 to 31/07, the 31st is inside and 01/08 is
    // outside.
    return (da.isValid() && giorno < da) || (a.isValid() && giorno > a);
}

}  // namespace

EsitoControlloRiga ControllaRiga(const DatiControlloRiga& d)
{
    EsitoControlloRiga e;
    e.dal = d.dal;
    e.al = d.al;
    auto rifiuta = [&e](const QString& messaggio, CampoEditor focus) {
        e.messaggio = messaggio;
        e.focus = focus;
        return e;
    };
    // The quick daily booking goes on even when settled. For the others neither ok nor messaggio
    // is set, so the caller has to look at bloccoSaldati first.
    if (d.saldato && !d.giornalieroVeloce) {
        e.bloccoSaldati = true;
        return e;
    }
    QDate dal = core::DataDaTesto(d.dal);
    QDate al = core::DataDaTesto(d.al);
    if (!dal.isValid())
        return rifiuta(MessaggioData, CampoEditor::DalAttrezzatura);
    if (!al.isValid())
        return rifiuta(MessaggioData, CampoEditor::AlAttrezzatura);
    // Put in order before the period check, so 10/07 to 05/07 is judged as 05/07 to 10/07. The
    // texts are swapped with the dates for the caller to write back.
    if (dal > al) {
        std::swap(dal, al);
        std::swap(e.dal, e.al);
        e.scambiate = true;
    }
    const QDate da = core::DataDaTesto(d.daSelezionato);
    const QDate a = core::DataDaTesto(d.aSelezionato);
    if (FuoriPeriodo(dal, da, a))
        return rifiuta(MessaggioIntervallo(d.daSelezionato, d.aSelezionato), CampoEditor::DalAttrezzatura);
    if (FuoriPeriodo(al, da, a))
        return rifiuta(MessaggioIntervallo(d.daSelezionato, d.aSelezionato), CampoEditor::AlAttrezzatura);
    if (d.descrizione.isEmpty())
        return rifiuta(QStringLiteral("Inserire una descrizione"), CampoEditor::Descrizione);
    // A quantity or a price the archive cannot hold as an amount is no figure
    // of its field: refused, never stored as another number.
    const double qta = beach::config::ValoreQuantita(d.qta);
    if (qta == 0 || !core::ImportoAmmesso(qta))
        return rifiuta(MessaggioQta, CampoEditor::Qta);
    if (d.tipo.isEmpty())
        return rifiuta(QStringLiteral("Selezionare il tipo di attrezzatura"), CampoEditor::TipoAttrezzatura);
    const double prezzo = core::NumeroDaTesto(d.prezzoUnitario);
    // The product is checked as well, because two figures that each fit can multiply to an amount
    // that does not.
    if (!core::ImportoAmmesso(prezzo) || !core::ImportoAmmesso(qta * prezzo))
        return rifiuta(MessaggioPrezzoUnitario, CampoEditor::PrezzoUnitario);
    e.ok = true;
    return e;
}

}  // namespace booking::rows
