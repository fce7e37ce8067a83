// The indexes an existing archive lacks, one short transaction each.
#include "archive/CompletamentoIndici.h"

#include "archive/F_AllineamentoInCorso.h"
#include "archive/ProceduraTabella.h"
#include "core/LavoroInCorso.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

Q_LOGGING_CATEGORY(lcIndici, "ondaris.archive.indici", QtInfoMsg)

namespace archive {
namespace {

// Rifiutato: the index was made, but its commit met readers of other desks,
// and it was undone rather than waiting for them. Rinviato: the index was
// made, but writing it would keep the other computers from reading for too
// long; it was undone, to be made when they have left the archive.
enum class Esito { Fatto, Occupato, Rifiutato, Rinviato, Guasto, Fermato };

bool Occupato(int numero) { return numero == db::err::Locked || numero == db::err::ExclusiveElsewhere; }

void Dormi(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

QString Nome(const IndiceMancante& m)
{
    return QStringLiteral("%1.%2").arg(QLatin1String(m.tabella->nome), QLatin1String(m.indice->nome));
}

bool AltriComputer(const QString& file);

// While alive, the statement under way on the connection ends as soon as stop
// is set; as soon as the pages it holds in memory outgrow memoriaMassima (when
// not negative); and, when file is given (the pages written to the archive
// before the commit, which holds it alone from then on), as soon as another
// computer opens the archive, so that it waits only for the index's undoing.
class Interruzione {
public:
    enum class Motivo { Nessuno, Fermato, Memoria, AltroComputer };

    Interruzione(db::Database& d, const std::atomic<bool>* stop, qint64 memoriaMassima = -1,
                 const QString* file = nullptr)
        : d_(d), stop_(stop), memoriaMassima_(memoriaMassima), file_(file)
    {
        controllo_.start();
        if (attivo())
            sqlite3_progress_handler(d_.handle(), 10000, &Interruzione::Passo, this);
    }
    ~Interruzione()
    {
        if (attivo() && d_.IsOpen())
            d_.EndProgressHandler();
    }
    Interruzione(const Interruzione&) = delete;
    Interruzione& operator=(const Interruzione&) = delete;

    Motivo motivo() const { return motivo_; }
    qint64 memoria() const { return memoria_; }

private:
    bool attivo() const { return stop_ || memoriaMassima_ >= 0 || file_; }
    static int Passo(void* p)
    {
        auto* i = static_cast<Interruzione*>(p);
        if (i->stop_ && i->stop_->load()) {
            i->motivo_ = Motivo::Fermato;
            return 1;
        }
        if (i->memoriaMassima_ >= 0) {
            int ora = 0, massimo = 0;
            if (sqlite3_db_status(i->d_.handle(), SQLITE_DBSTATUS_CACHE_USED, &ora, &massimo, 0) == SQLITE_OK) {
                i->memoria_ = std::max<qint64>(i->memoria_, ora);
                if (ora > i->memoriaMassima_) {
                    i->motivo_ = Motivo::Memoria;
                    return 1;
                }
            }
        }
        if (i->file_ && i->controllo_.elapsed() >= 250) {
            i->controllo_.restart();
            if (AltriComputer(*i->file_)) {
                i->motivo_ = Motivo::AltroComputer;
                return 1;
            }
        }
        return 0;
    }
    db::Database& d_;
    const std::atomic<bool>* stop_;
    qint64 memoriaMassima_;
    const QString* file_;
    QElapsedTimer controllo_;
    Motivo motivo_ = Motivo::Nessuno;
    qint64 memoria_ = 0;
};

bool Fermato(const std::atomic<bool>* stop) { return stop && stop->load(); }

// Whether a computer other than this one holds the archive open.
bool AltriComputer(const QString& file)
{
    const QString questo = db::Database::ComputerName();
    for (const QString& nome : db::Database::ConnectedComputers(file))
        if (nome.compare(questo, Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

// The archive's write speed, in bytes a millisecond: the slowest that a
// commit of a large index has measured (0: none yet). A share or a disk busy
// with other work writes slower than it can: the slowest seen is the one
// counted on.
std::atomic<double> scritturaMisurata{0};
constexpr qint64 CommitMisurabile = 8 * 1000 * 1000;

qint64 Numero(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// The pages the transaction under way has added to the archive's tree: those
// at the file's end and those taken from its free list.
struct Pagine {
    qint64 totali = 0, libere = 0;
    static Pagine Leggi(db::Database& d)
    {
        return {Numero(d.handle(), "PRAGMA page_count"), Numero(d.handle(), "PRAGMA freelist_count")};
    }
};

void Annulla(db::Database& d)
{
    try {
        if (d.InTransaction())
            d.Rollback();
    } catch (const std::exception&) {
    }
}

// Whether the archive can be had alone at this moment: no other connection
// reads or writes it. The lock is taken and given back at once, never waited
// for, so that a reader of another desk is kept out for no more than the
// test itself.
bool ArchivioLibero(db::Database& d)
{
    sqlite3* h = d.handle();
    const int rc = sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(h))
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

// One index in a transaction of its own. It is begun only when the archive
// is free (no other connection reads or writes: a busy archive is tried again
// later), so that its commit will most likely find it free too. While the
// index is made, other desks go on reading; their saves wait for it. A commit
// that cannot have the archive at once is not waited for: waiting would keep
// every new reader out (the engine lets the readers under way finish without
// letting new ones in), so the index is undone, every lock given back, and
// made again later.
//
// limiteByte (when not negative: other computers hold the archive) is the
// most the commit may write: a larger index is undone (Rinviato). byte is told
// how much it wrote, or would have (at least). Until its commit the index's
// pages stay in memory while other computers hold the archive: writing them
// to the archive earlier takes the archive alone (or, while one of them
// reads, keeps every new reader out) until the commit, for as long as the
// rest of the index takes. So an index that outgrows limiteByte in memory
// too is broken off there, never held whole. With no other computer on the
// archive, the pages beyond the connection's cache are written to the
// archive as the index is made, and the memory stays that of the cache;
// a computer that opens the archive meanwhile breaks the index off (Rifiutato).
Esito AggiungiUno(db::Database& d, const QString& file, const IndiceMancante& m, const std::atomic<bool>* stop,
                  qint64 limiteByte, qint64& byte)
{
    const QString tabella = QString::fromLatin1(m.tabella->nome);
    const bool solo = limiteByte < 0;
    sqlite3_exec(d.handle(), solo ? "PRAGMA cache_spill=ON" : "PRAGMA cache_spill=OFF", nullptr, nullptr, nullptr);
    // The most the connection's pages may take in memory: its cache, which
    // holds the pages read, and the index's pages up to limiteByte.
    qint64 memoriaMassima = -1;
    if (!solo) {
        const qint64 cache = Numero(d.handle(), "PRAGMA cache_size");
        const qint64 pagina = Numero(d.handle(), "PRAGMA page_size");
        memoriaMassima = limiteByte + (cache < 0 ? -cache * 1024 : cache * std::max<qint64>(pagina, 0));
    }
    std::optional<Interruzione> interruzione;
    try {
        if (!ArchivioLibero(d))
            return Esito::Occupato;
        d.BeginTrans();
    } catch (const db::DbError& e) {
        if (Occupato(e.number()))
            return Esito::Occupato;
        qCWarning(lcIndici).noquote() << Nome(m) << "not begun:" << e.number() << e.description();
        return Esito::Guasto;
    }
    bool fatto = false;
    try {
        // Another desk may have added it meanwhile.
        const db::TableDef def = d.GetTableDef(tabella);
        const db::IndexDef* presente = def.index(QString::fromLatin1(m.indice->nome));
        if (!presente || !presente->inFile) {
            const Pagine prima = Pagine::Leggi(d);
            interruzione.emplace(d, stop, memoriaMassima, solo ? &file : nullptr);
            d.AppendIndex(tabella, ComeIndexDef(*m.indice));
            interruzione.reset();
            const Pagine dopo = Pagine::Leggi(d);
            const qint64 pagina = Numero(d.handle(), "PRAGMA page_size");
            if (prima.totali >= 0 && dopo.totali >= 0 && prima.libere >= 0 && dopo.libere >= 0 && pagina > 0)
                byte = std::max<qint64>(0, (dopo.totali - prima.totali) + (prima.libere - dopo.libere)) * pagina;
        }
        fatto = true;
        if (limiteByte >= 0 && byte > limiteByte) {
            Annulla(d);
            return Esito::Rinviato;
        }
        QElapsedTimer commit;
        commit.start();
        d.CommitTrans();
        const qint64 ms = commit.elapsed();
        if (byte >= CommitMisurabile) {
            const double misurata = double(byte) / double(std::max<qint64>(1, ms));
            const double prima = scritturaMisurata.load();
            if (prima <= 0 || misurata < prima)
                scritturaMisurata = misurata;
        }
        qCDebug(lcIndici).noquote() << Nome(m) << "committed in" << ms << "ms," << byte << "bytes";
        return Esito::Fatto;
    } catch (const db::DbError& e) {
        const Interruzione::Motivo motivo = interruzione ? interruzione->motivo() : Interruzione::Motivo::Nessuno;
        if (motivo == Interruzione::Motivo::Memoria)
            byte = std::max(limiteByte + 1, interruzione->memoria() - (memoriaMassima - limiteByte));
        interruzione.reset();
        Annulla(d);
        if (e.number() == db::err::IndexExists)
            return Esito::Fatto;
        if (Fermato(stop))
            return Esito::Fermato;
        if (motivo == Interruzione::Motivo::Memoria)
            return Esito::Rinviato;
        if (motivo == Interruzione::Motivo::AltroComputer) {
            qCInfo(lcIndici).noquote() << Nome(m) << "broken off: another computer opened the archive";
            return Esito::Rifiutato;
        }
        if (Occupato(e.number()))
            return fatto ? Esito::Rifiutato : Esito::Occupato;
        qCWarning(lcIndici).noquote() << Nome(m) << "not added:" << e.number() << e.description();
        return Esito::Guasto;
    } catch (const std::exception& e) {
        interruzione.reset();
        Annulla(d);
        qCWarning(lcIndici).noquote() << Nome(m) << "not added:" << e.what();
        return Esito::Guasto;
    }
}

// The connection of a pass (how it holds an index's pages: AggiungiUno).
db::Database ApriPerIndici(const QString& file)
{
    return db::Database::Open(file);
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
            // One read transaction: once its first read has the archive, the
            // other desks' commits wait for the rest of it. Read statement by
            // statement, the list would be begun again at every commit of
            // another desk, and another desk saving often would keep it from
            // ever being read on a slow computer.
            // (BEGIN alone takes no lock; the first read takes it, or tells
            // the lock it met as any read does.)
            sqlite3* h = d.handle();
            sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
            std::vector<IndiceMancante> v;
            try {
                d.OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_schema")).Close();
                for (const DefinizioneTabella& tab : TabelleArchivio())
                    for (const DefinizioneIndice* i : IndiciMancantiOErrore(d, tab))
                        v.push_back({&tab, i});
            } catch (...) {
                if (!sqlite3_get_autocommit(h))
                    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            if (!sqlite3_get_autocommit(h))
                sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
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
        qint64 byte = -1;  // its size, once made and undone as too large
    };
    std::vector<InAttesa> attesa;
    for (const IndiceMancante& m : daFare)
        attesa.push_back({m});

    // The most an index's commit may write while other computers hold the
    // archive (negative: no other computer, no bound): what memory may hold
    // of it, and what can be written within confermaMassimaMs.
    const auto limite = [&]() -> qint64 {
        if (!AltriComputer(file))
            return -1;
        qint64 l = qint64(regole.memoriaMassimaMB) * 1000 * 1000;
        if (regole.confermaMassimaMs > 0) {
            const double misurata = scritturaMisurata.load();
            const double perMs = misurata > 0 ? misurata : regole.scritturaMBs * 1000.0;
            l = std::min(l, qint64(perMs * regole.confermaMassimaMs));
        }
        return l;
    };

    db::Database d;
    QElapsedTimer senzaProgressi;
    senzaProgressi.start();
    qint64 tenutoMs = 0;  // the archive held, index after index, since it was last left free
    while (!attesa.empty() && !Fermato(stop)) {
        if (!d.IsOpen()) {
            try {
                d = ApriPerIndici(file);
            } catch (const db::DbError& e) {
                if (!Occupato(e.number())) {
                    qCWarning(lcIndici).noquote() << "indexes not completed:" << e.number() << e.description();
                    return {};
                }
            }
        }
        bool progressi = false;
        bool occupato = false;
        bool rinviati = false;
        for (auto it = attesa.begin(); d.IsOpen() && it != attesa.end() && !Fermato(stop);) {
            const qint64 limiteByte = limite();
            if (limiteByte >= 0 && it->byte > limiteByte) {
                rinviati = true;
                ++it;
                continue;
            }
            if (tenutoMs >= regole.lavoroMassimoMs) {
                Dormi(regole.pausaMs);
                tenutoMs = 0;
            }
            QElapsedTimer t;
            t.start();
            qint64 byte = -1;
            const Esito e = AggiungiUno(d, file, it->m, stop, limiteByte, byte);
            qCDebug(lcIndici).noquote() << Nome(it->m) << int(e) << t.elapsed() << "ms";
            if (e == Esito::Fatto) {
                const qint64 durata = t.elapsed();
                tenutoMs += durata;
                it = attesa.erase(it);
                progressi = true;
                if (avanzamento)
                    avanzamento(++fatti, totale);
                // A save another desk began meanwhile has waited this index
                // out, its pauses between tries growing with the wait: the
                // archive is left free long enough for its next try.
                if (!attesa.empty() && !Fermato(stop) && tenutoMs < regole.lavoroMassimoMs) {
                    const int libero = int(std::min<qint64>(durata, regole.pausaMs));
                    if (libero > 0) {
                        Dormi(libero);
                        tenutoMs = std::max<qint64>(0, tenutoMs - libero);
                    }
                }
            } else if (e == Esito::Occupato) {
                // Another desk reads or writes: every index would meet the same lock.
                tenutoMs = 0;
                occupato = true;
                break;
            } else if (e == Esito::Rifiutato) {
                // Another desk was reading at the commit: the other desks get
                // at least as long as the index took before it is made again.
                tenutoMs = 0;
                occupato = true;
                Dormi(int(std::clamp<qint64>(t.elapsed(), regole.pausaMs, 4 * regole.pausaMs + 1000)));
                break;
            } else if (e == Esito::Rinviato) {
                // Made again once the other computers have left the archive;
                // their saves waited for it, and get as long before the next one.
                qCInfo(lcIndici).noquote() << Nome(it->m) << "waits for the other computers to leave the archive:"
                                           << byte << "bytes";
                it->byte = byte;
                rinviati = true;
                tenutoMs = 0;
                Dormi(int(std::clamp<qint64>(t.elapsed(), regole.pausaMs, 4 * regole.pausaMs + 1000)));
                ++it;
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
        // At the start, those that wait for the other computers to leave go
        // to the background at once.
        if (!attesa.empty() && !progressi && !occupato && rinviati && regole.attesaMassimaMs > 0)
            break;
        if (!attesa.empty() && !progressi && (occupato || !d.IsOpen()))
            Dormi(occupato ? std::max(20, regole.pausaMs / 5) : regole.pausaMs);
        else if (!attesa.empty() && !progressi && rinviati)
            Dormi(std::max(1000, 4 * regole.pausaMs));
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

namespace {

// What the archive lacks, read as soon as the archive allows; empty when
// stopped first or when it cannot be read for another reason.
std::vector<IndiceMancante> LeggiQuandoPossibile(const QString& file, const std::atomic<bool>& stop)
{
    while (!stop) {
        try {
            return LeggiIndiciDaAggiungere(file, 500);
        } catch (const db::DbError& e) {
            if (!Occupato(e.number())) {
                qCWarning(lcIndici).noquote() << "indexes not read:" << e.number() << e.description();
                return {};
            }
        } catch (const std::exception& e) {
            qCWarning(lcIndici).noquote() << "indexes not read:" << e.what();
            return {};
        }
        Dormi(RegoleIndiciAvvio().pausaMs);
    }
    return {};
}

// The background pass over daFare, or, without a list, over what the
// archive lacks once it can be read.
void AvviaSottofondo(const QString& file, std::optional<std::vector<IndiceMancante>> daFare, RegoleIndici regole)
{
    Sottofondo& s = sottofondo();
    s.Ferma();
    if (daFare && daFare->empty())
        return;
    regole.attesaMassimaMs = 0;
    if (regole.confermaMassimaMs <= 0)
        regole.confermaMassimaMs = 250;
    std::lock_guard<std::mutex> l(s.m);
    s.inCorso = true;
    s.file = file;
    if (daFare)
        qCInfo(lcIndici) << daFare->size() << "indexes left to the background";
    else
        qCInfo(lcIndici) << "indexes to be read and completed in the background";
    s.filo = std::make_unique<std::thread>([&s, file, daFare = std::move(daFare), regole] {
        const std::vector<IndiceMancante> lista = daFare ? *daFare : LeggiQuandoPossibile(file, s.stop);
        const std::vector<IndiceMancante> rimasti = AggiungiIndici(file, lista, regole, {}, &s.stop);
        if (rimasti.empty() && !s.stop)
            qCInfo(lcIndici) << "indexes completed in the background";
        s.inCorso = false;
    });
}

// Whether a background pass runs on the archive at file.
bool InSottofondo(const QString& file)
{
    Sottofondo& s = sottofondo();
    std::lock_guard<std::mutex> l(s.m);
    return s.filo && s.inCorso && s.file == file;
}

}  // namespace

void CompletaIndiciInSottofondo(const QString& file, std::vector<IndiceMancante> daFare, RegoleIndici regole)
{
    AvviaSottofondo(file, std::move(daFare), regole);
}

void CompletaIndiciArchivio(const QString& file)
{
    // Indexes already left to the background stay there, under its bound:
    // taken back, they would be made behind the notice again, without it,
    // while the other computers that kept them from the start hold the archive.
    if (InSottofondo(file)) {
        qCInfo(lcIndici) << "indexes left to the background pass under way";
        return;
    }
    std::vector<IndiceMancante> mancanti;
    try {
        mancanti = LeggiIndiciDaAggiungere(file, std::max(RegoleIndiciAvvio().attesaMassimaMs, 2000));
    } catch (const db::DbError& e) {
        qCWarning(lcIndici).noquote() << "indexes not read:" << e.number() << e.description();
        // Held by another desk past the bound: the background pass reads
        // them as soon as the archive allows, and adds them.
        if (Occupato(e.number()))
            AvviaSottofondo(file, std::nullopt, RegoleIndiciAvvio());
        return;
    } catch (const std::exception& e) {
        qCWarning(lcIndici).noquote() << "indexes not completed:" << e.what();
        return;
    }
    if (mancanti.empty())
        return;
    // A pass of an earlier check on another archive, or one just ending, is ended first.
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
        qCWarning(lcIndici).noquote() << "indexes not read:" << e.number() << e.description();
        if (Occupato(e.number()))
            AvviaSottofondo(file_, std::nullopt, RegoleIndiciAvvio());
    } catch (const std::exception& e) {
        qCWarning(lcIndici).noquote() << "indexes not completed:" << e.what();
    }
}

}  // namespace archive
