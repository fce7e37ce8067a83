#include "core/Errori.h"
#include "core/Numeri.h"
#include "core/Sovrapposizioni.h"

namespace core {

DisponibilitaPosto DisponibilitaPostoNelPeriodo(int indicePrenotazioneEsclusa, const QString& codiceArticolo,
                                                const QString& numero, const QDate& dataDal, const QDate& dataAl)
{
    Archivio a = Archivio::Apri();
    if (!a->IsOpen())
        return DisponibilitaPosto::ArchivioIlleggibile;  // the open's error is the last one skipped
    QString sql = QStringLiteral(
        "SELECT * FROM TabellaMovimentiSpiaggia WHERE Tipo = 'PrenotazioneArticolo' AND Numero = ? "
        "AND CodiceArticolo = ?");
    db::Params p{numero, codiceArticolo};
    if (indicePrenotazioneEsclusa != 0) {
        sql += QStringLiteral(" AND IndicePrenotazioneAssociata <> ?");
        p << indicePrenotazioneEsclusa;
    }
    // Days, not instants: the stored period contains the asked first day, or
    // the asked last day, or lies inside the asked period.
    sql += QStringLiteral(
        " AND ((datevalue(Dal) <= datevalue(?) AND datevalue(Al) >= datevalue(?))"
        " OR (datevalue(Dal) <= datevalue(?) AND datevalue(Al) >= datevalue(?))"
        " OR (datevalue(Dal) >= datevalue(?) AND datevalue(Al) <= datevalue(?)))"
        " AND Stato = 'Aperto'");
    const QString dal = TestoData(dataDal);
    const QString al = TestoData(dataAl);
    p << dal << dal << al << al << dal << al;
    int trovati = 0;
    const bool letto = Esegui([&] {
        db::Recordset rs = a->OpenRecordset(sql, p);
        trovati = rs.RecordCount();
    });
    a.Chiudi();
    if (!letto)
        return DisponibilitaPosto::ArchivioIlleggibile;
    return trovati > 0 ? DisponibilitaPosto::Occupato : DisponibilitaPosto::Libero;
}

bool PostoOccupatoNelPeriodo(int indicePrenotazioneEsclusa, const QString& codiceArticolo,
                             const QString& numero, const QDate& dataDal, const QDate& dataAl)
{
    switch (DisponibilitaPostoNelPeriodo(indicePrenotazioneEsclusa, codiceArticolo, numero, dataDal, dataAl)) {
    case DisponibilitaPosto::Libero:
        return false;
    case DisponibilitaPosto::Occupato:
        return true;
    case DisponibilitaPosto::ArchivioIlleggibile:
        break;
    }
    if (Operazione* op = Operazione::Corrente())
        op->Rifiuta(UltimoErroreSaltato().descrizione);
    return true;
}

}  // namespace core
