/*
 * Reads TabellaListinoSpiaggia for the document's article rows in three ways: a filtered list, the
 * distinct types and one exact match. The search builds its SQL text and its parameter list side
 * by side, so each placeholder has to be added together with its value and in the same order.
 * Results are read by column position, which ties the column order of each SELECT to the reads
 * after it.
 */
#include "documents/window/ArticoliListino.h"

#include "core/Numeri.h"
#include "documents/window/Letture.h"
#include "documents/window/RicercaDocumenti.h"
#include "platform/db/Days.h"

namespace documents::window {

std::vector<RigaArticolo> CercaArticoli(const RicercaArticolo& r)
{
    std::vector<RigaArticolo> out;
    if (!r.dataDoc.isValid())
        return out;
    // Half-open span: for a document of 15 June 2024, Dal and Al must both be from 1 January 2024
    // up to but not including 1 January 2025, so a row running over New Year is not listed.
    const QDate inizio(r.dataDoc.year(), 1, 1);
    const QDate fine = inizio.addYears(1);
    QString sql = QStringLiteral(
        "SELECT Indice, Tipo, Descrizione, Prezzo, Iva FROM TabellaListinoSpiaggia "
        "WHERE Indice > 0 AND Dal >= ? AND Dal < ? AND Al >= ? AND Al < ?");
    db::Params p{db::dayBound(inizio), db::dayBound(fine), db::dayBound(inizio), db::dayBound(fine)};
    if (!r.tipo.isEmpty()) {
        sql += QStringLiteral(" AND Tipo = ? COLLATE ONDARIS_NOCASE");
        p << r.tipo;
    }
    // The column name goes into the SQL text itself, so it is only ever one of these two literals;
    // any other value gives an empty name, which drops the text condition and sorts by Indice
    // alone.
    const QString campo = r.campo.compare(QLatin1String("Tipo"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Tipo")
                          : r.campo.compare(QLatin1String("Descrizione"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("Descrizione")
                              : QString();
    if (!campo.isEmpty() && !r.testo.isEmpty()) {
        if (r.ovunque) {
            sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(ChiaveDi(campo));
            p << ModelloOvunque(r.testo);
        } else {
            sql += CondizioneIniziaPer(ChiaveDi(campo), r.testo, p);
        }
    }
    sql += campo.isEmpty() ? QStringLiteral(" ORDER BY Indice") : QStringLiteral(" ORDER BY %1 COLLATE ONDARIS_NOCASE, Indice").arg(campo);
    if (!r.testo.isEmpty())
        sql += QStringLiteral(" LIMIT 100");
    for (const QVariantList& v : LeggiRighe(sql, p)) {
        RigaArticolo a;
        a.indice = Testo(v.value(0));
        a.tipo = Testo(v.value(1));
        a.descrizione = Testo(v.value(2));
        a.prezzo = ImportoGriglia(v.value(3));
        a.iva = v.value(4).isNull() ? QString() : core::TestoNumero(v.value(4).toDouble());
        out.push_back(a);
    }
    return out;
}

QStringList TipiArticolo()
{
    QStringList tipi;
    for (const QVariantList& v :
         LeggiRighe(QStringLiteral("SELECT Tipo FROM TabellaListinoSpiaggia GROUP BY Tipo ORDER BY Tipo")))
        if (!v.value(0).isNull())
            tipi << v.value(0).toString();
    return tipi;
}

std::optional<ArticoloListino> ArticoloDaDescrizione(const QString& descrizione, const QDate& dataDoc)
{
    // For 10 July, a row ranks first when Dal is before 11 July, whatever its hour, and Al is not
    // before 10 July.
    const QDate d = dataDoc.isValid() ? dataDoc : QDate(1, 1, 1);
    const auto righe = LeggiRighe(
        QStringLiteral("SELECT Indice, Tipo, Descrizione, Prezzo, Iva FROM TabellaListinoSpiaggia "
                       "WHERE Descrizione = ? COLLATE ONDARIS_NOCASE "
                       "ORDER BY CASE WHEN Dal < ? AND Al >= ? THEN 0 ELSE 1 END, Dal DESC, Indice LIMIT 1"),
        {descrizione, db::dayBound(d.addDays(1)), db::dayBound(d)});
    if (righe.empty())
        return std::nullopt;
    const QVariantList& v = righe.front();
    ArticoloListino a;
    a.indice = v.value(0).toInt();
    a.tipo = v.value(1);
    a.descrizione = Testo(v.value(2));
    a.prezzo = v.value(3).toDouble();
    a.iva = v.value(4).toDouble();
    return a;
}

}  // namespace documents::window
