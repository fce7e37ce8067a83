#pragma once
// The data steps of the creation and upgrade run that follow the table
// procedures: values left empty by older versions, the default entry prices,
// the generic customer's booking copies and the default place types. Each
// opens the archive at core::PercorsoDatabase and answers whether every statement
// completed (a statement skipped after the error routine makes it false).

namespace archive {

bool ValorizzaCampiNulli();
bool ReimpostaIndiceClienteGenerico();
bool CreaArticoliSpiaggia();

}  // namespace archive
