// The holder's card written on the booking header by the booking window's
// save, and found again by the history's customer filter.
#include "Prenotazioni.h"

#include "reports/history/F_StoricoPrenotazioni.h"
#include "support/ui_input.h"

#include <QApplication>

using namespace prova;

TEST_F(Prenotazioni, LaSchedaDelTitolareSulleTestateTrovataDalloStorico)
{
    const int rossi = Aggiungi(S("TabellaAnagrafiche"), {{S("CodiceAnagrafica"), S("7")}, {S("RagSociale"), S("ROSSI MARIO")},
                                                         {S("Cognome"), S("ROSSI")}});
    auto intestatario = [&](int indice) {
        return Valore(S("SELECT IndiceClienteIntestatario FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice});
    };

    // A holder taken from the card by its code.
    auto* f = &Nuova({{S("1"), S("1"), S("01/07/2025"), S("15/07/2025")}});
    customers::BloccoCliente* b = f->Righe->Blocco.get();
    b->CodiceAnagrafica()->SetText(S("7"));
    b->CercaAnagrafica();
    ASSERT_EQ(b->IndiceCliente(), rossi);
    f->Registra_Click();
    const int conRossi = f->IndiceNumerico();
    ASSERT_NE(conRossi, 0);
    EXPECT_EQ(intestatario(conRossi).toInt(), rossi);

    // A holder typed with no card: the save makes the card, and the header names it.
    f = &Nuova({{S("1"), S("2"), S("01/07/2025"), S("15/07/2025")}});
    f->Righe->Blocco->RagSociale()->SetText(S("VERDI LUCA"));
    f->Registra_Click();
    const int conVerdi = f->IndiceNumerico();
    ASSERT_NE(conVerdi, 0);
    const int verdi = Valore(S("SELECT Indice FROM TabellaAnagrafiche WHERE RagSociale = 'VERDI LUCA'")).toInt();
    ASSERT_NE(verdi, 0);
    EXPECT_EQ(intestatario(conVerdi).toInt(), verdi);
    const QString codiceVerdi = Valore(S("SELECT CodiceAnagrafica FROM TabellaAnagrafiche WHERE Indice = ?"), {verdi}).toString();

    // No holder: no card named.
    f = &Nuova({{S("1"), S("3"), S("01/07/2025"), S("15/07/2025")}});
    f->Registra_Click();
    const int senza = f->IndiceNumerico();
    ASSERT_NE(senza, 0);
    EXPECT_TRUE(db::isNull(intestatario(senza)));
    ui::Forms::Unload<F_PrenotazioneSpiaggia>();

    // The history: each code typed into "Codice Cl." and Enter finds its booking alone.
    auto& h = ui::Forms::get<reports::history::F_StoricoPrenotazioni>();
    h.Show();
    Attendi(20);
    auto trovate = [&](const QString& codice) {
        h.CodiceAnagrafica->SetText(QString());
        test::userClick(h.CodiceAnagrafica);
        EXPECT_EQ(QApplication::focusWidget(), h.CodiceAnagrafica->widget());
        test::type(QApplication::focusWidget(), codice);
        test::key(QApplication::focusWidget(), Qt::Key_Return, S("\r"));
        Attendi(5);
        QSet<int> indici;
        for (int r = 1; r < h.GrigliaSpiaggia->Rows(); ++r)
            indici << h.GrigliaSpiaggia->TextMatrix(r, 0).toInt();
        return indici;
    };
    EXPECT_EQ(trovate(S("7")), QSet<int>{conRossi});
    EXPECT_EQ(h.IndiceCliente->Text(), QString::number(rossi));
    EXPECT_EQ(trovate(codiceVerdi), QSet<int>{conVerdi});
    h.Command1->fireClick();  // "C": every booking again
    QSet<int> tutte;
    for (int r = 1; r < h.GrigliaSpiaggia->Rows(); ++r)
        tutte << h.GrigliaSpiaggia->TextMatrix(r, 0).toInt();
    EXPECT_EQ(tutte, (QSet<int>{conRossi, conVerdi, senza}));
}
