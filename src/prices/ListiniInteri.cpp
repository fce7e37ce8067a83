/*
 * Counts, fingerprints, duplicates and deletes whole sets of rows of TabellaListinoSpiaggia, a set
 * being chosen by year, by list number or by both. Duplicazione and Cancellazione turn the
 * operator's texts into such sets and word the questions and log lines. One shared condition
 * builder serves the count, the fingerprint, the copy and the deletion, so they all address the
 * same rows. The fingerprint has to be taken before the operation runs, because both operations
 * compare it with the archive before they write and stop if the rows have changed.
 */
#include "prices/ListiniInteri.h"

#include "core/Errori.h"
#include "prices/RegoleListino.h"
#include "platform/db/Database.h"

#include <QDate>

#include <vector>

namespace prices {

namespace {

// Builds the WHERE text and appends its values to `p` in the order of the question marks, so `p`
// must arrive empty. Year 2024 with number 2 gives "year(Dal) = ? AND Listino = ?" with 2024 and
// 2. The year is that of Dal alone: a row from December 2024 to January 2025 belongs to 2024, and
// a row without Dal belongs to no year.
QString condizione(const SelezioneListino& s, db::Params& p)
{
    QStringList parti;
    if (s.perAnno) {
        parti << QStringLiteral("year(Dal) = ?");
        p << s.anno;
    }
    if (s.perNumero) {
        parti << QStringLiteral("Listino = ?");
        p << s.numero;
    }
    // A selection with neither part must match no row; an empty condition here would break the
    // SQL, and a true one would let a deletion empty the table.
    if (parti.isEmpty())
        return QStringLiteral("0 = 1");
    return parti.join(QStringLiteral(" AND "));
}

// One reading for each set, in the order given. The fixed order by Indice keeps two readings of
// unchanged rows comparable, and a change is noticed only in the columns listed here.
// ImprontaListini and confronta must both go through this function, or their fingerprints would
// not correspond.
std::vector<core::LetturaImpronta> lettureListini(const std::vector<SelezioneListino>& insiemi)
{
    std::vector<core::LetturaImpronta> letture;
    for (const SelezioneListino& s : insiemi) {
        core::LetturaImpronta l;
        l.sql = QStringLiteral("SELECT Indice, Listino, Codice, Descrizione, Dal, Al, Prezzo, Iva, Giorni, Settore, Tipo "
                               "FROM TabellaListinoSpiaggia WHERE ")
                + condizione(s, l.parametri) + QStringLiteral(" ORDER BY Indice");
        letture.push_back(std::move(l));
    }
    return letture;
}

// Inside the operation, first: the sets compared with the fingerprint taken
// when the operator started; changed since is told in `stato` and ends it
// with nothing written (the end throws: the outcome is stored before it).
void confronta(core::Operazione& op, const core::Impronta& caricata, const std::vector<SelezioneListino>& insiemi,
               core::StatoRecord& stato)
{
    stato = core::ConfrontaImpronta(op, caricata, lettureListini(insiemi));
    if (stato != core::StatoRecord::Invariato)
        op.Annulla();
}

// List numbers are the same list when the archive finds one with the other.
bool stessoNumero(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Returns no value when the archive does not open or the count fails, so that a caller can tell a
// failure from a list with 0 rows.
std::optional<int> ContaRighe(const SelezioneListino& s)
{
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return std::nullopt;
    int n = 0;
    db::Params p;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM TabellaListinoSpiaggia WHERE ") + condizione(s, p);
    const bool letto = core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(sql, p);
        n = rs.Eof() ? 0 : db::toLong(rs.Fields(0));
    });
    // Closed before the outcome is looked at, so a failed count also releases the archive.
    a.Chiudi();
    if (!letto)
        return std::nullopt;
    return n;
}

// The result is what the two operations below expect as `caricata`: for a duplication pass the
// source and then the destination, for a deletion the single set.
core::Impronta ImprontaListini(const std::vector<SelezioneListino>& insiemi)
{
    return core::Impronta::PrendiDallArchivio(lettureListini(insiemi));
}

// ---- duplication -----------------------------------------------------------

ModoDuplicazione Duplicazione::Modo() const
{
    const bool anno = !annoPartenza.isEmpty();
    const bool numero = !numeroPartenza.isEmpty();
    if (anno && numero)
        return ModoDuplicazione::PerAnnoENumero;
    if (anno)
        return ModoDuplicazione::PerAnno;
    if (numero)
        return ModoDuplicazione::PerNumero;
    return ModoDuplicazione::Nessuna;
}

SelezioneListino Duplicazione::Sorgente() const
{
    const ModoDuplicazione m = Modo();
    SelezioneListino s;
    s.perAnno = m == ModoDuplicazione::PerAnno || m == ModoDuplicazione::PerAnnoENumero;
    s.anno = AnnoDaTesto(annoPartenza);
    s.perNumero = m == ModoDuplicazione::PerNumero || m == ModoDuplicazione::PerAnnoENumero;
    s.numero = numeroPartenza;
    return s;
}

// Limited by the same columns as the source, since the mode comes from the starting fields. When
// duplicating by year the destination is therefore every list of that year, and `numero` is filled
// but not used.
SelezioneListino Duplicazione::Destinazione() const
{
    const ModoDuplicazione m = Modo();
    SelezioneListino s;
    s.perAnno = m == ModoDuplicazione::PerAnno || m == ModoDuplicazione::PerAnnoENumero;
    s.anno = AnnoDaTesto(annoDestinazione);
    s.perNumero = m == ModoDuplicazione::PerNumero || m == ModoDuplicazione::PerAnnoENumero;
    s.numero = numeroDestinazione;
    return s;
}

// Returns the message that refuses the duplication, or an empty text when there is nothing to
// refuse. Years are compared as numbers, and a 0 from AnnoDaTesto counts as not chosen.
QString Duplicazione::Controllo() const
{
    const QString annoDaDuplicare = QStringLiteral("Selezionare l'anno del listino da duplicare");
    const QString annoDaCreare = QStringLiteral("Selezionare l'anno del listino da creare");
    const QString listinoDaDuplicare = QStringLiteral("Selezionare il listino da duplicare");
    const QString listinoDaCreare = QStringLiteral("Selezionare il listino da creare");
    const QString stessoListino =
        QStringLiteral("Attenzione, il listino di partenza deve essere diverso da quello di destinazione");
    const int da = AnnoDaTesto(annoPartenza);
    const int a = AnnoDaTesto(annoDestinazione);
    switch (Modo()) {
    case ModoDuplicazione::PerAnno:
        if (da == 0)
            return annoDaDuplicare;
        if (a == 0)
            return annoDaCreare;
        if (da == a)
            return QStringLiteral("Attenzione, l'anno di partenza deve essere diverso dall'anno di destinazione");
        return QString();
    case ModoDuplicazione::PerNumero:
        if (numeroPartenza.isEmpty())
            return listinoDaDuplicare;
        if (numeroDestinazione.isEmpty())
            return listinoDaCreare;
        if (stessoNumero(numeroPartenza, numeroDestinazione))
            return stessoListino;
        return QString();
    case ModoDuplicazione::PerAnnoENumero:
        if (da == 0)
            return annoDaDuplicare;
        if (a == 0)
            return annoDaCreare;
        // One part may stay the same: list 1 of 2024 can go to list 2 of 2024 or to list 1 of
        // 2025, but not to list 1 of 2024.
        if (numeroPartenza.isEmpty())
            return listinoDaDuplicare;
        if (numeroDestinazione.isEmpty())
            return listinoDaCreare;
        // Onto itself the target would be the source: deleting it would lose the list.
        if (da == a && stessoNumero(numeroPartenza, numeroDestinazione))
            return stessoListino;
        return QString();
    // Nothing chosen also gives an empty text, so an empty answer alone does not mean there is
    // something to duplicate; EseguiDuplicazione tests the mode separately.
    case ModoDuplicazione::Nessuna:
        break;
    }
    return QString();
}

// The text after the switch is the one for year and number together; the other texts of this type
// are built the same way, so a new mode would fall into that wording unless given its own case.
QString Duplicazione::Domanda() const
{
    switch (Modo()) {
    case ModoDuplicazione::PerAnno:
        return QStringLiteral("Attenzione, duplicare il listino del ") + annoPartenza + QStringLiteral(" nel listino del ")
               + annoDestinazione + QStringLiteral("?");
    case ModoDuplicazione::PerNumero:
        return QStringLiteral("Attenzione, duplicare il listino ") + numeroPartenza + QStringLiteral(" nel listino ")
               + numeroDestinazione + QStringLiteral("?");
    default:
        break;
    }
    return QStringLiteral("Attenzione, duplicare il listino ") + numeroPartenza + QStringLiteral(" del ") + annoPartenza
           + QStringLiteral(" nel listino ") + numeroDestinazione + QStringLiteral(" del ") + annoDestinazione
           + QStringLiteral("?");
}

QString Duplicazione::MessaggioSorgenteAssente() const
{
    switch (Modo()) {
    case ModoDuplicazione::PerAnno:
        return QStringLiteral("Attenzione listino del ") + annoPartenza + QStringLiteral(" non è presente");
    case ModoDuplicazione::PerNumero:
        return QStringLiteral("Attenzione il listino ") + numeroPartenza + QStringLiteral(" non è presente");
    default:
        break;
    }
    return QStringLiteral("Attenzione listino ") + numeroPartenza + QStringLiteral(" del ") + annoPartenza
           + QStringLiteral(" non è presente");
}

QString Duplicazione::DomandaDestinazioneEsistente() const
{
    switch (Modo()) {
    case ModoDuplicazione::PerAnno:
        return QStringLiteral("Attenzione il listino del ") + annoDestinazione
               + QStringLiteral(" è già esistente, cancellarlo?");
    case ModoDuplicazione::PerNumero:
        return QStringLiteral("Attenzione il listino ") + numeroDestinazione
               + QStringLiteral(" è già esistente, cancellarlo?");
    default:
        break;
    }
    return QStringLiteral("Attenzione il listino ") + numeroDestinazione + QStringLiteral(" del ") + annoDestinazione
           + QStringLiteral(" è già esistente, cancellarlo?");
}

QString Duplicazione::TestoLog() const
{
    switch (Modo()) {
    case ModoDuplicazione::PerAnno:
        return QStringLiteral("Duplicato listino prezzi anno: ") + annoPartenza + QStringLiteral(" in listino anno: ")
               + annoDestinazione;
    case ModoDuplicazione::PerNumero:
        return QStringLiteral("Duplicato listino prezzi: ") + numeroPartenza + QStringLiteral(" in listino: ")
               + numeroDestinazione;
    default:
        break;
    }
    return QStringLiteral("Duplicato listino prezzi: ") + numeroPartenza + QStringLiteral(" anno: ") + annoPartenza
           + QStringLiteral(" in listino: ") + numeroDestinazione + QStringLiteral(" anno: ") + annoDestinazione;
}

// Returns the number of rows copied, 0 for an empty source, or no value when nothing was
// duplicated. `cambiata` may be null; it tells rows changed meanwhile apart from other failures,
// but is left untouched when the request is refused before the operation starts.
std::optional<int> EseguiDuplicazione(const Duplicazione& d, bool cancellaDestinazione, const core::Impronta& caricata,
                                      core::StatoRecord* cambiata)
{
    const ModoDuplicazione modo = d.Modo();
    if (modo == ModoDuplicazione::Nessuna || !d.Controllo().isEmpty())
        return std::nullopt;
    const SelezioneListino sorgente = d.Sorgente();
    const SelezioneListino destinazione = d.Destinazione();
    const bool cambiaAnno = modo != ModoDuplicazione::PerNumero;
    const bool cambiaNumero = modo != ModoDuplicazione::PerAnno;
    // The order matters: the copies are changed by position, with Listino at 0, Dal at 3 and Al at
    // 4, and the INSERT has one question mark for each of these ten fields. Indice is left out, so
    // a copy does not carry the index of its source row.
    const QStringList campi = {QStringLiteral("Listino"), QStringLiteral("Codice"),  QStringLiteral("Descrizione"),
                               QStringLiteral("Dal"),     QStringLiteral("Al"),      QStringLiteral("Prezzo"),
                               QStringLiteral("Iva"),     QStringLiteral("Giorni"),  QStringLiteral("Settore"),
                               QStringLiteral("Tipo")};
    int copiate = 0;
    core::StatoRecord stato = core::StatoRecord::Invariato;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        confronta(op, caricata, {sorgente, destinazione}, stato);
        // Every copy is formed before anything is deleted.
        std::vector<db::Params> copie;
        db::Params p;
        const QString sql = QStringLiteral("SELECT ") + campi.join(QStringLiteral(", "))
                            + QStringLiteral(" FROM TabellaListinoSpiaggia WHERE ") + condizione(sorgente, p)
                            + QStringLiteral(" ORDER BY Indice");
        op.Scrivi([&] {
            // Starting from an empty list keeps the rows from being doubled should this step be
            // run more than once.
            copie.clear();
            db::Recordset rs = op.Db().OpenRecordset(sql, p);
            while (!rs.Eof()) {
                db::Params riga;
                for (int i = 0; i < campi.size(); ++i)
                    riga << rs.Fields(i);
                copie.push_back(riga);
                rs.MoveNext();
            }
        });
        bool dateValide = true;
        op.Scrivi([&] {
            for (db::Params& riga : copie) {
                if (cambiaNumero)
                    riga[0] = destinazione.numero;
                if (!cambiaAnno)
                    continue;
                // Both ends of the period move to the destination year, so 01/06/2024 becomes
                // 01/06/2025 when the target is 2025. A null date stays null.
                for (int i : {3, 4}) {
                    if (db::isNull(riga[i]))
                        continue;
                    const QDate giorno = StessoGiornoNellAnno(db::toDate(riga[i]).date(), destinazione.anno);
                    if (giorno.isValid())
                        riga[i] = giorno;
                    else
                        dateValide = false;
                }
            }
        });
        // A single date that cannot be moved ends the whole duplication, before the deletion and
        // the first insert, so no partial list is created.
        if (!dateValide)
            op.Annulla();
        // Without this deletion the copies are added beside the rows the destination already has.
        if (cancellaDestinazione) {
            db::Params q;
            const QString canc = QStringLiteral("DELETE FROM TabellaListinoSpiaggia WHERE ") + condizione(destinazione, q);
            op.Scrivi([&] { op.Db().Execute(canc, q); });
        }
        const QString ins = QStringLiteral("INSERT INTO TabellaListinoSpiaggia (") + campi.join(QStringLiteral(", "))
                            + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const db::Params& riga : copie)
            op.Scrivi([&] { op.Db().Execute(ins, riga); });
        copiate = static_cast<int>(copie.size());
    });
    // Stored also when the operation failed, since that is when the caller needs the reason.
    if (cambiata)
        *cambiata = stato;
    if (!ok)
        return std::nullopt;
    return copiate;
}

// ---- deletion --------------------------------------------------------------

SelezioneListino Cancellazione::Selezione() const
{
    SelezioneListino s;
    s.perAnno = !anno.isEmpty();
    s.anno = AnnoDaTesto(anno);
    s.perNumero = !numero.isEmpty();
    s.numero = numero;
    return s;
}

QString Cancellazione::Domanda() const
{
    if (numero.isEmpty())
        return QStringLiteral("Attenzione, sicuri di voler cancellare il listino del ") + anno + QStringLiteral("?");
    if (anno.isEmpty())
        return QStringLiteral("Attenzione, sicuri di voler cancellare il listino ") + numero + QStringLiteral("?");
    return QStringLiteral("Attenzione, sicuri di voler cancellare il listino ") + numero + QStringLiteral(" del ") + anno
           + QStringLiteral("?");
}

QString Cancellazione::Prompt() const
{
    if (numero.isEmpty())
        return QStringLiteral("Confermare l'operazione di cancellazione del listino del ") + anno
               + QStringLiteral(" digitando: SI");
    if (anno.isEmpty())
        return QStringLiteral("Confermare l'operazione di cancellazione del listino ") + numero
               + QStringLiteral(" digitando: SI");
    return QStringLiteral("Confermare l'operazione di cancellazione del listino il listino ") + numero
           + QStringLiteral(" del ") + anno + QStringLiteral(" digitando: SI");
}

QString Cancellazione::TestoLog() const
{
    return QStringLiteral("Cancellato listino prezzi: ") + numero + QStringLiteral(" anno: ") + anno;
}

// Upper and lower case are both accepted, but nothing is trimmed: "si" and "Si" confirm, while "si
// " with a space, "sì" with an accent and an empty answer do not.
bool ConfermaCancellazione(const QString& risposta)
{
    return risposta.toUpper() == QLatin1String("SI");
}

// Returns the number of rows deleted, or no value when the operation did not complete. `caricata`
// must have been taken over this same selection; if its rows differ now, confronta ends the
// operation before the DELETE and `cambiata` receives the state found.
std::optional<int> EseguiCancellazione(const SelezioneListino& s, const core::Impronta& caricata,
                                       core::StatoRecord* cambiata)
{
    int cancellate = 0;
    core::StatoRecord stato = core::StatoRecord::Invariato;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        confronta(op, caricata, {s}, stato);
        db::Params p;
        const QString sql = QStringLiteral("DELETE FROM TabellaListinoSpiaggia WHERE ") + condizione(s, p);
        op.Scrivi([&] { cancellate = op.Db().Execute(sql, p); });
    });
    if (cambiata)
        *cambiata = stato;
    if (!ok)
        return std::nullopt;
    return cancellate;
}

}  // namespace prices
