// How far each season-wide read of the large establishment (ArchivioGrande.h)
// is from its own SQL. Each action runs as the desk runs it (and as
// bench_grande_bench runs it); the statements it runs, with their values, are
// captured from the database layer in one run, then run again through the
// sqlite3 library on a handle of their own to the same archive, made as the
// layer makes its connections (its functions, collation and pragmas): every
// statement stepped as often as the program stepped it, every column of every
// row read by its type. N timed rounds of the action and N of its SQL take
// turns, each after an untimed round of its own kind, in the same minute:
// their medians give the ratio program / SQL. The statements that write run
// inside a transaction rolled back at the end of the round (the program's own
// BEGIN/COMMIT as a savepoint inside it), so the archive stays as it was.
//
//   bench_rapporto_sql_bench [--stagioni=N] [--giri=N] [--istruzioni] [--benchmark_filter=...]
//
// --giri: the timed rounds of each (5 unless told); --istruzioni lists each
// action's statements, with their time in the SQL's last round, on standard
// error. Prints a table at the end: action, program ms, SQL ms, statements /
// rows, ratio, and the same by the processor time of the process.
#include "ArchivioGrande.h"
#include "LavoroGrande.h"
#include "StampaSituazioneBench.h"

#include "beach/main/F_Spiaggia.h"
#include "core/Globali.h"
#include "entries/ElencoIngressi.h"
#include "entries/F_Ingressi.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/system/Memory.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "reports/history/F_StoricoPrenotazioni.h"
#include "reports/situation/F_StampaSituazione.h"
#include "reports/statistics/StatisticheVendita.h"
#include "till/F_Incassi.h"
#include "till/Incassi.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

int stagioni = 10;
int giri = 5;
bool elenca = false;  // --istruzioni: each action's statements on standard error
grande::Lavoro lavoro;

const int Anno = grande::UltimoAnno;

// A round's time: on the clock, and the processor time of the process (all
// its threads), which the other programs of a busy machine do not lengthen.
struct Tempo {
    double ms = 0;
    double cpu = 0;
};

double CpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

class Cronometro {
public:
    Cronometro() : cpu_(CpuMs()) { t_.start(); }
    Tempo Fine() const { return {t_.nsecsElapsed() / 1e6, CpuMs() - cpu_}; }

private:
    QElapsedTimer t_;
    double cpu_;
};

double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// ---- the SQL run again --------------------------------------------------------------

// A value as the engine holds it once bound: its bytes kept here and bound
// without a copy.
struct Valore {
    int tipo = SQLITE_NULL;
    sqlite3_int64 intero = 0;
    double reale = 0;
    std::string byte;
};

// A handle of its own for each connection of the program the action used.
// One the program had open before the action stays open from round to round,
// its statements prepared once, as the layer keeps them; one the action
// opened is opened again in each round, with its statements prepared as it
// meets them, as the program does.
struct Maniglia {
    quint64 connessione = 0;
    bool nuova = false;
    bool scrive = false;  // wrapped in a transaction rolled back after the round
    bool senzaTrigger = false;  // its triggers switched off now
    sqlite3* h = nullptr;
    QHash<QByteArray, sqlite3_stmt*> testi;
};

// A captured statement ready to run again: its handle, its text, its values,
// its steps.
struct Passo {
    int maniglia = 0;
    QByteArray testo;
    QString catturato;  // the text as the capture holds it
    sqlite3_stmt* s = nullptr;  // on a handle kept open
    std::vector<Valore> valori;
    int passi = 0;  // as many as the program made; -1: to the end (a script's part)
    bool senzaTrigger = false;  // run, as the program ran it, with its handle's triggers off
    qint64 ns = 0;  // its time in the last round, when asked for
};

class Ripetizione {
public:
    Ripetizione(const QString& archivio, const std::vector<db::IstruzioneEseguita>& istruzioni) : archivio_(archivio)
    {
        Maniglia conv;
        apri(conv);
        sqlite3_stmt* s1 = preparaSu(conv, "SELECT ?1");
        for (const db::IstruzioneEseguita& i : istruzioni) {
            righeProgramma_ += i.righe;
            const int m = maniglia(i);
            std::vector<QByteArray> testi;
            if (i.script)
                testi = partiScript(i.sql);
            else
                testi.push_back(testoDaEseguire(i.sql));
            for (const QByteArray& t : testi) {
                Passo x;
                x.maniglia = m;
                x.testo = t;
                x.catturato = i.sql;
                x.passi = i.script ? -1 : i.passi;
                x.senzaTrigger = i.senzaTrigger;
                for (const db::Value& v : i.valori)
                    x.valori.push_back(converti(s1, v));
                // Prepared here to know whether it writes; kept when its handle stays open.
                sqlite3_stmt* s = preparaSu(maniglie_[size_t(m)], t);
                maniglie_[size_t(m)].scrive = maniglie_[size_t(m)].scrive || !sqlite3_stmt_readonly(s);
                if (!maniglie_[size_t(m)].nuova)
                    x.s = s;
                passi_.push_back(std::move(x));
            }
        }
        chiudi(conv);
        for (Maniglia& m : maniglie_) {
            scrive_ = scrive_ || m.scrive;
            if (m.nuova)
                chiudi(m);
        }
        istruzioni_ = int(istruzioni.size());
    }
    ~Ripetizione()
    {
        for (Maniglia& m : maniglie_)
            chiudi(m);
    }
    Ripetizione(const Ripetizione&) = delete;
    Ripetizione& operator=(const Ripetizione&) = delete;

    // One round and its time. Errors of the engine are counted.
    Tempo Giro()
    {
        righe_ = 0;
        for (Maniglia& m : maniglie_) {
            if (!m.nuova && m.scrive)
                esegui(m, "BEGIN");
        }
        const Cronometro t;
        for (Passo& p : passi_) {
            Maniglia& m = maniglie_[size_t(p.maniglia)];
            sqlite3_stmt* s = p.s;
            if (m.nuova) {
                if (!m.h) {
                    apri(m);
                    if (m.scrive)
                        esegui(m, "BEGIN");
                }
            }
            // The triggers switched as the program's connection had them
            // (before the statement is prepared, as the program prepares it).
            if (p.senzaTrigger != m.senzaTrigger)
                trigger(m, !p.senzaTrigger);
            if (m.nuova)
                s = preparaSu(m, p.testo);
            if (elenca) {
                QElapsedTimer tp;
                tp.start();
                corri(s, p);
                p.ns = tp.nsecsElapsed();
            } else {
                corri(s, p);
            }
        }
        const Tempo tempo = t.Fine();
        for (Maniglia& m : maniglie_) {
            if (m.senzaTrigger && m.h)
                trigger(m, true);
            if (m.scrive && m.h)
                esegui(m, "ROLLBACK");
            if (m.nuova)
                chiudi(m);
        }
        return tempo;
    }

    int Istruzioni() const { return istruzioni_; }
    qint64 RigheProgramma() const { return righeProgramma_; }
    qint64 Righe() const { return righe_; }
    int Errori() const { return errori_; }
    const std::string& PrimoErrore() const { return primoErrore_; }
    bool Scrive() const { return scrive_; }
    int Connessioni() const { return int(maniglie_.size()); }
    // The time of the last round's statements of each text, in ms, by the
    // text as captured.
    QHash<QString, double> TempiPerTesto() const
    {
        QHash<QString, double> t;
        for (const Passo& p : passi_)
            t[p.catturato] += p.ns / 1e6;
        return t;
    }
    // A sum over what was read, so that nothing read is left unused.
    quint64 Impronta() const { return impronta_; }

private:
    QString archivio_;
    std::vector<Maniglia> maniglie_;
    std::vector<Passo> passi_;
    int istruzioni_ = 0;
    qint64 righeProgramma_ = 0;
    qint64 righe_ = 0;
    int errori_ = 0;
    std::string primoErrore_;
    bool scrive_ = false;
    quint64 impronta_ = 0;

    int maniglia(const db::IstruzioneEseguita& i)
    {
        for (size_t m = 0; m < maniglie_.size(); ++m) {
            if (maniglie_[m].connessione == i.connessione)
                return int(m);
        }
        Maniglia m;
        m.connessione = i.connessione;
        m.nuova = i.connessioneNuova;
        apri(m);
        maniglie_.push_back(std::move(m));
        return int(maniglie_.size() - 1);
    }

    void apri(Maniglia& m)
    {
        const QByteArray p = QFile::encodeName(archivio_);
        if (sqlite3_open_v2(p.constData(), &m.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m.h));
        db::PreparaConnessioneGrezza(m.h);
        sqlite3_busy_timeout(m.h, 5000);
    }

    static void chiudi(Maniglia& m)
    {
        for (auto it = m.testi.begin(); it != m.testi.end(); ++it)
            sqlite3_finalize(it.value());
        m.testi.clear();
        sqlite3_close_v2(m.h);
        m.h = nullptr;
        m.senzaTrigger = false;
    }

    sqlite3_stmt* preparaSu(Maniglia& m, const QByteArray& testo)
    {
        auto it = m.testi.constFind(testo);
        if (it != m.testi.constEnd())
            return it.value();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(m.h, testo.constData(), int(testo.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK
            || !s)
            throw std::runtime_error(std::string(sqlite3_errmsg(m.h)) + ": " + testo.toStdString());
        m.testi.insert(testo, s);
        return s;
    }

    // The program's transaction boundaries as savepoints of the round's
    // transaction; other statements as they are.
    static QByteArray testoDaEseguire(const QString& sql)
    {
        const QString t = sql.trimmed();
        auto inizia = [&](const char* parola) { return t.startsWith(QLatin1String(parola), Qt::CaseInsensitive); };
        if (inizia("BEGIN"))
            return "SAVEPOINT ripetizione_programma";
        if (inizia("COMMIT") || inizia("END"))
            return "RELEASE ripetizione_programma";
        if (inizia("ROLLBACK") && !t.contains(QLatin1String(" TO "), Qt::CaseInsensitive))
            return "ROLLBACK TO ripetizione_programma";
        return sql.toUtf8();
    }

    // The statements of a script, each run to its end.
    std::vector<QByteArray> partiScript(const QString& sql)
    {
        std::vector<QByteArray> parti;
        const QByteArray testo = sql.toUtf8();
        const char* da = testo.constData();
        while (da && *da) {
            const char* resto = nullptr;
            int n = 0;
            // The complete statements, told by the engine's own reading.
            for (const char* c = da; *c; ++c) {
                const QByteArray finora(da, int(c - da + 1));
                if (*c == ';' && sqlite3_complete(finora.constData())) {
                    n = int(c - da + 1);
                    break;
                }
            }
            if (n == 0)
                n = int(std::strlen(da));
            resto = da + n;
            const QByteArray parte = QByteArray(da, n).trimmed();
            if (!parte.isEmpty() && parte != ";")
                parti.push_back(testoDaEseguire(QString::fromUtf8(parte)));
            da = resto;
        }
        return parti;
    }

    // The value as the layer binds it, read back as the engine holds it.
    static Valore converti(sqlite3_stmt* conv, const db::Value& v)
    {
        db::BindParameter(conv, 1, v);
        Valore x;
        if (sqlite3_step(conv) == SQLITE_ROW) {
            x.tipo = sqlite3_column_type(conv, 0);
            switch (x.tipo) {
            case SQLITE_INTEGER:
                x.intero = sqlite3_column_int64(conv, 0);
                break;
            case SQLITE_FLOAT:
                x.reale = sqlite3_column_double(conv, 0);
                break;
            case SQLITE_TEXT:
                x.byte.assign(reinterpret_cast<const char*>(sqlite3_column_text(conv, 0)), size_t(sqlite3_column_bytes(conv, 0)));
                break;
            case SQLITE_BLOB:
                x.byte.assign(static_cast<const char*>(sqlite3_column_blob(conv, 0)), size_t(sqlite3_column_bytes(conv, 0)));
                break;
            default:
                break;
            }
        }
        sqlite3_reset(conv);
        sqlite3_clear_bindings(conv);
        return x;
    }

    void esegui(Maniglia& m, const char* sql)
    {
        if (sqlite3_exec(m.h, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            errore(m.h);
    }

    void errore(sqlite3* h)
    {
        if (errori_++ == 0)
            primoErrore_ = sqlite3_errmsg(h);
    }

    static void trigger(Maniglia& m, bool accesi)
    {
        sqlite3_db_config(m.h, SQLITE_DBCONFIG_ENABLE_TRIGGER, accesi ? 1 : 0, nullptr);
        m.senzaTrigger = !accesi;
    }

    void corri(sqlite3_stmt* s, const Passo& p)
    {
        for (size_t i = 0; i < p.valori.size(); ++i) {
            const Valore& v = p.valori[i];
            const int n = int(i) + 1;
            switch (v.tipo) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(s, n, v.intero);
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(s, n, v.reale);
                break;
            case SQLITE_TEXT:
                sqlite3_bind_text(s, n, v.byte.data(), int(v.byte.size()), SQLITE_STATIC);
                break;
            case SQLITE_BLOB:
                sqlite3_bind_blob(s, n, v.byte.data(), int(v.byte.size()), SQLITE_STATIC);
                break;
            default:
                sqlite3_bind_null(s, n);
                break;
            }
        }
        const int colonne = sqlite3_column_count(s);
        for (int passo = 0; p.passi < 0 || passo < p.passi; ++passo) {
            const int rc = sqlite3_step(s);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW) {
                errore(sqlite3_db_handle(s));
                break;
            }
            ++righe_;
            for (int c = 0; c < colonne; ++c) {
                switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER:
                    impronta_ += quint64(sqlite3_column_int64(s, c));
                    break;
                case SQLITE_FLOAT:
                    impronta_ += quint64(sqlite3_column_double(s, c));
                    break;
                case SQLITE_TEXT:
                    impronta_ += quintptr(sqlite3_column_text(s, c)) + quint64(sqlite3_column_bytes(s, c));
                    break;
                case SQLITE_BLOB:
                    impronta_ += quintptr(sqlite3_column_blob(s, c)) + quint64(sqlite3_column_bytes(s, c));
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// ---- the actions --------------------------------------------------------------------

struct Riga {
    std::string azione;
    double programma = 0, sql = 0;
    double programmaCpu = 0, sqlCpu = 0;
    int istruzioni = 0;
    qint64 righe = 0;
    int errori = 0;
};
std::vector<Riga> tabella;

// The statements of an action, the runs of the same text together: runs,
// rows, values bound to the first run, the text.
void Elenca(const char* nome, const std::vector<db::IstruzioneEseguita>& istruzioni, const QHash<QString, double>& tempi)
{
    struct Voce {
        int corse = 0;
        qint64 righe = 0;
        qsizetype valori = 0;
    };
    QHash<QString, Voce> voci;
    QStringList ordine;
    for (const db::IstruzioneEseguita& i : istruzioni) {
        auto it = voci.find(i.sql);
        if (it == voci.end()) {
            it = voci.insert(i.sql, Voce{0, 0, i.valori.size()});
            ordine << i.sql;
        }
        ++it->corse;
        it->righe += i.righe;
    }
    std::fprintf(stderr, "%s: %zu statements (runs, rows, values of the first run, SQL ms of the last round)\n", nome,
                 istruzioni.size());
    for (const QString& sql : ordine) {
        const Voce& v = voci[sql];
        std::fprintf(stderr, "  %5d x %8lld rows, %4lld values, %8.2f ms: %s\n", v.corse, static_cast<long long>(v.righe),
                     static_cast<long long>(v.valori), tempi.value(sql), qPrintable(QString(sql).simplified()));
    }
}

// The action's rounds and its SQL's, one after the other.
void Misura(benchmark::State& st, const char* nome, const std::function<void()>& azione)
{
    for (auto _ : st) {
        azione();  // warm: the program's caches, the archive's pages
        std::vector<db::IstruzioneEseguita> istruzioni;
        {
            db::CatturaIstruzioni cattura;
            azione();
            istruzioni = cattura.Istruzioni();
        }
        std::unique_ptr<Ripetizione> r;
        try {
            r = std::make_unique<Ripetizione>(lavoro.archivio, istruzioni);
        } catch (const std::exception& e) {
            st.SkipWithError(e.what());
            return;
        }
        // Each timed round follows a round of its own kind, so that it finds
        // the state a desk repeating it finds (its pages in memory, the
        // processor's caches warm); the action's and the SQL's take turns,
        // so that a change of load on the machine falls on both alike.
        std::vector<double> programma, sql, programmaCpu, sqlCpu;
        for (int g = 0; g < giri; ++g) {
            azione();
            const Cronometro t;
            azione();
            const Tempo tp = t.Fine();
            programma.push_back(tp.ms);
            programmaCpu.push_back(tp.cpu);
            r->Giro();
            const Tempo ts = r->Giro();
            sql.push_back(ts.ms);
            sqlCpu.push_back(ts.cpu);
        }
        if (elenca)
            Elenca(nome, istruzioni, r->TempiPerTesto());
        Riga riga{nome,           Mediana(programma),    Mediana(sql), Mediana(programmaCpu), Mediana(sqlCpu),
                  r->Istruzioni(), r->RigheProgramma(), r->Errori()};
        st.counters["programma_ms"] = riga.programma;
        st.counters["sql_ms"] = riga.sql;
        st.counters["rapporto"] = riga.sql > 0 ? riga.programma / riga.sql : 0;
        st.counters["rapporto_cpu"] = riga.sqlCpu > 0 ? riga.programmaCpu / riga.sqlCpu : 0;
        st.counters["istruzioni"] = riga.istruzioni;
        st.counters["righe"] = static_cast<double>(riga.righe);
        if (r->Righe() != r->RigheProgramma())
            std::fprintf(stderr, "%s: the SQL read %lld rows, the program %lld\n", nome, static_cast<long long>(r->Righe()),
                         static_cast<long long>(r->RigheProgramma()));
        if (r->Errori())
            std::fprintf(stderr, "%s: %d statements failed when run again (%s)\n", nome, r->Errori(),
                         r->PrimoErrore().c_str());
        benchmark::DoNotOptimize(r->Impronta());
        tabella.push_back(riga);
    }
}

#define AZIONE(f) BENCHMARK(f)->Unit(benchmark::kMillisecond)->Iterations(1)

// The document statistics window on every document of the archive (every
// type marked, the period cleared), in a grouping.
void Statistiche(benchmark::State& st, const char* nome, bool perArticolo)
{
    using reports::statistics::StatisticheVendita;
    auto& w = ui::Forms::get<StatisticheVendita>();
    w.Show();
    w.TuttiDoc->Click();
    (perArticolo ? w.RaggruppaArticoli : w.RaggruppaFatture)->SetValue(true);
    w.Command2->Click();  // "every date": the period emptied
    Misura(st, nome, [&] { w.Aggiorna_Click(); });
    st.SetLabel(std::to_string(w.TestateFatt->Rows() - 1) + " righe");
    grande::Chiudi(w);
}

void BM_StatisticheDocumento(benchmark::State& st) { Statistiche(st, "statistiche documenti, per documento", false); }
AZIONE(BM_StatisticheDocumento);

void BM_StatisticheArticolo(benchmark::State& st) { Statistiche(st, "statistiche documenti, per articolo", true); }
AZIONE(BM_StatisticheArticolo);

void BM_StampaSituazione(benchmark::State& st)
{
    const QString pdf = lavoro.cartella + S("/situazione.pdf");
    auto& f = FinestraStampaSituazione(pdf, QDate(Anno, 7, 1), QDate(Anno, 7, 30));
    bool fallita = false;
    Misura(st, "stampa situazione, 30 giorni", [&] {
        QFile::remove(pdf);
        f.Command1_Click();
        fallita = fallita || !f.StampaGen().lastResult().ok || !QFile::exists(pdf);
    });
    if (fallita)
        st.SkipWithError(f.StampaGen().lastErrorText().toStdString().c_str());
    st.SetLabel(std::to_string(f.StampaGen().lastResult().pages) + " pagine");
    grande::Chiudi(f);
    QFile::remove(pdf);
}
AZIONE(BM_StampaSituazione);

void BM_Storico(benchmark::State& st)
{
    using reports::history::F_StoricoPrenotazioni;
    auto& f = ui::Forms::get<F_StoricoPrenotazioni>();
    f.Show();
    f.AnnoDiRiferimento->SetText(QString::number(Anno));
    Misura(st, "storico, le due viste", [&] {
        f.VisualizzaPrenotazioni->SetValue(true);
        f.AggiornaGriglia_Click();
        f.VisualizzaArticoli->SetValue(true);
        f.AggiornaGriglia_Click();
    });
    ui::Forms::Unload<F_StoricoPrenotazioni>();
}
AZIONE(BM_Storico);

void BM_MappaStagione(benchmark::State& st)
{
    auto& f = ui::Forms::get<beach::main::F_Spiaggia>();
    f.Show();
    f.mVisualizzaPagamenti->SetChecked(true);
    f.mVisualizzaGiornalieri->SetChecked(true);
    QCoreApplication::processEvents();
    f.Dal->SetValue(grande::InizioStagione(Anno));
    f.Al->SetValue(grande::FineStagione(Anno));
    Misura(st, "mappa della stagione", [&] {
        f.Aggiorna_Click();
        f.Mappa->viewport()->repaint();
    });
}
AZIONE(BM_MappaStagione);

void BM_GrigliaIngressiStagione(benchmark::State& st)
{
    entries::F_Ingressi& f = ui::Forms::get<entries::F_Ingressi>();
    f.DaData->SetText(grande::InizioStagione(Anno).toString(S("dd/MM/yyyy")));
    f.AData->SetText(grande::FineStagione(Anno).toString(S("dd/MM/yyyy")));
    Misura(st, "ingressi della stagione, griglia", [&] { f.AggiornaGriglia_Click(); });
}
AZIONE(BM_GrigliaIngressiStagione);

void BM_ElencoIngressiStagione(benchmark::State& st)
{
    Misura(st, "ingressi della stagione, elenco", [] {
        benchmark::DoNotOptimize(entries::LeggiElencoIngressi(grande::InizioStagione(Anno), grande::FineStagione(Anno)).Righe());
    });
}
AZIONE(BM_ElencoIngressiStagione);

till::SelezioneIncassi Stagione()
{
    till::SelezioneIncassi sel;
    sel.Dal = grande::InizioStagione(Anno).toString(S("dd/MM/yyyy"));
    sel.Al = grande::FineStagione(Anno).toString(S("dd/MM/yyyy"));
    return sel;
}

void BM_GrigliaCassaStagione(benchmark::State& st)
{
    auto& f = ui::Forms::get<till::F_Incassi>();
    f.Show();
    f.Dal->SetText(grande::InizioStagione(Anno).toString(S("dd/MM/yyyy")));
    f.Al->SetText(grande::FineStagione(Anno).toString(S("dd/MM/yyyy")));
    QCoreApplication::processEvents();
    Misura(st, "cassa della stagione, finestra", [&] {
        f.Aggiorna_Click();
        QCoreApplication::processEvents();
        f.RigheArt->viewport()->repaint();
    });
    ui::Forms::Unload<till::F_Incassi>();
}
AZIONE(BM_GrigliaCassaStagione);

void BM_CassaStagioneElenco(benchmark::State& st)
{
    const auto sel = Stagione();
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    Misura(st, "cassa della stagione, elenco", [&] { benchmark::DoNotOptimize(till::LeggiMovimenti(d, sel).size()); });
}
AZIONE(BM_CassaStagioneElenco);

void StampaTabella()
{
    if (tabella.empty())
        return;
    std::printf("\n%d season(s), medians of %d rounds; CPU: processor time of the process, all its threads\n", stagioni,
                giri);
    std::printf("| %-40s | %10s | %6s | %20s | %5s | %7s | %6s | %9s |\n", "action", "program ms", "SQL ms",
                "statements / rows", "ratio", "prog CPU", "SQL CPU", "CPU ratio");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(42, '-').c_str(), std::string(11, '-').c_str(),
                std::string(7, '-').c_str(), std::string(21, '-').c_str(), std::string(6, '-').c_str(),
                std::string(9, '-').c_str(), std::string(8, '-').c_str(), std::string(10, '-').c_str());
    for (const Riga& r : tabella) {
        const std::string conti = std::to_string(r.istruzioni) + " / " + std::to_string(r.righe);
        std::printf("| %-40s | %10.0f | %6.0f | %20s | %5.2f | %8.0f | %7.0f | %9.2f |%s\n", r.azione.c_str(), r.programma,
                    r.sql, conti.c_str(), r.sql > 0 ? r.programma / r.sql : 0.0, r.programmaCpu, r.sqlCpu,
                    r.sqlCpu > 0 ? r.programmaCpu / r.sqlCpu : 0.0, r.errori ? " (errors in the SQL run)" : "");
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    sys::KeepLargeBlocksInHeap();  // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // --stagioni=N, --giri=N and --istruzioni are ours; the rest goes to the benchmark library.
    std::vector<char*> argomenti = grande::Argomenti(argc, argv, stagioni, [](const char* a) {
        if (std::strncmp(a, "--giri=", 7) == 0)
            giri = qBound(1, std::atoi(a + 7), 100);
        else if (std::strcmp(a, "--istruzioni") == 0)
            elenca = true;
        else
            return false;
        return true;
    });
    int n = static_cast<int>(argomenti.size());
    QApplication app(n, argomenti.data());
    ui::ScriptedDialogs silenzio([](const QString&) {});
    lavoro = grande::PreparaLavoro(stagioni);
    benchmark::Initialize(&n, argomenti.data());
    benchmark::RunSpecifiedBenchmarks();
    StampaTabella();
    beach::main::UscitaConsentita = true;
    ui::Forms::UnloadAll();
    benchmark::Shutdown();
    grande::RimuoviLavoro(lavoro);
    return 0;
}
