// "SALDA ED EMETTI SCONTRINO ...": the register stores the receipt and, in
// the same transaction, the settlement it goes with. The program stopped
// right after (the window's edits never saved) leaves the booking settled
// with its receipt: opened again it shows the receipt, nothing left to pay,
// and the cash book holds the balance once.
#include "Prenotazioni.h"

#include "booking/payments/Pagamenti.h"
#include "booking/payments/Saldo.h"
#include "core/Variabili.h"
#include "till/MF_MisuratoreFiscale.h"

namespace prova {
namespace {

TEST_F(Prenotazioni, UnoScontrinoDiSaldoSenzaSalvataggioLasciaLaPrenotazioneSaldata)
{
    core::MisuratoreFiscaleCollegato = true;
    // The register's department of the beach's VAT rate.
    core::ScriviVariabileStringa(S("MisuratoreFiscale_IvaRep_0"), S("22"));
    core::ScriviVariabileStringa(S("MisuratoreFiscale_Rep_0"), S("1"));
    booking::Prenotazione p;
    p.Testata.DataPrenotazione = D(1, 5);
    p.Testata.Stato = S("Aperto");
    p.Testata.Totale = 150;
    p.Testata.TotaleAcconto = 50;
    p.Posti = {Pp(S("1"), S("1"), S("01/07/2025"), S("15/07/2025"))};
    p.Righe = {Riga(1, S("01/07/2025"), S("15/07/2025"), S("L"), S("1"), S("150"))};
    p.Acconti = {{S("20/06/2025"), S("Acconto"), S("50,00"), S("Contanti")}};
    booking::OpzioniScrittura o;
    o.oggi = ui::Clock::Today();
    ASSERT_EQ(booking::ScriviPrenotazione(p, o), booking::EsitoScrittura::Registrata);
    const int indice = p.Testata.Indice;
    auto cassa = [&] {
        return Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE TipoMovimentoAssociato = 'Acconto' "
                       "AND IndiceMovimentoAssociato = ?"),
                     {indice});
    };
    auto incassato = [&] {
        return Valore(S("SELECT sum(Ingressi) FROM TabellaMovimentiSoldi WHERE TipoMovimentoAssociato = 'Acconto' "
                        "AND IndiceMovimentoAssociato = ?"),
                      {indice})
            .toDouble();
    };
    auto scontrini = [&] {
        return Conta(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO' "
                       "AND IndicePrenotazioneAssociata = ?"),
                     {indice});
    };

    {
        F_PrenotazioneSpiaggia& f = ApriPren(indice);
        ASSERT_EQ(f.Ctl<TextBox>(S("AncoraPaPagare"))->Text(), S("100,00"));
        dialoghi->Drive([](QWidget* w) { static_cast<till::MF_MisuratoreFiscale*>(w)->RegistraScontrino->fireClick(); });
        f.Pagamenti->P().SaldaConScontirno_Click();
        EXPECT_EQ(f.Saldato->Value(), vbChecked);
        // Here the program stops: what the archive holds is all a kill leaves.
        EXPECT_EQ(scontrini(), 1);
        EXPECT_EQ(Conta(S("SELECT Saldato FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}), 1);
        EXPECT_EQ(cassa(), 2);
        EXPECT_DOUBLE_EQ(incassato(), 150.0);
        f.PrenotazioneModificata = false;
        ui::Forms::UnloadAll();
    }

    // The next start: the receipt in the booking's history, nothing left to pay.
    F_PrenotazioneSpiaggia& f = ApriPren(indice);
    EXPECT_EQ(f.Pagamenti->GrigliaScontrino->Rows(), 2);
    EXPECT_EQ(f.Pagamenti->GrigliaScontrino->TextMatrix(1, 4), S("100,00"));
    EXPECT_EQ(f.Saldato->Value(), vbChecked);
    EXPECT_EQ(core::NumeroDaTesto(f.Ctl<TextBox>(S("AncoraPaPagare"))->Text()), 0.0);

    // Saved again as shown: the balance still counted once.
    dialoghi->Answer(vbYes);
    f.Registra_Click();
    EXPECT_TRUE(f.PrenotazioneRegistrata);
    EXPECT_EQ(cassa(), 2);
    EXPECT_DOUBLE_EQ(incassato(), 150.0);
    EXPECT_EQ(scontrini(), 1);
}

}  // namespace
}  // namespace prova
