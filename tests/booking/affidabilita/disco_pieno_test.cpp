// The booking and the daily entry saved while the disk fills: each save runs
// in a child process whose files may not grow past a limit, swept from no
// room at all to room enough. After every step the archive holds the record
// as it was or as it was saved, wholly, and the message says which; a save
// pressed again afterwards is neither refused as an overlap nor counted twice.
#include "beach/ArchivioSpiaggia.h"
#include "support/figlio.h"

#include "booking/record/ScritturaPrenotazione.h"
#include "entries/Ingressi.h"

#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

namespace prova {
namespace {

using namespace booking;

// How the operator answers the diagnostic question.
enum class Risposta {
    Spenta,   // "Messaggi di Errore Attivo" off: no question
    Annulla,  // on, answered Cancel
    Libera,   // on: space is freed, then OK
};

struct Esito {
    bool salvato = false;
    int domande = 0;
    QString messaggio;  // the refusal shown, empty when none
};

// Runs `salva` in a child process whose files cannot grow past `limite` bytes.
Esito InFiglio(rlim_t limite, Risposta risposta, const std::function<bool()>& salva)
{
    const std::optional<QByteArray> uscita = test::InFiglioConLimite(limite, [&] {
        core::AbilitaDiagnosticaErrori = risposta != Risposta::Spenta;
        Esito e;
        core::AmbienteErrori a = core::AmbienteErroriCorrente();
        a.chiediRipetizione = [&](int, const QString&) {
            ++e.domande;
            if (risposta != Risposta::Libera)
                return false;
            const rlimit libero{RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &libero);
            return true;
        };
        a.avvisaAnnullamento = [&](const QString& t) { e.messaggio = t; };
        core::ImpostaAmbienteErrori(a);
        e.salvato = salva();
        return QByteArray::number(e.salvato ? 1 : 0) + '\n' + QByteArray::number(e.domande) + '\n'
               + e.messaggio.toUtf8();
    });
    const QByteArray letto = uscita.value_or(QByteArray());
    Esito e;
    const QList<QByteArray> parti = letto.split('\n');
    if (parti.size() < 3)
        return {false, -1, S("il processo figlio non ha risposto")};
    e.salvato = parti[0] == "1";
    e.domande = parti[1].toInt();
    e.messaggio = QString::fromUtf8(letto.mid(parti[0].size() + parti[1].size() + 2));
    return e;
}

class DiscoPieno : public ArchivioSpiaggia {
protected:
    void SetUp() override
    {
        ArchivioSpiaggia::SetUp();
        core::StagionaleDal = S("01/06");
        core::StagionaleAl = S("15/09");
    }

    // Every row the two saves write, table by table, one line each.
    std::string Stato() const
    {
        QStringList out;
        db::Database d = Apri();
        for (const char* t : {"TabellaPrenotazioniSpiaggia", "TabellaMovimentiSpiaggia",
                              "TabellaAnagraficheAssociatePrenotazioniSpiaggia", "TabellaNominativiAggiuntivi",
                              "TabellaSpeseAggiuntive", "TabellaMovimentiSoldi", "TabellaAnagrafiche",
                              "TabellaIngressi"}) {
            d.ForEachRow(S("SELECT * FROM ") + S(t) + S(" ORDER BY rowid"), {}, [&](const db::Row& r) {
                QStringList campi;
                for (int i = 0; i < r.FieldCount(); ++i)
                    campi << r.Text(i);
                out << S(t) + S(": ") + campi.join(QLatin1Char('|'));
            });
        }
        return out.join(QLatin1Char('\n')).toStdString();
    }

    QString File() const { return core::FileArchivio(core::PercorsoDatabase); }
    void Conserva(const QString& copia) const
    {
        QFile::remove(copia);
        ASSERT_TRUE(QFile::copy(File(), copia));
    }
    void Riporta(const QString& copia) const
    {
        QFile::remove(File());
        QFile::remove(File() + S("-journal"));
        ASSERT_TRUE(QFile::copy(copia, File()));
    }

    // No room at all, then a page at a time through the journal's size,
    // then in wider steps up to room for the whole save past the file's end.
    std::vector<rlim_t> Limiti() const
    {
        const rlim_t fine = rlim_t(QFileInfo(File()).size());
        std::vector<rlim_t> v{0, 1000};
        for (rlim_t l = 4096; l <= 96 * 1024; l += 4096)
            v.push_back(l);
        for (rlim_t l = 128 * 1024; l + 64 * 1024 < fine; l += 96 * 1024)
            v.push_back(l);
        for (rlim_t l = fine > 64 * 1024 ? fine - 64 * 1024 : 0; l <= fine + 128 * 1024; l += 8192)
            v.push_back(l);
        return v;
    }

    static booking::Prenotazione Nuova(int posti, int righe, const QString& segno)
    {
        booking::Prenotazione p;
        p.Testata.DataPrenotazione = QDate(2025, 7, 10);
        p.Testata.NotePrenotazione = segno + S(" ") + QString(2000, QLatin1Char('n'));
        p.Intestatario.RagSociale = S("Rossi Mario ") + segno;
        p.Intestatario.Cellulare = S("333 1234567");
        for (int i = 1; i <= posti; ++i)
            p.Posti.push_back({S("1"), S("Ombrellone"), segno + QString::number(i), S("01/07/2025"), S("10/07/2025")});
        for (int r = 0; r < righe; ++r) {
            RigaArticolo x;
            x[colonna::Dal] = S("01/07/2025");
            x[colonna::Al] = S("10/07/2025");
            x[colonna::TipoAttrezzatura] = S("Attrezzatura");
            x[colonna::CodiceArticolo] = S("L");
            x[colonna::Descrizione] = segno + S(" riga ") + QString::number(r);
            x[colonna::Qta] = S("1");
            x[colonna::PrezzoUnitario] = S("12,5");
            x[colonna::IndiceTab] = QString::number(r % posti + 1);
            p.Righe.push_back(x);
        }
        p.Nominativi = {{S("Bianchi Anna"), S("0541 1")}};
        p.Acconti = {{S("01/07/2025"), S("Acconto ") + segno, S("50"), S("Contanti")},
                     {S("05/07/2025"), S("Secondo ") + segno, S("20"), S("Bancomat")}};
        return p;
    }

    static EsitoScrittura Salva(booking::Prenotazione& p)
    {
        OpzioniScrittura o;
        o.oggi = QDate(2025, 7, 10);
        return ScriviPrenotazione(p, o);
    }

    // Checks one step: the archive as before or as after, wholly, and the
    // message that says which.
    void Controlla(const Esito& e, const std::string& prima, const std::string& dopo, rlim_t limite, int* rifiuti)
    {
        SCOPED_TRACE(testing::Message() << "limite " << limite);
        const std::string ora = Stato();
        if (e.salvato) {
            EXPECT_EQ(ora, dopo);
            EXPECT_TRUE(e.messaggio.isEmpty()) << e.messaggio.toStdString();
        } else {
            ++*rifiuti;
            EXPECT_EQ(ora, prima);
            EXPECT_TRUE(e.messaggio.contains(S("nessun dato è stato registrato"))) << e.messaggio.toStdString();
            // Why, in Italian.
            EXPECT_TRUE(e.messaggio.contains(S("Disco pieno"), Qt::CaseInsensitive)
                        || e.messaggio.contains(S("Errore del disco")))
                << e.messaggio.toStdString();
            EXPECT_FALSE(e.messaggio.contains(S("no transaction is active")));
            EXPECT_FALSE(e.messaggio.contains(S("database or disk is full")));
        }
    }
};

TEST_F(DiscoPieno, UnaPrenotazioneRisalvataRestaQuellaDiPrimaOQuellaNuovaIntera)
{
    booking::Prenotazione p = Nuova(3, 8, S("A"));
    ASSERT_EQ(Salva(p), EsitoScrittura::Registrata);
    const QString base = Cartella() + S("/prima.mdb");
    Conserva(base);
    const std::string prima = Stato();

    // The same booking changed: other places, more rows, other deposits.
    booking::Prenotazione nuova = Nuova(10, 30, S("B"));
    nuova.Testata.Indice = p.Testata.Indice;
    nuova.Testata.NumeroPrenotazione = p.Testata.NumeroPrenotazione;
    nuova.Intestatario.CodiceAnagrafica = p.Intestatario.CodiceAnagrafica;
    const auto salvaNuova = [&] {
        booking::Prenotazione x = nuova;
        return Salva(x) == EsitoScrittura::Registrata;
    };
    ASSERT_TRUE(InFiglio(RLIM_INFINITY, Risposta::Spenta, salvaNuova).salvato);
    const std::string dopo = Stato();
    ASSERT_NE(dopo, prima);

    for (Risposta risposta : {Risposta::Spenta, Risposta::Annulla, Risposta::Libera}) {
        SCOPED_TRACE(int(risposta));
        int rifiuti = 0, domande = 0;
        for (rlim_t limite : Limiti()) {
            Riporta(base);
            const Esito e = InFiglio(limite, risposta, salvaNuova);
            domande += e.domande;
            Controlla(e, prima, dopo, limite, &rifiuti);
            // Space freed and OK: the whole save done again, never a part.
            if (risposta == Risposta::Libera)
                EXPECT_TRUE(e.salvato) << limite;
            if (risposta == Risposta::Spenta)
                EXPECT_EQ(e.domande, 0);
        }
        if (risposta == Risposta::Spenta)
            EXPECT_GT(rifiuti, 10);  // the sweep does meet the full disk
        else
            EXPECT_GT(domande, 10);
    }
}

TEST_F(DiscoPieno, UnaNuovaPrenotazioneRifiutataSiRegistraAlSecondoRegistraSenzaSovrapporsi)
{
    const QString base = Cartella() + S("/vuoto.mdb");
    Conserva(base);
    const std::string prima = Stato();
    const booking::Prenotazione nuova = Nuova(10, 30, S("C"));
    const auto salva = [&] {
        booking::Prenotazione x = nuova;
        return Salva(x) == EsitoScrittura::Registrata;
    };
    ASSERT_TRUE(InFiglio(RLIM_INFINITY, Risposta::Spenta, salva).salvato);
    const std::string dopo = Stato();
    int rifiuti = 0;
    for (rlim_t limite : Limiti()) {
        Riporta(base);
        const Esito e = InFiglio(limite, Risposta::Spenta, salva);
        Controlla(e, prima, dopo, limite, &rifiuti);
        if (e.salvato)
            continue;
        // "Registra" again once there is room: stored once, whole.
        booking::Prenotazione x = nuova;
        ASSERT_EQ(Salva(x), EsitoScrittura::Registrata) << limite;
        EXPECT_EQ(Stato(), dopo) << limite;
    }
    EXPECT_GT(rifiuti, 10);
}

TEST_F(DiscoPieno, UnIngressoRifiutatoERegistratoDiNuovoSiContaUnaVolta)
{
    const QString base = Cartella() + S("/vuoto.mdb");
    Conserva(base);
    const std::string prima = Stato();
    entries::DatiIngresso ingresso;
    ingresso.numeroIngresso = 1;
    ingresso.data = QDate(2025, 7, 10);
    ingresso.ora = QTime(10, 30);
    ingresso.descrizione = S("Adulto");
    ingresso.ragSociale = S("Verdi Luca");
    ingresso.prezzo = 8;
    ingresso.quantita = 3;
    ingresso.totale = 24;
    const auto salva = [&] {
        return entries::RegistraIngresso(ingresso, S("10/07/2025"), true).esito
               == entries::EsitoRegistrazione::Registrato;
    };
    ASSERT_TRUE(InFiglio(RLIM_INFINITY, Risposta::Spenta, salva).salvato);
    const std::string dopo = Stato();
    for (Risposta risposta : {Risposta::Spenta, Risposta::Libera}) {
        SCOPED_TRACE(int(risposta));
        int rifiuti = 0;
        for (rlim_t limite : Limiti()) {
            Riporta(base);
            const Esito e = InFiglio(limite, risposta, salva);
            Controlla(e, prima, dopo, limite, &rifiuti);
            if (risposta == Risposta::Libera)
                EXPECT_TRUE(e.salvato) << limite;
            if (e.salvato)
                continue;
            ASSERT_TRUE(salva()) << limite;
            EXPECT_EQ(Stato(), dopo) << limite;
            EXPECT_DOUBLE_EQ(Valore(S("SELECT sum(Ingressi) FROM TabellaMovimentiSoldi")).toDouble(), 24.0);
        }
        if (risposta == Risposta::Spenta)
            EXPECT_GT(rifiuti, 5);
    }
}

}  // namespace
}  // namespace prova
