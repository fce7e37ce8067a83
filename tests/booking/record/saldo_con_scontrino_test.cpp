// A booking's receipt and what it pays go to the archive together: the
// settlement of "SALDA ED EMETTI SCONTRINO ..." (the "Saldo" deposit, its
// cash-book movement and the settled header), or a deposit of the grid not
// stored yet, is written in the register's transaction that stores the
// receipt, right before the first byte; a print the operator says was not
// issued removes both. The window then counts what was stored as saved: "Esci"
// with No keeps it, a later save is not refused by it. A receipt for an amount
// that is no deposit is told when the window is left without saving.
#include "Prenotazioni.h"

#include "booking/payments/Pagamenti.h"
#include "booking/record/RegolePrenotazione.h"
#include "core/Variabili.h"
#include "support/contenuto_archivio.h"
#include "support/ui_input.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/PeerSeriale.h"

#include <QPointer>

namespace prova {
namespace {

class SaldoConScontrino : public Prenotazioni {
protected:
    void SetUp() override
    {
        Prenotazioni::SetUp();
        core::MisuratoreFiscaleCollegato = true;
        core::ScriviVariabileStringa(S("MisuratoreFiscale_IvaRep_0"), S("22"));
        core::ScriviVariabileStringa(S("MisuratoreFiscale_Rep_0"), S("1"));
        core::ScriviVariabileStringa(S("MisuratoreFiscale_VerificaEsitoComunicazione"), S("1"));
    }
    // A booking of 150,00 with a stored deposit of 50,00: 100,00 left to pay.
    int Prenotazione()
    {
        ++posto_;
        booking::Prenotazione p;
        p.Testata.DataPrenotazione = D(1, 5);
        p.Testata.Stato = S("Aperto");
        p.Testata.Totale = 150;
        p.Testata.TotaleAcconto = 50;
        p.Posti = {Pp(S("1"), QString::number(posto_), S("01/07/2025"), S("15/07/2025"))};
        p.Righe = {Riga(1, S("01/07/2025"), S("15/07/2025"), S("L"), S("1"), S("150"))};
        p.Acconti = {{S("20/06/2025"), S("Acconto"), S("50,00"), S("Contanti")}};
        booking::OpzioniScrittura o;
        o.oggi = ui::Clock::Today();
        EXPECT_EQ(booking::ScriviPrenotazione(p, o), booking::EsitoScrittura::Registrata);
        return p.Testata.Indice;
    }
    // The register window's print on the simulated register; `emesso`, for a
    // print that fails, answers "Lo scontrino è stato emesso correttamente?",
    // and the window is left with "ANNULLA / ESCI" when it stays open.
    void Stampa(PeerPty& registratore, std::optional<bool> emesso = std::nullopt)
    {
        dialoghi->Drive([&registratore, emesso, this](QWidget* w) {
            auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
            m->Trasmissione.impostazioneDispositivo = registratore.Percorso();
            m->Trasmissione.pausaEcoMs = 20;
            const QPointer<QWidget> vivo(w);
            if (emesso)
                dialoghi->Answer(*emesso ? vbYes : vbNo, S("Lo scontrino è stato emesso correttamente?"));
            test::click(m->EmettiScontrinoFiscale->widget());
            Attendi(5);
            if (vivo && m->isVisible())
                test::click(m->esci->widget());
        });
    }
    static const StatoPagamento& Saldata()
    {
        static const StatoPagamento s{1, 1, 2, 2, 150.0};
        return s;
    }
    int posto_ = 0;  // each booking on its own place
};

}  // namespace

// The settlement printed, then the window left by "Esci": with nothing else
// changed no question and the settlement stored; with a note typed as well,
// No to the save question keeps the settlement and drops the note.
TEST_F(SaldoConScontrino, SettlingWithItsReceiptIsStoredWhateverEsciAnswers)
{
    for (const bool altreModifiche : {false, true}) {
        SCOPED_TRACE(altreModifiche ? "a note typed as well" : "nothing else changed");
        PeerPty registratore(prova::Registratore(Eco::Corretta));
        const int indice = Prenotazione();
        F_PrenotazioneSpiaggia& f = ApriPren(indice);
        if (altreModifiche)
            f.NotePrenotazione->SetText(S("Da non salvare"));
        Stampa(registratore);
        test::click(f.Ctl<CommandButton>(S("SaldaConScontirno"))->widget());
        Attendi(5);
        EXPECT_TRUE(registratore.Ricevuti().contains("\"Saldo\"1*10000H1R")) << registratore.Ricevuti().toStdString();
        EXPECT_EQ(LeggiPagamento(indice), Saldata());
        EXPECT_EQ(f.PrenotazioneModificata, altreModifiche);

        if (altreModifiche)
            dialoghi->Answer(vbNo, booking::testi::SalvareModifiche);
        const QPointer<QWidget> finestra(&f);
        test::click(f.Fine->widget());
        Attendi(5);
        EXPECT_TRUE(!finestra || !finestra->isVisible());
        EXPECT_EQ(dialoghi->Pending(), 0) << dialoghi->Texts().join(S(" / ")).toStdString();
        EXPECT_EQ(LeggiPagamento(indice), Saldata());
        EXPECT_EQ(Valore(S("SELECT NotePrenotazione FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice})
                      .toString(),
                  QString());
        EXPECT_EQ(Valore(S("SELECT DescrizioneSaldo FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice})
                      .toString(),
                  S("Saldo"));
        EXPECT_DOUBLE_EQ(
            Valore(S("SELECT TotaleAcconto FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toDouble(),
            150.0);

        // Opened again: settled, nothing left to pay, the receipt in the history.
        F_PrenotazioneSpiaggia& g = ApriPren(indice);
        EXPECT_EQ(g.Saldato->Value(), vbChecked);
        EXPECT_EQ(core::NumeroDaTesto(g.Ctl<TextBox>(S("AncoraPaPagare"))->Text()), 0.0);
        EXPECT_EQ(g.Pagamenti->GrigliaScontrino->Rows(), 2);
        ui::Forms::UnloadAll();
    }
}

// After the settle road the window's own save goes through: not refused as a
// change of another computer, and the balance counted once.
TEST_F(SaldoConScontrino, TheSaveAfterSettlingIsNotRefusedByItsOwnWrite)
{
    PeerPty registratore(prova::Registratore(Eco::Corretta));
    const int indice = Prenotazione();
    F_PrenotazioneSpiaggia& f = ApriPren(indice);
    Stampa(registratore);
    f.Pagamenti->P().SaldaConScontirno_Click();
    f.NotePrenotazione->SetText(S("Pagato alla cassa"));
    dialoghi->Answer(vbYes, booking::testi::AggiornaEsistente);
    f.Registra_Click();
    EXPECT_TRUE(f.PrenotazioneRegistrata);
    EXPECT_EQ(dialoghi->Pending(), 0) << dialoghi->Texts().join(S(" / ")).toStdString();
    EXPECT_EQ(LeggiPagamento(indice), Saldata());
    EXPECT_EQ(
        Valore(S("SELECT NotePrenotazione FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toString(),
        S("Pagato alla cassa"));
}

// The print fails: answered No the receipt and the settlement go together and
// the archive is as it was (the window keeps the settlement unsaved; "Esci"
// and No leave the archive untouched); answered Sì both stay.
TEST_F(SaldoConScontrino, APrintNotIssuedTakesTheSettlementAwayWithTheReceipt)
{
    for (const bool emesso : {false, true}) {
        SCOPED_TRACE(emesso ? "answered Si" : "answered No");
        PeerPty registratore(prova::Registratore(Eco::Diversa));
        const int indice = Prenotazione();
        // The archive's identity, made by its first receipt, stays.
        const auto contenuto = [] {
            QStringList c = test::ContenutoArchivio(core::FileArchivio(core::PercorsoDatabase));
            c.removeIf([](const QString& r) { return r.startsWith(S("Variabili|NomeVar=IdentitaArchivio|")); });
            return c;
        };
        const QStringList prima = contenuto();
        F_PrenotazioneSpiaggia& f = ApriPren(indice);
        const QPointer<F_PrenotazioneSpiaggia> aperta(&f);
        Stampa(registratore, emesso);
        f.Pagamenti->P().SaldaConScontirno_Click();
        EXPECT_FALSE(registratore.Ricevuti().isEmpty());
        if (emesso) {
            EXPECT_EQ(LeggiPagamento(indice), Saldata());
            EXPECT_FALSE(f.PrenotazioneModificata);
        } else {
            EXPECT_EQ(contenuto(), prima);
            EXPECT_TRUE(f.PrenotazioneModificata);
            EXPECT_EQ(f.Saldato->Value(), vbChecked);
            dialoghi->Answer(vbNo, booking::testi::SalvareModifiche);
            test::click(f.Fine->widget());
            Attendi(5);
            EXPECT_EQ(contenuto(), prima);
        }
        EXPECT_EQ(dialoghi->Pending(), 0) << dialoghi->Texts().join(S(" / ")).toStdString();
        if (aperta)
            aperta->PrenotazioneModificata = false;
        ui::Forms::UnloadAll();
    }
}

// A deposit typed in the grid and chosen for an "ACCONTO" receipt is stored
// with it (the window then leaves it saved); a receipt of an amount that is no
// deposit is stored alone, and "Esci" without saving says so.
TEST_F(SaldoConScontrino, ADepositReceiptStoresItsNewDepositAndAFreeAmountIsTold)
{
    for (const bool dallaGriglia : {true, false}) {
        SCOPED_TRACE(dallaGriglia ? "a new deposit of the grid" : "an amount typed in the panel");
        PeerPty registratore(prova::Registratore(Eco::Corretta));
        const int indice = Prenotazione();
        F_PrenotazioneSpiaggia& f = ApriPren(indice);
        booking::payments::GrigliaVoci& acconti = f.Pagamenti->P().Acconti();
        if (dallaGriglia) {
            acconti.C().data->SetText(S("10/07/2025"));
            acconti.SetDescrizione(S("Secondo acconto"));
            acconti.C().importo->SetText(S("30,00"));
            acconti.C().tipoPagamento->SetText(S("Contanti"));
            acconti.Registra_Click();
            ASSERT_EQ(acconti.C().griglia->Rows(), 3);
            acconti.C().griglia->SetRow(2);
            acconti.C().griglia->SetCol(0);
            acconti.Griglia_Click();
        }
        f.Ctl<OptionButton>(S("EmettiAcconto"))->SetValue(true);
        f.Pagamenti->P().EmettiAcconto_MouseUp();
        auto* importo = f.Ctl<TextBox>(S("ImportoRicevutaDaEmettere"));
        if (!dallaGriglia)
            importo->SetText(S("30,00"));
        importo->fireChange();
        ASSERT_EQ(importo->Text(), S("30,00"));
        Stampa(registratore);
        test::click(f.Ctl<CommandButton>(S("EmettiScontrino"))->widget());
        Attendi(5);
        EXPECT_TRUE(registratore.Ricevuti().contains("\"Acconto\"1*3000H1R")) << registratore.Ricevuti().toStdString();
        const StatoPagamento pagato{0, 1, 2, 2, 80.0};
        const StatoPagamento soloScontrino{0, 1, 1, 1, 50.0};
        EXPECT_EQ(LeggiPagamento(indice), dallaGriglia ? pagato : soloScontrino);

        if (dallaGriglia) {
            dialoghi->Answer(vbNo, booking::testi::SalvareModifiche);
        } else {
            dialoghi->Answer(vbOK, S("Attenzione, lo scontrino di € 30,00 emesso per la prenotazione N° %1 non è "
                                     "registrato come pagamento: l'importo non risulta tra gli acconti della "
                                     "prenotazione né nel registro di cassa. Per registrarlo aggiungere l'acconto e "
                                     "premere \"Registra\".")
                                       .arg(f.NumeroPrenotazione->Text()));
        }
        test::click(f.Fine->widget());
        Attendi(5);
        EXPECT_EQ(dialoghi->Pending(), 0) << dialoghi->Texts().join(S(" / ")).toStdString();
        EXPECT_EQ(LeggiPagamento(indice), dallaGriglia ? pagato : soloScontrino);
        ui::Forms::UnloadAll();
    }
}

}  // namespace prova
