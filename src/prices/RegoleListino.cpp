/*
 * Holds the rules of the beach price list as functions without shared state: names of the row
 * kinds, dates, day counts, checks and price text. A typed row goes through ControllaCampiRiga,
 * which builds its dates with DataDelListino and tests its day count with GiorniValidi.
 * CompletaPeriodo changes the fields in place and checks nothing, so it relies on a row already
 * checked. The season text Stagionale is compared exactly wherever it is tested.
 */
#include "prices/RegoleListino.h"

#include "core/ImportiAmmessi.h"
#include "core/Numeri.h"

#include <cmath>
#include <limits>

namespace prices {

// Articolo shares the final return, which also covers a value outside the enumeration.
QString NomeTipo(TipoRiga tipo)
{
    switch (tipo) {
    case TipoRiga::Attrezzatura:
        return QStringLiteral("Attrezzatura");
    case TipoRiga::Pacchetto:
        return QStringLiteral("Pacchetto");
    case TipoRiga::Articolo:
        break;
    }
    return QStringLiteral("Articolo");
}

// Searches through NomeTipo itself, so that the two directions cannot drift apart; a new kind must
// be added to this list and to the one in TipoDaRicerca. The comparison is case-sensitive.
std::optional<TipoRiga> TipoDaNome(const QString& nome)
{
    for (TipoRiga t : {TipoRiga::Articolo, TipoRiga::Attrezzatura, TipoRiga::Pacchetto})
        if (nome == NomeTipo(t))
            return t;
    return std::nullopt;
}

QString NomeRicerca(TipoRiga tipo)
{
    switch (tipo) {
    case TipoRiga::Attrezzatura:
        return QStringLiteral("Attrezzature");
    case TipoRiga::Pacchetto:
        return QStringLiteral("Pacchetti");
    case TipoRiga::Articolo:
        break;
    }
    return QStringLiteral("Articoli");
}

QString TipoDaRicerca(const QString& testoRicerca)
{
    for (TipoRiga t : {TipoRiga::Articolo, TipoRiga::Attrezzatura, TipoRiga::Pacchetto})
        if (testoRicerca == NomeRicerca(t))
            return NomeTipo(t);
    return QString();
}

QStringList AnniDiRiferimento(int annoCorrente)
{
    QStringList anni;
    // Years are computed upwards and each is put in front, so the latest ends first: for 2024 they
    // run from 2016 to 2025 and the list reads 2025 down to 2016.
    for (int i = 1; i <= 10; ++i)
        anni.prepend(QString::number(annoCorrente - 9 + i));
    return anni;
}

QString DataCorta(const QString& data)
{
    if (data.size() == 4)
        return data.left(2) + QLatin1Char('/') + data.right(2);
    return data;
}

QDate DataDelListino(const QString& giornoMese, int anno)
{
    // The year decides validity: "29/02" is a day with 2024 and not with 2023.
    return core::DataDaTesto(giornoMese + QLatin1Char('/') + QString::number(anno));
}

// Only the digits 0 to 9 pass, so signs, blanks and decimals are refused. "00" fails because no
// digit differs from zero, while "01" passes. The length is not limited here; ControllaCampiRiga
// does that.
bool GiorniValidi(const QString& giorni)
{
    if (giorni == Stagionale)
        return true;
    if (giorni.isEmpty())
        return false;
    bool nonZero = false;
    for (QChar c : giorni) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        if (c != QLatin1Char('0'))
            nonZero = true;
    }
    return nonZero;
}

int ValoreGiorni(const QString& giorni)
{
    if (giorni == Stagionale || !GiorniValidi(giorni))
        return 0;
    bool ok = false;
    const int n = giorni.toInt(&ok);
    // Digits too many for an int are still a valid count, so they give the largest int and not 0,
    // which means season or invalid.
    return ok ? n : std::numeric_limits<int>::max();
}

std::optional<Rifiuto> ControllaCampiRiga(const CampiRiga& c, int anno)
{
    const QString dateErrate = QStringLiteral("Attenzione, inserire correttamente le date : formato GG/MM ");
    if (c.listino.isEmpty())
        return Rifiuto{QStringLiteral("Attenzione, inserire un listino!"), Campo::Listino};
    if (c.descrizione.isEmpty())
        return Rifiuto{QStringLiteral("Attenzione, inserire una Descrizione!"), Campo::Descrizione};
    // Both boxes empty is accepted, as CompletaPeriodo fills them; one filled box makes both dates
    // required.
    if (!c.dal.isEmpty() || !c.al.isEmpty()) {
        const QDate dal = DataDelListino(c.dal, anno);
        const QDate al = DataDelListino(c.al, anno);
        if (!dal.isValid())
            return Rifiuto{dateErrate, Campo::Dal};
        if (!al.isValid())
            return Rifiuto{dateErrate, Campo::Al};
        // Both dates get the same year, so a period across New Year such as 20/12 to 10/01 is
        // refused; a single day, with equal dates, passes.
        if (dal > al)
            return Rifiuto{QStringLiteral("Attenzione, inserire correttamente le date"), Campo::Dal};
    }
    // A text that reads as zero is refused like an amount outside the admitted ones, with the same
    // message.
    if (core::NumeroDaTesto(c.prezzo) == 0 || !core::ImportoAmmesso(c.prezzo))
        return Rifiuto{QStringLiteral("Attenzione, inserire un prezzo!"), Campo::Prezzo};
    if (c.giorni.isEmpty())
        return Rifiuto{QStringLiteral("Attenzione, inserire il numero di giorni!"), Campo::Giorni};
    // A day count the booking look-up can divide by, and texts that fit their columns whole.
    if (!GiorniValidi(c.giorni))
        return Rifiuto{QStringLiteral("Attenzione, il numero di giorni deve essere Stag. oppure un numero intero "
                                      "maggiore di zero!"),
                       Campo::Giorni};
    if (c.listino.size() > LunghezzaListino)
        return Rifiuto{QStringLiteral("Attenzione, il listino non può superare i %1 caratteri!").arg(LunghezzaListino),
                       Campo::Listino};
    if (c.settore.size() > LunghezzaSettore)
        return Rifiuto{QStringLiteral("Attenzione, il settore non può superare i %1 caratteri!").arg(LunghezzaSettore),
                       Campo::Settore};
    // Still needed after GiorniValidi, which accepts digits of any length.
    if (c.giorni.size() > LunghezzaGiorni)
        return Rifiuto{
            QStringLiteral("Attenzione, il numero di giorni non può superare i %1 caratteri!").arg(LunghezzaGiorni),
            Campo::Giorni};
    return std::nullopt;
}

void CompletaPeriodo(CampiRiga& c, const QString& stagionaleDal, const QString& stagionaleAl)
{
    if (c.dal.isEmpty())
        c.dal = QStringLiteral("01/01");
    if (c.al.isEmpty())
        c.al = QStringLiteral("31/12");
    // Comes last because the season's days replace whatever the boxes held, typed dates included.
    if (c.giorni == Stagionale) {
        c.dal = stagionaleDal;
        c.al = stagionaleAl;
    }
}

QDate StessoGiornoNellAnno(const QDate& data, int anno)
{
    // The year bounds are those of AnnoDaTesto, whose 0 for an unreadable year therefore gives an
    // invalid date here.
    if (!data.isValid() || anno < 100 || anno > 9999)
        return {};
    QDate d(anno, data.month(), data.day());
    // Only 29 February can fail to exist in another year: 29/02/2024 taken to 2023 becomes
    // 28/02/2023, while to 2028 it stays the 29th.
    if (!d.isValid() && data.month() == 2 && data.day() == 29)
        d = QDate(anno, 2, 28);
    return d;
}

int AnnoDaTesto(const QString& testo)
{
    qint64 v = 0;
    // 0 lies below the accepted range, so it cannot be confused with a typed year.
    return core::InteroAmmesso(testo, 100, 9999, &v) ? static_cast<int>(v) : 0;
}

QString TestoPrezzo(double prezzo)
{
    const double arrotondato = std::round(prezzo * 100.0) / 100.0;
    QString t = QString::number(arrotondato, 'f', 2);
    // A tiny negative such as -0.004 rounds to minus zero, which would print its sign.
    if (t == QLatin1String("-0.00"))
        t = QStringLiteral("0.00");
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

}  // namespace prices
