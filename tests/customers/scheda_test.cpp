// The customer card: opening and loading, the save with its checks in their
// order, a new card, the question about unsaved changes, the deletion, the
// rights, the tax-code colour and the web and e-mail buttons.
#include "ArchivioClienti.h"
#include "core/MessaggioBox.h"
#include "customers/F_SchedaAnagrafica.h"
#include "customers/StampeClienti.h"
#include "platform/report/Report.h"
#include "platform/system/Shell.h"
#include "support/ui_input.h"

#include <QFile>

using namespace customers;
using prova::Cliente;
using prova::S;

namespace {

// Drives the customer card and checks what reaches the archive, the dialogs, the report and the
// system launcher. Tests open the window through ApriFinestra, fill its boxes, call the click
// handlers directly and read the stored row back through Campo. The expected dialogs are queued
// before the call that raises them, in the order in which the form asks. An index of 0 on the form
// means a card that isn't stored yet, and many checks rest on it. The launcher defined here
// records addresses instead of opening them, so no browser or mail program starts.
struct Indirizzi : sys::Launcher {
    QStringList aperti;
    bool openUrl(const QUrl& url) override
    {
        aperti << url.toString();
        return true;
    }
    // No program is expected to start in these tests, so a request for one is answered as failed.
    bool startProgram(const QString&, const QStringList&, const QString&) override { return false; }
};

class Scheda : public prova::ArchivioClienti {
protected:
    // The index goes into the global variable before the window is fetched, because the form takes
    // the card to load from there. The default of 0 opens an empty card.
    F_SchedaAnagrafica& ApriFinestra(int indice = 0)
    {
        core::IndiceClienteDaAprire = indice;
        F_SchedaAnagrafica& f = ui::Forms::get<F_SchedaAnagrafica>();
        f.Show();
        Eventi();
        return f;
    }
    // The confirmation has a window of its own that stays until it is unloaded. Closing it lets a
    // later check on an empty Messaggio show that no new confirmation came.
    static void ChiudiMessaggio() { ui::Forms::Unload<core::MessaggioBox>(); }
    // The column name becomes part of the statement, since a bound parameter can't stand for a
    // name, while the index is bound. A Null column reads as an empty string, so an isEmpty check
    // covers a column never written.
    QString Campo(int indice, const char* colonna) const
    {
        return Valore(S("SELECT %1 FROM TabellaAnagrafiche WHERE Indice = ?").arg(S(colonna)), {indice}).toString();
    }
};

}  // namespace

TEST_F(Scheda, OpensTheCustomerHandedOverOrAnEmptyCard)
{
    const int a = AggiungiCliente({.ragSociale = S("Alfa"), .cognome = S("Rossi"), .email = S("alfa@esempio.it")});
    const int b = AggiungiCliente({.ragSociale = S("Beta")});  // no e-mail: Null
    F_SchedaAnagrafica& f = ApriFinestra(a);
    // The form takes the index and clears it, so a window opened later doesn't load the same card
    // by accident.
    EXPECT_EQ(core::IndiceClienteDaAprire, 0);
    EXPECT_EQ(f.Blocco().RagSociale()->Text(), S("Alfa"));
    EXPECT_EQ(f.Email->Text(), S("alfa@esempio.it"));
    // Loading fills the boxes, and that must not count as a change, or closing an untouched card
    // would raise the question about saving.
    EXPECT_FALSE(f.SchedaModificata());
    // The lists of the name boxes hold the cards around the loaded names.
    EXPECT_EQ(f.Blocco().RagSociale()->List(0), S("Alfa"));

    ApriSchedaCliente(b);
    Eventi();
    F_SchedaAnagrafica& g = ui::Forms::get<F_SchedaAnagrafica>();
    EXPECT_EQ(g.Blocco().RagSociale()->Text(), S("Beta"));
    // The Null of this card has to empty the box, otherwise the address of the card shown before
    // would stay and could be saved with this one.
    EXPECT_TRUE(g.Email->Text().isEmpty());
    // An index no card has gives an empty card.
    ApriSchedaCliente(999);
    Eventi();
    EXPECT_TRUE(ui::Forms::get<F_SchedaAnagrafica>().Blocco().RagSociale()->Text().isEmpty());
    // With the index at 0 the form holds no stored card, and the next save adds a row instead of
    // updating one.
    EXPECT_EQ(ui::Forms::get<F_SchedaAnagrafica>().Blocco().IndiceCliente(), 0);
}

// The result of ApriSchedaCliente tells whether the other card was opened. It is false when the
// user's answers leave the change unsaved but not dropped.
TEST_F(Scheda, AnotherCardAsksAboutTheOpenCardsChangesFirst)
{
    const int a = AggiungiCliente({.ragSociale = S("Alfa")});
    const int b = AggiungiCliente({.ragSociale = S("Beta")});
    F_SchedaAnagrafica& f = ApriFinestra(a);
    f.Indirizzo->SetText(S("Via Po 3"));
    // Yes with the save refused at the update question: the card stays on Alfa with its change.
    dialoghi->Answer(ui::vbYes, S("Salvare le modifiche apportate?"));
    dialoghi->Answer(ui::vbNo, S("Attenzione si stà aggiornando un Anagrafica già esistente. Continuare?"));
    EXPECT_FALSE(ApriSchedaCliente(b));
    Eventi();
    EXPECT_EQ(ui::Forms::get<F_SchedaAnagrafica>().Blocco().IndiceCliente(), a);
    EXPECT_EQ(ui::Forms::get<F_SchedaAnagrafica>().Indirizzo->Text(), S("Via Po 3"));
    // No: the change is dropped and Beta shown.
    dialoghi->Answer(ui::vbNo, S("Salvare le modifiche apportate?"));
    EXPECT_TRUE(ApriSchedaCliente(b));
    Eventi();
    EXPECT_EQ(ui::Forms::get<F_SchedaAnagrafica>().Blocco().IndiceCliente(), b);
    // Read from the archive, since the window now shows Beta: the dropped address must not have
    // been written to Alfa.
    EXPECT_TRUE(Campo(a, "Indirizzo").isEmpty());
}

// One window goes through all the checks, and each step mends only what the step before was
// refused for. The steps build on each other: the code written during the second refusal is the
// one stored at the end, so they can't be reordered singly.
TEST_F(Scheda, SaveChecksComeInTheirOrderWithTheirMessages)
{
    AggiungiCliente({.codice = S("7"), .ragSociale = S("Verdi Luca")});
    AggiungiCliente({.codice = S("12"), .ragSociale = S("Rossi Mario")});
    F_SchedaAnagrafica& f = ApriFinestra();
    BloccoCliente& b = f.Blocco();

    // 1. The code of another card.
    b.CodiceAnagrafica()->SetText(S("7"));
    // With a surname given the mandatory names are there, so the code is what this save is refused
    // for. The message names the card that holds it.
    b.Cognome()->SetText(S("Neri"));
    dialoghi->Answer(ui::vbOK, S("Codice anagrafica già utilizzato da: Verdi Luca"));
    f.Registra_Click();
    EXPECT_FALSE(f.RegistrazioneEseguita());

    // 2. No name at all: the next free code is written first, then the refusal.
    b.CodiceAnagrafica()->SetText(QString());
    b.Cognome()->SetText(QString());
    dialoghi->Answer(ui::vbOK, S("Valorizzare i campi obbligatori"));
    f.Registra_Click();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
    // The highest code by number is 12, so the next is 13. Compared as text, 7 would be the
    // highest and 8 would come out. The code stays in the box although the save was refused.
    EXPECT_EQ(b.CodiceAnagrafica()->Text(), S("13"));
    // The pending events are run first, so a focus change still waiting has taken place before it
    // is read.
    Eventi();
    EXPECT_TRUE(b.RagSociale()->HasFocus());

    // 3. The company name is made of surname and first name, and is another card's.
    b.Cognome()->SetText(S("Rossi"));
    b.Nome()->SetText(S("Mario"));
    dialoghi->Answer(ui::vbOK, S("La Ragione Sociale è già utilizzata"));
    f.Registra_Click();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbInformation);
    // The name put together stays in the box after the refusal. The next step empties it, so that
    // it is made again from the surname alone.
    EXPECT_EQ(b.RagSociale()->Text(), S("Rossi Mario"));
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 2);

    // A new name goes through: the card is stored and knows its Indice.
    b.RagSociale()->SetText(QString());
    b.Nome()->SetText(QString());
    f.Indirizzo->SetText(S("Via Po 3"));
    f.Registra_Click();
    ASSERT_TRUE(f.RegistrazioneEseguita());
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
    const int nuovo = b.IndiceCliente();
    ASSERT_NE(nuovo, 0);
    // Without a first name the company name is the bare surname, with no blank left at its end.
    EXPECT_EQ(Campo(nuovo, "RagSociale"), S("Rossi"));
    EXPECT_EQ(Campo(nuovo, "CodiceAnagrafica"), S("13"));
    EXPECT_EQ(Campo(nuovo, "Indirizzo"), S("Via Po 3"));
    EXPECT_FALSE(f.SchedaModificata());

    // 4. Saving it again updates it, after the question; No writes nothing.
    ChiudiMessaggio();
    f.Telefono->SetText(S("0541 1"));
    dialoghi->Answer(ui::vbNo, S("Attenzione si stà aggiornando un Anagrafica già esistente. Continuare?"));
    f.Registra_Click();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbQuestion);
    // After No the card still counts as changed, so the new phone number can be saved or asked
    // about later.
    EXPECT_TRUE(f.SchedaModificata());
    EXPECT_TRUE(Campo(nuovo, "Telefono").isEmpty());
    EXPECT_TRUE(Messaggio().isEmpty());
    dialoghi->Answer(ui::vbYes, S("Attenzione si stà aggiornando un Anagrafica già esistente. Continuare?"));
    f.Registra_Click();
    EXPECT_EQ(Campo(nuovo, "Telefono"), S("0541 1"));
    // Two cards from the start and one added: the second save updated its row and didn't insert
    // another.
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 3);
}

TEST_F(Scheda, AStoreTheArchiveRefusesKeepsTheChangesAndConfirmsNothing)
{
    F_SchedaAnagrafica& f = ApriFinestra();
    f.Blocco().RagSociale()->SetText(S("Gialli"));
    // Another computer takes the proposed code between the check and the write.
    Sql(S("CREATE TRIGGER prova BEFORE INSERT ON TabellaAnagrafiche BEGIN "
          "INSERT INTO TabellaAnagrafiche (CodiceAnagrafica, RagSociale) VALUES (NEW.CodiceAnagrafica, 'Altro'); END"));
    // The form's check finds the code free, then the trigger adds a row with that code just before
    // the form's own, so the refusal comes from the archive and not from the checks.
    f.Registra_Click();
    EXPECT_FALSE(f.RegistrazioneEseguita());
    EXPECT_TRUE(f.SchedaModificata());
    // The index stays 0, so another attempt would still be treated as a new card.
    EXPECT_EQ(f.Blocco().IndiceCliente(), 0);
    EXPECT_TRUE(Messaggio().isEmpty());
    EXPECT_EQ(annullamenti.size(), 1);
    // The row added by the trigger is gone as well, so the failed save was undone as a whole.
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 0);
}

TEST_F(Scheda, NewCardProposesTheNextCodeAndUnsavedChangesAreAskedAbout)
{
    const int c = AggiungiCliente({.codice = S("9"), .ragSociale = S("Bruni")});
    AggiungiCliente({.codice = S("A3"), .ragSociale = S("Conti")});
    F_SchedaAnagrafica& f = ApriFinestra(c);
    f.Note->SetText(S("chiama dopo le 18"));
    ASSERT_TRUE(f.SchedaModificata());
    // Yes, then No to the update: the card stays as it was.
    dialoghi->Answer(ui::vbYes, S("Salvare le modifiche apportate?"));
    dialoghi->Answer(ui::vbNo, S("Attenzione si stà aggiornando un Anagrafica già esistente. Continuare?"));
    f.Nuovo_Click();
    EXPECT_EQ(f.Blocco().RagSociale()->Text(), S("Bruni"));
    EXPECT_EQ(f.Note->Text(), S("chiama dopo le 18"));
    // No: the changes are dropped, the card empty with the next code.
    dialoghi->Answer(ui::vbNo, S("Salvare le modifiche apportate?"));
    f.Nuovo_Click();
    // 9 is the highest code that is a number, and 10 follows it. A3 doesn't take part, though as
    // text it would be the highest.
    EXPECT_EQ(f.Blocco().CodiceAnagrafica()->Text(), S("10"));
    EXPECT_TRUE(f.Blocco().RagSociale()->Text().isEmpty());
    EXPECT_EQ(f.Blocco().IndiceCliente(), 0);
    EXPECT_FALSE(f.SchedaModificata());
    // This is true after Nuovo_Click as well, with no row written, so on its own it doesn't prove
    // that a save took place.
    EXPECT_TRUE(f.RegistrazioneEseguita());
    EXPECT_TRUE(Campo(c, "Note").isEmpty());

    // "Esci" without changes closes at once; entering a name box is no change.
    f.Blocco().Cognome()->SetFocus();
    // The focus handlers run here, and whatever they do to the box must leave the card unchanged.
    Eventi();
    EXPECT_FALSE(f.SchedaModificata());
    // No answer is queued for this call, because no question is expected.
    f.Fine_Click();
    EXPECT_FALSE(ui::Forms::IsLoaded<F_SchedaAnagrafica>());
}

// Completes the test before: entering a name box must neither set the mark of a changed card nor
// clear it.
TEST_F(Scheda, EnteringANameBoxKeepsAnEarlierChange)
{
    const int c = AggiungiCliente({.ragSociale = S("Bruni")});
    F_SchedaAnagrafica& f = ApriFinestra(c);
    f.Indirizzo->SetText(S("Via Po 3"));
    f.Blocco().Cognome()->SetFocus();
    Eventi();
    EXPECT_TRUE(f.SchedaModificata());
    // "Esci" asks; Yes with a save refused at the update question keeps the card open.
    dialoghi->Answer(ui::vbYes, S("Salvare le modifiche apportate?"));
    dialoghi->Answer(ui::vbNo, S("Attenzione si stà aggiornando un Anagrafica già esistente. Continuare?"));
    f.Fine_Click();
    EXPECT_TRUE(ui::Forms::IsLoaded<F_SchedaAnagrafica>());
    // A user with read-only cards is never asked: the card closes.
    core::UtenteCorrente = S("Operatore");
    // The administrator flag has to be off, because it lifts the read-only right. The window was
    // opened before these rights were set and its address is still unsaved, so closing goes by the
    // rights of that moment.
    core::UtenteAmministratore = false;
    core::AnagraficheSoloLettura = true;
    f.Fine_Click();
    EXPECT_FALSE(ui::Forms::IsLoaded<F_SchedaAnagrafica>());
}

TEST_F(Scheda, UnknownCodeGivesAnEmptyCardWithThatCode)
{
    const int c = AggiungiCliente({.codice = S("5"), .ragSociale = S("Bruni")});
    F_SchedaAnagrafica& f = ApriFinestra(c);
    f.Blocco().CodiceAnagrafica()->SetText(S("77"));
    // Enter is sent to the code box, so the box is given the focus first, as when a user types
    // there.
    f.Blocco().CodiceAnagrafica()->SetFocus();
    test::key(f.Blocco().CodiceAnagrafica(), Qt::Key_Return, S("\r"));
    Eventi();
    EXPECT_EQ(f.Blocco().CodiceAnagrafica()->Text(), S("77"));
    EXPECT_TRUE(f.Blocco().RagSociale()->Text().isEmpty());
    EXPECT_EQ(f.Blocco().IndiceCliente(), 0);
    // The typed code is kept as a change to a new card. With the index at 0, saving it would not
    // touch the card that was loaded before.
    EXPECT_TRUE(f.SchedaModificata());
}

// The bookings are checked only after the user has confirmed, so a refused deletion shows two
// dialogs: the question, then the refusal.
TEST_F(Scheda, DeletionRefusedForACustomerOfABookingAndOtherwiseDone)
{
    F_SchedaAnagrafica& f = ApriFinestra();
    dialoghi->Answer(ui::vbOK, S("Attenzione, selezionare l'anagrafica da cancellare!"));
    f.Cancella_Click();

    const int legato = AggiungiCliente({.ragSociale = S("Legato")});
    // The booking is old, settled and closed, and it still keeps its customer from being deleted.
    Collega(legato, AggiungiPrenotazione(1, QDate(2019, 7, 1), 100, 0, 1, S("Chiuso")));
    const int libero = AggiungiCliente({.ragSociale = S("Libero")});
    ApriSchedaCliente(legato);
    Eventi();
    F_SchedaAnagrafica& g = ui::Forms::get<F_SchedaAnagrafica>();
    dialoghi->Answer(ui::vbYes, S("Sicuri di cancellare l'anagrafica selezionata?"));
    dialoghi->Answer(ui::vbOK, S("Attenzione il cliente è presente in una o più prenotazioni, impossibile cancellarlo!"));
    g.Cancella_Click();
    // Request 0 is the refusal on the empty card and request 1 the first question. The second
    // button, No, is the default, so pressing Enter alone deletes nothing.
    EXPECT_EQ(dialoghi->Requests()[1].defaultButton, 2);
    EXPECT_TRUE(Valore(S("SELECT Indice FROM TabellaAnagrafiche WHERE Indice = ?"), {legato}).isValid());
    EXPECT_EQ(g.Blocco().IndiceCliente(), legato);

    ApriSchedaCliente(libero);
    Eventi();
    F_SchedaAnagrafica& h = ui::Forms::get<F_SchedaAnagrafica>();
    dialoghi->Answer(ui::vbNo, S("Sicuri di cancellare l'anagrafica selezionata?"));
    h.Cancella_Click();
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 2);
    dialoghi->Answer(ui::vbYes, S("Sicuri di cancellare l'anagrafica selezionata?"));
    h.Cancella_Click();
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 1);
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
    EXPECT_TRUE(h.Blocco().RagSociale()->Text().isEmpty());
    // Emptying the boxes after the deletion must not count as a change, or closing would offer to
    // save a card just deleted.
    EXPECT_FALSE(h.SchedaModificata());
    h.Fine_Click();
    EXPECT_FALSE(ui::Forms::IsLoaded<F_SchedaAnagrafica>());
}

TEST_F(Scheda, RightsAndFullAccessShapeTheCard)
{
    core::UtenteCorrente = S("Amministratore");  // the name alone gives no exemption
    core::UtenteAmministratore = false;
    core::AnagraficheSoloLettura = true;
    core::PermessoStoricoPrenotazioni = false;
    F_SchedaAnagrafica& f = ApriFinestra();
    EXPECT_FALSE(f.Registra->Enabled());
    EXPECT_FALSE(f.Cancella->Enabled());
    EXPECT_FALSE(f.Frame5->Visible());
    EXPECT_FALSE(f.Frame7->Visible());
    // The window is opened anew so that it takes its shape from the second set of rights.
    ui::Forms::Unload<F_SchedaAnagrafica>();

    // The read-only right stays on and the permission for past bookings stays off, so the enabled
    // button and the visible Frame7 are owed to this flag.
    core::UtenteAmministratore = true;
    core::AccessoCompleto = false;
    F_SchedaAnagrafica& g = ApriFinestra();
    EXPECT_TRUE(g.Registra->Enabled());
    EXPECT_FALSE(g.Frame5->Visible());
    EXPECT_TRUE(g.Frame7->Visible());
    // With Frame5 hidden, Frame7 takes its place, so no gap is left above it.
    EXPECT_EQ(g.Frame7->Top(), g.Frame5->Top());
    EXPECT_NEAR(g.Frame7->Height(), 5780, 15);  // to the nearest pixel
    EXPECT_NEAR(g.GrigliaAssociataPrenotazioneSpiaggia->Height(), 5220, 15);
    // Without full access the print goes away together with its PDF box.
    EXPECT_FALSE(g.Command3->Visible());
    EXPECT_FALSE(g.Command6->Visible());
    EXPECT_FALSE(g.StampaPdf->Visible());
}

// The last of the 16 characters is a check character worked out from the other 15, so a code can
// be judged only at full length. For the 15 typed here U is right and X is wrong.
TEST_F(Scheda, WrongTaxCodeTurnsTheBoxLightRed)
{
    F_SchedaAnagrafica& f = ApriFinestra();
    const int normale = f.CodiceFiscale->BackColor();
    f.CodiceFiscale->SetFocus();
    Eventi();
    test::type(f.CodiceFiscale, S("RSSMRA80A01H501"));
    EXPECT_EQ(f.CodiceFiscale->BackColor(), normale);  // 15 characters: not checked
    test::type(f.CodiceFiscale, S("X"));
    EXPECT_EQ(f.CodiceFiscale->BackColor(), 0x00C0C0FF);
    // Back at 15 characters there is nothing to judge, so the red has to go although no right code
    // was entered.
    test::key(f.CodiceFiscale, Qt::Key_Backspace);
    EXPECT_EQ(f.CodiceFiscale->BackColor(), ui::vbWindowBackground);
    test::type(f.CodiceFiscale, S("U"));  // the right check character
    EXPECT_EQ(f.CodiceFiscale->BackColor(), ui::vbWindowBackground);
}

TEST_F(Scheda, WebAndMailOpenOnlyWhatIsSafe)
{
    Indirizzi indirizzi;
    // The launcher is kept as a pointer to a local object, so it has to be taken out again before
    // the test ends.
    sys::SetLauncher(&indirizzi);
    F_SchedaAnagrafica& f = ApriFinestra();
    f.Web->SetText(S("www.esempio.it"));
    f.OpenUrl_Click();
    f.Web->SetText(S("file:///etc/passwd"));
    dialoghi->Answer(ui::vbOK, S("Attenzione, si possono aprire solo indirizzi web (http o https)."));
    f.OpenUrl_Click();
    // The blanks around the address are dropped before mailto: is put in front.
    f.Email->SetText(S("  mario@esempio.it "));
    f.Command1_Click();
    // In a mailto address a question mark ends the recipient and begins further fields, so this
    // text would set more than the recipient. The form refuses it whole instead of cutting it.
    f.Email->SetText(S("mario@esempio.it?attach=/etc/passwd"));
    dialoghi->Answer(ui::vbOK, S("Attenzione, indirizzo e-mail non valido."));
    f.Command1_Click();
    f.Email->SetText(S("   "));
    f.Command1_Click();  // blanks only: nothing
    sys::SetLauncher(nullptr);
    // Five clicks leave two entries: the two refused addresses and the blank one never got to the
    // launcher.
    EXPECT_EQ(indirizzi.aperti, QStringList({S("http://www.esempio.it"), S("mailto:mario@esempio.it")}));
}

// The main report is limited to the card by its index, and its first subreport to the bookings in
// the form's list. The test reads both formulas from the request and checks that the PDF was
// written.
TEST_F(Scheda, PrintsTheCardWithThePlacesOfTheBookingsListed)
{
    report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
    const QString pdf = dir.filePath(S("scheda.pdf"));
    report::hooks().choosePdfFile = [&](const QString&) { return pdf; };
    const int c = AggiungiCliente({.ragSociale = S("Rossi Mario")});
    const int p1 = AggiungiPrenotazione(1, QDate(2024, 6, 1), 100, 0, 0, S("Chiuso"));
    const int p2 = AggiungiPrenotazione(2, QDate(2025, 6, 1), 200, 0, 0);
    Collega(c, p1);
    Collega(c, p2);
    // Only the older booking has a place, yet both indexes must be in the formula, which is built
    // from the bookings and not from their places.
    AggiungiPosto(p1, 1, S("Ombrellone"), S("10"), QDate(2024, 7, 1), QDate(2024, 7, 31));

    F_SchedaAnagrafica& f = ApriFinestra();
    dialoghi->Answer(ui::vbOK, S("Attenzione, selezionare la scheda cliente da stampare!"));
    f.Command3_Click();

    ApriSchedaCliente(c);
    Eventi();
    F_SchedaAnagrafica& g = ui::Forms::get<F_SchedaAnagrafica>();
    g.Note->SetText(S("non salvata"));
    // The unsaved note raises the question before the print. No drops the change but doesn't stop
    // the print.
    dialoghi->Answer(ui::vbNo, S("Salvare le modifiche apportate?"));
    ASSERT_TRUE(g.StampaPdf->Visible());
    g.Picture1_Click();  // ticks the PDF box
    g.Command3_Click();
    const report::ReportControl& rep = g.ReportScheda();
    ASSERT_TRUE(rep.lastResult().ok) << rep.lastErrorText().toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(rep.request().reportFileName, S("SchedaCliente.rpt"));
    // The request names the printer even with the PDF box ticked. The file name comes through the
    // choosePdfFile hook.
    EXPECT_EQ(rep.request().destination, report::Destination::Printer);
    EXPECT_EQ(rep.request().selectionFormula, S(" {tabellaanagrafiche.indice} = %1 ").arg(c));
    // The booking of 2025 comes before that of 2024, because the formula follows the list, newest
    // first. The brackets keep the choice between bookings apart from the condition on the kind of
    // row, which has to hold for both.
    EXPECT_EQ(rep.request().subreports.at(0).selectionFormula,
              S(" ({TabellaMovimentiSpiaggia.tipo} = 'PrenotazioneArticolo' or {TabellaMovimentiSpiaggia.tipo} = "
                "'Attrezzature') and ({TabellaMovimentiSpiaggia.indiceprenotazioneassociata} = %1  or "
                "{TabellaMovimentiSpiaggia.indiceprenotazioneassociata} = %2)")
                  .arg(p2)
                  .arg(p1));
    EXPECT_TRUE(rep.request().subreports.at(1).selectionFormula.isEmpty());
    // With no bookings the formula still limits the rows, to index 0. An empty formula would set
    // no limit at all.
    EXPECT_EQ(FormulaMovimentiScheda({}), S("{TabellaMovimentiSpiaggia.indiceprenotazioneassociata} = 0"));
    // The hook holds the local pdf by reference and this fixture has no TearDown of its own, so
    // both global settings are put back here.
    report::resetHooks();
    report::setTemplateFolder(QString());
}
