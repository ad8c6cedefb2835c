// SPDX-License-Identifier: MIT
#include "app/ui_audit.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <unordered_map>

#include "app/game.h"
#include "app/options.h"
#include "app/scenario.h"
#include "app/scenario_support.h"
#include "engine/ui/ui_system.h"
#include "platform/ui_dropdown.h"
#include "platform/world.h"
#include "sdk/ads/ad_layer.h"

namespace rh {

namespace {

// Pixels a rectangle may stick out by before it counts (rounding of the layout).
constexpr float kSlack = 1.0f;
// Game seconds a scene settles after it loads (the ads answer after 0.4 s), and a screen after
// its panel opens (panels slide and fade in) or after the screen size changes.
constexpr double kSceneSettle = 1.5;
constexpr double kPanelSettle = 1.0;
constexpr int kResizeFrames = 2;
// From this opacity up an image hides what is below it.
constexpr float kOpaque = 0.9f;

std::string quotedPath(const GameObject* o) { return o ? "\"" + o->path() + "\"" : "nothing"; }

std::string rectText(const UiRect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.0fx%.0f at (%.0f, %.0f)", static_cast<double>(r.width),
                static_cast<double>(r.height), static_cast<double>(r.x), static_cast<double>(r.y));
  return buf;
}

bool within(const UiRect& inner, const UiRect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

UiRect intersection(const UiRect& a, const UiRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

UiRect bounds(const std::vector<UiTextLine>& lines) {
  UiRect b = lines.front().rect;
  for (const UiTextLine& l : lines) {
    const float x1 = std::max(b.x + b.width, l.rect.x + l.rect.width);
    const float y1 = std::max(b.y + b.height, l.rect.y + l.rect.height);
    b.x = std::min(b.x, l.rect.x);
    b.y = std::min(b.y, l.rect.y);
    b.width = x1 - b.x;
    b.height = y1 - b.y;
  }
  return b;
}

bool isWithin(const GameObject* o, const GameObject& ancestor) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

std::string excerpt(const std::string& text) {
  std::string one;
  for (char c : text) one += c == '\n' ? ' ' : c;
  return one.size() > 40 ? one.substr(0, 37) + "..." : one;
}

// The frames the ads are drawn in (see AdLayer::frames).
void collectFrames(const GameObject& o, std::vector<GameObject*>& out) {
  if (const auto* layer = o.getComponent<AdLayer>()) {
    const auto f = layer->frames();
    out.insert(out.end(), f.begin(), f.end());
  }
  for (const GameObject* c : o.children()) collectFrames(*c, out);
}

// One screen's layout with every element numbered in drawing order.
struct Screen {
  std::vector<UiCanvasLayout> canvases;
  struct Drawn {
    const UiElement* element;
  };
  std::vector<Drawn> drawn;                            // bottom first
  std::unordered_map<const UiElement*, int> orderOf;   // index into drawn
  std::unordered_map<const GameObject*, int> firstOf;  // the first element an object draws
  UiRect screen;
  int modalTop = -1;   // the last full-screen layer that catches every touch: buttons below are not on offer
  int opaqueTop = -1;  // the last full-screen layer that hides what is below it: texts below are not seen
  std::vector<int> modals;  // every full-screen layer that catches touches, bottom first
  std::vector<GameObject*> adFrames;

  Screen(const UiSystem& ui, World& world)
      : canvases(ui.layout()), screen{0, 0, ui.screenSize().x, ui.screenSize().y} {
    for (GameObject* root : world.roots()) collectFrames(*root, adFrames);
    for (const UiCanvasLayout& c : canvases)
      for (const UiElement& e : c.elements) {
        const int i = static_cast<int>(drawn.size());
        drawn.push_back({&e});
        orderOf[&e] = i;
        firstOf.emplace(e.object, i);
        if (e.kind == UiElement::Kind::Image && within(screen, e.rect)) {
          if (c.receivesPointer && e.raycastTarget) {
            modalTop = i;
            modals.push_back(i);
          }
          if (e.color.a >= kOpaque) opaqueTop = i;
        }
      }
  }

  // Where an object sits in the drawing order: its first element, else the first element of
  // something inside it, else just above its nearest drawn parent.
  double orderOfObject(const GameObject& o) const {
    int best = -1;
    for (const auto& [object, i] : firstOf)
      if (isWithin(object, o) && (best < 0 || i < best)) best = i;
    if (best >= 0) return best;
    for (const GameObject* p = o.parent(); p; p = p->parent())
      if (auto it = firstOf.find(p); it != firstOf.end()) return it->second + 0.5;
    return -1;
  }
  bool offered(double order) const { return order >= modalTop; }
  bool seen(double order) const { return order >= opaqueTop; }
  // Whether `e` belongs to a panel that took the screen over the element at `order`, or is an ad
  // shown over such a panel.
  bool inPanelOver(int order, const UiElement& e) const {
    if (modals.empty() || modals.back() < order) return false;
    for (int m : modals)
      if (m > order && isWithin(e.object, *drawn[static_cast<size_t>(m)].element->object)) return true;
    for (const GameObject* f : adFrames)
      if (isWithin(e.object, *f)) return true;
    return false;
  }
  // A layer over the whole screen that lets what is below show through dims it, it does not cover it.
  bool dims(const UiElement& e) const { return e.color.a < kOpaque && within(screen, e.rect); }
};

// Every active, interactable Selectable under an enabled canvas that takes touches.
void collectSelectables(GameObject& o, std::vector<Selectable*>& out) {
  if (!o.activeInHierarchy() || o.destroyRequested()) return;
  for (Selectable* s : o.getComponents<Selectable>())
    if (s->isActiveAndEnabled() && s->isInteractable()) out.push_back(s);
  for (GameObject* c : o.children()) collectSelectables(*c, out);
}

bool takesTouches(const GameObject& o) {
  for (const GameObject* g = &o; g; g = g->parent())
    if (const auto* r = g->getComponent<GraphicRaycaster>(); r && r->isActiveAndEnabled()) return true;
  return false;
}

void checkButtons(const UiSystem& ui, const Screen& s, World& world, UiAuditResult& r) {
  std::vector<Selectable*> all;
  for (GameObject* root : world.roots()) collectSelectables(*root, all);
  for (Selectable* sel : all) {
    const GameObject& button = sel->gameObject();
    if (!UiSystem::rootCanvasOf(button) || !takesTouches(button)) continue;
    const auto rect = ui.screenRectOf(button);
    if (!rect) continue;
    const double order = s.orderOfObject(button);
    if (!s.offered(order)) continue;
    ++r.buttons;
    if (!within(*rect, s.screen)) {
      r.findings.push_back("off the screen: button " + quotedPath(&button) + " " + rectText(*rect) + " on a " +
                           std::to_string(static_cast<int>(s.screen.width)) + "x" +
                           std::to_string(static_cast<int>(s.screen.height)) + " screen");
    }
    // Each blocker with the points it takes, in the order first met.
    std::vector<std::pair<std::string, std::string>> blocked;
    auto note = [&](const std::string& what, const char* where) {
      for (auto& [w, at] : blocked)
        if (w == what) {
          at += std::string(", ") + where;
          return;
        }
      blocked.emplace_back(what, where);
    };
    for (const auto& [where, p] : UiSystem::probePoints(*rect)) {
      if (!s.screen.contains(p)) continue;  // reported as off the screen
      const auto hit = UiSystem::raycastIn(s.canvases, p);
      if (!hit || !UiSystem::reaches(*hit, button)) {
        note(hit ? quotedPath(hit->object) + " catches the touch at" : "nothing catches a touch at", where);
        continue;
      }
      const UiElement* top = UiSystem::drawnAt(s.canvases, p);
      if (top && !isWithin(top->object, button) && s.orderOf.at(top) > order)
        note(quotedPath(top->object) + " is drawn over it at", where);
    }
    if (blocked.empty()) continue;
    std::string line = "covered button " + quotedPath(&button) + ":";
    for (size_t i = 0; i < blocked.size(); ++i) line += (i ? "; " : " ") + blocked[i].first + " " + blocked[i].second;
    r.findings.push_back(line);
  }
}

// Whether the object is a part of a drop-down (its open list among them).
bool inDropdown(const GameObject& o) {
  for (const GameObject* g = &o; g; g = g->parent())
    if (g->getComponent<Dropdown>()) return true;
  return false;
}

std::string shownLines(const UiElement& e) {
  std::string out;
  for (const UiTextLine& l : e.lines) out += (out.empty() ? "" : " ") + l.text;
  return out;
}

void checkTexts(const UiSystem& ui, const Screen& s, UiAuditResult& r) {
  std::vector<const Screen::Drawn*> texts;
  for (const Screen::Drawn& d : s.drawn) {
    const UiElement& e = *d.element;
    if (e.kind != UiElement::Kind::Text || e.color.a <= 0 || e.lines.empty()) continue;
    if (!s.seen(s.orderOf.at(&e))) continue;
    ++r.texts;
    texts.push_back(&d);
    const UiRect used = bounds(e.lines);
    if (!within(used, e.rect))
      r.findings.push_back("text overflows " + quotedPath(e.object) + ": \"" + excerpt(shownLines(e)) + "\" takes " +
                           rectText(used) + ", its box is " + rectText(e.rect));
    // Every text the player reads is in the catalogues, so that every language has it (a sentence
    // being typed out is the start of one). Content without catalogues is not checked.
    if (const std::string& t = e.text()->text; ui.catalogue() && TextCatalogue::hasWords(t) && !ui.catalogue()->knowsStartOf(t))
      r.findings.push_back("text not in the catalogue " + quotedPath(e.object) + ": \"" + excerpt(t) + "\" (lang/" +
                           ui.language() + ".json)");
  }
  // A text is hidden where an image drawn over it covers a good part of a line; the parts of one
  // button may lie over each other (a lock over a level's number).
  for (const Screen::Drawn* t : texts) {
    const UiElement& e = *t->element;
    const int from = s.orderOf.at(&e);
    const GameObject* own = e.object;
    while (own && own->getComponents<Selectable>().empty()) own = own->parent();
    if (!own) own = e.object;
    for (size_t k = static_cast<size_t>(from) + 1; k < s.drawn.size(); ++k) {
      const UiElement& m = *s.drawn[k].element;
      if (m.kind != UiElement::Kind::Image || m.color.a < 0.5f || s.dims(m) || isWithin(m.object, *own)) continue;
      // Below a panel that took the screen, the panel's own card and its ads may lie over the HUD's
      // texts, and an open drop-down list over whatever is below it.
      if (s.inPanelOver(from, m) || inDropdown(*m.object)) continue;
      const UiTextLine* hidden = nullptr;
      for (const UiTextLine& l : e.lines) {
        const UiRect x = intersection(l.rect, m.rect);
        if (x.width * x.height > 0.25f * l.rect.width * l.rect.height) {
          hidden = &l;
          break;
        }
      }
      if (!hidden) continue;
      r.findings.push_back("covered text " + quotedPath(e.object) + " (\"" + excerpt(e.text()->text) + "\"): " +
                           quotedPath(m.object) + " is drawn over it at " + rectText(intersection(hidden->rect, m.rect)));
      break;
    }
  }
  // Two texts overlap where lines of both cross by a good part of a line, unless an opaque image
  // drawn between them hides the lower one there.
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const UiElement& a = *texts[i]->element;
      const UiElement& b = *texts[j]->element;
      if (a.object == b.object) continue;
      std::optional<UiRect> crossing;
      for (const UiTextLine& la : a.lines) {
        for (const UiTextLine& lb : b.lines) {
          const UiRect x = intersection(la.rect, lb.rect);
          if (x.width > 2 && x.height > 0.25f * std::min(la.rect.height, lb.rect.height)) {
            crossing = x;
            break;
          }
        }
        if (crossing) break;
      }
      if (!crossing) continue;
      const int from = s.orderOf.at(&a), to = s.orderOf.at(&b);
      bool hidden = false;
      for (int k = from + 1; k < to && !hidden; ++k) {
        const UiElement& m = *s.drawn[static_cast<size_t>(k)].element;
        hidden = m.kind == UiElement::Kind::Image && m.color.a >= kOpaque && within(*crossing, m.rect);
      }
      if (!hidden)
        r.findings.push_back("texts overlap: " + quotedPath(a.object) + " (\"" + excerpt(a.text()->text) + "\") and " +
                             quotedPath(b.object) + " (\"" + excerpt(b.text()->text) + "\") at " + rectText(*crossing));
    }
}


// Frames that clip: an ad's art stays inside the slot it was given.
void checkFrames(const UiSystem& ui, const Screen& s, UiAuditResult& r) {
  for (GameObject* frame : s.adFrames) {
    const auto box = ui.screenRectOf(*frame);
    if (!box || !s.seen(s.orderOfObject(*frame))) continue;
    for (const Screen::Drawn& d : s.drawn) {
      const UiElement& e = *d.element;
      if (e.object == frame || !isWithin(e.object, *frame) || e.color.a <= 0) continue;
      if (e.kind == UiElement::Kind::Text && e.lines.empty()) continue;
      const UiRect drawnRect = e.kind == UiElement::Kind::Text ? bounds(e.lines) : e.rect;
      if (!within(drawnRect, *box))
        r.findings.push_back("outside its frame: " + quotedPath(e.object) + " " + rectText(drawnRect) + ", its frame " +
                             quotedPath(frame) + " clips at " + rectText(*box));
    }
  }
}

// ---- the panel list -----------------------------------------------------------------------------

struct Panel {
  std::string scene;
  std::string name;
  std::string steps;  // scenario lines
  bool fresh = false;  // starts as a first run does, without the list's `before` lines
  int line = 0;
};

struct PanelList {
  std::string before;  // scenario lines run before every panel's scene loads
  std::vector<Panel> panels;
  std::vector<std::string> scenes;  // the build list's
};

// Splits at semicolons outside double quotes.
std::string stepsOf(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && quoted && i + 1 < text.size()) {
      out += c;
      out += text[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    out += c == ';' && !quoted ? '\n' : c;
  }
  return out;
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool readPanels(const std::string& file, World& world, PanelList& list, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot read the panel list";
    return false;
  }
  for (const auto& entry : world.scenes().buildList()) list.scenes.push_back(entry.name);
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    ++n;
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#') continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      error = file + ":" + std::to_string(n) + ": expected \"SCENE PANEL: STEPS\" or \"before: STEPS\", found \"" + line + "\"";
      return false;
    }
    const std::string head = trimmed(line.substr(0, colon));
    const std::string steps = stepsOf(line.substr(colon + 1));
    if (head == "before") {
      list.before += steps + "\n";
      continue;
    }
    std::istringstream words(head);
    Panel p;
    std::string extra;
    std::string more;
    words >> p.scene >> p.name >> extra >> more;
    p.fresh = extra == "fresh";
    if (p.name.empty() || (!extra.empty() && !p.fresh) || !more.empty()) {
      error = file + ":" + std::to_string(n) + ": expected a scene, a panel name and perhaps \"fresh\" before the colon, found \"" + head + "\"";
      return false;
    }
    if (world.scenes().indexOf(p.scene) < 0) {
      error = file + ":" + std::to_string(n) + ": no scene " + p.scene + " in the build list";
      return false;
    }
    for (const Panel& q : list.panels)
      if (q.scene == p.scene && q.name == p.name) {
        error = file + ":" + std::to_string(n) + ": " + p.scene + " " + p.name + " is listed already, on line " +
                std::to_string(q.line);
        return false;
      }
    p.steps = steps;
    p.line = n;
    list.panels.push_back(std::move(p));
  }
  return true;
}

std::string sizeName(std::pair<int, int> s) { return std::to_string(s.first) + "x" + std::to_string(s.second); }

}  // namespace

const std::vector<std::pair<int, int>>& uiAuditSizes() {
  static const std::vector<std::pair<int, int>> sizes{{800, 480}, {1024, 768}, {1280, 720}, {1920, 1080}, {2400, 1080}};
  return sizes;
}

UiAuditResult auditScreen(World& world) {
  UiAuditResult r;
  UiSystem* ui = world.system<UiSystem>();
  if (!ui) return r;
  const Screen s(*ui, world);
  checkButtons(*ui, s, world, r);
  checkTexts(*ui, s, r);
  checkFrames(*ui, s, r);
  return r;
}

int runUiAudit(const Options& given, std::ostream& out, std::ostream& err) {
  Options o = given;
  o.headless = true;
  o.network = "local";  // the ads show what each panel shows
  o.savesInMemory = true;  // every panel starts from empty saves, so runs repeat exactly
  std::vector<std::pair<int, int>> sizes = uiAuditSizes();
  if (given.sizeGiven) sizes = {{given.width, given.height}};
  // Panels open at the size the canvases are laid out for (or the one size asked for); each screen
  // is then checked at every size.
  std::pair<int, int> openAt = given.sizeGiven ? sizes.front() : std::pair<int, int>{1280, 720};
  o.width = openAt.first;
  o.height = openAt.second;

  PanelList list;
  std::string listFile;
  {
    auto world = makeGameWorld(o, err);
    if (!world) return 2;
    listFile = world->contentDir() + "/ui_audit.txt";
    std::string error;
    if (!readPanels(listFile, *world, list, error)) {
      err << "roadhaul: " << error << "\n";
      return 2;
    }
  }

  // --scene: the screens of one scene only.
  if (!given.scene.empty()) {
    if (std::find(list.scenes.begin(), list.scenes.end(), given.scene) == list.scenes.end()) {
      err << "roadhaul: --scene " << given.scene << ": no such scene in the build list\n";
      return 2;
    }
    list.scenes = {given.scene};
    std::erase_if(list.panels, [&](const Panel& p) { return p.scene != given.scene; });
  }
  int screens = 0, buttons = 0, texts = 0, findings = 0;
  std::map<std::string, int> perScene;
  auto report = [&](const std::string& line) {
    out << line << "\n";
    ++findings;
  };
  const float dt = static_cast<float>(o.frameTime);
  for (const Panel& p : list.panels) {
    ++perScene[p.scene];
    auto world = makeGameWorld(o, err);
    if (!world) return 2;
    World& w = *world;
    // What the game logs on the way is no finding (a failed step brings its reason along).
    if (!o.verbose) w.log().setQuiet(true);
    UiSystem* ui = w.system<UiSystem>();
    Scenario scenario(w, [&] { w.step(dt); }, dt);
    const std::string where = listFile + ":" + std::to_string(p.line);
    const std::string name = p.scene + " " + p.name;
    // The steps run on their own, so a failure names the step: FILE:LINE step N.
    const std::string start = (p.fresh ? std::string() : list.before) + "load " + scenarioWord(p.scene) + "\nwait " +
                              scenario::numberWord(kSceneSettle) + "\n";
    const std::string settle = "wait " + scenario::numberWord(kPanelSettle) + "\n";
    std::ostringstream failed;
    if (!scenario.runText(start, where + " (before and load)", failed) ||
        !scenario.runText(p.steps, where + " step", failed) || !scenario.runText(settle, where + " settling", failed)) {
      std::string why = failed.str();
      why = why.substr(0, why.find('\n'));
      report(name + " " + sizeName(openAt) + ": cannot open the panel: " + why);
      screens += static_cast<int>(sizes.size());
      continue;
    }
    if (w.scenes().activeName() != p.scene) {
      report(name + " " + sizeName(openAt) + ": cannot open the panel: its steps left scene " + p.scene + " for " +
             w.scenes().activeName() + " (" + where + ")");
      screens += static_cast<int>(sizes.size());
      continue;
    }
    for (const auto& size : sizes) {
      ui->setScreenSize(size.first, size.second);
      for (int i = 0; i < kResizeFrames; ++i) w.step(dt);
      const UiAuditResult r = auditScreen(w);
      ++screens;
      buttons += r.buttons;
      texts += r.texts;
      for (const std::string& f : r.findings) report(name + " " + sizeName(size) + ": " + f);
    }
  }
  for (const std::string& scene : list.scenes)
    if (!perScene.count(scene)) report("scene " + scene + " has no panel in " + listFile);
  out << "ui audit: " << screens << " screens, " << buttons << " buttons, " << texts << " texts, " << findings
      << " findings\n";
  return findings ? 1 : 0;
}

}  // namespace rh
