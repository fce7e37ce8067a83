// Version migrations of the archive's data.
#include "archive/Migrazioni.h"

#include "archive/F_AllineamentoInCorso.h"
#include "archive/Istruzioni.h"
#include "archive/Schema.h"
#include "core/Archivio.h"
#include "core/ConnessioneTenuta.h"
#include "core/Errori.h"
#include "core/Numeri.h"
#include "core/Variabili.h"

#include <QLoggingCategory>

// Selects, runs and records the data migrations of an older archive, from a table that pairs each
// version with its function. A caller asks which versions are due, runs each one and then records
// it, which stamps the archive with the version to start from next time. A row in Variabili marks
// an upgrade under way and holds how far the booking re-save got. In the steps that use
// Istruzioni, a skipped statement makes the result false. The year of the entry receipts is
// handled apart from the table, by two functions that share one body.
Q_LOGGING_CATEGORY(lcMigrazioni, "ondaris.archive.migrazioni", QtInfoMsg)

namespace archive {
namespace {

using db::Database;
using db::Recordset;

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// Present from the end of an upgrade's repairs to its last migration: its
// value is the last booking the "1.2.4" re-save stored (0 before the first).
const QString kAggiornamentoInCorso = QStringLiteral("AggiornamentoArchivio_InCorso");

// Works inside the caller's operation, so that the last migration can drop the mark together with
// its version stamp.
bool EliminaSegnoAggiornamento(core::Operazione& op)
{
    op.Scrivi([&] { op.Db().Execute(S("delete from Variabili where NomeVar = ?"), {kAggiornamentoInCorso}); });
    return true;
}

// The static is built at the first call, so a save function can be registered at any moment, even
// while other statics are being set up.
RisalvaPrenotazione& risalva()
{
    static RisalvaPrenotazione f;
    return f;
}

struct Migrazione {
    const char* versione;
    bool (*esegui)();
};

// The order matters: it is the order of the runs, and RegistraMigrazioneEseguita takes the entry
// after the one done as the next due. A new migration goes in version order.
const Migrazione kMigrazioni[] = {
    {"1.2.4", &RiallineaPrenotazioni},
    {"2.4.6", &ConvertiAnagraficheInNominativiAggiuntivi},
    {"3.1.5", &ImpostaRepartiMisuratoreFiscale},
    {"3.1.6", &AggiornaAccontiMovimentiSpiaggia},
};

// Blanks at either end removed (spaces only, as the texts were typed).
QString SenzaSpazi(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

QString Testo(const QVariant& v)
{
    return db::isNull(v) ? QString() : v.toString();
}

}  // namespace

QStringList VersioniMigrazioni()
{
    QStringList v;
    for (const Migrazione& m : kMigrazioni)
        v << S(m.versione);
    return v;
}

QStringList MigrazioniDaEseguire(const QString& versionePrecedente)
{
    const double precedente = core::NumeroDaTesto(versionePrecedente);
    QStringList v;
    // Equal versions count as due, because the archive is stamped with the next migration and not
    // with the one done: after "1.2.4" it holds "2.4.6", and a new run must still select "2.4.6".
    for (const Migrazione& m : kMigrazioni)
        if (core::NumeroDaTesto(S(m.versione)) >= precedente)
            v << S(m.versione);
    return v;
}

bool EseguiMigrazione(const QString& versione)
{
    for (const Migrazione& m : kMigrazioni)
        if (versione == S(m.versione)) {
            qCDebug(lcMigrazioni).noquote() << "migration" << versione;
            return m.esegui();
        }
    // A version not in the table counts as a step not completed.
    return false;
}

void RegistraRisalvaPrenotazione(RisalvaPrenotazione f)
{
    risalva() = std::move(f);
}

// The row's presence is what counts, not its value, which is 0 at the start. When the archive
// cannot be read the answer is false, and the run then goes through the repairs again.
bool AggiornamentoInCorso()
{
    bool presente = false;
    core::Esegui([&] {
        core::Archivio a = core::Archivio::Apri();
        if (!a->IsOpen())
            return;
        Recordset rs = a->OpenRecordset(S("select NomeVar from Variabili where NomeVar = ?"), {kAggiornamentoInCorso});
        presente = !rs.Eof();
    });
    return presente;
}

// The 0 makes the booking re-save start from the first index above 0.
bool IniziaAggiornamento()
{
    return core::ScriviVariabileNumerica(kAggiornamentoInCorso, 0);
}

// For a run in which some step failed: with the mark gone, the next run repeats the repairs and
// the re-save has no stored point to go on from.
bool ChiudiAggiornamento()
{
    return core::Operazione::Esegui([&](core::Operazione& op) { EliminaSegnoAggiornamento(op); });
}

bool RegistraMigrazioneEseguita(const QString& versione)
{
    const QStringList versioni = VersioniMigrazioni();
    // "1.2.4" is at 0, so "2.4.6" is stamped; "3.1.6" is at 3, and 3 + 1 reaches the size of 4, so
    // the program's version is stamped. A version not found gives -1 and is treated as the last.
    const qsizetype i = versioni.indexOf(versione);
    const bool ultima = i < 0 || i + 1 >= versioni.size();
    const QString seguente = ultima ? core::VersioneProgramma : versioni.at(i + 1);
    return core::Operazione::Esegui([&](core::Operazione& op) {
        if (!seguente.isEmpty()) {
            Recordset rs;
            op.Scrivi([&] { rs = op.Db().OpenRecordset(S("select * from TabellaVersione order by Indice")); });
            // An empty table gets its first row; otherwise the row with the lowest Indice is
            // changed, the same one VersioneRegistrata reads.
            op.Scrivi([&] { ScriviRiga(rs, rs.Eof(), [&] { rs.SetField(S("Versione"), seguente); }); });
        }
        if (ultima)
            EliminaSegnoAggiornamento(op);
    });
}

bool RiallineaPrenotazioni()
{
    AvvisoAllineamento avviso;
    Istruzioni op;
    Database d;
    Recordset rs;
    // A run cut short left the last booking it saved.
    const int fatte = qMax(0, int(core::LeggiVariabileNumerica(kAggiornamentoInCorso)));
    if (!op([&] { d = Database::Open(core::FileArchivio(core::PercorsoDatabase)); })
        || !op([&] {
               // Goes on after the stored booking: with 40 stored, bookings 38 and 40 are left out
               // and 41 is the first. The ascending order is needed for this, since one index
               // stands for all those before it.
               rs = d.OpenRecordset(
                   S("select Indice from TabellaPrenotazioniSpiaggia where Indice > ? order by Indice"), {fatte});
           })) {
        core::RegistrazioneSilenziosa = false;
        return false;
    }
    // The bookings are read first and this connection closed: the re-saves
    // run on the one connection held below.
    QList<int> indici;
    // If reading stops on an error the step ends as failed, but the indexes already gathered are
    // still worked through.
    op([&] {
        for (; !rs.Eof(); rs.MoveNext())
            indici << db::toLong(rs.Fields(0));
    });
    rs.Close();
    d.Close();

    if (!indici.isEmpty()) {
        // Without a registered save function the step fails only if there are bookings to save; an
        // empty list completes.
        if (!risalva()) {
            qCWarning(lcMigrazioni) << "no booking save registered:" << indici.size() << "bookings not saved again";
            op.fallita();
        } else {
            // A program-wide flag, so it has to be put back to false once the loop is over.
            core::RegistrazioneSilenziosa = true;
            // One connection for the whole run; each booking is still saved
            // in its own transaction.
            core::ConnessioneTenuta connessione;
            qsizetype risalvate = 0;
            for (int indice : indici) {
                avviso.Lavoro().Avanza(risalvate++, indici.size());
                try {
                    // The second argument stores this booking as the point reached; it is handed
                    // to the save function, which decides when to call it.
                    risalva()(indice, [indice] { core::ScriviVariabileNumerica(kAggiornamentoInCorso, indice); });
                } catch (const std::exception& e) {
                    qCWarning(lcMigrazioni) << "booking" << indice << "not saved again:" << e.what();
                    // One booking that fails does not stop the others, but the step returns false.
                    op.fallita();
                }
            }
        }
    }
    core::RegistrazioneSilenziosa = false;
    return op.riuscita();
}

bool ConvertiAnagraficheInNominativiAggiuntivi()
{
    AvvisoAllineamento avviso;
    Istruzioni op;
    Database d;
    if (!op([&] { d = Database::Open(core::FileArchivio(core::PercorsoDatabase)); }))
        return false;
    Recordset nomi;
    // A table that has rows already is left alone and the step completes, so a repeated run adds
    // no second copy of the names.
    if (!op([&] { nomi = d.OpenRecordset(S("select * from TabellaNominativiAggiuntivi")); }) || !nomi.Eof())
        return op.riuscita();
    Recordset link;
    if (!op([&] {
            link = d.OpenRecordset(
                S("select * from TabellaAnagraficheAssociatePrenotazioniSpiaggia order by RagSociale, Indice"));
        }))
        return false;
    InTransazione(d, op, [&] {
        // Numbers the rows across all bookings, not within each one. Blank names take no number:
        // "A", blank, "B" give 1 and 2.
        int contatore = 0;
        while (!link.Eof()) {
            const QString ragSociale = Testo(link.Fields(S("RagSociale")));
            if (!SenzaSpazi(ragSociale).isEmpty()) {
                ++contatore;
                const QVariant intestatario = link.Fields(S("ClienteIntestatario"));
                const bool eIntestatario = !db::isNull(intestatario) && intestatario.toInt() == 1;
                // Only the ends are trimmed, before the cut to 250 characters: a fax alone loses
                // the two spaces before it, while a mobile and a fax without a telephone keep two
                // spaces between them.
                const QString recapito =
                    SenzaSpazi(Testo(link.Fields(S("Cellulare"))) + QLatin1Char(' ') + Testo(link.Fields(S("Telefono")))
                               + QLatin1Char(' ') + Testo(link.Fields(S("Fax"))))
                        .left(250);
                op([&] {
                    ScriviRiga(nomi, true, [&] {
                        nomi.SetField(S("IndicePrenotazioneAssociata"), link.Fields(S("IndicePrenotazioneAssociata")));
                        nomi.SetField(S("NumeroRiga"), contatore);
                        nomi.SetField(S("Tipo"), eIntestatario ? S("INTESTATARIO") : S("NOMINATIVO AGGIUNTIVO"));
                        nomi.SetField(S("Nominativo"), ragSociale);
                        nomi.SetField(S("RecapitoTel"), recapito);
                    });
                });
            }
            avviso.Lavoro().Ridisegna();
            // Without the break a move that fails would leave the loop on the same row. After a
            // lock op refuses every statement, the commit too, so InTransazione rolls back and the
            // table is empty for the next try.
            if (!op([&] { link.MoveNext(); }))
                break;
        }
    });
    return op.riuscita();
}

namespace {

// sempre: the receipts still without a year are done also when the table
// has the field already.
bool AnnoScontrini(bool sempre)
{
    // The schema must go on declaring this table and its AnnoIngresso field: the code below uses
    // both definitions without a fallback.
    static const QString tabella = QStringLiteral("TabellaScontriniEmessi");
    const DefinizioneTabella* t = TrovaTabella(tabella);
    const DefinizioneCampo* campo = nullptr;
    for (const DefinizioneCampo& c : t->campi)
        if (QLatin1String(c.nome) == QLatin1String("AnnoIngresso"))
            campo = &c;
    // An archive of this version made before the field was declared gains
    // it here (its table procedure does not run for it).
    bool presente = true, manca = false, vuoti = false;
    // A first look on a connection of its own. A missing table leaves both manca and vuoti false,
    // so there is nothing to do and the step completes.
    if (!core::Esegui([&] {
            Database d = Database::Open(core::FileArchivio(core::PercorsoDatabase));
            presente = d.TableExists(tabella);
            manca = presente && d.GetTableDef(tabella).field(S(campo->nome)) == nullptr;
            // Nothing to do is done without a notice.
            vuoti = presente && !manca && sempre
                    && !d.OpenRecordset(S("select 1 from TabellaScontriniEmessi where AnnoIngresso is null and "
                                          "TipoScontrino = 'Ingresso' limit 1"))
                            .Eof();
            d.Close();
        }))
        return false;
    if (!manca && !vuoti)
        return true;
    AvvisoAllineamento avviso;
    Istruzioni op;
    Database d;
    if (!op([&] { d = Database::Open(core::FileArchivio(core::PercorsoDatabase)); }))
        return false;
    // The field and the years together: an archive that has the field has
    // its years. Each statement fills only what is still empty.
    InTransazione(d, op, [&] {
        if (manca)
            op([&] {
                // Looked up again inside the transaction, as the first look was on a connection
                // since closed.
                if (!d.GetTableDef(tabella).field(S(campo->nome)))
                    d.AppendField(tabella, ComeFieldDef(*campo));
            });
        // The receipt's total row first: its amount is the entry's total.
        op([&] {
            // Takes the year of the entry with the same number and total, dated from the start of
            // the year before up to the receipt's own day; the latest one wins. A receipt of 2
            // January can so match an entry of 30 December and get the earlier year. With no match
            // the receipt's own year is used.
            d.Execute(S("update TabellaScontriniEmessi set AnnoIngresso = coalesce("
                        "(select cast(strftime('%Y', i.Data) as integer) from TabellaIngressi i "
                        "where i.NumeroIngresso = TabellaScontriniEmessi.IndicePrenotazioneAssociata "
                        "and i.Data < date(TabellaScontriniEmessi.DataScontrino, '+1 day') "
                        "and i.Data >= date(TabellaScontriniEmessi.DataScontrino, 'start of year', '-1 year') "
                        "and abs(coalesce(i.Totale, 0) - coalesce(TabellaScontriniEmessi.ImportoScontrino, 0)) < 0.005 "
                        "order by i.Data desc, i.Indice desc limit 1), "
                        "cast(strftime('%Y', DataScontrino) as integer)) "
                        "where TipoScontrino = 'Ingresso' and Tipo = 'TOTALE SCONTRINO' and AnnoIngresso is null"));
        });
        // Its lines, with their total row.
        op([&] {
            // Must follow the statement above, which fills the year copied here. A line whose
            // total row is not found, or has no year, stays empty.
            d.Execute(S("update TabellaScontriniEmessi set AnnoIngresso = (select t.AnnoIngresso from "
                        "TabellaScontriniEmessi t where t.Indice = TabellaScontriniEmessi.IndiceScontrinoAssociato "
                        "and t.Tipo = 'TOTALE SCONTRINO') "
                        "where TipoScontrino = 'Ingresso' and Tipo <> 'TOTALE SCONTRINO' and AnnoIngresso is null"));
        });
    });
    // The transaction is over by now, so an error in closing does not change the result.
    try {
        d.Close();
    } catch (...) {
    }
    return op.riuscita();
}

}  // namespace

// Also fills years left empty in a table that has the field.
bool AnnoScontriniIngressi() { return AnnoScontrini(true); }

// Works only when the field is missing; empty years beside an existing field are left.
bool CampoAnnoScontriniIngressi() { return AnnoScontrini(false); }

bool ImpostaRepartiMisuratoreFiscale()
{
    AvvisoAllineamento avviso;
    // The number at the end of a name ties two entries together: index 0 pairs "21" with "1",
    // index 3 pairs "0" with "4". All values are stored as text, the numeric ones too.
    static const char* const kValori[][2] = {
        {"MisuratoreFiscale_IvaRep_0", "21"}, {"MisuratoreFiscale_Rep_0", "1"},
        {"MisuratoreFiscale_IvaRep_1", "10"}, {"MisuratoreFiscale_Rep_1", "2"},
        {"MisuratoreFiscale_IvaRep_2", "4"},  {"MisuratoreFiscale_Rep_2", "3"},
        {"MisuratoreFiscale_IvaRep_3", "0"},  {"MisuratoreFiscale_Rep_3", "4"},
        {"MisuratoreFiscale_SDQ", "PUNTO"},   {"MisuratoreFiscale_SDP", "NESSUNO"},
    };
    for (const auto& kv : kValori)
        core::ScriviVariabileStringa(S(kv[0]), S(kv[1]));
    return true;
}

bool AggiornaAccontiMovimentiSpiaggia()
{
    AvvisoAllineamento avviso;
    Istruzioni op;
    const QString file = core::FileArchivio(core::PercorsoDatabase);
    // Each statement reads every booking row of every season: it runs apart,
    // on a connection of its own, while the notice and the windows stay painted;
    // what it throws reaches the error routine here, which may run it again.
    const auto apart = [&](const QString& sql) {
        // After a lock that outlasts the retries op does not try the second statement.
        return op([&] {
            avviso.Lavoro().InDisparte([&] {
                Database c = Database::Open(file);
                c.Execute(sql);
            });
        });
    };
    apart(S("update TabellaMovimentiSpiaggia set Descrizione = 'Acconto' "
            "where Tipo = 'Acconto' and Descrizione = ''"));
    // Rewrites every 'Acconto' row from EseguitaFatturaRicevuta alone, so running it again gives
    // the same values; a null there falls to 'Altro'.
    apart(S("update TabellaMovimentiSpiaggia set TipoPagamento = "
            "case when EseguitaFatturaRicevuta = 1 then 'Ricevuta/Fattura' else 'Altro' end "
            "where Tipo = 'Acconto'"));
    return op.riuscita();
}

}  // namespace archive
