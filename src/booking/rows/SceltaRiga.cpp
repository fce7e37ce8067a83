/*
 * Answers the look-ups behind the row editor's lists and fields. The row type selects the
 * catalogue table, and a type outside the three known ones yields no name or code. CodiceDaNome
 * and NomeDaCodice go in opposite directions: the first queries here, the second relies on the
 * shared catalogue functions. Nothing is kept between calls.
 */
#include "booking/rows/SceltaRiga.h"

#include "booking/rows/Letture.h"
#include "core/Catalogo.h"
#include "platform/db/Database.h"

namespace booking::rows {

namespace {

QString Testo(const QVariant& v) { return db::isNull(v) ? QString() : db::toText(v); }

// Each name goes to the top of the list, so the list shows the query's
// order reversed.
QStringList InCima(const std::vector<QVariantList>& righe)
{
    // Only the first column of each row is used. Rows arriving as C, B, A end up as A, B, C.
    QStringList l;
    for (const QVariantList& r : righe)
        l.prepend(Testo(r[0]));
    return l;
}

}  // namespace

QStringList NomiDelTipo(const QString& tipo)
{
    // The descending query becomes an ascending list once InCima has reversed it; changing the
    // direction here flips what the operator sees. Names with equal text are reversed too, the
    // highest Indice on top.
    if (tipo == QLatin1String("Articolo"))
        return InCima(LeggiQuery(QStringLiteral("SELECT Articolo FROM TabellaTipologieArticoliSpiaggia "
                                                "WHERE Tipo = 'Prenotabile' ORDER BY Articolo COLLATE ONDARIS_NOCASE DESC, Indice")));
    if (tipo == QLatin1String("Attrezzatura"))
        return InCima(LeggiQuery(
            QStringLiteral("SELECT Attrezzatura FROM TabellaTipologieAttrezzatureSpiaggia ORDER BY Attrezzatura COLLATE ONDARIS_NOCASE, Indice")));
    if (tipo == QLatin1String("Pacchetto"))
        return InCima(LeggiQuery(
            QStringLiteral("SELECT Pacchetto FROM TabellaTipologiePacchettiSpiaggia ORDER BY Pacchetto, Indice")));
    return {};
}

QStringList ListiniDelTipo(const QString& tipo)
{
    // GROUP BY leaves each list number once, however many price rows use it. The type is not
    // checked first: one without price rows simply gives an empty list.
    return InCima(LeggiQuery(QStringLiteral("SELECT Listino FROM TabellaListinoSpiaggia WHERE Tipo = ? "
                                            "GROUP BY Listino ORDER BY Listino"),
                             {tipo}));
}

std::optional<QString> CodiceDaNome(const QString& tipo, const QString& nome)
{
    QString sql;
    if (tipo == QLatin1String("Articolo"))
        sql = QStringLiteral("SELECT CodiceArticolo FROM TabellaTipologieArticoliSpiaggia WHERE Articolo = ?");
    else if (tipo == QLatin1String("Attrezzatura"))
        sql = QStringLiteral("SELECT CodiceAttrezzatura FROM TabellaTipologieAttrezzatureSpiaggia WHERE Attrezzatura = ?");
    else if (tipo == QLatin1String("Pacchetto"))
        sql = QStringLiteral("SELECT CodicePacchetto FROM TabellaTipologiePacchettiSpiaggia WHERE Pacchetto = ?");
    else
        return std::nullopt;
    // Ordering by Indice before LIMIT 1 makes the choice among duplicate names fixed: the lowest
    // Indice wins.
    const std::vector<QVariantList> righe = LeggiQuery(sql + QStringLiteral(" ORDER BY Indice LIMIT 1"), {nome});
    // No match returns nothing, whereas a matching row with a Null code returns an empty text, so
    // callers can tell the two apart.
    if (righe.empty())
        return std::nullopt;
    return Testo(righe.front()[0]);
}

QString NomeDaCodice(const QString& tipo, const QString& codice)
{
    if (tipo == QLatin1String("Articolo"))
        return core::DescrizioneArticolo(codice);
    if (tipo == QLatin1String("Attrezzatura"))
        return core::DescrizioneAttrezzatura(codice);
    if (tipo == QLatin1String("Pacchetto"))
        return core::DescrizionePacchetto(codice);
    return {};
}

QString SettoreSelezionato(const QString& codiceArticolo, const QString& numero)
{
    // If several map rows share the type code and number, the one with the lowest Indice decides
    // the sector.
    const std::vector<QVariantList> righe =
        LeggiQuery(QStringLiteral("SELECT CodiceSettore FROM TabellaStrutturaSpiaggia "
                                  "WHERE CodiceArticolo = ? AND Numero = ? ORDER BY Indice LIMIT 1"),
                   {codiceArticolo, numero});
    if (righe.empty())
        return {};
    const QString settore = Testo(righe.front()[0]);
    // The map stores a sector code; the name comes from the catalogue, which is not asked when the
    // code is empty.
    return settore.isEmpty() ? QString() : core::DescrizioneSettore(settore);
}

}  // namespace booking::rows
