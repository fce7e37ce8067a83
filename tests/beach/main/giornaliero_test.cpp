// The quick daily booking of the main window: from the places selected on the
// map through the booking window, which the operator never sees, to the
// stored booking, its "Saldo" deposit with its cash-book movement, and its
// automatic print.
#include "Finestra.h"

#include "../../platform/report/ReportSupport.h"

#include "booking/record/Apertura.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "core/Variabili.h"

#include "platform/report/Printers.h"
#include "platform/report/Report.h"

#include "support/ui_input.h"

#include <QPdfWriter>

using namespace prova;
using beach::map::Matrice;

namespace {

// An installed printer whose jobs are written as PDF files.
struct StampanteProva : report::PrinterProvider {
    QString cartella;
    QStringList lavori;
    QList<report::PrinterInfo> installed() override
    {
        report::PrinterInfo p;
        p.name = S("Laser");
        p.isDefault = true;
        return {p};
    }
    std::unique_ptr<QPagedPaintDevice> open(const report::PrinterInfo&, const QString&, int, QString*) override
    {
        lavori << cartella + S("/lavoro%1.pdf").arg(lavori.size() + 1);
        return std::make_unique<QPdfWriter>(lavori.back());
    }
};

class Giornaliero : public Finestra {
protected:
    void SetUp() override
    {
        Finestra::SetUp();
        // Every Ombrellone is proposed with two Lettini at 6,50 a day.
        Aggiungi(S("TabellaTipologieAttrezzatureSpiaggia"), {{S("CodiceAttrezzatura"), S("LET")}, {S("Attrezzatura"), S("Lettino")}});
        Aggiungi(S("TabellaArticoliProposti"), {{S("CodiceArticolo"), S("1")}, {S("Tipo"), S("Attrezzatura")},
                                                {S("CodiceArticoloProposto"), S("LET")},
                                                {S("ArticoloProposto"), S("Lettino")}, {S("Qta"), 2}});
        Aggiungi(S("TabellaListinoSpiaggia"), {{S("Listino"), S("1")}, {S("Codice"), S("LET")}, {S("Descrizione"), S("LET")},
                                              {S("Dal"), D(1, 6)}, {S("Al"), D(15, 9)}, {S("Prezzo"), 6.5},
                                              {S("Iva"), 10}, {S("Giorni"), S("1")}, {S("Tipo"), S("Attrezzatura")}});
        stampante = std::make_shared<StampanteProva>();
        stampante->cartella = Cartella();
        report::printers::setProvider(stampante);
        report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
    }
    void TearDown() override
    {
        report::printers::setProvider(nullptr);
        report::setTemplateFolder(QString());
        Finestra::TearDown();
    }

    F_Spiaggia& ApriMappa()
    {
        F_Spiaggia& f = ApriFinestra();
        core::ListinoProposto = S("1");
        core::InserimentoAutomaticoPropostiGV = true;
        core::InserimentoAutomaticoProposti = true;
        core::StampanteDocumenti.DeviceName = S("Laser");
        core::StampanteDocumentiPresente = true;
        return f;
    }
    void Clicca(F_Spiaggia& f, const QString& codice, const QString& numero)
    {
        f.Mappa->CliccaElemento(Matrice::Articolo, Indice(f, codice, numero));
    }
    int Conta(const QString& sql, const db::Params& p = {}) const { return Valore(sql, p).toInt(); }
    // The rows of the booking of that type, as "description|quantity|amount".
    QStringList Movimenti(int indice, const QString& tipo, const QString& importo) const
    {
        QStringList out;
        db::Database d = Apri();
        db::Recordset rs = d.OpenRecordset(S("SELECT Descrizione, Qta, ") + importo + S(" FROM TabellaMovimentiSpiaggia "
                                             "WHERE IndicePrenotazioneAssociata = ? AND Tipo = ? ORDER BY Indice"),
                                           {indice, tipo});
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString() + S("|") + rs.Fields(1).toString() + S("|") + rs.Fields(2).toString();
        return out;
    }

    std::shared_ptr<StampanteProva> stampante;
};

}  // namespace

TEST_F(Giornaliero, UnPostoPagatoDiUnNuovoClienteSalvatoEStampato)
{
    core::ScriviVariabileNumerica(S("F_ArticoliProposti_StampaAutomaticaGV"), 1);
    core::ScriviVariabileStringa(S("F_ArticoliProposti_TipoStampaGV"), S("Prenotazione"));
    F_Spiaggia& f = ApriMappa();
    ASSERT_EQ(f.Dal->Value(), D(10, 7));
    Clicca(f, S("1"), S("2"));
    ASSERT_TRUE(f.GiornalieroVeloce->Enabled());
    f.GiornalieroVeloce->fireClick();
    ASSERT_TRUE(f.Frame7->Visible());
    EXPECT_EQ(f.ClienteGiornalieroVeloce->Text(), S("Cliente Generico"));
    EXPECT_EQ(f.GiornalieroPagato->Value(), ui::vbUnchecked);
    f.ClienteGiornalieroVeloce->SetText(S("Verdi Luca "));
    f.GiornalieroPagato->SetValue(ui::vbChecked);
    f.Command6->fireClick();

    // The booking window did its work and is gone; the flag is down again.
    EXPECT_FALSE(ui::Forms::IsLoaded<booking::F_PrenotazioneSpiaggia>());
    EXPECT_FALSE(core::GiornalieroVeloceInCorso);
    ASSERT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 1);
    const int indice = Conta(S("SELECT Indice FROM TabellaPrenotazioniSpiaggia"));
    EXPECT_EQ(Valore(S("SELECT Saldato FROM TabellaPrenotazioniSpiaggia")).toInt(), 1);
    EXPECT_EQ(Valore(S("SELECT SaldatoInData FROM TabellaPrenotazioniSpiaggia")).toDate(), D(10, 7));
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Totale FROM TabellaPrenotazioniSpiaggia")).toDouble(), 13);
    EXPECT_DOUBLE_EQ(Valore(S("SELECT TotaleAcconto FROM TabellaPrenotazioniSpiaggia")).toDouble(), 13);
    EXPECT_EQ(Movimenti(indice, S("PrenotazioneArticolo"), S("Avere")).size(), 1);
    EXPECT_EQ(Valore(S("SELECT Dal FROM TabellaMovimentiSpiaggia WHERE Tipo = 'PrenotazioneArticolo'")).toDate(), D(10, 7));
    EXPECT_EQ(Movimenti(indice, S("Attrezzature"), S("Avere")), (QStringList{S("Lettino|2|13")}));
    EXPECT_EQ(Movimenti(indice, S("Acconto"), S("Dare")), (QStringList{S("Saldo||13")}));
    EXPECT_EQ(Valore(S("SELECT TipoPagamento FROM TabellaMovimentiSpiaggia WHERE Tipo = 'Acconto'")).toString(),
              S("Ricevuta"));
    // The money reached the cash book.
    EXPECT_DOUBLE_EQ(Valore(S("SELECT sum(Ingressi) FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"),
                            {indice})
                         .toDouble(),
                     13);
    // The typed name is the holder; the quick booking makes no customer card.
    EXPECT_EQ(Valore(S("SELECT RagSociale FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia "
                       "WHERE IndicePrenotazioneAssociata = ?"),
                     {indice})
                  .toString()
                  .trimmed(),
              S("Verdi Luca"));
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaAnagrafiche")), 0);

    // Printed straight to the documents' printer.
    ASSERT_EQ(stampante->lavori.size(), 1);
    const QString t = reporttest::pdfLines(stampante->lavori.front()).join(S("\n"));
    for (const char* atteso : {"Verdi Luca", "Lettino", "13,00"})
        EXPECT_TRUE(t.contains(S(atteso))) << atteso << "\n" << t.toStdString();

    // The selection is cleared.
    EXPECT_FALSE(f.Frame7->Visible());
    EXPECT_FALSE(f.GiornalieroVeloce->Enabled());
    EXPECT_TRUE(f.CodiceArticolo->Text().isEmpty());
}

// Three places collected for the day, "Pagato" not ticked: one booking with
// three places, nothing received and not settled, whose holder is the card
// named like the default customer; a booking window left open is closed
// first; no print.
TEST_F(Giornaliero, TrePostiInSelezioneMultiplaConLaSchedaDelCliente)
{
    const int generico = Aggiungi(S("TabellaAnagrafiche"),
                                  {{S("CodiceAnagrafica"), S("5")}, {S("RagSociale"), S("Cliente Generico")},
                                   {S("Cognome"), S("Generico")}, {S("Comune"), S("Rimini")},
                                   {S("Cellulare"), S("333000")}, {S("Email"), S("g@esempio.it")}});
    F_Spiaggia& f = ApriMappa();
    f.PrenotazioneMultipla->SetValue(true);
    for (const char* n : {"1", "2", "3"})
        f.Articolo_DblClick(Indice(f, S("1"), S(n)));
    ASSERT_EQ(f.Griglia->Cols(), 4);
    // The grid's current cell follows the last place collected, which makes
    // the quick daily booking available at once.
    EXPECT_EQ(f.Griglia->Col(), 3);
    EXPECT_TRUE(f.GiornalieroVeloce->Enabled());
    booking::NuovaPrenotazione({{S("1"), S("4"), S("10/07/2025"), S("10/07/2025")}});
    f.Griglia_RowColChange();
    ASSERT_TRUE(f.GiornalieroVeloce->Enabled());
    f.GiornalieroVeloce_Click();
    f.Command6_Click();

    EXPECT_FALSE(ui::Forms::IsLoaded<booking::F_PrenotazioneSpiaggia>());
    ASSERT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 1);
    const int indice = Conta(S("SELECT Indice FROM TabellaPrenotazioniSpiaggia"));
    EXPECT_EQ(Movimenti(indice, S("PrenotazioneArticolo"), S("Avere")).size(), 3);
    EXPECT_EQ(Movimenti(indice, S("Attrezzature"), S("Avere")).size(), 3);
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Totale FROM TabellaPrenotazioniSpiaggia")).toDouble(), 39);
    // Not paid: no "Saldo" row and nothing in the cash book.
    EXPECT_TRUE(Movimenti(indice, S("Acconto"), S("Dare")).isEmpty());
    EXPECT_DOUBLE_EQ(Valore(S("SELECT TotaleAcconto FROM TabellaPrenotazioniSpiaggia")).toDouble(), 0);
    EXPECT_EQ(Valore(S("SELECT Saldato FROM TabellaPrenotazioniSpiaggia")).toInt(), 0);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi")), 0);
    db::Database d = Apri();
    db::Recordset h = d.OpenRecordset(S("SELECT IndiceCliente, CodiceAnagrafica, Cognome, Comune, Cellulare, Email "
                                        "FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia WHERE IndicePrenotazioneAssociata = ?"),
                                      {indice});
    ASSERT_FALSE(h.Eof());
    EXPECT_EQ(h.Fields(0).toInt(), generico);
    EXPECT_EQ(h.Fields(1).toString(), S("5"));
    EXPECT_EQ(h.Fields(2).toString(), S("Generico"));
    EXPECT_EQ(h.Fields(3).toString(), S("Rimini"));
    EXPECT_EQ(h.Fields(4).toString(), S("333000"));
    EXPECT_EQ(h.Fields(5).toString(), S("g@esempio.it"));
    EXPECT_TRUE(stampante->lavori.isEmpty());
    // Back in single selection, the multiple grid empty.
    EXPECT_TRUE(f.PrenotazioneSingola->Value());
    EXPECT_EQ(f.Griglia->Cols(), 1);
}

// The frame's opening question, "Annulla", Esc, the missing right and the
// multiple selection of places on different days: nothing is booked.
TEST_F(Giornaliero, DomandaAnnullaDirittoEDateNonValide)
{
    F_Spiaggia& f = ApriMappa();
    Clicca(f, S("1"), S("1"));
    core::ProponiPagatoInGiornalieroVeloce = true;
    f.GiornalieroVeloce_Click();
    EXPECT_TRUE(f.Frame7->Visible());
    EXPECT_EQ(f.GiornalieroPagato->Value(), ui::vbChecked);
    f.Command7->fireClick();
    EXPECT_FALSE(f.Frame7->Visible());

    // A day other than today: asked first, every time the button is pressed.
    const QString domanda = S("ATTENZIONE! La data non è impostata ad oggi. Continuare lo stesso?");
    f.Dal->SetValue(D(11, 7));
    f.Al->SetValue(D(11, 7));
    f.ClienteGiornalieroVeloce->SetText(S("Rossi"));
    dialoghi->Answer(ui::vbCancel, domanda);
    f.GiornalieroVeloce_Click();
    EXPECT_FALSE(f.Frame7->Visible());
    EXPECT_EQ(f.ClienteGiornalieroVeloce->Text(), S("Cliente Generico"));
    dialoghi->Answer(ui::vbOK, domanda);
    f.GiornalieroVeloce_Click();
    EXPECT_TRUE(f.Frame7->Visible());
    dialoghi->Answer(ui::vbOK, domanda);
    f.GiornalieroVeloce_Click();
    EXPECT_FALSE(f.Frame7->Visible());

    // Without the bookings right "Conferma" does nothing.
    core::UtenteAmministratore = false;
    core::UtenteCorrente = S("Mario");
    core::PermessoPrenotazioni = false;
    Clicca(f, S("1"), S("1"));
    f.Command6_Click();
    EXPECT_FALSE(ui::Forms::IsLoaded<booking::F_PrenotazioneSpiaggia>());

    // Esc on the button clears the selection.
    int esc = 27;
    f.GiornalieroVeloce_KeyPress(esc);
    EXPECT_TRUE(f.CodiceArticolo->Text().isEmpty());

    // Places collected for different days.
    core::PermessoPrenotazioni = true;
    f.PrenotazioneMultipla->SetValue(true);
    f.Griglia->SetCols(3);
    for (int c = 1; c <= 2; ++c) {
        f.Griglia->SetTextMatrix(0, c, S("1"));
        f.Griglia->SetTextMatrix(1, c, QString::number(c));
        f.Griglia->SetTextMatrix(2, c, S("11/07/2025"));
        f.Griglia->SetTextMatrix(3, c, c == 1 ? S("11/07/2025") : S("12/07/2025"));
    }
    dialoghi->Answer(ui::vbOK, S("Attenzione, le date degli articoli inseriti non sono valide!"));
    f.Command6_Click();
    EXPECT_FALSE(ui::Forms::IsLoaded<booking::F_PrenotazioneSpiaggia>());
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 0);
}

// By mouse, with "Pagato" proposed ticked: the operator unticks it for one
// place and leaves it for another. Unticked, nothing is received: no "Saldo"
// row, no cash-book movement, and the place shows the booking to be
// collected; ticked, the whole amount is received as before.
TEST_F(Giornaliero, PagatoTolteConIlMouseNessunIncasso)
{
    F_Spiaggia& f = ApriMappa();
    core::ProponiPagatoInGiornalieroVeloce = true;
    // A desk screen's width, so that the quick daily panel shows whole.
    f.SetWindowState(ui::vbNormal);
    f.resize(1366, 740);
    Attendi(20);
    auto clic = [&](QWidget* w, QPoint p = QPoint(-1, -1)) {
        if (p.x() < 0)
            p = w->rect().center();
        QWidget* colpito = f.childAt(w->mapTo(&f, p));
        ASSERT_TRUE(colpito == w || w->isAncestorOf(colpito))
            << w->objectName().toStdString() << " under " << (colpito ? colpito->objectName().toStdString() : "");
        test::userClick(colpito, colpito->mapFrom(&f, w->mapTo(&f, p)));
        Attendi(10);
    };
    auto posto = [&](const char* numero) {
        const int n = Indice(f, S("1"), S(numero));
        QWidget* vista = f.Mappa->viewport();
        clic(vista, f.Mappa->mapFromScene(f.Mappa->Articolo(n)->sceneBoundingRect().center()));
        EXPECT_EQ(f.NumeroArticolo->Text(), S(numero));
    };
    auto prenota = [&](const char* numero, bool togliPagato) -> int {
        posto(numero);
        clic(f.GiornalieroVeloce);
        EXPECT_TRUE(f.Frame7->Visible());
        EXPECT_EQ(f.GiornalieroPagato->Value(), ui::vbChecked);
        if (togliPagato)
            clic(f.GiornalieroPagato);
        EXPECT_EQ(f.GiornalieroPagato->Value(), togliPagato ? ui::vbUnchecked : ui::vbChecked);
        clic(f.Command6);
        EXPECT_FALSE(ui::Forms::IsLoaded<booking::F_PrenotazioneSpiaggia>());
        return Valore(S("SELECT IndicePrenotazioneAssociata FROM TabellaMovimentiSpiaggia "
                        "WHERE Tipo = 'PrenotazioneArticolo' AND Numero = ?"),
                      {S(numero)})
            .toInt();
    };

    const int nonPagata = prenota("2", true);
    ASSERT_NE(nonPagata, 0);
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Totale FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {nonPagata}).toDouble(),
                     13);
    EXPECT_DOUBLE_EQ(
        Valore(S("SELECT TotaleAcconto FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {nonPagata}).toDouble(), 0);
    EXPECT_EQ(Valore(S("SELECT Saldato FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {nonPagata}).toInt(), 0);
    EXPECT_TRUE(Movimenti(nonPagata, S("Acconto"), S("Dare")).isEmpty());
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi")), 0);
    f.Aggiorna_Click();
    posto("2");
    EXPECT_EQ(f.SaldatoNonSaldato->Caption(), S("PREN. NON SALDATA"));

    const int pagata = prenota("3", false);
    ASSERT_NE(pagata, 0);
    EXPECT_EQ(Valore(S("SELECT Saldato FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {pagata}).toInt(), 1);
    EXPECT_EQ(Movimenti(pagata, S("Acconto"), S("Dare")), (QStringList{S("Saldo||13")}));
    EXPECT_DOUBLE_EQ(Valore(S("SELECT sum(Ingressi) FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"),
                            {pagata})
                         .toDouble(),
                     13);
    EXPECT_TRUE(Valore(S("SELECT Descrizione FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"), {pagata})
                    .toString()
                    .contains(S("(Saldo)")));
    f.Aggiorna_Click();
    posto("3");
    EXPECT_EQ(f.SaldatoNonSaldato->Caption(), S("PREN. SALDATA"));
}
