// The settings window: its controls, its load and the rules of its fields.
#include "settings/F_Configurazioni.h"

#include "core/Anagrafiche.h"
#include "core/Archivio.h"
#include "core/Configurazioni.h"
#include "core/Diritti.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"
#include "platform/db/Database.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "settings/Backup.h"
#include "settings/DatiComputer.h"
#include "settings/Logo.h"
#include "startup/Accesso.h"
#include "startup/GestioneUtenti.h"

namespace settings {

using namespace ui;

namespace {

// The colours are written with red in the lowest byte: 0x0000C0 is a dark red and 0xC0C0FF a light
// one, not blues.
constexpr int Grigio = 0xE0E0E0;
constexpr int RossoScuro = 0x0000C0;
constexpr int RossoChiaro = 0xC0C0FF;

const ui::Look Arial{.font = QStringLiteral("Arial"), .size = 8};

// Puts a control inside the container w. The look is taken by value, so setting its container
// leaves the shared Arial look, and any look the caller passes, unchanged. The positions given
// with it count from that container's corner.
ui::Look In(QWidget* w, ui::Look l = Arial)
{
    l.in = w;
    return l;
}

}  // namespace

// The right is tested before the form is asked for, so a user without it gets only the message and
// this function neither creates nor shows the window.
void MostraConfigurazioni()
{
    if (!core::HaDiritto(core::Diritto::Amministrazione)) {
        MsgBox(QStringLiteral("Attenzione, le configurazioni generali sono riservate all'amministratore."),
               vbExclamation);
        return;
    }
    ui::Forms::get<F_Configurazioni>().Show();
}

// Builds the controls and connects their events, but puts no stored data in them: that is the work
// of Form_Load. The tab comes first because each builder needs its page as a parent, and
// collegaRegole comes last because it uses the controls of nearly every page.
F_Configurazioni::F_Configurazioni() : Form(QStringLiteral("F_Configurazioni"))
{
    SetCaption(QStringLiteral("Configurazioni"));
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    // Sizes are in twips, 15 to a pixel at 96 dpi, so the window's inside is 800 by 600 pixels
    // there. Whatever starts below 9000 is outside it.
    SetClientSize(12000, 9000);

    SSTab1 = AddSSTab(QStringLiteral("SSTab1"), {60, 60, 11880, 8160},
                      {QStringLiteral("Generale"), QStringLiteral("Database"),
                       QStringLiteral("Stampanti - Misuratore Fiscale - Parametri Generali - IVA"),
                       QStringLiteral("Gestione Utenti"), QStringLiteral("Utility")},
                      {.font = QStringLiteral("Arial"), .size = 8, .bold = true});
    costruisciGenerale(SSTab1->Page(0));
    costruisciDatabase(SSTab1->Page(1));
    costruisciStampanti(SSTab1->Page(2));
    // The users page is built by its own object, which gets this form and the page. It must exist
    // before Form_Load runs, since that method reaches for its two password boxes.
    Utenti = std::make_unique<startup::GestioneUtenti>(*this, SSTab1->Page(3));
    costruisciUtility(SSTab1->Page(4));
    // Tabs count from 0, so 3 is "Gestione Utenti". The handler's argument is ignored and the
    // current tab is asked for instead; adding a tab before this one means changing the number
    // here and in the Page calls above.
    SSTab1->TabClick = [this](int) {
        if (SSTab1->Tab() == 3)
            Utenti->SSTab1_Click();
    };

    Command4 = AddButton(QStringLiteral("Command4"), {7740, 8340, 2040, 495}, QStringLiteral("Salva Configurazione"),
                         {.font = QStringLiteral("Arial"), .size = 8, .bold = true});
    Command1 = AddButton(QStringLiteral("Command1"), {9900, 8340, 2040, 495}, QStringLiteral("Esci"),
                         {.font = QStringLiteral("Arial"), .size = 8, .bold = true});
    Command4->Click = [this] { Command4_Click(); };
    Command1->Click = [this] { Command1_Click(); };

    // The computer's data, below the window's visible area.
    Frame14 = AddFrame(QStringLiteral("Frame14"), {60, 9300, 6000, 1500}, QStringLiteral("DATI COMPUTER"), Arial);
    MostraDati = AddButton(QStringLiteral("MostraDati"), {120, 300, 2400, 375}, QStringLiteral("Mostra Dati Computer"),
                           In(Frame14));
    MostraNome = AddCheckBox(QStringLiteral("MostraNome"), {120, 720, 1200, 255}, QStringLiteral("Nome:"), In(Frame14));
    MostraIpPrivato = AddCheckBox(QStringLiteral("MostraIpPrivato"), {120, 960, 1200, 255}, QStringLiteral("IP Privato:"),
                                  In(Frame14));
    MostraIpPubblico = AddCheckBox(QStringLiteral("MostraIpPubblico"), {120, 1200, 1200, 255},
                                   QStringLiteral("IP Pubblico:"), In(Frame14));
    lblnome = AddLabel(QStringLiteral("lblnome"), {1380, 720, 4500, 255}, QString(), In(Frame14));
    lblprivato = AddLabel(QStringLiteral("lblprivato"), {1380, 960, 4500, 255}, QString(), In(Frame14));
    lblpubblico = AddLabel(QStringLiteral("lblpubblico"), {1380, 1200, 4500, 255}, QString(), In(Frame14));
    MostraDati->Click = [this] { MostraDati_Click(); };
    // The three boxes save their state when the mouse button is released over them, so the values
    // Form_Load sets are not written back by this path. The variable names here must stay equal to
    // those Form_Load reads.
    MostraNome->MouseUp = [this](int, int, double, double) {
        salvaStatoDati(MostraNome, QStringLiteral("F_Configurazioni_MostraNome"));
    };
    MostraIpPrivato->MouseUp = [this](int, int, double, double) {
        salvaStatoDati(MostraIpPrivato, QStringLiteral("F_Configurazioni_MostraIpPrivato"));
    };
    MostraIpPubblico->MouseUp = [this](int, int, double, double) {
        salvaStatoDati(MostraIpPubblico, QStringLiteral("F_Configurazioni_MostraIpPubblico"));
    };

    // Both values are read once, when the window is built. The wait is always positive, because a
    // missing, zero or unreadable setting falls back to 10000 ms.
    PaginaIpPubblico = PaginaIpPubblicoPredefinita();
    AttesaIpPubblicoMs = AttesaIpPubblicoPredefinita();
    // Must stay after all the builders: it sets handlers through the control pointers, which are
    // not valid before the controls are made.
    collegaRegole();
}

// Defined here, where the header of GestioneUtenti is included, because destroying the object
// Utenti holds needs its complete type.
F_Configurazioni::~F_Configurazioni() = default;

void F_Configurazioni::costruisciGenerale(QWidget* p)
{
    // Makes a fixed label inside the given frame. The pointer is dropped because nothing changes
    // these labels later; a label that must change its text needs a member instead.
    auto etichetta = [&](QWidget* in, const char* nome, Twips at, const QString& testo) {
        AddLabel(QString::fromLatin1(nome), at, testo, In(in));
    };
    FrameDati = AddFrame(QStringLiteral("FrameDati"), {120, 480, 5700, 2520}, QStringLiteral("DATI"), In(p));
    etichetta(FrameDati, "Label1", {120, 330, 1500, 255}, QStringLiteral("Rag. Sociale:"));
    RagSociale = AddTextBox(QStringLiteral("RagSociale"), {1680, 300, 3840, 315}, {}, In(FrameDati));
    etichetta(FrameDati, "Label2", {120, 690, 1500, 255}, QStringLiteral("Indirizzo:"));
    Indirizzo = AddTextBox(QStringLiteral("Indirizzo"), {1680, 660, 3840, 315}, {}, In(FrameDati));
    etichetta(FrameDati, "Label3", {120, 1050, 1500, 255}, QStringLiteral("Cap/Comune/Pr:"));
    Cap = AddTextBox(QStringLiteral("Cap"), {1680, 1020, 720, 315}, {}, In(FrameDati));
    Comune = AddTextBox(QStringLiteral("Comune"), {2460, 1020, 2400, 315}, {}, In(FrameDati));
    // The look is built by a lambda called on the spot, a pattern used throughout the builders: it
    // starts from In() and changes single fields. Here it limits the text to the two letters of an
    // Italian province.
    Provincia = AddTextBox(QStringLiteral("Provincia"), {4920, 1020, 600, 315}, {}, [&] {
        Look l = In(FrameDati);
        l.maxLength = 2;
        return l;
    }());
    etichetta(FrameDati, "Label4", {120, 1410, 1500, 255}, QStringLiteral("P.Iva/Cod. Fis.:"));
    // An Italian VAT number has 11 digits and a personal tax code 16 characters, hence the two
    // limits. The check of CodFis in collegaRegole counts on the same 16, so the two must change
    // together.
    Piva = AddTextBox(QStringLiteral("Piva"), {1680, 1380, 1500, 315}, {}, [&] {
        Look l = In(FrameDati);
        l.maxLength = 11;
        return l;
    }());
    CodFis = AddTextBox(QStringLiteral("CodFis"), {3240, 1380, 2280, 315}, {}, [&] {
        Look l = In(FrameDati);
        l.maxLength = 16;
        return l;
    }());
    etichetta(FrameDati, "Label5", {120, 1770, 1500, 255}, QStringLiteral("Tel/Fax:"));
    Tel = AddTextBox(QStringLiteral("Tel"), {1680, 1740, 1860, 315}, {}, In(FrameDati));
    Fax = AddTextBox(QStringLiteral("Fax"), {3600, 1740, 1920, 315}, {}, In(FrameDati));
    VisualizzaIntestazione = AddCheckBox(QStringLiteral("VisualizzaIntestazione"), {1680, 2130, 2400, 255},
                                         QStringLiteral(" Visualizza in Stampa"), [&] {
                                             Look l = In(FrameDati);
                                             l.align = vbRightJustify;  // the caption left of the box
                                             return l;
                                         }());
    // Never seen by the operator: the box is invisible and only carries a text. collegaRegole
    // gives it no rule.
    NomePersonalizzazione = AddTextBox(QStringLiteral("NomePersonalizzazione"), {120, 7200, 2000, 315}, {},
                                       [&] {
                                           Look l = In(p);
                                           l.visible = false;
                                           return l;
                                       }());

    FrameLogo = AddFrame(QStringLiteral("FrameLogo"), {5940, 480, 5820, 2520}, QStringLiteral("LOGO"), In(p));
    Logo = AddImage(QStringLiteral("Logo"), {120, 300, 2700, 2040}, [&] {
        Look l = In(FrameLogo);
        l.stretch = true;
        l.border = 1;
        return l;
    }());
    VisualizzaLogo = AddCheckBox(QStringLiteral("VisualizzaLogo"), {3000, 300, 2640, 255},
                                 QStringLiteral(" Visualizza in Stampa"), [&] {
                                     Look l = In(FrameLogo);
                                     l.align = vbRightJustify;  // the caption left of the box
                                     return l;
                                 }());
    SelezionaImmagine = AddButton(QStringLiteral("SelezionaImmagine"), {3000, 660, 2640, 375},
                                  QStringLiteral("Seleziona Immagine"), In(FrameLogo));
    Command20 = AddButton(QStringLiteral("Command20"), {3000, 1100, 2640, 375}, QStringLiteral("Cancella Immagine"),
                          In(FrameLogo));
    AddLabel(QStringLiteral("Label6"), {3000, 1560, 2640, 600}, QStringLiteral("Formato logo 800x600 pixel (bmp, jpg)"),
             [&] {
                 Look l = In(FrameLogo);
                 l.wordWrap = true;
                 return l;
             }());

    FrameBanca = AddFrame(QStringLiteral("FrameBanca"), {120, 3120, 5700, 1800}, QStringLiteral("COORDINATE BANCARIE"),
                          In(p));
    etichetta(FrameBanca, "Label7", {120, 330, 1500, 255}, QStringLiteral("Banca:"));
    Banca = AddTextBox(QStringLiteral("Banca"), {1680, 300, 3840, 315}, {}, In(FrameBanca));
    etichetta(FrameBanca, "Label8", {120, 690, 1500, 255}, QStringLiteral("Cab/Abi/Cin/CC:"));
    Cab = AddTextBox(QStringLiteral("Cab"), {1680, 660, 900, 315}, {}, In(FrameBanca));
    Abi = AddTextBox(QStringLiteral("Abi"), {2640, 660, 900, 315}, {}, In(FrameBanca));
    Cin = AddTextBox(QStringLiteral("Cin"), {3600, 660, 500, 315}, {}, In(FrameBanca));
    CC = AddTextBox(QStringLiteral("CC"), {4160, 660, 1360, 315}, {}, In(FrameBanca));
    etichetta(FrameBanca, "Label9", {120, 1050, 1500, 255}, QStringLiteral("Iban:"));
    Iban = AddTextBox(QStringLiteral("Iban"), {1680, 1020, 3840, 315}, {}, In(FrameBanca));
    etichetta(FrameBanca, "Label10", {120, 1410, 1500, 255}, QStringLiteral("Agenzia:"));
    Agenzia = AddTextBox(QStringLiteral("Agenzia"), {1680, 1380, 3840, 315}, {}, In(FrameBanca));

    // Look for a masked box in the given frame. Form_Load sets the same "*" again on these four
    // boxes, so a different mask character has to be changed in both places.
    auto mascherata = [&](QWidget* in) {
        Look l = In(in);
        l.password = QStringLiteral("*");
        return l;
    };
    FramePassword = AddFrame(QStringLiteral("FramePassword"), {5940, 3120, 2820, 1200},
                             QStringLiteral("PASSWORD AMMINISTRATORE"), In(p));
    Password = AddTextBox(QStringLiteral("Password"), {120, 360, 2580, 315}, {}, mascherata(FramePassword));
    ConfermaPassword = AddTextBox(QStringLiteral("ConfermaPassword"), {120, 760, 2580, 315}, {},
                                  mascherata(FramePassword));
    // Form_Load decides whether this frame is seen, and a key pressed in the administrator's
    // password boxes can bring it up; see collegaRegole.
    FPrivacy = AddFrame(QStringLiteral("FPrivacy"), {8940, 3120, 2820, 1200}, QStringLiteral("PASSWORD PRIVACY"), In(p));
    PasswordPrivacy = AddTextBox(QStringLiteral("PasswordPrivacy"), {120, 360, 2580, 315}, {}, mascherata(FPrivacy));
    ConfermaPasswordPrivacy = AddTextBox(QStringLiteral("ConfermaPasswordPrivacy"), {120, 760, 2580, 315}, {},
                                         mascherata(FPrivacy));
}

// Builds the page for deleting old data, for the backups by hand and automatic, for the restore
// and for the creation of the archive. The frames without a member are only containers, reached
// through their children.
void F_Configurazioni::costruisciDatabase(QWidget* p)
{
    FrameStorico = AddFrame(QStringLiteral("FrameStorico"), {120, 480, 5700, 1560},
                            QStringLiteral("CANCELLAZIONE STORICO PRENOTAZIONI / DOCUMENTI"), In(p));
    AddLabel(QStringLiteral("Label11"), {120, 390, 1200, 255}, QStringLiteral("Fino a data:"), In(FrameStorico));
    FinoaData = AddTextBox(QStringLiteral("FinoaData"), {1380, 360, 900, 315}, {}, In(FrameStorico));
    CancellaTutto = AddCheckBox(QStringLiteral("CancellaTutto"), {2400, 390, 3180, 255},
                                QStringLiteral("Cancellazione completa prenotazioni"), In(FrameStorico));
    EseguiCancellazione = AddButton(QStringLiteral("EseguiCancellazione"), {120, 870, 3000, 495},
                                    QStringLiteral("Esegui Cancellazione ..."), In(FrameStorico));

    Frame* inUso = AddFrame(QStringLiteral("FrameArchivioInUso"), {5940, 480, 5820, 780}, QStringLiteral("ARCHIVIO IN USO"),
                            In(p));
    // Locked, as it only shows which archive is open. Form_Load fills it when caricaRiga succeeds;
    // otherwise it stays empty.
    ArchivioInUso = AddTextBox(QStringLiteral("ArchivioInUso"), {120, 330, 5580, 315}, {}, [&] {
        Look l = In(inUso);
        l.locked = true;
        l.back = Grigio;
        l.fore = RossoScuro;
        return l;
    }());

    Frame* manuale = AddFrame(QStringLiteral("FrameBackupManuale"), {5940, 1380, 5820, 1140},
                              QStringLiteral("PERCORSO BACKUP MANUALE"), In(p));
    // Both backup path boxes share this hint, because both take a double click to choose the
    // folder.
    const QString doppio = QStringLiteral("DOPPIO CLICK PER IMPOSTARE IL PERCORSO");
    PercorsoBackup = AddTextBox(QStringLiteral("PercorsoBackup"), {120, 330, 5580, 315}, {}, [&] {
        Look l = In(manuale);
        l.tip = doppio;
        return l;
    }());
    Backup = AddButton(QStringLiteral("Backup"), {120, 720, 3000, 375}, QStringLiteral("Esegui Backup Archivio"),
                       In(manuale));

    Frame* ripristino = AddFrame(QStringLiteral("FrameRipristino"), {120, 2160, 5700, 4560},
                                 QStringLiteral("RIPRISTINO BACKUP ARCHIVI"), In(p));
    // The box is not locked, but collegaRegole cancels each character typed in it, so its text is
    // meant to come from code.
    PercorsoArchivio = AddTextBox(QStringLiteral("PercorsoArchivio"), {120, 330, 4860, 315}, {}, In(ripristino));
    Command7 = AddButton(QStringLiteral("Command7"), {5040, 330, 540, 315}, QStringLiteral("..."), [&] {
        Look l = In(ripristino);
        l.tip = QStringLiteral("SELEZIONE PERCORSO");
        return l;
    }());
    // The button is invisible, yet its handler is in use: Form_Load calls Command9_Click directly,
    // so removing the button must not remove the method.
    Command9 = AddButton(QStringLiteral("Command9"), {120, 4080, 3000, 375}, QStringLiteral("Visualizza backup effettuati"),
                         [&] {
                             Look l = In(ripristino);
                             l.visible = false;
                             return l;
                         }());
    // Its message is set from the start and the box is hidden, so showing or hiding it is enough
    // to tell the operator that the folder is empty.
    InfoCartellaBackup = AddTextBox(QStringLiteral("InfoCartellaBackup"), {120, 720, 5460, 315},
                                    QStringLiteral("Nessun file di backup presente nella cartella"), [&] {
                                        Look l = In(ripristino);
                                        l.visible = false;
                                        l.locked = true;
                                        return l;
                                    }());
    List1 = AddListBox(QStringLiteral("List1"), {120, 1080, 2700, 3300}, In(ripristino));
    AddLabel(QStringLiteral("Label12"), {2940, 1080, 2640, 255}, QStringLiteral("Data Backup Selezionato"), In(ripristino));
    // Disabled, so the operator cannot type a date; its Change event therefore follows the texts
    // set by code.
    DataBackup = AddTextBox(QStringLiteral("DataBackup"), {2940, 1380, 2640, 315}, {}, [&] {
        Look l = In(ripristino);
        l.enabled = false;
        return l;
    }());
    // Starts disabled, so no restore can be started when the window opens, before a backup has
    // been chosen.
    RipristinaDb = AddButton(QStringLiteral("RipristinaDb"), {2940, 1860, 2640, 495},
                             QStringLiteral("Ripristina Backup Selezionato..."), [&] {
                                 Look l = In(ripristino);
                                 l.enabled = false;
                                 return l;
                             }());

    Frame* automatico = AddFrame(QStringLiteral("FrameBackupAutomatico"), {5940, 2640, 5820, 1620},
                                 QStringLiteral("PERCORSO BACKUP AUTOMATICO"), In(p));
    PercorsoBackupAutomatico = AddTextBox(QStringLiteral("PercorsoBackupAutomatico"), {120, 330, 5580, 315}, {}, [&] {
        Look l = In(automatico);
        l.tip = doppio;
        return l;
    }());
    SalvataggioAutomatico = AddCheckBox(QStringLiteral("SalvataggioAutomatico"), {120, 720, 5000, 255},
                                        QStringLiteral("Abilita Salvataggio Automatico Archivi"), In(automatico));
    AddLabel(QStringLiteral("Label13"), {120, 1110, 2400, 255}, QStringLiteral("N° di Backup da mantenere"), In(automatico));
    // The minimum of 20 shown beside the box is enforced when it loses the focus. The label and
    // that rule hold the number separately.
    NumeroBackupDaMantenere = AddTextBox(QStringLiteral("NumeroBackupDaMantenere"), {2580, 1080, 720, 315}, {},
                                         In(automatico));
    AddLabel(QStringLiteral("Label14"), {3360, 1110, 1000, 255}, QStringLiteral("(Min. 20)"), In(automatico));

    Frame* creazione = AddFrame(QStringLiteral("FrameCreazione"), {5940, 4380, 5820, 1260},
                                QStringLiteral("CREAZIONE ARCHIVI"), In(p));
    Command2 = AddButton(QStringLiteral("Command2"), {120, 330, 3480, 435}, QStringLiteral("Creazione / Aggiornamento Archivio"),
                         In(creazione));
    StatoCreazione = AddTextBox(QStringLiteral("StatoCreazione"), {120, 840, 5580, 315}, {}, [&] {
        Look l = In(creazione);
        l.locked = true;
        return l;
    }());

    // The whole frame is invisible, and BackupNew with it. The box still holds the archive path
    // that Form_Load works out, so it serves as storage and not as a field for the operator.
    FramePercorsoArchivio = AddFrame(QStringLiteral("FramePercorsoArchivio"), {120, 6840, 5700, 780},
                                     QStringLiteral("PERCORSO ARCHIVIO"), [&] {
                                         Look l = In(p);
                                         l.visible = false;
                                         return l;
                                     }());
    BackupNew = AddTextBox(QStringLiteral("BackupNew"), {120, 330, 5460, 315}, {}, [&] {
        Look l = In(FramePercorsoArchivio);
        l.locked = true;
        return l;
    }());
}

// Builds the page of printers, printed messages, general parameters and VAT rates. The printer
// lists stay empty here and are filled by caricastampanti during the load.
void F_Configurazioni::costruisciStampanti(QWidget* p)
{
    Frame* messaggio = AddFrame(QStringLiteral("FrameMessaggio"), {120, 480, 6240, 1500},
                                QStringLiteral("MESSAGGIO FINE DOCUMENTI"), In(p));
    MessaggioFineDoc = AddTextArea(QStringLiteral("MessaggioFineDoc"), {120, 300, 6000, 840}, {}, [&] {
        Look l = In(messaggio);
        l.style = 2;
        return l;
    }());
    MostraMessaggioFineDoc = AddCheckBox(QStringLiteral("MostraMessaggioFineDoc"), {120, 1170, 6000, 255},
                                         QStringLiteral("Mostra in stampa messaggio fine documenti"), In(messaggio));

    Frame* stampanti = AddFrame(QStringLiteral("FrameStampanti"), {120, 2100, 6240, 2340}, QStringLiteral("STAMPANTI"),
                                In(p));
    // A second tab nested in the frame, with its own page numbers: 0 documents, 1 PDF, 2 POS, 3
    // fiscal printer. They are separate from the pages of SSTab1.
    SSTab2 = AddSSTab(QStringLiteral("SSTab2"), {120, 300, 6000, 1920},
                      {QStringLiteral("Predefinita"), QStringLiteral("Predefinita PDF"), QStringLiteral("Stampante POS"),
                       QStringLiteral("Misuratore Fiscale")},
                      In(stampanti));
    prnDocs = AddComboBox(QStringLiteral("prnDocs"), {120, 600, 5700, 315}, {}, In(SSTab2->Page(0)));
    prnPdf = AddComboBox(QStringLiteral("prnPdf"), {120, 600, 5700, 315}, {}, In(SSTab2->Page(1)));
    prnPos = AddComboBox(QStringLiteral("prnPos"), {120, 600, 5700, 315}, {}, In(SSTab2->Page(2)));
    // The choice is between these two widths only: collegaRegole cancels the keys, so no other
    // text can be typed. The box starts on "60 mm", one of its own items.
    DimensionePos = AddComboBox(QStringLiteral("DimensionePos"), {120, 1080, 1500, 315}, QStringLiteral("60 mm"),
                                In(SSTab2->Page(2)));
    DimensionePos->AddItem(QStringLiteral("60 mm"));
    DimensionePos->AddItem(QStringLiteral("80 mm"));
    DimensionePos->SetText(QStringLiteral("60 mm"));
    StampaPosSenzaAnteprima = AddCheckBox(QStringLiteral("StampaPosSenzaAnteprima"), {1800, 1110, 3000, 255},
                                          QStringLiteral("Stampa Senza Anteprima"), In(SSTab2->Page(2)));
    MisuratoreFiscaleCollegato = AddCheckBox(QStringLiteral("MisuratoreFiscaleCollegato"), {120, 660, 3000, 255},
                                             QStringLiteral("Utilizza Misuratore Fiscale"), In(SSTab2->Page(3)));
    ConfiguraMisuratoreFiscale = AddButton(QStringLiteral("ConfiguraMisuratoreFiscale"), {3300, 600, 1800, 375},
                                           QStringLiteral("CONFIGURA »"), In(SSTab2->Page(3)));
    NascondiDataEdOraDiStampa = AddCheckBox(QStringLiteral("NascondiDataEdOraDiStampa"), {120, 4560, 6240, 255},
                                            QStringLiteral("Nascondi data ed ora di stampa"), In(p));
    // Returns the same look made invisible. The controls that use it still exist and can be read
    // and written by code, so they need no null checks.
    auto nascosta = [&](Look l) {
        l.visible = false;
        return l;
    };
    AbilitaDiagnosticaErrori = AddCheckBox(QStringLiteral("AbilitaDiagnosticaErrori"), {120, 4860, 3000, 255},
                                           QStringLiteral("Abilita Diagnostica Errori"), nascosta(In(p)));
    AbilitaLogUtenti = AddCheckBox(QStringLiteral("AbilitaLogUtenti"), {3240, 4860, 2400, 255},
                                   QStringLiteral("Abilita Log Utenti"), nascosta(In(p)));

    Frame* parametri = AddFrame(QStringLiteral("FrameParametri"), {6480, 480, 5280, 4740},
                                QStringLiteral("PARAMETRI GENERALI"), In(p));
    AddLabel(QStringLiteral("Label15"), {120, 330, 3000, 255}, QStringLiteral("Listino Proposto (default)"), In(parametri));
    ListinoProposto = AddTextBox(QStringLiteral("ListinoProposto"), {3180, 300, 1980, 315}, {}, In(parametri));
    AddLabel(QStringLiteral("Label16"), {120, 690, 3000, 255}, QStringLiteral("% Aliquota Iva Listino Prezzi"),
             In(parametri));
    IvaSpiaggia = AddTextBox(QStringLiteral("IvaSpiaggia"), {3180, 660, 900, 315}, {}, In(parametri));
    // Hidden beside IvaSpiaggia, but still a live box: collegaRegole gives it the same focus rule
    // as the visible ones.
    IvaAbbuonoSpiaggia = AddTextBox(QStringLiteral("IvaAbbuonoSpiaggia"), {4260, 660, 900, 315}, {},
                                    nascosta(In(parametri)));
    AddLabel(QStringLiteral("Label17"), {120, 1050, 3900, 255}, QStringLiteral("Giorni di preavviso scadenza prenotazione"),
             In(parametri));
    GiorniPreavviso = AddTextBox(QStringLiteral("GiorniPreavviso"), {4080, 1020, 900, 315}, {}, In(parametri));
    Frame* stagionale = AddFrame(QStringLiteral("FrameStagionale"), {120, 1380, 5040, 720},
                                 QStringLiteral("IMPOSTA STAGIONALE"), In(parametri));
    AddLabel(QStringLiteral("Label18"), {120, 330, 420, 255}, QStringLiteral("Dal:"), In(stagionale));
    StagionaleDal = AddTextBox(QStringLiteral("StagionaleDal"), {560, 300, 900, 315}, {}, In(stagionale));
    AddLabel(QStringLiteral("Label19"), {1500, 330, 800, 255}, QStringLiteral("(gg/mm)"), In(stagionale));
    AddLabel(QStringLiteral("Label20"), {2520, 330, 420, 255}, QStringLiteral("Al:"), In(stagionale));
    StagionaleAl = AddTextBox(QStringLiteral("StagionaleAl"), {2960, 300, 900, 315}, {}, In(stagionale));
    AddLabel(QStringLiteral("Label21"), {3900, 330, 800, 255}, QStringLiteral("(gg/mm)"), In(stagionale));
    // Running height of the next row, shared by the check boxes and the two option buttons. The
    // four check boxes take 2180, 2460, 2740 and 3020, the options 3300 and 3580. The last ends at
    // 3835, just above the VAT frame at 3900, so one more row would run into that frame unless it
    // is moved.
    int y = 2180;
    // Adds a check box at the current height and then moves y down by 280. The order of the calls
    // is thus the order on the screen.
    auto spunta = [&](const char* nome, const QString& testo) {
        CheckBox* c = AddCheckBox(QString::fromLatin1(nome), {120, double(y), 5040, 255}, testo, In(parametri));
        y += 280;
        return c;
    };
    ProponiPagatoInFatturaRicevuta = spunta("ProponiPagatoInFatturaRicevuta",
                                            QStringLiteral("Proponi \"Pagato\" in fattura / ricevuta"));
    ProponiPagatoInGiornalieroVeloce = spunta("ProponiPagatoInGiornalieroVeloce",
                                              QStringLiteral("Proponi \"Pagato\" in giornaliero veloce"));
    PrenotazioneVeloce = spunta("PrenotazioneVeloce",
                                QStringLiteral("Prenotazione Veloce (registrazione automatica senza avvisi)"));
    AbilitaGestioneLettoreChiaviElettroniche = spunta("AbilitaGestioneLettoreChiaviElettroniche",
                                                      QStringLiteral("Abilita Gestione Lettore Chiavi Elettroniche"));
    UtilizzaContrattoA4 = AddOptionButton(QStringLiteral("UtilizzaContrattoA4"), {120, double(y), 5040, 255},
                                          QStringLiteral("Utilizza \"Contratto\" Prenotazione in formato A4"),
                                          In(parametri));
    y += 280;
    UtilizzaContrattoA5 = AddOptionButton(QStringLiteral("UtilizzaContrattoA5"), {120, double(y), 5040, 255},
                                          QStringLiteral("Utilizza \"Contratto\" Prenotazione in formato A5"),
                                          In(parametri));
    Frame* ive = AddFrame(QStringLiteral("FrameIve"), {120, 3900, 5040, 720}, QStringLiteral("ALIQUOTE  IVA  DOCUMENTI"),
                          In(parametri));
    // The index is part of the control's name and sets its place: box 0 starts at 120 and box 8 at
    // 4520, ending at 5000 inside a frame 5040 wide. Another box would not fit at this spacing.
    for (int k = 0; k <= 8; ++k)
        Iva[k] = AddTextBox(QStringLiteral("Iva%1").arg(k), {120 + 550.0 * k, 300, 480, 315}, {}, In(ive));
    // Rate 0 cannot be edited. This is why collegaRegole connects the LostFocus rule from index 1
    // on.
    Iva[0]->SetEnabled(false);

    Frame* clausole = AddFrame(QStringLiteral("FrameClausole"), {120, 5340, 11640, 2640},
                               QStringLiteral("CLAUSOLE \"CONTRATTO\" PRENOTAZIONE"), In(p));
    ClausoleContrattoPrenotazione = AddTextArea(QStringLiteral("ClausoleContrattoPrenotazione"), {120, 300, 11400, 1900},
                                                {}, [&] {
                                                    Look l = In(clausole);
                                                    l.style = 2;
                                                    return l;
                                                }());
    MostraClausoleContrattoPrenotazione = AddCheckBox(QStringLiteral("MostraClausoleContrattoPrenotazione"),
                                                      {120, 2280, 6000, 255},
                                                      QStringLiteral("Mostra in stampa clausole \"Contratto\" Prenotazione"),
                                                      In(clausole));
}

// Builds the page of the customer import and of the deletion of the users' log.
void F_Configurazioni::costruisciUtility(QWidget* p)
{
    Frame* importazione = AddFrame(QStringLiteral("FrameImportazione"), {120, 480, 6000, 1560},
                                   QStringLiteral("IMPORTAZIONE DATI"), In(p));
    Command5 = AddButton(QStringLiteral("Command5"), {120, 360, 3000, 375}, QStringLiteral("Importa Anagrafiche Clienti da:"),
                         In(importazione));
    // Disabled with a single text and no items: it tells the operator which source the import
    // reads, and is not a choice.
    Combo1 = AddComboBox(QStringLiteral("Combo1"), {3240, 390, 2580, 315}, QStringLiteral("Ondaris 2007"), [&] {
        Look l = In(importazione);
        l.enabled = false;
        return l;
    }());
    CancellaAnagraficheEsistenti = AddCheckBox(QStringLiteral("CancellaAnagraficheEsistenti"), {120, 900, 3600, 255},
                                               QStringLiteral("Cancella Anagrafiche Esistenti"), In(importazione));
    // Checked and then disabled, so the operator sees that an import deletes the existing records
    // but cannot turn this off.
    CancellaAnagraficheEsistenti->SetValue(vbChecked);
    CancellaAnagraficheEsistenti->SetEnabled(false);
    Command11 = AddButton(QStringLiteral("Command11"), {120, 2280, 3000, 495}, QStringLiteral("Cancella Log Utenti"), In(p));
}

// ---- field rules ------------------------------------------------------------------------

void F_Configurazioni::collegaRegole()
{
    // The order of this list is the path of the Enter key through the company and bank fields. It
    // follows the layout of the page, so a new field must be put at its place on the screen and
    // not simply at the end.
    const std::vector<TextBox*> catena = {RagSociale, Indirizzo, Cap, Comune, Provincia, Piva, CodFis, Tel,
                                          Fax,        Banca,     Cab, Abi,    Cin,       CC,   Iban,   Agenzia};
    for (size_t i = 0; i < catena.size(); ++i) {
        TextBox* box = catena[i];
        // On entry the cursor goes after the last character with nothing selected, so typing adds
        // to the text. The pointer is captured by value because the loop variable is gone when the
        // handler runs.
        box->GotFocus = [box] {
            box->SetSelStart(int(box->Text().size()));
            box->SetSelLength(0);
        };
        // The last box, Agenzia, has no next one and gets no KeyPress handler. Without this test
        // the index would run past the end of the list.
        if (i + 1 < catena.size()) {
            TextBox* dopo = catena[i + 1];
            box->KeyPress = [dopo](int& KeyAscii) {
                // 13 is Enter. Setting KeyAscii to 0 cancels the key, so the box does not handle
                // it as well before the focus moves on.
                if (KeyAscii == 13) {
                    KeyAscii = 0;
                    dopo->SetFocus();
                }
            };
        }
    }
    // These short values are selected whole on entry, so typing replaces them, unlike the fields
    // of the chain above.
    for (TextBox* box : {ListinoProposto, IvaSpiaggia, IvaAbbuonoSpiaggia, GiorniPreavviso, StagionaleDal, StagionaleAl,
                         FinoaData})
        box->GotFocus = [box] {
            box->SetSelStart(0);
            box->SetSelLength(int(box->Text().size()));
        };
    // Rewrites the text as the plain number core::Val reads in it, then turns 0 into 1. An empty
    // box reads as 0 and so also becomes "1", the same value Form_Load starts from.
    GiorniPreavviso->LostFocus = [this] {
        GiorniPreavviso->SetText(core::TestoNumero(core::Val(GiorniPreavviso->Text())));
        if (core::Val(GiorniPreavviso->Text()) == 0)
            GiorniPreavviso->SetText(QStringLiteral("1"));
    };
    // Raises a number under 20 when the box is left: "12" becomes "20", while "40" stays as typed.
    // The text is replaced without a message.
    NumeroBackupDaMantenere->LostFocus = [this] {
        if (core::Val(NumeroBackupDaMantenere->Text()) < 20)
            NumeroBackupDaMantenere->SetText(QStringLiteral("20"));
    };
    // A wrong number only gives a warning: the text stays and the focus is not brought back, so
    // the operator can go on.
    Piva->LostFocus = [this] {
        if (!core::ControllaPartitaIva(Piva->Text()))
            MsgBox(QStringLiteral("Controllare Partita Iva"), vbExclamation);
    };
    // Each edit first takes the warning colour away. The key's release comes after the change, so
    // KeyUp can colour the box again for the text as it now stands.
    CodFis->Change = [this] { CodFis->SetBackColor(vbWindowBackground); };
    // The code is judged only at its full 16 characters, so a code being typed is not marked as
    // wrong. ControllaCodiceFiscale returns an empty text for a good code, and any other answer
    // turns the box light red.
    CodFis->KeyUp = [this](int&, int) {
        if (CodFis->Text().size() == 16 && !core::ControllaCodiceFiscale(CodFis->Text()).isEmpty())
            CodFis->SetBackColor(RossoChiaro);
    };
    // 8 is Backspace, the one character let through: a printer's name can be erased, to leave no
    // printer, but not typed. Names thus come from the list.
    for (ComboBox* c : {prnDocs, prnPdf, prnPos})
        c->KeyPress = [](int& KeyAscii) {
            if (KeyAscii != 8)
                KeyAscii = 0;
        };
    // KeyPress stops the characters and KeyDown the keys that give none, such as Delete and the
    // arrows. With only the first, the text could still be altered from the keyboard.
    DimensionePos->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    DimensionePos->KeyDown = [](int& KeyCode, int) { KeyCode = 0; };
    for (int k = 1; k <= 8; ++k)
        Iva[k]->LostFocus = [this, k] { IvaLostFocus(k); };

    // The second argument chooses the flag to raise: false for the administrator's pair, true for
    // the privacy pair.
    collegaPassword(Password, false);
    collegaPassword(ConfermaPassword, false);
    collegaPassword(PasswordPrivacy, true);
    collegaPassword(ConfermaPasswordPrivacy, true);
    // 119 is the Windows key code of F8. With full access it shows the privacy frame even when
    // Form_Load has hidden it for want of a privacy password, so that a first one can be entered.
    for (TextBox* box : {Password, ConfermaPassword})
        box->KeyDown = [this](int& KeyCode, int) {
            if (KeyCode == 119 && core::AccessoCompleto)
                FPrivacy->SetVisible(true);
        };

    ConfiguraMisuratoreFiscale->Click = [this] { ConfiguraMisuratoreFiscale_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Backup->Click = [this] { Backup_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    List1->Click = [this] { List1_Click(); };
    // The text of this disabled box is set by code, so the event links a choice made elsewhere to
    // what depends on the date.
    DataBackup->Change = [this] { DataBackup_Change(); };
    Command7->Click = [this] { Command7_Click(); };
    PercorsoBackup->DblClick = [this] { PercorsoBackup_DblClick(); };
    PercorsoBackupAutomatico->DblClick = [this] { PercorsoBackupAutomatico_DblClick(); };
    // A path can also be typed, so it is handled when the box loses the focus as well as on the
    // double click.
    PercorsoBackup->LostFocus = [this] { PercorsoBackup_LostFocus(); };
    PercorsoBackupAutomatico->LostFocus = [this] { PercorsoBackupAutomatico_LostFocus(); };
    // Cancels every character, Backspace included, so the folder is not edited by hand.
    PercorsoArchivio->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    RipristinaDb->Click = [this] { RipristinaDb_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    EseguiCancellazione->Click = [this] { EseguiCancellazione_Click(); };
    FinoaData->LostFocus = [this] { FinoaData_LostFocus(); };
    Command5->Click = [this] { Command5_Click(); };
    SelezionaImmagine->Click = [this] { SelezionaImmagine_Click(); };
    Command20->Click = [this] { Command20_Click(); };
}

// Records that the operator touched a password. Both boxes of a pair raise the same flag, so
// editing either the password or its confirmation is enough to mark the pair as changed.
void F_Configurazioni::collegaPassword(ui::TextBox* box, bool privacy)
{
    // The boxes stay masked while they have the focus too.
    box->Change = [this, privacy] {
        // Texts set by Form_Load also raise Change. Without this test, opening the window would
        // count as editing the passwords.
        if (caricamento_)
            return;
        (privacy ? privacyModificata_ : passwordModificata_) = true;
    };
}

// ---- load ------------------------------------------------------------------------------

void F_Configurazioni::caricastampanti()
{
    // Documents and POS offer every installed printer, while the PDF list takes only names that
    // contain "PDF" in any case, so "Stampa pdf" is included. Items are added without clearing
    // first, so the three lists are expected to be empty.
    for (const core::Stampante& s : core::StampantiInstallate())
        prnDocs->AddItem(s.DeviceName);
    for (const core::Stampante& s : core::StampantiInstallate())
        if (s.DeviceName.contains(QLatin1String("PDF"), Qt::CaseInsensitive))
            prnPdf->AddItem(s.DeviceName);
    for (const core::Stampante& s : core::StampantiInstallate())
        prnPos->AddItem(s.DeviceName);
}

// Fills the window in layers: defaults first, then what is stored, so that a later step replaces
// an earlier one. If caricaRiga fails, the defaults remain.
void F_Configurazioni::Form_Load()
{
    // Held until the end of the load to keep the password flags down. A new early return must
    // clear it first, or later edits of the passwords would go unrecorded.
    caricamento_ = true;
    CenterOnScreen(-200);
    salvata_ = false;
    // Proposes only the previous year, not a full date: on any day of 2018 the box starts with
    // "2017".
    FinoaData->SetText(QString::number(ui::Clock::Today().year() - 1));
    SSTab1->SetTab(0);
    // The default place of the archive, under the documents folder. It holds only when the path
    // file gives no usable first line; otherwise the text is replaced a few lines below.
    BackupNew->SetText(core::PercorsoCartellaSpeciale(this, QStringLiteral("CartellaDocumenti")) +
                       QStringLiteral("\\Archivi Ondaris\\Archivio.mdb"));
    // Runs while caricamento_ is set, so a text it puts in the password boxes is not taken for an
    // edit by the operator.
    CaricaPasswordAmministratore();
    for (TextBox* b : {Password, ConfermaPassword, PasswordPrivacy, ConfermaPasswordPrivacy, Utenti->PasswordUtente,
                       Utenti->ConfermaPasswordUtente})
        b->SetPasswordChar(QStringLiteral("*"));
    // The frame is shown only when a privacy password exists and the access is full. When just the
    // password is missing, F8 in the administrator's boxes still shows it.
    FPrivacy->SetVisible(privacyImpostata_ && core::AccessoCompleto);

    // The path of the path file: its quoted field, or the whole first line
    // of a file an older version wrote unquoted (a path may hold commas).
    if (const auto riga = sys::ReadFirstLine(startup::FilePercorso()); riga && !riga->trimmed().isEmpty())
        BackupNew->SetText(riga->trimmed().startsWith(QLatin1Char('"')) ? startup::PercorsoDaRiga(*riga) : *riga);
    // Only a stored 1 checks the box; any other number leaves it unchecked. The names are those
    // saved on MouseUp in the constructor.
    MostraNome->SetValue(core::LeggiVariabileNumerica(QStringLiteral("F_Configurazioni_MostraNome")) == 1 ? 1 : 0);
    MostraIpPrivato->SetValue(core::LeggiVariabileNumerica(QStringLiteral("F_Configurazioni_MostraIpPrivato")) == 1 ? 1 : 0);
    MostraIpPubblico->SetValue(core::LeggiVariabileNumerica(QStringLiteral("F_Configurazioni_MostraIpPubblico")) == 1 ? 1 : 0);
    caricastampanti();
    // The backup folders as this computer names them, so the operator finds them.
    for (TextBox* b : {PercorsoBackup, PercorsoBackupAutomatico, PercorsoArchivio})
        b->SetText(CartellaBackupPredefinita());
    // Starting values for when no row is loaded. They already obey the LostFocus rules: 1 is the
    // least notice put in by the rule, and 40 is above the minimum of 20.
    GiorniPreavviso->SetText(QStringLiteral("1"));
    NumeroBackupDaMantenere->SetText(QStringLiteral("40"));
    // Day and month without a year, as the labels say: the season runs from 1 June to 15
    // September.
    StagionaleDal->SetText(QStringLiteral("01/06"));
    StagionaleAl->SetText(QStringLiteral("15/09"));

    // Comes after all the defaults, so the values of the row win over them. The steps inside need
    // a loaded row: the lock of the VAT rates in use works on the rates just read.
    if (caricaRiga()) {
        BloccaIveInUso();
        // Does what a click on the invisible Command9 would do. PercorsoArchivio already has its
        // folder by now, which is why this call must not move above the defaults.
        Command9_Click();
        ArchivioInUso->SetText(core::PercorsoDatabase);
    }
    // From here on a change in a password box counts as the operator's.
    caricamento_ = false;
}

}  // namespace settings
