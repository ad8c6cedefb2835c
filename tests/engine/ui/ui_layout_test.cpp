// SPDX-License-Identifier: MIT
// Layout of interface rectangles: the placement rules, nesting, canvas scaling and what the
// renderer is handed.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui_test_support.h"

namespace rh::test {
namespace {

// Builds small canvases in a fixture world, reads rectangles back and compares them with figures
// worked out by hand. Two tables drive the first and third tests: one covers anchors, size, pivot,
// position and scale inside a fixed panel, the other the canvas scale for different screens. The
// remaining tests check nested scales and the list that layout() returns, with its order, fitted
// sprites, shadows and particles. Canvas and parent rectangles have Y pointing up, while screen
// rectangles and touch points have Y pointing down, so many expected values are the same box
// flipped.
struct RectCase {
  const char* name;
  // Anchors and pivot are fractions, of the parent and of the rectangle itself; position and
  // sizeDelta are in units. The size is the anchor span plus sizeDelta, and the pivot sits at its
  // own fraction of that span, moved by the position. In the split anchors row the span is 200 x
  // 200, so the size is 200 x 100, the pivot is at x -200 + 100 + 5 = -95, and a pivot of 0 makes
  // that the left edge.
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // Grows the rectangle around its pivot without moving the pivot. In the scaled row, 100 x 50 at
  // scale 2 becomes 200 x 100, still centred on x 10, so it runs from -90 to 110.
  Vec2 scale;
  UiRect want;  // in the parent's space: the panel's pivot (its centre) is the origin
};

// Every case sits in a 400 x 200 panel centred on a 1280 x 720 canvas at scale 1.
// clang-format off
const RectCase kRectCases[] = {
  // name
  //  anchorMin     anchorMax     pivot         position    sizeDelta   scale   want (parent space)
  {"centred",
   {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},     {100, 50},  {1, 1}, {-50, -25, 100, 50}},
  {"stretch fills",
   {0, 0},       {1, 1},       {0.5f, 0.5f}, {0, 0},     {0, 0},     {1, 1}, {-200, -100, 400, 200}},
  {"stretch, even inset",
   {0, 0},       {1, 1},       {0.5f, 0.5f}, {0, 0},     {-20, -40}, {1, 1}, {-190, -80, 380, 160}},
  {"stretch, corner pivot",
   {0, 0},       {1, 1},       {0, 0},       {0, 0},     {-20, -40}, {1, 1}, {-200, -100, 380, 160}},
  {"lower-left corner",
   {0, 0},       {0, 0},       {0, 0},       {10, 5},    {50, 30},   {1, 1}, {-190, -95, 50, 30}},
  {"upper-right, moved in",
   {1, 1},       {1, 1},       {1, 1},       {-10, -10}, {50, 30},   {1, 1}, {140, 60, 50, 30}},
  {"top strip",
   {0, 1},       {1, 1},       {0.5f, 1},    {0, -5},    {0, 40},    {1, 1}, {-200, 55, 400, 40}},
  {"pivot lower right",
   {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0},       {20, 10},   {60, 40},   {1, 1}, {-40, 10, 60, 40}},
  {"scaled about the pivot",
   {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0},    {100, 50},  {2, 2}, {-90, -50, 200, 100}},
  {"split anchors, pivot's point",
   {0.25f, 0},   {0.75f, 1},   {0, 0.5f},    {5, 0},     {0, -100},  {1, 1}, {-95, -50, 200, 100}},
};
// clang-format on

TEST(UiLayout, RectanglesFollowAnchorsSizePivotAndPosition) {
  World w(uiFixtureOptions());
  GameObject* canvas = makeCanvas(w, "Canvas");
  GameObject* panel = &makeRect(w, "Panel", canvas, {0, 0}, {400, 200})->gameObject();
  for (const RectCase& c : kRectCases) {
    // Objects from earlier cases stay under the same panel, so the table also relies on siblings
    // not affecting each other's rectangles.
    GameObject* o = w.createObject(c.name, panel);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    o->transform().setLocalScale({c.scale.x, c.scale.y, 1});
    expectRect(rt->rect(), c.want, c.name);
    // The same rectangle on screen: the panel's centre is the canvas centre (640, 360); screen
    // pixels count Y down from the top.
    auto screen = rt->screenRect();
    ASSERT_TRUE(screen.has_value()) << c.name;
    // want.y + want.height is the top edge with Y up, and subtracting it from the screen height
    // gives the distance from the top. For the lower-left corner row the top edge is 360 - 95 + 30
    // = 295, so the screen rectangle is {450, 425, 50, 30}.
    expectRect(*screen, {640 + c.want.x, 720 - (360 + c.want.y + c.want.height), c.want.width, c.want.height},
               c.name);
  }
}

TEST(UiLayout, NestedRectanglesCarryTheirParentsScale) {
  World w(uiFixtureOptions());
  GameObject* canvas = makeCanvas(w, "Canvas");
  RectTransform* panel = makeRect(w, "Panel", canvas, {0, 0}, {400, 200});
  // Only the panel is scaled. The inner rectangle and the badge keep scale 1, so any shrinking
  // seen in them on the canvas is inherited.
  panel->gameObject().transform().setLocalScale({0.5f, 0.5f, 1});
  // The negative size makes sense only with the stretched anchors set next: it takes 40 units off
  // the panel's 400 x 200, 20 on each side.
  RectTransform* inner = makeRect(w, "Inner", &panel->gameObject(), {0, 0}, {-40, -40});
  inner->anchorMin = {0, 0};
  inner->anchorMax = {1, 1};
  RectTransform* badge = makeRect(w, "Badge", &inner->gameObject(), {0, 0}, {20, 20});
  // With both anchors and the pivot at {1, 1}, the badge's upper-right corner lies exactly on its
  // parent's.
  badge->anchorMin = badge->anchorMax = badge->pivot = {1, 1};

  expectRect(panel->canvasRect(), {540, 310, 200, 100}, "panel");
  expectRect(inner->rect(), {-180, -80, 360, 160}, "inner, in the panel's unscaled space");
  expectRect(inner->canvasRect(), {550, 320, 180, 80}, "inner on the canvas");
  expectRect(badge->rect(), {160, 60, 20, 20}, "badge in its parent");
  // The inner rectangle ends at (730, 400) on the canvas. The badge's 20 units shrink to 10 there,
  // which puts its lower-left corner at (720, 390).
  expectRect(badge->canvasRect(), {720, 390, 10, 10}, "badge on the canvas");
  // An object without a RectTransform fills its parent.
  GameObject* group = w.createObject("Group", &inner->gameObject());
  auto centre = ui(w).screenCenterOf(*group);
  ASSERT_TRUE(centre.has_value());
  EXPECT_NEAR(centre->x, 640, 1e-3);
  EXPECT_NEAR(centre->y, 360, 1e-3);
}

struct ScalerCase {
  const char* name;
  CanvasScaler::ScaleMode mode;
  // match blends the width ratio (0) with the height ratio (1) and has no effect in the constant
  // mode, where factor alone is the scale. The halfway row is a geometric mean: the ratios are 1
  // and 1.4222, and the square root of their product is 1.19257, not the average 1.2111.
  float match, factor;
  Vec2 screen;
  float wantScale;
  // When set, the smaller of the two ratios wins whatever match says. At 1024 x 768 the ratios are
  // 0.8 and 1.0667, and the expected scale is 0.8 although match is 1.
  bool adapt = false;
};

constexpr auto kBySize = CanvasScaler::ScaleMode::ScaleWithScreenSize;
constexpr auto kConstant = CanvasScaler::ScaleMode::ConstantPixelSize;

// clang-format off
const ScalerCase kScalerCases[] = {
  // name                               mode       match factor screen        scale
  {"no scaling at the reference size", kBySize,   0,    1,     {1280, 720},  1},
  {"same shape, larger screen",        kBySize,   0,    1,     {1920, 1080}, 1.5f},
  {"taller screen, match width",       kBySize,   0,    1,     {1280, 1024}, 1},
  {"taller screen, match height",      kBySize,   1,    1,     {1280, 1024}, 1024.0f / 720},
  {"taller screen, halfway",           kBySize,   0.5f, 1,     {1280, 1024}, 1.1925696f},
  {"constant pixel size",              kConstant, 1,    2,     {1920, 1080}, 2},
  // Adapting to the aspect ratio: the whole 1280 x 720 layout stays on screen.
  {"4:3, adapting: width",             kBySize,   1,    1,     {1024, 768},  0.8f,       true},
  {"5:3, adapting: width",             kBySize,   1,    1,     {800, 480},   0.625f,     true},
  {"20:9, adapting: height",           kBySize,   0,    1,     {2400, 1080}, 1.5f,       true},
  {"16:9, adapting: either",           kBySize,   1,    1,     {1920, 1080}, 1.5f,       true},
};
// clang-format on

TEST(UiLayout, ScalerSizesTheCanvasForTheScreen) {
  for (const ScalerCase& c : kScalerCases) {
    // A fresh world for each case keeps the screen size and the canvas of one row out of the next.
    World w(uiFixtureOptions());
    ui(w).setScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    GameObject* canvas = makeCanvas(w, "Canvas");
    auto* scaler = canvas->addComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    scaler->scaleFactor = c.factor;
    scaler->adaptToAspect = c.adapt;
    // No frame is stepped after the fields are set, so the scale has to follow them at once.
    EXPECT_NEAR(canvas->getComponent<Canvas>()->pixelScale(), c.wantScale, 1e-4) << c.name;
    // A 100 x 50 button pinned 10 units in from the upper-right corner.
    RectTransform* b = makeRect(w, "Button", canvas, {-10, -10}, {100, 50});
    b->anchorMin = b->anchorMax = b->pivot = {1, 1};
    const float s = c.wantScale;
    auto screen = b->screenRect();
    ASSERT_TRUE(screen.has_value()) << c.name;
    // The left edge is 10 + 100 units in from the right side. On a 1920 x 1080 screen at scale 1.5
    // that gives {1755, 15, 150, 75}.
    expectRect(*screen, {c.screen.x - 110 * s, 10 * s, 100 * s, 50 * s}, c.name);
    // The canvas itself covers the screen in its own units.
    expectRect(canvas->addComponent<RectTransform>()->rect(), {0, 0, c.screen.x / s, c.screen.y / s}, c.name);
  }
}

TEST(UiLayout, LayoutListsWhatIsDrawnInDrawingOrder) {
  World w(uiFixtureOptions());
  // Created first but with the highest sorting order, so hierarchy order alone would put it in the
  // wrong place.
  GameObject* top = makeCanvas(w, "Top", 5);
  GameObject* first = makeCanvas(w, "First", 0);
  GameObject* second = makeCanvas(w, "Second", 0);
  GameObject* plain = w.createObject("Plain");  // not a canvas: nothing under it is drawn
  for (GameObject* c : {top, first, second, plain}) {
    RectTransform* panel = makeRect(w, "Panel", c, {0, 0}, {300, 300});
    panel->gameObject().addComponent<Image>();
    RectTransform* label = makeRect(w, "Label", &panel->gameObject(), {0, 0}, {200, 40});
    label->gameObject().addComponent<Text>()->setText("Hello");
  }
  GameObject* hidden = w.find("Second/Panel/Label");
  hidden->setActive(false);
  // This switches off the component, not the object: the panel stays active and its label is still
  // drawn. Deactivating an object, as above, takes the object itself out.
  w.find("First/Panel")->getComponent<Image>()->setEnabled(false);

  std::vector<UiCanvasLayout> canvases = ui(w).layout();
  // An assertion that stops the test, because the lines below index all three entries.
  ASSERT_EQ(canvases.size(), 3u);
  EXPECT_EQ(&canvases[0].canvas->gameObject(), first) << "equal orders keep hierarchy order (later on top)";
  EXPECT_EQ(&canvases[1].canvas->gameObject(), second);
  EXPECT_EQ(&canvases[2].canvas->gameObject(), top) << "a higher sorting order draws on top";

  // Turns a canvas's elements into readable strings in the order they were listed, so one
  // comparison covers order, object and kind. A kind other than Text is labelled as an image,
  // which suits the components used here.
  auto paths = [](const UiCanvasLayout& c) {
    std::vector<std::string> out;
    for (const UiElement& e : c.elements)
      out.push_back(e.object->path() + (e.kind == UiElement::Kind::Text ? " text" : " image"));
    return out;
  };
  // Nothing is switched off under this canvas, so it shows the plain rule: a parent comes before
  // its child, and the text lands on top of the panel.
  EXPECT_EQ(paths(canvases[2]), (std::vector<std::string>{"Top/Panel image", "Top/Panel/Label text"}));
  EXPECT_EQ(paths(canvases[0]), (std::vector<std::string>{"First/Panel/Label text"}))
      << "a disabled image is not drawn";
  EXPECT_EQ(paths(canvases[1]), (std::vector<std::string>{"Second/Panel image"}))
      << "an inactive object is not drawn";

  const UiElement& image = canvases[2].elements[0];
  EXPECT_EQ(image.image(), top->findChild("Panel")->getComponent<Image>());
  expectRect(image.rect, {490, 210, 300, 300}, "panel on screen");
  EXPECT_EQ(canvases[2].elements[1].text()->text, "Hello");

  // Switching the canvas off takes its whole subtree out, and out of reach of screen queries.
  top->getComponent<Canvas>()->setEnabled(false);
  EXPECT_EQ(ui(w).layout().size(), 2u);
  // Three different reasons for having no place on screen: a canvas that is switched off, no
  // canvas above the object, and an inactive object.
  EXPECT_FALSE(ui(w).screenCenterOf(*top->findChild("Panel")).has_value());
  EXPECT_FALSE(ui(w).screenCenterOf(*plain->findChild("Panel")).has_value());
  EXPECT_FALSE(ui(w).screenCenterOf(*hidden).has_value());
}

TEST(UiLayout, PreserveAspectFitsTheSpriteAndShadowsAreReported) {
  World w(uiFixtureOptions());
  GameObject* canvas = makeCanvas(w, "Canvas");
  RectTransform* icon = makeRect(w, "Icon", canvas, {0, 0}, {200, 100});
  auto* image = icon->gameObject().addComponent<Image>();
  auto texture = std::make_shared<Texture>();
  texture->width = 64;
  // Only the square shape matters: the box is 200 x 100, so the height limits the fit and the
  // drawn square is 100 x 100.
  texture->height = 64;
  image->sprite = std::make_shared<Sprite>();
  image->sprite->texture = texture;
  image->preserveAspect = true;
  auto* shadow = icon->gameObject().addComponent<Shadow>();
  shadow->effectDistance = {3, -2};

  auto canvases = ui(w).layout();
  ASSERT_EQ(canvases.size(), 1u);
  // The shadow is reported on the image's own element and adds no element of its own.
  ASSERT_EQ(canvases[0].elements.size(), 1u);
  const UiElement& e = canvases[0].elements[0];
  expectRect(e.rect, {590, 310, 100, 100}, "a square sprite in a wide box, centred on the pivot");
  EXPECT_EQ(e.shadow, shadow);
  EXPECT_NEAR(e.shadowOffset.x, 3, 1e-4);
  EXPECT_NEAR(e.shadowOffset.y, 2, 1e-4) << "canvas y up is screen y down";
  // The touch area is the drawn one.
  EXPECT_FALSE(ui(w).raycast({560, 360}).has_value());
  // The drawn square spans x 590 to 690. The point at 560 lies inside the 200 wide box, which
  // starts at 540, but outside the square.
  EXPECT_TRUE(ui(w).raycast({600, 360}).has_value());

  shadow->setEnabled(false);
  EXPECT_EQ(ui(w).layout()[0].elements[0].shadow, nullptr)
      << "the shadow switch is the component's enabled flag";
}

TEST(UiLayout, AParticleEffectOnAnInterfaceObjectDrawsWithItsCanvas) {
  World w(uiFixtureOptions());
  // Both sides are twice 1280 x 720, so the scale is 2 however width and height are matched.
  ui(w).setScreenSize(2560, 1440);
  GameObject* canvas = makeCanvas(w, "Canvas");
  auto* scaler = canvas->addComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;  // 2 pixels a unit
  RectTransform* panel = makeRect(w, "Panel", canvas, {0, 0}, {300, 300});
  panel->gameObject().addComponent<Image>();
  // Created before the label, so its particles belong between the panel's image and the text.
  RectTransform* emitter = makeRect(w, "Burst", &panel->gameObject(), {100, -50}, {40, 40});
  auto* ps = emitter->gameObject().addComponent<ParticleSystem>();
  ps->rate = 60;
  RectTransform* label = makeRect(w, "Label", &panel->gameObject(), {0, 0}, {200, 40});
  label->gameObject().addComponent<Text>()->setText("Over the burst");

  auto kinds = [&] {
    std::vector<UiElement::Kind> out;
    // Held in a named variable because the loop walks a member of it; looping directly over a
    // member of the temporary could leave the loop with a destroyed list.
    const std::vector<UiCanvasLayout> canvases = ui(w).layout();
    for (const UiElement& e : canvases.at(0).elements) out.push_back(e.kind);
    return out;
  };
  using K = UiElement::Kind;
  EXPECT_EQ(kinds(), (std::vector<K>{K::Image, K::Text})) << "nothing to draw before the first particle";
  w.step(kUiFrame);
  w.step(kUiFrame);
  ASSERT_FALSE(ps->particles().empty());
  EXPECT_EQ(kinds(), (std::vector<K>{K::Image, K::Particles, K::Text})) << "in hierarchy order";
  const std::vector<UiCanvasLayout> canvases = ui(w).layout();
  const UiElement& e = canvases[0].elements[1];
  EXPECT_EQ(e.particles(), ps);
  EXPECT_FALSE(e.raycastTarget) << "touches go through the particles";
  // The canvas centre is pixel (1280, 720). The offset of (100, -50) units becomes 200 pixels
  // right and 100 down, and half of the 80 pixel box is taken off each: 1280 + 200 - 40 = 1440 and
  // 720 + 100 - 40 = 780.
  expectRect(e.rect, {1440, 780, 80, 80}, "the emitter's rectangle on screen");
  EXPECT_NEAR(e.particleScale.x, 2, 1e-4);
  EXPECT_NEAR(e.particleScale.y, 2, 1e-4);
}

}  // namespace
}  // namespace rh::test
