/*
 * Holds the data side of the login: the archive path and last user kept in text files, the user
 * list, the stored passwords, the permissions and the final decision. VerificaAccesso works on a
 * DatiAccesso with the passwords already in it and sets the core globals for the session. The
 * functions that query the archive open it for themselves, with their own answer for when it does
 * not open.
 */
#include "startup/Accesso.h"

#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "startup/Password.h"

#include <algorithm>

namespace startup {
namespace {

// A missing column, Null or text that is not a number gives false. Only a value equal to 1 counts,
// so 2 or -1 is false as well.
bool Flag(const db::Recordset& rs, const char* campo)
{
    const QString nome = QString::fromLatin1(campo);
    if (!rs.HasField(nome))
        return false;
    const db::Value v = rs.Fields(nome);
    if (db::isNull(v))
        return false;
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok && n == 1;
}

QString Testo(const db::Value& v)
{
    return db::isNull(v) ? QString() : v.toString();
}

// The settings row: the first of Configurazioni with Indice above 0.
QString CampoConfigurazioni(const char* campo, bool* aperto)
{
    // `aperto` may be null; when given, it lets the caller tell an empty field from an archive
    // that did not open.
    QString valore;
    core::Archivio a = core::Archivio::Apri();
    if (aperto)
        *aperto = a->IsOpen();
    if (!a->IsOpen())
        return valore;
    core::Esegui([&] {
        valore.clear();
        // The column name is put into the SQL text because a placeholder can stand only for a
        // value. The callers pass literal names.
        db::Recordset rs = a->OpenRecordset(QStringLiteral("select %1 from Configurazioni where Indice > 0 order by Indice")
                                                .arg(QString::fromLatin1(campo)));
        if (!rs.Eof())
            valore = Testo(rs.Fields(0));
    });
    a.Chiudi();
    return valore;
}

}  // namespace

bool NomeRiservato(const QString& nome)
{
    // Ignores case, so a differently written administrator name is reserved too.
    return nome.compare(NomeAmministratore, Qt::CaseInsensitive) == 0;
}

QString FilePercorso()
{
    return sys::JoinPath(sys::ProgramFolder(), QStringLiteral("Percorso.txt"));
}

QString FileUtente()
{
    return sys::JoinPath(sys::ProgramFolder(), QStringLiteral("Utente.txt"));
}

namespace {

// The text of a field that opens with a double quote, up to the quote that
// closes it; two quotes in a row stand for one quote of the text.
QString CampoTraVirgolette(const QString& riga)
{
    QString testo;
    // Starts at 1 to pass over the opening quote. Without a closing quote the rest of the line is
    // taken.
    for (qsizetype i = 1; i < riga.size(); ++i) {
        if (riga[i] != QLatin1Char('"')) {
            testo += riga[i];
            continue;
        }
        // The text "a ""b"" c" in its outer quotes becomes a "b" c. The extra step over the second
        // quote of a pair keeps it from being read as the closing one.
        if (i + 1 < riga.size() && riga[i + 1] == QLatin1Char('"')) {
            testo += QLatin1Char('"');
            ++i;
            continue;
        }
        break;
    }
    return testo;
}

}  // namespace

QString PercorsoDaRiga(const QString& riga)
{
    const QString campo = sys::FirstField(riga).trimmed();
    const QString intera = riga.trimmed();
    // A quoted line is the form ScriviPercorsoArchivio writes, and it is decoded without looking
    // at the disk.
    if (intera.startsWith(QLatin1Char('"')))
        return CampoTraVirgolette(intera).trimmed();
    if (campo == intera)
        return campo;
    // For an unquoted line that FirstField cuts short, the whole line wins only if it names an
    // existing file and the cut field does not. When both or neither exist, the field is returned.
    if (!sys::FileExists(campo) && sys::FileExists(intera))
        return intera;
    return campo;
}

std::optional<QString> LeggiPercorsoArchivio(QString* rifiuto)
{
    const std::optional<QString> riga = sys::ReadFirstLine(FilePercorso(), rifiuto);
    // No line and a blank path both give nullopt; `rifiuto` is handed to the file read alone, so a
    // blank path adds no reason to it.
    if (!riga)
        return std::nullopt;
    const QString percorso = PercorsoDaRiga(*riga);
    if (percorso.isEmpty())
        return std::nullopt;
    return percorso;
}

bool ScriviPercorsoArchivio(const QString& percorso)
{
    QString campo = percorso;
    // Doubles inner quotes so that CampoTraVirgolette gives back the same text when the line is
    // read.
    campo.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return sys::WriteTextLine(FilePercorso(), QLatin1Char('"') + campo + QLatin1Char('"'));
}

QString LeggiUltimoUtente()
{
    return sys::ReadFirstField(FileUtente()).value_or(QString());
}

void SalvaUltimoUtente(const QString& nome)
{
    sys::WriteTextLine(FileUtente(), nome);
}

ElencoUtenti LeggiElencoUtenti(const QString& daRiportare)
{
    ElencoUtenti e;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen()) {
        e.archivioAperto = false;
        // With no archive the administrator is still preselected, and the list stays as
        // ElencoUtenti creates it.
        e.scelto = NomeAmministratore;
        return e;
    }
    QStringList nomi;
    bool righe = false;
    core::Esegui([&] {
        // Both results start afresh with the query, so nothing from an earlier run of the lambda
        // can remain.
        nomi.clear();
        righe = false;
        db::Recordset rs = a->OpenRecordset(QStringLiteral("select Utente from TabellaUtenti order by Utente COLLATE ONDARIS_NOCASE, Indice"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString nome = Testo(rs.Fields(0));
            // A stored user with the reserved name is left out and does not count as a row, since
            // the administrator is put in the list separately.
            if (NomeRiservato(nome))
                continue;
            // Set before the name is tested, so a user with an empty name still enables the list
            // without appearing in it.
            righe = true;
            if (!nome.isEmpty())
                nomi.prepend(nome);
        }
    });
    a.Chiudi();
    e.scelto = NomeAmministratore;
    if (!righe)
        return e;
    // This comparison respects case, unlike the SQL lookups by name: "anna" does not match a
    // listed "Anna", and the administrator stays selected.
    e.trovato = !daRiportare.isEmpty() && nomi.contains(daRiportare);
    e.voci = QStringList{NomeAmministratore} + nomi;
    // Pads with empty entries up to VociMinime; a longer list is left as it is.
    while (e.voci.size() < VociMinime)
        e.voci << QString();
    e.abilitato = true;
    if (e.trovato)
        e.scelto = daRiportare;
    return e;
}

QString LeggiPasswordMemorizzata(const QString& utente, bool amministratore, bool* archivioAperto)
{
    // The administrator's password is in Configurazioni, the others' in TabellaUtenti.
    if (amministratore)
        return CampoConfigurazioni("Password", archivioAperto);
    QString valore;
    core::Archivio a = core::Archivio::Apri();
    if (archivioAperto)
        *archivioAperto = a->IsOpen();
    if (!a->IsOpen() || NomeRiservato(utente))
        return valore;
    core::Esegui([&] {
        valore.clear();
        db::Recordset rs =
            a->OpenRecordset(QStringLiteral("select Password from TabellaUtenti where Utente = ? COLLATE ONDARIS_NOCASE order by Indice"), {utente});
        // When several rows differ only in the case of the name, the one with the lowest Indice
        // answers. UtenteAttivo and PermessiUtente order the same way, so all three use the same
        // row.
        if (!rs.Eof())
            valore = Testo(rs.Fields(0));
    });
    a.Chiudi();
    return valore;
}

QString LeggiPasswordPrivacy()
{
    return CampoConfigurazioni("PasswordPrivacy", nullptr);
}

bool UtenteAttivo(const QString& utente)
{
    // Starts as true, and only a first matching row with NonAttivo equal to 1 changes it. An
    // unknown name therefore counts as active.
    bool attivo = true;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return attivo;
    core::Esegui([&] {
        attivo = true;
        db::Recordset rs =
            a->OpenRecordset(QStringLiteral("select NonAttivo from TabellaUtenti where Utente = ? COLLATE ONDARIS_NOCASE order by Indice"), {utente});
        if (!rs.Eof() && Flag(rs, "NonAttivo"))
            attivo = false;
    });
    a.Chiudi();
    return attivo;
}

void PermessiUtente(const QString& utente)
{
    struct Permesso {
        const char* campo;
        bool* valore;
    };
    // Pairs a column of TabellaUtenti with the global it fills. A new permission needs only a row
    // here, since the reset and the reading both run over this table.
    const Permesso permessi[] = {
        {"Anagrafiche", &core::PermessoAnagrafiche},
        {"Listini", &core::PermessoListini},
        {"Prenotazioni", &core::PermessoPrenotazioni},
        {"Documenti", &core::PermessoDocumenti},
        {"StoricoPrenotazioni", &core::PermessoStoricoPrenotazioni},
        {"Statistiche", &core::PermessoStatistiche},
        {"StampaSituazionePrenotazioni", &core::PermessoStampaSituazionePrenotazioni},
        {"Planning", &core::PermessoPlanning},
        {"DocumentiSoloLettura", &core::DocumentiSoloLettura},
        {"PrenotazioniSoloLettura", &core::PrenotazioniSoloLettura},
        {"AnagraficheSoloLettura", &core::AnagraficheSoloLettura},
        {"ListiniSoloLettura", &core::ListiniSoloLettura},
    };
    // Cleared before the archive is opened, so an early return leaves no permission from a
    // previous user.
    for (const Permesso& p : permessi)
        *p.valore = false;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen() || NomeRiservato(utente))
        return;
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(QStringLiteral("select * from TabellaUtenti where Utente = ? COLLATE ONDARIS_NOCASE order by Indice"), {utente});
        // Without a matching row each value becomes false, and Flag does the same for a column the
        // table lacks.
        for (const Permesso& p : permessi)
            *p.valore = !rs.Eof() && Flag(rs, p.campo);
    });
    a.Chiudi();
}

int UtentiCollegatiDB(const QString& percorso)
{
    try {
        return int(db::Database::ConnectedComputers(percorso).size());
    } catch (...) {
        // A count that cannot be taken is 0.
        return 0;
    }
}

bool StrumentiAmministratoreVisibili(bool amministratore, const QString& digitata, const QString& memorizzata,
                                     const QString& privacy)
{
    if (!amministratore)
        return false;
    // The privacy password is tried only when one is set; if it does not match, the stored
    // password can still show the tools.
    if (!privacy.isEmpty() && PasswordCorrisponde(digitata, privacy))
        return true;
    return PasswordCorrisponde(digitata, memorizzata);
}

QString MessaggioAccesso(EsitoAccesso esito)
{
    switch (esito) {
    case EsitoAccesso::Ammesso: return QString();
    case EsitoAccesso::DatabasePiuRecente:
        return QStringLiteral("Attenzione, la versione del database è più aggiornata rispetto a quella del programma!") +
               QStringLiteral("\r\n") + QStringLiteral("Eseguire l'aggiornamento del programma");
    case EsitoAccesso::NessunUtente: return QStringLiteral("Selezionare un utente!");
    case EsitoAccesso::UtenteNonAttivo: return QStringLiteral("Attenzione, Utente non attivo");
    case EsitoAccesso::PasswordErrata: return QStringLiteral("Password errata!");
    // The 5 in this text is fixed, while VerificaAccesso compares with MassimoComputerCollegati; a
    // new limit has to be changed in both places.
    case EsitoAccesso::TroppiUtenti:
        return QStringLiteral("Attenzione non è possibile collegarsi con più di 5 utenti contemporaneamente!");
    }
    return QString();
}

// The checks run from the database version to the user, the password and last the connected
// computers, and the first that fails gives the answer. `d` can be changed on the way.
EsitoAccesso VerificaAccesso(DatiAccesso& d)
{
    if (core::DatabasePiuRecente)
        return EsitoAccesso::DatabasePiuRecente;
    // The reserved name is accepted only with the administrator flag; typed as an ordinary user it
    // counts as no selection.
    if (d.utente.isEmpty() || (!d.amministratore && NomeRiservato(d.utente)))
        return EsitoAccesso::NessunUtente;
    if (!d.amministratore && !UtenteAttivo(d.utente))
        return EsitoAccesso::UtenteNonAttivo;

    if (!d.privacy.isEmpty() && PasswordCorrisponde(d.digitata, d.privacy)) {
        core::AccessoCompleto = true;
        // Makes the password check below compare with the privacy password, which then lets the
        // administrator in. An ordinary user must still match the password of that user.
        if (d.amministratore)
            d.memorizzata = d.privacy;
    } else {
        // With no privacy password set, access is full for everyone; with one set and not typed,
        // it is limited.
        core::AccessoCompleto = d.privacy.isEmpty();
    }

    if (!PasswordCorrisponde(d.digitata, d.memorizzata))
        return EsitoAccesso::PasswordErrata;

    core::UtenteAmministratore = d.amministratore;
    core::UtenteCorrente = d.amministratore ? NomeAmministratore : d.utente;
    // Runs only for ordinary users, because PermessiUtente would leave the administrator with
    // every flag false.
    if (!d.amministratore)
        PermessiUtente(d.utente);

    // Reaching the limit already refuses: with a limit of 5, a count of 4 passes and 5 does not.
    if (UtentiCollegatiDB(d.percorso) >= MassimoComputerCollegati)
        return EsitoAccesso::TroppiUtenti;
    return EsitoAccesso::Ammesso;
}

}  // namespace startup
