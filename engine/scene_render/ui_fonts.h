// SPDX-License-Identifier: MIT
// The interface's fonts (DejaVu, from the system's font folder), loaded once per process and shared
// by the interface system's text measurement and the renderer's text drawing, so best fit and
// alignment measure exactly what is drawn, with or without a window.
#pragma once

#include <string_view>

#include "engine/render/font.h"

namespace rh {

// The font for a Text's font name ("DejaVuSans", "DejaVuSans-Bold"); the regular face for others.
// Null when no font file could be read (the interface then measures with its estimate).
const gfx::Font* uiFont(std::string_view name);

}  // namespace rh
