/*
 * Settles receipts whose printing was interrupted, by asking the operator whether the fiscal
 * register printed them. A first pass goes through the note files of this computer, a second
 * through the rows left in the open archive whose notes are gone. A yes confirms the receipt and a
 * no removes it, through the functions registered for the receipt's type, and the archive's row
 * goes in the same operation. What cannot be asked is told, put aside or left for a later start.
 */
#include "till/DomandaScontriniInSospeso.h"

#include "till/RigaScontrinoInCorso.h"

#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace till {

using namespace ui;

namespace {

std::map<QString, RisoluzioneScontrino>& Registro()
{
    static std::map<QString, RisoluzioneScontrino> r;
    return r;
}

QString Importo(double v) { return core::FormattaImporto(v) + QStringLiteral(" euro"); }

// r may be null, for a type that is not registered, and its descrizione may be empty; the text
// then falls back to the number, as in "il documento N° 15".
QString Record(const NotaScontrino& n, const RisoluzioneScontrino* r)
{
    if (r && r->descrizione)
        return r->descrizione(n);
    return QStringLiteral("il documento N° ") + QString::number(n.numero);
}

// "lo scontrino di 12,50 euro per ..., inviato al misuratore fiscale il ... alle ..."
QString Scontrino(const NotaScontrino& n, const RisoluzioneScontrino* r)
{
    return QStringLiteral("lo scontrino di ") + Importo(n.importo) + QStringLiteral(" per ") + Record(n, r)
           + QStringLiteral(", inviato al misuratore fiscale il ") + core::TestoData(n.ora.date()) + QStringLiteral(" alle ")
           + n.ora.time().toString(QStringLiteral("HH:mm"));
}

const QString Controllare =
    QStringLiteral("Controllare sul giornale del misuratore fiscale se lo scontrino è stato stampato");

// What is only told, told once per run of the program.
bool DaDire(const QString& chiave)
{
    // Asking also records the key, so a caller has to test its other conditions first: a key asked
    // about counts as told even if no message follows.
    static QSet<QString> detti;
    if (detti.contains(chiave))
        return false;
    detti.insert(chiave);
    return true;
}

// Removes the row in an operation of its own (after it has been told).
bool TogliRiga(const QString& id)
{
    return core::Operazione::Esegui([&](core::Operazione& op) { TogliNotaDallArchivio(op, id); });
}

// What Sì keeps, read from the archive before asking.
QString Promessa(const NotaScontrino& nota, const RisoluzioneScontrino& r, const QString& record)
{
    QString p;
    // Read inside an operation that is then cancelled, so nothing is written while the operator is
    // still deciding; p lies outside the body and keeps the text. Without a promessa function, or
    // when it gives no text, the general sentence below is used.
    if (r.promessa)
        core::Operazione::Esegui([&](core::Operazione& op) {
            p = r.promessa(op, nota);
            op.Annulla();
        });
    if (p.isEmpty())
        p = QStringLiteral("lo scontrino resta registrato con ") + record + QStringLiteral(" e il suo movimento di cassa.");
    return p;
}

// Where the question's facts come from and what its answer settles.
struct Domanda {
    bool dallArchivio = false;  // the note is gone: the archive's row speaks for it
    bool notaPropria = false;   // the note's file, on its own archive: the answer is noted in it first
    bool altroFile = false;     // a copy of the note's archive at another path
};

enum class Risposta { Risolta, Resta };

// Asks the question once and then settles the answer, repeating just the settlement if the
// operator chooses to retry. Resta means the receipt must be asked about again; Risolta means it
// is settled in the open archive, including the case where the receipt turns out to be gone
// already.
Risposta Chiedi(NotaScontrino& nota, const RisoluzioneScontrino& r, const QString& questo, const Domanda& d)
{
    const QString record = Record(nota, &r);
    const QString scontrino = Scontrino(nota, &r);
    QString testo = QStringLiteral("Attenzione, su questo computer l'emissione di uno scontrino non è stata completata:\r\n")
                    + scontrino + QStringLiteral(".");
    if (d.dallArchivio)
        testo += QStringLiteral("\r\nLa nota dello scontrino in corso su questo computer non c'è più: la domanda è fatta "
                                "con i dati registrati nell'archivio ")
                 + questo + QStringLiteral(".");
    if (d.altroFile)
        testo += QStringLiteral("\r\nL'archivio aperto (") + questo
                 + QStringLiteral(") non è quello in cui lo scontrino è stato registrato (") + nota.percorso
                 + QStringLiteral("), ma una sua copia: la risposta vale solo per l'archivio aperto, e la domanda sarà "
                                  "fatta di nuovo quando sarà aperto ")
                 + nota.percorso + QStringLiteral(".");
    if (nota.ecoCompleto)
        testo += QStringLiteral("\r\nIl misuratore fiscale ha risposto all'intero scontrino, pagamento compreso.");
    testo += QStringLiteral("\r\n\r\nIl misuratore fiscale ha stampato lo scontrino?\r\n\r\nSì: ") + Promessa(nota, r, record)
             + QStringLiteral("\r\nNo: lo scontrino e quanto registrato con esso vengono rimossi dall'archivio.");
    const int risposta = ui::MsgBox(testo, vbQuestion + vbYesNo, QStringLiteral("Scontrino non completato"));
    if (risposta != vbYes && risposta != vbNo)
        return Risposta::Resta;  // no clear answer: asked again next time
    // The answer is noted first: a stop after its settlement is stored
    // leaves nothing to ask again.
    if (d.notaPropria) {
        nota.esito = risposta == vbYes ? EsitoStampato : EsitoNonStampato;
        ScontriniInSospeso::Scrivi(nota);
    }
    for (;;) {
        QString avviso;
        bool assente = false;
        // Only the removal replaces the cancellation message with one naming this receipt; for a
        // yes the optional stays empty. It is reset right after the operation, so the former
        // messages are back before anything else is shown.
        std::optional<RifiutoRimozioneScontrino> rifiuto;
        if (risposta == vbNo)
            rifiuto.emplace(QStringLiteral("lo scontrino di ") + Importo(nota.importo) + QStringLiteral(" per ") + record);
        // Confirmation or removal shares one operation with the deletion of the archive's row, so
        // that the row does not go while the settlement fails. assente marks a cancellation
        // because the receipt is missing, which counts as settled below, unlike a failure.
        const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
            avviso.clear();
            assente = false;
            if (!*ScontrinoDellaNotaPresente(nota)) {
                assente = true;
                op.Annulla();
            }
            if (risposta == vbYes) {
                if (r.conferma)
                    r.conferma(op, nota, &avviso);
            } else {
                RimuoviScontrinoDellaNota(op, nota, r, &avviso);
            }
            TogliNotaDallArchivio(op, nota.id);
        });
        rifiuto.reset();
        if (assente || ok) {
            // An answer given on a copy must not use up the note: the copy's path joins risolti,
            // which keeps this copy from being asked about again, and the answer is cleared
            // because it does not hold for the original archive.
            if (d.altroFile) {
                // The note stays for its own archive.
                nota.risolti << questo;
                nota.esito.clear();
                ScontriniInSospeso::Scrivi(nota);
                ScontriniInSospeso::Rilascia(nota.id);
            } else if (!d.dallArchivio) {
                ScontriniInSospeso::Rimuovi(nota.id);
            }
            if (assente)
                return Risposta::Risolta;
            if (risposta == vbYes) {
                if (!avviso.isEmpty())
                    ui::MsgBox(avviso, vbExclamation);
                return Risposta::Risolta;
            }
            QString m = QStringLiteral("Lo scontrino di ") + Importo(nota.importo) + QStringLiteral(" per ") + record
                        + QStringLiteral(" non stampato è stato rimosso dall'archivio");
            m += avviso.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + avviso;
            ui::MsgBox(m, vbInformation);
            return Risposta::Risolta;
        }
        const QString fatto = risposta == vbYes ? QStringLiteral(", stampato, NON è stato confermato nell'archivio.")
                                                : QStringLiteral(", non stampato, NON è stato rimosso dall'archivio.");
        // A yes goes round the loop with the answer already given. Otherwise the noted answer is
        // withdrawn: a Sì left in the note would make the next start take the receipt as settled,
        // without the confirmation that has just failed.
        if (ui::MsgBox(QStringLiteral("Attenzione, ") + scontrino + fatto
                           + QStringLiteral("\r\nRiprovare ora?\r\n(No: la domanda sarà ripetuta alla prossima "
                                            "apertura.)"),
                       vbExclamation + vbYesNo)
            != vbYes) {
            if (d.notaPropria) {
                // Nothing stored: the note asks again, as it was.
                nota.esito.clear();
                ScontriniInSospeso::Scrivi(nota);
            }
            if (!d.dallArchivio)
                ScontriniInSospeso::Rilascia(nota.id);
            return Risposta::Resta;
        }
    }
}

// A note that cannot be read is kept aside under another name (no longer
// asked about) and the operator told which file it is.
void MettiDaParte(const QString& percorso, const QString& motivo)
{
    const QString aParte = MettiNotaDaParte(percorso, QStringLiteral(".illeggibile"));
    ui::MsgBox(QStringLiteral("Attenzione, non è stato possibile controllare l'emissione di uno scontrino non completata "
                              "su questo computer: la nota ")
                   + percorso + QStringLiteral(" non è leggibile (") + motivo + QStringLiteral(").\r\n")
                   + (!aParte.isEmpty() ? QStringLiteral("La nota è stata messa da parte come ") + aParte
                                        : QStringLiteral("Non è stato possibile metterla da parte"))
                   + QStringLiteral(": controllare sul misuratore fiscale e nell'archivio se lo scontrino è stato "
                                    "stampato e registrato."),
               vbExclamation);
}

// A note another program holds, or whose lock the file system refuses.
void AvvisaNotaNonBloccabile(const NotaTrovata& t, const std::optional<NotaScontrino>& n,
                             const std::map<QString, RisoluzioneScontrino>& risoluzioni)
{
    // n is empty when the note could not be read or did not pass validation, and the receipt is
    // then named by its file alone.
    QString scontrino = QStringLiteral("lo scontrino della nota ") + t.file;
    if (n) {
        const auto r = risoluzioni.find(n->tipo);
        scontrino = Scontrino(*n, r == risoluzioni.end() ? nullptr : &r->second)
                    + QStringLiteral(", registrato nell'archivio ") + n->percorso;
    }
    // The two states differ in what ends them: a program holding the note has to finish or be
    // closed, while a folder that refuses locks has to allow them again.
    if (t.stato == NotaTrovata::Stato::TenutaDaAltri) {
        ui::MsgBox(QStringLiteral("Attenzione, un altro programma di questo computer sta emettendo ") + scontrino
                       + QStringLiteral(", oppure si è bloccato durante l'emissione.\r\nSe quel programma non risponde "
                                        "più, chiuderlo: la domanda sullo scontrino sarà fatta al prossimo avvio. ")
                       + Controllare + QStringLiteral("."),
                   vbExclamation);
        return;
    }
    ui::MsgBox(QStringLiteral("Attenzione, la cartella delle note degli scontrini in corso (")
                   + ScontriniInSospeso::Cartella() + QStringLiteral(") non permette di bloccare i file (") + t.motivo
                   + QStringLiteral("): non si può sapere se un altro programma sta emettendo ") + scontrino
                   + QStringLiteral(".\r\nLa domanda sullo scontrino sarà fatta quando la cartella permetterà di nuovo "
                                    "di bloccare i file; finché non lo permette nessuno scontrino può essere emesso. ")
                   + Controllare + QStringLiteral("."),
               vbExclamation);
}

// The row of a receipt in flight that cannot be asked about: told, then it goes.
void AvvisaRiga(const RigaInCorso& riga, const QString& questo, const std::map<QString, RisoluzioneScontrino>& risoluzioni)
{
    QString m = QStringLiteral("Attenzione, l'archivio aperto (") + questo
                + QStringLiteral(") ha la riga \"ScontrinoInCorso ") + riga.id
                + QStringLiteral("\" di Variabili, di uno scontrino la cui emissione su questo computer non è stata "
                                 "completata");
    // A row that still carries its note's data can describe the receipt in full, and comes here
    // when the receipt is missing from the archive. A row without usable data offers at most an
    // index, so the receipt is looked up by that.
    if (riga.nota) {
        const auto r = risoluzioni.find(riga.nota->tipo);
        m += QStringLiteral(":\r\n") + Scontrino(*riga.nota, r == risoluzioni.end() ? nullptr : &r->second)
             + QStringLiteral(".\r\nLa nota dello scontrino non c'è più e l'archivio non contiene più lo scontrino (forse "
                              "è stato ripristinato un salvataggio precedente o l'archivio è stato modificato a mano).\r\n")
             + Controllare
             + QStringLiteral(": se è stato stampato, il suo incasso non è registrato nell'archivio e va registrato di "
                              "nuovo.");
    } else {
        bool letto = false;
        const std::optional<ScontrinoRegistrato> s =
            riga.indiceScontrino > 0 ? ScontrinoPerIndice(riga.indiceScontrino, &letto) : std::nullopt;
        m += QStringLiteral(", ma ") + riga.motivo + QStringLiteral(" e la nota dello scontrino non c'è più.\r\n");
        if (s)
            m += QStringLiteral("Lo scontrino che la riga nomina (N° ") + QString::number(riga.indiceScontrino)
                 + QStringLiteral(" dell'archivio) è di ") + Importo(s->importo) + QStringLiteral(", del tipo \"")
                 + s->tipo + QStringLiteral("\", per il documento N° ") + QString::number(s->associato)
                 + (s->data.isEmpty() ? QString() : QStringLiteral(", del ") + s->data.left(10))
                 + QStringLiteral(".\r\n") + Controllare
                 + QStringLiteral(": se non è stato stampato, rimuoverlo a mano con quanto registrato con esso.");
        else
            m += QStringLiteral("L'archivio non contiene lo scontrino che la riga nomina.\r\n") + Controllare
                 + QStringLiteral(": se è stato stampato, il suo incasso non è registrato nell'archivio.");
    }
    ui::MsgBox(m + QStringLiteral("\r\nLa riga è stata tolta dall'archivio: l'avviso non sarà ripetuto."), vbExclamation);
}

}  // namespace

QString MessaggioRimozioneRifiutata(const QString& scontrino, const QString& motivo)
{
    QString m = QStringLiteral("Attenzione, ") + scontrino
                + QStringLiteral(", non stampato, non è stato possibile rimuoverlo dall'archivio: nulla è stato rimosso, "
                                 "lo scontrino resta in sospeso e sarà chiesto di nuovo al prossimo avvio.");
    if (!motivo.isEmpty())
        m += QStringLiteral("\r\n(") + motivo + QLatin1Char(')');
    return m;
}

// While this object lives, a cancelled operation is reported with the receipt's own message
// instead of the generic one. The constructor saves the current error environment and installs a
// copy with one function changed; the destructor puts the saved one back, so nested objects must
// end in reverse order.
RifiutoRimozioneScontrino::RifiutoRimozioneScontrino(const QString& scontrino)
    : prima_(std::make_unique<core::AmbienteErrori>(core::AmbienteErroriCorrente()))
{
    core::AmbienteErrori a = *prima_;
    a.avvisaAnnullamento = [avvisa = prima_->avvisaAnnullamento, scontrino](const QString& generico) {
        // The archive's reason, as the generic text wraps it.
        QString motivo = generico;
        // The wrapping is learnt by building the generic message around an empty reason. If that
        // gave "Annullata ()", the part before the reason would be "Annullata (" and the last
        // character ")", so "Annullata (disco pieno)" would yield "disco pieno". This relies on
        // exactly one character following the reason; a text that does not fit is used whole.
        const QString attorno = core::MessaggioOperazioneAnnullata(QString());
        const QString inizio = attorno.chopped(1);
        if (generico.startsWith(inizio) && generico.endsWith(attorno.right(1)))
            motivo = generico.mid(inizio.size()).chopped(1);
        if (avvisa)
            avvisa(MessaggioRimozioneRifiutata(scontrino, motivo));
    };
    core::ImpostaAmbienteErrori(a);
}

RifiutoRimozioneScontrino::~RifiutoRimozioneScontrino() { core::ImpostaAmbienteErrori(*prima_); }

void RegistraRisoluzioneScontrino(const QString& tipo, const RisoluzioneScontrino& r) { Registro()[tipo] = r; }

const std::map<QString, RisoluzioneScontrino>& RisoluzioniScontrino() { return Registro(); }

// Works inside the caller's operation, so the changes to the record and the deletion of the
// receipt are stored together. A receipt no longer in the archive cancels that operation before
// annulla can touch its record.
void RimuoviScontrinoDellaNota(core::Operazione& op, const NotaScontrino& nota, const RisoluzioneScontrino& r,
                               QString* avviso)
{
    if (!*ScontrinoDellaNotaPresente(nota))
        op.Annulla();
    // The record is compared while its receipt is still there.
    if (r.annulla)
        r.annulla(op, nota, avviso);
    op.Scrivi([&] {
        op.Db().Execute(QStringLiteral("DELETE FROM TabellaScontriniEmessi WHERE IndiceScontrinoAssociato = ?"),
                        {nota.indiceScontrino});
    });
}

// Returns how many receipts this look left pending. It sorts the notes by lock and readability,
// asks about the free ones, then turns to the archive's rows. An empty tipo takes in every type;
// otherwise notes of other types are passed over uncounted, except those that are held or cannot
// be locked, which count whatever their type.
int ChiediScontriniInSospeso(const std::map<QString, RisoluzioneScontrino>& risoluzioni, const QString& tipo)
{
    int restano = 0;
    // The notes of this folder still there: their rows do not speak for them.
    QSet<QString> viste;
    struct Libera {
        NotaTrovata file;  // its lock held while it is asked about
        NotaScontrino nota;
    };
    std::vector<Libera> libere;
    for (NotaTrovata& t : NoteNellaCartella()) {
        if (t.stato == NotaTrovata::Stato::TenutaQui) {
            // This program is issuing it.
            viste << t.id;
            ++restano;
            continue;
        }
        QString motivo = t.motivo;
        std::optional<NotaScontrino> n;
        if (t.stato != NotaTrovata::Stato::Illeggibile && IdNotaValido(t.id))
            n = NotaDaTesto(t.id, t.testo, &motivo);
        if (n) {
            const auto r = risoluzioni.find(n->tipo);
            // valida is optional. Data it rejects make the note count as unreadable, while a note
            // of an unregistered type keeps its data and is left pending further on.
            if (r != risoluzioni.end() && r->second.valida && !r->second.valida(*n)) {
                motivo = QStringLiteral("i dati della nota non sono validi");
                n.reset();
            }
        }
        // This test comes before the one for an empty n, so that a note another program may still
        // be using is not put aside as unreadable.
        if (t.stato == NotaTrovata::Stato::TenutaDaAltri || t.stato == NotaTrovata::Stato::BloccoImpossibile) {
            // Never asked while a program may be printing it.
            viste << t.id;
            ++restano;
            // DaDire stands last because it records the file as told; a look for another type must
            // not use up the notice.
            if ((tipo.isEmpty() || (n && n->tipo == tipo)) && DaDire(t.file))
                AvvisaNotaNonBloccabile(t, n, risoluzioni);
            continue;
        }
        if (!n) {
            // Put aside: its row, if the archive has one, speaks for it.
            MettiDaParte(t.file, motivo);
            continue;
        }
        // Recorded before the type filter, so the row of a note passed over is not taken later for
        // one without a note, and before t is moved from below.
        viste << t.id;
        if (!tipo.isEmpty() && n->tipo != tipo)
            continue;
        libere.push_back({std::move(t), *n});
    }
    std::stable_sort(libere.begin(), libere.end(),
                     [](const Libera& a, const Libera& b) { return a.nota.ora < b.nota.ora; });
    const QString identita = IdentitaArchivio();
    const QString questo = FileAssoluto(core::PercorsoDatabase);
    for (Libera& l : libere) {
        NotaScontrino& nota = l.nota;
        const auto trovata = risoluzioni.find(nota.tipo);
        if (trovata == risoluzioni.end()) {
            ++restano;
            continue;
        }
        const RisoluzioneScontrino& r = trovata->second;
        const std::optional<Riscontro> riscontro = Riscontra(nota);
        if (!riscontro) {
            // The archive cannot be read now: asked about next time.
            ++restano;
            continue;
        }
        // The archive is recognised by content and by path separately. Its identity or the
        // receipt's row shows it to be the note's archive or a copy of it, and the path then tells
        // which: the same content at another path is a copy, the same path with other content is a
        // replaced file.
        const bool suo = nota.archivio == identita || riscontro->riga;
        const bool stessoFile = nota.percorso == questo;
        const QString scontrino = Scontrino(nota, &r);
        // The noted answer is compared with what the archive holds: Sì goes with a receipt
        // present, No with one absent. For a No with the receipt still there the test is false ==
        // true, so the answer is dropped and the question comes again below.
        if (suo && stessoFile && !nota.esito.isEmpty()) {
            // Answered, and stopped before its note went: what the answer
            // stored stands, only its row may be left.
            if ((nota.esito == EsitoStampato) == riscontro->scontrino) {
                if (!riscontro->riga || TogliRiga(nota.id))
                    ScontriniInSospeso::Rimuovi(nota.id);
                else
                    ++restano;
                continue;
            }
            nota.esito.clear();
        }
        if (suo && !stessoFile && nota.risolti.contains(questo)) {
            // This copy was answered: the note waits for its own archive.
            ++restano;
            continue;
        }
        // A copy is asked about only if it holds both the row and the receipt. A copy with the
        // same identity but taken before the sale has neither, so the note waits.
        if (!suo || (!stessoFile && !(riscontro->riga && riscontro->scontrino))) {
            // Another archive's receipt (or a copy of it older than the
            // receipt): it waits for the start that opens that archive.
            if (!nota.avvisata) {
                const QString dove =
                    stessoFile ? QStringLiteral("Attenzione, su questo computer l'emissione di uno scontrino registrato "
                                                "nell'archivio ")
                                     + nota.percorso
                                     + QStringLiteral(" non è stata completata, ma il file aperto ora con quel nome non "
                                                      "è più quell'archivio (non ne ha l'identità né la riga dello "
                                                      "scontrino: forse è stato sostituito o ripristinato da un "
                                                      "salvataggio):\r\n")
                               : QStringLiteral("Attenzione, su questo computer l'emissione di uno scontrino registrato "
                                                "in un altro archivio (")
                                     + nota.percorso + QStringLiteral(") non è stata completata:\r\n");
                ui::MsgBox(dove + scontrino + QStringLiteral(".\r\nL'archivio aperto ora è ") + questo
                               + QStringLiteral(".\r\n\r\nLa domanda sullo scontrino sarà fatta quando sarà aperto "
                                                "quell'archivio. Se non c'è più, ")
                               + Controllare.at(0).toLower() + Controllare.mid(1)
                               + QStringLiteral(": se è stato stampato, il suo incasso non è registrato."),
                           vbExclamation);
                // Stored in the note so that later looks do not repeat the message, though the
                // receipt still counts as pending. The lock is released here only when that write
                // succeeds.
                nota.avvisata = true;
                if (ScontriniInSospeso::Scrivi(nota))
                    ScontriniInSospeso::Rilascia(nota.id);
            }
            ++restano;
            continue;
        }
        // Only the note's own path comes this far without a receipt, since a copy lacking it was
        // left waiting above.
        if (!riscontro->scontrino) {
            if (!nota.registrato && !riscontro->riga) {
                // Its transaction never completed, so nothing was sent.
                ScontriniInSospeso::Rimuovi(nota.id);
                continue;
            }
            // Committed, yet the archive no longer holds it: the register
            // may have printed a receipt no archive holds.
            const QString aParte = MettiNotaDaParte(l.file.file, QStringLiteral(".senza-scontrino"));
            // Scontrino begins with "lo scontrino", so dropping its first letter after "dell"
            // gives "dello scontrino".
            ui::MsgBox(QStringLiteral("Attenzione, su questo computer l'emissione dell") + scontrino.mid(1)
                           + QStringLiteral(" non è stata completata, ma l'archivio aperto (") + questo
                           + QStringLiteral(") non contiene più lo scontrino")
                           + (riscontro->riga ? QString() : QStringLiteral(" né la sua riga in Variabili"))
                           + QStringLiteral(": forse è stato ripristinato un salvataggio precedente allo scontrino o "
                                            "l'archivio è stato modificato a mano.\r\n")
                           + Controllare
                           + QStringLiteral(": se è stato stampato, il suo incasso non è registrato nell'archivio e va "
                                            "registrato di nuovo.\r\n")
                           + (aParte.isEmpty() ? QStringLiteral("Non è stato possibile mettere da parte la nota ")
                                                     + l.file.file
                                               : QStringLiteral("La nota è stata messa da parte come ") + aParte)
                           + QStringLiteral(": l'avviso non sarà ripetuto."),
                       vbExclamation);
            // In this look viste already hides the row, but at the next start, with the note put
            // aside, it would be reported a second time.
            if (riscontro->riga)
                TogliRiga(nota.id);
            continue;
        }
        // Chiedi stands first in the test below, so the question is put for a copy as well; for a
        // copy the receipt counts as pending even when answered.
        Domanda d;
        d.notaPropria = stessoFile;
        d.altroFile = !stessoFile;
        // Answered on a copy, the note stays for its own archive.
        if (Chiedi(nota, r, questo, d) == Risposta::Resta || d.altroFile)
            ++restano;
    }

    // The rows of this computer whose notes are gone.
    const std::optional<std::vector<RigaInCorso>> righe = RigheInCorso();
    if (!righe)
        return restano;
    const QString computer = ComputerDeiScontrini();
    for (const RigaInCorso& riga : *righe) {
        if (viste.contains(riga.id))
            continue;
        // Another computer's, or one whose note is still in a folder (of
        // another program of this computer, or written since the look).
        if (!riga.computer.isEmpty() && riga.computer != computer)
            continue;
        // A note file still on disk takes precedence over its row, be it at the path the row names
        // or in this folder under the row's id. A row with no computer name is not ruled out by
        // the test above.
        if ((!riga.file.isEmpty() && QFileInfo(riga.file).exists())
            || (IdNotaValido(riga.id) && QFileInfo(ScontriniInSospeso::File(riga.id)).exists()))
            continue;
        // A working copy: data that valida rejects are dropped from it, while riga keeps them to
        // show later that they were there.
        std::optional<NotaScontrino> nota = riga.nota;
        const RisoluzioneScontrino* r = nullptr;
        if (nota) {
            if (!tipo.isEmpty() && nota->tipo != tipo)
                continue;
            const auto trovata = risoluzioni.find(nota->tipo);
            if (trovata == risoluzioni.end()) {
                ++restano;
                continue;
            }
            r = &trovata->second;
            if (r->valida && !r->valida(*nota))
                nota.reset();
        } else if (!tipo.isEmpty()) {
            // A row without data has no known type, so it is dealt with only in a look at every
            // type.
            continue;
        }
        if (nota) {
            // Empty means the archive could not answer, so the row stays for another time. A
            // receipt found is asked about with the row's data; one that is missing goes on to the
            // notice below.
            const std::optional<bool> presente = ScontrinoDellaNotaPresente(*nota);
            if (!presente) {
                ++restano;
                continue;
            }
            if (*presente) {
                Domanda d;
                d.dallArchivio = true;
                d.altroFile = nota->percorso != questo;
                if (Chiedi(*nota, *r, questo, d) == Risposta::Resta)
                    ++restano;
                continue;
            }
        }
        // The key includes the archive's path, so the same id met in another archive is told
        // separately.
        if (!DaDire(QStringLiteral("riga ") + questo + QLatin1Char(' ') + riga.id))
            continue;
        RigaInCorso detta = riga;
        // Rejected data must not be shown as a description of the receipt, so AvvisaRiga gets the
        // row without them and goes by the index instead.
        if (riga.nota && !nota)
            detta = RigaInCorso{riga.id, riga.indiceScontrino, riga.computer, riga.file, std::nullopt,
                                QStringLiteral("i dati della riga non sono validi")};
        AvvisaRiga(detta, questo, risoluzioni);
        if (!TogliRiga(riga.id))
            ++restano;
    }
    return restano;
}

int ChiediScontriniInSospeso(const QString& tipo) { return ChiediScontriniInSospeso(Registro(), tipo); }

}  // namespace till
