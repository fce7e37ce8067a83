// Closing the expired bookings while another computer works on the same
// archive (a second connection to the file): a booking the other computer
// changed after the list was read is left open and counted apart, each
// computer reports the bookings it closed itself, and an archive the other
// computer keeps busy is waited for and told as busy, never as a refusal of
// each booking nor as no booking to close.
#include "Prenotazioni.h"

#include "beach/main/Prenotazioni.h"

#include "support/avviso_lavoro.h"
#include "support/ui_input.h"

#include <QThread>

#include <sqlite3.h>

namespace prova {
namespace {

const QString Domanda = S("ATTENZIONE! Operazione irreversibile.\r\rImpostare tutte le prenotazione, che hanno gli "
                          "articoli scaduti in data: 10/07/2025, come 'CHIUSE' ?");

class ChiusuraDueComputer : public Prenotazioni {
protected:
    void TearDown() override
    {
        beach::main::DopoElencoPrenotazioniScadute = nullptr;
        Prenotazioni::TearDown();
    }

    // An open booking with place `posto` from 01/07 to `al` and a deck chair
    // over the same days.
    int Scaduta(int numero, const QString& posto, const QDate& al = D(9, 7))
    {
        const int p = Prenotazione(numero);
        RigaPosto(p, S("1"), posto, D(1, 7), al);
        Aggiungi(S("TabellaMovimentiSpiaggia"),
                 {{S("IndicePrenotazioneAssociata"), p}, {S("Tipo"), S("Attrezzature")}, {S("CodiceArticolo"), S("5")},
                  {S("Qta"), 1}, {S("Dal"), D(1, 7)}, {S("Al"), al}, {S("Stato"), S("Aperto")}});
        return p;
    }

    // Every field of the booking's header and rows, as stored.
    QStringList Contenuto(int indice) const
    {
        QStringList out;
        db::Database d = Apri();
        auto leggi = [&](const QString& sql) {
            d.ForEachRow(sql, {indice}, [&](const db::Row& r) {
                QStringList campi;
                for (int c = 0; c < r.FieldCount(); ++c)
                    campi << (r.IsNull(c) ? S("<null>") : r.Text(c));
                out << campi.join(S("|"));
            });
        };
        leggi(S("SELECT * FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"));
        leggi(S("SELECT * FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? ORDER BY Indice"));
        return out;
    }

    // The error routine's pauses run `passo` instead of waiting: the other
    // computer does its work there, while this one waits.
    void DuranteLePause(std::function<void()> passo)
    {
        core::AmbienteErrori a = core::AmbienteErroriCorrente();
        a.attendi = [passo = std::move(passo)](double) { passo(); };
        core::ImpostaAmbienteErrori(a);
    }

    int ApertiTotali() const
    {
        return Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia WHERE Stato = 'Aperto'"))
               + Conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE Stato = 'Aperto'"));
    }

    QString Stato(int indice) const
    {
        return Valore(S("SELECT Stato FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toString();
    }
    int RigheAperte(int indice) const
    {
        return Conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? "
                       "AND Stato = 'Aperto'"),
                     {indice});
    }
};

}  // namespace

// While the closing runs, the other computer extends one listed booking to
// 31/08, changes the note of another (still expired) and closes a third: the
// first two are left open as the other computer left them, the message counts
// them and the one closed elsewhere, and the closing run again closes the one
// that is still expired.
TEST_F(ChiusuraDueComputer, ABookingChangedAfterTheListIsLeftOpen)
{
    const int chiusa = Scaduta(1, S("1"));
    const int prorogata = Scaduta(2, S("2"));
    const int annotata = Scaduta(3, S("3"));
    const int chiusaAltrove = Scaduta(4, S("4"));
    ASSERT_EQ(beach::main::PrenotazioniScadute(D(10, 7)), (QList<int>{chiusa, prorogata, annotata, chiusaAltrove}));

    QStringList dopoB, annotataDopoB;
    beach::main::DopoElencoPrenotazioniScadute = [&] {
        db::Database b = Apri();
        b.BeginTrans();
        b.Execute(S("UPDATE TabellaMovimentiSpiaggia SET Al = ? WHERE IndicePrenotazioneAssociata = ?"),
                  {D(31, 8), prorogata});
        b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET Totale = 300 WHERE Indice = ?"), {prorogata});
        b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET NotePrenotazione = 'pagherà domani' WHERE Indice = ?"),
                  {annotata});
        b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET Stato = 'Chiuso' WHERE Indice = ?"), {chiusaAltrove});
        b.Execute(S("UPDATE TabellaMovimentiSpiaggia SET Stato = 'Chiuso' WHERE IndicePrenotazioneAssociata = ?"),
                  {chiusaAltrove});
        b.CommitTrans();
        dopoB = Contenuto(prorogata);
        annotataDopoB = Contenuto(annotata);
    };

    F_Spiaggia& f = ApriFinestra();
    dialoghi->Answer(ui::vbOK, Domanda)
        .Answer(ui::vbOK, S("Numero prenotazioni chiuse: 1   \rNumero prenotazioni lasciate aperte perché modificate "
                            "da un altro computer: 2   \rNumero prenotazioni già chiuse o cancellate da un altro "
                            "computer: 1   "));
    f.ChiudiPrenotazioniScadute->fireClick();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(dialoghi->Last().icon, ui::vbExclamation);

    EXPECT_EQ(Stato(chiusa), S("Chiuso"));
    EXPECT_EQ(RigheAperte(chiusa), 0);
    EXPECT_EQ(Stato(prorogata), S("Aperto"));
    EXPECT_EQ(RigheAperte(prorogata), 2);
    EXPECT_EQ(Contenuto(prorogata), dopoB);
    EXPECT_EQ(Contenuto(annotata), annotataDopoB);
    EXPECT_EQ(Stato(chiusaAltrove), S("Chiuso"));

    // Run again: the extended booking is no longer expired, the other one is closed now.
    beach::main::DopoElencoPrenotazioniScadute = nullptr;
    dialoghi->Answer(ui::vbOK, Domanda).Answer(ui::vbOK, S("Numero prenotazioni chiuse: 1   "));
    f.ChiudiPrenotazioniScadute->fireClick();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(dialoghi->Last().icon, ui::vbInformation);
    EXPECT_EQ(Stato(annotata), S("Chiuso"));
    EXPECT_EQ(RigheAperte(annotata), 0);
    EXPECT_EQ(Contenuto(prorogata), dopoB);
}

// Two computers closing the same 200 bookings: the one that closes them
// reports 200, the other, which listed them too, reports that it closed none
// because the other computer had closed the 200 (and no booking "left
// open"), whichever closes first.
TEST_F(ChiusuraDueComputer, EachComputerCountsTheBookingsItClosed)
{
    constexpr int kPrenotazioni = 200;
    {
        db::Database d = Apri();
        d.BeginTrans();
        for (int n = 1; n <= kPrenotazioni; ++n) {
            const int p = Aggiungi(d, S("TabellaPrenotazioniSpiaggia"),
                                   {{S("NumeroPrenotazione"), n}, {S("DataPrenotazione"), D(1, 5)}, {S("Stato"), S("Aperto")}});
            Aggiungi(d, S("TabellaMovimentiSpiaggia"),
                     {{S("IndicePrenotazioneAssociata"), p}, {S("Tipo"), S("PrenotazioneArticolo")},
                      {S("CodiceArticolo"), S("1")}, {S("Numero"), QString::number(n)}, {S("Dal"), D(1, 7)},
                      {S("Al"), D(9, 7)}, {S("Stato"), S("Aperto")}});
        }
        d.CommitTrans();
    }
    // The other computer runs the whole closing after this one read its list.
    bool altroEseguito = false;
    beach::main::EsitoChiusura altro;
    beach::main::DopoElencoPrenotazioniScadute = [&] {
        if (altroEseguito)
            return;  // the other computer's own run
        altroEseguito = true;
        altro = beach::main::ChiudiPrenotazioniScadute(D(10, 7));
    };
    F_Spiaggia& f = ApriFinestra();
    dialoghi->Answer(ui::vbOK, Domanda)
        .Answer(ui::vbOK, S("Numero prenotazioni chiuse: 0   \rNumero prenotazioni già chiuse o cancellate da un altro "
                            "computer: 200   "));
    f.ChiudiPrenotazioniScadute->fireClick();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(dialoghi->Last().icon, ui::vbInformation);
    ASSERT_TRUE(altroEseguito);
    EXPECT_EQ(altro.chiuse, kPrenotazioni);
    EXPECT_TRUE(altro.cambiate.isEmpty());
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia WHERE Stato = 'Chiuso'")), kPrenotazioni);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE Stato = 'Aperto'")), 0);

    // One after the other: 200, then none.
    beach::main::DopoElencoPrenotazioniScadute = nullptr;
    {
        db::Database d = Apri();
        d.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET Stato = 'Aperto'"));
        d.Execute(S("UPDATE TabellaMovimentiSpiaggia SET Stato = 'Aperto'"));
    }
    const beach::main::EsitoChiusura primo = beach::main::ChiudiPrenotazioniScadute(D(10, 7));
    const beach::main::EsitoChiusura secondo = beach::main::ChiudiPrenotazioniScadute(D(10, 7));
    EXPECT_EQ(primo.chiuse, kPrenotazioni);
    EXPECT_EQ(secondo.chiuse, 0);
    EXPECT_TRUE(secondo.cambiate.isEmpty());
    EXPECT_TRUE(secondo.fallite.isEmpty());
}

// Two computers closing together: the other one holds the archive for each
// booking it closes, one after the other, for longer than the error routine
// waits in one go. This one waits behind the busy notice as long as the other
// keeps committing, shows no refusal, then counts the 20 bookings the other
// closed as such and closes the 10 left.
TEST_F(ChiusuraDueComputer, TwoComputersClosingTogetherWaitForEachOther)
{
    constexpr int kPrenotazioni = 30;
    constexpr int kDellAltro = 20;
    constexpr int kPausePerPrenotazione = 5;  // 20 x 5 pauses: more than one whole wait
    QList<int> indici;
    for (int n = 1; n <= kPrenotazioni; ++n)
        indici << Scaduta(n, QString::number(n));

    db::Database altro = Apri();
    int pause = 0;
    int chiuseAltrove = 0;
    beach::main::DopoElencoPrenotazioniScadute = [&] { altro.BeginTrans(); };
    DuranteLePause([&] {
        if (chiuseAltrove == kDellAltro || ++pause % kPausePerPrenotazione != 0)
            return;
        const int p = indici[chiuseAltrove++];
        altro.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET Stato = 'Chiuso' WHERE Indice = ?"), {p});
        altro.Execute(S("UPDATE TabellaMovimentiSpiaggia SET Stato = 'Chiuso' WHERE IndicePrenotazioneAssociata = ?"),
                      {p});
        altro.CommitTrans();
        if (chiuseAltrove < kDellAltro)
            altro.BeginTrans();
    });

    F_Spiaggia& f = ApriFinestra();
    dialoghi->Answer(ui::vbOK, Domanda)
        .Answer(ui::vbOK, S("Numero prenotazioni chiuse: 10   \rNumero prenotazioni già chiuse o cancellate da un "
                            "altro computer: 20   "));
    f.ChiudiPrenotazioniScadute->fireClick();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(dialoghi->Requests().size(), 2u) << dialoghi->Texts().join(S(" | ")).toStdString();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbInformation);
    EXPECT_EQ(errori.annullamenti, QStringList());
    EXPECT_EQ(chiuseAltrove, kDellAltro);
    EXPECT_GE(pause, kDellAltro * kPausePerPrenotazione);
    EXPECT_EQ(ApertiTotali(), 0);
}

// The other computer holds the archive inside one transaction, committing
// nothing, past this computer's whole wait: the closing stops there with one
// message that says so and how many bookings it left, the two it closed
// before are closed whole and the others untouched; run again once the
// archive is free, it closes them.
TEST_F(ChiusuraDueComputer, AnArchiveHeldPastTheWaitStopsTheClosingAndSaysSo)
{
    QList<int> indici;
    for (int n = 1; n <= 5; ++n)
        indici << Scaduta(n, QString::number(n));
    const int futura = Scaduta(6, S("6"), D(31, 8));
    const QStringList primaDellaChiusura = Contenuto(indici[2]);

    db::Database altro = Apri();
    int pause = 0;
    DuranteLePause([&] { ++pause; });
    QList<int> avanzamento;
    const beach::main::EsitoChiusura e = beach::main::ChiudiPrenotazioniScadute(D(10, 7), [&](int fatte, int totale) {
        if (totale == 0)
            return;  // a reading of the list
        avanzamento << fatte;
        EXPECT_EQ(totale, 5);
        if (fatte == 2) {
            altro.BeginTrans();
            altro.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET NotePrenotazione = 'al telefono' WHERE Indice = ?"),
                          {futura});
        }
    });
    EXPECT_TRUE(e.letto);
    EXPECT_TRUE(e.occupato);
    EXPECT_EQ(e.chiuse, 2);
    EXPECT_EQ(e.nonTentate, 3);
    EXPECT_TRUE(e.fallite.isEmpty());
    EXPECT_EQ(avanzamento, (QList<int>{1, 2}));
    EXPECT_EQ(pause, core::LimiteRipetizioni - 1);  // one whole wait: nothing was committed during it
    EXPECT_EQ(errori.annullamenti, QStringList());
    const QList<beach::main::MessaggioChiusura> rapporto = beach::main::RapportoChiusura(e);
    ASSERT_EQ(rapporto.size(), 1);
    EXPECT_EQ(rapporto[0].testo,
              S("Numero prenotazioni chiuse: 2   \rAttenzione, l'archivio è rimasto occupato da un altro computer: la "
                "chiusura è stata interrotta e 3 prenotazioni scadute sono rimaste aperte. Ripetere l'operazione più "
                "tardi."));
    EXPECT_EQ(rapporto[0].icona, ui::vbExclamation);
    altro.CommitTrans();

    EXPECT_EQ(Stato(indici[0]), S("Chiuso"));
    EXPECT_EQ(RigheAperte(indici[1]), 0);
    EXPECT_EQ(Contenuto(indici[2]), primaDellaChiusura);
    EXPECT_EQ(RigheAperte(indici[4]), 2);

    const beach::main::EsitoChiusura ancora = beach::main::ChiudiPrenotazioniScadute(D(10, 7));
    EXPECT_FALSE(ancora.occupato);
    EXPECT_EQ(ancora.chiuse, 3);
    EXPECT_EQ(Stato(futura), S("Aperto"));
    EXPECT_EQ(ApertiTotali(), 1 + 2);  // the booking not expired, with its two rows
}

// The other computer holds the archive so that it cannot even be read, past
// the whole wait: the list of expired bookings was not read, and the message
// says the archive was busy, not that there was nothing to close.
TEST_F(ChiusuraDueComputer, AListNotReadOnABusyArchiveIsToldAsBusy)
{
    for (int n = 1; n <= 3; ++n)
        Scaduta(n, QString::number(n));
    F_Spiaggia& f = ApriFinestra();

    db::Database altro = Apri();
    ASSERT_EQ(sqlite3_exec(altro.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    dialoghi->Answer(ui::vbOK, Domanda)
        .Answer(ui::vbOK, S("Attenzione, l'archivio è rimasto occupato da un altro computer: le prenotazioni scadute "
                            "non sono state lette e nessuna è stata chiusa. Ripetere l'operazione più tardi."));
    f.ChiudiPrenotazioniScadute->fireClick();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(dialoghi->Requests().size(), 2u) << dialoghi->Texts().join(S(" | ")).toStdString();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbExclamation);
    ASSERT_EQ(sqlite3_exec(altro.handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(ApertiTotali(), 3 * 3);

    dialoghi->Answer(ui::vbOK, Domanda).Answer(ui::vbOK, S("Numero prenotazioni chiuse: 3   "));
    f.ChiudiPrenotazioniScadute->fireClick();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(ApertiTotali(), 0);
}

// While the closing runs, its notice is up: painted with what is being done
// before the first booking is closed, then with how far the closing is, the
// main window behind it painted meanwhile; it is gone before the report.
TEST_F(ChiusuraDueComputer, TheClosingShowsItsNoticeWhileItRuns)
{
    for (int n = 1; n <= 3; ++n)
        Scaduta(n, QString::number(n));
    F_Spiaggia& f = ApriFinestra();
    const QString testo = S("Chiusura delle prenotazioni scadute in corso...");
    test::DisegniAvviso disegni(&f, testo);
    bool avvisoPrima = false;
    beach::main::DopoElencoPrenotazioniScadute = [&] {
        avvisoPrima = test::TestoAvvisoLavoro() == testo && disegni.Dipinto(testo);
        f.update();
        QThread::msleep(60);  // the next step repaints
    };
    dialoghi->Answer(ui::vbOK, Domanda).Answer(ui::vbOK, S("Numero prenotazioni chiuse: 3   "));
    f.ChiudiPrenotazioniScadute->fireClick();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(avvisoPrima) << disegni.Tutti().toStdString();
    EXPECT_TRUE(disegni.Dipinto(S("1 di 3 (33%)"))) << disegni.Tutti().toStdString();
    EXPECT_GT(disegni.DietroDurante(), 0);
    EXPECT_EQ(test::AvvisoLavoro(), nullptr);
    EXPECT_EQ(ApertiTotali(), 0);
}

}  // namespace prova
