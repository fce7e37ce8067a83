#pragma once
// The login of the start-up window as plain code: the users list, the stored
// passwords, the checks of the login in their order, the rights of the user
// and the count of the computers connected to the archive. The window holds
// the controls and calls these.

#include <QString>
#include <QStringList>

#include <optional>

namespace startup {

// The reserved user, who is never a row of TabellaUtenti.
inline const QString NomeAmministratore = QStringLiteral("Amministratore");
// The reserved name in any letter case: no such row is listed, created or
// logged in.
bool NomeRiservato(const QString& nome);

// Percorso.txt and Utente.txt in the program folder.
QString FilePercorso();
QString FileUtente();
// The archive path of Percorso.txt: its first field when not blank once trimmed.
// Only a regular file of a few kilobytes is read: anything else (a FIFO, a
// link to a device, a huge file) gives no path, and `rifiuto`, when given,
// receives why it was refused.
std::optional<QString> LeggiPercorsoArchivio(QString* rifiuto = nullptr);
// The path a line of Percorso.txt names: its first field, read as Input #
// reads it (quoted, commas and all; two double quotes in a row inside the
// quotes stand for one). A line written unquoted by an older version, whose
// path held a comma, is taken whole when only the whole line names an
// existing file.
QString PercorsoDaRiga(const QString& riga);
// Writes the path as one quoted field, as Write # does, so that a comma in
// it reads back whole; a double quote of the path is written twice, so
// that it reads back too.
bool ScriviPercorsoArchivio(const QString& percorso);
// The last user chosen: "" when there is none; errors ignored.
QString LeggiUltimoUtente();
void SalvaUltimoUtente(const QString& nome);

// The list of the user box.
struct ElencoUtenti {
    bool archivioAperto = true;  // false: the archive could not be opened
    QStringList voci;            // Amministratore first, then the others in descending order, padded to 7
    bool abilitato = false;      // false (with an empty list) when the archive holds no user
    bool trovato = false;        // the name to bring back is among the users
    QString scelto;              // the name the box shows
};
inline constexpr int VociMinime = 7;
ElencoUtenti LeggiElencoUtenti(const QString& daRiportare);

// The stored password of a user (of Configurazioni for the administrator);
// "" when there is no row. archivioAperto tells whether the archive opened.
QString LeggiPasswordMemorizzata(const QString& utente, bool amministratore, bool* archivioAperto = nullptr);
// The stored privacy password, "" when none is set.
QString LeggiPasswordPrivacy();
// False when the user's row is marked NonAttivo = 1.
bool UtenteAttivo(const QString& utente);
// The twelve rights and flags of the user's row into the program-wide values;
// all false without a row.
void PermessiUtente(const QString& utente);
// The computers holding the archive open, from its lock file; 0 when it
// cannot be read.
int UtentiCollegatiDB(const QString& percorso);
inline constexpr int MassimoComputerCollegati = 5;

// Whether the administrator's two buttons are shown for what is typed.
bool StrumentiAmministratoreVisibili(bool amministratore, const QString& digitata, const QString& memorizzata,
                                     const QString& privacy);

enum class EsitoAccesso { Ammesso, DatabasePiuRecente, NessunUtente, UtenteNonAttivo, PasswordErrata, TroppiUtenti };
// The refusal's text ("" for Ammesso).
QString MessaggioAccesso(EsitoAccesso esito);

struct DatiAccesso {
    QString utente;          // the text of the user box
    bool amministratore = false;
    QString digitata;        // the typed password
    QString memorizzata;     // the chosen user's stored password; the privacy password takes
                             // its place for the administrator who typed that
    QString privacy;         // the stored privacy password as last read
    QString percorso;        // the archive whose computers are counted
};
// The checks of the login in their order. Sets AccessoCompleto, then the
// current user, the administrator flag and the rights, as each check is
// passed; a refusal leaves what was set so far.
EsitoAccesso VerificaAccesso(DatiAccesso& dati);

}  // namespace startup
