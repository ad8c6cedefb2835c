// SPDX-License-Identifier: MIT
#include "engine/core/backend.h"

namespace rh {

// Built without threads: SharedArrayBuffer would need the page cross-origin isolated everywhere
// it is served from, which a phone opening it off a LAN address cannot count on.
bool backendHasThreads() { return false; }

}  // namespace rh
