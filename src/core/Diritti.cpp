/*
 * Answers from the permission variables whether the current user may open a kind of window and
 * whether he may change what it shows. SoloLettura builds on HaDiritto, and both settle the
 * administrator first.
 */
#include "core/Diritti.h"

#include "core/Globali.h"

namespace core {

bool HaDiritto(Diritto d)
{
    // Set by the login itself: a user row cannot pass for the administrator by its name.
    if (UtenteAmministratore)
        return true;
    switch (d) {
    case Diritto::Anagrafiche: return PermessoAnagrafiche;
    case Diritto::Listini: return PermessoListini;
    case Diritto::Prenotazioni: return PermessoPrenotazioni;
    case Diritto::Documenti: return PermessoDocumenti;
    case Diritto::StoricoPrenotazioni: return PermessoStoricoPrenotazioni;
    case Diritto::Statistiche: return PermessoStatistiche;
    case Diritto::StampaSituazione: return PermessoStampaSituazionePrenotazioni;
    case Diritto::Planning: return PermessoPlanning;
    case Diritto::Amministrazione: return false;
    }
    return false;
}

bool SoloLettura(Diritto d)
{
    if (UtenteAmministratore)
        return false;
    // A missing right counts as read-only before the flags are looked at, so a cleared flag cannot
    // grant changes.
    if (!HaDiritto(d))
        return true;
    switch (d) {
    case Diritto::Anagrafiche: return AnagraficheSoloLettura;
    case Diritto::Listini: return ListiniSoloLettura;
    case Diritto::Prenotazioni: return PrenotazioniSoloLettura;
    case Diritto::Documenti: return DocumentiSoloLettura;
    // A right without a read-only flag, such as Planning, allows changes once held.
    default: return false;
    }
}

}  // namespace core
