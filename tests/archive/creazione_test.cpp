// The creation run: its steps listed in the hidden window, the choice of the
// migrations, the default paths and the user-log archive.
#include "Ambiente.h"
#include "core/Errori.h"

#include "archive/F_CreazioneDB.h"

#include <QFile>
#include <QElapsedTimer>

namespace prova {
namespace {

using core::PercorsoDatabase;

class Creazione : public ArchivioDiProva {};

TEST_F(Creazione, StepsAreListedNumberedInTheHiddenWindow)
{
    archive::F_CreazioneDB f;
    f.Load();
    ASSERT_TRUE(f.CreaDB_Click());
    EXPECT_FALSE(f.isVisible());

    QStringList attese;
    int n = 0;
    for (const archive::DefinizioneTabella& t : archive::TabelleArchivio())
        attese << QStringLiteral("n.%1 %2").arg(++n).arg(S(t.rigaAvanzamento));
    // "COMANDO ESEGUITO" is not listed; the user-log table follows with the next number.
    attese << S("n.30 Controllo Tabella Log Utenti Effettuato");
    EXPECT_EQ(f.RigheElencate(), attese);
    EXPECT_EQ(attese[0], S("n.1 Controllo Tabella Configurazioni Effettuato"));
    EXPECT_EQ(attese[27], S("n.28 Controllo Tabella Listino Ingressi Effettuato"));
    EXPECT_EQ(f.Contatore(), 30);
    EXPECT_EQ(f.Help->Rows(), 31);
    EXPECT_EQ(f.TopRow(), 31 - 15);
    EXPECT_EQ(f.riga->Text(), S("Controllo Tabella Log Utenti Effettuato"));
}

TEST_F(Creazione, ProgressGridKeepsTheLatestLinesInView)
{
    archive::F_CreazioneDB f;
    f.Load();
    EXPECT_EQ(f.Help->ColWidth(0), f.riga->Width());
    for (int i = 1; i <= 14; ++i)
        f.riga->SetText(QStringLiteral("passo %1").arg(i));
    EXPECT_EQ(f.Help->Rows(), 15);
    EXPECT_EQ(f.TopRow(), 0);
    f.riga->SetText(S("passo 15"));
    EXPECT_EQ(f.TopRow(), 1);
    f.riga->SetText(S("COMANDO ESEGUITO"));
    EXPECT_EQ(f.Contatore(), 15);
    EXPECT_EQ(f.Help->TextMatrix(15, 0), S("n.15 passo 15"));
}

TEST(MigrazioniScelte, FromThePreviousVersionByItsDigits)
{
    const QList<QPair<const char*, QStringList>> casi = {
        {"6.3.6", {}},
        {"6.3.5", {}},
        {"3.1.6", {S("3.1.6")}},
        {"3.1.5", {S("3.1.5"), S("3.1.6")}},
        {"2.4.6", {S("2.4.6"), S("3.1.5"), S("3.1.6")}},
        {"1.2.4", {S("1.2.4"), S("2.4.6"), S("3.1.5"), S("3.1.6")}},
        {"", {S("1.2.4"), S("2.4.6"), S("3.1.5"), S("3.1.6")}},
    };
    for (const auto& [versione, attese] : casi)
        EXPECT_EQ(archive::MigrazioniDaEseguire(S(versione)), attese) << versione;
}

TEST_F(Creazione, MigrationsFollowTheVersionRecordedInTheArchive)
{
    // A new archive runs them all: the register defaults are written.
    ASSERT_TRUE(Crea());
    EXPECT_EQ(Valore(S("select ValoreStringa from Variabili where NomeVar = 'MisuratoreFiscale_SDP'")).toString(), S("NESSUNO"));

    // The run stamps the program's version once its last migration is done:
    // another run in the same session leaves what the user set since then.
    EXPECT_EQ(Valore(S("select Versione from TabellaVersione order by Indice")).toString(), core::VersioneProgramma);
    {
        db::Database d = Apri();
        d.Execute(S("update Variabili set ValoreStringa = 'VIRGOLA' where NomeVar = 'MisuratoreFiscale_SDP'"));
    }
    ASSERT_TRUE(Crea());
    EXPECT_EQ(Valore(S("select ValoreStringa from Variabili where NomeVar = 'MisuratoreFiscale_SDP'")).toString(), S("VIRGOLA"));

    // An archive at 3.1.5 runs "3.1.5" again.
    {
        db::Database d = Apri();
        d.Execute(S("update TabellaVersione set Versione = '3.1.5'"));
    }
    ASSERT_TRUE(Crea());
    EXPECT_EQ(Valore(S("select ValoreStringa from Variabili where NomeVar = 'MisuratoreFiscale_SDP'")).toString(), S("NESSUNO"));
}

TEST_F(Creazione, MissingFolderFallsBackToTheDefaultPath)
{
    core::PercorsoDatabase = Cartella() + S("/non/esiste/Archivio.mdb");
    EXPECT_TRUE(Crea());
    EXPECT_EQ(core::PercorsoDatabase, PercorsoPredefinito());
    ASSERT_TRUE(QFile::exists(PercorsoPredefinito()));
    EXPECT_EQ(Apri().TableNames().size(), 29);
    EXPECT_FALSE(QFile::exists(Cartella() + S("/non")));
}

TEST_F(Creazione, DefaultPathNotValidEndsTheRunWithoutSuccess)
{
    // The documents folder is a file: neither path can hold the archive.
    QFile::remove(PercorsoPredefinito());
    QDir(Cartella()).rename(S("Documents"), S("Documenti"));
    QFile f(Cartella() + S("/Documents"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    core::PercorsoDatabase = Cartella() + S("/non/esiste/Archivio.mdb");

    archive::F_CreazioneDB w;
    w.Load();
    EXPECT_FALSE(w.CreaDB_Click());
    EXPECT_FALSE(w.PassiFalliti().isEmpty());
    // The run still ends: the table procedures were each given up once.
    EXPECT_EQ(w.Contatore(), 1);  // TabellaDocumenti alone reports its line
}

TEST_F(Creazione, ExistingUserLogArchiveIsCompletedNotReplaced)
{
    QDir().mkpath(QFileInfo(PercorsoLogPredefinito()).absolutePath());
    {
        db::Database log = db::Database::Create(PercorsoLogPredefinito(), archive::PasswordArchivioLog());
        log.CreateTable(S("TabellaLogUtenti"), {S("Indice"), db::FieldType::AutoLong, 0, false});
        log.AppendField(S("TabellaLogUtenti"), {S("Data"), db::FieldType::Date, 0, false});
        AggiungiRiga(log, S("TabellaLogUtenti"), {{S("Data"), QDateTime(QDate(2020, 1, 2), QTime(0, 0))}});
    }
    ASSERT_TRUE(Crea());
    db::Database log = db::Database::Open(PercorsoLogPredefinito(), db::OpenMode::Exclusive, archive::PasswordArchivioLog());
    EXPECT_EQ(log.GetTableDef(S("TabellaLogUtenti")).fields.size(), size_t(5));
    EXPECT_NE(log.GetTableDef(S("TabellaLogUtenti")).index(S("PrimaryKey")), nullptr);
    db::Recordset rs = log.OpenRecordset(S("select * from TabellaLogUtenti"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[S("Data")].toDateTime().date(), QDate(2020, 1, 2));
}

TEST_F(Creazione, UserLogArchiveHeldElsewhereIsLeftAloneAndReported)
{
    ASSERT_TRUE(Crea());
    db::Database viewer = db::Database::Open(PercorsoLogPredefinito(), db::OpenMode::Exclusive, archive::PasswordArchivioLog());

    archive::F_CreazioneDB f;
    f.Load();
    EXPECT_FALSE(f.CreaDB_Click());
    EXPECT_EQ(f.Contatore(), 29);  // no line for the user-log table
    EXPECT_EQ(f.PassiFalliti().size(), 1);
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {

TEST_F(Creazione, PersistentLockEndsTheRunWithOneMessage)
{
    ArchivioNuovo();
    core::ImpostaAttesaOccupato(3.0);  // the whole wait is not needed to see its end
    db::Database altro = Apri();
    altro.BeginTrans();
    altro.Execute(S("update ListinoIngresso set Prezzo = 6 where Descrizione = 'Intera Giornata'"));

    dialoghi->Answer(ui::vbOK);
    QElapsedTimer t;
    t.start();
    archive::F_CreazioneDB f;
    f.Load();
    EXPECT_FALSE(f.CreaDB_Click());
    EXPECT_LT(t.elapsed(), 15000);
    ASSERT_EQ(dialoghi->Requests().size(), size_t(1));
    EXPECT_TRUE(dialoghi->Last().text.startsWith(S("Attenzione, l'archivio è bloccato")));
    EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
    // The user-log archive is another file: it is still brought to its schema.
    EXPECT_EQ(f.RigheElencate().last(), S("n.30 Controllo Tabella Log Utenti Effettuato"));

    altro.Rollback();
    core::ImpostaAttesaOccupato(core::AttesaOccupatoPredefinita);
    EXPECT_TRUE(Crea());
    EXPECT_EQ(dialoghi->Requests().size(), size_t(1));
}

}  // namespace
}  // namespace prova
