/*
 * Answers questions on the beach map and the catalogue by short queries on the archive. Each
 * look-up opens an Archivio, runs its database steps one by one through Esegui, then closes the
 * recordset and the archive, so the starting value of a local decides the answer when a step
 * fails. ContaArticoli builds on ArticoloPrenotabile; the four description functions only name a
 * table and two columns for descrizione.
 */
#include "core/Catalogo.h"

#include "core/Errori.h"

#include <QHash>

#include <cmath>

namespace core {

namespace {

// The first row's description of a code, through the error routine.
QString descrizione(const char* tabella, const char* campoCodice, const char* campoDescrizione,
                    const QString& codice)
{
    // Table and column names are pasted into the SQL text, so they must be fixed names from this
    // program; the code itself goes in as a parameter. With several rows the lowest Indice wins.
    QString risultato;
    Archivio a = Archivio::Apri();
    db::Recordset rs;
    Esegui([&] {
        rs = a->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY Indice")
                                  .arg(QLatin1String(tabella), QLatin1String(campoCodice)),
                              {codice});
    });
    // True at first: when the count fails, the read below is still tried.
    bool righe = true;
    Esegui([&] { righe = rs.RecordCount() > 0; });
    if (righe)
        Esegui([&] { risultato = db::toText(rs.Fields(QString::fromLatin1(campoDescrizione))); });
    Esegui([&] { rs.Close(); });
    a.Chiudi();
    return risultato;
}

}  // namespace

bool EsistePosto(const QString& codiceArticolo, const QString& numero)
{
    bool risultato = true;
    Archivio a = Archivio::Apri();
    db::Recordset rs;
    Esegui([&] {
        rs = a->OpenRecordset(
            QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia WHERE CodiceArticolo = ? AND Numero = ?"),
            {codiceArticolo, numero});
    });
    // True at first, so a failed count answers false, like an unknown place.
    bool vuoto = true;
    Esegui([&] { vuoto = rs.RecordCount() == 0; });
    if (vuoto)
        risultato = false;
    Esegui([&] { rs.Close(); });
    a.Chiudi();
    return risultato;
}

bool ArticoloPrenotabile(const QString& codiceArticolo)
{
    // A code with no row, or with a Null Tipo, counts as bookable.
    bool risultato = true;
    Archivio a = Archivio::Apri();
    db::Recordset rs;
    Esegui([&] {
        rs = a->OpenRecordset(
            QStringLiteral("SELECT * FROM TabellaTipologieArticoliSpiaggia WHERE CodiceArticolo = ? ORDER BY Indice"),
            {codiceArticolo});
    });
    bool righe = true;
    Esegui([&] { righe = rs.RecordCount() > 0; });
    if (righe) {
        const bool letto = Esegui([&] {
            const db::Value tipo = rs.Fields(QStringLiteral("Tipo"));
            if (!db::isNull(tipo) && tipo.toString() == QLatin1String("Non Prenotabile"))
                risultato = false;
        });
        // A read that fails counts as not bookable, the opposite of a missing row.
        if (!letto)
            risultato = false;
    }
    Esegui([&] { rs.Close(); });
    a.Chiudi();
    return risultato;
}

int ContaArticoli(const QString& tipo, const QString& codice)
{
    int risultato = 0;
    if (tipo == QLatin1String("Articolo")) {
        Archivio a = Archivio::Apri();
        db::Recordset rs;
        Esegui([&] {
            if (codice.isEmpty())
                rs = a->OpenRecordset(QStringLiteral(
                    "SELECT CodiceArticolo FROM TabellaStrutturaSpiaggia WHERE CodiceArticolo <> '' ORDER BY Indice"));
            else
                rs = a->OpenRecordset(
                    QStringLiteral("SELECT CodiceArticolo FROM TabellaStrutturaSpiaggia WHERE CodiceArticolo = ? ORDER BY Indice"),
                    {codice});
        });
        // The codes are gathered and the archive closed before ArticoloPrenotabile is called,
        // since that opens an Archivio itself.
        QStringList codici;
        bool fine = true;
        Esegui([&] { fine = rs.Eof(); });
        while (!fine) {
            // A failed step ends the loop: going on without a MoveNext or a fresh Eof could repeat
            // the same row forever. What was read so far still counts.
            if (!Esegui([&] { codici << rs.Fields(0).toString(); }))
                break;
            if (!Esegui([&] { rs.MoveNext(); }))
                break;
            if (!Esegui([&] { fine = rs.Eof(); }))
                break;
        }
        Esegui([&] { rs.Close(); });
        a.Chiudi();
        // One look-up per type code: the same code always gives the same answer.
        QHash<QString, bool> prenotabile;
        for (const QString& c : codici) {
            // Codes that differ only in case share one look-up, yet each row is counted: with "A",
            // "a" and "B", and only "B" not bookable, two look-ups give 2.
            const QString chiave = c.toLower();
            auto it = prenotabile.find(chiave);
            if (it == prenotabile.end())
                it = prenotabile.insert(chiave, ArticoloPrenotabile(c));
            if (*it)
                ++risultato;
        }
    } else if (tipo == QLatin1String("Attrezzatura")) {
        // The query gives back a single total, rounded to a whole number, halves to the even one
        // in the default mode: 2.5 gives 2, 3.5 gives 4.
        Archivio a = Archivio::Apri();
        db::Recordset rs;
        Esegui([&] {
            if (codice.isEmpty())
                rs = a->OpenRecordset(
                    QStringLiteral("SELECT SUM(Qta) AS Totale FROM TabellaTipologieAttrezzatureSpiaggia WHERE Indice > 0"));
            else
                rs = a->OpenRecordset(QStringLiteral("SELECT SUM(Qta) AS Totale FROM TabellaTipologieAttrezzatureSpiaggia "
                                                     "WHERE CodiceAttrezzatura = ?"),
                                      {codice});
        });
        // An empty sum cannot be converted: it passes through the error routine and leaves 0.
        Esegui([&] { risultato = static_cast<int>(std::nearbyint(db::toDouble(rs.Fields(0)))); });
        Esegui([&] { rs.Close(); });
        a.Chiudi();
    }
    return risultato;
}

QString DescrizioneArticolo(const QString& codiceArticolo)
{
    return descrizione("TabellaTipologieArticoliSpiaggia", "CodiceArticolo", "Articolo", codiceArticolo);
}

QString DescrizioneSettore(const QString& codiceSettore)
{
    return descrizione("TabellaSettoriSpiaggia", "CodiceSettore", "Settore", codiceSettore);
}

QString DescrizioneAttrezzatura(const QString& codiceAttrezzatura)
{
    return descrizione("TabellaTipologieAttrezzatureSpiaggia", "CodiceAttrezzatura", "Attrezzatura", codiceAttrezzatura);
}

QString DescrizionePacchetto(const QString& codicePacchetto)
{
    return descrizione("TabellaTipologiePacchettiSpiaggia", "CodicePacchetto", "Pacchetto", codicePacchetto);
}

}  // namespace core
