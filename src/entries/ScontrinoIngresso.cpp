#include "entries/ScontrinoIngresso.h"

#include "core/Errori.h"
#include "core/MovimentiSoldi.h"
#include "core/Numeri.h"

#include <QJsonObject>

namespace entries {

namespace {

QJsonObject InJson(const DatiIngresso& e)
{
    QJsonObject o;
    o[QStringLiteral("indice")] = e.indice;
    o[QStringLiteral("numeroIngresso")] = e.numeroIngresso;
    o[QStringLiteral("indiceCliente")] = e.indiceCliente;
    o[QStringLiteral("codiceAnagrafica")] = e.codiceAnagrafica;
    o[QStringLiteral("ragSociale")] = e.ragSociale;
    o[QStringLiteral("cognome")] = e.cognome;
    o[QStringLiteral("nome")] = e.nome;
    o[QStringLiteral("cellulare")] = e.cellulare;
    o[QStringLiteral("telefono")] = e.telefono;
    o[QStringLiteral("fax")] = e.fax;
    o[QStringLiteral("email")] = e.email;
    o[QStringLiteral("noteCliente")] = e.noteCliente;
    o[QStringLiteral("indirizzo")] = e.indirizzo;
    o[QStringLiteral("cap")] = e.cap;
    o[QStringLiteral("citta")] = e.citta;
    o[QStringLiteral("provincia")] = e.provincia;
    o[QStringLiteral("piva")] = e.piva;
    o[QStringLiteral("codiceFiscale")] = e.codiceFiscale;
    o[QStringLiteral("data")] = e.data.isValid() ? e.data.toString(Qt::ISODate) : QString();
    o[QStringLiteral("ora")] = e.ora.isValid() ? e.ora.toString(QStringLiteral("HH:mm:ss.zzz")) : QString();
    o[QStringLiteral("descrizione")] = e.descrizione;
    o[QStringLiteral("prezzo")] = e.prezzo;
    o[QStringLiteral("quantita")] = e.quantita;
    o[QStringLiteral("totale")] = e.totale;
    return o;
}

DatiIngresso DaJson(const QJsonObject& o)
{
    DatiIngresso e;
    const auto t = [&](const char* k) { return o.value(QString::fromLatin1(k)).toString(); };
    e.indice = o.value(QStringLiteral("indice")).toInt();
    e.numeroIngresso = o.value(QStringLiteral("numeroIngresso")).toInt();
    e.indiceCliente = o.value(QStringLiteral("indiceCliente")).toInt();
    e.codiceAnagrafica = t("codiceAnagrafica");
    e.ragSociale = t("ragSociale");
    e.cognome = t("cognome");
    e.nome = t("nome");
    e.cellulare = t("cellulare");
    e.telefono = t("telefono");
    e.fax = t("fax");
    e.email = t("email");
    e.noteCliente = t("noteCliente");
    e.indirizzo = t("indirizzo");
    e.cap = t("cap");
    e.citta = t("citta");
    e.provincia = t("provincia");
    e.piva = t("piva");
    e.codiceFiscale = t("codiceFiscale");
    e.data = QDate::fromString(t("data"), Qt::ISODate);
    e.ora = QTime::fromString(t("ora"), QStringLiteral("HH:mm:ss.zzz"));
    e.descrizione = t("descrizione");
    e.prezzo = o.value(QStringLiteral("prezzo")).toDouble();
    e.quantita = o.value(QStringLiteral("quantita")).toDouble();
    e.totale = o.value(QStringLiteral("totale")).toDouble();
    return e;
}

}  // namespace

void AnnotaIngresso(till::NotaScontrino& nota, const DatiIngresso& stored, const core::Impronta& dopo,
                    const std::optional<DatiIngresso>& prima)
{
    nota.numero = stored.numeroIngresso;
    nota.associato = stored.numeroIngresso;
    nota.data = stored.data;
    if (stored.data.isValid())
        nota.anno = stored.data.year();
    QJsonObject a;
    a[QStringLiteral("indice")] = stored.indice;
    a[QStringLiteral("impronta")] = dopo.Testo();
    if (prima)
        a[QStringLiteral("prima")] = InJson(*prima);
    nota.annulla = a;
}

void AnnullaIngressoDellaNota(core::Operazione& op, const till::NotaScontrino& nota, QString* avviso)
{
    const int indice = nota.annulla.value(QStringLiteral("indice")).toInt();
    if (indice == 0)
        return;
    const core::Impronta dopo = core::Impronta::DaTesto(nota.annulla.value(QStringLiteral("impronta")).toString());
    // The entry as the issue stored it (its receipt still counted in it).
    const core::StatoRecord stato = dopo.Presa() ? ConfrontaIngresso(op, indice, dopo) : core::StatoRecord::Modificato;
    if (stato != core::StatoRecord::Invariato) {
        if (avviso)
            *avviso = QStringLiteral("l'ingresso N° ") + QString::number(nota.numero)
                      + (stato == core::StatoRecord::Cancellato
                             ? QStringLiteral(" è stato cancellato da un altro computer.")
                             : QStringLiteral(" è stato modificato da un altro computer dopo l'emissione e resta come "
                                              "l'ha registrato l'altro computer, senza scontrino: controllarlo."));
        return;
    }
    const QJsonValue prima = nota.annulla.value(QStringLiteral("prima"));
    if (!prima.isObject()) {
        // New with the receipt: it goes with its movement.
        op.Scrivi([&] { op.Db().Execute(QStringLiteral("DELETE FROM TabellaIngressi WHERE Indice = ?"), {indice}); });
        if (!core::CancellaMovimentiSoldi(indice, TipoIngresso))
            op.Annulla();
        if (avviso)
            *avviso = QStringLiteral("l'ingresso N° ") + QString::number(nota.numero)
                      + QStringLiteral(" e il suo movimento di cassa sono stati rimossi.");
        return;
    }
    // It existed: back to what it was when loaded, with its movement.
    const DatiIngresso e = DaJson(prima.toObject());
    const Registrazione r = RegistraIngresso(e, core::TestoData(e.data), false);
    if (r.esito != EsitoRegistrazione::Registrato)
        op.Annulla();
    if (avviso)
        *avviso = QStringLiteral("l'ingresso N° ") + QString::number(e.numeroIngresso)
                  + QStringLiteral(" è tornato com'era prima dello scontrino.");
}

QString DescrizioneIngressoDellaNota(const till::NotaScontrino& nota)
{
    QString t = QStringLiteral("l'ingresso N° ") + QString::number(nota.numero);
    if (nota.data.isValid())
        t += QStringLiteral(" del ") + core::TestoData(nota.data);
    return t;
}

till::RisoluzioneScontrino RisoluzioneIngressi()
{
    till::RisoluzioneScontrino r;
    r.descrizione = DescrizioneIngressoDellaNota;
    r.annulla = AnnullaIngressoDellaNota;
    return r;
}

}  // namespace entries
