/*
 * Fills a report control with what one print of a document needs, short of the printer and the
 * destination. PreparaStampaDiretta and PreparaModuloPreimpostato both start from Comune, which
 * sets the data file, the fixed selection and the key parameters; then they write positions 0 to 3
 * (heading, one option, two summaries) and the template name. Each parameter is one text made of
 * name, value and TRUE, separated by semicolons. The other functions depend only on their
 * arguments and supply those texts, the template names and the number of copies.
 */
#include "documents/window/Stampe.h"

#include "core/Archivio.h"
#include "core/Globali.h"
#include "core/Numeri.h"

#include <cmath>

namespace documents::window {

QString ModelloStampaDiretta(const QString& tipoDoc)
{
    if (tipoDoc == QLatin1String("Bolla"))
        return QStringLiteral("BollaNew-E.rpt");
    if (tipoDoc == QLatin1String("Ordine da Cliente") || tipoDoc == QLatin1String("Ordine a Fornitore"))
        return QStringLiteral("OrdineGenerico-E.rpt");
    // These two types give their template its name: "Inventario" prints on "Inventario-E.rpt", so
    // changing the type's text changes the file looked for.
    if (tipoDoc == QLatin1String("Inventario") || tipoDoc == QLatin1String("Fattura Accompagnatoria"))
        return tipoDoc + QStringLiteral("-E.rpt");
    // Any other type ends here, the empty one included, and so does a known type written with
    // other letter case or extra blanks.
    return QStringLiteral("GenericaFatt-E.rpt");
}

QString ModelloPreimpostatoStandard(bool moduloA4)
{
    return moduloA4 ? QStringLiteral("GenericaFatt-E.rpt") : QStringLiteral("GenericaFatt-EA5.rpt");
}

// A custom name wins over the paper size: with "X" the result is "GenericaFatt-E-X.rpt" whatever
// moduloA4 says.
QString ModelloPreimpostato(const QString& nomePersonalizzazione, bool moduloA4)
{
    if (!nomePersonalizzazione.isEmpty())
        return QStringLiteral("GenericaFatt-E-") + nomePersonalizzazione + QStringLiteral(".rpt");
    return ModelloPreimpostatoStandard(moduloA4);
}

QString TitoloStampaDiretta(const QString& tipo, const QString& nro, const QString& data)
{
    return tipo + QStringLiteral(" Nr. ") + nro + QStringLiteral(" del ") + data;
}

QString SiglaFatt(const QString& tipo, const QString& nro, const QString& data)
{
    const QDate d = core::DataDaTesto(data);
    // The year is taken from the parsed date, while the heading shows the date text as given. If
    // the date cannot be read, nothing follows the slash: "Fattura N.ro 12/ del ...".
    const QString anno = d.isValid() ? QString::number(d.year()) : QString();
    return tipo + QStringLiteral(" N.ro ") + nro + QLatin1Char('/') + anno + QStringLiteral(" del ") + data;
}

namespace {

const QString FineRiga = QStringLiteral("\n\r");

QString Riga(const QString& prefisso, double aliquota, const QString& importo)
{
    const QString a = core::TestoNumero(aliquota);
    // Rate and amount together are filled up to 12 characters, so that the amounts end in the same
    // column: "22" and "100,00" take 8, so 4 blanks go between them. From 12 characters on no
    // blank is added.
    const int n = int(a.size() + importo.size());
    const QString riempi = n < 12 ? QString(12 - n, QLatin1Char(' ')) : QString();
    return prefisso + a + QStringLiteral("%:") + riempi + importo + FineRiga;
}

}  // namespace

QString DammiRiepilogoIve(const RiepilogoAliquote& r)
{
    QString t;
    // Slot 0 has no VAT line here, but DammiRiepilogoImp prints one for its taxable amount. The
    // empty line takes its place, so the lines below stay level with the other summary when the
    // same slots are filled in both.
    if (core::NumeroDaTesto(r.imponibile[0]) != 0)
        t += FineRiga;
    for (int i = 1; i <= 8; ++i)
        if (core::NumeroDaTesto(r.iva[size_t(i)]) != 0)
            t += Riga(QStringLiteral("Iva."), r.aliquote[size_t(i)], r.iva[size_t(i)]);
    return t;
}

QString DammiRiepilogoImp(const RiepilogoAliquote& r)
{
    QString t;
    // Starts from slot 0, unlike the VAT summary; slots whose amount reads as 0 leave no line.
    for (int i = 0; i <= 8; ++i)
        if (core::NumeroDaTesto(r.imponibile[size_t(i)]) != 0)
            t += Riga(QStringLiteral("Imp."), r.aliquote[size_t(i)], r.imponibile[size_t(i)]);
    return t;
}

double ValoreNumeroCopie(const QString& testo)
{
    return core::Val(testo);
}

int CopieDaStampare(const QString& testo)
{
    const double v = ValoreNumeroCopie(testo);
    // The cap comes before the conversion, because a double too large for an int has no defined
    // result. Below it, 2.5 gives 2 and 3.5 gives 4.
    if (v > 1e6)
        return 1000000;
    return int(std::nearbyint(v));  // the default rounding: halves to even
}

// The three names after the question marks must match those ImpostaChiaveStampa writes; rename
// them in both places and in the templates. The number is compared as text, the date through
// DateValue.
QString SelezioneDocumento()
{
    return QStringLiteral(
        "{Testate.DataDoc} = DateValue({?DataDocumento}) and ToText({Testate.NroDoc}) = {?NroDocumento} "
        "and {Testate.TipoDoc} = {?TipoDocumento}");
}

void ImpostaChiaveStampa(report::ReportControl& rep, const QString& tipo, const QString& data, const QString& nro)
{
    rep.setParameterField(PrimoParametroChiave, QStringLiteral("DataDocumento;") + data.trimmed() + QStringLiteral(";TRUE"));
    // The number is cut to a whole one and written without grouping or decimals, so "12.7" is
    // passed as "12".
    rep.setParameterField(PrimoParametroChiave + 1,
                          QStringLiteral("NroDocumento;") + QString::number(qint64(core::Val(nro))) + QStringLiteral(";TRUE"));
    rep.setParameterField(PrimoParametroChiave + 2, QStringLiteral("TipoDocumento;") + tipo + QStringLiteral(";TRUE"));
}

}  // namespace documents::window

namespace documents::window {

namespace {

void Comune(report::ReportControl& rep, const ChiaveStampa& doc)
{
    rep.setSubreportToChange(-1);
    rep.setDataFiles(0, core::FileArchivio(core::PercorsoDatabase));
    rep.setSelectionFormula(SelezioneDocumento());
    ImpostaChiaveStampa(rep, doc.tipo, doc.data, doc.nro);
}

}  // namespace

void PreparaStampaDiretta(report::ReportControl& rep, const ChiaveStampa& doc, const RiepilogoAliquote& riepilogo)
{
    Comune(rep, doc);
    rep.setParameterField(0, QStringLiteral("SiglaFatt;") + TitoloStampaDiretta(doc.tipo, doc.nro, doc.data) +
                                 QStringLiteral(";TRUE"));
    // The option is 1 only for the exact type "Ricevuta".
    rep.setParameterField(1, doc.tipo == QLatin1String("Ricevuta") ? QStringLiteral("RicevutaFiscale;1;TRUE")
                                                                    : QStringLiteral("RicevutaFiscale;0;TRUE"));
    // The summaries of this document, not those an earlier print left on the control.
    rep.setParameterField(2, QStringLiteral("RiepilogoIve;") + DammiRiepilogoIve(riepilogo) + QStringLiteral(";TRUE"));
    rep.setParameterField(3, QStringLiteral("RiepilogoImp;") + DammiRiepilogoImp(riepilogo) + QStringLiteral(";TRUE"));
    rep.setReportFileName(ModelloStampaDiretta(doc.tipo));
}

void PreparaModuloPreimpostato(report::ReportControl& rep, const ChiaveStampa& doc, const RiepilogoAliquote& riepilogo,
                               const QString& modello)
{
    Comune(rep, doc);
    rep.setParameterField(0, QStringLiteral("SiglaFatt;") + SiglaFatt(doc.tipo, doc.nro, doc.data) + QStringLiteral(";TRUE"));
    // Position 1 holds a different parameter here than in the direct print. Both prints write all
    // of positions 0 to 6, so a control used for one and then for the other keeps no earlier value
    // in them.
    rep.setParameterField(1, QStringLiteral("LunCodArt;0;TRUE"));
    rep.setParameterField(2, QStringLiteral("RiepilogoIve;") + DammiRiepilogoIve(riepilogo) + QStringLiteral(";TRUE"));
    rep.setParameterField(3, QStringLiteral("RiepilogoImp;") + DammiRiepilogoImp(riepilogo) + QStringLiteral(";TRUE"));
    rep.setReportFileName(modello);
}

}  // namespace documents::window
