#pragma once
// The archive's tables as the program expects them: per table its name, then
// its fields in order ("f" lines: name:Type, the size of a Text, "z" when the
// empty text is accepted; a Text without size takes the engine's default),
// then its indexes ("i" lines: name(fields), "P" primary, "U" unique, "M" ordered by the collation that folds every Latin letter).
// The user-log archive's table comes last.

inline const char* const kSchemaAtteso = R"(
Configurazioni
  f Indice:AutoLong RagSociale:Text200z Indirizzo:Text200z Cap:Text200z Comune:Text200z
  f Provincia:Text200z Piva:Text200z Tel:Text200z Fax:Text200z Percorso:Text200z PercorsoBackup:Text200z
  f prnDocs:Text200z Password:Text200z VisualizzaIntestazione:Long VisualizzaLogo:Long
  f SalvataggioAutomatico:Long MessaggioFineDoc:Memoz MostraMessaggioFineDoc:Long Banca:Text250z
  f Cab:Text250z Abi:Text250z Cin:Text250z CC:Text250z Iban:Text250z Agenzia:Text250z
  f PercorsoRicerca:Text250z Logo:Binary CodFis:Text200z AbilitaDiagnosticaErrori:Long
  f NumeroBackupDaMantenere:Long NascondiDataEdOraDiStampa:Long PercorsoBackupAutomatico:Text250z
  f NomePersonalizzazione:Text250z prnPdf:Text250z IvaSpiaggia:Double StagionaleDal:Text50z
  f StagionaleAl:Text50z RigheSpiaggia:Long ColonneSpiaggia:Long
  f PercorsoSalvataggioImmaginiSpiaggia:Text250z IvaAbbuonoSpiaggia:Double ListinoProposto:Text50z
  f ProponiPagatoInFatturaRicevuta:Long GiorniPreavviso:Long ClausoleContrattoPrenotazione:Memoz
  f MostraClausoleContrattoPrenotazione:Long UtilizzaContrattoA4:Boolean UtilizzaContrattoA5:Boolean
  f AbilitaGestioneLettoreChiaviElettroniche:Long prnPos:Text250z DimensionePos:Text250z
  f ProponiPagatoInGiornalieroVeloce:Long AbilitaLogUtenti:Long PercorsoImmagineSfondo:Text250z
  f ValIva0:Double ValIva1:Double ValIva2:Double ValIva3:Double ValIva4:Double ValIva5:Double
  f ValIva6:Double ValIva7:Double ValIva8:Double MisuratoreFiscaleCollegato:Boolean
  f StampaPosSenzaAnteprima:Long PasswordPrivacy:Text200z PrenotazioneVeloce:Long
  i PrimaryKey(Indice)PU
TabellaVersione
  f Indice:AutoLong Versione:Text200z
  i PrimaryKey(Indice)PU
Stampa
  f Indice:AutoLong Descrizione:Text200z IndiceRif:Long DescrizioneMemo:Memoz
  i Primario(Indice)U Secondario(IndiceRif)
Variabili
  f NomeVar:Text50 ValoreStringa:Text200z ValoreBoolean:Boolean ValoreNumerico:Double
  i NomeVarInd(NomeVar)PU
TabellaAnagrafiche
  f Indice:AutoLong CodiceAnagrafica:Text250z RagSociale:Text250z Nome:Text250z Cognome:Text250z
  f Indirizzo:Text250z Cap:Text250z Comune:Text250z Provincia:Text250z Piva:Text250z
  f CodiceFiscale:Text250z Cellulare:Text250z Telefono:Text250z Fax:Text250z Email:Text250z Web:Text250z
  f Note:Memoz TipoDocumento:Text250z NumeroDocumento:Text250z DataDocumento:Date
  f RagSocialeChiave:Memoz CognomeChiave:Memoz NomeChiave:Memoz
  i PrimaryKey(Indice)PU SecondaryKey(CodiceAnagrafica)U RagSocialeInd(RagSociale) CognomeInd(Cognome)
  i NomeInd(Nome) IndiceCodiceAnagrafica_ind(Indice;CodiceAnagrafica)
  i RagSocialeChiave_ind(RagSocialeChiave;RagSociale) CognomeChiave_ind(CognomeChiave;Cognome)
  i NomeChiave_ind(NomeChiave;Nome)
TabellaNominativiAggiuntivi
  f Indice:AutoLong IndicePrenotazioneAssociata:Long NumeroRiga:Long Nominativo:Text250z
  f RecapitoTel:Text250z Tipo:Text250z NominativoChiave:Memoz
  i PrimaryKey(Indice)PU IndicePrenotazioneAssociata_ind(IndicePrenotazioneAssociata) Nominativo_ind(Nominativo)
  i PrenotazioneNominativo_ind(IndicePrenotazioneAssociata;Nominativo) NominativoChiave_ind(NominativoChiave;Nominativo)
Stampa2
  f Indice:AutoLong Des1:Text250z Des2:Text250z Des3:Text250z Des4:Text250z Des5:Text250z Des6:Text250z
  f IndiceRif:Long Grassetto:Long Des7:Text250z Des8:Text250z Des9:Text250z
  i Primario(Indice)U Secondrio(IndiceRif)
Testate
  f DataDoc:Date NroDoc:Long TipoDoc:Text50z RagSociale:Text255z Nome:Text50z Cognome:Text50z
  f Indirizzo:Text50z Cap:Text50z Citta:Text50z Provincia:Text50z Piva:Text50z CodFis:Text50z
  f Pagamento:Text50z banca:Text50z cab:Text50z abi:Text50z agenzia:Text50z imponibile:Double
  f totale:Double iva0:Double iva1:Double iva2:Double iva3:Double iva5:Double Annotazioni:Text200z
  f RifDataDoc:Text50z RifTipoDoc:Text50z RifNroDoc:Text50z NroCC:Text50z iva4:Double
  f BoTrasporto:Text10z BoDataTrasporto:Text50z BoOraTrasporto:Text50z BoCausale:Text50z
  f BoDestIndirizzo:Text50z BoDestCap:Text50z BoDestCitta:Text50z BoDestPr:Text50z
  f BoVettRagSociale:Text50z BoVettIndirizzo:Text50z BoVettCap:Text50z BoVettCitta:Text50z
  f BoVettPr:Text50z BoAspetto:Text50z BoNrColli:Text50z BoPeso:Text50z BoPorto:Text50z
  f BoFatturata:Text50z NonStamparePrezziDoc:Boolean BoTrasportoAMezzo:Text50z Imp0:Double Imp1:Double
  f Imp2:Double Imp3:Double Imp4:Double Imp5:Double RiOggetto:Memoz RiNota:Memoz RiCompenso:Double
  f RiRivalsa:Double RiIva:Double RiTotale:Double RiRitenuta:Double RiNetto:Double RiPrivato:Boolean
  f RiContributo:Double SpeseTrasporto:Double Cin:Text50z ScontoPerc:Double ScontoVal:Double
  f SpeseVarie:Double InfoTel:Text50z InfoCell:Text50z InfoFax:Text50z InfoEmail:Text50z InfoWeb:Text50z
  f InfoNote:Memoz NroDecEuro:Integer ScontoPerc2:Double Agente:Text50z DescrizioneAgente:Text200z
  f PercentualeProvvigione:Double var1:Text50z var2:Text50z var3:Text50z var4:Text50z Documento:Text50z
  f LocalitaNascita:Text50z ProvincaNasciata:Text50z Sesso:Text50z DataNascita:Date TipoCliFor:Text50z
  f Codice:Text50z CodCliFor:Long Iban:Text50z NonStampareQuantitaDoc:Boolean StampaTotaleSuDDT:Boolean
  f CliForVar1:Text200z Targa:Text200z Modello:Text200z Mezzo:Text200z Proprietario:Text200z
  f ScontoMerceDes:Text200z ScontoMerceVal:Double RagSocialeXXL:Text255z BoDestRagSociale:Text255z
  f RiProvvigioni:Double RiEnasarcoSN:Boolean RiEnasarco:Double RiDaPagare:Double RiPercIva:Double
  f RiPercEna:Double RiPercRit:Double RiMaxEnasarco:Double RiEsenteIva:Boolean
  f RiAnnoDiRiferimento:Text200z RiBaStampata:Boolean Indice:AutoLong RiDataDiRiferimento:Date
  f CalcolaRitenuta:Long PercentualeRitenuta:Double ValoreRitenuta:Double ScontoValIvato:Double
  f SpeseTrasportoIvato:Double PrezziIvaInclusa:Long StampaPrezziSuDDT:Boolean CodiceCliente:Text200z
  f Listino:Text50z Evaso:Long StampaTotaleQta:Boolean IndiceDocumentoCollegato:Long Pagato:Long
  f SaldatoInData:Date iva6:Double iva7:Double iva8:Double Imp6:Double Imp7:Double Imp8:Double
  f NumeroPrenotazioneRiferimento:Long DataPrenotazioneRiferimento:Date
  f TipoPrenotazioneRiferimento:Text255z RagSocialeChiave:Memoz
  i NroDocind(NroDoc) Primario(DataDoc;NroDoc;TipoDoc)PU VettoreInd(BoVettRagSociale)
  i RagSociale_ind(RagSociale) RifDataDoc_ind(RifDataDoc) RifTipoDoc_ind(RifTipoDoc)
  i RifNroDoc_ind(RifNroDoc) IndiceDocumentoCollegato_ind(IndiceDocumentoCollegato)
  i TipoDocDataDoc_ind(TipoDoc;DataDoc;NroDoc)
  i ListaDocumenti_ind(TipoDoc;DataDoc;NroDoc;RagSociale;imponibile;totale;ScontoVal;ScontoMerceVal)
  i PeriodoDocumenti_ind(DataDoc;TipoDoc;NroDoc;RagSociale;imponibile;totale;ScontoVal;ScontoMerceVal)
  i PrenotazioneRiferimento_ind(NumeroPrenotazioneRiferimento;DataPrenotazioneRiferimento)
  i RagSocialeChiave_ind(RagSocialeChiave;RagSociale)
Righe
  f NroDoc:Long DataDoc:Date TipoDoc:Text50z RigaDoc:Long Qta:Double Descrizione:Text200z Prezzo:Double
  f Iva:Double Totale:Double um:Text50z CodProdotto:Text50z Matricola:Text50z ChiMovimenta:Text50z
  f ScontoArt:Double Indice:Long CodArt:Text50z Reparto:Text50z Gruppo:Text50z PrezzoIvaInclusa:Double
  f NroStampe:Double Vuoto:Text1z IndiceRiga:AutoLong Stato:Text20z TotaleIvato:Double Evaso:Long
  f TeC1:Text200z TeC2:Text200z TeC3:Text200z
  i Descrizione_ind(Descrizione) Primario(DataDoc;NroDoc;TipoDoc;RigaDoc)PU
TabellaPagamenti
  f DescrizionePagamento:Text50 Nota:Text200z NumeroDiRate:Long GiorniTraRate:Long
  f DecorrenzaRate:Text50z MesiTraRate:Long GiorniDaPrimaRata:Long MesiDaPrimaRata:Long
  f RipartizioneIva:Text50z SegnaPagato:Long InStampaRiba:Long
  i Descrizione_ind(DescrizionePagamento)PU
Pagamenti
  f Indice:AutoLong TipoDiPagamento:Text50z TipoDoc:Text50z DataDoc:Date NroDoc:Long CodCliente:Text50z
  f DesCliente:Text200z ImportoFattura:Double DataSaldo:Date ImportoSaldo:Double Saldato:Text50z
  f Note:Text200z DescrizionePagamento:Text50z DataScadenzaRata:Date Agente:Text50z
  f PercentualeProvvigione:Double ValoreProvvigione:Double ValoreSaldatoProvvigione:Double
  f StatoProvvigione:Text50z Vuoto:Text1z TipoCliFor:Text50z
  i Primario(DataDoc;NroDoc;TipoDoc;Indice)PU DesCliente_ind(DesCliente)
TabellaDocumenti
  f Indice:AutoLong TipoDoc:Text200z IndiceGruppo:Long Gruppo:Text200z
  i IndiceInd(Indice)PU
TabellaListinoSpiaggia
  f Indice:AutoLong Listino:Text50z Codice:Text50z Descrizione:Text250z Dal:Date Al:Date Prezzo:Double
  f Iva:Double Giorni:Text50z Settore:Text50z Tipo:Text250z
  i PrimaryKey(Indice)PU
TabellaTipologieAttrezzatureSpiaggia
  f Indice:AutoLong Attrezzatura:Text250z Note:Memoz CodiceAttrezzatura:Text50z Qta:Double
  i PrimaryKey(Indice)PU SecondaryKey(CodiceAttrezzatura)U
TabellaSettoriSpiaggia
  f Indice:AutoLong Settore:Text250z Note:Memoz Colore:Double CodiceSettore:Text50z
  i PrimaryKey(Indice)PU SecondaryKey(CodiceSettore)U
TabellaStrutturaSpiaggia
  f Indice:AutoLong Numero:Text50z CodiceArticolo:Text50z ColoreArticolo:Double X:Long Y:Long
  f CodiceSettore:Text50z ColoreSettore:Double
  i PrimaryKey(Indice)PU
TabellaTipologieArticoliSpiaggia
  f Indice:AutoLong Articolo:Text250z Colore:Double CodiceArticolo:Text50z
  f PercorsoImmagineArticoloLibero:Text250z PercorsoImmagineArticoloOccupato:Text250z
  f AltezzaArticoloLibero:Double LarghezzaArticoloLibero:Double AltezzaArticoloOccupato:Double
  f LarghezzaArticoloOccupato:Double Tipo:Text250z
  i PrimaryKey(Indice)PU SecondaryKey(CodiceArticolo)U
TabellaTipologiePacchettiSpiaggia
  f Indice:AutoLong CodicePacchetto:Text50z Pacchetto:Text250z
  i PrimaryKey(Indice)PU SecondaryKey(CodicePacchetto)U
TabellaAssociataTipologiePacchettiSpiaggia
  f Indice:AutoLong IndiceRiga:Long IndiceAssociato:Long CodicePacchetto:Text50z Codice:Text50z
  f Descrizione:Text250z Qta:Double Tipo:Text250z
  i PrimaryKey(Indice)PU
TabellaPrenotazioniSpiaggia
  f Indice:AutoLong NumeroPrenotazione:Long DataPrenotazione:Date NotePrenotazione:Memoz
  f ListinoArticoli:Text50z TotaleAcconto:Double Totale:Double Abbuono:Double Stato:Text50z Saldato:Long
  f Riferimento:Text250z SaldatoInData:Date EseguitaFatturaRicevuta:Long
  f CodiceSchedaElettronica:Text250z IndiceClienteIntestatario:Long
  f RagSocialeClienteIntestatario:Text250z CellulareClienteIntestatario:Text250z
  f TelefonoClienteIntestatario:Text250z PrenotazioneDaConfermare:Long EseguitoScontrino:Long
  f DescrizioneSaldo:Text250z TipoPagamentoSaldo:Text250z AnnoDiRiferimento:Long
  i PrimaryKey(Indice)PU IndicePrenotazione(NumeroPrenotazione;DataPrenotazione)U
  i AnnoDiRiferimento_ind(AnnoDiRiferimento) DataPrenotazione_ind(DataPrenotazione;NumeroPrenotazione)
TabellaMovimentiSpiaggia
  f Indice:AutoLong IndicePrenotazioneAssociata:Long Tipo:Text250z Descrizione:Text250z Numero:Text50z
  f Dal:Date Al:Date Qta:Double Iva:Double Dare:Double Avere:Double Data:Date CodiceArticolo:Text50z
  f Listino:Text50z IndiceRiga:Long Giornaliero:Boolean Periodo:Boolean Stagionale:Boolean
  f PrezzoUnitario:Double CodiceArticoloRiferimento:Text50z NumeroArticoloRiferimento:Text50z
  f DalRiferimento:Date AlRiferimento:Date IndiceTab:Long Settore:Text250z TipoAttrezzatura:Text250z
  f ComponentePacchetto:Long EseguitaFatturaRicevuta:Long Stato:Text250z PrenotazioneDaConfermare:Long
  f EseguitoScontrino:Long TipoPagamento:Text250z
  i PrimaryKey(Indice)PU SecondaryKey(IndicePrenotazioneAssociata) CodiceArticoloNumero(CodiceArticolo;Numero)
  i AlTipo_ind(Al;Tipo) DalTipo_ind(Dal;Tipo)
  i CodiceArticoloNumeroAl_ind(CodiceArticolo;Numero;Al) CodiceArticoloNumeroDal_ind(CodiceArticolo;Numero;Dal)
TabellaAnagraficheAssociatePrenotazioniSpiaggia
  f Indice:AutoLong IndicePrenotazioneAssociata:Long CodiceAnagrafica:Text250z RagSociale:Text250z
  f Nome:Text250z Cognome:Text250z Indirizzo:Text250z Cap:Text250z Comune:Text250z Provincia:Text250z
  f Piva:Text250z CodiceFiscale:Text250z Cellulare:Text250z Telefono:Text250z Fax:Text250z
  f NoteCliente:Memoz IndiceCliente:Long ClienteIntestatario:Long IndiceRiga:Long TipoDocumento:Text250z
  f NumeroDocumento:Text250z DataDocumento:Date Email:Text250z
  i PrimaryKey(Indice)PU SecondaryKey(IndicePrenotazioneAssociata)
TabellaUtenti
  f Indice:AutoLong Utente:Text250z Password:Text250z Anagrafiche:Long Prenotazioni:Long Documenti:Long
  f Listini:Long AnagraficheSoloLettura:Long PrenotazioniSoloLettura:Long ListiniSoloLettura:Long
  f DocumentiSoloLettura:Long StoricoPrenotazioni:Long Statistiche:Long NonAttivo:Long
  f StampaSituazionePrenotazioni:Long Planning:Long
  i PrimaryKey(Indice)PU
TabellaMovimentiSoldi
  f Indice:AutoLong IndiceMovimentoAssociato:Long TipoMovimentoAssociato:Text250z Tipo:Text250z
  f Data:Date Descrizione:Text250z Ingressi:Double Uscite:Double
  i PrimaryKey(Indice)PU Data_ind(Data;Indice) IndiceMovimentoAssociato_ind(IndiceMovimentoAssociato)
  i Tipo_ind(Tipo)
  i ElencoCassa_ind(Data;Indice;IndiceMovimentoAssociato;TipoMovimentoAssociato;Tipo;Descrizione;Uscite;Ingressi)
TabellaArticoliProposti
  f Indice:AutoLong CodiceArticolo:Text50z Articolo:Text250z Tipo:Text250z
  f CodiceArticoloProposto:Text50z ArticoloProposto:Text250z Qta:Double
  i PrimaryKey(Indice)PU SecondaryKey(CodiceArticolo)
TabellaScontriniEmessi
  f Indice:AutoLong IndicePrenotazioneAssociata:Long IndiceScontrinoAssociato:Long DataScontrino:Date
  f Tipo:Textz NumeroRiga:Long Descrizione:Text250z Quantita:Double PrezzoUnitario:Double Reparto:Textz
  f ImportoScontrino:Double TipoScontrino:Textz AnnoIngresso:Long
  i PrimaryKey(Indice)PU IndicePrenotazioneAssociata_ind(IndicePrenotazioneAssociata)
  i AnnoIngresso_ind(AnnoIngresso;IndicePrenotazioneAssociata)
TabellaIngressi
  f Indice:AutoLong NumeroIngresso:Long IndiceCliente:Long CodiceAnagrafica:Text250z RagSociale:Text250z
  f Cognome:Text250z Nome:Text250z Cellulare:Text250z Telefono:Text250z Fax:Text250z Email:Text250z
  f NoteCliente:Memoz Indirizzo:Text250z Cap:Text250z Citta:Text250z Provincia:Text250z Piva:Text250z
  f CodiceFiscale:Text250z Data:Date Ora:Date Descrizione:Text250z Prezzo:Double Quantita:Double
  f Totale:Double CodiceAbbinato:Text250z
  i PrimaryKey(Indice)PU Data_ind(Data;Ora;Indice) NumeroIngresso_ind(NumeroIngresso;Data)
ListinoIngresso
  f Indice:AutoLong Descrizione:Text250z Prezzo:Double
  i PrimaryKey(Indice)PU
TabellaSpeseAggiuntive
  f Indice:AutoLong IndicePrenotazioneAssociata:Long Data:Date Descrizione:Text250z Importo:Double
  f Iva:Double
  i PrimaryKey(Indice)PU SecondaryKey(IndicePrenotazioneAssociata)
TabellaLogUtenti
  f Indice:AutoLong Data:Date Ora:Date Utente:Text250z Descrizione:Memoz
  i PrimaryKey(Indice)PU
)";
