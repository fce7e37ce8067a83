// The register window against a simulated register on a pseudo-terminal:
// the bytes on the wire, the echo verdicts, the outcome and the stored rows.
#include "ArchivioCassa.h"
#include "PeerSeriale.h"

#include "core/Variabili.h"
#include "platform/ui/Appearance.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/Scontrino.h"
#include "support/ui_audit.h"
#include "support/ui_input.h"

using namespace prova;
using namespace till;

namespace {

// Drives the receipt window through its handlers, and in places through simulated clicks and
// typing, then checks what reached the line, the window, the settings and the archive. The fixture
// seeds the settings and offers a sample receipt; Prepara opens the window on it, pointed at a
// given device. The handlers report through two places: EsitoStampa on the window holds the raw
// print verdict, and core::EsitoMisuratoreFiscale holds the outcome handed to the caller.
// Settings, the operating mode and the answers to expected dialogs must be in place before the
// step that uses them.
class Misuratore : public ArchivioCassa {
protected:
    void SetUp() override
    {
        // The tests count on what stands after these two calls: rate 10 on department 2, rate 21
        // on department 1, port 1 at 9600 baud.
        ArchivioCassa::SetUp();
        ImpostazioniIniziali();
    }
    // Two sales and a discount: 2 x 5,00 + 30,00 - 2,00 = 38,00. The discount is a line with a
    // negative price and neither quantity nor rate. Totals, wire bytes and row counts elsewhere
    // depend on these values, so a change here must be carried through to them.
    DatiScontrino Esempio() const
    {
        DatiScontrino s;
        s.IndiceAssociato = S("42");
        s.TipoScontrino = S("PrenotazioneSpiaggia");
        s.Righe = {RigaScontrino::Vendita(S("Ingresso"), S("2"), S("5,00"), S("10")),
                   RigaScontrino::Vendita(S("Acconto"), S("1"), S("30,00"), S("21")),
                   RigaScontrino::Vendita(S("Sconto"), {}, S("-2,00"), {})};
        return s;
    }
    // Opens the sample receipt ready to print, with 50 in cash so that change is due. The
    // variables are written before the window is opened. The device path and the echo pause are
    // set on the window itself, so a test that wants another pause must change it after this call.
    MF_MisuratoreFiscale& Prepara(const QString& dispositivo, bool eco = true)
    {
        core::ScriviVariabileStringa(S("MisuratoreFiscale_VerificaEsitoComunicazione"), eco ? S("1") : S("0"));
        core::ScriviVariabileStringa(S("MisuratoreFiscale_AperturaCassetto"), S("1"));
        MF_MisuratoreFiscale& mf = PreparaScontrino(Esempio());
        mf.Trasmissione.impostazioneDispositivo = dispositivo;
        mf.Trasmissione.pausaEcoMs = 150;
        mf.TotaleContanti->SetText(S("50"));
        return mf;
    }
    // Counts the total row as well as the receipt lines: a receipt with three lines gives 4, one
    // with a single line gives 2.
    int Righe() const { return Valore(S("SELECT Count(*) FROM TabellaScontriniEmessi")).toInt(); }
};

// Amounts travel in cents and the department follows the H: two at 5,00 at rate 10 become
// 2*500H2R, and 30,00 at rate 21 becomes 1*3000H1R. The discount goes out without description or
// sign, as 200H4M, and the 50 in cash as 5000H1T.
const QByteArray Atteso = "\"Ingresso\"2*500H2R\"Acconto\"1*3000H1R200H4M5000H1Ta";

}  // namespace

TEST_F(Misuratore, ScontrinoInviatoBytePerByteEMemorizzato)
{
    // The peer is created before the window because its path is the device the window has to open.
    PeerPty peer(Registratore(Eco::Corretta));
    MF_MisuratoreFiscale& mf = Prepara(peer.Percorso());
    EXPECT_EQ(mf.TotaleScontrino->Text(), S("38,00"));
    // 50,00 in cash less the total of 38,00.
    EXPECT_EQ(mf.TotaleResto->Text(), S("12,00"));
    mf.EmettiScontrinoFiscale_Click();
    EXPECT_EQ(peer.Ricevuti(), Atteso);
    EXPECT_EQ(core::EsitoMisuratoreFiscale, S("STAMPA OK"));
    EXPECT_FALSE(ui::Forms::IsLoaded<MF_MisuratoreFiscale>());

    db::Database d = Apri();
    db::Recordset rs = d.OpenRecordset(S("SELECT * FROM TabellaScontriniEmessi ORDER BY NumeroRiga"));
    ASSERT_EQ(rs.RecordCount(), 4);
    // Taken while the total row is current: the line rows point back to it through
    // IndiceScontrinoAssociato.
    const int totale = db::toLong(rs.Fields(S("Indice")));
    EXPECT_EQ(db::toText(rs.Fields(S("Tipo"))), S("TOTALE SCONTRINO"));
    EXPECT_EQ(db::toDouble(rs.Fields(S("ImportoScontrino"))), 38.0);
    EXPECT_EQ(db::toText(rs.Fields(S("Descrizione"))), S("Scontrino"));
    const char* descrizioni[] = {"Ingresso", "Acconto", "Sconto"};
    // The discount's missing quantity reads as 0 and its price keeps the minus sign. Its
    // department is stored empty although the wire carries H4 for it.
    const double quantita[] = {2, 1, 0}, prezzi[] = {5, 30, -2};
    const char* reparti[] = {"2", "1", ""};
    for (int i = 0; i < 3; ++i) {
        rs.MoveNext();
        EXPECT_EQ(db::toLong(rs.Fields(S("NumeroRiga"))), i + 1);
        EXPECT_EQ(db::toLong(rs.Fields(S("IndiceScontrinoAssociato"))), totale);
        EXPECT_EQ(db::toLong(rs.Fields(S("IndicePrenotazioneAssociata"))), 42);
        EXPECT_EQ(db::toText(rs.Fields(S("TipoScontrino"))), S("PrenotazioneSpiaggia"));
        EXPECT_EQ(db::toText(rs.Fields(S("Descrizione"))), S(descrizioni[i]));
        EXPECT_EQ(db::toDouble(rs.Fields(S("Quantita"))), quantita[i]);
        EXPECT_EQ(db::toDouble(rs.Fields(S("PrezzoUnitario"))), prezzi[i]);
        EXPECT_EQ(db::toText(db::nz(rs.Fields(S("Reparto")), QString())), S(reparti[i]));
    }
}

TEST_F(Misuratore, VerdettiDellEcoDalRegistratore)
{
    // An echo that is only a prefix still counts as printed; a different echo and no echo at all
    // give two distinct errors.
    struct Caso {
        Eco modo;
        const char* esito;
    } casi[] = {{Eco::Prefisso, "STAMPA OK"}, {Eco::Diversa, "ERRORE"}, {Eco::Muta, "IL MISURATORE FISCALE NON RISPONDE"}};
    for (const Caso& c : casi) {
        PeerPty peer(Registratore(c.modo, 18));
        MF_MisuratoreFiscale& mf = Prepara(peer.Percorso());
        // The question comes up inside the click, so its answer has to be queued beforehand. The
        // successful case asks nothing and gets no answer queued.
        if (QString::fromUtf8(c.esito) != S("STAMPA OK"))
            dialoghi->Answer(ui::vbNo, S("Lo scontrino è stato emesso correttamente?"));
        mf.EmettiScontrinoFiscale_Click();
        // The bytes are the same for the three verdicts: a wrong or absent echo does not cut the
        // receipt short.
        EXPECT_EQ(peer.Ricevuti(), Atteso);
        EXPECT_EQ(core::EsitoMisuratoreFiscale, S(c.esito));
        if (QString::fromUtf8(c.esito) != S("STAMPA OK")) {
            // No keeps the window open with the error, and stores nothing.
            ASSERT_TRUE(ui::Forms::IsLoaded<MF_MisuratoreFiscale>());
            EXPECT_EQ(mf.Messaggio->Text(), S(c.esito));
            EXPECT_EQ(mf.EmettiScontrinoFiscale->Caption(), S("STAMPA SCONTRINO"));
            EXPECT_EQ(Righe(), 0);
            // Leaving the window replaces the error with the cancelled outcome, so the error has
            // to be checked before this call.
            mf.esci_Click();
            EXPECT_EQ(core::EsitoMisuratoreFiscale, S("ANNULLA SCONTRINO"));
        }
        // The successful case stores four rows; left in place, they would break the zero count
        // expected in the next case.
        Sql(S("DELETE FROM TabellaScontriniEmessi"));
    }
}

TEST_F(Misuratore, RegistratoreCheNonTaceMaiFiniscePerTempo)
{
    PeerPty peer(Registratore(Eco::Muta));
    // The register never echoes the receipt but keeps sending other bytes. The line therefore
    // never falls quiet, and the verdict is TIME OUT instead of the one for a register that does
    // not answer.
    peer.Chiacchiera("x", 5);
    MF_MisuratoreFiscale& mf = Prepara(peer.Percorso());
    mf.Trasmissione.pausaEcoMs = 100;
    dialoghi->Answer(ui::vbYes, S("Lo scontrino è stato emesso correttamente?"));
    mf.EmettiScontrinoFiscale_Click();
    // The operator's Yes changes only the outcome for the caller; the window's own verdict still
    // records the time out.
    EXPECT_EQ(mf.EsitoStampa, S("TIME OUT"));
    // Yes: the operator confirms the receipt came out; it is stored.
    EXPECT_EQ(core::EsitoMisuratoreFiscale, S("STAMPA OK"));
    EXPECT_EQ(Righe(), 4);
}

TEST_F(Misuratore, ErroreDiPortaRiferitoAncheSenzaVerificaEco)
{
    // The device path names a port that does not exist, and the echo check is off, so the error
    // can only come from the port operations themselves.
    MF_MisuratoreFiscale& mf = Prepara(dir.filePath(S("nessuna-porta")) , false);
    dialoghi->Answer(ui::vbNo, S("Lo scontrino è stato emesso correttamente?"));
    mf.EmettiScontrinoFiscale_Click();
    // The open fails, then each write on the closed port: the last error stands.
    EXPECT_EQ(mf.EsitoStampa, S("8012 - Operazione non valida a porta chiusa"));
    // After a No the caller receives the port error text unchanged.
    EXPECT_EQ(core::EsitoMisuratoreFiscale, mf.EsitoStampa);
    EXPECT_EQ(Righe(), 0);
}

TEST_F(Misuratore, RifiutiPrimaDellInvioEUsciteDallaFinestra)
{
    // An empty receipt: the message only, no question, nothing stored.
    DatiScontrino vuoto;
    vuoto.IndiceAssociato = S("5");
    MF_MisuratoreFiscale& mf = PreparaScontrino(vuoto);
    mf.EmettiScontrinoFiscale_Click();
    EXPECT_EQ(mf.Messaggio->Text(), S("NESSUNA RIGA DA STAMPARE"));
    EXPECT_EQ(core::EsitoMisuratoreFiscale, S("NESSUNA RIGA DA STAMPARE"));
    EXPECT_TRUE(ui::Forms::IsLoaded<MF_MisuratoreFiscale>());
    // An empty receipt cannot be registered either: its total is zero, the message says so and the
    // window stays open.
    dialoghi->Answer(ui::vbOK, S("Il totale dello scontrino deve essere positivo"));
    mf.RegistraScontrino_Click();
    EXPECT_TRUE(ui::Forms::IsLoaded<MF_MisuratoreFiscale>());

    // The protocol box typed over refuses every print.
    mf.ModelloMisuratoreFiscale->SetText(S("ALTRO"));
    mf.Descrizione->SetText(S("Ingresso"));
    mf.Quantita->SetText(S("1"));
    mf.PrezzoUnitario->SetText(S("5"));
    mf.Iva->SetText(S("10"));
    mf.Insert_Click();
    // An emptied description shows that the line was accepted, so the refusal that follows is due
    // to the protocol and not to an empty receipt.
    EXPECT_TRUE(mf.Descrizione->Text().isEmpty());
    mf.EmettiScontrinoFiscale_Click();
    EXPECT_EQ(core::EsitoMisuratoreFiscale, S("SELEZIONARE IL PROTOCOLLO DI COMUNICAZIONE"));

    // Registering only stores without printing; the close box cancels.
    mf.RegistraScontrino_Click();
    EXPECT_EQ(core::EsitoMisuratoreFiscale, S("REGISTRA SOLO"));
    EXPECT_EQ(Righe(), 2);
    MF_MisuratoreFiscale& altro = PreparaScontrino(Esempio());
    EXPECT_TRUE(core::EsitoMisuratoreFiscale.isEmpty());  // a fresh window forgets the last outcome
    altro.close();
    EXPECT_EQ(core::EsitoMisuratoreFiscale, S("ANNULLA SCONTRINO"));
}

TEST_F(Misuratore, RigheRifiutateECassaEResto)
{
    DatiScontrino s = Esempio();
    // Rate 22 is tied to no department, so this line is refused and counted while the other three
    // go in.
    s.Righe.push_back(RigaScontrino::Vendita(S("Iva mancante"), S("1"), S("3"), S("22")));
    int rifiutate = 0;
    MF_MisuratoreFiscale& mf = PreparaScontrino(s, &rifiutate);
    EXPECT_EQ(rifiutate, 1);
    EXPECT_EQ(mf.Messaggio->Text(), S("ASSOCIAZIONE DEL REPARTO NON SUPPORTATA"));
    // A heading row plus the three accepted lines; row 1 is therefore the first sale.
    EXPECT_EQ(mf.Scontrino->Rows(), 4);
    // Cash below the total of 38,00 leaves the change empty instead of showing a negative amount.
    mf.TotaleContanti->SetText(S("10"));
    EXPECT_TRUE(mf.TotaleResto->Text().isEmpty());
    mf.TotaleContanti->SetText(S("40,5"));
    // Leaving the box rewrites 40,5 with two decimals; the change is 40,50 - 38,00 = 2,50.
    mf.TotaleContanti_LostFocus();
    EXPECT_EQ(mf.TotaleContanti->Text(), S("40,50"));
    EXPECT_EQ(mf.TotaleResto->Text(), S("2,50"));
    // The second payment type takes no cash amount: the box is emptied and disabled.
    mf.TipoDiPagamento->SetListIndex(1);
    EXPECT_TRUE(mf.TotaleContanti->Text().isEmpty());
    EXPECT_FALSE(mf.TotaleContanti->Enabled());
    // Removing a line asks, then the total follows.
    mf.Scontrino->SetRow(2);
    mf.Scontrino->SetCol(8);
    dialoghi->Answer(ui::vbYes, S("Rimuovere la riga?"));
    mf.Scontrino_Click();
    EXPECT_EQ(mf.TotaleScontrino->Text(), S("8,00"));
}

TEST_F(Misuratore, ImpostazioniCaricateEMemorizzate)
{
    core::ModoMisuratoreFiscale = S("CONFIGURAZIONE");
    auto& mf = ui::Forms::get<MF_MisuratoreFiscale>();
    EXPECT_FALSE(mf.ProvaScontrino->Visible());
    // IvaRep and Rep are paired by index: entry 1 sends rate 10 to department 2.
    EXPECT_EQ(mf.IvaRep[1]->Text(), S("10"));
    EXPECT_EQ(mf.Rep[1]->Text(), S("2"));
    EXPECT_EQ(mf.UtilizzaPortaSeriale->Value(), 1);
    EXPECT_EQ(mf.PortaCom->Text(), S("1"));
    EXPECT_EQ(mf.BaudRate->Text(), S("9600"));
    EXPECT_EQ(mf.Parita->Text(), S("n"));
    EXPECT_EQ(mf.FlowControl->Text(), S("No"));
    EXPECT_FALSE(mf.FrameConfigurazioneAvanzata->Visible());
    // A value the box holds is written plainly; anything else stays as typed.
    for (auto [dentro, fuori] : {std::pair{"0", "0"}, {"abc", "abc"}, {"1200", "1200"}, {"12.7", "12.7"},
                                 {"1199", "1199"}, {" 012 ", "12"}, {"", ""}}) {
        mf.Rep[4]->SetText(S(dentro));
        mf.Rep_LostFocus(4);
        EXPECT_EQ(mf.Rep[4]->Text(), S(fuori)) << dentro;
    }
    // Rates, unlike departments, may have decimals: 5,50 is accepted and shortened to 5,5, while
    // 100 is already out of range.
    for (auto [dentro, fuori] : {std::pair{"100", "100"}, {"-4", "-4"}, {"abc", "abc"}, {" 21 ", "21"},
                                 {"5,50", "5,5"}, {"", ""}}) {
        mf.IvaRep[4]->SetText(S(dentro));
        mf.IvaRep_LostFocus(4);
        EXPECT_EQ(mf.IvaRep[4]->Text(), S(fuori)) << dentro;
    }
    mf.IvaRep[4]->SetText({});
    mf.Rep[4]->SetText({});
    mf.FlowControl->SetListIndex(2);
    mf.StopBib->SetListIndex(1);
    mf.MemorizzaParametri_Click();
    // Flow control is stored as its list position, 2 for RTS, whereas the stop bits are stored as
    // the text shown. Reordering the flow control list would change the meaning of stored
    // settings.
    EXPECT_EQ(core::LeggiVariabileStringa(S("MisuratoreFiscale_FlowControl_N")), S("2"));
    EXPECT_EQ(core::LeggiVariabileStringa(S("MisuratoreFiscale_StopBib")), S("1.5"));
    // Written after the store and before the window is opened again, so that the new window loads
    // this value.
    core::ScriviVariabileStringa(S("MisuratoreFiscale_SDP"), S("nessuno"));
    core::ModoMisuratoreFiscale = S("VISIBILE");
    auto& di_nuovo = ui::Forms::get<MF_MisuratoreFiscale>();
    EXPECT_EQ(di_nuovo.FlowControl->Text(), S("RTS"));
    EXPECT_EQ(di_nuovo.StopBib->Text(), S("1.5"));
    EXPECT_TRUE(di_nuovo.SDP_Nessuno->Value());
    EXPECT_TRUE(di_nuovo.FrameComandiElemantari->Visible());
}

// The operator types a department or a rate beyond its box and clicks
// "MEMORIZZA": the store refuses with the box named and keeps what it held.
TEST_F(Misuratore, UnRepartoOUnIvaFuoriMisuraNonVieneMemorizzato)
{
    core::ModoMisuratoreFiscale = S("CONFIGURAZIONE");
    auto& mf = ui::Forms::get<MF_MisuratoreFiscale>();
    mf.Show();
    // Enters text as an operator would, with a click for focus and then keystrokes, after clearing
    // the old content. A failed ASSERT here leaves only the lambda; the calling test goes on.
    const auto digita = [&](ui::TextBox* box, const QString& testo) {
        test::userClick(box->widget());
        ASSERT_EQ(QApplication::focusWidget(), box->widget());
        box->SetText({});
        test::type(box->widget(), testo);
    };
    // The cases sit on the edges: 1200 is one above the highest department, 0 is below the lowest,
    // and 99999999999 does not fit a 32-bit integer. 1e3 is refused although it would be 1000, in
    // range, if read as a number.
    const struct {
        int riga;
        bool reparto;
        const char* testo;
    } casi[] = {{1, true, "1200"}, {1, true, "0"}, {1, true, "12.7"}, {1, true, "99999999999"}, {1, true, "-5"},
                {1, true, "1e3"},  {3, false, "100"}, {3, false, "-4"}, {3, false, "abc"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        ui::TextBox* box = c.reparto ? mf.Rep[c.riga] : mf.IvaRep[c.riga];
        // The box was loaded from the settings, so this text serves both as the stored value
        // expected after the refusal and as the one to put back.
        const QString prima = box->Text();
        digita(box, S(c.testo));
        dialoghi->Answer(ui::vbOK, c.reparto ? MessaggioRepNonValido : MessaggioIvaRepNonValida);
        test::userClick(mf.MemorizzaParametri->widget());
        // An answer still pending would mean that the message never appeared.
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_TRUE(ui::Forms::IsLoaded<MF_MisuratoreFiscale>());
        EXPECT_EQ(box->Text(), S(c.testo));
        EXPECT_EQ(core::LeggiVariabileStringa((c.reparto ? S("MisuratoreFiscale_Rep_") : S("MisuratoreFiscale_IvaRep_"))
                                              + QString::number(c.riga)),
                  prima);
        // Puts the valid value back so that the next case has a single wrong box and gets the
        // message meant for it.
        box->SetText(prima);
    }
    // Values the boxes hold are stored, written plainly.
    digita(mf.Rep[1], S(" 0099"));
    digita(mf.IvaRep[6], S("22"));
    digita(mf.Rep[6], S("1199"));
    test::userClick(mf.MemorizzaParametri->widget());
    // Only a successful store closes the window; the refusals above left it open.
    EXPECT_FALSE(ui::Forms::IsLoaded<MF_MisuratoreFiscale>());
    EXPECT_EQ(core::LeggiVariabileStringa(S("MisuratoreFiscale_Rep_1")), S("99"));
    EXPECT_EQ(core::LeggiVariabileStringa(S("MisuratoreFiscale_IvaRep_6")), S("22"));
    EXPECT_EQ(core::LeggiVariabileStringa(S("MisuratoreFiscale_Rep_6")), S("1199"));
}

TEST_F(Misuratore, InvioSenzaRigheOSenzaPortaLasciaLEsitoDelChiamante)
{
    // A receipt with lines but the port not in use, and a receipt without
    // lines: nothing goes out and the outcome the caller holds stays.
    MF_MisuratoreFiscale& mf = Prepara(dir.filePath(S("nessuna-porta")));
    mf.UtilizzaPortaSeriale->SetValue(0);
    // A marker text: an attempt to open the missing port would replace it with a port error.
    mf.EsitoStampa = S("ESITO PRECEDENTE");
    mf.StampaScontrinoXonXoff();
    EXPECT_EQ(mf.EsitoStampa, S("ESITO PRECEDENTE"));
    mf.UtilizzaPortaSeriale->SetValue(1);
    // Empties the receipt with the port in use again, so that the lack of lines alone has to stop
    // the send.
    mf.NuovoScontrino_Click();
    mf.StampaScontrinoXonXoff();
    EXPECT_EQ(mf.EsitoStampa, S("ESITO PRECEDENTE"));

    // The print request empties it first: without the port the receipt counts as printed.
    mf.Descrizione->SetText(S("Ingresso"));
    mf.Quantita->SetText(S("1"));
    mf.PrezzoUnitario->SetText(S("5"));
    mf.Iva->SetText(S("10"));
    mf.Insert_Click();
    mf.UtilizzaPortaSeriale->SetValue(0);
    mf.EmettiScontrinoFiscale_Click();
    EXPECT_EQ(core::EsitoMisuratoreFiscale, S("STAMPA OK"));
    EXPECT_EQ(Righe(), 2);
}

TEST_F(Misuratore, OgniModoDellaFinestraSiVedeIntero)
{
    // The link's labels stand whole above their combos, and every mode fits
    // its frames and a 1366x768 screen (the settings shown beside the receipt
    // in the service view).
    core::ModoMisuratoreFiscale = S("CONFIGURAZIONE");
    auto& mf = ui::Forms::get<MF_MisuratoreFiscale>();
    mf.Show();
    for (ui::ComboBox* c : {mf.PortaCom, mf.BaudRate, mf.Parita, mf.DataBit, mf.StopBib, mf.FlowControl}) {
        // Labels are found by name, an L in front of the combo's object name; renaming either
        // control makes the lookup fail.
        auto* l = mf.Ctl<ui::Label>(S("L") + c->objectName());
        ASSERT_TRUE(l);
        EXPECT_LE(l->Top() + l->Height(), c->Top()) << l->Caption().toStdString();
    }
    EXPECT_EQ(test::AuditWindow(mf), QStringList());
    mf.UsaConfigurazioneAvanzata->SetValue(1);
    mf.UsaConfigurazioneAvanzata_Click();
    EXPECT_EQ(test::AuditWindow(mf), QStringList());

    // Window sizes are measured at 15 units per pixel, which makes the limits 20490 by 11520.
    const double schermoL = 1366 * 15, schermoA = 768 * 15;
    MostraMisuratoreFiscaleServizio();
    auto& servizio = ui::Forms::get<MF_MisuratoreFiscale>();
    EXPECT_EQ(test::AuditWindow(servizio), QStringList());
    servizio.MostraConfigurazioni_Click();
    EXPECT_TRUE(servizio.Configurazione->Visible());
    EXPECT_EQ(test::AuditWindow(servizio), QStringList());
    EXPECT_LE(servizio.Width(), schermoL);
    EXPECT_LE(servizio.Height(), schermoA);
    servizio.ChiudiConfigurazione_Click();
    // Closing the settings must bring the window back to its receipt-only width.
    EXPECT_EQ(servizio.Width(), servizio.LarghezzaFinestra);

    MF_MisuratoreFiscale& scontrino = PreparaScontrino(Esempio());
    scontrino.Show();
    scontrino.Intestazione->SetValue(1);
    scontrino.Intestazione_Click();
    EXPECT_EQ(test::AuditWindow(scontrino), QStringList());
    scontrino.close();
}

TEST_F(Misuratore, IlPulsanteCFMostraIlCodiceFiscaleMentreRestaPremuto)
{
    MF_MisuratoreFiscale& mf = PreparaScontrino(Esempio());
    mf.Show();
    ui::DoEvents();
    // The graphical style makes the check box a button that stays down, so the loop's first click
    // shows the customer data with value 1 and the second hides it with value 0.
    ASSERT_EQ(ui::ButtonStyle(*mf.Intestazione), ui::vbButtonGraphical);
    ASSERT_FALSE(mf.DatiCliente->Visible());
    for (const int valore : {1, 0}) {
        test::userClick(mf.Intestazione);
        EXPECT_EQ(mf.Intestazione->Value(), valore);
        EXPECT_EQ(mf.DatiCliente->Visible(), valore == 1);
    }
    mf.close();
}
