// SPDX-License-Identifier: MIT
#include "game/shell/main_menu_handler.h"

#include <cmath>

#include "game/shell/progress_record.h"
#include "game/shell/scene_refs.h"
#include "platform/analytics.h"
#include "platform/audio_listener.h"
#include "platform/audio_source.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

// Carries the player from the menu into a mode's scene. A level button ends in pick, which stores
// the index, logs the choice and starts the LoadScene routine; that routine then advances the bar
// frame by frame and holds the new scene back until the bar is full. The delay methods skip all of
// this and load at once. The coin labels are refreshed on each enable, and other code has to call
// UpdateCoins when the balance changes while the menu is up.
Handle<MainMenuHandler> MainMenuHandler::instance;

// A live `instance` is kept, so a second menu waking beside it does not take its place. The time
// scale has to be back at 1 before a level is picked, since the loading bar advances on game time.
void MainMenuHandler::awake() {
  if (!instance) instance = this;
  world().device().setScreenNeverSleeps(true);
  // A level can be left paused (time scale 0) or with its sound paused: the menu always runs.
  world().time().setTimeScale(1);
  world().audioListener().setVolume(1);
  world().audioListener().setPaused(false);
}

void MainMenuHandler::onEnable() { UpdateCoins(); }

// The balance comes through progress::coins, so a negative stored value is shown as 0.
void MainMenuHandler::UpdateCoins() {
  std::string balance = std::to_string(progress::coins(world().prefs()));
  for (const Handle<Text>& label : coinsTxt) need(label, "coin label in coinsTxt").setText(balance);
}

void MainMenuHandler::EnableMenu(GameObject* activeMenu) { need(activeMenu, "panel to show").setActive(true); }

// `mode` must be 1 to 5, because the result of modeInfo is dereferenced unchecked; the five
// callers pass constants. The scene and the key follow `mode`, but the event's mode number is read
// from the stored "Mode_Select", so that entry has to be set before a level is picked. With 3
// stored there, SelectLevelBike(4) logs "Selected_Mode_3_Level_4".
void MainMenuHandler::pick(int mode, int index) {
  const progress::ModeInfo& m = *progress::modeInfo(mode);
  Prefs& prefs = world().prefs();
  prefs.setInt(m.selectedKey, index);
  world().analytics().logEvent("Selected_Mode_" + std::to_string(prefs.getInt(progress::kModeSelect)) + "_Level_" +
                               std::to_string(prefs.getInt(m.selectedKey)));
  // Started last, so the selected index is already in the store when the new scene comes up.
  startRoutine("LoadScene", LoadScene(m.scene));
}

void MainMenuHandler::SelectLevel(int LevelIndex) { pick(progress::TruckTransport, LevelIndex); }
void MainMenuHandler::SelectLevelOffroad(int LevelIndexoffroad) { pick(progress::Offroad, LevelIndexoffroad); }
void MainMenuHandler::SelectLevelBike(int LevelIndexBike) { pick(progress::BikeTransport, LevelIndexBike); }
void MainMenuHandler::SelectLevelParking(int LevelIndexParking) { pick(progress::TruckParking, LevelIndexParking); }
void MainMenuHandler::SelectLevelBikeParking(int LevelIndexBikeParking) {
  pick(progress::BikeParking, LevelIndexBikeParking);
}

Routine MainMenuHandler::LoadScene(std::string scene_name) {
  co_await nextFrame();
  std::shared_ptr<AsyncLoad> load = world().scenes().loadAsync(scene_name);
  if (!load) co_return;  // not in the build list (logged by the scenes)
  // Without this hold the scene could take over as soon as it is read, long before the bar is
  // full.
  load->setAllowSceneActivation(false);
  for (;;) {
    // Checked before the slider and the label are touched, so the routine ends without using them
    // once the switch has happened.
    if (load->isDone()) co_return;
    Slider& bar = need(loadingSlider, "loadingSlider");
    // A frame of 0.02 s adds 0.002. The exact comparison with 1.0f further down relies on the
    // slider stopping at the upper end of its range.
    bar.setValue(bar.value + world().time().deltaTime() * 0.1f);
    // Rounded to the nearest percent: 0.456 reads "46%", and "100%" already appears from about
    // 0.995, shortly before the switch is allowed.
    need(loadingText, "loadingText").setText(std::to_string(std::lround(bar.value * 100)) + "%");
    // A held load reports 0.9 once it is read; the switch waits for the full bar as well.
    if (load->progress() >= 0.9f && bar.value == 1.0f) load->setAllowSceneActivation(true);
    co_await nextFrame();
  }
}

// These four store no level index and log no event, so the mode's selected entry stays as it was.
void MainMenuHandler::delay() { world().scenes().load(progress::modeInfo(progress::TruckTransport)->scene); }
void MainMenuHandler::delaybike() { world().scenes().load(progress::modeInfo(progress::BikeTransport)->scene); }
void MainMenuHandler::delayparking() { world().scenes().load(progress::modeInfo(progress::TruckParking)->scene); }
void MainMenuHandler::delaybikeparking() { world().scenes().load(progress::modeInfo(progress::BikeParking)->scene); }

void MainMenuHandler::QuitPannel() { need(exitpanel, "exitpanel").setActive(true); }
void MainMenuHandler::QuitGame() { world().device().quit(); }

void MainMenuHandler::mainmenu() {
  need(mainmenu_panel, "mainmenu_panel").setActive(true);
  need(shop_panel, "shop_panel").setActive(false);
}

void MainMenuHandler::moregames() {
  if (world().device().reachability() != Reachability::NotReachable) world().device().openUrl(MoreGamesLink);
}

void MainMenuHandler::buttonaudio() { needComponent<AudioSource>(buttonsound, "buttonsound").Play(); }
void MainMenuHandler::buttonaudio2() { needComponent<AudioSource>(buttonsound1, "buttonsound1").Play(); }

}  // namespace rh

using rh::MainMenuHandler;
RH_COMPONENT(MainMenuHandler) {
  t.field("exitpanel", &MainMenuHandler::exitpanel);
  t.field("mainmenu_panel", &MainMenuHandler::mainmenu_panel);
  t.field("shop_panel", &MainMenuHandler::shop_panel);
  t.field("buttonsound", &MainMenuHandler::buttonsound);
  t.field("buttonsound1", &MainMenuHandler::buttonsound1);
  t.field("coinsTxt", &MainMenuHandler::coinsTxt);
  t.field("loadingSlider", &MainMenuHandler::loadingSlider);
  t.field("loadingText", &MainMenuHandler::loadingText);
  t.field("MoreGamesLink", &MainMenuHandler::MoreGamesLink);
  t.method("UpdateCoins", &MainMenuHandler::UpdateCoins);
  t.method("EnableMenu", &MainMenuHandler::EnableMenu);
  t.method("SelectLevel", &MainMenuHandler::SelectLevel);
  t.method("SelectLevelOffroad", &MainMenuHandler::SelectLevelOffroad);
  t.method("SelectLevelBike", &MainMenuHandler::SelectLevelBike);
  t.method("SelectLevelParking", &MainMenuHandler::SelectLevelParking);
  t.method("SelectLevelBikeParking", &MainMenuHandler::SelectLevelBikeParking);
  // Also registered by itself: a call by this name loads a scene without the stored index and the
  // event that pick adds.
  t.method("LoadScene", &MainMenuHandler::LoadScene);
  t.method("delay", &MainMenuHandler::delay);
  t.method("delaybike", &MainMenuHandler::delaybike);
  t.method("delayparking", &MainMenuHandler::delayparking);
  t.method("delaybikeparking", &MainMenuHandler::delaybikeparking);
  t.method("QuitPannel", &MainMenuHandler::QuitPannel);
  t.method("QuitGame", &MainMenuHandler::QuitGame);
  t.method("mainmenu", &MainMenuHandler::mainmenu);
  t.method("moregames", &MainMenuHandler::moregames);
  t.method("buttonaudio", &MainMenuHandler::buttonaudio);
  t.method("buttonaudio2", &MainMenuHandler::buttonaudio2);
}
