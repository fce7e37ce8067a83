#pragma once
// The transport weight of a document from its rows: each row's quantity times
// the weight of its article (table "articoli", field PesoOAltro with the unit
// UMPesoOAltro), summed per unit of measure.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace documents::window {

struct RigaPeso {
    QString codProdotto;  // column 4: the article's number
    QString qta;          // column 7
};

// What the look-up of one article gave.
struct PesoArticolo {
    bool trovato = false;  // a record exists
    bool errore = false;   // the look-up could not run (counts as an article without weight)
    double peso = 0;
    QString unita;
};

struct EsitoPeso {
    QStringList unita;           // in the order they first appear (at most 99)
    std::vector<double> totali;
    bool senzaPeso = false;      // some article found has no weight
    QString Testo() const;       // "12,5 kg + 3 lt"
};

using LetturaPeso = std::function<PesoArticolo(double indice)>;

EsitoPeso CalcolaPeso(const std::vector<RigaPeso>& righe, const LetturaPeso& leggi);

// The look-up in the archive: a missing "articoli" table makes every article
// count as one without weight, without raising any error.
EsitoPeso CalcolaPesoDaArchivio(const std::vector<RigaPeso>& righe);

}  // namespace documents::window
