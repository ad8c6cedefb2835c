// SPDX-License-Identifier: MIT
// shell_content: makes the start-up and menu content from one set of layout figures, so the
// pictures and the buttons laid over them agree:
//   shipped/ConsentS1.jpg, ConsentS2.jpg   the consent screen, box unticked and ticked (and in
//                                          shipped/lang/CODE/ in each language of content/lang/)
//   shipped/UserSplash.jpg                 the splash with the game's title
//   pictures/ui/*                          menu background, icons, lock, coin, promotion icons (the
//                                          program's own icon.png comes from scripts/icons.sh)
//   scenes/startup.json, scenes/main_menu.json
//
// usage: shell_content CONTENT_DIR [--scenes-only]
// Needs stb (image writing, TrueType) and the DejaVu fonts. Output is deterministic: run it after a
// change here and commit what it wrote.
#include "game/shell/key_layout.h"
#include "tools/store_links.h"

#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/progress_record.h"
#include "tools/shell/pictures.h"

namespace fs = std::filesystem;
using J = nlohmann::ordered_json;

namespace {

// ---- scenes --------------------------------------------------------------------------------------

J num(double v) { return std::floor(v) == v && std::fabs(v) < 1e9 ? J(static_cast<long long>(v)) : J(v); }
// Both numbers pass through num, so whole values are written as integers and the rest as decimals:
// vec(0.5, 640) gives [0.5, 640]. A negative zero, which stretch() produces when its inset is 0,
// comes out as a plain 0 for the same reason.
J vec(double x, double y) { return J::array({num(x), num(y)}); }

// Builds one component entry. The JSON type keeps insertion order, so "type" comes first and the
// fields follow in the caller's order, which keeps the written scenes stable from run to run. A
// field that was itself called "type" would replace the component's type.
J component(const char* type, J fields = J::object()) {
  J c = J::object();
  c["type"] = type;
  for (auto& [k, v] : fields.items()) c[k] = v;
  return c;
}

// Only "name" is always written. "active" appears only when false, and empty component or child
// lists are left out, so code that adds to an object later has to allow for a missing list.
// printObject relies on the name being there, because it puts a comma in front of the lists.
J object(const std::string& name, std::vector<J> components, std::vector<J> children = {}, bool active = true) {
  J o = J::object();
  o["name"] = name;
  if (!active) o["active"] = false;
  if (!components.empty()) o["components"] = components;
  if (!children.empty()) o["children"] = children;
  return o;
}

// Placed by its centre relative to the parent's anchor point `anchor`.
J rectAt(double x, double y, double w, double h, double ax = 0.5, double ay = 0.5) {
  // Both anchors sit on the same point, so sizeDelta is the full size and the position is the
  // offset of the centre, with y pointing up. For example rectAt(110, -64, 160, 76, 0, 1) has its
  // centre 110 right of and 64 below the parent's top left corner.
  return component("RectTransform", {{"anchorMin", vec(ax, ay)}, {"anchorMax", vec(ax, ay)}, {"anchoredPosition", vec(x, y)}, {"sizeDelta", vec(w, h)}});
}

// Fills the parent, less `inset` on every side.
J stretch(double inset = 0) {
  // With the anchors on opposite corners, sizeDelta is the difference from the parent's size
  // rather than a size. An inset of 12 therefore becomes -24: 12 taken off at either side.
  return component("RectTransform", {{"anchorMin", vec(0, 0)}, {"anchorMax", vec(1, 1)}, {"sizeDelta", vec(-2 * inset, -2 * inset)}});
}

// A null sprite is written as JSON null and leaves a plain coloured rectangle. With the colour
// #ffffff00 that rectangle is invisible but still takes presses, which is how the consent screen
// lays buttons over its picture. Pass raycast = false for decoration that must not catch presses
// meant for something behind it.
J image(const char* sprite, const std::string& colour = "#ffffff", bool raycast = true) {
  J f = J::object();
  f["sprite"] = sprite ? J(sprite) : J(nullptr);
  f["color"] = colour;
  if (!raycast) f["raycastTarget"] = false;
  return component("Image", f);
}

// `size` is in the canvas's 1280 x 720 units. The font is named only for bold text; otherwise the
// field is left out and the default font applies. Callers that need shrinking text which is not
// bold start from here and add the resize fields themselves, since fitText always gives the bold
// font.
J text(const std::string& s, int size, const std::string& colour = "#ffffff", const char* align = "MiddleCenter",
       bool bold = true) {
  J f = {{"text", s}, {"fontSize", size}, {"alignment", align}, {"color", colour}};
  if (bold) f["font"] = "DejaVuSans-Bold";
  return component("Text", f);
}

// A one-line label that shrinks to fit its box (down to 55 % of its size) where a language's words
// are longer than the English ones; where the text fits it is drawn at `size`.
J fitText(const std::string& s, int size, const std::string& colour = "#ffffff") {
  J t = text(s, size, colour);
  t["resizeTextForBestFit"] = true;
  // Multiplies before dividing, as 55 / 100 alone would be 0 in integers. Size 36 gives 1980 / 100
  // = 19, and size 10 gives 5, which the lower limit raises to 6.
  t["resizeTextMinSize"] = std::max(6, size * 55 / 100);
  t["resizeTextMaxSize"] = size;
  return t;
}

// The colour is an array of parts from 0 to 1 instead of a hex string, so that the strength can be
// passed as a number. A negative dy drops the shadow below its object.
J shadow(double dx = 2, double dy = -3, double alpha = 0.45) {
  return component("Shadow", {{"effectColor", J::array({0, 0, 0, alpha})}, {"effectDistance", vec(dx, dy)}});
}

// Describes one call for a scene event: the object's path, the component on it and the method's
// name. These are plain strings that the compiler cannot check against the scene, so renaming an
// object means searching for its path here too. `args` is an array even for a single value.
J call(const std::string& target, const char* type, const char* method, J args = J::array()) {
  J b = {{"target", target}, {"component", type}, {"method", method}};
  if (!args.empty()) b["args"] = args;
  return b;
}
// Wraps a path so that an argument naming an object can be told from an argument that is ordinary
// text.
J objectRef(const std::string& path) { return J{{"ref", path}}; }

// The calls are stored in the order given, and several buttons depend on that order, for example
// to sound the click before acting. "interactable" is written only when the button starts
// disabled.
J button(std::vector<J> onClick, bool interactable = true) {
  J f = {{"onClick", onClick}};
  if (!interactable) f["interactable"] = false;
  return component("Button", f);
}

// A screen canvas laid out for 1280 x 720 and scaled with the screen's height.
std::vector<J> canvasComponents() {
  // Both scenes start their canvas from this list; the menu then appends its banner component.
  // Positions throughout the tool are in these reference units, so a change to the 1280 x 720 here
  // would shift everything laid out against it, including the conversion in startupScene.
  return {component("Canvas"),
          component("CanvasScaler", {{"uiScaleMode", "ScaleWithScreenSize"}, {"referenceResolution", vec(1280, 720)}, {"matchWidthOrHeight", 1}, {"adaptToAspect", true}}),
          component("GraphicRaycaster")};
}

// A label filling its parent.
J label(const std::string& s, int size, const std::string& colour = "#ffffff") {
  // The child is always called "Label", and paths elsewhere count on it, such as "Item/Buy/Label"
  // in the garage or "Steering/Button/Label" in the settings.
  return object("Label", {stretch(), fitText(s, size, colour), shadow()});
}

// The keys and controller buttons that work a button, from the game's one table of keys.
J withKeys(J o, std::initializer_list<std::string_view> actions) {
  // Takes the object by value and returns it with one more component, so it can wrap a button
  // expression in place. An action may be given to more than one button: "back" is on the close
  // button of many panels, and the garage's BUY and EQUIP both have "garage_choose". Nothing here
  // keeps actions unique.
  o["components"].push_back(component("KeyShortcut", {{"keys", rh::keys::keysFor(actions)}}));
  return o;
}

// Strips along the bottom that tell the player what the game could not do (a link no program
// opened, saves that cannot be written). They let touches through.
J notices() {
  // Paths start at the scene's root, so this works only because both scenes call their canvas
  // "Canvas" and put the notices directly under it.
  const std::string self = "Canvas/Notices";
  auto strip = [](const char* name, double y, const char* colour) {
    // `y` is the height of the strip's centre above the bottom edge. At 44 and 112 with a height
    // of 58 the strips cover 15 to 73 and 83 to 141, so both can show at once with 10 units
    // between them. They start inactive.
    return object(name, {rectAt(0, y, 1100, 58, 0.5, 0), image("ui_chip", colour, false), component("KeepClearOfAds")},
                  {object("Text", {stretch(12), component("Text", {{"text", ""}, {"fontSize", 24}, {"alignment", "MiddleCenter"},
                                                                    {"color", "#ffffff"}, {"raycastTarget", false},
                                                                    {"resizeTextForBestFit", true}, {"resizeTextMinSize", 12},
                                                                    {"resizeTextMaxSize", 24}})})},
                  false);
  };
  // NoticeBanner sits on the parent, which stays active, and not on a strip, which starts switched
  // off. Both scenes add this object last, so that the strips lie over whatever panel is open.
  return object("Notices", {stretch(), component("NoticeBanner", {{"notice", self + "/Notice"}, {"noticeText", self + "/Notice/Text"},
                                                                  {"savesWarning", self + "/SavesWarning"},
                                                                  {"savesText", self + "/SavesWarning/Text"}})},
                {strip("SavesWarning", 44, "#c62828f2"), strip("Notice", 112, "#1b2a4af2")});
}

// ---- the start-up scene ----

using links::kMoreGamesLink;
using links::kPrivacyLink;
using links::kRateUsLink;

// The ad manager and its product settings: unit ids per format and price tier, the switches, the
// positions and the links. It survives every scene load from here on.
J adsManager() {
  // Returns the ids in the fixed order high, medium, normal, which the indexes 0, 1 and 2 below
  // depend on: ids("banner")[1] is "roadhaul-banner-medium".
  auto ids = [](const char* format) {
    std::string f = format;
    return std::array<std::string, 3>{"roadhaul-" + f + "-high", "roadhaul-" + f + "-medium", "roadhaul-" + f + "-normal"};
  };
  auto banner = ids("banner"), rectangle = ids("rectangle"), interstitial = ids("interstitial"), rewarded = ids("rewarded");
  // The dotted names are single flat keys, not nested objects. Their spelling, such as
  // "interstitalIds", is part of the key, so tidying one here alone would write a different
  // setting. The rewarded interstitial has only a normal tier and so spells out its one id.
  J settings = {{"isTestAds", false},
                {"Ecpm.HighEcpmAds", true},
                {"Ecpm.MediumEcpmAds", true},
                {"Ecpm.NormalEcpmAds", true},
                {"adUnits.BannerIds.IsShowBanner", true},
                {"adUnits.BannerIds.BannerAdsPosition", "BottomCenter"},
                {"adUnits.BannerIds.HighPricesBannerID", banner[0]},
                {"adUnits.BannerIds.MediumPricesBannerID", banner[1]},
                {"adUnits.BannerIds.NormalPricesBannerID", banner[2]},
                {"adUnits.MediumRectangleIds.IsShowMediumRectangleAds", true},
                {"adUnits.MediumRectangleIds.MediumRectanglePosition", "BottomLeft"},
                {"adUnits.MediumRectangleIds.HighPricesMediumRectangleID", rectangle[0]},
                {"adUnits.MediumRectangleIds.MediumPricesMediumRectangleID", rectangle[1]},
                {"adUnits.MediumRectangleIds.NormalPricesMediumRectangleID", rectangle[2]},
                {"adUnits.interstitalIds.IsShowInterstitaleAds", true},
                {"adUnits.interstitalIds.HighPricesInterstitalID", interstitial[0]},
                {"adUnits.interstitalIds.MediumPricesInterstitalID", interstitial[1]},
                {"adUnits.interstitalIds.NormalPricesInterstitalID", interstitial[2]},
                {"adUnits.RewardedIds.IsShowRewardedAds", true},
                {"adUnits.RewardedIds.HighPricesRewardedID", rewarded[0]},
                {"adUnits.RewardedIds.MediumPricesRewardedID", rewarded[1]},
                {"adUnits.RewardedIds.NormalPricesRewardedID", rewarded[2]},
                {"adUnits.RewardedInterstitialIds.IsShowRewardedInterstitialAds", true},
                {"adUnits.RewardedInterstitialIds.NormalPricesRewardedInterstitialID", "roadhaul-rewarded-interstitial"},
                {"Links.MoreGamesLink", kMoreGamesLink},
                {"Links.RateUsLink", kRateUsLink},
                {"Links.PrivacyLink", kPrivacyLink}};
  return object("AdsManager", {component("AdsManager", settings), component("AdsEventExecutor")});
}

// Builds three root objects: the controller, the ad manager and the canvas. The controller finds
// its panels by path, so the names given to consent() and to the splash further down must match
// the paths in its fields.
J startupScene() {
  const ConsentLayout& L = kConsent;
  // Turns a point on the 1280 x 720 picture, measured from its top left with y down, into an
  // offset from the centre with y up. The point (640, 360) becomes (0, 0) and (100, 700) becomes
  // (-540, -340). Without the flip the buttons would land mirrored top to bottom on the painted
  // ones.
  auto at = [](Pt c, double w, double h) { return rectAt(c.x - 640, 360 - c.y, w, h); };
  // Makes either consent panel. The two differ in the name, in the method the tick box calls and
  // in whether AGREE can be pressed, so switching panels is what ticks the box. Both start
  // inactive.
  auto consent = [&](const char* name, bool ticked) {
    const std::string self = std::string("Canvas/") + name;
    auto startup = [](const char* m) { return call("Startup", "AdsConsentFirstController", m); };
    // The layout stores the tick box by its corners while at() wants a centre and a size: corners
    // at 100 and 140 give a centre of 120 and a width of 40.
    Pt tick{(L.tickArea.x0 + L.tickArea.x1) / 2, (L.tickArea.y0 + L.tickArea.y1) / 2};
    // TickBox, Privacy and MoreGames have transparent images, because what the player sees there
    // is not drawn by the box itself. Their places come from the shared layout figures; a position
    // typed in by hand would drift from the picture when the layout changes.
    std::vector<J> children = {
        object("TickBox", {at(tick, L.tickArea.x1 - L.tickArea.x0, L.tickArea.y1 - L.tickArea.y0), image(nullptr, "#ffffff00"),
                           button({startup(ticked ? "On_Untickbutton" : "On_tickbutton")})}),
        // Agreeing takes the tick; declining is always there, and is what the back key does.
        object("Ok", {at(L.ok, 260, 84), image("ui_button", "#35c759"), button({startup("Okbutton")}, ticked), shadow(0, -5, 0.3)},
               {label("AGREE", 36)}),
        withKeys(object("Decline", {at(L.decline, 260, 84), image("ui_button", "#8a94ad"), button({startup("Declinebutton")}), shadow(0, -5, 0.3)},
                        {label("NO, THANKS", 32)}),
                 {"back"}),
        object("Privacy", {at(L.privacy, 220, 44), image(nullptr, "#ffffff00"), button({startup("PrivacyOpen")})},
               {object("Label", {stretch(), fitText("Privacy Policy", 24, "#2d8cff")})}),
        object("MoreGames", {at(L.moreGames, 220, 44), image(nullptr, "#ffffff00"), button({startup("OnMoreButtonClicked")})},
               {object("Label", {stretch(), text("More Games", 24, "#2d8cff")})}),
    };
    // The picture arrives from the shipped files at run time.
    return object(name, {rectAt(0, 0, 1280, 720), image(nullptr, "#ffffff")}, children, false);
  };
  std::vector<J> canvas = canvasComponents();
  // The field names, "consenttad_tickpanel" among them, are keys in the scene file and have to
  // keep their spelling. The two links come from the shared constants, so the start-up screen and
  // the menu open the same pages.
  J root = object("Startup", {component("GameId", {{"gameid", ""}}),
                              component("AdsConsentFirstController", {{"consentad_untickpanel", "Canvas/ConsentUntick"},
                                                                      {"consenttad_tickpanel", "Canvas/ConsentTick"},
                                                                      {"UserSplash", "Canvas/UserSplash"},
                                                                      {"PrivacyLink", kPrivacyLink},
                                                                      {"MoreGamesLink", kMoreGamesLink}}),
                              component("AnalyticsHandler")});
  // Children are listed from back to front: backdrop, splash, consent panels, notices. The splash
  // is 1600 wide against a reference of 1280, which covers screens up to 20:9 without bare sides.
  // Its loading text is aligned left so that the word stays put while the text's length changes.
  J ui = object("Canvas", canvas,
                {object("Backdrop", {stretch(), image("ui_backdrop", "#ffffff", false)}),
                 object("UserSplash", {rectAt(0, 0, 1600, 720), image("startup_splash")},
                        {object("Loading", {rectAt(40, 54, 420, 60, 0.5, 0), text("LOADING", 34, "#ffffff", "MiddleLeft"), shadow(),
                                            component("LoadingAnim", {{"loadingTxt", "Canvas/UserSplash/Loading"}, {"loadingTime", 0.5}})})}),
                 consent("ConsentUntick", false), consent("ConsentTick", true), notices()});
  return J{{"objects", J::array({root, adsManager(), ui})}};
}

// ---- the menu scene ----

struct ModeStyle {
  // Runs from 1 to 5 with no gaps. modePanel uses it for the card's place in the row, with mode 3
  // in the middle, and for the keys "mode1" to "mode5".
  int mode;
  // Besides naming the objects, `card`, `grid` and `lockPrefix` become parts of paths. The flare
  // fields in modePanel repeat the card names as literals and have to be changed along with them.
  const char* card;     // object names
  const char* grid;
  const char* lockPrefix;
  const char* title;     // on the card ("\n" breaks)
  const char* heading;   // over the grid
  const char* pick;      // MainMenuHandler method
  const char* colour;
  const char* icon;
  // 10 selects the small tiles in levelGrid, and any other count the wide ones, which are spaced
  // to suit five in a row.
  int columns;
  // Reads the count from the game's own table, so the grid, the card's caption and its star total
  // cannot disagree with the game. `mode` must be one that modeInfo knows, as the result is used
  // directly.
  int levels() const { return rh::progress::modeInfo(mode)->levels; }  // the mode table keeps the counts
};

// The table's order is the order of the cards, of the star totals and of the level grids. A sixth
// mode would need more than a row here: the card positions are centred for five, and "mode6" and
// "mode7" are already used by the heading and the back button.
const ModeStyle kModes[] = {
    {1, "TruckTransport", "TruckTransportLevels", "TruckLock", "TRUCK\nTRANSPORT", "TRUCK TRANSPORT", "SelectLevel", "#ff8c1a", "ui_mode_truck", 10},
    {2, "Offroad", "OffroadLevels", "OffroadLock", "OFFROAD", "OFFROAD", "SelectLevelOffroad", "#3bb54a", "ui_mode_offroad", 5},
    {3, "BikeTransport", "BikeTransportLevels", "BikeLock", "BIKE\nTRANSPORT", "BIKE TRANSPORT", "SelectLevelBike", "#2d8cff", "ui_mode_bike", 5},
    {4, "TruckParking", "TruckParkingLevels", "ParkingLock", "TRUCK\nPARKING", "TRUCK PARKING", "SelectLevelParking", "#8e5cff", "ui_mode_parking", 10},
    {5, "BikeParking", "BikeParkingLevels", "BikeParkingLock", "BIKE\nPARKING", "BIKE PARKING", "SelectLevelBikeParking", "#ff4f9a", "ui_mode_bike_parking", 10},
};

// Shorthand for calls to the MenuManager object, which carries MainMenuHandler, Garage,
// PanelSwitch and shop together. That is why this helper and the two like it below share a target
// and differ only in the component.
J menuCall(const char* method, J args = J::array()) { return call("MenuManager", "MainMenuHandler", method, args); }
J click() { return menuCall("buttonaudio"); }
J garageCall(const char* method, J args = J::array()) { return call("MenuManager", "Garage", method, args); }
// `method` is "Open" or "Close", and the panel travels as an object reference, so one PanelSwitch
// serves every panel that is switched this way.
J panels(const char* method, const std::string& panel) { return call("MenuManager", "PanelSwitch", method, J::array({objectRef(panel)})); }

J bigButton(const std::string& name, double x, double y, double w, double h, const char* colour, const std::string& caption,
            int size, std::vector<J> onClick, double ax = 0.5, double ay = 0.5) {
  // The click goes in front of the caller's calls, so callers leave it out of their own list. PLAY
  // passes one call and ends up with two: buttonaudio, then EnableMenu. Buttons built directly
  // with button() have to add click() themselves.
  onClick.insert(onClick.begin(), click());
  return object(name, {rectAt(x, y, w, h, ax, ay), image("ui_button", colour), button(onClick), shadow(0, -6, 0.3)}, {label(caption, size)});
}

// Placed from the top left corner, so it keeps its distance from the edge on any screen width. It
// carries the "back" key as well, so a panel using it needs no other button for that key.
J backButton(std::vector<J> onClick) {
  return withKeys(bigButton("Back", 110, -64, 160, 76, "#ff4d4f", "BACK", 30, std::move(onClick), 0, 1), {"back"});
}

// The object is always called "Header", which modePanel uses as a path for one of its animators.
J heading(const std::string& s, double y = -64) {
  return object("Header", {rectAt(0, y, 900, 90, 0.5, 1), text(s, 56), shadow(3, -4)});
}

// Builds the row of mode cards and the two components that look after it. Cards are found again by
// path, so the nesting ModePanel, Modes, card, Icon or Flare or Stars has to stay as the strings
// further down spell it.
J modePanel() {
  std::vector<J> cards;
  // Cards are 224 wide, so a step of 246 leaves 22 between them. The centres run from -492 to 492
  // and the outer edges reach 604 on either side, inside the 1240 wide row.
  const double step = 246;
  for (const ModeStyle& m : kModes) {
    const std::string panel = "Canvas/ModePanel";
    // The order matters: both components hear which mode was chosen while their panel is still
    // open, then the level grid is shown, and the mode panel closes last. The click is put in
    // front of these just below.
    std::vector<J> onClick = {call(panel, "modeselction", "mode_select", J::array({m.mode})),
                              call(panel, "modeanimator", "mode_select", J::array({m.mode})),
                              menuCall("EnableMenu", J::array({objectRef("Canvas/" + std::string(m.grid))})), panels("Close", panel)};
    onClick.insert(onClick.begin(), click());
    // A level is worth up to three stars, so a mode with 20 levels starts at "0 / 60". The flare
    // is centred on the card's top edge and sticks out by half its height; only the first mode's
    // flare starts visible.
    cards.push_back(object(
        m.card, {rectAt((m.mode - 3) * step, 0, 224, 380), image("ui_card", m.colour), button(onClick), shadow(0, -7, 0.35)},
        {object("Icon", {rectAt(0, 82, 200, 125), image(m.icon, "#ffffff", false), component("Animator", {{"enabled", false}})}),
         object("Label", {rectAt(0, -40, 210, 96), fitText(m.title, 30), shadow()}),
         object("Levels", {rectAt(0, -128, 200, 40), text(std::to_string(m.levels()) + " LEVELS", 22, "#ffffffd9")}),
         object("Stars", {rectAt(0, -164, 200, 30), text("\u2605 0 / " + std::to_string(3 * m.levels()), 22, "#ffd23f"), shadow()}),
         object("Flare", {rectAt(0, 0, 168, 48, 0.5, 1), image("ui_chip", "#ffd23f", false), shadow(0, -4, 0.35)},
                {object("Label", {stretch(), fitText("PLAY NEXT", 22, "#1b2a4a")})}, m.mode == 1)}));
  }
  // The key "falre2" is spelled as the field is named, so it has to stay that way here.
  const std::string modes = "Canvas/ModePanel/Modes/";
  J fields = {{"flare1", modes + "TruckTransport/Flare"}, {"falre2", modes + "Offroad/Flare"}, {"flare3", modes + "BikeTransport/Flare"},
              {"flare4", modes + "TruckParking/Flare"}, {"flare5", modes + "BikeParking/Flare"}};
  J starTotals = J::array();
  // Filled in table order, so the entry at index 0 belongs to mode 1. These are the objects whose
  // text holds the star count.
  for (const ModeStyle& m : kModes) starTotals.push_back(modes + m.card + "/Stars");
  fields["starTotals"] = starTotals;
  // Entries 1 to 5 are the card icons, 6 the heading and 7 the back button. Each of the seven
  // objects must carry an Animator: the icons get theirs where the card is built, the other two
  // just below. All of them start disabled.
  J animators = J::object();
  for (const ModeStyle& m : kModes) animators["mode" + std::to_string(m.mode)] = modes + m.card + "/Icon";
  animators["mode6"] = "Canvas/ModePanel/Header";
  animators["mode7"] = "Canvas/ModePanel/Back";
  J header = heading("CHOOSE A MODE");
  header["components"].push_back(component("Animator", {{"enabled", false}}));
  J back = backButton({panels("Close", "Canvas/ModePanel")});
  back["components"].push_back(component("Animator", {{"enabled", false}}));
  return object("ModePanel", {stretch(), image("ui_backdrop", "#8590b0"), component("modeselction", fields), component("modeanimator", animators)},
                {header, back, object("Modes", {rectAt(0, -20, 1240, 400)}, cards),
                 // Above the banner's strip along the bottom.
                 object("Hint", {rectAt(0, 112, 900, 40, 0.5, 0), text("Win the newest open level to open the next one", 24, "#ffffffb3", "MiddleCenter", false)})},
                false);
}

// Makes one mode's panel of level buttons. The LevelSelection component receives four lists of
// paths, and the names used to build the objects are the same ones used to build those paths.
J levelGrid(const ModeStyle& m) {
  const std::string self = "Canvas/" + std::string(m.grid);
  const bool wide = m.columns == 10;
  // Small tiles take 9 * 114 + 100 = 1126 units for ten columns and wide ones 4 * 182 + 160 = 888
  // for five, so both fit the 1200 wide grid. The steps exceed the tile sizes by 14 and 22 across
  // and by 14 and 16 down.
  const double w = wide ? 100 : 160, h = wide ? 84 : 96, sx = wide ? 114 : 182, sy = wide ? 98 : 112;
  const char* face = wide ? "ui_tile" : "ui_tile_wide";
  // Rounds up so that a part-filled last row still counts: 12 levels in 5 columns give (12 + 4) /
  // 5 = 3 rows.
  const int rows = (m.levels() + m.columns - 1) / m.columns;
  std::vector<J> buttons;
  J levels = J::array(), locks = J::array(), stars = J::array(), bests = J::array();
  for (int i = 0; i < m.levels(); ++i) {
    const int col = i % m.columns, row = i / m.columns;
    // Centres the grid on its parent with the first row on top. Ten columns run from -4.5 * 114 =
    // -513 to 513, and two rows of small tiles sit at 49 and -49. Dividing by 2.0 keeps the half
    // step that integer division would drop.
    const double x = (col - (m.columns - 1) / 2.0) * sx, y = ((rows - 1) / 2.0 - row) * sy;
    // Object names count from 0 while the player sees numbers from 1, so "Level0" shows "1". The
    // index from 0 is also what the pick method receives.
    const std::string name = "Level" + std::to_string(i), lock = m.lockPrefix + std::to_string(i);
    const std::string path = self + "/Grid/" + name;
    // The four lists run in parallel: the same index must mean the same level in each, so add to
    // all of them or none.
    levels.push_back(path);
    locks.push_back(path + "/" + lock);
    stars.push_back(path + "/Stars");
    bests.push_back(path + "/Best");
    // The lock fills the tile and has a button of its own, so while it shows, a press reaches the
    // lock and not the level underneath. The path "." stands for the object carrying the button,
    // which is where LockDecision sits, so every lock can use the same call.
    J lockObject = object(lock, {stretch(), image(face, "#3a4266"), button({click(), call(".", "LockDecision", "UnlockLevel", J::array({objectRef(".")}))}),
                                 component("LockedLevel"), component("LockDecision")},
                          {object("Icon", {rectAt(0, 9, 42, 42), image("ui_lock", "#ffffff", false)}),
                           object("Hint", {rectAt(0, -27, 96, 20), fitText("WATCH AD", 13, "#ffd23f")})});
    // The loading panel is shown before the level is picked, so it is already up when the choice
    // is handled. The lock is the last child and so covers the number, the best time and the
    // stars.
    buttons.push_back(object(name, {rectAt(x, y, w, h), image(face, m.colour), button({click(), menuCall("EnableMenu", J::array({objectRef("Canvas/LoadingPanel")})), menuCall(m.pick, J::array({i}))}), shadow(0, -4, 0.3)},
                             // A won level's best time above its number and its stars below; shown once won.
                             {object("Number", {rectAt(0, 0, w, 48), text(std::to_string(i + 1), 40), shadow()}),
                              object("Best", {rectAt(0, h / 2 - 9, w - 8, 18), text("", 14, "#ffffffe6"), shadow()}, {}, false),
                              object("Stars", {rectAt(0, -h / 2 + 9, w - 8, 18), text("", 15, "#ffd23f"), shadow()}, {}, false),
                              lockObject}));
  }
  // On the newest level's top right corner, mostly inside it: it stays off the neighbouring buttons.
  J marker = object("Marker", {component("RectTransform", {{"anchorMin", vec(1, 1)}, {"anchorMax", vec(1, 1)}, {"pivot", vec(0.8, 0.8)}, {"sizeDelta", vec(46, 46)}}),
                               image("ui_round", "#ffd23f", false), shadow(0, -3, 0.35)},
                    {object("Label", {stretch(), text("GO", 18, "#1b2a4a")})}, false);
  // The marker is listed after the grid so that it lies over the tiles, and it starts hidden. Back
  // closes this panel and shows the mode panel again, because choosing a card had closed that one.
  return object(m.grid, {stretch(), image("ui_backdrop", "#8590b0"), component("LevelSelection", {{"levels", levels}, {"locks", locks}, {"stars", stars}, {"bestTimes", bests}, {"flare", self + "/Marker"}})},
                {heading(m.heading), object("Subtitle", {rectAt(0, -116, 600, 34, 0.5, 1), text("SELECT A LEVEL", 24, "#ffd23f")}),
                 backButton({panels("Close", self), menuCall("EnableMenu", J::array({objectRef("Canvas/ModePanel")}))}),
                 object("Grid", {rectAt(0, -42, 1200, 520)}, buttons), marker},
                false);
}

struct Promo {
  const char* sprite;
  const char* link;
};
// A sprite and its link belong together as one row. mainPanel splits the rows into two parallel
// lists, so adding or removing a promotion here keeps the icons and the links in step.
const Promo kPromos[] = {{"ui_promo_bus", "https://www.example.com/games/city-bus"},
                         {"ui_promo_tractor", "https://www.example.com/games/farm-tractor"},
                         {"ui_promo_boat", "https://www.example.com/games/harbour-sail"},
                         {"ui_promo_plane", "https://www.example.com/games/cargo-wings"}};

J mainPanel() {
  J icons = J::array(), urls = J::array();
  for (const Promo& p : kPromos) {
    icons.push_back(p.sprite);
    urls.push_back(p.link);
  }
  // The button calls its own component by its full path, so moving it out of MainMenu means
  // changing that path. It starts with the first promotion's icon, matching the first entry of the
  // lists.
  J promo = object("CrossPromoButton",
                   {rectAt(104, 112, 136, 136, 0, 0), image(kPromos[0].sprite),
                    button({click(), call("Canvas/MainMenu/CrossPromoButton", "CrossPromo", "OpenCrossPromoLink")}), shadow(0, -5, 0.35),
                    component("CrossPromo", {{"Icons", icons}, {"IconURLs", urls}})},
                   {object("Tag", {rectAt(0, 8, 150, 34, 0.5, 1), image("ui_chip", "#ff4d4f", false)}, {object("Label", {stretch(), fitText("MORE FUN", 18)})})});
  // Parts are tied to the edge they belong to: the title to the top, SETTINGS and GARAGE to the
  // top left, KEYS to the bottom right, the main buttons to the centre. On a wider screen the
  // corners move outwards and the middle stays together.
  return object("MainMenu", {stretch()},
                {object("Title", {rectAt(0, -118, 1000, 150, 0.5, 1), text("ROADHAUL", 112), shadow(4, -6, 0.5)}),
                 object("Tagline", {rectAt(0, -206, 900, 40, 0.5, 1), text("DRIVE  -  DELIVER  -  PARK", 28, "#ffd23f"), shadow()}),
                 withKeys(bigButton("Play", 0, 20, 360, 120, "#35c759", "PLAY", 60, {menuCall("EnableMenu", J::array({objectRef("Canvas/ModePanel")}))}), {"confirm"}),
                 bigButton("Shop", -290, -110, 250, 84, "#ff9f1c", "SHOP", 32, {menuCall("EnableMenu", J::array({objectRef("Canvas/ShopPanel")}))}),
                 withKeys(bigButton("MoreGames", 0, -110, 250, 84, "#2d8cff", "MORE GAMES", 30, {menuCall("moregames")}), {"more_games"}),
                 withKeys(bigButton("Exit", 290, -110, 250, 84, "#ff4d4f", "EXIT", 32, {menuCall("QuitPannel")}), {"back"}),
                 bigButton("Settings", 120, -58, 200, 68, "#5b6b8c", "SETTINGS", 26, {panels("Open", "Canvas/SettingsPanel")}, 0, 1),
                 withKeys(bigButton("Garage", 0, -206, 300, 76, "#8e5cff", "GARAGE", 32, {garageCall("Open")}), {"garage"}),
                 withKeys(bigButton("Keys", -110, 112, 160, 68, "#5b6b8c", "KEYS", 26, {panels("Open", "Canvas/KeysCard")}, 1, 0), {"keys"}),
                 promo});
}

// A strip of its own outside the panels, so the coin count stays visible in several of them. The
// path Coins/Amount is one of the two texts that menuScene hands to MainMenuHandler.
J topBar() {
  return object("TopBar", {stretch()},
                {object("Coins", {rectAt(-150, -58, 236, 68, 1, 1), image("ui_chip", "#0b1530b3", false)},
                        {object("Icon", {rectAt(38, 0, 56, 56, 0, 0.5), image("ui_coin", "#ffffff", false)}),
                         object("Amount", {rectAt(-92, 0, 150, 60, 1, 0.5), text("0", 36, "#ffd23f", "MiddleRight"), shadow()})})});
}

J shopPanel() {
  // Balance/Amount is the second coin text listed in menuScene. The +200 on the free coins button
  // is only a caption, so changing it does not change what is paid out. Close goes through
  // MainMenuHandler's mainmenu and not through PanelSwitch.
  J card = object("Card", {rectAt(0, -20, 780, 520), image("ui_sheet", "#1a2b52")},
                  {object("Header", {rectAt(0, -56, 600, 80, 0.5, 1), text("SHOP", 56), shadow(3, -4)}),
                   object("Balance", {rectAt(0, 140, 420, 60)},
                          {object("Icon", {rectAt(-120, 0, 52, 52), image("ui_coin", "#ffffff", false)}),
                           object("Amount", {rectAt(40, 0, 240, 60), text("0", 44, "#ffd23f", "MiddleLeft"), shadow()})}),
                   bigButton("FreeCoins", 0, 40, 560, 100, "#35c759", "FREE COINS  +200", 38, {call("MenuManager", "shop", "FreeCoins")}),
                   bigButton("RateUs", -145, -100, 270, 84, "#ffb020", "RATE US", 32, {call("MenuManager", "shop", "rateus")}),
                   bigButton("MoreGames", 145, -100, 270, 84, "#2d8cff", "MORE GAMES", 30, {call("MenuManager", "shop", "moregames")}),
                   object("Note", {rectAt(0, 40, 700, 34, 0.5, 0), text("Watch a short ad for free coins", 22, "#ffffffb3", "MiddleCenter", false)}),
                   withKeys(bigButton("Close", -20, -20, 76, 76, "#ff4d4f", "X", 36, {menuCall("mainmenu")}, 1, 1), {"back"})});
  // The dark, half-transparent sheet covers the whole screen and keeps taking presses, so the menu
  // behind the card cannot be used while the card is open. The other card panels do the same.
  return object("ShopPanel", {stretch(), image(nullptr, "#000000b3")}, {card}, false);
}

// The garage: the slots down the left, the stand's vehicle turning in the middle (drawn by the stand's
// camera behind the interface, so the panel leaves the middle clear), the slot's items as colour chips
// under it, and the selected item's name, price, BUY and EQUIP on the right. Laid out within 1280 x 720
// and clear of the banner along the bottom.
const char* const kSlotTitles[] = {"TRUCK", "TANKER", "CAR", "BIKE", "BODY"};
// Shared by garagePanel, which makes the chips, and garageComponent, which lists their paths, so
// the two cannot differ. Seven chips of 54 at a step of 70 span 474 units of the 480 wide row; an
// eighth would not fit.
constexpr int kGarageChips = 7;

// Lays out the garage's controls only. Texts such as the item's name and price start empty, and
// the Garage component gets their paths from garageComponent, so a renamed object here needs the
// same change there.
J garagePanel() {
  const std::string self = "Canvas/GaragePanel";
  // At x = -490 and 490 a column 280 wide covers 350 to 630 units from the centre, just inside the
  // half width of 640, and leaves the middle free for the vehicle.
  auto column = [](const char* name, double x, std::vector<J> children) {
    return object(name, {rectAt(x, 22, 280, 460), image("ui_sheet", "#0b1530c0", false)}, std::move(children));
  };
  std::vector<J> slots = {withKeys(bigButton("Up", 0, 196, 200, 48, "#5b6b8c", "\u25b2", 24, {garageCall("PreviousSlot")}), {"slot_previous"})};
  // The five tabs sit at 128, 64, 0, -64 and -128, which leaves 8 between them. The index passed
  // to ShowSlot is also the place in kSlotTitles and in the tab and preview lists of
  // garageComponent, so the order has to match in all of them.
  for (int i = 0; i < 5; ++i)
    slots.push_back(bigButton("Tab" + std::to_string(i), 0, 128 - 64 * i, 236, 56, "#5b6b8c", kSlotTitles[i], 26, {garageCall("ShowSlot", J::array({i}))}));
  slots.push_back(withKeys(bigButton("Down", 0, -196, 200, 48, "#5b6b8c", "\u25bc", 24, {garageCall("NextSlot")}), {"slot_next"}));
  std::vector<J> chips;
  for (int n = 0; n < kGarageChips; ++n)
    chips.push_back(object("Chip" + std::to_string(n), {rectAt(-210 + 70 * n, 0, 54, 54), image("ui_round", "#ffffff"), button({click(), garageCall("Select", J::array({n}))}),
                                                       shadow(0, -4, 0.4)},
                           {object("Label", {stretch(), text("", 24, "#1b2a4a")})}));
  // BUY and EQUIP share the key action "garage_choose", so one key serves whichever of the two
  // applies to the selected item.
  J item = column("Item", 490,
                  {object("Name", {rectAt(0, 166, 260, 50), text("", 30), shadow()}),
                   object("Price", {rectAt(0, 118, 260, 40), text("", 24, "#ffd23f"), shadow()}),
                   withKeys(bigButton("Buy", 0, 30, 260, 84, "#35c759", "BUY", 30, {garageCall("BuySelected")}), {"garage_choose"}),
                   withKeys(bigButton("Equip", 0, -72, 260, 84, "#2d8cff", "EQUIP", 30, {garageCall("EquipSelected")}), {"garage_choose"}),
                   object("Note", {rectAt(0, -170, 250, 70), text("Coins come from parking wins, pickups and free coins in the shop", 17, "#ffffffb3", "MiddleCenter", false)})});
  // The key names come from the game's table, so the line follows a change there, but only once
  // this tool has been run again: the finished text is stored in the scene.
  const std::string hint = rh::keys::keyboardText("choose_previous") + " " + rh::keys::keyboardText("choose_next") + " choose   \u00b7   " +
                           rh::keys::keyboardText("slot_previous") + " " + rh::keys::keyboardText("slot_next") + " vehicle   \u00b7   " +
                           rh::keys::keyboardText("garage_choose") + " buy or put on   \u00b7   " + rh::keys::keyboardText("back") + " back";
  // Unlike the other panels, this one has no image of its own. A backdrop here would hide the
  // stand.
  return object("GaragePanel", {stretch()},
                {object("Header", {rectAt(0, 305, 600, 70), text("GARAGE", 52), shadow(3, -4)}),
                 object("Keys", {rectAt(0, 262, 1000, 30), text(hint, 18, "#ffffffb3", "MiddleCenter", false)}),
                 backButton({garageCall("Close")}), column("Slots", -490, slots), item,
                 withKeys(bigButton("Previous", -290, -150, 76, 76, "#5b6b8c", "<", 36, {garageCall("Previous")}), {"choose_previous"}),
                 withKeys(bigButton("Next", 290, -150, 76, 76, "#5b6b8c", ">", 36, {garageCall("Next")}), {"choose_next"}),
                 object("Chips", {rectAt(0, -150, 480, 80)}, chips),
                 object("Message", {rectAt(0, -218, 1000, 36), text("", 24), shadow()})},
                false);
}

// The stand the garage shows its vehicles on, away from everything else in the menu's (empty) world,
// with its own camera; on only while the garage is open.
J garageStand() {
  auto mesh = [](const char* model, J materials) { return component("MeshRenderer", {{"mesh", model}, {"materials", materials}, {"castShadow", true}}); };
  // Adds the place, and the scale only where it is not 1. `pos` must hold three numbers. The keys
  // are added after the components, but printObject still writes them first.
  auto at = [](J o, std::vector<double> pos, double scale = 1) {
    o["position"] = J::array({num(pos[0]), num(pos[1]), num(pos[2])});
    if (scale != 1) o["scale"] = J::array({num(scale), num(scale), num(scale)});
    return o;
  };
  // Only the truck starts active; the tanker, the car and the bike share its place on the
  // turntable and are switched off, so at most one should be on at a time.
  J truck = object("Truck", {mesh("truck", J::array({"#e8a317", "#d5d8dc"}))});
  J tanker = object("Tanker", {mesh("truck_cab", J::array({"#e8a317"})), mesh("truck_chassis", J::array({"#303236"}))},
                    {object("Tank", {mesh("tanker_body", J::array({"TankSteel"}))})}, false);
  J car = at(object("Car", {mesh("car", J::array({"#f5b400", "#222428"}))}, {}, false), {0, 0, 0}, 1.5);
  J bike = at(object("Bike", {}, {object("Frame", {mesh("motorbike", J::array({"#d8232a", "#202226"}))}),
                                  object("Rider", {mesh("rider", J::array({"#1f5fd1", "#f0c8a0"}))})},
                     false),
              {0, 0, 0}, 2.2);
  J camera = object("Camera", {component("Camera", {{"fieldOfView", 60}, {"clearFlags", "SolidColor"}, {"backgroundColor", "#16213f"}})});
  // From the side the sun lights (the menu keeps the default sun, from above and behind -Z).
  camera["position"] = J::array({0, 4, -13});
  // Tilts the camera down to the stand. Over the 13 units to the centre a pitch of 16.3 degrees
  // drops about 3.8, so from a height of 4 the line of sight meets the axis near 0.2, about the
  // top of the disc. Moving the camera means working this angle out again.
  camera["rotation"] = J::array({16.3, 0, 0});
  J floor = at(object("Floor", {component("MeshRenderer", {{"mesh", "plane"}, {"materials", J::array({"#1d2a4d"})}})}), {0, 0, 0}, 80);
  J disc = object("Stand", {component("MeshRenderer", {{"mesh", "cylinder"}, {"materials", J::array({"#3a4a78"})}})});
  // Half the disc's height of 0.3, so that it rests on the floor with its top at 0.3. The
  // turntable is placed at that height to stand the vehicles on the disc; change the three figures
  // together.
  disc["position"] = J::array({0, 0.15, 0});
  disc["scale"] = J::array({10, 0.3, 10});
  J turntable = at(object("Turntable", {}, {truck, tanker, car, bike}), {0, 0.3, 0});
  turntable["rotation"] = J::array({0, 35, 0});
  return object("GarageStand", {}, {camera, floor, disc, turntable}, false);
}

// Collects the paths the Garage component works with. They repeat the names used in garagePanel
// and garageStand, so those three functions have to be changed together.
J garageComponent() {
  const std::string p = "Canvas/GaragePanel/";
  J tabs = J::array(), chips = J::array();
  for (int i = 0; i < 5; ++i) tabs.push_back(p + "Slots/Tab" + std::to_string(i));
  for (int n = 0; n < kGarageChips; ++n) chips.push_back(p + "Chips/Chip" + std::to_string(n));
  const std::string t = "GarageStand/Turntable/";
  // There is one preview for each slot, in the order of kSlotTitles: TRUCK, TANKER, CAR, BIKE,
  // BODY. The last slot shows the truck again, which makes five entries for four vehicles. The
  // objects hidden while the garage is open include both full-screen backgrounds, which would
  // otherwise cover the stand.
  return component("Garage", {{"panel", "Canvas/GaragePanel"}, {"stand", "GarageStand"}, {"turntable", "GarageStand/Turntable"},
                              {"previews", J::array({t + "Truck", t + "Tanker", t + "Car", t + "Bike", t + "Truck"})},
                              {"hideWhileOpen", J::array({"Canvas/MainMenu", "Canvas/Background", "Canvas/Backdrop"})},
                              {"tabs", tabs}, {"chips", chips}, {"itemName", p + "Item/Name"}, {"itemPrice", p + "Item/Price"},
                              {"buyButton", p + "Item/Buy"}, {"buyLabel", p + "Item/Buy/Label"}, {"equipButton", p + "Item/Equip"},
                              {"equipLabel", p + "Item/Equip/Label"}, {"message", p + "Message"}});
}

// Music and sound volume, the steering mode, the advertising consent, the ghost of the best drive,
// the language, full screen and the Controls page, changeable at any time.
J settingsPanel() {
  const std::string self = "Canvas/SettingsPanel";
  const std::string card = self + "/Card/";
  // The component sits on the panel object itself, so calls go to the panel's own path and not to
  // MenuManager.
  auto settings = [&](const char* m) { return call(self, "SettingsPanel", m); };
  auto caption = [](const char* s) { return object("Caption", {rectAt(-250, 0, 200, 44), text(s, 28, "#ffffff", "MiddleLeft"), shadow()}); };
  // Makes a caption, a slider and its percentage. The slider needs the full paths of its fill and
  // handle, which are built from the row's name, so the names FillArea/Fill and HandleArea/Handle
  // must match the children below.
  auto sliderRow = [&](const char* name, double y, const char* title, const char* method) {
    const std::string slider = card + name + "/Slider";
    J fill = object("Fill", {component("RectTransform", {{"anchorMin", vec(0, 0)}, {"anchorMax", vec(1, 1)}, {"sizeDelta", vec(0, 0)}}),
                             image(nullptr, "#35c759", false)});
    // Anchored to a vertical line at the right end, where a value of 1 puts it. The size is 40
    // wide and 16 taller than the bar, so on the 32 high bar the handle is 48 high. The starting
    // value and the 100% text agree with this.
    J handle = object("Handle", {component("RectTransform", {{"anchorMin", vec(1, 0)}, {"anchorMax", vec(1, 1)}, {"sizeDelta", vec(40, 16)}}),
                                 image("ui_round", "#ffffff", false), shadow(0, -3, 0.35)});
    return object(name, {rectAt(0, y, 680, 50)},
                  {caption(title),
                   object("Slider", {rectAt(40, 0, 340, 32), image("ui_bar", "#0b1530e6"),
                                     component("Slider", {{"value", 1}, {"fillRect", slider + "/FillArea/Fill"}, {"handleRect", slider + "/HandleArea/Handle"},
                                                          {"onValueChanged", J::array({settings(method)})}})},
                          {object("FillArea", {stretch(6)}, {fill}), object("HandleArea", {stretch(0)}, {handle})}),
                   object("Value", {rectAt(280, 0, 110, 44), text("100%", 26, "#ffd23f", "MiddleRight")})});
  };
  // A caption with one button that steps through or toggles a setting. The button's label holds
  // the current choice, and the panel's fields reach it as "Button/Label" under the row's name.
  auto choiceRow = [&](const char* name, double y, const char* title, const char* method, const char* colour) {
    return object(name, {rectAt(0, y, 680, 46)}, {caption(title), bigButton("Button", 100, 0, 380, 44, colour, "", 24, {settings(method)})});
  };
  // Under the caption, greyed: why tilt is not offered on this device (empty where it is).
  J steeringRow = choiceRow("Steering", 14, "STEERING", "ChangeSteering", "#2d8cff");
  // The resize fields are added by hand because fitText would make the note bold. The smallest
  // size, 8, is the same 55 % of 15 that fitText would use.
  J tiltNote = text("", 15, "#ffffff80", "MiddleLeft", false);
  tiltNote.update({{"resizeTextForBestFit", true}, {"resizeTextMinSize", 8}, {"resizeTextMaxSize", 15}});  // longer words elsewhere
  // The row's centre is at 14, so the note covers -1 to -19 on the card and ends just above the
  // ADS row, whose top is at -21. A taller note or a row moved up would make them overlap.
  steeringRow["children"].push_back(object("TiltNote", {rectAt(-250, -24, 230, 18), tiltNote}));
  // Full screen (the same saved choice as F11) and, beside it, the Controls page.
  J screenRow = object("Screen", {rectAt(0, -200, 680, 46)},
                       {caption("SCREEN"), bigButton("Button", -5, 0, 190, 44, "#4a9d3f", "", 24, {settings("ToggleFullscreen")}),
                        bigButton("Controls", 195, 0, 190, 44, "#c2497a", "CONTROLS", 24, {panels("Open", "Canvas/ControlsPanel")})});
  // These paths lead to the text or slider inside each row, so they depend on the row names below
  // and on the child names chosen in sliderRow, choiceRow and label.
  J fields = {{"musicSlider", card + "Music/Slider"}, {"soundSlider", card + "Sound/Slider"},
              {"musicText", card + "Music/Value"}, {"soundText", card + "Sound/Value"},
              {"steeringText", card + "Steering/Button/Label"}, {"tiltText", card + "Steering/TiltNote"},
              {"consentText", card + "Ads/Button/Label"}, {"ghostText", card + "Ghost/Button/Label"},
              {"languageText", card + "Language/Button/Label"}, {"fullscreenText", card + "Screen/Button/Label"},
              {"PrivacyLink", kPrivacyLink}};
  // Between the top bar's coins and the banner's strip along the bottom.
  J body = object("Card", {rectAt(0, -10, 780, 520), image("ui_sheet", "#1a2b52")},
                  {object("Header", {rectAt(0, -50, 600, 72, 0.5, 1), text("SETTINGS", 52), shadow(3, -4)}),
                   sliderRow("Music", 132, "MUSIC", "SetMusicVolume"), sliderRow("Sound", 76, "SOUND", "SetSoundVolume"),
                   steeringRow,
                   choiceRow("Ads", -44, "ADS", "ToggleConsent", "#8e5cff"),
                   choiceRow("Ghost", -96, "GHOST", "ToggleGhost", "#22a6b3"),
                   choiceRow("Language", -148, "LANGUAGE", "ChangeLanguage", "#e0822d"),
                   screenRow,
                   object("Privacy", {rectAt(0, 18, 300, 28, 0.5, 0), image(nullptr, "#ffffff00"), button({click(), settings("PrivacyOpen")})},
                          {object("Label", {stretch(), text("Privacy Policy", 22, "#7fb6ff", "MiddleCenter", false)})}),
                   withKeys(bigButton("Close", -20, -20, 76, 76, "#ff4d4f", "X", 36, {panels("Close", self)}, 1, 1), {"back"})});
  return object("SettingsPanel", {stretch(), image(nullptr, "#000000b3"), component("SettingsPanel", fields)}, {body}, false);
}

// The Controls page over the settings: the game's keys, the keyboard's or the controller's, five
// rows a page, each with the key bound to it on its button (ControlsPage).
J controlsPanel() {
  // Builds a fixed set of rows that ControlsPage fills again for each page and device; the actions
  // themselves are not listed here. The keyboard tab starts in the brighter colour.
  const std::string self = "Canvas/ControlsPanel";
  const std::string card = self + "/Card/";
  // Row centres start at 86 and go down by 50, so the fifth is at -114. A sixth would fall at
  // -164, on top of the message line at -162.
  constexpr int kRows = 5;
  auto page = [&](const char* m, J args = J::array()) { return call(self, "ControlsPage", m, args); };
  J rows = J::array(), actions = J::array(), keyLabels = J::array();
  std::vector<J> children = {
      object("Header", {rectAt(0, -46, 600, 72, 0.5, 1), text("CONTROLS", 48), shadow(3, -4)}),
      bigButton("KeyboardTab", -130, 144, 240, 48, "#2d8cff", "KEYBOARD", 24, {page("ShowKeyboard")}),
      bigButton("PadTab", 130, 144, 240, 48, "#3a4a78", "CONTROLLER", 24, {page("ShowController")})};
  for (int i = 0; i < kRows; ++i) {
    // The names run from Row1 to Row5, while Choose receives the row counted from 0, matching its
    // index in the three lists.
    const std::string name = "Row" + std::to_string(i + 1);
    J what = text("", 24, "#ffffff", "MiddleLeft", false);
    what.update({{"resizeTextForBestFit", true}, {"resizeTextMinSize", 13}, {"resizeTextMaxSize", 24}});  // longer words elsewhere
    children.push_back(object(name, {rectAt(0, 86 - 50.0 * i, 680, 46)},
                              {object("What", {rectAt(-130, 0, 400, 44), what}),
                               bigButton("Key", 210, 0, 240, 44, "#e0822d", "", 22, {page("Choose", J::array({i}))})}));
    // The three lists are parallel: entry i of each is the row, its action text and its key text.
    rows.push_back(card + name);
    actions.push_back(card + name + "/What");
    keyLabels.push_back(card + name + "/Key/Label");
  }
  J message = text("", 20, "#ffd23f", "MiddleRight", false);
  message.update({{"resizeTextForBestFit", true}, {"resizeTextMinSize", 11}, {"resizeTextMaxSize", 20}});
  J detail = text("", 20, "#7dffa8", "MiddleLeft", false);
  detail.update({{"resizeTextForBestFit", true}, {"resizeTextMinSize", 11}, {"resizeTextMaxSize", 20}});
  // Message is aligned right and ends at 134; Detail is aligned left and starts at 172. The two
  // texts therefore meet in the middle of the line and read as one, each in its own colour and
  // each shrinking by itself.
  children.push_back(object("Message", {rectAt(-118, -162, 504, 30), message}));
  children.push_back(object("Detail", {rectAt(276, -162, 208, 30), detail}));
  children.push_back(bigButton("Previous", -300, -214, 70, 48, "#5b6b8c", "<", 28, {page("PreviousPage")}));
  children.push_back(object("Page", {rectAt(-200, -214, 110, 44), text("1 / 5", 24, "#ffffff")}));
  children.push_back(bigButton("Next", -100, -214, 70, 48, "#5b6b8c", ">", 28, {page("NextPage")}));
  children.push_back(bigButton("Defaults", 190, -214, 280, 48, "#ff8a3d", "DEFAULTS", 24, {page("Defaults")}));
  children.push_back(withKeys(bigButton("Close", -20, -20, 76, 76, "#ff4d4f", "X", 36, {panels("Close", self)}, 1, 1), {"back"}));
  J fields = {{"rows", rows}, {"actionTexts", actions}, {"keyTexts", keyLabels}, {"pageText", card + "Page"},
              {"messageText", card + "Message"}, {"detailText", card + "Detail"},
              {"keyboardTab", card + "KeyboardTab"}, {"padTab", card + "PadTab"}};
  // The same size and place as the settings card, so this one covers it exactly while it is open
  // over it.
  J body = object("Card", {rectAt(0, -10, 780, 520), image("ui_sheet", "#1a2b52")}, children);
  return object("ControlsPanel", {stretch(), image(nullptr, "#000000b3"), component("ControlsPage", fields)}, {body}, false);
}

// The keys of the menu, opened by the KEYS button of the main panel and by its key (K, D-pad up):
// the driving keys first, then the menu's own.
J keysPanel() {
  const std::string self = "Canvas/KeysCard";
  // The row count comes from the key table, and the named actions are added after the driving
  // keys. A longer list makes more rows below, and the card's height has to be checked against it.
  const std::vector<rh::keys::CardRow> rows = rh::keys::cardRows({"confirm", "back", "more_games", "garage", "keys"});
  // Columns are given as fractions of the row: 0.5 to 0.75 of 780 units is a cell 195 wide that
  // starts at 390. The headings use the same fractions as the rows, which keeps them lined up.
  auto cell = [](const char* name, const std::string& s, double x0, double x1, const char* colour) {
    return object(name, {component("RectTransform", {{"anchorMin", vec(x0, 0)}, {"anchorMax", vec(x1, 1)}, {"sizeDelta", vec(0, 0)}}),
                         text(s, 24, colour, "MiddleLeft", false)});
  };
  std::vector<J> children = {
      object("Header", {rectAt(0, -50, 700, 70, 0.5, 1), text("KEYS", 48), shadow(3, -4)}),
      object("Columns", {rectAt(0, -110, 780, 30, 0.5, 1)},
             {cell("Keyboard", "KEYBOARD", 0.5, 0.75, "#9fd3ff"), cell("Pad", "CONTROLLER", 0.75, 1, "#9fd3ff")})};
  // Row i ends 150 + 42 * i + 19 units below the card's top, and CLOSE begins at 560 - 92 = 468.
  // Eight rows end at 463 and fit; a ninth would end at 505, behind the button.
  for (size_t i = 0; i < rows.size(); ++i)
    children.push_back(object("Row" + std::to_string(i + 1), {rectAt(0, -150 - 42.0 * static_cast<double>(i), 780, 38, 0.5, 1)},
                              {cell("What", rows[i].text, 0, 0.5, "#ffffff"), cell("Keyboard", rows[i].keyboard, 0.5, 0.75, "#ffd23f"),
                               cell("Pad", rows[i].pad, 0.75, 1, "#7dffa8")}));
  // Answers to "back" and also to "keys", the action that opens the card, so the same key opens
  // and closes it.
  children.push_back(withKeys(bigButton("Close", 0, 56, 220, 72, "#2d8cff", "CLOSE", 30, {panels("Close", self)}, 0.5, 0), {"back", "keys"}));
  // Tall enough that the last row stays above CLOSE (the garage's own keys are on its panel).
  J card = object("Card", {rectAt(0, 0, 860, 560), image("ui_sheet", "#1a2b52")}, children);
  return object("KeysCard", {stretch(), image(nullptr, "#000000b3")}, {card}, false);
}

J exitPanel() {
  // "confirm" quits and "back" returns to the menu. As "back" is also the key of the main panel's
  // EXIT, pressing it twice opens and closes this dialog and does not leave the game.
  J dialog = object("Dialog", {rectAt(0, 0, 660, 360), image("ui_sheet", "#1a2b52")},
                    {object("Question", {rectAt(0, 86, 600, 70), text("LEAVING ALREADY?", 44), shadow(3, -4)}),
                     object("Sub", {rectAt(0, 22, 600, 40), text("The road will be here when you come back.", 24, "#ffffffcc", "MiddleCenter", false)}),
                     withKeys(bigButton("Yes", -140, -90, 240, 84, "#ff4d4f", "EXIT", 32, {menuCall("QuitGame")}), {"confirm"}),
                     withKeys(bigButton("No", 140, -90, 240, 84, "#35c759", "PLAY ON", 32, {panels("Close", "Canvas/ExitPanel")}), {"back"})});
  return object("ExitPanel", {stretch(), image(nullptr, "#000000b3")}, {dialog}, false);
}

J loadingPanel() {
  // The bar is a slider with interactable off, so it only displays progress. Its fill starts with
  // both anchors on the left edge, a width of zero, which agrees with the value 0 and the text 0%.
  // The opaque image hides the menu behind it.
  return object("LoadingPanel", {stretch(), image(nullptr, "#0b1530")},
                {object("Picture", {rectAt(0, 0, 1600, 720), image("menu_background", "#6c7590", false)}),
                 object("LoadingLabel", {rectAt(60, 150, 460, 90), text("LOADING", 64, "#ffffff", "MiddleLeft"), shadow(3, -4),
                                         component("LoadingAnim", {{"loadingTxt", "Canvas/LoadingPanel/LoadingLabel"}, {"loadingTime", 0.5}})}),
                 object("Bar", {rectAt(0, 40, 900, 44), image("ui_bar", "#0b1530e6"),
                                component("Slider", {{"interactable", false}, {"value", 0}, {"fillRect", "Canvas/LoadingPanel/Bar/FillArea/Fill"}})},
                        {object("FillArea", {stretch(7)},
                                {object("Fill", {component("RectTransform", {{"anchorMin", vec(0, 0)}, {"anchorMax", vec(0, 1)}, {"sizeDelta", vec(0, 0)}}),
                                                 image(nullptr, "#ffb020", false)})}),
                         object("Percent", {stretch(), text("0%", 28), shadow()})}),
                 object("Tip", {rectAt(0, -40, 1000, 40), text("TIP: brake early - a loaded truck needs room to stop.", 26, "#ffffffcc", "MiddleCenter", false), shadow()})},
                false);
}

J menuScene() {
  std::vector<J> canvas = canvasComponents();
  // The banner stays up in every panel of the menu and goes away with it.
  canvas.push_back(component("ShowBannerAds", {{"_BannerPosition", "BottomCenter"}, {"HideAds", true}}));
  // The coin count is shown in two places, the top bar and the shop, and MainMenuHandler is given
  // both so that they stay equal.
  J coins = J::array({"Canvas/TopBar/Coins/Amount", "Canvas/ShopPanel/Card/Balance/Amount"});
  // Holds the components that the helpers above address as "MenuManager". It is a root object
  // outside the canvas, so it stays active while panels open and close. The two button sounds are
  // its children because the handler finds them by path.
  J manager = object("MenuManager",
                     {component("MainMenuHandler", {{"exitpanel", "Canvas/ExitPanel"}, {"mainmenu_panel", "Canvas/MainMenu"}, {"shop_panel", "Canvas/ShopPanel"},
                                                    {"buttonsound", "MenuManager/ButtonSound"}, {"buttonsound1", "MenuManager/ButtonSound1"},
                                                    {"coinsTxt", coins}, {"loadingSlider", "Canvas/LoadingPanel/Bar"},
                                                    {"loadingText", "Canvas/LoadingPanel/Bar/Percent"}, {"MoreGamesLink", kMoreGamesLink}}),
                      component("PanelSwitch"), garageComponent(),
                      component("shop", {{"MoreGamesLink", kMoreGamesLink}, {"RateUsLink", kRateUsLink}})},
                     {object("ButtonSound", {component("AudioSource", {{"clip", "ui_click"}})}),
                      object("ButtonSound1", {component("AudioSource", {{"clip", "ui_confirm"}})}),
                      object("Music", {component("AudioSource", {{"clip", "menu_music"}, {"loop", true}, {"playOnAwake", true}, {"volume", 0.6}, {"music", true}})})});
  // The list runs from back to front, and the order decides what covers what. Backdrop and
  // Background come first, under every panel.
  std::vector<J> ui = {object("Backdrop", {stretch(), image(nullptr, "#0b1530", false)}),
                       object("Background", {rectAt(0, 0, 1600, 720), image("menu_background", "#ffffff", false)}), mainPanel(), modePanel()};
  for (const ModeStyle& m : kModes) ui.push_back(levelGrid(m));
  ui.push_back(shopPanel());
  ui.push_back(garagePanel());
  ui.push_back(settingsPanel());
  ui.push_back(controlsPanel());
  // Placed after the shop, garage, settings and controls panels so the coins stay visible over
  // them, and before the exit, keys and loading panels, which cover it.
  ui.push_back(topBar());
  ui.push_back(exitPanel());
  ui.push_back(keysPanel());
  ui.push_back(loadingPanel());
  ui.push_back(notices());
  // The ad manager of the start-up scene normally arrives with the player; this one serves runs that
  // start at the menu (--play, --scene) and destroys itself when the first one is there.
  return J{{"objects", J::array({manager, adsManager(), garageStand(), object("Canvas", canvas, ui)})}};
}

// ---- writing scene files: one component a line, objects nested by indentation ----

std::string inlineJson(const J& v) {
  // Writes a value on one line with a space after commas and colons, which dump() alone would not
  // give. Keys go through dump() too, so quotes and other special characters are escaped. An empty
  // object becomes {} and an empty array [].
  if (v.is_object()) {
    std::string s = "{";
    bool first = true;
    for (auto& [k, x] : v.items()) {
      s += (first ? "" : ", ") + J(k).dump() + ": " + inlineJson(x);
      first = false;
    }
    return s + "}";
  }
  if (v.is_array()) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + inlineJson(v[i]);
    return s + "]";
  }
  // Numbers, strings, booleans and null. A line break inside a string is written as an escape, so
  // a title such as "TRUCK\nTRANSPORT" does not break the one line a component takes.
  return v.dump();
}

// Writes one object and, by calling itself, the objects below it, with three more spaces of
// indentation at each level. It ends without a line break, so the caller decides whether a comma
// follows.
void printObject(std::ostream& o, const J& obj, const std::string& pad) {
  o << pad << "{";
  bool first = true;
  for (auto& [k, v] : obj.items()) {
    // The two lists are held back for their own blocks below, so the plain fields come first on
    // the opening line wherever they stand in the object. That is how "position" and "rotation",
    // which are added late, end up beside the name.
    if (k == "components" || k == "children") continue;
    o << (first ? "" : ", ") << J(k).dump() << ": " << inlineJson(v);
    first = false;
  }
  if (obj.contains("components")) {
    // The comma is written without checking for a field before it, which holds because object()
    // always writes a name.
    o << ",\n" << pad << " \"components\": [";
    const J& c = obj["components"];
    for (size_t i = 0; i < c.size(); ++i) o << (i ? ",\n" : "\n") << pad << "   " << inlineJson(c[i]);
    o << "]";
  }
  if (obj.contains("children")) {
    o << ",\n" << pad << " \"children\": [\n";
    const J& c = obj["children"];
    for (size_t i = 0; i < c.size(); ++i) {
      // The separator goes after each child except the last, since JSON does not allow a comma
      // before the closing bracket.
      printObject(o, c[i], pad + "   ");
      o << (i + 1 < c.size() ? ",\n" : "");
    }
    o << "]";
  }
  o << "}";
}

// Puts `what` in a comment at the top, so it must be a single line and whatever reads the file has
// to accept // comments, which plain JSON does not have. An existing file is replaced. If the file
// cannot be opened, the writes do nothing and the result is false.
bool writeScene(const fs::path& file, const J& scene, const char* what) {
  std::ofstream out(file);
  out << "// " << what << "\n// Made by tools/shell_content.cpp: change the tool and run it again rather than editing here.\n";
  out << "{\"objects\": [\n";
  const J& objects = scene["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    printObject(out, objects[i], " ");
    out << (i + 1 < objects.size() ? ",\n" : "\n");
  }
  out << "]}\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong use ends with 2 and a failure to read or write with 1, so a script can tell them apart.
  // A second argument other than --scenes-only is refused rather than ignored.
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--scenes-only")) {
    std::cerr << "usage: shell_content CONTENT_DIR [--scenes-only]\n";
    return 2;
  }
  const fs::path content = argv[1];
  const bool scenesOnly = argc == 3;
  // With --scenes-only neither the fonts nor the pictures are touched, so the scenes can be made
  // on a machine without DejaVu. After a change to the layout figures run it in full, or the
  // pictures will no longer match the buttons.
  if (!scenesOnly) {
    const std::string fonts = "/usr/share/fonts/truetype/dejavu/";
    // Both fonts are loaded into shared objects before pictures() is called, as that function is
    // handed only the content folder.
    if (!gBold.load(fonts + "DejaVuSans-Bold.ttf") || !gRegular.load(fonts + "DejaVuSans.ttf")) {
      std::cerr << "shell_content: cannot read the DejaVu fonts in " << fonts << "\n";
      return 1;
    }
    if (!pictures(content)) {
      std::cerr << "shell_content: could not write the pictures under " << content << "\n";
      return 1;
    }
  }
  // Does nothing when the folder already exists. It is needed because opening a file for writing
  // does not create the folders on its path.
  fs::create_directories(content / "scenes");
  // The scenes are written in turn and the first failure stops the rest, so after an error the
  // menu scene may still be the one from an earlier run.
  if (!writeScene(content / "scenes/startup.json", startupScene(), "Start-up: advertising consent on the first run, then the splash and the menu.") ||
      !writeScene(content / "scenes/main_menu.json", menuScene(), "The main menu: modes, level grids, shop, garage, exit and loading panels.")) {
    std::cerr << "shell_content: could not write the scenes under " << content << "\n";
    return 1;
  }
  return 0;
}
