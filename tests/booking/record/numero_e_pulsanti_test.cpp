// The booking's number typed by keys, refused unless it is a whole number the
// archive's number holds; the pictures of the receipt and document panel and
// of the place tabs' buttons.
#include "Prenotazioni.h"

#include "booking/record/RegolePrenotazione.h"
#include "core/Globali.h"
#include "support/ui_input.h"

#include <QAbstractButton>

using namespace prova;
using namespace booking;

TEST_F(Prenotazioni, IlNumeroDigitatoFuoriMisuraRifiutatoNonSalvatoComeUnAltro)
{
    const QString messaggio = S("Attenzione valorizzare correttamente il numero prenotazione");
    auto& f = Nuova({{S("1"), S("3"), S("21/06/2025"), S("25/06/2025")}});
    auto scrivi = [&](const QString& testo) {
        f.NumeroPrenotazione->SetFocus();
        Attendi(5);
        QWidget* w = f.NumeroPrenotazione->widget();
        test::key(w, Qt::Key_A, QString(), Qt::ControlModifier);
        test::key(w, Qt::Key_Delete);
        test::type(w, testo);
        Attendi(5);
        ASSERT_EQ(f.NumeroPrenotazione->Text(), testo);
    };
    auto rifiuti = [&](const char* caso) {
        for (const char* t : {"99999999999", "2147483648", "1e20", "-5", "12,5", "", "0"}) {
            SCOPED_TRACE(std::string(caso) + ": " + t);
            scrivi(S(t));
            dialoghi->ClearRecords();
            dialoghi->Answer(vbOK, messaggio);
            test::click(f.Registra->widget());
            Attendi(5);
            EXPECT_EQ(dialoghi->Texts(), QStringList{messaggio});
            EXPECT_FALSE(f.PrenotazioneRegistrata);
        }
    };
    // A new booking: nothing is stored.
    rifiuti("nuova");
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 0);
    scrivi(S("1"));
    test::click(f.Registra->widget());
    Attendi(5);
    ASSERT_TRUE(f.PrenotazioneRegistrata);
    // A stored one keeps its number.
    rifiuti("memorizzata");
    EXPECT_EQ(Valore(S("SELECT NumeroPrenotazione FROM TabellaPrenotazioniSpiaggia")).toLongLong(), 1);
    // The largest number the field holds, typed with blanks around it.
    scrivi(S(" 2147483647 "));
    dialoghi->Answer(vbYes, testi::AggiornaEsistente);
    test::click(f.Registra->widget());
    Attendi(5);
    ASSERT_TRUE(f.PrenotazioneRegistrata);
    EXPECT_EQ(Valore(S("SELECT NumeroPrenotazione FROM TabellaPrenotazioniSpiaggia")).toLongLong(), 2147483647);
    EXPECT_EQ(f.NumeroPrenotazione->Text(), S("2147483647"));
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 1);
}

// A quiet save (the one the window runs when it is left) does not store a
// number out of the field either.
TEST_F(Prenotazioni, IlSalvataggioSilenziosoRifiutaAncheLuiIlNumeroFuoriMisura)
{
    auto& f = Nuova({{S("1"), S("3"), S("21/06/2025"), S("25/06/2025")}});
    f.NumeroPrenotazione->SetText(S("99999999999"));
    core::RegistrazioneSilenziosa = true;
    dialoghi->Answer(vbOK, S("Attenzione valorizzare correttamente il numero prenotazione"));
    f.Registra_Click();
    core::RegistrazioneSilenziosa = false;
    EXPECT_FALSE(f.PrenotazioneRegistrata);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia")), 0);
}

// "Crea Documento..." and "Emetti Scontrino..." carry their pictures beside
// their captions; the place tabs' modify and delete buttons are pictures
// alone, their words in the tool tips.
TEST_F(Prenotazioni, IPulsantiDelPannelloEDeiPostiPortanoLeLoroFigure)
{
    auto& f = Nuova({{S("1"), S("3"), S("21/06/2025"), S("25/06/2025")}});
    for (const char* nome : {"EmettiDocumento", "EmettiScontrino"}) {
        auto* b = f.Ctl<ui::CommandButton>(S(nome));
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_FALSE(b->icon().isNull()) << nome;
        EXPECT_GE(b->iconSize().width(), 24) << nome;
        EXPECT_FALSE(b->Caption().isEmpty()) << nome;
    }
    for (ui::CommandButton* b : {f.ModificaArticolo, f.CancellaArticolo}) {
        EXPECT_FALSE(b->icon().isNull()) << qPrintable(b->objectName());
        EXPECT_TRUE(b->Caption().isEmpty()) << qPrintable(b->Caption());
        EXPECT_FALSE(b->toolTip().isEmpty());
        // The picture lies whole on the button.
        EXPECT_LE(b->iconSize().width(), b->width() - 4);
        EXPECT_LE(b->iconSize().height(), b->height() - 4);
    }
}

// "Riconf." of a stored booking is a picture button: its picture beside its
// word, both whole on the button; pressed by the mouse it asks its question.
TEST_F(Prenotazioni, IlPulsanteDiRiconfermaPortaLaSuaFigura)
{
    const int a = Memorizza({Pp(S("1"), S("1"), S("01/07/2025"), S("05/07/2025"))});
    ASSERT_TRUE(booking::ApriPrenotazione(a));
    Attendi(5);
    auto& f = ui::Forms::get<F_PrenotazioneSpiaggia>();
    ui::CommandButton* b = f.Command4;
    ASSERT_TRUE(b->Visible());
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(b->Caption(), S("Riconf."));
    EXPECT_EQ(b->text(), S("Riconf."));  // on one line beside the picture
    EXPECT_FALSE(b->toolTip().isEmpty());
    EXPECT_LE(b->iconSize().height(), b->height() - 4);
    EXPECT_LE(b->iconSize().width() + 4 + QFontMetrics(b->font()).horizontalAdvance(S("Riconf.")), b->width() - 4);
    dialoghi->Answer(vbNo, S("Riconfermare la prenotazione per l'anno 2026?"));
    test::click(b->widget());
    Attendi(5);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(f.IndiceNumerico(), a);
}
