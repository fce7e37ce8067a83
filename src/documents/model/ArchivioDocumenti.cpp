/*
 * Reads, saves and deletes the documents of the archive: a header in Testate, lines in Righe and
 * payments in Pagamenti, found through the same condition on day, number and type. LeggiDocumento
 * and the similar lookups open the archive themselves and read through Leggi, while the writes run
 * in a core::Operazione that is cancelled when a step fails. ScriviDocumento joins the pieces: it
 * compares fingerprints, settles the number, checks the key again, then replaces header, lines and
 * payment rows before it updates the commission and invoiced marks.
 */
#include "documents/model/ArchivioDocumenti.h"

#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "documents/model/Numerazione.h"
#include "documents/model/TestataFinestra.h"
#include "platform/db/Database.h"
#include "platform/db/Days.h"
#include "platform/ui/FlexGrid.h"

namespace documents {

namespace {

// The key's date is compared by day: a header or row another program wrote
// with a bare date is the same document.
const QString PerChiave = QStringLiteral(" WHERE DataDoc >= ? AND DataDoc < ? AND NroDoc = ? AND TipoDoc = ?");

// The values stand in the order of the placeholders in PerChiave. The day is a half-open range:
// for 5 March, from the start of 5 March up to but not including 6 March, so a time of day in the
// column does not matter. Callers with further conditions put them after PerChiave and append
// their values with <<.
db::Params Chiave(const ChiaveDocumento& k)
{
    return {db::dayBound(k.data), db::dayBound(k.data.addDays(1)), k.numero, k.tipo};
}

// LeggiDocumento reads these columns by position, so the order of CampiRighe is also the order of
// the cells in a RigaGriglia.
QString ElencoCampiRighe()
{
    QStringList campi;
    for (const char* c : CampiRighe)
        campi << QString::fromUtf8(c);
    return campi.join(QStringLiteral(", "));
}

// What counts as "the document" when fingerprints are compared: the written header fields and the
// lines. Taking a fingerprint and checking it both go through here, so the two sides cover the
// same columns. The sort order is fixed, Indice deciding between equal line numbers, because the
// same rows in another order could pass for a change.
std::vector<core::LetturaImpronta> LettureImpronta(const ChiaveDocumento& k)
{
    static const QString testata =
        QStringLiteral("SELECT ") + CampiTestataScritti().join(QStringLiteral(", ")) + QStringLiteral(" FROM Testate") +
        PerChiave + QStringLiteral(" ORDER BY Indice");
    static const QString righe =
        QStringLiteral("SELECT ") + ElencoCampiRighe() + QStringLiteral(" FROM Righe") + PerChiave +
        QStringLiteral(" ORDER BY RigaDoc, Indice");
    return {{testata, Chiave(k)}, {righe, Chiave(k)}};
}

// A read of the document archive under the error routine; a failure is counted.
bool Leggi(const std::function<void()>& lettura)
{
    const bool ok = core::Esegui(lettura);
    // The count reaches callers that get no result of their own: ScriviDocumento compares it
    // before and after its checks to notice a read that failed inside a called function.
    if (!ok)
        SegnalaLetturaDocumentiFallita();
    return ok;
}

}  // namespace

// The key columns are placed first and taken from `k`; a field of `campi` with one of those names,
// in whatever letter case, is skipped. A line copied from another document therefore cannot bring
// its old number or date along, and no column is named twice in the INSERT.
void InserisciRigaDocumento(db::Database& d, const ChiaveDocumento& k, int riga, const QVariantMap& campi)
{
    QStringList nomi{QStringLiteral("NroDoc"), QStringLiteral("DataDoc"), QStringLiteral("TipoDoc"), QStringLiteral("RigaDoc")};
    db::Params valori{k.numero, k.data, k.tipo, riga};
    for (auto it = campi.cbegin(); it != campi.cend(); ++it) {
        if (nomi.contains(it.key(), Qt::CaseInsensitive))
            continue;
        nomi << it.key();
        valori << it.value();
    }
    // One placeholder for each column name: the four key columns and two further fields give six.
    // The names go into the statement's text, so the keys of `campi` must be real columns of
    // Righe; the values are bound.
    QStringList segni;
    for (int i = 0; i < nomi.size(); ++i)
        segni << QStringLiteral("?");
    d.Execute(QStringLiteral("INSERT INTO Righe (") + nomi.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                  segni.join(QStringLiteral(", ")) + QStringLiteral(")"),
              valori);
}

// `letto` and `trovato` answer different questions: a successful read of a key without a header
// ends with letto true and trovato false, while a failed read ends with letto false. A caller must
// look at `letto` before it takes the document as missing.
DocumentoLetto LeggiDocumento(const ChiaveDocumento& chiave)
{
    DocumentoLetto l;
    if (!chiave.data.isValid())
        return l;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen()) {
        SegnalaLetturaDocumentiFallita();
        return l;
    }
    bool ok = Leggi([&] {
        // Emptied inside the read itself, so that running it again could not mix the fields of two
        // passes.
        l.testata.clear();
        l.trovato = false;
        db::Recordset rs = a->OpenRecordset(QStringLiteral("SELECT * FROM Testate") + PerChiave + QStringLiteral(" ORDER BY Indice"),
                                            Chiave(chiave));
        if (rs.Eof())
            return;
        l.trovato = true;
        // If several headers share the key, the one with the lowest Indice is taken. Fields are
        // stored under the names the archive gives them, which is why DescrizioneDocumento looks
        // them up without regard to case.
        for (int i = 0; i < rs.FieldCount(); ++i)
            l.testata.insert(rs.FieldName(i), rs.Fields(i));
    });
    // Lines are read only for a header that was found; a failure here also makes the whole
    // document count as not read.
    if (ok && l.trovato) {
        ok = Leggi([&] {
            l.righe.clear();
            db::Recordset rs = a->OpenRecordset(QStringLiteral("SELECT ") + ElencoCampiRighe() + QStringLiteral(" FROM Righe") +
                                                    PerChiave + QStringLiteral(" ORDER BY RigaDoc"),
                                                Chiave(chiave));
            for (; !rs.Eof(); rs.MoveNext()) {
                RigaGriglia r;
                for (int c = 0; c < ColonneRighe; ++c)
                    r[c] = ui::DisplayValue(rs.Fields(c));
                l.righe.push_back(r);
            }
        });
    }
    a.Chiudi();
    l.letto = ok;
    return l;
}

// An existing header with this very key wins. Otherwise ControllaNumeriDoppiDocE may return the
// date of another document holding the number, and the state becomes Sostituzione with that date.
// With neither, the state stays as constructed.
StatoSalvataggio StatoDellaChiave(const ChiaveDocumento& chiave)
{
    StatoSalvataggio s;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen()) {
        SegnalaLetturaDocumentiFallita();
        return s;
    }
    bool esiste = false;
    // A failed read leaves `esiste` false, the same as a free key. The returned state cannot show
    // the difference, so a caller about to write has to compare LettureDocumentiFallite before and
    // after the call.
    Leggi([&] {
        db::Recordset rs = a->OpenRecordset(QStringLiteral("SELECT Indice FROM Testate") + PerChiave, Chiave(chiave));
        esiste = !rs.Eof();
    });
    if (esiste) {
        s.stato = StatoChiave::Esistente;
    } else {
        const QString d = ControllaNumeriDoppiDocE(chiave.tipo, chiave.data, chiave.numero);
        if (!d.isEmpty()) {
            s.stato = StatoChiave::Sostituzione;
            s.dataSostituita = core::DataDaTesto(d);
        }
    }
    a.Chiudi();
    return s;
}

QString DescrizioneDocumento(const ChiaveDocumento& chiave, const QVariantMap& testata)
{
    // Field names as the archive spells them, whatever their case.
    auto campo = [&](const char* nome) {
        for (auto it = testata.cbegin(); it != testata.cend(); ++it)
            if (it.key().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                return it.value();
        // A field that is not in the map gives a null value, which db::nz below turns into empty
        // text for the customer's name.
        return QVariant();
    };
    return chiave.tipo + QStringLiteral(" N° ") + QString::number(chiave.numero) + QStringLiteral(" del ") +
           core::TestoData(chiave.data) + QStringLiteral(", cliente ") +
           db::nz(campo("RagSociale"), QString()).toString() + QStringLiteral(", totale ") +
           core::FormattaImporto(core::NumeroDaTesto(campo("Totale")));
}

// To be taken when the document is loaded and handed back on save or deletion. When the archive
// cannot be opened the fingerprint is returned as constructed.
core::Impronta ImprontaDocumento(const ChiaveDocumento& chiave)
{
    core::Impronta i;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return i;
    Leggi([&] { i = core::Impronta::Prendi(*a, LettureImpronta(chiave)); });
    a.Chiudi();
    return i;
}

namespace {

// Removes header and lines together, on the connection of the caller's operation. Payments are not
// touched: both callers follow with CancellaPagamentiDocumento.
void CancellaTestataERighe(db::Database& d, const ChiaveDocumento& k)
{
    d.Execute(QStringLiteral("DELETE FROM Testate") + PerChiave, Chiave(k));
    d.Execute(QStringLiteral("DELETE FROM Righe") + PerChiave, Chiave(k));
}

// On the operation's connection: the note's invoiced mark, and the newest
// invoice whose reference is that note (as the conversion writes it).
bool BollaSegnata(db::Database& d, const ChiaveDocumento& k)
{
    // The first header by Indice decides, and the mark must be exactly "si", as
    // SegnaDocumentoFatturato writes it; a null or a missing header counts as not invoiced.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT BoFatturata FROM Testate") + PerChiave + QStringLiteral(" ORDER BY Indice"),
                                       Chiave(k));
    return !rs.Eof() && db::nz(rs.Fields(0), QString()).toString() == QLatin1String("si");
}

std::optional<ChiaveDocumento> FatturaDellaBolla(db::Database& d, const ChiaveDocumento& k)
{
    // The reference columns are compared as text, so the number and the date must be formatted
    // here just as they were when the invoice was stored; a date written in another form would not
    // match.
    db::Recordset rs = d.OpenRecordset(
        QStringLiteral("SELECT DataDoc, NroDoc FROM Testate WHERE RifNroDoc = ? AND RifDataDoc = ? AND RifTipoDoc = 'D.D.T.' "
                       "AND TipoDoc = 'Fattura' ORDER BY Indice DESC LIMIT 1"),
        {QString::number(k.numero), core::TestoData(k.data)});
    if (rs.Eof())
        return std::nullopt;
    return ChiaveDocumento{QStringLiteral("Fattura"), db::toDate(rs.Fields(0)).date(), db::toLong(rs.Fields(1))};
}

const QString MessaggioChiaveCambiata = QStringLiteral(
    "Attenzione, il documento è stato modificato da un altro computer mentre lo si registrava: nessun dato è stato "
    "registrato. Ripetere la registrazione.");

}  // namespace

// Every check comes before the first write, and `motivo` holds the text for a refusal found here.
// No return follows op.Annulla(), so each refusal relies on that call to leave the block. When a
// write itself fails, `registrato` is false and `motivo` may be empty.
EsitoSalvataggio ScriviDocumento(const Salvataggio& s)
{
    EsitoSalvataggio e;
    e.numero = s.chiave.numero;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        db::Database& d = op.Db();
        // Remembered before any lookup, for the comparison after StatoDellaChiave.
        const int fallitePrima = LettureDocumentiFallite();
        // A copy, because a proposed number is replaced below; from there on the writes use `k`
        // and not s.chiave.
        ChiaveDocumento k = s.chiave;
        e.motivo.clear();
        e.cambiato = core::StatoRecord::Invariato;
        e.origineCambiata = false;
        e.bollaFatturataAltrove = false;
        // Before anything is written: the document converted from is still
        // the one the window showed, and so is the document itself.
        if (s.origine) {
            e.cambiato = core::ConfrontaImpronta(op, s.origineCaricata, LettureImpronta(*s.origine));
            if (e.cambiato != core::StatoRecord::Invariato) {
                e.motivo = core::MessaggioConversioneRifiutata(e.cambiato, QStringLiteral("il documento"), false);
                e.origineCambiata = true;
                op.Annulla();
            }
        }
        // A delivery note invoiced by another computer since the window
        // asked about it is not invoiced again unseen.
        if (s.bollaFatturata && !s.bollaFatturataVista) {
            bool segnata = false;
            std::optional<ChiaveDocumento> fattura;
            op.Scrivi([&] {
                segnata = BollaSegnata(d, *s.bollaFatturata);
                // The invoice is looked up just to name it in the message. The refusal depends on
                // the mark alone, so a marked note whose invoice is not found is refused as well.
                fattura = segnata ? FatturaDellaBolla(d, *s.bollaFatturata) : std::nullopt;
            });
            if (segnata) {
                e.motivo = MessaggioBollaFatturataAltrove(fattura);
                e.origineCambiata = true;
                e.bollaFatturataAltrove = true;
                op.Annulla();
            }
        }
        // A proposed number has no loaded document behind it, so there is nothing to compare; a
        // key the user chose or opened is checked against the fingerprint from loading.
        if (!s.numeroProposto) {
            e.cambiato = core::ConfrontaImpronta(op, s.caricata, LettureImpronta(k));
            if (e.cambiato != core::StatoRecord::Invariato) {
                e.motivo = core::MessaggioRecordCambiato(e.cambiato, QStringLiteral("il documento"), false);
                op.Annulla();
            }
        }
        // A number outside the series is never stored as another.
        if (!s.numeroProposto && k.numero < 1) {
            e.motivo = QStringLiteral("N.ro non corretto");
            op.Annulla();
        }
        if (s.numeroProposto) {
            // Asked again inside the operation, since another computer may have used the number
            // the window showed. If the window showed 12 and 12 has been stored meanwhile, the
            // series moves on; 0 means that no number is left.
            k.numero = ProssimoNumeroDoc(k.tipo, k.data);
            if (k.numero == 0) {
                e.motivo = MessaggioSerieCompleta(k.tipo, k.data) + QStringLiteral(" Nessun dato è stato registrato.");
                op.Annulla();
            }
        } else {
            const QString r = ControllaNumeroInGruppo(k.tipo, k.data, k.numero);
            if (!r.isEmpty()) {
                e.motivo = QStringLiteral("Attenzione! Operazione non possibile ...") + QChar(13) + r;
                op.Annulla();
            }
        }
        const StatoSalvataggio ora = StatoDellaChiave(k);
        // A failed read makes a key look free, and going on could store a document over one that
        // was not seen. If the count was 2 at the start and is 3 now, the save stops here.
        if (LettureDocumentiFallite() != fallitePrima) {
            e.motivo = QStringLiteral("Attenzione, impossibile leggere l'archivio dei documenti: nessun dato è stato registrato.");
            op.Annulla();
        }
        // A proposed number is decided here: the series' next number is new
        // in its whole group. Any other key must be found as the questions
        // were asked about it.
        const StatoSalvataggio atteso = s.numeroProposto ? StatoSalvataggio{} : s.atteso;
        // The user's answers hold for one situation only. If the question was about replacing the
        // document of 3 March and the number now belongs to one of 5 March, the state is the same
        // but the date differs, and the save is refused. The date is compared only for a
        // replacement, as the other states carry none.
        if (ora.stato != atteso.stato ||
            (ora.stato == StatoChiave::Sostituzione && ora.dataSostituita != atteso.dataSostituita)) {
            e.motivo = MessaggioChiaveCambiata;
            op.Annulla();
        }
        e.numero = k.numero;
        if (ora.stato == StatoChiave::Sostituzione) {
            // The document being replaced has the same type and number but another day, so the key
            // of the new one would not find it. Its own fingerprint is checked before it is
            // deleted, so that changes made elsewhere are not lost unseen.
            const ChiaveDocumento vecchio{k.tipo, ora.dataSostituita, k.numero};
            e.cambiato = core::ConfrontaImpronta(op, s.sostituitaCaricata, LettureImpronta(vecchio));
            if (e.cambiato != core::StatoRecord::Invariato) {
                e.motivo = core::MessaggioRecordCambiato(e.cambiato, QStringLiteral("il documento"), false);
                op.Annulla();
            }
            op.Scrivi([&] { CancellaTestataERighe(d, vecchio); });
            if (!CancellaPagamentiDocumento(QStringLiteral("DocumentoNew"), vecchio.tipo, vecchio.data, vecchio.numero,
                                            QStringLiteral("CANCELLA")))
                op.Annulla();
        }
        db::Recordset rs;
        op.Scrivi([&] { rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Testate") + PerChiave + QStringLiteral(" ORDER BY Indice"), Chiave(k)); });
        // An existing header is edited in place, which keeps its Indice and the columns that are
        // not set below.
        op.Scrivi([&] {
            if (rs.Eof())
                rs.AddNew();
            else
                rs.Edit();
        });
        op.Scrivi([&] {
            rs.SetField(QStringLiteral("DataDoc"), k.data);
            rs.SetField(QStringLiteral("NroDoc"), k.numero);
            rs.SetField(QStringLiteral("TipoDoc"), k.tipo);
            for (auto it = s.testata.cbegin(); it != s.testata.cend(); ++it)
                rs.SetField(it.key(), it.value());
        });
        op.Scrivi([&] { rs.Update(); });
        rs.Close();
        // The lines are replaced as a whole rather than matched one by one. They are numbered anew
        // from 1 in the order of s.righe, so three lines get RigaDoc 1, 2 and 3, and
        // LeggiDocumento returns them in that order.
        op.Scrivi([&] { d.Execute(QStringLiteral("DELETE FROM Righe") + PerChiave, Chiave(k)); });
        int riga = 0;
        for (const QVariantMap& r : s.righe) {
            ++riga;
            op.Scrivi([&] { InserisciRigaDocumento(d, k, riga, r); });
        }
        // The document's own payment rows go; its instalments keep their state.
        if (!CancellaPagamentiDocumento(QStringLiteral("DocumentoNew"), k.tipo, k.data, k.numero, QStringLiteral("CANCELLA"), false))
            op.Annulla();
        // Comes after the payment rows were removed, because the commission state is worked out
        // from the rows still in Pagamenti.
        if (TipoConProvvigioni(k.tipo) && !AggiornaStatoProvvigioni(k.tipo, k.data, k.numero))
            op.Annulla();
        // Marked in the same operation as the invoice: if the mark cannot be written the invoice
        // is not stored either, so the note is not left open beside its invoice.
        if (s.bollaFatturata && !SegnaDocumentoFatturato(*s.bollaFatturata))
            op.Annulla();
    });
    e.registrato = ok;
    if (ok)
        core::DocumentiModificati = true;
    return e;
}

QString MessaggioCancellazioneDocumento(core::StatoRecord stato)
{
    return core::MessaggioCancellazioneRifiutata(stato, QStringLiteral("il documento"), false);
}

// When nothing was deleted, `cambiato` tells why: any value but Invariato means the document
// changed or vanished since loading, while Invariato with cancellato false means the archive
// refused.
core::CancellazioneRecord CancellaDocumento(const ChiaveDocumento& chiave, const core::Impronta& caricata)
{
    core::CancellazioneRecord c;
    c.cancellato = core::Operazione::Esegui([&](core::Operazione& op) {
        // Before anything is deleted: the document is still the one loaded.
        c.cambiato = core::ConfrontaImpronta(op, caricata, LettureImpronta(chiave));
        if (c.cambiato != core::StatoRecord::Invariato)
            op.Annulla();
        op.Scrivi([&] { CancellaTestataERighe(op.Db(), chiave); });
        if (!CancellaPagamentiDocumento(QStringLiteral("DocumentoNew"), chiave.tipo, chiave.data, chiave.numero,
                                        QStringLiteral("CANCELLA")))
            op.Annulla();
    });
    return c;
}

// Two independent steps: the rows of `tipoPagamento` are deleted only when `operazione` is
// "CANCELLA", and `azzeraRate` alone decides whether the instalments go back to 'Credito'. False
// means the operation failed; callers inside a larger operation must then cancel that one too.
bool CancellaPagamentiDocumento(const QString& tipoPagamento, const QString& tipo, const QDate& data, int numero,
                                const QString& operazione, bool azzeraRate)
{
    const ChiaveDocumento k{tipo, data, numero};
    return core::Operazione::Esegui([&](core::Operazione& op) {
        if (operazione == QLatin1String("CANCELLA"))
            op.Scrivi([&] {
                op.Db().Execute(QStringLiteral("DELETE FROM Pagamenti") + PerChiave + QStringLiteral(" AND TipoDiPagamento = ?"),
                                Chiave(k) << tipoPagamento);
            });
        if (azzeraRate)
            op.Scrivi([&] {
                // Rows without a payment type count as instalments. They need the IS NULL test,
                // since a comparison with null is not true in SQL.
                op.Db().Execute(QStringLiteral("UPDATE Pagamenti SET Saldato = 'Credito'") + PerChiave +
                                    QStringLiteral(" AND (TipoDiPagamento = 'Scadenze' OR TipoDiPagamento IS NULL)"),
                                Chiave(k));
            });
    });
}

bool ProvvigioneSaldata(const QString& tipo, const QDate& data, int numero, const QVariant& scadenza, double importo,
                        const QString& agente)
{
    bool saldata = false;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return false;
    Leggi([&] {
        saldata = false;
        db::Recordset rs = a->OpenRecordset(QStringLiteral("SELECT Agente, ValoreSaldatoProvvigione FROM Pagamenti") + PerChiave +
                                                QStringLiteral(" AND TipoDiPagamento = 'Agente' AND datevalue(DataScadenzaRata) = datevalue(?) ORDER BY Indice"),
                                            Chiave({tipo, data, numero}) << scadenza);
        // Looks through the agent's rows of that due day until one fits. With settled amounts 50
        // and 80 and `importo` 80, the first row fails, the second sets the result and the loop
        // ends. Agent and amount must be exactly equal, without tolerance.
        for (; !rs.Eof() && !saldata; rs.MoveNext())
            saldata = db::nz(rs.Fields(0), QString()).toString() == agente && core::NumeroDaTesto(rs.Fields(1)) == importo;
    });
    a.Chiudi();
    return saldata;
}

// The opposite direction of ProvvigioneSaldata: from a settlement to the commission on the
// document's own payment row. Here the agent is part of the query, and the row with the lowest
// Indice alone is compared with `importo`.
bool ProvvigioneRegistrata(const QString& tipo, const QDate& data, int numero, const QVariant& scadenza, double importo,
                           const QString& agente)
{
    bool registrata = false;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return false;
    Leggi([&] {
        registrata = false;
        db::Recordset rs = a->OpenRecordset(
            QStringLiteral("SELECT ValoreProvvigione FROM Pagamenti") + PerChiave +
                QStringLiteral(" AND TipoDiPagamento = 'DocumentoNew' AND datevalue(DataScadenzaRata) = datevalue(?) AND Agente = ? ORDER BY Indice"),
            Chiave({tipo, data, numero}) << scadenza << agente);
        registrata = !rs.Eof() && core::NumeroDaTesto(rs.Fields(0)) == importo;
    });
    a.Chiudi();
    return registrata;
}

bool AggiornaStatoProvvigioni(const QString& tipo, const QDate& data, int numero)
{
    const ChiaveDocumento k{tipo, data, numero};
    return core::Operazione::Esegui([&](core::Operazione& op) {
        struct Riga {
            int indice;
            QString tipo;
            QVariant scadenza;
            QString agente;
            QVariant provvigione;
            QVariant saldato;
        };
        std::vector<Riga> righe;
        // The rows are copied first, so the recordset is finished before the loop runs further
        // queries and updates on the same table.
        op.Scrivi([&] {
            righe.clear();
            db::Recordset rs = op.Db().OpenRecordset(
                QStringLiteral("SELECT Indice, TipoDiPagamento, DataScadenzaRata, Agente, ValoreProvvigione, ValoreSaldatoProvvigione "
                               "FROM Pagamenti") + PerChiave + QStringLiteral(" ORDER BY Indice"),
                Chiave(k));
            for (; !rs.Eof(); rs.MoveNext())
                righe.push_back({db::toLong(rs.Fields(0)), db::nz(rs.Fields(1), QString()).toString(), rs.Fields(2),
                                 db::nz(rs.Fields(3), QString()).toString(), rs.Fields(4), rs.Fields(5)});
        });
        for (const Riga& r : righe) {
            QVariant stato;
            // The two kinds of row look for each other. A 'DocumentoNew' row with commission 25
            // and an 'Agente' row with 25 settled, for the same agent and due day, both become
            // "Saldato". If the settled amount is 20 instead, neither matches and both lose the
            // mark. Rows of other kinds, and document rows without an agent, keep their state.
            if (r.tipo.compare(QLatin1String("DocumentoNew"), Qt::CaseInsensitive) == 0 && !r.agente.isEmpty()) {
                stato = ProvvigioneSaldata(tipo, data, numero, r.scadenza, core::NumeroDaTesto(r.provvigione), r.agente)
                            ? QStringLiteral("Saldato") : QString();
            } else if (r.tipo.compare(QLatin1String("Agente"), Qt::CaseInsensitive) == 0) {
                stato = ProvvigioneRegistrata(tipo, data, numero, r.scadenza, core::NumeroDaTesto(r.saldato), r.agente)
                            ? QStringLiteral("Saldato") : QString();
            } else {
                continue;
            }
            op.Scrivi([&] {
                op.Db().Execute(QStringLiteral("UPDATE Pagamenti SET StatoProvvigione = ? WHERE Indice = ?"), {stato, r.indice});
            });
        }
    });
}

// The same test as BollaSegnata but on a connection of its own, outside a save. A failed read also
// answers false, so ScriviDocumento tests the mark again before it invoices a note not yet seen as
// invoiced.
bool DocumentoGiaFatturato(const ChiaveDocumento& chiave)
{
    bool fatturato = false;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return false;
    Leggi([&] {
        db::Recordset rs = a->OpenRecordset(QStringLiteral("SELECT BoFatturata FROM Testate") + PerChiave + QStringLiteral(" ORDER BY Indice"),
                                            Chiave(chiave));
        fatturato = !rs.Eof() && db::nz(rs.Fields(0), QString()).toString() == QLatin1String("si");
    });
    a.Chiudi();
    return fatturato;
}

bool HaOperazioniCollegate(const ChiaveDocumento& chiave)
{
    bool collegate = false;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return false;
    Leggi([&] {
        // Any payment row other than the document's own counts as linked. Null types are named
        // separately because "<>" does not select them.
        db::Recordset rs = a->OpenRecordset(QStringLiteral("SELECT Indice FROM Pagamenti") + PerChiave +
                                                QStringLiteral(" AND (TipoDiPagamento IS NULL OR TipoDiPagamento <> 'DocumentoNew')"),
                                            Chiave(chiave));
        collegate = !rs.Eof();
    });
    a.Chiudi();
    return collegate;
}

bool SegnaDocumentoFatturato(const ChiaveDocumento& chiave)
{
    return core::Operazione::Esegui([&](core::Operazione& op) {
        op.Scrivi([&] { op.Db().Execute(QStringLiteral("UPDATE Testate SET BoFatturata = 'si'") + PerChiave, Chiave(chiave)); });
    });
}

// Without a known invoice the sentence runs straight on to the colon; with one, its number and
// date are put in between, as in "con la Fattura N° 15 del ...".
QString MessaggioBollaFatturataAltrove(const std::optional<ChiaveDocumento>& fattura)
{
    QString m = QStringLiteral("Attenzione, questa Bolla risulta già fatturata da un altro computer");
    if (fattura)
        m += QStringLiteral(" con la Fattura N° ") + QString::number(fattura->numero) + QStringLiteral(" del ") +
             core::TestoData(fattura->data);
    return m + QStringLiteral(": nessun dato è stato registrato.");
}

QStringList TipiDocumentoArchivio()
{
    QStringList tipi;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return tipi;
    Leggi([&] {
        tipi.clear();
        // Grouping by exact letters keeps spellings that differ only in case apart: "Fattura" and
        // "FATTURA" would be two entries. Null and empty types are left out below.
        db::Recordset rs = a->OpenRecordset(QStringLiteral("SELECT TipoDoc FROM Testate GROUP BY TipoDoc COLLATE BINARY"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString t = db::nz(rs.Fields(0), QString()).toString();
            if (!t.isEmpty())
                tipi << t;
        }
    });
    a.Chiudi();
    return tipi;
}

int TrovaIndiceAssociato(const QString& rifTipoDoc, const QString& rifDataDoc, const QString& rifNroDoc)
{
    (void)rifTipoDoc;
    (void)rifDataDoc;
    (void)rifNroDoc;
    // Work orders are not kept in this archive: nothing to link.
    return 0;
}

}  // namespace documents
