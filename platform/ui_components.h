// SPDX-License-Identifier: MIT
// Every interface component in one include, for game code that builds or drives screens.
#pragma once

#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_dropdown.h"
#include "platform/ui_image.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_selectable.h"
#include "platform/ui_shadow.h"
#include "platform/ui_slider.h"
#include "platform/ui_text.h"
#include "platform/ui_tweens.h"
