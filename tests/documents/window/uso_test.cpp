// The document window as an operator uses it: mouse clicks at the controls'
// places and keys typed into the focused widget, the archive checked
// afterwards; the layout of each document type and the header's edits by
// list; the province as long as the document keeps it; the municipality
// look-up of the document's customer block.
#include "ArchivioDocumenti.h"
#include "core/Globali.h"
#include "core/Variabili.h"
#include "customers/BloccoCliente.h"
#include "documents/model/Documento.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/LatoEditing.h"
#include "platform/ui/Clock.h"
#include "support/testi_disegnati.h"
#include "support/ui_audit.h"
#include "support/ui_input.h"

#include <QApplication>

using documents::DocumentoNew_E;
namespace col = documents::col;
using prova::S;

namespace {

class Uso : public prova::ArchivioDocumenti {
protected:
    void SetUp() override
    {
        prova::ArchivioDocumenti::SetUp();
        core::AliquoteIva = {0, 22, 10, 4, 0, 0, 0, 0, 0};
    }
    DocumentoNew_E& Apri()
    {
        DocumentoNew_E& f = ui::Forms::get<DocumentoNew_E>();
        f.Show();
        f.activateWindow();
        Eventi();
        return f;
    }
    // A click at a point of `w`, delivered as the window system does: to the
    // widget the window shows there, which (or the first of its containers
    // that takes a click) gets the focus before the press, as on screen.
    static void ClicIn(QWidget* w, QPoint p)
    {
        QWidget* finestra = w->window();
        const QPoint pf = w->mapTo(finestra, p);
        QWidget* colpito = finestra->childAt(pf);
        ASSERT_TRUE(colpito && (colpito == w || w->isAncestorOf(colpito)))
            << qPrintable(w->objectName()) << " is covered by " << (colpito ? qPrintable(colpito->objectName()) : "nothing");
        // The click brings its window to the front, over a message left open
        // by the last action (the save's "Operazione Effettuata!").
        if (!finestra->isActiveWindow()) {
            finestra->activateWindow();
            Eventi();
        }
        QPoint locale = colpito->mapFrom(finestra, pf);
        for (QWidget* x = colpito, *fuoco = nullptr; x && !fuoco; x = x->parentWidget()) {
            QWidget* proxy = x->focusProxy() ? x->focusProxy() : x;
            if (x->isEnabled() && x->rect().contains(locale) && (x->focusPolicy() & Qt::ClickFocus)) {
                x->setFocus(Qt::MouseFocusReason);
                fuoco = x;
            } else if (x->isWindow() || proxy->hasFocus()) {
                break;
            }
            locale += x->pos();
        }
        test::click(colpito, colpito->mapFrom(finestra, pf));
        Eventi();
    }
    // A click at the middle of a control, as the mouse gives it.
    static void Clic(ui::Control* c)
    {
        QWidget* w = c->widget();
        ClicIn(w, w->rect().center());
    }
    static void ClicCella(ui::FlexGrid* g, int r, int c)
    {
        const QRect cella = g->cellRect(r, c);
        ASSERT_FALSE(cella.isEmpty()) << r << "," << c;
        ClicIn(g, cella.center());
    }
    // A click as the window system delivers it, at a point of `w`: to the widget
    // the window shows there, which takes the focus as its policy says.
    static void ClicUtente(QWidget* w, QPoint p, bool doppio = false)
    {
        QWidget* finestra = w->window();
        const QPoint pf = w->mapTo(finestra, p);
        QWidget* colpito = finestra->childAt(pf);
        ASSERT_TRUE(colpito && (colpito == w || w->isAncestorOf(colpito)))
            << qPrintable(w->objectName()) << " is covered by " << (colpito ? qPrintable(colpito->objectName()) : "nothing");
        const QPoint locale = colpito->mapFrom(finestra, pf);
        test::userClick(colpito, locale);
        if (doppio) {
            test::userMouse(colpito, QEvent::MouseButtonDblClick, locale);
            test::userMouse(colpito, QEvent::MouseButtonRelease, locale);
        }
        Eventi();
    }
    // Keys typed into whatever widget holds the focus.
    static void Digita(const QString& testo)
    {
        for (QChar ch : testo) {
            QWidget* fuoco = QApplication::focusWidget();
            ASSERT_NE(fuoco, nullptr);
            test::type(fuoco, QString(ch));
            Eventi();
        }
    }
    static void Tasto(Qt::Key k, const QString& testo = QString())
    {
        QWidget* fuoco = QApplication::focusWidget();
        ASSERT_NE(fuoco, nullptr);
        test::key(fuoco, k, testo);
        Eventi();
    }
    QVariant Campo(const char* campo, const QString& condizione, const db::Params& p = {}) const
    {
        return Valore(S("SELECT ") + S(campo) + S(" FROM ") + condizione, p);
    }
    ui::FixedClock orologio{QDate(2024, 6, 15)};
};

const QString Aggiornando = QStringLiteral("Attenzione si stà aggiornando un Documento già esistente. Continuare?");

}  // namespace

// A single click on a cell and the keys typed go into that cell; Enter moves
// on as the grid's own editing does; "Registra" by mouse stores the row.
// Does not pass yet: written without a run; see the open points of the
// window work.
TEST_F(Uso, ARowTypedAfterASingleClickOnItsCell)
{
    DocumentoNew_E& f = Apri();
    ui::FlexGrid* g = f.RigheFatt;
    ClicCella(g, 0, col::Descrizione);  // the grid has no row yet: it gets one
    ASSERT_EQ(g->Rows(), 2);
    ClicCella(g, 1, col::Descrizione);
    Digita(S("Ombrellone"));
    EXPECT_EQ(g->TextMatrix(1, col::Descrizione), S("Ombrellone") + documents::MarcaCursoreCella);
    Tasto(Qt::Key_Return, S("\r"));
    EXPECT_EQ(g->Col(), col::Qta);
    ClicCella(g, 1, col::PrezzoIvaInclusa);
    Digita(S("12.5"));  // a full stop typed in a figure's column becomes a comma
    EXPECT_EQ(g->TextMatrix(1, col::PrezzoIvaInclusa), S("12,5") + documents::MarcaCursoreCella);
    ClicCella(g, 1, col::Qta);
    Digita(S("2"));
    EXPECT_EQ(g->TextMatrix(1, col::Qta), S("2") + documents::MarcaCursoreCella);
    ClicCella(g, 1, col::Iva);
    Digita(S("22"));
    EXPECT_EQ(f.editor->Text(), S("22"));

    Clic(f.Registra);
    EXPECT_EQ(Conta(S("Testate")), 1);
    EXPECT_EQ(Campo("Descrizione", S("Righe WHERE RigaDoc = 1")).toString(), S("Ombrellone"));
    EXPECT_DOUBLE_EQ(Campo("Qta", S("Righe WHERE RigaDoc = 1")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(Campo("PrezzoIvaInclusa", S("Righe WHERE RigaDoc = 1")).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(Campo("Iva", S("Righe WHERE RigaDoc = 1")).toDouble(), 22);
    EXPECT_DOUBLE_EQ(Campo("Totale", S("Testate")).toDouble(), 25);
    EXPECT_FALSE(f.DocumentoModificato);
}

// A row's quantity or price typed beyond what the archive holds as an amount
// ("1e20", "1e400", a product beyond 922.337.203.685.477) is refused with the
// row's message and nothing is stored, never kept as 0 or as a figure the
// archive cannot hold; the largest amount is stored as typed.
TEST_F(Uso, AFigureOfTheRowsBeyondWhatTheArchiveHoldsIsRefused)
{
    DocumentoNew_E& f = Apri();
    ui::FlexGrid* g = f.RigheFatt;
    ClicCella(g, 0, col::Descrizione);
    ASSERT_EQ(g->Rows(), 2);
    ClicCella(g, 1, col::Descrizione);
    Digita(S("Ombrellone"));
    ClicCella(g, 1, col::Iva);
    Digita(S("22"));
    auto cella = [&](int c, const QString& testo) {
        ClicCella(g, 1, c);
        for (int k = 0; k < 40 && !g->TextMatrix(1, c).isEmpty() && g->TextMatrix(1, c) != documents::MarcaCursoreCella; ++k)
            Tasto(Qt::Key_Backspace, S("\b"));
        Digita(testo);
    };
    const QString messaggio = S("Valorizzare correttamente la quantità e il prezzo della riga 1");
    struct Caso {
        const char *qta, *prezzo;
    };
    for (const Caso& c : {Caso{"1e20", "5"}, Caso{"1", "1e400"}, Caso{"1", "1e20"}, Caso{"10", "922337203685477"}}) {
        SCOPED_TRACE(std::string(c.qta) + " x " + c.prezzo);
        cella(col::Qta, S(c.qta));
        cella(col::PrezzoIvaInclusa, S(c.prezzo));
        dialoghi->Answer(ui::vbOK, messaggio);
        Clic(f.Registra);
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(Conta(S("Testate")), 0);
        EXPECT_EQ(Conta(S("Righe")), 0);
        EXPECT_TRUE(f.DocumentoModificato);
    }
    cella(col::Qta, S("1"));
    cella(col::PrezzoIvaInclusa, S("922337203685477"));
    Clic(f.Registra);
    EXPECT_EQ(Conta(S("Testate")), 1);
    EXPECT_DOUBLE_EQ(Campo("PrezzoIvaInclusa", S("Righe WHERE RigaDoc = 1")).toDouble(), 922337203685477.0);
}

// F12 on a row's description opens the long description box with "-" in the
// place of "+" and its hint over the rows; a click on "-" (not covered by the grid or the box) ends it
// and the text goes back into the rows.
TEST_F(Uso, ALongDescriptionEndedByAClickOnMinus)
{
    DocumentoNew_E& f = Apri();
    ui::FlexGrid* g = f.RigheFatt;
    ClicCella(g, 0, col::Descrizione);
    ClicCella(g, 1, col::Descrizione);
    Digita(S("Ombrellone"));
    Tasto(Qt::Key_F12);
    ASSERT_TRUE(f.BoxDescrizioneLunga->Visible());
    ASSERT_TRUE(f.pmeno->Visible());
    EXPECT_FALSE(f.agg_descrizione->Visible());
    ASSERT_TRUE(f.BoxDescrizioneLunga->widget()->hasFocus());
    // The grid, losing the focus to the box, leaves the box's hint standing.
    EXPECT_EQ(f.Frame1->Caption(), S("ESC o F12 per Uscire dall'immissione della descrizione"));
    Tasto(Qt::Key_End);
    Digita(S(" e lettino"));

    Clic(f.pmeno);
    EXPECT_FALSE(f.BoxDescrizioneLunga->Visible());
    EXPECT_FALSE(f.pmeno->Visible());
    EXPECT_TRUE(f.agg_descrizione->Visible());
    EXPECT_NE(f.Frame1->Caption(), S("ESC o F12 per Uscire dall'immissione della descrizione"));
    EXPECT_TRUE(g->TextMatrix(1, col::Descrizione).startsWith(S("Ombrellone e lettino")))
        << qPrintable(g->TextMatrix(1, col::Descrizione));
    EXPECT_TRUE(f.DocumentoModificato);
}

// The article picker by mouse: F4 on a description opens it; a single click
// on an article and one into "Q.ta" put the cursor in the box, so the
// quantity typed lands there and neither in the description nor in a new
// search; "Inserisci articolo nel doc." appends the article (as one piece),
// and a double click on an article then appends it with the quantity typed.
TEST_F(Uso, AnArticlePickedByMouseWithItsQuantityTyped)
{
    AggiungiListino(S("Articolo"), S("Lettino"), 12.2, 22, QDate(2024, 1, 1), QDate(2024, 12, 31));
    AggiungiListino(S("Attrezzatura"), S("Lettino extra"), 6.1, 22, QDate(2024, 1, 1), QDate(2024, 12, 31));
    DocumentoNew_E& f = Apri();
    f.DataDoc->SetText(S("15/06/2024"));
    ui::FlexGrid* g = f.RigheFatt;
    ui::FlexGrid* h = f.helpArt;
    ClicCella(g, 0, col::Descrizione);
    ClicCella(g, 1, col::Descrizione);
    Digita(S("Lett"));
    Tasto(Qt::Key_F4);
    ASSERT_TRUE(h->Visible());
    ASSERT_EQ(h->Rows(), 3);
    ASSERT_EQ(h->TextMatrix(2, 2), S("Lettino extra"));

    ClicUtente(h, h->cellRect(2, 2).center());
    EXPECT_EQ(h->Row(), 2);
    ClicUtente(f.QtaIns->widget(), f.QtaIns->widget()->rect().center());
    EXPECT_EQ(QApplication::focusWidget(), f.QtaIns->widget());
    Digita(S("2"));
    EXPECT_EQ(f.QtaIns->Text(), S("2"));
    EXPECT_EQ(QString(g->TextMatrix(1, col::Descrizione)).remove(documents::MarcaCursoreCella), S("Lett"));
    ASSERT_EQ(h->Rows(), 3);

    ClicUtente(f.CaricaPz1->widget(), f.CaricaPz1->widget()->rect().center());
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(QString(g->TextMatrix(2, col::Descrizione)).remove(documents::MarcaCursoreCella), S("Lettino extra"));
    EXPECT_EQ(QString(g->TextMatrix(2, col::Qta)).remove(documents::MarcaCursoreCella), S("1"));
    EXPECT_EQ(g->TextMatrix(2, col::PrezzoIvaInclusa), S("6,10"));
    ASSERT_TRUE(h->Visible());

    ClicUtente(h, h->cellRect(1, 2).center());
    ClicUtente(f.QtaIns->widget(), f.QtaIns->widget()->rect().center());
    Digita(S("3"));
    ClicUtente(h, h->cellRect(1, 2).center(), true);
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(QString(g->TextMatrix(3, col::Descrizione)).remove(documents::MarcaCursoreCella), S("Lettino"));
    EXPECT_EQ(QString(g->TextMatrix(3, col::Qta)).remove(documents::MarcaCursoreCella), S("3"));
    EXPECT_EQ(f.txtTotale->Text(), S("42,70"));
}

// The picker's search folds every Latin letter's case and accents, at the
// start of the description and anywhere in it (its box "RicStr"); typed by keys and F4 too.
TEST_F(Uso, ThePickerFindsAccentedCapitalsAsSmallLetters)
{
    const QDate dal(2024, 1, 1), al(2024, 12, 31);
    for (const char* d : {"NICOLÒ lettino", "Èlite sdraio", "elite tenda", "Città ombrellone", "CITTÀ BASSA cabina",
                          "ÜNAL gazebo"})
        AggiungiListino(S("Articolo"), S(d), 5, 22, dal, al);
    DocumentoNew_E& f = Apri();
    f.DataDoc->SetText(S("15/06/2024"));
    ui::FlexGrid* h = f.helpArt;
    auto elenco = [&] {
        QStringList d;
        for (int r = 1; r < h->Rows(); ++r)
            d << h->TextMatrix(r, 2);
        return d;
    };
    struct Caso {
        QString testo;
        QStringList inizio, ovunque;
    };
    const QStringList citta{S("CITTÀ BASSA cabina"), S("Città ombrellone")};
    const Caso casi[] = {
        {S("nicolò"), {S("NICOLÒ lettino")}, {S("NICOLÒ lettino")}},
        {S("èlite"), {S("Èlite sdraio"), S("elite tenda")}, {S("Èlite sdraio"), S("elite tenda")}},
        {S("elite"), {S("Èlite sdraio"), S("elite tenda")}, {S("Èlite sdraio"), S("elite tenda")}},
        {S("città"), citta, citta},
        {S("üNAL"), {S("ÜNAL gazebo")}, {S("ÜNAL gazebo")}},
        {S("À B"), {}, {S("CITTÀ BASSA cabina")}},
        {S("ò l") + QChar(0) + S("x"), {}, {S("NICOLÒ lettino")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        for (const bool ovunque : {false, true}) {
            f.RicStr->SetValue(ovunque ? 1 : 0);
            f.Editing().CercaArticolo(c.testo, S("Descrizione"));
            EXPECT_EQ(elenco(), ovunque ? c.ovunque : c.inizio) << ovunque;
        }
    }
    f.RicStr->SetValue(0);
    f.helpArt->SetVisible(false);
    f.CarArtPz->SetVisible(false);
    ui::FlexGrid* g = f.RigheFatt;
    ClicCella(g, 0, col::Descrizione);
    ClicCella(g, 1, col::Descrizione);
    Digita(S("cittÀ"));
    Tasto(Qt::Key_F4);
    ASSERT_TRUE(h->Visible());
    EXPECT_EQ(elenco(), citta);
}

// The open picker and its panel cover the header to its right edge (no strip
// of the header's frames beside the panel); the clear button "c" lies inside
// the panel, beside the type filter, and the quantity box reads "Qtà:"; a
// click on "c" clears the filter.
TEST_F(Uso, TheArticlePickerCoversTheHeaderWholeWithItsButtonsInsideItsPanel)
{
    AggiungiListino(S("Articolo"), S("Lettino"), 12.2, 22, QDate(2024, 1, 1), QDate(2024, 12, 31));
    DocumentoNew_E& f = Apri();
    f.DataDoc->SetText(S("15/06/2024"));
    ui::FlexGrid* g = f.RigheFatt;
    ClicCella(g, 0, col::Descrizione);
    ClicCella(g, 1, col::Descrizione);
    Tasto(Qt::Key_F4);
    ASSERT_TRUE(f.helpArt->Visible());
    ASSERT_TRUE(f.CarArtPz->Visible());
    auto inFinestra = [&](ui::Control* c) {
        QWidget* w = c->widget();
        return QRect(w->mapTo(&f, QPoint(0, 0)), w->size());
    };
    const QRect pannello = inFinestra(f.CarArtPz), lista = inFinestra(f.helpArt);
    EXPECT_EQ(lista.right() + 1, pannello.left());
    for (ui::Control* cornice : {static_cast<ui::Control*>(f.Frame2), static_cast<ui::Control*>(f.Frame3)}) {
        const QRect r = inFinestra(cornice);
        EXPECT_GE(pannello.right(), r.right()) << qPrintable(cornice->widget()->objectName());
        // No pixel of the frame's border shows between the panel and its right edge.
        EXPECT_TRUE((lista | pannello).contains(QRect(lista.left(), std::max(r.top(), pannello.top()), r.right() - lista.left() + 1, 1)));
    }
    QWidget* c = f.Editing().cma->widget();
    QWidget* p = f.CarArtPz->widget();
    // Clear of the panel's border on every side.
    EXPECT_TRUE(p->rect().adjusted(3, 3, -3, -3).contains(c->geometry())) << c->geometry().y();
    const QRect tipo = f.TipoArt->widget()->geometry();
    EXPECT_FALSE(tipo.intersects(c->geometry()));
    EXPECT_EQ(c->geometry().top(), tipo.top());  // on the filter's line
    EXPECT_EQ(f.Ctl<ui::Label>(S("LQtaIns"))->Caption(), S("Qtà:"));

    f.TipoArt->SetText(S("Articolo"));
    ClicUtente(c, c->rect().center());
    EXPECT_TRUE(f.TipoArt->Text().isEmpty());
}

// The pointer over the bank quick-fill button shows the firm's bank data in
// the preview, inside the window just above the button, its right edge at
// the button's; a click then copies them into the document's bank fields.
TEST_F(Uso, TheFirmsBankDataPreviewedOverTheButtonAndCopiedByAClick)
{
    DocumentoNew_E& f = Apri();
    struct Coppia {
        ui::TextBox* anteprima;
        ui::TextBox* campo;
        const char* valore;
    };
    const Coppia coppie[] = {{f.MBanca, f.Banca, "Banca di Romagna"}, {f.MAgenzia, f.Agenzia, "Riccione"},
                             {f.MCab, f.Cab, "24100"},                {f.MAbi, f.abi, "06270"},
                             {f.MCin, f.Cin, "K"},                    {f.MCC, f.NroCC, "000098765432"},
                             {f.MIban, f.Iban, "IT02K0627024100000098765432"}};
    for (const Coppia& c : coppie)
        c.anteprima->SetText(S(c.valore));
    QWidget* pulsante = f.Command7->widget();
    const QPoint centro = pulsante->rect().center();
    test::mouse(pulsante, QEvent::MouseMove, centro, Qt::NoButton);
    Eventi();
    ASSERT_TRUE(f.CoordinateBanca->Visible());
    EXPECT_EQ(f.Command7->Caption(), S("<"));
    QWidget* p = f.CoordinateBanca->widget();
    const QRect anteprima(p->mapTo(&f, QPoint(0, 0)), p->size());
    const QRect bottone(pulsante->mapTo(&f, QPoint(0, 0)), pulsante->size());
    EXPECT_TRUE(f.rect().contains(anteprima));
    EXPECT_NEAR(anteprima.right(), bottone.right(), 1);
    EXPECT_NEAR(anteprima.bottom() + 1, bottone.top(), 1);

    test::mouse(pulsante, QEvent::MouseMove, centro, Qt::NoButton);
    ClicUtente(pulsante, centro);
    EXPECT_FALSE(f.CoordinateBanca->Visible());
    for (const Coppia& c : coppie)
        EXPECT_EQ(c.campo->Text(), S(c.valore)) << qPrintable(c.campo->Name());
    EXPECT_TRUE(f.DocumentoModificato);
    f.DocumentoModificato = false;
}

// With a PDF printer "Nuovo" stays inside the window, uncovered, and a click
// on it starts a new document that "Registra" then stores under the next
// number; after the save the conversion button names the shown type.
// Does not pass yet: written without a run; see the open points of the
// window work.
TEST_F(Uso, ANewDocumentStartedAndSavedByMouse)
{
    const prova::Testata t{.tipo = S("Fattura"), .data = QDate(2024, 6, 1), .numero = 1, .ragSociale = S("Verdi Anna")};
    AggiungiTestata(t);
    AggiungiRighe(t, {{S("Lettino"), 1, 10, 22, 12.2}});
    DocumentoNew_E& f = Apri();
    ASSERT_TRUE(f.StampaPdf->Visible());
    EXPECT_EQ(test::AuditWindow(f), QStringList());
    f.DataDoc->SetText(S("01/06/2024"));
    f.NroDoc->SetText(S("1"));
    f.Aggiorna_Click();
    ASSERT_EQ(f.RagSociale->Text(), S("Verdi Anna"));
    EXPECT_EQ(f.ConvertiInFattura->Caption(), S("Trasforma Fattura in ..."));

    Clic(f.Nuovo);
    EXPECT_EQ(f.NroDoc->Text(), S("2"));
    EXPECT_EQ(f.RagSociale->Text(), QString());
    EXPECT_TRUE(f.RagSociale->HasFocus());
    Digita(S("Bianchi"));
    // The new document has no row: a click on the grid's empty body gives it one.
    ClicIn(f.RigheFatt->viewport(), f.RigheFatt->viewport()->rect().center());
    ASSERT_EQ(f.RigheFatt->Rows(), 2);
    ClicCella(f.RigheFatt, 1, col::Descrizione);
    Digita(S("Sdraio"));
    ClicCella(f.RigheFatt, 1, col::Qta);
    Digita(S("1"));
    ClicCella(f.RigheFatt, 1, col::PrezzoIvaInclusa);
    Digita(S("6,1"));
    ClicCella(f.RigheFatt, 1, col::Iva);
    Digita(S("22"));
    Clic(f.Registra);
    EXPECT_EQ(Conta(S("Testate")), 2);
    EXPECT_EQ(Campo("RagSociale", S("Testate WHERE NroDoc = 2")).toString(), S("Bianchi"));
    EXPECT_EQ(Campo("Descrizione", S("Righe WHERE NroDoc = 2")).toString(), S("Sdraio"));
    EXPECT_DOUBLE_EQ(Campo("Totale", S("Testate WHERE NroDoc = 2")).toDouble(), 6.1);
    EXPECT_EQ(core::LeggiVariabileStringa(S("DocumentoNew_TipoDocumento")), S("Fattura"));
    EXPECT_TRUE(f.ConvertiInFattura->Visible());
    EXPECT_EQ(f.ConvertiInFattura->Caption(), S("Trasforma Fattura in ..."));
}

// The caret mark is shown only: the empty row Enter opens, left through the
// article list to "Registra", is stored without it, as every other cell.
TEST_F(Uso, TheCaretMarkOfTheRowEnterOpensIsNeverStored)
{
    AggiungiListino(S("Articolo"), S("Lettino"), 12.2, 22, QDate(2024, 1, 1), QDate(2024, 12, 31));
    DocumentoNew_E& f = Apri();
    Clic(f.Nuovo);
    Digita(S("Bianchi"));
    ui::FlexGrid* g = f.RigheFatt;
    ClicIn(g->viewport(), g->viewport()->rect().center());
    ASSERT_EQ(g->Rows(), 2);
    ClicCella(g, 1, col::Descrizione);
    Digita(S("Sdraio"));
    ClicCella(g, 1, col::Qta);
    Digita(S("1"));
    ClicCella(g, 1, col::PrezzoIvaInclusa);
    Digita(S("6,1"));
    ClicCella(g, 1, col::Iva);
    Digita(S("22"));
    // Enter on "Iva", then on "%Sc." of the last row, opens an empty row marked on its description.
    Tasto(Qt::Key_Return, S("\r"));
    Tasto(Qt::Key_Return, S("\r"));
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(2, col::Descrizione), documents::MarcaCursoreCella);
    Tasto(Qt::Key_F4);
    ASSERT_TRUE(f.helpArt->Visible());
    Clic(f.esciList);
    EXPECT_FALSE(f.helpArt->Visible());
    Clic(f.Registra);

    const int numero = f.NroDoc->Text().toInt();
    EXPECT_EQ(Campo("Count(*)", S("Righe WHERE NroDoc = ? AND Descrizione = 'Sdraio' AND Qta = 1"), {numero}).toInt(), 1);
    EXPECT_EQ(Campo("Count(*)", S("Righe WHERE NroDoc = ? AND (instr(Descrizione, ?) > 0 OR instr(CodArt, ?) > 0"
                                  " OR instr(Matricola, ?) > 0)"),
                    {numero, documents::MarcaCursoreCella, documents::MarcaCursoreCella, documents::MarcaCursoreCella})
                  .toInt(),
              0);
    EXPECT_DOUBLE_EQ(Campo("Totale", S("Testate WHERE NroDoc = ?"), {numero}).toDouble(), 6.1);
}

// Figures wider than their places: the row's price and "Totale", the taxable
// amount, the total and the VAT summary are drawn whole, in a smaller font.
TEST_F(Uso, LargeFiguresOfADocumentAreShownWhole)
{
    const prova::Testata t{.tipo = S("Fattura"), .data = QDate(2024, 6, 1), .numero = 1, .ragSociale = S("Verdi Anna"),
                           .imponibile = 8129535071.31, .totale = 9918032787};
    AggiungiTestata(t);
    AggiungiRighe(t, {{S("Cabine"), 1, 8129535071.31, 22, 9918032787}});
    DocumentoNew_E& f = Apri();
    f.DataDoc->SetText(S("01/06/2024"));
    f.NroDoc->SetText(S("1"));
    f.Aggiorna_Click();
    Eventi();
    // Ten cabins: the quantity typed, the totals made again.
    ui::FlexGrid* g = f.RigheFatt;
    ClicCella(g, 1, col::Qta);
    Tasto(Qt::Key_Backspace, S("\b"));
    Digita(S("10"));
    Clic(f.RagSociale);
    ASSERT_EQ(f.txtTotale->Text(), S("99.180.327.870,00"));
    ASSERT_EQ(g->TextMatrix(1, col::TotaleIvato), S("99.180.327.870,00"));
    for (const int c : {int(col::PrezzoIvaInclusa), int(col::TotaleIvato)})
        EXPECT_EQ(test::DisegnatoDentro(g, g->TextMatrix(1, c), g->cellRect(1, c)), QString());
    for (ui::TextBox* box : {f.txtImponibile, f.txtTotale})
        EXPECT_EQ(test::DisegnatoDentro(box, box->Text(), box->rect()), QString()) << box->Name().toStdString();
    ui::FlexGrid* a = f.Aliquote;
    ASSERT_TRUE(a->Visible());
    int figure = 0;
    for (int r = 1; r < a->Rows(); ++r)
        for (int c = 0; c < a->Cols(); ++c)
            if (a->ColWidth(c) > 0 && a->RowHeight(r) > 0 && a->TextMatrix(r, c).size() > 10) {
                ++figure;
                EXPECT_EQ(test::DisegnatoDentro(a, a->TextMatrix(r, c), a->cellRect(r, c)), QString());
            }
    EXPECT_GE(figure, 1);
}

// Each document type's layout, in the advanced view and without it, with the
// accompanying data open where the type has them, passes the window audit.
// Does not pass yet: written without a run; see the open points of the
// window work.
TEST_F(Uso, EveryTypesLayoutFits)
{
    DocumentoNew_E& f = Apri();
    QStringList tipi = documents::TipiDocumentoPredefiniti();
    tipi << S("Bolla") << S("Fattura Accompagnatoria") << S("Inventario");
    for (const QString& tipo : tipi)
        for (bool avanzata : {false, true}) {
            f.TipoDoc->SetText(tipo);
            f.TipoDoc_Click();
            f.Editing().MostraPulsantiAvanzati(avanzata);
            Eventi();
            EXPECT_EQ(test::AuditWindow(f), QStringList()) << tipo.toStdString() << " " << avanzata;
            if (f.ApriBolla->Visible()) {
                Clic(f.ApriBolla);
                EXPECT_EQ(test::AuditWindow(f), QStringList()) << tipo.toStdString() << " open " << avanzata;
                Clic(f.ChiudiBolla);
            }
        }
    f.DocumentoModificato = false;
}

// A choice from a list of the header is an edit: "Esci" asks about it and
// the choice is stored.
// Does not pass yet: written without a run; see the open points of the
// window work.
TEST_F(Uso, AChoiceFromAHeaderListMarksTheDocumentModified)
{
    const prova::Testata t{.tipo = S("Fattura"), .data = QDate(2024, 6, 1), .numero = 1, .ragSociale = S("Verdi Anna")};
    AggiungiTestata(t);
    AggiungiRighe(t, {{S("Lettino"), 1, 10, 22, 12.2}});
    Sql(S("UPDATE Testate SET BoVettRagSociale = 'Corriere Rapido', BoDestRagSociale = 'Magazzino'"));
    struct Caso {
        const char* lista;
        const char* voce;
    };
    for (const Caso& k : {Caso{"BoTrasportoaMezzo", "Vettore"}, Caso{"BoTrasportoaMezzo", "Cessionario"},
                          Caso{"RifTipoDoc", "D.D.T."}, Caso{"TipoPrenotazioneRiferimento", "Ingresso"},
                          Caso{"ScontoMerceDes", "OMAGGIO!"}, Caso{"BoVettRagSociale", "Corriere Rapido"},
                          Caso{"BoDestRagSociale", "Magazzino"}}) {
        DocumentoNew_E& f = Apri();
        f.DataDoc->SetText(S("01/06/2024"));
        f.NroDoc->SetText(S("1"));
        f.Aggiorna_Click();
        ASSERT_FALSE(f.DocumentoModificato);
        auto* lista = f.findChild<ui::ComboBox*>(S(k.lista));
        ASSERT_NE(lista, nullptr) << k.lista;
        if (S(k.lista) == S("BoVettRagSociale"))
            f.BoVettRagSociale->AddItem(S("Corriere Rapido"));
        if (S(k.lista) == S("BoDestRagSociale"))
            f.CaricaDestinazione();
        int i = 0;
        while (i < lista->ListCount() && lista->List(i) != S(k.voce))
            ++i;
        ASSERT_LT(i, lista->ListCount()) << k.lista << " " << k.voce;
        lista->SetListIndex(i);
        EXPECT_TRUE(f.DocumentoModificato) << k.lista << " " << k.voce;
        if (S(k.lista) == S("BoTrasportoaMezzo")) {
            // The save that "Esci" offers asks nothing more of the stored document.
            dialoghi->Answer(ui::vbYes, S("Salvare Modifiche Documento?"));
            Clic(f.Fine);
            EXPECT_EQ(Campo("BoTrasportoAMezzo", S("Testate")).toString(), S(k.voce));
        } else {
            f.DocumentoModificato = false;
            f.Unload();
        }
    }
}

// The document keeps a province of four characters: loaded, shown and saved whole.
TEST_F(Uso, AFourCharacterProvinceIsKeptWhole)
{
    const prova::Testata t{.tipo = S("Fattura"), .data = QDate(2024, 6, 1), .numero = 1, .ragSociale = S("Smith")};
    AggiungiTestata(t);
    AggiungiRighe(t, {{S("Lettino"), 1, 10, 22, 12.2}});
    Sql(S("UPDATE Testate SET Provincia = 'GB-L'"));
    DocumentoNew_E& f = Apri();
    f.DataDoc->SetText(S("01/06/2024"));
    f.NroDoc->SetText(S("1"));
    f.Aggiorna_Click();
    EXPECT_EQ(f.Provincia->Text(), S("GB-L"));
    f.Provincia->SetFocus();
    f.Provincia->SetText(QString());
    Eventi();
    Digita(S("GB-LX"));
    EXPECT_EQ(f.Provincia->Text(), S("GB-L"));
    dialoghi->Answer(ui::vbYes, Aggiornando);
    ASSERT_TRUE(f.EseguiRegistrazione());
    EXPECT_EQ(Campo("Provincia", S("Testate")).toString(), S("GB-L"));
}

// Enter in Citta with the town proposed fills the three fields and leaves the
// focus on Piva; Esc released in an empty field leaves the proposals standing.
TEST_F(Uso, TheTownProposalConfirmedWithEnterMovesOnToTheVatNumber)
{
    DocumentoNew_E& f = Apri();
    f.Citta->SetFocus();
    Eventi();
    Digita(S("Rimini"));
    ASSERT_TRUE(f.CittaV->Visible());
    Tasto(Qt::Key_Return, S("\r"));
    EXPECT_EQ(f.Cap->Text(), S("47921"));
    EXPECT_EQ(f.Citta->Text(), S("RIMINI"));
    EXPECT_EQ(f.Provincia->Text(), S("RN"));
    EXPECT_FALSE(f.CittaV->Visible());
    EXPECT_TRUE(f.Piva->HasFocus());

    // Enter in Cap confirms and goes back to Citta with its text selected.
    f.Cap->SetText(QString());
    f.Citta->SetText(QString());
    f.Provincia->SetText(QString());
    f.Cap->SetFocus();
    Eventi();
    Digita(S("47921"));
    ASSERT_TRUE(f.CittaV->Visible());
    Tasto(Qt::Key_Return, S("\r"));
    EXPECT_EQ(f.Citta->Text(), S("RIMINI"));
    EXPECT_TRUE(f.Citta->HasFocus());
    EXPECT_EQ(f.Citta->SelLength(), 6);

    // Esc in an empty field: the proposal stays.
    f.Cap->SetText(QString());
    f.Citta->SetText(QString());
    f.Provincia->SetText(QString());
    f.Blocco->COMUNE_Ricerca(S("47921"), {}, {}, customers::tasto::Forza);
    ASSERT_TRUE(f.CittaV->Visible());
    int esc = customers::tasto::Esc;
    f.Provincia->KeyUp(esc, 0);
    EXPECT_TRUE(f.CittaV->Visible());
    f.DocumentoModificato = false;
}


namespace {

const QString OperazioniCollegate =
    QStringLiteral("ATTENZIONE!!!: Ci sono delle operazioni effettuate collegate a questo documento. ") + QChar(13) +
    QStringLiteral("Ciò modifica in modo irreversibile i collegamenti esistenti. CONTINUARE ?");

}  // namespace

// The payment terms typed anew into their box on a document whose instalment
// was paid: "Registra" asks first about the operations made on it. No leaves
// the archive as it was and the next "Registra" asks again; Yes goes on to the
// save. The save's load clears the mark: an edit of the notes asks no more.
TEST_F(Uso, NewPaymentTermsTypedAskAboutTheLinkedOperationsBeforeTheSave)
{
    const prova::Testata t{.tipo = S("Fattura"), .data = QDate(2024, 6, 1), .numero = 1, .ragSociale = S("Verdi Anna")};
    AggiungiTestata(t);
    AggiungiRighe(t, {{S("Lettino"), 1, 10, 22, 12.2}});
    Sql(S("UPDATE Testate SET Pagamento = 'Rimessa diretta'"));
    Sql(S("INSERT INTO Pagamenti (TipoDiPagamento, TipoDoc, DataDoc, NroDoc, ImportoSaldo, Saldato) "
          "VALUES ('Scadenze', 'Fattura', ?, 1, 12.2, 'si')"),
        {t.data});
    DocumentoNew_E& f = Apri();
    f.DataDoc->SetText(S("01/06/2024"));
    f.NroDoc->SetText(S("1"));
    f.Aggiorna_Click();
    ASSERT_EQ(f.Pagamento->Text(), S("Rimessa diretta"));

    Clic(f.Pagamento);
    Tasto(Qt::Key_End);
    Digita(S(" 30gg"));
    ASSERT_EQ(f.Pagamento->Text(), S("Rimessa diretta 30gg"));
    dialoghi->Answer(ui::vbNo, OperazioniCollegate);
    Clic(f.Registra);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Campo("Pagamento", S("Testate")).toString(), S("Rimessa diretta"));
    EXPECT_TRUE(f.DocumentoModificato);

    dialoghi->Answer(ui::vbYes, OperazioniCollegate).Answer(ui::vbYes, Aggiornando);
    Clic(f.Registra);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Campo("Pagamento", S("Testate")).toString(), S("Rimessa diretta 30gg"));
    EXPECT_EQ(Campo("Saldato", S("Pagamenti")).toString(), S("si"));

    Clic(f.Annotazioni);
    Digita(S("consegna in spiaggia"));
    ASSERT_EQ(f.Annotazioni->Text().toLower(), S("consegna in spiaggia"));
    dialoghi->Answer(ui::vbYes, Aggiornando);
    Clic(f.Registra);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Campo("Annotazioni", S("Testate")).toString().toLower(), S("consegna in spiaggia"));
}

// Which payment rows are operations linked to the document, the customer's
// choice marking the document as the payment's change does, and the batch
// re-save of the bookings, which asks nothing.
TEST_F(Uso, TheLinkedOperationsAskedAboutByKindOfPaymentRow)
{
    const prova::Testata t{.tipo = S("Fattura"), .data = QDate(2024, 6, 1), .numero = 1, .ragSociale = S("Verdi Anna")};
    AggiungiTestata(t);
    AggiungiRighe(t, {{S("Lettino"), 1, 10, 22, 12.2}});
    struct Caso {
        const char* tipo;  // TipoDiPagamento of the document's payment row; nullptr: Null
        bool cliente;      // the customer chosen (else the payment terms changed)
        bool silenzioso;   // the batch re-save of the bookings runs
        bool chiede;
    };
    for (const Caso& k : {Caso{"DocumentoNew", false, false, false}, Caso{"Scadenze", false, false, true},
                          Caso{nullptr, true, false, true}, Caso{"Scadenze", true, true, false}}) {
        Sql(S("DELETE FROM Pagamenti"));
        Sql(S("INSERT INTO Pagamenti (TipoDiPagamento, TipoDoc, DataDoc, NroDoc) VALUES (?, 'Fattura', ?, 1)"),
            {k.tipo ? QVariant(S(k.tipo)) : QVariant(), t.data});
        const QString chi = k.tipo ? S(k.tipo) : S("Null");
        DocumentoNew_E& f = Apri();
        f.DataDoc->SetText(S("01/06/2024"));
        f.NroDoc->SetText(S("1"));
        f.Aggiorna_Click();
        if (k.cliente) {
            f.Editing().RagioneSocialeScelta();
        } else {
            f.Pagamento->SetText(S("Bonifico"));
            f.Editing().Pagamento_Change();
        }
        core::RegistrazioneSilenziosa = k.silenzioso;
        if (k.chiede)
            dialoghi->Answer(ui::vbNo, OperazioniCollegate);
        else
            dialoghi->Answer(ui::vbYes, Aggiornando);
        EXPECT_EQ(f.EseguiRegistrazione(), !k.chiede) << qPrintable(chi);
        EXPECT_EQ(dialoghi->Pending(), 0) << qPrintable(chi);
        core::RegistrazioneSilenziosa = false;
        f.DocumentoModificato = false;
        f.Unload();
    }
}
