#pragma once
// Helpers of the archive's data steps: each statement runs under the error
// routine, a skipped statement marks the step as not completed, a row edit
// that fails leaves the row as it was. A lock that outlasts the error
// routine's retries ends the step: its later statements are not tried.

#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"

#include <functional>

namespace archive {

// The errors of a record or archive held by another user, which the error
// routine retries.
inline bool ErroreOccupato(int numero)
{
    return numero == 3260 || numero == 3051 || numero == 3356 || numero == 91;
}

class Istruzioni {
public:
    // Runs one statement under the error routine; false when it was skipped.
    bool operator()(const std::function<void()>& istruzione)
    {
        if (!bloccata_ && core::Esegui(istruzione))
            return true;
        riuscita_ = false;
        if (ErroreOccupato(core::UltimoErroreSaltato().numero))
            bloccata_ = true;
        return false;
    }
    bool riuscita() const { return riuscita_; }
    bool bloccata() const { return bloccata_; }
    void fallita() { riuscita_ = false; }

private:
    bool riuscita_ = true;
    bool bloccata_ = false;
};

// Adds (nuova) or edits the current row, sets its fields and saves it; on an
// error the pending row is cancelled before the error goes on.
inline void ScriviRiga(db::Recordset& rs, bool nuova, const std::function<void()>& campi)
{
    try {
        if (nuova)
            rs.AddNew();
        else
            rs.Edit();
        campi();
        rs.Update();
    } catch (...) {
        try {
            if (rs.EditMode())
                rs.CancelUpdate();
        } catch (...) {
        }
        throw;
    }
}

// Runs corpo inside one transaction of d: what it wrote is kept when the
// commit succeeds, dropped otherwise.
inline void InTransazione(db::Database& d, Istruzioni& op, const std::function<void()>& corpo)
{
    const bool aperta = op([&] { d.BeginTrans(); });
    corpo();
    if (aperta && !op([&] { d.CommitTrans(); })) {
        try {
            d.Rollback();
        } catch (...) {
        }
    }
}

}  // namespace archive
