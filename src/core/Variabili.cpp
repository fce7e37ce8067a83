#include "core/Variabili.h"

#include "core/Errori.h"

#include <QCryptographicHash>

namespace core {

namespace {

// NomeVar holds 50 characters: a longer key is kept under its first 41
// characters, "~" and 8 hexadecimal digits of its own (case-folded) text, so
// that it is stored and read back like any other and never meets another key.
constexpr int LunghezzaNomeVar = 50;

QString NomeArchiviato(const QString& nome)
{
    if (nome.size() <= LunghezzaNomeVar)
        return nome;
    const QByteArray h = QCryptographicHash::hash(nome.toCaseFolded().toUtf8(), QCryptographicHash::Sha1).toHex();
    return nome.left(LunghezzaNomeVar - 9) + QLatin1Char('~') + QString::fromLatin1(h.left(8));
}

// A read: every step under the error routine; a skipped step ends the read
// with the value it holds.
QVariant leggi(const QString& chiave, const char* campo, const QVariant& mancante,
               QVariant (*converti)(const db::Value&))
{
    const QString nome = NomeArchiviato(chiave);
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

bool scrivi(const QString& chiave, const char* campo, const QVariant& valore)
{
    const QString nome = NomeArchiviato(chiave);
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
