#pragma once
// What the main window's menu entries and buttons open in the other windows
// of the program: one table, in FinestreMenu.cpp. An entry whose window the
// program does not have gets no action there, and the main window keeps it
// disabled; giving it its action in the table is all it takes to offer it.

#include <QDate>
#include <QString>

#include <functional>

namespace beach::main {

// The opener of a menu entry or button, by its name ("mConfigurazioni",
// "Ingressi" ...); an empty function when it has none.
std::function<void()> AperturaFinestra(const QString& voce);
bool HaApertura(const QString& voce);

// The two simplified prints run by the situation-print window on a period
// (MStampaSemplificataAttrezzatureLibere, mStampaSemplificataGiornalieri).
using StampaSuPeriodo = std::function<void(const QDate& dal, const QDate& al)>;
StampaSuPeriodo StampaSemplificata(const QString& voce);

// The settings subsystem's two procedures of the main window: the day's
// automatic backup at the load, and the backup the update launcher offers
// (which asks its question only when there is a backup procedure).
std::function<void()> ControlloSalvataggioAutomatico();
std::function<void()> ProceduraBackupAutomatico();
// Whether the day's backup file is there after the update launcher's backup;
// an empty function when the settings subsystem gives none.
std::function<bool()> VerificaBackupAutomatico();

// The creation (or completion) of a missing archive followed by its version
// check; true when it completed.
bool CreazioneArchivio();
// Shows the start-up window, where another user can log in.
void MostraAvvio();

// An opener in place of the table's (an empty function removes it), as tests
// use; RipristinaAperture() puts the table back.
void ImpostaApertura(const QString& voce, std::function<void()> apri);
void ImpostaStampaSemplificata(const QString& voce, StampaSuPeriodo stampa);
void ImpostaProceduraBackup(std::function<void()> controllo, std::function<void()> backup);
void ImpostaVerificaBackup(std::function<bool()> verifica);
void RipristinaAperture();

}  // namespace beach::main
