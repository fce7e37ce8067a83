// The names' search keys and the indexes of the program's own letter order.
#include "archive/ChiaviRicerca.h"

#include "archive/F_AllineamentoInCorso.h"
#include "archive/Schema.h"
#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Globali.h"

#include <QLoggingCategory>

#include <vector>

Q_LOGGING_CATEGORY(lcChiavi, "ondaris.archive.chiavi", QtInfoMsg)

namespace archive {
namespace {

constexpr int kRighePerPasso = 2000;

// nomeSql is the index's name in SQLite, the one to drop; nome is the name recorded for it in
// ondaris_sys_indexes, empty when there is no record, and is used just for the log.
struct IndiceVecchio {
    QString tabella, nome, nomeSql;
};

// campo points into the collection given by TabelleArchivio(), so that collection must outlive
// this list.
struct CampoMancante {
    QString tabella;
    const DefinizioneCampo* campo;
};

// Quotes a name for SQL, doubling inner quotes: a"b becomes "a""b". Table and column names cannot
// be bound as parameters, so they go into the text through here.
QString Id(const QString& nome)
{
    QString q = nome;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString Testo(const db::Row& r, int i) { return r.IsNull(i) ? QString() : r.Text(i); }

// Finds the indexes by looking for the collation's name in their SQL text, with both sides in
// upper case so that the spelling does not matter. Indexes that SQLite makes by itself have a null
// text, which fails the comparison and leaves them out.
std::vector<IndiceVecchio> LeggiIndiciVecchi(db::Database& d)
{
    std::vector<IndiceVecchio> v;
    d.ForEachRow(QStringLiteral("SELECT tbl_name, name FROM sqlite_schema WHERE type = 'index' "
                                "AND instr(upper(sql), ?1) > 0"),
                 {QString::fromLatin1(db::CaseBlindCollation).toUpper()},
                 [&](const db::Row& r) { v.push_back({Testo(r, 0), QString(), Testo(r, 1)}); });
    for (IndiceVecchio& i : v)
        d.ForEachRow(QStringLiteral("SELECT name FROM ondaris_sys_indexes WHERE sqlname = ?1"), {i.nomeSql},
                     [&](const db::Row& r) { i.nome = Testo(r, 0); });
    return v;
}

// Lists the key fields that the definitions call for and the archive lacks. A table that does not
// exist is passed over.
std::vector<CampoMancante> LeggiCampiMancanti(db::Database& d)
{
    std::vector<CampoMancante> v;
    for (const DefinizioneTabella& t : TabelleArchivio()) {
        const QString tabella = QString::fromLatin1(t.nome);
        bool letta = false;
        db::TableDef def;
        for (const DefinizioneCampo& c : t.campi) {
            if (!c.chiaveDi)
                continue;
            // The table's definition is read at its first key field and kept for the others, so
            // tables without key fields cost no reading.
            if (!letta) {
                if (!d.TableExists(tabella))
                    break;
                def = d.GetTableDef(tabella);
                letta = true;
            }
            // Without the source field there is nothing to compute a key from, so such a key is
            // not asked for.
            if (!def.field(QString::fromLatin1(c.nome)) && def.field(QString::fromLatin1(c.chiaveDi)))
                v.push_back({tabella, &c});
        }
    }
    return v;
}

// The rowids of the rows whose key is not that of their name, in order.
struct ChiaviDaScrivere {
    db::SearchKeyDef chiave;
    std::vector<qint64> righe;
};

std::vector<ChiaviDaScrivere> LeggiChiaviDaScrivere(db::Database& d)
{
    std::vector<ChiaviDaScrivere> v;
    for (const db::SearchKeyDef& k : db::declaredSearchKeys()) {
        if (!d.TableExists(k.table))
            continue;
        const db::TableDef def = d.GetTableDef(k.table);
        // A key field still to be added yields no rows here, which is why AllineaChiaviRicerca
        // reads again after adding fields.
        if (!def.field(k.key) || !def.field(k.source))
            continue;
        ChiaviDaScrivere c{k, {}};
        // IS NOT also compares nulls: a key still null beside a name that has one is found, where
        // <> would give null and miss it. The rowid order is needed later, when steps are cut as
        // ranges from first to last.
        d.ForEachRow(QStringLiteral("SELECT rowid FROM %1 WHERE %2 IS NOT %3(%4) ORDER BY rowid")
                         .arg(Id(k.table), Id(k.key), QLatin1String(db::SearchKeyFunction), Id(k.source)),
                     {}, [&](const db::Row& r) { c.righe.push_back(r.Integer(0)); });
        if (!c.righe.empty())
            v.push_back(std::move(c));
    }
    return v;
}

}  // namespace

// Reads what is out of line, then drops old indexes, adds missing fields and writes the keys.
// False comes back at the first failure. Since the reading finds just what still differs, a later
// call takes up what is left.
bool AllineaChiaviRicerca()
{
    std::vector<IndiceVecchio> vecchi;
    std::vector<CampoMancante> mancanti;
    std::vector<ChiaviDaScrivere> chiavi;
    const QString file = core::FileArchivio(core::PercorsoDatabase);
    const bool letto = core::Esegui([&] {
        db::Database d = db::Database::Open(file);
        vecchi = LeggiIndiciVecchi(d);
        mancanti = LeggiCampiMancanti(d);
        chiavi = LeggiChiaviDaScrivere(d);
        d.Close();
    });
    if (!letto)
        return false;
    // With nothing to do it returns before the notice window is constructed.
    if (vecchi.empty() && mancanti.empty() && chiavi.empty())
        return true;

    AvvisoAllineamento avviso;
    core::LavoroInCorso& lavoro = avviso.Lavoro();
    if (!vecchi.empty() || !mancanti.empty()) {
        const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
            for (const IndiceVecchio& i : vecchi) {
                // The index and its record in ondaris_sys_indexes go in the same operation, so
                // that neither is left without the other.
                op.Scrivi([&] { op.Db().Execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(Id(i.nomeSql))); });
                op.Scrivi([&] {
                    op.Db().Execute(QStringLiteral("DELETE FROM ondaris_sys_indexes WHERE sqlname = ?"), {i.nomeSql});
                });
                qCInfo(lcChiavi).noquote() << "index of the own letter order dropped:" << i.tabella << i.nome;
            }
            for (const CampoMancante& c : mancanti)
                op.Scrivi([&] { op.Db().AppendField(c.tabella, ComeFieldDef(*c.campo)); });
        });
        if (!ok)
            return false;
        // The first reading skipped the fields just added, so the list is read afresh and replaces
        // the old one. When only indexes were dropped, the first list still holds.
        if (!mancanti.empty() && !core::Esegui([&] {
                db::Database d = db::Database::Open(file);
                chiavi = LeggiChiaviDaScrivere(d);
                d.Close();
            }))
            return false;
    }
    qint64 totale = 0, fatte = 0;
    for (const ChiaviDaScrivere& c : chiavi)
        totale += qint64(c.righe.size());
    // If only indexes had to go, the total is 0 and this reports 0 of 0.
    lavoro.Avanza(0, totale);
    for (const ChiaviDaScrivere& c : chiavi) {
        // The range may also span rows whose key is already right; the last condition keeps them
        // from being rewritten.
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = %3(%4) WHERE rowid >= ?1 AND rowid <= ?2 AND %2 IS NOT %3(%4)")
                                .arg(Id(c.chiave.table), Id(c.chiave.key), QLatin1String(db::SearchKeyFunction),
                                     Id(c.chiave.source));
        // Each step covers up to kRighePerPasso listed rows: 4,500 rows make positions 0 to 1999,
        // 2000 to 3999 and 4000 to 4499. fine is the last position included, hence the - 1 here
        // and the + 1 when counting.
        for (size_t inizio = 0; inizio < c.righe.size(); inizio += kRighePerPasso) {
            const size_t fine = std::min(c.righe.size(), inizio + kRighePerPasso) - 1;
            // Each step is an operation of its own, so a failure stops at that step and not at the
            // start of the table.
            if (!core::Operazione::Esegui([&](core::Operazione& op) {
                    op.Scrivi([&] { op.Db().Execute(sql, {c.righe[inizio], c.righe[fine]}); });
                }))
                return false;
            fatte += qint64(fine - inizio + 1);
            lavoro.Avanza(fatte, totale);
            // The whole job runs inside this one call, so the redraw is asked for after each step.
            lavoro.Ridisegna();
        }
        qCInfo(lcChiavi).noquote() << c.righe.size() << "search keys written:" << c.chiave.table << c.chiave.key;
    }
    return true;
}

}  // namespace archive
