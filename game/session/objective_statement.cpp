// SPDX-License-Identifier: MIT
#include "game/session/objective_statement.h"

#include "game/session/typewriter.h"
#include "game/session/level_session.h"
#include "platform/audio_source.h"
#include "platform/ui_language.h"

namespace rh {

Handle<ObjectiveStatement> ObjectiveStatement::instance;

namespace {
AudioSource* typingSound(GameObject* panel) { return panel ? panel->getComponent<AudioSource>() : nullptr; }
}  // namespace

void ObjectiveStatement::awake() { instance = this; }

void ObjectiveStatement::start() {
  if (session::ModeSession* level = session::ModeSession::current()) index_ = level->playedLevel();
  showPages(index_ >= 0 && index_ < static_cast<int>(sentences.size()) ? sentences[static_cast<size_t>(index_)] : "");
  // Offered while the page types too: a press shows the rest of it at once.
  if (Button* next = nextBtn.get()) next->gameObject().setActive(true);
  OnPanelOn();
}

void ObjectiveStatement::showPages(const std::string& text) {
  // Paged and typed in the language shown: a half-typed page has no translation of its own.
  pages_ = typewriter::pages(ui::translate(world(), text));
  page_ = 0;
}

GameObject* ObjectiveStatement::clickSound() const {
  session::ModeSession* level = session::ModeSession::current();
  return level ? level->clickSoundObject() : nullptr;
}

void ObjectiveStatement::OnPanelOn() {
  ObjectivePanel->setActive(true);
  invoke("StartConversation", kTypingStarts);
}

void ObjectiveStatement::StartConversation() { startRoutine("Chating", Chating()); }

Routine ObjectiveStatement::Chating() {
  if (AudioSource* sound = typingSound(ObjectivePanel.get())) sound->Play();
  if (page_ >= 0 && page_ < pageCount()) {
    const std::vector<std::string> chars = typewriter::characters(pages_[static_cast<size_t>(page_)]);
    for (const std::string& ch : chars) {
      if (Text* label = ObjectiveTxt.get()) label->text += ch;
      co_await seconds(TypingSpeed);
    }
  }
  if (AudioSource* sound = typingSound(ObjectivePanel.get())) sound->Stop();
  if (Button* next = nextBtn.get()) next->gameObject().setActive(true);
}

// While a page types, a press shows all of it; the next press goes on to the level's next page,
// and after its last page closes the panel.
void ObjectiveStatement::skip() {
  Text* label = ObjectiveTxt.get();
  if (isRoutineRunning("Chating")) {
    stopRoutine("Chating");
    if (AudioSource* sound = typingSound(ObjectivePanel.get())) sound->Stop();
    const std::string page = page_ >= 0 && page_ < pageCount() ? pages_[static_cast<size_t>(page_)] : "";
    // Typing's last wait after the last character: the page is all there, so the press goes on.
    const bool shownAlready = !label || label->text == page;
    if (label) label->text = page;
    if (!shownAlready) return;
  }
  if (label) label->text.clear();
  if (page_ + 1 < pageCount()) {
    ++page_;
    startRoutine("Chating", Chating());
  } else {
    offPanal();
  }
}

void ObjectiveStatement::Say(const std::string& text) {
  stopRoutine("Chating");
  cancelInvoke("StartConversation");
  showPages(text);
  if (Text* label = ObjectiveTxt.get()) label->text.clear();
  ObjectivePanel->setActive(true);
  startRoutine("Chating", Chating());
}

void ObjectiveStatement::offPanal() {
  session::playClick(clickSound());
  ObjectivePanel->setActive(false);
}

}  // namespace rh

using rh::ObjectiveStatement;
RH_COMPONENT(ObjectiveStatement) {
  t.field("ObjectiveTxt", &ObjectiveStatement::ObjectiveTxt);
  t.field("sentences", &ObjectiveStatement::sentences);
  t.field("TypingSpeed", &ObjectiveStatement::TypingSpeed);
  t.field("nextBtn", &ObjectiveStatement::nextBtn);
  t.field("ObjectivePanel", &ObjectiveStatement::ObjectivePanel);
  t.method("OnPanelOn", &ObjectiveStatement::OnPanelOn);
  t.method("StartConversation", &ObjectiveStatement::StartConversation);
  t.method("skip", &ObjectiveStatement::skip);
  t.method("offPanal", &ObjectiveStatement::offPanal);
  t.method("Chating", &ObjectiveStatement::Chating);
  t.method("Say", &ObjectiveStatement::Say);
}
