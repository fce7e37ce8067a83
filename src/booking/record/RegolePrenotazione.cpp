/*
 * Turns the texts of a booking into checked values and derived header fields. Dates and numbers
 * are parsed through core at the moment of use, and a bad text comes back as 0, nullopt or a list
 * entry. The loops over places stop at the first empty one and count from 1, the same numbers the
 * article rows carry in IndiceTab. PreparaTestata alone changes a record; it has to run before
 * ScriviPrenotazione, which stores the holder's name, phones and reference year as it finds them.
 */
#include "booking/record/RegolePrenotazione.h"

#include "core/Numeri.h"

#include <cmath>

namespace booking {

int NumeroIniziale(const QString& testo)
{
    const double v = core::Val(testo);
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined behaviour. The cast drops the fraction, so 12.7 gives 12.
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return 0;
    return static_cast<int>(v);
}

int AnnoRiferimento(const std::vector<PostoPrenotato>& posti)
{
    // 0 doubles as "no year seen yet" and as the answer for an empty list.
    int anno = 0;
    for (const PostoPrenotato& p : posti) {
        if (p.Vuoto())
            break;
        const QDate dal = core::DataDaTesto(p.Dal);
        const QDate al = core::DataDaTesto(p.Al);
        if (!dal.isValid() || !al.isValid())
            return 0;
        // The first place fixes the year, and its own last day is then held against it: 28/12/2024
        // to 03/01/2025 sets 2024, meets 2025 and returns 0.
        if (anno == 0)
            anno = dal.year();
        if (dal.year() != anno || al.year() != anno)
            return 0;
    }
    return anno;
}

std::optional<int> PostoConDataErrata(const std::vector<PostoPrenotato>& posti)
{
    for (size_t i = 0; i < posti.size(); ++i) {
        if (posti[i].Vuoto())
            break;
        // The result is a tab number, not a vector index: a bad day in posti[0] returns 1.
        if (!core::DataDaTesto(posti[i].Dal).isValid() || !core::DataDaTesto(posti[i].Al).isValid())
            return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

namespace testi {

QString DataPostoErrata(const PostoPrenotato& posto)
{
    return QStringLiteral("Attenzione valorizzare correttamente la data del posto ") + posto.Descrizione
           + QStringLiteral(" n° ") + posto.Numero + QStringLiteral(" (") + posto.Dal + QStringLiteral(" - ")
           + posto.Al + QLatin1Char(')');
}

QString DataAccontoErrata(const QString& data)
{
    return QStringLiteral("Attenzione valorizzare correttamente la data dell'acconto (") + data + QLatin1Char(')');
}

QString DataSpesaErrata(const QString& data)
{
    return QStringLiteral("Attenzione valorizzare correttamente la data della spesa (") + data + QLatin1Char(')');
}

}  // namespace testi

std::optional<int> PostoConRigaFuoriPeriodo(const std::vector<PostoPrenotato>& posti,
                                            const std::vector<RigaArticolo>& righe)
{
    for (size_t i = 0; i < posti.size(); ++i) {
        const PostoPrenotato& p = posti[i];
        if (p.Vuoto())
            break;
        const int tab = static_cast<int>(i) + 1;
        const QDate pDal = core::DataDaTesto(p.Dal);
        const QDate pAl = core::DataDaTesto(p.Al);
        for (const RigaArticolo& r : righe) {
            // A tab text without a number reads as 0 and matches no place, since tabs start at 1.
            if (NumeroIniziale(r[colonna::IndiceTab]) != tab)
                continue;
            const QDate f = core::DataDaTesto(r[colonna::Dal]);
            const QDate l = core::DataDaTesto(r[colonna::Al]);
            // Both ends of the place's period are allowed. For a place from 01/07 to 15/07, a row
            // from 01/07 to 15/07 passes and one from 10/07 to 16/07 returns the tab. Validity is
            // tested first, so an empty or impossible day counts as a misfit instead of being
            // compared.
            if (!f.isValid() || !l.isValid() || !pDal.isValid() || !pAl.isValid() || f > l || f < pDal || f > pAl
                || l < pDal || l > pAl)
                return tab;
        }
    }
    return std::nullopt;
}

std::optional<QString> SpostaDataInAnno(const QString& data, const QString& anno)
{
    if (data.size() < 4)
        return std::nullopt;
    // "15/08/2024" with "2025" keeps "15/08/" and becomes "15/08/2025". Only the joined text is
    // checked, so a bad year shows up there too.
    const QString nuova = data.left(data.size() - 4) + anno;
    if (!core::DataDaTesto(nuova).isValid())
        return std::nullopt;
    return nuova;
}

TipoPeriodo TipoPeriodoPosto(const QDate& dal, const QDate& al, const QString& stagionaleDal,
                             const QString& stagionaleAl, const QDate& oggi)
{
    TipoPeriodo t;
    // The season has no year of its own and takes that of oggi: with oggi in 2025, "01/06" becomes
    // "01/06/2025", and the same days booked for 2026 count as Periodo.
    const QString anno = QStringLiteral("/") + QString::number(oggi.year());
    const QDate sDal = core::DataDaTesto(stagionaleDal + anno);
    const QDate sAl = core::DataDaTesto(stagionaleAl + anno);
    t.Giornaliero = dal.isValid() && dal == al;
    t.Stagionale = dal.isValid() && sDal.isValid() && sAl.isValid() && dal == sDal && al == sAl;
    // Periodo is what remains, so it is also set when a day is invalid. A season one day long
    // would set both other flags.
    t.Periodo = !t.Giornaliero && !t.Stagionale;
    return t;
}

QString NomeIntestatario(const QString& ragSociale, const QString& cognome, const QString& nome)
{
    if (!ragSociale.isEmpty())
        return ragSociale;
    if (!cognome.isEmpty() && !nome.isEmpty())
        return cognome + QLatin1Char(' ') + nome;
    // At least one part is empty here, so joining them adds no stray blank.
    return cognome + nome;
}

QString RecapitoIntestatario(const QString& cellulare, const QString& telefono, const QString& fax)
{
    return (cellulare + QLatin1Char(' ') + telefono + QLatin1Char(' ') + fax).left(250);
}

QString DescrizioneMovimentoAcconto(const QString& numeroPrenotazione, const QString& dataPrenotazione,
                                    const QString& descrizioneAcconto)
{
    QString d = QStringLiteral("Prenotazione N° ") + numeroPrenotazione + QStringLiteral(" del: ") + dataPrenotazione;
    // Blanks alone count as no description. Number "12", date "05/03/2025" and "caparra" give
    // "Prenotazione N° 12 del: 05/03/2025 (caparra)".
    if (!descrizioneAcconto.trimmed().isEmpty())
        d += QStringLiteral(" (") + descrizioneAcconto + QStringLiteral(")");
    return d;
}

QString TestoGiorniTotali(const QDate& dal, const QDate& al)
{
    // daysTo counts the steps between the days, hence the 1: from 01/08 to 15/08 is 14 steps and
    // 15 days. Both days must be valid, as Qt returns 0 steps otherwise.
    return QStringLiteral("«") + QString::number(dal.daysTo(al) + 1) + QStringLiteral("»");
}

std::vector<ControlloFallito> ControllaCampiTestata(const CampiDaControllare& c)
{
    std::vector<ControlloFallito> out;
    if (c.saldato && !core::EData(c.saldatoInData))
        out.push_back({QStringLiteral("Attenzione valorizzare correttamente la data di saldo prenotazione"),
                       CampoControllo::SaldatoInData});
    if (!core::EData(c.dataPrenotazione))
        out.push_back({QStringLiteral("Attenzione valorizzare correttamente la data di prenotazione"),
                       CampoControllo::DataPrenotazione});
    if (!core::InteroAmmesso(c.numeroPrenotazione, 1, core::LongMassimo))
        out.push_back({testi::NumeroPrenotazioneErrato, CampoControllo::NumeroPrenotazione});
    if (core::Val(c.totale) < 0)
        out.push_back({QStringLiteral("Il totale non può essere della prenotazione non può essere negativo"),
                       CampoControllo::Nessuno});
    if (core::Val(c.abbuono) < 0)
        out.push_back({QStringLiteral("L'Abbuono non può essere negativo"), CampoControllo::Abbuono});
    // Deposits equal to the total pass: 100 less 100 is 0, while 100 less 120 is -20 and fails.
    if (core::NumeroDaTesto(c.totale) - core::NumeroDaTesto(c.totaleAcconto) < 0)
        out.push_back({QStringLiteral("Il totale degli acconti non può superare l'importo della prenotazione"),
                       CampoControllo::Nessuno});
    return out;
}

}  // namespace booking

namespace booking {

void PreparaTestata(Prenotazione& p, int annoRiferimento)
{
    CopiaIntestatario& c = p.Intestatario;
    // The composed name goes back into the holder's copy before the header takes it, so both hold
    // the same name. Running this twice changes nothing, because a filled RagSociale is returned
    // as it is.
    c.RagSociale = NomeIntestatario(c.RagSociale, c.Cognome, c.Nome);
    p.Testata.RagSocialeClienteIntestatario = c.RagSociale;
    p.Testata.CellulareClienteIntestatario = c.Cellulare;
    p.Testata.TelefonoClienteIntestatario = c.Telefono;
    p.Testata.AnnoDiRiferimento = annoRiferimento;
}

// Rows of 300 and 50, an expense of 20 and a discount of 10 give 360. The sum is only returned;
// ScriviTestata stores whatever Testata.Totale holds, so the caller has to put it there.
double TotaleCalcolato(const Prenotazione& p)
{
    double t = 0;
    for (const RigaArticolo& r : p.Righe)
        t += core::NumeroDaTesto(r[colonna::Avere]);
    for (const SpesaAggiuntiva& s : p.Spese)
        t += core::NumeroDaTesto(s.Importo);
    return t - p.Testata.Abbuono;
}

double TotaleAccontiCalcolato(const Prenotazione& p)
{
    double t = 0;
    for (const AccontoPrenotazione& a : p.Acconti)
        t += core::NumeroDaTesto(a.Importo);
    return t;
}

}  // namespace booking
