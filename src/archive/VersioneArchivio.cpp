// Version check of the archive.
#include "archive/VersioneArchivio.h"

#include "archive/ChiaviRicerca.h"
#include "archive/CompletamentoIndici.h"
#include "archive/F_CreazioneDB.h"
#include "archive/Istruzioni.h"
#include "archive/Migrazioni.h"
#include "core/Numeri.h"
#include "platform/ui/Dialogs.h"

namespace archive {
namespace {

enum class Esito { Fatto, Interrotto };

// One statement of the check: 3078 ends the check as not compatible; any
// other error leaves its text and goes to the error routine, which may have
// the statement executed again.
Esito Istruzione(const std::function<void()>& f)
{
    for (;;) {
        try {
            f();
            return Esito::Fatto;
        } catch (const db::DbError& e) {
            if (e.number() == db::err::TableNotFound) {
                core::MessaggioErroreDatabase = QStringLiteral("DATABASE NON COMPATIBILE\r\n") + e.description();
                return Esito::Interrotto;
            }
            core::MessaggioErroreDatabase = QStringLiteral("PROBLEMI COMPATIBILITA' DATABASE\r\n") + e.description();
            if (!core::GestioneErrore(e.number(), e.description()))
                return Esito::Interrotto;
        }
    }
}

// Writes the program's version into the first row, or adds the row.
Esito RegistraVersione(const QString& versione)
{
    return Istruzione([&] {
        db::Database d = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
        db::Recordset rs = d.OpenRecordset(QStringLiteral("select * from TabellaVersione order by Indice"));
        ScriviRiga(rs, rs.Eof(), [&] { rs.SetField(QStringLiteral("Versione"), versione); });
        d.Close();
    });
}

// An archive of the program's own version made before some of the indexes
// its queries use were declared gains them, behind the migrations' notice,
// the first time the program opens it; once they are there nothing is done.
// Only indexes are added (and, once, the field of the year of the entries'
// receipts, with the years: see CampoAnnoScontriniIngressi). Each one is a short
// transaction of its own, so that the other desks' saves go on meanwhile;
// those the archive does not allow now are finished in the background while
// the desk runs. One that fails otherwise (a full disk) is left for the next start.
void CompletaIndici()
{
    AllineaChiaviRicerca();
    CampoAnnoScontriniIngressi();
    CompletaIndiciArchivio(core::FileArchivio(core::PercorsoDatabase));
}

}  // namespace

void ControllaVersioneDatabase(const QString& versioneProgramma)
{
    core::MessaggioErroreDatabase.clear();
    core::DatabasePiuRecente = false;

    bool trovata = false;
    QString versione;
    if (Istruzione([&] {
            db::Database d = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
            // An archive of the program's own without a table yet (its
            // creation was cut short by an older version) is a new one.
            if (d.TableNames().isEmpty())
                return;
            db::Recordset rs = d.OpenRecordset(QStringLiteral("select * from TabellaVersione order by Indice"));
            trovata = !rs.Eof();
            if (trovata) {
                const QVariant v = rs.Fields(QStringLiteral("Versione"));
                versione = db::isNull(v) ? QString() : v.toString();
            }
            d.Close();
        }) == Esito::Interrotto)
        return;

    if (!trovata) {
        // A new archive: completed, then stamped; core::VersioneDatabase keeps its value.
        CreaDB_Click();
        if (RegistraVersione(versioneProgramma) == Esito::Interrotto)
            return;
    } else {
        core::VersioneDatabase = versione;
        const double programma = core::NumeroDaTesto(versioneProgramma);
        const double archivio = core::NumeroDaTesto(versione);
        if (programma > archivio) {
            CreaDB_Click();
            if (RegistraVersione(versioneProgramma) == Esito::Interrotto)
                return;
            core::AggiornamentoEseguito = true;
        } else if (programma < archivio) {
            ui::MsgBox(QStringLiteral("Attenzione, la versione del database è più aggiornata rispetto a quella del "
                                      "programma!\r\nEseguire l'aggiornamento del programma"),
                       ui::vbOKOnly + ui::vbCritical);
            core::DatabasePiuRecente = true;
        } else {
            CompletaIndici();
        }
    }
    core::MessaggioErroreDatabase.clear();
}

}  // namespace archive
