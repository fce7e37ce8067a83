/*
 * Opens, saves or deletes documents through the document window on behalf of other code, and
 * stores generated documents without it. Opening leaves a request in shared variables, which must
 * be set before Show and PrendiRichiesta. Saving and deleting from outside put the key in the
 * window's fields and then call the window's own methods. A generated document gets its amounts
 * from CalcolaFatt and is written in one transaction.
 */
#include "documents/model/Consegna.h"

#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "documents/model/ArchivioDocumenti.h"
#include "documents/model/Calcoli.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/model/Numerazione.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"

namespace documents {

// A blank type is refused before the shared variables change, so an earlier request is not half
// overwritten. True means the request was passed on, not that the document was found.
bool MostraDocumento(const QString& tipo, const QString& data, const QString& numero, bool registra, const QString& chiamante)
{
    if (tipo.trimmed().isEmpty())
        return false;
    ChiamanteDocumento = chiamante.isEmpty() ? tipo : chiamante;
    TipoDocDaCaricare = tipo;
    DataDocDaCaricare = data;
    NroDocDaCaricare = numero;
    RegistraDopoCaricamento = registra;
    DocumentoNew_E& w = ui::Forms::get<DocumentoNew_E>();
    w.Show();
    w.PrendiRichiesta();  // when the window was already the active one
    return true;
}

bool MostraDocumento(const QString& tipo, const QDate& data, int numero, bool registra, const QString& chiamante)
{
    return MostraDocumento(tipo, core::TestoData(data), QString::number(numero), registra, chiamante);
}

bool NuovoDocumento(const QString& tipo)
{
    if (tipo.trimmed().isEmpty())
        return false;
    ChiamanteDocumento = tipo;
    // Emptied so that a type left by MostraDocumento does not linger; the new document's type
    // travels in ChiamanteDocumento.
    TipoDocDaCaricare.clear();
    DocumentoNew_E& w = ui::Forms::get<DocumentoNew_E>();
    w.Show();
    w.PrendiRichiesta();
    return true;
}

namespace {

DocumentoNew_E* FinestraConChiave(const QString& tipo, const QDate& data, int numero)
{
    if (tipo.trimmed().isEmpty() || !data.isValid() || numero <= 0)
        return nullptr;
    DocumentoNew_E& w = ui::Forms::get<DocumentoNew_E>();
    // ModificareDoc is called only when there are unsaved changes, and before the key fields are
    // overwritten; when it answers false they are left alone.
    if (w.DocumentoModificato && !w.ModificareDoc())
        return nullptr;
    w.TipoDoc->SetText(tipo);
    w.DataDoc->SetText(core::TestoData(data));
    w.NroDoc->SetText(QString::number(numero));
    return &w;
}

}  // namespace

bool RegistraDocDaEsterno(const QString& tipo, const QDate& data, int numero)
{
    DocumentoNew_E* w = FinestraConChiave(tipo, data, numero);
    // An incomplete key or a refused change of document gives a null window, hence false without
    // calling the save.
    return w && w->RegistraDocDaEsterno();
}

bool CancellaDocDaEsterno(const QString& tipo, const QDate& data, int numero)
{
    DocumentoNew_E* w = FinestraConChiave(tipo, data, numero);
    return w && w->CancellaDocDaEsterno();
}

namespace {

// The generated document with the amounts the document window's save
// computes from its rows: the rows as the grid would show them, through the
// window's own computation, back into the fields the save writes.
DocumentoGenerato ConTotali(const DocumentoGenerato& generato)
{
    DocumentoGenerato g = generato;
    // Keeps the order of g.righe, so that results can go back by index. A field the generated row
    // lacks stays an empty cell.
    RigheGriglia righe;
    for (const QVariantMap& r : g.righe) {
        RigaGriglia x;
        for (int c = 0; c < ColonneRighe; ++c) {
            const auto it = r.constFind(QString::fromUtf8(CampiRighe[c]));
            if (it != r.cend())
                x[c] = ui::DisplayValue(*it);
        }
        righe.push_back(x);
    }
    // The net price is derived from the price with VAT, so generated rows need the latter; a
    // Prezzo they bring is replaced.
    const TotaliDocumento t = CalcolaFatt(righe, {}, core::AliquoteIva);
    for (size_t i = 0; i < righe.size(); ++i)
        for (int c : {col::Prezzo, col::Totale, col::TotaleIvato})
            g.righe[i].insert(QString::fromUtf8(CampiRighe[c]), core::NumeroDaTesto(righe[i][c]));
    // Amounts of the same names that the generated header already carried are replaced.
    QVariantMap& testata = g.testata;
    for (int k = 0; k < 9; ++k) {
        testata.insert(QStringLiteral("Iva%1").arg(k), core::NumeroDaTesto(t.iva[k]));
        testata.insert(QStringLiteral("Imp%1").arg(k), core::NumeroDaTesto(t.imp[k]));
    }
    testata.insert(QStringLiteral("Imponibile"), core::NumeroDaTesto(t.imponibile));
    testata.insert(QStringLiteral("Totale"), core::NumeroDaTesto(t.totale));
    return g;
}

}  // namespace

// Refusals come back in motivo. When the operation fails for another reason, the result is false
// and motivo is empty.
bool ScriviDocumentoGenerato(const DocumentoGenerato& generato, QString* motivo)
{
    const DocumentoGenerato documento = ConTotali(generato);
    const ChiaveDocumento& k = documento.chiave;
    QString rifiuto;
    if (k.tipo.trimmed().isEmpty())
        rifiuto = QStringLiteral("Attenzione, manca il tipo del documento: il documento non è stato creato.");
    else if (!k.data.isValid())
        rifiuto = QStringLiteral("Attenzione, la data del documento non è valida: il documento non è stato creato.");
    else if (k.numero <= 0)
        rifiuto = QStringLiteral("Attenzione, il numero del documento deve essere maggiore di zero: il documento non è stato creato.");
    bool ok = false;
    if (rifiuto.isEmpty()) {
        ok = core::Operazione::Esegui([&](core::Operazione& op) {
            // An empty answer from the two checks means no conflict, so a failed read could pass
            // for a free number. Comparing the failure count before and after tells them apart,
            // and has to come before the answers are used.
            const int fallitePrima = LettureDocumentiFallite();
            const QString doppio = ControllaNumeriDoppiDocE(k.tipo, k.data, k.numero);
            const QString gruppo = ControllaNumeroInGruppo(k.tipo, k.data, k.numero);
            if (LettureDocumentiFallite() != fallitePrima) {
                rifiuto = QStringLiteral("Attenzione, impossibile leggere l'archivio dei documenti: il documento non è stato creato.");
                op.Annulla();
            }
            if (!doppio.isEmpty()) {
                rifiuto = QStringLiteral("Attenzione, esiste già il documento ") + k.tipo + QStringLiteral(" n.ro ") +
                          QString::number(k.numero) + QStringLiteral(" del ") + doppio +
                          QStringLiteral(": il documento non è stato creato.");
                op.Annulla();
            }
            if (!gruppo.isEmpty()) {
                rifiuto = QStringLiteral("Attenzione! Operazione non possibile ...") + QChar(13) + gruppo;
                op.Annulla();
            }
            db::Database& d = op.Db();
            db::Recordset rs;
            // The condition is never true: the recordset brings the columns of Testate without
            // rows, enough for AddNew.
            op.Scrivi([&] { rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Testate WHERE 0 = 1")); });
            op.Scrivi([&] {
                rs.AddNew();
                for (auto it = documento.testata.cbegin(); it != documento.testata.cend(); ++it)
                    rs.SetField(it.key(), it.value());
                // Set after the generated fields, so that the key checked above wins over key
                // values carried in testata.
                rs.SetField(QStringLiteral("DataDoc"), k.data);
                rs.SetField(QStringLiteral("NroDoc"), k.numero);
                rs.SetField(QStringLiteral("TipoDoc"), k.tipo);
            });
            op.Scrivi([&] { rs.Update(); });
            rs.Close();
            // Rows are numbered from 1 in list order and use the operation's connection, so they
            // are stored or rolled back with the header.
            int riga = 0;
            for (const QVariantMap& r : documento.righe) {
                ++riga;
                op.Scrivi([&] { InserisciRigaDocumento(d, k, riga, r); });
            }
        });
    }
    // A pointer given is overwritten on success too, which clears an old text.
    if (motivo)
        *motivo = rifiuto;
    return ok && rifiuto.isEmpty();
}

}  // namespace documents
