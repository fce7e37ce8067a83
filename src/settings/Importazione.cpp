/*
 * Brings the customers of an older archive into TabellaAnagrafiche. Two readers, one over the
 * database layer and one over mdbtools, check the configuration table first and the needed fields
 * next, then fill ClienteVecchio through DaCampi, so both give the same SorgenteClienti. The rows
 * are held in memory, and ImportaClienti works from that vector without going back to the source
 * file. Its write begins by deleting the present cards, so the source must have been read with
 * state Letta before it is called.
 */
#include "settings/Importazione.h"

#include "core/Anagrafiche.h"
#include "core/Errori.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QFileInfo>

#ifdef ONDARIS_CON_MDBTOOLS
#include <mdbtools.h>
#endif

#include <cmath>
#include <functional>
#include <map>

namespace settings {

namespace {

// The position in this list ties each column to the member at the same position of `dove` in
// DaCampi; both hold 11 entries and must be changed together.
const char* const CampiClienti[] = {"RagioneSociale", "Nome", "Cognome", "Via", "Cap", "Comune",
                                    "Provincia",      "Tel",  "Fax",     "Note", "Piva"};

// Takes the lookup as a function so that a recordset row and an mdbtools row map go through the
// same field mapping.
ClienteVecchio DaCampi(const std::function<QVariant(const char*)>& campo)
{
    ClienteVecchio c;
    QVariant* dove[] = {&c.ragioneSociale, &c.nome, &c.cognome, &c.via, &c.cap, &c.comune,
                        &c.provincia,      &c.tel,  &c.fax,     &c.note, &c.piva};
    // Pairs by index: i = 3 reads "Via" and stores it in c.via. A list longer than `dove` would
    // write past its end.
    for (size_t i = 0; i < std::size(CampiClienti); ++i)
        *dove[i] = campo(CampiClienti[i]);
    return c;
}

// The fields of Tabellaclienti the import reads; `esiste` answers for a
// field name given as written here.
QStringList CampiMancanti(const std::function<bool(const QString&)>& esiste)
{
    QStringList mancanti;
    // Indice is checked here although DaCampi does not read it, because both readers filter and
    // sort on it.
    for (const char* campo : {"Indice", "RagioneSociale", "Nome", "Cognome", "Via", "Cap", "Comune", "Provincia",
                              "Tel", "Fax", "Note", "Piva"})
        if (!esiste(QString::fromLatin1(campo)))
            mancanti << QStringLiteral("Tabellaclienti.") + QString::fromLatin1(campo);
    return mancanti;
}

SorgenteClienti Incompleta(QStringList mancanti)
{
    SorgenteClienti s;
    s.stato = SorgenteClienti::Incompleta;
    s.mancanti = std::move(mancanti);
    return s;
}

// Tells a wrong file from an incomplete one by the order of its checks: the configuration row,
// then the table, then its fields, and the customers last. A failing query throws to
// LeggiClientiVecchiaEdizione.
SorgenteClienti LeggiArchivioProprio(db::Database& d)
{
    SorgenteClienti s;
    db::Recordset conf = d.OpenRecordset(
        QStringLiteral("SELECT * FROM tabellaconfig WHERE PercorsoProgrammaEsterno IS NOT NULL"));
    if (conf.Eof()) {
        s.stato = SorgenteClienti::SenzaConfigurazione;
        return s;
    }
    if (!d.TableExists(QStringLiteral("Tabellaclienti")))
        return Incompleta({QStringLiteral("Tabellaclienti")});
    {
        // The condition 1 = 0 gives a recordset with the table's columns and no rows, enough for
        // HasField even when the table is empty. The block ends its life before the real query
        // opens.
        db::Recordset vuoto = d.OpenRecordset(QStringLiteral("SELECT * FROM Tabellaclienti WHERE 1 = 0"));
        if (QStringList m = CampiMancanti([&](const QString& n) { return vuoto.HasField(n); }); !m.isEmpty())
            return Incompleta(std::move(m));
    }
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Tabellaclienti WHERE Indice > 0 ORDER BY Indice"));
    for (; !rs.Eof(); rs.MoveNext())
        s.clienti.push_back(DaCampi([&](const char* nome) { return rs.Fields(QString::fromLatin1(nome)); }));
    s.stato = SorgenteClienti::Letta;
    return s;
}

#ifdef ONDARIS_CON_MDBTOOLS
// One table of an Access file read whole: each row a map of column (upper
// case) to text; an empty bound value reads as Null.
bool LeggiTabellaMdb(MdbHandle* mdb, const char* nome, std::vector<std::map<QString, QVariant>>& righe,
                     QStringList* colonneLette = nullptr)
{
    MdbTableDef* t = mdb_read_table_by_name(mdb, const_cast<gchar*>(nome), MDB_TABLE);
    if (!t)
        return false;
    // The columns must be read before num_cols and the bindings below can be used.
    mdb_read_columns(t);
    mdb_rewind_table(t);
    const int colonne = int(t->num_cols);
    // One buffer per column, with a byte beyond the bind size. mdbtools keeps the bound addresses
    // and refills the same buffers at each fetch, so neither vector may be resized until the last
    // row is read.
    std::vector<std::vector<char>> valori(colonne, std::vector<char>(MDB_BIND_SIZE + 1));
    std::vector<int> lunghezze(colonne, 0);
    QStringList nomi;
    for (int i = 0; i < colonne; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        nomi << QString::fromUtf8(col->name).toUpper();
        // mdbtools numbers the bound columns from 1, while the vectors start at 0.
        mdb_bind_column(t, i + 1, valori[i].data(), &lunghezze[i]);
    }
    if (colonneLette)
        *colonneLette = nomi;
    while (mdb_fetch_row(t)) {
        std::map<QString, QVariant> riga;
        // The length decides between text and Null, so text left in the buffer by an earlier row
        // is not taken. The value is copied out before the next fetch overwrites it.
        for (int i = 0; i < colonne; ++i)
            riga[nomi[i]] = lunghezze[i] > 0 ? QVariant(QString::fromUtf8(valori[i].data(), lunghezze[i])) : QVariant();
        righe.push_back(std::move(riga));
    }
    mdb_free_tabledef(t);
    return true;
}

// Does in memory what the SQL of LeggiArchivioProprio does: the configuration test, the Indice
// filter and the ordering. An early return closes the handle first; those that set `errore` leave
// the state at NonCorretta.
SorgenteClienti LeggiArchivioAccess(const QString& file)
{
    SorgenteClienti s;
    const QByteArray nome = QFile::encodeName(file);
    MdbHandle* mdb = mdb_open(nome.constData(), MDB_NOFLAGS);
    if (!mdb) {
        s.errore = QStringLiteral("file non riconosciuto");
        return s;
    }
    // Must agree with the buffers LeggiTabellaMdb allocates, which are sized from the same
    // constant.
    mdb_set_bind_size(mdb, MDB_BIND_SIZE);
    std::vector<std::map<QString, QVariant>> config, clienti;
    // The catalogue has to be loaded before a table can be looked up by name.
    const bool catalogo = mdb_read_catalog(mdb, MDB_TABLE) != nullptr;
    if (!catalogo || !LeggiTabellaMdb(mdb, "tabellaconfig", config)) {
        mdb_close(mdb);
        s.errore = QStringLiteral("tabella tabellaconfig mancante");
        return s;
    }
    bool configurato = false;
    // One row with a value is enough. Empty text arrives here as Null, so it does not count as a
    // configuration.
    for (const auto& r : config)
        if (auto it = r.find(QStringLiteral("PERCORSOPROGRAMMAESTERNO")); it != r.end() && it->second.isValid())
            configurato = true;
    if (!configurato) {
        mdb_close(mdb);
        s.stato = SorgenteClienti::SenzaConfigurazione;
        return s;
    }
    QStringList colonne;
    if (!LeggiTabellaMdb(mdb, "Tabellaclienti", clienti, &colonne)) {
        mdb_close(mdb);
        return Incompleta({QStringLiteral("Tabellaclienti")});
    }
    // The rows are already copied into Qt values, so the handle is no longer needed.
    mdb_close(mdb);
    // LeggiTabellaMdb stores column names in upper case, so the wanted name is raised too: "Via"
    // is looked for as "VIA". The list comes from the table definition and works for a table
    // without rows.
    if (QStringList m = CampiMancanti([&](const QString& n) { return colonne.contains(n.toUpper()); }); !m.isEmpty())
        return Incompleta(std::move(m));
    std::vector<std::pair<double, ClienteVecchio>> ordinati;
    for (const auto& r : clienti) {
        auto indice = r.find(QStringLiteral("INDICE"));
        // Indice comes as text and has to become a number before the sort, or "10" would come
        // before "9".
        const double i = indice == r.end() ? 0 : core::Val(indice->second.toString());
        if (i <= 0)
            continue;
        ordinati.emplace_back(i, DaCampi([&](const char* campo) {
                                  auto it = r.find(QString::fromLatin1(campo).toUpper());
                                  return it == r.end() ? QVariant() : it->second;
                              }));
    }
    // Compares Indice alone; rows with the same Indice keep the order they had in the file.
    std::stable_sort(ordinati.begin(), ordinati.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& o : ordinati)
        s.clienti.push_back(std::move(o.second));
    s.stato = SorgenteClienti::Letta;
    return s;
}
#endif

}  // namespace

QString MessaggioSorgenteIncompleta(const QStringList& mancanti)
{
    // The ending completes the verb: one missing item gives "manca: Tabellaclienti.Via", two give
    // "mancano: Tabellaclienti.Via, Tabellaclienti.Cap".
    return QStringLiteral("Attenzione, nell'archivio da importare manca") +
           (mancanti.size() == 1 ? QStringLiteral(": ") : QStringLiteral("no: ")) + mancanti.join(QStringLiteral(", ")) +
           QStringLiteral("\r\nImportazione non effettuata: le anagrafiche presenti non sono state modificate.");
}

SorgenteClienti LeggiClientiVecchiaEdizione(const QString& file)
{
    // Stays at NonCorretta unless a reader returns its own result. An error halfway through the
    // rows therefore gives back no partial list, only the description.
    SorgenteClienti s;
    try {
        db::Database d = db::Database::Open(file, db::OpenMode::ReadOnly);
        return LeggiArchivioProprio(d);
    } catch (const db::DbError& e) {
#ifdef ONDARIS_CON_MDBTOOLS
        // The database layer is tried first, and its refusal of the format leads to the Access
        // reader. An empty file skips that attempt and keeps the first error.
        if (e.number() == db::err::UnrecognizedFormat && QFileInfo(file).size() > 0)
            return LeggiArchivioAccess(file);
#endif
        s.errore = e.description();
    }
    return s;
}

bool AnagraficheEsistentiInArchivio()
{
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return false;
    bool esistono = false;
    core::Esegui([&] {
        // LIMIT 1 because only the existence of a row matters, not the count.
        db::Recordset rs = a->OpenRecordset(QStringLiteral("SELECT Indice FROM TabellaAnagrafiche WHERE Indice > 0 LIMIT 1"));
        esistono = !rs.Eof();
    });
    return esistono;
}

bool ImportaClienti(const std::vector<ClienteVecchio>& clienti)
{
    return core::Operazione::Esegui([&](core::Operazione& op) {
        // Cards with Indice 0 or below are left in place.
        op.Scrivi([&] { op.Db().Execute(QStringLiteral("DELETE FROM TabellaAnagrafiche WHERE Indice > 0")); });
        // Asked once, after the deletion; the loop then counts on from it in memory.
        const double primo = core::Val(core::ProssimoCodiceAnagrafica());
        db::Recordset rs;
        // An empty recordset is enough, since it serves only to add rows. If it did not open, the
        // operation is cancelled and the deletion above goes with it.
        op.Leggi([&] { rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM TabellaAnagrafiche WHERE 1 = 0")); });
        if (!rs.IsOpen())
            op.Annulla();
        // Falls back to 1 when the next code is not a positive number. From 120, three customers
        // get 120, 121 and 122.
        double codice = primo > 0 ? primo : 1;
        for (const ClienteVecchio& c : clienti) {
            op.Scrivi([&] {
                rs.AddNew();
                rs.SetField(QStringLiteral("CodiceAnagrafica"), core::TestoNumero(codice));
                // A Null source value leaves the new card's field unset instead of writing empty
                // text into it.
                auto campo = [&](const char* nome, const QVariant& v) {
                    if (v.isValid())
                        rs.SetField(QString::fromLatin1(nome), v.toString());
                };
                campo("RagSociale", c.ragioneSociale);
                campo("Nome", c.nome);
                campo("Cognome", c.cognome);
                campo("Cap", c.cap);
                campo("Indirizzo", c.via);
                campo("Comune", c.comune);
                campo("Provincia", c.provincia);
                campo("Telefono", c.tel);
                campo("Note", c.note);
                if (c.piva.isValid()) {
                    const QString piva = c.piva.toString();
                    // The old Piva field can hold either number, and the length decides: 11
                    // characters go to Piva, 16 to CodiceFiscale, with the other field emptied.
                    // Any other length sets neither.
                    if (piva.size() == 11) {
                        rs.SetField(QStringLiteral("Piva"), piva);
                        rs.SetField(QStringLiteral("CodiceFiscale"), QString());
                    } else if (piva.size() == 16) {
                        rs.SetField(QStringLiteral("Piva"), QString());
                        rs.SetField(QStringLiteral("CodiceFiscale"), piva);
                    }
                }
                campo("Fax", c.fax);
                rs.Update();
            });
            codice += 1;
        }
    });
}

}  // namespace settings
