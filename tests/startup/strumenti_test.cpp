// The archive section of the start-up window, the update launcher, the ways
// out of the window and the information window.
#include "Ambiente.h"

#include "archive/CompletamentoIndici.h"
#include "core/Archivio.h"
#include "core/LavoroInCorso.h"
#include "platform/system/Paths.h"
#include "startup/Info.h"
#include "support/indici_secondari.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

using namespace prova;
using startup::F_AvvioSelezioneUtente;

namespace {

// Creates the default archive before each test, so the start-up window finds one to open and its
// archive tools have a file to work on.
class Strumenti : public Avvio {
protected:
    void SetUp() override
    {
        Avvio::SetUp();
        ArchivioNuovo(Predefinito());
    }
};

}  // namespace

TEST_F(Strumenti, ChoosingAnArchiveOrTheDefaultOneRewritesPercorsoTxtAndReloads)
{
    // A pointer and not a reference, because it is fetched again after each reload of the window.
    F_AvvioSelezioneUtente* f = &Avvia();
    // Cancelling the file dialog must leave no trace: Percorso.txt is not created and the same
    // window stays loaded.
    dialoghi->CancelFile();
    f->Command2->fireClick();
    const ui::DialogRecord& r = dialoghi->Last();
    EXPECT_EQ(r.title, S("Find Source File"));
    EXPECT_EQ(r.filter, S("dBase Files (*.mdb)|*.mdb"));
    EXPECT_EQ(r.defaultText, S("Archivio.mdb"));
    EXPECT_EQ(r.flags, 2052);
    EXPECT_FALSE(QFile::exists(Programma("Percorso.txt")));
    EXPECT_EQ(ui::Forms::find<F_AvvioSelezioneUtente>(), f);

    // A folder whose name holds a comma: written as one quoted field.
    const QString altro = tmp.filePath(S("Stagione 2025, Rimini/Stagione.mdb"));
    ArchivioNuovo(altro);
    dialoghi->ChooseFile(altro);
    f->Command2->fireClick();
    {
        QFile p(Programma("Percorso.txt"));
        ASSERT_TRUE(p.open(QIODevice::ReadOnly));
        // Compared as raw bytes: UTF-8, quotes around the whole path and a CRLF at the end.
        // Without the quotes the comma in the folder name could split the path into two fields
        // when it is read back.
        EXPECT_EQ(p.readAll(), "\"" + altro.toUtf8() + "\"\r\n");
    }
    f = &ui::Forms::get<F_AvvioSelezioneUtente>();
    EXPECT_EQ(f->PercorsoDataBase->Text(), altro);
    EXPECT_EQ(core::PercorsoDatabase, altro);
    EXPECT_TRUE(f->Accedi->Enabled());

    // The next start reads it back whole and finds the archive.
    ui::Forms::UnloadAll();
    // The global is put back to the default path, so the chosen path seen after the new start can
    // only have come from Percorso.txt.
    core::PercorsoDatabase = Predefinito();
    f = &Avvia();
    EXPECT_EQ(f->PercorsoDataBase->Text(), altro);
    EXPECT_EQ(core::PercorsoDatabase, altro);
    EXPECT_FALSE(f->ErroreAvvio->Visible());
    EXPECT_TRUE(f->Accedi->Enabled());

    // Removed first, so that finding the file again below proves the reload made it.
    QFile::remove(Predefinito());
    f->Command3->fireClick();
    f = &ui::Forms::get<F_AvvioSelezioneUtente>();
    EXPECT_EQ(startup::LeggiPercorsoArchivio(), Predefinito());
    EXPECT_EQ(f->PercorsoDataBase->Text(), Predefinito());
    EXPECT_TRUE(QFile::exists(Predefinito()));  // created by the reload
    EXPECT_TRUE(f->Accedi->Enabled());
}

TEST_F(Strumenti, CompactionAsksForTheWordAndRefusesAnArchiveInUse)
{
    // A row to look for after the compaction, as evidence that the data came through.
    Utente(Predefinito(), S("Bruno"), QString());
    F_AvvioSelezioneUtente& f = Avvia();
    const QString parola = S("PER EFFETTUARE L'OPERAZIONE DIGITARE: confermo");
    const QString domanda = S("CONFERMI L'OTTIMIZZAZIONE DEL DATABASE");
    // The word is compared exactly: another case or a trailing blank is refused, and no
    // confirmation is scripted for these attempts.
    for (const char* altra : {"Confermo", "CONFERMO", "confermo "}) {
        dialoghi->Type(S(altra), parola);
        f.Command4->fireClick();
    }
    // The right word leads only to the question; a No there ends the operation.
    dialoghi->Type(S("confermo"), parola).Answer(ui::vbNo, domanda);
    f.Command4->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, 0);
    EXPECT_EQ(dialoghi->Last().buttons, ui::vbYesNo);

    {
        // A second connection counts as use even when it is read-only. It lives only inside this
        // block, so it is gone when the next attempt is expected to succeed.
        db::Database altro = db::Database::Open(Predefinito(), db::OpenMode::ReadOnly);
        dialoghi->Type(S("confermo"), parola)
            .Answer(ui::vbYes, domanda)
            .Answer(ui::vbOK, S("Attenzione, il DataBase risulta occupato!\r\nChiudere la finestra delle configurazioni e "
                                "ritentare l'operazione."));
        f.Command4->fireClick();
        EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
    }

    dialoghi->Type(S("confermo"), parola).Answer(ui::vbYes, domanda).Answer(ui::vbOK, S("Ottimizzazione conclusa"));
    f.Command4->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, 0);
    // Compacting keeps the same window instance, unlike choosing an archive, which reloads it.
    EXPECT_EQ(ui::Forms::find<F_AvvioSelezioneUtente>(), &f);  // not reloaded
    EXPECT_EQ(Valore(Predefinito(), S("select Utente from TabellaUtenti")), S("Bruno"));
    // The compacted copy is built beside the archive under this name and must not be left behind.
    EXPECT_FALSE(QFile::exists(QFileInfo(Predefinito()).absolutePath() + S("/compatto.mdb")));
}

// The texts the notice of long work paints, and whether the compacted copy
// had been begun at its first painting.
class DisegniLavoro : public QObject {
public:
    // Installed on the application object, the filter sees the events of widgets created later
    // too, such as the notice that appears only during the compaction.
    explicit DisegniLavoro(QString copia) : copia_(std::move(copia)) { qApp->installEventFilter(this); }
    ~DisegniLavoro() override { qApp->removeEventFilter(this); }
    QStringList testi;
    // -1 until the notice is painted, then 0 if the copy did not exist at that moment or 1 if it
    // did. The test asks for 0, which rules out both a late notice and a missing one.
    int copiaAlPrimo = -1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* l = dynamic_cast<ui::Label*>(o);
        if (e->type() == QEvent::Paint && l && l->window()->objectName() == QLatin1String("F_LavoroInCorso")) {
            // Only the first painting decides; later ones find the value already set.
            if (copiaAlPrimo < 0)
                copiaAlPrimo = QFile::exists(copia_) ? 1 : 0;
            // A label is painted many times with the same text, so each text is kept once.
            if (!l->Caption().isEmpty() && !testi.contains(l->Caption()))
                testi << l->Caption();
        }
        // False lets the event go on to the label; the filter only watches.
        return false;
    }

private:
    QString copia_;
};

TEST_F(Strumenti, TheCompactionShowsWhatItDoesBeforeItStartsAndUntilItEnds)
{
    F_AvvioSelezioneUtente& f = Avvia();
    DisegniLavoro disegni(QFileInfo(Predefinito()).absolutePath() + S("/compatto.mdb"));
    dialoghi->Type(S("confermo"), S("PER EFFETTUARE L'OPERAZIONE DIGITARE: confermo"))
        .Answer(ui::vbYes, S("CONFERMI L'OTTIMIZZAZIONE DEL DATABASE"))
        .Answer(ui::vbOK, S("Ottimizzazione conclusa"));
    f.Command4->fireClick();
    EXPECT_EQ(disegni.copiaAlPrimo, 0);
    EXPECT_TRUE(disegni.testi.contains(S("Ottimizzazione del database in corso..."))) << disegni.testi.join(S("|")).toStdString();
    EXPECT_TRUE(disegni.testi.contains(S("Controllo dell'archivio ottimizzato in corso...")))
        << disegni.testi.join(S("|")).toStdString();
    // The notice of long work must be closed by the time the click returns.
    EXPECT_FALSE(core::LavoroInCorso::Attivo());
    EXPECT_EQ(dialoghi->Last().icon, 0);
}

// Both steps of the compaction count in megabytes from their first painting:
// the copy ("0 di N MB (0%)" before its first page) and its check, which
// reads the copy through.
TEST_F(Strumenti, TheCompactionAndItsCheckCountInMegabytesFromTheirStart)
{
    {
        db::Database d = db::Database::Open(Predefinito());
        // Rows as an archive holds them: many, small.
        d.Execute(S("CREATE TABLE Zavorra (Dati BLOB)"));
        // 200,000 blobs of 450 bytes make 90,000,000 bytes, about 86 MB of 1024 * 1024 bytes. Row
        // and page overhead and the rest of the archive bring the file to the 90 asserted below,
        // large enough for the count to be painted several times.
        d.Execute(S("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 200000) "
                    "INSERT INTO Zavorra (Dati) SELECT randomblob(450) FROM n"));
        // Closed before the compaction is asked for, since an open connection would make the
        // archive count as in use.
        d.Close();
    }
    // Rounds up to whole megabytes: 1,048,577 bytes give 2, and exactly 1,048,576 give 1. It has
    // to agree with the total shown by the notice. Measured before the compaction, which may
    // change the size.
    const qint64 mb = (QFileInfo(Predefinito()).size() + 1024 * 1024 - 1) / (1024 * 1024);
    ASSERT_GE(mb, 90);
    F_AvvioSelezioneUtente& f = Avvia();
    // What the notice's two labels read at each painting of its count.
    struct Conteggi : QObject {
        QStringList visti;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* l = dynamic_cast<ui::Label*>(o);
            // Only a painting of the count label is recorded, and only once it has a text. The
            // step's title is then read from Label1, so each entry pairs a title with its count.
            if (e->type() != QEvent::Paint || !l || l->objectName() != QLatin1String("Label2")
                || l->window()->objectName() != QLatin1String("F_LavoroInCorso") || l->Caption().isEmpty())
                return false;
            auto* f = static_cast<ui::Form*>(l->window());
            const QString t = f->Ctl<ui::Label>(S("Label1"))->Caption() + S(" / ") + l->Caption();
            // Drops a repeat only when it follows directly, so the list keeps the sequence in
            // which the texts appeared.
            if (visti.isEmpty() || visti.last() != t)
                visti << t;
            return false;
        }
    } conteggi;
    qApp->installEventFilter(&conteggi);
    dialoghi->Type(S("confermo"), S("PER EFFETTUARE L'OPERAZIONE DIGITARE: confermo"))
        .Answer(ui::vbYes, S("CONFERMI L'OTTIMIZZAZIONE DEL DATABASE"))
        .Answer(ui::vbOK, S("Ottimizzazione conclusa"));
    f.Command4->fireClick();
    qApp->removeEventFilter(&conteggi);
    const QString tutti = conteggi.visti.join(S("\n"));
    ASSERT_FALSE(conteggi.visti.isEmpty());
    // The very first entry must already carry the count at zero and the full total, not a bare
    // title.
    EXPECT_EQ(conteggi.visti.first(), S("Ottimizzazione del database in corso... / 0 di %1 MB (0%)").arg(mb)) << tutti.toStdString();
    // Anchored at both ends with the dots and brackets escaped, so a text with something missing
    // or added does not match.
    const QRegularExpression copia(S("^Ottimizzazione del database in corso\\.\\.\\. / \\d+ di \\d+ MB \\(\\d+%\\)$"));
    const QRegularExpression controllo(S("^Controllo dell'archivio ottimizzato in corso\\.\\.\\. / \\d+ di \\d+ MB \\(\\d+%\\)$"));
    int nellaCopia = 0, nelControllo = 0;
    for (const QString& t : conteggi.visti) {
        // hasMatch adds 0 or 1. Each entry must fit one of the two patterns, which also excludes a
        // count shown under another title.
        nellaCopia += copia.match(t).hasMatch();
        nelControllo += controllo.match(t).hasMatch();
        EXPECT_TRUE(copia.match(t).hasMatch() || controllo.match(t).hasMatch()) << t.toStdString();
    }
    // Direct repeats were dropped, so two matches in a step mean that its text changed while it
    // ran.
    EXPECT_GE(nellaCopia, 2) << tutti.toStdString();
    EXPECT_GE(nelControllo, 2) << tutti.toStdString();
    EXPECT_EQ(dialoghi->Last().icon, 0);
}

// The pass that adds the missing indexes in the background is not another
// application: the compaction pauses it, and it then finishes what the archive lacks.
TEST_F(Strumenti, TheCompactionPausesTheBackgroundIndexesWhichThenFinish)
{
    F_AvvioSelezioneUtente& f = Avvia();
    // Lets the events queued by the start be handled before the indexes are taken away.
    QApplication::processEvents();
    const QString file = Predefinito();
    // Asks the archive file itself on every call, so it follows the progress of the pass and also
    // works after the compaction has replaced the file's content.
    auto mancanti = [&] { return archive::LeggiIndiciDaAggiungere(file, 5000).size(); };
    {
        db::Database d = db::Database::Open(file);
        test::TogliIndiciSecondari(d);
    }
    const size_t totale = mancanti();
    // With at least four missing, at least three are left after the first is added, so the slow
    // pass still has work when the compaction is asked for.
    ASSERT_GT(totale, 3u);
    // One index at a time, the archive left alone a long while after each.
    archive::RegoleIndici lente;
    lente.lavoroMassimoMs = 0;
    lente.pausaMs = 1500;
    // The start-up rules are shared by the whole process. They are saved here and put back at the
    // end, so the slow ones do not reach other tests.
    const archive::RegoleIndici prima = archive::RegoleIndiciAvvio();
    archive::RegoleIndiciAvvio() = lente;
    archive::CompletaIndiciInSottofondo(file, archive::LeggiIndiciDaAggiungere(file, 5000), lente);
    QElapsedTimer t;
    t.start();
    // Waits until the first index is in, for ten seconds at most. The sleep handles no events, so
    // the pass has to advance without this thread's event loop.
    while (mancanti() == totale && t.elapsed() < 10000)
        QThread::msleep(10);
    ASSERT_TRUE(archive::CompletamentoIndiciInCorso());
    // Makes sure the case is the intended one: the archive is in use because of the pass, the
    // condition that stops the compaction when another connection causes it.
    ASSERT_TRUE(core::FileInUso(file));

    dialoghi->Type(S("confermo"), S("PER EFFETTUARE L'OPERAZIONE DIGITARE: confermo"))
        .Answer(ui::vbYes, S("CONFERMI L'OTTIMIZZAZIONE DEL DATABASE"))
        .Answer(ui::vbOK, S("Ottimizzazione conclusa"));
    f.Command4->fireClick();
    // No scripted reply is left over: word, question and conclusion were all reached, with no
    // warning about an archive in use.
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(dialoghi->Last().icon, 0);
    // The pass is active after the compaction, so pausing it did not cancel it.
    EXPECT_TRUE(archive::CompletamentoIndiciInCorso());

    // Back to the default rules, without the long pauses, so the remaining indexes fit in the wait
    // below.
    archive::RegoleIndiciAvvio() = archive::RegoleIndici{};
    archive::CompletaIndiciInSottofondo(file, archive::LeggiIndiciDaAggiungere(file, 5000));
    t.restart();
    while (archive::CompletamentoIndiciInCorso() && t.elapsed() < 20000)
        QThread::msleep(20);
    // Stops the pass if the wait ran out, before the shared rules are restored and the missing
    // indexes are counted.
    archive::FermaCompletamentoIndici();
    archive::RegoleIndiciAvvio() = prima;
    EXPECT_EQ(mancanti(), 0u);
}

TEST_F(Strumenti, TheUpdaterStartsFromTheProgramFolderOrIsNotAvailable)
{
    // First without Download.exe in the program folder: a warning appears and nothing is launched.
    F_AvvioSelezioneUtente& f = Avvia();
    dialoghi->Answer(ui::vbOK, S("Funzione non disponibile"));
    f.AggiornamentoOnLine->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbExclamation);
    EXPECT_TRUE(avviatore.programmi.isEmpty());

    QFile exe(Programma("Download.exe"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("#!/bin/sh\n");
    exe.close();
    exe.setPermissions(exe.permissions() | QFile::ExeOwner);
    // Removed so that its presence after the click shows that this launch wrote it.
    QFile::remove(sys::MapWindowsPath(S("c:\\CVShared\\Programma.inf")));
    f.AggiornamentoOnLine->fireClick();
    EXPECT_EQ(avviatore.programmi, QStringList{Programma("Download.exe")});
    // The updater is started from the program folder, but its working folder is the shared one.
    EXPECT_EQ(avviatore.cartelle, QStringList{sys::MapWindowsPath(S("c:\\CVShared"))});
    EXPECT_TRUE(QFile::exists(sys::MapWindowsPath(S("c:\\CVShared\\Programma.inf"))));
    EXPECT_FALSE(QFile::exists(sys::MapWindowsPath(S("c:\\CVShared\\Downloadtmp.exe"))));
    EXPECT_TRUE(ui::Forms::IsLoaded<F_AvvioSelezioneUtente>());
    // Launching the updater neither closes the window nor ends the program.
    EXPECT_EQ(fine->Calls(), 0);
}

TEST_F(Strumenti, ArchiveSectionLinkAndTheWaysOut)
{
    Utente(Predefinito(), S("Bruno"), QString());
    F_AvvioSelezioneUtente& f = Avvia();
    f.Impostazioni->fireClick();
    // One pixel of tolerance: at 15 twips a pixel, 6200 twips are 413.33 pixels and cannot be met
    // exactly, while 3900 are exactly 260.
    EXPECT_NEAR(f.Height(), 6200, ui::TwipsPerPixel);
    f.Impostazioni->fireClick();
    EXPECT_EQ(f.Height(), 3900);

    f.link->fireClick();
    EXPECT_EQ(avviatore.indirizzi, QStringList{S("http://www.ondaris.it/")});

    test::key(f.Utente, Qt::Key_Escape, S("\x1b"));
    EXPECT_EQ(fine->Calls(), 1);
    // A disabled widget receives no key events, so the field is enabled by hand before Escape is
    // sent to it.
    f.Password->SetEnabled(true);
    test::key(f.Password, Qt::Key_Escape, S("\x1b"));
    EXPECT_EQ(fine->Calls(), 2);
    f.Command1->fireClick();
    // The counter adds up over the test: Escape in either field and Command1 each ask once for the
    // program's end.
    EXPECT_EQ(fine->Calls(), 3);
}

TEST_F(Strumenti, TheInformationWindowIsOneAndOpensTheMakersSite)
{
    // Set by hand because this test opens the information window without going through the
    // start-up window.
    core::SitoWeb = startup::SitoWebProgramma;
    startup::info& a = ui::Forms::get<startup::info>();
    a.Show();
    ui::Forms::get<startup::info>().Show();
    // Asking for the form twice gives the same object, so a second request cannot open a second
    // window.
    EXPECT_EQ(&ui::Forms::get<startup::info>(), &a);
    EXPECT_EQ(a.Caption(), S("INFO"));
    EXPECT_EQ(a.link->Caption(), S("www.ondaris.it"));
    // Compared through fontFamilyFor, since the family in use may be a substitute where the named
    // font is missing.
    EXPECT_EQ(a.link->FontName(), ui::fontFamilyFor(S("Verdana")));
    a.link->fireClick();
    EXPECT_EQ(avviatore.indirizzi, QStringList{S("http://www.ondaris.it/")});
}
