// The booking window's document from a booking, its linked documents and the
// deposit description it proposes, driven in the shown window.
#include "Prenotazioni.h"

#include "booking/payments/GrigliaVoci.h"
#include "core/Variabili.h"
#include "support/ui_input.h"

#include <QApplication>

using namespace prova;

namespace {

// The window's payments concern.
booking::payments::PagamentiPrenotazione& P(F_PrenotazioneSpiaggia& f) { return f.Pagamenti->P(); }

void Intestatario(F_PrenotazioneSpiaggia& f, const QString& ragSociale)
{
    booking::CopiaIntestatario c;
    c.RagSociale = ragSociale;
    f.Righe->ImpostaIntestatario(c);
}

}  // namespace

TEST_F(Prenotazioni, TipoDelDocumentoSoloDallaSuaLista)
{
    const int indice = Memorizza({Pp(S("1"), S("1"), S("01/07/2025"), S("15/07/2025"))});
    auto& f = ApriPren(indice);
    Intestatario(f, S("Rossi Mario"));
    auto* tipo = f.Ctl<ComboBox>(S("NewDocumento"));
    EXPECT_EQ(tipo->Text(), S("Ricevuta"));

    // A settlement paid by receipt or otherwise leaves the type shown; one
    // paid by invoice proposes the invoice.
    struct Caso {
        const char* pagamento;
        const char* documento;
    };
    for (const Caso& c : {Caso{"Scontrino", "Ricevuta"}, Caso{"Altro", "Ricevuta"}, Caso{"Fattura", "Fattura"}}) {
        SCOPED_TRACE(c.pagamento);
        P(f).CaricaSaldo(true, S("10/07/2025"), S("Saldo"), S(c.pagamento));
        f.Pagamenti->EmettiSaldo->SetValue(true);
        P(f).EmettiSaldo_MouseUp();
        f.Pagamenti->ImportoRicevutaDaEmettere->SetText(S("150"));
        ASSERT_TRUE(f.Pagamenti->EmettiDocumento->Enabled());
        P(f).EmettiDocumento_Click();
        ASSERT_TRUE(f.FrameCreaDoc->Visible());
        EXPECT_EQ(tipo->Text(), S(c.documento));
        const int prima = Conta(S("SELECT count(*) FROM Testate"));
        P(f).TrasformaIn_Click();
        Attendi(20);
        ASSERT_EQ(Conta(S("SELECT count(*) FROM Testate")), prima + 1);
        EXPECT_EQ(Valore(S("SELECT TipoDoc FROM Testate ORDER BY Indice DESC")).toString(), S(c.documento));
        EXPECT_EQ(Conta(S("SELECT count(*) FROM Righe WHERE TipoDoc NOT IN ('Ricevuta', 'Fattura')")), 0);
        if (auto* doc = QApplication::activeModalWidget())
            doc->close();
    }
    EXPECT_EQ(Conta(S("SELECT count(*) FROM Testate WHERE TipoDoc IN ('Scontrino', 'Altro')")), 0);
}

TEST_F(Prenotazioni, DocumentiCollegatiVuotiFinoAlPrimoSalvataggio)
{
    // A document that refers to booking number 1 of today: the number and
    // date a new booking is given.
    Aggiungi(S("Testate"), {{S("TipoDoc"), S("Ricevuta")}, {S("DataDoc"), D(10, 7)}, {S("NroDoc"), 3},
                            {S("NumeroPrenotazioneRiferimento"), 1}, {S("DataPrenotazioneRiferimento"), D(10, 7)},
                            {S("TipoPrenotazioneRiferimento"), S("Prenotazione Spiaggia")}, {S("Totale"), 50.0}});
    auto& f = Nuova({{S("1"), S("1"), S("01/07/2025"), S("15/07/2025")}});
    ASSERT_EQ(f.NumeroPrenotazione->Text(), S("1"));
    // The heading row only (the number and the date are valid), no document.
    EXPECT_EQ(f.Pagamenti->GrigliaDocumentiCollegati->Rows(), 1);
    P(f).AggiornaDocumentiCollegati_Click();
    ASSERT_EQ(f.Pagamenti->GrigliaDocumentiCollegati->Rows(), 1);
    EXPECT_EQ(f.Pagamenti->GrigliaDocumentiCollegati->TextMatrix(0, 0), S("TipoDoc"));
    // No rows at all, not even the heading, for a number 0 or a date that is none.
    const QString data = f.DataPrenotazione->Text();
    for (const auto& [numero, giorno] : {std::pair{S("0"), data}, {S("1"), S("31/02/2025")}}) {
        f.NumeroPrenotazione->SetText(numero);
        f.DataPrenotazione->SetText(giorno);
        P(f).AggiornaDocumentiCollegati_Click();
        EXPECT_EQ(f.Pagamenti->GrigliaDocumentiCollegati->Rows(), 0) << qPrintable(numero + S(" ") + giorno);
    }
    f.NumeroPrenotazione->SetText(S("1"));
    f.DataPrenotazione->SetText(data);

    // Once stored the booking is number 1 of today, and the document is its.
    Intestatario(f, S("Rossi Mario"));
    f.Registra_Click();
    ASSERT_NE(f.IndiceNumerico(), 0);
    ASSERT_EQ(f.Pagamenti->GrigliaDocumentiCollegati->Rows(), 2);
    EXPECT_EQ(f.Pagamenti->GrigliaDocumentiCollegati->TextMatrix(1, 2), S("3"));
}

TEST_F(Prenotazioni, DescrizioneAccontoPropostaAllaPrenotazioneSeguente)
{
    auto& f = Nuova({{S("1"), S("1"), S("01/07/2025"), S("15/07/2025")}});
    f.activateWindow();
    Attendi(20);
    ui::ComboBox* descrizione = P(f).Acconti().C().descrizioneLista;
    descrizione->SetFocus();
    Attendi(20);
    EXPECT_EQ(descrizione->Text(), S("Acconto"));  // nothing stored yet
    QWidget* w = QApplication::focusWidget();
    ASSERT_TRUE(w);
    test::key(w, Qt::Key_Delete);
    test::type(w, S("Anticipo"));
    test::key(w, Qt::Key_Return, S("\r"));
    Attendi(20);
    EXPECT_EQ(descrizione->Text(), S("Anticipo"));
    EXPECT_TRUE(P(f).Acconti().C().importo->hasFocus());

    ASSERT_TRUE(ui::Forms::Unload<F_PrenotazioneSpiaggia>());
    EXPECT_EQ(core::LeggiVariabileStringa(S("F_PS_L_TipoPagamentoProposto")), S("Anticipo"));

    // The next booking proposes it in its empty description.
    auto& g = Nuova({{S("1"), S("2"), S("01/07/2025"), S("15/07/2025")}});
    g.activateWindow();
    Attendi(20);
    ui::ComboBox* seconda = P(g).Acconti().C().descrizioneLista;
    ASSERT_TRUE(seconda->Text().isEmpty());
    seconda->SetFocus();
    Attendi(20);
    EXPECT_EQ(seconda->Text(), S("Anticipo"));
}
