// Backups: the day's name, the manual backup and the restore through the
// window, a backup taken while another process writes, the restore list, the
// daily backup and the pruning of old backups.
#include "Configurazioni.h"

#include "core/Archivio.h"
#include "platform/system/Files.h"
#include "platform/system/Paths.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Runtime.h"
#include "settings/Backup.h"
#include "settings/SalvataggioAutomatico.h"
#include "support/sblocco.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <mutex>
#include <QFileInfo>
#include <sqlite3.h>

namespace prova {
namespace {

using settings::BackupDaEliminare;
using settings::DataBackupDaNome;

// The ASSERT here returns from this helper alone, so a caller goes on even when the file could not
// be opened. The default content is one byte, enough for tests that work from file names but not
// for a file that has to open as an archive. The file is closed when f goes out of scope.
void ScriviFile(const QString& percorso, const QByteArray& contenuto = "x")
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

// The name is day, month and two-digit year, so 14 July 2018 gives 140718.mdb. The path adds the
// separator the folder itself uses, a backslash for d:\Copie, and adds none when the folder
// already ends in one.
TEST(NomiBackup, NameAndPathOfTheDay)
{
    EXPECT_EQ(settings::NomeBackup(QDate(2018, 7, 14)), S("140718.mdb"));
    EXPECT_EQ(settings::PercorsoFileBackup(S("d:\\Copie"), S("140718.mdb")), S("d:\\Copie\\140718.mdb"));
    EXPECT_EQ(settings::PercorsoFileBackup(S("c:\\BackupOndaris\\"), S("140718.mdb")), S("c:\\BackupOndaris\\140718.mdb"));
    EXPECT_EQ(settings::PercorsoFileBackup(S("/srv/copie/"), S("140718.mdb")), S("/srv/copie/140718.mdb"));
}

// An invalid QDate in the table stands for a name that is no backup, because value_or turns a
// missing date into that same value. Six and eight digits are both read and the extension's case
// does not matter. Seven digits, dashes, another extension or an impossible day such as 31
// February (310218) give no date. The year 31 must come out as 2031, not 1931.
TEST(NomiBackup, PruningReadsOnlyBackupNames)
{
    const struct {
        const char* nome;
        QDate data;
    } casi[] = {{"140718.mdb", QDate(2018, 7, 14)}, {"14072018.mdb", QDate(2018, 7, 14)},
                {"010131.mdb", QDate(2031, 1, 1)},  {"140718.MDB", QDate(2018, 7, 14)},
                {"140718.txt", QDate()},            {"140718", QDate()},
                {"Note.txt", QDate()},              {"copia.mdb", QDate()},
                {"1407180.mdb", QDate()},           {"310218.mdb", QDate()},
                {"14-07-18.mdb", QDate()}};
    for (const auto& c : casi) {
        const auto d = DataBackupDaNome(S(c.nome));
        EXPECT_EQ(d.value_or(QDate()), c.data) << c.nome;
    }
}

TEST(NomiBackup, PruningKeepsTheMostRecentDates)
{
    QStringList venticinque;
    for (int g = 1; g <= 25; ++g)
        venticinque << QDate(2024, 7, g).toString(S("ddMMyy")) + S(".mdb");
    // The 14th now has two names, and two files carry no date. That makes 28 names but still 25
    // dates. Keeping 20 dates therefore removes five, 1 to 5 July, oldest first. If files were
    // counted instead, eight would have to go.
    venticinque << S("14072024.mdb") << S("Note.txt") << S("copia.mdb");
    const QStringList via = BackupDaEliminare(venticinque, 20, QDate(2024, 7, 26));
    EXPECT_EQ(via, (QStringList{S("010724.mdb"), S("020724.mdb"), S("030724.mdb"), S("040724.mdb"), S("050724.mdb")}));
    // Two names of one date go together.
    QStringList stessa = venticinque;
    stessa << S("01072024.mdb");
    // 1 July is among the dates to remove, so its eight-digit name has to go along with
    // 010724.mdb.
    EXPECT_TRUE(BackupDaEliminare(stessa, 20, QDate(2024, 7, 26)).contains(S("01072024.mdb")));
    // 18 dated backups and 3 other files: nothing old enough.
    QStringList diciotto = venticinque.mid(0, 18);
    diciotto << S("a.txt") << S("b.txt") << S("c.txt");
    // The list has 21 names, more than the 20 to keep, yet just 18 of them are backups. Files
    // without a date must not use up places.
    EXPECT_TRUE(BackupDaEliminare(diciotto, 20, QDate(2024, 7, 26)).isEmpty());
    // No more files than the number kept, or keeping everything.
    EXPECT_TRUE(BackupDaEliminare(venticinque.mid(0, 20), 20, QDate(2024, 7, 26)).isEmpty());
    // Zero means no limit. Taken as a plain count it would delete all the backups.
    EXPECT_TRUE(BackupDaEliminare(venticinque, 0, QDate(2024, 7, 26)).isEmpty());
    // From 2030 on a two-digit year is still the newest.
    QStringList anni = {S("010129.mdb"), S("010130.mdb"), S("010131.mdb")};
    // Today is in 2031 and two backups are kept, so 2029 goes. Years read as 1930 and 1931 would
    // make those two the oldest and leave 2029 in place.
    EXPECT_EQ(BackupDaEliminare(anni, 2, QDate(2031, 1, 1)), QStringList{S("010129.mdb")});
    // Names dated after today go before any real backup.
    EXPECT_EQ(BackupDaEliminare(anni, 1, QDate(2029, 6, 1)), (QStringList{S("010130.mdb"), S("010131.mdb")}));
}

// Starts each test with one customer in the archive, so record counts tell which state of the
// archive a file holds. The folder cartella is just a path here and is not created: some tests
// check that a refused backup leaves it missing, and those that need it create it themselves.
class Salvataggi : public Configurazioni {
protected:
    void SetUp() override
    {
        // The base must run first, because it prepares the folder dir and the archive that the
        // next two lines use.
        Configurazioni::SetUp();
        cartella = dir.filePath(S("copie"));
        AggiungiCliente({.ragSociale = S("Prima")});
    }
    QString cartella;
};

// The customer count tells the states apart: one at the first backup, two at the second and three
// just before the restore. After the restore the archive must be back at two, and the work copy
// must hold the three that were replaced.
TEST_F(Salvataggi, ManualBackupAndRestoreRoundTrip)
{
    ui::FixedClock giorno(QDate(2018, 7, 14));
    settings::F_Configurazioni& f = Finestra();
    f.PercorsoBackup->SetText(cartella);
    // The same folder, this time with a trailing slash: the backup and the restore list must agree
    // on it in either spelling.
    f.PercorsoArchivio->SetText(cartella + S("/"));

    // The held handle is closed by the backup itself.
    core::ApriConnessioneArchivio();
    // The replies are queued in the order the dialogs will come and before the click, because the
    // handler asks its questions while it runs. A text given with a reply is the text that dialog
    // is expected to show.
    dialoghi->Answer(ui::vbYes, S("Eseguo il salvataggio archivio nel percorso indicato?"))
        .Answer(ui::vbOK, S("Procedura Terminata"));
    f.Backup_Click();
    const QString copia = cartella + S("/140718.mdb");
    ASSERT_TRUE(QFile::exists(copia));
    ASSERT_EQ(f.List1->ListCount(), 1);
    EXPECT_EQ(f.List1->List(0), S("140718.mdb"));
    EXPECT_FALSE(f.InfoCartellaBackup->Visible());

    // A second backup of the day replaces the first: one file, the later one.
    AggiungiCliente({.ragSociale = S("Seconda")});
    dialoghi->Answer(ui::vbYes).Answer(ui::vbOK, S("Procedura Terminata"));
    f.Backup_Click();
    // Comparing the whole listing also shows that no side file of the database stays behind next
    // to the backup.
    EXPECT_EQ(sys::ListFiles(cartella), QStringList{S("140718.mdb")});
    EXPECT_EQ(db::Database::Open(copia).OpenRecordset(S("SELECT * FROM TabellaAnagrafiche")).RecordCount(), 2);

    // Later changes, then the restore puts the backup back.
    AggiungiCliente({.ragSociale = S("Terza")});
    f.List1->SetListIndex(0);
    // Selecting the entry fills in the date read from its name, 140718 giving 14/07/2018, and
    // enables the restore button.
    EXPECT_EQ(f.DataBackup->Text(), S("14/07/2018"));
    EXPECT_TRUE(f.RipristinaDb->Enabled());
    EXPECT_EQ(f.RipristinaDb->BackColor(), 0xC0FFC0);
    // A successful restore ends the program. The catcher has to exist before the click so that the
    // end is counted and the checks below can still run.
    ui::EndProgramCatcher fine;
    dialoghi->Answer(ui::vbYes, S("Attenzione: un errato ripristino potrebbe causare la perdita di tutti i dati, continuare?"))
        .Type(S("si"), S("Confermare l'operazione di ripristino archivio digitando: SI"))
        .Answer(ui::vbOK, S("Ripristino Effettuato! Riavviare il programma."));
    f.RipristinaDb_Click();
    EXPECT_EQ(fine.Calls(), 1);
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 2);
    // The backup read back leaves nothing beside it.
    EXPECT_EQ(sys::ListFiles(cartella), QStringList{S("140718.mdb")});
    // The replaced archive is kept in the work copy.
    EXPECT_EQ(db::Database::Open(settings::FileCopiaLavoro()).OpenRecordset(S("SELECT * FROM TabellaAnagrafiche"))
                  .RecordCount(),
              3);
}

// The restore counts from its start to its end in one whole: the copy of the
// backup, its check (which reads it through) and the archive in use kept in
// the work copy, never going back, never standing at the copy's end while
// the rest runs.
TEST_F(Salvataggi, TheRestoreCountsEveryStepFromItsStartToItsEnd)
{
    {
        db::Database d = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
        d.Execute(S("CREATE TABLE Zavorra (Dati BLOB)"));
        // Twenty rows of 4 MiB make an archive of more than 80 MiB. The checks below need progress
        // reported from inside the later phases, and a tiny archive could pass through them
        // without an intermediate count.
        for (int i = 0; i < 20; ++i)
            d.Execute(S("INSERT INTO Zavorra (Dati) VALUES (randomblob(4 * 1024 * 1024))"));
        d.Close();
    }
    const QString archivio = core::FileArchivio(core::PercorsoDatabase);
    const QString backup = cartella + S("/140718.mdb");
    ASSERT_TRUE(settings::EseguiBackup(archivio, backup).ok);
    const qint64 dimensioneBackup = QFileInfo(backup).size();
    // The backup counts twice, once copied and once read through by the check, and the archive in
    // use counts once for its work copy. With 80 MB and 81 MB the total is 241 MB. Both sizes are
    // taken before the restore, which replaces the archive.
    const qint64 totale = 2 * dimensioneBackup + QFileInfo(archivio).size();

    struct Passo {
        qint64 fatti, totale;
        std::thread::id filo;
    };
    std::mutex m;
    std::vector<Passo> passi;
    const settings::EsitoRipristino esito =
        settings::RipristinaArchivio(backup, archivio, [&](qint64 fatti, qint64 tot) {
            // The lock keeps the list whole whichever thread the progress calls come from.
            std::lock_guard<std::mutex> l(m);
            passi.push_back({fatti, tot, std::this_thread::get_id()});
        });
    ASSERT_EQ(esito.stato, settings::StatoRipristino::Eseguito) << esito.errore.toStdString();
    // This stops the test before front() and back(), which must not be called on an empty vector.
    ASSERT_GE(passi.size(), 3u);
    EXPECT_EQ(passi.front().fatti, 0);
    EXPECT_EQ(passi.back().fatti, totale);
    int nelControllo = 0, dopoIlControllo = 0;
    for (size_t i = 0; i < passi.size(); ++i) {
        EXPECT_EQ(passi[i].totale, totale) << i;
        if (i > 0) {
            // Equal neighbours are allowed, a step back is not.
            EXPECT_GE(passi[i].fatti, passi[i - 1].fatti) << i;
        }
        // The limits themselves are left out, since a count standing there may just be the end of
        // one phase. With a backup of 80 MB, the check shows as a count between 80 and 160, and
        // the work copy as a count above 160.
        if (passi[i].fatti > dimensioneBackup && passi[i].fatti < 2 * dimensioneBackup)
            ++nelControllo;
        if (passi[i].fatti > 2 * dimensioneBackup)
            ++dopoIlControllo;
    }
    EXPECT_GE(nelControllo, 1);
    EXPECT_GE(dopoIlControllo, 1);
}

TEST_F(Salvataggi, BackupRefusedInUseAndFailureIsNeverSuccess)
{
    ui::FixedClock giorno(QDate(2018, 7, 14));
    settings::F_Configurazioni& f = Finestra();
    f.PercorsoBackup->SetText(cartella);
    {
        // This second connection holds the archive during the first click. It closes at the end of
        // the block, so the next backup fails because of its folder and not because of a desk.
        db::Database altro = Apri();
        dialoghi->Answer(ui::vbYes)
            .Answer(ui::vbOK, S("Database in uso\rChiudere le applicazioni di Ondaris attive e ritentare il Backup"));
        f.Backup_Click();
    }
    // The refusal comes before the destination folder is created.
    EXPECT_FALSE(QFileInfo::exists(cartella));
    // A folder whose parent does not exist: reported, no backup.
    f.PercorsoBackup->SetText(dir.filePath(S("manca/sotto")));
    dialoghi->Answer(ui::vbYes).Answer(ui::vbOK);
    f.Backup_Click();
    ASSERT_FALSE(dialoghi->Requests().empty());
    // Just the start of the message is compared, as the cause of the failure follows it.
    EXPECT_TRUE(dialoghi->Last().text.startsWith(S("Attenzione, backup non effettuato:"))) << dialoghi->Last().text.toStdString();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
    // The missing parent is not created either: the backup does not build a whole chain of
    // folders.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(S("manca"))));
}

// Four files stand for four cases: plain text, a database without the program's tables, a good
// backup, and a backup that lost one table. All have dated names, because the restore list shows
// no others. No refusal may change a byte of the archive.
TEST_F(Salvataggi, RestoreRefusesAForeignFileAndAnArchiveInUse)
{
    ASSERT_TRUE(QDir().mkpath(cartella));
    ScriviFile(cartella + S("/010124.mdb"), "questo non è un archivio");
    db::Database::Create(cartella + S("/020124.mdb")).Close();  // an archive without the program's tables
    settings::EseguiBackup(core::PercorsoDatabase, cartella + S("/030124.mdb"));
    // A backup of the program's archive that lost a table.
    settings::EseguiBackup(core::PercorsoDatabase, cartella + S("/040124.mdb"));
    db::Database::Open(cartella + S("/040124.mdb")).Execute(S("DROP TABLE TabellaPrenotazioniSpiaggia"));
    // Added after the backups, so the archive holds two customers and the good backup one. A
    // restore that went through by mistake would show in the count.
    AggiungiCliente({.ragSociale = S("Dopo")});
    // The archive's bytes before the attempts. The lambda runs at once, and its file is closed
    // again when it returns.
    const QByteArray prima = [&] {
        QFile a(core::PercorsoDatabase);
        a.open(QIODevice::ReadOnly);
        return a.readAll();
    }();
    settings::F_Configurazioni& f = Finestra();
    f.PercorsoArchivio->SetText(cartella);
    f.Command9_Click();
    ASSERT_EQ(f.List1->ListCount(), 4);
    // Selects the entry by name, since its position depends on the order of the list, then queues
    // the confirmation, the typed word and the closing message. It returns the text of the last
    // dialog shown, which is how the caller learns the reason for the refusal.
    auto ripristina = [&](const char* nome) {
        for (int i = 0; i < f.List1->ListCount(); ++i)
            if (f.List1->List(i) == S(nome))
                f.List1->SetListIndex(i);
        dialoghi->Answer(ui::vbYes).Type(S("SI")).Answer(ui::vbOK);
        f.RipristinaDb_Click();
        return dialoghi->Last().text;
    };
    for (const char* estraneo : {"010124.mdb", "020124.mdb"})
        EXPECT_TRUE(ripristina(estraneo).startsWith(S("Il file selezionato non è un archivio valido"))) << estraneo;
    EXPECT_EQ(ripristina("040124.mdb"), S("Il file selezionato non è un archivio valido: ripristino non effettuato.\r"
                                          "(Manca la tabella TabellaPrenotazioniSpiaggia)"));
    {
        // The file chosen here is the good backup, so the open connection is the one reason left
        // for a refusal.
        db::Database altro = Apri();
        EXPECT_EQ(ripristina("030124.mdb"), S("IN QUESTO MOMENTO L'ARCHIVIO RISULTA OCCUPATO, \r RITENTARE L'OPERAZIONE "
                                              "DOPO AVER RIAVVIATO IL PROGRAMMA"));
    }
    QFile a(core::PercorsoDatabase);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), prima);
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 2);
    // A network folder and a wrong confirmation are refused before anything.
    f.PercorsoArchivio->SetText(S("\\\\server\\copie"));
    dialoghi->Answer(ui::vbYes).Type(S("SI")).Answer(ui::vbOK, S("Cartella di destinazione non valida"));
    f.RipristinaDb_Click();
    // No third reply is queued, because a wrong word is expected to end the procedure quietly. The
    // path is still the network one, so a word accepted by mistake would bring up the message
    // about the folder.
    dialoghi->Answer(ui::vbYes).Type(S(" SI"));
    f.RipristinaDb_Click();
}

// A desk holds the archive while what stands at its lock file's name is a
// FIFO or a folder (the desk's own file moved away): the backup and the
// restore find the archive in use at once, never free, and leave it as it is.
TEST_F(Salvataggi, ALockFileThatIsAFifoOrAFolderIsTheArchiveInUseAtOnce)
{
    // The good backup goes into a folder other than cartella, so that cartella, still missing at
    // the end, proves that no backup was written in either round.
    const QString copie = dir.filePath(S("ripristino"));
    ASSERT_TRUE(QDir().mkpath(copie));
    settings::EseguiBackup(core::PercorsoDatabase, copie + S("/030124.mdb"));
    const QString archivio = core::FileArchivio(core::PercorsoDatabase);
    const QString lck = archivio + S(".lck");
    const QByteArray l = QFile::encodeName(lck);
    auto contenuto = [&] {
        QFile a(archivio);
        return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
    };
    const QByteArray prima = contenuto();
    settings::F_Configurazioni& f = Finestra();
    f.PercorsoBackup->SetText(cartella);
    f.PercorsoArchivio->SetText(copie);
    f.Command9_Click();
    ASSERT_EQ(f.List1->ListCount(), 1);
    f.List1->SetListIndex(0);
    for (const char* caso : {"FIFO", "folder"}) {
        SCOPED_TRACE(caso);
        const bool fifo = QByteArray(caso) == "FIFO";
        db::Database altro = Apri();
        // The desk keeps its hold through the file it already has open, while the name becomes
        // free for another kind of entry. The check must then judge by what it finds at the name.
        ASSERT_TRUE(QFile::rename(lck, lck + S(".tenuto")));
        ASSERT_EQ(fifo ? ::mkfifo(l.constData(), 0666) : ::mkdir(l.constData(), 0777), 0);
        std::optional<test::Sblocco> sblocco;
        // Opening a FIFO can block until someone opens its other end. The helper is there to free
        // such a wait, with a limit of 5000, so that a blocking check fails the test instead of
        // hanging it. A folder cannot block in this way.
        if (fifo)
            sblocco.emplace(lck, 5000);
        // The backup takes the first two replies and the restore the next three, so the order of
        // the clicks must match.
        dialoghi->Answer(ui::vbYes)
            .Answer(ui::vbOK, S("Database in uso\rChiudere le applicazioni di Ondaris attive e ritentare il Backup"));
        f.Backup_Click();
        dialoghi->Answer(ui::vbYes).Type(S("SI")).Answer(ui::vbOK);
        f.RipristinaDb_Click();
        EXPECT_EQ(dialoghi->Last().text, S("IN QUESTO MOMENTO L'ARCHIVIO RISULTA OCCUPATO, \r RITENTARE L'OPERAZIONE "
                                           "DOPO AVER RIAVVIATO IL PROGRAMMA"));
        if (sblocco)
            EXPECT_FALSE(sblocco->Liberato()) << "the check of desks waited on the FIFO";
        sblocco.reset();
        altro.Close();
        // A result of zero also shows that the entry was still there after both attempts and, for
        // the folder, that nothing was put inside it, since rmdir refuses a folder that is not
        // empty.
        EXPECT_EQ(fifo ? ::unlink(l.constData()) : ::rmdir(l.constData()), 0) << "entry removed";
        // QFile::rename does not overwrite, so a file left here would make the rename of the
        // second round fail.
        QFile::remove(lck + S(".tenuto"));
    }
    EXPECT_FALSE(QFileInfo::exists(cartella));
    // Compared inside EXPECT_TRUE, a difference prints this message and not the bytes of two
    // archives.
    EXPECT_TRUE(contenuto() == prima) << "the archive was replaced or written";
}

TEST_F(Salvataggi, RestoreListIsOrderedByDate)
{
    ASSERT_TRUE(QDir().mkpath(cartella));
    settings::F_Configurazioni& f = Finestra();
    f.PercorsoArchivio->SetText(cartella);
    f.Command9_Click();
    // The notice belongs to a folder without files. One file hides it, even note.txt, which the
    // list does not show.
    EXPECT_TRUE(f.InfoCartellaBackup->Visible());
    ScriviFile(cartella + S("/note.txt"));
    f.Command9_Click();
    EXPECT_FALSE(f.InfoCartellaBackup->Visible());
    EXPECT_EQ(f.List1->ListCount(), 0);
    for (const char* n : {"140718.mdb", "010118.mdb", "311217.mdb", "altro.mdb"})
        ScriviFile(cartella + S("/") + S(n));
    f.Command9_Click();
    QStringList elenco;
    for (int i = 0; i < f.List1->ListCount(); ++i)
        elenco << f.List1->List(i);
    // By date, 31 December 2017 comes before 1 January 2018, whereas by name 311217 would come
    // last. The undated altro.mdb is left out.
    EXPECT_EQ(elenco, (QStringList{S("311217.mdb"), S("010118.mdb"), S("140718.mdb")}));
}

TEST_F(Salvataggi, AutomaticFolderQuestionAndFolderFallbacks)
{
    const QString predefinita = sys::HomeFolder() + S("/BackupOndaris/");
    settings::F_Configurazioni& f = Finestra();
    f.PercorsoBackup->SetText(QString());
    f.PercorsoBackup->LostFocus();
    EXPECT_EQ(f.PercorsoBackup->Text(), predefinita);
    // A path that differs from the default in case alone still counts as another folder and raises
    // the question. Answering No puts the default back.
    f.PercorsoBackupAutomatico->SetText(predefinita.toUpper());
    dialoghi->Answer(ui::vbNo, S("Attenzione è consigliato utilizzare la cartella di backup automatico \r predefinita (") +
                                   predefinita + S("), Continuare ugualmente?"));
    f.PercorsoBackupAutomatico->LostFocus();
    EXPECT_EQ(f.PercorsoBackupAutomatico->Text(), predefinita);
    // A cancelled picker must leave the box as it was, not empty it.
    dialoghi->CancelFolder();
    f.PercorsoBackup_DblClick();
    EXPECT_EQ(f.PercorsoBackup->Text(), predefinita);
    dialoghi->ChooseFolder(cartella);
    f.Command7_Click();
    // The chosen folder gets its trailing slash when it is put in the box.
    EXPECT_EQ(f.PercorsoArchivio->Text(), cartella + S("/"));
}

TEST_F(Salvataggi, FolderPickersStartInTheDocumentsThenWhereTheyWereLastUsed)
{
    ASSERT_TRUE(QDir().mkpath(cartella));
    settings::F_Configurazioni& f = Finestra();
    // Gives the starting folder of the latest folder dialog. It searches from the end because
    // earlier requests stay in the list, and a cancelled dialog is recorded there too.
    auto inizio = [&] {
        for (auto r = dialoghi->Requests().rbegin(); r != dialoghi->Requests().rend(); ++r)
            if (r->kind == ui::DialogKind::Folder)
                return r->defaultText;
        return S("(nessun dialogo)");
    };
    dialoghi->ChooseFolder(cartella);
    f.Command7_Click();
    EXPECT_EQ(inizio(), sys::DocumentsFolder());
    EXPECT_NE(inizio(), sys::ProgramFolder());
    dialoghi->CancelFolder();
    f.Command7_Click();
    // The folder chosen the first time is the start of the second dialog, even though that one is
    // then cancelled.
    EXPECT_EQ(inizio(), cartella);
    // Each box has its own picker.
    dialoghi->CancelFolder();
    f.PercorsoBackup_DblClick();
    EXPECT_EQ(inizio(), sys::DocumentsFolder());
    dialoghi->CancelFolder();
    f.PercorsoBackupAutomatico_DblClick();
    EXPECT_EQ(inizio(), sys::DocumentsFolder());
}

TEST_F(Salvataggi, BackupFoldersShowTheFolderTheBackupsGoTo)
{
    ui::FixedClock giorno(QDate(2018, 7, 14));
    // Stored as the older edition wrote it.
    Sql(S("INSERT INTO Configurazioni (PercorsoBackup, PercorsoBackupAutomatico) VALUES (?, ?)"),
        {S("c:\\BackupOndaris\\"), S("C:\\BackupOndaris\\Auto")});
    // A backup does not create a folder whose parent is missing, so the home must exist before
    // BackupOndaris can be made in it.
    ASSERT_TRUE(QDir().mkpath(sys::HomeFolder()));
    settings::F_Configurazioni& f = Finestra();
    const QString manuale = sys::HomeFolder() + S("/BackupOndaris/");
    EXPECT_EQ(f.PercorsoBackup->Text(), manuale);
    EXPECT_EQ(f.PercorsoBackupAutomatico->Text(), sys::HomeFolder() + S("/BackupOndaris/Auto/"));
    EXPECT_EQ(f.PercorsoArchivio->Text(), manuale);
    // The backup lands in the folder shown and the restore list finds it there.
    dialoghi->Answer(ui::vbYes).Answer(ui::vbOK, S("Procedura Terminata"));
    f.Backup_Click();
    EXPECT_TRUE(QFile::exists(f.PercorsoBackup->Text() + S("140718.mdb")));
    ASSERT_EQ(f.List1->ListCount(), 1);
    // Saved as shown.
    f.Command4_Click();
    // The table now holds the translated paths in place of the drive paths it started with.
    EXPECT_EQ(Campo("PercorsoBackup").toString(), manuale);
    EXPECT_EQ(Campo("PercorsoBackupAutomatico").toString(), sys::HomeFolder() + S("/BackupOndaris/Auto/"));
}

// The main window clicked during the backup (the window manager raises and
// activates it, the click itself goes nowhere): the settings window is in
// front again for the end of the procedure.
TEST_F(Salvataggi, TheSettingsWindowIsInFrontAgainAfterABackupWithClicksOnTheMainWindow)
{
    ui::FixedClock giorno(QDate(2018, 7, 14));
    QWidget principale;
    principale.setWindowTitle(S("Ondaris"));
    principale.resize(1024, 700);
    principale.show();
    settings::F_Configurazioni& f = Finestra();
    f.PercorsoBackup->SetText(cartella);
    // Window activation arrives through events, so a single check could come too early. This
    // handles events until the condition holds or two seconds have passed, then returns the
    // condition's last state.
    const auto attendi = [](const std::function<bool()>& fatto) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 2000 && !fatto())
            QCoreApplication::processEvents();
        return fatto();
    };
    ASSERT_TRUE(attendi([&] { return QApplication::activeWindow() == &f; }));
    // At the notice's first painting, the main window is clicked.
    struct Clic : QObject {
        QWidget* finestra = nullptr;
        bool fatto = false;
        // Installed on the application, the filter sees the events of the notice and of the
        // widgets inside it, hence the test on window(). The flag is set before the main window is
        // raised, so paintings caused by that do not repeat the click. Returning false lets the
        // painting go on.
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* w = qobject_cast<QWidget*>(o);
            if (!fatto && e->type() == QEvent::Paint && w && w->window()->objectName() == QLatin1String("F_LavoroInCorso")) {
                fatto = true;
                finestra->raise();
                finestra->activateWindow();
            }
            return false;
        }
    } clic;
    clic.finestra = &principale;
    qApp->installEventFilter(&clic);
    dialoghi->Answer(ui::vbYes, S("Eseguo il salvataggio archivio nel percorso indicato?"))
        .Answer(ui::vbOK, S("Procedura Terminata"));
    f.Backup_Click();
    qApp->removeEventFilter(&clic);
    // Without a click during the backup the final check would prove nothing.
    EXPECT_TRUE(clic.fatto);
    EXPECT_EQ(dialoghi->Pending(), 0);
    ASSERT_TRUE(QFile::exists(cartella + S("/140718.mdb")));
    EXPECT_TRUE(attendi([&] { return QApplication::activeWindow() == &f; }));
}

// Run as a second process by the test below: writes to the archive named in
// the environment until its standard input closes.
TEST(ScrittoreAiutante, ScriveFinoAllaFine)
{
    const QString percorso = qEnvironmentVariable("ONDARIS_SCRIVI_IN");
    // In an ordinary run of the tests the variable is not set and the helper skips itself.
    if (percorso.isEmpty())
        GTEST_SKIP();
    db::Database d = db::Database::Open(percorso);
    std::fputs("pronto\n", stdout);
    // Output to a pipe is buffered, so without the flush the parent could wait for this word in
    // vain.
    std::fflush(stdout);
    std::atomic<bool> fine = false;
    // Reading blocks, so it has a thread of its own while the main loop writes. The lines are
    // thrown away: what counts is the end of the input, which sets the atomic flag.
    std::thread lettore([&] {
        char riga[16];
        while (std::fgets(riga, sizeof riga, stdin)) {
        }
        fine = true;
    });
    for (int i = 0; !fine; ++i) {
        try {
            // Inserting 50 rows and deleting those with an index divisible by three, in one
            // transaction, keeps pages of the archive changing. A copy mixing pages from before
            // and after a commit could then fail its integrity check.
            d.BeginTrans();
            for (int k = 0; k < 50; ++k)
                d.Execute(S("INSERT INTO Stampa (Descrizione) VALUES (?)"), {QString(150, QLatin1Char('a' + k % 26))});
            d.Execute(S("DELETE FROM Stampa WHERE Indice % 3 = 0"));
            d.CommitTrans();
        } catch (const db::DbError&) {
            // A statement may fail while the backup holds the archive. The rollback can fail as
            // well, for example when BeginTrans was what failed, and the loop then simply tries
            // again.
            try {
                d.Rollback();
            } catch (const db::DbError&) {
            }
        }
    }
    // A std::thread destroyed while still joinable ends the process, so the reader is joined
    // first.
    lettore.join();
}

TEST_F(Salvataggi, BackupWhileAnotherProcessWritesIsConsistent)
{
    QProcess altro;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("ONDARIS_SCRIVI_IN"), core::PercorsoDatabase);
    altro.setProcessEnvironment(env);
    altro.setWorkingDirectory(dir.path());
    // The second process is this same test program, limited to the helper above. It gets the
    // archive's path through the environment.
    altro.start(QCoreApplication::applicationFilePath(), {S("--gtest_filter=ScrittoreAiutante.*")});
    ASSERT_TRUE(altro.waitForStarted(10000));
    while (!altro.readAllStandardOutput().contains("pronto"))
        ASSERT_TRUE(altro.waitForReadyRead(20000));
    // Gives the writer time to be in the middle of its transactions when the first copy starts.
    QThread::msleep(200);
    for (int i = 0; i < 3; ++i) {
        const QString copia = dir.filePath(S("copia%1.mdb").arg(i));
        const settings::Esito e = settings::EseguiBackup(core::PercorsoDatabase, copia);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        db::Database c = db::Database::Open(copia);
        db::Recordset ok = c.OpenRecordset(S("PRAGMA integrity_check"));
        EXPECT_EQ(ok.Fields(0).toString(), S("ok"));
        // The writer touches the table Stampa alone, so the one customer of the fixture must be in
        // all three copies.
        EXPECT_EQ(c.OpenRecordset(S("SELECT * FROM TabellaAnagrafiche")).RecordCount(), 1);
    }
    // Closing the channel ends the helper's input, and with it the loop that writes.
    altro.closeWriteChannel();
    ASSERT_TRUE(altro.waitForFinished(20000));
}

TEST_F(Salvataggi, DailyBackupThenPruningOfTheManualFolder)
{
    ui::FixedClock giorno(QDate(2024, 7, 26));
    const QString automatica = dir.filePath(S("automatica"));
    ASSERT_TRUE(QDir().mkpath(cartella));
    for (int g = 1; g <= 25; ++g)
        ScriviFile(cartella + S("/") + QDate(2024, 7, g).toString(S("ddMMyy")) + S(".mdb"));
    ScriviFile(cartella + S("/Note.txt"));
    Sql(S("INSERT INTO Configurazioni (SalvataggioAutomatico) VALUES (1)"));
    core::PercorsoBackup = cartella;
    core::PercorsoBackupAutomatico = automatica;
    core::NumeroBackupDaMantenere = 20;

    // A network archive gets neither.
    const QString locale = core::PercorsoDatabase;
    core::PercorsoDatabase = S("\\\\server\\dati\\Archivio.mdb");
    settings::ControllaSalvataggioAutomatico();
    // The local path must be back before the next call, which is expected to make a real backup.
    // The count of 26 below is the 25 dated files plus Note.txt, all untouched.
    core::PercorsoDatabase = locale;
    EXPECT_FALSE(QFileInfo::exists(automatica));
    EXPECT_EQ(sys::ListFiles(cartella).size(), 26);

    EXPECT_FALSE(settings::BackupOdiernoPresente());
    settings::ControllaSalvataggioAutomatico();
    Eventi();
    EXPECT_TRUE(settings::BackupOdiernoPresente());
    EXPECT_TRUE(QFileInfo::exists(automatica + S("/260724.mdb")));
    const QStringList rimasti = sys::ListFiles(cartella);
    // The new backup goes to the automatic folder, so the manual one still has 25 dates. Five go,
    // 1 to 5 July, and 20 backups plus Note.txt remain.
    EXPECT_EQ(rimasti.size(), 21);
    EXPECT_TRUE(rimasti.contains(S("Note.txt")));
    EXPECT_FALSE(rimasti.contains(S("050724.mdb")));
    EXPECT_TRUE(rimasti.contains(S("060724.mdb")));

    // A second load of the day writes nothing new and shows no notice.
    const QDateTime scritto = sys::FileDate(automatica + S("/260724.mdb"));
    // The notice of the first backup is closed, so that a text found below could come from the
    // second call alone.
    ui::Forms::Unload<core::MessaggioBox>();
    EXPECT_TRUE(settings::BackupAutomatico());
    EXPECT_EQ(Messaggio(), QString());
    EXPECT_EQ(sys::FileDate(automatica + S("/260724.mdb")), scritto);
}

// A year mistyped on the clock for 20 days, then corrected: the backups
// written under the wrong year do not push out the real ones, and each new
// day's backup stays.
TEST_F(Salvataggi, BackupsDatedAfterTodayNeverPushOutTheRealOnes)
{
    Sql(S("INSERT INTO Configurazioni (SalvataggioAutomatico) VALUES (1)"));
    core::PercorsoBackup = cartella;
    // Both folders are the same, so a new backup is itself among the files the pruning looks at.
    core::PercorsoBackupAutomatico = cartella;
    core::NumeroBackupDaMantenere = 10;
    ui::FixedClock orologio(QDate(2024, 7, 1));
    // Plays one day: sets the clock to nine, runs the check made at loading, lets pending events
    // run and closes the notice. The day's backup is looked for after that, so one that the
    // pruning removed at once is noticed.
    const auto giorno = [&](const QDate& d) {
        orologio.Set(QDateTime(d, QTime(9, 0)));
        settings::ControllaSalvataggioAutomatico();
        Eventi();
        ui::Forms::Unload<core::MessaggioBox>();
        EXPECT_TRUE(QFileInfo::exists(cartella + S("/") + settings::NomeBackup(d))) << d.toString().toStdString();
    };
    for (int g = 1; g <= 10; ++g)
        giorno(QDate(2024, 7, g));
    // While the clock is wrong these dates are not in the future, so they push out the ten of 2024
    // in the usual way. Of the twenty, 21 to 30 July 2025 remain.
    for (int g = 11; g <= 30; ++g)
        giorno(QDate(2025, 7, g));
    ASSERT_EQ(sys::ListFiles(cartella).size(), 10);  // only the wrong year's are left

    // Corrected: each day's backup stays, and the wrong year's make room.
    for (const QDate& d : {QDate(2024, 7, 11), QDate(2024, 7, 12)})
        giorno(d);
    QStringList rimasti = sys::ListFiles(cartella);
    EXPECT_EQ(rimasti.size(), 10);
    EXPECT_TRUE(rimasti.contains(S("110724.mdb")));
    EXPECT_TRUE(rimasti.contains(S("120724.mdb")));
    // Each corrected day adds one file and removes the earliest of the future dates: 210725 on the
    // 11th and 220725 on the 12th. That leaves two real backups and eight of 2025.
    EXPECT_FALSE(rimasti.contains(S("220725.mdb")));
    EXPECT_TRUE(rimasti.contains(S("230725.mdb")));

    // With real backups on the disk, those named after today go first.
    for (int g = 1; g <= 9; ++g)
        ScriviFile(cartella + S("/") + QDate(2024, 6, g).toString(S("ddMMyy")) + S(".mdb"));
    for (int g = 1; g <= 3; ++g)
        ScriviFile(cartella + S("/") + QDate(2025, 8, g).toString(S("ddMMyy")) + S(".mdb"));
    // The folder now has 23 backups. Eleven are dated after today, eight of July and three of
    // August 2025, and twelve are real. Keeping ten removes all eleven and then the two oldest
    // real ones, 1 and 2 June, so 3 June is the earliest left.
    giorno(QDate(2024, 7, 13));
    rimasti = sys::ListFiles(cartella);
    EXPECT_EQ(rimasti.size(), 10);
    EXPECT_TRUE(rimasti.contains(S("130724.mdb")));
    EXPECT_TRUE(rimasti.contains(S("030624.mdb")));
    EXPECT_FALSE(rimasti.contains(S("020624.mdb")));
    EXPECT_FALSE(rimasti.contains(S("010825.mdb")));
}

}  // namespace
}  // namespace prova
