// The customer quick-entry block on a host window of its own (with the
// differences of the booking window), driven through its controls.
#include "ArchivioClienti.h"
#include "customers/BloccoCliente.h"
#include "support/ui_input.h"
#include "support/ui_lettura.h"

using namespace customers;
using prova::S;

using test::Voci;

namespace {

// A host as the booking window carries the block: its own address, VAT
// number and mobile boxes, and a load of the chosen customer's fields.
class F_Ospite : public ui::Form {
public:
    explicit F_Ospite(OspiteBlocco ospite = OspiteBlocco::Prenotazione) : Form(S("F_Ospite"))
    {
        SetSize(9000, 6000);
        Indirizzo = AddTextBox(S("Indirizzo"), {120, 1560, 6000, 315});
        Piva = AddTextBox(S("Piva"), {120, 2320, 2000, 315});
        Cellulare = AddTextBox(S("Cellulare"), {2400, 2320, 2000, 315});
        DisposizioneBlocco d;
        d.codiceAnagrafica = PostoControllo{{120, 120, 1500, 315}, {}};
        d.ragSociale = {{120, 500, 6000, 315}, {}};
        d.cognome = PostoControllo{{120, 880, 3000, 315}, {}};
        d.nome = PostoControllo{{3240, 880, 3000, 315}, {}};
        d.nomeIndice = S("IndiceCliente");
        d.cap = {{120, 1940, 900, 315}, {}};
        d.citta = {{1140, 1940, 3000, 315}, {}};
        d.provincia = {{4260, 1940, 600, 315}, {}};
        d.capV = {{120, 1620, 900, 315}, {}};
        d.cittaV = {{1140, 1620, 3000, 315}, {}};
        d.provinciaV = {{4260, 1620, 600, 315}, {}};
        d.cittaVL = {{1140, 500, 3000, 1100}, {}};
        blocco = std::make_unique<BloccoCliente>(*this, ProfiloBlocco::Di(ospite), d,
                                                 CampiOspite{Indirizzo, Piva, Cellulare});
        blocco->CaricaCliente = [this] {
            caricamenti << blocco->IndiceCliente();
            sospese << blocco->InCaricamento();
        };
        blocco->CodiceNonTrovato = [this](const QString& c) { nonTrovati << c; };
    }
    ui::TextBox* Indirizzo;
    ui::TextBox* Piva;
    ui::TextBox* Cellulare;
    std::unique_ptr<BloccoCliente> blocco;
    QList<int> caricamenti;
    QList<bool> sospese;
    QStringList nonTrovati;
};

class Blocco : public prova::ArchivioClienti {
protected:
    void SetUp() override
    {
        prova::ArchivioClienti::SetUp();
        f = new F_Ospite();
        f->Show();
        f->activateWindow();
        Eventi();
        b = f->blocco.get();
    }
    void TearDown() override
    {
        delete f;
        prova::ArchivioClienti::TearDown();
    }
    static void Digita(ui::Control* c, const QString& testo)
    {
        c->SetFocus();
        Eventi();
        test::type(c->widget(), testo);
        Eventi();
    }
    static void Tasto(ui::Control* c, Qt::Key k, const QString& testo = QString())
    {
        test::key(c->widget(), k, testo);
        Eventi();
    }
    F_Ospite* f = nullptr;
    BloccoCliente* b = nullptr;
};


}  // namespace

TEST_F(Blocco, TypingSearchesChoosingLoadsAndFillersLoadNothing)
{
    const int rossi = AggiungiCliente({.ragSociale = S("Rossi Mario"), .cognome = S("Rossi"), .nome = S("Mario")});
    const int rosti = AggiungiCliente({.ragSociale = S("Rosti Ugo"), .cognome = S("Rosti"), .nome = S("Ugo")});
    AggiungiCliente({.ragSociale = S("Bianchi"), .cognome = S("Bianchi"), .nome = S("Anna")});

    Digita(b->Cognome(), S("Ros"));
    EXPECT_EQ(b->Cognome()->Text(), S("Ros"));  // the typed text stays as typed
    EXPECT_EQ(Voci(b->Cognome()), QStringList({S("Rossi - Mario"), S("Rosti - Ugo"), "", "", "", "", "", ""}));
    EXPECT_EQ(Voci(b->Indice()), QStringList({QString::number(rossi), QString::number(rosti)}));
    // The booking window's first-name list reads surname first.
    Digita(b->Nome(), S("U"));
    EXPECT_EQ(b->Nome()->List(0), S("Rosti - Ugo"));

    // Choosing with the arrow keys loads each customer in turn, searches suspended.
    b->Cognome()->SetFocus();
    Eventi();
    Tasto(b->Cognome(), Qt::Key_Down);
    Tasto(b->Cognome(), Qt::Key_Down);
    EXPECT_EQ(f->caricamenti, QList<int>({rossi, rosti}));
    EXPECT_EQ(f->sospese, QList<bool>({true, true}));
    EXPECT_FALSE(b->InCaricamento());
    // A filler entry has no index: the load finds no customer.
    b->Cognome()->SetListIndex(5);
    EXPECT_EQ(f->caricamenti.last(), 0);
    EXPECT_TRUE(b->Indice()->Text().isEmpty());
}

// The proposals begin at the typed text, letter case and accents not
// counted: an accented letter sorts beside its plain one, case never deciding.
TEST_F(Blocco, TypedAccentedLettersFindTheirCapitals)
{
    for (const char* c : {"NICOLÒ", "Nicola", "ÈLITE", "elite", "CITTÀ", "citta", "ÜNAL", "unal"})
        AggiungiCliente({.ragSociale = S(c) + S(" srl"), .cognome = S(c), .nome = S("Ada")});
    const struct {
        const char* testo;
        const char* cognome[2];
        const char* ragSociale[2];
    } casi[] = {
        {"nicolò", {"NICOLÒ - Ada", nullptr}, {"NICOLÒ srl", nullptr}},
        {"nicolo", {"NICOLÒ - Ada", nullptr}, {"NICOLÒ srl", nullptr}},
        {"èlite", {"elite - Ada", "ÈLITE - Ada"}, {"elite srl", "ÈLITE srl"}},
        {"ELITE", {"elite - Ada", "ÈLITE - Ada"}, {"elite srl", "ÈLITE srl"}},
        {"città", {"citta - Ada", "CITTÀ - Ada"}, {"citta srl", "CITTÀ srl"}},
        {"üNAL", {"unal - Ada", "ÜNAL - Ada"}, {"unal srl", "ÜNAL srl"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        b->Cognome()->SetText(QString());
        Digita(b->Cognome(), S(c.testo));
        b->RagSociale()->SetText(QString());
        for (int i = 0; i < 2; ++i)
            if (c.cognome[i])
                EXPECT_EQ(b->Cognome()->List(i), S(c.cognome[i])) << i;
        Digita(b->RagSociale(), S(c.testo));
        for (int i = 0; i < 2; ++i)
            if (c.ragSociale[i])
                EXPECT_EQ(b->RagSociale()->List(i), S(c.ragSociale[i])) << i;
    }
}

TEST_F(Blocco, ExistenceCheckOnLeavingANameOfANewCustomer)
{
    const int rossi = AggiungiCliente({.ragSociale = S("Rossi Mario"), .cognome = S("Rossi"), .nome = S("Mario")});
    AggiungiCliente({.ragSociale = S("Ditta Rossi"), .cognome = S("Rossi"), .nome = S("Mario")});

    b->Cognome()->SetText(S("Rossi "));
    b->Nome()->SetText(S(" Mario"));
    // Only surname and first name, trimmed, when no company name is typed;
    // the first card by Indice is offered.
    dialoghi->Answer(ui::vbYes, S("Attenzione la scheda cliente già esiste, caricarla?"));
    b->Nome()->SetFocus();
    Eventi();
    f->Piva->SetFocus();
    Eventi();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbInformation);
    EXPECT_EQ(f->caricamenti, QList<int>({rossi}));
    EXPECT_EQ(f->sospese, QList<bool>({false}));  // the load runs the searches of what it writes

    // A loaded customer is not checked again; with a company name only it counts.
    b->Nome()->SetFocus();
    Eventi();
    f->Piva->SetFocus();
    Eventi();
    EXPECT_EQ(dialoghi->Requests().size(), 1u);
    b->ImpostaIndice(QString());
    b->RagSociale()->SetText(S("Ditta Bianchi"));
    b->ControllaEsistenzaAnagrafica();  // no card with that company name: no question
    EXPECT_EQ(dialoghi->Requests().size(), 1u);
}

TEST_F(Blocco, CodeLookUpOnEnter)
{
    const int c = AggiungiCliente({.codice = S("A'7"), .ragSociale = S("Verdi")});
    Digita(b->CodiceAnagrafica(), S("a'7"));
    Tasto(b->CodiceAnagrafica(), Qt::Key_Return, S("\r"));
    EXPECT_EQ(f->caricamenti, QList<int>({c}));
    EXPECT_TRUE(b->RagSociale()->HasFocus());

    // An unknown code is handed to the host, which decides (the booking window
    // leaves its fields as they are); an empty code only moves on.
    b->CodiceAnagrafica()->SetText(S("99"));
    Tasto(b->CodiceAnagrafica(), Qt::Key_Return, S("\r"));
    EXPECT_EQ(f->nonTrovati, QStringList({S("99")}));
    b->CodiceAnagrafica()->SetText(QString());
    Tasto(b->CodiceAnagrafica(), Qt::Key_Return, S("\r"));
    EXPECT_EQ(f->nonTrovati.size(), 1);
    EXPECT_EQ(f->caricamenti.size(), 1);
}

TEST_F(Blocco, PostcodeProposesTheTownAndEnterConfirmsIt)
{
    Digita(b->Cap(), S("4792"));
    EXPECT_FALSE(b->CittaV()->Visible());  // no town has a half postcode
    Tasto(b->Cap(), Qt::Key_1, S("1"));
    EXPECT_TRUE(b->CapV()->Visible());
    EXPECT_TRUE(b->CittaV()->Visible());
    EXPECT_TRUE(b->ProvinciaV()->Visible());
    EXPECT_FALSE(b->CittaVL()->Visible());
    EXPECT_EQ(b->CittaV()->Text(), S("Rimini"));
    EXPECT_EQ(b->ProvinciaV()->Text(), S("RN"));

    Tasto(b->Cap(), Qt::Key_Return, S("\r"));
    EXPECT_EQ(b->Cap()->Text(), S("47921"));
    EXPECT_EQ(b->Citta()->Text(), S("RIMINI"));  // no address, no first name: capitals
    EXPECT_EQ(b->Provincia()->Text(), S("RN"));
    EXPECT_TRUE(b->Citta()->HasFocus());
    EXPECT_FALSE(b->CittaV()->Visible());

    // With the town filled, typing a postcode proposes nothing; arrow up does.
    b->Cap()->SetText(S("20100"));
    Tasto(b->Cap(), Qt::Key_0, S("0"));
    EXPECT_FALSE(b->CittaV()->Visible());
    Tasto(b->Cap(), Qt::Key_Down);
    EXPECT_FALSE(b->CittaV()->Visible());
    Tasto(b->Cap(), Qt::Key_Up);
    EXPECT_TRUE(b->CittaV()->Visible());
    EXPECT_EQ(b->CittaV()->Text(), S("Milano"));
    // Esc hides the proposals; emptying the box proposes nothing.
    Tasto(b->Cap(), Qt::Key_Escape);
    EXPECT_FALSE(b->CapV()->Visible());
    b->Citta()->SetText(QString());
    b->Provincia()->SetText(QString());
    b->Cap()->SetText(QString());
    Tasto(b->Cap(), Qt::Key_Backspace);
    EXPECT_FALSE(b->CittaV()->Visible());
    EXPECT_FALSE(b->CapV()->Visible());
}

TEST_F(Blocco, ListOfTownsPickedWithArrowsAndEnterOrLeftWithEsc)
{
    f->Indirizzo->SetText(S("Via Roma 1"));
    // Province look-up: no postcode proposed, the towns in a list.
    Digita(b->Provincia(), S("LE"));
    EXPECT_FALSE(b->CapV()->Visible());
    EXPECT_TRUE(b->ProvinciaV()->Visible());
    ASSERT_TRUE(b->CittaVL()->Visible());
    EXPECT_GT(b->CittaVL()->ListCount(), 50);
    // Enter with a list shown confirms nothing and moves on.
    Tasto(b->Provincia(), Qt::Key_Return, S("\r"));
    EXPECT_TRUE(b->Citta()->Text().isEmpty());
    EXPECT_TRUE(f->Piva->HasFocus());

    // Into the list with an arrow, out again with Esc to the field of origin.
    b->Provincia()->SetFocus();
    Eventi();
    Tasto(b->Provincia(), Qt::Key_Up);  // hidden list: a forced look-up
    ASSERT_TRUE(b->CittaVL()->Visible());
    Tasto(b->Provincia(), Qt::Key_Down);
    EXPECT_TRUE(b->CittaVL()->HasFocus());
    EXPECT_EQ(b->OrigineProposti(), 3);
    EXPECT_EQ(b->CittaVL()->ListIndex(), 0);
    Tasto(b->CittaVL(), Qt::Key_Escape);
    EXPECT_TRUE(b->Provincia()->HasFocus());

    // Castro is a town of Lecce and of Bergamo: the entry picked keeps its own
    // postcode and province.
    b->Provincia()->SetText(QString());
    Digita(b->Citta(), S("Castro"));
    ASSERT_TRUE(b->CittaVL()->Visible());
    ASSERT_EQ(b->CittaVL()->ListCount(), 2);
    const Comune secondo = b->RigheComuni()[1];
    Tasto(b->Citta(), Qt::Key_Down);
    b->CittaVL()->SetListIndex(1);
    Tasto(b->CittaVL(), Qt::Key_Return, S("\r"));
    EXPECT_EQ(b->Citta()->Text(), S("Castro"));  // the address has small letters: as stored
    EXPECT_EQ(b->Provincia()->Text(), secondo.provincia);
    EXPECT_EQ(b->Cap()->Text(), secondo.cap);
    EXPECT_FALSE(b->CittaVL()->Visible());
    EXPECT_TRUE(f->Piva->HasFocus());
}

TEST_F(Blocco, ConfirmedTownInCapitalsWhenTheAddressIsWrittenSo)
{
    f->Indirizzo->SetText(S("VIA ROMA 1"));
    b->COMUNE_Ricerca(S("20100"), {}, {}, tasto::Forza);
    b->COMUNE_ConfermaSelezionato();
    EXPECT_EQ(b->Citta()->Text(), S("MILANO"));
    f->Indirizzo->SetText(QString());
    b->Nome()->SetText(S("Mario"));
    b->COMUNE_Ricerca({}, S("forlì"), {}, tasto::Forza);
    b->COMUNE_ConfermaSelezionato();
    EXPECT_EQ(b->Citta()->Text(), S("Forlì"));
    EXPECT_EQ(b->Cap()->Text(), S("47100"));
    // Nothing proposed, nothing confirmed.
    b->COMUNE_Ricerca(S("00000"), {}, {}, tasto::Forza);
    b->COMUNE_ConfermaSelezionato();
    EXPECT_EQ(b->Cap()->Text(), S("47100"));
}

TEST_F(Blocco, MissingMunicipalityArchiveEndsTheLookUpQuietly)
{
    core::PercorsoArchivioCodici = dir.filePath(S("manca.mdb"));
    Digita(b->Cap(), S("47921"));
    EXPECT_FALSE(b->CittaV()->Visible());
    EXPECT_FALSE(b->CittaVL()->Visible());
}

TEST_F(Blocco, DocumentWindowCopySearchesTheCompanyNameOnly)
{
    // The document window's differences: company name only, no index list, a
    // chosen name handed over, the look-up switchable, a click on a proposal
    // confirming it and moving on, capitals after the company name.
    delete f;
    f = new F_Ospite(OspiteBlocco::Documento);
    f->Show();
    Eventi();
    b = f->blocco.get();
    QStringList scelte;
    bool comuni = true;
    b->RagioneSocialeScelta = [&](const QString& r) { scelte << r; };
    b->ComuniAttivi = [&] { return comuni; };
    EXPECT_EQ(b->Cognome(), nullptr);
    EXPECT_EQ(b->Indice(), nullptr);
    AggiungiCliente({.ragSociale = S("Bagno Aurora di Rossi Mario e Figli s.n.c. - Rimini")});

    Digita(b->RagSociale(), S("Bagno"));
    ASSERT_EQ(b->RagSociale()->ListCount(), 8);
    b->RagSociale()->SetListIndex(0);
    EXPECT_EQ(scelte, QStringList({S("Bagno Aurora di Rossi Mario e Figli s.n.c. - Rimini")}));
    b->RagSociale()->SetText(S("BAGNO NUOVO CON UN NOME PIU LUNGO DI QUARANTA"));
    EXPECT_EQ(b->RagSociale()->ToolTipText(), S("BAGNO NUOVO CON UN NOME PIU LUNGO DI QUARANTA"));

    comuni = false;
    b->COMUNE_Ricerca(S("47921"), {}, {}, tasto::Forza);
    EXPECT_FALSE(b->CittaV()->Visible());
    comuni = true;
    b->COMUNE_Ricerca(S("47921"), {}, {}, tasto::Forza);
    ASSERT_TRUE(b->CittaV()->Visible());
    b->CittaV()->fireClick();
    EXPECT_EQ(b->Citta()->Text(), S("RIMINI"));  // no address: the company name is in capitals
    Eventi();
    EXPECT_TRUE(f->Piva->HasFocus());
}
