// The additional names of a booking read back without its holder, whatever
// the letter case the holder's row was stored with.
#include "Prenotazioni.h"

#include "booking/record/Prenotazione.h"

using prova::Prenotazioni;
using prova::S;

TEST_F(Prenotazioni, INominativiAggiuntiviEscludonoLIntestatarioSenzaRiguardoAlleMaiuscole)
{
    db::Database d = Apri();
    const std::pair<QVariant, const char*> righe[] = {
        {S("INTESTATARIO"), "Rossi Mario"}, {S("Intestatario"), "Rossi M."}, {S("intestatario "), "Rossi"},
        {S("NOMINATIVO AGGIUNTIVO"), "Anna"}, {QVariant(), "Luca"}};
    int n = 0;
    for (const auto& [tipo, nome] : righe)
        d.Execute(S("INSERT INTO TabellaNominativiAggiuntivi (IndicePrenotazioneAssociata, NumeroRiga, Tipo, Nominativo) "
                    "VALUES (7, ?, ?, ?)"),
                  {n++, tipo, S(nome)});
    std::vector<QString> nomi;
    for (const booking::NominativoAggiuntivo& a : booking::LeggiNominativi(d, 7))
        nomi.push_back(a.Nominativo);
    // A trailing blank makes another type: only the holder's own spellings are left out.
    EXPECT_EQ(nomi, (std::vector<QString>{S("Rossi"), S("Anna"), S("Luca")}));
}
