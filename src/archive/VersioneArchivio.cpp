// Version check of the archive.
#include "archive/VersioneArchivio.h"

#include "archive/F_CreazioneDB.h"
#include "archive/Operazione.h"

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
                MessaggioErroreDatabase = QStringLiteral("DATABASE NON COMPATIBILE\r\n") + e.description();
                return Esito::Interrotto;
            }
            MessaggioErroreDatabase = QStringLiteral("PROBLEMI COMPATIBILITA' DATABASE\r\n") + e.description();
            if (!GestioneErrore(e.number(), e.description()))
                return Esito::Interrotto;
        }
    }
}

// Writes the program's version into the first row, or adds the row.
Esito RegistraVersione(const QString& versione)
{
    return Istruzione([&] {
        db::Database d = db::Database::Open(PercorsoDatabase);
        db::Recordset rs = d.OpenRecordset(QStringLiteral("select * from TabellaVersione order by Indice"));
        ScriviRiga(rs, rs.Eof(), [&] { rs.SetField(QStringLiteral("Versione"), versione); });
        d.Close();
    });
}

}  // namespace

void ControllaVersioneDatabase(const QString& versioneProgramma)
{
    MessaggioErroreDatabase.clear();
    DatabasePiuRecente = false;

    bool trovata = false;
    QString versione;
    if (Istruzione([&] {
            db::Database d = db::Database::Open(PercorsoDatabase);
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
        // A new archive: completed, then stamped; VersioneDatabase keeps its value.
        CreaDB_Click();
        if (RegistraVersione(versioneProgramma) == Esito::Interrotto)
            return;
    } else {
        VersioneDatabase = versione;
        const double programma = NumeroDaTesto(versioneProgramma);
        const double archivio = NumeroDaTesto(versione);
        if (programma > archivio) {
            CreaDB_Click();
            if (RegistraVersione(versioneProgramma) == Esito::Interrotto)
                return;
            AggiornamentoEseguito = true;
        } else if (programma < archivio) {
            MostraErrore(QStringLiteral("Attenzione, la versione del database è più aggiornata rispetto a quella del "
                                        "programma!\r\nEseguire l'aggiornamento del programma"));
            DatabasePiuRecente = true;
        }
    }
    MessaggioErroreDatabase.clear();
}

}  // namespace archive
