#pragma once
// The archive kept a plain SQLite file: the indexes an earlier version made
// with the program's own letter order are dropped (the program's record of
// them too), and the search keys of the names (db::SearchKeyDef) are brought
// up to date: a key field the archive lacks is added, and a row whose key is
// missing or not that of its name (written by another program) gets it. The
// rows are done a batch at a time, each batch one operation, so that another
// desk's save waits for one batch at most. Behind the upgrade's notice when
// there is work; nothing is shown otherwise. Before the index pass, which then
// makes the key fields' indexes.

namespace archive {

// On the archive at core::PercorsoDatabase; false when a step was skipped.
bool AllineaChiaviRicerca();

}  // namespace archive
