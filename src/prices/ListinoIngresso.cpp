/*
 * Reads, finds, writes and deletes the rows of ListinoIngresso, and refuses a write when the row
 * differs from what the operator last saw. The caller gets a VoceCaricata from CaricaVoceIngresso
 * (with a fingerprint) or from VoceMostrata (with grid cells) and hands it to the save or the
 * deletion. Both run confronta as the first step of their operation, so a refusal comes before any
 * write. A successful save refreshes the VoceCaricata, so that the same desk can save again
 * without refusing its own change.
 */
#include "prices/ListinoIngresso.h"

#include "prices/ArchivioListino.h"

#include "core/Errori.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"

#include <cmath>

namespace prices {

namespace {

// Columns are read by position, so each query passed here must select Indice, Descrizione, Prezzo
// in that order. The cells are both shown in the grid and compared by confronta: a change of
// format must reach both sides, or unchanged rows would look modified. A null price gives an empty
// cell, not zero.
QStringList celle(const db::Recordset& rs)
{
    const QVariant prezzo = rs.Fields(2);
    return {rs.Fields(0).toString(), rs.Fields(1).toString(),
            db::isNull(prezzo) ? QString() : core::FormattaImporto(prezzo.toDouble()), QString()};
}

// The fingerprint of a row: the columns its save writes.
std::vector<core::LetturaImpronta> letture(int indice)
{
    // A column added to the save must be added here too, or a change to that column alone would go
    // unnoticed.
    return {{QStringLiteral("SELECT Descrizione, Prezzo FROM ListinoIngresso WHERE Indice = ? ORDER BY Indice"), {indice}}};
}

// Inside a write, first: the row `caricata` loaded compared with the archive;
// changed or deleted since is told in `stato` and ends the operation (the end
// throws: the outcome is stored before it).
void confronta(core::Operazione& op, const VoceCaricata* caricata, core::StatoRecord& stato)
{
    stato = core::StatoRecord::Invariato;
    // Indice 0 stands for no row loaded, so a new row or a caller without a VoceCaricata goes on
    // unchecked.
    if (!caricata || caricata->indice == 0)
        return;
    if (caricata->impronta.Presa()) {
        stato = core::ConfrontaImpronta(op, caricata->impronta, letture(caricata->indice));
    } else if (caricata->mostrata) {
        // Without a fingerprint the row is read again and its formatted cells are compared with
        // those the grid showed.
        std::optional<QStringList> ora;
        op.Scrivi([&] {
            ora.reset();
            db::Recordset rs = op.Db().OpenRecordset(
                QStringLiteral("SELECT Indice, Descrizione, Prezzo FROM ListinoIngresso WHERE Indice = ?"), {caricata->indice});
            if (!rs.Eof())
                ora = celle(rs);
        });
        // A row the grid did not list has an empty `mostrata`: it gives Modificato whether the row
        // is stored or not, since four cells differ from none. Cancellato is kept for a row the
        // operator did see and that is now gone.
        if (!ora)
            stato = caricata->mostrata->isEmpty() ? core::StatoRecord::Modificato : core::StatoRecord::Cancellato;
        else if (*ora != *caricata->mostrata)
            stato = core::StatoRecord::Modificato;
    }
    if (stato != core::StatoRecord::Invariato)
        op.Annulla();
}

}  // namespace

std::vector<QStringList> RigheListinoIngresso()
{
    // An archive that does not open gives an empty list. The list is cleared inside the block, so
    // a repeated run would not double the rows.
    std::vector<QStringList> righe;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return righe;
    core::Esegui([&] {
        righe.clear();
        db::Recordset rs = a->OpenRecordset(
            QStringLiteral("SELECT Indice, Descrizione, Prezzo FROM ListinoIngresso WHERE Indice <> 0 ORDER BY Indice"));
        while (!rs.Eof()) {
            righe.push_back(celle(rs));
            rs.MoveNext();
        }
    });
    a.Chiudi();
    return righe;
}

QString MessaggioListinoIngressoCambiato(core::StatoRecord stato)
{
    return core::MessaggioRecordCambiato(stato, QStringLiteral("il listino degli ingressi"), false);
}

QString MessaggioCancellazioneListinoIngressoRifiutata(core::StatoRecord stato)
{
    return core::MessaggioCancellazioneRifiutata(stato, QStringLiteral("il listino degli ingressi"), false);
}

// `caricata` is emptied first, so a failed load leaves Indice 0 and not the row loaded before.
// With the fingerprint taken ahead of the cells, a change falling between the two readings makes a
// later save refuse instead of overwriting it.
std::optional<QStringList> CaricaVoceIngresso(int indice, VoceCaricata& caricata)
{
    caricata = {};
    std::optional<QStringList> trovate;
    const core::Impronta impronta = ImprontaELettura(letture(indice), [&](db::Database& d) {
        trovate.reset();
        db::Recordset rs =
            d.OpenRecordset(QStringLiteral("SELECT Indice, Descrizione, Prezzo FROM ListinoIngresso WHERE Indice = ?"), {indice});
        if (!rs.Eof())
            trovate = celle(rs);
    });
    if (!impronta.Presa() || !trovate)
        return std::nullopt;
    caricata = {indice, trovate->at(1), impronta, std::nullopt};
    return trovate;
}

VoceCaricata VoceMostrata(int indice, const std::vector<QStringList>& righe)
{
    VoceCaricata v;
    v.indice = indice;
    // Present but empty, not absent: confronta skips its check when `mostrata` holds no value,
    // while an empty list makes it refuse.
    v.mostrata = QStringList();
    for (const QStringList& r : righe)
        if (!r.isEmpty() && static_cast<int>(core::NumeroDaTesto(r.at(0))) == indice) {
            v.descrizione = r.value(1);
            v.mostrata = r;
            break;
        }
    return v;
}

std::optional<int> TrovaVoceIngresso(const QString& descrizione)
{
    std::optional<int> indice;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return indice;
    core::Esegui([&] {
        // When several rows share the description, the ordering makes the lowest Indice win.
        indice.reset();
        db::Recordset rs = a->OpenRecordset(
            QStringLiteral("SELECT Indice FROM ListinoIngresso WHERE Descrizione = ? COLLATE ONDARIS_NOCASE ORDER BY Indice"), {descrizione});
        if (!rs.Eof())
            indice = db::toLong(rs.Fields(0));
    });
    a.Chiudi();
    return indice;
}

double PrezzoIngresso(const QString& testo)
{
    // Rounds to whole cents: 12.346 becomes 1234.6, then 1235, then 12.35.
    return std::round(core::NumeroDaTesto(testo) * 100.0) / 100.0;
}

bool SalvaVoceIngresso(std::optional<int> indice, const QString& descrizione, double prezzo, VoceCaricata* caricata,
                       core::StatoRecord* cambiata)
{
    // Declared outside the operation because the refusal leaves it by a throw; the outcome must
    // outlive the block to reach `cambiata`.
    core::StatoRecord stato = core::StatoRecord::Invariato;
    int scritta = 0;
    core::Impronta dopo;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        confronta(op, caricata, stato);
        db::Recordset rs;
        op.Scrivi([&] {
            rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM ListinoIngresso WHERE Indice = ?"),
                                       {indice.value_or(0)});
        });
        op.Scrivi([&] {
            // The recordset outlives this block, so an edit still open on it is dropped before a
            // new one starts.
            if (rs.EditMode())
                rs.CancelUpdate();
            // Edits only when an Indice was given and its row was found; otherwise a row is added,
            // even if the query for 0 found one.
            if (indice && !rs.Eof())
                rs.Edit();
            else
                rs.AddNew();
            rs.SetField(QStringLiteral("Descrizione"), descrizione);
            rs.SetField(QStringLiteral("Prezzo"), prezzo);
            // The Indice is taken for an added row too, as the new fingerprint is read through it.
            scritta = db::toLong(rs.Fields(QStringLiteral("Indice")));
            rs.Update();
        });
        // Taken after the update and within the same operation, so that it describes the row as
        // just written.
        if (caricata)
            op.Scrivi([&] { dopo = core::Impronta::Prendi(op.Db(), letture(scritta)); });
    });
    if (cambiata)
        *cambiata = stato;
    // After a failure `caricata` keeps its old content, and a new attempt is compared with the
    // same loaded state.
    if (ok && caricata)
        *caricata = {scritta, descrizione, dopo, std::nullopt};
    return ok;
}

bool CancellaVoceIngresso(int indice, VoceCaricata* caricata, core::StatoRecord* cambiata)
{
    // A loaded row other than the one being deleted is neither compared nor forgotten.
    const bool caricataQui = caricata && caricata->indice == indice;
    core::StatoRecord stato = core::StatoRecord::Invariato;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        confronta(op, caricataQui ? caricata : nullptr, stato);
        op.Scrivi([&] { op.Db().Execute(QStringLiteral("DELETE FROM ListinoIngresso WHERE Indice = ?"), {indice}); });
    });
    if (cambiata)
        *cambiata = stato;
    // What this desk deleted is no longer loaded: deleting it again finds nothing.
    if (ok && caricataQui)
        *caricata = {};
    return ok;
}

}  // namespace prices
