/*
 * Reads and writes the beach price rows and reads the catalogues behind them. Plain reads go
 * through leggi and collect into a variable that is emptied whenever the read starts again; loads
 * that a later save must check go through ImprontaELettura. Writes run inside core::Operazione,
 * where a changed or deleted row ends the operation before anything is written. The RigaCaricata
 * filled by CaricaRigaGriglia has to be handed on to SalvaRiga or CancellaRiga for that check to
 * take place.
 */
#include "prices/ArchivioListino.h"

#include "core/Errori.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace prices {

namespace {

const QString Tabella = QStringLiteral("TabellaListinoSpiaggia");

// Table and column names cannot be bound as query parameters, so they come from these fixed
// literals and are put into the SQL as text, while values go through `?`.
struct Catalogo {
    const char* tabella;
    const char* nome;
    const char* codice;
};

Catalogo catalogoDi(TipoRiga tipo)
{
    switch (tipo) {
    case TipoRiga::Attrezzatura:
        return {"TabellaTipologieAttrezzatureSpiaggia", "Attrezzatura", "CodiceAttrezzatura"};
    case TipoRiga::Pacchetto:
        return {"TabellaTipologiePacchettiSpiaggia", "Pacchetto", "CodicePacchetto"};
    // Leaves the switch for the return below, which also answers a value outside the enumeration.
    case TipoRiga::Articolo:
        break;
    }
    return {"TabellaTipologieArticoliSpiaggia", "Articolo", "CodiceArticolo"};
}

// Runs a query and hands each row to perRiga; the whole read is repeated
// when the error routine asks for it. False when it was given up.
template <class F>
bool leggi(const QString& sql, const db::Params& parametri, F&& perRiga, const std::function<void()>& daCapo = {})
{
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return false;
    const bool letto = core::Esegui([&] {
        // A repeated read starts from the first row again, so without this the rows gathered
        // before the error would be counted twice.
        if (daCapo)
            daCapo();
        db::Recordset rs = a->OpenRecordset(sql, parametri);
        while (!rs.Eof()) {
            perRiga(rs);
            rs.MoveNext();
        }
    });
    // The recordset lives inside the lambda above, so it is gone before its archive is closed.
    a.Chiudi();
    return letto;
}

QStringList leggiTesti(const QString& sql, const db::Params& parametri = {})
{
    QStringList out;
    leggi(
        sql, parametri, [&](db::Recordset& rs) { out << rs.Fields(0).toString(); }, [&] { out.clear(); });
    return out;
}

// Builds the condition and its parameters side by side: each value is appended to `p` in the order
// of its `?`. Year 2024 with sector "A" gives three conditions on 2024, 2024 and "A" after the
// fixed one. Both ends of the period must fall in the year, so a row running across New Year is
// not selected. An empty search field adds no condition.
QString condizioniFiltro(const FiltroListino& f, db::Params& p)
{
    QString w = QStringLiteral("Indice > 0 AND year(Dal) = ? AND year(Al) = ?");
    p << f.anno << f.anno;
    auto aggiungi = [&](const QString& valore, const char* campo) {
        if (valore.isEmpty())
            return;
        w += QStringLiteral(" AND %1 = ?").arg(QLatin1String(campo));
        p << valore;
    };
    aggiungi(f.listino, "Listino");
    aggiungi(f.descrizione, "Descrizione");
    aggiungi(f.settore, "Settore");
    aggiungi(TipoDaRicerca(f.tipoRicerca), "Tipo");
    return w;
}

QString testoGiornoMese(const QVariant& v)
{
    if (db::isNull(v))
        return QString();
    return db::toDate(v).date().toString(QStringLiteral("dd/MM"));
}

// The grid's columns, and the cells of one row of them.
const QString ColonneGriglia =
    QStringLiteral("Indice, Listino, Codice, Descrizione, Dal, Al, Settore, Prezzo, Iva, Giorni, Tipo");

// The field numbers follow the order of ColonneGriglia, so the two must change together.
// ModificaIva compares these same texts with the rows shown, so a change of format here affects
// its check as well. A row from 01/01 to 31/12 gets two empty date cells, and so does one whose
// dates are null; a null price stays empty instead of becoming zero.
QStringList celleGriglia(db::Recordset& rs)
{
    QString dal = testoGiornoMese(rs.Fields(4));
    QString al = testoGiornoMese(rs.Fields(5));
    if (dal == QLatin1String("01/01"))
        dal.clear();
    if (al == QLatin1String("31/12"))
        al.clear();
    const QVariant prezzo = rs.Fields(7);
    const QVariant iva = rs.Fields(8);
    return {rs.Fields(0).toString(),
            rs.Fields(1).toString(),
            rs.Fields(2).toString(),
            rs.Fields(3).toString(),
            dal,
            al,
            rs.Fields(6).toString(),
            db::isNull(prezzo) ? QString() : TestoPrezzo(prezzo.toDouble()),
            db::isNull(iva) ? QString() : core::TestoNumero(iva.toDouble()),
            rs.Fields(9).toString(),
            rs.Fields(10).toString()};
}

// The fingerprint of a price row: the columns its save writes.
std::vector<core::LetturaImpronta> lettureRiga(int indice)
{
    // Loading and saving fingerprint a row through this one query. A column that SalvaRiga writes
    // but that is absent here could be changed by another computer without being noticed.
    return {{QStringLiteral("SELECT Listino, Codice, Descrizione, Dal, Al, Prezzo, Iva, Giorni, Settore, Tipo "
                            "FROM TabellaListinoSpiaggia WHERE Indice = ? ORDER BY Indice"),
             {indice}}};
}

// Inside a write: the row `indice` compared with what `caricata` loaded (nothing
// to compare for another row); changed or deleted since is told in `stato`
// and ends the operation (the end throws: the outcome is stored before it).
void confronta(core::Operazione& op, const RigaCaricata* caricata, int indice, core::StatoRecord& stato)
{
    // Set first, so that leaving without a comparison (no loaded row, a new row, or another row
    // than the one loaded) reports no change.
    stato = core::StatoRecord::Invariato;
    if (!caricata || indice == 0 || indice != caricata->indice)
        return;
    stato = core::ConfrontaImpronta(op, caricata->impronta, lettureRiga(indice));
    if (stato != core::StatoRecord::Invariato)
        op.Annulla();
}

}  // namespace

core::Impronta ImprontaELettura(const std::vector<core::LetturaImpronta>& letture,
                                const std::function<void(db::Database&)>& leggi)
{
    core::Impronta impronta;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        // Taken before the reading: a change that falls between the two makes the later check
        // refuse, whereas the other order would accept a fingerprint newer than the data shown.
        const core::Impronta presa = core::Impronta::Prendi(*a, letture);
        // This is the callback parameter, which hides the helper template of the same name.
        leggi(*a);
        // Handed over only after the callback has returned, so a reading that fails leaves the
        // result without a fingerprint.
        impronta = presa;
    });
    a.Chiudi();
    return impronta;
}

QString MessaggioListinoCambiato(core::StatoRecord stato)
{
    return core::MessaggioRecordCambiato(stato, QStringLiteral("il listino"), false);
}

QString MessaggioCancellazioneListinoRifiutata(core::StatoRecord stato)
{
    return core::MessaggioCancellazioneRifiutata(stato, QStringLiteral("il listino"), false);
}

std::optional<QStringList> CaricaRigaGriglia(int indice, RigaCaricata& caricata)
{
    // Cleared before anything can fail, so that a failed load does not leave the previous row's
    // fingerprint behind.
    caricata = {};
    std::optional<QStringList> celle;
    const core::Impronta impronta = ImprontaELettura(lettureRiga(indice), [&](db::Database& d) {
        celle.reset();
        db::Recordset rs =
            d.OpenRecordset(QStringLiteral("SELECT %1 FROM TabellaListinoSpiaggia WHERE Indice = ?").arg(ColonneGriglia), {indice});
        if (!rs.Eof())
            celle = celleGriglia(rs);
    });
    // Both are needed: the fingerprint alone does not show that the row was still there when its
    // cells were read.
    if (!impronta.Presa() || !celle)
        return std::nullopt;
    caricata = {indice, impronta};
    return celle;
}

QStringList NomiCatalogo(TipoRiga tipo)
{
    const Catalogo c = catalogoDi(tipo);
    return leggiTesti(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(QLatin1String(c.nome), QLatin1String(c.tabella)));
}

QString CodiceDaNome(TipoRiga tipo, const QString& nome)
{
    if (nome.isEmpty())
        return QString();
    const Catalogo c = catalogoDi(tipo);
    const QStringList codici = leggiTesti(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(QLatin1String(c.codice), QLatin1String(c.tabella), QLatin1String(c.nome)),
        {nome});
    return codici.isEmpty() ? QString() : codici.first();
}

QStringList NumeriListino()
{
    return leggiTesti(QStringLiteral("SELECT DISTINCT Listino FROM TabellaListinoSpiaggia ORDER BY Listino"));
}

QStringList NomiSettori()
{
    return leggiTesti(QStringLiteral("SELECT Settore FROM TabellaSettoriSpiaggia ORDER BY Settore"));
}

// The three date pairs ask whether a stored period holds the first day, holds the last day, or
// lies inside the new one. A stored 10/06 to 20/06 meets 15/06 to 30/06 by the first pair, and
// 01/06 to 30/06 by the third alone. Sharing a single day is enough. The row's own Indice is left
// out, so an edited row does not clash with itself. The parameters must keep the order of the
// question marks.
bool PeriodoInUso(const RigaListino& r)
{
    bool trovato = false;
    const QString sql = QStringLiteral(
        "SELECT Indice FROM TabellaListinoSpiaggia WHERE Codice = ? COLLATE ONDARIS_NOCASE AND Descrizione = ? COLLATE ONDARIS_NOCASE AND Giorni = ? "
        "AND Listino = ? AND Settore = ? AND Indice <> ? AND Tipo = ? AND ("
        "(datevalue(Dal) <= datevalue(?) AND datevalue(Al) >= datevalue(?)) OR "
        "(datevalue(Dal) <= datevalue(?) AND datevalue(Al) >= datevalue(?)) OR "
        "(datevalue(Dal) >= datevalue(?) AND datevalue(Al) <= datevalue(?)))");
    leggi(
        sql,
        {r.codice, r.descrizione, r.giorni, r.listino, r.settore, r.indice, r.tipo, r.dal, r.dal, r.al, r.al, r.dal,
         r.al},
        [&](db::Recordset&) { trovato = true; }, [&] { trovato = false; });
    return trovato;
}

bool EsisteRiga(int indice)
{
    bool trovata = false;
    leggi(
        QStringLiteral("SELECT Indice FROM TabellaListinoSpiaggia WHERE Indice = ?"), {indice},
        [&](db::Recordset&) { trovata = true; }, [&] { trovata = false; });
    return trovata;
}

std::optional<int> SalvaRiga(const RigaListino& r, RigaCaricata* caricata, core::StatoRecord* cambiata)
{
    int indice = 0;
    core::StatoRecord stato = core::StatoRecord::Invariato;
    core::Impronta dopo;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        // Comes before the recordset is opened, so a refused save ends with no field touched.
        confronta(op, caricata, r.indice, stato);
        db::Recordset rs;
        op.Scrivi([&] { rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM TabellaListinoSpiaggia WHERE Indice = ?"),
                                                   {r.indice}); });
        op.Scrivi([&] {
            // An edit still open on the recordset, as when this step runs a second time, is
            // dropped before a new one begins.
            if (rs.EditMode())
                rs.CancelUpdate();
            // No row is found for Indice 0 or for one no longer stored, and the data is then added
            // as a new row. When the row is the one loaded, its deletion has already ended the
            // operation in confronta.
            if (rs.Eof())
                rs.AddNew();
            else
                rs.Edit();
            rs.SetField(QStringLiteral("Listino"), r.listino);
            rs.SetField(QStringLiteral("Codice"), r.codice.left(LunghezzaCodice));
            rs.SetField(QStringLiteral("Descrizione"), r.descrizione);
            rs.SetField(QStringLiteral("Dal"), r.dal);
            rs.SetField(QStringLiteral("Al"), r.al);
            rs.SetField(QStringLiteral("Prezzo"), r.prezzo);
            rs.SetField(QStringLiteral("Iva"), r.iva);
            rs.SetField(QStringLiteral("Giorni"), r.giorni);
            rs.SetField(QStringLiteral("Settore"), r.settore);
            rs.SetField(QStringLiteral("Tipo"), r.tipo);
            // Read before Update, so for a new row this relies on the number being there as soon
            // as AddNew has been called.
            indice = db::toLong(rs.Fields(QStringLiteral("Indice")));
            rs.Update();
        });
        // Fingerprints the row just written, so that a second save from the same window is
        // compared with this one and not with the state first loaded.
        if (caricata)
            op.Scrivi([&] { dopo = core::Impronta::Prendi(op.Db(), lettureRiga(indice)); });
    });
    // Passed on even after a failure: it tells a changed or deleted row from a refusal by the
    // database, which leaves it at Invariato.
    if (cambiata)
        *cambiata = stato;
    if (!ok)
        return std::nullopt;
    if (caricata)
        *caricata = {indice, dopo};
    return indice;
}

bool CancellaRiga(int indice, RigaCaricata* caricata, core::StatoRecord* cambiata)
{
    core::StatoRecord stato = core::StatoRecord::Invariato;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        // A row changed or deleted since it was loaded ends the operation here, before the DELETE.
        confronta(op, caricata, indice, stato);
        op.Scrivi([&] { op.Db().Execute(QStringLiteral("DELETE FROM TabellaListinoSpiaggia WHERE Indice = ?"), {indice}); });
    });
    if (cambiata)
        *cambiata = stato;
    // What this desk deleted is no longer loaded: deleting it again finds nothing.
    if (ok && caricata && caricata->indice == indice)
        *caricata = {};
    return ok;
}

std::vector<QStringList> RigheGriglia(const FiltroListino& f)
{
    db::Params p;
    // condizioniFiltro fills `p` while the text is put together, so `p` is complete only after
    // this statement. val() sorts the day counts as numbers: 9 comes before 10, which text order
    // would reverse.
    const QString sql = QStringLiteral("SELECT %1 FROM TabellaListinoSpiaggia WHERE ").arg(ColonneGriglia)
                        + condizioniFiltro(f, p)
                        + QStringLiteral(" ORDER BY Listino, Descrizione, Dal, Settore, val(Giorni)");
    std::vector<QStringList> righe;
    leggi(
        sql, p, [&](db::Recordset& rs) { righe.push_back(celleGriglia(rs)); }, [&] { righe.clear(); });
    return righe;
}

std::optional<int> ModificaIva(const FiltroListino& f, double da, double a, const std::vector<QStringList>* mostrate,
                               core::StatoRecord* cambiata)
{
    int modificate = 0;
    core::StatoRecord stato = core::StatoRecord::Invariato;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        if (mostrate) {
            // The rows as stored now against the rows shown, in any order.
            std::vector<QStringList> ora;
            db::Params q;
            const QString sql = QStringLiteral("SELECT %1 FROM TabellaListinoSpiaggia WHERE ").arg(ColonneGriglia)
                                + condizioniFiltro(f, q);
            op.Scrivi([&] {
                // The step may run again, and rows left from a first attempt would make the
                // comparison fail.
                ora.clear();
                db::Recordset rs = op.Db().OpenRecordset(sql, q);
                for (; !rs.Eof(); rs.MoveNext())
                    ora.push_back(celleGriglia(rs));
            });
            std::vector<QStringList> viste = *mostrate;
            // Both lists are sorted because the query has no ORDER BY and the grid has its own
            // order. Repeated rows still count, since the lists must match in length and in every
            // element.
            std::sort(ora.begin(), ora.end());
            std::sort(viste.begin(), viste.end());
            if (ora != viste) {
                stato = core::StatoRecord::Modificato;
                op.Annulla();
            }
        }
        // The parameters follow the question marks: new rate, filter values, old rate. Changing 10
        // to 22 for 2024 with no search fields binds 22, 2024, 2024, 10.
        db::Params p{a};
        const QString sql = QStringLiteral("UPDATE TabellaListinoSpiaggia SET Iva = ? WHERE ") + condizioniFiltro(f, p)
                            + QStringLiteral(" AND Iva = ?");
        p << da;
        // Assigned rather than added, so a repeated step does not count rows twice. Zero rows is
        // still a success, distinct from the empty result of a failure.
        op.Scrivi([&] { modificate = op.Db().Execute(sql, p); });
    });
    if (cambiata)
        *cambiata = stato;
    if (!ok)
        return std::nullopt;
    return modificate;
}

}  // namespace prices
