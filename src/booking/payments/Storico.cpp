/*
 * Reads back what was issued for a booking, its receipts and its linked documents, and deletes a
 * stored receipt under a check. LeggiStoricoScontrini gives each receipt a fingerprint of its
 * rows; the caller hands it back to CancellaScontrinoStorico, which compares it within the
 * deleting transaction. Both sides take their queries from LettureScontrino, so the comparison is
 * like for like. The other reads go through PerOgniRiga, where an archive error ends as fewer rows
 * or none and not as an exception for the caller to handle.
 */
#include "booking/payments/Storico.h"

#include "booking/payments/DatiPrenotazione.h"
#include "core/Errori.h"
#include "core/Numeri.h"
#include "platform/db/Days.h"

namespace booking::payments {

namespace {

// This helper and the three below give an empty text for Null, so an amount that was not stored
// shows as blank and not as zero.
QString Testo(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? db::toText(v) : QString();
}

QString Data(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? core::TestoData(v.toDateTime().date()) : QString();
}

QString Importo(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? core::FormattaConDecimali(v.toDouble(), 2) : QString();
}

QString Numero(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? core::TestoNumero(v.toDouble()) : QString();
}

// Reads every row of a query under the error routine.
template <class F>
void PerOgniRiga(const QString& sql, const db::Params& p, F&& riga)
{
    core::Archivio a = core::Archivio::Apri();
    // With no archive or a failed query the callback is not run, and the caller sees the same as
    // for an empty result.
    if (!a->IsOpen())
        return;
    db::Recordset rs;
    if (!core::Esegui([&] { rs = a->OpenRecordset(sql, p); }))
        return;
    while (!rs.Eof()) {
        // Each row has its own error guard: one that fails is passed over and the reading goes on
        // with the next.
        core::Esegui([&] { riga(rs); });
        // Without this exit a failed move would leave the loop on the same row, with Eof not
        // reached.
        if (!core::Esegui([&] { rs.MoveNext(); }))
            break;
    }
}

}  // namespace

namespace {

// What the deletion of one receipt of the booking removes: its total row
// (the history's row) and every row under it.
std::vector<core::LetturaImpronta> LettureScontrino(int indicePrenotazione, int indiceScontrino)
{
    // The first query finds the total row by its own Indice, the second all the rows by
    // IndiceScontrinoAssociato. The second condition must stay the same as that of the DELETE in
    // CancellaScontrinoStorico, or the fingerprint would cover other rows than those removed.
    return {
        {QStringLiteral("SELECT DataScontrino, Descrizione, ImportoScontrino, IndiceScontrinoAssociato "
                        "FROM TabellaScontriniEmessi WHERE Indice = ? AND IndicePrenotazioneAssociata = ? AND "
                        "TipoScontrino = ? AND Tipo = 'TOTALE SCONTRINO'"),
         {indiceScontrino, indicePrenotazione, TipoScontrinoPrenotazione}},
        {QStringLiteral("SELECT Indice, Tipo, NumeroRiga, DataScontrino, Descrizione, Quantita, PrezzoUnitario, "
                        "Reparto, ImportoScontrino FROM TabellaScontriniEmessi WHERE IndicePrenotazioneAssociata = ? "
                        "AND TipoScontrino = ? AND IndiceScontrinoAssociato = ? ORDER BY Indice"),
         {indicePrenotazione, TipoScontrinoPrenotazione, indiceScontrino}},
    };
}

}  // namespace

std::vector<ScontrinoStorico> LeggiStoricoScontrini(int indicePrenotazione)
{
    std::vector<ScontrinoStorico> out;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return out;
    core::Esegui([&] {
        // Emptied inside the guarded body, so that running it again could not list a receipt
        // twice.
        out.clear();
        a->ForEachRow(QStringLiteral("SELECT Indice, IndicePrenotazioneAssociata, DataScontrino, Descrizione, "
                                     "ImportoScontrino FROM TabellaScontriniEmessi WHERE IndicePrenotazioneAssociata = ? "
                                     "AND TipoScontrino = ? AND Tipo = 'TOTALE SCONTRINO' "
                                     "ORDER BY DataScontrino DESC, Indice DESC"),
                      {indicePrenotazione, TipoScontrinoPrenotazione}, [&](const db::Row& rs) {
                          ScontrinoStorico s;
                          s.indice = db::toLong(db::nz(rs.Fields(0), 0));
                          s.indicePrenotazione = db::toLong(db::nz(rs.Fields(1), 0));
                          s.data = Data(rs.Fields(2));
                          s.descrizione = Testo(rs.Fields(3));
                          s.importo = Importo(rs.Fields(4));
                          out.push_back(s);
                      });
        // Each receipt with the fingerprint of what its deletion removes, on
        // the same connection; one gone meanwhile is not listed.
        std::vector<ScontrinoStorico> letti;
        for (ScontrinoStorico& s : out) {
            s.impronta = core::Impronta::Prendi(*a, LettureScontrino(indicePrenotazione, s.indice));
            if (s.impronta.RecordPresente())
                letti.push_back(s);
        }
        out = std::move(letti);
    });
    a.Chiudi();
    return out;
}

// Compares and deletes in one transaction. The result carries the outcome of the comparison in
// cambiato and, apart from it, whether rows were really removed.
core::CancellazioneRecord CancellaScontrinoStorico(int indicePrenotazione, int indiceScontrino,
                                                   const core::Impronta& elencato)
{
    core::CancellazioneRecord c;
    int cancellate = 0;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        // Before anything is deleted: the receipt is still the one listed.
        c.cambiato = core::ConfrontaImpronta(op, elencato, LettureScontrino(indicePrenotazione, indiceScontrino));
        // Any state but Invariato cancels the operation, so cancellate stays 0 and the caller can
        // explain the refusal from cambiato.
        if (c.cambiato != core::StatoRecord::Invariato)
            op.Annulla();
        op.Scrivi([&] {
            // The condition is on IndiceScontrinoAssociato and not on Indice, so the total row is
            // removed through its link column, like the lines.
            cancellate = op.Db().Execute(
                QStringLiteral("DELETE FROM TabellaScontriniEmessi WHERE IndicePrenotazioneAssociata = ? AND "
                               "TipoScontrino = ? AND IndiceScontrinoAssociato = ?"),
                {indicePrenotazione, TipoScontrinoPrenotazione, indiceScontrino});
        });
    });
    // Both are needed: the transaction must have succeeded and at least one row must have gone. A
    // receipt without rows is therefore reported as not deleted.
    c.cancellato = ok && cancellate > 0;
    return c;
}

QString MessaggioCancellazioneScontrino(core::StatoRecord stato)
{
    return core::MessaggioCancellazioneRifiutata(stato, QStringLiteral("lo scontrino"), false);
}

// Reads the total row first, for the date, and then the lines. Either read coming back empty gives
// nullopt, so a receipt that is returned has at least one line.
std::optional<ScontrinoSalvato> LeggiScontrinoSalvato(int indicePrenotazione, int indiceScontrino)
{
    ScontrinoSalvato s;
    bool trovato = false;
    PerOgniRiga(QStringLiteral("SELECT DataScontrino FROM TabellaScontriniEmessi WHERE IndicePrenotazioneAssociata = ? "
                               "AND TipoScontrino = ? AND Indice = ? AND Tipo = 'TOTALE SCONTRINO'"),
                {indicePrenotazione, TipoScontrinoPrenotazione, indiceScontrino}, [&](db::Recordset& rs) {
                    if (trovato)
                        return;
                    // Being found is kept apart from the date: a total row with a Null date still
                    // counts, and data then stays an invalid QDate.
                    trovato = true;
                    const QVariant d = rs.Fields(0);
                    if (d.isValid() && !d.isNull())
                        s.data = d.toDateTime().date();
                });
    if (!trovato)
        return std::nullopt;
    // Indice settles the order between lines with the same NumeroRiga.
    PerOgniRiga(QStringLiteral("SELECT Descrizione, Quantita, PrezzoUnitario, Reparto FROM TabellaScontriniEmessi "
                               "WHERE IndicePrenotazioneAssociata = ? AND TipoScontrino = ? AND "
                               "IndiceScontrinoAssociato = ? AND Tipo = 'RIGA SCONTRINO' ORDER BY NumeroRiga, Indice"),
                {indicePrenotazione, TipoScontrinoPrenotazione, indiceScontrino}, [&](db::Recordset& rs) {
                    RigaScontrinoSalvata r;
                    r.descrizione = Testo(rs.Fields(0));
                    r.quantita = Numero(rs.Fields(1));
                    r.prezzoUnitario = Numero(rs.Fields(2));
                    r.reparto = Testo(rs.Fields(3));
                    s.righe.push_back(r);
                });
    if (s.righe.empty())
        return std::nullopt;
    return s;
}

std::optional<std::vector<DocumentoCollegato>> LeggiDocumentiCollegati(const QString& numeroPrenotazione,
                                                                       const QString& dataPrenotazione)
{
    const int numero = NumeroIniziale(numeroPrenotazione);
    const QDate data = core::DataDaTesto(dataPrenotazione);
    // nullopt means the query was not tried. An empty list means it gave no rows, which includes
    // an archive that could not be read.
    if (numero == 0 || !data.isValid())
        return std::nullopt;
    std::vector<DocumentoCollegato> out;
    // The date is matched as a range from the day's bound up to, but not including, the next
    // day's. A stored value with a time of day, such as 15:30, is still found, which an equality
    // test would miss.
    PerOgniRiga(QStringLiteral("SELECT TipoDoc, DataDoc, NroDoc, Totale FROM Testate "
                               "WHERE NumeroPrenotazioneRiferimento = ? AND DataPrenotazioneRiferimento >= ? AND "
                               "DataPrenotazioneRiferimento < ? AND TipoPrenotazioneRiferimento = 'Prenotazione Spiaggia' "
                               "ORDER BY DataDoc DESC, NroDoc DESC"),
                {numero, db::dayBound(data), db::dayBound(data.addDays(1))}, [&](db::Recordset& rs) {
                    DocumentoCollegato d;
                    d.tipo = Testo(rs.Fields(0));
                    d.data = Data(rs.Fields(1));
                    d.numero = Testo(rs.Fields(2));
                    d.totale = Importo(rs.Fields(3));
                    out.push_back(d);
                });
    return out;
}

QString DomandaCaricaDocumento(const DocumentoCollegato& doc)
{
    return QStringLiteral("Caricare il Documento ") + doc.tipo + QStringLiteral(" n.ro ") + doc.numero +
           QStringLiteral(" del ") + doc.data + QLatin1Char('?');
}

}  // namespace booking::payments
