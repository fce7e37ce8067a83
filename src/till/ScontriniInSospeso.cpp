#include "till/ScontriniInSospeso.h"

#include "core/Errori.h"
#include "core/Numeri.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace till {

using namespace ui;

namespace {

const QString Estensione = QStringLiteral(".json");

QString PercorsoNota(const QString& id) { return ScontriniInSospeso::Cartella() + QLatin1Char('/') + id + Estensione; }

// The folder's entries reach the disk too (a renamed or removed file).
void SincronizzaCartella(const QString& cartella)
{
    const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool ScriviTutto(int fd, const QByteArray& dati)
{
    const char* p = dati.constData();
    qsizetype resto = dati.size();
    while (resto > 0) {
        const ssize_t n = ::write(fd, p, size_t(resto));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        resto -= n;
    }
    return true;
}

QJsonObject InJson(const NotaScontrino& n)
{
    QJsonObject o;
    o[QStringLiteral("tipo")] = n.tipo;
    o[QStringLiteral("indiceScontrino")] = n.indiceScontrino;
    o[QStringLiteral("associato")] = n.associato;
    o[QStringLiteral("importo")] = n.importo;
    o[QStringLiteral("ora")] = n.ora.toString(Qt::ISODate);
    o[QStringLiteral("numero")] = n.numero;
    o[QStringLiteral("anno")] = n.anno;
    o[QStringLiteral("data")] = n.data.isValid() ? n.data.toString(Qt::ISODate) : QString();
    o[QStringLiteral("annulla")] = n.annulla;
    return o;
}

std::optional<NotaScontrino> DaJson(const QString& id, const QByteArray& testo)
{
    QJsonParseError errore{};
    const QJsonDocument d = QJsonDocument::fromJson(testo, &errore);
    if (errore.error != QJsonParseError::NoError || !d.isObject())
        return std::nullopt;
    const QJsonObject o = d.object();
    NotaScontrino n;
    n.id = id;
    n.tipo = o.value(QStringLiteral("tipo")).toString();
    n.indiceScontrino = o.value(QStringLiteral("indiceScontrino")).toInt();
    n.associato = o.value(QStringLiteral("associato")).toInt();
    n.importo = o.value(QStringLiteral("importo")).toDouble();
    n.ora = QDateTime::fromString(o.value(QStringLiteral("ora")).toString(), Qt::ISODate);
    n.numero = o.value(QStringLiteral("numero")).toInt();
    n.anno = o.value(QStringLiteral("anno")).toInt();
    n.data = QDate::fromString(o.value(QStringLiteral("data")).toString(), Qt::ISODate);
    n.annulla = o.value(QStringLiteral("annulla")).toObject();
    if (n.indiceScontrino == 0 || n.tipo.isEmpty())
        return std::nullopt;
    return n;
}

}  // namespace

QString ScontriniInSospeso::NuovoId()
{
    static int contatore = 0;
    return QStringLiteral("scontrino-%1-%2-%3")
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(qint64(::getpid()))
        .arg(++contatore);
}

namespace {

const QString SqlScontrinoDellaNota = QStringLiteral(
    "SELECT Indice FROM TabellaScontriniEmessi WHERE Indice = ? AND Tipo = 'TOTALE SCONTRINO' AND "
    "TipoScontrino = ? AND IndicePrenotazioneAssociata = ? AND abs(ImportoScontrino - ?) < 0.005");

db::Params ParametriNota(const NotaScontrino& n)
{
    return {n.indiceScontrino, n.tipo, n.associato, n.importo};
}

std::map<QString, RisoluzioneScontrino>& Registro()
{
    static std::map<QString, RisoluzioneScontrino> r;
    return r;
}

QString Importo(double v) { return core::FormattaImporto(v) + QStringLiteral(" euro"); }

QString Record(const NotaScontrino& n, const RisoluzioneScontrino* r)
{
    if (r && r->descrizione)
        return r->descrizione(n);
    return QStringLiteral("il documento N° ") + QString::number(n.numero);
}

}  // namespace

namespace {
QString& CartellaImpostata()
{
    static QString c;
    return c;
}
}  // namespace

QString ScontriniInSospeso::Cartella()
{
    if (!CartellaImpostata().isEmpty())
        return CartellaImpostata();
    return sys::ConfigFolder() + QStringLiteral("/ScontriniInSospeso");
}

void ScontriniInSospeso::ImpostaCartella(const QString& cartella) { CartellaImpostata() = cartella; }

bool ScontriniInSospeso::Scrivi(NotaScontrino& nota)
{
    if (nota.id.isEmpty())
        nota.id = NuovoId();
    const QString cartella = Cartella();
    if (!QDir().mkpath(cartella))
        return false;
    const QString finale = PercorsoNota(nota.id);
    const QString provvisorio = finale + QStringLiteral(".tmp");
    const QByteArray dati = QJsonDocument(InJson(nota)).toJson(QJsonDocument::Compact);
    const int fd = ::open(QFile::encodeName(provvisorio).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ScriviTutto(fd, dati) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(QFile::encodeName(provvisorio).constData(), QFile::encodeName(finale).constData()) == 0;
    if (!ok) {
        QFile::remove(provvisorio);
        return false;
    }
    SincronizzaCartella(cartella);
    return true;
}

bool ScontriniInSospeso::Rimuovi(const QString& id)
{
    if (id.isEmpty())
        return true;
    const QString percorso = PercorsoNota(id);
    if (!QFile::exists(percorso))
        return true;
    if (!QFile::remove(percorso))
        return false;
    SincronizzaCartella(Cartella());
    return true;
}

std::optional<NotaScontrino> ScontriniInSospeso::Leggi(const QString& id)
{
    QFile f(PercorsoNota(id));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DaJson(id, f.readAll());
}

std::vector<NotaScontrino> ScontriniInSospeso::Elenco()
{
    std::vector<NotaScontrino> note;
    const QDir cartella(Cartella());
    if (!cartella.exists())
        return note;
    for (const QString& nome : cartella.entryList({QStringLiteral("*") + Estensione}, QDir::Files, QDir::Name)) {
        const QString id = nome.left(nome.size() - Estensione.size());
        if (auto n = Leggi(id))
            note.push_back(*n);
    }
    std::stable_sort(note.begin(), note.end(),
                     [](const NotaScontrino& a, const NotaScontrino& b) { return a.ora < b.ora; });
    return note;
}

void RegistraRisoluzioneScontrino(const QString& tipo, const RisoluzioneScontrino& r) { Registro()[tipo] = r; }

const std::map<QString, RisoluzioneScontrino>& RisoluzioniScontrino() { return Registro(); }

std::optional<bool> ScontrinoDellaNotaPresente(const NotaScontrino& nota)
{
    bool presente = false;
    if (core::Operazione* op = core::Operazione::Corrente()) {
        op->Scrivi([&] { presente = !op->Db().OpenRecordset(SqlScontrinoDellaNota, ParametriNota(nota)).Eof(); });
        return presente;
    }
    core::Archivio a = core::Archivio::Apri();
    const bool letto = core::Esegui([&] { presente = !a->OpenRecordset(SqlScontrinoDellaNota, ParametriNota(nota)).Eof(); });
    a.Chiudi();
    if (!letto)
        return std::nullopt;
    return presente;
}

void RimuoviScontrinoDellaNota(core::Operazione& op, const NotaScontrino& nota, const RisoluzioneScontrino& r,
                               QString* avviso)
{
    bool presente = false;
    op.Scrivi([&] { presente = !op.Db().OpenRecordset(SqlScontrinoDellaNota, ParametriNota(nota)).Eof(); });
    if (!presente)
        op.Annulla();
    // The record is compared while its receipt is still there.
    if (r.annulla)
        r.annulla(op, nota, avviso);
    op.Scrivi([&] {
        op.Db().Execute(QStringLiteral("DELETE FROM TabellaScontriniEmessi WHERE IndiceScontrinoAssociato = ?"),
                        {nota.indiceScontrino});
    });
}

int ChiediScontriniInSospeso(const std::map<QString, RisoluzioneScontrino>& risoluzioni, const QString& tipo)
{
    int restano = 0;
    for (const NotaScontrino& nota : ScontriniInSospeso::Elenco()) {
        if (!tipo.isEmpty() && nota.tipo != tipo)
            continue;
        const auto trovata = risoluzioni.find(nota.tipo);
        if (trovata == risoluzioni.end()) {
            ++restano;
            continue;
        }
        const RisoluzioneScontrino& r = trovata->second;
        const std::optional<bool> presente = ScontrinoDellaNotaPresente(nota);
        if (!presente) {
            // The archive cannot be read now: asked about next time.
            ++restano;
            continue;
        }
        if (!*presente) {
            // Its transaction never completed, so nothing was sent.
            ScontriniInSospeso::Rimuovi(nota.id);
            continue;
        }
        const QString record = Record(nota, &r);
        const QString scontrino = QStringLiteral("lo scontrino di ") + Importo(nota.importo) + QStringLiteral(" per ")
                                  + record + QStringLiteral(", inviato al misuratore fiscale il ")
                                  + core::TestoData(nota.ora.date()) + QStringLiteral(" alle ")
                                  + nota.ora.time().toString(QStringLiteral("HH:mm"));
        const int risposta = ui::MsgBox(
            QStringLiteral("Attenzione, su questo computer l'emissione di uno scontrino non è stata completata:\r\n")
                + scontrino
                + QStringLiteral(".\r\n\r\nIl misuratore fiscale ha stampato lo scontrino?\r\n\r\nSì: lo scontrino resta "
                                 "registrato con ")
                + record
                + QStringLiteral(" e il suo movimento di cassa.\r\nNo: lo scontrino e quanto registrato con esso "
                                 "vengono rimossi dall'archivio."),
            vbQuestion + vbYesNo, QStringLiteral("Scontrino non completato"));
        if (risposta == vbYes) {
            ScontriniInSospeso::Rimuovi(nota.id);
            continue;
        }
        for (;;) {
            QString avviso;
            bool assente = false;
            const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
                avviso.clear();
                assente = false;
                bool c = false;
                op.Scrivi([&] { c = !op.Db().OpenRecordset(SqlScontrinoDellaNota, ParametriNota(nota)).Eof(); });
                if (!c) {
                    assente = true;
                    op.Annulla();
                }
                RimuoviScontrinoDellaNota(op, nota, r, &avviso);
            });
            if (assente) {
                ScontriniInSospeso::Rimuovi(nota.id);
                break;
            }
            if (ok) {
                ScontriniInSospeso::Rimuovi(nota.id);
                QString m = QStringLiteral("Lo scontrino di ") + Importo(nota.importo) + QStringLiteral(" per ") + record
                            + QStringLiteral(" non stampato è stato rimosso dall'archivio");
                m += avviso.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + avviso;
                ui::MsgBox(m, vbInformation);
                break;
            }
            if (ui::MsgBox(QStringLiteral("Attenzione, ") + scontrino
                               + QStringLiteral(", non stampato, NON è stato rimosso dall'archivio.\r\nRiprovare ora?\r\n"
                                                "(No: la domanda sarà ripetuta alla prossima apertura.)"),
                           vbExclamation + vbYesNo)
                != vbYes) {
                ++restano;
                break;
            }
        }
    }
    return restano;
}

int ChiediScontriniInSospeso(const QString& tipo) { return ChiediScontriniInSospeso(Registro(), tipo); }

}  // namespace till
