#pragma once
// Fixture of the main window tests: a small beach in a throw-away archive,
// the administrator logged in with full access, the clock on a summer
// morning, the time server on a loopback port nobody listens on, and message
// boxes answered from a script.

#include "beach/ArchivioSpiaggia.h"

#include "archive/CreazioneArchivio.h"
#include "beach/main/F_Spiaggia.h"
#include "beach/main/FinestreMenu.h"

#include "platform/system/Ini.h"
#include "platform/ui/Runtime.h"

#include "support/ui_dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>

namespace prova {

using beach::main::F_Spiaggia;

// Lets the event loop run for the given milliseconds.
inline void Attendi(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class Finestra : public ArchivioSpiaggia {
protected:
    void SetUp() override
    {
        ArchivioSpiaggia::SetUp();
        orologio = std::make_unique<ui::FixedClock>(D(10, 7), QTime(10, 0));
        core::UtenteCorrente = S("Amministratore");
        core::UtenteAmministratore = true;
        core::AccessoCompleto = true;
        // The time server: a loopback port that refuses at once.
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        ServerOra(S("127.0.0.1:%1").arg(s.serverPort()));
        s.close();
        dialoghi = std::make_unique<TestDialogs>();

        Tipologia(S("1"), S("Ombrellone"));
        Tipologia(S("2"), S("Lettino"), S("Prenotabile"));
        Tipologia(S("9"), S("Bar"), S("Non Prenotabile"), 2, 1);
        for (int i = 1; i <= 4; ++i)
            Posto(S("1"), QString::number(i), i, 1);
        Posto(S("2"), S("20"), 1, 3);
        Posto(S("2"), S("21"), 2, 3);
        Posto(S("9"), S("B"), 8, 1);
    }

    void TearDown() override
    {
        beach::main::UscitaConsentita = true;
        ui::Forms::UnloadAll();
        dialoghi.reset();
        beach::main::RipristinaAperture();
        orologio.reset();
        ArchivioSpiaggia::TearDown();
    }

    void ServerOra(const QString& dove)
    {
        QDir().mkpath(sys::ConfigFolder());
        ASSERT_TRUE(sys::WritePrivateProfileString(S("Orologio"), S("ServerOra"), dove, archive::FileImpostazioni()));
    }

    // The window as the login opens it.
    F_Spiaggia& ApriFinestra()
    {
        F_Spiaggia& f = ui::Forms::get<F_Spiaggia>();
        f.Show();
        Attendi(20);
        return f;
    }

    // The element index of a drawn place, 0 when not drawn.
    static int Indice(const F_Spiaggia& f, const QString& codice, const QString& numero)
    {
        for (int n = 1; n <= f.Mappa->NumeroArticoliDisegnati(); ++n)
            if (f.Mappa->ArticoliDisegnati(n, 1) == codice && f.Mappa->ArticoliDisegnati(n, 2) == numero)
                return n;
        return 0;
    }

    std::unique_ptr<ui::FixedClock> orologio;
    std::unique_ptr<TestDialogs> dialoghi;
};

}  // namespace prova
