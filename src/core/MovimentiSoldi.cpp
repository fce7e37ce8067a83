/*
 * Adds and removes the cash movements tied to another record, each call as one operation, so that
 * its writes are stored together or not at all.
 */
#include "core/MovimentiSoldi.h"

#include "core/Errori.h"

namespace core {

bool RegistraMovimentoSoldi(int indiceMovimentoAssociato, const QString& tipoMovimentoAssociato,
                            const QString& tipo, const QDate& data, const QString& descrizione,
                            double uscite, double ingressi)
{
    return Operazione::Esegui([&](Operazione& op) {
        db::Recordset rs;
        // The recordset serves only to append, so the filter need not fetch existing rows.
        op.Scrivi([&] { rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM TabellaMovimentiSoldi WHERE Indice < 0")); });
        op.Scrivi([&] { rs.AddNew(); });
        op.Scrivi([&] { rs.SetField(QStringLiteral("IndiceMovimentoAssociato"), indiceMovimentoAssociato); });
        op.Scrivi([&] { rs.SetField(QStringLiteral("TipoMovimentoAssociato"), tipoMovimentoAssociato); });
        op.Scrivi([&] { rs.SetField(QStringLiteral("Tipo"), tipo); });
        // An invalid date is stored as Null, a valid one as the start of that day.
        op.Scrivi([&] { rs.SetField(QStringLiteral("Data"), data.isValid() ? QVariant(data.startOfDay()) : QVariant()); });
        op.Scrivi([&] { rs.SetField(QStringLiteral("Descrizione"), descrizione); });
        op.Scrivi([&] { rs.SetField(QStringLiteral("Ingressi"), ingressi); });
        op.Scrivi([&] { rs.SetField(QStringLiteral("Uscite"), uscite); });
        op.Scrivi([&] { rs.Update(); });
        // Update has already succeeded here, so closing goes through Leggi: a failure to close
        // does not undo the new row.
        op.Leggi([&] { rs.Close(); });
    });
}

bool CancellaMovimentiSoldi(int indiceMovimentoAssociato, const QString& tipoMovimentoAssociato)
{
    // The two placeholders take the listed values in order, index first and kind second.
    return Operazione::Esegui([&](Operazione& op) {
        op.Scrivi([&] {
            op.Db().Execute(QStringLiteral("DELETE FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ? "
                                           "AND TipoMovimentoAssociato = ?"),
                            {indiceMovimentoAssociato, tipoMovimentoAssociato});
        });
    });
}

}  // namespace core
