/*
 * Reads, writes and checks the settings of the fiscal printer, kept as named variables under a
 * common prefix. Loading and saving mirror each other: some choices are numbers in ImpostazioniMF
 * but words in the store, so both sides must use the same words. The remaining functions check and
 * tidy the table of ten rate and department pairs, and saving does not call them, so the caller
 * has to check first.
 */
#include "till/ImpostazioniMisuratore.h"

#include "core/Errori.h"
#include "core/Numeri.h"
#include "core/Variabili.h"

#include <cmath>

namespace till {

namespace {

// Part of every stored name, as in "MisuratoreFiscale_SDQ": with another prefix the settings
// already saved would no longer be found.
const QString Prefisso = QStringLiteral("MisuratoreFiscale_");
QString Chiave(const QString& nome) { return Prefisso + nome; }

int ValoreCasella(const QString& testo, int seVuoto)
{
    // Only an empty text takes the default; a stored "0" stays 0.
    return testo.isEmpty() ? seVuoto : static_cast<int>(core::NumeroDaTesto(testo));
}

QString Breve(double v)
{
    if (!std::isfinite(v) || v == 0)
        return QStringLiteral("0");
    // Ten fixed decimals guarantee a decimal point, so the loop below stops there and cannot eat
    // the zeros of a whole number: 9600 becomes "9600.0000000000", then "9600.", then "9600".
    QString t = QString::number(v, 'f', 10);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

}  // namespace

QString NumeroIniziale(const QString& testo) { return Breve(core::Val(testo)); }

// Starts from the previous settings, which survive only where the stored text is not recognised or
// the field is not read here.
ImpostazioniMF CaricaImpostazioniMF(const ImpostazioniMF& precedenti, QString* errore)
{
    ImpostazioniMF r = precedenti;
    if (errore)
        errore->clear();
    for (int i = 0; i < 10; ++i) {
        r.IvaRep[i] = core::LeggiVariabileStringa(Chiave(QStringLiteral("IvaRep_%1").arg(i)));
        r.Rep[i] = core::LeggiVariabileStringa(Chiave(QStringLiteral("Rep_%1").arg(i)));
    }
    r.AperturaCassetto = ValoreCasella(core::LeggiVariabileStringa(Chiave(QStringLiteral("AperturaCassetto"))), 0);
    r.VerificaEsitoComunicazione =
        ValoreCasella(core::LeggiVariabileStringa(Chiave(QStringLiteral("VerificaEsitoComunicazione"))), 0);
    r.UsaConfigurazioneAvanzata =
        static_cast<int>(core::LeggiVariabileNumerica(Chiave(QStringLiteral("UsaConfigurazioneAvanzata"))));
    const QString sdq = core::LeggiVariabileStringa(Chiave(QStringLiteral("SDQ")));
    // Any other text, an empty one included, leaves the previous choice. The same holds for SDP
    // and Totalizzatore.
    if (sdq == QStringLiteral("PUNTO")) r.SDQ = 0;
    else if (sdq == QStringLiteral("VIRGOLA")) r.SDQ = 1;
    const QString sdp = core::LeggiVariabileStringa(Chiave(QStringLiteral("SDP")));
    if (sdp == QStringLiteral("NESSUNO")) r.SDP = 0;
    else if (sdp == QStringLiteral("PUNTO")) r.SDP = 1;
    else if (sdp == QStringLiteral("VIRGOLA")) r.SDP = 2;
    const QString tot = core::LeggiVariabileStringa(Chiave(QStringLiteral("TOTALIZZATORE")));
    if (tot == QStringLiteral("REPARTO")) r.Totalizzatore = 0;
    else if (tot == QStringLiteral("PLU")) r.Totalizzatore = 1;
    // Unlike the settings above, this one defaults to 1 when nothing is stored.
    r.UtilizzaPortaSeriale =
        ValoreCasella(core::LeggiVariabileStringa(Chiave(QStringLiteral("UtilizzaPortaSeriale"))), 1);
    // The default replaces only an empty text: one that Val reads as zero gives "0".
    const auto numero = [](const QString& nome, const QString& predefinito) {
        const QString t = core::LeggiVariabileStringa(Chiave(nome));
        return t.isEmpty() ? predefinito : NumeroIniziale(t);
    };
    r.PortaCom = numero(QStringLiteral("PortaCom"), QStringLiteral("1"));
    r.BaudRate = numero(QStringLiteral("BaudRate"), QStringLiteral("9600"));
    r.DataBit = numero(QStringLiteral("DataBit"), QStringLiteral("8"));
    r.StopBib = numero(QStringLiteral("StopBib"), QStringLiteral("1"));
    const QString parita = core::LeggiVariabileStringa(Chiave(QStringLiteral("Parita")));
    r.Parita = parita.isEmpty() ? QStringLiteral("n") : parita;
    r.FlowControl_N = QString::number(
        static_cast<int>(core::NumeroDaTesto(core::LeggiVariabileStringa(Chiave(QStringLiteral("FlowControl_N"))))));
    // Set on every load, whatever the previous settings held; saving does not store it.
    r.ModelloMisuratoreFiscale = ProtocolloXonXoff;
    return r;
}

// Writes all the settings inside one operation, so that a single failed write cancels the whole
// save.
bool MemorizzaImpostazioniMF(const ImpostazioniMF& imp)
{
    return core::Operazione::Esegui([&](core::Operazione& op) {
        bool ok = true;
        const auto testo = [&](const QString& nome, const QString& valore) {
            // The write stands before && so that it runs even after an earlier failure; the other
            // way round, the remaining settings would be skipped.
            ok = core::ScriviVariabileStringa(Chiave(nome), valore) && ok;
        };
        for (int i = 0; i < 10; ++i) {
            testo(QStringLiteral("IvaRep_%1").arg(i), imp.IvaRep[i]);
            testo(QStringLiteral("Rep_%1").arg(i), imp.Rep[i]);
        }
        testo(QStringLiteral("AperturaCassetto"), QString::number(imp.AperturaCassetto));
        testo(QStringLiteral("VerificaEsitoComunicazione"), QString::number(imp.VerificaEsitoComunicazione));
        ok = core::ScriviVariabileNumerica(Chiave(QStringLiteral("UsaConfigurazioneAvanzata")),
                                           imp.UsaConfigurazioneAvanzata) && ok;
        // A value outside the known choices is not written, so the stored word stays as it was.
        if (imp.SDQ == 0 || imp.SDQ == 1)
            testo(QStringLiteral("SDQ"), imp.SDQ == 0 ? QStringLiteral("PUNTO") : QStringLiteral("VIRGOLA"));
        if (imp.SDP >= 0 && imp.SDP <= 2) {
            // The order follows the numbers used on loading. Here PUNTO is 1, while for SDQ it is
            // 0.
            static const char* nomi[] = {"NESSUNO", "PUNTO", "VIRGOLA"};
            testo(QStringLiteral("SDP"), QString::fromLatin1(nomi[imp.SDP]));
        }
        if (imp.Totalizzatore == 0 || imp.Totalizzatore == 1)
            testo(QStringLiteral("TOTALIZZATORE"), imp.Totalizzatore == 0 ? QStringLiteral("REPARTO") : QStringLiteral("PLU"));
        testo(QStringLiteral("UtilizzaPortaSeriale"), QString::number(imp.UtilizzaPortaSeriale));
        testo(QStringLiteral("PortaCom"), imp.PortaCom);
        testo(QStringLiteral("BaudRate"), imp.BaudRate);
        testo(QStringLiteral("Parita"), imp.Parita);
        testo(QStringLiteral("DataBit"), imp.DataBit);
        testo(QStringLiteral("StopBib"), imp.StopBib);
        testo(QStringLiteral("FlowControl_N"), QString::number(static_cast<int>(core::NumeroDaTesto(imp.FlowControl_N))));
        if (!ok)
            op.Annulla();
    });
}

namespace {

// The rate a VAT-table box holds: a number from 0 up to (not including) 100.
std::optional<double> Aliquota(const QString& testo)
{
    double v = 0;
    if (!core::TestoNumerico(testo, &v) || v < 0 || v >= 100)
        return std::nullopt;
    return v;
}

}  // namespace

// An empty box is allowed. The test is whether a rate was found, not its value, so a rate of 0 is
// valid.
bool IvaRepValida(const QString& testo) { return testo.isEmpty() || Aliquota(testo); }

bool RepValido(const QString& testo) { return testo.isEmpty() || core::InteroAmmesso(testo, 1, RepartoMassimo); }

// A text that is not a valid rate comes back unchanged, so it can still be shown and refused by
// the check.
QString NormalizzaIvaRep(const QString& testo)
{
    const std::optional<double> v = Aliquota(testo);
    return v ? core::TestoNumero(*v) : testo;
}

QString NormalizzaRep(const QString& testo)
{
    qint64 v = 0;
    if (!core::InteroAmmesso(testo, 1, RepartoMassimo, &v))
        return testo;
    return QString::number(v);
}

// Reports the first wrong box, going row by row with the rate before the department; the flag is
// true for the department. With Rep[2] and IvaRep[3] both wrong, the result is row 2 and true. No
// value means the whole table is valid.
std::optional<CasellaIvaRep> ControllaTabellaIvaRep(const ImpostazioniMF& imp)
{
    for (int i = 0; i < 10; ++i) {
        if (!IvaRepValida(imp.IvaRep[i]))
            return CasellaIvaRep{i, false, MessaggioIvaRepNonValida};
        if (!RepValido(imp.Rep[i]))
            return CasellaIvaRep{i, true, MessaggioRepNonValido};
    }
    return std::nullopt;
}

}  // namespace till
