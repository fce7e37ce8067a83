// Fields and indexes of every table of the archive and of the user-log archive.
#include "archive/Schema.h"

namespace archive {
namespace {

using T = db::FieldType;

// Configurazioni
constexpr DefinizioneCampo kConfigurazioniCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"RagSociale", T::Text, 200, true},
    {"Indirizzo", T::Text, 200, true},
    {"Cap", T::Text, 200, true},
    {"Comune", T::Text, 200, true},
    {"Provincia", T::Text, 200, true},
    {"Piva", T::Text, 200, true},
    {"Tel", T::Text, 200, true},
    {"Fax", T::Text, 200, true},
    {"Percorso", T::Text, 200, true},
    {"PercorsoBackup", T::Text, 200, true},
    {"prnDocs", T::Text, 200, true},
    {"Password", T::Text, 200, true},
    {"VisualizzaIntestazione", T::Long, 0, false},
    {"VisualizzaLogo", T::Long, 0, false},
    {"SalvataggioAutomatico", T::Long, 0, false},
    {"MessaggioFineDoc", T::Memo, 0, true},
    {"MostraMessaggioFineDoc", T::Long, 0, false},
    {"Banca", T::Text, 250, true},
    {"Cab", T::Text, 250, true},
    {"Abi", T::Text, 250, true},
    {"Cin", T::Text, 250, true},
    {"CC", T::Text, 250, true},
    {"Iban", T::Text, 250, true},
    {"Agenzia", T::Text, 250, true},
    {"PercorsoRicerca", T::Text, 250, true},
    {"Logo", T::Binary, 0, false},
    {"CodFis", T::Text, 200, true},
    {"AbilitaDiagnosticaErrori", T::Long, 0, false},
    {"NumeroBackupDaMantenere", T::Long, 0, false},
    {"NascondiDataEdOraDiStampa", T::Long, 0, false},
    {"PercorsoBackupAutomatico", T::Text, 250, true},
    {"NomePersonalizzazione", T::Text, 250, true},
    {"prnPdf", T::Text, 250, true},
    {"IvaSpiaggia", T::Double, 0, false},
    {"StagionaleDal", T::Text, 50, true},
    {"StagionaleAl", T::Text, 50, true},
    {"RigheSpiaggia", T::Long, 0, false},
    {"ColonneSpiaggia", T::Long, 0, false},
    {"PercorsoSalvataggioImmaginiSpiaggia", T::Text, 250, true},
    {"IvaAbbuonoSpiaggia", T::Double, 0, false},
    {"ListinoProposto", T::Text, 50, true},
    {"ProponiPagatoInFatturaRicevuta", T::Long, 0, false},
    {"GiorniPreavviso", T::Long, 0, false},
    {"ClausoleContrattoPrenotazione", T::Memo, 0, true},
    {"MostraClausoleContrattoPrenotazione", T::Long, 0, false},
    {"UtilizzaContrattoA4", T::Boolean, 0, false},
    {"UtilizzaContrattoA5", T::Boolean, 0, false},
    {"AbilitaGestioneLettoreChiaviElettroniche", T::Long, 0, false},
    {"prnPos", T::Text, 250, true},
    {"DimensionePos", T::Text, 250, true},
    {"ProponiPagatoInGiornalieroVeloce", T::Long, 0, false},
    {"AbilitaLogUtenti", T::Long, 0, false},
    {"PercorsoImmagineSfondo", T::Text, 250, true},
    {"ValIva0", T::Double, 0, false},
    {"ValIva1", T::Double, 0, false},
    {"ValIva2", T::Double, 0, false},
    {"ValIva3", T::Double, 0, false},
    {"ValIva4", T::Double, 0, false},
    {"ValIva5", T::Double, 0, false},
    {"ValIva6", T::Double, 0, false},
    {"ValIva7", T::Double, 0, false},
    {"ValIva8", T::Double, 0, false},
    {"MisuratoreFiscaleCollegato", T::Boolean, 0, false},
    {"StampaPosSenzaAnteprima", T::Long, 0, false},
    {"PasswordPrivacy", T::Text, 200, true},
    {"PrenotazioneVeloce", T::Long, 0, false},
};
// Each index row reads: name, fields, primary, unique. ComeIndexDef hands these four values on by
// member name. The flags decide the role, not the name, so an index called "Primario" may well not
// be the primary key. A primary index is marked unique as well throughout these tables. Here the
// generated Indice alone identifies a row; nothing in the definition limits the table to a single
// row of settings.
constexpr DefinizioneIndice kConfigurazioniIndici[] = {
    {"PrimaryKey", "Indice", true, true},
};

// TabellaVersione
constexpr DefinizioneCampo kTabellaVersioneCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"Versione", T::Text, 200, true},
};
// The version texts are told apart by the generated number alone. Versione has no index and no
// unique rule, so the definition lets several rows stand side by side, even with the same text.
constexpr DefinizioneIndice kTabellaVersioneIndici[] = {
    {"PrimaryKey", "Indice", true, true},
};

// Stampa
constexpr DefinizioneCampo kStampaCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"Descrizione", T::Text, 200, true},
    {"IndiceRif", T::Long, 0, false},
    {"DescrizioneMemo", T::Memo, 0, true},
};
// The index named "Primario" has its primary flag off and its unique flag on, so this table gets
// no primary key, just a unique index on Indice. IndiceRif may repeat: many printed rows can carry
// the same reference value, and the second index finds them together.
constexpr DefinizioneIndice kStampaIndici[] = {
    {"Primario", "Indice", false, true},
    {"Secondario", "IndiceRif", false, false},
};

// Variabili
constexpr DefinizioneCampo kVariabiliCampi[] = {
    {"NomeVar", T::Text, 50, false},
    {"ValoreStringa", T::Text, 200, true},
    {"ValoreBoolean", T::Boolean, 0, false},
    {"ValoreNumerico", T::Double, 0, false},
};
// The one key here is the name itself, as the table has no generated number. A variable is
// therefore one row per NomeVar, and a second insert of the same name fails; a writer has to
// update the existing row. NomeVar is also the one text of this table that refuses the zero-length
// string. The value columns differ by type, so a reader has to know which of the three a given
// name uses.
constexpr DefinizioneIndice kVariabiliIndici[] = {
    {"NomeVarInd", "NomeVar", true, true},
};

// TabellaAnagrafiche
constexpr DefinizioneCampo kTabellaAnagraficheCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"CodiceAnagrafica", T::Text, 250, true},
    {"RagSociale", T::Text, 250, true},
    {"Nome", T::Text, 250, true},
    {"Cognome", T::Text, 250, true},
    {"Indirizzo", T::Text, 250, true},
    {"Cap", T::Text, 250, true},
    {"Comune", T::Text, 250, true},
    {"Provincia", T::Text, 250, true},
    {"Piva", T::Text, 250, true},
    {"CodiceFiscale", T::Text, 250, true},
    {"Cellulare", T::Text, 250, true},
    {"Telefono", T::Text, 250, true},
    {"Fax", T::Text, 250, true},
    {"Email", T::Text, 250, true},
    {"Web", T::Text, 250, true},
    {"Note", T::Memo, 0, true},
    {"TipoDocumento", T::Text, 250, true},
    {"NumeroDocumento", T::Text, 250, true},
    {"DataDocumento", T::Date, 0, false},
    // The search keys of the names (db::searchKey), written with every save.
    {"RagSocialeChiave", T::Memo, 0, true, "RagSociale"},
    {"CognomeChiave", T::Memo, 0, true, "Cognome"},
    {"NomeChiave", T::Memo, 0, true, "Nome"},
};
// CodiceAnagrafica is unique without being the primary key: two cards can't share a code, though
// other tables may point at a card by Indice. The index that starts with Indice can't serve a
// look-up by code, since an index is searched from its first field on; SecondaryKey does that. In
// the three key indexes the search key comes first for the same reason, and the plain name follows
// just to be read along with it.
constexpr DefinizioneIndice kTabellaAnagraficheIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    {"SecondaryKey", "CodiceAnagrafica", false, true},
    // The searches as you type read the cards in the order of these fields.
    {"RagSocialeInd", "RagSociale", false, false},
    {"CognomeInd", "Cognome", false, false},
    {"NomeInd", "Nome", false, false},
    // The next customer code reads every code from this index alone.
    {"IndiceCodiceAnagrafica_ind", "Indice;CodiceAnagrafica", false, false},
    // The searches as you type and the lists in the order an Italian reads
    // them: letter case and accents not counted.
    // With the name beside its key: the start's check of the keys reads the
    // index alone, not the cards.
    {"RagSocialeChiave_ind", "RagSocialeChiave;RagSociale", false, false},
    {"CognomeChiave_ind", "CognomeChiave;Cognome", false, false},
    {"NomeChiave_ind", "NomeChiave;Nome", false, false},
};

// TabellaNominativiAggiuntivi
constexpr DefinizioneCampo kTabellaNominativiAggiuntiviCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"IndicePrenotazioneAssociata", T::Long, 0, false},
    {"NumeroRiga", T::Long, 0, false},
    {"Nominativo", T::Text, 250, true},
    {"RecapitoTel", T::Text, 250, true},
    {"Tipo", T::Text, 250, true},
    {"NominativoChiave", T::Memo, 0, true, "Nominativo"},
};
// Nothing but Indice is unique, so a booking can hold many names and even the same name twice.
// Field order separates the two kinds of search: the index starting with the booking answers
// "which names has booking 40", the one starting with NominativoChiave answers "where does this
// name occur". NumeroRiga is in no index, so names wanted in row order have to be sorted after
// reading.
constexpr DefinizioneIndice kTabellaNominativiAggiuntiviIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    // A booking's names; the map's search of a name.
    {"IndicePrenotazioneAssociata_ind", "IndicePrenotazioneAssociata", false, false},
    {"Nominativo_ind", "Nominativo", false, false},
    // The names of many bookings read from the index alone (the map's list
    // of the names of a period's bookings).
    {"PrenotazioneNominativo_ind", "IndicePrenotazioneAssociata;Nominativo", false, false},
    // The map's search of a name, letter case not counted.
    {"NominativoChiave_ind", "NominativoChiave;Nominativo", false, false},
};

// Stampa2
constexpr DefinizioneCampo kStampa2Campi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"Des1", T::Text, 250, true},
    {"Des2", T::Text, 250, true},
    {"Des3", T::Text, 250, true},
    {"Des4", T::Text, 250, true},
    {"Des5", T::Text, 250, true},
    {"Des6", T::Text, 250, true},
    {"IndiceRif", T::Long, 0, false},
    {"Grassetto", T::Long, 0, false},
    {"Des7", T::Text, 250, true},
    {"Des8", T::Text, 250, true},
    {"Des9", T::Text, 250, true},
};
// As in Stampa, the index called "Primario" is unique but not the primary key, and the rows of one
// IndiceRif are found through the second index. The index names are passed on exactly as spelled
// here, so code that refers to one has to use the same letters.
constexpr DefinizioneIndice kStampa2Indici[] = {
    {"Primario", "Indice", false, true},
    {"Secondrio", "IndiceRif", false, false},
};

// Testate
constexpr DefinizioneCampo kTestateCampi[] = {
    {"DataDoc", T::Date, 0, false},
    {"NroDoc", T::Long, 0, false},
    {"TipoDoc", T::Text, 50, true},
    {"RagSociale", T::Text, 255, true},
    {"Nome", T::Text, 50, true},
    {"Cognome", T::Text, 50, true},
    {"Indirizzo", T::Text, 50, true},
    {"Cap", T::Text, 50, true},
    {"Citta", T::Text, 50, true},
    {"Provincia", T::Text, 50, true},
    {"Piva", T::Text, 50, true},
    {"CodFis", T::Text, 50, true},
    {"Pagamento", T::Text, 50, true},
    {"banca", T::Text, 50, true},
    {"cab", T::Text, 50, true},
    {"abi", T::Text, 50, true},
    {"agenzia", T::Text, 50, true},
    {"imponibile", T::Double, 0, false},
    {"totale", T::Double, 0, false},
    {"iva0", T::Double, 0, false},
    {"iva1", T::Double, 0, false},
    {"iva2", T::Double, 0, false},
    {"iva3", T::Double, 0, false},
    {"iva5", T::Double, 0, false},
    {"Annotazioni", T::Text, 200, true},
    {"RifDataDoc", T::Text, 50, true},
    {"RifTipoDoc", T::Text, 50, true},
    {"RifNroDoc", T::Text, 50, true},
    {"NroCC", T::Text, 50, true},
    {"iva4", T::Double, 0, false},
    {"BoTrasporto", T::Text, 10, true},
    {"BoDataTrasporto", T::Text, 50, true},
    {"BoOraTrasporto", T::Text, 50, true},
    {"BoCausale", T::Text, 50, true},
    {"BoDestIndirizzo", T::Text, 50, true},
    {"BoDestCap", T::Text, 50, true},
    {"BoDestCitta", T::Text, 50, true},
    {"BoDestPr", T::Text, 50, true},
    {"BoVettRagSociale", T::Text, 50, true},
    {"BoVettIndirizzo", T::Text, 50, true},
    {"BoVettCap", T::Text, 50, true},
    {"BoVettCitta", T::Text, 50, true},
    {"BoVettPr", T::Text, 50, true},
    {"BoAspetto", T::Text, 50, true},
    {"BoNrColli", T::Text, 50, true},
    {"BoPeso", T::Text, 50, true},
    {"BoPorto", T::Text, 50, true},
    {"BoFatturata", T::Text, 50, true},
    {"NonStamparePrezziDoc", T::Boolean, 0, false},
    {"BoTrasportoAMezzo", T::Text, 50, true},
    {"Imp0", T::Double, 0, false},
    {"Imp1", T::Double, 0, false},
    {"Imp2", T::Double, 0, false},
    {"Imp3", T::Double, 0, false},
    {"Imp4", T::Double, 0, false},
    {"Imp5", T::Double, 0, false},
    {"RiOggetto", T::Memo, 0, true},
    {"RiNota", T::Memo, 0, true},
    {"RiCompenso", T::Double, 0, false},
    {"RiRivalsa", T::Double, 0, false},
    {"RiIva", T::Double, 0, false},
    {"RiTotale", T::Double, 0, false},
    {"RiRitenuta", T::Double, 0, false},
    {"RiNetto", T::Double, 0, false},
    {"RiPrivato", T::Boolean, 0, false},
    {"RiContributo", T::Double, 0, false},
    {"SpeseTrasporto", T::Double, 0, false},
    {"Cin", T::Text, 50, true},
    {"ScontoPerc", T::Double, 0, false},
    {"ScontoVal", T::Double, 0, false},
    {"SpeseVarie", T::Double, 0, false},
    {"InfoTel", T::Text, 50, true},
    {"InfoCell", T::Text, 50, true},
    {"InfoFax", T::Text, 50, true},
    {"InfoEmail", T::Text, 50, true},
    {"InfoWeb", T::Text, 50, true},
    {"InfoNote", T::Memo, 0, true},
    {"NroDecEuro", T::Integer, 0, false},
    {"ScontoPerc2", T::Double, 0, false},
    {"Agente", T::Text, 50, true},
    {"DescrizioneAgente", T::Text, 200, true},
    {"PercentualeProvvigione", T::Double, 0, false},
    {"var1", T::Text, 50, true},
    {"var2", T::Text, 50, true},
    {"var3", T::Text, 50, true},
    {"var4", T::Text, 50, true},
    {"Documento", T::Text, 50, true},
    {"LocalitaNascita", T::Text, 50, true},
    {"ProvincaNasciata", T::Text, 50, true},
    {"Sesso", T::Text, 50, true},
    {"DataNascita", T::Date, 0, false},
    {"TipoCliFor", T::Text, 50, true},
    {"Codice", T::Text, 50, true},
    {"CodCliFor", T::Long, 0, false},
    {"Iban", T::Text, 50, true},
    {"NonStampareQuantitaDoc", T::Boolean, 0, false},
    {"StampaTotaleSuDDT", T::Boolean, 0, false},
    {"CliForVar1", T::Text, 200, true},
    {"Targa", T::Text, 200, true},
    {"Modello", T::Text, 200, true},
    {"Mezzo", T::Text, 200, true},
    {"Proprietario", T::Text, 200, true},
    {"ScontoMerceDes", T::Text, 200, true},
    {"ScontoMerceVal", T::Double, 0, false},
    {"RagSocialeXXL", T::Text, 255, true},
    {"BoDestRagSociale", T::Text, 255, true},
    {"RiProvvigioni", T::Double, 0, false},
    {"RiEnasarcoSN", T::Boolean, 0, false},
    {"RiEnasarco", T::Double, 0, false},
    {"RiDaPagare", T::Double, 0, false},
    {"RiPercIva", T::Double, 0, false},
    {"RiPercEna", T::Double, 0, false},
    {"RiPercRit", T::Double, 0, false},
    {"RiMaxEnasarco", T::Double, 0, false},
    {"RiEsenteIva", T::Boolean, 0, false},
    {"RiAnnoDiRiferimento", T::Text, 200, true},
    {"RiBaStampata", T::Boolean, 0, false},
    {"Indice", T::AutoLong, 0, false},
    {"RiDataDiRiferimento", T::Date, 0, false},
    {"CalcolaRitenuta", T::Long, 0, false},
    {"PercentualeRitenuta", T::Double, 0, false},
    {"ValoreRitenuta", T::Double, 0, false},
    {"ScontoValIvato", T::Double, 0, false},
    {"SpeseTrasportoIvato", T::Double, 0, false},
    {"PrezziIvaInclusa", T::Long, 0, false},
    {"StampaPrezziSuDDT", T::Boolean, 0, false},
    {"CodiceCliente", T::Text, 200, true},
    {"Listino", T::Text, 50, true},
    {"Evaso", T::Long, 0, false},
    {"StampaTotaleQta", T::Boolean, 0, false},
    {"IndiceDocumentoCollegato", T::Long, 0, false},
    {"Pagato", T::Long, 0, false},
    {"SaldatoInData", T::Date, 0, false},
    {"iva6", T::Double, 0, false},
    {"iva7", T::Double, 0, false},
    {"iva8", T::Double, 0, false},
    {"Imp6", T::Double, 0, false},
    {"Imp7", T::Double, 0, false},
    {"Imp8", T::Double, 0, false},
    {"NumeroPrenotazioneRiferimento", T::Long, 0, false},
    {"DataPrenotazioneRiferimento", T::Date, 0, false},
    {"TipoPrenotazioneRiferimento", T::Text, 255, true},
    {"RagSocialeChiave", T::Memo, 0, true, "RagSociale"},
};
// A document is identified by date, number and type together, not by the generated Indice, which
// has no index here. Number 12 of type A and number 12 of type B may both exist on one day; a
// second 12 of type A on that day is refused. Righe and Pagamenti repeat these three fields to
// point back here. The two long indexes hold the same columns in a different order: one serves a
// search that fixes the type first, the other one that fixes the dates first. A column added to
// those lists or totals has to be added to both, or the rows themselves are read again.
constexpr DefinizioneIndice kTestateIndici[] = {
    {"NroDocind", "NroDoc", false, false},
    {"Primario", "DataDoc;NroDoc;TipoDoc", true, true},
    {"VettoreInd", "BoVettRagSociale", false, false},
    {"RagSociale_ind", "RagSociale", false, false},
    {"RifDataDoc_ind", "RifDataDoc", false, false},
    {"RifTipoDoc_ind", "RifTipoDoc", false, false},
    {"RifNroDoc_ind", "RifNroDoc", false, false},
    {"IndiceDocumentoCollegato_ind", "IndiceDocumentoCollegato", false, false},
    {"TipoDocDataDoc_ind", "TipoDoc;DataDoc;NroDoc", false, false},
    // The document statistics' list and totals read these columns only.
    {"ListaDocumenti_ind", "TipoDoc;DataDoc;NroDoc;RagSociale;imponibile;totale;ScontoVal;ScontoMerceVal", false, false},
    // The same of a period: its documents only, whatever the years before.
    {"PeriodoDocumenti_ind", "DataDoc;TipoDoc;NroDoc;RagSociale;imponibile;totale;ScontoVal;ScontoMerceVal", false, false},
    // The documents made for a booking.
    {"PrenotazioneRiferimento_ind", "NumeroPrenotazioneRiferimento;DataPrenotazioneRiferimento", false, false},
    // The search of the documents by the name's start, the names proposed
    // and the customer's documents, letter case not counted.
    {"RagSocialeChiave_ind", "RagSocialeChiave;RagSociale", false, false},
};

// Righe
constexpr DefinizioneCampo kRigheCampi[] = {
    {"NroDoc", T::Long, 0, false},
    {"DataDoc", T::Date, 0, false},
    {"TipoDoc", T::Text, 50, true},
    {"RigaDoc", T::Long, 0, false},
    {"Qta", T::Double, 0, false},
    {"Descrizione", T::Text, 200, true},
    {"Prezzo", T::Double, 0, false},
    {"Iva", T::Double, 0, false},
    {"Totale", T::Double, 0, false},
    {"um", T::Text, 50, true},
    {"CodProdotto", T::Text, 50, true},
    {"Matricola", T::Text, 50, true},
    {"ChiMovimenta", T::Text, 50, true},
    {"ScontoArt", T::Double, 0, false},
    {"Indice", T::Long, 0, false},
    {"CodArt", T::Text, 50, true},
    {"Reparto", T::Text, 50, true},
    {"Gruppo", T::Text, 50, true},
    {"PrezzoIvaInclusa", T::Double, 0, false},
    {"NroStampe", T::Double, 0, false},
    {"Vuoto", T::Text, 1, true},
    {"IndiceRiga", T::AutoLong, 0, false},
    {"Stato", T::Text, 20, true},
    {"TotaleIvato", T::Double, 0, false},
    {"Evaso", T::Long, 0, false},
    {"TeC1", T::Text, 200, true},
    {"TeC2", T::Text, 200, true},
    {"TeC3", T::Text, 200, true},
};
constexpr DefinizioneIndice kRigheIndici[] = {
    {"Descrizione_ind", "Descrizione", false, false},
    {"Primario", "DataDoc;NroDoc;TipoDoc;RigaDoc", true, true},
};

// TabellaPagamenti
constexpr DefinizioneCampo kTabellaPagamentiCampi[] = {
    {"DescrizionePagamento", T::Text, 50, false},
    {"Nota", T::Text, 200, true},
    {"NumeroDiRate", T::Long, 0, false},
    {"GiorniTraRate", T::Long, 0, false},
    {"DecorrenzaRate", T::Text, 50, true},
    {"MesiTraRate", T::Long, 0, false},
    {"GiorniDaPrimaRata", T::Long, 0, false},
    {"MesiDaPrimaRata", T::Long, 0, false},
    {"RipartizioneIva", T::Text, 50, true},
    {"SegnaPagato", T::Long, 0, false},
    {"InStampaRiba", T::Long, 0, false},
};
// The description is the primary key and there is no generated number, so two payment terms can't
// share a description. Renaming one changes its identity: Pagamenti has a DescrizionePagamento
// text of its own, and no rule declared here would carry the new name over.
constexpr DefinizioneIndice kTabellaPagamentiIndici[] = {
    {"Descrizione_ind", "DescrizionePagamento", true, true},
};

// Pagamenti
constexpr DefinizioneCampo kPagamentiCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"TipoDiPagamento", T::Text, 50, true},
    {"TipoDoc", T::Text, 50, true},
    {"DataDoc", T::Date, 0, false},
    {"NroDoc", T::Long, 0, false},
    {"CodCliente", T::Text, 50, true},
    {"DesCliente", T::Text, 200, true},
    {"ImportoFattura", T::Double, 0, false},
    {"DataSaldo", T::Date, 0, false},
    {"ImportoSaldo", T::Double, 0, false},
    {"Saldato", T::Text, 50, true},
    {"Note", T::Text, 200, true},
    {"DescrizionePagamento", T::Text, 50, true},
    {"DataScadenzaRata", T::Date, 0, false},
    {"Agente", T::Text, 50, true},
    {"PercentualeProvvigione", T::Double, 0, false},
    {"ValoreProvvigione", T::Double, 0, false},
    {"ValoreSaldatoProvvigione", T::Double, 0, false},
    {"StatoProvvigione", T::Text, 50, true},
    {"Vuoto", T::Text, 1, true},
    {"TipoCliFor", T::Text, 50, true},
};
// Indice ends the key so that one document can have several payments. Three instalments of
// document 12 share DataDoc, NroDoc and TipoDoc and differ just in the generated Indice. Because
// the document's fields come first, its payments can be found through the key without knowing
// their numbers. DesCliente repeats freely, as its index is not unique.
constexpr DefinizioneIndice kPagamentiIndici[] = {
    {"Primario", "DataDoc;NroDoc;TipoDoc;Indice", true, true},
    {"DesCliente_ind", "DesCliente", false, false},
};

// TabellaDocumenti
constexpr DefinizioneCampo kTabellaDocumentiCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"TipoDoc", T::Text, 200, true},
    {"IndiceGruppo", T::Long, 0, false},
    {"Gruppo", T::Text, 200, true},
};
// Despite its plain name, IndiceInd is the primary key. TipoDoc is not unique by this definition,
// so keeping a document type from appearing twice is up to the code that fills the table.
constexpr DefinizioneIndice kTabellaDocumentiIndici[] = {
    {"IndiceInd", "Indice", true, true},
};

// TabellaListinoSpiaggia
constexpr DefinizioneCampo kTabellaListinoSpiaggiaCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"Listino", T::Text, 50, true},
    {"Codice", T::Text, 50, true},
    {"Descrizione", T::Text, 250, true},
    {"Dal", T::Date, 0, false},
    {"Al", T::Date, 0, false},
    {"Prezzo", T::Double, 0, false},
    {"Iva", T::Double, 0, false},
    {"Giorni", T::Text, 50, true},
    {"Settore", T::Text, 50, true},
    {"Tipo", T::Text, 250, true},
};
// Neither the list nor the code is unique, and that is what lets one article have several prices:
// the same Listino and Codice can stand in one row for June and in another for August, each with
// its own Dal and Al. The definition doesn't stop two such periods from overlapping.
constexpr DefinizioneIndice kTabellaListinoSpiaggiaIndici[] = {
    {"PrimaryKey", "Indice", true, true},
};

// TabellaTipologieAttrezzatureSpiaggia
constexpr DefinizioneCampo kTabellaTipologieAttrezzatureSpiaggiaCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"Attrezzatura", T::Text, 250, true},
    {"Note", T::Memo, 0, true},
    {"CodiceAttrezzatura", T::Text, 50, true},
    {"Qta", T::Double, 0, false},
};
// The code is unique next to the primary key, so it can stand for one kind of equipment wherever
// it is stored as text. The description in Attrezzatura may repeat.
constexpr DefinizioneIndice kTabellaTipologieAttrezzatureSpiaggiaIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    {"SecondaryKey", "CodiceAttrezzatura", false, true},
};

// TabellaSettoriSpiaggia
constexpr DefinizioneCampo kTabellaSettoriSpiaggiaCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"Settore", T::Text, 250, true},
    {"Note", T::Memo, 0, true},
    {"Colore", T::Double, 0, false},
    {"CodiceSettore", T::Text, 50, true},
};
// TabellaStrutturaSpiaggia stores CodiceSettore as text, and the unique index makes that text lead
// to at most one sector here. No link between the tables is declared, so changing a code here
// leaves the places with the old one until they are rewritten as well.
constexpr DefinizioneIndice kTabellaSettoriSpiaggiaIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    {"SecondaryKey", "CodiceSettore", false, true},
};

// TabellaStrutturaSpiaggia
constexpr DefinizioneCampo kTabellaStrutturaSpiaggiaCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"Numero", T::Text, 50, true},
    {"CodiceArticolo", T::Text, 50, true},
    {"ColoreArticolo", T::Double, 0, false},
    {"X", T::Long, 0, false},
    {"Y", T::Long, 0, false},
    {"CodiceSettore", T::Text, 50, true},
    {"ColoreSettore", T::Double, 0, false},
};
// A place is a row of its own with position, article code and number, and none of these is unique
// in the definition. Numero is text, so sorting by it gives "10" before "9"; a numeric order has
// to be made by the reader. ColoreArticolo and ColoreSettore are columns of this table too,
// separate from the Colore of the article and sector tables.
constexpr DefinizioneIndice kTabellaStrutturaSpiaggiaIndici[] = {
    {"PrimaryKey", "Indice", true, true},
};

// TabellaTipologieArticoliSpiaggia
constexpr DefinizioneCampo kTabellaTipologieArticoliSpiaggiaCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"Articolo", T::Text, 250, true},
    {"Colore", T::Double, 0, false},
    {"CodiceArticolo", T::Text, 50, true},
    {"PercorsoImmagineArticoloLibero", T::Text, 250, true},
    {"PercorsoImmagineArticoloOccupato", T::Text, 250, true},
    {"AltezzaArticoloLibero", T::Double, 0, false},
    {"LarghezzaArticoloLibero", T::Double, 0, false},
    {"AltezzaArticoloOccupato", T::Double, 0, false},
    {"LarghezzaArticoloOccupato", T::Double, 0, false},
    {"Tipo", T::Text, 250, true},
};
// CodiceArticolo is the text that the places, the movements and the proposed articles store, so it
// has to be unique here for such a text to lead to one article. Articolo, the description, may
// repeat.
constexpr DefinizioneIndice kTabellaTipologieArticoliSpiaggiaIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    {"SecondaryKey", "CodiceArticolo", false, true},
};

// TabellaTipologiePacchettiSpiaggia
constexpr DefinizioneCampo kTabellaTipologiePacchettiSpiaggiaCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"CodicePacchetto", T::Text, 50, true},
    {"Pacchetto", T::Text, 250, true},
};
// The package itself is just a code and a name; its contents are in
// TabellaAssociataTipologiePacchettiSpiaggia, which repeats CodicePacchetto on each row. The
// unique index keeps two packages from sharing one code and so mixing their contents.
constexpr DefinizioneIndice kTabellaTipologiePacchettiSpiaggiaIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    {"SecondaryKey", "CodicePacchetto", false, true},
};

// TabellaAssociataTipologiePacchettiSpiaggia
constexpr DefinizioneCampo kTabellaAssociataTipologiePacchettiSpiaggiaCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"IndiceRiga", T::Long, 0, false},
    {"IndiceAssociato", T::Long, 0, false},
    {"CodicePacchetto", T::Text, 50, true},
    {"Codice", T::Text, 50, true},
    {"Descrizione", T::Text, 250, true},
    {"Qta", T::Double, 0, false},
    {"Tipo", T::Text, 250, true},
};
// A package code appears here once per component, so it can't be unique: a package of two things
// takes two rows with the same CodicePacchetto and a Codice and Qta of their own. The rows have
// just the generated Indice as their key.
constexpr DefinizioneIndice kTabellaAssociataTipologiePacchettiSpiaggiaIndici[] = {
    {"PrimaryKey", "Indice", true, true},
};

// TabellaPrenotazioniSpiaggia
constexpr DefinizioneCampo kTabellaPrenotazioniSpiaggiaCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"NumeroPrenotazione", T::Long, 0, false},
    {"DataPrenotazione", T::Date, 0, false},
    {"NotePrenotazione", T::Memo, 0, true},
    {"ListinoArticoli", T::Text, 50, true},
    {"TotaleAcconto", T::Double, 0, false},
    {"Totale", T::Double, 0, false},
    {"Abbuono", T::Double, 0, false},
    {"Stato", T::Text, 50, true},
    {"Saldato", T::Long, 0, false},
    {"Riferimento", T::Text, 250, true},
    {"SaldatoInData", T::Date, 0, false},
    {"EseguitaFatturaRicevuta", T::Long, 0, false},
    {"CodiceSchedaElettronica", T::Text, 250, true},
    {"IndiceClienteIntestatario", T::Long, 0, false},
    {"RagSocialeClienteIntestatario", T::Text, 250, true},
    {"CellulareClienteIntestatario", T::Text, 250, true},
    {"TelefonoClienteIntestatario", T::Text, 250, true},
    {"PrenotazioneDaConfermare", T::Long, 0, false},
    {"EseguitoScontrino", T::Long, 0, false},
    {"DescrizioneSaldo", T::Text, 250, true},
    {"TipoPagamentoSaldo", T::Text, 250, true},
    {"AnnoDiRiferimento", T::Long, 0, false},
};
// A booking number is unique together with its date, not alone. Number 1 of 3 May 2023 and number
// 1 of 2 May 2024 can both exist, and a second number 1 on the same date is refused. Code that
// looks for a booking by number has to give the date too. DataPrenotazione_ind holds the same two
// fields the other way round, so that the bookings of one year form one stretch of the index.
// AnnoDiRiferimento is a stored value that this definition does not tie to the date.
constexpr DefinizioneIndice kTabellaPrenotazioniSpiaggiaIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    {"IndicePrenotazione", "NumeroPrenotazione;DataPrenotazione", false, true},
    // The history: a season.
    {"AnnoDiRiferimento_ind", "AnnoDiRiferimento", false, false},
    // The next booking number of a year.
    {"DataPrenotazione_ind", "DataPrenotazione;NumeroPrenotazione", false, false},
};

// TabellaMovimentiSpiaggia
constexpr DefinizioneCampo kTabellaMovimentiSpiaggiaCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"IndicePrenotazioneAssociata", T::Long, 0, false},
    {"Tipo", T::Text, 250, true},
    {"Descrizione", T::Text, 250, true},
    {"Numero", T::Text, 50, true},
    {"Dal", T::Date, 0, false},
    {"Al", T::Date, 0, false},
    {"Qta", T::Double, 0, false},
    {"Iva", T::Double, 0, false},
    {"Dare", T::Double, 0, false},
    {"Avere", T::Double, 0, false},
    {"Data", T::Date, 0, false},
    {"CodiceArticolo", T::Text, 50, true},
    {"Listino", T::Text, 50, true},
    {"IndiceRiga", T::Long, 0, false},
    {"Giornaliero", T::Boolean, 0, false},
    {"Periodo", T::Boolean, 0, false},
    {"Stagionale", T::Boolean, 0, false},
    {"PrezzoUnitario", T::Double, 0, false},
    {"CodiceArticoloRiferimento", T::Text, 50, true},
    {"NumeroArticoloRiferimento", T::Text, 50, true},
    {"DalRiferimento", T::Date, 0, false},
    {"AlRiferimento", T::Date, 0, false},
    {"IndiceTab", T::Long, 0, false},
    {"Settore", T::Text, 250, true},
    {"TipoAttrezzatura", T::Text, 250, true},
    {"ComponentePacchetto", T::Long, 0, false},
    {"EseguitaFatturaRicevuta", T::Long, 0, false},
    {"Stato", T::Text, 250, true},
    {"PrenotazioneDaConfermare", T::Long, 0, false},
    {"EseguitoScontrino", T::Long, 0, false},
    {"TipoPagamento", T::Text, 250, true},
};
// An index narrows a search by equal values in its leading fields and then by a range in the next
// one, and the order of fields here follows from that. For article "A", number "5", from 10 July
// on, CodiceArticoloNumeroAl_ind goes to that place's rows and starts at the first Al of 10 July
// or later. With Al in front, the rows of other places would be mixed in. Al and Dal each need
// their own index, since one index can range over one of them at a time.
constexpr DefinizioneIndice kTabellaMovimentiSpiaggiaIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    {"SecondaryKey", "IndicePrenotazioneAssociata", false, false},
    // The occupancy look-ups of a place.
    {"CodiceArticoloNumero", "CodiceArticolo;Numero", false, false},
    // The rows over a period (the map, the planning, the place checks; see
    // beach::map::CondizioneSovrapposizione). The kind follows the date: the
    // engine skips the other kinds of rows in the index without reading them.
    {"AlTipo_ind", "Al;Tipo", false, false},
    {"DalTipo_ind", "Dal;Tipo", false, false},
    // Whether a place is free over a period: its rows from the period's first
    // day on, by either date, not those of every season before.
    {"CodiceArticoloNumeroAl_ind", "CodiceArticolo;Numero;Al", false, false},
    {"CodiceArticoloNumeroDal_ind", "CodiceArticolo;Numero;Dal", false, false},
};

// TabellaAnagraficheAssociatePrenotazioniSpiaggia
constexpr DefinizioneCampo kTabellaAnagraficheAssociatePrenotazioniSpiaggiaCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"IndicePrenotazioneAssociata", T::Long, 0, false},
    {"CodiceAnagrafica", T::Text, 250, true},
    {"RagSociale", T::Text, 250, true},
    {"Nome", T::Text, 250, true},
    {"Cognome", T::Text, 250, true},
    {"Indirizzo", T::Text, 250, true},
    {"Cap", T::Text, 250, true},
    {"Comune", T::Text, 250, true},
    {"Provincia", T::Text, 250, true},
    {"Piva", T::Text, 250, true},
    {"CodiceFiscale", T::Text, 250, true},
    {"Cellulare", T::Text, 250, true},
    {"Telefono", T::Text, 250, true},
    {"Fax", T::Text, 250, true},
    {"NoteCliente", T::Memo, 0, true},
    {"IndiceCliente", T::Long, 0, false},
    {"ClienteIntestatario", T::Long, 0, false},
    {"IndiceRiga", T::Long, 0, false},
    {"TipoDocumento", T::Text, 250, true},
    {"NumeroDocumento", T::Text, 250, true},
    {"DataDocumento", T::Date, 0, false},
    {"Email", T::Text, 250, true},
};
// Each row is a person's data stored with a booking, and a booking may have several, so
// SecondaryKey is not unique in spite of its name. The columns repeat those of TabellaAnagrafiche,
// with NoteCliente for its Note, and IndiceCliente is a plain Long beside them. A change to the
// customer's card does not reach these rows through anything declared here.
constexpr DefinizioneIndice kTabellaAnagraficheAssociatePrenotazioniSpiaggiaIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    {"SecondaryKey", "IndicePrenotazioneAssociata", false, false},
};

// TabellaUtenti
constexpr DefinizioneCampo kTabellaUtentiCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"Utente", T::Text, 250, true},
    {"Password", T::Text, 250, true},
    {"Anagrafiche", T::Long, 0, false},
    {"Prenotazioni", T::Long, 0, false},
    {"Documenti", T::Long, 0, false},
    {"Listini", T::Long, 0, false},
    {"AnagraficheSoloLettura", T::Long, 0, false},
    {"PrenotazioniSoloLettura", T::Long, 0, false},
    {"ListiniSoloLettura", T::Long, 0, false},
    {"DocumentiSoloLettura", T::Long, 0, false},
    {"StoricoPrenotazioni", T::Long, 0, false},
    {"Statistiche", T::Long, 0, false},
    {"NonAttivo", T::Long, 0, false},
    {"StampaSituazionePrenotazioni", T::Long, 0, false},
    {"Planning", T::Long, 0, false},
};
// Rows are identified by Indice alone. Utente has no unique index, so keeping user names distinct
// is the task of the code that saves them. The rights are Long columns rather than Boolean ones,
// and a new right needs a column here.
constexpr DefinizioneIndice kTabellaUtentiIndici[] = {
    {"PrimaryKey", "Indice", true, true},
};

// TabellaMovimentiSoldi
constexpr DefinizioneCampo kTabellaMovimentiSoldiCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"IndiceMovimentoAssociato", T::Long, 0, false},
    {"TipoMovimentoAssociato", T::Text, 250, true},
    {"Tipo", T::Text, 250, true},
    {"Data", T::Date, 0, false},
    {"Descrizione", T::Text, 250, true},
    {"Ingressi", T::Double, 0, false},
    {"Uscite", T::Double, 0, false},
};
// Data alone would leave the movements of one day in no fixed order; Indice after it settles ties,
// so 10 May with Indice 7 always comes before 10 May with Indice 9. ElencoCassa_ind starts with
// the same two fields and carries the remaining columns of the table, so a column added to the
// table and shown in the list has to be added there as well to keep the list readable from the
// index alone.
constexpr DefinizioneIndice kTabellaMovimentiSoldiIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    {"Data_ind", "Data;Indice", false, false},
    {"IndiceMovimentoAssociato_ind", "IndiceMovimentoAssociato", false, false},
    // The categories the cash book offers.
    {"Tipo_ind", "Tipo", false, false},
    // The cash book's list and totals of a period read these columns only,
    // in the list's order.
    {"ElencoCassa_ind", "Data;Indice;IndiceMovimentoAssociato;TipoMovimentoAssociato;Tipo;Descrizione;Uscite;Ingressi",
     false, false},
};

// TabellaArticoliProposti
constexpr DefinizioneCampo kTabellaArticoliPropostiCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"CodiceArticolo", T::Text, 50, true},
    {"Articolo", T::Text, 250, true},
    {"Tipo", T::Text, 250, true},
    {"CodiceArticoloProposto", T::Text, 50, true},
    {"ArticoloProposto", T::Text, 250, true},
    {"Qta", T::Double, 0, false},
};
// One article may propose several others, hence the index on CodiceArticolo that allows repeats.
// Article "A" proposing "B" and "C" takes two rows, each with its own Qta. The proposed code has
// no index, so the table is meant to be read from the article to its proposals.
constexpr DefinizioneIndice kTabellaArticoliPropostiIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    {"SecondaryKey", "CodiceArticolo", false, false},
};

// TabellaScontriniEmessi
constexpr DefinizioneCampo kTabellaScontriniEmessiCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"IndicePrenotazioneAssociata", T::Long, 0, false},
    {"IndiceScontrinoAssociato", T::Long, 0, false},
    {"DataScontrino", T::Date, 0, false},
    {"Tipo", T::Text, 0, true},
    {"NumeroRiga", T::Long, 0, false},
    {"Descrizione", T::Text, 250, true},
    {"Quantita", T::Double, 0, false},
    {"PrezzoUnitario", T::Double, 0, false},
    {"Reparto", T::Text, 0, true},
    {"ImportoScontrino", T::Double, 0, false},
    {"TipoScontrino", T::Text, 0, true},
    // An entry's receipt: the year of the entry it was printed for, whose
    // number it carries (Null for every other receipt).
    {"AnnoIngresso", T::Long, 0, false},
};
// IndicePrenotazioneAssociata holds a booking's index or an entry's number, depending on the
// receipt, and AnnoIngresso tells them apart. The receipt of entry 7 of 2024 has 2024 and 7; a
// receipt of booking 7 has Null and 7. A search by that column alone finds both, so a reader after
// one kind has to test AnnoIngresso too. The second index puts the year first because entry
// numbers are looked up within a year.
constexpr DefinizioneIndice kTabellaScontriniEmessiIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    // A booking's receipts.
    {"IndicePrenotazioneAssociata_ind", "IndicePrenotazioneAssociata", false, false},
    // The entries' receipts of a year, by number.
    {"AnnoIngresso_ind", "AnnoIngresso;IndicePrenotazioneAssociata", false, false},
};

// TabellaIngressi
constexpr DefinizioneCampo kTabellaIngressiCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"NumeroIngresso", T::Long, 0, false},
    {"IndiceCliente", T::Long, 0, false},
    {"CodiceAnagrafica", T::Text, 250, true},
    {"RagSociale", T::Text, 250, true},
    {"Cognome", T::Text, 250, true},
    {"Nome", T::Text, 250, true},
    {"Cellulare", T::Text, 250, true},
    {"Telefono", T::Text, 250, true},
    {"Fax", T::Text, 250, true},
    {"Email", T::Text, 250, true},
    {"NoteCliente", T::Memo, 0, true},
    {"Indirizzo", T::Text, 250, true},
    {"Cap", T::Text, 250, true},
    {"Citta", T::Text, 250, true},
    {"Provincia", T::Text, 250, true},
    {"Piva", T::Text, 250, true},
    {"CodiceFiscale", T::Text, 250, true},
    {"Data", T::Date, 0, false},
    {"Ora", T::Date, 0, false},
    {"Descrizione", T::Text, 250, true},
    {"Prezzo", T::Double, 0, false},
    {"Quantita", T::Double, 0, false},
    {"Totale", T::Double, 0, false},
    {"CodiceAbbinato", T::Text, 250, true},
};
// Day and time are two Date columns, so the order of arrival needs both, and Indice decides
// between entries with the same time. NumeroIngresso_ind is not unique: the definition accepts the
// same number on different dates, or twice on one. A new number therefore has to be chosen by the
// code that writes the entry, and the date has to go with the number when an entry is looked up.
constexpr DefinizioneIndice kTabellaIngressiIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    {"Data_ind", "Data;Ora;Indice", false, false},
    {"NumeroIngresso_ind", "NumeroIngresso;Data", false, false},
};

// ListinoIngresso
constexpr DefinizioneCampo kListinoIngressoCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"Descrizione", T::Text, 250, true},
    {"Prezzo", T::Double, 0, false},
};
// Price rows have no identity besides Indice. Two rows with the same description and different
// prices are accepted, so a description is not enough to pick one.
constexpr DefinizioneIndice kListinoIngressoIndici[] = {
    {"PrimaryKey", "Indice", true, true},
};

// TabellaSpeseAggiuntive
constexpr DefinizioneCampo kTabellaSpeseAggiuntiveCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"IndicePrenotazioneAssociata", T::Long, 0, false},
    {"Data", T::Date, 0, false},
    {"Descrizione", T::Text, 250, true},
    {"Importo", T::Double, 0, false},
    {"Iva", T::Double, 0, false},
};
// A booking may have many extra charges, so its index allows repeats. Data, Importo and Iva belong
// to the single charge, not to the booking.
constexpr DefinizioneIndice kTabellaSpeseAggiuntiveIndici[] = {
    {"PrimaryKey", "Indice", true, true},
    {"SecondaryKey", "IndicePrenotazioneAssociata", false, false},
};

// TabellaLogUtenti
constexpr DefinizioneCampo kTabellaLogUtentiCampi[] = {
    {"Indice", T::AutoLong, 0, false},
    {"Data", T::Date, 0, false},
    {"Ora", T::Date, 0, false},
    {"Utente", T::Text, 250, true},
    {"Descrizione", T::Memo, 0, true},
};
// The log rows are keyed by their generated number alone; Data, Ora and Utente have no index. This
// definition is reached through TabellaLogUtentiDef and is not part of kTabelle.
constexpr DefinizioneIndice kTabellaLogUtentiIndici[] = {
    {"PrimaryKey", "Indice", true, true},
};

// A table exists for the functions below just when it has a row here; defining its fields and
// indexes above is not enough. The first text is the name used in the archive. The second can
// differ from it: Configurazioni has TabellaConfigurazioni, and Pagamenti has TabPagamenti. Take
// care with TabellaPagamenti and Pagamenti, which are two tables with different fields. The rows
// keep the order in which TabelleArchivio hands them out, and the closing flag is true for
// TabellaDocumenti alone.
constexpr DefinizioneTabella kTabelle[] = {
    {"Configurazioni", "TabellaConfigurazioni", "Controllo Tabella Configurazioni Effettuato", kConfigurazioniCampi, kConfigurazioniIndici, false},
    {"TabellaVersione", "TabellaVersione", "Controllo Tabella Versione Effettuato", kTabellaVersioneCampi, kTabellaVersioneIndici, false},
    {"Stampa", "TabellaStampa", "Controllo Tabella Stampa Effettuato", kStampaCampi, kStampaIndici, false},
    {"Variabili", "TabellaVariabili", "Controllo Variabili Effettuato", kVariabiliCampi, kVariabiliIndici, false},
    {"TabellaAnagrafiche", "TabellaAnagrafiche", "Controllo Tabella Anagrafiche Effettuato", kTabellaAnagraficheCampi, kTabellaAnagraficheIndici, false},
    {"TabellaNominativiAggiuntivi", "TabellaNominativiAggiuntivi", "Controllo Tabella Nominativi Aggiuntivi Effettuato", kTabellaNominativiAggiuntiviCampi, kTabellaNominativiAggiuntiviIndici, false},
    {"Stampa2", "TabellaStampa2", "Controllo Tabella Stampa2 Effettuato", kStampa2Campi, kStampa2Indici, false},
    {"Testate", "TabellaTestate", "Controllo Tabella Testate Effettuato", kTestateCampi, kTestateIndici, false},
    {"Righe", "TabellaRighe", "Controllo Tabella Righe Effettuato", kRigheCampi, kRigheIndici, false},
    {"TabellaPagamenti", "TabellaPagamenti", "Controllo Tabella Pagamenti Effettuato", kTabellaPagamentiCampi, kTabellaPagamentiIndici, false},
    {"Pagamenti", "TabPagamenti", "Controllo Pagamenti Effettuato", kPagamentiCampi, kPagamentiIndici, false},
    {"TabellaDocumenti", "TabellaDocumenti", "Controllo Tabella Documenti Effettuato", kTabellaDocumentiCampi, kTabellaDocumentiIndici, true},
    {"TabellaListinoSpiaggia", "TabellaListinoSpiaggia", "Controllo Tabella Listino Spiaggia Effettuato", kTabellaListinoSpiaggiaCampi, kTabellaListinoSpiaggiaIndici, false},
    {"TabellaTipologieAttrezzatureSpiaggia", "TabellaTipologieAttrezzatureSpiaggia", "Controllo Tabella Tipologie Attrezzature Spiaggia Effettuato", kTabellaTipologieAttrezzatureSpiaggiaCampi, kTabellaTipologieAttrezzatureSpiaggiaIndici, false},
    {"TabellaSettoriSpiaggia", "TabellaSettoriSpiaggia", "Controllo Tabella Settori Spiaggia Effettuato", kTabellaSettoriSpiaggiaCampi, kTabellaSettoriSpiaggiaIndici, false},
    {"TabellaStrutturaSpiaggia", "TabellaStrutturaSpiaggia", "Controllo Tabella Struttura Spiaggia Effettuato", kTabellaStrutturaSpiaggiaCampi, kTabellaStrutturaSpiaggiaIndici, false},
    {"TabellaTipologieArticoliSpiaggia", "TabellaTipologieArticoliSpiaggia", "Controllo Tabella Tipologie Articoli Spiaggia Effettuato", kTabellaTipologieArticoliSpiaggiaCampi, kTabellaTipologieArticoliSpiaggiaIndici, false},
    {"TabellaTipologiePacchettiSpiaggia", "TabellaTipologiePacchettiSpiaggia", "Controllo Tabella Tipologie Pacchetti Spiaggia Effettuato", kTabellaTipologiePacchettiSpiaggiaCampi, kTabellaTipologiePacchettiSpiaggiaIndici, false},
    {"TabellaAssociataTipologiePacchettiSpiaggia", "TabellaAssociataTipologiePacchettiSpiaggia", "Controllo Tabella Associata Tipologie Pacchetti Spiaggia Effettuato", kTabellaAssociataTipologiePacchettiSpiaggiaCampi, kTabellaAssociataTipologiePacchettiSpiaggiaIndici, false},
    {"TabellaPrenotazioniSpiaggia", "TabellaPrenotazioniSpiaggia", "Controllo Tabella Prenotazioni Spiaggia Effettuato", kTabellaPrenotazioniSpiaggiaCampi, kTabellaPrenotazioniSpiaggiaIndici, false},
    {"TabellaMovimentiSpiaggia", "TabellaMovimentiSpiaggia", "Controllo Tabella Movimenti Spiaggia Effettuato", kTabellaMovimentiSpiaggiaCampi, kTabellaMovimentiSpiaggiaIndici, false},
    {"TabellaAnagraficheAssociatePrenotazioniSpiaggia", "TabellaAnagraficheAssociatePrenotazioniSpiaggia", "Controllo Tabella Anagrafiche Associate Prenotazioni Spiaggia Effettuato", kTabellaAnagraficheAssociatePrenotazioniSpiaggiaCampi, kTabellaAnagraficheAssociatePrenotazioniSpiaggiaIndici, false},
    {"TabellaUtenti", "TabellaUtenti", "Controllo Tabella Utenti Effettuato", kTabellaUtentiCampi, kTabellaUtentiIndici, false},
    {"TabellaMovimentiSoldi", "TabellaMovimentiSoldi", "Controllo Tabella Movimenti Soldi Effettuato", kTabellaMovimentiSoldiCampi, kTabellaMovimentiSoldiIndici, false},
    {"TabellaArticoliProposti", "TabellaArticoliProposti", "Controllo Tabella Articoli Proposti Effettuato", kTabellaArticoliPropostiCampi, kTabellaArticoliPropostiIndici, false},
    {"TabellaScontriniEmessi", "TabellaScontriniEmessi", "Controllo Tabella Scontrini Emessi Effettuato", kTabellaScontriniEmessiCampi, kTabellaScontriniEmessiIndici, false},
    {"TabellaIngressi", "TabellaIngressi", "Controllo Tabella Ingressi Effettuato", kTabellaIngressiCampi, kTabellaIngressiIndici, false},
    {"ListinoIngresso", "TabellaListinoIngresso", "Controllo Tabella Listino Ingressi Effettuato", kListinoIngressoCampi, kListinoIngressoIndici, false},
    {"TabellaSpeseAggiuntive", "TabellaSpeseAggiuntive", "Controllo Tabella Spese Aggiuntive Effettuato", kTabellaSpeseAggiuntiveCampi, kTabellaSpeseAggiuntiveIndici, false},
};

// Kept out of kTabelle because it belongs to the user-log archive. As a result TrovaTabella does
// not find it by name, and ChiaviRicerca would not pick up a search key declared in its fields.
constexpr DefinizioneTabella kTabellaLogUtenti =
    {"TabellaLogUtenti", "TabellaLogUtenti", "Controllo Tabella Log Utenti Effettuato", kTabellaLogUtentiCampi, kTabellaLogUtentiIndici, false};

}  // namespace

// Gives a view of kTabelle, not a copy. The array is constant and lasts as long as the program, so
// the span and references to its rows can be kept, and there is nothing to free.
std::span<const DefinizioneTabella> TabelleArchivio()
{
    return kTabelle;
}

// The single way to the log table's definition from outside this unnamed namespace. The reference
// is to a constant that lasts for the whole run, and ComeTableDef accepts it just like a row of
// kTabelle.
const DefinizioneTabella& TabellaLogUtentiDef()
{
    return kTabellaLogUtenti;
}

// Looks a table up by its archive name, letter case not counted: "testate" finds Testate. The
// second text of a row is not compared, so "TabellaTestate" gives a null pointer, as do an empty
// name and "TabellaLogUtenti". The caller has to test the result before using it. The pointer
// leads into kTabelle, stays valid for the whole run and must not be deleted.
const DefinizioneTabella* TrovaTabella(const QString& nome)
{
    // The loop variable has to be a reference: its address is returned, and the address of a copy
    // would be dead once the function ends. The names differ from one another even without regard
    // to case, so the first match is the one possible match.
    for (const DefinizioneTabella& t : kTabelle)
        if (nome.compare(QLatin1String(t.nome), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Turns one constant field row into the description the database layer works with. The text is
// copied into a QString. The chiaveDi of a key field is not passed on here, so a field built this
// way looks like an ordinary Memo; the tie to its source field goes through ChiaviRicerca instead.
db::FieldDef ComeFieldDef(const DefinizioneCampo& c)
{
    db::FieldDef f;
    f.name = QString::fromLatin1(c.nome);
    f.type = c.tipo;
    // The size is passed on as written. It is 0 for the types other than Text, and also for three
    // Text fields of TabellaScontriniEmessi, so 0 must not be read as proof that a field isn't
    // text.
    f.size = c.dimensione;
    // This allows the zero-length string and says nothing about Null. Among the text fields it is
    // false just for NomeVar in Variabili and DescrizionePagamento in TabellaPagamenti, the two
    // texts that serve as a primary key by themselves.
    f.allowZeroLength = c.lunghezzaZero;
    return f;
}

// Turns one constant index row into the database layer's description. It does not check that the
// fields exist in the table, so a name misspelled in an index row passes through here unchanged.
db::IndexDef ComeIndexDef(const DefinizioneIndice& i)
{
    db::IndexDef d;
    d.name = QString::fromLatin1(i.nome);
    // The fields are written as one text with semicolons between them and become a list here:
    // "DataDoc;NroDoc;TipoDoc" gives three names. Their order counts, as it decides which searches
    // the index can serve.
    d.fields = db::splitFieldList(QString::fromLatin1(i.campi));
    // Both flags are copied apart and neither is derived from the other. A row marked primary has
    // to be marked unique in its own right, as the rows above do.
    d.primary = i.primario;
    d.unique = i.univoco;
    return d;
}

// Collects the name-to-key pairs from the field rows themselves, so a new key needs just its fifth
// value in the table's fields. Each result holds table, source field and key field, for example
// TabellaAnagrafiche, Cognome, CognomeChiave. As the tables stand this gives five: three of
// TabellaAnagrafiche, then the one of TabellaNominativiAggiuntivi, then the one of Testate.
std::vector<db::SearchKeyDef> ChiaviRicerca()
{
    std::vector<db::SearchKeyDef> v;
    // Fields written with four values have no chiaveDi and are passed over by the test inside. The
    // source comes before the key in the result, while in the field row the key's own name comes
    // first; swapping the two would make the key the source of the name.
    for (const DefinizioneTabella& t : TabelleArchivio())
        for (const DefinizioneCampo& c : t.campi)
            if (c.chiaveDi)
                v.push_back({QString::fromLatin1(t.nome), QString::fromLatin1(c.chiaveDi), QString::fromLatin1(c.nome)});
    return v;
}

namespace {
// Every connection the program opens keeps the keys of the archive's names.
const bool kChiaviDichiarate = [] {
    // The constant exists for this call: its initializer runs with the program's static
    // initialization, normally before main, so that no code has to remember to declare the keys
    // before opening a connection. The tables read here are constexpr and therefore ready whatever
    // order the source files are initialized in. What declareSearchKeys itself relies on has to be
    // usable that early too.
    db::declareSearchKeys(ChiaviRicerca());
    return true;
}();
}  // namespace

// Builds the complete description of a table by sending each field and index row through the two
// converters above. It works for rows of kTabelle and for the log table alike. The result owns its
// texts and can be changed without touching the constants. The row's second and third texts and
// its closing flag are not part of it, so a caller who needs them has to keep the
// DefinizioneTabella as well.
db::TableDef ComeTableDef(const DefinizioneTabella& t)
{
    db::TableDef d;
    d.name = QString::fromLatin1(t.nome);
    // The order of the field rows is kept. A field inserted in the middle of a table above
    // therefore shifts the position of those after it in this description, which matters to code
    // that counts columns instead of naming them.
    for (const DefinizioneCampo& c : t.campi)
        d.fields.push_back(ComeFieldDef(c));
    // The indexes come in their written order too, and with their names as given. Names such as
    // PrimaryKey and SecondaryKey recur in many tables, so an index is identified by table and
    // name together.
    for (const DefinizioneIndice& i : t.indici)
        d.indexes.push_back(ComeIndexDef(i));
    return d;
}

}  // namespace archive
