// The operator's roads through the booking window by mouse and keyboard:
// every click lands where the control shows on the window (a control hidden
// under another or outside its frame cannot be clicked), keys go to the
// focused widget; the archive is read afterwards.
#include "Disposizione.h"

#include "booking/payments/GrigliaVoci.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>

#include <stdexcept>

namespace prova {
namespace {

using namespace booking;

// Opens the list of a combo box with a click and clicks its entry `voce`. On
// a box that takes text the click goes to its arrow, as the operator's does
// (a click on its text only puts the cursor there).
bool ScegliDallaLista(ui::ComboBox* c, const QString& voce)
{
    auto* cb = qobject_cast<QComboBox*>(c->widget());
    const int i = cb ? cb->findText(voce) : -1;
    if (i < 0)
        return false;
    QPoint p = cb->rect().center();
    if (cb->isEditable()) {
        QStyleOptionComboBox o;
        o.initFrom(cb);
        o.editable = true;
        p = cb->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, cb).center();
    }
    QWidget* finestra = cb->window();
    QWidget* colpito = finestra->childAt(cb->mapTo(finestra, p));
    if (colpito != cb)
        return false;
    test::userClick(cb, p);
    // The list takes no choice in the first moments after it opens.
    Attendi(QApplication::doubleClickInterval() + 50);
    QAbstractItemView* v = cb->view();
    if (!v->isVisible())
        return false;
    const QPoint q = v->visualRect(cb->model()->index(i, 0)).center();
    test::press(v->viewport(), q);
    test::release(v->viewport(), q);
    Attendi(5);
    return cb->currentText() == voce;
}

void Invio() { test::key(QApplication::focusWidget(), Qt::Key_Return, S("\r")); }

class Mouse : public Disposizione {
protected:
    // A booking of umbrella 3 made from the map with one priced row and a
    // deposit of 10,00 (of the day's 12,00) added with "»", saved with "Registra".
    F_PrenotazioneSpiaggia& PrenotazioneDallaMappa()
    {
        F_Spiaggia& m = ApriFinestra();
        // The settings read as the map opens name no proposed price list.
        core::ListinoProposto = S("1");
        const int n = Indice(m, S("1"), S("3"));
        EXPECT_GT(n, 0);
        // The place's middle on the map's drawing surface, reached by a click there.
        QWidget* vista = m.Mappa->viewport();
        const QPoint punto = m.Mappa->mapFromScene(m.Mappa->Articolo(n)->sceneBoundingRect().center());
        EXPECT_EQ(m.childAt(vista->mapTo(&m, punto)), vista);
        DoppioClic(vista, punto);
        Attendi(10);
        auto* f = ui::Forms::find<F_PrenotazioneSpiaggia>();
        EXPECT_TRUE(f);
        if (!f)
            throw std::runtime_error("no booking window");
        EXPECT_EQ(f->ArticoliPrenotati[1].Numero, S("3"));

        // The row: the umbrella's code, Enter, "»".
        rows::ParteRighe& r = *f->Righe;
        EXPECT_TRUE(Clic(r.Codice));
        EXPECT_TRUE(Scrivi(r.Codice, S("1")));
        Invio();
        EXPECT_EQ(r.PrezzoUnitario->Text(), S("12,00"));
        EXPECT_TRUE(Clic(r.Ins));
        EXPECT_EQ(r.RigheArt->Rows(), 2);

        // The deposit: date, description, amount, payment type picked from its list, "»".
        payments::PartePagamenti& p = *f->Pagamenti;
        const payments::GrigliaVoci::Controlli& a = p.P().Acconti().C();
        EXPECT_TRUE(Clic(a.data));
        test::key(QApplication::focusWidget(), Qt::Key_A, S("a"), Qt::ControlModifier);
        test::type(QApplication::focusWidget(), S("09/07/2025"));
        EXPECT_TRUE(Scrivi(a.descrizioneLista, S("Caparra")));
        EXPECT_TRUE(Scrivi(a.importo, S("10")));
        EXPECT_TRUE(ScegliDallaLista(a.tipoPagamento, S("Ricevuta")));
        EXPECT_TRUE(Clic(a.registra));
        EXPECT_EQ(p.GrigliaAcconto->Rows(), 2);
        EXPECT_EQ(f->TotaleAcconto->Text(), S("10,00"));

        EXPECT_TRUE(Clic(f->Registra));
        Attendi(5);
        EXPECT_TRUE(f->PrenotazioneRegistrata);
        EXPECT_GT(f->IndiceNumerico(), 0);
        return *f;
    }

    // An expense typed into its line, the date over the one shown, and "»";
    // without `cliccaData` the date box has the focus already.
    static void Spesa(const payments::GrigliaVoci::Controlli& s, const QString& data, const QString& descrizione,
                      const QString& importo, bool cliccaData = true)
    {
        if (cliccaData) {
            EXPECT_TRUE(Clic(s.data));
        }
        test::key(QApplication::focusWidget(), Qt::Key_A, S("a"), Qt::ControlModifier);
        test::type(QApplication::focusWidget(), data);
        EXPECT_TRUE(Scrivi(s.descrizioneTesto, descrizione));
        EXPECT_TRUE(Scrivi(s.importo, importo));
        EXPECT_TRUE(Clic(s.registra));
    }
};

TEST_F(Mouse, PrenotazioneDalDoppioClicSullaMappaConRigaEAcconto)
{
    F_PrenotazioneSpiaggia& f = PrenotazioneDallaMappa();
    const int indice = f.IndiceNumerico();
    ASSERT_GT(indice, 0);
    EXPECT_EQ(Valore(S("SELECT Numero FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? AND "
                       "Tipo = 'PrenotazioneArticolo'"), {indice}).toString(), S("3"));
    EXPECT_EQ(Valore(S("SELECT CodiceArticolo || ':' || Qta || ':' || PrezzoUnitario FROM TabellaMovimentiSpiaggia "
                       "WHERE IndicePrenotazioneAssociata = ? AND Tipo = 'Attrezzature'"), {indice}).toString(),
              S("1:1.0:12.0"));
    EXPECT_EQ(Valore(S("SELECT Descrizione || '=' || Dare || '/' || TipoPagamento || '/' || date(Data) FROM "
                       "TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? AND Tipo = 'Acconto'"),
                     {indice}).toString(),
              S("Caparra=10.0/Ricevuta/2025-07-09"));
    EXPECT_DOUBLE_EQ(Valore(S("SELECT TotaleAcconto FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice})
                         .toDouble(), 10);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ? AND "
                      "TipoMovimentoAssociato = 'Acconto'"), {indice}), 1);
}

TEST_F(Mouse, FatturaDallaPrenotazioneConIlMouse)
{
    F_PrenotazioneSpiaggia& f = PrenotazioneDallaMappa();
    const int indice = f.IndiceNumerico();
    ASSERT_GT(indice, 0);
    const int numero = f.NumeroPrenotazione->Text().toInt();
    payments::PartePagamenti& p = *f.Pagamenti;
    // "SALDO", the amount, "Crea Documento...", the type "Fattura", "Crea Documento".
    ASSERT_TRUE(Clic(p.EmettiSaldo));
    EXPECT_TRUE(p.EmettiSaldo->Value());
    test::type(QApplication::focusWidget(), S("2"));
    ASSERT_TRUE(Clic(p.EmettiDocumento));
    auto* frame = f.Ctl<ui::Frame>(S("FrameCreaDoc"));
    ASSERT_TRUE(frame->Visible());
    Foto(&f, S("documento_mouse"));
    EXPECT_TRUE(ScegliDallaLista(f.Ctl<ui::ComboBox>(S("NewDocumento")), S("Fattura")));
    EXPECT_EQ(f.Ctl<ui::TextBox>(S("NewNroDoc"))->Text(), S("1"));
    ASSERT_TRUE(Clic(f.Ctl<ui::CommandButton>(S("TrasformaIn"))));
    Attendi(10);

    EXPECT_EQ(Conta(S("SELECT count(*) FROM Testate")), 1);
    EXPECT_EQ(Valore(S("SELECT TipoDoc || '/' || NroDoc || '/' || date(DataDoc) || '/' || TipoPrenotazioneRiferimento || "
                       "'/' || NumeroPrenotazioneRiferimento FROM Testate")).toString(),
              S("Fattura/1/2025-07-10/Prenotazione Spiaggia/%1").arg(numero));
    // The place, its row, and the priced balance row last.
    const QString righe = Valore(S("SELECT group_concat(Descrizione, '|') FROM (SELECT * FROM Righe ORDER BY RigaDoc)"))
                              .toString();
    EXPECT_TRUE(righe.contains(S("Ombrellone"))) << righe.toStdString();
    EXPECT_EQ(Valore(S("SELECT Descrizione || '=' || Qta || 'x' || PrezzoIvaInclusa FROM Righe WHERE "
                       "PrezzoIvaInclusa <> 0 ORDER BY RigaDoc DESC LIMIT 1")).toString(),
              S("Saldo=1.0x2.0"));
    // Back in the booking, the document is in its list.
    f.Pagamenti->AggiornaDocumentiCollegati_Click();
    EXPECT_EQ(p.GrigliaDocumentiCollegati->Rows(), 2);
}

TEST_F(Mouse, SpesaAggiuntaConIlMouseESalvata)
{
    auto& f = Nuova({{S("1"), S("2"), S("10/07/2025"), S("20/07/2025")}});
    // The tab "SPESE  AGGIUNTIVE" by a click on its tab.
    auto* barra = f.SSTabSpese->widget()->findChild<QTabBar*>();
    ASSERT_TRUE(barra);
    const QPoint punto = barra->mapTo(&f, barra->tabRect(1).center());
    ASSERT_EQ(f.childAt(punto), barra);
    test::userClick(barra, barra->tabRect(1).center());
    Attendi(5);
    ASSERT_EQ(f.SSTabSpese->Tab(), 1);
    const payments::GrigliaVoci::Controlli& s = f.Pagamenti->P().Spese().C();
    Spesa(s, S("11/07/2025"), S("Doccia calda"), S("4,5"));
    EXPECT_EQ(s.griglia->Rows(), 2);
    EXPECT_EQ(s.griglia->TextMatrix(1, 2), S("4,50"));
    ASSERT_TRUE(Clic(f.Registra));
    Attendi(5);
    const int indice = f.IndiceNumerico();
    ASSERT_GT(indice, 0);
    EXPECT_EQ(Valore(S("SELECT Descrizione || '=' || Importo || '/' || date(Data) FROM TabellaSpeseAggiuntive WHERE "
                       "IndicePrenotazioneAssociata = ?"), {indice}).toString(),
              S("Doccia calda=4.5/2025-07-11"));
}

// A click on a tab of names and expenses puts the focus into the tab's first
// field, so the operator types straight on. After the totals each grid stands
// on its last row in the column summed, and the arrow keys go on from there.
TEST_F(Mouse, TabsTakeTheFocusAndTotalsLeaveTheGridsOnTheirLastRow)
{
    auto& f = Nuova({{S("1"), S("2"), S("10/07/2025"), S("20/07/2025")}});
    rows::ParteRighe& r = *f.Righe;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Scrivi(r.Codice, S("1")));
        Invio();
        ASSERT_TRUE(Clic(r.Ins));
    }
    ui::FlexGrid* righe = r.RigheArt;
    ASSERT_EQ(righe->Rows(), 3);
    EXPECT_EQ(righe->Row(), 2);
    EXPECT_EQ(righe->Col(), colonna::Avere);

    auto* barra = f.SSTabSpese->widget()->findChild<QTabBar*>();
    ASSERT_TRUE(barra);
    auto scheda = [&](int i) {
        ASSERT_EQ(f.childAt(barra->mapTo(&f, barra->tabRect(i).center())), barra);
        test::userClick(barra, barra->tabRect(i).center());
        Attendi(5);
        ASSERT_EQ(f.SSTabSpese->Tab(), i);
    };
    scheda(1);
    const payments::GrigliaVoci::Controlli& s = f.Pagamenti->P().Spese().C();
    ASSERT_EQ(QApplication::focusWidget(), s.data->widget());
    Spesa(s, S("11/07/2025"), S("Doccia calda"), S("4,5"), false);
    ui::FlexGrid* spese = s.griglia;
    ASSERT_EQ(spese->Rows(), 2);
    EXPECT_EQ(spese->TextMatrix(1, 0), S("11/07/2025"));  // typed into the date box the tab gave the focus
    Spesa(s, S("12/07/2025"), S("Telo mare"), S("3"));
    ASSERT_EQ(spese->Rows(), 3);
    EXPECT_EQ(spese->Row(), 2);
    EXPECT_EQ(spese->Col(), 2);
    EXPECT_EQ(righe->Row(), 2);
    EXPECT_EQ(righe->Col(), colonna::Avere);
    spese->setFocus();
    test::key(spese, Qt::Key_Up);
    EXPECT_EQ(spese->Row(), 1);
    EXPECT_EQ(spese->Col(), 2);

    scheda(0);
    EXPECT_EQ(QApplication::focusWidget(), r.Nominativo->widget());
    righe->setFocus();
    test::key(righe, Qt::Key_Up);
    EXPECT_EQ(righe->Row(), 1);
    EXPECT_EQ(righe->Col(), colonna::Avere);
}

}  // namespace
}  // namespace prova
