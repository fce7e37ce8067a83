/*
 * Reads the payment state and occupation of beach bookings, closes the bookings whose articles
 * have expired and fills the table of the expiring-bookings print. The closing first lists the
 * expired bookings with a fingerprint of each, then closes them one by one, checking again that
 * each is still open, expired and unchanged. A step refused because the archive is busy is
 * repeated as long as other connections keep committing. The results gather in an EsitoChiusura,
 * which RapportoChiusura turns into the messages to show.
 */
#include "beach/main/Prenotazioni.h"

#include "booking/record/ScritturaPrenotazione.h"
#include "core/ConnessioneTenuta.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"

#include "platform/db/Database.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Vb.h"

#include <QStringList>

#include <optional>

namespace beach::main {

// Counts the open article movements that overlap the period. The booking goes to *indice only when
// exactly one is found; with none it becomes 0, and with several it keeps the caller's value,
// since no single booking can be named. Zero is also returned when the archive does not open or
// the read fails, and then *indice is untouched.
int ArticoloOccupato(const QString& codiceArticolo, const QString& numeroArticolo, const map::Periodo& p,
                     int* indice)
{
    int righe = 0;
    int prenotazione = 0;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return 0;
    const bool letto = core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(
            QStringLiteral("SELECT IndicePrenotazioneAssociata FROM TabellaMovimentiSpiaggia "
                           "WHERE Tipo = 'PrenotazioneArticolo' AND Numero = ? AND CodiceArticolo = ? "
                           "AND Stato = 'Aperto' AND %1 ORDER BY Indice")
                .arg(map::CondizioneSovrapposizione()),
            db::Params{numeroArticolo, codiceArticolo} + map::ParametriSovrapposizione(p));
        righe = rs.RecordCount();
        prenotazione = righe == 1 ? rs.Fields(0).toInt() : 0;
    });
    a.Chiudi();
    if (!letto)
        return 0;
    if (indice) {
        if (righe == 0)
            *indice = 0;
        else if (righe == 1)
            *indice = prenotazione;
    }
    return righe;
}

// The order of the tests decides: a Saldato of exactly 1 wins over any deposit. So (1, 50) gives
// "PREN. SALDATA", (0, 50) gives "PREN. CON ACCONTO" and (0, 0) gives the unpaid text, the one
// case shown in dark red.
StatoPagamento StatoPagamentoPrenotazione(int saldato, double totaleAcconto)
{
    if (saldato == 1)
        return {QStringLiteral("PREN. SALDATA"), ui::vbButtonText};
    if (totaleAcconto != 0)
        return {QStringLiteral("PREN. CON ACCONTO"), ui::vbButtonText};
    return {QStringLiteral("PREN. NON SALDATA"), ui::RGB(192, 0, 0)};
}

// Empty when the archive does not open, the read fails or no booking has this index. Null columns
// count as 0, so a booking found always carries three usable numbers.
std::optional<DatiPrenotazione> LeggiDatiPrenotazione(int indice)
{
    std::optional<DatiPrenotazione> out;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return out;
    core::Esegui([&] {
        // Starting from empty keeps a value of an earlier run from surviving if the block is run
        // more than once; the lists below are cleared inside their blocks for the same reason.
        out.reset();
        db::Recordset rs = a->OpenRecordset(
            QStringLiteral("SELECT Totale, Saldato, TotaleAcconto FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"),
            {indice});
        if (!rs.Eof()) {
            DatiPrenotazione d;
            d.Totale = db::isNull(rs.Fields(0)) ? 0 : rs.Fields(0).toDouble();
            d.Saldato = db::isNull(rs.Fields(1)) ? 0 : rs.Fields(1).toInt();
            d.TotaleAcconto = db::isNull(rs.Fields(2)) ? 0 : rs.Fields(2).toDouble();
            out = d;
        }
    });
    a.Chiudi();
    return out;
}

// ---- closing expired bookings -------------------------------------------------

namespace {

// A booking is expired when none of its article movements ends today or later. With oggi on 10
// August, a last Al of 9 August is expired and one of 10 August is not; a booking without article
// movements also qualifies. The text ends inside the WHERE clause so that callers can append a
// condition or a grouping, and the date is its first parameter.
const QString SqlScadute = QStringLiteral(
    "SELECT Indice, NumeroPrenotazione, AnnoDiRiferimento, DataPrenotazione FROM TabellaPrenotazioniSpiaggia "
    "WHERE Stato = 'Aperto' AND NOT EXISTS "
    "(SELECT 1 FROM TabellaMovimentiSpiaggia WHERE TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata "
    "= TabellaPrenotazioniSpiaggia.Indice AND TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo' "
    "AND datevalue(TabellaMovimentiSpiaggia.Al) >= datevalue(?))");

// Separates refusals worth waiting for from real failures: only these two numbers lead to Occupata
// and to a new try.
bool ErroreOccupato(int numero) { return numero == db::err::Locked || numero == db::err::ExclusiveElsewhere; }

// While it lives, the refusals of the operations under way are kept instead
// of being shown: the closing tells them in its own report.
class RifiutoTrattenuto {
public:
    // Copies the current environment and replaces just the cancellation notice, so its other
    // settings stay in force. The error is taken inside the notice, at the moment of the refusal.
    RifiutoTrattenuto() : prima_(core::AmbienteErroriCorrente())
    {
        core::AmbienteErrori a = prima_;
        a.avvisaAnnullamento = [this](const QString&) {
            rifiutato_ = true;
            errore_ = core::UltimoErroreSaltato();
        };
        core::ImpostaAmbienteErrori(a);
    }
    // Puts back the environment found at construction, so nested objects of this kind must end in
    // reverse order of creation.
    ~RifiutoTrattenuto() { core::ImpostaAmbienteErrori(prima_); }
    // The installed notice holds this object's address and the destructor restores the
    // environment, so a copy would restore it a second time while the refusals still went to the
    // first object.
    RifiutoTrattenuto(const RifiutoTrattenuto&) = delete;
    RifiutoTrattenuto& operator=(const RifiutoTrattenuto&) = delete;

    bool Rifiutato() const { return rifiutato_; }
    const core::UltimoErrore& Errore() const { return errore_; }

private:
    core::AmbienteErrori prima_;
    bool rifiutato_ = false;
    core::UltimoErrore errore_;
};

// How many commits other connections made to the archive, as the connection
// the closing holds sees it; nothing when it cannot be read.
std::optional<qint64> VersioneArchivio()
{
    std::optional<qint64> v;
    core::Archivio a = core::Archivio::Apri();
    if (a->IsOpen())
        core::Esegui([&] {
            db::Recordset rs = a->OpenRecordset(QStringLiteral("PRAGMA data_version"));
            if (!rs.Eof())
                v = rs.Fields(0).toLongLong();
        });
    a.Chiudi();
    return v;
}

// Whether a step the error routine gave up on for a busy archive is worth a
// new wait: another computer committed something since the last look, so it
// is at work and will let the archive go. The routine's count starts again.
class AttesaAltriComputer {
public:
    AttesaAltriComputer() : versione_(VersioneArchivio()) {}
    bool AncoraUnaVolta()
    {
        // Cleared before the reading so that it starts with a full set of attempts, and again
        // after it so that errors met while reading are not charged to the step the caller
        // repeats.
        core::ContatoreErrori = 0;
        const std::optional<qint64> ora = VersioneArchivio();
        core::ContatoreErrori = 0;
        // With 7 remembered, reading 7 again means nobody has committed and the wait ends; reading
        // 8 allows another try and 8 becomes the new reference. Each repetition thus needs a fresh
        // commit, which keeps the callers' loops from spinning on an archive held by an idle
        // computer.
        if (!ora || (versione_ && *ora == *versione_))
            return false;
        // Read now when it could not be at first: what held it has let go.
        versione_ = ora;
        return true;
    }

private:
    std::optional<qint64> versione_;
};

}  // namespace

// The indexes alone. A failed read and an archive with nothing expired both give an empty list
// here; use ElencoPrenotazioniScadute with letto to tell them apart.
QList<int> PrenotazioniScadute(const QDate& oggi)
{
    QList<int> out;
    for (const PrenotazioneScaduta& p : ElencoPrenotazioniScadute(oggi))
        out << p.indice;
    return out;
}

// All or nothing: if the archive does not open, or the query or a single fingerprint fails, the
// list comes back empty and *letto is false. An empty list with *letto true means nothing has
// expired. passo, when given, is called before each fingerprint, so that a long reading can show
// signs of life.
QList<PrenotazioneScaduta> ElencoPrenotazioniScadute(const QDate& oggi, bool* letto,
                                                     const std::function<void()>& passo)
{
    QList<PrenotazioneScaduta> out;
    bool ok = false;
    core::Archivio a = core::Archivio::Apri();
    if (a->IsOpen()) {
        ok = core::Esegui([&] {
            out.clear();
            db::Recordset rs =
                a->OpenRecordset(SqlScadute + QStringLiteral(" GROUP BY Indice ORDER BY Indice"), {oggi});
            for (; !rs.Eof(); rs.MoveNext()) {
                PrenotazioneScaduta p;
                p.indice = rs.Fields(0).toInt();
                p.numero = db::isNull(rs.Fields(1)) ? 0 : rs.Fields(1).toInt();
                p.anno = db::isNull(rs.Fields(2)) ? 0 : rs.Fields(2).toInt();
                // A missing or zero year is taken from the booking date: 15 March 2024 gives 2024.
                // With no date either, it stays 0.
                if (p.anno == 0 && !db::isNull(rs.Fields(3)))
                    p.anno = rs.Fields(3).toDateTime().date().year();
                out.append(p);
            }
        });
        // Taken with the list: the close finds each booking as it was listed.
        // A booking without its fingerprint could not be checked: none is closed.
        for (PrenotazioneScaduta& p : out) {
            if (!ok)
                break;
            if (passo)
                passo();
            // Each fingerprint has its own Esegui, so an error concerns one booking and the query
            // is not run again.
            ok = core::Esegui([&] { p.impronta = booking::ImprontaPrenotazione(*a, p.indice); });
        }
    }
    a.Chiudi();
    if (!ok)
        out.clear();
    if (letto)
        *letto = ok;
    return out;
}

// Checks and updates run inside one Operazione, so the booking and its movements change together
// or not at all. motivo is written only for a failure that is not a busy archive; otherwise it
// keeps the caller's text.
ChiusuraPrenotazione ChiudiPrenotazione(const PrenotazioneScaduta& p, const QDate& oggi, QString* motivo)
{
    const int indice = p.indice;
    ChiusuraPrenotazione esito = ChiusuraPrenotazione::Fallita;
    RifiutoTrattenuto rifiuto;
    const bool chiusa = core::Operazione::Esegui([&](core::Operazione& op) {
        // Set again in the block so that a repeated run does not inherit the outcome of the one
        // before; whatever ends without naming a cause counts as Fallita.
        esito = ChiusuraPrenotazione::Fallita;
        // Before anything is written: the booking is still the one listed.
        bool aperta = false;
        bool scaduta = false;
        op.Scrivi([&] {
            db::Recordset rs = op.Db().OpenRecordset(
                QStringLiteral("SELECT Stato FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice});
            // A missing row counts as not open, so a booking deleted meanwhile is reported as
            // GiaChiusa together with the closed ones.
            aperta = !rs.Eof() && !db::isNull(rs.Fields(0)) && db::toText(rs.Fields(0)) == QLatin1String("Aperto");
            // Applies the list's own condition to this booking. If another computer has moved the
            // end of an article to today or later, no row comes back and the outcome is Cambiata.
            // The parameters follow the placeholders: date first, then index.
            db::Recordset s = op.Db().OpenRecordset(SqlScadute + QStringLiteral(" AND Indice = ?"), {oggi, indice});
            scaduta = !s.Eof();
        });
        if (!aperta) {
            esito = ChiusuraPrenotazione::GiaChiusa;
            // The code counts on Annulla leaving the block. If it returned, the test on scaduta
            // would turn GiaChiusa into Cambiata, because a closed booking does not satisfy
            // SqlScadute either.
            op.Annulla();
        }
        core::Impronta ora;
        // A booking handed over without a fingerprint is checked for state and expiry only.
        if (p.impronta.Presa())
            op.Scrivi([&] { ora = booking::ImprontaPrenotazione(op.Db(), indice); });
        if (!scaduta || (p.impronta.Presa() && !(ora == p.impronta))) {
            esito = ChiusuraPrenotazione::Cambiata;
            op.Annulla();
        }
        // The booking goes to 'Chiuso' first, then its article movements, then its equipment
        // movements; movements of any other Tipo keep their state.
        op.Scrivi([&] {
            op.Db().Execute(QStringLiteral("UPDATE TabellaPrenotazioniSpiaggia SET Stato = 'Chiuso' WHERE Indice = ?"),
                            {indice});
        });
        op.Scrivi([&] {
            op.Db().Execute(QStringLiteral("UPDATE TabellaMovimentiSpiaggia SET Stato = 'Chiuso' "
                                           "WHERE IndicePrenotazioneAssociata = ? AND Tipo = 'PrenotazioneArticolo'"),
                            {indice});
        });
        op.Scrivi([&] {
            op.Db().Execute(QStringLiteral("UPDATE TabellaMovimentiSpiaggia SET Stato = 'Chiuso' "
                                           "WHERE IndicePrenotazioneAssociata = ? AND Tipo = 'Attrezzature'"),
                            {indice});
        });
    });
    if (chiusa)
        return ChiusuraPrenotazione::Chiusa;
    // The refusal is looked at only while the outcome is still Fallita, so GiaChiusa and Cambiata,
    // decided in the block, cannot become Occupata.
    if (esito == ChiusuraPrenotazione::Fallita && rifiuto.Rifiutato()) {
        if (ErroreOccupato(rifiuto.Errore().numero))
            return ChiusuraPrenotazione::Occupata;
        if (motivo)
            *motivo = rifiuto.Errore().descrizione;
    }
    return esito;
}

// Lists, then closes in order of index. avanzamento receives (0, 0) while the list is being read,
// when the total is not yet known, and then (done, total) after each booking whatever its outcome;
// a receiver must not divide by the total unchecked.
EsitoChiusura ChiudiPrenotazioniScadute(const QDate& oggi, const std::function<void(int, int)>& avanzamento)
{
    EsitoChiusura e;
    // One connection for the whole closing: what other computers commit
    // meanwhile is seen on it.
    core::ConnessioneTenuta connessione;
    // Must come after connessione: its constructor takes the first commit count, which has to be
    // read on the held connection to be comparable with the later ones.
    AttesaAltriComputer attesa;
    QList<PrenotazioneScaduta> elenco;
    for (;;) {
        elenco = ElencoPrenotazioniScadute(oggi, &e.letto, [&] {
            if (avanzamento)
                avanzamento(0, 0);
        });
        if (e.letto)
            break;
        // Copied before AncoraUnaVolta, which reads the archive itself and may meet errors of its
        // own.
        const core::UltimoErrore errore = core::UltimoErroreSaltato();
        e.occupato = ErroreOccupato(errore.numero);
        if (e.occupato && attesa.AncoraUnaVolta())
            continue;
        e.motivo = errore.descrizione;
        return e;
    }
    // Runs, when set, between the list and the first close, so changes it makes to the listed
    // bookings are met by the checks in ChiudiPrenotazione.
    if (DopoElencoPrenotazioniScadute)
        DopoElencoPrenotazioniScadute();
    // Each booking is its own transaction: what another computer changes
    // meanwhile is found by that booking's close.
    for (int i = 0; i < elenco.size(); ++i) {
        const PrenotazioneScaduta& p = elenco[i];
        QString motivo;
        ChiusuraPrenotazione esito;
        // The same booking is tried again while the archive is busy and others are committing; the
        // index moves on only after another outcome.
        while ((esito = ChiudiPrenotazione(p, oggi, &motivo)) == ChiusuraPrenotazione::Occupata) {
            if (!attesa.AncoraUnaVolta()) {
                e.occupato = true;
                // Includes the booking just refused: with 10 in the list and i at 6, four are
                // left. Those closed before stay closed, each having had its own transaction.
                e.nonTentate = int(elenco.size()) - i;
                return e;
            }
        }
        switch (esito) {
        case ChiusuraPrenotazione::Chiusa:
            ++e.chiuse;
            break;
        case ChiusuraPrenotazione::Cambiata:
            e.cambiate << p.indice;
            break;
        case ChiusuraPrenotazione::GiaChiusa:
            e.giaChiuse << p.indice;
            break;
        // Occupata cannot arrive here, as the loop above ends only on a different value; the label
        // just completes the cases.
        case ChiusuraPrenotazione::Occupata:
        case ChiusuraPrenotazione::Fallita:
            e.fallite << p;
            // Keeps the first reason that has a text; later failures only lengthen the list.
            if (e.motivo.isEmpty())
                e.motivo = motivo;
            break;
        }
        if (avanzamento)
            avanzamento(i + 1, int(elenco.size()));
    }
    return e;
}

QString DomandaChiusura(const QDate& oggi)
{
    return QStringLiteral("ATTENZIONE! Operazione irreversibile.\r\rImpostare tutte le prenotazione, che hanno gli "
                          "articoli scaduti in data: ")
           + core::TestoData(oggi) + QStringLiteral(", come 'CHIUSE' ?");
}

QString TestoChiusuraInCorso() { return QStringLiteral("Chiusura delle prenotazioni scadute in corso..."); }

// The second and third lines appear only for counts above zero: (3, 1, 0) gives the closed line
// and the changed line, separated by a carriage return.
QString MessaggioChiuse(int numero, int cambiate, int giaChiuse)
{
    QString m = QStringLiteral("Numero prenotazioni chiuse: ") + QString::number(numero) + QStringLiteral("   ");
    if (cambiate > 0)
        m += QChar(13) + QStringLiteral("Numero prenotazioni lasciate aperte perché modificate da un altro computer: ") +
             QString::number(cambiate) + QStringLiteral("   ");
    if (giaChiuse > 0)
        m += QChar(13) + QStringLiteral("Numero prenotazioni già chiuse o cancellate da un altro computer: ") +
             QString::number(giaChiuse) + QStringLiteral("   ");
    return m;
}

QString MessaggioNessunaDaChiudere()
{
    return QStringLiteral("Non è stata trovata nessuna prenotazione da chiudere");
}

QString NomePrenotazioneScaduta(const PrenotazioneScaduta& p)
{
    return QStringLiteral("n° ") + QString::number(p.numero) + QLatin1Char('/') + QString::number(p.anno);
}

// Expects at least one booking, as RapportoChiusura makes sure before calling. The wording is
// singular for exactly one, and the reason goes on a line of its own only when there is one.
QString MessaggioChiusureFallite(const QList<PrenotazioneScaduta>& fallite, const QString& motivo)
{
    // The first ten by name: a failing archive may refuse them all.
    constexpr int Nominate = 10;
    QStringList nomi;
    for (int i = 0; i < fallite.size() && i < Nominate; ++i)
        nomi << NomePrenotazioneScaduta(fallite[i]);
    QString elenco = nomi.join(QStringLiteral(", "));
    // Twelve failures give ten names and " e altre 2"; exactly ten give the names alone.
    if (fallite.size() > Nominate)
        elenco += QStringLiteral(" e altre ") + QString::number(fallite.size() - Nominate);
    QString m = QStringLiteral("Attenzione, non è stato possibile chiudere ") + QString::number(fallite.size())
                + (fallite.size() == 1 ? QStringLiteral(" prenotazione") : QStringLiteral(" prenotazioni"))
                + QStringLiteral(" (") + elenco
                + (fallite.size() == 1 ? QStringLiteral("): è rimasta aperta.") : QStringLiteral("): sono rimaste aperte."));
    if (!motivo.isEmpty())
        m += QStringLiteral("\r\n(") + motivo + QLatin1Char(')');
    return m;
}

// When the archive was busy the reason is left out, since the text already states it.
QString MessaggioScaduteNonLette(bool occupato, const QString& motivo)
{
    if (occupato)
        return QStringLiteral("Attenzione, l'archivio è rimasto occupato da un altro computer: le prenotazioni scadute "
                              "non sono state lette e nessuna è stata chiusa. Ripetere l'operazione più tardi.");
    QString m = QStringLiteral("Attenzione, non è stato possibile leggere dall'archivio le prenotazioni scadute: "
                               "nessuna è stata chiusa.");
    if (!motivo.isEmpty())
        m += QStringLiteral("\r\n(") + motivo + QLatin1Char(')');
    return m;
}

QString MessaggioChiusuraInterrotta(int nonTentate)
{
    return QStringLiteral("Attenzione, l'archivio è rimasto occupato da un altro computer: la chiusura è stata "
                          "interrotta e ")
           + QString::number(nonTentate)
           + (nonTentate == 1 ? QStringLiteral(" prenotazione scaduta è rimasta aperta")
                              : QStringLiteral(" prenotazioni scadute sono rimaste aperte"))
           + QStringLiteral(". Ripetere l'operazione più tardi.");
}

// A failed read gives a single message. Otherwise the first chain adds at most one message on the
// outcome and the failures add their own: 3 closed and 2 failed give an information message
// followed by a warning. With failures alone the chain adds nothing, so the user is not told that
// there was nothing to close.
QList<MessaggioChiusura> RapportoChiusura(const EsitoChiusura& e)
{
    QList<MessaggioChiusura> out;
    if (!e.letto) {
        out.append({MessaggioScaduteNonLette(e.occupato, e.motivo), ui::vbExclamation});
        return out;
    }
    // Bookings another computer closed after the list was read are told
    // apart: they were found, and there was nothing left to close.
    if (e.occupato)
        out.append({MessaggioChiuse(e.chiuse, int(e.cambiate.size()), int(e.giaChiuse.size())) + QChar(13)
                        + MessaggioChiusuraInterrotta(e.nonTentate),
                    ui::vbExclamation});
    else if (!e.cambiate.isEmpty())
        out.append({MessaggioChiuse(e.chiuse, int(e.cambiate.size()), int(e.giaChiuse.size())), ui::vbExclamation});
    else if (e.chiuse > 0 || !e.giaChiuse.isEmpty())
        out.append({MessaggioChiuse(e.chiuse, 0, int(e.giaChiuse.size())), ui::vbInformation});
    else if (e.fallite.isEmpty())
        out.append({MessaggioNessunaDaChiudere(), ui::vbExclamation});
    if (!e.fallite.isEmpty())
        out.append({MessaggioChiusureFallite(e.fallite, e.motivo), ui::vbExclamation});
    return out;
}

// ---- the expiring-bookings print ---------------------------------------------

void PreparaStampaOmbrelloniInscadenza(db::Database& d, const map::Periodo& p)
{
    // Old rows go first, because what follows only appends to Stampa2.
    core::Esegui([&] { d.Execute(QStringLiteral("DELETE FROM Stampa2")); });

    // The movements are copied into memory so that their recordset is gone before Stampa2 is
    // opened and written. A null date stays an invalid QDate.
    struct Riga {
        QString descrizione, numero;
        QDate dal, al;
        int prenotazione = 0;
    };
    std::vector<Riga> righe;
    core::Esegui([&] {
        righe.clear();
        db::Recordset rs = d.OpenRecordset(
            QStringLiteral("SELECT Descrizione, Numero, Dal, Al, IndicePrenotazioneAssociata FROM TabellaMovimentiSpiaggia "
                           "WHERE Tipo = 'PrenotazioneArticolo' AND Stato = 'Aperto' AND %1 ORDER BY Al, Indice")
                .arg(map::CondizioneSovrapposizione()),
            map::ParametriSovrapposizione(p));
        for (; !rs.Eof(); rs.MoveNext()) {
            Riga r;
            r.descrizione = db::isNull(rs.Fields(0)) ? QString() : db::toText(rs.Fields(0));
            r.numero = db::isNull(rs.Fields(1)) ? QString() : db::toText(rs.Fields(1));
            if (!db::isNull(rs.Fields(2)))
                r.dal = rs.Fields(2).toDateTime().date();
            if (!db::isNull(rs.Fields(3)))
                r.al = rs.Fields(3).toDateTime().date();
            r.prenotazione = db::isNull(rs.Fields(4)) ? 0 : rs.Fields(4).toInt();
            righe.push_back(r);
        }
    });

    db::Recordset stampa;
    if (!core::Esegui([&] { stampa = d.OpenRecordset(QStringLiteral("SELECT * FROM Stampa2")); }))
        return;
    // The booking of the last row that found one. Only neighbouring rows are compared, and they
    // are sorted by end date: bookings 5, 5, 8, 5 print in full, as a repeat, in full and in full
    // again.
    int ricordata = 0;
    for (const Riga& r : righe) {
        // The query returns every movement that overlaps the period, while the print wants those
        // ending in it. For 1 to 7 August, a movement from 20 July to 5 August stays and one from
        // 3 to 12 August is dropped.
        if (!r.al.isValid() || r.al < p.dal || r.al > p.al)
            continue;
        // The row opened by AddNew stays pending through the next block, which adds the booking's
        // columns, and is written by the Update at the end of the loop.
        core::Esegui([&] {
            stampa.AddNew();
            stampa.SetField(QStringLiteral("Des1"), r.descrizione);
            stampa.SetField(QStringLiteral("Des2"), r.numero);
            stampa.SetField(QStringLiteral("Des3"), core::TestoData(r.dal));
            stampa.SetField(QStringLiteral("Des4"), core::TestoData(r.al));
        });
        core::Esegui([&] {
            db::Recordset t = d.OpenRecordset(
                QStringLiteral("SELECT NumeroPrenotazione, DataPrenotazione, TotaleAcconto, Totale, Saldato "
                               "FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"),
                {r.prenotazione});
            // Leaves the lambda only: the row is still written with its first four columns, and
            // ricordata keeps the previous booking.
            if (t.Eof())
                return;
            if (r.prenotazione != ricordata) {
                auto num = [](const db::Value& v) { return db::isNull(v) ? 0.0 : v.toDouble(); };
                stampa.SetField(QStringLiteral("Des5"), db::isNull(t.Fields(0)) ? QString() : db::toText(t.Fields(0)));
                stampa.SetField(QStringLiteral("Des6"),
                                db::isNull(t.Fields(1)) ? QString() : core::TestoData(t.Fields(1).toDateTime().date()));
                // Deposit, total and settled mark only for a login with full access.
                if (core::AccessoCompleto) {
                    stampa.SetField(QStringLiteral("Des7"), core::FormattaImporto(num(t.Fields(2))));
                    stampa.SetField(QStringLiteral("Des8"), core::FormattaImporto(num(t.Fields(3))));
                    const db::Value s = t.Fields(4);
                    stampa.SetField(QStringLiteral("Des9"),
                                    !db::isNull(s) && s.toInt() == 0 ? QStringLiteral("No") : QStringLiteral("Si"));
                }
            } else {
                // A repeated booking gets ditto marks for number and date, and its amounts are not
                // set again, so they appear once per run of neighbouring rows.
                stampa.SetField(QStringLiteral("Des5"), QStringLiteral("''"));
                stampa.SetField(QStringLiteral("Des6"), QStringLiteral("''"));
            }
            ricordata = r.prenotazione;
        });
        core::Esegui([&] {
            // Writes only when a new row is pending; if AddNew did not succeed there is nothing to
            // update.
            if (stampa.EditMode())
                stampa.Update();
        });
    }
}

}  // namespace beach::main
