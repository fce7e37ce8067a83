// The indexes an existing archive lacks, one short transaction each.
#include "archive/CompletamentoIndici.h"

#include "archive/F_AllineamentoInCorso.h"
#include "archive/ProceduraTabella.h"
#include "core/LavoroInCorso.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

Q_LOGGING_CATEGORY(lcIndici, "ondaris.archive.indici", QtInfoMsg)

namespace archive {
namespace {

enum class Esito { Fatto, Occupato, Guasto, Fermato };

bool Occupato(int numero) { return numero == db::err::Locked || numero == db::err::ExclusiveElsewhere; }

void Dormi(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

QString Nome(const IndiceMancante& m)
{
    return QStringLiteral("%1.%2").arg(QLatin1String(m.tabella->nome), QLatin1String(m.indice->nome));
}

// While alive, a statement of the connection under way ends as soon as stop is set.
class Interruzione {
public:
    Interruzione(db::Database& d, const std::atomic<bool>* stop) : d_(d), stop_(stop)
    {
        if (stop_)
            sqlite3_progress_handler(d_.handle(), 10000, &Interruzione::Passo, this);
    }
    ~Interruzione()
    {
        if (stop_ && d_.IsOpen())
            sqlite3_progress_handler(d_.handle(), 0, nullptr, nullptr);
    }
    Interruzione(const Interruzione&) = delete;
    Interruzione& operator=(const Interruzione&) = delete;

private:
    static int Passo(void* p) { return static_cast<Interruzione*>(p)->stop_->load() ? 1 : 0; }
    db::Database& d_;
    const std::atomic<bool>* stop_;
};

bool Fermato(const std::atomic<bool>* stop) { return stop && stop->load(); }

void Annulla(db::Database& d)
{
    try {
        if (d.InTransaction())
            d.Rollback();
    } catch (const std::exception&) {
    }
}

// One index in a transaction of its own. The transaction begins only when no
// other connection writes (no wait: a busy archive is tried again later).
Esito AggiungiUno(db::Database& d, const IndiceMancante& m, const std::atomic<bool>* stop)
{
    const QString tabella = QString::fromLatin1(m.tabella->nome);
    try {
        d.BeginTrans();
    } catch (const db::DbError& e) {
        if (Occupato(e.number()))
            return Esito::Occupato;
        qCWarning(lcIndici).noquote() << Nome(m) << "not begun:" << e.number() << e.description();
        return Esito::Guasto;
    }
    try {
        // Another desk may have added it meanwhile.
        const db::TableDef def = d.GetTableDef(tabella);
        if (!def.index(QString::fromLatin1(m.indice->nome))) {
            Interruzione interruzione(d, stop);
            d.AppendIndex(tabella, ComeIndexDef(*m.indice));
        }
        // The commit waits for the readers of other desks to end, which the
        // engine lets finish without letting new ones in.
        QElapsedTimer attesa;
        attesa.start();
        for (;;) {
            try {
                d.CommitTrans();
                return Esito::Fatto;
            } catch (const db::DbError& e) {
                if (!Occupato(e.number()) || attesa.elapsed() > 10000 || Fermato(stop))
                    throw;
                Dormi(5);
            }
        }
    } catch (const db::DbError& e) {
        Annulla(d);
        if (e.number() == db::err::IndexExists)
            return Esito::Fatto;
        if (Fermato(stop))
            return Esito::Fermato;
        if (Occupato(e.number()))
            return Esito::Occupato;
        qCWarning(lcIndici).noquote() << Nome(m) << "not added:" << e.number() << e.description();
        return Esito::Guasto;
    } catch (const std::exception& e) {
        Annulla(d);
        qCWarning(lcIndici).noquote() << Nome(m) << "not added:" << e.what();
        return Esito::Guasto;
    }
}

}  // namespace

RegoleIndici& RegoleIndiciAvvio()
{
    static RegoleIndici r;
    return r;
}

std::vector<IndiceMancante> IndiciDaAggiungere(const db::Database& d)
{
    std::vector<IndiceMancante> v;
    for (const DefinizioneTabella& t : TabelleArchivio())
        for (const DefinizioneIndice* i : IndiciMancanti(d, t))
            v.push_back({&t, i});
    return v;
}

std::vector<IndiceMancante> LeggiIndiciDaAggiungere(const QString& file, int attesaMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        try {
            db::Database d = db::Database::Open(file);
            std::vector<IndiceMancante> v;
            for (const DefinizioneTabella& tab : TabelleArchivio())
                for (const DefinizioneIndice* i : IndiciMancantiOErrore(d, tab))
                    v.push_back({&tab, i});
            d.Close();
            return v;
        } catch (const db::DbError& e) {
            if (!Occupato(e.number()) || t.elapsed() >= attesaMs)
                throw;
            Dormi(20);
        }
    }
}

std::vector<IndiceMancante> AggiungiIndici(const QString& file, std::vector<IndiceMancante> daFare,
                                           const RegoleIndici& regole,
                                           const std::function<void(int, int)>& avanzamento,
                                           const std::atomic<bool>* stop)
{
    const int totale = int(daFare.size());
    int fatti = 0;
    if (avanzamento)
        avanzamento(0, totale);
    struct InAttesa {
        IndiceMancante m;
        int guasti = 0;
    };
    std::vector<InAttesa> attesa;
    for (const IndiceMancante& m : daFare)
        attesa.push_back({m});

    db::Database d;
    QElapsedTimer senzaProgressi;
    senzaProgressi.start();
    qint64 tenutoMs = 0;  // the archive held, index after index, since it was last left free
    while (!attesa.empty() && !Fermato(stop)) {
        if (!d.IsOpen()) {
            try {
                d = db::Database::Open(file);
            } catch (const db::DbError& e) {
                if (!Occupato(e.number())) {
                    qCWarning(lcIndici).noquote() << "indexes not completed:" << e.number() << e.description();
                    return {};
                }
            }
        }
        bool progressi = false;
        bool occupato = false;
        for (auto it = attesa.begin(); d.IsOpen() && it != attesa.end() && !Fermato(stop);) {
            if (tenutoMs >= regole.lavoroMassimoMs) {
                Dormi(regole.pausaMs);
                tenutoMs = 0;
            }
            QElapsedTimer t;
            t.start();
            const Esito e = AggiungiUno(d, it->m, stop);
            qCDebug(lcIndici).noquote() << Nome(it->m) << int(e) << t.elapsed() << "ms";
            if (e == Esito::Fatto) {
                tenutoMs += t.elapsed();
                it = attesa.erase(it);
                progressi = true;
                if (avanzamento)
                    avanzamento(++fatti, totale);
            } else if (e == Esito::Occupato) {
                // Another desk writes: every index would meet the same lock.
                tenutoMs = 0;
                occupato = true;
                break;
            } else if (e == Esito::Guasto) {
                tenutoMs = 0;
                if (++it->guasti >= regole.tentativiGuasto) {
                    qCWarning(lcIndici).noquote() << Nome(it->m) << "left for a later start";
                    it = attesa.erase(it);
                } else {
                    ++it;
                }
            } else {
                break;
            }
        }
        if (progressi) {
            senzaProgressi.restart();
        } else if (regole.attesaMassimaMs > 0 && senzaProgressi.elapsed() >= regole.attesaMassimaMs) {
            break;
        }
        if (!attesa.empty() && !progressi && (occupato || !d.IsOpen()))
            Dormi(occupato ? std::max(20, regole.pausaMs / 5) : regole.pausaMs);
    }
    try {
        d.Close();
    } catch (const std::exception&) {
    }
    std::vector<IndiceMancante> rimasti;
    for (const InAttesa& a : attesa)
        rimasti.push_back(a.m);
    return rimasti;
}

namespace {

struct Sottofondo {
    std::mutex m;
    std::unique_ptr<std::thread> filo;
    std::atomic<bool> stop{false};
    std::atomic<bool> inCorso{false};
    QString file;  // the archive of the pass under way

    void Ferma()
    {
        std::lock_guard<std::mutex> l(m);
        if (!filo)
            return;
        stop = true;
        filo->join();
        filo.reset();
        stop = false;
    }
    ~Sottofondo() { Ferma(); }
};

Sottofondo& sottofondo()
{
    static Sottofondo s;
    return s;
}

}  // namespace

void CompletaIndiciInSottofondo(const QString& file, std::vector<IndiceMancante> daFare, RegoleIndici regole)
{
    Sottofondo& s = sottofondo();
    s.Ferma();
    if (daFare.empty())
        return;
    regole.attesaMassimaMs = 0;
    std::lock_guard<std::mutex> l(s.m);
    s.inCorso = true;
    s.file = file;
    qCInfo(lcIndici) << daFare.size() << "indexes left to the background";
    s.filo = std::make_unique<std::thread>([&s, file, daFare = std::move(daFare), regole] {
        const std::vector<IndiceMancante> rimasti = AggiungiIndici(file, daFare, regole, {}, &s.stop);
        if (rimasti.empty())
            qCInfo(lcIndici) << "indexes completed in the background";
        s.inCorso = false;
    });
}

void CompletaIndiciArchivio(const QString& file)
{
    std::vector<IndiceMancante> mancanti;
    try {
        mancanti = LeggiIndiciDaAggiungere(file, std::max(RegoleIndiciAvvio().attesaMassimaMs, 2000));
    } catch (const db::DbError& e) {
        qCWarning(lcIndici).noquote() << "indexes not completed:" << e.number() << e.description();
        return;
    } catch (const std::exception& e) {
        qCWarning(lcIndici).noquote() << "indexes not completed:" << e.what();
        return;
    }
    if (mancanti.empty())
        return;
    // A pass of an earlier check is ended first: this one takes over what it left.
    FermaCompletamentoIndici();
    std::vector<IndiceMancante> rimasti;
    try {
        AvvisoAllineamento avviso;
        core::LavoroInCorso& lavoro = avviso.Lavoro();
        lavoro.InDisparte([&] {
            rimasti = AggiungiIndici(file, mancanti, RegoleIndiciAvvio(),
                                     [&](int fatti, int totale) { lavoro.Avanza(fatti, totale); });
        });
    } catch (const std::exception& e) {
        qCWarning(lcIndici).noquote() << "indexes not completed:" << e.what();
        return;
    }
    if (!rimasti.empty())
        CompletaIndiciInSottofondo(file, std::move(rimasti), RegoleIndiciAvvio());
}

bool CompletamentoIndiciInCorso() { return sottofondo().inCorso; }

void FermaCompletamentoIndici() { sottofondo().Ferma(); }

PausaCompletamentoIndici::PausaCompletamentoIndici()
{
    Sottofondo& s = sottofondo();
    {
        std::lock_guard<std::mutex> l(s.m);
        if (!s.filo || !s.inCorso)
            return;
        file_ = s.file;
    }
    qCInfo(lcIndici) << "background indexes paused";
    s.Ferma();
}

PausaCompletamentoIndici::~PausaCompletamentoIndici()
{
    if (file_.isEmpty())
        return;
    try {
        CompletaIndiciInSottofondo(file_, LeggiIndiciDaAggiungere(file_, 2000), RegoleIndiciAvvio());
    } catch (const db::DbError& e) {
        qCWarning(lcIndici).noquote() << "indexes not completed:" << e.number() << e.description();
    } catch (const std::exception& e) {
        qCWarning(lcIndici).noquote() << "indexes not completed:" << e.what();
    }
}

}  // namespace archive
