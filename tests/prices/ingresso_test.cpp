// The entry price list window, driven through its controls.
#include "ProvaListino.h"

#include "prices/F_ListinoIngresso.h"
#include "prices/Finestre.h"
#include "platform/ui/Runtime.h"

#include <QApplication>

using namespace prices;
using prova::S;
using namespace ui;

namespace {

// Starts each test with three entries of known order and price, so the tests can name them by
// position.
class Ingresso : public prova::ProvaListino {
protected:
    void SetUp() override
    {
        ProvaListino::SetUp();
        // The doubled apostrophe is SQL's way of writing one, so the stored text is Ingresso
        // d'estate.
        Esegui(S("INSERT INTO ListinoIngresso (Descrizione, Prezzo) VALUES ('Intera Giornata', 5), "
                 "('Mezza Giornata', 3), ('Ingresso d''estate', 1234.5)"));
    }

    // Shows the window without blocking, so a test can go on and drive it. MostraListinoIngresso
    // returns only after the window is closed.
    F_ListinoIngresso& Apri()
    {
        F_ListinoIngresso& f = Forms::get<F_ListinoIngresso>();
        f.Show();
        QApplication::setActiveWindow(&f);
        DoEvents();
        return f;
    }

    // Reads the archive afresh, in order of Indice: entry 0 here is row 1 of the grid, below the
    // headings. An empty price reads as 0.
    std::vector<std::pair<QString, double>> Voci() const
    {
        std::vector<std::pair<QString, double>> out;
        db::Recordset rs = ProvaListino::Apri().OpenRecordset(S("SELECT Descrizione, Prezzo FROM ListinoIngresso ORDER BY Indice"));
        for (; !rs.Eof(); rs.MoveNext())
            out.emplace_back(rs.Fields(0).toString(), rs.Fields(1).toDouble());
        return out;
    }
};

}  // namespace

TEST_F(Ingresso, OpensModallyWithTheRowsInTheirOrder)
{
    // The checks sit in a callback that might never run, and this flag makes the test fail in that
    // case.
    bool guidata = false;
    // Registered before the window is opened, because the modal call does not return until
    // something closes it.
    dialoghi->Drive(
        [&](QWidget* w) {
            auto* f = dynamic_cast<F_ListinoIngresso*>(w);
            ASSERT_NE(f, nullptr);
            guidata = true;
            EXPECT_EQ(f->Caption(), S("Listino Ingresso"));
            ASSERT_EQ(f->Griglia->Rows(), 4);
            EXPECT_EQ(f->Griglia->TextMatrix(0, 1), S("Descrizione"));
            EXPECT_EQ(f->Griglia->TextMatrix(3, 1), S("Ingresso d'estate"));
            EXPECT_EQ(f->Griglia->TextMatrix(3, 2), S("1.234,50"));
            EXPECT_EQ(f->Griglia->ColWidth(0), 0);
            EXPECT_EQ(f->Griglia->ColWidth(2), f->Prezzo->Width() + 20);
            EXPECT_FALSE(f->Cancella->Enabled());
            // Ends the modal loop. Without it MostraListinoIngresso below would not return.
            f->Fine->fireClick();
        },
        S("F_ListinoIngresso"));
    MostraListinoIngresso();
    EXPECT_TRUE(guidata);
    EXPECT_FALSE(Forms::IsLoaded<F_ListinoIngresso>());
}

TEST_F(Ingresso, SavingFindsTheRowByItsDescriptionWhateverTheCase)
{
    F_ListinoIngresso& f = Apri();
    f.Descrizione->SetText(S("mezza giornata"));
    f.Prezzo->SetText(S("4"));
    dialoghi->Answer(vbNo, S("Aggiornare la voce \"mezza giornata\"?"));
    f.Registra->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, 0);
    EXPECT_EQ(Voci()[1], std::make_pair(S("Mezza Giornata"), 3.0));
    EXPECT_EQ(f.Descrizione->Text(), S("mezza giornata"));
    dialoghi->Answer(vbYes);
    f.Registra->fireClick();
    ASSERT_EQ(Voci().size(), 3u);
    // Yes replaces the description as well as the price, so the entry takes on the small letters
    // just typed.
    EXPECT_EQ(Voci()[1], std::make_pair(S("mezza giornata"), 4.0));
    EXPECT_TRUE(f.Descrizione->Text().isEmpty());
    EXPECT_TRUE(f.Prezzo->Text().isEmpty());

    // An accented capital is found by its small letter.
    f.Descrizione->SetText(S("INGRESSO D'ESTATE - CITTÀ"));
    f.Prezzo->SetText(S("1"));
    f.Registra->fireClick();
    ASSERT_EQ(Voci().size(), 4u);
    f.Descrizione->SetText(S("ingresso d'estate - città"));
    f.Prezzo->SetText(S("1,5"));
    dialoghi->Answer(vbYes, S("Aggiornare la voce \"ingresso d'estate - città\"?"));
    f.Registra->fireClick();
    ASSERT_EQ(Voci().size(), 4u);
    EXPECT_EQ(Voci()[3], std::make_pair(S("ingresso d'estate - città"), 1.5));
    // Removes the extra entry, bringing the list back to three for the counts below.
    Esegui(S("DELETE FROM ListinoIngresso WHERE Indice = (SELECT max(Indice) FROM ListinoIngresso)"));

    // An apostrophe is found like any text; blanks take part in the look-up.
    f.Descrizione->SetText(S("Ingresso d'estate"));
    f.Prezzo->SetText(S("2"));
    dialoghi->Answer(vbYes);
    f.Registra->fireClick();
    // The blank at the end makes this a different description, so no question is asked and a
    // fourth entry is added. Its empty price is stored as 0.
    f.Descrizione->SetText(S("Intera Giornata "));
    f.Prezzo->SetText(QString());
    f.Registra->fireClick();
    ASSERT_EQ(Voci().size(), 4u);
    EXPECT_EQ(Voci()[2].second, 2.0);
    EXPECT_EQ(Voci()[3], std::make_pair(S("Intera Giornata "), 0.0));

    dialoghi->Answer(vbOK, S("Valorizzare il campo descrione"));
    // Blanks alone count as an empty description, although a blank after other text is kept.
    f.Descrizione->SetText(S("   "));
    f.Registra->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, 0);
    EXPECT_EQ(Voci().size(), 4u);
}

TEST_F(Ingresso, PriceTextPickAndDelete)
{
    F_ListinoIngresso& f = Apri();
    struct Caso {
        const char* scritto;
        const char* dopo;
    };
    // Leaving the box formats the price: 1234,5 becomes 1.234,50. Zero and negative amounts empty
    // it.
    for (const Caso& c : {Caso{"12,5", "12,50"}, Caso{"0", ""}, Caso{"-5", ""}, Caso{"1234,5", "1.234,50"}}) {
        f.Prezzo->SetText(S(c.scritto));
        f.Prezzo_LostFocus();
        EXPECT_EQ(f.Prezzo->Text(), S(c.dopo)) << c.scritto;
    }

    f.Griglia->SetRow(2);
    f.Griglia->fireClick();
    EXPECT_EQ(f.Descrizione->Text(), S("Mezza Giornata"));
    EXPECT_EQ(f.Prezzo->Text(), S("3,00"));
    EXPECT_TRUE(f.Cancella->Enabled());
    EXPECT_EQ(f.Griglia->CellBackColorAt(2, 1), RGB(192, 192, 255));
    f.Griglia->SetRow(1);
    f.Griglia->fireClick();
    // Picking row 1 must give row 2 its normal background back, so a single row is highlighted.
    EXPECT_EQ(f.Griglia->CellBackColorAt(2, 1), vbWindowBackground);

    // Deleting asks nothing; the fields stay, and a second press finds no row.
    f.Cancella->fireClick();
    ASSERT_EQ(Voci().size(), 2u);
    EXPECT_EQ(f.Griglia->Rows(), 3);
    EXPECT_EQ(f.Descrizione->Text(), S("Intera Giornata"));
    // The fields still describe the deleted entry, so this press looks for something no longer
    // there and must leave the other two alone.
    f.Cancella->fireClick();
    EXPECT_EQ(Voci().size(), 2u);

    // A picked row whose description is changed becomes a new row.
    f.Griglia->SetRow(1);
    f.Griglia->fireClick();
    f.Descrizione->SetText(S("Mezza Giornata Festivo"));
    f.Registra->fireClick();
    EXPECT_EQ(Voci().size(), 3u);
}
