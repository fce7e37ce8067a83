#include "entries/ElencoIngressi.h"

#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Numeri.h"
#include "core/StampaGenerica.h"
#include "entries/CampiIngresso.h"
#include "entries/Ingressi.h"
#include "platform/db/Days.h"

#include <cmath>
#include <cstdlib>

namespace entries {

QString TestoDueDecimali(double valore)
{
    QString t = QString::number(valore, 'f', 2);
    if (t == QLatin1String("-0.00"))
        t = QStringLiteral("0.00");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

ElencoIngressi LeggiElencoIngressi(const QDate& dal, const QDate& al)
{
    QString condizione = QStringLiteral("e.Indice <> 0");
    db::Params p;
    if (dal.isValid()) {
        condizione += QStringLiteral(" AND e.Data >= ?");
        p << db::dayBound(dal);
    }
    if (al.isValid()) {
        condizione += QStringLiteral(" AND e.Data < ?");
        p << db::dayBound(al.addDays(1));
    }

    ElencoIngressi e;
    double quantita = 0;
    double totale = 0;
    // Room for as many rows as the last list had: the same period is listed
    // again and again, and a long list is not moved while it grows.
    static size_t righeUltimoElenco = 0;
    core::ArchivioLettura a;
    core::Esegui([&] {
        e.righe.clear();
        e.righe.reserve(righeUltimoElenco);
        e.impronte.clear();
        e.indici.clear();
        e.indici.reserve(righeUltimoElenco);
        quantita = totale = 0;
        // Read once from start to end: forward only, without a copy of every
        // row; each row with the fingerprint of what it shows.
        LeggiIngressiElencati(*a, condizione, p, e.impronte, [&](const db::Row& rs) {
            const db::Value data = rs.Fields(2);
            const db::Value ora = rs.Fields(3);
            const db::Value prezzo = rs.Fields(5);
            const db::Value qta = rs.Fields(6);
            const db::Value tot = rs.Fields(7);
            const double q = db::toDouble(db::nz(qta, 0));
            const double t = db::toDouble(db::nz(tot, 0));
            quantita += q;
            totale += t;
            QString indice = db::toText(db::nz(rs.Fields(0), QString()));
            e.indici.push_back(rs.StorageOf(0) == db::Row::Storage::Integer && std::abs(rs.Integer(0)) <= 2147483647
                                   ? static_cast<int>(rs.Integer(0))
                                   : InteroIniziale(indice));
            e.righe.push_back({
                std::move(indice),
                db::toText(db::nz(rs.Fields(1), QString())),
                db::isNull(data) ? QString() : core::TestoData(db::toDate(data).date()),
                db::isNull(ora) ? QString() : TestoOra(db::toDate(ora).time()),
                db::nz(rs.Fields(4), QString()).toString(),
                db::isNull(prezzo) ? QString() : TestoDueDecimali(db::toDouble(prezzo)),
                db::isNull(qta) ? QString() : core::TestoNumero(q),
                db::isNull(tot) ? QString() : TestoDueDecimali(t),
                db::nz(rs.Fields(8), QString()).toString(),
                QStringLiteral("-"),
            });
        });
    });
    // A reading cut short leaves its last row without one.
    e.impronte.resize(e.righe.size());
    e.indici.resize(e.righe.size());
    a.Chiudi();
    righeUltimoElenco = e.righe.size();
    if (!e.righe.empty()) {
        e.numeroIngressi = QString::number(e.righe.size());
        e.totQuantita = core::TestoNumero(quantita);
        e.totTotale = core::FormattaImporto(totale);
    }
    return e;
}

int CaratteriColonnaIngressi(int colonna, double larghezzaTwips)
{
    if (larghezzaTwips <= 0)
        return 0;
    if (colonna == colonna::Descrizione)
        return static_cast<int>(std::nearbyint((larghezzaTwips + 1000) / core::TwipsPerCarattere));
    return static_cast<int>(larghezzaTwips) / core::TwipsPerCarattere;
}

QStringList RigheStampaIngressi(const QDate& oggi, const QString& daData, const QString& aData,
                                const std::vector<QStringList>& griglia, const std::vector<double>& larghezze)
{
    QStringList linee;
    linee << QStringLiteral("INGRESSI SPIAGGIA") << core::SeparatoreStampa()
          << QStringLiteral("Data di Stampa: ") + core::TestoData(oggi);
    if (core::EData(daData))
        linee << QStringLiteral("  Da Data: ") + daData;
    if (core::EData(aData))
        linee << QStringLiteral("  A Data: ") + aData;
    linee << core::SeparatoreStampa();

    std::vector<core::ColonnaStampa> colonne;
    for (int c = 0; c < static_cast<int>(larghezze.size()); ++c) {
        core::ColonnaStampa s;
        s.caratteri = CaratteriColonnaIngressi(c, larghezze[static_cast<size_t>(c)]);
        s.destra = !(c == colonna::Numero || c == colonna::Data || c == colonna::Ora || c == colonna::Descrizione
                     || c == colonna::Cliente);
        colonne.push_back(s);
    }
    linee << core::RigheGrigliaStampa(griglia, colonne);
    return linee;
}

}  // namespace entries
