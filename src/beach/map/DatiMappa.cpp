#include "beach/map/DatiMappa.h"

#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Globali.h"

#include "platform/db/Database.h"
#include "platform/db/Days.h"

#include <QSet>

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

const QString kColonnePosto = QStringLiteral(
    "Indice, IndicePrenotazioneAssociata, CodiceArticolo, Numero, Dal, Al, PrenotazioneDaConfermare");

}  // namespace

void CaricaDatiMappa(DatiMappa& dati, const Periodo& p, const QString& cercaCliente)
{
    // A reading: the connection the program holds open on the archive, whose
    // pages are already at hand, when there is one.
    core::ArchivioLettura a;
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

    // P, the open booked-place rows overlapping the period (the walk and the
    // marks), each with its header (Indice > 0): the headers the marks look
    // up are those of these rows, read in the same pass.
    struct RigaConTestata {
        RigaPosto riga;
        std::optional<TestataPrenotazione> testata;
        qint64 rowid = 0;
    };
    std::vector<RigaConTestata> righe;
    if (Leggi(d,
              QStringLiteral("SELECT TabellaMovimentiSpiaggia.Indice, TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata, "
                             "TabellaMovimentiSpiaggia.CodiceArticolo, TabellaMovimentiSpiaggia.Numero, "
                             "TabellaMovimentiSpiaggia.Dal, TabellaMovimentiSpiaggia.Al, "
                             "TabellaMovimentiSpiaggia.PrenotazioneDaConfermare, TabellaPrenotazioniSpiaggia.Indice, "
                             "TabellaPrenotazioniSpiaggia.Saldato, TabellaPrenotazioniSpiaggia.TotaleAcconto, "
                             "TabellaMovimentiSpiaggia.rowid "
                             "FROM TabellaMovimentiSpiaggia LEFT JOIN TabellaPrenotazioniSpiaggia "
                             "ON TabellaPrenotazioniSpiaggia.Indice = TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata "
                             "AND TabellaPrenotazioniSpiaggia.Indice > 0 "
                             "WHERE TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo' "
                             "AND TabellaMovimentiSpiaggia.Stato = 'Aperto' AND %1 ORDER BY TabellaMovimentiSpiaggia.Indice")
                  .arg(CondizioneSovrapposizione(QStringLiteral("TabellaMovimentiSpiaggia"))),
              ParametriSovrapposizione(p), righe, [](const db::Row& rs) {
                  RigaConTestata r{rigaPosto(rs), std::nullopt, static_cast<qint64>(rs.Number(10))};
                  if (!rs.IsNull(7))
                      r.testata = TestataPrenotazione{intero(rs.Fields(7)), intero(rs.Fields(8)), numero(rs.Fields(9))};
                  return r;
              })) {
        dati.MovimentiPeriodo.clear();
        dati.MovimentiPeriodo.reserve(righe.size());
        std::map<int, TestataPrenotazione> testate;
        // A row is listed once, should an archive without its primary index
        // hold two headers with one Indice.
        QSet<qint64> lette;
        for (const RigaConTestata& r : righe) {
            if (lette.contains(r.rowid))
                continue;
            lette.insert(r.rowid);
            dati.MovimentiPeriodo.push_back(r.riga);
            if (r.testata)
                testate.emplace(r.testata->Indice, *r.testata);
        }
        dati.Prenotazioni.clear();
        dati.Prenotazioni.reserve(testate.size());
        for (const auto& [indice, t] : testate)
            dati.Prenotazioni.push_back(t);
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

    // E, the open rows whose last day lies within the period.
    Leggi(d,
          QStringLiteral("SELECT %1 FROM TabellaMovimentiSpiaggia WHERE Tipo = 'PrenotazioneArticolo' "
                         "AND Al < ? AND Al >= ? AND Stato = 'Aperto' ORDER BY Indice")
              .arg(kColonnePosto),
          {db::dayBound(p.al.addDays(1)), db::dayBound(p.dal)}, dati.MovimentiInScadenza, rigaPosto);

    // N, the searched name's places in the period, whatever their state.
    Leggi(d,
          QStringLiteral("SELECT TabellaNominativiAggiuntivi.Nominativo, TabellaMovimentiSpiaggia.Numero, "
                         "TabellaMovimentiSpiaggia.CodiceArticolo FROM TabellaNominativiAggiuntivi "
                         "INNER JOIN TabellaMovimentiSpiaggia ON TabellaNominativiAggiuntivi.IndicePrenotazioneAssociata "
                         "= TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata "
                         "WHERE TabellaNominativiAggiuntivi.Nominativo = ? COLLATE ONDARIS_NOCASE "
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
