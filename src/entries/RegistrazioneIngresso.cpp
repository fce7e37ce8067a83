#include "entries/RegistrazioneIngresso.h"

#include "core/Errori.h"
#include "core/Numeri.h"
#include "entries/CampiIngresso.h"
#include "platform/db/Database.h"

namespace entries {

namespace {
constexpr int LunghezzaDescrizioneRiga = 200;  // Righe.Descrizione
}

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
    s.quantita = core::TestoNumero(core::NumeroDaTesto(quantita));
    s.prezzoUnitario = core::TestoNumero(core::NumeroDaTesto(prezzo));
    s.iva = core::TestoNumero(ivaSpiaggia);
    s.rigaCFPIva = piva.isEmpty() ? codiceFiscale : piva;
    s.descrizionePerScontrino = QStringLiteral("Scontrino");
    return s;
}

QStringList TipiNumerazione(db::Database& d, const QString& tipoDoc)
{
    db::Recordset rs = d.OpenRecordset(
        QStringLiteral("SELECT TipoDoc FROM TabellaDocumenti WHERE Gruppo IN "
                       "(SELECT Gruppo FROM TabellaDocumenti WHERE TipoDoc = ? AND Gruppo IS NOT NULL)"),
        {tipoDoc});
    QStringList tipi;
    for (; !rs.Eof(); rs.MoveNext())
        tipi << db::nz(rs.Fields(0), QString()).toString();
    if (!tipi.contains(tipoDoc, Qt::CaseInsensitive))
        tipi << tipoDoc;
    return tipi;
}

namespace {

// The documents of the numbering group of `tipoDoc` in the year of `data`.
db::Recordset DocumentiDelGruppo(db::Database& d, const QString& colonne, const QString& tipoDoc, const QDate& data,
                                 const QString& altro = {}, const db::Params& parametri = {})
{
    const QStringList tipi = TipiNumerazione(d, tipoDoc);
    QString sql = QStringLiteral("SELECT ") + colonne
                  + QStringLiteral(" FROM Testate WHERE DataDoc >= ? AND DataDoc < ? AND TipoDoc IN (");
    db::Params p{QDate(data.year(), 1, 1), QDate(data.year() + 1, 1, 1)};
    for (int i = 0; i < tipi.size(); ++i) {
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        p << tipi[i];
    }
    sql += QLatin1Char(')') + altro;
    p << parametri;
    return d.OpenRecordset(sql, p);
}

}  // namespace

int UltimoNumeroDocumento(db::Database& d, const QString& tipoDoc, const QDate& data)
{
    db::Recordset rs = DocumentiDelGruppo(d, QStringLiteral("Max(NroDoc)"), tipoDoc, data);
    const db::Value v = rs.Eof() ? db::Value() : rs.Fields(0);
    return db::isNull(v) ? 0 : db::toLong(v);
}

int UltimoNumeroDocumento(const QString& tipoDoc, const QDate& data)
{
    int ultimo = 0;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] { ultimo = UltimoNumeroDocumento(*a, tipoDoc, data); });
    a.Chiudi();
    return ultimo;
}

bool NumeroDocumentoUsato(db::Database& d, const QString& tipoDoc, const QDate& data, int numero)
{
    db::Recordset rs = DocumentiDelGruppo(d, QStringLiteral("NroDoc"), tipoDoc, data, QStringLiteral(" AND NroDoc = ?"),
                                          {numero});
    return !rs.Eof();
}

bool NumeroDocumentoUsato(const QString& tipoDoc, const QDate& data, int numero)
{
    bool usato = false;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] { usato = NumeroDocumentoUsato(*a, tipoDoc, data, numero); });
    a.Chiudi();
    return usato;
}

void ScriviDocumentoIngresso(db::Database& d, const DocumentoIngresso& doc, const DatiIngresso& e)
{
    const QString vuoto = QStringLiteral("");
    db::Recordset t = d.OpenRecordset(QStringLiteral("SELECT * FROM Testate WHERE NroDoc < 0 AND NroDoc > 0"));
    t.AddNew();
    t.SetField(QStringLiteral("IndiceDocumentoCollegato"), e.indice);
    t.SetField(QStringLiteral("DataDoc"), doc.dataDoc);
    t.SetField(QStringLiteral("NroDoc"), doc.nroDoc);
    t.SetField(QStringLiteral("TipoDoc"), doc.tipoDoc);
    if (doc.pagato) {
        t.SetField(QStringLiteral("Pagato"), 1);
        t.SetField(QStringLiteral("SaldatoInData"), doc.dataDoc);
    }
    t.SetField(QStringLiteral("RifTipoDoc"), vuoto);
    t.SetField(QStringLiteral("RifDataDoc"), vuoto);
    t.SetField(QStringLiteral("RifNroDoc"), vuoto);
    t.SetField(QStringLiteral("TipoPrenotazioneRiferimento"), TipoIngresso);
    t.SetField(QStringLiteral("DataPrenotazioneRiferimento"), e.data.isValid() ? db::Value(e.data) : db::Value());
    t.SetField(QStringLiteral("NumeroPrenotazioneRiferimento"), e.numeroIngresso);
    t.SetField(QStringLiteral("RagSociale"), e.ragSociale);
    t.SetField(QStringLiteral("Indirizzo"), e.indirizzo);
    t.SetField(QStringLiteral("Cap"), e.cap);
    t.SetField(QStringLiteral("Citta"), e.citta);
    t.SetField(QStringLiteral("Provincia"), e.provincia);
    t.SetField(QStringLiteral("Piva"), e.piva);
    t.SetField(QStringLiteral("CodFis"), e.codiceFiscale);
    t.SetField(QStringLiteral("PrezziIvaInclusa"), 1);
    t.Update();
    t.Close();

    db::Recordset r = d.OpenRecordset(QStringLiteral("SELECT * FROM Righe WHERE NroDoc < 0 AND NroDoc > 0"));
    r.AddNew();
    r.SetField(QStringLiteral("NroDoc"), doc.nroDoc);
    r.SetField(QStringLiteral("DataDoc"), doc.dataDoc);
    r.SetField(QStringLiteral("TipoDoc"), doc.tipoDoc);
    r.SetField(QStringLiteral("ChiMovimenta"), doc.tipoDoc);
    r.SetField(QStringLiteral("RigaDoc"), 1);
    r.SetField(QStringLiteral("CodArt"), vuoto);
    r.SetField(QStringLiteral("Gruppo"), vuoto);
    r.SetField(QStringLiteral("Reparto"), vuoto);
    r.SetField(QStringLiteral("Matricola"), vuoto);
    r.SetField(QStringLiteral("Descrizione"), DescrizioneVendita(e.descrizione).left(LunghezzaDescrizioneRiga));
    r.SetField(QStringLiteral("PrezzoIvaInclusa"), e.prezzo);
    r.SetField(QStringLiteral("Iva"), doc.iva);
    r.SetField(QStringLiteral("Qta"), e.quantita);
    r.SetField(QStringLiteral("ScontoArt"), 0.0);
    r.Update();
    r.Close();
}

}  // namespace entries
