// The rows the archive steps through in full scans (of a table or of a whole
// index), statement by statement, while a counter lives: what a reading that
// should be bounded by an index reads beyond it. Every connection opened
// after the program starts is watched (SQLite's profile trace on each).
#pragma once

#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace prova {

class PassiScansione {
public:
    PassiScansione() : precedente_(attivo())
    {
        attivo() = this;
    }
    ~PassiScansione() { attivo() = precedente_; }
    PassiScansione(const PassiScansione&) = delete;
    PassiScansione& operator=(const PassiScansione&) = delete;

    // The steps of every statement that read a table named in its text.
    long long Di(const QString& tabella) const
    {
        long long n = 0;
        for (const auto& [sql, passi] : istruzioni_)
            if (sql.contains(tabella, Qt::CaseInsensitive))
                n += passi;
        return n;
    }
    // The statements with full-scan steps, for a failure's message.
    QString Elenco() const
    {
        QStringList r;
        for (const auto& [sql, passi] : istruzioni_)
            r << QString::number(passi) + QStringLiteral(": ") + sql;
        return r.join(QLatin1Char('\n'));
    }

    // Installed before any connection is opened (a static object of the header).
    static int Registra()
    {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Osserva));
        return 0;
    }

private:
    static PassiScansione*& attivo()
    {
        static PassiScansione* a = nullptr;
        return a;
    }
    static int Osserva(sqlite3* db, char**, const void*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &Profilo, nullptr);
        return SQLITE_OK;
    }
    static int Profilo(unsigned, void*, void* p, void*)
    {
        auto* s = static_cast<sqlite3_stmt*>(p);
        const int passi = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        if (PassiScansione* a = attivo(); a && passi > 0)
            a->istruzioni_.emplace_back(QString::fromUtf8(sqlite3_sql(s)), passi);
        return 0;
    }

    PassiScansione* precedente_;
    std::vector<std::pair<QString, long long>> istruzioni_;
};

inline const int registrazionePassiScansione = PassiScansione::Registra();

}  // namespace prova
