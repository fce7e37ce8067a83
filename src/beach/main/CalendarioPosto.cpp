/*
 * Works out the occupancy strip of one place as plain data, which a window can then paint on its
 * buttons. PeriodiPosto fetches the booked periods, CompilaStrip turns them, with the season and
 * the shown period, into colours, captions and dates, and GiornoDelPulsante goes back from a
 * button index to a date. Both directions rest on PrimoMeseStrip and on the same 32-wide rows, so
 * a change to the layout must reach both.
 */
#include "beach/main/CalendarioPosto.h"

#include "core/Errori.h"
#include "core/Numeri.h"

#include "platform/db/Database.h"
#include "platform/ui/Geometry.h"

namespace beach::main {

// The upper limit is 9 because four rows are filled: 9 + 3 = 12, so the last row cannot pass
// December. October with offset 0 thus starts at 9, January with offset -1 at 1.
int PrimoMeseStrip(const QDate& oggi, int scostamento)
{
    const int m = oggi.month() + scostamento;
    return m < 1 ? 1 : (m > 9 ? 9 : m);
}

bool PuoAvanzare(const QDate& oggi, int scostamento)
{
    return oggi.month() + scostamento < 9;
}

bool PuoIndietreggiare(const QDate& oggi, int scostamento)
{
    return oggi.month() + scostamento > 1;
}

std::vector<PeriodoPosto> PeriodiPosto(const QString& codiceArticolo, const QString& numero)
{
    std::vector<PeriodoPosto> out;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return out;
    core::Esegui([&] {
        // Emptied inside the body, so a repeated run would not list the rows twice.
        out.clear();
        db::Recordset rs = a->OpenRecordset(
            QStringLiteral("SELECT Indice, Dal, Al FROM TabellaMovimentiSpiaggia WHERE Numero = ? "
                           "AND CodiceArticolo = ? AND Tipo = 'PrenotazioneArticolo' AND Stato = 'Aperto' "
                           "ORDER BY Indice"),
            {numero, codiceArticolo});
        for (; !rs.Eof(); rs.MoveNext()) {
            PeriodoPosto p;
            p.Indice = rs.Fields(0).toInt();
            // A null date leaves the QDate invalid, and CompilaStrip then passes over the period.
            if (!db::isNull(rs.Fields(1)))
                p.Dal = rs.Fields(1).toDateTime().date();
            if (!db::isNull(rs.Fields(2)))
                p.Al = rs.Fields(2).toDateTime().date();
            out.push_back(p);
        }
    });
    a.Chiudi();
    return out;
}

std::array<GiornoStrip, GiorniStrip> CompilaStrip(const QDate& oggi, int scostamento,
                                                  const std::vector<PeriodoPosto>& periodi,
                                                  const std::optional<map::Periodo>& stagione,
                                                  const map::Periodo& mostrato)
{
    std::array<GiornoStrip, GiorniStrip> s{};
    const int anno = oggi.year();
    const int primo = PrimoMeseStrip(oggi, scostamento);
    const int rosa = ui::RGB(255, 149, 149), rosso = ui::RGB(238, 94, 94);
    int colore = ui::RGB(255, 128, 128);
    int ultimaRiga = 0;
    for (int i = 0; i < GiorniStrip; ++i) {
        GiornoStrip& g = s[static_cast<size_t>(i)];
        // Element 70 gives d = 6 and 70 / 32 = 2: day 6 of the third month.
        const int d = i % 32;
        const int m = primo + i / 32;
        if (d == 0) {
            g.intestazione = true;
            g.back = ColoreIntestazioneMese;
            g.caption = core::NomeMese(m).toUpper();
            continue;
        }
        const QDate t(anno, m, d);
        if (!t.isValid()) {
            g.back = ui::RGB(192, 255, 192);
            continue;
        }
        g.data = t;
        g.caption = QString::number(d);
        const bool domenica = t.dayOfWeek() == Qt::Sunday;
        const PeriodoPosto* trovato = nullptr;
        // The first match in list order wins when periods overlap.
        for (const PeriodoPosto& p : periodi)
            if (p.Dal.isValid() && p.Al.isValid() && p.Dal <= t && p.Al >= t) {
                trovato = &p;
                break;
            }
        if (trovato) {
            // The shade flips when the period's Indice changes. The first period gets rosa,
            // because colore starts as neither shade, the next one rosso, then rosa again, so
            // periods that follow each other can be told apart.
            if (trovato->Indice != ultimaRiga) {
                ultimaRiga = trovato->Indice;
                colore = colore == rosa ? rosso : rosa;
            }
            g.back = colore;
        } else {
            const bool inStagione = stagione && stagione->dal <= t && t <= stagione->al;
            if (inStagione)
                g.back = domenica ? ui::RGB(0, 192, 0) : ui::RGB(0, 255, 0);
            else
                g.back = domenica ? ui::RGB(147, 147, 147) : ui::RGB(192, 192, 192);
        }
        g.bold = mostrato.dal <= t && t <= mostrato.al;
        g.underline = domenica;
    }
    return s;
}

std::optional<QDate> GiornoDelPulsante(int index, const QDate& oggi, int scostamento, int annoDal)
{
    if (index < 0 || index >= GiorniStrip)
        return std::nullopt;
    const int d = index % 32;
    const int m = PrimoMeseStrip(oggi, scostamento) + index / 32;
    if (d == 0)
        return std::nullopt;
    const QDate p(annoDal, m, d);
    if (!p.isValid())
        return std::nullopt;
    return p;
}

}  // namespace beach::main
