/*
 * Turns the rows of a grid into lines of fixed-width text and prints such lines through a report
 * template. The layout half is plain text work: columns are widened first, then each row is joined
 * cell by cell. The printing half sets up the report and fills the table Stampa from inside the
 * report's run. That table holds one print at a time, since each fill empties it.
 */
#include "core/StampaGenerica.h"

#include "core/Archivio.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QRegularExpression>

namespace core {

// The division drops the remainder: 1000 twips give 9 characters. A column under 105 twips gives 0
// and so is not printed.
int CaratteriColonna(int larghezzaTwips) { return larghezzaTwips > 0 ? larghezzaTwips / TwipsPerCarattere : 0; }

QString SeparatoreStampa() { return QString(LunghezzaSeparatoreStampa, QLatin1Char('-')); }

namespace {

// An amount, a quantity or another number as a cell shows it: "1.234,50", "-3", "22 %".
bool Cifra(const QString& testo)
{
    // Takes one optional sign and one optional € or % at the end. A date such as 12/05/2024 or a
    // number with inner blanks such as "1 234" does not match, so it can be cut like text.
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?\\d[\\d.,]*\\s*[€%]?\\s*$"));
    return re.match(testo).hasMatch();
}

}  // namespace

QString CellaStampa(const QString& testo, int caratteri, bool destra)
{
    const QString t = testo.left(LunghezzaCellaStampa);
    QString cella;
    // With 5 characters, "ombrellone" becomes "ombre|" on the left and "llone|" on the right,
    // while a right-aligned "1.234,50" stays whole: losing its first digits would show another
    // amount.
    if (destra && t.size() > caratteri && Cifra(t))
        cella = t;  // a figure wider than its column is printed whole, never cut
    else if (destra)
        cella = t.size() >= caratteri ? t.right(caratteri) : QString(caratteri - t.size(), QLatin1Char(' ')) + t;
    else
        cella = t.size() >= caratteri ? t.left(caratteri) : t + QString(caratteri - t.size(), QLatin1Char(' '));
    return cella + QLatin1Char('|');
}

QString RigaStampa(const QStringList& celle, const std::vector<ColonnaStampa>& colonne, bool titolo)
{
    QString riga;
    for (int i = 0; i < static_cast<int>(colonne.size()); ++i) {
        const ColonnaStampa& c = colonne[static_cast<size_t>(i)];
        if (c.caratteri <= 0)
            continue;
        if (titolo && !c.titoloFisso.isEmpty()) {
            riga += c.titoloFisso;
            continue;
        }
        // A row with fewer cells than columns gets blank cells, so its bars still line up.
        riga += CellaStampa(i < celle.size() ? celle[i] : QString(), c.caratteri, c.destra);
    }
    return riga;
}

std::vector<ColonnaStampa> ColonneAllargate(const std::vector<QStringList>& righe, std::vector<ColonnaStampa> colonne)
{
    for (size_t c = 0; c < colonne.size(); ++c) {
        ColonnaStampa& col = colonne[c];
        // Other columns need no widening, because CellaStampa always cuts or fills them to their
        // width.
        if (col.caratteri <= 0 || !col.destra)
            continue;
        for (const QStringList& celle : righe) {
            // The same cut as in CellaStampa, so the width measured is the width printed.
            const QString t = c < static_cast<size_t>(celle.size()) ? celle[static_cast<qsizetype>(c)].left(LunghezzaCellaStampa)
                                                                     : QString();
            // The width only grows: from 5, "12,00" leaves it at 5 and "1.234,50" takes it to 8.
            if (t.size() > col.caratteri && Cifra(t))
                col.caratteri = static_cast<int>(t.size());
        }
    }
    return colonne;
}

QStringList RigheGrigliaStampa(const std::vector<QStringList>& righe, const std::vector<ColonnaStampa>& colonne)
{
    const std::vector<ColonnaStampa> larghe = ColonneAllargate(righe, colonne);
    QStringList linee;
    for (size_t r = 0; r < righe.size(); ++r) {
        // The widened columns must be used for every row, titles included; the original widths
        // would shift the bars on lines with a wide figure.
        linee << RigaStampa(righe[r], larghe, r == 0);
        if (r == 0)
            linee << SeparatoreStampa();
    }
    linee << SeparatoreStampa();
    return linee;
}

void ScriviRigheStampa(db::Database& d, const QStringList& righe)
{
    // Without this the lines of the previous print would come out again with the new ones.
    d.Execute(QStringLiteral("DELETE FROM Stampa"));
    for (const QString& riga : righe)
        d.Execute(QStringLiteral("INSERT INTO Stampa (Descrizione) VALUES (?)"), {riga});
}

bool ImpostaStampante(report::ReportControl& rep, bool pdf)
{
    const Stampante* s = nullptr;
    if (pdf)
        s = &StampantePdf;
    else if (StampanteDocumentiPresente)
        s = &StampanteDocumenti;
    if (s && !s->IsNull())
        rep.setPrinter(s->DeviceName, s->DriverName, s->Port);
    rep.setDestination(pdf ? report::Destination::Printer : report::Destination::Preview);
    return pdf;
}

bool StampaGenerica(report::ReportControl& rep, const QString& modello, const QStringList& righe, bool pdf)
{
    rep.setDataFiles(0, FileArchivio(PercorsoDatabase));
    ImpostaStampante(rep, pdf);
    rep.setReportFileName(modello);
    // The data file, printer and template are set before run, which hands the fill the database to
    // write to.
    return rep.run([&](db::Database& d) { ScriviRigheStampa(d, righe); });
}

}  // namespace core
