#include "till/RigheScontrino.h"

#include "core/Numeri.h"

#include <optional>

namespace till {

QString FiltraStringa(const QString& testo)
{
    static const QString ammessi = QStringLiteral(" @-+/*()'.,:%=[]°?!€$&£");
    QString r;
    r.reserve(testo.size());
    for (QChar c : testo) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || ammessi.contains(c))
            r += c;
        else if (u == '"')
            r += QLatin1Char('\'');
        else
            r += QLatin1Char(' ');
    }
    return r;
}

EsitoAggiunta AggiungiRiga(VoceScontrino& v, const std::vector<RigaGriglia>& righe, const ImpostazioniMF& imp)
{
    EsitoAggiunta e;
    const auto rifiuta = [&](const QString& m) {
        e.ok = false;
        e.messaggio = m;
        return e;
    };
    const double P = core::NumeroDaTesto(v.PrezzoUnitario);
    const double Q = core::NumeroDaTesto(v.Quantita);
    if (P == 0)
        v.PrezzoUnitario.clear();
    if (Q == 0)
        v.Quantita.clear();
    if (v.Descrizione.isEmpty() && v.Quantita.isEmpty() && v.PrezzoUnitario.isEmpty() && v.Iva.isEmpty() &&
        v.Reparto.isEmpty())
        return rifiuta(RifiutoCampiVuoti);

    const bool ivaORepartoVuoti = (v.Iva + v.Reparto).trimmed().isEmpty();
    RigaGriglia& r = e.riga;
    r.Descrizione = FiltraStringa(v.Descrizione);
    const auto reparto = [&]() -> std::optional<QString> {
        // The register takes whole department numbers only: a table entry
        // such as "12.7" is refused, not sent as another department.
        const QString rep = AssociaReparto(v.Iva, v.Reparto, imp);
        if (!core::InteroAmmesso(rep, 1, RepartoMassimo))
            return std::nullopt;
        return rep;
    };
    const auto prezzi = [&] {
        r.PrezzoMF = ConvertiInPrezzo(P, imp);
        r.Prezzo = core::FormattaImporto(P);
    };

    if (!v.Descrizione.isEmpty() && (v.PrezzoUnitario + v.Quantita + v.Iva + v.Reparto).trimmed().isEmpty()) {
        r.Tipo = QStringLiteral("DESCRIZIONE");
    } else if (P < 0 && v.Quantita.isEmpty() && ivaORepartoVuoti) {
        for (const RigaGriglia& g : righe)
            if (g.Tipo == QStringLiteral("ABBUONO") && g.Operazione == QStringLiteral("ABBUONO SU SCONTRINO"))
                return rifiuta(RifiutoUnSoloAbbuono);
        r.Tipo = QStringLiteral("ABBUONO");
        r.Operazione = QStringLiteral("ABBUONO SU SCONTRINO");
        prezzi();
    } else if (P < 0 && v.Quantita.isEmpty()) {
        const auto rep = reparto();
        if (!rep)
            return rifiuta(RifiutoReparto);
        if (!righe.empty() && !(righe.back().Tipo == QStringLiteral("ARTICOLO") &&
                                righe.back().Operazione == QStringLiteral("AGGIUNGI")))
            return rifiuta(RifiutoAbbuonoArticolo);
        r.Tipo = QStringLiteral("ABBUONO");
        r.Operazione = QStringLiteral("ABBUONO SU ARTICOLO");
        prezzi();
        r.Rep = *rep;
    } else if ((P >= 0 && Q > 0) || (P > 0 && Q < 0) || (P < 0 && Q > 0)) {
        const auto rep = reparto();
        if (!rep)
            return rifiuta(RifiutoReparto);
        r.Tipo = QStringLiteral("ARTICOLO");
        r.Operazione = P >= 0 && Q > 0 ? QStringLiteral("AGGIUNGI") : Q < 0 ? QStringLiteral("RESO") : QStringLiteral("STORNO");
        r.QtaMF = ConvertiInQuantita(Q, imp);
        r.Qta = core::TestoNumero(Q);
        prezzi();
        r.Rep = *rep;
    } else {
        return rifiuta(RifiutoDatiNonCompatibili);
    }
    e.ok = true;
    return e;
}

double CalcolaTotale(const std::vector<RigaGriglia>& righe)
{
    double totale = 0;
    for (const RigaGriglia& r : righe) {
        const double q = core::NumeroDaTesto(r.Qta);
        totale += core::NumeroDaTesto(r.Prezzo) * (q == 0 ? 1 : q);
    }
    return totale;
}

QString TestoTotale(double totale) { return core::FormattaConDecimali(totale, 2).remove(QLatin1Char('.')); }

QString ControllaScontrino(const std::vector<RigaGriglia>& righe, const QString& totale)
{
    if (righe.empty())
        return QStringLiteral("NESSUNA RIGA DA STAMPARE");
    if (core::NumeroDaTesto(totale) <= 0)
        return QStringLiteral("IL TOTALE SCONTRINO DEVE ESSERE MAGGIORE DI ZERO");
    std::optional<QString> reparto;
    for (const RigaGriglia& r : righe) {
        if (r.Tipo == QStringLiteral("ARTICOLO") && r.Operazione == QStringLiteral("AGGIUNGI")) {
            reparto = r.Rep;
            continue;
        }
        if (r.Tipo == QStringLiteral("ABBUONO") && r.Operazione == QStringLiteral("ABBUONO SU ARTICOLO") &&
            (!reparto || *reparto != r.Rep))
            return QStringLiteral("LA RIGA ABBUONO ARTICOLO DEVE ESSERE SUCCESSIVA A QUELLA DELL'ARTICOLO");
        reparto.reset();
    }
    return {};
}

}  // namespace till
