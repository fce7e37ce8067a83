/*
 * Supplies the data behind a day-by-day booking grid: places as rows, days as columns. A period
 * goes through RiparaPeriodo, PostiDelTipo gives the row order, PostiPrenotati reads the open
 * bookings that touch the period, and Pennellate joins the two into coloured strips without
 * touching the database. TrovaIndicePrenotazione goes the other way, from a place and a day back
 * to a booking, whose payment state LeggiStatoPrenotazione reads. The SQL ordering is shared
 * knowledge: the strips and the look-up agree only while both sort by Dal and then Indice.
 */
#include "reports/history/Planning.h"

#include "core/Globali.h"
#include "platform/db/Days.h"
#include "platform/ui/Dialogs.h"

#include <QHash>

namespace reports::history {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// On failure the user gets the message and the caller a default-constructed Database, so the
// result must be checked for being open before use.
db::Database ConnessioneFinestra()
{
    try {
        return db::Database::Open(core::PercorsoDatabase);
    } catch (const db::DbError& e) {
        ui::MsgBox(S("Attenzione, impossibile aprire l'archivio: ") + e.description(), ui::vbExclamation);
    }
    return {};
}

// Qt counts Monday 1 to Sunday 7; the remainder turns that into Sunday 1 to Saturday 7, so Sunday
// is 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7. CaricaGiorno and ColoreFineSettimana rely on this
// numbering.
int GiornoSettimana(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

QString CaricaGiorno(int NumeroGiorno)
{
    static const char* const lettere[] = {"D", "L", "M", "M", "G", "V", "S"};
    return NumeroGiorno >= 1 && NumeroGiorno <= 7 ? S(lettere[NumeroGiorno - 1]) : QString();
}

const QStringList& NomiMesi()
{
    static const QStringList m = {S("Gennaio"), S("Febbraio"), S("Marzo"),     S("Aprile"),  S("Maggio"),   S("Giugno"),
                                  S("Luglio"),  S("Agosto"),   S("Settembre"), S("Ottobre"), S("Novembre"), S("Dicembre")};
    return m;
}

// Needs a valid date, because the month indexes the list of names directly.
IntestazioneGiorno Intestazione(const QDate& d, const QDate& oggi)
{
    IntestazioneGiorno h;
    const QString& nome = NomiMesi()[d.month() - 1];
    // The month's name is spelled one letter per day across the columns: in "Luglio" day 1 gets
    // "L" and day 6 "o", and from day 7 on the field stays empty.
    if (d.day() <= nome.size())
        h.mese = nome.mid(d.day() - 1, 1);
    h.settimana = CaricaGiorno(GiornoSettimana(d));
    h.giorno = QString::number(d.day());
    h.colore = d == oggi ? colori_planning::Oggi
                         : (d.month() % 2 == 0 ? colori_planning::MesePari : colori_planning::MeseDispari);
    return h;
}

int ColoreFineSettimana(const QDate& d)
{
    switch (GiornoSettimana(d)) {
    case 7:
        return colori_planning::Sabato;
    case 1:
        return colori_planning::Domenica;
    default:
        return 0;
    }
}

PeriodoPlanning RiparaPeriodo(QDate dal, QDate al)
{
    PeriodoPlanning p{dal, al};
    if (p.dal > p.al)
        p.al = p.dal;
    if (p.giorni() > MassimoGiorniPlanning) {
        // The first day counts too, hence the - 1. Only this cut sets ridotto; an end moved up to
        // the start does not.
        p.al = p.dal.addDays(MassimoGiorniPlanning - 1);
        p.ridotto = true;
    }
    return p;
}

QStringList PostiDelTipo(db::Database& d, const QString& codiceArticolo)
{
    QStringList posti;
    db::Recordset rs = d.OpenRecordset(
        S("SELECT Numero FROM TabellaStrutturaSpiaggia WHERE CodiceArticolo = ? ORDER BY val(Numero), Numero, Indice"),
        {codiceArticolo});
    for (; !rs.Eof(); rs.MoveNext())
        posti << rs.Fields(0).toString();
    return posti;
}

std::vector<PostoPrenotato> PostiPrenotati(db::Database& d, const QString& codiceArticolo, const QDate& dal,
                                           const QDate& al)
{
    std::vector<PostoPrenotato> out;
    // The two NOT conditions drop bookings wholly before or wholly after the period. The upper
    // bound is the day after al, so a booking starting at any hour of the last day is kept.
    db::Recordset rs = d.OpenRecordset(
        S("SELECT IndicePrenotazioneAssociata, Numero, Dal, Al FROM TabellaMovimentiSpiaggia"
          // Every row kept ends or starts on or after the first day: the
          // engine is told that few do, and searches by date rather than by
          // the type's rows of every season ("+": no index on the type).
          " WHERE Tipo = 'PrenotazioneArticolo' AND +CodiceArticolo = ? AND Stato = 'Aperto'"
          " AND (likelihood(Al >= ?, 0.01) OR likelihood(Dal >= ?, 0.01))"
          " AND NOT (Dal < ? AND Al < ?)"
          " AND NOT (Dal >= ? AND Al >= ?)"
          " ORDER BY Dal, Indice"),
        {codiceArticolo, db::dayBound(dal), db::dayBound(dal), db::dayBound(dal), db::dayBound(dal),
         db::dayBound(al.addDays(1)), db::dayBound(al.addDays(1))});
    for (; !rs.Eof(); rs.MoveNext()) {
        PostoPrenotato p;
        p.indicePrenotazione = rs.Fields(0).toInt();
        p.numero = rs.Fields(1).toString();
        p.dal = rs.Fields(2).toDateTime().date();
        p.al = rs.Fields(3).toDateTime().date();
        out.push_back(p);
    }
    return out;
}

std::vector<Pennellata> Pennellate(const QStringList& posti, const QDate& dal, int giorni,
                                   const std::vector<PostoPrenotato>& prenotati)
{
    QHash<QString, int> righe;
    for (int i = 0; i < posti.size(); ++i) {
        const QString k = posti[i].toCaseFolded();
        // With a repeated place number the first row keeps the bookings.
        if (!righe.contains(k))
            righe.insert(k, i);
    }
    std::vector<Pennellata> out;
    bool prima = true;
    for (const PostoPrenotato& p : prenotati) {
        const int colore = prima ? colori_planning::Prima : colori_planning::Seconda;
        // The colour alternates before the skips below, so a booking that is not drawn still uses
        // up its turn.
        prima = !prima;
        const auto riga = righe.constFind(p.numero.toCaseFolded());
        if (riga == righe.constEnd() || !p.dal.isValid() || !p.al.isValid())
            continue;
        // Columns counted from 1 for the first day, as the grid's.
        const qint64 c0 = dal.daysTo(p.dal) + 1;
        const qint64 c1 = dal.daysTo(p.al) + 1;
        // Clips the strip to the grid: with dal on 1 July, a booking from 28 June to 3 July has
        // columns -2 to 3 and is painted from 1 to 3.
        const qint64 da = std::max<qint64>(c0, 1);
        const qint64 a = std::min<qint64>(c1, giorni);
        if (da > a)
            continue;
        // The last value compares the booking's real dates, so a longer stay clipped to one column
        // is not marked as a single day.
        out.push_back({*riga, static_cast<int>(da), static_cast<int>(a), colore, p.dal == p.al});
    }
    return out;
}

int TrovaIndicePrenotazione(db::Database& d, const QString& codiceArticolo, const QString& numero, const QDate& giorno)
{
    // The painting goes in the order of Dal and the last row painted shows:
    // the look-up takes that one.
    db::Recordset rs = d.OpenRecordset(
        S("SELECT IndicePrenotazioneAssociata FROM TabellaMovimentiSpiaggia"
          " WHERE Tipo = 'PrenotazioneArticolo' AND Numero = ? AND CodiceArticolo = ?"
          " AND Dal < ? AND Al >= ? AND Stato = 'Aperto'"
          " ORDER BY Dal DESC, Indice DESC LIMIT 1"),
        {numero, codiceArticolo, db::dayBound(giorno.addDays(1)), db::dayBound(giorno)});
    // 0 means that no open booking covers the place on that day.
    return rs.Eof() ? 0 : rs.Fields(0).toInt();
}

StatoPrenotazione LeggiStatoPrenotazione(db::Database& d, int indice)
{
    StatoPrenotazione s;
    db::Recordset rs = d.OpenRecordset(
        S("SELECT Totale, Saldato, TotaleAcconto FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice});
    if (rs.Eof())
        return s;
    s.trovata = true;
    s.totale = rs.Fields(0).toDouble();
    // Settled wins over a deposit: a booking with both is shown as settled.
    if (rs.Fields(1).toInt() == 1) {
        s.didascalia = S("PREN. SALDATA");
        s.colore = int(0x80000012);
    } else if (rs.Fields(2).toDouble() != 0) {
        s.didascalia = S("PREN. CON ACCONTO");
        s.colore = int(0x80000012);
    } else {
        s.didascalia = S("PREN. NON SALDATA");
        s.colore = 0x000000C0;
    }
    return s;
}

}  // namespace reports::history
