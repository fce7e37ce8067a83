// Search as you type: the proposals of the surname, first-name and
// company-name lists on an archive of cards.
#include "ArchivioClienti.h"
#include "customers/ProposteClienti.h"

using namespace customers;
using prova::Cliente;
using prova::S;

namespace {

class Ricerca : public prova::ArchivioClienti {};

}  // namespace

TEST_F(Ricerca, ProposesCardsAtOrAfterTheTypedTextCaseIgnoredWithFillers)
{
    const int rossi = AggiungiCliente({.ragSociale = S("Rossi Mario"), .cognome = S("ROSSI"), .nome = S("Mario")});
    AggiungiCliente({.ragSociale = S("Russo"), .cognome = S("Russo")});  // no first name
    AggiungiCliente({.ragSociale = S("Bianchi"), .cognome = S("Bianchi"), .nome = S("Anna")});
    const int rota = AggiungiCliente({.ragSociale = S("Rota Lia"), .cognome = S("Rota"), .nome = S("Lia")});

    const Proposte p = CercaProposte(CampoRicerca::Cognome, VoceNome::NomeCognome, S("ro"));
    EXPECT_EQ(p.voci, QStringList({S("ROSSI - Mario"), S("Rota - Lia"), S("Russo - "), "", "", "", "", ""}));
    EXPECT_EQ(p.indici, QStringList({QString::number(rossi), QString::number(rota), QString::number(rossi + 1)}));

    // The first-name list reads as each host wants it.
    EXPECT_EQ(CercaProposte(CampoRicerca::Nome, VoceNome::NomeCognome, S("M")).voci.first(), S("Mario - ROSSI"));
    EXPECT_EQ(CercaProposte(CampoRicerca::Nome, VoceNome::CognomeNome, S("M")).voci.first(), S("ROSSI - Mario"));
    EXPECT_EQ(CercaProposte(CampoRicerca::RagSociale, VoceNome::NomeCognome, S("rota")).voci.first(), S("Rota Lia"));

    // Past the last card: nothing, not even fillers.
    const Proposte nulla = CercaProposte(CampoRicerca::Cognome, VoceNome::NomeCognome, S("Zz"));
    EXPECT_TRUE(nulla.voci.isEmpty());
    EXPECT_TRUE(nulla.indici.isEmpty());
}

TEST_F(Ricerca, ApostropheIsPartOfTheTextSearched)
{
    const int dangelo = AggiungiCliente({.ragSociale = S("D'Angelo"), .cognome = S("D'ANGELO"), .nome = S("Rita")});
    AggiungiCliente({.ragSociale = S("Dante"), .cognome = S("Dante")});
    const Proposte p = CercaProposte(CampoRicerca::Cognome, VoceNome::NomeCognome, S("d'angelo"));
    ASSERT_FALSE(p.voci.isEmpty());
    EXPECT_EQ(p.voci.first(), S("D'ANGELO - Rita"));
    EXPECT_EQ(p.indici.first(), QString::number(dangelo));
    EXPECT_EQ(CercaProposte(CampoRicerca::RagSociale, VoceNome::NomeCognome, S("D'A")).voci.first(), S("D'Angelo"));
}

TEST_F(Ricerca, CardsTiedWithTheNinetyNinthComeTooUpToAHundredEntries)
{
    // 98 surnames before "Rossi", then three cards named Rossi: the 99th row
    // is a Rossi, its ties come along, and the list stops at 100 entries.
    for (int i = 1; i <= 98; ++i)
        AggiungiCliente({.ragSociale = S("Cliente %1").arg(i), .cognome = S("A%1").arg(i, 3, 10, QLatin1Char('0'))});
    std::vector<int> rossi;
    for (const char* nome : {"Carlo", "Bruno", "Aldo"})
        rossi.push_back(AggiungiCliente({.ragSociale = S("Rossi ") + S(nome), .cognome = S("Rossi"), .nome = S(nome)}));
    AggiungiCliente({.ragSociale = S("Verdi"), .cognome = S("Verdi")});

    const std::vector<RigaRicerca> righe = LeggiRigheRicerca(CampoRicerca::Cognome, QString());
    ASSERT_EQ(righe.size(), 100u);  // 98 + 3 tied rows, cut to the 100 listed
    const Proposte p = ComponiProposte(CampoRicerca::Cognome, VoceNome::NomeCognome, righe);
    EXPECT_EQ(p.voci.size(), 100);
    EXPECT_EQ(p.indici.size(), 100);
    // The tied cards follow their Indice; Verdi, after the 99th, is left out.
    EXPECT_EQ(p.voci[98], S("Rossi - Carlo"));
    EXPECT_EQ(p.voci[99], S("Rossi - Bruno"));
    EXPECT_EQ(p.indici[98], QString::number(rossi[0]));
    EXPECT_FALSE(p.voci.contains(S("Verdi - ")));

    // With the ties all inside the first 99 rows nothing more comes.
    const Proposte dopo = CercaProposte(CampoRicerca::Cognome, VoceNome::NomeCognome, S("B"));
    EXPECT_EQ(dopo.voci, QStringList({S("Rossi - Carlo"), S("Rossi - Bruno"), S("Rossi - Aldo"), S("Verdi - "), "", "",
                                      "", ""}));
}
