// The statement trace: what the layer runs, with its bound values, logged by
// the category "ondaris.db.istruzioni" and kept by the captures that live.
#include "platform/db/Internal.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcIstruzioni, "ondaris.db.istruzioni", QtWarningMsg)

namespace db::detail::trace {

std::atomic<bool> attiva{false};

namespace {
std::atomic<quint64> ultimoNumero{0};
}

quint64 nuovoNumero() { return ++ultimoNumero; }

namespace {

// What the captures share: the statements since the first of them began.
// When the last one ends they are dropped and the generation moves on, so a
// run that ends later leaves them alone.
struct Archivio {
    std::mutex m;
    std::vector<IstruzioneEseguita> istruzioni;
    quint64 generazione = 1;
    int catture = 0;
};

Archivio& archivio()
{
    static Archivio a;
    return a;
}

std::atomic<bool> registra{false};

void ricalcola(int catture) { attiva.store(catture > 0 || registra.load(std::memory_order_relaxed)); }

// A run of a statement on this thread, from its first step to its reset.
struct Corsa {
    sqlite3_stmt* s = nullptr;
    IstruzioneEseguita istruzione;
    quint64 generazione = 0;  // 0: kept by no capture
    size_t posto = 0;
};

// The values bound to a statement not yet stepped, and the runs under way:
// a thread has a few at a time (a read inside another's rows).
struct Filo {
    std::vector<std::pair<sqlite3_stmt*, Params>> legami;
    std::vector<Corsa> corse;
};

thread_local Filo filo;

Params prendiLegami(sqlite3_stmt* s)
{
    for (auto it = filo.legami.begin(); it != filo.legami.end(); ++it) {
        if (it->first == s) {
            Params p = std::move(it->second);
            filo.legami.erase(it);
            return p;
        }
    }
    return {};
}

// A value as the log shows it: its kind and size, never its content (the
// statements carry customers' data and the users' password hashes, which a
// log must not hold in the clear; the in-process capture keeps the values).
QString testoValore(const Value& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QStringLiteral("NULL");
    case QMetaType::QString:
        return QStringLiteral("testo(%1)").arg(v.toString().size());
    case QMetaType::QByteArray:
        return QStringLiteral("binario(%1)").arg(v.toByteArray().size());
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return QStringLiteral("data");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("reale");
    case QMetaType::Bool:
        return QStringLiteral("sì/no");
    default:
        return QStringLiteral("intero");
    }
}

void registraCorsa(const IstruzioneEseguita& i)
{
    if (!registra.load(std::memory_order_relaxed))
        return;
    QStringList valori;
    for (const Value& v : i.valori)
        valori << testoValore(v);
    if (i.script)
        qCDebug(lcIstruzioni).noquote() << "connessione" << i.connessione << "| script:" << i.sql;
    else
        qCDebug(lcIstruzioni).noquote() << "connessione" << i.connessione << "|" << i.sql << "| valori:" << valori.join(QStringLiteral(", ")) << "| passi:" << i.passi
                                        << "righe:" << i.righe;
}

// Appends to the captures; the generation and place of the entry, or 0.
quint64 conserva(const IstruzioneEseguita& i, size_t* posto)
{
    Archivio& a = archivio();
    std::lock_guard<std::mutex> l(a.m);
    if (a.catture == 0)
        return 0;
    *posto = a.istruzioni.size();
    a.istruzioni.push_back(i);
    return a.generazione;
}

}  // namespace

void aggiorna()
{
    const bool log = lcIstruzioni().isDebugEnabled();
    if (log == registra.load(std::memory_order_relaxed))
        return;
    registra.store(log);
    Archivio& a = archivio();
    std::lock_guard<std::mutex> l(a.m);
    ricalcola(a.catture);
}

void legato(sqlite3_stmt* s, int i, const Value& v)
{
    if (i < 1)
        return;
    Params* p = nullptr;
    for (auto& [stmt, valori] : filo.legami) {
        if (stmt == s)
            p = &valori;
    }
    if (!p) {
        filo.legami.emplace_back(s, Params());
        p = &filo.legami.back().second;
    }
    while (p->size() < i)
        p->append(Value());
    (*p)[i - 1] = v;
}

void passo(const Connection& conn, sqlite3_stmt* s, bool riga)
{
    Corsa* c = nullptr;
    for (Corsa& x : filo.corse) {
        if (x.s == s)
            c = &x;
    }
    if (!c) {
        Corsa nuova;
        nuova.s = s;
        nuova.istruzione.sql = QString::fromUtf8(sqlite3_sql(s));
        nuova.istruzione.connessione = conn.numero;
        int trigger = 1;
        nuova.istruzione.senzaTrigger =
            sqlite3_db_config(conn.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &trigger) == SQLITE_OK && trigger == 0;
        nuova.istruzione.valori = prendiLegami(s);
        // Placeholders left unbound are Null, as the engine reads them.
        while (nuova.istruzione.valori.size() < sqlite3_bind_parameter_count(s))
            nuova.istruzione.valori.append(Value());
        nuova.generazione = conserva(nuova.istruzione, &nuova.posto);
        filo.corse.push_back(std::move(nuova));
        c = &filo.corse.back();
    }
    ++c->istruzione.passi;
    if (riga)
        ++c->istruzione.righe;
}

void fine(sqlite3_stmt* s)
{
    prendiLegami(s);
    for (auto it = filo.corse.begin(); it != filo.corse.end(); ++it) {
        if (it->s != s)
            continue;
        if (it->generazione != 0) {
            Archivio& a = archivio();
            std::lock_guard<std::mutex> l(a.m);
            if (a.generazione == it->generazione && it->posto < a.istruzioni.size()) {
                a.istruzioni[it->posto].passi = it->istruzione.passi;
                a.istruzioni[it->posto].righe = it->istruzione.righe;
            }
        }
        registraCorsa(it->istruzione);
        filo.corse.erase(it);
        return;
    }
}

void script(const Connection& conn, const QString& sql)
{
    IstruzioneEseguita i;
    i.sql = sql;
    i.connessione = conn.numero;
    i.script = true;
    size_t posto = 0;
    conserva(i, &posto);
    registraCorsa(i);
}

}  // namespace db::detail::trace

namespace db {

CatturaIstruzioni::CatturaIstruzioni()
{
    auto& a = detail::trace::archivio();
    std::lock_guard<std::mutex> l(a.m);
    generazione_ = a.generazione;
    inizio_ = a.istruzioni.size();
    ultimaConnessione_ = detail::trace::ultimoNumero.load();
    ++a.catture;
    detail::trace::ricalcola(a.catture);
}

CatturaIstruzioni::~CatturaIstruzioni()
{
    auto& a = detail::trace::archivio();
    std::lock_guard<std::mutex> l(a.m);
    if (--a.catture == 0) {
        a.istruzioni.clear();
        a.istruzioni.shrink_to_fit();
        ++a.generazione;
    }
    detail::trace::ricalcola(a.catture);
}

std::vector<IstruzioneEseguita> CatturaIstruzioni::Istruzioni() const
{
    auto& a = detail::trace::archivio();
    std::lock_guard<std::mutex> l(a.m);
    if (a.generazione != generazione_ || inizio_ >= a.istruzioni.size())
        return {};
    std::vector<IstruzioneEseguita> v(a.istruzioni.begin() + qsizetype(inizio_), a.istruzioni.end());
    for (IstruzioneEseguita& i : v)
        i.connessioneNuova = i.connessione > ultimaConnessione_;
    return v;
}

const QLoggingCategory& categoriaIstruzioni() { return lcIstruzioni(); }

void PreparaConnessioneGrezza(sqlite3* h)
{
    detail::registerFunctions(h);
    detail::registerCaseBlind(h);
    for (const char* pragma : {"PRAGMA foreign_keys=OFF", "PRAGMA cache_size=-32768", "PRAGMA mmap_size=0"}) {
        const int rc = sqlite3_exec(h, pragma, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            detail::raiseSqlite(h, rc);
    }
}

void BindParameter(sqlite3_stmt* s, int index, const Value& v) { detail::bindValue(s, index, v); }

}  // namespace db
