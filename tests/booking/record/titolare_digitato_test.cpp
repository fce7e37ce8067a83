// The holder of a booking chosen by typing part of its name, with the keys
// sent to the focused widget of the shown booking window.
#include "Prenotazioni.h"

#include "support/ui_input.h"
#include "support/ui_lettura.h"

#include <QApplication>
#include <QLineEdit>

using namespace prova;

using test::Voci;

TEST_F(Prenotazioni, TitolareSceltoDigitandoParteDelNome)
{
    const int rossi = Aggiungi(S("TabellaAnagrafiche"), {{S("CodiceAnagrafica"), S("7")}, {S("RagSociale"), S("ROSSI MARIO")},
                                                         {S("Cognome"), S("ROSSI")}, {S("Nome"), S("MARIO")},
                                                         {S("Cellulare"), S("3331234567")}});
    Aggiungi(S("TabellaAnagrafiche"), {{S("CodiceAnagrafica"), S("8")}, {S("RagSociale"), S("BIANCHI ANNA")},
                                       {S("Cognome"), S("BIANCHI")}, {S("Nome"), S("ANNA")}});
    auto& f = Nuova({{S("1"), S("1"), S("01/07/2025"), S("15/07/2025")}});
    f.activateWindow();
    Attendi(20);
    customers::BloccoCliente& b = *f.Righe->Blocco;
    ui::ComboBox* rag = b.RagSociale();
    ASSERT_TRUE(rag->isVisible());

    // The list the mouse opens holds the cards before the box has the focus.
    EXPECT_EQ(Voci(rag).mid(0, 2), (QStringList{S("BIANCHI ANNA"), S("ROSSI MARIO")}));

    // Into the company name by mouse, then its first letters and the arrow
    // to the first proposal, then Enter.
    test::userClick(rag->lineEdit());
    Attendi(20);
    QWidget* fuoco = QApplication::focusWidget();
    ASSERT_TRUE(fuoco == rag || fuoco == rag->lineEdit());
    test::type(fuoco, S("ROS"));
    Attendi(20);
    EXPECT_EQ(rag->Text(), S("ROS"));
    ASSERT_EQ(rag->List(0), S("ROSSI MARIO"));
    test::key(QApplication::focusWidget(), Qt::Key_Down);
    Attendi(20);
    EXPECT_EQ(b.IndiceCliente(), rossi);
    EXPECT_EQ(rag->Text(), S("ROSSI MARIO"));
    EXPECT_EQ(b.Cognome()->Text(), S("ROSSI"));
    EXPECT_EQ(f.Righe->Cellulare->Text(), S("3331234567"));
    test::key(QApplication::focusWidget(), Qt::Key_Return, S("\r"));
    Attendi(20);
    EXPECT_TRUE(b.Cognome()->hasFocus() || b.Cognome()->lineEdit()->hasFocus());
    EXPECT_EQ(b.IndiceCliente(), rossi);  // leaving the name asked nothing

    f.Registra_Click();
    const int indice = f.IndiceNumerico();
    ASSERT_NE(indice, 0);
    EXPECT_EQ(Valore(S("SELECT IndiceCliente FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia "
                       "WHERE IndicePrenotazioneAssociata = ? AND ClienteIntestatario = 1"),
                     {indice})
                  .toInt(),
              rossi);
    EXPECT_EQ(Valore(S("SELECT RagSociale FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia "
                       "WHERE IndicePrenotazioneAssociata = ? AND ClienteIntestatario = 1"),
                     {indice})
                  .toString(),
              S("ROSSI MARIO"));
    // No second card for the same customer.
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaAnagrafiche")), 2);
}
