/*
 * Answers numbering questions from the archive: the last number used, the next to propose, and
 * which type or date goes with a number. The look-ups check the date, open the read archive and
 * draw on a few private reads: Gruppo lists the types that share a numbering, while Documento and
 * UltimoNumero query one type within one calendar year. A type without a group is treated alone. A
 * failed read gives the same default as finding nothing, so a caller that must tell them apart
 * compares the count of failures before and after.
 */
#include "documents/model/Numerazione.h"

#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/db/Days.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace documents {

QDate InizioAnno(const QDate& data) { return QDate(data.year(), 1, 1); }
// An exclusive upper bound: for 10 May 2024 the range ends before 1 January 2025, so documents of
// 31 December are included whatever time of day they carry.
QDate InizioAnnoSeguente(const QDate& data) { return QDate(data.year() + 1, 1, 1); }

namespace {
int lettureFallite = 0;
}

int LettureDocumentiFallite() { return lettureFallite; }
void SegnalaLetturaDocumentiFallita() { ++lettureFallite; }

namespace {

// Type texts compare as the archive compares text: case and trailing blanks ignored.
const QString StessoTipo = QStringLiteral("rtrim(TipoDoc) = rtrim(?) COLLATE NOCASE");

// Counterpart in memory of the StessoTipo condition, used to skip the given type while walking its
// group. "FT " and "ft" are equal; leading blanks still count as a difference.
bool StessoTipoTesto(const QString& a, const QString& b)
{
    auto norm = [](QString s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    return norm(a).compare(norm(b), Qt::CaseInsensitive) == 0;
}

// The rows of the type's numbering group in TabellaDocumenti (its own row
// included), in the archive's order; empty when the type has no row or its
// first row has no group: a series of its own.
std::optional<QStringList> Gruppo(db::Database& d, const QString& tipo)
{
    QStringList tipi;
    bool letto = core::Esegui([&] {
        // Cleared inside the lambda, so that if it ran again it could not append to a partial
        // list.
        tipi.clear();
        db::Recordset rs = d.OpenRecordset(
            QStringLiteral("SELECT Gruppo FROM TabellaDocumenti WHERE ") + StessoTipo + QStringLiteral(" ORDER BY Indice LIMIT 1"),
            {tipo});
        // Leaving here is not a failure: the list stays empty and the caller gets nullopt without
        // the failure counter moving.
        if (rs.Eof())
            return;
        const QString gruppo = db::nz(rs.Fields(0), QString()).toString();
        if (gruppo.trimmed().isEmpty())
            return;
        db::Recordset membri = d.OpenRecordset(
            QStringLiteral("SELECT TipoDoc FROM TabellaDocumenti WHERE rtrim(Gruppo) = rtrim(?) COLLATE NOCASE ORDER BY Indice"),
            {gruppo});
        for (; !membri.Eof(); membri.MoveNext())
            tipi << db::nz(membri.Fields(0), QString()).toString();
    });
    if (!letto)
        SegnalaLetturaDocumentiFallita();
    // Nullopt stands both for a failed read and for a type without a group; callers then go on
    // with the type alone, and only the counter shows the difference.
    if (!letto || tipi.isEmpty())
        return std::nullopt;
    return tipi;
}

// The type is the text stored in Testate, which may differ in case or trailing blanks from the
// type searched for.
struct Trovato {
    QString tipo;
    QDate data;
};

// The first document of the type with the number in the date's year.
std::optional<Trovato> Documento(db::Database& d, const QString& tipo, const QDate& data, double numero, bool* errore = nullptr)
{
    std::optional<Trovato> t;
    bool letto = core::Esegui([&] {
        t.reset();
        db::Recordset rs = d.OpenRecordset(
            QStringLiteral("SELECT TipoDoc, DataDoc FROM Testate WHERE DataDoc >= ? AND DataDoc < ? AND NroDoc = ? AND ") + StessoTipo +
                QStringLiteral(" ORDER BY DataDoc, Indice LIMIT 1"),
            {db::dayBound(InizioAnno(data)), db::dayBound(InizioAnnoSeguente(data)), numero, tipo});
        // No row leaves t empty, which is a successful read; only a failed one is counted below.
        if (!rs.Eof())
            t = Trovato{db::nz(rs.Fields(0), QString()).toString(), db::toDate(rs.Fields(1)).date()};
    });
    if (!letto)
        SegnalaLetturaDocumentiFallita();
    if (errore)
        *errore = !letto;
    return letto ? t : std::nullopt;
}

int UltimoNumero(db::Database& d, const QString& tipo, const QDate& data)
{
    int n = 0;
    const bool letto = core::Esegui([&] {
        // Numbered parameters let the three bound values serve both halves of the UNION ALL. The
        // outer max then picks the higher of the two results.
        n = 0;
        // The same rule as StessoTipo, split so that the index on (TipoDoc,
        // DataDoc, NroDoc) serves it: the type as given (the column compares
        // without case), and the few stored spellings that carry blanks after
        // it, which sort between the type and the type followed by "!".
        db::Recordset rs = d.OpenRecordset(
            QStringLiteral("SELECT max(n) FROM ("
                           "SELECT max(NroDoc) AS n FROM Testate WHERE TipoDoc = rtrim(?1) AND DataDoc >= ?2 AND DataDoc < ?3 "
                           "UNION ALL "
                           "SELECT max(NroDoc) FROM Testate WHERE TipoDoc > rtrim(?1) AND TipoDoc < rtrim(?1) || '!' "
                           "AND rtrim(TipoDoc) = rtrim(?1) COLLATE NOCASE AND DataDoc >= ?2 AND DataDoc < ?3)"),
            {tipo, db::dayBound(InizioAnno(data)), db::dayBound(InizioAnnoSeguente(data))});
        // max() over no documents still returns one row, holding Null, so testing Eof alone would
        // not be enough. In that case n stays 0.
        if (!rs.Eof() && !db::isNull(rs.Fields(0)))
            n = db::toLong(rs.Fields(0));
    });
    if (!letto)
        SegnalaLetturaDocumentiFallita();
    return n;
}

}  // namespace

int DammiUltimoNumeroDoc(const QString& tipo, const QDate& data)
{
    if (!data.isValid())
        return 0;
    core::ArchivioLettura a;
    // The comma expression counts the failure and then yields true, so an archive that did not
    // open is recorded before the default is returned. The later look-ups use the same form.
    if (!a->IsOpen() && (SegnalaLetturaDocumentiFallita(), true))
        return 0;
    int ultimo = 0;
    if (std::optional<QStringList> gruppo = Gruppo(*a, tipo)) {
        // The group shares one sequence, so the highest number of its members counts: with 12 in
        // one type and 17 in another the result is 17.
        for (const QString& t : *gruppo)
            ultimo = std::max(ultimo, UltimoNumero(*a, t, data));
    } else {
        ultimo = UltimoNumero(*a, tipo, data);
    }
    a.Chiudi();
    return ultimo;
}

int ProssimoNumeroDoc(const QString& tipo, const QDate& data)
{
    if (!data.isValid())
        return 0;
    const int ultimo = DammiUltimoNumeroDoc(tipo, data);
    // At the largest number there is no successor, and adding 1 would go past the limit. The 0
    // returned tells the caller that nothing can be proposed.
    if (ultimo >= core::LongMassimo)
        return 0;
    // A negative highest number is raised to 0 first, so -5 gives 1, while 41 gives 42.
    return std::max(ultimo, 0) + 1;
}

QString MessaggioSerieCompleta(const QString& tipo, const QDate& data)
{
    return QStringLiteral("Attenzione, la numerazione dei documenti ") + tipo + QStringLiteral(" dell'anno ") +
           QString::number(data.year()) + QStringLiteral(" è completa: il numero ") + QString::number(core::LongMassimo) +
           QStringLiteral(" è l'ultimo possibile e non si può proporre un numero successivo.");
}

QString DammiTipoDocDaNumero(const QString& tipo, const QDate& data, int numero)
{
    if (!data.isValid())
        return tipo;
    core::ArchivioLettura a;
    if (!a->IsOpen() && (SegnalaLetturaDocumentiFallita(), true))
        return tipo;
    QString risultato = tipo;
    // The group is consulted only when the given type does not hold the number, so the given type
    // wins over members that come earlier in Indice order.
    if (!Documento(*a, tipo, data, numero)) {
        if (std::optional<QStringList> gruppo = Gruppo(*a, tipo)) {
            for (const QString& t : *gruppo) {
                if (std::optional<Trovato> trovato = Documento(*a, t, data, numero)) {
                    // Returns the type as stored in the document found, not as spelled in
                    // TabellaDocumenti; the first member with a match ends the search.
                    risultato = trovato->tipo;
                    break;
                }
            }
        }
    }
    a.Chiudi();
    return risultato;
}

// Note the order of the parameters: here the number comes before the date, unlike in the sibling
// functions.
QDate DammiDataDocDaNumero(const QString& tipo, int numero, const QDate& data)
{
    if (!data.isValid())
        return data;
    core::ArchivioLettura a;
    if (!a->IsOpen() && (SegnalaLetturaDocumentiFallita(), true))
        return data;
    QDate risultato = data;
    if (std::optional<Trovato> proprio = Documento(*a, tipo, data, numero)) {
        risultato = proprio->data;
    } else if (std::optional<QStringList> gruppo = Gruppo(*a, tipo)) {
        for (const QString& t : *gruppo) {
            // The given type was already searched above without success, so a second query for it
            // is skipped.
            if (StessoTipoTesto(t, tipo))
                continue;
            if (std::optional<Trovato> trovato = Documento(*a, t, data, numero)) {
                risultato = trovato->data;
                break;
            }
        }
    }
    a.Chiudi();
    return risultato;
}

QString ControllaNumeroInGruppo(const QString& tipo, const QDate& data, int numero)
{
    if (!data.isValid())
        return QString();
    core::ArchivioLettura a;
    if (!a->IsOpen() && (SegnalaLetturaDocumentiFallita(), true))
        return QString();
    QString messaggio;
    if (std::optional<QStringList> gruppo = Gruppo(*a, tipo)) {
        for (const QString& t : *gruppo) {
            // A document of the given type itself is no conflict for this check;
            // ControllaNumeriDoppiDocE covers that case.
            if (StessoTipoTesto(t, tipo))
                continue;
            if (std::optional<Trovato> trovato = Documento(*a, t, data, numero)) {
                // The message names the type as spelled in the group's table and reports only the
                // first conflict, in Indice order.
                messaggio = QStringLiteral(" Esiste già il documento ") + t + QStringLiteral(" con data ") +
                            core::TestoData(trovato->data) + QStringLiteral(" e con numero ") + QString::number(numero) +
                            QStringLiteral(" ") + QChar(13) +
                            QStringLiteral(" (questi documenti sono stati configurati per seguire la stessa numerazione)");
                break;
            }
        }
    }
    a.Chiudi();
    return messaggio;
}

QString ControllaNumeriDoppiDocE(const QString& tipo, const QDate& data, double numero)
{
    if (!data.isValid())
        return QString();
    core::ArchivioLettura a;
    if (!a->IsOpen() && (SegnalaLetturaDocumentiFallita(), true))
        return QString();
    // The result is held by value, so the archive can be closed before the date is turned into
    // text.
    std::optional<Trovato> t = Documento(*a, tipo, data, numero);
    a.Chiudi();
    return t ? core::TestoData(t->data) : QString();
}

}  // namespace documents
