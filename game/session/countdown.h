// SPDX-License-Identifier: MIT
// The level countdown shared by every mode's timer: the time of the level's slot, one frame of
// counting down with the time-up report, and the "0M:SS" display. Each mode's timer class owns its
// own three flags and its own HUD; this holds only what they do alike.
#pragma once

#include <string>
#include <vector>

#include "platform/ui_text.h"

namespace rh::countdown {

// The flags of one timer class.
struct Flags {
  bool& isGameOver;
  bool& isTimeOver;
  bool& isGamePaused;
  void clear() { isGameOver = isTimeOver = isGamePaused = false; }
};

inline constexpr const char* kTimeUpText = "Time's Up You Are Late ";

// The time of level `index`: slot index modulo 10 of the table (0 when the table is short).
float levelTime(const std::vector<int>& table, int index);

// "0" + whole minutes + ":" + seconds with two digits: 75.3 -> "01:15", 600 -> "010:00".
std::string label(float remaining);

// One frame: lowers `remaining` by the scaled frame time, reports time-up once (banner, text, then
// `timesUp`), and writes the label of the time before this frame's decrement to both labels.
// Nothing happens while isGameOver is set.
template <class TimesUp>
void frame(float& remaining, float scaledDt, Flags flags, Text* counter, Text* timeUp, Text* winTime,
           TimesUp&& timesUp) {
  if (flags.isGameOver) return;
  const std::string shown = label(remaining);
  if (remaining >= 0 && !flags.isGamePaused) remaining -= scaledDt;
  if (remaining < 0 && !flags.isTimeOver) {
    if (timeUp) {
      if (GameObject* banner = timeUp->gameObject().parent()) banner->setActive(true);
      timeUp->text = kTimeUpText;
    }
    timesUp();
    flags.isTimeOver = true;
  }
  if (counter) counter->text = shown;
  if (winTime) winTime->text = shown;
}

}  // namespace rh::countdown
