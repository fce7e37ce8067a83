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

using Converti = QVariant (*)(const db::Value&);

// A read: every step under the error routine; a skipped step ends the read
// with the value it holds. `trovata` tells whether the key's row was read.
QVariant leggi(const QString& chiave, const char* campo, const QVariant& mancante, Converti converti,
               bool* trovata = nullptr)
{
    const QString nome = NomeArchiviato(chiave);
    QVariant risultato = mancante;
    if (trovata)
        *trovata = false;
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
    if (!rs.NoMatch() && Esegui([&] { risultato = converti(rs.Fields(QString::fromLatin1(campo))); }) && trovata)
        *trovata = true;
    return fine();
}

// A value already stored under the key is not written again: no write lock
// is asked for, so a window that stores a setting its operator left as it
// was never waits behind another computer's save.
bool scrivi(const QString& chiave, const char* campo, const QVariant& valore, Converti converti)
{
    bool trovata = false;
    const QVariant archiviato = leggi(chiave, campo, QVariant(), converti, &trovata);
    if (trovata && archiviato == converti(valore))
        return true;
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

QVariant ComeBoolean(const db::Value& v) { return QVariant(db::toBool(v)); }
QVariant ComeStringa(const db::Value& v) { return QVariant(db::toText(v)); }
QVariant ComeNumero(const db::Value& v) { return QVariant(db::toDouble(v)); }

}  // namespace

bool LeggiVariabileBoolean(const QString& nome)
{
    return leggi(nome, "ValoreBoolean", false, ComeBoolean).toBool();
}

QString LeggiVariabileStringa(const QString& nome)
{
    return leggi(nome, "ValoreStringa", QString(), ComeStringa).toString();
}

double LeggiVariabileNumerica(const QString& nome)
{
    return leggi(nome, "ValoreNumerico", 0.0, ComeNumero).toDouble();
}

bool ScriviVariabileBoolean(const QString& nome, bool valore)
{
    return scrivi(nome, "ValoreBoolean", valore, ComeBoolean);
}

bool ScriviVariabileNumerica(const QString& nome, double valore)
{
    return scrivi(nome, "ValoreNumerico", valore, ComeNumero);
}

bool ScriviVariabileStringa(const QString& nome, const QString& valore)
{
    return scrivi(nome, "ValoreStringa", valore, ComeStringa);
}

}  // namespace core
