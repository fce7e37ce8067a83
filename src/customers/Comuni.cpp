/*
 * Finds municipality rows by one exact key and tests whether an address is written in capitals.
 * CercaComuni turns the key into a column name, opens the archive read-only for this one search
 * and copies each record into a Comune.
 */
#include "customers/Comuni.h"

#include "platform/db/Database.h"

namespace customers {

namespace {

QString Colonna(ChiaveComune chiave)
{
    switch (chiave) {
    case ChiaveComune::Cap:
        return QStringLiteral("Cap");
    case ChiaveComune::Provincia:
        return QStringLiteral("Provincia");
    case ChiaveComune::Citta:
        break;
    }
    return QStringLiteral("Comune");
}

Comune Riga(const db::Recordset& rs)
{
    auto testo = [&](const char* nome) { return db::nz(rs.Fields(QString::fromLatin1(nome)), QString()).toString(); };
    return {testo("Comune"), testo("Cap"), testo("Provincia")};
}

}  // namespace

std::vector<Comune> CercaComuni(const QString& percorsoArchivio, ChiaveComune chiave, const QString& testo)
{
    std::vector<Comune> righe;
    db::Database d = db::Database::Open(percorsoArchivio, db::OpenMode::ReadOnly);
    // Only a column name from Colonna's fixed set is put into the SQL; the searched text is bound
    // as a parameter.
    db::Recordset rs = d.OpenRecordset(
        QStringLiteral("SELECT Comune, Cap, Provincia FROM TabellaCodiciComuni WHERE %1 = ? ORDER BY Comune, rowid")
            .arg(Colonna(chiave)),
        {testo});
    while (!rs.Eof()) {
        righe.push_back(Riga(rs));
        rs.MoveNext();
    }
    rs.Close();
    d.Close();
    return righe;
}

bool ConfermaInMaiuscolo(const QString& indirizzo, const QString& alternativa)
{
    // Text without letters, such as "12", equals its upper case and so counts as capitals.
    if (!indirizzo.isEmpty())
        return indirizzo == indirizzo.toUpper();
    return alternativa == alternativa.toUpper();
}

}  // namespace customers
