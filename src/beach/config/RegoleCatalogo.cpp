/*
 * Checks and converts what is typed in the catalogue editors, builds picture file names and paths,
 * and keeps the component list numbered. For quantities and picture sizes, one function decides
 * which text stays in the box and a second turns that text into the number to store. The component
 * functions change the caller's vector and finish by renumbering it, so indiceRiga matches the
 * order of the list.
 */
#include "beach/config/RegoleCatalogo.h"

#include "core/Numeri.h"

#include <QDir>
#include <QFileInfo>

namespace beach::config {

namespace {

QString ConVirgola(QString testo)
{
    testo.replace(QLatin1Char('.'), QLatin1Char(','));
    return testo;
}

}  // namespace

QString RegolaQuantita(const QString& testo)
{
    // The leading number is read with a point as decimal separator, so a
    // comma ends it: "0,5" reads 0 and "2,5" reads 2.
    return core::Val(ConVirgola(testo)) > 0 ? testo : QStringLiteral("1");
}

double ValoreQuantita(const QString& testo)
{
    // Unlike the check in RegolaQuantita, this reads the decimals too: "2.5" becomes "2,5" and
    // gives 2.5.
    return core::NumeroDaTesto(ConVirgola(testo));
}

QString RegolaDimensioneImmagine(const QString& testo)
{
    // The point is changed to a comma only for the reading; an accepted text goes back exactly as
    // typed, and both limits are included.
    const double valore = core::NumeroDaTesto(ConVirgola(testo));
    if (valore >= 0.1 && valore <= 100)
        return testo;
    return QStringLiteral("1");
}

double ValoreDimensioneImmagine(const QString& testo)
{
    // Only the empty box is handled here; the range from 0.1 to 100 is applied by
    // RegolaDimensioneImmagine.
    if (testo.isEmpty())
        return 1;
    return core::NumeroDaTesto(ConVirgola(testo));
}

QString NomeImmagineArticolo(const QString& codice, bool libero, const QString& percorsoScelto)
{
    // Code "A1", a free place and the file "foto.png" give "A1libero.png".
    return codice + (libero ? QStringLiteral("libero.") : QStringLiteral("occupato.")) + percorsoScelto.right(3);
}

bool CodiceValidoPerImmagini(const QString& codice)
{
    if (codice.isEmpty() || codice.contains(QStringLiteral("..")))
        return false;
    static const QString vietati = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : codice) {
        // Codes below 32 are control characters.
        if (c.unicode() < 32 || vietati.contains(c))
            return false;
    }
    return true;
}

QString PercorsoInCartella(const QString& cartella, const QString& nome)
{
    if (!CodiceValidoPerImmagini(nome))
        return QString();
    const QString base = QDir::cleanPath(QDir(cartella).absolutePath());
    const QString percorso = QDir::cleanPath(base + QLatin1Char('/') + nome);
    // The parent of the cleaned path must be the folder itself, so a name that resolves to another
    // level gives an empty path.
    if (QFileInfo(percorso).absolutePath() != base)
        return QString();
    return percorso;
}

void RinumeraComponenti(std::vector<Componente>& righe)
{
    for (size_t i = 0; i < righe.size(); ++i)
        righe[i].indiceRiga = QString::number(i + 1);
}

void InserisciComponente(std::vector<Componente>& righe, int posizione, Componente c)
{
    // With three rows, position 2 inserts before the second row; position 9 is cut to 4, which is
    // the end of the list.
    if (posizione > 0) {
        // Grid rows count the header: position p is grid row p.
        const size_t riga = std::min<size_t>(size_t(posizione), righe.size() + 1);
        righe.insert(righe.begin() + qsizetype(riga - 1), std::move(c));
    } else {
        righe.push_back(std::move(c));
    }
    RinumeraComponenti(righe);
}

Componente TogliComponente(std::vector<Componente>& righe, size_t indice)
{
    // An index beyond the list makes at() throw before anything changes. The copy keeps its old
    // indiceRiga, because the renumbering touches only the rows that remain.
    Componente c = righe.at(indice);
    righe.erase(righe.begin() + qsizetype(indice));
    RinumeraComponenti(righe);
    return c;
}

}  // namespace beach::config
