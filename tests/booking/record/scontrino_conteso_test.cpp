// A booking's receipt while another desk (a second connection to the file)
// works on the same booking: nothing goes to the register, which echoes every
// byte on a pseudo-terminal, for a booking changed or paid elsewhere since it
// was opened, and nothing is printed while the archive cannot store the
// receipt first.
#include "Prenotazioni.h"

#include "booking/payments/Pagamenti.h"
#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Variabili.h"
#include "support/contenuto_archivio.h"
#include "support/ui_input.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/PeerSeriale.h"

#include <QPointer>

namespace prova {
namespace {

class ScontrinoPrenotazioneConteso : public Prenotazioni {
protected:
    void SetUp() override
    {
        Prenotazioni::SetUp();
        core::MisuratoreFiscaleCollegato = true;
        core::ScriviVariabileStringa(S("MisuratoreFiscale_IvaRep_0"), S("22"));
        core::ScriviVariabileStringa(S("MisuratoreFiscale_Rep_0"), S("1"));
        core::ScriviVariabileStringa(S("MisuratoreFiscale_VerificaEsitoComunicazione"), S("1"));
    }
    void TearDown() override
    {
        core::ImpostaAttesaOccupato(core::AttesaOccupatoPredefinita);
        Prenotazioni::TearDown();
    }
    // A booking of place `posto` (1 to 4) with one item row.
    int Prenotazione(int posto = 1)
    {
        return Memorizza({Pp(S("1"), QString::number(posto), S("01/07/2025"), S("05/07/2025"))}, S("Aperto"),
                         {Riga(1, S("01/07/2025"), S("05/07/2025"), S("L"), S("1"), S("100"))});
    }
    // A stored receipt of the booking (its total row), as another desk stores it.
    void ScontrinoDi(db::Database& d, int indice)
    {
        const int totale = Aggiungi(d, S("TabellaScontriniEmessi"),
                                    {{S("Tipo"), S("TOTALE SCONTRINO")}, {S("IndicePrenotazioneAssociata"), indice},
                                     {S("DataScontrino"), D(10, 7)}, {S("TipoScontrino"), S("PrenotazioneSpiaggia")},
                                     {S("NumeroRiga"), 0}, {S("Descrizione"), S("Scontrino")},
                                     {S("ImportoScontrino"), 30.0}});
        d.Execute(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = ? WHERE Indice = ?"), {totale, totale});
        Aggiungi(d, S("TabellaScontriniEmessi"),
                 {{S("Tipo"), S("RIGA SCONTRINO")}, {S("IndicePrenotazioneAssociata"), indice},
                  {S("IndiceScontrinoAssociato"), totale}, {S("DataScontrino"), D(10, 7)},
                  {S("TipoScontrino"), S("PrenotazioneSpiaggia")}, {S("NumeroRiga"), 1}, {S("Descrizione"), S("Acconto")},
                  {S("Quantita"), 1.0}, {S("PrezzoUnitario"), 30.0}, {S("Reparto"), S("1")}});
    }
    // "ACCONTO" of 30,00 in the receipt panel.
    static void Acconto(F_PrenotazioneSpiaggia& f)
    {
        f.Ctl<OptionButton>(S("EmettiAcconto"))->SetValue(true);
        f.Pagamenti->P().EmettiAcconto_MouseUp();
        auto* importo = f.Ctl<TextBox>(S("ImportoRicevutaDaEmettere"));
        importo->SetText(S("30,00"));
        importo->fireChange();
    }
    static till::MF_MisuratoreFiscale* Registratore(QWidget* w, const PeerPty& registratore)
    {
        auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
        m->Trasmissione.impostazioneDispositivo = registratore.Percorso();
        m->Trasmissione.pausaEcoMs = 20;
        return m;
    }
    int Scontrini(int indice) const
    {
        return Conta(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO' AND "
                       "IndicePrenotazioneAssociata = ?"),
                     {indice});
    }
};

}  // namespace

// While A's register window is up, desk B saves the booking or issues a
// receipt for it; A prints, from "Emetti Scontrino..." or from a stored
// receipt reloaded out of the history: nothing reaches the register, nothing
// is stored, A is told why.
TEST_F(ScontrinoPrenotazioneConteso, NothingIsPrintedForABookingChangedOrPaidElsewhere)
{
    const QString cambiata =
        S("Attenzione, la prenotazione è stata modificata da un altro computer dopo che è stata aperta: lo scontrino "
          "non è stato stampato e nessun dato è stato registrato. Le modifiche restano nella finestra: annotarle, "
          "riaprire la prenotazione e ripeterle.");
    const QString pagata =
        S("Attenzione, un altro computer ha emesso uno scontrino per la prenotazione dopo che è stata aperta: lo "
          "scontrino non è stato stampato e nessun dato è stato registrato. Lo storico scontrini ora lo mostra: "
          "controllarlo prima di emetterne un altro.");
    const struct {
        const char* nome;
        bool dallStorico;  // the stored receipt reloaded (double click on the history)
        bool riceve;       // B issues a receipt (else B saves the booking)
        const QString& messaggio;
    } casi[] = {
        {"B saves the booking", false, false, cambiata},
        {"B issues a receipt", false, true, pagata},
        {"reloaded receipt, B saves the booking", true, false, cambiata},
        {"reloaded receipt, B issues a receipt", true, true, pagata},
    };
    int posto = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        PeerPty registratore(prova::Registratore(Eco::Corretta));
        const int indice = Prenotazione(++posto);
        if (c.dallStorico) {
            db::Database d = Apri();
            ScontrinoDi(d, indice);
        }
        F_PrenotazioneSpiaggia& f = ApriPren(indice);
        QStringList prima;
        if (c.dallStorico)
            dialoghi->Answer(vbOK, S("Caricare lo scontrino selezionato?"));
        dialoghi->Drive([&](QWidget* w) {
            {
                db::Database b = Apri();
                if (c.riceve)
                    ScontrinoDi(b, indice);
                else
                    b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET NotePrenotazione = 'B' WHERE Indice = ?"),
                              {indice});
            }
            prima = test::ContenutoArchivio(core::FileArchivio(core::PercorsoDatabase));
            test::click(Registratore(w, registratore)->EmettiScontrinoFiscale->widget());
            Attendi(5);
        });
        dialoghi->Answer(vbOK, c.messaggio);
        if (c.dallStorico) {
            auto* g = f.Ctl<FlexGrid>(S("GrigliaScontrino"));
            ASSERT_EQ(g->Rows(), 2);
            g->SetRow(1);
            g->SetCol(2);
            f.Pagamenti->P().GrigliaScontrino_DblClick();
        } else {
            Acconto(f);
            test::click(f.Ctl<CommandButton>(S("EmettiScontrino"))->widget());
        }
        Attendi(5);

        EXPECT_EQ(dialoghi->Pending(), 0) << dialoghi->Texts().join(S(" / ")).toStdString();
        EXPECT_EQ(registratore.Ricevuti(), QByteArray());
        EXPECT_EQ(test::ContenutoArchivio(core::FileArchivio(core::PercorsoDatabase)), prima);
        // The history shows what the archive holds.
        EXPECT_EQ(f.Ctl<FlexGrid>(S("GrigliaScontrino"))->Rows(), 1 + Scontrini(indice));
        f.PrenotazioneModificata = false;
        ui::Forms::UnloadAll();
    }
}

// The archive is held by another desk past every retry when A prints: the
// receipt cannot be stored, so nothing is sent and the register window stays
// open telling so; printed again once the archive is free, the receipt goes
// to the register and is stored once.
TEST_F(ScontrinoPrenotazioneConteso, NothingIsPrintedWhileTheReceiptCannotBeStored)
{
    core::ImpostaAttesaOccupato(0.3);
    PeerPty registratore(prova::Registratore(Eco::Corretta));
    const int indice = Prenotazione();
    F_PrenotazioneSpiaggia& f = ApriPren(indice);
    QByteArray bloccato;
    QString messaggio;
    bool aperta = false;
    dialoghi->Drive([&](QWidget* w) {
        till::MF_MisuratoreFiscale* m = Registratore(w, registratore);
        const QPointer<QWidget> vivo(w);
        {
            db::Database b = Apri();
            b.BeginTrans();
            b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET NotePrenotazione = 'B' WHERE Indice = ?"), {indice});
            test::click(m->EmettiScontrinoFiscale->widget());
            Attendi(5);
            bloccato = registratore.Ricevuti();
            aperta = vivo && m->isVisible();
            if (aperta)
                messaggio = m->Messaggio->Text();
            b.Rollback();
        }
        if (!aperta)
            return;
        test::click(m->EmettiScontrinoFiscale->widget());
        Attendi(5);
    });
    Acconto(f);
    test::click(f.Ctl<CommandButton>(S("EmettiScontrino"))->widget());
    Attendi(5);

    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(bloccato, QByteArray());
    EXPECT_EQ(messaggio, S("ATTENZIONE, LO SCONTRINO NON E' STATO STAMPATO: L'ARCHIVIO NON HA POTUTO MEMORIZZARLO"));
    EXPECT_TRUE(aperta);
    EXPECT_EQ(errori.annullamenti.size(), 1);
    EXPECT_TRUE(registratore.Ricevuti().contains("\"Acconto\"1*3000H1R")) << registratore.Ricevuti().toStdString();
    EXPECT_EQ(Scontrini(indice), 1);
    EXPECT_EQ(f.Ctl<FlexGrid>(S("GrigliaScontrino"))->Rows(), 2);
}

}  // namespace prova
