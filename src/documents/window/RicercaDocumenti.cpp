/*
 * Builds the statements of the document search and turns the rows read into grid text.
 * CercaTestate grows one SQL text and one parameter list in step: the placeholders are positional,
 * so each condition must append its values in the order of its question marks. Its name condition
 * comes from ModelloOvunque or CondizioneIniziaPer, which work on search keys rather than on the
 * names as stored. The name proposals and the document types are separate reads, each opening and
 * closing its own archive object.
 */
#include "documents/window/RicercaDocumenti.h"

#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Numeri.h"
#include "documents/window/Letture.h"
#include "platform/db/Days.h"
#include "platform/db/ValoriDistinti.h"

#include <cmath>

namespace documents::window {

QStringList RigaDocumento::celle() const
{
    return {tipoDoc, dataDoc, nroDoc, ragSociale, indirizzo, citta, provincia, imponibile, totale, pagato};
}

// The text is cut at each "*" and the pieces are joined again with "%", so "1*2" becomes "%1%2%".
// The asterisks go before the keys are made, piece by piece.
QString ModelloOvunque(const QString& testo)
{
    QString m = QStringLiteral("%");
    const QStringList pezzi = db::textBeforeNul(testo).split(QLatin1Char('*'));
    for (qsizetype i = 0; i < pezzi.size(); ++i) {
        if (i > 0)
            m += QLatin1Char('%');
        // Escaping comes after the key is made, so the backslashes added here do not pass through
        // db::searchKey; the backslash itself is escaped because it is the ESCAPE character of the
        // query.
        for (const QChar c : db::searchKey(pezzi[i])) {
            if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
                m += QLatin1Char('\\');
            m += c;
        }
    }
    m += QLatin1Char('%');
    return m;
}

// The range is half open: from the first bound included to the second excluded. `chiave` goes into
// the SQL as it stands, so it must be a column or key expression chosen by the code, not typed
// text.
QString CondizioneIniziaPer(const QString& chiave, const QString& testo, db::Params& p)
{
    const db::PrefixBounds b = db::prefixBounds(testo);
    if (b.from.isEmpty())
        return QString();
    QString sql = QStringLiteral(" AND %1 >= ?").arg(chiave);
    p << b.from;
    // Without an upper bound only the lower condition is written, and only one value is bound.
    if (!b.before.isNull()) {
        sql += QStringLiteral(" AND %1 < ?").arg(chiave);
        p << b.before;
    }
    return sql;
}

QString ChiaveDi(const QString& colonna)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(db::SearchKeyFunction), colonna);
}

QString ImportoGriglia(const QVariant& valore)
{
    if (valore.isNull())
        return QString();
    const double v = valore.toDouble();
    // Halves away from zero, as the engine's format does.
    const double arrotondato = std::round(v * 100.0) / 100.0;
    QString t = QString::number(arrotondato, 'f', 2);
    // A tiny negative amount rounds to minus zero: -0.004 times 100 is -0.4, which rounds to -0
    // and would keep its sign in the grid.
    if (t == QLatin1String("-0.00"))
        t = QStringLiteral("0.00");
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

std::vector<RigaDocumento> CercaTestate(const FiltroDocumenti& filtro)
{
    QString sql = QStringLiteral(
        "SELECT TipoDoc, DataDoc, NroDoc, RagSociale, Indirizzo, Citta, Provincia, imponibile, totale, Pagato "
        "FROM Testate WHERE ");
    db::Params p;
    // Both branches write a first condition, so each later one can simply begin with " AND ".
    if (filtro.tipo.isEmpty()) {
        sql += QStringLiteral("TipoDoc IS NOT NULL");
    } else {
        sql += QStringLiteral("TipoDoc = ?");
        p << filtro.tipo;
    }
    if (!filtro.ragSociale.isEmpty()) {
        if (filtro.ovunque) {
            sql += QStringLiteral(" AND RagSocialeChiave LIKE ? ESCAPE '\\'");
            p << ModelloOvunque(filtro.ragSociale);
        } else {
            // The names that begin with the text, letter case and accents not
            // counted: a range of the key's index.
            sql += CondizioneIniziaPer(QStringLiteral("RagSocialeChiave"), filtro.ragSociale, p);
        }
    }
    const QDate da = core::DataDaTesto(filtro.daData);
    if (da.isValid()) {
        sql += QStringLiteral(" AND DataDoc >= ?");
        p << db::dayBound(da);
    }
    const QDate a = core::DataDaTesto(filtro.aData);
    // The upper limit is the start of the following day, excluded: with 05/06/2024 typed,
    // documents of that day that carry a time are still found.
    if (a.isValid()) {
        sql += QStringLiteral(" AND DataDoc < ?");
        p << db::dayBound(a.addDays(1));
    }
    sql += QStringLiteral(" ORDER BY DataDoc DESC, NroDoc DESC");

    std::vector<RigaDocumento> out;
    // The positions read below follow the column order of the SELECT; a column added or moved
    // there must be moved here too.
    for (const QVariantList& r : LeggiRighe(sql, p)) {
        RigaDocumento d;
        d.tipoDoc = Testo(r.value(0));
        const QVariant data = r.value(1);
        d.dataDoc = data.isNull() ? QString() : core::TestoData(data.toDateTime().date());
        d.nroDoc = Testo(r.value(2));
        d.ragSociale = Testo(r.value(3));
        d.indirizzo = Testo(r.value(4));
        d.citta = Testo(r.value(5));
        d.provincia = Testo(r.value(6));
        d.imponibile = ImportoGriglia(r.value(7));
        d.totale = ImportoGriglia(r.value(8));
        d.pagato = core::NumeroDaTesto(r.value(9)) == 1 ? QStringLiteral("Pagato") : QString();
        out.push_back(d);
    }
    return out;
}

QStringList ProposteRagSociale(const QString& testo)
{
    QStringList nomi;
    core::ArchivioLettura a;
    core::Esegui([&] {
        nomi = db::namesFrom(*a, QStringLiteral("Testate"), QStringLiteral("RagSociale"),
                             QStringLiteral("RagSocialeChiave"), testo, 99);
    });
    a.Chiudi();
    return nomi;
}

QStringList TipiDocumento()
{
    // The types as grouping the documents by type gives them (none empty),
    // read through the type's index one look-up each, however many years of
    // documents the archive holds.
    QStringList tipi;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return tipi;
    core::Esegui([&] {
        // Emptied inside the callable, so that running it again would not list the same types
        // twice.
        tipi.clear();
        for (const db::Value& v : db::ValoriDistinti(*a, QStringLiteral("Testate"), QStringLiteral("TipoDoc"),
                                                     {.nullo = false, .vuoto = false}))
            tipi << Testo(v);
    });
    a.Chiudi();
    return tipi;
}

}  // namespace documents::window
