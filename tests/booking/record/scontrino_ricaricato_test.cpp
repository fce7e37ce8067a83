// A stored receipt of an earlier day reloaded from the booking's receipt
// history into the real register window: it shows and is stored again with
// its own date, not today's.
#include "Prenotazioni.h"

#include "booking/payments/Pagamenti.h"
#include "till/MF_MisuratoreFiscale.h"

namespace prova {
namespace {

TEST_F(Prenotazioni, ScontrinoRicaricatoTieneLaSuaData)
{
    const int indice = Memorizza({Pp(S("1"), S("1"), S("01/07/2025"), S("05/07/2025"))});
    // A receipt of 01/07 (today is 10/07): its total row and two lines.
    const QDate primoLuglio(2025, 7, 1);
    const int totale = Aggiungi(S("TabellaScontriniEmessi"),
                                {{S("Tipo"), S("TOTALE SCONTRINO")}, {S("IndicePrenotazioneAssociata"), indice},
                                 {S("DataScontrino"), primoLuglio}, {S("TipoScontrino"), S("PrenotazioneSpiaggia")},
                                 {S("NumeroRiga"), 0}, {S("Descrizione"), S("Scontrino")}, {S("ImportoScontrino"), 30.0}});
    Apri().Execute(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = ? WHERE Indice = ?"), {totale, totale});
    for (int n = 1; n <= 2; ++n)
        Aggiungi(S("TabellaScontriniEmessi"),
                 {{S("Tipo"), S("RIGA SCONTRINO")}, {S("IndicePrenotazioneAssociata"), indice},
                  {S("IndiceScontrinoAssociato"), totale}, {S("DataScontrino"), primoLuglio},
                  {S("TipoScontrino"), S("PrenotazioneSpiaggia")}, {S("NumeroRiga"), n},
                  {S("Descrizione"), n == 1 ? S("Prenotazione N° 1") : S("Acconto")},
                  {S("Quantita"), n == 1 ? QVariant() : QVariant(1.0)},
                  {S("PrezzoUnitario"), n == 1 ? QVariant() : QVariant(30.0)}, {S("Reparto"), n == 1 ? S("") : S("2")}});

    F_PrenotazioneSpiaggia& f = ApriPren(indice);
    auto* g = f.Ctl<FlexGrid>(S("GrigliaScontrino"));
    ASSERT_EQ(g->Rows(), 2);
    g->SetRow(1);
    QString mostrata;
    QStringList righe;
    dialoghi->Answer(vbOK, S("Caricare lo scontrino selezionato?"));
    dialoghi->Drive([&](QWidget* w) {
        auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
        mostrata = m->DataRegistrazioneScontrino->Text();
        for (int r = 1; r < m->Scontrino->Rows(); ++r)
            righe << m->Scontrino->TextMatrix(r, 2);
        m->RegistraScontrino->fireClick();
    });
    f.Pagamenti->P().GrigliaScontrino_DblClick();

    EXPECT_EQ(mostrata, S("01/07/2025"));
    EXPECT_EQ(righe, (QStringList{S("Prenotazione N° 1"), S("Acconto")}));
    // The copy is a second receipt of the booking, dated like the one it came from.
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO'"
                      " AND IndicePrenotazioneAssociata = ? AND DataScontrino = ?"),
                    {indice, primoLuglio}),
              2);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE DataScontrino <> ?"), {primoLuglio}), 0);
    EXPECT_EQ(g->Rows(), 3);

    // A fresh receipt of the booking after it is dated today again.
    core::ModoMisuratoreFiscale = S("SCONTRINO");
    booking::payments::ServizioMisuratore& m = booking::payments::Misuratore();
    m.chiudiSeCaricato();
    m.nuovoScontrino();
    m.associa(QString::number(indice), S("PrenotazioneSpiaggia"));
    m.inserisci(S("Saldo"), S("1"), S("5"), QString(), S("2"));
    dialoghi->Drive([&](QWidget* w) {
        auto* mf = static_cast<till::MF_MisuratoreFiscale*>(w);
        mostrata = mf->DataRegistrazioneScontrino->Text();
        mf->esci->fireClick();
    });
    m.mostraModale();
    EXPECT_EQ(mostrata, S("10/07/2025"));
}

}  // namespace
}  // namespace prova
