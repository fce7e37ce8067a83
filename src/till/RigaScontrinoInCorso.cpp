#include "till/RigaScontrinoInCorso.h"

#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/system/Host.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>

namespace till {

namespace {

const QString VariabileIdentita = QStringLiteral("IdentitaArchivio");
const QString PrefissoInCorso = QStringLiteral("ScontrinoInCorso ");
// A row's note is a few kilobytes, as the file's; a longer value is not one.
constexpr int LunghezzaMassima = 1 << 20;

QString NuovaIdentita()
{
    quint32 parti[4];
    QRandomGenerator::system()->fillRange(parti);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(parti), sizeof parti).toHex());
}

// A value of Variabili holds 200 characters: the note goes in parts.
constexpr int LunghezzaParte = 200;
const QString SeparatoreParte = QStringLiteral(" #");

// The row's note: its fields, the computer and the note's file.
QString ValoreRiga(const NotaScontrino& nota)
{
    QJsonObject o = NotaInJson(nota);
    o.remove(QStringLiteral("avvisata"));
    o.remove(QStringLiteral("ecoCompleto"));
    o.remove(QStringLiteral("registrato"));
    o[QStringLiteral("computer")] = ComputerDeiScontrini();
    o[QStringLiteral("file")] = FileAssoluto(ScontriniInSospeso::File(nota.id));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QStringList Parti(const QString& testo)
{
    QStringList parti;
    for (qsizetype i = 0; i < testo.size();) {
        qsizetype n = std::min<qsizetype>(LunghezzaParte, testo.size() - i);
        // A character in two halves stays whole.
        if (n > 1 && i + n < testo.size() && testo.at(i + n - 1).isHighSurrogate())
            --n;
        parti << testo.mid(i, n);
        i += n;
    }
    return parti;
}

// The row as the archive holds it: its first line (the computer) and its
// parts in order. The rows written before the parts named only the
// computer and a hash of the notes' folder.
RigaInCorso LeggiRiga(const QString& id, int indice, const QString& primo, const QString& testo, const QString& difetto)
{
    RigaInCorso r;
    r.id = id;
    r.indiceScontrino = indice;
    static const QRegularExpression vecchia(QStringLiteral("^(.{1,120}) [0-9a-f]{16}$"));
    const QRegularExpressionMatch m = vecchia.match(primo);
    r.computer = m.hasMatch() ? m.captured(1) : primo.left(120);
    if (!difetto.isEmpty()) {
        r.motivo = difetto;
        return r;
    }
    if (testo.isEmpty()) {
        r.motivo = QStringLiteral("la riga non contiene i dati dello scontrino");
        return r;
    }
    QJsonParseError errore{};
    const QJsonDocument d = QJsonDocument::fromJson(testo.toUtf8(), &errore);
    if (errore.error != QJsonParseError::NoError || !d.isObject()) {
        r.motivo = QStringLiteral("i dati della riga non sono leggibili");
        return r;
    }
    const QJsonObject o = d.object();
    const QJsonValue computer = o.value(QStringLiteral("computer"));
    const QJsonValue file = o.value(QStringLiteral("file"));
    if (computer.isString() && computer.toString().size() <= 120)
        r.computer = computer.toString();
    if (file.isString() && file.toString().size() <= 4096)
        r.file = file.toString();
    if (!IdNotaValido(r.id)) {
        r.motivo = QStringLiteral("il nome della riga non è quello di uno scontrino in corso");
        return r;
    }
    QString motivo;
    r.nota = NotaDaJson(r.id, o, &motivo);
    if (r.nota && r.nota->indiceScontrino != indice) {
        r.nota.reset();
        motivo = QStringLiteral("i dati della riga non sono coerenti");
    }
    if (!r.nota)
        r.motivo = motivo;
    else
        r.nota->registrato = true;
    return r;
}

}  // namespace

const QString SqlScontrinoDellaNota = QStringLiteral(
    "SELECT Indice FROM TabellaScontriniEmessi WHERE Indice = ? AND Tipo = 'TOTALE SCONTRINO' AND "
    "TipoScontrino = ? AND IndicePrenotazioneAssociata = ? AND abs(ImportoScontrino - ?) < 0.005");

QList<QVariant> ParametriScontrinoDellaNota(const NotaScontrino& n)
{
    return {n.indiceScontrino, n.tipo, n.associato, n.importo};
}

QString ComputerDeiScontrini() { return sys::HostName().left(120); }

namespace {

// The receipt's row and its parts.
void TogliRighe(db::Database& d, const QString& id)
{
    const QString nome = PrefissoInCorso + id;
    d.Execute(QStringLiteral("DELETE FROM Variabili WHERE NomeVar = ? OR substr(NomeVar, 1, ?) = ?"),
              {nome, int((nome + SeparatoreParte).size()), nome + SeparatoreParte});
}

}  // namespace

void AnnotaNellArchivio(core::Operazione& op, NotaScontrino& nota)
{
    if (nota.id.isEmpty())
        nota.id = ScontriniInSospeso::NuovoId();
    op.Scrivi([&] {
        db::Database& d = op.Db();
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT ValoreStringa FROM Variabili WHERE NomeVar = ?"),
                                           {VariabileIdentita});
        QString identita = rs.Eof() ? QString() : db::toText(rs.Fields(0));
        rs.Close();
        static const QRegularExpression forma(QStringLiteral("^[0-9a-f]{32}$"));
        if (!forma.match(identita).hasMatch()) {
            identita = NuovaIdentita();
            d.Execute(QStringLiteral("DELETE FROM Variabili WHERE NomeVar = ?"), {VariabileIdentita});
            d.Execute(QStringLiteral("INSERT INTO Variabili (NomeVar, ValoreStringa, ValoreBoolean, ValoreNumerico) "
                                     "VALUES (?, ?, 0, 0)"),
                      {VariabileIdentita, identita});
        }
        nota.archivio = identita;
        nota.percorso = FileAssoluto(core::PercorsoDatabase);
        TogliRighe(d, nota.id);
        const QString nome = PrefissoInCorso + nota.id;
        d.Execute(QStringLiteral("INSERT INTO Variabili (NomeVar, ValoreStringa, ValoreBoolean, ValoreNumerico) "
                                 "VALUES (?, ?, 0, ?)"),
                  {nome, ComputerDeiScontrini(), nota.indiceScontrino});
        const QStringList parti = Parti(ValoreRiga(nota));
        for (int i = 0; i < int(parti.size()); ++i)
            d.Execute(QStringLiteral("INSERT INTO Variabili (NomeVar, ValoreStringa, ValoreBoolean, ValoreNumerico) "
                                     "VALUES (?, ?, 0, ?)"),
                      {nome + SeparatoreParte + QString::number(i + 1), parti[i], i + 1});
    });
}

void TogliNotaDallArchivio(core::Operazione& op, const QString& id)
{
    op.Scrivi([&] { TogliRighe(op.Db(), id); });
}

QString IdentitaArchivio()
{
    QString identita;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(QStringLiteral("SELECT ValoreStringa FROM Variabili WHERE NomeVar = ?"),
                                            {VariabileIdentita});
        identita = rs.Eof() ? QString() : db::toText(rs.Fields(0));
    });
    a.Chiudi();
    return identita;
}

std::optional<std::vector<RigaInCorso>> RigheInCorso()
{
    struct Lette {
        bool principale = false;
        int indice = 0;
        QString primo;
        std::map<int, QString> parti;
        qint64 lunghezza = 0;
        bool troppe = false;
    };
    std::map<QString, Lette> lette;
    core::Archivio a = core::Archivio::Apri();
    const bool letto = core::Esegui([&] {
        lette.clear();
        // Each value read only within the limit: a row made huge by hand
        // costs its length, never its text.
        a->ForEachRow(QStringLiteral("SELECT NomeVar, ValoreNumerico, length(CAST(ValoreStringa AS BLOB)), "
                                     "CASE WHEN length(CAST(ValoreStringa AS BLOB)) <= ? THEN ValoreStringa END "
                                     "FROM Variabili WHERE substr(NomeVar, 1, ?) = ? ORDER BY NomeVar"),
                      {4 * LunghezzaParte, int(PrefissoInCorso.size()), PrefissoInCorso}, [&](const db::Row& r) {
                          const QString nome = r.Text(0).mid(PrefissoInCorso.size());
                          const qsizetype separatore = nome.indexOf(SeparatoreParte);
                          const QString id = separatore < 0 ? nome : nome.left(separatore);
                          Lette& l = lette[id.left(100)];
                          const qint64 lunghezza = qint64(r.Number(2));
                          l.lunghezza += lunghezza;
                          if (lunghezza > 4 * LunghezzaParte || l.lunghezza > LunghezzaMassima)
                              l.troppe = true;
                          const double n = r.Number(1);
                          if (separatore < 0) {
                              l.principale = true;
                              l.indice = n >= 1 && n <= 2147483647.0 ? int(n) : 0;
                              l.primo = r.Text(3).left(4 * LunghezzaParte);
                          } else if (!l.troppe && int(l.parti.size()) < LunghezzaMassima / LunghezzaParte) {
                              bool ok = false;
                              const int k = nome.mid(separatore + SeparatoreParte.size()).toInt(&ok);
                              if (ok && k >= 1)
                                  l.parti[k] = r.Text(3);
                          }
                      });
    });
    a.Chiudi();
    if (!letto)
        return std::nullopt;
    std::vector<RigaInCorso> righe;
    for (const auto& [id, l] : lette) {
        QString testo;
        QString difetto;
        if (!l.principale)
            difetto = QStringLiteral("la riga principale non c'è più");
        else if (l.troppe)
            difetto = QStringLiteral("i dati della riga sono troppo lunghi");
        int atteso = 1;
        for (const auto& [k, t] : l.parti) {
            if (k != atteso++) {
                if (difetto.isEmpty())
                    difetto = QStringLiteral("i dati della riga sono incompleti");
                break;
            }
            testo += t;
        }
        righe.push_back(LeggiRiga(id, l.indice, l.primo, testo, difetto));
    }
    return righe;
}

std::optional<bool> ScontrinoDellaNotaPresente(const NotaScontrino& nota)
{
    bool presente = false;
    if (core::Operazione* op = core::Operazione::Corrente()) {
        op->Scrivi([&] {
            presente = !op->Db().OpenRecordset(SqlScontrinoDellaNota, ParametriScontrinoDellaNota(nota)).Eof();
        });
        return presente;
    }
    core::Archivio a = core::Archivio::Apri();
    const bool letto = core::Esegui(
        [&] { presente = !a->OpenRecordset(SqlScontrinoDellaNota, ParametriScontrinoDellaNota(nota)).Eof(); });
    a.Chiudi();
    if (!letto)
        return std::nullopt;
    return presente;
}

std::optional<Riscontro> Riscontra(const NotaScontrino& nota)
{
    Riscontro r;
    core::Archivio a = core::Archivio::Apri();
    const bool letto = core::Esegui([&] {
        r.scontrino = !a->OpenRecordset(SqlScontrinoDellaNota, ParametriScontrinoDellaNota(nota)).Eof();
        r.riga = !a->OpenRecordset(QStringLiteral("SELECT NomeVar FROM Variabili WHERE NomeVar = ? AND ValoreNumerico = ?"),
                                   {PrefissoInCorso + nota.id, nota.indiceScontrino})
                      .Eof();
    });
    a.Chiudi();
    if (!letto)
        return std::nullopt;
    return r;
}

std::optional<ScontrinoRegistrato> ScontrinoPerIndice(int indice, bool* letto)
{
    std::optional<ScontrinoRegistrato> s;
    core::Archivio a = core::Archivio::Apri();
    const bool ok = core::Esegui([&] {
        s.reset();
        a->ForEachRow(QStringLiteral("SELECT ImportoScontrino, TipoScontrino, IndicePrenotazioneAssociata, DataScontrino "
                                     "FROM TabellaScontriniEmessi WHERE Indice = ? AND Tipo = 'TOTALE SCONTRINO'"),
                      {indice}, [&](const db::Row& r) {
                          ScontrinoRegistrato x;
                          x.importo = r.Number(0);
                          x.tipo = r.Text(1).left(50);
                          x.associato = int(r.Number(2));
                          x.data = r.Text(3).left(40);
                          s = x;
                      });
    });
    a.Chiudi();
    if (letto)
        *letto = ok;
    return s;
}

}  // namespace till

namespace till {

namespace {

// The printed receipts whose row could not be removed yet: this program
// keeps their notes (locked) and tries again.
std::set<QString>& Pendenti()
{
    static std::set<QString> p;
    return p;
}

}  // namespace

void ChiudiScontrinoStampato(const QString& id)
{
    if (id.isEmpty())
        return;
    if (std::optional<NotaScontrino> n = ScontriniInSospeso::Leggi(id); n && n->esito != EsitoStampato) {
        n->esito = EsitoStampato;
        ScontriniInSospeso::Scrivi(*n);
    }
    core::AmbienteErrori a = core::AmbienteErroriCorrente();
    const core::AmbienteErrori prima = a;
    a.avvisaAnnullamento = [](const QString&) {};
    core::ImpostaAmbienteErrori(a);
    const bool tolta = core::Operazione::Esegui([&](core::Operazione& op) { TogliNotaDallArchivio(op, id); });
    core::ImpostaAmbienteErrori(prima);
    if (tolta) {
        ScontriniInSospeso::Rimuovi(id);
        Pendenti().erase(id);
    } else {
        Pendenti().insert(id);
    }
}

void RiprovaScontriniStampati()
{
    const std::set<QString> pendenti = Pendenti();
    for (const QString& id : pendenti)
        ChiudiScontrinoStampato(id);
}

}  // namespace till
