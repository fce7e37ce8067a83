/*
 * Reads the items proposed for a place type and tells whether a catalogue code still exists.
 * LeggiProposte returns the stored codes unchecked, so a caller that needs existing items has to
 * pass each type and code to ArticoloEsistente.
 */
#include "booking/rows/Proposte.h"

#include "booking/rows/Letture.h"
#include "core/Errori.h"
#include "platform/db/Database.h"

namespace booking::rows {

std::vector<Proposta> LeggiProposte(const QString& codiceArticolo)
{
    std::vector<Proposta> proposte;
    for (const QVariantList& r :
         LeggiQuery(QStringLiteral("SELECT Tipo, CodiceArticoloProposto, ArticoloProposto, Qta "
                                   "FROM TabellaArticoliProposti WHERE CodiceArticolo = ? ORDER BY Indice"),
                    {codiceArticolo})) {
        Proposta p;
        // Null texts become empty and a Null quantity becomes 0; the proposal is kept either way.
        p.tipo = db::isNull(r[0]) ? QString() : db::toText(r[0]);
        p.codice = db::isNull(r[1]) ? QString() : db::toText(r[1]);
        p.descrizione = db::isNull(r[2]) ? QString() : db::toText(r[2]);
        p.qta = db::isNull(r[3]) ? 0 : db::toDouble(r[3]);
        proposte.push_back(p);
    }
    return proposte;
}

bool ArticoloEsistente(const QString& tipo, const QString& codice)
{
    QString sql;
    // The type is matched exactly, letter case included, and selects both the table and its code
    // column.
    if (tipo == QLatin1String("Articolo"))
        sql = QStringLiteral("SELECT COUNT(*) FROM TabellaTipologieArticoliSpiaggia WHERE CodiceArticolo = ?");
    else if (tipo == QLatin1String("Attrezzatura"))
        sql = QStringLiteral("SELECT COUNT(*) FROM TabellaTipologieAttrezzatureSpiaggia WHERE CodiceAttrezzatura = ?");
    else if (tipo == QLatin1String("Pacchetto"))
        sql = QStringLiteral("SELECT COUNT(*) FROM TabellaTipologiePacchettiSpiaggia WHERE CodicePacchetto = ?");
    else
        return false;
    const std::vector<QVariantList> r = LeggiQuery(sql, {codice});
    // COUNT(*) gives one row even when nothing matches, so an empty result means the look-up
    // failed. That test must come before front().
    return !r.empty() && db::toLong(r.front()[0]) > 0;
}

QString MessaggioNessunaProposta(const QString& descrizionePosto)
{
    return QStringLiteral("Attenzione per l'articolo: ") + descrizionePosto
           + QStringLiteral(" non è stata configurata alcuna proposta!");
}

}  // namespace booking::rows
