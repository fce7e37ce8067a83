// The document window's look-ups in the archive compare texts as the archive
// does, without regard to letter case and trailing blanks: the customer card
// by name, the destinations of the customer's past documents, the carrier.
#include "ArchivioDocumenti.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/LatoEditing.h"
#include "support/ui_lettura.h"

using documents::DocumentoNew_E;
using documents::window::LatoEditing;
using prova::S;

using test::Voci;

namespace {

class Maiuscole : public prova::ArchivioDocumenti {
protected:
    void SetUp() override
    {
        prova::ArchivioDocumenti::SetUp();
        core::AliquoteIva = {0, 22, 10, 4, 0, 0, 0, 0, 0};
        Sql(S("INSERT INTO TabellaAnagrafiche (RagSociale, Indirizzo, Cap, Comune, Provincia) VALUES (?, ?, ?, ?, ?)"),
            {S("Rossi Mario"), S("Via Po 1"), S("47921"), S("Rimini"), S("RN")});
        // Two past documents of the customer, to one destination at two addresses.
        const char* indirizzi[] = {"Via Lido 3", "Viale Mare 8"};
        for (int n = 1; n <= 2; ++n)
            Sql(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale, BoDestRagSociale, BoDestIndirizzo, "
                  "BoDestCap, BoDestCitta, BoDestPr, BoVettRagSociale, BoVettIndirizzo, BoVettCitta) "
                  "VALUES ('Fattura', ?, ?, 'Rossi Mario', 'Villa Mare', ?, '47838', ?, 'RN', 'Trasporti Neri', "
                  "'Via Emilia 9', 'Cesena')"),
                {QDate(2024, 5, n), n, S(indirizzi[n - 1]), n == 1 ? S("Riccione") : S("Misano")});
    }
    DocumentoNew_E& Apri()
    {
        DocumentoNew_E& f = ui::Forms::get<DocumentoNew_E>();
        f.Show();
        Eventi();
        return f;
    }
};

}  // namespace

TEST_F(Maiuscole, TheCustomerCardDestinationsAndCarrierAreFoundWhateverTheCase)
{
    for (const char* nome : {"ROSSI MARIO", "rossi mario ", "Rossi Mario"}) {
        SCOPED_TRACE(nome);
        DocumentoNew_E& f = Apri();
        LatoEditing& e = f.Editing();

        // The customer picked by name: its card fills the header, and the
        // destinations of its documents are offered.
        f.RagSociale->SetText(S(nome));
        e.RagioneSocialeScelta();
        EXPECT_EQ(f.Indirizzo->Text(), S("Via Po 1"));
        EXPECT_EQ(f.Provincia->Text(), S("RN"));
        EXPECT_EQ(Voci(f.BoDestRagSociale), QStringList{S("Villa Mare")});
        EXPECT_EQ(Voci(f.BoDestIndirizzo), (QStringList{S("Via Lido 3"), S("Viale Mare 8")}));

        // The destination typed in other letters: its two addresses, one to pick.
        f.BoDestRagSociale->SetText(S("VILLA MARE"));
        e.BoDestRagSociale_Click();
        EXPECT_EQ(Voci(f.BoDestIndirizzo), (QStringList{S("Via Lido 3"), S("Viale Mare 8")}));
        EXPECT_EQ(f.BoDestIndirizzo->Text(), LatoEditing::PromptSelezione());
        f.BoDestIndirizzo->GotFocus();
        f.BoDestIndirizzo->SetText(S("via lido 3"));
        e.BoDestIndirizzo_Click();
        EXPECT_EQ(f.BoDestCitta->Text(), S("Riccione"));
        EXPECT_EQ(f.BoDestCap->Text(), S("47838"));

        // The carrier of past documents.
        f.BoVettRagSociale->SetText(S("TRASPORTI NERI"));
        e.BoVettRagSociale_Click();
        EXPECT_EQ(f.BoVettRagSociale->Text(), S("Trasporti Neri"));
        EXPECT_EQ(f.BoVettCitta->Text(), S("Cesena"));
        ui::Forms::UnloadAll();
    }
}
