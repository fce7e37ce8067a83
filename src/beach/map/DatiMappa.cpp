#include "beach/map/DatiMappa.h"

#include "core/Errori.h"
#include "core/Globali.h"

#include "platform/db/Database.h"
#include "platform/db/Days.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace beach::map {

QString ChiavePosto(const QString& codiceArticolo, const QString& numero)
{
    return codiceArticolo.toLower() + QChar(0x1F) + numero.toLower();
}

void DatiMappa::Indicizza()
{
    tipologia_.clear();
    periodo_.clear();
    prenotazione_.clear();
    scadenza_.clear();
    nominativo_.clear();
    // QHash::insert replaces: walking backwards, the first row of a key wins.
    for (int i = static_cast<int>(Tipologie.size()) - 1; i >= 0; --i)
        tipologia_.insert(Tipologie[i].CodiceArticolo.toLower(), i);
    for (int i = 0; i < static_cast<int>(MovimentiPeriodo.size()); ++i)
        periodo_[ChiavePosto(MovimentiPeriodo[i].CodiceArticolo, MovimentiPeriodo[i].Numero)].push_back(i);
    for (int i = static_cast<int>(Prenotazioni.size()) - 1; i >= 0; --i)
        prenotazione_.insert(Prenotazioni[i].Indice, i);
    for (int i = static_cast<int>(MovimentiInScadenza.size()) - 1; i >= 0; --i)
        scadenza_.insert(ChiavePosto(MovimentiInScadenza[i].CodiceArticolo, MovimentiInScadenza[i].Numero), i);
    for (int i = static_cast<int>(NominativiCercati.size()) - 1; i >= 0; --i)
        nominativo_.insert(ChiavePosto(NominativiCercati[i].CodiceArticolo, NominativiCercati[i].Numero), i);
}

const TipologiaArticolo* DatiMappa::Tipologia(const QString& codiceArticolo) const
{
    auto it = tipologia_.constFind(codiceArticolo.toLower());
    return it == tipologia_.constEnd() ? nullptr : &Tipologie[static_cast<size_t>(*it)];
}

const RigaPosto* DatiMappa::PrimaRigaPeriodo(const QString& codiceArticolo, const QString& numero) const
{
    auto it = periodo_.constFind(ChiavePosto(codiceArticolo, numero));
    if (it == periodo_.constEnd() || it->empty())
        return nullptr;
    return &MovimentiPeriodo[static_cast<size_t>(it->front())];
}

QString DatiMappa::ControllaPagamentiOmbrelloni(const QString& codiceArticolo, const QString& numero) const
{
    bool saldato = false, acconto = false, nonSaldato = false;
    auto it = periodo_.constFind(ChiavePosto(codiceArticolo, numero));
    if (it != periodo_.constEnd()) {
        for (int r : *it) {
            auto p = prenotazione_.constFind(MovimentiPeriodo[static_cast<size_t>(r)].IndicePrenotazioneAssociata);
            if (p == prenotazione_.constEnd())
                continue;
            const TestataPrenotazione& t = Prenotazioni[static_cast<size_t>(*p)];
            if (t.Saldato == 1)
                saldato = true;
            if (t.Saldato == 0 && t.TotaleAcconto != 0)
                acconto = true;
            if (t.Saldato == 0 && t.TotaleAcconto == 0)
                nonSaldato = true;
        }
    }
    QString codice;
    codice += saldato ? QLatin1Char('1') : QLatin1Char('0');
    codice += acconto ? QLatin1Char('1') : QLatin1Char('0');
    codice += nonSaldato ? QLatin1Char('1') : QLatin1Char('0');
    return codice;
}

QString DatiMappa::ControllaScadenzaPrenotazioneOmbrelloni(const QString& codiceArticolo,
                                                           const QString& numero) const
{
    return scadenza_.contains(ChiavePosto(codiceArticolo, numero)) ? QStringLiteral("InScadenza") : QString();
}

bool DatiMappa::ControllaPrenotazioniDaConfermare(const QString& codiceArticolo, const QString& numero) const
{
    auto it = periodo_.constFind(ChiavePosto(codiceArticolo, numero));
    if (it == periodo_.constEnd())
        return false;
    for (int r : *it)
        if (MovimentiPeriodo[static_cast<size_t>(r)].PrenotazioneDaConfermare == 1)
            return true;
    return false;
}

QString DatiMappa::NomeClienteDaDisegnare(const QString& numeroOmbrellone, const QString& codiceArticolo) const
{
    auto it = nominativo_.constFind(ChiavePosto(codiceArticolo, numeroOmbrellone));
    if (it == nominativo_.constEnd())
        return QString();
    return QStringLiteral(" (N° ") + numeroOmbrellone + QStringLiteral(") ")
           + NominativiCercati[static_cast<size_t>(*it)].Nominativo;
}

bool MarcaGiornaliera(const Periodo& mostrato, const QDate& dataDal, const QDate& dataAl)
{
    return mostrato.dal == mostrato.al && dataDal.isValid() && dataAl.isValid() && dataDal == dataAl;
}

bool MarcaStagionale(const QDate& dataDal, const QDate& dataAl, const std::optional<Periodo>& stagioneDellAnno)
{
    return stagioneDellAnno && dataDal.isValid() && dataAl.isValid() && dataDal == stagioneDellAnno->dal
           && dataAl == stagioneDellAnno->al;
}

// ---- loading ------------------------------------------------------------------

namespace {

QString testo(const db::Value& v)
{
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

int intero(const db::Value& v)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : 0;
}

double numero(const db::Value& v)
{
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok ? n : 0;
}

QDate data(const db::Value& v)
{
    if (v.isNull() || !v.isValid())
        return QDate();
    return v.toDateTime().date();
}

// Reads every row of a query into `out`, under the error routine; false when
// it was skipped (out is then left as it was). The rows are read forward
// once, none kept by the layer.
template <class T, class F>
bool Leggi(db::Database& d, const QString& sql, const db::Params& params, std::vector<T>& out, F&& riga)
{
    std::vector<T> letti;
    const bool ok = core::Esegui([&] {
        letti.clear();
        d.ForEachRow(sql, params, [&](const db::Row& r) { letti.push_back(riga(r)); });
    });
    if (ok)
        out = std::move(letti);
    return ok;
}

// A text as the archive orders and groups it (without regard to the letter
// case of A-Z only): its UTF-8 bytes with A-Z made small, compared byte by byte.
QByteArray ChiaveTestoArchivio(const QString& t)
{
    QByteArray b = t.toUtf8();
    for (char& c : b)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return b;
}

RigaPosto rigaPosto(const db::Row& rs)
{
    RigaPosto r;
    r.Indice = intero(rs.Fields(0));
    r.IndicePrenotazioneAssociata = intero(rs.Fields(1));
    r.CodiceArticolo = testo(rs.Fields(2));
    r.Numero = testo(rs.Fields(3));
    r.Dal = data(rs.Fields(4));
    r.Al = data(rs.Fields(5));
    r.PrenotazioneDaConfermare = intero(rs.Fields(6));
    return r;
}

}  // namespace

void CaricaDatiMappa(DatiMappa& dati, const Periodo& p, const QString& cercaCliente)
{
    dati.NominativiPeriodoLetti = false;
    dati.NominativiPeriodo.clear();
    dati.PeriodoLetto = p;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen()) {
        dati.StrutturaLetta = false;
        dati.Indicizza();
        return;
    }
    db::Database& d = *a;

    // L, the layout.
    dati.StrutturaLetta = Leggi(
        d,
        QStringLiteral("SELECT CodiceArticolo, Numero, X, Y FROM TabellaStrutturaSpiaggia "
                       "WHERE CodiceArticolo <> '' ORDER BY CodiceArticolo, Y DESC, X DESC"),
        {}, dati.Struttura, [](const db::Row& rs) {
            return CellaStruttura{testo(rs.Fields(0)), testo(rs.Fields(1)), intero(rs.Fields(2)),
                                  intero(rs.Fields(3))};
        });
    if (!dati.StrutturaLetta)
        dati.Struttura.clear();

    // P, E and the names of the period in one reading of the period's
    // booked-place rows: those that overlap the period whatever their state,
    // and the open ones whose last day lies within it (every such row ends on
    // or after the first day, so the search by date stays the period's).
    // Each row tells which sets it belongs to: P, the open rows overlapping
    // the period (the walk and the marks), each with its header (Indice > 0);
    // E, the open rows ending in the period (the ending arrows); and, once
    // for each of its booking's names, the names of the customer search's
    // list. The rows come in the order of the archive and are put in the
    // order of their Indice here.
    struct RigaLetta {
        RigaPosto riga;
        bool indiceNullo = false;
        std::optional<TestataPrenotazione> testata;
        qint64 rowid = 0;
        bool periodo = false;
        bool aperta = false;
        bool scadenza = false;
    };
    const QString sovrapposizione = CondizioneSovrapposizione(QStringLiteral("TabellaMovimentiSpiaggia"));
    const QString inScadenza =
        QStringLiteral("(TabellaMovimentiSpiaggia.Al < ? AND TabellaMovimentiSpiaggia.Al >= ?)");
    const db::Params parametriSovrapposizione = ParametriSovrapposizione(p);
    const db::Params parametriScadenza{db::dayBound(p.al.addDays(1)), db::dayBound(p.dal)};
    std::vector<RigaLetta> righe;
    std::vector<QString> nominativi;  // of the rows over the period
    const QString sql =
        QStringLiteral("SELECT TabellaMovimentiSpiaggia.Indice, TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata, "
                       "TabellaMovimentiSpiaggia.CodiceArticolo, TabellaMovimentiSpiaggia.Numero, "
                       "TabellaMovimentiSpiaggia.Dal, TabellaMovimentiSpiaggia.Al, "
                       "TabellaMovimentiSpiaggia.PrenotazioneDaConfermare, TabellaPrenotazioniSpiaggia.Indice, "
                       "TabellaPrenotazioniSpiaggia.Saldato, TabellaPrenotazioniSpiaggia.TotaleAcconto, "
                       "TabellaMovimentiSpiaggia.rowid, %1, %2, TabellaMovimentiSpiaggia.Stato = 'Aperto', "
                       "TabellaNominativiAggiuntivi.Nominativo "
                       "FROM TabellaMovimentiSpiaggia LEFT JOIN TabellaPrenotazioniSpiaggia "
                       "ON TabellaPrenotazioniSpiaggia.Indice = TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata "
                       "AND TabellaPrenotazioniSpiaggia.Indice > 0 "
                       "LEFT JOIN TabellaNominativiAggiuntivi "
                       "ON TabellaNominativiAggiuntivi.IndicePrenotazioneAssociata = "
                       "TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata "
                       "AND TabellaNominativiAggiuntivi.Nominativo <> '' "
                       "WHERE TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo' "
                       "AND (likelihood(TabellaMovimentiSpiaggia.Al >= ?, 0.01) "
                       "OR likelihood(TabellaMovimentiSpiaggia.Dal >= ?, 0.01)) "
                       "AND (%1 OR (TabellaMovimentiSpiaggia.Stato = 'Aperto' AND %2))")
            .arg(sovrapposizione, inScadenza);
    const db::Params parametri = parametriSovrapposizione + parametriScadenza
                                 + db::Params{db::dayBound(p.dal), db::dayBound(p.dal)} + parametriSovrapposizione
                                 + parametriScadenza;
    const bool righeLette = core::Esegui([&] {
        righe.clear();
        nominativi.clear();
        d.ForEachRow(sql, parametri, [&](const db::Row& rs) {
            // The rows of one place row come one after the other, one for
            // each of its names (and headers): the place row is read once.
            const qint64 rowid = static_cast<qint64>(rs.Number(10));
            if (righe.empty() || righe.back().rowid != rowid) {
                RigaLetta r;
                r.riga = rigaPosto(rs);
                r.indiceNullo = rs.IsNull(0);
                r.rowid = rowid;
                r.periodo = intero(rs.Fields(11)) != 0;
                r.scadenza = intero(rs.Fields(12)) != 0;
                r.aperta = intero(rs.Fields(13)) != 0;
                if (!rs.IsNull(7))
                    r.testata = TestataPrenotazione{intero(rs.Fields(7)), intero(rs.Fields(8)), numero(rs.Fields(9))};
                righe.push_back(std::move(r));
            }
            if (righe.back().periodo && !rs.IsNull(14))
                nominativi.push_back(testo(rs.Fields(14)));
        });
    });
    if (righeLette) {
        // By Indice (a Null one first, as the archive orders it); the rows of
        // one place row stay together and in the order read.
        const auto primaPerIndice = [](const RigaLetta& x, const RigaLetta& y) {
            if (x.indiceNullo != y.indiceNullo)
                return x.indiceNullo;
            return x.riga.Indice < y.riga.Indice;
        };
        if (!std::is_sorted(righe.begin(), righe.end(), primaPerIndice))
            std::stable_sort(righe.begin(), righe.end(), primaPerIndice);
        dati.MovimentiPeriodo.clear();
        dati.MovimentiInScadenza.clear();
        std::map<int, TestataPrenotazione> testate;
        // The names by the archive's order of text (letter case aside), each
        // with its spelling; one spelt in two ways is left to the list's own
        // reading, which tells which spelling the archive gives.
        std::map<QByteArray, QString> nomi;
        bool grafieDiverse = false;
        // A row is listed once, should an archive without its primary index
        // hold two headers with one Indice.
        QSet<qint64> lette;
        lette.reserve(static_cast<qsizetype>(righe.size()));
        for (const QString& n : nominativi) {
            auto [it, nuovo] = nomi.emplace(ChiaveTestoArchivio(n), n);
            if (!nuovo && it->second != n)
                grafieDiverse = true;
        }
        for (const RigaLetta& r : righe) {
            if (lette.contains(r.rowid))
                continue;
            lette.insert(r.rowid);
            if (!r.aperta)
                continue;
            if (r.periodo) {
                dati.MovimentiPeriodo.push_back(r.riga);
                if (r.testata)
                    testate.emplace(r.testata->Indice, *r.testata);
            }
            if (r.scadenza)
                dati.MovimentiInScadenza.push_back(r.riga);
        }
        dati.Prenotazioni.clear();
        dati.Prenotazioni.reserve(testate.size());
        for (const auto& [indice, t] : testate)
            dati.Prenotazioni.push_back(t);
        if (!grafieDiverse) {
            dati.NominativiPeriodoLetti = true;
            dati.NominativiPeriodo.reserve(static_cast<qsizetype>(nomi.size()));
            for (auto it = nomi.crbegin(); it != nomi.crend(); ++it)
                dati.NominativiPeriodo << it->second;
        }
    }

    Leggi(d,
          QStringLiteral("SELECT CodiceArticolo, Articolo, PercorsoImmagineArticoloLibero, "
                         "PercorsoImmagineArticoloOccupato, LarghezzaArticoloLibero, AltezzaArticoloLibero, "
                         "LarghezzaArticoloOccupato, AltezzaArticoloOccupato, Tipo "
                         "FROM TabellaTipologieArticoliSpiaggia ORDER BY PercorsoImmagineArticoloLibero, Indice"),
          {}, dati.Tipologie, [](const db::Row& rs) {
              TipologiaArticolo t;
              t.CodiceArticolo = testo(rs.Fields(0));
              t.Articolo = testo(rs.Fields(1));
              t.PercorsoImmagineArticoloLibero = testo(rs.Fields(2));
              t.PercorsoImmagineArticoloOccupato = testo(rs.Fields(3));
              t.LarghezzaArticoloLibero = numero(rs.Fields(4));
              t.AltezzaArticoloLibero = numero(rs.Fields(5));
              t.LarghezzaArticoloOccupato = numero(rs.Fields(6));
              t.AltezzaArticoloOccupato = numero(rs.Fields(7));
              t.Tipo = testo(rs.Fields(8));
              return t;
          });

    // N, the searched name's places in the period, whatever their state.
    Leggi(d,
          QStringLiteral("SELECT TabellaNominativiAggiuntivi.Nominativo, TabellaMovimentiSpiaggia.Numero, "
                         "TabellaMovimentiSpiaggia.CodiceArticolo FROM TabellaNominativiAggiuntivi "
                         "INNER JOIN TabellaMovimentiSpiaggia ON TabellaNominativiAggiuntivi.IndicePrenotazioneAssociata "
                         "= TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata "
                         "WHERE TabellaNominativiAggiuntivi.Nominativo = ? "
                         "AND TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo' AND %1 "
                         "ORDER BY TabellaMovimentiSpiaggia.Indice, TabellaNominativiAggiuntivi.Indice")
              .arg(CondizioneSovrapposizione(QStringLiteral("TabellaMovimentiSpiaggia"))),
          db::Params{cercaCliente} + ParametriSovrapposizione(p), dati.NominativiCercati,
          [](const db::Row& rs) {
              return NominativoCercato{testo(rs.Fields(0)), testo(rs.Fields(1)), testo(rs.Fields(2))};
          });

    a.Chiudi();
    dati.Indicizza();
}

}  // namespace beach::map
