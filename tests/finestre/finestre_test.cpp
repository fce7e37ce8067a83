// Every window of the program as an operator first meets it: opened
// offscreen on a new archive, each control inside its container and each
// caption fitting at the program's font, every button with a caption or a
// picture; and the map of a new archive showing its places' pictures.
//
// A new window is held to the same standard by adding a line to the table of
// AllWindowsFitTheirControls.
#include "beach/main/Finestra.h"

#include "archive/F_AllineamentoInCorso.h"
#include "beach/config/F_ArticoliProposti.h"
#include "beach/config/F_ConfigurazioneSpiaggia.h"
#include "beach/config/F_SettoriSpiaggia.h"
#include "beach/config/F_TipologiaArticoliSpiaggia.h"
#include "beach/config/F_TipologiaAttrezzatureSpiaggia.h"
#include "beach/config/F_TipologiaPacchettiSpiaggia.h"
#include "core/Attendere.h"
#include "core/Calendario.h"
#include "core/Globali.h"
#include "core/MessaggioBox.h"
#include "core/SelezioneStampante.h"
#include "customers/F_ElencoAnagrafiche.h"
#include "customers/F_SchedaAnagrafica.h"
#include "prices/F_ListinoIngresso.h"
#include "prices/F_ListinoSpiaggia.h"
#include "settings/F_Configurazioni.h"
#include "settings/SalvataggioAutomatico.h"
#include "reports/history/F_Planning.h"
#include "reports/history/F_StoricoPrenotazioni.h"
#include "reports/situation/F_StampaSituazione.h"
#include "reports/situation/F_StampeGiornaliere.h"
#include "startup/F_AvvioSelezioneUtente.h"
#include "startup/F_LogUtenti.h"
#include "startup/Info.h"
#include "startup/PassiArchivio.h"
#include "platform/ui/Application.h"
#include "support/ui_audit.h"

#include <QDir>

#include <functional>

namespace prova {
namespace {

class Finestre : public Finestra {
protected:
    void SetUp() override
    {
        Finestra::SetUp();
        ui::LoadQtTranslations();
        // Whatever the windows ask while they open is answered by default.
        dialoghi.reset();
        tolleranti = std::make_unique<ui::ScriptedDialogs>([](const QString&) {});
    }
    void TearDown() override
    {
        beach::main::UscitaConsentita = true;
        ui::Forms::UnloadAll();
        tolleranti.reset();
        Finestra::TearDown();
    }
    std::unique_ptr<ui::ScriptedDialogs> tolleranti;
};

template <class F>
ui::Form& Mostra()
{
    F& f = ui::Forms::get<F>();
    f.Show();
    Attendi(10);
    return f;
}

TEST_F(Finestre, AllWindowsFitTheirControls)
{
    struct Voce {
        const char* nome;
        std::function<ui::Form&()> apri;
        QStringList consentiti = {};  // placed outside on purpose
    };
    const Voce finestre[] = {
        // The archive section lies below the window's height until "Arch." makes it taller.
        {"F_AvvioSelezioneUtente", Mostra<startup::F_AvvioSelezioneUtente>,
         {"Label1", "PercorsoDataBase", "Command2", "Command3", "Command4", "Command5"}},
        {"F_LogUtenti", Mostra<startup::F_LogUtenti>},
        {"info", Mostra<startup::info>},
        // The day buttons before the first and after the last day of the month are blank.
        {"F_Calendario", Mostra<core::F_Calendario>, {"giorno"}},
        // The box shows one look at a time; the frame's edge and the controls of the
        // other looks lie beyond the window by design.
        {"MessaggioBox",
         [] () -> ui::Form& {
             core::MostraMessaggio(S("Conferma"), S("Operazione Effettuata!"), 600, 0);
             return ui::Forms::get<core::MessaggioBox>();
         },
         {"Frame1", "Ok", "Tempo"}},
        {"Attendere", Mostra<core::Attendere>},
        {"F_SelezioneStampante", Mostra<core::F_SelezioneStampante>},
        {"F_AllineamentoInCorso", Mostra<archive::F_AllineamentoInCorso>},
        // The top frame and the bottom band reach past the window's edges so that their borders do not show.
        {"F_Spiaggia", Mostra<beach::main::F_Spiaggia>, {"quadrato", "linea", "Frame1"}},
        {"F_ConfigurazioneSpiaggia", Mostra<beach::config::F_ConfigurazioneSpiaggia>},
        {"F_SettoriSpiaggia", Mostra<beach::config::F_SettoriSpiaggia>},
        {"F_TipologiaAttrezzatureSpiaggia", Mostra<beach::config::F_TipologiaAttrezzatureSpiaggia>},
        {"F_TipologiaArticoliSpiaggia", Mostra<beach::config::F_TipologiaArticoliSpiaggia>},
        {"F_TipologiaPacchettiSpiaggia", Mostra<beach::config::F_TipologiaPacchettiSpiaggia>},
        {"F_ArticoliProposti", Mostra<beach::config::F_ArticoliProposti>},
        {"F_SchedaAnagrafica", Mostra<customers::F_SchedaAnagrafica>},
        {"F_ElencoAnagrafiche", Mostra<customers::F_ElencoAnagrafiche>},
        // The VAT change group waits beyond the right edge until the window widens for it.
        {"F_ListinoSpiaggia", Mostra<prices::F_ListinoSpiaggia>, {"ModificaIva", "Label14", "IvaDa", "Label15", "IvaA"}},
        {"F_ListinoIngresso", Mostra<prices::F_ListinoIngresso>},
        // The computer's data lie below the window's visible area.
        {"F_Configurazioni", Mostra<settings::F_Configurazioni>, {"Frame14"}},
        // Kept open (nothing to prune) on a folder that exists.
        {"F_CancellaBackupVecchi",
         []() -> ui::Form& {
             core::PercorsoBackup = QDir::tempPath();
             core::NumeroBackupDaMantenere = 0;
             return Mostra<settings::F_CancellaBackupVecchi>();
         }},
        {"F_StoricoPrenotazioni", Mostra<reports::history::F_StoricoPrenotazioni>},
        {"F_Planning", Mostra<reports::history::F_Planning>},
        // The two compact-print buttons are never shown.
        {"F_StampaSituazione", Mostra<reports::situation::F_StampaSituazione>},
        {"F_StampaDettagliataGiornaliera", Mostra<reports::situation::F_StampaDettagliataGiornaliera>},
        {"F_StampaSituazioneGiornalieraAttrezzatura", Mostra<reports::situation::F_StampaSituazioneGiornalieraAttrezzatura>},
    };
    for (const Voce& v : finestre) {
        SCOPED_TRACE(v.nome);
        ui::Form& f = v.apri();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(test::AuditWindow(f, v.consentiti), QStringList()) << v.nome;
        beach::main::UscitaConsentita = true;
        ui::Forms::UnloadAll();
    }
}

TEST_F(Finestre, TheMapOfANewArchiveShowsThePicturesOfItsPlaces)
{
    // A new archive made by the creation run, as on a fresh install.
    ui::Forms::UnloadAll();
    core::ChiudiConnessioneArchivio();
    ASSERT_TRUE(QFile::remove(core::FileArchivio(core::PercorsoDatabase)));
    QDir(core::PercorsoImmaginiSpiaggia).removeRecursively();
    ASSERT_TRUE(startup::CreaArchivio());
    for (const char* nome : {"01libero.gif", "01occupato.gif", "02libero.gif", "02occupato.gif", "03libero.jpg",
                             "03occupato.jpg", "Passlibero.gif", "Passoccupato.gif", "Stablibero.gif",
                             "Staboccupato.gif"}) {
        QImage img;
        EXPECT_TRUE(img.load(core::PercorsoImmaginiSpiaggia + S(nome))) << nome;
        EXPECT_GE(img.width(), 32) << nome;
    }
    // A layout of 20 places of the five default types.
    {
        db::Database d = Apri();
        d.Execute(S("UPDATE Configurazioni SET RigheSpiaggia = 8, ColonneSpiaggia = 12"));
    }
    const struct {
        const char* codice;
        int quanti;
    } tipi[] = {{"01", 10}, {"02", 3}, {"03", 4}, {"Pass", 2}, {"Stab", 1}};
    int x = 1, y = 1, posti = 0;
    for (const auto& t : tipi) {
        for (int i = 1; i <= t.quanti; ++i) {
            Posto(S(t.codice), QString::number(++posti), x, y);
            x += 2;
            if (x > 11) {
                x = 1;
                y += 2;
            }
        }
    }
    F_Spiaggia& f = ApriFinestra();
    ASSERT_EQ(f.Mappa->NumeroArticoliDisegnati(), posti);
    for (int n = 1; n <= posti; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(f.Mappa->Articolo(n)->HasPicture());
        EXPECT_TRUE(f.Mappa->Articolo(n)->Visible());
    }
    EXPECT_FALSE(f.Mappa->ImmaginiMancanti());
    EXPECT_FALSE(f.Errore->Visible());
    // For a look: the map as it is drawn.
    const QString foto = qEnvironmentVariable("ONDARIS_BIN_DIR", QDir::currentPath()) + S("/mappa_archivio_nuovo.png");
    EXPECT_TRUE(f.grab().save(foto));
}

}  // namespace
}  // namespace prova
