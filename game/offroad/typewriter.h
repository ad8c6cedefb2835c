// The typewriter of the objective panels: a sentence appended to a label one character at a time,
// with the typing sound playing from the first character until one step after the last.
#pragma once

#include <string>
#include <vector>

#include "platform/audio_source.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/ui_text.h"

namespace rh::typewriter {

// The characters of a UTF-8 text, each as its own string (a broken byte counts as one character).
std::vector<std::string> characters(const std::string& text);

// Plays `sound`, then for each character appends it to `label` and waits `step` seconds of game
// time; stops `sound` after the last wait. The label keeps what it held before. An empty text
// starts and at once stops the sound.
Routine typeOut(Handle<Text> label, Handle<AudioSource> sound, std::string text, float step);

}  // namespace rh::typewriter
