// SPDX-License-Identifier: MIT
// SDL (window, input, sound) is opened when first needed rather than linked: a headless run never
// loads it, nor the forty-odd libraries it brings (sound servers, X11, Wayland, codecs), which took
// about 7 ms of every headless start. Every SDL function the engine calls is a member of SdlLibrary
// with SDL's own name and type, so a call reads sdl().SDL_PollEvent(&e).
#pragma once

#include <SDL.h>

#include <string>

namespace rh {

struct SdlLibrary {
#define RH_SDL_FUNCTION(name) decltype(&::name) name = nullptr;
#include "engine/window/sdl_functions.inc"
#undef RH_SDL_FUNCTION
};

// SDL, opened on the first call; later calls give the same. Null when it cannot be opened (no such
// library, or one that lacks a function we call), with `error` set to say why.
const SdlLibrary* openSdl(std::string* error = nullptr);

// SDL for code that runs only where it is needed (a window being opened, a sound device, a WAV
// file): opens it like openSdl(), and if that fails, says why on standard error and ends the
// process with status 2, as for any start-up fault.
const SdlLibrary& sdl();

}  // namespace rh
