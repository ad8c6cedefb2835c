// SPDX-License-Identifier: MIT
#include "engine/core/backend.h"

namespace rh {

bool backendHasThreads() { return true; }

}  // namespace rh
