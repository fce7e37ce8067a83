// The document window driven through its controls and handlers: in-place
// editing of the rows with the caret marker, rows inserted, deleted and
// filled from the article picker, the long description, the direct print to
// PDF and the unsaved-changes question of the close box.
#include "ArchivioDocumenti.h"
#include "core/Variabili.h"
#include "documents/model/Documento.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/LatoEditing.h"
#include "platform/report/Report.h"
#include "platform/ui/Clock.h"
#include "support/ui_input.h"

#include <QFile>
#include <QProcess>

using documents::DocumentoNew_E;
using documents::window::LatoEditing;
namespace col = documents::col;
using prova::S;

namespace {

class Finestra : public prova::ArchivioDocumenti {
protected:
    void SetUp() override
    {
        prova::ArchivioDocumenti::SetUp();
        report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
        core::AliquoteIva = {0, 22, 10, 4, 0, 0, 0, 0, 0};
        AggiungiListino(S("Articolo"), S("Lettino"), 12.2, 22, QDate(2024, 1, 1), QDate(2024, 12, 31));
        AggiungiListino(S("Attrezzatura"), S("Lettino extra"), 6.1, 22, QDate(2024, 1, 1), QDate(2024, 12, 31));
    }
    void TearDown() override
    {
        report::setTemplateFolder(QString());
        report::resetHooks();
        prova::ArchivioDocumenti::TearDown();
    }
    DocumentoNew_E& Apri()
    {
        DocumentoNew_E& f = ui::Forms::get<DocumentoNew_E>();
        f.Show();
        Eventi();
        return f;
    }
    static void Tasti(LatoEditing& e, const QString& testo)
    {
        for (QChar ch : testo) {
            int k = ch.unicode();
            int codice = k;
            e.RigheFatt_KeyDown(codice, 0);
            e.RigheFatt_KeyPress(k);
            codice = ch == QLatin1Char('.') ? 190 : ch.toUpper().unicode();
            e.RigheFatt_KeyUp(codice, 0);
        }
    }
    static void Tasto(LatoEditing& e, int codice, int ascii = 0)
    {
        int k = codice;
        e.RigheFatt_KeyDown(k, 0);
        if (ascii) {
            int a = ascii;
            e.RigheFatt_KeyPress(a);
        }
        k = codice;
        e.RigheFatt_KeyUp(k, 0);
    }
    ui::FixedClock orologio{QDate(2024, 6, 15)};
};

const QString Marca = QString(QChar(0x00AB));

int Pagine(const QString& pdf)
{
    QProcess p;
    p.start(S("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (l.startsWith(S("Pages:")))
            return l.mid(6).trimmed().toInt();
    return -1;
}

QString Testo(const QString& pdf)
{
    QProcess p;
    p.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

TEST_F(Finestra, TypingInTheCellsWithTheMarkerCommaAndEnter)
{
    DocumentoNew_E& f = Apri();
    LatoEditing& e = f.Editing();
    ui::FlexGrid* g = f.RigheFatt;
    e.RigheFatt_GotFocus();  // a document without rows gets one
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_TRUE(f.DocumentoModificato);
    EXPECT_EQ(g->Col(), col::Descrizione);
    EXPECT_EQ(g->TextMatrix(1, col::Descrizione), Marca);

    Tasti(e, S("Ombrellone"));
    EXPECT_EQ(g->TextMatrix(1, col::Descrizione), S("Ombrellone") + Marca);
    EXPECT_EQ(f.editor->Text(), S("Ombrellone"));
    Tasto(e, ui::vbKeyReturn, 13);  // not in the price list: on to the quantity
    EXPECT_EQ(g->Col(), col::Qta);
    EXPECT_EQ(g->TextMatrix(1, col::Descrizione), S("Ombrellone"));
    Tasti(e, S("12.5"));
    EXPECT_EQ(g->TextMatrix(1, col::Qta), S("12,5") + Marca);
    Tasto(e, ui::vbKeyReturn, 13);  // past the hidden net price
    EXPECT_EQ(g->Col(), col::PrezzoIvaInclusa);
    Tasti(e, S("10"));
    Tasto(e, ui::vbKeyReturn, 13);
    EXPECT_EQ(g->Col(), col::Iva);
    Tasti(e, S("22"));
    Tasti(e, S("5"));  // a third character of VAT is refused
    EXPECT_EQ(g->TextMatrix(1, col::Iva), S("22") + Marca);
    Tasto(e, ui::vbKeyReturn, 13);
    Tasti(e, S("150"));  // a discount above 100 becomes 100
    EXPECT_EQ(g->TextMatrix(1, col::ScontoArt), S("100") + Marca);
    Tasto(e, ui::vbKeyBack, 8);
    Tasto(e, ui::vbKeyBack, 8);
    Tasto(e, ui::vbKeyBack, 8);
    Tasti(e, S("10"));
    // Recomputed at every key release: 12,5 x 10 less 10 %.
    EXPECT_EQ(g->TextMatrix(1, col::TotaleIvato), S("112,50"));
    // Enter on the discount of the last row appends a row, on its description.
    Tasto(e, ui::vbKeyReturn, 13);
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), col::Descrizione);
    EXPECT_EQ(g->TextMatrix(2, col::TipoDoc), f.TipoDoc->Text());

    // Leaving the grid sweeps every marker away.
    e.RigheFatt_LostFocus();
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            EXPECT_FALSE(g->TextMatrix(r, c).contains(Marca)) << r << "," << c;

    // Esc changes nothing but counts as an edit.
    f.DocumentoModificato = false;
    e.RigheFatt_GotFocus();
    int esc = 27;
    e.RigheFatt_KeyPress(esc);
    EXPECT_TRUE(f.DocumentoModificato);
}

TEST_F(Finestra, EnterOnADescriptionTakesThePriceRowAndTheEditorRules)
{
    DocumentoNew_E& f = Apri();
    LatoEditing& e = f.Editing();
    ui::FlexGrid* g = f.RigheFatt;
    e.RigheFatt_GotFocus();
    Tasti(e, S("LETTINO"));
    Tasto(e, ui::vbKeyReturn, 13);
    EXPECT_EQ(g->TextMatrix(1, col::Descrizione), S("LETTINO"));  // kept as typed
    EXPECT_EQ(g->TextMatrix(1, col::CodArt), S("Articolo"));
    EXPECT_EQ(g->TextMatrix(1, col::Qta).remove(Marca), S("1"));
    EXPECT_EQ(g->TextMatrix(1, col::PrezzoIvaInclusa), S("12,2"));
    EXPECT_EQ(g->TextMatrix(1, col::Iva), S("22"));
    EXPECT_EQ(g->Col(), col::Qta);

    // The box above the grid: a point becomes a comma only in quantity, net price and discount.
    e.RigheFatt_LostFocus();
    g->SetCol(col::PrezzoIvaInclusa);
    int punto = 46;
    e.editor_KeyPress(punto);
    EXPECT_EQ(punto, 46);
    g->SetCol(col::Qta);
    punto = 46;
    e.editor_KeyPress(punto);
    EXPECT_EQ(punto, 44);
    g->SetCol(col::Descrizione);
    f.editor->SetText(QString(64, QLatin1Char('a')));
    int lettera = 'b';
    e.editor_KeyPress(lettera);
    EXPECT_EQ(lettera, 0);
    EXPECT_EQ(g->TextMatrix(g->Row(), col::Descrizione), QString(64, QLatin1Char('a')));
}

TEST_F(Finestra, RowsInsertedDeletedAndFilledFromThePicker)
{
    DocumentoNew_E& f = Apri();
    LatoEditing& e = f.Editing();
    ui::FlexGrid* g = f.RigheFatt;
    e.AggiungiRiga_Click();
    g->SetTextMatrix(1, col::Descrizione, S("prima"));
    e.AggiungiRiga_Click();
    g->SetTextMatrix(2, col::Descrizione, S("seconda"));
    f.DocumentoModificato = false;

    // Insertion above the current row, after the question; No inserts nothing.
    g->SetRow(2);
    dialoghi->Answer(ui::vbNo, S("La Nuova riga verrà posizionata nella seguente posizione si/no ? "));
    e.InserisciRiga_Click();
    EXPECT_EQ(g->Rows(), 3);
    dialoghi->Answer(ui::vbYes);
    e.InserisciRiga_Click();
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->TextMatrix(2, col::Descrizione), QString());
    EXPECT_EQ(g->TextMatrix(3, col::Descrizione), S("seconda"));
    EXPECT_EQ(g->TextMatrix(2, col::NroDoc), f.NroDoc->Text());
    EXPECT_FALSE(f.DocumentoModificato);  // an insertion alone is no edit

    // Deletion: No keeps the row, Yes removes it; the only row left becomes empty.
    dialoghi->Answer(ui::vbNo, S("CANCELLARE RIGA ? "));
    e.Command1_Click();
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_TRUE(f.DocumentoModificato);
    for (int i = 0; i < 2; ++i) {
        g->SetRow(1);
        dialoghi->Answer(ui::vbYes);
        e.Command1_Click();
    }
    EXPECT_EQ(g->Rows(), 2);
    g->SetRow(1);
    dialoghi->Answer(ui::vbYes);
    e.Command1_Click();
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, col::Descrizione), QString());

    // F4 on a description with a quantity of 5: the picked article fills the row, the quantity stays.
    g->SetRow(1);
    g->SetCol(col::Descrizione);
    g->SetTextMatrix(1, col::Descrizione, S("lett"));
    g->SetTextMatrix(1, col::Qta, S("5"));
    int f4 = ui::vbKeyF4;
    e.RigheFatt_KeyDown(f4, 0);
    ASSERT_TRUE(f.helpArt->Visible());
    ASSERT_EQ(f.helpArt->Rows(), 3);
    EXPECT_EQ(f.helpArt->TextMatrix(1, 2), S("Lettino"));
    f.helpArt->SetRow(2);
    e.helpArt_Click();
    e.InserisciArticolo();
    EXPECT_FALSE(f.helpArt->Visible());
    EXPECT_EQ(g->TextMatrix(1, col::Descrizione).remove(Marca), S("Lettino extra"));
    EXPECT_EQ(g->TextMatrix(1, col::Qta).remove(Marca), S("5"));
    EXPECT_EQ(g->TextMatrix(1, col::PrezzoIvaInclusa), S("6,10"));
    EXPECT_EQ(g->TextMatrix(1, col::CodArt), S("Attrezzatura"));

    // "Listino Accessori >>": each pick appends a row with the quantity typed, the list stays open.
    e.ListaArticoli_Click();
    ASSERT_TRUE(f.helpArt->Visible());
    f.QtaIns->SetText(S("3"));
    f.helpArt->SetRow(1);
    e.InserisciArticolo();
    e.InserisciArticolo();
    EXPECT_TRUE(f.helpArt->Visible());
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->TextMatrix(3, col::Descrizione).remove(Marca), S("Lettino"));
    EXPECT_EQ(g->TextMatrix(3, col::Qta).remove(Marca), S("3"));
    e.CaricaPz1_Click();  // always one piece
    EXPECT_EQ(g->TextMatrix(4, col::Qta).remove(Marca), S("1"));
    EXPECT_EQ(f.QtaIns->Text(), S("1"));
}

TEST_F(Finestra, LongDescriptionIsGatheredAndSplitBackIntoRows)
{
    DocumentoNew_E& f = Apri();
    LatoEditing& e = f.Editing();
    ui::FlexGrid* g = f.RigheFatt;
    e.AggiungiRiga_Click();
    g->SetTextMatrix(1, col::Descrizione, S("Lettino"));
    g->SetTextMatrix(1, col::Qta, S("1"));
    e.AggiungiRiga_Click();
    g->SetTextMatrix(2, col::Descrizione, S("fila 1"));
    e.AggiungiRiga_Click();
    g->SetTextMatrix(3, col::Descrizione, S("Ombrellone"));
    g->SetTextMatrix(3, col::Qta, S("2"));

    g->SetRow(2);
    e.agg_descrizione_Click();
    ASSERT_TRUE(e.BoxAperto());
    EXPECT_EQ(f.BoxDescrizioneLunga->Text(), S("Lettino\r\nfila 1\r\n"));
    EXPECT_EQ(g->Rows(), 3);  // the continuation row is held by the box
    const QString lungo = S("Lettino con servizio spiaggia completo, due sdraio, ombrellone e cassaforte compresi\r\nfila 1");
    f.BoxDescrizioneLunga->SetText(lungo);
    e.BoxDescrizioneLunga_LostFocus();
    ASSERT_EQ(g->Rows(), 5);
    EXPECT_EQ(g->TextMatrix(1, col::Descrizione), S("Lettino con servizio spiaggia completo, due sdraio, ombrellone e "));
    EXPECT_EQ(g->TextMatrix(2, col::Descrizione), S("cassaforte compresi"));
    EXPECT_EQ(g->TextMatrix(3, col::Descrizione), S("fila 1"));
    EXPECT_EQ(g->TextMatrix(4, col::Descrizione), S("Ombrellone"));  // inserted before the next article, no question
    for (int r = 1; r < g->Rows(); ++r)
        EXPECT_LE(g->TextMatrix(r, col::Descrizione).size(), 65);
    EXPECT_TRUE(f.agg_descrizione->Visible());
    EXPECT_FALSE(f.pmeno->Visible());
}

TEST_F(Finestra, CloseBoxAsksAboutUnsavedChanges)
{
    DocumentoNew_E& f = Apri();
    f.RagSociale->SetText(S("Rossi Mario"));
    f.Annotazioni->SetText(S("nota"));
    ASSERT_TRUE(f.DocumentoModificato);
    // No: the window closes and nothing is stored.
    dialoghi->Answer(ui::vbNo, S("Salvare Modifiche Documento?"));
    EXPECT_TRUE(f.Unload(ui::vbFormControlMenu));
    EXPECT_EQ(Conta(S("Testate")), 0);

    DocumentoNew_E& g = Apri();
    g.RagSociale->SetText(S("Bianchi"));
    g.Iban->SetText(S("IT60X0542811101000000123456"));
    dialoghi->Answer(ui::vbYes, S("Salvare Modifiche Documento?"));
    EXPECT_TRUE(g.Unload(ui::vbFormControlMenu));
    EXPECT_EQ(Valore(S("SELECT Iban FROM Testate")).toString(), S("IT60X0542811101000000123456"));
}

TEST_F(Finestra, OnlyTheIbanOrTheReferenceChangedStillCountsAsAnEdit)
{
    DocumentoNew_E& f = Apri();
    for (ui::Control* c : std::initializer_list<ui::Control*>{f.Iban, f.RifTipoDoc, f.BoTrasportoaMezzo}) {
        f.DocumentoModificato = false;
        if (auto* t = dynamic_cast<ui::TextBox*>(c))
            t->SetText(S("x"));
        else
            dynamic_cast<ui::ComboBox*>(c)->SetText(S("Vettore"));
        EXPECT_TRUE(f.DocumentoModificato) << c->Name().toStdString();
    }
}

TEST_F(Finestra, DirectPrintToPdfHoldsTheDocument)
{
    const prova::Testata t{.tipo = S("Fattura"), .data = QDate(2024, 6, 15), .numero = 4, .ragSociale = S("Verdi Anna"),
                           .imponibile = 100, .totale = 122};
    AggiungiTestata(t);
    AggiungiRighe(t, {{S("Ombrellone stagionale"), 1, 100, 22, 122}});
    Sql(S("UPDATE Testate SET Iva1 = 22, Imp1 = 100"));
    DocumentoNew_E& f = Apri();
    f.TipoDoc->SetText(S("Fattura"));
    f.DataDoc->SetText(S("15/06/2024"));
    f.NroDoc->SetText(S("4"));
    f.Aggiorna_Click();
    ASSERT_EQ(f.RagSociale->Text(), S("Verdi Anna"));
    ASSERT_TRUE(f.StampaPdf->Visible());
    f.AbilitaStampaPdf->SetValue(ui::vbChecked);

    // The three copies go into one file, after one question for its name.
    const QString pdf = dir.filePath(S("copie.pdf"));
    dialoghi->ChooseFile(pdf);
    test::userClick(f.StampaDiretta);
    EXPECT_EQ(dialoghi->Pending(), 0);
    ASSERT_EQ(dialoghi->Requests().size(), 1u);
    EXPECT_EQ(dialoghi->Requests().back().kind, ui::DialogKind::SaveFile);
    EXPECT_EQ(Pagine(pdf), 3);
    const QString testo = Testo(pdf);
    EXPECT_EQ(testo.count(S("Fattura Nr. 4 del 15/06/2024")), 3);
    EXPECT_TRUE(testo.contains(S("Verdi Anna")));
    EXPECT_TRUE(testo.contains(S("Ombrellone stagionale")));
    EXPECT_TRUE(testo.contains(S("Iva.22%: 22,00")));
    EXPECT_TRUE(testo.contains(S("122,00")));

    // An existing file is replaced only after the question: No asks for the name again, and
    // giving up then writes nothing; Yes replaces it.
    const QString domanda = S("Il file \"copie.pdf\" esiste già.\rSostituirlo?");
    QFile::resize(pdf, 10);
    dialoghi->ChooseFile(pdf).Answer(ui::vbNo, domanda).CancelFile();
    test::userClick(f.StampaDiretta);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(dialoghi->Requests().back().kind, ui::DialogKind::SaveFile);
    EXPECT_EQ(QFileInfo(pdf).size(), 10);  // kept, and no message about giving up
    dialoghi->ChooseFile(pdf).Answer(ui::vbYes, domanda);
    test::userClick(f.StampaDiretta);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Pagine(pdf), 3);

    // The pre-set form's copies to the PDF printer: one file as well.
    const QString modulo = dir.filePath(S("modulo.pdf"));
    f.ModuloPreimpostato->SetValue(true);
    f.NumeroCopie->SetText(S("2"));
    dialoghi->ChooseFile(modulo);
    f.Editing().Anteprima_Click();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Pagine(modulo), 2);

    // A new document has no stored rows: refused.
    f.NroDoc->SetText(S("99"));
    dialoghi->Answer(ui::vbOK);
    EXPECT_TRUE(f.Editing().NonStampareDocumento());
}

}  // namespace

// A double click on the net price offers to take the VAT out of it: the row's
// rate, or one asked for when the row has none; without a rate it warns. The
// recomputation derives the net price from "Prezzo U." again.
TEST_F(Finestra, DoubleClickOnTheNetPriceOffersToTakeTheVatOut)
{
    DocumentoNew_E& f = Apri();
    LatoEditing& e = f.Editing();
    ui::FlexGrid* g = f.RigheFatt;
    e.AggiungiRiga_Click();
    g->SetTextMatrix(1, col::Descrizione, S("Lettino"));
    g->SetTextMatrix(1, col::Qta, S("1"));
    g->SetTextMatrix(1, col::PrezzoIvaInclusa, S("12,20"));
    g->SetTextMatrix(1, col::Iva, S("22"));
    f.CalcolaFatt();
    g->SetRow(1);

    g->SetCol(col::Descrizione);
    e.RigheFatt_DblClick();  // any other column: nothing is asked
    g->SetCol(col::Prezzo);
    dialoghi->Answer(ui::vbNo, S("scorporare Iva ? "));
    e.RigheFatt_DblClick();
    dialoghi->Answer(ui::vbYes, S("scorporare Iva ? "));
    e.RigheFatt_DblClick();  // the row's rate: no question about it
    EXPECT_EQ(g->TextMatrix(1, col::Prezzo), S("10,00"));
    EXPECT_EQ(g->TextMatrix(1, col::TotaleIvato), S("12,20"));

    g->SetTextMatrix(1, col::Iva, S("0"));
    dialoghi->Answer(ui::vbYes, S("scorporare Iva ? "));
    dialoghi->Type(S("10"), S("Valore Iva"));
    e.RigheFatt_DblClick();
    EXPECT_EQ(dialoghi->Last().title, S("Valore Iva da utilizzare per lo scorporo"));
    EXPECT_EQ(dialoghi->Last().defaultText, S("20"));
    dialoghi->Answer(ui::vbYes, S("scorporare Iva ? "));
    dialoghi->CancelInput(S("Valore Iva"));
    dialoghi->Answer(ui::vbOK, S("Valorizzare campo IVA per effettuare operazione"));
    e.RigheFatt_DblClick();
    EXPECT_EQ(g->TextMatrix(1, col::TotaleIvato), S("12,20"));
    f.DocumentoModificato = false;
}
