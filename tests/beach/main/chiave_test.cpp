// "Leggi Chiave" on the main window against a simulated key reader on a
// pseudo-terminal: the booking whose electronic card is the key read opens
// with the credit read in its credit box.
#include "Finestra.h"

#include "../../till/PeerSeriale.h"

#include "booking/record/Apertura.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "till/F_GestioneChiaviElettroniche.h"

#include <QFile>

using namespace prova;

namespace {

class Chiave : public Finestra {
protected:
    void SetUp() override
    {
        Finestra::SetUp();
        booking::RegistraAperturePrenotazione();
        ini = Cartella() + S("/config.ini");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[setting]\r\nporta=3\r\nindirizzo=1\r\nsleep=0\r\ndelaypostcomando=60\r\n");
    }
    // The reader window as "Leggi Chiave" will find it: on the simulated reader.
    void Lettore(const PeerPty& peer)
    {
        auto& k = ui::Forms::get<till::F_GestioneChiaviElettroniche>();
        k.Timer1->SetEnabled(false);
        k.Lettore().fileImpostazioni = ini;
        k.Lettore().impostazioneDispositivo = peer.Percorso();
    }
    QString ini;
};

}  // namespace

TEST_F(Chiave, LeggiChiaveApreLaPrenotazioneConIlCreditoLetto)
{
    const int altra = Prenotazione(1);
    const int chiusa = Prenotazione(2, 1, 0, 100, S("Chiuso"));
    {
        db::Database d = Apri();
        d.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET CodiceSchedaElettronica = 'AB12CD34' WHERE Indice = ?"),
                  {chiusa});
    }
    F_Spiaggia& f = ApriFinestra();
    // A booking window open on another booking is closed first.
    ASSERT_TRUE(booking::ApriPrenotazione(altra));
    PeerPty peer(prova::Lettore({}));
    Lettore(peer);
    ASSERT_TRUE(f.LeggiChiaveElettronica->Enabled());
    f.LeggiChiaveElettronica->fireClick();
    auto* p = ui::Forms::find<booking::F_PrenotazioneSpiaggia>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->IndiceNumerico(), chiusa);
    EXPECT_EQ(p->NumeroPrenotazione->Text(), S("2"));
    EXPECT_EQ(p->CreditoSchedaElettronica->Text(), S("000012,50"));
    EXPECT_EQ(core::IndicePrenotazioneDaAprire, 0);
    EXPECT_TRUE(f.LeggiChiaveElettronica->Enabled());

    // A key no booking carries: the message, and no booking window.
    RisposteLettore r;
    r.codice = "ZZ99ZZ99";
    PeerPty altro(prova::Lettore(r));
    Lettore(altro);
    dialoghi->Answer(ui::vbOK, S("Attenzione nessuna prenotazione trovata! (Codice: ZZ99ZZ99 Credito: 000012,50)"));
    f.LeggiChiaveElettronica->fireClick();
    EXPECT_FALSE(ui::Forms::IsLoaded<booking::F_PrenotazioneSpiaggia>());
}
