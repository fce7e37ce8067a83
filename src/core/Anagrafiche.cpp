#include "core/Anagrafiche.h"

#include "core/Errori.h"
#include "core/Finestre.h"
#include "core/Numeri.h"

#include <optional>

namespace core {

QString ProssimoCodiceAnagrafica()
{
    QString risultato;
    Archivio a = Archivio::Apri();
    db::Recordset rs;
    Esegui([&] {
        rs = a->OpenRecordset(
            QStringLiteral("SELECT CodiceAnagrafica FROM TabellaAnagrafiche WHERE Indice > 0 ORDER BY Indice"));
    });
    // The highest number at the start of a code: the last row in the order
    // of val(CodiceAnagrafica), a Null code sorting first.
    int righe = 0;
    std::optional<double> massimo;
    bool fine = true;
    Esegui([&] { fine = rs.Eof(); });
    while (!fine) {
        Esegui([&] {
            const db::Value v = rs.Fields(0);
            ++righe;
            if (!db::isNull(v)) {
                const double n = Val(v.toString());
                if (!massimo || n >= *massimo)
                    massimo = n;
            }
        });
        if (!Esegui([&] { rs.MoveNext(); }))
            break;
        if (!Esegui([&] { fine = rs.Eof(); }))
            break;
    }
    Esegui([&] { rs.Close(); });
    a.Chiudi();
    if (righe == 0)
        return QStringLiteral("1");
    if (massimo)
        risultato = TestoNumero(*massimo + 1);
    return risultato;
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
