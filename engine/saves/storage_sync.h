// SPDX-License-Identifier: MIT
// Where the data folder's files are kept after a write. On the desktop the files on disk are the
// storage and there is nothing to do. The browser build keeps its data folder in memory and copies
// it into the browser's storage (IndexedDB) after each committed write; a browser may refuse that
// storage (private windows, a full quota), and then progress is not being kept, as with a data
// folder that cannot be written. Private to engine/ and sdk/.
#pragma once

namespace rh::storage {

// A store committed a write: have it kept (the browser: soon, in one step with any others).
void committed();
// True while the storage refuses what is written; the saves then warn as for an unwritable folder.
bool refused();

}  // namespace rh::storage
