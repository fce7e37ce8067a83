/*
 * Reads and writes the beach layout, the settings row, the catalogue rows and the packages. Reads
 * open the archive, run their steps under Esegui and close it again. Writes run inside
 * Operazione::Esegui, where op.Scrivi carries the steps and op.Annulla abandons the whole by
 * throwing, so outcomes are kept in variables outside the lambda. Loading for editing also takes a
 * fingerprint of what was read; the save compares it before writing, takes a new one as its last
 * step and hands that over only when the operation went through, so the next save starts from what
 * is stored.
 */
#include "beach/config/ArchivioConfigurazione.h"

#include "core/Errori.h"
#include "platform/ui/Dialogs.h"
#include "core/Globali.h"
#include "core/Numeri.h"

#include <cmath>

namespace beach::config {

using core::Archivio;
using core::Esegui;
using core::Operazione;

namespace {

const QString Struttura = QStringLiteral("TabellaStrutturaSpiaggia");

// A cell of a list as the list shows a stored value.
QString TestoCella(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return core::TestoNumero(v.toDouble());
    return v.toString();
}

// The first row of a query answers; `campo` of it, or "" without rows.
QString PrimoCampo(const QString& sql, const db::Params& parametri, const QString& campo)
{
    QString risultato;
    Archivio a = Archivio::Apri();
    db::Recordset rs;
    Esegui([&] { rs = a->OpenRecordset(sql, parametri); });
    bool righe = false;
    Esegui([&] { righe = rs.IsOpen() && rs.RecordCount() > 0; });
    // Reached only when the open and the count both worked, so a failed read and a query without
    // rows both give "".
    if (righe)
        Esegui([&] { risultato = TestoCella(rs.Fields(campo)); });
    Esegui([&] { rs.Close(); });
    a.Chiudi();
    return risultato;
}

// True, after the message, when the query finds a row or cannot be read.
bool Guardia(const QString& sql, const db::Params& parametri, const QString& messaggio)
{
    // Starts as true so that a count that fails leaves the answer at "present": a deletion is let
    // through only by a read that really found nothing.
    bool presente = true;
    {
        // The inner block ends the use of the archive before the message box opens, so the archive
        // is not held while the user reads.
        Archivio a = Archivio::Apri();
        db::Recordset rs;
        Esegui([&] { rs = a->OpenRecordset(sql, parametri); });
        Esegui([&] { presente = !rs.IsOpen() || rs.RecordCount() > 0; });
        Esegui([&] { rs.Close(); });
        a.Chiudi();
    }
    if (presente)
        ui::MsgBox(messaggio, ui::vbCritical);
    return presente;
}

// Whether another row of the table has the code the row being written
// holds in a field of a unique index, every Latin letter's case not counted:
// the index itself folds the letters A to Z only ("SETTORE È" and "settore
// è" would both be stored).
bool CodiceGiaUsato(db::Database& d, const QString& tabella, const db::Recordset& rs)
{
    const db::TableDef t = d.GetTableDef(tabella);
    for (const db::IndexDef& ix : t.indexes) {
        // Only a unique index on a single field is checked here; the primary key and indexes over
        // several fields are left to the Update itself.
        if (!ix.unique || ix.primary || ix.fields.size() != 1)
            continue;
        const db::FieldDef* f = t.field(ix.fields.front());
        if (!f || (f->type != db::FieldType::Text && f->type != db::FieldType::Memo))
            continue;
        const QVariant codice = rs.Fields(f->name);
        if (db::isNull(codice))
            continue;
        // The code is the one set in the pending row, not yet stored. `Indice <> ?` leaves out the
        // row itself, so saving it with an unchanged code is no duplicate; for a new row this
        // relies on AddNew having already given it its Indice.
        db::Recordset altra = d.OpenRecordset(
            QStringLiteral("SELECT Indice FROM %1 WHERE %2 = ? COLLATE ONDARIS_NOCASE AND Indice <> ? LIMIT 1")
                .arg(tabella, f->name),
            {codice, rs.Fields(QStringLiteral("Indice"))});
        if (!altra.Eof())
            return true;
    }
    return false;
}

// Update of a row whose code has a unique index: a duplicate is told apart
// from every other refusal, which the operation handles.
void AggiornaConCodice(Operazione& op, const QString& tabella, db::Recordset& rs, bool& duplicato)
{
    // The fields must be set before this call, because the check reads the code from `rs`. It
    // comes before Update to catch codes that differ only by the case of an accented letter, which
    // the index would accept.
    op.Scrivi([&] { duplicato = CodiceGiaUsato(op.Db(), tabella, rs); });
    if (duplicato)
        op.Annulla();
    op.Scrivi([&] {
        try {
            rs.Update();
        } catch (const db::DbError& e) {
            // A duplicate the index itself refuses is swallowed here and only noted, so that
            // op.Scrivi does not treat it as a failed step; other errors go on to op.Scrivi. The
            // cancellation follows outside the lambda.
            if (e.number() != db::err::DuplicateKey)
                throw;
            duplicato = true;
        }
    });
    if (duplicato)
        op.Annulla();
}

// Inside a write: the row `indice` compared with the fingerprint `caricata`
// took when it loaded it (nothing to compare for another row, or without
// `caricata`). Changed or deleted since is told in `stato` and ends the
// operation, nothing written (the end throws, so the outcome is stored
// before it rather than returned).
void ConfrontaCaricata(Operazione& op, const RigaCaricata* caricata, int indice, core::StatoRecord& stato)
{
    stato = core::StatoRecord::Invariato;
    // Without a loaded row, or without its readings, the write goes on unchecked and `stato` stays
    // Invariato.
    if (!caricata || !caricata->letture)
        return;
    stato = core::ConfrontaImpronta(op, caricata->Per(indice), caricata->letture(indice));
    if (stato != core::StatoRecord::Invariato)
        op.Annulla();
}

// Inside a write, last: the fingerprint of the row as stored now.
core::Impronta ImprontaScritta(Operazione& op, const RigaCaricata* caricata, int indice)
{
    core::Impronta dopo;
    // Taken before the operation ends, so it describes what this write left; a change made
    // elsewhere afterwards will differ from it at the next comparison.
    if (caricata && caricata->letture)
        op.Scrivi([&] { dopo = core::Impronta::Prendi(op.Db(), caricata->letture(indice)); });
    return dopo;
}

// After a write that went through: `caricata` names the row as stored.
void Ricorda(RigaCaricata* caricata, int indice, const core::Impronta& dopo)
{
    if (!caricata)
        return;
    // After the first save of a new row this is the Indice the row was given, so a second save of
    // the same form compares and edits that row instead of adding another.
    caricata->indice = indice;
    caricata->impronta = dopo;
}

// The outcome of a save of a catalogue row.
EsitoSalvataggio Esito(bool ok, bool duplicato, EsitoSalvataggio esito, RigaCaricata* caricata, const core::Impronta& dopo)
{
    if (ok) {
        esito.stato = EsitoSalvataggio::Salvato;
        Ricorda(caricata, esito.indice, dopo);
        return esito;
    }
    // The order decides what the user is told: a row changed elsewhere comes before a duplicate
    // code, and Fallito is what remains when neither explains the refusal.
    esito.stato = esito.cambiata != core::StatoRecord::Invariato ? EsitoSalvataggio::Cambiato
                  : duplicato                                    ? EsitoSalvataggio::CodiceDuplicato
                                                                 : EsitoSalvataggio::Fallito;
    // The save may already have put the Indice of a row being added here; since that row was not
    // stored, the number must not reach the caller.
    esito.indice = 0;
    return esito;
}

// A deletion of row `indice`, checked against the row `caricata` loaded.
bool Cancella(int indice, RigaCaricata* caricata, core::StatoRecord* cambiata,
              const std::function<void(Operazione&)>& cancella)
{
    core::StatoRecord stato = core::StatoRecord::Invariato;
    core::Impronta dopo;
    const bool ok = Operazione::Esegui([&](Operazione& op) {
        ConfrontaCaricata(op, caricata, indice, stato);
        cancella(op);
        dopo = ImprontaScritta(op, caricata, indice);
    });
    // Passed on also when the deletion did not go through, since that is when the caller needs it
    // to tell a row changed elsewhere from another failure.
    if (cambiata)
        *cambiata = stato;
    if (ok)
        Ricorda(caricata, indice, dopo);
    return ok;
}

}  // namespace

core::LetturaImpronta LetturaRiga(const QString& tabella, const QString& colonne, int indice)
{
    // Table and column names cannot be bound as parameters and become part of the statement, so
    // they must be fixed identifiers; only the index is bound.
    return {QStringLiteral("SELECT %1 FROM %2 WHERE Indice = ? ORDER BY Indice").arg(colonne, tabella), {indice}};
}

RigaCaricata RigaDiTabella(const QString& tabella, const QString& colonne, const QString& nome, bool femminile)
{
    RigaCaricata r;
    // The names are captured by value because the function is kept in the returned object and
    // called long after this one has ended.
    r.letture = [tabella, colonne](int indice) {
        return std::vector<core::LetturaImpronta>{LetturaRiga(tabella, colonne, indice)};
    };
    r.nome = nome;
    r.femminile = femminile;
    return r;
}

std::optional<QVariantList> CaricaRiga(RigaCaricata& caricata, int indice)
{
    // Forgotten first, so that a load that fails or finds no row does not leave the previous row's
    // fingerprint behind.
    caricata.Dimentica();
    if (indice == 0 || !caricata.letture)
        return std::nullopt;
    const std::vector<core::LetturaImpronta> letture = caricata.letture(indice);
    std::optional<QVariantList> valori;
    core::Impronta impronta;
    Archivio a = Archivio::Apri();
    Esegui([&] {
        // Esegui may run the block again, so values from an earlier attempt are cleared first.
        valori.reset();
        // The fingerprint is taken before the values. If another desk changes the row between the
        // two reads, the fingerprint is the older one and the next save is refused, rather than
        // overwriting a change the user has not seen.
        const core::Impronta presa = core::Impronta::Prendi(*a, letture);
        // The values come from the first reading, so whoever fills `letture` must put the row
        // itself first; further readings, such as a package's components, count only for the
        // fingerprint.
        db::Recordset rs = a->OpenRecordset(letture.front().sql, letture.front().parametri);
        if (!rs.Eof()) {
            QVariantList v;
            for (int i = 0; i < rs.FieldCount(); ++i)
                v << rs.Fields(i);
            valori = std::move(v);
        }
        // Assigned last: when an attempt breaks off halfway the fingerprint stays untaken, and the
        // test below answers with no row.
        impronta = presa;
    });
    a.Chiudi();
    if (!impronta.Presa() || !valori)
        return std::nullopt;
    caricata.indice = indice;
    caricata.impronta = impronta;
    return valori;
}

RigheQuery LeggiQuery(const QString& sql, const QVariantList& parametri)
{
    RigheQuery q;
    Archivio a = Archivio::Apri();
    db::Recordset rs;
    Esegui([&] { rs = a->OpenRecordset(sql, parametri); });
    if (rs.IsOpen()) {
        // Column names are filled in before the rows are walked, so a query without rows still
        // gives its headings.
        for (int i = 0; i < rs.FieldCount(); ++i)
            q.colonne << rs.FieldName(i);
        while (!rs.Eof()) {
            // Each row is built in a local list and appended whole, so a repeated attempt leaves
            // no half-filled row. A row that cannot be read at all is left out and the walk goes
            // on.
            Esegui([&] {
                QVariantList riga;
                riga.reserve(rs.FieldCount());
                for (int i = 0; i < rs.FieldCount(); ++i)
                    riga << rs.Fields(i);
                q.righe.push_back(std::move(riga));
            });
            // A failed move would leave the loop on the same row for ever, so it ends the reading
            // with the rows gathered so far.
            if (!Esegui([&] { rs.MoveNext(); }))
                break;
        }
    }
    Esegui([&] { rs.Close(); });
    a.Chiudi();
    return q;
}

// ---- The layout ------------------------------------------------------------

namespace {

// The stored cells, read on the given connection.
std::vector<CellaArchiviata> LeggiCelle(db::Database& d)
{
    std::vector<CellaArchiviata> celle;
    db::Recordset rs;
    Esegui([&] {
        rs = d.OpenRecordset(QStringLiteral("SELECT Indice, X, Y, Numero, CodiceArticolo, ColoreArticolo, "
                                            "CodiceSettore, ColoreSettore FROM TabellaStrutturaSpiaggia ORDER BY Indice"));
    });
    if (rs.IsOpen()) {
        celle.reserve(size_t(rs.RecordCount()));
        while (!rs.Eof()) {
            Esegui([&] {
                CellaArchiviata c;
                c.indice = db::toLong(db::nz(rs.Fields(0), 0));
                // A Null coordinate becomes -1, which keeps it apart from the valid-looking 0.
                c.x = db::toLong(db::nz(rs.Fields(1), -1));
                c.y = db::toLong(db::nz(rs.Fields(2), -1));
                // The remaining fields stay QVariant, so a Null (a cell with a sector but no
                // article, for instance) is not confused with 0 or an empty text.
                c.numero = rs.Fields(3);
                c.codiceArticolo = rs.Fields(4);
                c.coloreArticolo = rs.Fields(5);
                c.codiceSettore = rs.Fields(6);
                c.coloreSettore = rs.Fields(7);
                celle.push_back(std::move(c));
            });
            if (!Esegui([&] { rs.MoveNext(); }))
                break;
        }
    }
    Esegui([&] { rs.Close(); });
    return celle;
}

// The path of the first settings row, the one the save writes: one row,
// Null without a settings row, so that a row added by the grid's resize
// (which writes no path) leaves it as it was.
std::vector<core::LetturaImpronta> LettureSfondo()
{
    return {{QStringLiteral("SELECT (SELECT PercorsoImmagineSfondo FROM Configurazioni ORDER BY Indice LIMIT 1)"), {}}};
}

}  // namespace

std::vector<CellaArchiviata> LeggiStruttura()
{
    Archivio a = Archivio::Apri();
    std::vector<CellaArchiviata> celle = LeggiCelle(*a);
    a.Chiudi();
    return celle;
}

std::vector<core::LetturaImpronta> LettureStruttura(Modo modo)
{
    // Only the columns of the mode being edited are covered, besides the positions. A sector
    // changed elsewhere therefore does not refuse a save of the articles, while a cell added or
    // removed does, because Indice, X and Y are read in both modes.
    const QString colonne = modo == Modo::Articoli ? QStringLiteral("Numero, CodiceArticolo, ColoreArticolo")
                                                   : QStringLiteral("CodiceSettore, ColoreSettore");
    return {{QStringLiteral("SELECT Indice, X, Y, ") + colonne +
                 QStringLiteral(" FROM TabellaStrutturaSpiaggia ORDER BY Indice"),
             {}}};
}

std::vector<CellaArchiviata> LeggiStruttura(Modo modo, core::Impronta& impronta)
{
    Archivio a = Archivio::Apri();
    // Cleared first, so that a failed read does not leave the caller with the fingerprint of an
    // earlier load.
    impronta = {};
    // Taken before the cells, as in CaricaRiga: a change that falls between the two reads makes
    // the save refuse instead of passing unnoticed.
    Esegui([&] { impronta = core::Impronta::Prendi(*a, LettureStruttura(modo)); });
    std::vector<CellaArchiviata> celle = LeggiCelle(*a);
    a.Chiudi();
    return celle;
}

ColoriCatalogo LeggiColoriCatalogo()
{
    ColoriCatalogo colori;
    Archivio a = Archivio::Apri();
    // Walks one query and gives each row to `riga`; a row that fails is skipped, while a failed
    // move ends the walk.
    auto leggi = [&](const QString& sql, const std::function<void(db::Recordset&)>& riga) {
        db::Recordset rs;
        Esegui([&] { rs = a->OpenRecordset(sql); });
        while (rs.IsOpen() && !rs.Eof()) {
            Esegui([&] { riga(rs); });
            if (!Esegui([&] { rs.MoveNext(); }))
                break;
        }
        Esegui([&] { rs.Close(); });
    };
    leggi(QStringLiteral("SELECT Colore, CodiceArticolo, Articolo FROM TabellaTipologieArticoliSpiaggia ORDER BY Indice"),
          [&](db::Recordset& rs) {
              if (db::isNull(rs.Fields(0)))
                  return;
              // Colours are stored as numbers with a fraction part and rounded to whole ones here,
              // so that they can serve as map keys.
              const Colore c = Colore(std::llround(db::toDouble(rs.Fields(0))));
              // Several rows may share a colour; the one with the lowest Indice wins, which for
              // whole-number colours is also the row CodiceArticoloDaColore and
              // DescrizioneArticoloDaColore answer with.
              if (!colori.articoli.contains(c))
                  colori.articoli.insert(c, {TestoCella(rs.Fields(1)), TestoCella(rs.Fields(2))});
          });
    leggi(QStringLiteral("SELECT Colore, CodiceSettore FROM TabellaSettoriSpiaggia ORDER BY Indice"),
          [&](db::Recordset& rs) {
              if (db::isNull(rs.Fields(0)))
                  return;
              const Colore c = Colore(std::llround(db::toDouble(rs.Fields(0))));
              if (!colori.settori.contains(c))
                  colori.settori.insert(c, TestoCella(rs.Fields(1)));
          });
    a.Chiudi();
    return colori;
}

QString CodiceArticoloDaColore(double colore)
{
    return PrimoCampo(QStringLiteral("SELECT * FROM TabellaTipologieArticoliSpiaggia WHERE Colore = ? ORDER BY Indice"),
                      {colore}, QStringLiteral("CodiceArticolo"));
}

QString DescrizioneArticoloDaColore(double colore)
{
    return PrimoCampo(QStringLiteral("SELECT * FROM TabellaTipologieArticoliSpiaggia WHERE Colore = ? ORDER BY Indice"),
                      {colore}, QStringLiteral("Articolo"));
}

QString CodiceSettoreDaColore(double colore)
{
    return PrimoCampo(QStringLiteral("SELECT * FROM TabellaSettoriSpiaggia WHERE Colore = ? ORDER BY Indice"),
                      {colore}, QStringLiteral("CodiceSettore"));
}

QString MessaggioStrutturaCambiata(core::StatoRecord stato)
{
    return core::MessaggioRecordCambiato(stato, QStringLiteral("la configurazione della spiaggia"), true);
}

QString MessaggioCancellazioneStrutturaRifiutata(core::StatoRecord stato)
{
    return core::MessaggioCancellazioneRifiutata(stato, QStringLiteral("la configurazione della spiaggia"), true);
}

EsitoStruttura SalvaStruttura(const PianoSalvataggio& piano, Modo modo, const QString& percorsoSfondo,
                              ImprontaStruttura& impronta, const std::function<void(size_t, size_t)>& avanzamento)
{
    const bool articoli = modo == Modo::Articoli;
    const size_t totale = piano.cancellate.size() + piano.scritture.size();
    EsitoStruttura esito;
    ImprontaStruttura dopo;
    esito.registrato = Operazione::Esegui([&](Operazione& op) {
        db::Database& d = op.Db();
        // Before anything is written: the cells and the path are as loaded
        // (a path changed elsewhere counts as a changed layout).
        esito.cambiato = core::ConfrontaImpronta(op, impronta.celle, LettureStruttura(modo));
        // The path is compared only when the cells are unchanged, so a finding about the cells is
        // not overwritten. Whatever happened to the path, it is reported as Modificato.
        if (esito.cambiato == core::StatoRecord::Invariato
            && core::ConfrontaImpronta(op, impronta.sfondo, LettureSfondo()) != core::StatoRecord::Invariato)
            esito.cambiato = core::StatoRecord::Modificato;
        if (esito.cambiato != core::StatoRecord::Invariato)
            op.Annulla();
        size_t fatte = 0;
        auto avanza = [&] {
            ++fatte;
            // Reports every 200th change and the last one: with 450 changes the calls come at 200,
            // 400 and 450. A plan without changes makes no call.
            if (avanzamento && (fatte % 200 == 0 || fatte == totale))
                avanzamento(fatte, totale);
        };
        for (int indice : piano.cancellate) {
            op.Scrivi([&] { d.Execute(QStringLiteral("DELETE FROM TabellaStrutturaSpiaggia WHERE Indice = ?"), {indice}); });
            avanza();
        }
        for (const ScritturaCella& w : piano.scritture) {
            // An index of 0 marks a cell that is not stored yet. The insert writes the position
            // and the columns of the current mode only; the updates below leave the position and
            // the other mode's columns as they are, so articles and sectors can be edited
            // separately on the same row.
            if (articoli && w.indice == 0) {
                op.Scrivi([&] {
                    d.Execute(QStringLiteral("INSERT INTO TabellaStrutturaSpiaggia (X, Y, Numero, CodiceArticolo, "
                                             "ColoreArticolo) VALUES (?, ?, ?, ?, ?)"),
                              {w.x, w.y, w.numero, w.codiceArticolo, w.coloreArticolo});
                });
            } else if (articoli) {
                op.Scrivi([&] {
                    d.Execute(QStringLiteral("UPDATE TabellaStrutturaSpiaggia SET Numero = ?, CodiceArticolo = ?, "
                                             "ColoreArticolo = ? WHERE Indice = ?"),
                              {w.numero, w.codiceArticolo, w.coloreArticolo, w.indice});
                });
            } else if (w.indice == 0) {
                op.Scrivi([&] {
                    d.Execute(QStringLiteral("INSERT INTO TabellaStrutturaSpiaggia (X, Y, CodiceSettore, ColoreSettore) "
                                             "VALUES (?, ?, ?, ?)"),
                              {w.x, w.y, w.codiceSettore, w.coloreSettore});
                });
            } else {
                op.Scrivi([&] {
                    d.Execute(QStringLiteral("UPDATE TabellaStrutturaSpiaggia SET CodiceSettore = ?, ColoreSettore = ? "
                                             "WHERE Indice = ?"),
                              {w.codiceSettore, w.coloreSettore, w.indice});
                });
            }
            avanza();
        }
        // This call reports failure by its result and not by throwing, so it has to be turned into
        // a cancellation here; otherwise the cells would be stored without the path that belongs
        // to them.
        if (!SalvaPercorsoImmagineSfondo(percorsoSfondo))
            op.Annulla();
        // Comes after the path has been written, so that both new fingerprints describe the
        // finished state.
        op.Scrivi([&] {
            dopo.celle = core::Impronta::Prendi(d, LettureStruttura(modo));
            dopo.sfondo = core::Impronta::Prendi(d, LettureSfondo());
        });
    });
    // The caller's fingerprints and the program-wide path change only now. After a refused save
    // they still describe what was loaded, and a second attempt is compared with that again.
    if (esito.registrato) {
        impronta = dopo;
        core::PercorsoImmagineSfondo = percorsoSfondo;
    }
    return esito;
}

EsitoStruttura CancellaStruttura(Modo modo, const core::Impronta& celle)
{
    EsitoStruttura esito;
    esito.registrato = Operazione::Esegui([&](Operazione& op) {
        // A layout emptied elsewhere meanwhile is simply gone.
        esito.cambiato = core::ConfrontaImpronta(op, celle, LettureStruttura(modo));
        // Counted as unchanged, so the DELETE below runs over an empty table and the caller is
        // told the deletion succeeded.
        if (esito.cambiato == core::StatoRecord::Cancellato)
            esito.cambiato = core::StatoRecord::Invariato;
        if (esito.cambiato != core::StatoRecord::Invariato)
            op.Annulla();
        op.Scrivi([&] { op.Db().Execute(QStringLiteral("DELETE FROM TabellaStrutturaSpiaggia")); });
    });
    return esito;
}

namespace {

// The first row of Configurazioni, added when there is none, edited by `campi`.
bool ScriviConfigurazioni(const std::function<void(db::Recordset&)>& campi)
{
    return Operazione::Esegui([&](Operazione& op) {
        db::Recordset rs;
        // The lowest Indice is the row LettureSfondo reads too; with another order the path could
        // be written to one row and compared on another.
        op.Scrivi([&] { rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM Configurazioni ORDER BY Indice")); });
        const bool nuova = rs.Eof();
        op.Scrivi([&] {
            if (nuova)
                rs.AddNew();
            else
                rs.Edit();
        });
        // `campi` sets just its own fields, so on an existing row the other settings keep their
        // values.
        op.Scrivi([&] { campi(rs); });
        op.Scrivi([&] { rs.Update(); });
        op.Scrivi([&] { rs.Close(); });
    });
}

}  // namespace

bool SalvaDimensioniGriglia(int righe, int colonne)
{
    const bool ok = ScriviConfigurazioni([&](db::Recordset& rs) {
        rs.SetField(QStringLiteral("RigheSpiaggia"), righe);
        rs.SetField(QStringLiteral("ColonneSpiaggia"), colonne);
    });
    // The program-wide sizes follow the stored ones and stay as they were when the write fails.
    if (ok) {
        core::RigheSpiaggia = righe;
        core::ColonneSpiaggia = colonne;
    }
    return ok;
}

QString LeggiPercorsoImmagineSfondo(core::Impronta& impronta)
{
    QString percorso;
    Archivio a = Archivio::Apri();
    impronta = {};
    Esegui([&] { impronta = core::Impronta::Prendi(*a, LettureSfondo()); });
    // The statement selects a subquery, so it gives one row even when Configurazioni is empty, and
    // the path and its fingerprint come from the same statement.
    Esegui([&] {
        a->ForEachRow(LettureSfondo().front().sql, {}, [&](const db::Row& r) { percorso = r.Text(0); });
    });
    a.Chiudi();
    return percorso;
}

bool SalvaPercorsoImmagineSfondo(const QString& percorso)
{
    // Leaves core::PercorsoImmagineSfondo alone, because SalvaStruttura calls this inside a larger
    // operation that can still be cancelled; it sets the value itself once everything went
    // through.
    return ScriviConfigurazioni(
        [&](db::Recordset& rs) { rs.SetField(QStringLiteral("PercorsoImmagineSfondo"), percorso); });
}

// ---- Deletion guards ---------------------------------------------------------

bool ArticoloPresenteInListino(const QString& codice, const QString& tipo)
{
    return Guardia(QStringLiteral("SELECT Indice FROM TabellaListinoSpiaggia WHERE Tipo = ? AND Codice = ?"),
                   {tipo, codice},
                   QStringLiteral("Attenzione, impossibile cancellare l'articolo in quanto è presente nel listino prezzi"));
}

bool ArticoloPresenteTraProposti(const QString& codice, const QString& tipo)
{
    // The type chooses only the wording here; the query below filters by it in every case.
    QString messaggio;
    if (tipo == TipoArticolo)
        messaggio = QStringLiteral("Attenzione, impossibile cancellare l'articolo in quanto è presente tra gli "
                                   "articoli proposti automaticamente!");
    else if (tipo == TipoPacchetto)
        messaggio = QStringLiteral("Attenzione, impossibile cancellare l'articolo in quanto è presente tra i "
                                   "pacchetti proposti automaticamente!");
    else if (tipo == TipoAttrezzatura)
        messaggio = QStringLiteral("Attenzione, impossibile cancellare l'articolo in quanto è presente tra le "
                                   "attrezzature proposte automaticamente!");
    return Guardia(QStringLiteral("SELECT Indice FROM TabellaArticoliProposti WHERE CodiceArticoloProposto = ? AND Tipo = ?"),
                   {codice, tipo}, messaggio);
}

bool ArticoloPresenteInSpiaggia(const QString& codice)
{
    return Guardia(QStringLiteral("SELECT Indice FROM TabellaStrutturaSpiaggia WHERE CodiceArticolo = ?"), {codice},
                   QStringLiteral("Attenzione, impossibile cancellare l'articolo in quanto è presente nella spiaggia"));
}

bool CodiceInUso(const QString& tipo, const QString& codiceDigitato, const QString& codiceArchiviato)
{
    // Stops at the first guard that finds the code, so the user sees one message and not one for
    // each place. Only articles are looked for in the beach layout.
    auto guardie = [&](const QString& codice) {
        if (ArticoloPresenteInListino(codice, tipo))
            return true;
        if (tipo == TipoArticolo && ArticoloPresenteInSpiaggia(codice))
            return true;
        return ArticoloPresenteTraProposti(codice, tipo);
    };
    if (guardie(codiceDigitato))
        return true;
    // The form may hold a typed code that is not saved yet, so the stored one is checked as well.
    // With "OMB2" typed over "OMB1" both are looked up; "omb1" over "OMB1" counts as the same code
    // and is not looked up twice.
    if (codiceArchiviato.compare(codiceDigitato, Qt::CaseInsensitive) != 0)
        return guardie(codiceArchiviato);
    return false;
}

// ---- Catalogue rows ----------------------------------------------------------

bool RigaEsiste(const QString& tabella, int indice)
{
    if (indice <= 0)
        return false;
    // Here a failed read counts as "not there", the opposite of Guardia.
    bool esiste = false;
    Archivio a = Archivio::Apri();
    db::Recordset rs;
    Esegui([&] { rs = a->OpenRecordset(QStringLiteral("SELECT Indice FROM %1 WHERE Indice = ?").arg(tabella), {indice}); });
    Esegui([&] { esiste = rs.IsOpen() && rs.RecordCount() > 0; });
    Esegui([&] { rs.Close(); });
    a.Chiudi();
    return esiste;
}

QString CampoRiga(const QString& tabella, const QString& campo, int indice)
{
    // The answer is "" for a missing row and for a Null field alike.
    return PrimoCampo(QStringLiteral("SELECT %1 FROM %2 WHERE Indice = ?").arg(campo, tabella), {indice}, campo);
}

EsitoSalvataggio SalvaRiga(const QString& tabella, int indice, const Campi& campi, RigaCaricata* caricata)
{
    EsitoSalvataggio esito;
    bool duplicato = false;
    core::Impronta dopo;
    const bool ok = Operazione::Esegui([&](Operazione& op) {
        // Must come first: a row deleted elsewhere would otherwise not be found below and be added
        // again as a new one.
        ConfrontaCaricata(op, caricata, indice, esito.cambiata);
        db::Recordset rs;
        op.Scrivi([&] { rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Indice = ?").arg(tabella), {indice}); });
        // No row found means a new one, which is how an index of 0 leads to an insert.
        const bool nuova = rs.Eof();
        op.Scrivi([&] {
            if (nuova)
                rs.AddNew();
            else
                rs.Edit();
        });
        // AddNew has already given the row its Indice, so it can be read before Update; for a new
        // row it replaces the 0 the caller passed.
        op.Scrivi([&] { esito.indice = db::toLong(rs.Fields(QStringLiteral("Indice"))); });
        for (const auto& [campo, valore] : campi)
            op.Scrivi([&] { rs.SetField(campo, valore); });
        AggiornaConCodice(op, tabella, rs, duplicato);
        op.Scrivi([&] { rs.Close(); });
        // Uses the Indice of the stored row and not the parameter, which for a new row would match
        // nothing.
        dopo = ImprontaScritta(op, caricata, esito.indice);
    });
    return Esito(ok, duplicato, esito, caricata, dopo);
}

bool ColoreGiaUsato(const QString& tabella, double colore, int indice)
{
    const QString primo = PrimoCampo(
        QStringLiteral("SELECT Indice FROM %1 WHERE Indice > 0 AND Colore = ? ORDER BY Indice").arg(tabella), {colore},
        QStringLiteral("Indice"));
    // The row being edited may keep its own colour. A new row, with index 0, is refused by
    // whichever row holds the colour, since the query considers only indexes above 0.
    return !primo.isEmpty() && primo.toInt() != indice;
}

bool CancellaRiga(const QString& tabella, int indice, RigaCaricata* caricata, core::StatoRecord* cambiata)
{
    return Cancella(indice, caricata, cambiata, [&](Operazione& op) {
        op.Scrivi([&] { op.Db().Execute(QStringLiteral("DELETE FROM %1 WHERE Indice = ?").arg(tabella), {indice}); });
    });
}

// ---- Packages ----------------------------------------------------------------

std::vector<Componente> LeggiComponenti(const QString& codicePacchetto)
{
    std::vector<Componente> righe;
    Archivio a = Archivio::Apri();
    db::Recordset rs;
    Esegui([&] {
        rs = a->OpenRecordset(QStringLiteral("SELECT Indice, IndiceRiga, IndiceAssociato, CodicePacchetto, Codice, "
                                             "Descrizione, Qta, Tipo FROM TabellaAssociataTipologiePacchettiSpiaggia "
                                             "WHERE CodicePacchetto = ? ORDER BY IndiceRiga"),
                              {codicePacchetto});
    });
    while (rs.IsOpen() && !rs.Eof()) {
        Esegui([&] {
            // Filled by position: the order of the selected columns has to match the order of the
            // members of Componente.
            righe.push_back({TestoCella(rs.Fields(0)), TestoCella(rs.Fields(1)), TestoCella(rs.Fields(2)),
                             TestoCella(rs.Fields(3)), TestoCella(rs.Fields(4)), TestoCella(rs.Fields(5)),
                             TestoCella(rs.Fields(6)), TestoCella(rs.Fields(7))});
        });
        if (!Esegui([&] { rs.MoveNext(); }))
            break;
    }
    Esegui([&] { rs.Close(); });
    a.Chiudi();
    return righe;
}

EsitoSalvataggio SalvaPacchetto(int indice, const QString& codice, const QString& nome,
                                const std::vector<Componente>& componenti, RigaCaricata* caricata)
{
    EsitoSalvataggio esito;
    bool duplicato = false;
    core::Impronta dopo;
    const bool ok = Operazione::Esegui([&](Operazione& op) {
        ConfrontaCaricata(op, caricata, indice, esito.cambiata);
        db::Database& d = op.Db();
        db::Recordset rs;
        // The package row is handled as in SalvaRiga; its components are replaced in the same
        // operation, so a failure in either leaves both as they were.
        op.Scrivi([&] {
            rs = d.OpenRecordset(QStringLiteral("SELECT * FROM TabellaTipologiePacchettiSpiaggia WHERE Indice = ?"), {indice});
        });
        const bool nuova = rs.Eof();
        op.Scrivi([&] {
            if (nuova)
                rs.AddNew();
            else
                rs.Edit();
        });
        op.Scrivi([&] { esito.indice = db::toLong(rs.Fields(QStringLiteral("Indice"))); });
        op.Scrivi([&] { rs.SetField(QStringLiteral("CodicePacchetto"), codice); });
        op.Scrivi([&] { rs.SetField(QStringLiteral("Pacchetto"), nome); });
        // Has to precede the deletion of the components, which goes by code: with a code already
        // held by another package, that deletion would reach the other package's components.
        AggiornaConCodice(op, QStringLiteral("TabellaTipologiePacchettiSpiaggia"), rs, duplicato);
        op.Scrivi([&] { rs.Close(); });
        // The components are not compared one by one: those stored under this code are removed and
        // the list is inserted again, so an empty list leaves the code without components.
        op.Scrivi([&] {
            d.Execute(QStringLiteral("DELETE FROM TabellaAssociataTipologiePacchettiSpiaggia WHERE CodicePacchetto = ?"),
                      {codice});
        });
        // Row number and quantity are held as text and converted here, the row number rounded to a
        // whole one. IndiceAssociato takes the Indice of the stored package, known by now for a
        // new one too; CancellaPacchetto finds the components by it.
        for (const Componente& c : componenti) {
            op.Scrivi([&] {
                d.Execute(QStringLiteral("INSERT INTO TabellaAssociataTipologiePacchettiSpiaggia (IndiceRiga, "
                                         "IndiceAssociato, CodicePacchetto, Codice, Descrizione, Qta, Tipo) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {int(std::lround(core::NumeroDaTesto(c.indiceRiga))), esito.indice, codice, c.codice,
                           c.descrizione, core::NumeroDaTesto(c.qta), c.tipo});
            });
        }
        dopo = ImprontaScritta(op, caricata, esito.indice);
    });
    return Esito(ok, duplicato, esito, caricata, dopo);
}

std::vector<core::LetturaImpronta> LettureImprontaPacchetto(int indice)
{
    // The package row comes first because CaricaRiga takes its values from the first reading. The
    // components are found through the code stored in that row, so the same readings work after
    // the code has been changed. Indice as second sort key fixes the order of components with
    // equal IndiceRiga, which could otherwise alter the fingerprint without a change.
    return {LetturaRiga(QStringLiteral("TabellaTipologiePacchettiSpiaggia"), QStringLiteral("Indice, CodicePacchetto, Pacchetto"),
                        indice),
            {QStringLiteral("SELECT IndiceRiga, IndiceAssociato, CodicePacchetto, Codice, Descrizione, Qta, Tipo "
                            "FROM TabellaAssociataTipologiePacchettiSpiaggia WHERE CodicePacchetto = "
                            "(SELECT CodicePacchetto FROM TabellaTipologiePacchettiSpiaggia WHERE Indice = ?) "
                            "ORDER BY IndiceRiga, Indice"),
             {indice}}};
}

bool CancellaPacchetto(int indice, RigaCaricata* caricata, core::StatoRecord* cambiata)
{
    // Both deletions belong to one operation, so a package does not go without its components.
    // They are found by IndiceAssociato, which needs no lookup of the code in the package row
    // already deleted.
    return Cancella(indice, caricata, cambiata, [&](Operazione& op) {
        op.Scrivi([&] {
            op.Db().Execute(QStringLiteral("DELETE FROM TabellaTipologiePacchettiSpiaggia WHERE Indice = ?"), {indice});
        });
        op.Scrivi([&] {
            op.Db().Execute(QStringLiteral("DELETE FROM TabellaAssociataTipologiePacchettiSpiaggia WHERE IndiceAssociato = ?"),
                            {indice});
        });
    });
}

}  // namespace beach::config
