#include "prices/ListinoIngresso.h"

#include "core/Errori.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"

#include <cmath>

namespace prices {

std::vector<QStringList> RigheListinoIngresso()
{
    std::vector<QStringList> righe;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return righe;
    core::Esegui([&] {
        righe.clear();
        db::Recordset rs = a->OpenRecordset(
            QStringLiteral("SELECT Indice, Descrizione, Prezzo FROM ListinoIngresso WHERE Indice <> 0 ORDER BY Indice"));
        while (!rs.Eof()) {
            const QVariant prezzo = rs.Fields(2);
            righe.push_back({rs.Fields(0).toString(), rs.Fields(1).toString(),
                             db::isNull(prezzo) ? QString() : core::FormattaImporto(prezzo.toDouble()), QString()});
            rs.MoveNext();
        }
    });
    a.Chiudi();
    return righe;
}

std::optional<int> TrovaVoceIngresso(const QString& descrizione)
{
    std::optional<int> indice;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return indice;
    core::Esegui([&] {
        indice.reset();
        db::Recordset rs = a->OpenRecordset(
            QStringLiteral("SELECT Indice FROM ListinoIngresso WHERE Descrizione = ? ORDER BY Indice"), {descrizione});
        if (!rs.Eof())
            indice = db::toLong(rs.Fields(0));
    });
    a.Chiudi();
    return indice;
}

double PrezzoIngresso(const QString& testo)
{
    return std::round(core::NumeroDaTesto(testo) * 100.0) / 100.0;
}

bool SalvaVoceIngresso(std::optional<int> indice, const QString& descrizione, double prezzo)
{
    return core::Operazione::Esegui([&](core::Operazione& op) {
        db::Recordset rs;
        op.Scrivi([&] {
            rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM ListinoIngresso WHERE Indice = ?"),
                                       {indice.value_or(0)});
        });
        op.Scrivi([&] {
            if (rs.EditMode())
                rs.CancelUpdate();
            if (indice && !rs.Eof())
                rs.Edit();
            else
                rs.AddNew();
            rs.SetField(QStringLiteral("Descrizione"), descrizione);
            rs.SetField(QStringLiteral("Prezzo"), prezzo);
            rs.Update();
        });
    });
}

bool CancellaVoceIngresso(int indice)
{
    return core::Operazione::Esegui([&](core::Operazione& op) {
        op.Scrivi([&] { op.Db().Execute(QStringLiteral("DELETE FROM ListinoIngresso WHERE Indice = ?"), {indice}); });
    });
}

}  // namespace prices
