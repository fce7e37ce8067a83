// The users tab on a host window like the settings window: the password
// rule, the name checks, saves and deletions, the rights and read-only
// coupling, the stored password never shown, and failures reported.
#include "Ambiente.h"

#include "startup/GestioneUtenti.h"

#include <QHeaderView>

using namespace prova;

namespace {

// The settings window's part that hosts the users tab.
class F_Configurazioni : public ui::Form {
public:
    // The order matters: the tab control comes first because the users tab is built on its page 1,
    // and the click handler comes last because it uses both.
    F_Configurazioni() : Form(S("F_Configurazioni"))
    {
        SetSize(12000, 7400);
        SSTab1 = AddSSTab(S("SSTab1"), {0, 0, 11880, 6900}, {S("Generale"), S("Gestione Utenti")});
        utenti = std::make_unique<startup::GestioneUtenti>(*this, SSTab1->Page(1));
        // Only a switch to tab 1 is passed on. This is what loads the list, so tests leave the tab
        // and return to it when they want a reload.
        SSTab1->TabClick = [this](int) {
            if (SSTab1->Tab() == 1)
                utenti->SSTab1_Click();
        };
    }
    ui::SSTab* SSTab1;
    // Destroyed before the Form base, so the users tab goes away while the form it was built on
    // still exists.
    std::unique_ptr<startup::GestioneUtenti> utenti;
};

class Utenti : public Avvio {
protected:
    // The archive and the global path must be in place before the tab is selected, because that
    // selection already reads the accounts.
    void SetUp() override
    {
        Avvio::SetUp();
        ArchivioNuovo(Predefinito());
        core::PercorsoDatabase = Predefinito();
        f = &ui::Forms::get<F_Configurazioni>();
        f->Show();
        f->SSTab1->SetTab(1);
        u = f->utenti.get();
    }
    // A click on the name of the list's row r, as the user does it.
    void Scegli(int r)
    {
        ui::FlexGrid* g = u->RigheArt;
        // Row 0 is drawn by the header and the others by the grid's viewport, two different
        // widgets. The centre of the cell is therefore taken in grid coordinates and mapped to the
        // widget that has to receive the click.
        const QPoint p = g->cellRect(r, 1).center();
        QWidget* w = r == 0 ? g->horizontalHeader()->viewport() : g->viewport();
        test::click(w, w->mapFrom(g, p));
    }
    int Riga(const QString& nome) const
    {
        // Starts at 1 to skip the header row and compares the name exactly, case and blanks
        // included. -1 means the account is not listed.
        for (int r = 1; r < u->RigheArt->Rows(); ++r)
            if (u->RigheArt->TextMatrix(r, 1) == nome)
                return r;
        return -1;
    }
    QString PasswordDi(const QString& nome)
    {
        // Reads the archive and not the window, so it shows what was really stored. The name is
        // passed as a parameter, so an apostrophe in it does no harm.
        return Valore(Predefinito(), S("select Password from TabellaUtenti where Utente = ?"), {nome}).toString();
    }
    // Goes through the window's own controls, so all its checks apply. It sets no rights, and when
    // the save is refused the typed values stay in the editor.
    void Nuovo(const QString& nome, const QString& password, const QString& conferma)
    {
        u->Command17->fireClick();
        u->Utente->SetText(nome);
        u->PasswordUtente->SetText(password);
        u->ConfermaPasswordUtente->SetText(conferma);
        u->Ins->fireClick();
    }

    F_Configurazioni* f = nullptr;
    startup::GestioneUtenti* u = nullptr;
};

}  // namespace

TEST_F(Utenti, ThePasswordRule)
{
    struct Caso {
        const char* password;
        const char* conferma;
        // The cases give the order of the checks: an empty box first, then a difference, then the
        // length. Two empty boxes are accepted and mean no password. Lengths 3 and 13 are refused,
        // 4 and 12 accepted; case matters, and four blanks pass because nothing is trimmed.
        const char* messaggio;  // nullptr: accepted
    } casi[] = {
        {"", "", nullptr},
        {"", "abcd", "Attenzione, valorizzare il campo: PASSWORD"},
        {"abcd", "", "Attenzione, valorizzare il campo: CONFERMA PASSWORD"},
        {"abcd", "abce", "Attenzione, campo: PASSWORD diverso da: CONFERMA PASSWORD"},
        {"Abcd", "abcd", "Attenzione, campo: PASSWORD diverso da: CONFERMA PASSWORD"},
        {"abc", "abc", "Attenzione, la PASSWORD deve avere un numero di caratteri compreso tra 4 e 12"},
        {"abcd", "abcd", nullptr},
        {"abcdefghijkl", "abcdefghijkl", nullptr},
        {"abcdefghijklm", "abcdefghijklm", "Attenzione, la PASSWORD deve avere un numero di caratteri compreso tra 4 e 12"},
        {"    ", "    ", nullptr},
    };
    for (const Caso& c : casi) {
        // A reply is scripted only where a message is expected; the accepted pairs must raise
        // none.
        if (c.messaggio)
            dialoghi->Answer(ui::vbOK, S(c.messaggio));
        EXPECT_EQ(startup::CorrettezzaPassword(S(c.password), S(c.conferma)), c.messaggio == nullptr) << c.password;
        if (c.messaggio) {
            EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
        }
    }
}

TEST_F(Utenti, ANewAccountIsStoredHashedWithItsRightsAndTheListShowsOnlyWhetherAPasswordIsSet)
{
    u->Command17->fireClick();
    // The apostrophe checks that the name survives the save, the list and the selection; in SQL
    // text it would end the string early unless doubled, as in the query below.
    u->Utente->SetText(S("D'Angelo"));
    u->PasswordUtente->SetText(S("Mare12"));
    u->ConfermaPasswordUtente->SetText(S("Mare12"));
    // The right is ticked before its read-only flag, because the flag is disabled as long as the
    // right is off.
    u->Anagrafiche->SetValue(ui::vbChecked);
    u->AnagraficheSoloLettura->SetValue(ui::vbChecked);
    u->Planning->SetValue(ui::vbChecked);
    test::key(u->Utente, Qt::Key_Return, S("\r"));  // Enter in the name saves

    const QString stored = PasswordDi(S("D'Angelo"));
    EXPECT_TRUE(startup::PasswordCifrata(stored));
    // The stored text cannot be compared with the typed one, so the check goes through
    // PasswordCorrisponde.
    EXPECT_TRUE(startup::PasswordCorrisponde(S("Mare12"), stored));
    db::Database d = db::Database::Open(Predefinito());
    db::Recordset rs = d.OpenRecordset(S("select * from TabellaUtenti where Utente = 'D''Angelo'"));
    ASSERT_FALSE(rs.Eof());
    for (const char* c : {"Anagrafiche", "AnagraficheSoloLettura", "Planning"})
        EXPECT_EQ(rs.Fields(S(c)).toInt(), 1) << c;
    // The other ten columns must stay 0, so a right written to the wrong column is noticed.
    for (const char* c : {"Prenotazioni", "Documenti", "Listini", "Statistiche", "StoricoPrenotazioni", "NonAttivo",
                          "PrenotazioniSoloLettura", "DocumentiSoloLettura", "ListiniSoloLettura", "StampaSituazionePrenotazioni"})
        EXPECT_EQ(rs.Fields(S(c)).toInt(), 0) << c;
    rs.Close();
    d.Close();

    // The editor is cleared, the list reloaded; no cell holds the stored value.
    EXPECT_TRUE(u->Utente->Text().isEmpty());
    EXPECT_EQ(u->Anagrafiche->Value(), ui::vbUnchecked);
    const int r = Riga(S("D'Angelo"));
    ASSERT_GT(r, 0);
    // Column 2 carries only a mark that a password exists, not the password itself.
    EXPECT_EQ(u->RigheArt->TextMatrix(r, 2), S("1"));
    // Goes through hidden columns and the header row as well: a width of 0 hides a cell from view,
    // but its text is still in the grid.
    for (int rr = 0; rr < u->RigheArt->Rows(); ++rr)
        for (int c = 0; c < u->RigheArt->Cols(); ++c)
            EXPECT_FALSE(u->RigheArt->TextMatrix(rr, c).contains(S("argon2")));
    EXPECT_EQ(u->RigheArt->TextMatrix(0, 1), S("Utente"));
    EXPECT_GT(u->RigheArt->ColWidth(1), 0);
    for (int c : {0, 2, 3, 15})
        EXPECT_EQ(u->RigheArt->ColWidth(c), 0);

    // Selected again: the boxes say a password is set, never what it is.
    Scegli(r);
    EXPECT_EQ(u->Utente->Text(), S("D'Angelo"));
    EXPECT_EQ(u->AnagraficheSoloLettura->Value(), ui::vbChecked);
    EXPECT_TRUE(u->AnagraficheSoloLettura->Enabled());
    EXPECT_FALSE(u->PasswordUtente->Text().isEmpty());
    // The box holds some text to show that a password exists, but that text is not the stored
    // value.
    EXPECT_NE(u->PasswordUtente->Text(), stored);
    EXPECT_FALSE(u->PasswordUtente->PasswordChar().isEmpty());
    // True as long as neither box has been edited; a save in this state keeps the current
    // password.
    EXPECT_TRUE(u->PasswordInvariata());
    EXPECT_EQ(u->RigheArt->CellBackColorAt(r, 1), 0xFFC0C0);
}

TEST_F(Utenti, NamesThatAreRefused)
{
    Utente(Predefinito(), S("Anna"), QString());
    Utente(Predefinito(), S("NICOLÒ"), QString());
    Utente(Predefinito(), S("èlite"), QString());
    // Inserted directly into the table, since the window refuses this name. It stands for a
    // reserved row already present in an archive.
    Utente(Predefinito(), S("amministratore"), S("x"));
    u->AggiornaUtenti_Click();
    EXPECT_EQ(Riga(S("amministratore")), -1);  // an old reserved row is never listed

    // Both the reserved name and the duplicates are compared without regard to case, accented
    // letters included: "nicolò" meets "NICOLÒ" and "ÈLITE" meets "èlite". SQLite's built-in case
    // folding covers ASCII only, so a plain NOCASE comparison would let these two through.
    struct Caso {
        const char* nome;
        const char* messaggio;
    } casi[] = {
        {"", "Attenzione un nome all'utente"},
        {"amministratore", "Attenzione l'utente amministratore già esiste, impossibile crearne un'altro!"},
        {"AMMINISTRATORE", "Attenzione l'utente amministratore già esiste, impossibile crearne un'altro!"},
        {"anna", "Attenzione, utente già esistente"},
        {"nicolò", "Attenzione, utente già esistente"},
        {"ÈLITE", "Attenzione, utente già esistente"},
    };
    for (const Caso& c : casi) {
        dialoghi->Answer(ui::vbOK, S(c.messaggio));
        Nuovo(S(c.nome), QString(), QString());
        // A refusal does not clear the editor, so the user can correct the name without typing the
        // rest again.
        EXPECT_EQ(u->Utente->Text(), S(c.nome));  // the editor is left as it was
    }
    // Names are not trimmed: a leading blank makes the reserved name a different one, and three
    // blanks are not an empty name.
    for (const char* accettato : {" Amministratore", "   "})
        Nuovo(S(accettato), QString(), QString());
    EXPECT_GT(Riga(S(" Amministratore")), 0);
    EXPECT_GT(Riga(S("   ")), 0);

    // An account saved again under its own name.
    Scegli(Riga(S("Anna")));
    u->Statistiche->SetValue(ui::vbChecked);
    u->Ins->fireClick();
    EXPECT_EQ(Valore(Predefinito(), S("select Statistiche from TabellaUtenti where Utente = 'Anna'")).toInt(), 1);
    // Still one row: the save updated the account and the duplicate check did not stop it for
    // bearing its own name.
    EXPECT_EQ(Valore(Predefinito(), S("select count(*) from TabellaUtenti where Utente = 'Anna'")).toInt(), 1);
}

TEST_F(Utenti, PasswordsKeptReplacedOrCleared)
{
    // Kept in a variable so that the test can ask for the very same string afterwards, not merely
    // for a hash that still matches.
    const QString hash = startup::CifraPassword(S("Luna1"));
    Utente(Predefinito(), S("Anna"), hash);
    Utente(Predefinito(), S("Bruno"), S("Sole1"));  // typed text of an older archive
    Utente(Predefinito(), S("Carla"), S("Vento1"));
    u->AggiornaUtenti_Click();

    // Untouched boxes keep the stored password; typed text becomes its hash.
    for (const char* n : {"Anna", "Bruno"}) {
        // The first account's hash must come out unchanged, while the second's plain text is
        // replaced by a hash that accepts the same password.
        Scegli(Riga(S(n)));
        u->Ins->fireClick();
    }
    EXPECT_EQ(PasswordDi(S("Anna")), hash);
    EXPECT_TRUE(startup::PasswordCifrata(PasswordDi(S("Bruno"))));
    EXPECT_TRUE(startup::PasswordCorrisponde(S("Sole1"), PasswordDi(S("Bruno"))));

    // Editing one box empties the other: the rule asks for the confirmation.
    Scegli(Riga(S("Carla")));
    // Both boxes stood for the stored password. Once one is edited the other no longer means
    // anything and is emptied, so a half-made change cannot be saved.
    u->PasswordUtente->SetText(S("Nuova1"));
    EXPECT_TRUE(u->ConfermaPasswordUtente->Text().isEmpty());
    dialoghi->Answer(ui::vbOK, S("Attenzione, valorizzare il campo: CONFERMA PASSWORD"));
    u->Ins->fireClick();
    // The refused save has not touched the row, not even to hash the old plain text.
    EXPECT_EQ(PasswordDi(S("Carla")), S("Vento1"));
    // Filling the confirmation must not empty the first box in turn, because that one now holds
    // typed text. The save that follows needs both.
    u->ConfermaPasswordUtente->SetText(S("Nuova1"));
    u->Ins->fireClick();
    EXPECT_TRUE(startup::PasswordCorrisponde(S("Nuova1"), PasswordDi(S("Carla"))));

    // A key typed into a box standing for the stored password starts afresh; both cleared: no password.
    Scegli(Riga(S("Anna")));
    u->PasswordUtente->setFocus();
    // One Backspace clears both boxes completely and does not just remove the last character of
    // the placeholder.
    test::key(u->PasswordUtente, Qt::Key_Backspace);
    EXPECT_TRUE(u->PasswordUtente->Text().isEmpty());
    EXPECT_TRUE(u->ConfermaPasswordUtente->Text().isEmpty());
    u->Ins->fireClick();
    // Qt treats a null and an empty string as equal, so either form in the archive counts as no
    // password here.
    EXPECT_EQ(PasswordDi(S("Anna")), QString());
}

TEST_F(Utenti, RightsAndReadOnlyFlagsStayCoupled)
{
    // Each pair is a right and its read-only flag. The flag has a meaning only while the right is
    // given.
    ui::CheckBox* coppie[][2] = {{u->Anagrafiche, u->AnagraficheSoloLettura},
                                 {u->Prenotazioni, u->PrenotazioniSoloLettura},
                                 {u->Documenti, u->DocumentiSoloLettura},
                                 {u->Listini, u->ListiniSoloLettura}};
    for (auto& c : coppie)
        EXPECT_FALSE(c[1]->Enabled());
    for (auto& c : coppie) {
        c[0]->SetValue(ui::vbChecked);
        EXPECT_TRUE(c[1]->Enabled());
        c[1]->SetValue(ui::vbChecked);
        // Withdrawing the right must both disable the flag and untick it; otherwise a hidden
        // read-only mark could be saved.
        c[0]->SetValue(ui::vbUnchecked);
        EXPECT_FALSE(c[1]->Enabled());
        EXPECT_EQ(c[1]->Value(), ui::vbUnchecked);
        // Giving the right back enables the flag but does not restore its earlier tick.
        c[0]->SetValue(ui::vbChecked);
        EXPECT_TRUE(c[1]->Enabled());
        EXPECT_EQ(c[1]->Value(), ui::vbUnchecked);
    }

    u->Command15->fireClick();
    // Ticked between the two buttons to show the difference between them: Command14 turns on the
    // rights and leaves NonAttivo as it is, while Command15 clears it too.
    u->NonAttivo->SetValue(ui::vbChecked);
    u->Command14->fireClick();
    for (ui::CheckBox* c : {u->Anagrafiche, u->Prenotazioni, u->Documenti, u->Listini, u->Statistiche, u->StoricoPrenotazioni,
                            u->StampaSituazionePrenotazioni, u->Planning})
        EXPECT_EQ(c->Value(), ui::vbChecked);
    EXPECT_EQ(u->NonAttivo->Value(), ui::vbChecked);
    for (auto& c : coppie) {
        // Turning on all the rights gives full access: the read-only flags become available but
        // stay off.
        EXPECT_TRUE(c[1]->Enabled());
        EXPECT_EQ(c[1]->Value(), ui::vbUnchecked);
    }
    u->DocumentiSoloLettura->SetValue(ui::vbChecked);
    u->Command15->fireClick();
    EXPECT_EQ(u->NonAttivo->Value(), ui::vbUnchecked);
    EXPECT_EQ(u->DocumentiSoloLettura->Value(), ui::vbUnchecked);
    EXPECT_EQ(u->Planning->Value(), ui::vbUnchecked);
}

TEST_F(Utenti, SelectionHeaderRowAndEscape)
{
    Utente(Predefinito(), S("Anna"), QString(), {S("Prenotazioni"), S("PrenotazioniSoloLettura")});
    Utente(Predefinito(), S("Bruno"), QString(), {S("NonAttivo")});
    // Tab 1 is already the current one from SetUp, so the test moves away first to make the return
    // a real change.
    f->SSTab1->SetTab(0);
    f->SSTab1->SetTab(1);  // the tab shown again reloads the list
    // Two accounts and the header row.
    ASSERT_EQ(u->RigheArt->Rows(), 3);

    Scegli(Riga(S("Anna")));
    EXPECT_EQ(u->PrenotazioniSoloLettura->Value(), ui::vbChecked);
    EXPECT_TRUE(u->PasswordUtente->Text().isEmpty());
    const int anna = Riga(S("Anna"));
    // The row index is looked up before the header is clicked, so the same row can be checked
    // afterwards: both the editor and the highlight stay on it.
    Scegli(0);  // the header row changes nothing
    EXPECT_EQ(u->Utente->Text(), S("Anna"));
    EXPECT_EQ(u->RigheArt->CellBackColorAt(anna, 1), 0xFFC0C0);

    Scegli(Riga(S("Bruno")));  // replaces the editor, moves the highlight
    EXPECT_EQ(u->Utente->Text(), S("Bruno"));
    EXPECT_EQ(u->NonAttivo->Value(), ui::vbChecked);
    // The flag of the account selected before must not remain in the editor, where the next save
    // would give it to this one.
    EXPECT_EQ(u->PrenotazioniSoloLettura->Value(), ui::vbUnchecked);
    EXPECT_EQ(u->RigheArt->CellBackColorAt(anna, 1), ui::vbWindowBackground);
    // RigaPrecedente is a global that follows the highlighted row; it must move along with the
    // selection so that the old row can be repainted.
    EXPECT_EQ(core::RigaPrecedente, Riga(S("Bruno")));

    test::key(u->RigheArt, Qt::Key_Escape, S("\x1b"));
    EXPECT_TRUE(u->Utente->Text().isEmpty());
    // Escape empties Indice as well as the visible fields, so the account is no longer selected.
    EXPECT_TRUE(u->Indice->Text().isEmpty());
    EXPECT_EQ(u->NonAttivo->Value(), ui::vbUnchecked);
    EXPECT_EQ(u->RigheArt->CellBackColorAt(Riga(S("Bruno")), 1), ui::vbWindowBackground);
}

TEST_F(Utenti, Deletion)
{
    Utente(Predefinito(), S("Anna"), QString());
    Utente(Predefinito(), S("Bruno"), QString());
    u->AggiornaUtenti_Click();

    // With nothing selected the button stops at this message and does not reach the confirmation.
    dialoghi->Answer(ui::vbOK, S("Attenzione, selezionare l'utente da cancellare"));
    u->Command16->fireClick();

    const QString domanda = S("Attenzione, sicuri di voler cancellare l'utente selezionato?");
    Scegli(Riga(S("Anna")));
    dialoghi->Answer(ui::vbNo, domanda);
    u->Command16->fireClick();
    // The question is the last dialog: after a No there is neither a deletion nor a message of its
    // end.
    EXPECT_EQ(dialoghi->Last().icon, ui::vbQuestion);
    EXPECT_EQ(u->Utente->Text(), S("Anna"));

    dialoghi->Answer(ui::vbYes, domanda).Answer(ui::vbOK, S("Cancellazione Effettuata!"));
    u->Command16->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbInformation);
    EXPECT_EQ(Riga(S("Anna")), -1);
    // An invalid variant here means that the query found no row.
    EXPECT_FALSE(Valore(Predefinito(), S("select Indice from TabellaUtenti where Utente = 'Anna'")).isValid());
    EXPECT_TRUE(u->Utente->Text().isEmpty());

    // Removed meanwhile by another computer: the deletion still reports its end.
    Scegli(Riga(S("Bruno")));
    // Removed directly in the table after the selection, so the window still believes the account
    // exists. An account already gone counts as deleted, unlike one that was changed, which is
    // refused with a warning.
    Sql(Predefinito(), S("delete from TabellaUtenti"));
    dialoghi->Answer(ui::vbYes, domanda).Answer(ui::vbOK, S("Cancellazione Effettuata!"));
    u->Command16->fireClick();
    EXPECT_EQ(u->RigheArt->Rows(), 1);
}

TEST_F(Utenti, ASaveOrADeletionTheArchiveRefusesIsReportedAndChangesNothing)
{
    Utente(Predefinito(), S("Anna"), QString());
    u->AggiornaUtenti_Click();
    Scegli(Riga(S("Anna")));
    u->Listini->SetValue(ui::vbChecked);

    db::Database altro = db::Database::Open(Predefinito());
    // The open transaction with a write in it keeps SQLite's write lock, so the window can read
    // the archive but cannot write to it.
    altro.BeginTrans();
    altro.Execute(S("update TabellaUtenti set Statistiche = 0"));  // another computer is writing
    u->Ins->fireClick();
    // The failed save arrives in annullamenti, not as a dialog, which is why no reply is scripted
    // before the click.
    ASSERT_EQ(annullamenti.size(), 1);
    EXPECT_TRUE(annullamenti[0].startsWith(S("Attenzione, operazione non eseguita")));
    EXPECT_EQ(u->Utente->Text(), S("Anna"));  // the editor keeps what was typed
    EXPECT_EQ(u->Listini->Value(), ui::vbChecked);

    dialoghi->Answer(ui::vbYes);  // the question; no "Cancellazione Effettuata!"
    u->Command16->fireClick();
    // The deletion fails in the same way after the confirmation, adding a second entry and leaving
    // the account in the editor.
    EXPECT_EQ(annullamenti.size(), 2);
    EXPECT_EQ(u->Utente->Text(), S("Anna"));
    // Rolled back first, so that the values read below are those the window left and not the other
    // connection's update.
    altro.Rollback();
    altro.Close();
    EXPECT_EQ(Valore(Predefinito(), S("select Listini from TabellaUtenti where Utente = 'Anna'")).toInt(), 0);
    EXPECT_EQ(Valore(Predefinito(), S("select count(*) from TabellaUtenti")).toInt(), 1);
}

// Two computers: the account in the editor changed (or deleted) on the other
// computer since the list was loaded is not overwritten by this one's save,
// nor deleted by this one's deletion; the same window's saves one after
// another always go through.
TEST_F(Utenti, UnUtenteCambiatoSullAltroComputerNonVieneSovrascrittoNeCancellato)
{
    const QString domanda = S("Attenzione, sicuri di voler cancellare l'utente selezionato?");
    // Opens its own connection and drops it on return, so the change is complete and no lock
    // remains when this window saves. A refusal then comes from the comparison of the data, not
    // from a busy archive.
    auto altroComputer = [this](const QString& sql) {
        db::Database b = db::Database::Open(Predefinito());
        b.Execute(sql);
    };
    // The conflicts cover a changed right, a changed password and a missing row. The last case
    // shows that the comparison concerns only the account in the editor: a change to another row
    // does not block the save.
    const struct {
        const char* nome;
        const char* modifica;  // the other computer's
        bool cancella;         // this computer deletes instead of saving
        const char* messaggio; // nullptr: it goes through
    } casi[] = {
        {"rights changed, then saved here", "update TabellaUtenti set Documenti = 1 where Utente = 'Anna'", false,
         "Attenzione, l'utente è stato modificato da un altro computer"},
        {"password changed, then saved here", "update TabellaUtenti set Password = 'x' where Utente = 'Anna'", false,
         "Attenzione, l'utente è stato modificato da un altro computer"},
        {"deleted, then saved here", "delete from TabellaUtenti where Utente = 'Anna'", false,
         "Attenzione, l'utente è stato cancellato da un altro computer"},
        {"rights changed, then deleted here", "update TabellaUtenti set Documenti = 1 where Utente = 'Anna'", true,
         "Attenzione, l'utente è stato modificato da un altro computer"},
        {"another account changed", "update TabellaUtenti set Documenti = 1 where Utente = 'Bruno'", false, nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Earlier cases change or delete these rows, so both are made anew. The account is then
        // selected before the other computer acts, since the window must hold the old state for a
        // conflict to exist.
        Sql(Predefinito(), S("delete from TabellaUtenti where Utente in ('Anna', 'Bruno')"));
        Utente(Predefinito(), S("Anna"), QString());
        Utente(Predefinito(), S("Bruno"), QString());
        u->AggiornaUtenti_Click();
        Scegli(Riga(S("Anna")));
        altroComputer(S(c.modifica));
        // Read after the other computer's change, so the later comparison shows that its values
        // survived. For the deleted account both readings are invalid variants and still compare
        // equal.
        const QVariant documenti = Valore(Predefinito(), S("select Documenti from TabellaUtenti where Utente = 'Anna'"));
        const QVariant password = Valore(Predefinito(), S("select Password from TabellaUtenti where Utente = 'Anna'"));
        // For a deletion the confirmation comes first and the conflict is reported after it, so
        // the replies are queued in that order.
        if (c.cancella)
            dialoghi->Answer(ui::vbYes, domanda);
        if (c.messaggio)
            dialoghi->Answer(ui::vbOK);
        // This window's own edit serves as a marker: Planning is 1 in the archive only if the save
        // went through.
        u->Planning->SetValue(ui::vbChecked);
        test::userClick(c.cancella ? u->Command16 : u->Ins);
        EXPECT_EQ(dialoghi->Pending(), 0);
        const QVariant planning = Valore(Predefinito(), S("select Planning from TabellaUtenti where Utente = 'Anna'"));
        if (!c.messaggio) {
            EXPECT_EQ(planning.toInt(), 1);
            continue;
        }
        // Only the beginning of the message is compared; the full text goes to the trace if the
        // check fails.
        EXPECT_TRUE(dialoghi->Last().text.startsWith(S(c.messaggio))) << dialoghi->Last().text.toStdString();
        EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
        // Nothing written; the editor keeps what was set.
        EXPECT_EQ(Valore(Predefinito(), S("select Documenti from TabellaUtenti where Utente = 'Anna'")), documenti);
        EXPECT_EQ(Valore(Predefinito(), S("select Password from TabellaUtenti where Utente = 'Anna'")), password);
        // Also holds for the deleted account: an invalid variant converts to 0, so the save has
        // not created the row again.
        EXPECT_NE(planning.toInt(), 1);
        EXPECT_EQ(u->Utente->Text(), S("Anna"));
        EXPECT_EQ(u->Planning->Value(), ui::vbChecked);
    }

    // Save, change, save again from this window: both go through.
    u->AggiornaUtenti_Click();
    // The list is not reloaded by hand between the two turns. If the window kept the state from
    // before its own first save, the second would be taken for a change made elsewhere and
    // refused.
    for (auto* diritto : {u->Listini, u->Statistiche}) {
        Scegli(Riga(S("Bruno")));
        diritto->SetValue(ui::vbChecked);
        test::userClick(u->Ins);
        EXPECT_EQ(dialoghi->Pending(), 0);
    }
    // Both rights are 1, so the sum is 2. A second save that overwrote the first would give 1.
    EXPECT_EQ(Valore(Predefinito(), S("select Listini + Statistiche from TabellaUtenti where Utente = 'Bruno'")).toInt(), 2);
}
