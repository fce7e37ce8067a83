/*
 * Offers the three steps that turn a booking into a document: checking the input, composing the
 * description rows from the picture of the booking, and handing header and rows to the documents'
 * writer. The steps share no state. The composed rows reach the writing step through
 * doc.descrizioni, and that step repeats none of the checks, so they have to come before it.
 */
#include "booking/payments/DocumentoDaPrenotazione.h"

#include "core/Errori.h"
#include "documents/model/Consegna.h"
#include "core/Numeri.h"
#include "platform/ui/Dialogs.h"

namespace booking::payments {

using namespace ui;

QStringList TipiDocumento()
{
    return {QStringLiteral("Ricevuta"), QStringLiteral("Ricevuta Fiscale"), QStringLiteral("Fattura")};
}

QStringList RigheDescrizioneDocumento(const DatiPrenotazione& dati, bool riepilogoAcconti)
{
    QStringList righe;
    if (!dati.righe.empty()) {
        bool scritteRighe = false;
        const int posti = NumeroPosti(dati);
        // Rows are gathered place by place, so one whose tab index lies outside 1 to posti gets no
        // line, while a place without rows still gets its heading and rule.
        for (int i = 1; i <= posti; ++i) {
            if (i > 1)
                righe << QStringLiteral(" ");
            righe << IntestazionePosto(dati.posti[static_cast<size_t>(i)]);
            righe << Trattini38();
            int n = 0;
            righe << RighePosto(dati, i, &n);
            scritteRighe = scritteRighe || n > 0;
        }
        if (scritteRighe)
            righe << QStringLiteral(" ");
        // Being inside the test on the rows, the summary is left out for a booking that has only
        // expenses. Its heading waits for the first matching deposit; "Saldo" or "Caparra" does
        // not match.
        if (riepilogoAcconti) {
            bool intestato = false;
            for (const Voce& a : dati.acconti) {
                if (a.descrizione.compare(QStringLiteral("Acconto"), Qt::CaseInsensitive) != 0)
                    continue;
                if (!intestato)
                    righe << QStringLiteral("Riepilogo Acconti:");
                intestato = true;
                righe << a.data + QStringLiteral(" Euro:") + a.importo;
            }
        }
    }
    if (!dati.spese.empty()) {
        // The separator is needed only when the places have written something above the expenses.
        if (!dati.righe.empty())
            righe << QString();
        for (const Voce& s : dati.spese)
            righe << s.data + QStringLiteral(" - ") + s.descrizione.left(50);
    }
    // Added in every case, so the list is never empty.
    righe << QStringLiteral(" ");
    return righe;
}

ControlloConversione ControllaConversione(const QString& indice, const QString& data, const QString& numero,
                                          const QString& tipo)
{
    if (NumeroIniziale(indice) == 0)
        return {QStringLiteral("Selezionare una prenotazione"), QString()};
    if (!core::EData(data))
        return {QStringLiteral("Data non Corretta"), QStringLiteral("NewData")};
    if (!core::InteroAmmesso(numero, 1, core::LongMassimo))
        return {QStringLiteral("Numero non valido"), QStringLiteral("NewNroDoc")};
    // The comparison is exact and case-sensitive: "ricevuta" is refused.
    if (!TipiDocumento().contains(tipo))
        return {QStringLiteral("Documento di arrivo non valido"), QStringLiteral("NewDocumento")};
    return {};
}

EsitoDocumento ScriviDocumentoDaPrenotazione(const DocumentoDaCreare& doc)
{
    // Through the documents' own writer: one transaction, RigaDoc 1, 2, 3 ...,
    // refused when the number is taken in the year or in its numbering group.
    documents::DocumentoGenerato g;
    g.chiave = {doc.tipoDoc, doc.dataDoc, doc.nroDoc};
    QVariantMap& t = g.testata;
    t.insert(QStringLiteral("IndiceDocumentoCollegato"), doc.indicePrenotazione);
    // For an unpaid document both keys stay out of the map, instead of being written as 0 and an
    // empty date.
    if (doc.pagato) {
        t.insert(QStringLiteral("Pagato"), 1);
        t.insert(QStringLiteral("SaldatoInData"), doc.dataDoc);
    }
    t.insert(QStringLiteral("RifTipoDoc"), QString(""));
    t.insert(QStringLiteral("RifDataDoc"), QString(""));
    t.insert(QStringLiteral("RifNroDoc"), QString(""));
    if (doc.dataPrenotazione.isValid())
        t.insert(QStringLiteral("DataPrenotazioneRiferimento"), doc.dataPrenotazione);
    t.insert(QStringLiteral("NumeroPrenotazioneRiferimento"), doc.numeroPrenotazione);
    t.insert(QStringLiteral("TipoPrenotazioneRiferimento"), QStringLiteral("Prenotazione Spiaggia"));
    const Intestatario& c = doc.intestatario;
    t.insert(QStringLiteral("RagSociale"), c.ragSociale);
    t.insert(QStringLiteral("Indirizzo"), c.indirizzo);
    t.insert(QStringLiteral("Cap"), c.cap);
    t.insert(QStringLiteral("Citta"), c.citta);
    t.insert(QStringLiteral("Provincia"), c.provincia);
    t.insert(QStringLiteral("Piva"), c.piva);
    t.insert(QStringLiteral("CodFis"), c.codiceFiscale);
    t.insert(QStringLiteral("PrezziIvaInclusa"), 1);
    // Builds one row for both uses: the description rows pass quantity and price 0 and so add no
    // amount, yet they carry the same VAT rate as the priced row.
    auto riga = [&](const QString& descrizione, double qta, double prezzo) {
        g.righe.push_back({{QStringLiteral("ChiMovimenta"), doc.tipoDoc},
                           {QStringLiteral("CodArt"), QString("")},
                           {QStringLiteral("Descrizione"), descrizione},
                           {QStringLiteral("Qta"), qta},
                           {QStringLiteral("PrezzoIvaInclusa"), prezzo},
                           {QStringLiteral("Iva"), doc.iva},
                           {QStringLiteral("ScontoArt"), 0},
                           {QStringLiteral("Gruppo"), QString("")},
                           {QStringLiteral("Reparto"), QString("")},
                           {QStringLiteral("Matricola"), QString("")}});
    };
    for (const QString& d : doc.descrizioni)
        riga(d, 0, 0);
    // Quantity 1 makes the row's amount equal to doc.prezzo. It has to follow the loop to be
    // numbered last: after two descriptions it is row 3.
    riga(doc.voce, 1, doc.prezzo);

    QString motivo;
    if (documents::ScriviDocumentoGenerato(g, &motivo))
        return EsitoDocumento::Creato;
    // motivo tells the two failures apart: a text is a refusal still to be shown, an empty one
    // needs no second message.
    if (motivo.isEmpty())
        return EsitoDocumento::NonRegistrato;  // the core has told the refused write
    ui::MsgBox(motivo, vbCritical | vbOKOnly);
    return EsitoDocumento::Rifiutato;
}

}  // namespace booking::payments
