// An archive moved away while the program runs: a click on a place, opening
// a booking and "Registra" answer at once with the archive's error in
// Italian, never behind the busy notice and never as a place taken.
#include "Prenotazioni.h"

#include <QElapsedTimer>
#include <QFile>

namespace prova {
namespace {

using namespace booking;

class ArchivioSpostato : public Prenotazioni {
protected:
    // The program's own pauses of a busy retry, so that a wait would show in
    // the time taken; the notices recorded.
    void Ambiente()
    {
        core::AmbienteErrori a = core::AmbienteErroriCorrente();
        a.attendi = [](double s) { core::Attendi(s); };
        a.mostraAttendere = [this] { ++occupato; };
        a.avvisaArchivio = [this](const QString& t) { avvisi << t; };
        core::ImpostaAmbienteErrori(a);
    }
    void Sposta()
    {
        core::ChiudiConnessioneArchivio();
        const QString file = core::FileArchivio(core::PercorsoDatabase);
        ASSERT_TRUE(QFile::rename(file, file + S(".spostato")));
        Ambiente();
    }
    // Runs a step and checks that it answered within a second with the
    // archive's own message.
    void Rapido(const char* passo, const std::function<void()>& f)
    {
        SCOPED_TRACE(passo);
        avvisi.clear();
        errori.annullamenti.clear();
        occupato = 0;
        QElapsedTimer t;
        t.start();
        f();
        EXPECT_LT(t.elapsed(), 1000);
        EXPECT_EQ(occupato, 0);
        const QString detti = (avvisi + errori.annullamenti + dialoghi->Texts()).join(S(" | "));
        EXPECT_TRUE(detti.contains(S("File non trovato"))) << detti.toStdString();
        EXPECT_FALSE(detti.contains(S("impegnat"), Qt::CaseInsensitive)) << detti.toStdString();
        EXPECT_FALSE(detti.contains(S("Operazione Effettuata"))) << detti.toStdString();
        dialoghi->ClearRecords();
    }
    QStringList avvisi;
    int occupato = 0;
};

TEST_F(ArchivioSpostato, ClicSulPostoAperturaERegistraRispondonoSubitoConLErrore)
{
    const int indice = Memorizza({Pp(S("1"), S("1"), S("01/07/2025"), S("10/07/2025"))});
    auto& m = ApriFinestra();
    F_PrenotazioneSpiaggia& f = ApriPren(indice);
    Sposta();

    Rapido("clic sul posto", [&] { m.Articolo_Click(Indice(m, S("1"), S("2"))); });
    dialoghi->Answer(vbOK);  // the refusal of "Registra"
    Rapido("registra", [&] { f.Registra_Click(); });
    EXPECT_FALSE(f.PrenotazioneRegistrata);
    Rapido("salvataggio", [&] {
        booking::Prenotazione p;
        p.Testata.DataPrenotazione = D(10, 7);
        p.Posti = {Pp(S("1"), S("3"), S("01/07/2025"), S("10/07/2025"))};
        OpzioniScrittura o;
        o.oggi = D(10, 7);
        EXPECT_EQ(ScriviPrenotazione(p, o), EsitoScrittura::Fallita);
    });
    Rapido("disponibilità", [&] {
        EXPECT_EQ(core::DisponibilitaPostoNelPeriodo(0, S("1"), S("3"), D(1, 7), D(10, 7)),
                  core::DisponibilitaPosto::ArchivioIlleggibile);
        avvisi << core::UltimoErroreSaltato().descrizione;  // the reason the caller tells
    });
    ui::Forms::UnloadAll();
    Rapido("apertura", [&] { booking::ApriPrenotazione(indice); Attendi(5); });
}

TEST_F(ArchivioSpostato, IlControlloDelPostoCheNonLeggeLArchivioDiceLErroreNonImpegnato)
{
    auto& f = Nuova({{S("1"), S("1"), S("01/07/2025"), S("10/07/2025")}});
    // The places are there, their bookings cannot be read.
    Apri().Execute(S("ALTER TABLE TabellaMovimentiSpiaggia RENAME TO Altrove"));
    f.AggiungiCodiceArticolo->SetText(S("1"));
    f.AggiungiNumeroArticolo->SetText(S("2"));
    f.AggiungiDal->SetText(S("01/07/2025"));
    f.AggiungiAl->SetText(S("10/07/2025"));
    f.Command5_Click();
    EXPECT_TRUE(f.StatoArticolo->Text().startsWith(S("ARCHIVIO NON LEGGIBILE"))) << f.StatoArticolo->Text().toStdString();
    EXPECT_TRUE(f.StatoArticolo->Text().contains(S("Impossibile trovare la tabella")));
    EXPECT_FALSE(f.Command2->Enabled());
}

}  // namespace
}  // namespace prova
