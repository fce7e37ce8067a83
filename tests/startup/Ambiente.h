// Fixture of the start-up tests: a home and a program folder of the test's
// own, program-wide values as at the start of the program, scripted dialogs,
// the program's end caught, and archives made by the real creation run.
#pragma once

#include "archive/CreazioneArchivio.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/system/Folders.h"
#include "platform/system/Regional.h"
#include "platform/system/Shell.h"
#include "platform/ui/Ui.h"
#include "platform/system/Files.h"
#include "startup/Accesso.h"
#include "startup/F_AvvioSelezioneUtente.h"
#include "startup/Password.h"
#include "startup/PassiArchivio.h"
#include "support/ui_dialogs.h"
#include "support/ui_input.h"
#include "support/ui_lettura.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using test::Voci;

namespace prova {

// Takes the literal as UTF-8, so accented letters in expected messages such as "non è un file di
// testo" compare equal.
inline QString S(const char* s) { return QString::fromUtf8(s); }

// Records what would be opened or started.
struct Avviatore : sys::Launcher {
    QStringList indirizzi;
    QStringList programmi;
    QStringList cartelle;
    // Returning true tells the caller that the address was opened, so the code under test goes on
    // as after a success.
    bool openUrl(const QUrl& url) override
    {
        indirizzi << url.toString();
        return true;
    }
    bool startProgram(const QString& program, const QStringList&, const QString& folder) override
    {
        // Both lists grow together: the program at index i was started with the folder at index i.
        // The arguments are not kept.
        programmi << program;
        cartelle << folder;
        return true;
    }
};

class Avvio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs; resetting the two
        // pointers while they are null does nothing.
        ASSERT_TRUE(tmp.isValid());
        core::AzzeraValoriGlobali();
        startup::PasswordPrivacyCorrente.clear();
        QDir(tmp.path()).mkpath(S("home/Documents"));
        QDir(tmp.path()).mkpath(S("programma"));
        sys::SetHomeRoot(tmp.filePath(S("home")));
        sys::SetProgramFolder(tmp.filePath(S("programma")));
        sys::SetLauncher(&avviatore);
        core::AmbienteErrori a = core::AmbienteErroriPredefinito();
        // The waiting hooks do nothing, so code that pauses through them goes on at once and puts
        // up no notice.
        a.attendi = [](double) {};
        a.mostraAttendere = [] {};
        // The hook holds this, so TearDown has to put the predefined environment back before the
        // fixture is destroyed.
        a.avvisaAnnullamento = [this](const QString& t) { annullamenti << t; };
        core::ImpostaAmbienteErrori(a);
        dialoghi = std::make_unique<TestDialogs>();
        fine = std::make_unique<ui::EndProgramCatcher>();
    }
    void TearDown() override
    {
        // Forms go first, while the scripted dialogs and the end catcher are still in place for
        // whatever the unloading sets off.
        ui::Forms::UnloadAll();
        dialoghi.reset();
        fine.reset();
        core::ImpostaAmbienteErrori(core::AmbienteErroriPredefinito());
        // The launcher is a member of this fixture; the pointer must not outlive it.
        sys::SetLauncher(nullptr);
        sys::SetProgramFolder(QString());
        sys::SetHomeRoot(QString());
        core::AzzeraValoriGlobali();
    }

    QString Programma(const char* nome) const { return tmp.filePath(S("programma/") + S(nome)); }
    QString Predefinito() const { return tmp.filePath(S("home/Documents/Archivi Ondaris/Archivio.mdb")); }

    // A new archive at the path, as the creation run leaves it (made once per program).
    void ArchivioNuovo(const QString& percorso)
    {
        static QTemporaryDir modello;
        static QString file;
        // The name is set only after every check has passed, so a failed creation is tried again
        // at the next call.
        if (file.isEmpty()) {
            // Creation works on the program-wide path, so the test's own value is kept aside and
            // put back afterwards.
            const QString prima = core::PercorsoDatabase;
            core::PercorsoDatabase = modello.filePath(S("Archivio.mdb"));
            core::PercorsoDatabaseLog = modello.filePath(S("ArchivioLogUtenti.mdb"));
            ASSERT_TRUE(startup::CreaArchivio());
            startup::ControllaVersione(core::VersioneProgramma);  // records the version
            ASSERT_TRUE(core::MessaggioErroreDatabase.isEmpty()) << core::MessaggioErroreDatabase.toStdString();
            // Cleared so that making the template is not taken for an upgrade by the test's first
            // start.
            core::AggiornamentoEseguito = false;
            file = core::PercorsoDatabase;
            core::PercorsoDatabase = prima;
            core::PercorsoDatabaseLog.clear();
        }
        QDir().mkpath(QFileInfo(percorso).absolutePath());
        // QFile::copy refuses to overwrite. The result is ignored because the file may not be
        // there yet.
        QFile::remove(percorso);
        ASSERT_TRUE(QFile::copy(file, percorso));
        QFile(percorso).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    void Sql(const QString& percorso, const QString& sql, const db::Params& p = {})
    {
        db::Database d = db::Database::Open(percorso);
        d.Execute(sql, p);
    }
    QVariant Valore(const QString& percorso, const QString& sql, const db::Params& p = {})
    {
        db::Database d = db::Database::Open(percorso);
        db::Recordset rs = d.OpenRecordset(sql, p);
        // An invalid QVariant means no row at all; PasswordConfigurazioni relies on this to decide
        // whether to insert one.
        return rs.Eof() ? QVariant() : rs.Fields(0);
    }
    // A user row; rights and flags given by field name are 1, the others 0.
    void Utente(const QString& percorso, const QString& nome, const QString& password,
                const QStringList& flag = {})
    {
        // Only these names are looked up in flag, so a misspelt one is silently ignored. NonAttivo
        // is set the same way as the rights.
        static const char* campi[] = {"Anagrafiche", "Prenotazioni", "Documenti", "Listini", "AnagraficheSoloLettura",
                                      "PrenotazioniSoloLettura", "ListiniSoloLettura", "DocumentiSoloLettura",
                                      "StoricoPrenotazioni", "Statistiche", "NonAttivo", "StampaSituazionePrenotazioni",
                                      "Planning"};
        db::Database d = db::Database::Open(percorso);
        db::Recordset rs = d.OpenRecordset(S("select * from TabellaUtenti"));
        rs.AddNew();
        rs.SetField(S("Utente"), nome);
        // Stored as given: pass the result of CifraPassword for a hashed password, or plain text
        // to imitate an older archive.
        rs.SetField(S("Password"), password);
        for (const char* c : campi)
            rs.SetField(S(c), flag.contains(S(c)) ? 1 : 0);
        rs.Update();
    }
    // A field of the settings row, which is added when there is none.
    void PasswordConfigurazioni(const QString& percorso, const QString& campo, const QString& valore)
    {
        if (!Valore(percorso, S("select Indice from Configurazioni")).isValid())
            Sql(percorso, S("insert into Configurazioni (NomePersonalizzazione) values ('')"));
        // A column name cannot be a bound parameter, so campo is joined into the text; valore is
        // bound. Without a where clause the update reaches every row.
        Sql(percorso, S("update Configurazioni set ") + campo + S(" = ?"), {valore});
    }

    startup::F_AvvioSelezioneUtente& Avvia()
    {
        auto& f = ui::Forms::get<startup::F_AvvioSelezioneUtente>();
        f.Show();
        return f;
    }

    // Declared first, so destroyed last: the folder is removed after the other members are gone.
    QTemporaryDir tmp;
    Avviatore avviatore;
    QStringList annullamenti;
    // Held by pointer so that SetUp and TearDown choose when it is installed and removed.
    std::unique_ptr<TestDialogs> dialoghi;
    std::unique_ptr<ui::EndProgramCatcher> fine;
};

// While alive, archives opened here register under the given computer name.
class Computer {
public:
    // The old value is read in the initialiser, before the body replaces it. The variable belongs
    // to the whole process, so nested objects must end in reverse order.
    explicit Computer(const char* nome) : prima_(qgetenv("ONDARIS_COMPUTERNAME")) { qputenv("ONDARIS_COMPUTERNAME", nome); }
    ~Computer()
    {
        // qgetenv gives an empty array for both an unset and an empty variable, so either one ends
        // up unset.
        if (prima_.isEmpty())
            qunsetenv("ONDARIS_COMPUTERNAME");
        else
            qputenv("ONDARIS_COMPUTERNAME", prima_);
    }

private:
    QByteArray prima_;
};

}  // namespace prova
