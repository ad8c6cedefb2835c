// SPDX-License-Identifier: MIT
// The objective panel of the route modes with a chain of vehicles (truck and bike transport):
// shows the text of the level being played, typed one character at a time with the panel's typing
// sound. A level's text may run over several pages; the next button shows the rest of a page that
// is still typing, then the next page of the same level, and closes the panel after the last one
// (it never goes on to another level's text). A hand-over to the next vehicle of a chain opens the
// panel again with what that vehicle is to do (Say). The panel runs alongside play; its close
// button only hides it.
// Needs the level's session (session::ModeSession::current(): the level index and the click sound).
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
  std::vector<std::string> sentences;  // indexed by level index; pages separated by an empty line
  static constexpr float kTypingSpeed = 0.05f, kTypingStarts = 1;  // s a character; s before the first
  float TypingSpeed = kTypingSpeed;    // seconds after each character
  Handle<Button> nextBtn;
  Handle<GameObject> ObjectivePanel;   // carries the typing sound

  void OnPanelOn();
  void StartConversation();
  void skip();
  void offPanal();
  Routine Chating();
  // Opens the panel and types `text` (pages as in `sentences`) at once, instead of what it showed.
  void Say(const std::string& text);

  int sentenceIndex() const { return index_; }
  int pageIndex() const { return page_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }

 protected:
  void awake() override;
  void start() override;

 private:
  void showPages(const std::string& text);
  GameObject* clickSound() const;
  int index_ = 0;
  std::vector<std::string> pages_;
  int page_ = 0;
};

}  // namespace rh
