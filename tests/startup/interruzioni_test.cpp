// The very first start killed at any moment: the next start finds no
// archive and creates it, or finds it complete; never a file it cannot use.
// The first start runs in a child process (this test program started again).
#include "Ambiente.h"

#include "archive/Schema.h"
#include "support/figlio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>

using namespace prova;
using startup::F_AvvioSelezioneUtente;

namespace {

QString Radice() { return qEnvironmentVariable("ONDARIS_PRIMO_AVVIO_RADICE"); }

// The tables of an archive with their fields and indexes, as one text.
QString Struttura(const QString& percorso, const QString& password = QString())
{
    db::Database d = db::Database::Open(percorso, db::OpenMode::ReadOnly, password);
    QString s;
    for (const QString& t : d.TableNames()) {
        const db::TableDef def = d.GetTableDef(t);
        s += t;
        for (const db::FieldDef& f : def.fields)
            s += QLatin1Char(' ') + f.name;
        s += QStringLiteral(" [%1]\n").arg(def.indexes.size());
    }
    return s;
}

class PrimoAvvio : public Avvio {
protected:
    // The program and its home under root, as on a computer that never ran it.
    static void Computer(const QString& root)
    {
        QDir(root).mkpath(S("home/Documents"));
        QDir(root).mkpath(S("programma"));
        ui::Forms::UnloadAll();
        core::AzzeraValoriGlobali();
        sys::SetHomeRoot(root + S("/home"));
        sys::SetProgramFolder(root + S("/programma"));
    }
    static QString ArchivioDi(const QString& root) { return root + S("/home/Documents/Archivi Ondaris/Archivio.mdb"); }
    static QString LogDi(const QString& root)
    {
        return root + S("/home/Documents/Archivi Ondaris/ArchivioLogUtenti.mdb");
    }

    // Runs the first start in a child; killed after ms milliseconds (never
    // when ms < 0). Returns the milliseconds it took.
    static qint64 Figlio(const QString& root, int ms)
    {
        const test::EsitoFiglio e =
            test::AvviaFiglio(S("PrimoAvvio.Figlio"), {{S("ONDARIS_PRIMO_AVVIO_RADICE"), root}}, ms);
        if (ms < 0) {
            EXPECT_TRUE(e.uscita.contains("FATTO 1\n")) << e.uscita.toStdString() << e.errori.toStdString();
        }
        return e.durata;
    }
};

}  // namespace

// The child: the start-up window shown on a computer that never ran the program.
TEST_F(PrimoAvvio, Figlio)
{
    if (Radice().isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    Computer(Radice());
    std::printf("VIA\n");
    std::fflush(stdout);
    F_AvvioSelezioneUtente& f = Avvia();
    std::printf("FATTO %d\n", f.Accedi->Enabled() ? 1 : 0);
    std::fflush(stdout);
}

TEST_F(PrimoAvvio, AKillAtAnyMomentOfTheFirstStartLeavesNoArchiveOrOneTheNextStartCompletes)
{
    // What a first start leaves, uninterrupted.
    const QString modello = tmp.filePath(S("intero"));
    const qint64 durata = Figlio(modello, -1);
    const QString archivio = Struttura(ArchivioDi(modello));
    const QString log = Struttura(LogDi(modello), archive::PasswordArchivioLog());
    ASSERT_TRUE(archivio.contains(S("TabellaVersione")));
    ASSERT_FALSE(log.isEmpty());

    const int passi = 24;
    for (int k = 0; k <= passi; ++k) {
        const int ms = int(durata * k / passi);
        SCOPED_TRACE(ms);
        const QString root = tmp.filePath(S("giro%1").arg(k));
        Computer(root);
        Figlio(root, ms);
        // Whatever the kill left: the archive is there whole, or not at all.
        if (QFile::exists(ArchivioDi(root)))
            EXPECT_EQ(Struttura(ArchivioDi(root)), archivio);

        Computer(root);
        F_AvvioSelezioneUtente& f = Avvia();
        EXPECT_FALSE(f.ErroreAvvio->Visible()) << f.ErroreAvvio->Text().toStdString();
        EXPECT_TRUE(f.Accedi->Enabled());
        EXPECT_EQ(Struttura(ArchivioDi(root)), archivio);
        EXPECT_EQ(Struttura(LogDi(root), archive::PasswordArchivioLog()), log);
        EXPECT_EQ(Valore(ArchivioDi(root), S("select Versione from TabellaVersione")).toString(), core::VersioneProgramma);
        // Nothing of the cut run is left beside them.
        const QStringList file = QDir(QFileInfo(ArchivioDi(root)).absolutePath()).entryList(QDir::Files);
        EXPECT_EQ(file.filter(S(".creazione")), QStringList()) << file.join(S(", ")).toStdString();
    }
}
