// Writes the archive of Italian municipalities (ArchivioCodici.mdb, table
// TabellaCodiciComuni) from its data file:
//
//   ondaris_archivio_codici <comuni.csv> <ArchivioCodici.mdb>
//
// The data file is UTF-8 text, fields separated by ";", a first line with
// the column names Comune;Cap;Provincia. The archive is written beside the
// target and renamed over it once complete.

#include "platform/db/Database.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

// Checks the arguments and the header line before any database is touched, then works inside one
// try block: create the table, insert the rows in a single transaction, add the indexes, close,
// and put the result in the target's place. Errors thrown by the database layer end in the
// handler, which deletes the temporary file and its ".lck" companion. The exit code is 2 for wrong
// arguments, 1 for a failure and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s <comuni.csv> <ArchivioCodici.mdb>\n", argv[0]);
        return 2;
    }
    const QString origine = QString::fromLocal8Bit(argv[1]);
    const QString destinazione = QString::fromLocal8Bit(argv[2]);
    const QString provvisorio = destinazione + QStringLiteral(".tmp");

    QFile file(origine);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    const QString intestazione = in.readLine().trimmed();
    if (intestazione != QStringLiteral("Comune;Cap;Provincia")) {
        std::fprintf(stderr, "%s: intestazione inattesa\n", argv[1]);
        return 1;
    }

    try {
        // A file left by an earlier run would otherwise still be in the way when the new database
        // is created.
        QFile::remove(provvisorio);
        db::Database d = db::Database::Create(provvisorio);
        d.CreateTable(QStringLiteral("TabellaCodiciComuni"), {QStringLiteral("Comune"), db::FieldType::Text, 250, true});
        d.AppendField(QStringLiteral("TabellaCodiciComuni"), {QStringLiteral("Cap"), db::FieldType::Text, 10, true});
        d.AppendField(QStringLiteral("TabellaCodiciComuni"), {QStringLiteral("Provincia"), db::FieldType::Text, 10, true});
        d.BeginTrans();
        int righe = 0;
        int numeroRiga = 1;
        while (!in.atEnd()) {
            const QString riga = in.readLine();
            ++numeroRiga;
            if (riga.trimmed().isEmpty())
                continue;
            // Empty fields are kept, so "Roma;;RM" still gives three, with an empty Cap. Quotes
            // have no special meaning, and a ";" inside a name would make a fourth field.
            const QStringList campi = riga.split(QLatin1Char(';'));
            if (campi.size() != 3) {
                std::fprintf(stderr, "%s:%d: attesi 3 campi\n", argv[1], numeroRiga);
                return 1;
            }
            d.Execute(QStringLiteral("INSERT INTO TabellaCodiciComuni (Comune, Cap, Provincia) VALUES (?, ?, ?)"),
                      {campi[0], campi[1], campi[2]});
            ++righe;
        }
        d.CommitTrans();
        // The indexes come after the commit, so none exists while the rows go in.
        d.AppendIndex(QStringLiteral("TabellaCodiciComuni"), {QStringLiteral("Comune"), {QStringLiteral("Comune")}});
        d.AppendIndex(QStringLiteral("TabellaCodiciComuni"), {QStringLiteral("Cap"), {QStringLiteral("Cap")}});
        d.AppendIndex(QStringLiteral("TabellaCodiciComuni"), {QStringLiteral("Provincia"), {QStringLiteral("Provincia")}});
        d.Close();
        QFile::remove(provvisorio + QStringLiteral(".lck"));
        // QFile::rename does not overwrite an existing file, so the old archive has to go first.
        QFile::remove(destinazione);
        if (!QFile::rename(provvisorio, destinazione)) {
            std::fprintf(stderr, "%s: impossibile scrivere\n", argv[2]);
            return 1;
        }
        std::printf("TabellaCodiciComuni: %d comuni\n", righe);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s: errore %d %s\n", argv[2], e.number(), qPrintable(e.description()));
        QFile::remove(provvisorio);
        QFile::remove(provvisorio + QStringLiteral(".lck"));
        return 1;
    }
    return 0;
}
