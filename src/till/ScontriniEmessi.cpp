/*
 * Writes, deletes and re-links receipts in one table, where a receipt is a total row numbered 0
 * followed by its line rows. The total row's own Indice is the key shared by the group, so that
 * row has to be created first; deletion and association then need just that number. Storing and
 * deleting go through Operazione::Esegui, while association runs within the operation its caller
 * passes in.
 */
#include "till/ScontriniEmessi.h"

#include "core/Errori.h"
#include "core/Numeri.h"
#include "platform/ui/Clock.h"

namespace till {

bool MemorizzaScontrino(const ScontrinoEmesso& s, int* indiceScontrino)
{
    const int associato = static_cast<int>(core::Val(s.IndiceAssociato));
    QDate data = core::DataDaTesto(s.DataRegistrazioneScontrino);
    if (!data.isValid())
        data = ui::Clock::Today();
    int indice = 0;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        db::Recordset rs;
        op.Scrivi([&] { rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM TabellaScontriniEmessi WHERE Indice < 0")); });
        const auto riga = [&](const QString& tipo, int numero, const QString& descrizione, double quantita,
                              double prezzo, const QString& reparto, double importo) {
            op.Scrivi([&] { rs.AddNew(); });
            // The key is read between AddNew and Update, then reused by the rows that follow: if
            // the total row gets 57, it and its lines carry 57 in IndiceScontrinoAssociato.
            if (numero == 0)
                op.Scrivi([&] { indice = db::toLong(rs.Fields(QStringLiteral("Indice"))); });
            op.Scrivi([&] {
                rs.SetField(QStringLiteral("IndicePrenotazioneAssociata"), associato);
                rs.SetField(QStringLiteral("IndiceScontrinoAssociato"), indice);
                rs.SetField(QStringLiteral("DataScontrino"), data.startOfDay());
                rs.SetField(QStringLiteral("TipoScontrino"), s.TipoScontrino);
                rs.SetField(QStringLiteral("Tipo"), tipo);
                rs.SetField(QStringLiteral("NumeroRiga"), numero);
                rs.SetField(QStringLiteral("Descrizione"), descrizione);
                rs.SetField(QStringLiteral("Quantita"), quantita);
                rs.SetField(QStringLiteral("PrezzoUnitario"), prezzo);
                rs.SetField(QStringLiteral("Reparto"), reparto);
                rs.SetField(QStringLiteral("ImportoScontrino"), importo);
            });
            op.Scrivi([&] { rs.Update(); });
        };
        riga(QStringLiteral("TOTALE SCONTRINO"), 0, s.DescrizionePerScontrino, 0, 0, QString(),
             core::NumeroDaTesto(s.TotaleScontrino));
        // Lines count from 1, because 0 marks the total row and would make riga take a new key.
        int n = 0;
        for (const RigaGriglia& r : s.righe)
            riga(QStringLiteral("RIGA SCONTRINO"), ++n, r.Descrizione, core::NumeroDaTesto(r.Qta),
                 core::NumeroDaTesto(r.Prezzo), r.Rep, 0);
        op.Leggi([&] { rs.Close(); });
    });
    // On failure the caller's variable keeps its value, so the index of a receipt that was not
    // stored is not handed out.
    if (ok && indiceScontrino)
        *indiceScontrino = indice;
    return ok;
}

bool CancellaScontrino(int indiceScontrino)
{
    // 0 means no stored receipt: nothing to delete, which counts as success.
    if (indiceScontrino == 0)
        return true;
    return core::Operazione::Esegui([&](core::Operazione& op) {
        op.Scrivi([&] {
            op.Db().Execute(QStringLiteral("DELETE FROM TabellaScontriniEmessi WHERE IndiceScontrinoAssociato = ?"),
                            {indiceScontrino});
        });
    });
}

void AssociaScontrino(core::Operazione& op, int indiceScontrino, int associato, int annoIngresso)
{
    if (indiceScontrino == 0)
        return;
    op.Scrivi([&] {
        // A year of 0 or less writes an empty db::Value, so a year set by an earlier call does not
        // stay behind.
        op.Db().Execute(QStringLiteral("UPDATE TabellaScontriniEmessi SET IndicePrenotazioneAssociata = ?, "
                                       "AnnoIngresso = ? WHERE IndiceScontrinoAssociato = ?"),
                        {associato, annoIngresso > 0 ? db::Value(annoIngresso) : db::Value(), indiceScontrino});
    });
}

}  // namespace till
