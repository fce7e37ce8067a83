#pragma once
// The municipality look-up on TabellaCodiciComuni (Comune, Cap, Provincia)
// of ArchivioCodici.mdb, the archive of Italian municipalities shipped in
// the program folder.

#include <QString>

#include <vector>

namespace customers {

struct Comune {
    QString comune;
    QString cap;
    QString provincia;
    bool operator==(const Comune&) const = default;
};

enum class ChiaveComune { Cap, Citta, Provincia };

// The key codes the address fields pass to the look-up.
namespace tasto {
constexpr int Invio = 13;
constexpr int Esc = 27;
constexpr int FrecciaSu = 38;
constexpr int FrecciaGiu = 40;
constexpr int Forza = 255;  // look up whatever the other fields hold
}  // namespace tasto

// The rows whose field equals the text exactly (case ignored), in the
// order of the name. Database errors are thrown (db::DbError).
std::vector<Comune> CercaComuni(const QString& percorsoArchivio, ChiaveComune chiave, const QString& testo);

// Whether a confirmed town and province are written in capitals: the
// address is not empty and has no small letter, or the address is empty and
// the other text (the first name, in the document window the company name)
// has none.
bool ConfermaInMaiuscolo(const QString& indirizzo, const QString& alternativa);

}  // namespace customers
