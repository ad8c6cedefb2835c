// SPDX-License-Identifier: MIT
// The interface system: lays out every active canvas, hit-tests pointer events against it and
// hands them to buttons, sliders and drop-down lists. Real clicks (the window pushes them into
// world.input()) and headless taps (tap() below) take the same path, and what layout() hands the
// renderer is exactly what touches are tested against.
//
// Needs: the world's input (pointer events), its log, and a text measurer (an estimate until the
// font module plugs one in). Runs in the input phase of each frame.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"
#include "engine/ui/text_catalogue.h"
#include "engine/ui/text_metrics.h"
#include "platform/input.h"
#include "platform/particle_system.h"
#include "platform/ui_components.h"
#include "platform/ui_key_shortcut.h"

namespace rh {

// One line of a laid-out text: its characters and its box in screen pixels (top-left origin;
// the box is as wide as the measured line and one line height tall, placed by the alignment).
struct UiTextLine {
  std::string text;
  UiRect rect;
};

// Something the renderer draws, in drawing order. Pointers are good for the current frame only.
struct UiElement {
  enum class Kind { Image, Text, Particles };
  Kind kind = Kind::Image;
  const Component* component = nullptr;  // the Image or the Text
  GameObject* object = nullptr;
  UiRect rect;  // screen pixels, top-left origin (for an image with preserveAspect,
                // the fitted rectangle)
  Color color;  // the component's colour times the tint of a button it belongs to
  bool raycastTarget = false;
  const Shadow* shadow = nullptr;  // an enabled Shadow on the same object
  Vec2 shadowOffset;               // of the shadow, screen pixels (y down)
  // Images:
  float fillAmount = 1;  // clamped 0..1
  // Texts:
  int fontSize = 0;         // resolved (best fit applied), canvas units
  float pixelFontSize = 0;  // the same in screen pixels
  std::vector<UiTextLine> lines;
  // Particles: screen pixels per unit of particle offset (x right, y up from the rectangle's
  // centre, which is where the emitter's own position lands).
  Vec2 particleScale;

  const Image* image() const { return kind == Kind::Image ? static_cast<const Image*>(component) : nullptr; }
  const Text* text() const { return kind == Kind::Text ? static_cast<const Text*>(component) : nullptr; }
  const ParticleSystem* particles() const {
    return kind == Kind::Particles ? static_cast<const ParticleSystem*>(component) : nullptr;
  }
};

// One canvas's elements, in drawing order (hierarchy order, children over their parents).
struct UiCanvasLayout {
  const Canvas* canvas = nullptr;
  const Canvas* rootCanvas = nullptr;  // the same canvas unless it sits inside another
  float scale = 1;                     // screen pixels per canvas unit
  bool receivesPointer = false;        // has an enabled GraphicRaycaster
  std::vector<UiElement> elements;
};

// What a touch at a point would reach.
struct UiHit {
  GameObject* object = nullptr;   // the top-most raycast target under the point
  Selectable* handler = nullptr;  // the Selectable that receives it (may be null)
  const Canvas* canvas = nullptr;
};

// Where an object's rectangle lies: its own rectangle (origin at its pivot) and the map from its
// own space to canvas space (canvas = offset + scale * local).
struct UiFrame {
  UiRect local;
  Vec2 offset;
  Vec2 scale{1, 1};
  Vec2 toCanvas(Vec2 p) const { return offset + scale * p; }
  UiRect canvasRect() const;
};

class UiSystem final : public System {
 public:
  static constexpr int kOrder = 200;
  // Pointer id used by tap(), apart from the mouse (0) and real touches.
  static constexpr int kTapPointer = 1000;

  explicit UiSystem(World& world);

  // Screen size in pixels (the window's drawable size; headless: whatever the runner sets).
  void setScreenSize(int width, int height);
  Vec2 screenSize() const { return screen_; }

  // Text measurement, for every font or for one font by name. Null restores the estimate.
  void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);
  void setFontMeasurer(std::string font, std::shared_ptr<const TextMeasurer> measurer);
  const TextMeasurer& measurerFor(std::string_view font) const;

  // The language texts are shown in: its catalogue from the content's lang/ folder ("en" unless
  // set). False, with the reason in the log, when the catalogue cannot be read; the language stays.
  bool setLanguage(const std::string& code);
  const std::string& language() const { return language_; }
  // The catalogue of the language (null until one is set: texts are shown as written).
  const TextCatalogue* catalogue() const { return catalogue_.get(); }
  // What the player reads for a Text: its text in the shown language (the component keeps what the
  // code or the scene set, in English). Layout, best fit and drawing use this.
  std::string shownText(const Text& text) const;
  std::string translate(std::string_view english) const;

  // ---- for the renderer ----
  // Every active canvas in drawing order (bottom first), each with its visible elements.
  std::vector<UiCanvasLayout> layout() const;
  // Screen pixels per canvas unit of `canvas` (its root canvas's scaler decides).
  float canvasScale(const Canvas& canvas) const;
  // Canvas space to screen pixels (top-left origin), at `scale` pixels per canvas unit.
  UiRect canvasToScreen(const UiRect& canvasRect, float scale) const;
  Vec2 canvasToScreen(Vec2 canvasPoint, float scale) const;

  // ---- for the scenario runner and tests ----
  // The object's rectangle in screen pixels, or nothing when it is not active on an active canvas.
  std::optional<UiRect> screenRectOf(const GameObject& object) const;
  std::optional<Vec2> screenCenterOf(const GameObject& object) const;
  // What a touch at `screenPoint` (pixels, top-left origin) would reach now.
  std::optional<UiHit> raycast(Vec2 screenPoint) const;
  // The same against a layout already made (many points against one frame's layout).
  static std::optional<UiHit> raycastIn(const std::vector<UiCanvasLayout>& canvases, Vec2 screenPoint);
  // The element drawn last at a point, whatever catches touches: what the player sees there (an
  // image or a text line with some opacity; particles are left out).
  static const UiElement* drawnAt(const std::vector<UiCanvasLayout>& canvases, Vec2 screenPoint);
  // Whether a touch caught as `hit` reaches `object`: something of its own catches it, or it ends
  // at the same button (a tap on a label that lets touches through to its button).
  static bool reaches(const UiHit& hit, const GameObject& object);
  // Where a button is probed for what covers it: its centre and four points 10 % in from its
  // corners, each with its name ("centre", "top left", ... in screen terms).
  struct ProbePoint {
    const char* name;
    Vec2 at;
  };
  static std::array<ProbePoint, 5> probePoints(const UiRect& screenRect);
  // Queues a pointer down and up at the object's centre, handled in the next input phase like any
  // click. False, with the reason in the log (which object would catch the touch instead), when the
  // object is not on screen or something else would catch the touch there; nothing is queued then.
  bool tap(const GameObject& object);
  // The font size `text` is laid out at.
  int resolvedFontSize(const Text& text) const;

  // ---- geometry used by the components ----
  // The frame of any object: placed through its parents up to the highest enabled canvas (the
  // canvas fills the screen in its units), or up to the root over the screen at scale 1.
  UiFrame frameOf(const GameObject& object) const;
  // The frame of a child placed in its parent's frame (a child without a RectTransform fills it).
  static UiFrame childFrame(const UiFrame& parent, const GameObject& child);
  // The highest enabled Canvas on the object or its parents (whatever their active state).
  static Canvas* rootCanvasOf(const GameObject& object);

  void inputPhase() override;
  // A key shortcut to work in the input phase (kept while it lives; repeated adds are ignored).
  void addShortcut(KeyShortcut& shortcut);
  // Pointer ids of keys working buttons: this plus the key's number.
  static constexpr int kKeyPointer = 2000;

 private:
  struct Press {
    Handle<Selectable> target;
  };
  void handle(const PointerEvent& e);
  UiPointer pointerFor(const PointerEvent& e, const Selectable& s) const;
  void collect(GameObject& object, std::vector<UiCanvasLayout>& out) const;
  void visit(GameObject& object, const UiFrame& frame, size_t canvas, std::vector<UiCanvasLayout>& out) const;
  void addElements(GameObject& object, const UiFrame& frame, UiCanvasLayout& into) const;
  UiElement textElement(const Text& text, const UiFrame& frame, float scale) const;
  int fontSizeFor(const Text& text, const std::string& shown, Vec2 box) const;

  Vec2 screen_{1280, 720};
  std::shared_ptr<const TextMeasurer> measurer_;
  std::string language_ = "en";  // shown as written until a catalogue is set
  std::shared_ptr<const TextCatalogue> catalogue_;
  std::map<std::string, std::shared_ptr<const TextMeasurer>, std::less<>> fontMeasurers_;
  std::map<int, Press> pressed_;  // by pointer id
  void workShortcuts();
  std::vector<Handle<KeyShortcut>> shortcuts_;
  std::map<Key, Vec2> keyPresses_;  // keys holding a button down, at its centre
  std::map<Key, Handle<Selectable>> awayPresses_;  // keys holding down a button whose panel is away
};

// The interface system of a component's world (there is always one).
UiSystem& uiOf(const Component& c);

}  // namespace rh
