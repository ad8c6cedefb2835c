// The truck transport objective panel: shows the sentence of the level being played, typed one
// character at a time with the panel's typing sound, then offers a next button that types the
// following sentence. The panel runs alongside play; its close button only hides it.
// Needs UiManager::instance (the level index and the click sound).
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ui_button.h"
#include "platform/ui_text.h"

namespace rh {

class ObjectiveStatement : public Component {
 public:
  static Handle<ObjectiveStatement> instance;

  Handle<Text> ObjectiveTxt;
  std::vector<std::string> sentences;  // indexed by level index
  static constexpr float kTypingSpeed = 0.05f, kTypingStarts = 1;  // s a character; s before the first
  float TypingSpeed = kTypingSpeed;    // seconds after each character
  Handle<Button> nextBtn;
  Handle<GameObject> ObjectivePanel;   // carries the typing sound

  void OnPanelOn();
  void StartConversation();
  void skip();
  void offPanal();
  Routine Chating();

  int sentenceIndex() const { return index_; }

 protected:
  void awake() override;
  void start() override;

 private:
  int index_ = 0;
};

}  // namespace rh
