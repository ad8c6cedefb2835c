// SPDX-License-Identifier: MIT
// The main menu: puts time and sound into a known state when the menu opens, shows the coin
// balance, switches panels, turns a level pick into the stored selection plus an analytics event,
// and loads the mode's scene behind a progress bar that fills at a fixed rate.
// Needs: the progress record, the world's scenes, analytics, device and audio listener.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui_slider.h"
#include "platform/ui_text.h"

namespace rh {

class MainMenuHandler : public Component {
 public:
  // The menu of the scene on show; set when a menu wakes and no live one exists.
  static Handle<MainMenuHandler> instance;

  Handle<GameObject> exitpanel;
  Handle<GameObject> mainmenu_panel;
  Handle<GameObject> shop_panel;
  Handle<GameObject> buttonsound;   // with an AudioSource
  Handle<GameObject> buttonsound1;  // with an AudioSource
  std::vector<Handle<Text>> coinsTxt;
  Handle<Slider> loadingSlider;  // range 0..1
  Handle<Text> loadingText;
  std::string MoreGamesLink;  // the store page of the maker's games

  // Every coin label shows the balance "Coins".
  void UpdateCoins();
  // Activates the panel; nothing is deactivated.
  void EnableMenu(GameObject* activeMenu);

  // Level picks, one per mode: store the index, send "Selected_Mode_<m>_Level_<i>", load the mode.
  void SelectLevel(int LevelIndex);
  void SelectLevelOffroad(int LevelIndexoffroad);
  void SelectLevelBike(int LevelIndexBike);
  void SelectLevelParking(int LevelIndexParking);
  void SelectLevelBikeParking(int LevelIndexBikeParking);

  // The progress-bar load of `scene_name`: the bar rises by 0.1 per second of game time and the
  // scene is switched to once the bar is full and the load is ready (at least 10 s from empty).
  Routine LoadScene(std::string scene_name);

  // Loads without a progress bar.
  void delay();
  void delaybike();
  void delayparking();
  void delaybikeparking();

  void QuitPannel();
  void QuitGame();
  void mainmenu();
  // Opens MoreGamesLink when the device has any network; otherwise nothing.
  void moregames();
  void buttonaudio();
  void buttonaudio2();

 protected:
  void awake() override;
  void onEnable() override;

 private:
  void pick(int mode, int index);
};

}  // namespace rh
