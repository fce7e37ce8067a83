#include "booking/payments/DocumentoDaPrenotazione.h"

#include "core/Errori.h"
#include "core/Numeri.h"
#include "platform/ui/Dialogs.h"

namespace booking::payments {

using namespace ui;

QStringList RigheDescrizioneDocumento(const DatiPrenotazione& dati, bool riepilogoAcconti)
{
    QStringList righe;
    if (!dati.righe.empty()) {
        bool scritteRighe = false;
        const int posti = NumeroPosti(dati);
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
        if (!dati.righe.empty())
            righe << QString();
        for (const Voce& s : dati.spese)
            righe << s.data + QStringLiteral(" - ") + s.descrizione.left(50);
    }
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
    if (NumeroIniziale(numero) == 0)
        return {QStringLiteral("Numero non valido"), QStringLiteral("NewNroDoc")};
    if (tipo.trimmed().isEmpty())
        return {QStringLiteral("Documento di arrivo non valido"), QStringLiteral("NewDocumento")};
    return {};
}

QString MessaggioDocumentoEsistente(const DocumentoDaCreare& doc)
{
    return QStringLiteral("Attenzione, esiste già il documento %1 n.ro %2 del %3: il nuovo documento non è stato creato.")
        .arg(doc.tipoDoc, QString::number(doc.nroDoc), core::TestoData(doc.dataDoc));
}

EsitoDocumento ScriviDocumentoDaPrenotazione(const DocumentoDaCreare& doc)
{
    bool esistente = false;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        db::Database& db = op.Db();
        const db::Params chiave{doc.dataDoc, doc.nroDoc, doc.tipoDoc};
        db::Recordset trovati;
        if (!op.Leggi([&] {
                trovati = db.OpenRecordset(
                    QStringLiteral("SELECT Indice FROM Testate WHERE DataDoc = ? AND NroDoc = ? AND TipoDoc = ?"),
                    chiave);
            }))
            op.Annulla();
        if (!trovati.Eof()) {
            esistente = true;
            op.Annulla();
        }

        db::Recordset testata;
        op.Scrivi([&] { testata = db.OpenRecordset(QStringLiteral("SELECT * FROM Testate WHERE 1 = 0")); });
        op.Scrivi([&] {
            testata.AddNew();
            testata.SetField(QStringLiteral("IndiceDocumentoCollegato"), doc.indicePrenotazione);
            testata.SetField(QStringLiteral("DataDoc"), doc.dataDoc);
            testata.SetField(QStringLiteral("NroDoc"), doc.nroDoc);
            testata.SetField(QStringLiteral("TipoDoc"), doc.tipoDoc);
            if (doc.pagato) {
                testata.SetField(QStringLiteral("Pagato"), 1);
                testata.SetField(QStringLiteral("SaldatoInData"), doc.dataDoc);
            }
            testata.SetField(QStringLiteral("RifTipoDoc"), QString(""));
            testata.SetField(QStringLiteral("RifDataDoc"), QString(""));
            testata.SetField(QStringLiteral("RifNroDoc"), QString(""));
            if (doc.dataPrenotazione.isValid())
                testata.SetField(QStringLiteral("DataPrenotazioneRiferimento"), doc.dataPrenotazione);
            testata.SetField(QStringLiteral("NumeroPrenotazioneRiferimento"), doc.numeroPrenotazione);
            testata.SetField(QStringLiteral("TipoPrenotazioneRiferimento"), QStringLiteral("Prenotazione Spiaggia"));
            const Intestatario& c = doc.intestatario;
            testata.SetField(QStringLiteral("RagSociale"), c.ragSociale);
            testata.SetField(QStringLiteral("Indirizzo"), c.indirizzo);
            testata.SetField(QStringLiteral("Cap"), c.cap);
            testata.SetField(QStringLiteral("Citta"), c.citta);
            testata.SetField(QStringLiteral("Provincia"), c.provincia);
            testata.SetField(QStringLiteral("Piva"), c.piva);
            testata.SetField(QStringLiteral("CodFis"), c.codiceFiscale);
            testata.SetField(QStringLiteral("PrezziIvaInclusa"), 1);
            testata.Update();
        });

        // The rows of this document only, numbered from 1.
        const QString sql = QStringLiteral(
            "INSERT INTO Righe (NroDoc, DataDoc, TipoDoc, ChiMovimenta, RigaDoc, CodArt, Descrizione, Qta, "
            "PrezzoIvaInclusa, Iva, ScontoArt, Gruppo, Reparto, Matricola) "
            "VALUES (?, ?, ?, ?, ?, '', ?, ?, ?, ?, 0, '', '', '')");
        int riga = 0;
        auto aggiungi = [&](const QString& descrizione, double qta, double prezzo) {
            ++riga;
            const db::Params p{doc.nroDoc, doc.dataDoc, doc.tipoDoc, doc.tipoDoc, riga, descrizione, qta, prezzo, doc.iva};
            op.Scrivi([&] { db.Execute(sql, p); });
        };
        for (const QString& d : doc.descrizioni)
            aggiungi(d, 0, 0);
        aggiungi(doc.voce, 1, doc.prezzo);
    });
    if (esistente) {
        ui::MsgBox(MessaggioDocumentoEsistente(doc), vbCritical | vbOKOnly);
        return EsitoDocumento::Esistente;
    }
    return ok ? EsitoDocumento::Creato : EsitoDocumento::NonRegistrato;
}

}  // namespace booking::payments
