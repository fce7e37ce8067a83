/*
 * Reads, finds, saves and deletes customer cards in TabellaAnagrafiche. Plain reads go through
 * ConQuery under the error routine, while changes run inside a core::Operazione that can be called
 * off before anything is written. A fingerprint ties them together: ImprontaScheda takes it for a
 * stored card, the save compares and renews it, and the deletion compares it once more.
 * LettureImpronta supplies the query for all three, so the fingerprints stay comparable.
 */
#include "customers/Schede.h"

#include "core/Errori.h"

#include <functional>

namespace customers {

namespace {

// Runs a query under the error routine and hands its open recordset to
// `leggi`, when it could be opened; closes everything afterwards.
void ConQuery(const QString& sql, const db::Params& parametri, const std::function<void(db::Recordset&)>& leggi)
{
    // leggi is called outside Esegui, so each callback has to wrap its own reads; an error that
    // escaped it would skip the closing below.
    core::Archivio a = core::Archivio::Apri();
    db::Recordset rs;
    if (core::Esegui([&] { rs = a->OpenRecordset(sql, parametri); }))
        leggi(rs);
    core::Esegui([&] { rs.Close(); });
    a.Chiudi();
}

std::optional<int> PrimoIndice(const QString& sql, const db::Params& parametri)
{
    // Takes the first row of the query, so with ORDER BY Indice the oldest number wins among
    // duplicates. The result is empty both when no row matches and when the reading fails.
    std::optional<int> indice;
    ConQuery(sql, parametri, [&](db::Recordset& rs) {
        bool vuoto = true;
        core::Esegui([&] { vuoto = rs.Eof(); });
        if (!vuoto)
            core::Esegui([&] { indice = db::toLong(rs.Fields(QStringLiteral("Indice"))); });
    });
    return indice;
}

// The card's fields as the archive names them; without `web` the web
// address is left out, which a card written again from a holder or an entry
// does not have.
std::vector<std::pair<const char*, const QString*>> CampiScheda(const DatiScheda& d, bool web)
{
    // The pairs hold pointers into d, not copies, so d must outlive the list. A new card field has
    // to be added here to be saved.
    std::vector<std::pair<const char*, const QString*>> campi = {
        {"CodiceAnagrafica", &d.codiceAnagrafica}, {"RagSociale", &d.ragSociale},
        {"Nome", &d.nome},                         {"Cognome", &d.cognome},
        {"Indirizzo", &d.indirizzo},               {"Cap", &d.cap},
        {"Comune", &d.comune},                     {"Provincia", &d.provincia},
        {"Piva", &d.piva},                         {"CodiceFiscale", &d.codiceFiscale},
        {"Cellulare", &d.cellulare},               {"Telefono", &d.telefono},
        {"Fax", &d.fax},                           {"Email", &d.email},
        {"Note", &d.note},
    };
    if (web)
        campi.push_back({"Web", &d.web});
    return campi;
}

std::vector<core::LetturaImpronta> LettureImpronta(int indice)
{
    // The columns that count as a change of the card. One left out could be altered on another
    // computer without the save or the deletion noticing. The statement has to stay the same for
    // taking and for comparing a fingerprint.
    return {{QStringLiteral("SELECT CodiceAnagrafica, RagSociale, Nome, Cognome, Indirizzo, Cap, Comune, Provincia, "
                            "Piva, CodiceFiscale, Cellulare, Telefono, Fax, Email, Web, Note FROM TabellaAnagrafiche "
                            "WHERE Indice = ?"),
             {indice}}};
}

QString Testo(const db::Recordset& rs, const char* campo)
{
    // A Null column reads as empty text, so the card can't tell the two apart.
    return db::nz(rs.Fields(QString::fromLatin1(campo)), QString()).toString();
}

}  // namespace

// Empty when there is no such card or the query fails.
std::optional<DatiScheda> LeggiScheda(int indice)
{
    std::optional<DatiScheda> risultato;
    ConQuery(QStringLiteral("SELECT * FROM TabellaAnagrafiche WHERE Indice = ?"), {indice}, [&](db::Recordset& rs) {
        bool vuoto = true;
        core::Esegui([&] { vuoto = rs.Eof(); });
        if (vuoto)
            return;
        DatiScheda d;
        // Each field is read in a step of its own, so one that fails stays empty and the others
        // are still loaded.
        core::Esegui([&] { d.codiceAnagrafica = Testo(rs, "CodiceAnagrafica"); });
        core::Esegui([&] { d.ragSociale = Testo(rs, "RagSociale"); });
        core::Esegui([&] { d.nome = Testo(rs, "Nome"); });
        core::Esegui([&] { d.cognome = Testo(rs, "Cognome"); });
        core::Esegui([&] { d.indirizzo = Testo(rs, "Indirizzo"); });
        core::Esegui([&] { d.cap = Testo(rs, "Cap"); });
        core::Esegui([&] { d.comune = Testo(rs, "Comune"); });
        core::Esegui([&] { d.provincia = Testo(rs, "Provincia"); });
        core::Esegui([&] { d.piva = Testo(rs, "Piva"); });
        core::Esegui([&] { d.codiceFiscale = Testo(rs, "CodiceFiscale"); });
        core::Esegui([&] { d.cellulare = Testo(rs, "Cellulare"); });
        core::Esegui([&] { d.telefono = Testo(rs, "Telefono"); });
        core::Esegui([&] { d.fax = Testo(rs, "Fax"); });
        core::Esegui([&] { d.email = Testo(rs, "Email"); });
        core::Esegui([&] { d.web = Testo(rs, "Web"); });
        core::Esegui([&] { d.note = Testo(rs, "Note"); });
        risultato = d;
    });
    return risultato;
}

std::optional<int> IndiceDaCodice(const QString& codice)
{
    return PrimoIndice(QStringLiteral("SELECT Indice FROM TabellaAnagrafiche WHERE CodiceAnagrafica = ? ORDER BY Indice"),
                       {codice});
}

std::optional<int> SchedaConStessoNome(const QString& ragSociale, const QString& cognome, const QString& nome)
{
    // Without any name there is nothing to compare; the search would otherwise match cards whose
    // names are empty too.
    if (ragSociale.isEmpty() && cognome.isEmpty() && nome.isEmpty())
        return std::nullopt;
    // A company name decides alone: surname and first name are then not looked at, even when
    // filled in.
    if (!ragSociale.isEmpty())
        return IndiceDaRagioneSociale(ragSociale.trimmed());
    // Both names must match. The key columns narrow the rows through their index, and the
    // comparison of the names themselves decides.
    return PrimoIndice(
        QStringLiteral("SELECT Indice FROM TabellaAnagrafiche WHERE CognomeChiave = ? AND Cognome = ? COLLATE ONDARIS_NOCASE "
                       "AND NomeChiave = ? AND Nome = ? COLLATE ONDARIS_NOCASE ORDER BY Indice"),
        {db::searchKey(cognome.trimmed()), cognome.trimmed(), db::searchKey(nome.trimmed()), nome.trimmed()});
}

std::optional<int> IndiceDaRagioneSociale(const QString& ragSociale)
{
    // The key's index finds the names spelt alike; the name itself is then
    // compared with letter case not counted.
    return PrimoIndice(QStringLiteral("SELECT Indice FROM TabellaAnagrafiche WHERE RagSocialeChiave = ? "
                                      "AND RagSociale = ? COLLATE ONDARIS_NOCASE ORDER BY Indice"),
                       {db::searchKey(ragSociale), ragSociale});
}

bool EsisteScheda(int indice)
{
    // A failed reading also answers false, so false doesn't prove that the card is gone.
    return PrimoIndice(QStringLiteral("SELECT Indice FROM TabellaAnagrafiche WHERE Indice = ?"), {indice}).has_value();
}

QString RagioneSocialeComposta(const QString& cognome, const QString& nome)
{
    // The space is added only between two filled names, so a single one comes back without a blank
    // before or after it.
    if (cognome.isEmpty())
        return nome;
    if (nome.isEmpty())
        return cognome;
    return cognome + QLatin1Char(' ') + nome;
}

core::Impronta ImprontaScheda(int indice)
{
    // Card 0 is one not stored yet: the archive isn't read and the fingerprint stays empty. Scrivi
    // likewise skips the comparison for 0.
    return indice == 0 ? core::Impronta{} : core::Impronta::PrendiDallArchivio(LettureImpronta(indice));
}

QString MessaggioSchedaCambiata(core::StatoRecord stato)
{
    return core::MessaggioRecordCambiato(stato, QStringLiteral("l'anagrafica"), true);
}

namespace {

// The save; with `impronta` the stored card is compared first and the
// fingerprint of what was written is taken last.
std::optional<int> Scrivi(int indice, const DatiScheda& d, core::Impronta* impronta, core::StatoRecord& cambiata)
{
    int scritto = 0;
    core::Impronta dopo;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        // The comparison belongs to the same operation as the write and comes before it. The steps
        // below rely on Annulla leaving the operation, so a changed or deleted card is neither
        // overwritten nor added again.
        if (impronta && indice != 0) {
            cambiata = core::ConfrontaImpronta(op, *impronta, LettureImpronta(indice));
            if (cambiata != core::StatoRecord::Invariato)
                op.Annulla();
        }
        db::Recordset rs;
        op.Scrivi([&] {
            rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM TabellaAnagrafiche WHERE Indice = ?"), {indice});
        });
        // No row with this number means a new card. Without a fingerprint this also covers a card
        // deleted in the meantime, which is then added again, so the caller must go on with the
        // number returned and not with the one it passed.
        bool nuovo = true;
        op.Scrivi([&] { nuovo = rs.Eof(); });
        if (nuovo)
            op.Scrivi([&] { rs.AddNew(); });
        else
            op.Scrivi([&] { rs.Edit(); });
        // Read after AddNew and before Update: the new row must already have its number here, as
        // Update ends the editing of the row.
        op.Scrivi([&] { scritto = db::toLong(rs.Fields(QStringLiteral("Indice"))); });
        for (const auto& [nome, valore] : CampiScheda(d, true))
            op.Scrivi([&] { rs.SetField(QString::fromLatin1(nome), *valore); });
        op.Scrivi([&] { rs.Update(); });
        op.Scrivi([&] { rs.Close(); });
        // Uses scritto because indice is still 0 for a new card. Taken after Update, so the next
        // save from the same card compares with what was just stored and isn't refused because of
        // its own changes.
        if (impronta)
            op.Scrivi([&] { dopo = core::Impronta::Prendi(op.Db(), LettureImpronta(scritto)); });
    });
    if (!ok)
        return std::nullopt;
    // Replaced only on success. After a refused or failed save the caller keeps the old
    // fingerprint, so trying again is compared with the card as it was loaded.
    if (impronta)
        *impronta = dopo;
    return scritto;
}

}  // namespace

std::optional<int> ScriviScheda(int indice, const DatiScheda& d)
{
    // With no fingerprint nothing is compared and this value stays Invariato; the stored card is
    // overwritten whatever it holds.
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    return Scrivi(indice, d, nullptr, cambiata);
}

EsitoScheda ScriviScheda(int indice, const DatiScheda& d, core::Impronta& impronta)
{
    EsitoScheda e;
    // An empty indice together with a cambiata other than Invariato means the save was refused
    // because the stored card had changed or was gone.
    e.indice = Scrivi(indice, d, &impronta, e.cambiata);
    return e;
}

// Works inside the caller's operation, so a card added here stands or falls with the caller's
// other writes. A card already stored under the code is returned as it is; the values in d aren't
// written to it.
int SchedaConCodice(core::Operazione& op, const DatiScheda& d, bool* scritta)
{
    // Cleared first and set only after Update, so it is true only when a card was really added.
    // The caller may pass null.
    if (scritta)
        *scritta = false;
    int indice = 0;
    bool esiste = false;
    op.Scrivi([&] {
        db::Recordset rs = op.Db().OpenRecordset(
            QStringLiteral("SELECT Indice FROM TabellaAnagrafiche WHERE Indice > 0 AND CodiceAnagrafica = ? "
                           "ORDER BY Indice"),
            {d.codiceAnagrafica});
        // With several cards under one code the lowest Indice above 0 is taken.
        esiste = !rs.Eof();
        if (esiste)
            indice = db::toLong(rs.Fields(0));
    });
    if (esiste)
        return indice;
    db::Recordset rs;
    // The condition is never true, so the recordset opens with the table's columns and no rows,
    // ready for AddNew.
    op.Scrivi([&] { rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM TabellaAnagrafiche WHERE 1 = 0")); });
    op.Scrivi([&] { rs.AddNew(); });
    op.Scrivi([&] {
        for (const auto& [nome, valore] : CampiScheda(d, false))
            rs.SetField(QString::fromLatin1(nome), *valore);
    });
    // As in Scrivi, the number is fetched while the new row is still being edited, before Update.
    op.Scrivi([&] { indice = db::toLong(rs.Fields(QStringLiteral("Indice"))); });
    op.Scrivi([&] { rs.Update(); });
    if (scritta)
        *scritta = true;
    return indice;
}

bool IndirizzoEmailAccettabile(const QString& indirizzo)
{
    if (!indirizzo.contains(QLatin1Char('@')))
        return false;
    // In a mailto link '?' starts the header fields and '&' separates them, so "a@b?cc=c" would
    // carry more than an address. Beyond this and the '@' the form of the address isn't checked.
    for (const QChar c : indirizzo)
        if (c.isSpace() || c == QLatin1Char('?') || c == QLatin1Char('&'))
            return false;
    return true;
}

QString MessaggioCancellazioneScheda(EsitoCancellazione esito)
{
    // Only the two outcomes caused by another computer have a state of their own; the remaining
    // ones are passed on as Invariato.
    const core::StatoRecord stato = esito == EsitoCancellazione::Modificata ? core::StatoRecord::Modificato
                                    : esito == EsitoCancellazione::CancellataAltrove ? core::StatoRecord::Cancellato
                                                                                     : core::StatoRecord::Invariato;
    return core::MessaggioCancellazioneRifiutata(stato, QStringLiteral("l'anagrafica"), true);
}

EsitoCancellazione CancellaScheda(int indice, const core::Impronta& caricata)
{
    bool collegato = false;
    bool inIngressi = false;
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        // Reset inside the body, so that if it is run more than once no answer from an earlier run
        // remains.
        collegato = false;
        inIngressi = false;
        // Before anything is deleted: the card is still the one loaded.
        cambiata = core::ConfrontaImpronta(op, caricata, LettureImpronta(indice));
        if (cambiata != core::StatoRecord::Invariato)
            op.Annulla();
        db::Recordset rs;
        op.Scrivi([&] {
            // One row is enough to know that the card is linked to a booking, hence LIMIT 1.
            rs = op.Db().OpenRecordset(
                QStringLiteral("SELECT IndiceCliente FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia "
                               "WHERE IndiceCliente = ? LIMIT 1"),
                {indice});
        });
        op.Scrivi([&] { collegato = !rs.Eof(); });
        op.Scrivi([&] { rs.Close(); });
        // Leaves before the DELETE, so a booking never loses the card it is linked to; the daily
        // entries are checked the same way next.
        if (collegato)
            op.Annulla();
        op.Scrivi([&] {
            rs = op.Db().OpenRecordset(
                QStringLiteral("SELECT IndiceCliente FROM TabellaIngressi WHERE IndiceCliente = ? LIMIT 1"), {indice});
        });
        op.Scrivi([&] { inIngressi = !rs.Eof(); });
        op.Scrivi([&] { rs.Close(); });
        if (inIngressi)
            op.Annulla();
        op.Scrivi([&] { op.Db().Execute(QStringLiteral("DELETE FROM TabellaAnagrafiche WHERE Indice = ?"), {indice}); });
    });
    // The reasons are tested before ok, because a refused operation isn't ok either and would
    // otherwise read as NonEseguita. That answer is left for a deletion that failed without one of
    // these reasons.
    if (cambiata == core::StatoRecord::Modificato)
        return EsitoCancellazione::Modificata;
    if (cambiata == core::StatoRecord::Cancellato)
        return EsitoCancellazione::CancellataAltrove;
    if (collegato)
        return EsitoCancellazione::InPrenotazioni;
    if (inIngressi)
        return EsitoCancellazione::InIngressi;
    return ok ? EsitoCancellazione::Cancellata : EsitoCancellazione::NonEseguita;
}

}  // namespace customers
