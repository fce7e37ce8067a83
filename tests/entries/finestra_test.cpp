// The daily-entry window driven through its controls: opening on a new
// entry, the typing rules, the plain save and its refusals, the list with its
// selection and deletion, the new customer card, the remembered values and
// rights, and the print of the list.
#include "ArchivioIngressi.h"

#include "core/MessaggioBox.h"
#include "core/Variabili.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/LatoEditing.h"
#include "till/MF_MisuratoreFiscale.h"
#include "entries/ElencoIngressi.h"
#include "entries/F_Ingressi.h"
#include "entries/Ingressi.h"
#include "platform/report/Report.h"
#include "support/ui_audit.h"
#include "support/ui_input.h"
#include "till/PeerSeriale.h"

#include <QDir>
#include <QFile>

using namespace entries;
using prova::S;

namespace {

class Finestra : public prova::FinestraIngressi {
protected:

    F_Ingressi& Apri()
    {
        F_Ingressi& f = ui::Forms::get<F_Ingressi>();
        f.Show();
        Eventi();
        return f;
    }
    static QString Messaggio()
    {
        core::MessaggioBox* m = ui::Forms::find<core::MessaggioBox>();
        return m && m->isVisible() ? m->Scritta->Text() : QString();
    }
    static void Digita(ui::Control* c, const QString& testo)
    {
        c->SetFocus();
        Eventi();
        test::type(c->widget(), testo);
        Eventi();
    }
    static void Lascia(ui::Control* verso)
    {
        verso->SetFocus();
        Eventi();
    }
    // Clicks the cell of the list as the mouse does: the selection moves, then Click.
    static void Clicca(F_Ingressi& f, int riga, int colonna)
    {
        f.Griglia->SetRow(riga);
        f.Griglia->SetCol(colonna);
        f.Griglia->fireClick();
        Eventi();
    }
    QString Campo(int indice, const char* colonna) const
    {
        return Valore(S("SELECT %1 FROM TabellaIngressi WHERE Indice = ?").arg(S(colonna)), {indice}).toString();
    }

};

}  // namespace

TEST_F(Finestra, OpensOnANewEntryOfTodayWithTheNextNumber)
{
    AggiungiIngresso(6, QDate(2025, 7, 3), S("Adulto"), 8, 1, QTime(9, 5));
    AggiungiIngresso(9, QDate(2024, 8, 1));
    AggiungiVoceListino(S("Bambino"), 4.5);
    AggiungiVoceListino(S("Adulto"), 8);
    F_Ingressi& f = Apri();
    EXPECT_EQ(f.Caption(), S("Ingressi Spiaggia"));
    EXPECT_EQ(f.NumeroIngresso->Text(), S("7"));
    EXPECT_EQ(f.Data->Text(), S("03/07/2025"));
    EXPECT_EQ(f.Ora->Text(), S("10.07"));
    EXPECT_EQ(f.Quantita->Text(), S("1"));
    EXPECT_TRUE(f.Descrizione->Text().isEmpty());
    EXPECT_TRUE(f.Totale->Text().isEmpty());
    EXPECT_EQ(f.CreaSchedaCliente->Value(), ui::vbUnchecked);
    EXPECT_FALSE(f.CreaSchedaCliente->Visible());
    EXPECT_EQ(f.NewDocumento->Text(), S("Ricevuta"));
    EXPECT_TRUE(f.Indirizzo->Visible());
    EXPECT_FALSE(f.Nuovo->Enabled());
    EXPECT_EQ(f.Registra->Caption(), S("Registra Ingresso"));  // as designed until the first change of mode
    EXPECT_EQ(f.EmettiScontrino->Caption(), S("     Emetti Scontrino    e Registra Ingresso"));
    EXPECT_TRUE(f.StampaPdf->Visible());
    // The list of today, the price list in order of description.
    EXPECT_EQ(f.Griglia->Rows(), 2);
    EXPECT_EQ(f.Griglia->TextMatrix(1, 3), S("09.05"));
    EXPECT_EQ(f.NumeroIngressi->Text(), S("1"));
    EXPECT_EQ(f.TotTotale->Text(), S("8,00"));
    ASSERT_EQ(f.Descrizione->ListCount(), 2);
    EXPECT_EQ(f.Descrizione->List(0), S("Adulto"));
    EXPECT_EQ(f.Prezzi->List(1), S("4,5"));
    // Enter in the quantity leads to the button used last (none yet: Registra).
    EXPECT_TRUE(f.Quantita->HasFocus());
    test::key(f.Quantita, Qt::Key_Return, S("\r"));
    Eventi();
    EXPECT_TRUE(f.Registra->HasFocus());
}

TEST_F(Finestra, PriceQuantityAndTotalWhileTyping)
{
    AggiungiVoceListino(S("Adulto"), 8);
    AggiungiVoceListino(S("Omaggio"), 0);
    F_Ingressi& f = Apri();
    f.Descrizione->SetListIndex(0);
    EXPECT_EQ(f.Prezzo->Text(), S("8,00"));
    EXPECT_EQ(f.Totale->Text(), S("8,00"));
    f.Descrizione->SetListIndex(1);  // a list price of 0 empties price and total
    EXPECT_TRUE(f.Prezzo->Text().isEmpty());
    EXPECT_TRUE(f.Totale->Text().isEmpty());

    // Nothing can be typed into the description.
    Digita(f.Descrizione, S("xyz"));
    EXPECT_EQ(f.Descrizione->Text(), S("Omaggio"));

    f.Prezzo->SetText(QString());
    Digita(f.Prezzo, S("12.5"));  // the point becomes a comma, the total follows each key
    EXPECT_EQ(f.Prezzo->Text(), S("12,5"));
    EXPECT_EQ(f.Totale->Text(), S("12,50"));
    f.Quantita->SetText(QString());
    Digita(f.Quantita, S("2.5"));
    EXPECT_EQ(f.Totale->Text(), S("31,25"));
    Lascia(f.Ora);
    EXPECT_EQ(f.Quantita->Text(), S("2,5"));  // the decimals stay, as the total counts them
    EXPECT_EQ(f.Prezzo->Text(), S("12,50"));
    EXPECT_EQ(f.Totale->Text(), S("31,25"));

    // The time is normalised when left; empty, it takes the current time on entry.
    f.Ora->SetText(QString());
    Digita(f.Ora, S("9,3"));
    Lascia(f.Data);
    EXPECT_EQ(f.Ora->Text(), S("9.03"));
    f.Ora->SetText(S("0"));
    f.Ora->SetFocus();
    Eventi();
    Lascia(f.Data);
    EXPECT_TRUE(f.Ora->Text().isEmpty());
    f.Ora->SetFocus();
    Eventi();
    EXPECT_EQ(f.Ora->Text(), S("10.07"));

    // Deleting the description empties price and total; quantity 0 empties the total.
    f.Descrizione->SetText(QString());
    EXPECT_TRUE(f.Prezzo->Text().isEmpty());
    f.Prezzo->SetText(S("5"));
    f.Quantita->SetText(S("0"));
    f.CalcolaTotale();
    EXPECT_TRUE(f.Totale->Text().isEmpty());
}

TEST_F(Finestra, PlainSaveStoresTheEntryAndStartsTheNextOne)
{
    AggiungiVoceListino(S("Adulto"), 8);
    F_Ingressi& f = Apri();
    f.Descrizione->SetListIndex(0);
    f.Quantita->SetText(S("2"));
    f.Cognome->SetText(S("Rossi"));
    f.Nome->SetText(S("Mario"));
    f.Registra->fireClick();
    Eventi();
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
    ASSERT_EQ(Conta(S("TabellaIngressi")), 1);
    const int indice = Valore(S("SELECT Indice FROM TabellaIngressi")).toInt();
    EXPECT_EQ(Campo(indice, "RagSociale"), S("Rossi Mario"));  // the name rule
    EXPECT_EQ(Campo(indice, "Totale").toDouble(), 16);
    EXPECT_EQ(Campo(indice, "NumeroIngresso"), S("1"));
    EXPECT_EQ(Movimenti(indice), (std::vector<std::pair<QString, double>>{{S("Ingresso (Adulto) del 03/07/2025"), 16}}));
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 0);  // no card asked for

    // The next entry keeps kind and price, quantity 1, the next number.
    EXPECT_EQ(f.Descrizione->Text(), S("Adulto"));
    EXPECT_EQ(f.Prezzo->Text(), S("8,00"));
    EXPECT_EQ(f.Quantita->Text(), S("1"));
    EXPECT_EQ(f.Totale->Text(), S("8,00"));
    EXPECT_EQ(f.NumeroIngresso->Text(), S("2"));
    EXPECT_TRUE(f.Cognome->Text().isEmpty());
    EXPECT_EQ(f.Griglia->Rows(), 2);

    // Loaded from the list and saved again: the overwrite question, one movement.
    Clicca(f, 1, 4);
    EXPECT_EQ(f.Indice->Text(), QString::number(indice));
    EXPECT_EQ(f.RigaEvidenziata(), 1);
    EXPECT_EQ(f.Griglia->CellBackColorAt(1, 0), 0xFFC0C0);
    EXPECT_EQ(f.Registra->Caption(), S("Modifica Ingresso"));
    EXPECT_EQ(f.EmettiDocumento->Caption(), S("Crea Documento ...\ne Modifica Ingresso"));
    EXPECT_TRUE(f.Nuovo->Enabled());
    EXPECT_EQ(f.Ora->Text(), S("10.07"));
    EXPECT_EQ(f.RagSociale->Text(), S("Rossi Mario"));
    f.Quantita->SetText(S("3"));
    dialoghi->Answer(ui::vbNo, S("Attenzione si stà aggiornando un'ingresso già esistente. Continuare?"));
    f.Registra_Click();
    EXPECT_EQ(Campo(indice, "Quantita").toDouble(), 2);
    dialoghi->Answer(ui::vbYes, S("Attenzione si stà aggiornando un'ingresso già esistente. Continuare?"));
    f.Registra_Click();
    EXPECT_EQ(Campo(indice, "Quantita").toDouble(), 3);
    EXPECT_EQ(Conta(S("TabellaIngressi")), 1);
    EXPECT_EQ(Movimenti(indice).size(), 1u);
    EXPECT_EQ(f.RigaEvidenziata(), 0);
    EXPECT_EQ(f.EmettiScontrino->Caption(), S("Emetti Scontrino ...\ne Registra Ingresso"));
}

TEST_F(Finestra, ChecksBeforeTheSave)
{
    AggiungiIngresso(1, QDate(2024, 5, 1));
    AggiungiIngresso(2, QDate(2024, 5, 2));
    F_Ingressi& f = Apri();
    f.Data->SetText(S("31/02/2025"));
    dialoghi->Answer(ui::vbOK, S("Valorizzare correttamente il campo della data"));
    f.Registra_Click();
    Eventi();
    EXPECT_TRUE(f.Data->HasFocus());
    EXPECT_EQ(dialoghi->Last().icon, ui::vbExclamation);

    f.Data->SetText(S("03/07/2025"));
    f.Quantita->SetText(QString());
    dialoghi->Answer(ui::vbOK, S("Valorizzare il campo quantità"));
    f.Registra_Click();
    Eventi();
    EXPECT_TRUE(f.Quantita->HasFocus());

    // An entry of a past year under a number used there: No keeps it, Yes
    // takes the highest of that year plus 1.
    f.Quantita->SetText(S("1"));
    f.Data->SetText(S("10/05/2024"));
    f.NumeroIngresso->SetText(S("1"));
    const QString domanda =
        S("Il numero progressivo è già associato ad un'altro ingresso. Vuoi inserire automaticamente un nuovo numero?");
    dialoghi->Answer(ui::vbNo, domanda);
    f.Registra_Click();
    Eventi();
    EXPECT_TRUE(f.NumeroIngresso->HasFocus());
    EXPECT_EQ(Conta(S("TabellaIngressi")), 2);
    dialoghi->Answer(ui::vbYes, domanda);
    f.Registra_Click();
    EXPECT_EQ(Valore(S("SELECT Count(*) FROM TabellaIngressi WHERE NumeroIngresso = 3 AND Data = ?"),
                     {QDate(2024, 5, 10)}),
              QVariant(1));
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
}

TEST_F(Finestra, ProposedNumberTakenByAnotherDeskIsReplacedWithoutAQuestion)
{
    F_Ingressi& f = Apri();
    ASSERT_EQ(f.NumeroIngresso->Text(), S("1"));
    // Two other desks store 1 and 2 while this one is typing.
    AggiungiIngresso(1, QDate(2025, 7, 3));
    AggiungiIngresso(2, QDate(2025, 7, 3));
    f.Quantita->SetText(S("2"));
    ASSERT_TRUE(f.RegistraIngresso_Click());
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(f.NumeroIngresso->Text(), S("3"));  // the number stored, shown
    EXPECT_EQ(Campo(f.Indice->Text().toInt(), "NumeroIngresso"), S("3"));

    // Through the button: no question either, and the next entry proposes 5.
    f.Nuovo_Click();
    ASSERT_EQ(f.NumeroIngresso->Text(), S("4"));
    AggiungiIngresso(4, QDate(2025, 7, 3));
    f.Registra_Click();
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
    EXPECT_EQ(Valore(S("SELECT Count(*) FROM TabellaIngressi WHERE NumeroIngresso = 5")), QVariant(1));
    EXPECT_EQ(f.NumeroIngresso->Text(), S("6"));

    // A number typed over the proposal still asks when it is taken.
    f.NumeroIngresso->SetText(S("2"));
    dialoghi->Answer(ui::vbNo,
                     S("Il numero progressivo è già associato ad un'altro ingresso. Vuoi inserire automaticamente un "
                       "nuovo numero?"));
    f.Registra_Click();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(S("TabellaIngressi")), 5);
}

TEST_F(Finestra, ExponentAndOutOfRangeAmountsAreReadOrRefused)
{
    F_Ingressi& f = Apri();
    f.Prezzo->SetText(S("1e308"));
    dialoghi->Answer(ui::vbOK, S("Valorizzare correttamente il campo prezzo"));
    f.Registra_Click();
    Eventi();
    EXPECT_TRUE(f.Prezzo->HasFocus());
    f.Prezzo->SetText(S("2,5E1"));
    f.Quantita->SetText(S("1e20"));
    dialoghi->Answer(ui::vbOK, S("Valorizzare il campo quantità"));
    f.Registra_Click();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(S("TabellaIngressi")), 0);

    f.Quantita->SetText(S("1e1"));
    f.Registra_Click();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Valore(S("SELECT Prezzo FROM TabellaIngressi")).toDouble(), 25);
    EXPECT_EQ(Valore(S("SELECT Quantita FROM TabellaIngressi")).toDouble(), 10);
    EXPECT_EQ(Valore(S("SELECT Totale FROM TabellaIngressi")).toDouble(), 250);
}

// The entry's number typed by keys: a text that is no whole number the
// archive's number holds is refused with the field's message and nothing is
// stored (never 0 for "99999999999", 1 for "1e20", or a negative number); a
// valid number, the largest included, is stored as typed, and the next
// proposal is one the field holds.
TEST_F(Finestra, ATypedEntryNumberIsAWholeNumberTheArchiveHoldsOrRefused)
{
    F_Ingressi& f = Apri();
    const QString messaggio = S("Valorizzare correttamente il campo del numero progressivo");
    auto scrivi = [&](const QString& testo) {
        f.NumeroIngresso->SetFocus();
        Eventi();
        test::key(f.NumeroIngresso->widget(), Qt::Key_A, QString(), Qt::ControlModifier);
        test::key(f.NumeroIngresso->widget(), Qt::Key_Delete);
        Digita(f.NumeroIngresso, testo);
        f.Quantita->SetText(S("1"));
    };
    for (const char* t : {"99999999999", "2147483648", "1e20", "-5", "12,5", "", "0"}) {
        scrivi(S(t));
        ASSERT_EQ(f.NumeroIngresso->Text(), S(t));
        dialoghi->Answer(ui::vbOK, messaggio);
        test::click(f.Registra->widget());
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0) << t;
        EXPECT_EQ(Conta(S("TabellaIngressi")), 0) << t;
        EXPECT_EQ(Conta(S("TabellaMovimentiSoldi")), 0) << t;
        EXPECT_TRUE(f.NumeroIngresso->HasFocus()) << t;
    }
    for (const auto& [testo, numero] : {std::pair{" 7 ", 7}, std::pair{"2147483647", 2147483647}}) {
        scrivi(S(testo));
        test::click(f.Registra->widget());
        Eventi();
        EXPECT_EQ(Valore(S("SELECT Count(*) FROM TabellaIngressi WHERE NumeroIngresso = ?"), {numero}), QVariant(1))
            << testo;
    }
    EXPECT_EQ(Conta(S("TabellaIngressi")), 2);
    // After the largest number the numbering goes on below it, never past it.
    EXPECT_EQ(f.NumeroIngresso->Text(), S("8"));
    test::click(f.Registra->widget());
    Eventi();
    EXPECT_EQ(Valore(S("SELECT Count(*) FROM TabellaIngressi WHERE NumeroIngresso = 8")), QVariant(1));
    EXPECT_EQ(f.NumeroIngresso->Text(), S("9"));
}

TEST_F(Finestra, DeletionFromTheListWithItsMovement)
{
    const int a = AggiungiIngresso(1, QDate(2025, 7, 3), S("Adulto"), 8, 1, QTime(9, 0));
    const int b = AggiungiIngresso(2, QDate(2025, 7, 3), S("Adulto"), 8, 1, QTime(10, 0));
    F_Ingressi& f = Apri();
    ASSERT_EQ(f.Griglia->Rows(), 3);
    EXPECT_EQ(f.Griglia->CellBackColorAt(1, 9), 0x8080FF);

    // The "-" cell loads and highlights the row, then asks; No restores the colour.
    dialoghi->Answer(ui::vbNo, S("Attenzione, cancellare la riga selezionata?"));
    Clicca(f, 2, 9);
    EXPECT_EQ(f.Indice->Text(), QString::number(a));
    EXPECT_EQ(f.Griglia->CellBackColorAt(2, 0), 0xFFC0C0);
    EXPECT_EQ(Conta(S("TabellaIngressi")), 2);

    dialoghi->Answer(ui::vbYes, S("Attenzione, cancellare la riga selezionata?"));
    Clicca(f, 1, 9);
    EXPECT_FALSE(LeggiIngresso(b));
    EXPECT_TRUE(Movimenti(b).empty());
    EXPECT_EQ(Movimenti(a).size(), 1u);
    EXPECT_EQ(f.Griglia->Rows(), 2);
    EXPECT_TRUE(f.Indice->Text().isEmpty());
    EXPECT_EQ(f.RigaEvidenziata(), 0);
    EXPECT_TRUE(f.IgnoraCambioSelezione());
    EXPECT_EQ(f.NumeroIngressi->Text(), S("2"));  // the summary follows at the next rebuild

    // A read-only user may look but not delete.
    ui::Unload(&f);
    core::UtenteAmministratore = false;
    core::PrenotazioniSoloLettura = true;
    F_Ingressi& g = Apri();
    EXPECT_FALSE(g.Registra->Enabled());
    EXPECT_FALSE(g.EmettiScontrino->Enabled());
    EXPECT_FALSE(g.EmettiDocumento->Enabled());
    dialoghi->Answer(ui::vbOK, S("Attenzione, Operazione non possibile (Il permesso utente è di solo lettura)!"));
    Clicca(g, 1, 9);
    EXPECT_EQ(g.Indice->Text(), QString::number(a));
    EXPECT_TRUE(LeggiIngresso(a));
    g.ApriTabellaListinoIngresso_Click();  // does nothing: no modal window asked for
}

TEST_F(Finestra, EmptyListRefusesTheDeleteKey)
{
    F_Ingressi& f = Apri();
    ASSERT_EQ(f.Griglia->Rows(), 1);
    dialoghi->Answer(ui::vbOK, S("Attenzione, selezionare la riga da cancellare!"));
    f.Griglia->SetFocus();
    Eventi();
    test::key(f.Griglia, Qt::Key_Delete);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
}

TEST_F(Finestra, NewCustomerCardMadeFromTheEntry)
{
    F_Ingressi& f = Apri();
    f.Prezzo->SetText(S("5"));
    f.CalcolaTotale();
    Digita(f.Cognome, S("Verdi"));
    EXPECT_TRUE(f.CreaSchedaCliente->Visible());
    f.CreaSchedaCliente->SetValue(ui::vbChecked);
    f.Citta->SetText(S("Rimini"));
    f.Registra_Click();
    Eventi();
    ASSERT_EQ(Conta(S("TabellaAnagrafiche")), 1);
    const int scheda = Valore(S("SELECT Indice FROM TabellaAnagrafiche")).toInt();
    EXPECT_EQ(Valore(S("SELECT CodiceAnagrafica FROM TabellaAnagrafiche")), QVariant(S("1")));
    EXPECT_EQ(Valore(S("SELECT RagSociale FROM TabellaAnagrafiche")), QVariant(S("Verdi")));
    EXPECT_EQ(Valore(S("SELECT IndiceCliente FROM TabellaIngressi")), QVariant(scheda));
    EXPECT_EQ(Valore(S("SELECT CodiceAnagrafica FROM TabellaIngressi")), QVariant(S("1")));

    // The entry loaded again points at the card: the card button, no offer.
    Clicca(f, 1, 1);
    EXPECT_EQ(f.IndiceCliente->Text(), QString::number(scheda));
    EXPECT_TRUE(f.Command21->Enabled());
    EXPECT_FALSE(f.CreaSchedaCliente->Visible());
    f.ClsCliente->fireClick();
    EXPECT_FALSE(f.Command21->Enabled());
    EXPECT_TRUE(f.Cognome->Text().isEmpty());
}

TEST_F(Finestra, RemembersItsValuesAndTheAddressChoice)
{
    AggiungiVoceListino(S("Adulto"), 8);
    F_Ingressi& f = Apri();
    f.Descrizione->SetListIndex(0);
    f.CreaSchedaCliente->SetValue(ui::vbChecked);
    f.NewDocumento->SetText(S("Fattura"));
    f.NascondiIndirizzo->fireClick();
    EXPECT_FALSE(f.Indirizzo->Visible());
    EXPECT_EQ(f.NoteCliente->Height(), 1410);
    dialoghi->Answer(ui::vbOK, S("Il misuratore fiscale non è configurato/collegato\r\n\r\nPer la configurazione andare "
                                 "in:\r\nImpostazioni > Configurazioni Generali > Misuratore Fiscale"));
    f.EmettiScontrino_Click();
    ui::Unload(&f);

    F_Ingressi& g = Apri();
    EXPECT_EQ(g.Descrizione->Text(), S("Adulto"));
    EXPECT_EQ(g.Prezzo->Text(), S("8,00"));
    EXPECT_EQ(g.Totale->Text(), S("8,00"));
    EXPECT_EQ(g.CreaSchedaCliente->Value(), ui::vbChecked);
    EXPECT_EQ(g.NewDocumento->Text(), S("Fattura"));
    EXPECT_EQ(g.UltimoPulsante(), S("EmettiScontrino"));
    EXPECT_FALSE(g.Indirizzo->Visible());
    EXPECT_TRUE(g.MostraIndirizzo->Visible());
    test::key(g.Quantita, Qt::Key_Return, S("\r"));
    Eventi();
    EXPECT_TRUE(g.EmettiScontrino->HasFocus());
}

TEST_F(Finestra, PrintOfTheListedEntries)
{
    AggiungiIngresso(1, QDate(2025, 7, 3), S("Adulto"), 8, 2, QTime(9, 5), S("Rossi"));
    report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
    F_Ingressi& f = Apri();
    const QString pdf = dir.filePath(S("ingressi.pdf"));
    report::hooks().choosePdfFile = [&](const QString&) { return pdf; };
    f.Picture1->fireClick();
    ASSERT_EQ(f.AbilitaStampaPdf->Value(), ui::vbChecked);
    f.Stampa_Click();
    ASSERT_TRUE(f.StampaGen().lastResult().ok) << f.StampaGen().lastErrorText().toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(f.StampaGen().request().reportFileName, S("StampaGenericaPiccola.rpt"));
    const QStringList righe = f.RigheStampa();
    ASSERT_EQ(righe.size(), 10);
    EXPECT_EQ(righe[3], S("  Da Data: 03/07/2025"));
    EXPECT_TRUE(righe[8].startsWith(S("1        |03/07/2025|09.05  |Adulto ")));
    EXPECT_TRUE(righe[8].endsWith(S("|       8,00|     2|      16,00|Rossi") + QString(50, QLatin1Char(' ')) + S("| -|")))
        << righe[8].toStdString();
    report::resetHooks();
    report::setTemplateFolder(QString());
}

TEST_F(Finestra, ReceiptSavesTheEntryOnlyWhenPrintedOrStored)
{
    core::MisuratoreFiscaleCollegato = true;
    core::IvaSpiaggia = 22;
    core::ScriviVariabileStringa(S("MisuratoreFiscale_IvaRep_0"), S("22"));
    core::ScriviVariabileStringa(S("MisuratoreFiscale_Rep_0"), S("1"));
    F_Ingressi& f = Apri();

    // A total that is not positive: no check of the entry, focus on the price.
    dialoghi->Answer(ui::vbOK, S("Il totale scontrino può essere solo positivo"));
    f.EmettiScontrino_Click();
    Eventi();
    EXPECT_TRUE(f.Prezzo->HasFocus());
    EXPECT_EQ(f.UltimoPulsante(), S("EmettiScontrino"));

    f.Descrizione->SetText(S("Adulto"));
    f.Prezzo->SetText(S("8,00"));
    f.Quantita->SetText(S("2"));
    f.CalcolaTotale();
    f.Piva->SetText(S("01234567890"));

    // Given up: nothing stored, the fields stay.
    QString riga;
    dialoghi->Drive([&](QWidget* w) {
        auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
        riga = m->Scontrino->TextMatrix(1, 2);
        EXPECT_EQ(m->IndiceAssociato->Text(), S("1"));
        EXPECT_EQ(m->TipoScontrino->Text(), S("Ingresso"));
        EXPECT_EQ(m->RigaCFPIva->Text(), S("01234567890"));
        m->esci->fireClick();
    });
    f.EmettiScontrino_Click();
    EXPECT_EQ(riga, S("Ingresso - Adulto"));
    EXPECT_EQ(Conta(S("TabellaIngressi")), 0);
    EXPECT_EQ(f.Totale->Text(), S("16,00"));

    // An earlier outcome does not count for a window closed another way.
    core::EsitoMisuratoreFiscale = S("STAMPA OK");
    dialoghi->Drive([](QWidget* w) { w->hide(); });
    f.EmettiScontrino_Click();
    EXPECT_EQ(Conta(S("TabellaIngressi")), 0);

    // Stored without printing: the receipt under the entry's number, then the entry.
    dialoghi->Drive([](QWidget* w) { static_cast<till::MF_MisuratoreFiscale*>(w)->RegistraScontrino->fireClick(); });
    f.EmettiScontrino_Click();
    Eventi();
    ASSERT_EQ(Conta(S("TabellaIngressi")), 1);
    EXPECT_EQ(Valore(S("SELECT Totale FROM TabellaIngressi")).toDouble(), 16);
    EXPECT_EQ(Valore(S("SELECT ImportoScontrino FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO'"
                       " AND IndicePrenotazioneAssociata = 1 AND TipoScontrino = 'Ingresso'"))
                  .toDouble(),
              16);
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
    EXPECT_EQ(f.NumeroIngresso->Text(), S("2"));
    EXPECT_EQ(f.Griglia->Rows(), 2);
}

TEST_F(Finestra, EveryCaptionFitsInEachState)
{
    // A new entry and a saved one (the captions say "Modifica"). The client
    // frame stands 60 twips above the window's inside, so that its top border
    // does not show.
    const QStringList fuori{S("FrameDatiGeneraliCliente")};
    F_Ingressi& f = Apri();
    f.Indice->SetText(S("0"));
    EXPECT_EQ(test::AuditWindow(f, fuori), QStringList());
    const int indice = AggiungiIngresso(1, QDate(2025, 7, 3), S("Adulto"), 8, 1, QTime(9, 0));
    f.Indice->SetText(QString::number(indice));
    EXPECT_EQ(f.EmettiScontrino->Caption(), S("Emetti Scontrino ...\ne Modifica Ingresso"));
    EXPECT_EQ(test::AuditWindow(f, fuori), QStringList());
}

TEST_F(Finestra, EntryWithAReceiptByMouseAndKeysAgainstTheRegister)
{
    // The operator's road: the entry typed, "Emetti Scontrino ... e Registra
    // Ingresso" clicked, cash typed in the register window, "STAMPA
    // SCONTRINO" clicked; the register echoes every byte.
    core::MisuratoreFiscaleCollegato = true;
    core::IvaSpiaggia = 22;
    core::ScriviVariabileStringa(S("MisuratoreFiscale_IvaRep_0"), S("22"));
    core::ScriviVariabileStringa(S("MisuratoreFiscale_Rep_0"), S("1"));
    core::ScriviVariabileStringa(S("MisuratoreFiscale_VerificaEsitoComunicazione"), S("1"));
    AggiungiVoceListino(S("Adulto"), 8);
    prova::PeerPty registratore(prova::Registratore(prova::Eco::Corretta));
    F_Ingressi& f = Apri();

    f.Descrizione->SetFocus();
    Eventi();
    test::key(f.Descrizione->widget(), Qt::Key_Down);
    Eventi();
    ASSERT_EQ(f.Descrizione->Text(), S("Adulto"));
    test::key(f.Descrizione->widget(), Qt::Key_Return, S("\r"));
    Eventi();
    ASSERT_TRUE(f.Prezzo->HasFocus());
    test::type(f.Prezzo->widget(), S("8"));  // over the list price, selected on entry
    test::key(f.Prezzo->widget(), Qt::Key_Return, S("\r"));
    Eventi();
    ASSERT_TRUE(f.Quantita->HasFocus());
    test::type(f.Quantita->widget(), S("2"));
    Eventi();
    EXPECT_EQ(f.Totale->Text(), S("16,00"));

    QString data;
    dialoghi->Drive([&](QWidget* w) {
        auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
        m->Trasmissione.impostazioneDispositivo = registratore.Percorso();
        m->Trasmissione.pausaEcoMs = 150;
        data = m->DataRegistrazioneScontrino->Text();
        test::click(m->TotaleContanti->widget());
        Eventi();
        test::type(m->TotaleContanti->widget(), S("20"));
        Eventi();
        EXPECT_EQ(m->TotaleResto->Text(), S("4,00"));
        test::click(m->EmettiScontrinoFiscale->widget());
        Eventi();
    });
    test::click(f.EmettiScontrino->widget());
    Eventi();

    EXPECT_EQ(data, S("03/07/2025"));
    EXPECT_EQ(registratore.Ricevuti(), QByteArray("\"Ingresso - Adulto\"2*800H1R2000H1T"));
    ASSERT_EQ(Conta(S("TabellaIngressi")), 1);
    EXPECT_EQ(Valore(S("SELECT Totale FROM TabellaIngressi")).toDouble(), 16);
    EXPECT_EQ(Valore(S("SELECT Descrizione FROM TabellaIngressi")).toString(), S("Adulto"));
    const int indice = Valore(S("SELECT Indice FROM TabellaIngressi")).toInt();
    // The receipt goes under the entry's number.
    EXPECT_EQ(Valore(S("SELECT ImportoScontrino FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO'"
                       " AND IndicePrenotazioneAssociata = ? AND TipoScontrino = 'Ingresso'"),
                     {Valore(S("SELECT NumeroIngresso FROM TabellaIngressi"))})
                  .toDouble(),
              16);
    EXPECT_EQ(Movimenti(indice).size(), 1u);
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
    EXPECT_EQ(f.NumeroIngresso->Text(), S("2"));
}

TEST_F(Finestra, DocumentMadeFromTheEntry)
{
    core::IvaSpiaggia = 22;
    AggiungiDocumento(S("Ricevuta"), QDate(2025, 3, 1), 4);
    F_Ingressi& f = Apri();
    f.Descrizione->SetText(QString());
    f.Prezzo->SetText(S("10"));
    f.Quantita->SetText(S("3"));
    f.CalcolaTotale();

    f.EmettiDocumento_Click();
    ASSERT_TRUE(f.FrameCreaDoc->Visible());
    EXPECT_EQ(f.NewData->Text(), S("03/07/2025"));
    EXPECT_EQ(f.NewNroDoc->Text(), S("5"));
    f.EmettiDocumento_Click();  // opens and closes in turn
    EXPECT_FALSE(f.FrameCreaDoc->Visible());
    f.EmettiDocumento_Click();

    // The refusals, in their order; nothing is written.
    f.NewData->SetText(S("x"));
    f.NewDocumento_Click();
    EXPECT_EQ(f.NewNroDoc->Text(), S("?"));
    dialoghi->Answer(ui::vbOK, S("Data non Corretta"));
    f.TrasformaIn_Click();
    f.NewData->SetText(S("03/07/2025"));
    for (const char* n : {"0", "-2", "?"}) {
        f.NewNroDoc->SetText(S(n));
        dialoghi->Answer(ui::vbOK, S("Numero non valido"));
        f.TrasformaIn_Click();
    }
    f.NewNroDoc->SetText(S("4"));  // taken by a document of that year
    dialoghi->Answer(ui::vbOK, S("Attenzione, esiste già il documento Ricevuta n.ro 4 del 01/03/2025: scegliere un altro numero."));
    f.TrasformaIn_Click();
    f.NewNroDoc->SetText(S("5"));
    f.NewDocumento->SetText(S("  "));
    dialoghi->Answer(ui::vbOK, S("Documento di arrivo non valido"));
    f.TrasformaIn_Click();
    EXPECT_EQ(Conta(S("TabellaIngressi")), 0);
    EXPECT_EQ(Conta(S("Testate")), 1);

    f.NewDocumento->SetText(S("Ricevuta"));
    f.TrasformaIn_Click();
    Eventi();
    ASSERT_EQ(Conta(S("TabellaIngressi")), 1);
    const int ingresso = Valore(S("SELECT Indice FROM TabellaIngressi")).toInt();
    EXPECT_EQ(Valore(S("SELECT TipoPrenotazioneRiferimento FROM Testate WHERE NroDoc = 5")), QVariant(S("Ingresso")));
    EXPECT_EQ(Valore(S("SELECT NumeroPrenotazioneRiferimento FROM Testate WHERE NroDoc = 5")), QVariant(1));
    EXPECT_EQ(Valore(S("SELECT Descrizione FROM Righe WHERE NroDoc = 5")), QVariant(S("Ingresso")));
    EXPECT_EQ(Valore(S("SELECT Qta FROM Righe WHERE NroDoc = 5")).toDouble(), 3);
    EXPECT_EQ(Valore(S("SELECT Count(*) FROM Righe WHERE NroDoc = 4")), QVariant(0));  // nothing attached elsewhere
    EXPECT_EQ(Movimenti(ingresso).size(), 1u);
    EXPECT_FALSE(f.FrameCreaDoc->Visible());
    EXPECT_TRUE(f.Indice->Text().isEmpty());
    EXPECT_EQ(f.Griglia->Rows(), 2);
}

// The document number the frame proposed, taken by another desk before the
// click: the entry and its document are stored under the series' next
// number, without a refusal.
TEST_F(Finestra, ProposedDocumentNumberTakenMeanwhileTakesTheNextOne)
{
    AggiungiDocumento(S("Ricevuta"), QDate(2025, 3, 1), 4);
    F_Ingressi& f = Apri();
    f.Prezzo->SetText(S("10"));
    f.EmettiDocumento_Click();
    ASSERT_EQ(f.NewNroDoc->Text(), S("5"));
    ASSERT_EQ(f.NewDocumento->Text(), S("Ricevuta"));
    AggiungiDocumento(S("Ricevuta"), QDate(2025, 7, 3), 5);
    f.TrasformaIn_Click();
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    ASSERT_EQ(Conta(S("TabellaIngressi")), 1);
    EXPECT_EQ(Valore(S("SELECT TipoPrenotazioneRiferimento FROM Testate WHERE NroDoc = 6")), QVariant(S("Ingresso")));
    EXPECT_EQ(Valore(S("SELECT Count(*) FROM Righe WHERE NroDoc = 5")), QVariant(0));
}

// A series at its top: nothing proposed, the click says the series is full;
// the same when another desk takes the last number before the click. Nothing
// is stored either way.
TEST_F(Finestra, DocumentSeriesAtItsTopStoresNothing)
{
    const QString completa =
        S("Attenzione, la numerazione dei documenti Ricevuta dell'anno 2025 è completa: il numero 2147483647 è "
          "l'ultimo possibile e non si può proporre un numero successivo. Nessun dato è stato registrato.");
    AggiungiDocumento(S("Ricevuta"), QDate(2025, 3, 1), 2147483646);
    F_Ingressi& f = Apri();
    f.Prezzo->SetText(S("10"));
    f.EmettiDocumento_Click();
    ASSERT_EQ(f.NewNroDoc->Text(), S("2147483647"));
    AggiungiDocumento(S("Ricevuta"), QDate(2025, 7, 3), 2147483647);  // another desk
    dialoghi->Answer(ui::vbOK, completa);
    f.TrasformaIn_Click();
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(S("TabellaIngressi")), 0);
    EXPECT_EQ(Conta(S("Testate")), 2);

    f.NewDocumento_Click();
    EXPECT_EQ(f.NewNroDoc->Text(), QString());
    dialoghi->Answer(ui::vbOK, completa);
    f.TrasformaIn_Click();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(S("TabellaIngressi")), 0);
    EXPECT_EQ(Valore(S("SELECT Min(NroDoc) FROM Testate")).toLongLong(), 2147483646);
}

// The document window's link to a daily entry ("Cerca" on an "Ingresso"
// document): the entries window is closed and shown afresh on every entry of
// the linked day, newest first; a number of 0 or another kind does nothing.
TEST_F(Finestra, TheDocumentLinkShowsTheEntriesOfItsDay)
{
    RegistraApertureIngressi();
    const QDate giorno(2025, 7, 15);
    AggiungiIngresso(7, giorno, S("Adulto"), 8, 1, QTime(9, 0));
    AggiungiIngresso(8, giorno, S("Bambino"), 5, 2, QTime(11, 30));
    AggiungiIngresso(9, giorno.addDays(1), S("Adulto"), 8, 1, QTime(9, 0));
    F_Ingressi& aperta = Apri();
    aperta.Quantita->SetText(S("3"));  // an entry being typed: the window is closed and loaded again

    auto& doc = ui::Forms::get<documents::DocumentoNew_E>();
    doc.Show();
    Eventi();
    doc.TipoPrenotazioneRiferimento->SetText(S("ingresso"));
    doc.DataPrenotazioneRiferimento->SetText(S("15/07/2025"));
    doc.NumeroPrenotazioneRiferimento->SetText(S("7"));
    doc.Editing().Cerca_Click();
    Eventi();
    F_Ingressi* f = ui::Forms::find<F_Ingressi>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Quantita->Text(), S("1"));
    EXPECT_EQ(f->DaData->Text(), S("15/07/2025"));
    EXPECT_EQ(f->AData->Text(), S("15/07/2025"));
    ASSERT_EQ(f->Griglia->Rows(), 3);
    EXPECT_EQ(f->Griglia->TextMatrix(1, colonna::Numero), S("8"));
    EXPECT_EQ(f->Griglia->TextMatrix(2, colonna::Numero), S("7"));
    EXPECT_EQ(f->NumeroIngressi->Text(), S("2"));

    f->DaData->SetText(S("01/07/2025"));
    for (const auto& [tipo, numero] : {std::pair{"Ingresso", "0"}, std::pair{"Prenotazione", "7"}, std::pair{"", "7"}}) {
        doc.TipoPrenotazioneRiferimento->SetText(S(tipo));
        doc.NumeroPrenotazioneRiferimento->SetText(S(numero));
        doc.Editing().Cerca_Click();
        Eventi();
        ASSERT_EQ(ui::Forms::find<F_Ingressi>(), f);
        EXPECT_EQ(f->DaData->Text(), S("01/07/2025")) << tipo << " " << numero;
    }
    doc.DocumentoModificato = false;
}

// The action buttons are picture buttons: the picture shows on the face in
// both modes, above the caption the mode gives, and stays when the caption
// changes; "Nuovo" pressed by the mouse goes back to a new entry.
TEST_F(Finestra, TheActionButtonsShowTheirPictures)
{
    AggiungiIngresso(1, QDate(2025, 7, 3), S("Adulto"), 8, 1, QTime(9, 5));
    F_Ingressi& f = Apri();
    // The pixels of the face, its caption taken away for the look, that are not of the face's colour.
    auto figura = [](ui::CommandButton* b) {
        const QString didascalia = b->Caption();
        b->SetCaption(QString());
        const QImage img = b->widget()->grab().toImage();
        b->SetCaption(didascalia);
        int pixel = 0;
        for (int y = 4; y < img.height() - 4; ++y) {
            const QColor fondo = img.pixelColor(4, y);
            for (int x = 4; x < img.width() - 4; ++x) {
                const QColor c = img.pixelColor(x, y);
                pixel += std::abs(c.red() - fondo.red()) + std::abs(c.green() - fondo.green()) +
                             std::abs(c.blue() - fondo.blue()) > 60;
            }
        }
        return pixel;
    };
    Clicca(f, 1, 4);
    ASSERT_EQ(f.Registra->Caption(), S("Modifica Ingresso"));
    ASSERT_TRUE(f.Nuovo->Enabled());
    for (ui::CommandButton* b : {f.EmettiDocumento, f.EmettiScontrino, f.Registra, f.Nuovo}) {
        SCOPED_TRACE(b->Name().toStdString());
        EXPECT_GT(figura(b), 60);
        EXPECT_FALSE(b->Caption().isEmpty());
    }
    test::click(f.Nuovo->widget());
    Eventi();
    EXPECT_EQ(f.Registra->Caption(), S("Registra Ingresso"));
    EXPECT_EQ(f.EmettiScontrino->Caption(), S("Emetti Scontrino ...\ne Registra Ingresso"));
    EXPECT_GT(figura(f.EmettiScontrino), 60);
}
