// A throw-away archive with the program's schema, a program folder and a home
// of the test's own, and the settings window opened on them.
#pragma once

#include "customers/ArchivioClienti.h"
#include "core/MessaggioBox.h"
#include "platform/system/Folders.h"
#include "settings/F_Configurazioni.h"

#include <QFile>

namespace prova {

class Configurazioni : public ArchivioClienti {
protected:
    void SetUp() override
    {
        ArchivioClienti::SetUp();
        corrente = QDir::currentPath();
        ASSERT_TRUE(QDir().mkpath(dir.filePath(S("programma"))));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(S("casa"))));
        programma = dir.filePath(S("programma"));
        sys::SetProgramFolder(programma);
        sys::SetHomeRoot(dir.filePath(S("casa")));
        QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(S("Nessun logo.bmp")),
                    programma + S("/Nessun logo.bmp"));
    }
    void TearDown() override
    {
        ArchivioClienti::TearDown();
        sys::SetProgramFolder(QString());
        sys::SetHomeRoot(QString());
        QDir::setCurrent(corrente);
    }

    settings::F_Configurazioni& Finestra()
    {
        settings::F_Configurazioni& f = ui::Forms::get<settings::F_Configurazioni>();
        f.Show();
        return f;
    }
    // Closes the window without its exit, as its close box does.
    static void Chiudi() { ui::Forms::Unload<settings::F_Configurazioni>(); }

    static QString Messaggio()
    {
        core::MessaggioBox* m = ui::Forms::find<core::MessaggioBox>();
        return m && m->isVisible() ? m->Scritta->Text() : QString();
    }

    QVariant Campo(const char* campo) const
    {
        return Valore(S("SELECT %1 FROM Configurazioni ORDER BY Indice").arg(S(campo)));
    }

    QString programma;
    QString corrente;
};

}  // namespace prova
