// The entries window's buttons that open another window, clicked by a user
// with the bookings right only and by one who holds every right: the card,
// the entry price list and the document made from the entry each honour the
// right their menu checks. The document is still stored (it is the entry's
// settlement) and opens read-only.
#include "ArchivioIngressi.h"

#include "customers/F_SchedaAnagrafica.h"
#include "documents/SolaLettura.h"
#include "documents/model/DocumentoNew_E.h"
#include "entries/F_Ingressi.h"
#include "prices/F_ListinoIngresso.h"
#include "support/ui_input.h"
#include "support/utente_banco.h"

using entries::F_Ingressi;
using prova::S;

namespace {

enum class Atteso { NonAperta, SolaLettura, Aperta };

class Diritti : public prova::FinestraIngressi {
protected:
    void TearDown() override
    {
        documents::window::ApriStatisticheVendita = nullptr;
        prova::FinestraIngressi::TearDown();
    }
    F_Ingressi& Apri()
    {
        F_Ingressi& f = ui::Forms::get<F_Ingressi>();
        f.Show();
        Eventi();
        return f;
    }
    bool ModaleRichiesta(const QString& nome) const
    {
        for (const ui::DialogRecord& r : dialoghi->Requests())
            if (r.kind == ui::DialogKind::Modal && r.text == nome)
                return true;
        return false;
    }
};

}  // namespace

TEST_F(Diritti, EveryButtonThatOpensAWindowHonoursTheRightOfItsMenu)
{
    core::IvaSpiaggia = 22;
    const int scheda = AggiungiCliente({.ragSociale = S("Rossi Mario")});
    AggiungiVoceListino(S("Adulto"), 8);
    int statistiche = 0;
    documents::window::ApriStatisticheVendita = [&] { ++statistiche; };

    struct Caso {
        bool tutti;             // every right, or the bookings right only
        const char* pulsante;
        Atteso atteso;
    };
    const Caso casi[] = {
        {false, "Command21", Atteso::NonAperta},                   // the customer card
        {false, "ApriTabellaListinoIngresso", Atteso::NonAperta},  // the entry price list
        {false, "TrasformaIn", Atteso::SolaLettura},               // "Crea Documento" then "Trasforma in"
        {true, "Command21", Atteso::Aperta},
        {true, "ApriTabellaListinoIngresso", Atteso::Aperta},
        {true, "TrasformaIn", Atteso::Aperta},
    };
    int documenti = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.pulsante) + (c.tutti ? " (every right)" : " (bookings right only)"));
        test::AccediComeBagnino(c.tutti);
        F_Ingressi& f = Apri();
        const QString pulsante = S(c.pulsante);
        if (pulsante == QLatin1String("Command21")) {
            f.IndiceCliente->SetText(QString::number(scheda));
            // Disabled, as the price-list button, for a user without the right.
            EXPECT_EQ(f.Command21->Enabled(), c.atteso == Atteso::Aperta);
            ASSERT_TRUE(f.Command21->isVisible());
            test::userClick(f.Command21);
            Eventi();
            auto* s = ui::Forms::find<customers::F_SchedaAnagrafica>();
            if (c.atteso == Atteso::NonAperta) {
                EXPECT_TRUE(s == nullptr || !s->isVisible());
                f.Command21_Click();  // the handler refuses too
                Eventi();
                s = ui::Forms::find<customers::F_SchedaAnagrafica>();
                EXPECT_TRUE(s == nullptr || !s->isVisible());
            } else {
                ASSERT_NE(s, nullptr);
                EXPECT_TRUE(s->isVisible());
                EXPECT_TRUE(s->Registra->Enabled());
            }
        } else if (pulsante == QLatin1String("ApriTabellaListinoIngresso")) {
            bool aperta = false;
            if (c.atteso == Atteso::Aperta)
                dialoghi->Drive([&](QWidget*) { aperta = true; }, S("F_ListinoIngresso"));
            EXPECT_EQ(f.ApriTabellaListinoIngresso->Enabled(), c.atteso == Atteso::Aperta);
            test::userClick(f.ApriTabellaListinoIngresso);
            Eventi();
            if (c.atteso == Atteso::NonAperta) {
                f.ApriTabellaListinoIngresso_Click();  // the handler refuses too
                EXPECT_FALSE(ModaleRichiesta(S("F_ListinoIngresso")));
                EXPECT_FALSE(ui::Forms::IsLoaded<prices::F_ListinoIngresso>());
            } else {
                EXPECT_TRUE(aperta);
            }
        } else {
            f.Prezzo->SetText(S("8"));
            f.CalcolaTotale();
            test::userClick(f.EmettiDocumento);
            ASSERT_TRUE(f.FrameCreaDoc->Visible());
            ASSERT_TRUE(f.TrasformaIn->isVisible());
            test::userClick(f.TrasformaIn);
            Eventi();
            // Stored in every case, with its row and the entry's amount.
            ++documenti;
            ASSERT_EQ(Conta(S("Testate")), documenti);
            const QVariant numero = Valore(S("SELECT NroDoc FROM Testate ORDER BY Indice DESC"));
            EXPECT_EQ(Valore(S("SELECT Totale FROM Testate WHERE NroDoc = ?"), {numero}).toDouble(), 8);
            EXPECT_EQ(Valore(S("SELECT Count(*) FROM Righe WHERE NroDoc = ?"), {numero}).toInt(), 1);
            auto* w = ui::Forms::find<documents::DocumentoNew_E>();
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(w->NroDoc->Text(), numero.toString());
            EXPECT_EQ(w->txtTotale->Text(), S("8,00"));
            if (c.atteso == Atteso::SolaLettura)
                prova::VerificaSolaLettura(*w, *dialoghi, &statistiche);
            else
                prova::VerificaModificabile(*w);
        }
        ui::Forms::UnloadAll();
        Eventi();
    }
    EXPECT_EQ(dialoghi->Pending(), 0);
}
