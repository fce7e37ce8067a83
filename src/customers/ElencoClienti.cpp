/*
 * Builds the SQL of the customer list and of its count, and turns column values into the entries
 * of a filter list. Both queries take their conditions from CondizioniElenco, so the count and the
 * list select by the same rules. The filter entries are read in descending order and reversed
 * while they are cleaned.
 */
#include "customers/ElencoClienti.h"

#include "core/Errori.h"

namespace customers {

// QueryListaClienti compares against these texts, so a changed entry must be changed there too; a
// text it does not know sorts by RagSociale.
QStringList VociOrdinamento()
{
    return {QStringLiteral("Codice"), QStringLiteral("Ragione Sociale"), QStringLiteral("Comune"),
            QStringLiteral("Provincia")};
}

QString CondizioniElenco(const QString& provincia, const QString& comune, QVariantList& parametri)
{
    // This condition is there in every case, so each filter can simply be added with AND.
    QString where = QStringLiteral(" WHERE Indice > 0");
    if (!provincia.isEmpty()) {
        where += QStringLiteral(" AND Provincia = ? COLLATE ONDARIS_NOCASE");
        // The values must be appended in the order of their question marks: province first, then
        // town.
        parametri << provincia;
    }
    if (!comune.isEmpty()) {
        where += QStringLiteral(" AND Comune = ? COLLATE ONDARIS_NOCASE");
        parametri << comune;
    }
    return where;
}

QueryElenco QueryListaClienti(const QString& provincia, const QString& comune, const QString& ordinamento,
                              bool decrescente)
{
    QueryElenco q;
    q.sql = QStringLiteral("SELECT Indice, CodiceAnagrafica, RagSociale, Indirizzo, Cap, Comune, Provincia,"
                           " Telefono, Cellulare, Email FROM TabellaAnagrafiche")
            + CondizioniElenco(provincia, comune, q.parametri);
    const QString verso = decrescente ? QStringLiteral(" DESC") : QString();
    QString ordine;
    // The direction is repeated on both keys because DESC applies to one key at a time. Sorting by
    // number puts 2 before 10, while text order would put "10" first.
    if (ordinamento == QLatin1String("Codice"))
        ordine = QStringLiteral("val(CodiceAnagrafica)") + verso + QStringLiteral(", CodiceAnagrafica") + verso;
    else if (ordinamento == QLatin1String("Comune"))
        ordine = QStringLiteral("Comune COLLATE ONDARIS_NOCASE") + verso;
    else if (ordinamento == QLatin1String("Provincia"))
        ordine = QStringLiteral("Provincia COLLATE ONDARIS_NOCASE") + verso;
    else
        ordine = QStringLiteral("RagSociale COLLATE ONDARIS_NOCASE") + verso;
    q.sql += QStringLiteral(" ORDER BY ") + ordine + QStringLiteral(", Indice");
    return q;
}

QueryElenco QueryConteggioClienti(const QString& provincia, const QString& comune)
{
    QueryElenco q;
    q.sql = QStringLiteral("SELECT Count(*) FROM TabellaAnagrafiche") + CondizioniElenco(provincia, comune, q.parametri);
    return q;
}

QStringList VociFiltro(const QVariantList& valoriDecrescenti)
{
    QStringList voci;
    if (valoriDecrescenti.isEmpty())
        return voci;
    for (const QVariant& v : valoriDecrescenti) {
        if (v.isNull() || v.toString().isEmpty())
            continue;
        // Prepending reverses the order: C, B, A comes out as A, B, C.
        voci.prepend(v.toString());
    }
    // Three values get four empty entries, seven or more get none.
    while (voci.size() < 7)
        voci << QString();
    return voci;
}

QStringList LeggiVociFiltro(const QString& colonna)
{
    QVariantList valori;
    core::Archivio a = core::Archivio::Apri();
    db::Recordset rs;
    if (core::Esegui([&] {
            // Values that differ only in letter case are one entry.
            rs = a->OpenRecordset(QStringLiteral("SELECT %1 FROM TabellaAnagrafiche GROUP BY %1 COLLATE ONDARIS_NOCASE "
                                                 "ORDER BY %1 COLLATE ONDARIS_NOCASE DESC")
                                      .arg(colonna));
        })) {
        // Starting from true skips the loop when the first Eof call fails.
        bool fine = true;
        core::Esegui([&] { fine = rs.Eof(); });
        while (!fine) {
            core::Esegui([&] { valori << rs.Fields(0); });
            // Without this exit a failed move would read the same record for ever.
            if (!core::Esegui([&] { rs.MoveNext(); }))
                break;
            if (!core::Esegui([&] { fine = rs.Eof(); }))
                break;
        }
    }
    core::Esegui([&] { rs.Close(); });
    a.Chiudi();
    return VociFiltro(valori);
}

}  // namespace customers
