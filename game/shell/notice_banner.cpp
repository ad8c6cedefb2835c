// SPDX-License-Identifier: MIT
#include "game/shell/notice_banner.h"

#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

// Polls the device's newest notice and the store's write state on each update and shows or hides
// the two messages to match. `seen_` holds the serial last handled and `shownAt_` the real time it
// was shown, with -1 meaning that no notice is being timed. The closing update call gives the
// saves warning its right state from the start.
void NoticeBanner::start() {
  // Notices from before this scene were for the one that made them.
  seen_ = world().device().notice().serial;
  if (notice) notice->setActive(false);
  update();
}

void NoticeBanner::update() {
  const Device::Notice& n = world().device().notice();
  const double now = world().time().realTime();
  // Compared by serial, not by text, so the same message sent again restarts its time on screen.
  if (n.serial != seen_) {
    seen_ = n.serial;
    shownAt_ = now;
    if (noticeText) noticeText->text = n.text;
    if (notice) notice->setActive(true);
  } else if (shownAt_ >= 0 && now - shownAt_ >= noticeSeconds) {
    shownAt_ = -1;
    if (notice) notice->setActive(false);
  }
  const bool failing = world().prefs().writesFailing();
  // Acts only when the state changes, so the log gets one warning per failure and not one per
  // update.
  if (savesWarning && savesWarning->activeSelf() != failing) {
    if (failing && savesText)
      savesText->text = "Progress is not being saved: the folder " + world().options().dataDir +
                        " cannot be written. The game keeps trying.";
    if (failing) log().warn("notice: progress is not being saved to " + world().options().dataDir);
    savesWarning->setActive(failing);
  }
}

}  // namespace rh

using rh::NoticeBanner;
RH_COMPONENT(NoticeBanner) {
  t.field("notice", &NoticeBanner::notice);
  t.field("noticeText", &NoticeBanner::noticeText);
  t.field("noticeSeconds", &NoticeBanner::noticeSeconds);
  t.field("savesWarning", &NoticeBanner::savesWarning);
  t.field("savesText", &NoticeBanner::savesText);
}
