/*
 * Reads and stores one named setting, remembering the last known value in noto_ so that an
 * unchanged one is not written again.
 */
#include "core/ImpostazioneFinestra.h"

#include "core/Variabili.h"

namespace core {

QString ImpostazioneFinestra::LeggiStringa(const QString& seVuota)
{
    QString v = LeggiVariabileStringa(nome_);
    if (v.isEmpty())
        v = seVuota;
    // The fallback is remembered too, so storing it back unchanged writes nothing.
    noto_ = v;
    return v;
}

double ImpostazioneFinestra::LeggiNumerica()
{
    const double v = LeggiVariabileNumerica(nome_);
    noto_ = v;
    return v;
}

bool ImpostazioneFinestra::scrivi(const QVariant& valore, bool (*scrittura)(const QString&, const QVariant&))
{
    // Before any read noto_ is invalid, so the first value is written.
    if (noto_.isValid() && noto_ == valore)
        return true;
    if (!scrittura(nome_, valore))
        return false;
    // Updated only after success: a failed write is tried again next time.
    noto_ = valore;
    return true;
}

bool ImpostazioneFinestra::ScriviStringa(const QString& valore)
{
    return scrivi(valore, [](const QString& n, const QVariant& v) { return ScriviVariabileStringa(n, v.toString()); });
}

bool ImpostazioneFinestra::ScriviNumerica(double valore)
{
    return scrivi(valore, [](const QString& n, const QVariant& v) { return ScriviVariabileNumerica(n, v.toDouble()); });
}

}  // namespace core
