/*
 * Turns an entry into what the other ways of registering it need: the text fields of a receipt
 * line, or a document with its header map and one row map. Both builders take the sale text from
 * DescrizioneVendita, so receipt and document describe the entry alike. They read nothing from the
 * archive; NumeroDocumentoOccupato is the separate check on whether the document's number is free.
 */
#include "entries/RegistrazioneIngresso.h"

#include "documents/model/Numerazione.h"
#include "core/Numeri.h"
#include "entries/CampiIngresso.h"

namespace entries {

namespace {
constexpr int LunghezzaDescrizioneRiga = 200;  // Righe.Descrizione
}

// Trimming serves the test alone: a description of blanks gives "Ingresso", while " Cabina" keeps
// its leading blank and gives "Ingresso -  Cabina".
QString DescrizioneVendita(const QString& descrizione)
{
    if (descrizione.trimmed().isEmpty())
        return QStringLiteral("Ingresso");
    return QStringLiteral("Ingresso - ") + descrizione;
}

ScontrinoIngresso ComponiScontrino(const QString& numeroIngresso, const QString& descrizione,
                                   const QString& quantita, const QString& prezzo, double ivaSpiaggia,
                                   const QString& piva, const QString& codiceFiscale)
{
    ScontrinoIngresso s;
    s.indiceAssociato = core::TestoNumero(NumeroIniziale(numeroIngresso));
    s.tipoScontrino = TipoIngresso;
    s.descrizione = DescrizioneVendita(descrizione);
    // Quantity and price go from text to number and back, so both come out in the one regional
    // form: "2,50" becomes "2,5".
    s.quantita = core::TestoNumero(core::NumeroDaTesto(quantita));
    s.prezzoUnitario = core::TestoNumero(core::NumeroDaTesto(prezzo));
    s.iva = core::TestoNumero(ivaSpiaggia);
    // The tax code is used when the VAT number is empty; with both empty the line stays empty.
    s.rigaCFPIva = piva.isEmpty() ? codiceFiscale : piva;
    s.descrizionePerScontrino = QStringLiteral("Scontrino");
    return s;
}

documents::DocumentoGenerato ComponiDocumentoIngresso(const DocumentoIngresso& doc, const DatiIngresso& e)
{
    const QString vuoto = QStringLiteral("");
    documents::DocumentoGenerato g;
    g.chiave = doc.chiave;
    QVariantMap& t = g.testata;
    t[QStringLiteral("IndiceDocumentoCollegato")] = e.indice;
    // An unpaid document gets neither key, rather than a zero and an empty date.
    if (doc.pagato) {
        t[QStringLiteral("Pagato")] = 1;
        t[QStringLiteral("SaldatoInData")] = doc.chiave.data;
    }
    t[QStringLiteral("RifTipoDoc")] = vuoto;
    t[QStringLiteral("RifDataDoc")] = vuoto;
    t[QStringLiteral("RifNroDoc")] = vuoto;
    t[QStringLiteral("TipoPrenotazioneRiferimento")] = TipoIngresso;
    t[QStringLiteral("DataPrenotazioneRiferimento")] = e.data.isValid() ? QVariant(e.data) : QVariant();
    t[QStringLiteral("NumeroPrenotazioneRiferimento")] = e.numeroIngresso;
    t[QStringLiteral("RagSociale")] = e.ragSociale;
    t[QStringLiteral("Indirizzo")] = e.indirizzo;
    t[QStringLiteral("Cap")] = e.cap;
    t[QStringLiteral("Citta")] = e.citta;
    t[QStringLiteral("Provincia")] = e.provincia;
    t[QStringLiteral("Piva")] = e.piva;
    t[QStringLiteral("CodFis")] = e.codiceFiscale;
    t[QStringLiteral("PrezziIvaInclusa")] = 1;

    QVariantMap r;
    r[QStringLiteral("ChiMovimenta")] = doc.chiave.tipo;
    r[QStringLiteral("CodArt")] = vuoto;
    r[QStringLiteral("Gruppo")] = vuoto;
    r[QStringLiteral("Reparto")] = vuoto;
    r[QStringLiteral("Matricola")] = vuoto;
    // The cut comes after the prefix is added. "Ingresso - " takes 11 of the 200 characters, so at
    // most 189 of the typed description remain.
    r[QStringLiteral("Descrizione")] = DescrizioneVendita(e.descrizione).left(LunghezzaDescrizioneRiga);
    r[QStringLiteral("PrezzoIvaInclusa")] = e.prezzo;
    r[QStringLiteral("Iva")] = doc.iva;
    r[QStringLiteral("Qta")] = e.quantita;
    r[QStringLiteral("ScontoArt")] = 0.0;
    g.righe.push_back(r);
    return g;
}

QString NumeroDocumentoOccupato(const documents::ChiaveDocumento& k)
{
    // The same type is checked first, then its numbering group, and the first clash found decides
    // the message. This call gives back the date of the clashing document, the one below a text
    // shown as it is.
    const QString data = documents::ControllaNumeriDoppiDocE(k.tipo, k.data, k.numero);
    if (!data.isEmpty())
        return QStringLiteral("Attenzione, esiste già il documento ") + k.tipo + QStringLiteral(" n.ro ")
               + QString::number(k.numero) + QStringLiteral(" del ") + data
               + QStringLiteral(": scegliere un altro numero.");
    const QString gruppo = documents::ControllaNumeroInGruppo(k.tipo, k.data, k.numero);
    if (!gruppo.isEmpty())
        return QStringLiteral("Attenzione! Operazione non possibile ...") + QChar(13) + gruppo;
    return {};
}

}  // namespace entries
