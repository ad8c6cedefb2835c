// SPDX-License-Identifier: MIT
// A component field's value as text, the way scenario checks and tools compare and print it.
#pragma once

#include <string>

#include "platform/registry.h"

namespace rh {

std::string fieldText(const FieldType& type, const void* field);

}  // namespace rh
