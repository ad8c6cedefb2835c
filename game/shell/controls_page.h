// SPDX-License-Identifier: MIT
// The settings' Controls page: every game key a player can bind (key_layout.h's kBindable), the
// keyboard's or the controller's, a page of rows at a time. A row's button shows the key bound to
// it by the layout's name; a click waits for the next key (or button) pressed, which is bound and
// saved (key_bindings.h), unless another game key has it: then the message says which, and the
// bindings stay as they were. A second click on the waiting row gives up. DEFAULTS puts every key
// back. Needs: the rows' texts and buttons, the page and message texts (set in the scene).
#pragma once

#include <vector>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"

namespace rh {

class ControlsPage : public Component {
 public:
  std::vector<Handle<GameObject>> rows;  // one a row slot, top first
  std::vector<Handle<Text>> actionTexts;  // what the row's key does
  std::vector<Handle<Text>> keyTexts;     // the label of the row's button: the key bound
  Handle<Text> pageText;                  // "2 / 5"
  Handle<Text> messageText;               // what just happened, or what to do
  Handle<Text> detailText;                // the game key that has the key pressed, when taken
  Handle<Image> keyboardTab, padTab;      // lit while their list shows

  void Choose(int row);
  void ShowKeyboard();
  void ShowController();
  void NextPage();
  void PreviousPage();
  void Defaults();

  // What the page writes (through the catalogues, as every text; "{}" is a key's name).
  static constexpr const char* kPressKey = "PRESS A KEY";
  static constexpr const char* kPressButton = "PRESS A BUTTON";
  static constexpr const char* kWaitKey = "Press the new key, or click it again to keep the old one";
  static constexpr const char* kWaitButton = "Press the new button, or click it again to keep the old one";
  static constexpr const char* kWantButton = "That is a key of the keyboard: press a button of the controller";
  static constexpr const char* kWantKey = "That is a button of the controller: press a key of the keyboard";
  static constexpr const char* kTaken = "{} is already in use for";
  static constexpr const char* kSaved = "Saved: {}";
  static constexpr const char* kDefaults = "Every key is back on its own place";
  static constexpr const char* kTexts[] = {kPressKey, kPressButton, kWaitKey, kWaitButton, kWantButton,
                                           kWantKey, kTaken, kSaved, kDefaults};

  // The tab of the list shown, and the other.
  static constexpr Color kLitTab{0.176f, 0.549f, 1.0f};
  static constexpr Color kDimTab{0.227f, 0.290f, 0.471f};

 protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  // The kBindable entries of the list shown (keyboard or controller).
  std::vector<size_t> entries() const;
  int pages() const;
  void show();
  // The keyboard's list or the controller's, at `page` (round from the last to the first).
  void showList(bool pad, int page);
  void stopWaiting();
  void say(std::string message, std::string detail = "");

  bool pad_ = false;
  int page_ = 0;
  int waiting_ = -1;  // the row slot waiting for a key
};

}  // namespace rh
