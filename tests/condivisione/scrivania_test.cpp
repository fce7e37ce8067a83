// The desk with its archive on a shared folder that stops answering: the
// main window and the entries' window are open when the folder answers every
// request with an I/O error, then holds its requests, then answers again.
// The folder is a FUSE file system of the test's own; the desk runs in a
// child, so that a crash shows as one.

#include "beach/main/Finestra.h"

#include "core/MessaggioBox.h"
#include "entries/F_Ingressi.h"
#include "support/figlio.h"

#ifdef ONDARIS_FUSE3
#include "support/cartella_fuse.h"
#endif

#include <QElapsedTimer>
#include <QProcess>

namespace {

using prova::S;
using beach::main::F_Spiaggia;

const char* const kSotto = "ONDARIS_CARTELLA_SOTTO";
const char* const kMontaggio = "ONDARIS_CARTELLA_MONTAGGIO";
constexpr int Ingressi = 3000;

// The child: the desk on the mounted folder.
class ScrivaniaSuCartella : public prova::Finestra {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kMontaggio))
            GTEST_SKIP() << "run by CartellaCondivisa.TheDeskTellsTheFailuresAndSavesAgainWithoutCrashing";
        prova::Finestra::SetUp();
    }

    // The texts of the message boxes shown since the last call.
    QStringList Nuovi(const ui::ScriptedDialogs& d)
    {
        const QStringList tutti = d.Texts();
        const QStringList nuovi = tutti.mid(visti_);
        visti_ = int(tutti.size());
        return nuovi;
    }
    static bool DiceErroreDisco(const QStringList& testi)
    {
        for (const QString& t : testi)
            if (t.contains(S("Errore del disco o della rete")) && !t.contains(S("danneggiato")))
                return true;
        return false;
    }
    static QString Messaggio()
    {
        core::MessaggioBox* m = ui::Forms::find<core::MessaggioBox>();
        return m && m->isVisible() ? m->Scritta->Text() : QString();
    }
    static entries::F_Ingressi& ApriIngressi()
    {
        entries::F_Ingressi& e = ui::Forms::get<entries::F_Ingressi>();
        e.Show();
        prova::Attendi(50);
        return e;
    }

    int visti_ = 0;
};

TEST_F(ScrivaniaSuCartella, Esegui)
{
    const QString sotto = qEnvironmentVariable(kSotto);
    const QString montaggio = qEnvironmentVariable(kMontaggio);
    {
        // A season of entries of today, and one price.
        db::Database d = Apri();
        d.BeginTrans();
        db::Recordset rs = d.OpenTable(S("TabellaIngressi"));
        for (int i = 1; i <= Ingressi; ++i) {
            rs.AddNew();
            rs.SetField(S("NumeroIngresso"), i);
            rs.SetField(S("IndiceCliente"), 0);
            rs.SetField(S("Data"), prova::D(10, 7));
            rs.SetField(S("Ora"), QTime(9, 0));
            rs.SetField(S("Descrizione"), S("Adulto"));
            rs.SetField(S("Prezzo"), 8);
            rs.SetField(S("Quantita"), 1);
            rs.SetField(S("Totale"), 8);
            rs.SetField(S("RagSociale"), S("Cliente %1").arg(i));
            rs.Update();
        }
        rs.Close();
        d.Execute(S("INSERT INTO ListinoIngresso (Descrizione, Prezzo) VALUES ('Adulto', 8)"));
        d.CommitTrans();
    }
    // The archive goes to the share beside the mount: the kernel has read
    // none of its pages when the desk opens it.
    ASSERT_TRUE(QFile::copy(core::FileArchivio(core::PercorsoDatabase), sotto + S("/Archivio.mdb")));
    core::PercorsoDatabase = montaggio + S("/Archivio.mdb");
    dialoghi.reset();
    ui::ScriptedDialogs messaggi([](const QString&) {});

    F_Spiaggia& f = ApriFinestra();
    ASSERT_NE(Indice(f, S("1"), S("1")), 0);
    ASSERT_EQ(Nuovi(messaggi), QStringList());

    // The share answers every request with an I/O error.
    ASSERT_TRUE(test::CartellaFuse::Comanda(montaggio, "eio"));
    f.Aggiorna_Click();
    EXPECT_TRUE(DiceErroreDisco(Nuovi(messaggi))) << "the map that cannot be read says so";
    entries::F_Ingressi& e = ApriIngressi();
    EXPECT_TRUE(DiceErroreDisco(Nuovi(messaggi))) << "the list that cannot be read says so";
    e.Unload();
    prova::Attendi(20);

    // It holds every request, then fails them: the refresh ends and says so.
    ASSERT_TRUE(test::CartellaFuse::Comanda(montaggio, "blocca:1500"));
    QElapsedTimer t;
    t.start();
    f.Aggiorna_Click();
    EXPECT_GE(t.elapsed(), 1400);
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_TRUE(DiceErroreDisco(Nuovi(messaggi)));

    // It answers again: the same desk lists, draws and saves.
    ASSERT_TRUE(test::CartellaFuse::Comanda(montaggio, "passa"));
    f.Aggiorna_Click();
    EXPECT_NE(Indice(f, S("1"), S("1")), 0);
    entries::F_Ingressi& di_nuovo = ApriIngressi();
    EXPECT_EQ(di_nuovo.Griglia->Rows(), Ingressi + 1);
    di_nuovo.Descrizione->SetListIndex(0);
    di_nuovo.Registra->fireClick();
    prova::Attendi(50);
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
    EXPECT_EQ(Nuovi(messaggi), QStringList());
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenRecordset(S("SELECT count(*) FROM TabellaIngressi"));
        EXPECT_EQ(rs.Fields(0).toInt(), Ingressi + 1);
    }
    test::Segnala("SCRIVANIA FINITA");
}

}  // namespace

TEST(CartellaCondivisa, TheDeskTellsTheFailuresAndSavesAgainWithoutCrashing)
{
#ifndef ONDARIS_FUSE3
    GTEST_SKIP() << "built without libfuse3: no FUSE folder";
#else
    QTemporaryDir sotto;
    QTemporaryDir montaggio;
    ASSERT_TRUE(sotto.isValid() && montaggio.isValid());
    test::CartellaFuse cartella(sotto.path(), montaggio.path());
    if (!cartella.Montata())
        GTEST_SKIP() << "FUSE folder not available here: " << cartella.Motivo();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S(kSotto), sotto.path());
    env.insert(S(kMontaggio), montaggio.path());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {S("--gtest_filter=ScrivaniaSuCartella.Esegui")});
    ASSERT_TRUE(p.waitForStarted(20000));
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished(5000);
        ADD_FAILURE() << "the desk did not end";
    }
    const std::string uscita = p.readAll().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "the desk crashed:\n" << uscita;
    EXPECT_EQ(p.exitCode(), 0) << uscita;
    EXPECT_NE(uscita.find("SCRIVANIA FINITA"), std::string::npos) << uscita;
#endif
}
