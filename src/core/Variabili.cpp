#include "core/Variabili.h"

#include "core/Errori.h"

namespace core {

namespace {

// A read: every step under the error routine; a skipped step ends the read
// with the value it holds.
QVariant leggi(const QString& nome, const char* campo, const QVariant& mancante,
               QVariant (*converti)(const db::Value&))
{
    QVariant risultato = mancante;
    Archivio a = Archivio::Apri();
    db::Recordset rs;
    auto fine = [&] {
        Esegui([&] { rs.Close(); });
        a.Chiudi();
        return risultato;
    };
    if (!a->IsOpen())
        return fine();
    if (!Esegui([&] { rs = a->OpenTable(QStringLiteral("Variabili")); }))
        return fine();
    if (!Esegui([&] { rs.SetIndex(QStringLiteral("NomeVarInd")); }))
        return fine();
    if (!Esegui([&] { rs.Seek(QStringLiteral("="), {nome}); }))
        return fine();
    if (!rs.NoMatch())
        Esegui([&] { risultato = converti(rs.Fields(QString::fromLatin1(campo))); });
    return fine();
}

bool scrivi(const QString& nome, const char* campo, const QVariant& valore)
{
    return Operazione::Esegui([&](Operazione& op) {
        db::Recordset rs;
        op.Scrivi([&] { rs = op.Db().OpenTable(QStringLiteral("Variabili")); });
        op.Scrivi([&] { rs.SetIndex(QStringLiteral("NomeVarInd")); });
        op.Scrivi([&] { rs.Seek(QStringLiteral("="), {nome}); });
        if (rs.NoMatch())
            op.Scrivi([&] { rs.AddNew(); });
        else
            op.Scrivi([&] { rs.Edit(); });
        op.Scrivi([&] { rs.SetField(QStringLiteral("NomeVar"), nome); });
        op.Scrivi([&] { rs.SetField(QString::fromLatin1(campo), valore); });
        op.Scrivi([&] { rs.Update(); });
        op.Leggi([&] { rs.Close(); });
    });
}

}  // namespace

bool LeggiVariabileBoolean(const QString& nome)
{
    return leggi(nome, "ValoreBoolean", false, [](const db::Value& v) { return QVariant(db::toBool(v)); })
        .toBool();
}

QString LeggiVariabileStringa(const QString& nome)
{
    return leggi(nome, "ValoreStringa", QString(), [](const db::Value& v) { return QVariant(db::toText(v)); })
        .toString();
}

double LeggiVariabileNumerica(const QString& nome)
{
    return leggi(nome, "ValoreNumerico", 0.0, [](const db::Value& v) { return QVariant(db::toDouble(v)); })
        .toDouble();
}

bool ScriviVariabileBoolean(const QString& nome, bool valore)
{
    return scrivi(nome, "ValoreBoolean", valore);
}

bool ScriviVariabileNumerica(const QString& nome, double valore)
{
    return scrivi(nome, "ValoreNumerico", valore);
}

bool ScriviVariabileStringa(const QString& nome, const QString& valore)
{
    return scrivi(nome, "ValoreStringa", valore);
}

}  // namespace core
