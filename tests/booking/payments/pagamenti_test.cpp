// The payments concern of the booking window, driven through its controls.
#include "Finestra.h"
#include "support/ui_dialogs.h"

#include "booking/payments/GrigliaVoci.h"
#include "booking/payments/Saldo.h"
#include "booking/payments/Storico.h"
#include "booking/record/ScritturaPrenotazione.h"
#include "core/Errori.h"
#include "core/Variabili.h"

#include <QProcess>

using namespace booking::payments;
using namespace ui;
using provapag::Pagamenti;
using provapag::S;

namespace {

// Row 0 holds the titles, so the loop starts at 1 and a grid with just its title row, or none at
// all, gives an empty list. Columns from cols onward are dropped, which lets a test leave out the
// "-" marker or a payment type it does not care about.
QStringList Righe(const ui::FlexGrid* g, int cols)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) {
        QStringList c;
        for (int k = 0; k < cols; ++k)
            c << g->TextMatrix(r, k);
        out << c.join(S("|"));
    }
    return out;
}

// The part of a booking record the save writes for the two grids (booking 15
// of 20/06/2025, as the example window holds).
booking::Prenotazione Record(int indice, const std::vector<Voce>& acconti, const std::vector<Voce>& spese)
{
    // Whatever is not set here keeps its default, so a test built on this record says nothing
    // about other booking fields.
    booking::Prenotazione p;
    p.Testata.Indice = indice;
    p.Testata.NumeroPrenotazione = 15;
    p.Testata.DataPrenotazione = QDate(2025, 6, 20);
    // Both lists are filled by position, so the order of the braces must follow the members of the
    // target type. Expenses carry no payment type.
    for (const Voce& v : acconti)
        p.Acconti.push_back({v.data, v.descrizione, v.importo, v.tipoPagamento});
    for (const Voce& v : spese)
        p.Spese.push_back({v.data, v.descrizione, v.importo});
    return p;
}

// The click handlers take no coordinates: they read the grid's current row and column. Both must
// therefore be set before the handler runs, or it would act on the cell of the previous click.
void Clicca(ui::FlexGrid* g, int riga, int colonna, const std::function<void()>& click)
{
    g->SetRow(riga);
    g->SetCol(colonna);
    click();
}

}  // namespace

TEST_F(Pagamenti, AccontiAggiuntiSostituitiCancellatiESalvati)
{
    TestDialogs d;
    // The entry line proposes the current day, so the clock is pinned to make the 01/07/2025
    // expected below hold on any day the test runs.
    ui::FixedClock oggi(QDate(2025, 7, 1));
    const int indice = Esempio();
    auto& a = p->Acconti();
    auto* g = a.C().griglia;
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(g->TextMatrix(0, 3), S("Tipo Pagamento"));

    Acconto("20/06/2025", "Acconto", "50", "Scontrino");
    Acconto("10/06/2025", "", "-20", "Ricevuta");  // a negative amount is accepted; it goes to the bottom
    // Deposits keep the amount as typed ("50", not "50,00") until they are reloaded, and go in at
    // the bottom. Expenses do the opposite on both points.
    EXPECT_EQ(Righe(g, 5), (QStringList{S("20/06/2025|Acconto|50|Scontrino|-"), S("10/06/2025||-20|Ricevuta|-")}));
    // 50 - 20 = 30: the negative row is subtracted from the total.
    EXPECT_EQ(f->Testo("TotaleAcconto"), S("30,00"));
    EXPECT_EQ(g->CellBackColorAt(2, 4), ColoreMarcatore);
    EXPECT_TRUE(modificata);
    EXPECT_EQ(a.C().data->Text(), S("01/07/2025"));  // the entry line is ready for the next one

    // A click loads the row; "»" replaces it in place. The row's index is
    // kept in a box the operator never sees.
    Clicca(g, 1, 1, [&] { a.Griglia_Click(); });
    EXPECT_EQ(a.C().indiceRiga->Text(), S("1"));
    EXPECT_FALSE(a.C().indiceRiga->Visible());
    EXPECT_EQ(a.C().importo->Text(), S("50"));
    EXPECT_EQ(g->CellBackColorAt(1, 0), ColoreSelezione);
    a.C().importo->SetText(S("70,00"));
    // With a row index in the hidden box, the same button that adds a deposit overwrites that row.
    // There are still two rows afterwards, and the total goes from 30 to 70 - 20 = 50.
    a.Registra_Click();
    EXPECT_EQ(Righe(g, 3), (QStringList{S("20/06/2025|Acconto|70,00"), S("10/06/2025||-20")}));
    EXPECT_EQ(f->Testo("TotaleAcconto"), S("50,00"));

    // A click on "-" asks; No keeps the row selected, Yes deletes it.
    d.Answer(vbNo, S("Attenzione, cancellare l'acconto selezionato?"));
    Clicca(g, 2, 4, [&] { a.Griglia_Click(); });
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->CellBackColorAt(2, 0), ColoreSelezione);
    // Column 4 is the delete marker, yet the click selects the row before asking, so after a No
    // the hidden index already points to row 2.
    EXPECT_EQ(a.C().indiceRiga->Text(), S("2"));
    d.Answer(vbYes);
    Clicca(g, 2, 4, [&] { a.Griglia_Click(); });
    EXPECT_EQ(Righe(g, 2), QStringList{S("20/06/2025|Acconto")});
    EXPECT_EQ(f->Testo("TotaleAcconto"), S("70,00"));
    // Left without a description so that the save below also covers a movement text with no part
    // in parentheses.
    Acconto("25/06/2025", "", "30", "Altro");

    // The booking save writes the grid with one cash-book movement per deposit.
    auto scrivi = [&] {
        // The grids are read inside the lambda, so each call saves what they hold at that moment.
        return core::Operazione::Esegui([&](core::Operazione& op) {
            booking::ScriviSpeseEAcconti(op, Record(indice, a.Voci(), p->Spese().Voci()));
        });
    };
    ASSERT_TRUE(scrivi());
    ASSERT_TRUE(scrivi());  // a second save rewrites, it does not add
    // Two deposits saved twice must still count 2; a save that appended would leave 4.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE Tipo = 'Acconto'")).toInt(), 2);
    // The inner query orders by Indice so that the joined text follows the order in which the
    // deposits were saved. The description is built from the booking's number and date, with the
    // deposit's own description in parentheses when there is one.
    EXPECT_EQ(Valore(S("SELECT group_concat(Descrizione || '=' || Ingressi || '/' || Tipo, ';') FROM "
                       "(SELECT * FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ? AND "
                       "TipoMovimentoAssociato = 'Acconto' ORDER BY Indice)"),
                     {indice})
                  .toString(),
              S("Prenotazione N° 15 del: 20/06/2025 (Acconto)=70.0/Scontrino;Prenotazione N° 15 del: 20/06/2025=30.0/Altro"));
    // Reloaded: newest first.
    a.Aggiorna(indice);
    // The reload sorts by date, so the deposit of the 25th, added last and at the bottom, now
    // comes first. Amounts come back with two decimals: the "30" typed above returns as "30,00".
    EXPECT_EQ(Righe(g, 4), (QStringList{S("25/06/2025||30,00|Altro"), S("20/06/2025|Acconto|70,00|Scontrino")}));
    // The reconfirmation starts without deposits.
    p->Riconferma();
    EXPECT_EQ(g->Rows(), 1);
    // With no deposits the total is blank rather than "0,00".
    EXPECT_EQ(f->Testo("TotaleAcconto"), QString());
}

TEST_F(Pagamenti, AccontiRifiutatiEDisattiviSenzaAccessoCompleto)
{
    TestDialogs d;
    Esempio();
    d.Answer(vbOK, S("Attenzione, inserire correttamente una data!"));
    Acconto("", "Acconto", "10", "Scontrino");
    d.Answer(vbOK, S("Attenzione, valorizzare l'importo!"));
    Acconto("01/07/2025", "Acconto", "abc", "Scontrino");
    // No row has been clicked, so the delete has no target and must say so instead of removing
    // something.
    d.Answer(vbOK, S("Attenzione, selezionare il movimento da cancellare!"));
    p->Acconti().Cancella_Click();
    // This flag is global to the program, so it stays off for every later call until it is set
    // back below.
    core::AccessoCompleto = false;
    Acconto("01/07/2025", "Acconto", "10", "Scontrino");  // nothing, not even a message
    // One row means the titles alone: neither the two invalid deposits nor the one without full
    // access got in.
    EXPECT_EQ(p->Acconti().C().griglia->Rows(), 1);
    // Deposits of +50 and -50 leave the total empty.
    core::AccessoCompleto = true;
    Acconto("01/07/2025", "Acconto", "50", "Scontrino");
    Acconto("01/07/2025", "Acconto", "-50", "Scontrino");
    // 50 - 50 = 0, and a zero total is shown as blank, just as when there are no deposits.
    EXPECT_EQ(f->Testo("TotaleAcconto"), QString());
}

TEST_F(Pagamenti, SpeseInCimaBloccateDalSaldoESalvate)
{
    TestDialogs d;
    const int indice = Esempio();
    auto& s = p->Spese();
    auto scrivi = [&](const char* data, const char* desc, const char* imp) {
        s.C().data->SetText(S(data));
        s.SetDescrizione(S(desc));
        s.C().importo->SetText(S(imp));
        s.Registra_Click();
    };
    scrivi("02/07/2025", "Pulizia", "12,5");
    scrivi("02/07/2025", "Doccia", "2");
    // The later expense sits above the earlier one, and amounts are formatted on entry: "12,5"
    // becomes "12,50" and "2" becomes "2,00".
    EXPECT_EQ(Righe(s.C().griglia, 3), (QStringList{S("02/07/2025|Doccia|2,00"), S("02/07/2025|Pulizia|12,50")}));
    d.Answer(vbOK, S("Attenzione, valorizzare l'importo!"));
    scrivi("02/07/2025", "Nulla", "");
    // A refused empty amount also resets the box to "0,00".
    EXPECT_EQ(s.C().importo->Text(), S("0,00"));

    // Settled: the add and the delete are refused; a click still selects.
    f->Ctl<ui::CheckBox>(S("Saldato"))->SetValue(1);
    scrivi("03/07/2025", "Altro", "1");
    Clicca(s.C().griglia, 1, 3, [&] { s.Griglia_Click(); });
    // One refusal for the add and one for the delete. The title row and the two expenses are still
    // there, and the hidden index shows that the click selected its row before the delete was
    // refused.
    EXPECT_EQ(blocchi, 2);
    EXPECT_EQ(s.C().griglia->Rows(), 3);
    EXPECT_EQ(s.C().indiceRiga->Text(), S("1"));
    // Unsettled again, otherwise the deletes at the end would be refused too.
    f->Ctl<ui::CheckBox>(S("Saldato"))->SetValue(0);

    ASSERT_TRUE(core::Operazione::Esegui(
        [&](core::Operazione& op) { booking::ScriviSpeseEAcconti(op, Record(indice, {}, s.Voci())); }));
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaMovimentiSoldi")).toInt(), 0);  // expenses touch no cash book
    // Both expenses have the same date, so this reload checks that their order on screen survives
    // a save.
    s.Aggiorna(indice);
    EXPECT_EQ(Righe(s.C().griglia, 3), (QStringList{S("02/07/2025|Doccia|2,00"), S("02/07/2025|Pulizia|12,50")}));
    d.Answer(vbYes);
    // Both deletes aim at row 1: once the first is gone, the other expense moves up into its
    // place.
    Clicca(s.C().griglia, 1, 3, [&] { s.Griglia_Click(); });
    d.Answer(vbYes);
    Clicca(s.C().griglia, 1, 3, [&] { s.Griglia_Click(); });
    EXPECT_EQ(s.C().griglia->Rows(), 1);
    // Index 0: nothing is written.
    ASSERT_TRUE(core::Operazione::Esegui([&](core::Operazione& op) {
        // Index 0 stands for a booking with no stored record to attach rows to. The operation
        // still succeeds; it just skips the write.
        booking::ScriviSpeseEAcconti(op, Record(0, {}, {provapag::Voce("01/07/2025", "x", "1,00")}));
    }));
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaSpeseAggiuntive WHERE IndicePrenotazioneAssociata = 0")).toInt(), 0);
}

TEST_F(Pagamenti, SaldoConOgniTipoDiPagamentoEPulizia)
{
    ui::FixedClock oggi(QDate(2025, 7, 1));
    for (const QString& tipo : TipiPagamento()) {
        SCOPED_TRACE(tipo.toStdString());
        TestDialogs d;
        // The example booking is loaded on the first pass alone. Later passes reuse it, which is
        // why the loop must end by emptying the deposits.
        if (f->Testo("Totale").isEmpty())
            Esempio();
        Acconto("20/06/2025", "Acconto", "100", "Scontrino");
        // The example's total is 250, so a deposit of 100 leaves 150. The check is fatal because
        // everything below depends on this amount.
        ASSERT_EQ(f->Testo("AncoraPaPagare"), S("150,00"));
        // Registered before the press, because the settle dialog is modal: the callback has to
        // fill it in and close it while SaldaPrenotazione_Click is still waiting.
        d.Drive([&](QWidget* w) {
            auto* s = static_cast<F_PrenotazioneSpiaggiaSaldo*>(w);
            EXPECT_EQ(s->SaldatoInData->Text(), S("01/07/2025"));
            EXPECT_EQ(s->DescrizioneSaldo->Text(), S("Saldo"));
            s->TipoPagamentoSaldo->SetText(tipo);
            s->Salda_Click();
        });
        p->SaldaPrenotazione_Click();
        EXPECT_TRUE(p->Saldato());
        // Settling books the remaining 150 as one more deposit, described "Saldo" and with the
        // chosen payment type. That is what brings the amount still due to zero, shown as blank.
        EXPECT_EQ(Righe(p->Acconti().C().griglia, 4).last(), S("01/07/2025|Saldo|150,00|") + tipo);
        EXPECT_EQ(f->Testo("AncoraPaPagare"), QString());
        EXPECT_EQ(f->Testo("TipoPagamentoSaldo"), tipo);
        EXPECT_TRUE(f->Ctl<ui::OptionButton>(S("EmettiSaldo"))->Value());
        // The receipt amount keeps the 150 that was due before settling, although nothing remains
        // to be paid by now.
        EXPECT_EQ(f->Testo("ImportoRicevutaDaEmettere"), S("150,00"));
        EXPECT_TRUE(f->Ctl<ui::CommandButton>(S("EmettiScontrino"))->Enabled());
        EXPECT_FALSE(f->Ctl<ui::CommandButton>(S("SaldaPrenotazione"))->Visible());
        EXPECT_EQ(f->Ctl<ui::Shape>(S("Shape15"))->BorderColor(), 0x8000);
        EXPECT_EQ(core::LeggiVariabileStringa(ChiaveTipoPagamentoSaldo), tipo);

        // Clearing keeps the "Saldo" row.
        p->CSaldato_Click();
        EXPECT_FALSE(p->Saldato());
        EXPECT_EQ(f->Testo("SaldatoInData"), QString());
        // Title row, the deposit of 100 and the "Saldo" row.
        EXPECT_EQ(p->Acconti().C().griglia->Rows(), 3);
        EXPECT_FALSE(f->Ctl<ui::OptionButton>(S("EmettiSaldo"))->Value());
        EXPECT_TRUE(f->Ctl<ui::CommandButton>(S("SaldaPrenotazione"))->Visible());
        // Without emptying the grid and recomputing the totals, the next pass would start with 250
        // already paid and its check for 150,00 would fail.
        p->Acconti().Svuota();
        p->CalcolaAcconto();
    }
}

TEST_F(Pagamenti, DialogoAnnullatoEDataNonValida)
{
    TestDialogs d;
    Esempio();
    d.Drive([&](QWidget* w) {
        auto* s = static_cast<F_PrenotazioneSpiaggiaSaldo*>(w);
        s->SaldatoInData->SetText(QString());
        s->Salda_Click();  // "Data non valida", the dialog stays
        s->TipoPagamentoSaldo->SetText(S("Ricevuta"));
        s->Fine_Click();
    });
    // Prepared after the callback because the message appears second, while the settle dialog is
    // already open.
    d.Answer(vbOK, S("Data non valida"));
    p->SaldaPrenotazione_Click();
    EXPECT_FALSE(p->Saldato());
    EXPECT_EQ(p->Acconti().C().griglia->Rows(), 1);
    // The payment type is remembered even though the dialog was closed without settling.
    EXPECT_EQ(core::LeggiVariabileStringa(ChiaveTipoPagamentoSaldo), S("Ricevuta"));
    // A new booking without a register: only the wide settle button.
    EXPECT_EQ(f->Ctl<ui::CommandButton>(S("SaldaPrenotazione"))->Width(), 7200);
}

namespace {

// Replaces the fiscal register with functions that record what they receive. They capture this
// object, so it must outlive every call made through them.
struct MisuratoreFinto {
    QStringList righe;
    QString associato, cf;
    int mostrato = 0;
    void Installa()
    {
        // Taken by reference: the functions must be set on the shared object the booking window
        // uses, not on a copy.
        auto& m = Misuratore();
        m.chiudiSeCaricato = [] {};
        // Starting a new receipt drops the recorded lines, so righe holds the latest receipt
        // alone.
        m.nuovoScontrino = [this] { righe.clear(); };
        m.associa = [this](const QString& i, const QString& t) { associato = i + S("/") + t; };
        m.inserisci = [this](const QString& d, const QString& q, const QString& p, const QString& iva, const QString& rep) {
            // A line with neither quantity nor department is plain text and is recorded as its
            // description. Otherwise all five fields are joined, empty ones included: a balance
            // without a department gives "Saldo|1|150,00|22|", with the bar at the end.
            righe << (q.isEmpty() && rep.isEmpty() ? d : d + S("|") + q + S("|") + p + S("|") + iva + S("|") + rep);
        };
        m.intestazione = [this](const QString& c, const QString&) { cf = c; };
        m.mostraModale = [this] { ++mostrato; };
        m.dataRegistrazione = [](const QString&) {};
    }
};

}  // namespace

TEST_F(Pagamenti, SaldaEdEmettiScontrinoComponeLeRighe)
{
    TestDialogs d;
    ui::FixedClock oggi(QDate(2025, 7, 1));
    // Set before the booking is loaded because the buttons depend on it: with a register the
    // settle button shrinks to 3285 to make room for the one that also prints a receipt.
    core::MisuratoreFiscaleCollegato = true;
    core::IvaSpiaggia = 22;
    MisuratoreFinto m;
    m.Installa();
    const int indice = Esempio();
    EXPECT_EQ(f->Ctl<ui::CommandButton>(S("SaldaPrenotazione"))->Width(), 3285);
    EXPECT_TRUE(f->Ctl<ui::CommandButton>(S("SaldaConScontirno"))->Visible());
    Acconto("20/06/2025", "Acconto", "100", "Scontrino");
    // No settle dialog is driven here: this button settles directly, with "Scontrino" as payment
    // type.
    p->SaldaConScontirno_Click();
    EXPECT_TRUE(p->Saldato());
    EXPECT_EQ(f->Testo("TipoPagamentoSaldo"), S("Scontrino"));
    EXPECT_EQ(m.mostrato, 1);
    EXPECT_EQ(m.associato, QString::number(indice) + S("/PrenotazioneSpiaggia"));
    EXPECT_EQ(m.cf, S("01234567890"));
    const QString t(38, QLatin1Char('-'));
    // The balance was booked as a deposit first, so the amount no longer is the
    // difference of the totals and no summary is added.
    EXPECT_EQ(m.righe, (QStringList{t, S("Ombrellone ( N.ro: 12 )"), t, S("Dal: 01/07/2025  al: 15/07/2025"),
                                    S("2 X Lettino"), S("  Ombrellone"), t, S("Saldo|1|150,00|22|")}));

    // Nothing left to pay: the receipt refuses, the booking stays settled.
    p->CSaldato_Click();
    d.Answer(vbOK, S("Il totale scontrino può essere solo positivo"));
    p->SaldaConScontirno_Click();
    EXPECT_TRUE(p->Saldato());
}

TEST_F(Pagamenti, ScontrinoRifiutatoSenzaDiritti)
{
    TestDialogs d;
    core::MisuratoreFiscaleCollegato = true;
    MisuratoreFinto m;
    m.Installa();
    Esempio();
    // Setting the value from code does not stand in for the operator's click, so the mouse handler
    // is called as well.
    f->Ctl<ui::OptionButton>(S("EmettiAcconto"))->SetValue(true);
    p->EmettiAcconto_MouseUp();
    f->Testo("ImportoRicevutaDaEmettere", S("50,00"));
    // Two separate conditions block receipts: first read-only documents for a user who is not an
    // administrator, then, further down, the lack of full access. Each is tried with the other one
    // lifted.
    core::UtenteAmministratore = false;
    core::DocumentiSoloLettura = true;
    d.Answer(vbOK, S("Attenzione, l'utente non è abilitato ad emettere scontrini."));
    p->EmettiScontrino_Click();
    d.Answer(vbOK, S("Attenzione, l'utente non è abilitato ad emettere scontrini."));
    p->SaldaConScontirno_Click();
    core::DocumentiSoloLettura = false;
    core::AccessoCompleto = false;
    d.Answer(vbOK, S("Attenzione, l'utente non è abilitato ad emettere scontrini."));
    p->EmettiScontrino_Click();
    EXPECT_EQ(m.mostrato, 0);
    // The refused settle-and-print press must stop before settling, not just before printing.
    EXPECT_FALSE(p->Saldato());
    core::AccessoCompleto = true;
    // The user is still not an administrator here, so full access with writable documents is
    // enough.
    p->EmettiScontrino_Click();
    EXPECT_EQ(m.mostrato, 1);
    EXPECT_EQ(m.righe.last(), S("Acconto|1|50,00|0|"));
}

TEST_F(Pagamenti, StoricoScontriniCancellazioneERicarica)
{
    TestDialogs d;
    MisuratoreFinto m;
    m.Installa();
    const int indice = Esempio();
    // Stores a receipt as one total row and two lines: a text line with no quantity or price, then
    // a "Saldo" line with quantity 1, the whole amount and department 2. Returns the index of the
    // total row.
    auto scontrino = [&](const char* tipoScontrino, int pren, const QDate& data, double totale) {
        const int t = Aggiungi(S("TabellaScontriniEmessi"),
                               {{S("Tipo"), S("TOTALE SCONTRINO")}, {S("IndicePrenotazioneAssociata"), pren},
                                {S("DataScontrino"), data}, {S("TipoScontrino"), S(tipoScontrino)},
                                {S("NumeroRiga"), 0}, {S("Descrizione"), S("Scontrino")}, {S("ImportoScontrino"), totale}});
        db::Database db = Apri();
        // The total row refers to itself, so that it and its lines share one associated index. Its
        // own index is known only after the insert, hence the second step.
        db.Execute(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = ? WHERE Indice = ?"), {t, t});
        for (int n = 1; n <= 2; ++n)
            Aggiungi(db, S("TabellaScontriniEmessi"),
                     {{S("Tipo"), S("RIGA SCONTRINO")}, {S("IndicePrenotazioneAssociata"), pren},
                      {S("IndiceScontrinoAssociato"), t}, {S("DataScontrino"), data},
                      {S("TipoScontrino"), S(tipoScontrino)}, {S("NumeroRiga"), n},
                      {S("Descrizione"), n == 1 ? S("Riga") : S("Saldo")}, {S("Quantita"), n == 1 ? QVariant() : QVariant(1.0)},
                      {S("PrezzoUnitario"), n == 1 ? QVariant() : QVariant(totale)}, {S("Reparto"), n == 1 ? S("") : S("2")}});
        return t;
    };
    const int primo = scontrino("PrenotazioneSpiaggia", indice, QDate(2025, 7, 1), 50);
    const int secondo = scontrino("PrenotazioneSpiaggia", indice, QDate(2025, 7, 1), 80);
    scontrino("Ingresso", indice, QDate(2025, 7, 2), 9);  // a daily entry's, never shown here
    p->AggiornaScontrino_Click();
    auto* g = f->Ctl<ui::FlexGrid>(S("GrigliaScontrino"));
    // Both receipts have the same date, and the one stored later is listed first.
    EXPECT_EQ(Righe(g, 5), (QStringList{QString::number(secondo) + S("|") + QString::number(indice) + S("|01/07/2025|Scontrino|80,00"),
                                        QString::number(primo) + S("|") + QString::number(indice) + S("|01/07/2025|Scontrino|50,00")}));
    EXPECT_EQ(p->Acconti().C().griglia->Height(), 1410);

    // Load into the register: the same lines, in order, with their stored department.
    d.Answer(vbOK, S("Caricare lo scontrino selezionato?"));
    // Row 2 is the first receipt, the one of 50.
    g->SetRow(2);
    p->GrigliaScontrino_DblClick();
    // No VAT rate was stored with the lines, so that field stays empty between the price and
    // department 2.
    EXPECT_EQ(m.righe, (QStringList{S("Riga"), S("Saldo|1|50||2")}));

    // Delete: two confirmations ("si" in any case); a refusal only clears the highlight.
    d.Answer(vbYes).Type(S("S"));
    Clicca(g, 1, 5, [&] { p->GrigliaScontrino_Click(); });
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->CellBackColorAt(1, 2), vbWindowBackground);
    d.Answer(vbYes, S("Cancellaro dallo storico lo scontrino selezionato?")).Type(S("si"), S("Confermare scrivendo 'SI'"));
    Clicca(g, 1, 5, [&] { p->GrigliaScontrino_Click(); });
    EXPECT_EQ(g->Rows(), 2);
    // The lines go together with their total row, since all three carry the same associated index.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE IndiceScontrinoAssociato = ?"), {secondo}).toInt(), 0);
    // Three receipts of three rows make 9; deleting one leaves 6, the daily entry's among them.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaScontriniEmessi")).toInt(), 6);
    // A click elsewhere does nothing.
    Clicca(g, 1, 3, [&] { p->GrigliaScontrino_Click(); });
    EXPECT_EQ(g->Rows(), 2);
}

TEST_F(Pagamenti, DocumentoDaPrenotazioneERifiutoSuChiaveEsistente)
{
    TestDialogs d;
    ui::FixedClock oggi(QDate(2025, 7, 1));
    core::IvaSpiaggia = 10;
    core::ProponiPagatoInFatturaRicevuta = true;
    int consegne = 0;
    // The last number used is 4, so the window has to propose 5.
    Documenti().ultimoNumero = [](const QString&, const QDate&) { return 4; };
    Documenti().consegna = [&](const QString& tipo, const QString& data, const QString& numero) {
        ++consegne;
        // The three values are compared as one string: "Fattura", "01/07/2025" and "5" run
        // together, hence the odd year at the end.
        EXPECT_EQ(tipo + data + numero, S("Fattura01/07/20255"));
    };
    const int indice = Esempio();
    Acconto("20/06/2025", "Acconto", "100,00", "Scontrino");
    f->Ctl<ui::ComboBox>(S("TipoPagamentoSaldo"))->SetText(S("Fattura"));
    f->Ctl<ui::OptionButton>(S("EmettiSaldo"))->SetValue(true);
    p->EmettiSaldo_MouseUp();
    f->Testo("ImportoRicevutaDaEmettere", S("150"));
    f->Ctl<ui::CheckBox>(S("RiportaDettaglioAcconti"))->SetValue(1);
    // The first press just opens the panel with the proposed type and number; the document is
    // written by TrasformaIn_Click.
    p->EmettiDocumento_Click();
    EXPECT_TRUE(f->Ctl<ui::Frame>(S("FrameCreaDoc"))->Visible());
    EXPECT_EQ(f->Testo("NewDocumento"), S("Fattura"));
    EXPECT_EQ(f->Testo("NewNroDoc"), S("5"));
    p->TrasformaIn_Click();
    EXPECT_EQ(consegne, 1);
    EXPECT_FALSE(f->Ctl<ui::Frame>(S("FrameCreaDoc"))->Visible());

    db::Database db = Apri();
    db::Recordset t = db.OpenRecordset(S("SELECT * FROM Testate"));
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t[S("TipoDoc")].toString(), S("Fattura"));
    EXPECT_EQ(t[S("NroDoc")].toInt(), 5);
    EXPECT_EQ(t[S("RagSociale")].toString(), S("Rossi Mario"));
    EXPECT_EQ(t[S("Pagato")].toInt(), 1);
    // The document refers to the booking twice: by its visible number, 15, and by its record
    // index, in IndiceDocumentoCollegato.
    EXPECT_EQ(t[S("NumeroPrenotazioneRiferimento")].toInt(), 15);
    EXPECT_EQ(t[S("TipoPrenotazioneRiferimento")].toString(), S("Prenotazione Spiaggia"));
    EXPECT_EQ(t[S("IndiceDocumentoCollegato")].toInt(), indice);
    db::Recordset r = db.OpenRecordset(S("SELECT RigaDoc, Descrizione, Qta, PrezzoIvaInclusa, Iva FROM Righe ORDER BY RigaDoc"));
    QStringList righe;
    for (; !r.Eof(); r.MoveNext())
        righe << QString::number(r[S("RigaDoc")].toInt()) + S(":") + db::toText(r[S("Descrizione")]) + S(":") +
                     db::toText(r[S("Qta")]) + S(":") + db::toText(r[S("PrezzoIvaInclusa")]) + S(":") + db::toText(r[S("Iva")]);
    const QString t38(38, QLatin1Char('-'));
    EXPECT_EQ(righe, (QStringList{S("1:Ombrellone ( N.ro: 12 ):0:0:10"), S("2:") + t38 + S(":0:0:10"),
                                  S("3:Dal: 01/07/2025  al: 15/07/2025:0:0:10"), S("4:2 X Lettino:0:0:10"),
                                  S("5:  Ombrellone:0:0:10"), S("6: :0:0:10"), S("7:Riepilogo Acconti::0:0:10"),
                                  S("8:20/06/2025 Euro:100,00:0:0:10"), S("9: :0:0:10"), S("10:Saldo:1:150:10")}));
    db.Close();

    // The linked documents list it.
    auto* g = f->Ctl<ui::FlexGrid>(S("GrigliaDocumentiCollegati"));
    EXPECT_EQ(Righe(g, 3), QStringList{S("Fattura|01/07/2025|5")});

    // The same key again: refused, nothing written.
    p->EmettiDocumento_Click();
    d.Answer(vbOK, S("Attenzione, esiste già il documento Fattura n.ro 5 del 01/07/2025: il documento non è stato creato."));
    p->TrasformaIn_Click();
    EXPECT_EQ(consegne, 1);
    // Ten lines and one heading, as before: the refusal comes before either table is touched.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM Righe")).toInt(), 10);
    EXPECT_EQ(Valore(S("SELECT count(*) FROM Testate")).toInt(), 1);

    // A double click asks and opens it.
    QString aperto;
    Documenti().apri = [&](const QString& t, const QString& dd, const QString& n) { aperto = t + dd + n; };
    d.Answer(vbOK, S("Caricare il Documento Fattura n.ro 5 del 01/07/2025?"));
    g->SetRow(1);
    p->GrigliaDocumentiCollegati_DblClick();
    EXPECT_EQ(aperto, S("Fattura01/07/20255"));

    // A series at its top proposes no number, and the press says why.
    Documenti().ultimoNumero = [](const QString&, const QDate&) { return 2147483647; };
    // Closed by hand so that the next press opens the panel afresh and asks for a number again.
    f->Ctl<ui::Frame>(S("FrameCreaDoc"))->SetVisible(false);
    p->EmettiDocumento_Click();
    EXPECT_TRUE(f->Testo("NewNroDoc").isEmpty());
    d.Answer(vbOK, S("Attenzione, la numerazione dei documenti Fattura dell'anno 2025 è completa: il numero 2147483647 è "
                     "l'ultimo possibile e non si può proporre un numero successivo. Nessun dato è stato registrato."));
    p->TrasformaIn_Click();
    // Every prepared reply has been used, which proves that the message about the full series did
    // appear.
    EXPECT_EQ(d.Pending(), 0);
    EXPECT_EQ(consegne, 1);
    EXPECT_EQ(Valore(S("SELECT count(*) FROM Testate")).toInt(), 1);
}

TEST_F(Pagamenti, DocumentoDiUnaPrenotazioneMaiRegistrata)
{
    TestDialogs d;
    // No example booking is loaded in this test, so there is no stored record for a document to
    // refer to.
    d.Answer(vbOK, S("Registrare la prenotazione prima di creare un documento\r\r"));
    p->EmettiDocumento_Click();
    EXPECT_FALSE(f->Ctl<ui::Frame>(S("FrameCreaDoc"))->Visible());
    EXPECT_TRUE(f->Ctl<ui::Frame>(S("NascondiMostraCreaDocSco"))->Visible());
    EXPECT_EQ(f->Ctl<ui::FlexGrid>(S("GrigliaDocumentiCollegati"))->Rows(), 0);
    // Both refreshes must also cope with a booking that has no record yet.
    p->AggiornaScontrino_Click();
    p->AggiornaDocumentiCollegati_Click();
    EXPECT_EQ(p->Acconti().C().griglia->Height(), 1410);  // the history has its title row
}
