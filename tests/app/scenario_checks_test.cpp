// SPDX-License-Identifier: MIT
// The scenario language's checks and commands, each with a line that holds and one that fails; a
// failure names the file, the line, what was expected and what was found.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/scenario.h"
#include "platform/analytics.h"
#include "platform/asset_library.h"
#include "platform/assets.h"
#include "platform/audio_source.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "platform/vehicles.h"
#include "platform/world.h"
#include "platform/ads.h"
#include "platform/animator.h"
#include "sdk/ads/simulated_ads.h"
#include "sdk/analytics/local_analytics.h"

namespace rh {
namespace {

// Builds small worlds, runs short scenario scripts against them and compares both the pass or fail
// result and the error text. The table test gives every script a new world from the shared
// fixture, so the names, positions and states set there are the values its rows expect. The ad
// test instead keeps one world across several scripts, because its later lines depend on requests
// and a banner left by earlier steps. The car test builds its own ground and vehicle. In all of
// them the scenario advances time only through the step callback it is handed, one sixtieth of a
// second per call.
constexpr float kFrame = 1.0f / 60.0f;

// Makes an empty asset of the asked type that has nothing but a name. That is enough for the
// material and sprite rows, which compare names: "expect material Box Blue" fails here by
// reporting "Red".
template <class A>
std::shared_ptr<A> named(const char* name) {
  auto a = std::make_shared<A>();
  a->setName(name);
  return a;
}

// A small world with one of each thing a player sees or hears.
std::unique_ptr<World> fixture() {
  // Each call builds a separate world and steps it once before handing it over, so a script's
  // first line already sees objects that have lived through a frame. Changing a name, number or
  // state below means changing the table rows that quote it.
  WorldOptions o;
  o.quietLog = true;
  auto w = std::make_unique<World>(o);
  LocalAnalytics::attach(*w);
  GameObject* box = w->createObject("Box");
  auto* r = box->addComponent<MeshRenderer>();
  auto red = named<Material>("Red");
  // The colour rows may leave alpha out: "1 0 0" matches this value, and the failing "0 1 0" is
  // reported as "0 1 0 1", so a missing alpha counts as 1.
  red->color = {1, 0, 0, 1};
  r->materials.push_back(red);
  // Nothing lies under the box, so it keeps falling while a script runs. After the fixture's own
  // step and "frames 30" it has fallen for 31 frames, about 0.52 seconds, which the speed row
  // needs to find it above 3 m/s.
  box->transform().setPosition({0, 50, 0});
  box->addComponent<Rigidbody>();  // falls from the first frame

  GameObject* marker = w->createObject("Marker");
  // With a yaw of 90 the marker looks along positive x. Flag is 10 away on x and 0 on z, a heading
  // of exactly 90, and the 2 metres of height between them do not count. Flag2 is 1 further on z,
  // so it is atan(1/10) = 5.71 degrees off: inside ~6, outside the default of 1.
  marker->transform().setPosition({1, 2, 3});
  marker->transform().setRotation(Quat::euler(0, 90, 0));
  w->createObject("Flag")->transform().setPosition({11, 0, 3});   // due east of the marker, below it
  w->createObject("Flag2")->transform().setPosition({11, 0, 4});  // 5.7 degrees north of that

  GameObject* canvas = w->createObject("Canvas");
  // This is the only Image in the fixture, and Label below holds the only Text. The rows that use
  // "first Image", "[Image]" or "[Text]" rely on that, so a second one of either type could change
  // which object they reach.
  auto* icon = w->createObject("Icon", canvas)->addComponent<Image>();
  icon->sprite = named<Sprite>("Star");
  // Grey at 0.5 leaves a gap of 0.01 to the 0.51 in the table. The row passes with ~0.02 and fails
  // without it, which pins the default tolerance below 0.01.
  icon->color = {0.5f, 0.5f, 0.5f, 1};
  w->createObject("Label", canvas)->addComponent<Text>()->text = "GO now";

  // The library hands back a general asset pointer, and the static cast does not check the type at
  // run time, so this name has to keep producing an audio clip.
  auto clip = std::static_pointer_cast<AudioClip>(w->assets().load("clip", "synth:horn"));
  for (const char* name : {"Horn", "Radio", "Engine"}) {
    auto* s = w->createObject(name)->addComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    // The three sources end up in three different states: Horn playing, Radio played and then
    // paused, Engine never started. Looping keeps Horn from running out while a script steps
    // frames.
    if (std::string(name) != "Engine") s->Play();
    if (std::string(name) == "Radio") s->Pause();
  }

  w->createObject("MainCam")->addComponent<Camera>();
  auto* mirror = w->createObject("MirrorCam")->addComponent<Camera>();
  // The mirror draws above the main camera but fills only the corner from 0.7 to 1 on both axes.
  // The view row still expects MainCam as the screen camera, so depth alone must not decide it.
  // OffCam is disabled, which is why the count of rendering cameras is 2 and not 3.
  mirror->depth = 1;
  mirror->viewportPosition = {0.7f, 0.7f};
  mirror->viewportSize = {0.3f, 0.3f};
  w->createObject("OffCam")->addComponent<Camera>()->setEnabled(false);

  GameObject* gate = w->createObject("Gate");
  gate->setActive(false);  // so the animator wakes with its controller set
  gate->addComponent<Animator>()->controller = "barrier_lift";  // the content folder's: "Working"
  gate->setActive(true);

  // Logged twice so that a count can be told from mere presence: the event row passes with 2 and
  // fails with 3.
  w->analytics().logEvent("level_start");
  w->analytics().logEvent("level_start");
  w->step(kFrame);
  return w;
}

struct Outcome {
  bool ok;
  std::string message;
};

// Runs one script in a world of its own, so nothing a script changes can reach the next one. The
// world is declared before the scenario and therefore outlives it, which matters because the
// scenario and its step callback both refer to it.
Outcome run(const std::string& script) {
  auto w = fixture();
  World& world = *w;
  Scenario s(world, [&] { world.step(kFrame); }, kFrame);
  std::ostringstream err;
  bool ok = s.runText(script, "checks.scenario", err);
  return {ok, err.str()};
}

// One row gives two scripts, setup plus holds and setup plus fails, each run in a fresh world. The
// last two fields are fragments to look for in the message, not whole messages, so a value that
// varies, such as a falling speed, can be matched by its unit alone.
struct Case {
  const char* what;
  const char* setup;     // lines before the check (may be empty)
  const char* holds;     // a line that passes
  const char* fails;     // a line that fails
  const char* expected;  // in the failure message
  const char* found;     // in the failure message
};

const Case kCases[] = {
    // what the renderer shows
    {"material", "", "expect material Box Red", "expect material Box Blue", "\"Blue\"", "\"Red\""},
    {"colour of a material", "", "expect colour Box 1 0 0", "expect color Box 0 1 0", "0 1 0 1", "1 0 0 1"},
    {"colour of an image, tolerance", "", "expect colour Canvas/Icon 0.51 0.5 0.5 1 ~0.02",
     "expect colour Canvas/Icon 0.51 0.5 0.5", "0.51 0.5 0.5 1", "0.5 0.5 0.5 1"},
    {"sprite", "", "expect sprite Canvas/Icon Star", "expect sprite Canvas/Icon Moon", "\"Moon\"", "\"Star\""},
    // what the player hears
    {"playing", "", "expect playing Horn", "expect paused Horn", "\"paused\"", "\"playing\""},
    {"paused", "", "expect paused Radio", "expect stopped Radio", "\"stopped\"", "\"paused\""},
    {"stopped", "", "expect stopped Engine", "expect playing Engine", "\"playing\"", "\"stopped\""},
    {"plays", "call Horn AudioSource.Play", "expect plays Horn >= 2", "expect plays Horn < 2", "below 2", "found 2"},
    {"listener pause", "", "expect audio running", "expect audio paused", "\"paused\"", "\"running\""},
    {"listener volume", "", "expect volume 1", "expect volume < 1", "below 1", "found 1"},
    // cameras
    {"camera renders", "", "expect camera MainCam", "expect camera OffCam", "to render", "disabled"},
    {"camera viewport", "", "expect camera MirrorCam viewport 0.7 0.7 0.3 0.3",
     "expect camera MirrorCam viewport 0 0 1 1", "0 0 1 1", "0.7 0.7 0.3 0.3"},
    {"screen camera", "", "expect view MainCam", "expect view MirrorCam", "camera MirrorCam", "camera MainCam"},
    {"cameras rendering", "", "expect cameras 2", "expect cameras != 2", "not 2", "found 2"},
    // where things are
    {"position", "", "expect position Marker 1 2 3", "expect position Marker 1 2 3.01", "1 2 3.01", "0.01 m away"},
    {"position tolerance", "", "expect position Marker 1 2 3.01 ~0.02", "expect position Marker 1 2.1 3 ~0.05",
     "within 0.05", "1 2 3"},
    {"rotation", "", "expect rotation Marker 0 90 0", "expect rotation Marker 0 80 0", "0 80 0", "10 degrees apart"},
    {"facing", "", "expect facing Marker Flag", "expect facing Marker Horn", "face Horn", "found heading 90"},
    {"facing tolerance", "", "expect facing Marker Flag2 ~6", "expect facing Marker Flag2", "within 1",
     "5.71 degrees off"},
    {"speed", "frames 30", "expect speed Box > 3", "expect speed Box < 1", "below 1 m/s", "m/s"},
    {"speed while still", "", "until speed Box > 0.1 within 1", "expect speed Marker 0", "a rigid body or vehicle",
     "none"},
    // objects by component type
    {"first TYPE", "", "expect sprite first Image Star", "expect sprite first Image Moon", "\"Moon\"", "\"Star\""},
    {"[TYPE] path form", "", "expect text [Text] \"GO now\"", "expect text [Canvas]/Label \"GO\"", "[Canvas]/Label",
     "none"},
    {"[TYPE] of an unknown type", "", "expect exists [Image]", "expect active [Imgae]", "registered component type",
     "\"Imgae\""},
    {"[TYPE] below an object", "", "expect active [Image]", "expect inactive [Camera]", "inactive", "active"},
    // comparisons
    {"int operators", "set int Coins 150", "expect int Coins >= 100", "expect int Coins < 100", "below 100",
     "found 150"},
    {"int equal", "set int Coins 150", "expect int Coins 150", "expect int Coins != 150", "not 150", "found 150"},
    {"field operators", "", "expect field Box Rigidbody.mass < 2.5", "expect field Box Rigidbody.mass > 2.5",
     "above 2.5", "found 1"},
    {"field operators on a fine number", "set field Box Rigidbody.mass 1.2345678",
     "expect field Box Rigidbody.mass = 1.2345678", "expect field Box Rigidbody.mass >= 1.2345679",
     "at least 1.2345679", "found 1.2345678"},
    {"timescale operators", "timescale 0.5", "expect timescale <= 1", "expect timescale > 0.5", "above 0.5",
     "found 0.5"},
    {"text contains", "", "expect text Canvas/Label contains \"GO\"", "expect text Canvas/Label contains \"STOP\"",
     "containing \"STOP\"", "\"GO now\""},
    {"string contains", "set string Name \"Ved Uvaved\"", "expect string Name contains Uva",
     "expect string Name contains xyz", "containing \"xyz\"", "\"Ved Uvaved\""},
    {"log contains", "log \"hello world\"", "expect log contains hello", "expect log contains bye",
     "containing \"bye\"", "none"},
    {"no-log", "log \"hello world\"", "expect no-log bye", "expect no-log hello", "no line containing \"hello\"",
     "scenario: hello world"},
    {"count event", "", "expect count event level_start 2", "expect count event level_start 3", "expected 3",
     "found 2"},
    {"count log", "log hello\nlog \"hello again\"", "expect count log hello >= 2", "expect count log hello 1",
     "expected 1", "found 2"},
    // writing state
    {"set field", "set field Box Rigidbody.mass 3", "expect field Box Rigidbody.mass 3",
     "set field Box Rigidbody.mass heavy", "a number", "\"heavy\""},
    {"set field colour and enum", "set field Canvas/Icon Image.color 0 0 1\nset field Canvas/Icon Image.type Filled",
     "expect colour Canvas/Icon 0 0 1", "set field Canvas/Icon Image.type Round", "one of Simple, Sliced, Filled",
     "\"Round\""},
    {"set field reference", "set field Canvas/Icon Image.sprite null", "expect sprite first Image none",
     "set field Marker Rigidbody.mass 2", "Rigidbody component", "none"},
    {"add", "add Marker Rigidbody", "expect field Marker Rigidbody.mass 1", "add Marker NoSuchThing",
     "registered component type", "\"NoSuchThing\""},
    {"add by type address", "add first Text Rigidbody", "expect field first Text Rigidbody.mass 1",
     "add Nowhere Rigidbody", "an object", "none"},
    {"pointer and tilt", "pointer down 10 10\npointer up 10 10 1\ntilt 0.5 0 -1", "tilt none", "pointer sideways 1 2",
     "pointer down|up|move X Y [ID]", "\"pointer sideways 1 2\""},
    {"screenshot without a window", "", "frames 1", "screenshot shot.png", "a window", "none"},
    {"options after the first line", "frames 1", "frames 1", "options frame-time 0.02", "on the first line", "line"},
    {"usage", "", "frames 2", "frames", "frames N", "\"frames\""},
    // what the scenario can change mid-run
    {"memory", "memory 512", "memory 4096", "memory 0", "memory MB", "\"memory 0\""},
    {"disable", "disable MainCam Camera", "expect disabled MainCam Camera", "disable MainCam Rigidbody",
     "Rigidbody component", "none"},
    {"enable", "enable OffCam Camera", "expect camera OffCam", "enable OffCam Sprite", "Sprite component", "none"},
    {"move a rigid body", "move Box 5 1 2", "expect position Box 5 1 2", "move Box 5 1", "move PATH X Y Z",
     "\"move Box 5 1\""},
    {"move a body, at rest", "move Box 5 40 2\nframes 1", "expect speed Box < 0.5", "expect speed Box > 0.5", "above 0.5",
     "m/s"},
    // the analytics queue by part of a name
    {"event contains", "", "expect event contains level_", "expect event contains level_end",
     "containing \"level_end\"", "none"},
    {"no-event contains", "", "expect no-event contains level_end", "expect no-event contains start",
     "expected none", "level_start"},
    // animators
    {"state", "", "expect state Gate Working", "expect state Gate \"Closed\"", "\"Closed\"", "\"Working\""},
    {"state of an object without an animator", "", "expect state Gate Working", "expect state Marker Working",
     "an Animator", "none"},
};

// The failing script must go wrong at its last line: a setup line that failed would name an
// earlier line and miss the expected prefix. The passing script covers the same setup from the
// other side.
TEST(ScenarioChecks, EachHoldsAndFailsNamingFileLineExpectedAndFound) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string setup = c.setup[0] ? std::string(c.setup) + "\n" : "";
    // Counting newlines gives the line the check lands on. The setup "log hello\nlog \"hello
    // again\"" gains a final newline, making 2, so the failure has to say "checks.scenario:3: ".
    int setupLines = 0;
    for (char ch : setup) setupLines += ch == '\n';
    Outcome good = run(setup + c.holds + "\n");
    EXPECT_TRUE(good.ok) << good.message;
    Outcome bad = run(setup + c.fails + "\n");
    // This assertion ends the whole test, so the rows after it are not tried; the expectations
    // below only record a failure and go on.
    ASSERT_FALSE(bad.ok) << "the failing line passed: " << c.fails;
    std::string where = "checks.scenario:" + std::to_string(setupLines + 1) + ": ";
    EXPECT_NE(bad.message.find(where), std::string::npos) << bad.message;
    EXPECT_NE(bad.message.find("expected"), std::string::npos) << bad.message;
    EXPECT_NE(bad.message.find("found"), std::string::npos) << bad.message;
    EXPECT_NE(bad.message.find(c.expected), std::string::npos) << bad.message;
    EXPECT_NE(bad.message.find(c.found), std::string::npos) << bad.message;
  }
}

// The simulated ad network as a scenario sees it: how often a unit was asked for, where a banner
// was placed, and a rewarded ad watched to its end with a reward of a given amount.
TEST(ScenarioChecks, AdsRequestsPlacementsAndRewards) {
  auto w = fixture();
  World& world = *w;
  // The network is attached first because world.ads() is dereferenced on the next line.
  ads::SimulatedAds::attach(world, ads::NetworkTable{});
  auto banner = world.ads()->createBanner("unit-b", ads::AdSize::Banner(), ads::AdPosition::Top);
  banner->load({});
  auto rewarded = world.ads()->createRewarded("unit-r");
  // Starts at a value no reward here uses, so a callback that did not run shows up as -1 instead
  // of passing for an amount.
  int earned = -1;
  rewarded->onUserEarnedReward([&](int amount, const std::string&) { earned = amount; });
  rewarded->load({});
  // Hides the function of the same name on purpose of scope: this one makes a new scenario but
  // keeps the same world, so the single request for unit-b and the banner on show carry over from
  // script to script.
  auto run = [&](const std::string& script) {
    Scenario s(world, [&] { world.step(kFrame); }, kFrame);
    std::ostringstream err;
    const bool ok = s.runText(script, "ads.scenario", err);
    return std::make_pair(ok, err.str());
  };
  // This has to come before the failing lines. It steps frames until the banner is up, and "found
  // it at top" can only be reported once it is.
  EXPECT_TRUE(run("expect count request unit-b 1\nuntil banner unit-b at top within 2").first);
  const struct {
    const char* line;
    const char* message;
  } failing[] = {
      {"expect count request unit-b 2", "requests of ad unit unit-b: expected 2, found 1"},
      {"expect count request unit-x >= 1", "expected at least 1, found 0"},
      {"expect banner unit-b at bottom", "banner unit-b: expected on show at bottom, found it at top"},
      {"expect banner unit-x at top", "found none on show"},
      {"ads earn -3", "ads earn [AMOUNT]"},
  };
  for (const auto& f : failing) {
    auto [ok, message] = run(f.line);
    EXPECT_FALSE(ok) << f.line;
    EXPECT_NE(message.find(f.message), std::string::npos) << f.line << "\n  got: " << message;
  }
  // Shown only now, after the failing lines, including the refused "ads earn -3". Frames pass on
  // both sides of "ads earn 25", and the callback should then have replaced -1 with 25.
  rewarded->show();
  EXPECT_TRUE(run("frames 2\nads earn 25\nframes 2").first);
  EXPECT_EQ(earned, 25) << "the reward event carries the amount the script gave";
}

// The audio source states a player can tell apart: a paused sound is not a stopped one, and
// playing it again starts it afresh.
TEST(ScenarioChecks, PauseIsKeptApartFromStop) {
  // Radio starts out paused by the fixture and goes through playing, paused and stopped. Engine
  // was never played, so pausing it must leave it stopped and not turn it into a paused sound.
  Outcome r =
      run("call Radio AudioSource.Play\nexpect playing Radio\ncall Radio AudioSource.Pause\nexpect paused Radio\n"
          "call Radio AudioSource.Stop\nexpect stopped Radio\ncall Engine AudioSource.Pause\nexpect stopped Engine\n");
  EXPECT_TRUE(r.ok) << r.message;
}

// Held vehicle inputs drive a car every frame, as the autopilot does, and stop when let go.
TEST(ScenarioChecks, DriveVehicleHoldsTheInputsEveryFrame) {
  WorldOptions o;
  o.quietLog = true;
  World w(o);
  GameObject* ground = w.createObject("Ground");
  ground->addComponent<BoxCollider>()->size = {400, 1, 400};
  // The box is 1 high, so a centre at -0.5 puts its top face at height 0.
  ground->transform().setPosition({0, -0.5f, 0});
  GameObject* car = w.createObject("Car");
  car->addComponent<CarController>();
  w.step(kFrame);
  Scenario s(w, [&] { w.step(kFrame); }, kFrame);
  std::ostringstream err;
  // Each drive line is given once and followed by a wait, so the car passes 3 m/s only if the
  // inputs are applied again on every frame. The second set brings it below 0.2 m/s within the
  // limit, and "off" then releases the inputs.
  EXPECT_TRUE(s.runText("wait 1\ndrive vehicle Car 1 0 0 0\nwait 3\nexpect speed Car > 3\n"
                        "drive vehicle Car 0 0 1 1\nuntil speed Car < 0.2 within 10\ndrive vehicle off\n",
                        "drive.scenario", err))
      << err.str();
  EXPECT_FALSE(s.runText("drive vehicle Marker 1 0 0 0\n", "drive.scenario", err));
  EXPECT_NE(err.str().find("expected a car or motorbike"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace rh
