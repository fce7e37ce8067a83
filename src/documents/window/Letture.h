#pragma once
// Reading query rows from the archive under the core's error routine: the
// archive is opened for the read and closed after it, as every look-up of the
// document windows does.

#include "platform/db/Database.h"

#include <QVariantList>

#include <vector>

namespace documents::window {

// Every row of the query, every column of each. A read the error routine
// skips ends the list with the rows read so far.
std::vector<QVariantList> LeggiRighe(const QString& sql, const db::Params& parametri = {});

// The same on an archive other than PercorsoDatabase (read-only), e.g. the municipalities.
std::vector<QVariantList> LeggiRigheDa(const QString& percorso, const QString& sql, const db::Params& parametri = {});

// A value read as a text: Null gives "".
QString Testo(const QVariant& v);

}  // namespace documents::window
