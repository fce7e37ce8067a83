// The document window's own buttons that open another window (the search,
// the sales statistics, the linked booking or entries), clicked by users of
// different rights, and the window itself as each of them sees a document:
// without the documents right only the document handed over, read-only; with
// the right read-only every document, none changed; with the right, all.
#include "ArchivioDocumenti.h"

#include "customers/F_SchedaAnagrafica.h"
#include "documents/SolaLettura.h"
#include "documents/model/Consegna.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/CercaDoc.h"
#include "documents/window/LatoEditing.h"
#include "support/ui_input.h"

using documents::DocumentoNew_E;
using prova::S;

namespace {

// The users differ just in the three permission flags that Accedi sets.
enum class Utente { SoloPrenotazioni, SoloDocumenti, DocumentiInLettura };
enum class Atteso { NonAperta, Aperta };

// Replaces the hooks that open other windows with counters, so a test can tell whether a click got
// through without building those windows.
class Diritti : public prova::ArchivioDocumenti {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the inserts below need its archive.
        prova::ArchivioDocumenti::SetUp();
        documents::window::ApriStatisticheVendita = [this] { ++statistiche; };
        documents::window::ApriIngressiDelGiorno = [this](const QString&) { ++ingressi; };
        customers::MostraPrenotazione = [this] { ++prenotazioni; };
        // The figures agree with the single row: 122.95 net plus 22% is 149.999, stored as 150.
        const prova::Testata t{.tipo = S("Ricevuta"), .data = QDate(2025, 7, 10), .numero = 3,
                               .ragSociale = S("Rossi Mario"), .imponibile = 122.95, .totale = 150};
        AggiungiTestata(t);
        AggiungiRighe(t, {{S("Saldo"), 1, 122.95, 22, 150}});
        // Links the receipt to booking 15 of 20/06/2025. The booking inserted next has the same
        // number and date, so the link has a real target.
        Sql(S("UPDATE Testate SET TipoPrenotazioneRiferimento = 'Prenotazione Spiaggia', "
              "DataPrenotazioneRiferimento = ?, NumeroPrenotazioneRiferimento = 15"),
            {QDate(2025, 6, 20)});
        Sql(S("INSERT INTO TabellaPrenotazioniSpiaggia (NumeroPrenotazione, DataPrenotazione, Stato) VALUES (15, ?, 'Aperto')"),
            {QDate(2025, 6, 20)});
    }
    // The hooks capture this fixture, so they are cleared before it is destroyed; a later call
    // would otherwise reach a dead object.
    void TearDown() override
    {
        documents::window::ApriStatisticheVendita = nullptr;
        documents::window::ApriIngressiDelGiorno = nullptr;
        customers::MostraPrenotazione = nullptr;
        prova::ArchivioDocumenti::TearDown();
    }
    // Sets every flag on each call, so nothing is left over from the previous user. Administrator
    // is switched off so that the individual rights are what is tested. DocumentiInLettura has the
    // documents right as well as the read-only flag.
    static void Accedi(Utente u)
    {
        core::UtenteCorrente = S("Bagnino");
        core::UtenteAmministratore = false;
        core::PermessoPrenotazioni = u == Utente::SoloPrenotazioni;
        core::PermessoDocumenti = u != Utente::SoloPrenotazioni;
        core::DocumentiSoloLettura = u == Utente::DocumentiInLettura;
    }
    // The document as the booking's linked documents open it.
    DocumentoNew_E& Mostra()
    {
        // The key is passed as text, with the date as day/month/year, and must match the receipt
        // stored in SetUp. The two checks on the boxes below show that this document was really
        // loaded.
        EXPECT_TRUE(documents::MostraDocumento(S("Ricevuta"), S("10/07/2025"), S("3"), false));
        Eventi();
        DocumentoNew_E& w = ui::Forms::get<DocumentoNew_E>();
        EXPECT_EQ(w.NroDoc->Text(), S("3"));
        EXPECT_EQ(w.RagSociale->Text(), S("Rossi Mario"));
        return w;
    }
    int statistiche = 0, ingressi = 0, prenotazioni = 0;
};

}  // namespace

TEST_F(Diritti, TheButtonsThatOpenAnotherWindowHonourTheRightOfItsMenu)
{
    struct Caso {
        Utente utente;
        const char* pulsante;
        Atteso atteso;
    };
    // Each user meets buttons on both sides of their rights. "CercaIngressi" is not a control: it
    // stands for the Cerca button pressed after the reference type is changed to "Ingresso".
    const Caso casi[] = {
        {Utente::SoloPrenotazioni, "Trova", Atteso::NonAperta},
        {Utente::SoloPrenotazioni, "Command6", Atteso::NonAperta},  // "Statistiche"
        {Utente::SoloPrenotazioni, "Cerca", Atteso::Aperta},        // the linked booking
        {Utente::SoloDocumenti, "Trova", Atteso::Aperta},
        {Utente::SoloDocumenti, "Command6", Atteso::Aperta},
        {Utente::SoloDocumenti, "Cerca", Atteso::NonAperta},
        {Utente::SoloDocumenti, "CercaIngressi", Atteso::NonAperta},  // the linked day's entries
        {Utente::DocumentiInLettura, "Trova", Atteso::Aperta},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.pulsante) + " user " + std::to_string(int(c.utente)));
        Accedi(c.utente);
        DocumentoNew_E& w = Mostra();
        // Zeroed after the window is shown, so the counters hold just what the click causes.
        statistiche = ingressi = prenotazioni = 0;
        const QString pulsante = S(c.pulsante);
        bool aperta = false;
        if (pulsante == QLatin1String("Trova")) {
            test::userClick(w.Trova);
            Eventi();
            // The lookup can yield null, which counts as not opened. A window that exists but is
            // hidden counts the same way.
            auto* t = ui::Forms::find<documents::window::CercaDoc>();
            aperta = t != nullptr && t->isVisible();
        } else if (pulsante == QLatin1String("Command6")) {
            test::userClick(w.Command6);
            aperta = statistiche == 1;
        } else {
            if (pulsante == QLatin1String("CercaIngressi"))
                w.TipoPrenotazioneRiferimento->SetText(S("Ingresso"));
            // The button must be enabled, otherwise a NonAperta result would prove nothing: the
            // click would simply have had no effect.
            ASSERT_TRUE(w.Cerca->Enabled());
            test::userClick(w.Cerca);
            Eventi();
            // Either target counts, but the sum must be exactly 1: a click that opened both, or
            // one twice, would give 2 and not pass as opened.
            aperta = prenotazioni + ingressi == 1;
        }
        EXPECT_EQ(aperta, c.atteso == Atteso::Aperta);
        // Clears any change mark left by editing the reference type, so unloading has no pending
        // edit to deal with and the next user starts from a newly built window.
        w.DocumentoModificato = false;
        ui::Forms::UnloadAll();
        Eventi();
    }
}

// Without the documents right: only the document handed over, read-only.
// With the right read-only: no change, but any document may be looked at.
// With the right: nothing is held back.
TEST_F(Diritti, TheWindowShowsTheDocumentAsTheRightAllows)
{
    Accedi(Utente::SoloPrenotazioni);
    // The statistics counter is handed over by address, so the helper can see whether that hook
    // runs while it works on the window.
    prova::VerificaSolaLettura(Mostra(), *dialoghi, &statistiche);
    ui::Forms::UnloadAll();

    Accedi(Utente::DocumentiInLettura);
    {
        // The reference lives in its own block because UnloadAll below ends the window it refers
        // to.
        DocumentoNew_E& w = Mostra();
        for (ui::Control* c : prova::ControlliDiScrittura(w))
            EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
        for (ui::Control* c : prova::ControlliDiAltriDocumenti(w))
            EXPECT_TRUE(c->Enabled()) << c->Name().toStdString();
        // Snapshot of the stored documents, compared again after both a save and a conversion have
        // been attempted.
        const QString prima = prova::ContenutoDocumenti();
        dialoghi->Answer(ui::vbOK);
        // Called directly, not through the buttons, so the refusal is tested in the methods
        // themselves and does not depend on a disabled control.
        EXPECT_FALSE(w.EseguiRegistrazione());
        w.Command2_Click();
        EXPECT_EQ(prova::ContenutoDocumenti(), prima);
    }
    ui::Forms::UnloadAll();

    // Each user is set after the previous window is unloaded, so the new window is opened under
    // the new rights.
    Accedi(Utente::SoloDocumenti);
    prova::VerificaModificabile(Mostra());
    EXPECT_TRUE(ui::Forms::get<DocumentoNew_E>().Registra->Enabled());
}
