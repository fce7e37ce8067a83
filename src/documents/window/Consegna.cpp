/*
 * Takes the type requested of the search, clearing it, and passes the chosen document to
 * MostraDocumento with the search as caller.
 */
#include "documents/window/Consegna.h"

#include "documents/model/Consegna.h"
#include "documents/model/Documento.h"

namespace documents::window {

QString PrendiTipoDaCaricare()
{
    const QString tipo = TipoDocDaCaricare;
    TipoDocDaCaricare.clear();
    return tipo;
}

void ApriDocumentoDaRicerca(const QString& tipo, const QString& data, const QString& numero)
{
    MostraDocumento(tipo, data, numero, false, QStringLiteral("CercaDoc"));
}

}  // namespace documents::window
