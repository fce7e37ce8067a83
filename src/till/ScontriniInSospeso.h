#pragma once
// The receipts whose issue has not finished on this desk. A receipt is stored
// in the archive (with the record it pays) before the first byte goes to the
// register; between that moment and the outcome (printed, or declared not
// issued and removed) two things speak of it:
//
//   the note   one small file per receipt in the desk's own configuration
//              folder, written and flushed to the disk inside the transaction
//              that stores the receipt, locked while a program issues it
//              (NotaScontrino.h);
//   the row    the receipt's own row of Variabili, written by that
//              transaction with what the question needs, beside the
//              archive's identity (RigaScontrinoInCorso.h).
//
// A desk stopped meanwhile (killed, a power cut) finds the note, or the
// archive's row when the note is lost, at its next start, and the operator
// is asked whether the register printed the receipt; what cannot be asked
// about is told (DomandaScontriniInSospeso.h).
//
// The register window writes and removes the notes (MF_MisuratoreFiscale);
// each kind of record registers how its receipts are undone
// (RegistraRisoluzioneScontrino) and the program's start asks about every
// receipt in doubt (ChiediScontriniInSospeso).

#include "till/DomandaScontriniInSospeso.h"
#include "till/NotaScontrino.h"
#include "till/RigaScontrinoInCorso.h"
