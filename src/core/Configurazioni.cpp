/*
 * Copies the settings row with the lowest indice into program-wide variables, giving a default
 * wherever a field is Null or the table has no row. The general settings and the printer names are
 * read through Archivio and Esegui, so a busy archive is retried and a field read that is given up
 * leaves its variable as it was. The VAT rates instead use a connection opened directly, with no
 * retry around it.
 */
#include "core/Configurazioni.h"

#include "core/AliquoteIva.h"
#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Variabili.h"

namespace core {

namespace {

bool nullo(const db::Value& v) { return db::isNull(v); }

}  // namespace

QString PercorsoBackupPredefinito() { return QStringLiteral("c:\\Backup") + NomeProgramma + QLatin1Char('\\'); }

void CaricaConfigurazioni()
{
    {
        Archivio a = Archivio::Apri();
        db::Recordset rs;
        Esegui([&] { rs = a->OpenRecordset(QStringLiteral("select * from configurazioni ORDER BY indice")); });
        // Starts as true so that an Eof check skipped by Esegui is not taken for an empty table,
        // which would overwrite the current settings with defaults.
        bool righe = true;
        Esegui([&] { righe = !rs.Eof(); });
        // A table without a row (a new archive, before the settings are first
        // saved) loads as a new row does, its fields Null (a Yes/No field
        // holds False): every value takes its default.
        {
            if (righe)
                Esegui([&] { rs.MoveFirst(); });
            // Each field is read and assigned in an Esegui of its own: a skipped read leaves that
            // one variable unchanged and the next fields still load. Without a row the same lambda
            // receives senzaRiga, Null unless given, so each default is written in one place.
            auto campo = [&](const char* nome, auto&& assegna, const db::Value& senzaRiga = db::Value()) {
                if (righe)
                    Esegui([&] { assegna(rs.Fields(QString::fromLatin1(nome))); });
                else
                    assegna(senzaRiga);
            };
            auto intero = [](const db::Value& v, int seNullo) { return nullo(v) ? seNullo : v.toInt(); };
            auto testo = [](const db::Value& v, const QString& seNullo) { return nullo(v) ? seNullo : v.toString(); };
            // Only the number 1 switches the option on: 0, 2 and Null give false, whereas vero
            // follows the value's own conversion to bool.
            auto uno = [](const db::Value& v) { return !nullo(v) && v.toInt() == 1; };
            auto vero = [](const db::Value& v) { return !nullo(v) && v.toBool(); };

            campo("RigheSpiaggia", [&](const db::Value& v) { RigheSpiaggia = intero(v, 0); });
            campo("ColonneSpiaggia", [&](const db::Value& v) { ColonneSpiaggia = intero(v, 0); });
            campo("AbilitaDiagnosticaErrori", [&](const db::Value& v) { AbilitaDiagnosticaErrori = !nullo(v) && v.toDouble() != 0; });
            campo("NumeroBackupDaMantenere", [&](const db::Value& v) { NumeroBackupDaMantenere = intero(v, 0); });
            campo("PercorsoBackup", [&](const db::Value& v) { PercorsoBackup = testo(v, PercorsoBackupPredefinito()); });
            campo("PercorsoBackupAutomatico", [&](const db::Value& v) { PercorsoBackupAutomatico = testo(v, PercorsoBackupPredefinito()); });
            campo("NomePersonalizzazione", [&](const db::Value& v) { NomePersonalizzazione = testo(v, QString()); });
            campo("IvaSpiaggia", [&](const db::Value& v) { IvaSpiaggia = nullo(v) ? 0 : v.toDouble(); });
            // Null first becomes an empty text, so one test covers both a Null and a blank field.
            campo("StagionaleDal", [&](const db::Value& v) {
                StagionaleDal = testo(v, QString());
                if (StagionaleDal.isEmpty())
                    StagionaleDal = QStringLiteral("01/06");
            });
            campo("StagionaleAl", [&](const db::Value& v) {
                StagionaleAl = testo(v, QString());
                if (StagionaleAl.isEmpty())
                    StagionaleAl = QStringLiteral("15/09");
            });
            campo("ListinoProposto", [&](const db::Value& v) { ListinoProposto = testo(v, QString()); });
            campo("ProponiPagatoInFatturaRicevuta", [&](const db::Value& v) { ProponiPagatoInFatturaRicevuta = uno(v); });
            campo("GiorniPreavviso", [&](const db::Value& v) { GiorniPreavviso = intero(v, 1); });
            campo("UtilizzaContrattoA4", [&](const db::Value& v) { UtilizzaContrattoA4 = vero(v); });
            campo("UtilizzaContrattoA5", [&](const db::Value& v) { UtilizzaContrattoA5 = vero(v); });
            // Needs both flags loaded first: with neither set A4 is chosen, while two set flags
            // stay as they are.
            if (!UtilizzaContrattoA4 && !UtilizzaContrattoA5)
                UtilizzaContrattoA4 = true;
            campo("AbilitaGestioneLettoreChiaviElettroniche",
                  [&](const db::Value& v) { AbilitaGestioneLettoreChiaviElettroniche = uno(v); });
            campo("DimensionePos", [&](const db::Value& v) { DimensionePos = testo(v, QStringLiteral("60 mm")); });
            campo("ProponiPagatoInGiornalieroVeloce", [&](const db::Value& v) { ProponiPagatoInGiornalieroVeloce = uno(v); });
            campo("PercorsoImmagineSfondo", [&](const db::Value& v) { PercorsoImmagineSfondo = testo(v, QString()); });
            campo("StampaPosSenzaAnteprima", [&](const db::Value& v) { StampaPosSenzaAnteprima = uno(v); });
            campo("PrenotazioneVeloce", [&](const db::Value& v) { PrenotazioneVeloce = uno(v); });
            // The value goes to db::toBool with no Null test here, hence the explicit False for a
            // table without a row.
            campo("MisuratoreFiscaleCollegato", [&](const db::Value& v) { MisuratoreFiscaleCollegato = db::toBool(v); },
                  db::Value(false));
        }
        Esegui([&] { rs.Close(); });
        a.Chiudi();
    }
    // Read after the block above has closed its recordset and archive; a stored value other than 1
    // leaves the switch off.
    InserimentoAutomaticoProposti =
        LeggiVariabileNumerica(QStringLiteral("F_ArticoliProposti_AbilitaInserimentoAutomatico")) == 1;
    InserimentoAutomaticoPropostiGV =
        LeggiVariabileNumerica(QStringLiteral("F_ArticoliProposti_AbilitaInserimentoAutomaticoGV")) == 1;
}

void CaricaNomiStampanti()
{
    Archivio a = Archivio::Apri();
    db::Recordset rs;
    Esegui([&] { rs = a->OpenRecordset(QStringLiteral(" SELECT * FROM configurazioni where indice > 0 ORDER BY indice")); });
    bool righe = true;
    Esegui([&] { righe = !rs.Eof(); });
    // Without a settings row the names are those of a row of Nulls: empty.
    {
        if (righe)
            Esegui([&] { rs.MoveFirst(); });
        // A missing row clears the name, but a read skipped by Esegui keeps the previous one,
        // because the assignment comes after the failing call.
        auto nome = [&](const char* campo, QString& destinazione) {
            if (!righe) {
                destinazione.clear();
                return;
            }
            Esegui([&] {
                const db::Value v = rs.Fields(QString::fromLatin1(campo));
                destinazione = db::isNull(v) ? QString() : v.toString();
            });
        };
        nome("prnDocs", NomeStampanteDocumenti);
        nome("prnPdf", NomeStampantePdf);
        nome("prnPos", NomeStampantePos);
    }
    Esegui([&] { rs.Close(); });
    a.Chiudi();
}

void LeggiAliquoteIva()
{
    // No Esegui here: a DbError leaves the function at once, and since AliquoteIva is passed on
    // only at the end, the rates in use are not touched.
    db::Database database = db::Database::Open(FileArchivio(PercorsoDatabase));
    db::Recordset rs = database.OpenRecordset(QStringLiteral("select * from configurazioni ORDER BY indice"));
    // Without a settings row every slot is read as a Null field: the defaults.
    std::array<QVariant, 8> campi;
    if (!rs.Eof()) {
        rs.MoveFirst();
        // Fields count from 1 and slots from 0: ValIva1 goes to campi[0], ValIva8 to campi[7].
        for (int i = 1; i <= 8; ++i)
            campi[i - 1] = rs.Fields(QStringLiteral("ValIva%1").arg(i));
    }
    ApplicaAliquoteIva(AliquoteIva, campi);
}

}  // namespace core
