#include "core/Anagrafiche.h"

#include "core/Errori.h"
#include "core/Finestre.h"
#include "core/Numeri.h"

#include <algorithm>
#include <optional>

namespace core {

namespace {
constexpr double MassimoCodiceAnagrafica = 999999999999999.0;
}  // namespace

QString ProssimoCodiceAnagrafica()
{
    // The highest number at the start of a code, a Null code left out; the
    // codes are read one after the other, none kept.
    int righe = 0;
    std::optional<double> massimo;
    Archivio a = Archivio::Apri();
    Esegui([&] {
        righe = 0;
        massimo.reset();
        a->ForEachRow(QStringLiteral("SELECT CodiceAnagrafica FROM TabellaAnagrafiche WHERE Indice > 0"), {},
                      [&](const db::Row& r) {
                          ++righe;
                          if (r.IsNull(0))
                              return;
                          const double n = Val(r.Text(0));
                          if (!massimo || n > *massimo)
                              massimo = n;
                      });
    });
    a.Chiudi();
    if (righe == 0)
        return QStringLiteral("1");
    if (!massimo)
        return QString();
    // Never below 1; and no proposal past the largest code written exactly
    // (fifteen digits), where one more would read as a code already given.
    const double prossimo = std::max(*massimo, 0.0) + 1;
    return prossimo <= MassimoCodiceAnagrafica ? TestoNumero(prossimo) : QString();
}

bool CodiceAnagraficaGiaUsato(const QString& codiceAnagrafica, int indiceScheda)
{
    bool risultato = false;
    Archivio a = Archivio::Apri();
    db::Recordset rs;
    Esegui([&] {
        rs = a->OpenRecordset(
            QStringLiteral("SELECT * FROM TabellaAnagrafiche WHERE CodiceAnagrafica = ? ORDER BY Indice"),
            {codiceAnagrafica});
    });
    bool righe = true;
    Esegui([&] { righe = rs.RecordCount() > 0; });
    if (righe) {
        Esegui([&] { rs.MoveFirst(); });
        int indice = -1;
        Esegui([&] { indice = db::toLong(rs.Fields(QStringLiteral("Indice"))); });
        if (indiceScheda == 0 || indice != indiceScheda) {
            QString nome;
            Esegui([&] { nome = db::nz(rs.Fields(QStringLiteral("RagSociale")), QString()).toString(); });
            MessaggioErrore(QStringLiteral("Codice anagrafica già utilizzato da: ") + nome);
            risultato = true;
        }
    }
    Esegui([&] { rs.Close(); });
    a.Chiudi();
    return risultato;
}

}  // namespace core
