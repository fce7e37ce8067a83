// What the row editor's choices and the proposed items read from the archive.
#include "booking/rows/Proposte.h"
#include "booking/rows/SceltaRiga.h"

#include "ProvaRighe.h"

using namespace booking::rows;
using prova::S;

using ArchivioRighe = prova::ProvaRighe;

TEST_F(ArchivioRighe, SceltaDiNomiListiniESettore)
{
    CatalogoEMappa();
    EXPECT_EQ(NomiDelTipo(S("Articolo")), (QStringList{S("Cabina"), S("Ombrellone")}));  // not the unbookable type
    // The order is part of the check. The fixture stores Lettino, Sdraio, Sedia, and the list must
    // come back the other way round, which here is also descending by name.
    EXPECT_EQ(NomiDelTipo(S("Attrezzatura")), (QStringList{S("Sedia"), S("Sdraio"), S("Lettino")}));
    EXPECT_EQ(NomiDelTipo(S("Pacchetto")), (QStringList{S("Famiglia")}));
    // List 2 is stored twice to show that a repeated list number is offered once.
    for (const char* l : {"1", "10", "2", "2"})
        Prezzo(S("LET"), QDate(2026, 6, 1), QDate(2026, 6, 30), 1, S("1"), {}, S("Attrezzatura"), S(l));
    Prezzo(S("FAM"), QDate(2026, 6, 1), QDate(2026, 6, 30), 1, S("1"), {}, S("Pacchetto"), S("3"));
    // List numbers sort as text, descending: "2" comes before "10", where a numeric order would
    // give 10, 2, 1.
    EXPECT_EQ(ListiniDelTipo(S("Attrezzatura")), (QStringList{S("2"), S("10"), S("1")}));
    EXPECT_EQ(ListiniDelTipo(S("Pacchetto")), (QStringList{S("3")}));
    // The lists come from the price rows of the type, so place types that are in the catalogue but
    // have no price offer none.
    EXPECT_TRUE(ListiniDelTipo(S("Articolo")).isEmpty());

    EXPECT_EQ(CodiceDaNome(S("Articolo"), S("Torretta")), S("TOR"));  // any kind of place type
    EXPECT_EQ(CodiceDaNome(S("Attrezzatura"), S("Sdraio")), S("SDR"));
    // An unknown name gives a result that tests false, while an unknown code below gives an empty
    // string.
    EXPECT_FALSE(CodiceDaNome(S("Pacchetto"), S("Nessuno")));
    EXPECT_EQ(NomeDaCodice(S("Pacchetto"), S("FAM")), S("Famiglia"));
    EXPECT_EQ(NomeDaCodice(S("Attrezzatura"), S("XXX")), QString());

    // Number 1 exists for both OMB (sector A) and CAB (sector B), so the lookup needs type code
    // and number together. It returns the sector's name, not its code.
    EXPECT_EQ(SettoreSelezionato(S("OMB"), S("1")), S("Prima fila"));
    EXPECT_EQ(SettoreSelezionato(S("OMB"), S("2")), QString());   // on the map without a sector
    EXPECT_EQ(SettoreSelezionato(S("OMB"), S("99")), QString());  // not on the map
}

TEST_F(ArchivioRighe, ProposteEArticoloEsistente)
{
    CatalogoEMappa();
    // Tipo is the type of the proposed item, not of the place it is proposed for.
    Aggiungi(S("TabellaArticoliProposti"), {{S("CodiceArticolo"), S("OMB")}, {S("Tipo"), S("Attrezzatura")},
                                            {S("CodiceArticoloProposto"), S("LET")},
                                            {S("ArticoloProposto"), S("Lettino")}, {S("Qta"), 2}});
    const std::vector<Proposta> p = LeggiProposte(S("OMB"));
    // Stops the test here if the count is wrong, since p[0] below would read past an empty vector.
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].codice, S("LET"));
    EXPECT_EQ(p[0].qta, 2);
    EXPECT_TRUE(LeggiProposte(S("CAB")).empty());
    EXPECT_TRUE(ArticoloEsistente(S("Attrezzatura"), S("LET")));
    // Existence ignores whether the place type can be booked.
    EXPECT_TRUE(ArticoloEsistente(S("Articolo"), S("TOR")));
    EXPECT_TRUE(ArticoloEsistente(S("Pacchetto"), S("FAM")));
    // OMB exists only as a place type: the type decides where the code is looked up, and an
    // unknown type finds nothing.
    EXPECT_FALSE(ArticoloEsistente(S("Attrezzatura"), S("OMB")));
    EXPECT_FALSE(ArticoloEsistente(S("Altro"), S("LET")));
    EXPECT_EQ(MessaggioNessunaProposta(S("Cabina")),
              S("Attenzione per l'articolo: Cabina non è stata configurata alcuna proposta!"));
}
