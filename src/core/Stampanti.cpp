/*
 * Lists the installed printers, from a provider function set by the caller or else from the
 * system, and copies the one bearing a configured name into its global value. The list is asked
 * for again at each look-up and not kept here, so a change of provider counts from the next call.
 */
#include "core/Stampanti.h"

#include <QPrinterInfo>

namespace core {

namespace {

ElencoStampanti& elenco()
{
    static ElencoStampanti e;
    return e;
}

QList<Stampante> stampantiDelSistema()
{
    QList<Stampante> out;
    bool pdf = false;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) {
        Stampante s;
        s.DeviceName = p.printerName();
        s.DriverName = p.makeAndModel();
        s.Port = p.location();
        pdf = pdf || s.DeviceName == NomeStampantePdfIncorporata;
        out.append(s);
    }
    // A system queue of the same name takes the place of the built-in entry, which is then not
    // added.
    if (!pdf)
        out.append({NomeStampantePdfIncorporata, QStringLiteral("Ondaris PDF"), QStringLiteral("FILE:"), true});
    return out;
}

// Walks every printer; the last one bearing the name wins.
bool trova(const QString& nome, Stampante& destinazione)
{
    bool trovata = false;
    if (nome.isEmpty())
        return false;
    for (const Stampante& s : StampantiInstallate()) {
        if (s.DeviceName == nome) {
            destinazione = s;
            trovata = true;
        }
    }
    return trovata;
}

}  // namespace

void ImpostaElencoStampanti(ElencoStampanti e) { elenco() = std::move(e); }

QList<Stampante> StampantiInstallate()
{
    return elenco() ? elenco()() : stampantiDelSistema();
}

bool TrovaStampanteDocumenti() { return trova(NomeStampanteDocumenti, StampanteDocumenti); }

bool TrovaStampantePos() { return trova(NomeStampantePos, StampantePos); }

bool TrovaStampantePdf()
{
    try {
        if (trova(NomeStampantePdf, StampantePdf))
            return true;
        return trova(NomeStampantePdfIncorporata, StampantePdf);
    } catch (...) {
        // An exception while the printers are listed counts as not found.
        return false;
    }
}

}  // namespace core
