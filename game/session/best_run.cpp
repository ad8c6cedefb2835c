// SPDX-License-Identifier: MIT
#include "game/session/best_run.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "game/session/level_session.h"
#include "platform/log.h"
#include "platform/mesh_renderer.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_shadow.h"
#include "platform/world.h"

namespace rh {

namespace {

// How the ghost looks: the vehicle's models in a pale blue, seen through.
constexpr Color kGhostColour{0.62f, 0.85f, 1.0f, 0.42f};
// Models that belong to a vehicle's markers and lamps rather than its body; the ghost leaves them out.
bool bodyModel(const std::string& mesh) { return mesh != "arrow" && mesh != "box" && mesh != "sphere"; }

constexpr float kSampleStep = 1.0f / ghost::kGhostRate;
constexpr float kMessageSeconds = 6;

bool bikeMode(int mode) { return mode == progress::BikeTransport || mode == progress::BikeParking; }

std::string gapLabel(float gap) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "GHOST %+.1f s", static_cast<double>(gap));
  return buf;
}

// Where the best drives stay when the saves are only in memory (no data folder: tools, tests, the
// UI audit): on an object kept across scene loads, so they last as long as the world, like the saves.
class GhostShelf : public Component {
 public:
  std::map<std::pair<int, int>, ghost::Track> tracks;

  static GhostShelf* of(World& w, bool create) {
    if (auto* shelf = w.findComponent<GhostShelf>(true)) return shelf;
    if (!create) return nullptr;
    GameObject* o = w.createObject("GhostShelf");
    w.keepAcrossLoads(o);
    return o->addComponent<GhostShelf>();
  }
};

// A win with no level to keep a best for: only the unlock rule and the credit.
progress::WinOutcome untimedWin(Prefs& prefs, const progress::ModeInfo& m, int coinCredit) {
  progress::WinOutcome out;
  progress::unlockAfterWin(prefs, m);
  out.balance = coinCredit != 0 ? progress::creditCoins(prefs, coinCredit) : progress::coins(prefs);
  return out;
}

}  // namespace

int BestRun::starsForTimeLeft(const std::vector<float>& starTimes, int level, float left, float allowed) {
  float three = allowed * 0.4f, two = allowed * 0.2f;
  const size_t at = static_cast<size_t>(std::max(0, level)) * 2;
  if (level >= 0 && at + 1 < starTimes.size()) {
    three = starTimes[at];
    two = starTimes[at + 1];
  }
  return left >= three ? 3 : left >= two ? 2 : 1;
}

progress::WinOutcome BestRun::recordWin(World& world, progress::Mode mode, int stars, int coinCredit) {
  const progress::ModeInfo& m = *progress::modeInfo(mode);
  BestRun* run = instance.get();
  if (run && run->begun_ && run->mode == mode) return run->won(stars, coinCredit);
  return untimedWin(world.prefs(), m, coinCredit);  // a scene without a countdown
}

void BestRun::awake() {
  if (!instance) instance = this;
}

void BestRun::onDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void BestRun::begin(progress::Mode m, int lvl, float allowedSeconds, std::vector<float> starTimes, Text* timerLabel,
                    Text* winTimeLabel) {
  instance = this;
  mode = m;
  const progress::ModeInfo& info = *progress::modeInfo(m);
  level = lvl >= 0 && lvl <= progress::lastIndex(info) ? lvl : -1;  // a level past the list keeps no best
  allowed = timeLeft = allowedSeconds;
  starTimes_ = std::move(starTimes);
  timerLabel_ = timerLabel;
  winTimeLabel_ = winTimeLabel;
  coinsAtStart_ = progress::coins(world().prefs());
  recorded_ = {};
  recorded_.mode = m;
  recorded_.level = level;
  recorded_.buildId = ghost::buildId();
  begun_ = true;
  if (level >= 0) loadGhost();
}

std::string BestRun::ghostFile() const {
  const std::string& dir = world().options().dataDir;
  return dir.empty() || level < 0 ? std::string() : ghost::fileFor(dir, mode, level);
}

void BestRun::loadGhost() {
  const bool given = !ghostOverride.file.empty() && ghostOverride.mode == mode && ghostOverride.level == level;
  if (!given && world().prefs().getInt(progress::kGhostOff) != 0) return;
  const std::string path = given ? ghostOverride.file : ghostFile();
  if (path.empty()) {
    GhostShelf* shelf = GhostShelf::of(world(), false);
    if (!shelf || !shelf->tracks.count({mode, level})) return;  // no best drive yet
    ghost_ = shelf->tracks.at({mode, level});
    gapText = makeGapLabel();
    return;
  }
  if (!given && !std::filesystem::exists(path)) return;  // no best drive yet
  std::string why;
  if (!ghost::load(path, mode, level, ghost_, why)) {
    ghost_ = {};
    ghostMessage = "ghost: \"" + path + "\" " + why + "; playing without a ghost";
    world().log().warn(ghostMessage);
    messageSeconds_ = kMessageSeconds;
    if (Text* label = makeGapLabel()) {
      gapText = label;
      label->text = "GHOST FILE NOT USED";
      label->color = {1, 0.82f, 0.25f, 1};
    }
    return;
  }
  world().log().info("ghost: racing \"" + path + "\" (" + progress::timeLabel(ghost_.timeMs) + ")");
  gapText = makeGapLabel();
}

Text* BestRun::makeGapLabel() {
  // Under the countdown's card (the label's parent), clear of the texts already there (a level
  // number below the card).
  Text* timer = timerLabel_.get();
  if (!timer) return nullptr;
  GameObject* card = timer->gameObject().parent();
  if (!card || !card->getComponent<RectTransform>()) card = &timer->gameObject();
  Text* label = makeLabel(card, "GhostGap", 260, 30, 22);
  // Texts that sit just under the card, beside it in the HUD (a level number), push the label
  // down below them; what only passes there for a moment (a start effect) is not one of them.
  auto* rt = label->gameObject().getComponent<RectTransform>();
  GameObject* hud = card->parent();
  auto* cardRt = card->getComponent<RectTransform>();
  if (!hud || !cardRt || card == &timer->gameObject()) return label;
  const UiRect below = cardRt->canvasRect();
  float push = 0;
  for (GameObject* sibling : hud->children()) {
    auto* text = sibling->getComponent<Text>();
    auto* srt = sibling->getComponent<RectTransform>();
    if (!text || !srt || !sibling->activeSelf() || sibling == card) continue;
    const UiRect r = srt->canvasRect();
    const bool under = r.y + r.height <= below.y + 1 && r.y + r.height > below.y - 60;
    const bool across = r.x < below.x + below.width && below.x < r.x + r.width;
    if (under && across) push = std::max(push, below.y - r.y);
  }
  const float scale = below.height > 0 ? cardRt->sizeDelta.y / below.height : 1;
  rt->anchoredPosition.y -= push * scale;
  return label;
}

Text* BestRun::makeLabel(GameObject* under, const char* name, float width, float height, int size) {
  if (!under) return nullptr;
  GameObject* o = world().createObject(name, under);
  auto* rt = o->addComponent<RectTransform>();
  rt->anchorMin = {0.5f, 0};
  rt->anchorMax = {0.5f, 0};
  rt->pivot = {0.5f, 1};
  rt->anchoredPosition = {0, -2};
  rt->sizeDelta = {width, height};
  auto* text = o->addComponent<Text>();
  text->fontSize = size;
  text->alignment = Text::Alignment::MiddleCenter;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 12;
  text->resizeTextMaxSize = size;
  text->color = Color::white();
  auto* shadow = o->addComponent<Shadow>();
  shadow->effectDistance = {2, -2};
  return text;
}

void BestRun::buildGhost(GameObject& vehicle) {
  GameObject* root = world().createObject("Ghost");
  ghostObject = root;
  const Transform& base = vehicle.transform();
  const Quat inverse = base.rotation().normalized().conjugate();
  for (MeshRenderer* r : vehicle.getComponentsInChildren<MeshRenderer>()) {
    if (!bodyModel(r->mesh) || r->gameObject().getComponentInParent<Camera>()) continue;
    GameObject* part = world().createObject(r->gameObject().name(), root);
    const Transform& t = r->gameObject().transform();
    part->transform().setLocalPosition(inverse * (t.position() - base.position()));
    part->transform().setLocalRotation(inverse * t.rotation());
    part->transform().setLocalScale(t.lossyScale());
    auto* look = part->addComponent<MeshRenderer>();
    look->mesh = r->mesh;
    for (const auto& original : r->materials) {
      auto see = std::make_shared<Material>();
      if (original) see->copyPropertiesFrom(*original);
      see->setName("GhostGlass");
      see->color = kGhostColour;
      see->mainTexture = nullptr;
      see->transparent = true;
      see->emission = Color{0.1f, 0.18f, 0.25f, 1};
      look->materials.push_back(std::move(see));
    }
  }
  ghostShown = true;
}

void BestRun::sample(GameObject* vehicle) {
  if (!vehicle || recorded_.samples.size() >= static_cast<size_t>(ghost::kGhostMaxSamples)) return;
  const ghost::Pose now{vehicle->transform().position(), vehicle->transform().rotation()};
  if (!havePrev_) {
    // The first pose seen stands for every sample before it.
    while (static_cast<double>(recorded_.samples.size()) * kSampleStep <= t_) recorded_.samples.push_back(now);
  } else {
    // Samples fall between frames: each is interpolated from the frames on either side of it.
    for (double ts; (ts = static_cast<double>(recorded_.samples.size()) * kSampleStep) <= t_;) {
      const float f = t_ > prevT_ ? static_cast<float>((ts - prevT_) / (t_ - prevT_)) : 1.0f;
      recorded_.samples.push_back({lerp(prev_.position, now.position, f), slerp(prev_.rotation, now.rotation, f)});
    }
  }
  prev_ = now;
  prevT_ = t_;
  havePrev_ = true;
}

void BestRun::followGhost(GameObject* vehicle) {
  if (ghost_.samples.empty()) return;
  if (!ghostObject && vehicle) buildGhost(*vehicle);
  if (GameObject* g = ghostObject.get()) {
    const ghost::Pose p = ghost_.at(t_);
    g->transform().setPositionAndRotation(p.position, p.rotation);
  }
  if (!vehicle || over_) return;
  // The gap: where along its drive the ghost was nearest to where the player is now, searched a
  // little behind and ahead of the last match so that a route crossing itself does not jump.
  const Vec3 at = vehicle->transform().position();
  const size_t from = match_ > 40 ? match_ - 40 : 0;
  const size_t to = std::min(ghost_.samples.size(), match_ + 10 * ghost::kGhostRate);
  float nearest = 1e30f;
  for (size_t i = from; i < to; ++i) {
    const Vec3 d = ghost_.samples[i].position - at;
    const float dd = d.x * d.x + d.z * d.z;
    if (dd < nearest) {
      nearest = dd;
      match_ = i;
    }
  }
  gap = static_cast<float>(t_ - static_cast<double>(match_) * kSampleStep);
  if (Text* label = gapText.get(); label && messageSeconds_ <= 0) {
    label->text = gapLabel(gap);
    label->color = gap > 0.05f ? Color{1, 0.45f, 0.4f, 1} : Color{0.45f, 1, 0.55f, 1};
  }
}

void BestRun::clock(float left, bool levelOver) {
  timeLeft = left;
  if (levelOver) over_ = true;
}

void BestRun::update() {
  if (!begun_) return;
  // A parked vehicle gives up its place as the player's vehicle; it is still the one followed.
  GameObject* vehicle = session::playerVehicle(bikeMode(mode));
  if (vehicle) vehicle_ = vehicle;
  else vehicle = vehicle_.get();
  if (!over_) sample(vehicle);
  followGhost(vehicle);
  if (messageSeconds_ > 0) {
    messageSeconds_ -= world().time().deltaTime();
    if (messageSeconds_ <= 0 && ghost_.samples.empty())
      if (Text* label = gapText.get()) label->gameObject().setActive(false);
  }
  t_ += world().time().deltaTime();
}

progress::WinOutcome BestRun::won(int stars, int coinCredit) {
  Prefs& prefs = world().prefs();
  const progress::ModeInfo& m = *progress::modeInfo(mode);
  const float used = std::clamp(allowed - timeLeft, 0.0f, std::max(allowed, 0.0f));
  progress::Win win;
  win.level = level;
  win.stars = stars >= 0 ? stars : starsForTimeLeft(starTimes_, level, timeLeft, allowed);
  win.timeMs = std::max(1, static_cast<int>(std::lround(used * 1000)));
  win.coinCredit = coinCredit;
  win.coinsEarned = progress::coins(prefs) + coinCredit - coinsAtStart_;
  over_ = true;
  if (level < 0) return untimedWin(prefs, m, coinCredit);
  const progress::WinOutcome out = progress::recordWin(prefs, m, win);

  if (Text* line = bestText ? bestText.get() : makeLabel(winTimeLabel_ ? &winTimeLabel_->gameObject() : nullptr, "BestLine", 460, 36, 26)) {
    bestText = line;
    line->text = progress::bestLine(out);
    line->color = out.newBest() ? Color{1, 0.84f, 0.2f, 1} : Color{1, 1, 1, 0.9f};
  }

  // The drive is kept as the ghost when it set the best time (a first win included).
  const std::string path = ghostFile();
  if ((!out.previous.won() || out.fasterTime()) && recorded_.samples.size() >= 2) {
    recorded_.timeMs = win.timeMs;
    std::string why;
    if (path.empty())
      GhostShelf::of(world(), true)->tracks[{mode, level}] = recorded_;
    else if (!ghost::save(path, recorded_, why))
      world().log().error("ghost: \"" + path + "\" " + why + "; the best drive is not kept as a ghost");
  }
  return out;
}

}  // namespace rh

using rh::GhostShelf;
RH_COMPONENT(GhostShelf) {}

using rh::BestRun;
RH_COMPONENT(BestRun) {
  t.field("mode", &BestRun::mode);
  t.field("level", &BestRun::level);
  t.field("allowed", &BestRun::allowed);
  t.field("timeLeft", &BestRun::timeLeft);
  t.field("ghostShown", &BestRun::ghostShown);
  t.field("gap", &BestRun::gap);
  t.field("ghostMessage", &BestRun::ghostMessage);
  t.field("ghostObject", &BestRun::ghostObject);
  t.field("gapText", &BestRun::gapText);
  t.field("bestText", &BestRun::bestText);
}
