// SPDX-License-Identifier: MIT
// Hostile content: numbers no type holds, absurd nesting, keys given twice, files outside the content
// folder. Each gives one message naming the file, the line and the key, and never an exception.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/animation/animator_controller.h"
#include "engine/core/json_file.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/asset_library.h"
#include "sdk/ads/simulated_ads.h"
#include "test_components.h"

namespace rh::test {
namespace {

namespace fs = std::filesystem;

// The default folder holds the fixtures kept beside the tests; tests that write files of their own
// pass a temporary folder instead. The log is quiet, yet its lines can still be read through
// `w.log()`.
WorldOptions fixtureOptions(const std::string& content = std::string(RH_TEST_DIR) + "/fixtures/content") {
  WorldOptions o;
  o.contentDir = content;
  o.quietLog = true;
  return o;
}

// Parses and builds `text` in `w` under the file name "t.json", which is why the expected messages
// start that way. Both steps write to the same `err`, and the build runs only after a successful
// parse. An empty result means success, and then the built objects stay in `w`, so a caller can
// look them up or count them.
std::string buildError(World& w, const std::string& text) {
  std::string err;
  SceneLoader& l = WorldInternals::loader(w);
  auto p = l.parseText(text, "t.json", err);
  if (p && l.build(*p, err)) return "";
  return err;
}

// `depth` lists nested in one another, as the value of an object's position.
std::string nestedLists(int depth) {
  return "{\"objects\": [{\"name\": \"A\", \"position\":\n" + std::string(depth, '[') + std::string(depth, ']') + "}]}";
}

// A chain of `depth` objects, each the only child of the one before.
std::string nestedObjects(int depth) {
  // Each object adds two levels, its own braces and its "children" list, to the two that the file
  // starts with. The names N0, N1 and so on let a path such as N0/N1/N2 reach into the chain.
  std::string s = "{\"objects\": [";
  for (int i = 0; i < depth; ++i) s += "{\"name\": \"N" + std::to_string(i) + "\", \"children\": [\n";
  // Closes each "children" list and its object, innermost first; the last "]}" then closes the
  // file's own list and object.
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

// The table covers two kinds of number that do not fit. 1e400 is too large even for a double
// (about 1.8e308), so its message has only the plain key path. 1e39 and 4294967296 (two to the
// power 32) do fit a double but not the field they are meant for, so those messages also name the
// object and the component.
TEST(HostileContent, SceneFaultsNameTheLineAndTheKey) {
  struct Case {
    std::string text;
    // Only a part of the message, looked up with `find`: some cases leave out the file and line,
    // others stop before the end of the sentence.
    std::string expected;
  } cases[] = {
      {"{\"objects\": [{\"name\": \"A\",\n \"position\": [1e400, 0, 0]}]}",
       "t.json:2: objects[0].position[0]: the number 1e400 is out of range"},
      {"{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Recorder\", \"speed\": -1e400}]}]}",
       "t.json:2: objects[0].components[0].speed: the number -1e400 is out of range"},
      {"{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Recorder\", \"speed\": 1e39}]}]}",
       "t.json:2: objects[0] \"A\" > components[0] Recorder.speed: out of range: the number 1e+39"},
      {"{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Recorder\", \"counter\": 4294967296}]}]}",
       "t.json:2: objects[0] \"A\" > components[0] Recorder.counter: out of range: the number 4294967296"},
      {"{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Recorder\", \"numbers\": [1, 18446744073709551615]}]}]}",
       "t.json:2: objects[0] \"A\" > components[0] Recorder.numbers[1]: out of range"},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Recorder\",\n \"onPoke\": [{\"target\": \"A\", "
       "\"component\": \"Recorder\", \"method\": \"Add\", \"args\": [99999999999]}]}]}]}",
       "t.json:2: objects[0] \"A\" > components[0] Recorder.onPoke[0]: args: out of range: the number 99999999999"},
      {"{\"objects\": [{\"name\": \"A\",\n \"scale\": 1e39}]}", "t.json:2: objects[0] \"A\": scale: a number is out of range"},
      {"{\"objects\": [{\"name\": \"A\",\n \"name\": \"B\"}]}", "t.json:2: objects[0].name: the key \"name\" is given twice"},
      {"{\"objects\": [{\"name\": \"A\",\n \"keep\": \"yes\"}]}", "t.json:2: objects[0] \"A\": keep: expected true or false"},
      {"{\"objects\": {}}", "t.json:1: objects: expected a list"},
      {"{\"objects\": [\n{\"name\": tru}]}", "t.json:2: not valid JSON"},
      {nestedLists(300), "t.json:2: objects[0].position[0][0]"},
      // Numbers a field's own range refuses.
      {"{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"BoxCollider\", \"size\": [1, -2, 1]}]}]}",
       "t.json:2: objects[0] \"A\" > components[0] BoxCollider.size: expected 0 or more, found a list [1,-2,1]"},
      {"{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Rigidbody\", \"mass\": -1}]}]}",
       "Rigidbody.mass: expected 0 or more, found the number -1"},
      {"{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"SphereCollider\", \"radius\": -0.5}]}]}",
       "SphereCollider.radius: expected 0 or more"},
      {"{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Camera\", \"fieldOfView\": 0}]}]}",
       "Camera.fieldOfView: expected from 1 to 179, found the number 0"},
      {"{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Camera\", \"farClip\": -100}]}]}",
       "Camera.farClip: expected 0.001 or more"},
      {"{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Text\", \"fontSize\": -12}]}]}",
       "Text.fontSize: expected 0 or more, found the number -12"},
  };
  // Each case gets a new world, so the object count of zero shows that this refused scene left
  // nothing behind, whichever step refused it.
  for (const Case& c : cases) {
    World w(fixtureOptions());
    std::string err = buildError(w, c.text);
    // The text is cut to 120 characters because the nested case is more than 600 characters long
    // and would bury the message in the failure output.
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.text.substr(0, 120) << "\n  got: " << err;
    EXPECT_EQ(w.objectCount(), 0u) << c.expected;
  }
  // A case holds one expected text. The table checks where the nesting fault is reported, and this
  // checks the reason given in the same message.
  World w(fixtureOptions());
  EXPECT_NE(buildError(w, nestedLists(300)).find("nest more than 256 deep"), std::string::npos);
}

// All steps share one world, so the refused scenes must leave nothing in it: the count of 127
// further down would be wrong if the object "A" of an earlier text had stayed.
TEST(HostileContent, NestingIsRefusedJustPastTheLimitAndDeepTreesStillBuild) {
  World w(fixtureOptions());
  // Exactly at the limit the file parses (and fails only because a position is not three numbers).
  std::string at = buildError(w, nestedLists(kMaxJsonDepth - 3));
  // Two checks are needed here: the nesting limit must not be what stops this text, and the
  // complaint about the position proves that reading got past the nest.
  EXPECT_EQ(at.find("nest more than"), std::string::npos) << at;
  EXPECT_NE(at.find("position: expected [x, y, z]"), std::string::npos) << at;
  std::string past = buildError(w, nestedLists(kMaxJsonDepth - 2));
  // The place and the reason are checked apart, since the key path between them is long at this
  // depth.
  EXPECT_NE(past.find("t.json:2: "), std::string::npos) << past;
  EXPECT_NE(past.find("lists and objects nest more than 256 deep"), std::string::npos) << past;

  // 127 objects deep use 255 levels of the file: the deepest tree a file can hold builds.
  ASSERT_EQ(buildError(w, nestedObjects(127)), "");
  // The path shows that the objects really hang below one another; the count alone would also fit
  // a flat list.
  EXPECT_NE(w.findAny("N0/N1/N2"), nullptr);
  EXPECT_EQ(w.objectCount(), 127u);
  // One more object brings the file to 2 + 2 * 128 = 258 levels, past the 256 allowed.
  EXPECT_NE(buildError(w, nestedObjects(128)).find("nest more than 256 deep"), std::string::npos);
  // A file far past the limit (which once took gigabytes) ends at the limit, at once.
  EXPECT_NE(buildError(w, nestedObjects(20000)).find("nest more than 256 deep"), std::string::npos);
  // These lists are never closed, so the text is also invalid JSON. The nesting message must still
  // be the one given, which means the limit has to act while the text is read and not after a
  // complete parse.
  EXPECT_NE(buildError(w, "{\"objects\": [{\"position\": " + std::string(200000, '[') + "}]}").find("nest more than"),
            std::string::npos);
}

TEST(HostileContent, LinesOfValuesFollowTheFile) {
  JsonFile f;
  std::string err;
  ASSERT_TRUE(f.parse("{\"a\": 1,\n // a comment\n \"b\": [true,\n  {\"c\": \"x\"}],\n \"d\": 2\n}", "t.json", err)) << err;
  EXPECT_EQ(f.line(f.root()), 1);
  EXPECT_EQ(f.line(f.root()["a"]), 1);
  EXPECT_EQ(f.line(f.root()["b"]), 3);
  EXPECT_EQ(f.line(f.root()["b"][1]["c"]), 4);
  EXPECT_EQ(f.line(f.root()["d"]), 5);

  // A wide file reads in one pass: a hundred thousand keys and list entries, each on its own line.
  std::string wide = "{\n";
  for (int i = 0; i < 100000; ++i) wide += "\"k" + std::to_string(i) + "\": [" + std::to_string(i) + "],\n";
  wide += "\"end\": 0}";
  ASSERT_TRUE(f.parse(wide, "wide.json", err)) << err;
  EXPECT_EQ(f.line(f.root()["k99999"][0]), 100001);
  EXPECT_EQ(f.line(f.root()["end"]), 100002);
}

// A template is read when it is asked for, with no error string to hand back. The caller gets a
// null pointer, and the message has to be looked for in the world's log, where it carries the full
// path of the file.
TEST(HostileContent, TemplateFaultsDuringPlayNameTheTemplateFile) {
  const fs::path dir = fs::temp_directory_path() / ("rh-hostile-template-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "templates");
  std::ofstream(dir / "templates" / "Huge.json") << "{\"object\": {\"name\": \"H\",\n \"position\": [0, 1e400, 0]}}";
  World w(fixtureOptions(dir.string()));
  EXPECT_EQ(w.instantiateTemplate("Huge"), nullptr);
  EXPECT_TRUE(w.log().contains((dir / "templates" / "Huge.json").string() + ":2: object.position[1]: the number 1e400 is out of range"))
      << (w.log().lines().empty() ? "" : w.log().lines().back().text);
  fs::remove_all(dir);
}

// A content folder of its own for each case: the build list, an animation or an asset file.
struct ContentCase {
  // Path relative to the content folder. When it is "build.json", the text takes the place of the
  // sound build list written just before it.
  const char* file;
  const char* text;
  const char* expected;
};

// Owns a temporary content folder for as long as it lives. The process id in the name keeps test
// processes running at once apart; within one process, two living folders need different names,
// because the constructor empties the directory it finds. Pass it by reference, as the cases do,
// since the destructor of a copy would remove the folder too.
class ContentFolder {
 public:
  explicit ContentFolder(const std::string& name)
      : dir_(fs::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    // One sound scene is there from the start, so a case has to write only the file it wants
    // broken.
    write("scenes/a.json", "{\"objects\": [{\"name\": \"A\"}]}");
  }
  ~ContentFolder() { fs::remove_all(dir_); }
  void write(const std::string& rel, const std::string& text) {
    // Makes the folders on the way, such as "animations" for "animations/door.json". For a file
    // directly in the content folder there is nothing to make, and that is no error.
    fs::create_directories((dir_ / rel).parent_path());
    std::ofstream(dir_ / rel) << text;
  }
  std::string path() const { return dir_.string(); }

 private:
  fs::path dir_;
};

// Each case breaks a single file in an otherwise sound folder, and `checkAll` has to find it
// without any scene being played. The file "../outside.json" is never created: its path alone must
// be enough to refuse it. Where the expected text has "json:2)", the message gives the place in
// brackets.
TEST(HostileContent, BuildListAnimationAndAssetFaultsNameTheFileLineAndKey) {
  const ContentCase cases[] = {
      {"build.json", "{\"scenes\": [{\"name\": \"A\",\n \"file\": \"scenes/a.json\", \"n\": 1e400}]}",
       "build.json:2: scenes[0].n: the number 1e400 is out of range"},
      {"build.json", "{\"scenes\": [{\"name\": \"A\",\n \"file\": \"../outside.json\"}]}",
       "build.json:2: scenes[0].file: \"../outside.json\" is not a file inside the content folder"},
      {"build.json", "{\"scenes\": [{\"name\": \"A\",\n \"file\": \"/etc/passwd\"}]}",
       "build.json:2: scenes[0].file: \"/etc/passwd\" is not a file inside the content folder"},
      {"build.json", "{\"scenes\": [\n {\"name\": 3, \"file\": \"scenes/a.json\"}]}",
       "build.json:2: scenes[0]: each scene is {\"name\": ..., \"file\": ...}"},
      {"animations/door.json", "{\"states\": {\"Open\": {\"tracks\": [{\"path\": \"P\", \"property\": \"rotation\",\n \"keys\": [[0, [0, 1e400, 0]]]}]}}}",
       "door.json:2: states.Open.tracks[0].keys[0][1][1]: the number 1e400 is out of range"},
      {"animations/door.json", "{\"states\": {\"Open\": {\"tracks\": [{\"path\": \"P\", \"property\": \"rotation\",\n \"keys\": [[0, \"up\"]]}]}}}",
       "door.json:2: states.Open.tracks[0].keys[0]: expected [time, [x, y, z]]"},
      {"animations/door.json", "{\"states\": {\"Open\": {\"loop\": 1}},\n \"transitions\": [{\"from\": \"Open\"}]}",
       "door.json:1: states.Open.loop: expected true or false"},
      {"animations/door.json", "{\"default\": \"Shut\",\n \"states\": {}}", "door.json:1: default: no state \"Shut\""},
      {"assets/sprites.json", "{\"s\":\n {\"texture\": \"gen:white\", \"rect\": [\"a\", 0, 1, 1]}}",
       "sprites.json:2): rect: expected [u0, v0, u1, v1]"},
      {"assets/materials.json", "{\"m\":\n {\"color\": [1, 1e400, 1]}}", "materials.json:2: m.color[1]: the number 1e400 is out of range"},
      {"assets/materials.json", "{\"m\":\n {\"unlit\": \"no\"}}", "materials.json:2): unlit: expected true or false"},
      {"ads/network.json", "{\"default\":\n {\"latencyMs\": 1e400}}", "network.json:2: default.latencyMs: the number 1e400 is out of range"},
  };
  for (const ContentCase& c : cases) {
    ContentFolder folder("rh-hostile-content");
    // The order matters: the sound list goes first, so that a case for "build.json" overwrites it
    // and the other cases still have a list that works.
    folder.write("build.json", "{\"scenes\": [{\"name\": \"A\", \"file\": \"scenes/a.json\"}]}");
    folder.write(c.file, c.text);
    // Declared after the folder, so the world is destroyed first and its files are still there
    // while it shuts down.
    World w(fixtureOptions(folder.path()));
    std::string report;
    EXPECT_GE(WorldInternals::loader(w).checkAll(report), 1) << c.file << ": " << c.text;
    EXPECT_NE(report.find(c.expected), std::string::npos) << c.text << "\n  got: " << report;
  }
}

// Files that parse and build, yet are broken in what they are or what they name.
TEST(HostileContent, ContentCheckFindsWhatBuildsButIsBroken) {
  const std::string animated =
      "{\"objects\": [{\"name\": \"Gate\", \"children\": [{\"name\": \"Bar\"}],\n \"components\": [{\"type\": \"Animator\", \"controller\": \"%s\"}]}]}";
  // Puts the controller's name in place of the "%s" mark, which is two characters long. It works
  // on a copy, so `animated` serves every case.
  auto scene = [&](const char* controller) {
    std::string text = animated;
    text.replace(text.find("%s"), 2, controller);
    return text;
  };
  // The track of "Up" finds Bar, the child of Gate, while that of "Down" looks for an Arm that the
  // scene does not have. The fault lies outside the default state, so a check of the starting
  // state alone would miss it.
  const std::string door =
      "{\"default\": \"Up\", \"states\": {\"Up\": {\"tracks\": [{\"path\": \"Bar\", \"property\": \"position\", \"keys\": [[0, [0, 1, 0]]]}]},"
      " \"Down\": {\"tracks\": [{\"path\": \"Arm\", \"property\": \"position\", \"keys\": [[0, [0, 0, 0]]]}]}}}";
  const struct {
    const char* what;
    // Turns a sound folder into the broken one. A failed ASSERT inside ends only this function,
    // not the test, so the checks after it still run.
    std::function<void(ContentFolder&)> make;
    const char* expected;
  } cases[] = {
      {"a template that is a folder", [](ContentFolder& f) { fs::create_directories(f.path() + "/templates/T.json"); },
       "templates/T.json: is a folder, not a file"},
      {"a template that is a FIFO", [](ContentFolder& f) {
         fs::create_directories(f.path() + "/templates");
         // An ordinary open for reading waits until someone writes to the pipe, and nobody does
         // here. The check has to tell the kind of file without such an open, or the test would
         // hang.
         ASSERT_EQ(mkfifo((f.path() + "/templates/F.json").c_str(), 0600), 0);
       }, "templates/F.json: is a named pipe (FIFO), not a file"},
      {"a template that links to itself", [](ContentFolder& f) {
         fs::create_directories(f.path() + "/templates");
         // The target is relative to the link's own folder, so the link leads back to itself and
         // following it fails.
         fs::create_symlink("L.json", f.path() + "/templates/L.json");
       }, "templates/L.json: cannot be examined"},
      {"a template that links to a device", [](ContentFolder& f) {
         fs::create_directories(f.path() + "/templates");
         // /dev/zero never comes to an end, so reading it as a whole file would not finish. The
         // link has to be followed to learn that a device is behind it.
         fs::create_symlink("/dev/zero", f.path() + "/templates/Z.json");
       }, "templates/Z.json: is a device, not a file"},
      {"a settings file that is a FIFO", [](ContentFolder& f) {
         fs::create_directories(f.path() + "/ads");
         ASSERT_EQ(mkfifo((f.path() + "/ads/network.json").c_str(), 0600), 0);
       }, "ads/network.json: is a named pipe (FIFO), not a file"},
      {"an animator whose controller names nothing", [&](ContentFolder& f) { f.write("scenes/a.json", scene("nothing")); },
       "Gate: Animator \"nothing\": the controller cannot be read"},
      {"an animator whose controller leaves the content folder",
       [&](ContentFolder& f) { f.write("scenes/a.json", scene("../../etc/passwd")); }, "not a controller name"},
      {"an animation track that finds no object", [&](ContentFolder& f) {
         f.write("animations/door.json", door);
         f.write("scenes/a.json", scene("door"));
       }, "Gate: Animator \"door\": state Down: track path \"Arm\" finds no object below Gate"},
      {"an empty build list", [](ContentFolder& f) { f.write("build.json", "{\"scenes\": []}"); },
       "build.json:1: scenes: the build list names no scene"},
      {"a scene name given twice", [](ContentFolder& f) {
         f.write("build.json", "{\"scenes\": [{\"name\": \"A\", \"file\": \"scenes/a.json\"},\n {\"name\": \"A\", \"file\": \"scenes/a.json\"}]}");
       }, "build.json:2: scenes[1].name: \"A\" is the name of an earlier scene too"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ContentFolder folder("rh-hostile-names");
    folder.write("build.json", "{\"scenes\": [{\"name\": \"A\", \"file\": \"scenes/a.json\"}]}");
    // Runs after the sound build list is written, since some cases replace that list.
    c.make(folder);
    World w(fixtureOptions(folder.path()));
    std::string report;
    EXPECT_GE(WorldInternals::loader(w).checkAll(report), 1);
    EXPECT_NE(report.find(c.expected), std::string::npos) << "got: " << report;
  }
  // The same scene with a track that finds its object passes (a folder of its own: controllers are
  // read once a process, by file).
  ContentFolder folder("rh-hostile-names-fine");
  folder.write("build.json", "{\"scenes\": [{\"name\": \"A\", \"file\": \"scenes/a.json\"}]}");
  std::string fine = door;
  // Five characters are replaced: the three letters and their quotes. Both states now move Bar,
  // and nothing else differs from the failing case.
  fine.replace(fine.find("\"Arm\""), 5, "\"Bar\"");
  folder.write("animations/door.json", fine);
  folder.write("scenes/a.json", scene("door"));
  World w(fixtureOptions(folder.path()));
  std::string report;
  // Without this, a check that refused every animator would pass the cases above.
  EXPECT_EQ(WorldInternals::loader(w).checkAll(report), 0) << report;
}

// Calls the settings loader directly, with no world or content check around it. A number may be
// refused for not fitting a double (1e400) or merely for lying outside the setting's range
// (99999999999 or -5 against 0 to 60000). A "fill" of the wrong type and an unknown word give the
// same message.
TEST(HostileContent, AdNetworkSettingsNameTheLineAndTheKey) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"{\"default\":\n {\"latencyMs\": 1e400}}", "network.json:2: default.latencyMs: the number 1e400 is out of range"},
      {"{\"default\":\n {\"latencyMs\": 99999999999}}", "network.json:2: default.latencyMs: expected whole milliseconds from 0 to 60000"},
      {"{\"units\": {\"u1\":\n {\"fill\": 3}}}", "network.json:2: units.u1.fill: expected \"ok\", \"fail\" or \"none\""},
      {"{\"rewardedSeconds\":\n 1e39}", "network.json:2: rewardedSeconds: expected seconds from 0 to 120"},
      {"{\"default\":\n {\"latencyMs\": -5}}", "network.json:2: default.latencyMs: expected whole milliseconds from 0 to 60000"},
      {"{\"default\":\n {\"latencyMs\": \"NaN\"}}", "network.json:2: default.latencyMs: expected whole milliseconds"},
      {"{\"units\": {\"u1\":\n {\"fill\": \"maybe\"}}}", "network.json:2: units.u1.fill: expected \"ok\", \"fail\" or \"none\""},
  };
  for (const auto& c : cases) {
    ContentFolder folder("rh-hostile-ads");
    folder.write("ads/network.json", c.text);
    ads::NetworkTable table;
    std::string error;
    EXPECT_FALSE(ads::loadNetworkTable(folder.path() + "/ads/network.json", table, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n  got: " << error;
  }
}

// Runs the program through the shell and returns all it printed, with error output merged in by
// "2>&1". `status` receives the wait status from `pclose`, not the exit code, so callers take it
// apart with WIFEXITED and WEXITSTATUS; it is -1 if the program could not be started.
std::string run(const std::string& args, int& status) {
  std::string cmd = std::string(RH_BINARY) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  // Closed only after the output has been read to its end: `pclose` waits for the program, which
  // could itself be waiting for room in a full pipe.
  status = p ? pclose(p) : -1;
  return out;
}

// Tests the program itself rather than the loader. Five files are broken: scene b, template T,
// animation x, the clips and the ad settings. The build list and scene a are sound, which gives
// the "5 broken file(s)" expected at the end.
TEST(HostileContent, ContentCheckReportsEveryBrokenFileAndFails) {
  ContentFolder folder("rh-hostile-check");
  folder.write("build.json", "{\"scenes\": [{\"name\": \"A\", \"file\": \"scenes/a.json\"}, {\"name\": \"B\", \"file\": \"scenes/b.json\"}]}");
  folder.write("scenes/b.json", "{\"objects\": [{\"name\": \"B\",\n \"rotation\": [0, 1e400, 0]}]}");
  folder.write("templates/T.json", "{\"object\": {\"name\": \"T\", \"children\": [\n" + std::string(300, '[') + std::string(300, ']') + "]}}");
  folder.write("animations/x.json", "{\"states\": 1e400}");
  folder.write("assets/clips.json", "{\"c\": 5}");
  folder.write("ads/network.json", "{\"default\":\n {\"fill\": \"maybe\"}}");
  int status = 0;
  // The data folder lies beside the content folder, so whatever the program stores there does not
  // mix with the files being checked.
  std::string out = run("--headless --check-content --data-dir " + folder.path() + "-data --content-dir " + folder.path(), status);
  // WEXITSTATUS has a meaning only if the process ended by exiting, so that is checked first.
  EXPECT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  // Each piece is searched for separately, so the test does not depend on the order in which the
  // files are reported.
  for (const char* expected : {"b.json:2: objects[0].rotation[1]: the number 1e400 is out of range",
                               "network.json:2: default.fill: expected",
                               "T.json:2: object.children[0]", "nest more than 256 deep",
                               "x.json:1: states: the number 1e400 is out of range",
                               "sound clip \"c\" (", "5 broken file(s)"})
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n  got: " << out;

  // A broken build list is one of the broken files, not the end of the check.
  folder.write("build.json", "{\"scenes\": 1e400}");
  // The other broken files are still in place. Finding x.json in this second report shows that the
  // check went on past the build list.
  out = run("--headless --check-content --data-dir " + folder.path() + "-data --content-dir " + folder.path(), status);
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("build.json:1: scenes: the number 1e400 is out of range"), std::string::npos) << out;
  EXPECT_NE(out.find("x.json:1"), std::string::npos) << out;
  // The folder's destructor removes only the content folder, so the data folder beside it has to
  // be removed here.
  fs::remove_all(folder.path() + "-data");
}

}  // namespace
}  // namespace rh::test
