#include "core/Errori.h"
#include "core/Numeri.h"
#include "core/Sovrapposizioni.h"

namespace core {

bool PostoOccupatoNelPeriodo(int indicePrenotazioneEsclusa, const QString& codiceArticolo,
                             const QString& numero, const QDate& dataDal, const QDate& dataAl)
{
    bool risultato = false;
    Archivio a = Archivio::Apri();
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
    db::Recordset rs;
    Esegui([&] { rs = a->OpenRecordset(sql, p); });
    // A count that cannot be read counts as busy.
    if (!Esegui([&] { risultato = rs.RecordCount() > 0; }))
        risultato = true;
    Esegui([&] { rs.Close(); });
    a.Chiudi();
    return risultato;
}

}  // namespace core
