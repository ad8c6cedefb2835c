// SPDX-License-Identifier: MIT
// The desktop's data folder is its own storage (storage_sync.h).
#include "engine/saves/storage_sync.h"

namespace rh::storage {

void committed() {}
bool refused() { return false; }

}  // namespace rh::storage
