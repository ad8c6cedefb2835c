/*
 * Types objective sentences into a label, starting from the one at the HUD's level index. Start
 * hides the next button and opens the panel, and a delayed call by name then launches the typing
 * routine. That routine brings the button back when it ends, and a press on it advances the index
 * and runs the routine again.
 */
#include "game/offroad/objective_statement.h"

#include "game/session/level_session.h"
#include "game/session/ui_manager.h"
#include "platform/audio_source.h"

namespace rh {

Handle<ObjectiveStatement> ObjectiveStatement::instance;

namespace {
AudioSource* typingSound(GameObject* panel) { return panel ? panel->getComponent<AudioSource>() : nullptr; }
}  // namespace

void ObjectiveStatement::awake() { instance = this; }

void ObjectiveStatement::start() {
  // Without a HUD the index stays 0, so typing begins with the first sentence.
  if (UiManager* hud = UiManager::instance.get()) index_ = hud->LevelIndex;
  if (Button* next = nextBtn.get()) next->gameObject().setActive(false);
  OnPanelOn();
}

void ObjectiveStatement::OnPanelOn() {
  ObjectivePanel->setActive(true);
  invoke("StartConversation", kTypingStarts);
}

void ObjectiveStatement::StartConversation() { startRoutine("Chating", Chating()); }

Routine ObjectiveStatement::Chating() {
  if (AudioSource* sound = typingSound(ObjectivePanel.get())) sound->Play();
  // An index outside the list types nothing, yet the next button still appears below.
  if (index_ >= 0 && index_ < static_cast<int>(sentences.size())) {
    // Copied because the routine suspends between characters, and a change to the list meanwhile
    // must not disturb the loop.
    const std::string sentence = sentences[static_cast<size_t>(index_)];
    for (char ch : sentence) {
      // Appends to what the label already holds, so skip empties it before another sentence
      // starts.
      if (Text* label = ObjectiveTxt.get()) label->text += ch;
      co_await seconds(TypingSpeed);
    }
  }
  if (AudioSource* sound = typingSound(ObjectivePanel.get())) sound->Stop();
  if (Button* next = nextBtn.get()) next->gameObject().setActive(true);
}

// A press counts only while the next button is offered: one sentence is typed at a time.
void ObjectiveStatement::skip() {
  if (isRoutineRunning("Chating")) return;
  if (Text* label = ObjectiveTxt.get()) label->text.clear();
  // The cast comes before the subtraction, so an empty list gives -1 instead of wrapping around.
  // With three sentences, index 2 stops here: the label is left blank and the index unchanged.
  if (index_ < static_cast<int>(sentences.size()) - 1) {
    ++index_;
    if (Button* next = nextBtn.get()) next->gameObject().setActive(false);
    startRoutine("Chating", Chating());
  }
}

void ObjectiveStatement::offPanal() {
  if (UiManager* hud = UiManager::instance.get()) session::playClick(hud->soundFx.get());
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
}
