#pragma once
// A file copied into a long-binary field and back, in pieces of 2048 bytes
// (the remainder of the length first, then the whole pieces), with the
// window messages let run after each piece.

#include <QString>

namespace db {
class Recordset;
}

namespace settings {

inline constexpr int PezzoCopia = 2048;

// The work files of the logo in the program folder.
QString FileLogoDaSalvare();   // tmp.bin
QString FileLogoLetto();       // img_temp.bin
QString FileNessunLogo();      // "Nessun logo.bmp"

// Copies the file's bytes into the field. Mode "ADDNEW" adds a row and
// "EDIT" edits the current one (each then updated); any other mode writes
// into the row the caller has in edit. A file of length 0 writes nothing.
// Errors (the file cannot be read, the field refuses) reach the caller.
void SalvaFileInCampo(db::Recordset& rs, const QString& campo, const QString& file, const QString& modo);
// Writes the field's bytes into img_temp.bin anew and answers its path; ""
// when the recordset has no current row or the field is Null or empty.
QString LeggiFileDaCampo(db::Recordset& rs, const QString& campo);

}  // namespace settings
