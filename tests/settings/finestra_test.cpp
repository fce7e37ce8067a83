// The settings window: loading with its defaults, the field rules, the save
// with its checks, the passwords, the path file, the creation and the exit.
#include "Configurazioni.h"

#include "core/AliquoteIva.h"
#include "core/Archivio.h"
#include "platform/system/Files.h"
#include "platform/ui/Clock.h"
#include "startup/Accesso.h"
#include "startup/GestioneUtenti.h"
#include "startup/Password.h"
#include "support/ui_input.h"
#include "till/MF_MisuratoreFiscale.h"
#include "support/ui_input.h"

#include <QStyle>
#include <QStyleOptionButton>

#include <sqlite3.h>

namespace prova {
namespace {

using SchedaConfigurazioni = Configurazioni;

// The table has no row here, so each value checked comes from the window's own defaults, and the
// count at the end proves that loading alone inserts none.
TEST_F(SchedaConfigurazioni, EmptySettingsTableShowsTheDefaultsAndWritesNothing)
{
    settings::F_Configurazioni& f = Finestra();
    EXPECT_EQ(f.Caption(), S("Configurazioni"));
    EXPECT_EQ(f.SSTab1->Tab(), 0);
    EXPECT_EQ(f.StagionaleDal->Text(), S("01/06"));
    EXPECT_EQ(f.StagionaleAl->Text(), S("15/09"));
    EXPECT_EQ(f.GiorniPreavviso->Text(), S("1"));
    EXPECT_EQ(f.NumeroBackupDaMantenere->Text(), S("40"));
    EXPECT_EQ(f.DimensionePos->Text(), S("60 mm"));
    // The default backup folder as this computer names it.
    const QString copie = sys::HomeFolder() + S("/BackupOndaris/");
    EXPECT_EQ(f.PercorsoBackup->Text(), copie);
    EXPECT_EQ(f.PercorsoBackupAutomatico->Text(), copie);
    EXPECT_EQ(f.PercorsoArchivio->Text(), copie);
    // One expected text per VAT slot, 0 to 8. Slots 6 to 8 have no default and show empty, not 0.
    const QStringList iva = {S("0"), S("20"), S("10"), S("4"), S("21"), S("23"), S(""), S(""), S("")};
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(f.Iva[k]->Text(), iva[k]) << k;
    // Slot 0 is locked even though this test adds no document; the other slots are locked only by
    // their use in documents, as the next test shows.
    EXPECT_FALSE(f.Iva[0]->Enabled());
    EXPECT_TRUE(f.UtilizzaContrattoA4->Value());
    EXPECT_FALSE(f.UtilizzaContrattoA5->Value());
    for (ui::CheckBox* c : {f.VisualizzaIntestazione, f.VisualizzaLogo, f.SalvataggioAutomatico, f.PrenotazioneVeloce,
                            f.MisuratoreFiscaleCollegato})
        EXPECT_EQ(c->Value(), 0) << c->Name().toStdString();
    // The default is the last finished year: with today in 2025 the box offers 2024. The running
    // year is never the one proposed for deletion.
    EXPECT_EQ(f.FinoaData->Text(), QString::number(ui::Clock::Today().year() - 1));
    EXPECT_EQ(f.ArchivioInUso->Text(), core::PercorsoDatabase);
    EXPECT_EQ(f.BackupNew->Text(), sys::DocumentsFolder() + S("\\Archivi Ondaris\\Archivio.mdb"));
    EXPECT_TRUE(f.InfoCartellaBackup->Visible());
    EXPECT_EQ(Conta(S("Configurazioni")), 0);
}

TEST_F(SchedaConfigurazioni, StoredRowIsShownFieldByField)
{
    // The row sets apart cases that look alike: ValIva3 is a stored 0 and ValIva5 a Null,
    // GiorniPreavviso is a stored 0 that must not turn into the default 1, and both contract flags
    // are set although the window can show only one.
    Sql(S("INSERT INTO Configurazioni (RagSociale, ValIva3, ValIva5, GiorniPreavviso, NumeroBackupDaMantenere,"
          " DimensionePos, UtilizzaContrattoA4, UtilizzaContrattoA5, MisuratoreFiscaleCollegato, IvaSpiaggia,"
          " VisualizzaLogo, PercorsoBackup) VALUES ('Bagno Ondina', 0, NULL, 0, 5, '58 mm', 1, 1, 1, 5.5, 1, 'd:\\Copie')"));
    // One document gives each kind of VAT total: iva1 positive, iva2 zero, iva4 negative, and iva3
    // left out of the insert. The checks on Enabled at the end of the test rest on these values.
    Sql(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, iva1, iva2, iva4) VALUES ('Fattura', '2024-05-02 00:00:00', 1,"
          " 2.2, 0, -1)"));
    settings::F_Configurazioni& f = Finestra();
    EXPECT_EQ(f.RagSociale->Text(), S("Bagno Ondina"));
    EXPECT_EQ(f.Iva[3]->Text(), S(""));    // a stored 0
    EXPECT_EQ(f.Iva[5]->Text(), S("23"));  // Null: the default
    EXPECT_EQ(f.GiorniPreavviso->Text(), S("0"));
    EXPECT_EQ(f.NumeroBackupDaMantenere->Text(), S("5"));
    EXPECT_EQ(f.DimensionePos->Text(), S("58 mm"));
    // With both flags stored as 1 the A5 contract wins and A4 is shown off.
    EXPECT_TRUE(f.UtilizzaContrattoA5->Value());
    EXPECT_FALSE(f.UtilizzaContrattoA4->Value());
    EXPECT_EQ(f.MisuratoreFiscaleCollegato->Value(), 1);
    // The number 5.5 in the archive is shown with a decimal comma, which is also the form the VAT
    // boxes accept when they are left.
    EXPECT_EQ(f.IvaSpiaggia->Text(), S("5,5"));
    EXPECT_EQ(f.VisualizzaLogo->Value(), 1);
    EXPECT_EQ(f.PercorsoBackup->Text(), S("d:\\Copie"));
    // Slots carrying VAT in documents are locked; a zero total stays editable.
    EXPECT_FALSE(f.Iva[1]->Enabled());
    // Slot 2 has a total of 0 and slot 3 was never given one; neither counts as used, so both
    // rates may still be changed.
    EXPECT_TRUE(f.Iva[2]->Enabled());
    EXPECT_TRUE(f.Iva[3]->Enabled());
    // The total is -1: a negative amount, as well as a positive one, locks the slot. A check for
    // totals above zero would leave this rate open.
    EXPECT_FALSE(f.Iva[4]->Enabled());
}

TEST_F(SchedaConfigurazioni, FieldRulesWhenABoxIsLeft)
{
    settings::F_Configurazioni& f = Finestra();
    const struct {
        const char* scritto;
        const char* dopo;
    } iva[] = {{"0", ""}, {"-5", ""}, {"150", ""}, {"abc", ""}, {"100", "100"}, {"21,0", "21"}, {"5,5", "5,5"}, {"5.5", "55"}};
    // A rate must be above 0 and not over 100, otherwise the box is emptied. The comma is the
    // decimal sign, so "21,0" becomes "21" and "5,5" stays. A dot is dropped and not read as a
    // decimal sign, so "5.5" becomes "55".
    for (const auto& c : iva) {
        f.Iva[2]->SetText(S(c.scritto));
        f.Iva[2]->LostFocus();
        EXPECT_EQ(f.Iva[2]->Text(), S(c.dopo)) << c.scritto;
    }
    const struct {
        const char* scritto;
        const char* dopo;
    } giorni[] = {{"0", "1"}, {"", "1"}, {"x", "1"}, {"0,5", "1"}, {"0.5", "1"}, {"7 giorni", "7"}, {"-3", "-3"}};
    // Text with no number, zero and fractions below one all become 1, while a leading number is
    // kept without what follows it, so "7 giorni" gives "7". A negative number is left as typed:
    // "-3" stays "-3".
    for (const auto& c : giorni) {
        f.GiorniPreavviso->SetText(S(c.scritto));
        f.GiorniPreavviso->LostFocus();
        EXPECT_EQ(f.GiorniPreavviso->Text(), S(c.dopo)) << c.scritto;
    }
    const struct {
        const char* scritto;
        const char* dopo;
    } copie[] = {{"19", "20"}, {"", "20"}, {"tanti", "20"}, {"20", "20"}, {"25 copie", "25 copie"}};
    // Anything that reads as less than 20 is raised to 20. A value that passes is left exactly as
    // typed, so "25 copie" keeps its word, unlike "7 giorni" in the box above.
    for (const auto& c : copie) {
        f.NumeroBackupDaMantenere->SetText(S(c.scritto));
        f.NumeroBackupDaMantenere->LostFocus();
        EXPECT_EQ(f.NumeroBackupDaMantenere->Text(), S(c.dopo)) << c.scritto;
    }
    // An empty VAT number is allowed: no answer is queued for this first exit from the box. The
    // one queued below belongs to the ten-digit number, one digit short of the eleven a Partita
    // Iva has.
    f.Piva->SetText(QString());
    f.Piva->LostFocus();
    f.Piva->SetText(S("0123456789"));
    dialoghi->Answer(ui::vbOK, S("Controllare Partita Iva"));
    f.Piva->LostFocus();
    f.FinoaData->SetText(S("2019abc"));
    f.FinoaData->LostFocus();
    EXPECT_EQ(f.FinoaData->Text(), S("2019"));
}

TEST_F(SchedaConfigurazioni, SaveWritesEveryFieldAndReadsBack)
{
    settings::F_Configurazioni& f = Finestra();
    f.RagSociale->SetText(S("Bagno Ondina"));
    f.Comune->SetText(S("Rimini"));
    f.Provincia->SetText(S("RN"));
    f.Iban->SetText(S("IT60X0542811101000000123456"));
    // The line break is set as a bare line feed; the archive must hold it as carriage return and
    // line feed, and the reopened window shows that stored form.
    f.MessaggioFineDoc->SetText(S("Grazie\nArrivederci"));
    f.SalvataggioAutomatico->SetValue(1);
    f.MisuratoreFiscaleCollegato->SetValue(1);
    // A4 is on by default and nothing here switches it off: choosing A5 has to do that, as the two
    // stored flags show further down.
    f.UtilizzaContrattoA5->SetValue(true);
    f.GiorniPreavviso->SetText(S("3"));
    f.NumeroBackupDaMantenere->SetText(S("25"));
    f.IvaSpiaggia->SetText(S("22"));
    f.Iva[1]->SetText(S("22"));
    // Slot 3 starts from its default of 4, so emptying it tells a box cleared on purpose from one
    // never filled.
    f.Iva[3]->SetText(QString());
    f.prnPos->SetText(S("Termica"));
    f.Command4_Click();
    EXPECT_TRUE(f.ConfigurazioneSalvata());
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
    EXPECT_EQ(Conta(S("Configurazioni")), 1);
    EXPECT_EQ(Campo("RagSociale").toString(), S("Bagno Ondina"));
    EXPECT_EQ(Campo("Provincia").toString(), S("RN"));
    EXPECT_EQ(Campo("MessaggioFineDoc").toString(), S("Grazie\r\nArrivederci"));
    EXPECT_EQ(Campo("SalvataggioAutomatico").toInt(), 1);
    EXPECT_EQ(Campo("VisualizzaLogo").toInt(), 0);
    EXPECT_TRUE(Campo("MisuratoreFiscaleCollegato").toBool());
    EXPECT_FALSE(Campo("UtilizzaContrattoA4").toBool());
    EXPECT_TRUE(Campo("UtilizzaContrattoA5").toBool());
    EXPECT_EQ(Campo("GiorniPreavviso").toInt(), 3);
    EXPECT_EQ(Campo("NumeroBackupDaMantenere").toInt(), 25);
    EXPECT_DOUBLE_EQ(Campo("IvaSpiaggia").toDouble(), 22);
    EXPECT_DOUBLE_EQ(Campo("ValIva0").toDouble(), 0);
    EXPECT_DOUBLE_EQ(Campo("ValIva1").toDouble(), 22);
    // Slot 2 was not touched: the default shown in the box is stored as a real value, so after the
    // first save the row no longer depends on the window's defaults.
    EXPECT_DOUBLE_EQ(Campo("ValIva2").toDouble(), 10);
    EXPECT_DOUBLE_EQ(Campo("ValIva3").toDouble(), 0);  // an empty box stores 0
    EXPECT_DOUBLE_EQ(Campo("ValIva6").toDouble(), 0);
    EXPECT_EQ(Campo("DimensionePos").toString(), S("60 mm"));
    EXPECT_EQ(Campo("prnPos").toString(), S("Termica"));
    EXPECT_EQ(Campo("StagionaleDal").toString(), S("01/06"));
    EXPECT_EQ(Campo("PercorsoBackup").toString(), sys::HomeFolder() + S("/BackupOndaris/"));
    // The password boxes were left alone and no password was stored before, so the save must leave
    // the column empty and not store the hash of an empty text.
    EXPECT_TRUE(Campo("Password").toString().isEmpty());
    // The VAT table took the new rates at once.
    EXPECT_DOUBLE_EQ(core::AliquoteIva[1], 22);
    EXPECT_DOUBLE_EQ(core::AliquoteIva[3], 0);
    // The path file holds the path the window read.
    EXPECT_EQ(startup::LeggiPercorsoArchivio().value_or(QString()), f.BackupNew->Text());

    // Opened again, the window shows what was saved; a stored 0 is empty.
    Chiudi();
    // A new reference is needed because f refers to the window from before Chiudi.
    settings::F_Configurazioni& g = Finestra();
    EXPECT_EQ(g.RagSociale->Text(), S("Bagno Ondina"));
    EXPECT_EQ(g.Iva[1]->Text(), S("22"));
    // This closes the round trip of the cleared box: it was stored as 0, not as Null. A Null would
    // bring a default back into the box, as slot 5 does in the test of the stored row.
    EXPECT_EQ(g.Iva[3]->Text(), S(""));
    EXPECT_EQ(g.SalvataggioAutomatico->Value(), 1);
    EXPECT_TRUE(g.UtilizzaContrattoA5->Value());
    EXPECT_EQ(g.MessaggioFineDoc->Text(), S("Grazie\r\nArrivederci"));
}

TEST_F(SchedaConfigurazioni, ChecksRefuseTheSaveAndWriteNothing)
{
    settings::F_Configurazioni& f = Finestra();
    // VAT repetition; empty boxes never repeat.
    for (int k = 1; k <= 8; ++k)
        f.Iva[k]->SetText(QString());
    // ControlloIve answers true when no rate is repeated. Slots 1 to 8 are all empty here, so
    // comparing empty texts as equal would make it fail.
    EXPECT_TRUE(f.ControlloIve());
    f.Iva[1]->SetText(S("21"));
    EXPECT_TRUE(f.ControlloIve());
    // Slots 1 and 5 now both hold 21. They are not neighbours, so the check has to compare every
    // pair and not just one box with the next.
    f.Iva[5]->SetText(S("21"));
    dialoghi->Answer(ui::vbOK, S("Lo stesso valore Iva è ripetuto, Cancellare il valore ripetuto"));
    f.Command4_Click();
    EXPECT_FALSE(f.ConfigurazioneSalvata());
    f.Iva[5]->SetText(QString());

    // Season days: 31/04 and an empty box are no dates; 29/02 only in a leap year.
    for (const char* giorno : {"31/04", ""}) {
        // The first text has the right form but names a day April does not have, and the second
        // has no day at all. Both get the same message.
        f.StagionaleAl->SetText(S(giorno));
        dialoghi->Answer(ui::vbOK, S("Attenzione, inserire correttamente le date : formato GG/MM "));
        f.Command4_Click();
    }
    {
        // The boxes hold day and month only, so the year comes from the clock. With the clock in
        // 2024, 29/02 is a real day and the save goes through.
        ui::FixedClock bisestile(QDate(2024, 3, 1));
        f.StagionaleAl->SetText(S("29/02"));
        f.Command4_Click();
        EXPECT_TRUE(f.ConfigurazioneSalvata());
    }
    {
        // The same text, untouched since the save that was accepted, is refused once the clock
        // says 2025. The check runs at each save and does not remember an earlier result.
        ui::FixedClock comune(QDate(2025, 3, 1));
        dialoghi->Answer(ui::vbOK, S("Attenzione, inserire correttamente le date : formato GG/MM "));
        f.Command4_Click();
    }
    // A valid date is put back first; otherwise the date message would come in place of the
    // password one expected below.
    f.StagionaleAl->SetText(S("15/09"));

    // The password rule: three characters are refused, nothing written.
    f.Password->SetText(S("abc"));
    // Both boxes hold the same text, so the pair agrees and only the length rule, 4 to 12
    // characters, can refuse it.
    f.ConfermaPassword->SetText(S("abc"));
    dialoghi->Answer(ui::vbOK, S("Attenzione, la PASSWORD deve avere un numero di caratteri compreso tra 4 e 12"));
    f.Command4_Click();
    EXPECT_TRUE(Campo("Password").toString().isEmpty());
    // A save refused after one that stood still rebuilds at the exit.
    EXPECT_TRUE(f.ConfigurazioneSalvata());
}

// A count typed beyond what the archive holds, or that is no whole number,
// is refused by the save, not stored as another number; the year up to
// which the history is deleted likewise, before anything is asked.
TEST_F(SchedaConfigurazioni, TypedCountsAndTheDeletionYearAreWholeNumbersTheArchiveHolds)
{
    settings::F_Configurazioni& f = Finestra();
    // The second value is 2147483647 + 1, the first number a signed 32-bit integer cannot hold;
    // the first is far beyond it. Cut to 32 bits, either would be stored as some other number.
    for (const char* t : {"99999999999", "2147483648"}) {
        SCOPED_TRACE(t);
        f.GiorniPreavviso->SetText(QString());
        // The number goes in through the widget as typing does, not through SetText, so whatever
        // the box does to typed text is part of the test. It is emptied first so that the digits
        // do not join the default.
        test::type(f.GiorniPreavviso->widget(), S(t));
        f.GiorniPreavviso->LostFocus();  // the box is left: the number stays
        EXPECT_EQ(f.GiorniPreavviso->Text(), S(t));
        dialoghi->Answer(ui::vbOK, S("Attenzione, inserire correttamente i giorni di preavviso"));
        f.Command4_Click();
        EXPECT_FALSE(f.ConfigurazioneSalvata());
    }
    // The days are made valid again so that the number of backups is the only thing left for the
    // save to refuse.
    f.GiorniPreavviso->SetText(S("1"));
    f.NumeroBackupDaMantenere->SetText(S("2147483648"));
    dialoghi->Answer(ui::vbOK, S("Attenzione, inserire correttamente il numero di backup da mantenere"));
    f.Command4_Click();
    EXPECT_FALSE(f.ConfigurazioneSalvata());
    // The largest number the archive holds is accepted. Together with the refused 2147483648 it
    // pins the limit from both sides.
    f.NumeroBackupDaMantenere->SetText(S("2147483647"));
    f.Command4_Click();
    EXPECT_TRUE(f.ConfigurazioneSalvata());
    EXPECT_EQ(Campo("NumeroBackupDaMantenere").toLongLong(), 2147483647);
    EXPECT_EQ(Campo("GiorniPreavviso").toLongLong(), 1);

    const int p = AggiungiPrenotazione(1, QDate(2023, 12, 20), 300, 100, 0);
    // One value too large, one in exponent form and one with a fraction. Only the refusal is
    // queued, with no yes-or-no answer and no typed word, because the year is checked before the
    // confirmation starts.
    for (const char* anno : {"99999999999", "1e20", "12,5"}) {
        f.FinoaData->SetText(S(anno));
        dialoghi->Answer(ui::vbOK, S("Attenzione, inserire correttamente l'anno fino al quale cancellare"));
        f.EseguiCancellazione_Click();
        EXPECT_EQ(dialoghi->Pending(), 0) << anno;
        EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {p}), QVariant(1));
    }
}

// The two "Visualizza in Stampa" boxes show their caption left of the box.
TEST_F(SchedaConfigurazioni, ThePrintBoxesShowTheirCaptionLeftOfTheBox)
{
    settings::F_Configurazioni& f = Finestra();
    for (ui::CheckBox* c : {f.VisualizzaIntestazione, f.VisualizzaLogo}) {
        // The option is filled as the box would fill it for painting: initFrom copies size, state
        // and layout direction, and the caption is added by hand. The style then answers with the
        // places it really uses for the square and for the text.
        QStyleOptionButton o;
        o.initFrom(c);
        o.text = c->Caption();
        const QRect casella = c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, c);
        const QRect testo = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
        // The square must lie in the right half of the widget and the text must start before it.
        // The positions are checked as well as the Alignment value, since the property alone would
        // not prove what is drawn.
        EXPECT_GT(casella.left(), c->width() / 2) << qPrintable(c->objectName());
        EXPECT_LT(testo.left(), casella.left()) << qPrintable(c->objectName());
        // The justification speaks of the square, not of the caption: vbRightJustify puts the
        // square on the right and so the caption on its left.
        EXPECT_EQ(c->Alignment(), ui::vbRightJustify);
    }
    // The other boxes keep theirs right of the box.
    EXPECT_EQ(f.SalvataggioAutomatico->Alignment(), ui::vbLeftJustify);
}

TEST_F(SchedaConfigurazioni, PasswordPairsAreStoredHashedOrKept)
{
    // An older archive holds the administrator's password as typed text.
    Sql(S("INSERT INTO Configurazioni (Password, PasswordPrivacy) VALUES ('vecchia', 'privata')"));
    settings::F_Configurazioni& f = Finestra();
    // A stored privacy password is reported by a flag and by the visible frame, since its box is
    // left empty like the other three.
    EXPECT_TRUE(f.PasswordPrivacyImpostata());
    EXPECT_TRUE(f.FPrivacy->Visible());
    for (ui::TextBox* b : {f.Password, f.ConfermaPassword, f.PasswordPrivacy, f.ConfermaPasswordPrivacy}) {
        EXPECT_TRUE(b->Text().isEmpty());
        EXPECT_EQ(b->PasswordChar(), S("*"));
    }
    // Untouched pairs: the typed-text passwords are stored hashed, same password.
    f.Command4_Click();
    // The hash is kept to be compared with the one found after a second save.
    const QString amministratore = Campo("Password").toString();
    EXPECT_TRUE(startup::PasswordCifrata(amministratore));
    // The hash replaces the text typed long ago, but the password must still open: hashing
    // anything other than the old text, such as the empty box, would lock the administrator out.
    EXPECT_TRUE(startup::PasswordCorrisponde(S("vecchia"), amministratore));
    EXPECT_TRUE(startup::PasswordCorrisponde(S("privata"), Campo("PasswordPrivacy").toString()));
    // The second save finds a hash in the column where the first found plain text. Hashing it
    // again would make the password unusable, so the value has to come out identical.
    f.Command4_Click();
    EXPECT_EQ(Campo("Password").toString(), amministratore);  // a hash is kept as it is

    // A new administrator's password; the privacy pair typed then cleared removes it.
    f.Password->SetText(S("nuova1"));
    f.ConfermaPassword->SetText(S("nuova1"));
    // What counts is that the box was changed, not what it holds at the end. An untouched empty
    // pair keeps the stored password, while a pair typed and then cleared removes it; both look
    // the same on the screen.
    f.PasswordPrivacy->SetText(S("x"));
    f.PasswordPrivacy->SetText(QString());
    EXPECT_TRUE(f.PasswordModificata());
    EXPECT_TRUE(f.PasswordPrivacyModificata());
    f.Command4_Click();
    EXPECT_TRUE(startup::PasswordCorrisponde(S("nuova1"), Campo("Password").toString()));
    EXPECT_FALSE(startup::PasswordCorrisponde(S("vecchia"), Campo("Password").toString()));
    EXPECT_TRUE(Campo("PasswordPrivacy").toString().isEmpty());
}

TEST_F(SchedaConfigurazioni, PrivacyFrameAndF8FollowTheFullAccess)
{
    Sql(S("INSERT INTO Configurazioni (PasswordPrivacy) VALUES ('privata')"));
    // A privacy password is stored, which would show the frame under full access, so only this
    // flag can be what hides it.
    core::AccessoCompleto = false;
    settings::F_Configurazioni& f = Finestra();
    EXPECT_FALSE(f.FPrivacy->Visible());
    // 119 is the key code of F8.
    int f8 = 119;
    f.Password->KeyDown(f8, 0);
    EXPECT_FALSE(f.FPrivacy->Visible());
    // The window was loaded without full access and is not reopened: the flag is read when the key
    // is pressed, not remembered from the load.
    core::AccessoCompleto = true;
    f.ConfermaPassword->KeyDown(f8, 0);
    EXPECT_TRUE(f.FPrivacy->Visible());
}

TEST_F(SchedaConfigurazioni, PathFileIsReadWholeAndRewrittenWithOneLine)
{
    const QString file = programma + S("/Percorso.txt");
    // The cases are a path with a comma followed by a second line, a network path that starts with
    // two backslashes, and a blank first line. For the blank one the default is used; the text on
    // the second line is not taken in its place.
    const struct {
        QByteArray contenuto;
        QString atteso;
    } casi[] = {
        {"/srv/dati,archivio/Archivio.mdb\r\nseconda riga\r\n", S("/srv/dati,archivio/Archivio.mdb")},
        {"\\\\server\\Condivisa\\Archivio.mdb\r\n", S("\\\\server\\Condivisa\\Archivio.mdb")},
        {"   \r\naltro\r\n", sys::DocumentsFolder() + S("\\Archivi Ondaris\\Archivio.mdb")},
    };
    for (const auto& c : casi) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenuto);
        f.close();
        settings::F_Configurazioni& w = Finestra();
        EXPECT_EQ(w.BackupNew->Text(), c.atteso);
        // Nothing was changed in the window, yet the save rewrites the path file. The two checks
        // that follow rely on this: one line is left, and it reads back as the path that was
        // shown.
        w.Command4_Click();
        QFile letto(file);
        ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(letto.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 1);
        // Written quoted: the start-up reads the comma's path back whole.
        EXPECT_EQ(sys::ReadFirstLine(file).value_or(QString()), S("\"") + c.atteso + S("\""));
        EXPECT_EQ(startup::LeggiPercorsoArchivio().value_or(QString()), c.atteso);
        Chiudi();
    }
    // Missing file: created with the default archive path.
    QFile::remove(file);
    // With no file to read, the save must create it, so the next start finds a path.
    Finestra().Command4_Click();
    EXPECT_EQ(startup::LeggiPercorsoArchivio().value_or(QString()), sys::DocumentsFolder() + S("\\Archivi Ondaris\\Archivio.mdb"));
}

TEST_F(SchedaConfigurazioni, ExitRebuildsOnlyAfterASave)
{
    {
        settings::F_Configurazioni& f = Finestra();
        // The flag is cleared beforehand so that its value after the exit can only come from the
        // exit itself.
        core::RidisegnaSpiaggia = false;
        f.Command1_Click();
        EXPECT_FALSE(core::RidisegnaSpiaggia);
        // The exit leaves the archive's connection open, even when nothing was saved, so each half
        // of the test closes it for itself.
        EXPECT_TRUE(core::ConnessioneArchivio().IsOpen());
        core::ChiudiConnessioneArchivio();
    }
    Eventi();
    settings::F_Configurazioni& f = Finestra();
    // This save is the only difference from the first half, and it is what makes the exit ask for
    // the rebuild.
    f.Command4_Click();
    f.Command1_Click();
    EXPECT_TRUE(core::RidisegnaSpiaggia);
    core::ChiudiConnessioneArchivio();
}

TEST_F(SchedaConfigurazioni, MissingArchiveIsToldAtTheLoadAndTheDefaultsStand)
{
    // The file is removed before the window exists, so the load itself meets the missing archive
    // and has to go on after its message.
    QFile::remove(core::PercorsoDatabase);
    core::PercorsoDatabaseLog = dir.filePath(S("ArchivioLogUtenti.mdb"));
    dialoghi->Answer(ui::vbOK, S("Eseguire creazione database"));
    settings::F_Configurazioni& f = Finestra();
    EXPECT_EQ(f.StagionaleDal->Text(), S("01/06"));
    EXPECT_EQ(f.List1->ListCount(), 0);
    EXPECT_TRUE(f.ArchivioInUso->Text().isEmpty());
    // These are the same defaults as for an empty settings table: the load must fill the boxes
    // even though it could not read anything.
    const QStringList iva = {S("0"), S("20"), S("10"), S("4"), S("21"), S("23"), S(""), S(""), S("")};
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(f.Iva[k]->Text(), iva[k]) << k;
    EXPECT_TRUE(f.UtilizzaContrattoA4->Value());
    EXPECT_FALSE(f.UtilizzaContrattoA5->Value());

    // The archive created from the window, then saved: the defaults are stored.
    f.Command2_Click();
    // The test stops here if the creation failed, since the save and the reads below need the new
    // archive.
    ASSERT_EQ(f.StatoCreazione->Text(), S("CREAZIONE COMPLETATA CON SUCCESSO"));
    f.Command4_Click();
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
    // Slots 6 to 8, shown empty, are stored as 0 like any other empty VAT box.
    const double attese[] = {0, 20, 10, 4, 21, 23, 0, 0, 0};
    for (int k = 0; k <= 8; ++k)
        EXPECT_DOUBLE_EQ(Campo(QStringLiteral("ValIva%1").arg(k).toLatin1().constData()).toDouble(), attese[k]) << k;
    EXPECT_TRUE(Campo("UtilizzaContrattoA4").toBool());
    EXPECT_FALSE(Campo("UtilizzaContrattoA5").toBool());
    EXPECT_DOUBLE_EQ(core::AliquoteIva[1], 20);
}

TEST_F(SchedaConfigurazioni, CreationOnACurrentArchiveReportsSuccess)
{
    // The path of the users' log archive is set under the test's folder before the creation runs,
    // as in the test of the missing archive.
    core::PercorsoDatabaseLog = dir.filePath(S("ArchivioLogUtenti.mdb"));
    settings::F_Configurazioni& f = Finestra();
    f.Command2_Click();
    EXPECT_EQ(f.StatoCreazione->Text(), S("CREAZIONE COMPLETATA CON SUCCESSO"));
    EXPECT_TRUE(f.Command1->Enabled());
    EXPECT_TRUE(f.Command4->Enabled());
    // Run again on the current archive: nothing changes and it still succeeds.
    const int tabelle = db::Database::Open(core::PercorsoDatabase).TableNames().size();
    // The text is cleared so that the success read below can only be that of the second run.
    f.StatoCreazione->SetText(QString());
    f.Command2_Click();
    EXPECT_EQ(f.StatoCreazione->Text(), S("CREAZIONE COMPLETATA CON SUCCESSO"));
    EXPECT_EQ(db::Database::Open(core::PercorsoDatabase).TableNames().size(), tabelle);
}

TEST_F(SchedaConfigurazioni, HistoryIsDeletedUpToTheYear)
{
    // The two bookings were made sixteen days apart, across the turn of the year, and both get
    // places for June 2024. The year limit therefore has to look at the booking's own date and not
    // at the stay.
    const int vecchia = AggiungiPrenotazione(1, QDate(2023, 12, 20), 300, 100, 0);
    const int nuova = AggiungiPrenotazione(2, QDate(2024, 1, 5), 200, 50, 0);
    for (int p : {vecchia, nuova}) {
        AggiungiPosto(p, 1, S("Ombrellone"), S("1"), QDate(2024, 6, 1), QDate(2024, 6, 30));
        Collega(AggiungiCliente({}), p);
        Sql(S("INSERT INTO TabellaSpeseAggiuntive (IndicePrenotazioneAssociata) VALUES (?)"), {p});
        Sql(S("INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato) VALUES (?, 'Acconto')"),
            {p});
        AggiungiNominativo(p, 1, S("Ospite"), S("Adulto"));
    }
    // This movement carries the same number as the old booking but another type. The number alone
    // does not say whom a movement belongs to: a deletion that ignored the type would take this
    // one too.
    Sql(S("INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato) VALUES (?, 'Ingresso')"),
        {vecchia});
    // Document number 1 exists in both 2023 and 2024, so the date has to decide which header goes.
    // The line added below belongs to the older one and must go with it.
    Sql(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc) VALUES ('Ricevuta', '2023-08-01 00:00:00', 1)"));
    Sql(S("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc) VALUES ('Ricevuta', '2023-08-01 00:00:00', 1)"));
    Sql(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc) VALUES ('Ricevuta', '2024-02-01 00:00:00', 1)"));

    settings::F_Configurazioni& f = Finestra();
    f.FinoaData->SetText(S("2023"));
    // A confirmation with a blank after it is refused.
    dialoghi->Answer(ui::vbYes, S("ATTENZIONE! Verranno cancellate tutte le prenotazioni fino all'anno 2023 compreso.\r"
                                  "(operazione irreversibile)"))
        .Type(S("CONFERMO "))
        .Answer(ui::vbOK, S("Operazione annullata"));
    f.EseguiCancellazione_Click();
    // Both headers are still there: the trailing blank in the typed word was enough to stop the
    // run.
    EXPECT_EQ(Conta(S("Testate")), 2);
    // Upper and lower case do not matter in the confirmation, only the word itself: here it is in
    // mixed case, and the last run has it in small letters.
    dialoghi->Answer(ui::vbYes).Type(S("Confermo")).Answer(ui::vbOK, S("Cancellazione effettuata"));
    f.EseguiCancellazione_Click();
    // A deletion counts as a save for the window, so leaving it afterwards rebuilds just as after
    // Command4.
    EXPECT_TRUE(f.ConfigurazioneSalvata());
    // The button is back to its usual caption when the run ends.
    EXPECT_EQ(f.EseguiCancellazione->Caption(), S("Esegui Cancellazione ..."));
    // The old booking stays with zero amounts and nothing linked, but its names.
    EXPECT_EQ(Conta(S("TabellaPrenotazioniSpiaggia")), 2);
    EXPECT_EQ(Valore(S("SELECT Totale + TotaleAcconto + Abbuono FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"),
                     {vecchia}).toDouble(), 0);
    EXPECT_EQ(Valore(S("SELECT Totale FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {nuova}).toDouble(), 200);
    for (const char* t : {"TabellaMovimentiSpiaggia", "TabellaAnagraficheAssociatePrenotazioniSpiaggia",
                          "TabellaSpeseAggiuntive"})
        EXPECT_EQ(Valore(S("SELECT Count(*) FROM %1 WHERE IndicePrenotazioneAssociata = ?").arg(S(t)), {vecchia}).toInt(), 0)
            << t;
    EXPECT_EQ(Valore(S("SELECT Count(*) FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ?"), {nuova})
                  .toInt(),
              1);
    // One name per booking was added and both are left, so the names survive a run that keeps the
    // booking's row.
    EXPECT_EQ(Conta(S("TabellaNominativiAggiuntivi")), 2);
    EXPECT_EQ(Valore(S("SELECT Count(*) FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"), {vecchia}).toInt(),
              1);  // the entry's movement stays
    EXPECT_EQ(Conta(S("Testate")), 1);
    EXPECT_EQ(Conta(S("Righe")), 0);

    // Ticked: the header goes too.
    f.CancellaTutto->SetValue(1);
    // The second run finds the old booking already emptied by the first one and must still pick it
    // up by its date to remove the row.
    dialoghi->Answer(ui::vbYes).Type(S("confermo")).Answer(ui::vbOK, S("Cancellazione effettuata"));
    f.EseguiCancellazione_Click();
    // The booking left is the one of 2024, which stays out of reach of the year 2023 even with the
    // box ticked.
    EXPECT_EQ(Conta(S("TabellaPrenotazioniSpiaggia")), 1);
}

TEST_F(SchedaConfigurazioni, HistoryDeletionFailureKeepsEverything)
{
    const int p = AggiungiPrenotazione(1, QDate(2020, 5, 5), 300, 100, 0);
    AggiungiPosto(p, 1, S("Ombrellone"), S("1"), QDate(2020, 6, 1), QDate(2020, 6, 30));
    // A trigger refuses the deletion of document headers: the whole run is undone.
    Sql(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc) VALUES ('Ricevuta', '2020-08-01 00:00:00', 1)"));
    {
        db::Database d = Apri();
        // The trigger is written into the archive file itself, so it also acts on the window's own
        // connection after this one is closed. It aborts the deletion of any header, which makes a
        // step of the run fail.
        sqlite3_exec(d.handle(), "CREATE TRIGGER rifiuta BEFORE DELETE ON Testate BEGIN SELECT RAISE(ABORT, 'no'); END",
                     nullptr, nullptr, nullptr);
    }
    settings::F_Configurazioni& f = Finestra();
    f.FinoaData->SetText(S("2020"));
    // Only the question and the typed word are queued: a failed run must not reach the message
    // that tells of success.
    dialoghi->Answer(ui::vbYes).Type(S("CONFERMO"));
    f.EseguiCancellazione_Click();
    EXPECT_FALSE(f.ConfigurazioneSalvata());
    EXPECT_EQ(annullamenti.size(), 1);
    // The place linked to the booking is still there and the total below is still 300. Had the
    // steps not shared one transaction, those done before the failure would have stayed.
    EXPECT_EQ(Conta(S("TabellaMovimentiSpiaggia")), 1);
    EXPECT_EQ(Valore(S("SELECT Totale FROM TabellaPrenotazioniSpiaggia")).toDouble(), 300);
}

TEST_F(SchedaConfigurazioni, RegisterSettingsOpenInTheirMode)
{
    settings::F_Configurazioni& f = Finestra();
    f.ConfiguraMisuratoreFiscale->fireClick();
    EXPECT_EQ(core::ModoMisuratoreFiscale, S("CONFIGURAZIONE"));
    till::MF_MisuratoreFiscale* mf = ui::Forms::find<till::MF_MisuratoreFiscale>();
    // The check comes before the pointer is used and ends the test if the window did not open.
    ASSERT_NE(mf, nullptr);
    // In this mode the register's window hides the test receipt button.
    EXPECT_FALSE(mf->ProvaScontrino->Visible());
    EXPECT_TRUE(ui::Forms::IsLoaded<settings::F_Configurazioni>());  // the settings window does not wait
}

TEST_F(SchedaConfigurazioni, UsersPageButtonsArePicturesPressedWithTheMouse)
{
    settings::F_Configurazioni& f = Finestra();
    f.SSTab1->SetTab(3);
    // Pending events are handled after the page changes, so that its controls are in place before
    // the mouse is aimed at them.
    ui::DoEvents();
    startup::GestioneUtenti& u = *f.Utenti;
    // The buttons carry a picture and no caption, so the tool tip is the only text that tells what
    // each one does.
    const std::pair<ui::CommandButton*, const char*> pulsanti[] = {
        {u.Command17, "NUOVO UTENTE"}, {u.Ins, "REGISTRA"}, {u.Command16, "ELIMINA UTENTE SELEZIONATO"}};
    for (const auto& [b, suggerimento] : pulsanti) {
        EXPECT_FALSE(b->icon().isNull()) << suggerimento;
        EXPECT_TRUE(b->Caption().isEmpty()) << suggerimento;
        EXPECT_EQ(b->ToolTipText(), S(suggerimento));
    }
    auto utenti = [this] { return Valore(S("SELECT Count(*) FROM TabellaUtenti WHERE Utente = 'Anna'")).toInt(); };

    // The order is that of a user: ask for a new user, click the name box so that it takes the
    // keys, type, then register.
    test::userClick(u.Command17);
    test::userClick(u.Utente);
    test::type(u.Utente, S("Anna"));
    test::userClick(u.Ins);
    EXPECT_EQ(utenti(), 1);
    // The row is looked up by name, as its position in the list is not known. The search starts at
    // 1 because row 0 is the heading, and -1 stands for not found.
    int riga = -1;
    for (int r = 1; r < u.RigheArt->Rows(); ++r)
        if (u.RigheArt->TextMatrix(r, 1) == S("Anna"))
            riga = r;
    ASSERT_GT(riga, 0);
    // The cell's centre is given in the grid's coordinates while the click goes to the viewport
    // inside it, hence the conversion. Without it the click would be off by the viewport's offset
    // and could land on another row.
    test::userClick(u.RigheArt->viewport(), u.RigheArt->viewport()->mapFrom(u.RigheArt, u.RigheArt->cellRect(riga, 1).center()));
    // Clicking the row brings the user into the box, which shows that the selection the deletion
    // acts on is the right one.
    EXPECT_EQ(u.Utente->Text(), S("Anna"));
    dialoghi->Answer(ui::vbYes, S("Attenzione, sicuri di voler cancellare l'utente selezionato?"))
        .Answer(ui::vbOK, S("Cancellazione Effettuata!"));
    test::userClick(u.Command16);
    EXPECT_EQ(utenti(), 0);
}

TEST_F(SchedaConfigurazioni, OnlyTheAdministratorOpensIt)
{
    core::UtenteAmministratore = false;
    dialoghi->Answer(ui::vbOK, S("Attenzione, le configurazioni generali sono riservate all'amministratore."));
    settings::MostraConfigurazioni();
    // The refusal comes before the window is created: it must not be loaded at all, not merely
    // hidden.
    EXPECT_FALSE(ui::Forms::IsLoaded<settings::F_Configurazioni>());
    core::UtenteAmministratore = true;
    settings::MostraConfigurazioni();
    EXPECT_TRUE(ui::Forms::IsLoaded<settings::F_Configurazioni>());
}

// Two computers: settings changed on the other computer (a second connection
// to the same file) after this window loaded them are not overwritten by its
// "Salva Configurazione"; columns the window does not write do not stop it,
// and its own saves one after another always go through.
TEST_F(SchedaConfigurazioni, LeImpostazioniCambiateSullAltroComputerNonVengonoSovrascritte)
{
    const struct {
        const char* nome;
        const char* modifica;  // the other computer's
        // True when the save must be refused; then one message is expected, otherwise none.
        bool rifiutato;
    } casi[] = {
        {"company name", "UPDATE Configurazioni SET RagSociale = 'Bagno B'", true},
        {"a VAT rate", "UPDATE Configurazioni SET ValIva2 = 5", true},
        {"the administrator's password", "UPDATE Configurazioni SET Password = 'x'", true},
        {"the logo", "UPDATE Configurazioni SET Logo = zeroblob(2)", true},
        {"the row deleted", "DELETE FROM Configurazioni", true},
        // Written by the layout editor, not by this window.
        {"the layout's background", "UPDATE Configurazioni SET PercorsoImmagineSfondo = 'b.jpg', RigheSpiaggia = 9", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Sql(S("DELETE FROM Configurazioni"));
        Sql(S("INSERT INTO Configurazioni (RagSociale, Tel, ValIva1, ValIva2) VALUES ('Bagno A', '0541', 22, 10)"));
        // The window loads the row before the other connection changes it, so what it remembers is
        // out of date when it saves.
        settings::F_Configurazioni& f = Finestra();
        {
            db::Database b = db::Database::Open(core::PercorsoDatabase);
            b.Execute(S(c.modifica));
        }
        // The value is read after the other computer's change, so a refused save can be checked
        // against what that computer left, whichever column it touched.
        const QVariant ragSociale = Campo("RagSociale");
        f.Tel->SetText(S("0541 1"));
        // A deleted row gets its own message, so the case is noted before the save is tried.
        const bool cancellata = Conta(S("Configurazioni")) == 0;
        if (c.rifiutato)
            dialoghi->Answer(ui::vbOK);
        test::userClick(f.Command4);
        EXPECT_EQ(dialoghi->Pending(), 0);
        if (c.rifiutato) {
            EXPECT_TRUE(dialoghi->Last().text.startsWith(
                cancellata ? S("Attenzione, le impostazioni sono state cancellate da un altro computer dopo che sono state aperte")
                           : S("Attenzione, le impostazioni sono state modificate da un altro computer dopo che sono state aperte")))
                << dialoghi->Last().text.toStdString();
            // A refused save must leave the other computer's row as it is. In particular it must
            // not insert again a row that was deleted there.
            EXPECT_EQ(Campo("RagSociale"), ragSociale);
            EXPECT_NE(Campo("Tel").toString(), S("0541 1"));
            // The typed text stays in the window, so the user does not lose it with the refusal.
            EXPECT_EQ(f.Tel->Text(), S("0541 1"));
        } else {
            // Both changes survive: the telephone from this window, and the background and the 9
            // rows from the other connection. The save therefore writes only its own columns and
            // not the whole row as it was loaded.
            EXPECT_EQ(Campo("Tel").toString(), S("0541 1"));
            EXPECT_EQ(Campo("PercorsoImmagineSfondo").toString(), S("b.jpg"));
            EXPECT_EQ(Campo("RigheSpiaggia").toInt(), 9);
        }
        Chiudi();
    }

    // Save, change, save again from the same window.
    Sql(S("DELETE FROM Configurazioni"));
    // The table is empty, so the first save adds the row and the second changes it. After each one
    // the window must take what it wrote as its new point of comparison, or it would mistake its
    // own first save for another computer's and refuse the second.
    settings::F_Configurazioni& f = Finestra();
    for (const char* tel : {"1", "2"}) {
        f.Tel->SetText(S(tel));
        test::userClick(f.Command4);
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(Campo("Tel").toString(), S(tel));
    }
}

}  // namespace
}  // namespace prova
