/*
 * Adds up a document's weight per unit of measure and writes it as text. CalcolaPeso does the sums
 * and takes the look-up as a function, so it knows nothing of the archive; CalcolaPesoDaArchivio
 * passes it one that queries "articoli" and closes the archive only after the sums are done. In
 * the result, unita and totali run in parallel: the total at a position belongs to the unit at the
 * same position.
 */
#include "documents/window/PesoTrasporto.h"

#include "core/Errori.h"
#include "core/Numeri.h"

namespace documents::window {

QString EsitoPeso::Testo() const
{
    QStringList parti;
    for (size_t i = 0; i < unita.size(); ++i)
        parti << core::TestoNumero(totali[i]) + QLatin1Char(' ') + unita[int(i)];
    return parti.join(QStringLiteral(" + "));
}

EsitoPeso CalcolaPeso(const std::vector<RigaPeso>& righe, const LetturaPeso& leggi)
{
    EsitoPeso e;
    for (const RigaPeso& r : righe) {
        const double q = core::NumeroDaTesto(r.qta);
        const double indice = core::Val(r.codProdotto);
        // A code that reads as 0 is passed over before the look-up and does not set senzaPeso.
        if (indice == 0)
            continue;
        const PesoArticolo a = leggi(indice);
        if (a.errore) {
            e.senzaPeso = true;
            continue;
        }
        if (!a.trovato)
            continue;
        // A zero weight raises the flag but does not end the row: its unit, if it has one, still
        // enters the list.
        if (a.peso == 0)
            e.senzaPeso = true;
        if (a.unita.trimmed().isEmpty())
            continue;
        // The unit is compared exactly as stored, so "kg" and "KG" get separate totals; trimming
        // serves only the test for an empty one.
        const int trovata = int(e.unita.indexOf(a.unita));
        if (trovata >= 0)
            e.totali[size_t(trovata)] += q * a.peso;
        else if (e.unita.size() < 99) {
            e.unita << a.unita;
            e.totali.push_back(q * a.peso);
        }
    }
    return e;
}

EsitoPeso CalcolaPesoDaArchivio(const std::vector<RigaPeso>& righe)
{
    core::Archivio a = core::Archivio::Apri();
    const bool aperto = a->IsOpen();
    bool tabella = false;
    // Looked up once for all rows; if the archive is not open, tabella stays false and every
    // look-up answers with errore.
    if (aperto)
        core::Esegui([&] { tabella = a->TableExists(QStringLiteral("articoli")); });
    EsitoPeso e = CalcolaPeso(righe, [&](double indice) {
        PesoArticolo p;
        if (!tabella) {
            p.errore = true;
            return p;
        }
        db::Recordset rs;
        if (!core::Esegui([&] {
                rs = a->OpenRecordset(
                    QStringLiteral("SELECT PesoOAltro, UMPesoOAltro FROM articoli WHERE indice = ?"), {indice});
            })) {
            p.errore = true;
            return p;
        }
        core::Esegui([&] {
            if (!rs.Eof()) {
                p.trovato = true;
                const QVariant w = rs.Fields(0);
                const QVariant u = rs.Fields(1);
                p.peso = w.isNull() ? 0 : w.toDouble();
                p.unita = u.isNull() ? QString() : u.toString();
            }
            rs.Close();
        });
        return p;
    });
    a.Chiudi();
    return e;
}

}  // namespace documents::window
