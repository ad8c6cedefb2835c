// SPDX-License-Identifier: MIT
#include "game/session/countdown.h"

#include <cmath>

namespace rh::countdown {

float levelTime(const std::vector<int>& table, int index) {
  // Level 13 takes slot 3; a negative index turns into a huge size_t and so gives 0.
  size_t slot = static_cast<size_t>(index % 10);
  return slot < table.size() ? static_cast<float>(table[slot]) : 0.0f;
}

std::string label(float remaining) {
  int minutes = static_cast<int>(std::fabs(remaining / 60.0f));
  // The cast drops the fraction, so 59.9 shows 00:59 and a time just under zero shows 00:00.
  int seconds = static_cast<int>(remaining) % 60;
  std::string out = "0" + std::to_string(minutes) + ":";
  out += seconds <= 9 ? "0" + std::to_string(seconds) : std::to_string(seconds);
  return out;
}

}  // namespace rh::countdown
