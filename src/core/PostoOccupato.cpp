#include "core/Errori.h"
#include "core/Numeri.h"
#include "core/Sovrapposizioni.h"
#include "platform/db/Days.h"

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
    // the asked last day, or lies inside the asked period. The dates compare
    // as stored against day bounds; the first condition, met by every such
    // row, lets the engine search by date (see beach::map::CondizioneSovrapposizione).
    sql += QStringLiteral(
        " AND (likelihood(Al >= ?, 0.01) OR likelihood(Dal >= ?, 0.01))"
        " AND ((Dal < ? AND Al >= ?) OR (Dal < ? AND Al >= ?) OR (Dal >= ? AND Al < ?))"
        " AND Stato = 'Aperto'");
    const QVariant dal = db::dayBound(dataDal), dopoDal = db::dayBound(dataDal.addDays(1));
    const QVariant al = db::dayBound(dataAl), dopoAl = db::dayBound(dataAl.addDays(1));
    p << dal << dal << dopoDal << dal << dopoAl << al << dal << dopoAl;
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
