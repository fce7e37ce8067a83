// The key reader window against a simulated reader on a pseudo-terminal.
#include "ArchivioCassa.h"
#include "PeerSeriale.h"

#include "till/ChiaviElettroniche.h"
#include "till/F_GestioneChiaviElettroniche.h"

#include "core/LavoroInCorso.h"
#include "core/QuandoLibero.h"

#include <QFile>

using namespace prova;
using namespace till;

namespace {

class Chiavi : public ArchivioCassa {
protected:
    void SetUp() override
    {
        ArchivioCassa::SetUp();
        ini = dir.filePath(S("config.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[setting]\r\nporta=3\r\nindirizzo=1\r\nsleep=0\r\ndelaypostcomando=120\r\n");
        till::RiabilitaPulsanteLeggiChiave = [this] { ++spiaggia; };
        till::RiabilitaPulsantiChiavePrenotazione = [this] { ++prenotazione; };
    }
    void TearDown() override
    {
        till::RiabilitaPulsanteLeggiChiave = {};
        till::RiabilitaPulsantiChiavePrenotazione = {};
        ArchivioCassa::TearDown();
    }
    F_GestioneChiaviElettroniche& Finestra(const PeerPty& peer, bool conTimer = false)
    {
        auto& f = ui::Forms::get<F_GestioneChiaviElettroniche>();
        if (!conTimer)
            f.Timer1->SetEnabled(false);  // the 2 s life is tested on its own
        f.Lettore().fileImpostazioni = ini;
        f.Lettore().impostazioneDispositivo = peer.Percorso();
        return f;
    }
    QString ini;
    int spiaggia = 0;
    int prenotazione = 0;
};

}  // namespace

TEST_F(Chiavi, LetturaDiUnaChiaveAbilitata)
{
    PeerPty peer(Lettore({}));
    Finestra(peer).Leggi_Click();
    EXPECT_EQ(peer.Ricevuti(), QByteArray("{1 }49{14}5D{12}5B"));
    EXPECT_EQ(core::CodiceChiaveLetta, S("AB12CD34"));
    EXPECT_EQ(core::CreditoChiaveLetto, S("000012,50"));
    EXPECT_FALSE(ui::Forms::IsLoaded<F_GestioneChiaviElettroniche>());
    EXPECT_EQ(spiaggia, 1);
    EXPECT_EQ(prenotazione, 0);  // only for a read started by the booking window
    core::ChiaveDaPrenotazione = true;
    Finestra(peer).Leggi_Click();
    EXPECT_EQ(core::CodiceChiaveLetta, S("AB12CD34"));
    EXPECT_EQ(prenotazione, 1);
    EXPECT_FALSE(core::ChiaveDaPrenotazione);
}

TEST_F(Chiavi, AzzeramentoPortaIlCreditoLetto)
{
    RisposteLettore r;
    r.credito = "00012345";
    PeerPty peer(Lettore(r));
    auto& f = Finestra(peer);
    QPointer<F_GestioneChiaviElettroniche> p(&f);
    f.Azzera_Click();
    EXPECT_EQ(peer.Ricevuti(), QByteArray("{12}5B{1012345}") + ComponiFrame(S("1"), S("012345")).right(2).toLatin1());
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->AzzeramentoRiuscito());
    EXPECT_EQ(ComponiFrame(S("1"), S("01250")), S("{101250}21"));
}

TEST_F(Chiavi, StatiNonAbilitatiERisposteNonValide)
{
    struct Caso {
        RisposteLettore r;
        const char* messaggio;
        QByteArray inviato;
    };
    RisposteLettore non{.stato = "2"}, estratta{.stato = "zz"}, corto{.codice = "AB1"}, credito{.credito = "12,50xyz"};
    Caso casi[] = {
        {non, "Chiave inserita riconosciuta e non abilitata", "{1 }49"},
        {estratta, "Chiave estratta!", "{1 }49"},
        {corto, "Errore di lettura chiave!", "{1 }49{14}5D{12}5B"},
        {credito, "Errore di lettura chiave!", "{1 }49{14}5D{12}5B"},
    };
    for (const Caso& c : casi) {
        PeerPty peer(Lettore(c.r));
        dialoghi->Answer(ui::vbOK, S(c.messaggio));
        Finestra(peer).Leggi_Click();
        EXPECT_EQ(peer.Ricevuti(), c.inviato) << c.messaggio;
        EXPECT_TRUE(core::CodiceChiaveLetta.isEmpty() || core::CreditoChiaveLetto.isEmpty()) << c.messaggio;
    }
    // No reset goes out for a credit that did not read.
    PeerPty peer(Lettore(credito));
    dialoghi->Answer(ui::vbOK, S("Errore di lettura chiave!"));
    Finestra(peer).Azzera_Click();
    EXPECT_EQ(peer.Ricevuti(), QByteArray("{12}5B"));
}

TEST_F(Chiavi, LettoreCheNonRispondeELaVitaDiDueSecondi)
{
    // Every wait that ends without the reply is told to the operator, once
    // per operation, before the callers get their buttons back.
    RisposteLettore muto{.muto = true};
    PeerPty peer(Lettore(muto));
    auto& f = Finestra(peer, true);
    f.Lettore().attesaMassimaMs = 60000;  // only the window's life ends the wait
    dialoghi->Answer(ui::vbOK, LettoreNonRisponde);
    f.Leggi_Click();
    EXPECT_EQ(peer.Ricevuti(), QByteArray("{1 }49"));
    EXPECT_TRUE(core::CodiceChiaveLetta.isEmpty());
    EXPECT_FALSE(ui::Forms::IsLoaded<F_GestioneChiaviElettroniche>());
    EXPECT_EQ(spiaggia, 1);

    // Without the timer, the bound of each wait ends it: a read and a reset.
    PeerPty altro(Lettore(muto));
    auto& g = Finestra(altro);
    g.Lettore().attesaMassimaMs = 200;
    dialoghi->Answer(ui::vbOK, LettoreNonRisponde);
    g.Leggi_Click();
    EXPECT_TRUE(core::CodiceChiaveLetta.isEmpty());
    EXPECT_EQ(spiaggia, 2);
    auto& h = Finestra(altro);
    h.Lettore().attesaMassimaMs = 200;
    dialoghi->Answer(ui::vbOK, LettoreNonRisponde);
    h.Azzera_Click();
    EXPECT_EQ(spiaggia, 3);

    // A reader that answers the credit but not the reset.
    RisposteLettore senzaAzzeramento;
    senzaAzzeramento.azzeramento = "";
    PeerPty terzo(Lettore(senzaAzzeramento));
    auto& k = Finestra(terzo);
    k.Lettore().attesaMassimaMs = 300;
    QPointer<F_GestioneChiaviElettroniche> p(&k);
    dialoghi->Answer(ui::vbOK, LettoreNonRisponde);
    k.Azzera_Click();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->AzzeramentoRiuscito());

    // A port that does not open sends nothing: the operator hears of it too.
    auto& z = ui::Forms::get<F_GestioneChiaviElettroniche>();
    z.Timer1->SetEnabled(false);
    z.Lettore().fileImpostazioni = ini;
    z.Lettore().impostazioneDispositivo = dir.filePath(S("nessun-lettore"));
    dialoghi->Answer(ui::vbOK, LettoreNonRisponde);
    z.Leggi_Click();
    EXPECT_TRUE(core::CodiceChiaveLetta.isEmpty());
}

// The reader's messages that come while long work is up (a backup) are each
// shown once it has ended, in the order they came: two of one read, and one
// of a window that has gone meanwhile.
TEST_F(Chiavi, MessaggiDuranteUnLavoroMostratiTuttiInOrdine)
{
    RisposteLettore non{.stato = "2"}, guasta{.codice = "AB1", .credito = "12,50xyz"};
    PeerPty primo(Lettore(non)), secondo(Lettore(guasta));
    const QString nonAbilitata = S("Chiave inserita riconosciuta e non abilitata");
    const QString errore = S("Errore di lettura chiave!");
    {
        core::LavoroInCorso lavoro(S("Backup dell'archivio in corso..."));
        QPointer<F_GestioneChiaviElettroniche> finestra(&Finestra(primo));
        finestra->Leggi_Click();
        EXPECT_FALSE(ui::Forms::IsLoaded<F_GestioneChiaviElettroniche>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(finestra);
        Finestra(secondo).Leggi_Click();
        EXPECT_EQ(secondo.Ricevuti(), QByteArray("{1 }49{14}5D{12}5B"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialoghi->Requests().empty());
        EXPECT_EQ(core::RichiesteInAttesa(), 3);
    }
    dialoghi->Answer(ui::vbOK, nonAbilitata).Answer(ui::vbOK, errore).Answer(ui::vbOK, errore);
    for (int i = 0; i < 20 && dialoghi->Pending() > 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(dialoghi->Texts(), QStringList({nonAbilitata, errore, errore}));
    EXPECT_EQ(core::RichiesteInAttesa(), 0);
}

TEST(ProtocolloChiavi, FrameEImpostazioni)
{
    EXPECT_EQ(ComponiFrame(S("1"), S(" ")), S("{1 }49"));
    EXPECT_EQ(ComponiFrame(S("1"), S("4")), S("{14}5D"));
    EXPECT_EQ(ComponiFrame(S("1"), S("2")), S("{12}5B"));
    EXPECT_EQ(ComponiFrame(S("12"), S("4")), S("{124}") + CalcolaChecksum(S("{124}")));
    EXPECT_EQ(CalcolaChecksum({}), QString());
    EXPECT_EQ(CalcolaChecksum(S("\x01")), S("01"));
    const ImpostazioniLettore senza = LeggiImpostazioniLettore(S("/nessun/file.ini"));
    EXPECT_FALSE(senza.fileTrovato);
    EXPECT_EQ(senza.porta, 1);
    EXPECT_EQ(senza.sleep, 500);
    EXPECT_EQ(senza.delaypostcomando, 150);
    EXPECT_TRUE(CodiceChiaveValido(S("AB12CD34")));
    EXPECT_FALSE(CodiceChiaveValido(S("AB12 D34")));
    EXPECT_FALSE(CreditoRispostaValido(S("0000125")));
}
