// SPDX-License-Identifier: MIT
// The browser's storage for the data folder (storage_sync.h): the page mounts it from IndexedDB
// before the game starts and copies it back after writes (app/web/shell.js, Module.rhStorage).
// The copy is one IndexedDB transaction, so a page closed during it keeps the last copy whole.
#include <emscripten.h>

#include "engine/saves/storage_sync.h"

EM_JS(void, rh_storage_sync, (), {
  if (Module.rhStorage) Module.rhStorage.sync();
});
EM_JS(int, rh_storage_refused, (), {
  return Module.rhStorage && Module.rhStorage.refused ? 1 : 0;
});

namespace rh::storage {

void committed() { rh_storage_sync(); }
bool refused() { return rh_storage_refused() != 0; }

}  // namespace rh::storage
