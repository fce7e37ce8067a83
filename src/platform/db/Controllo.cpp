#include "platform/db/Controllo.h"

#include "platform/db/Database.h"
#include "platform/system/ReadMeter.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

namespace db {
namespace {

QString Pragma(CheckKind kind)
{
    return kind == CheckKind::Full ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check");
}

struct Istruzione {
    QString codice;
    qint64 p1 = 0, p2 = 0;
};

// True where the program, from address a, tells a fault: a message made and
// given as a row of the answer.
bool Guasto(const std::vector<Istruzione>& p, qint64 a)
{
    static const QStringList testo = {QStringLiteral("String8"), QStringLiteral("Concat"), QStringLiteral("Integer"),
                                      QStringLiteral("Copy"),    QStringLiteral("SCopy"),  QStringLiteral("Null")};
    for (int n = 0; n < 32 && a >= 0 && a < qint64(p.size()); ++n) {
        const Istruzione& i = p[size_t(a)];
        if (i.codice == QLatin1String("ResultRow") || i.codice == QLatin1String("Halt"))
            return true;
        if (i.codice == QLatin1String("Goto"))
            a = i.p2;
        else if (testo.contains(i.codice))
            ++a;
        else
            return false;
    }
    return false;
}

// The steps the program takes for one row between the top of its loop and
// the Next that closes it, as on a sound archive: every test takes the way
// that tells no fault; where neither way tells one, a check takes its way on
// (a type that fits, an index entry found and a next one after it) and a key
// is taken as not Null. 0 when the way does not close.
qint64 PassiPerRiga(const std::vector<Istruzione>& p, qint64 inizio, qint64 fine)
{
    static const QStringList salti = {
        QStringLiteral("IsType"), QStringLiteral("Found"), QStringLiteral("NotFound"), QStringLiteral("IdxGT"),
        QStringLiteral("IdxGE"),  QStringLiteral("IdxLT"), QStringLiteral("IdxLE"),    QStringLiteral("NotNull"),
        QStringLiteral("IsNull"), QStringLiteral("Eq"),    QStringLiteral("Ne"),       QStringLiteral("Lt"),
        QStringLiteral("Le"),     QStringLiteral("Gt"),    QStringLiteral("Ge"),       QStringLiteral("If"),
        QStringLiteral("IfNot"),  QStringLiteral("IfPos"), QStringLiteral("IfNotZero"), QStringLiteral("NoConflict"),
        QStringLiteral("Next")};
    qint64 pc = inizio, passi = 0;
    while (pc >= 0 && pc < qint64(p.size()) && passi < 100000) {
        ++passi;
        if (pc == fine)
            return passi;
        const Istruzione& i = p[size_t(pc)];
        if (i.codice == QLatin1String("Halt") || i.codice == QLatin1String("ResultRow"))
            return 0;
        if (i.codice == QLatin1String("Goto")) {
            pc = i.p2;
        } else if (salti.contains(i.codice)) {
            const bool guastoSalto = Guasto(p, i.p2), guastoOltre = Guasto(p, pc + 1);
            if (guastoSalto != guastoOltre)
                pc = guastoSalto ? pc + 1 : i.p2;
            else
                pc = i.codice == QLatin1String("IsNull") ? pc + 1 : i.p2;
        } else {
            ++pc;
        }
    }
    return 0;
}

// The engine's steps between two calls of the progress handler.
constexpr int kPassiPerChiamata = 10000;

QString Id(const QString& nome)
{
    QString q = nome;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

CheckWork checkWork(Database& d, CheckKind kind)
{
    CheckWork w;
    d.ForEachRow(QStringLiteral("PRAGMA page_count"), {}, [&](const Row& r) { w.pages = r.Integer(0); });
    d.ForEachRow(QStringLiteral("PRAGMA page_size"), {}, [&](const Row& r) { w.pageSize = r.Integer(0); });
    std::vector<Istruzione> p;
    d.ForEachRow(QStringLiteral("EXPLAIN ") + Pragma(kind), {},
                 [&](const Row& r) { p.push_back({r.Text(1), r.Integer(2), r.Integer(3)}); });
    w.rowSteps = qint64(p.size());
    // Each table's loop: Rewind on its cursor, the rows' checks, Next back to
    // the top; the cursor opened on the table's root page before it.
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i].codice != QLatin1String("Rewind"))
            continue;
        const qint64 cursore = p[i].p1, cima = qint64(i) + 1;
        qint64 fine = -1;
        for (qint64 j = cima; j < qint64(p.size()) && j < p[i].p2; ++j)
            if (p[size_t(j)].codice == QLatin1String("Next") && p[size_t(j)].p1 == cursore && p[size_t(j)].p2 == cima)
                fine = j;
        qint64 radice = -1;
        for (qint64 j = qint64(i) - 1; j >= 0 && radice < 0; --j)
            if (p[size_t(j)].codice == QLatin1String("OpenRead") && p[size_t(j)].p1 == cursore)
                radice = p[size_t(j)].p2;
        if (fine < 0 || radice < 0)
            continue;
        qint64 passi = PassiPerRiga(p, cima, fine);
        if (passi == 0)
            passi = fine - cima + 1;
        QString tabella;
        d.ForEachRow(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND rootpage = ?1"), {radice},
                     [&](const Row& r) { tabella = r.Text(0); });
        if (tabella.isEmpty())
            continue;
        qint64 righe = 0;
        d.ForEachRow(QStringLiteral("SELECT count(*) FROM ") + Id(tabella), {},
                     [&](const Row& r) { righe = r.Integer(0); });
        w.rowSteps += righe * passi;
    }
    return w;
}

QString checkArchive(Database& d, CheckKind kind, const std::function<void(qint64, qint64)>& told)
{
    qint64 pagine = 0, dimensionePagina = 0;
    d.ForEachRow(QStringLiteral("PRAGMA page_count"), {}, [&](const Row& r) { pagine = r.Integer(0); });
    d.ForEachRow(QStringLiteral("PRAGMA page_size"), {}, [&](const Row& r) { dimensionePagina = r.Integer(0); });
    const qint64 dimensione = pagine * dimensionePagina;
    d.Execute(QStringLiteral("PRAGMA cache_size = -%1").arg(std::clamp<qint64>(dimensione / 1024 + 1024, 2000, 512 * 1024)));
    if (!told) {
        Recordset rs = d.OpenRecordset(Pragma(kind));
        return rs.Eof() ? QString() : toText(rs.Fields(0));
    }

    // The work in steps: the pages' walk, then the rows'. What is told is
    // that work's share of the file's bytes.
    struct Conto {
        std::mutex m;
        const std::function<void(qint64, qint64)>* told = nullptr;
        qint64 dimensione = 0, pagine = 0, unita = 1, lette = 0, passi = 0, detto = -1;
        bool righe = false;  // the walk has ended: the engine steps through the rows
        void Di(qint64 fatte)
        {
            // Told when it has gone on by a thousandth of the whole at least.
            const qint64 byte = std::min(dimensione - 1, qint64(double(fatte) / double(unita) * double(dimensione)));
            if (byte <= detto || (detto >= 0 && byte - detto < dimensione / 1000))
                return;
            detto = byte;
            (*told)(byte, dimensione);
        }
        void Lette(qint64 byte)
        {
            std::lock_guard<std::mutex> l(m);
            if (righe)
                return;
            lette = std::max(lette, byte);
            Di(qint64(double(std::min(lette, dimensione)) / double(std::max<qint64>(dimensione, 1)) * double(pagine)));
        }
        static int Passo(void* p)
        {
            auto* c = static_cast<Conto*>(p);
            std::lock_guard<std::mutex> l(c->m);
            c->righe = true;
            c->passi += kPassiPerChiamata;
            c->Di(c->pagine + c->passi);
            return 0;
        }
    } conto;
    conto.told = &told;
    conto.dimensione = std::max<qint64>(dimensione, 1);
    // Until the rows are reckoned, the walk taken as a quarter of the whole.
    conto.pagine = pagine * kStepsPerPage;
    conto.unita = std::max<qint64>(conto.pagine * 4, 1);
    told(0, conto.dimensione);
    std::optional<sys::ReadMeter> letture;
    letture.emplace(conto.dimensione, [&conto](qint64 lette, qint64) { conto.Lette(lette); });
    // (The reads of the reckoning count: they spare the check as many.)
    const CheckWork lavoro = checkWork(d, kind);
    {
        std::lock_guard<std::mutex> l(conto.m);
        conto.pagine = lavoro.pages * kStepsPerPage;
        conto.unita = std::max<qint64>(conto.pagine + lavoro.rowSteps, 1);
    }
    sqlite3_progress_handler(d.handle(), kPassiPerChiamata, &Conto::Passo, &conto);
    QString esito;
    try {
        Recordset rs = d.OpenRecordset(Pragma(kind));
        esito = rs.Eof() ? QString() : toText(rs.Fields(0));
    } catch (...) {
        d.EndProgressHandler();
        throw;
    }
    d.EndProgressHandler();
    letture.reset();
    std::lock_guard<std::mutex> l(conto.m);
    told(conto.dimensione, conto.dimensione);
    return esito;
}

}  // namespace db
