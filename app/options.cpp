// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/ui_audit.h"
#include "game/shell/key_layout.h"
#include "game/shell/progress_record.h"

namespace rh {

namespace {
// "800x480, 1024x768 ... and 2400x1080"
std::string uiAuditSizeList() {
  // The list comes from the audit itself, so the help text names the sizes the audit reports.
  // Three sizes read "800x480, 1024x768 and 2400x1080"; a single one gets no separator, because i
  // == 0 is tested before the last position is.
  const auto& sizes = uiAuditSizes();
  std::string out;
  for (size_t i = 0; i < sizes.size(); ++i)
    out += (i == 0 ? "" : i + 1 == sizes.size() ? " and " : ", ") + std::to_string(sizes[i].first) + "x" +
           std::to_string(sizes[i].second);
  return out;
}

// Every option, as --help and the manual page list it (one table, so the two cannot differ). A
// line break in a text is where --help breaks the line.
struct OptionHelp {
  // manPage() splits this at its first space into a bold name and an italic argument, so the name
  // must hold no space and exactly one space must follow it.
  std::string flag;  // with its argument: "--data-dir DIR"
  // A line break needs no space beside it: usage() turns it into a new indented line and roff()
  // turns it into a space.
  std::string text;
};
// The table only describes the options. parseOptions() has its own chain of comparisons, so a new
// flag must be added in both places or it is either undocumented or refused as unknown.
const std::vector<OptionHelp>& optionHelp() {
  // Built on the first call and kept until exit, since one entry needs uiAuditSizeList() at run
  // time. Callers may therefore hold references and views into it.
  static const std::vector<OptionHelp> table = {
    {"--headless", "no window, no sound; frames of --frame-time seconds"},
    {"--data-dir DIR", "the folder of saves and analytics (default $XDG_DATA_HOME/roadhaul,\nelse ~/.local/share/roadhaul); the program cache then goes to DIR/cache\ninstead of $XDG_CACHE_HOME/roadhaul (else ~/.cache/roadhaul)"},
    {"--scene NAME", "start in a scene of the build list instead of the start-up scene"},
    {"--scene-file FILE", "start in any scene file"},
    {"--seconds N", "run N seconds of game time, then exit"},
    {"--frame-time S", "headless frame duration in seconds, 0.0001 to 1 (default 1/60)"},
    {"--scenario FILE", "run a scenario script (see docs/scenarios.md); exits non-zero on a failed check;\nwithout --headless it runs in a window (and can take screenshots)"},
    {"--record FILE", "write what the player does (keys, clicks and touches, controllers; with\n--autopilot the vehicle's inputs) as a scenario that replays the session"},
    {"--play MODE:LEVEL", "start level LEVEL of mode MODE as a player would from the menu"},
    {"--autopilot", "with --play: the autopilot drives the player's vehicle"},
    {"--ghost FILE", "with --play: race the ghost in FILE (a best drive kept by the game, or one\nexported by level_check --ghosts) instead of the level's own"},
    {"--pilot KIND", "with --play: auto (the autopilot), human (drives with the on-screen\nbuttons, re-deciding every 0.2 s as a player does) or newcomer (the same,\nslower and rougher, reading every objective page first)"},
    {"--vehicle-test KIND", "drive truck, tanker, car or bike on a flat plane and print its figures"},
    {"--screenshot FILE", "write a PNG of the window after --after seconds of game time, then exit"},
    {"--after SECONDS", "when to take the screenshot (default 3)"},
    {"--size WxH", "window size (default 1280x720)"},
    {"--fullscreen", "full-screen window"},
    {"--msaa N", "multisampling: 0, 2, 4 or 8 samples (default: 4 on a graphics card, none in software)"},
    {"--fps", "show frames per second, frame CPU time and draw calls in the window"},
    {"--overdraw", "show how many fragments each pixel shades, as colour: black none, then blue,\ngreen, yellow, orange and red, white for six or more (no multisampling)"},
    {"--network KIND", "pretend the network is none, carrier or local"},
    {"--memory-mb N", "pretend the device has N megabytes of memory"},
    {"--saves", "print every saved entry (key, type, value) and exit"},
    {"--analytics", "print the queued analytics events and exit"},
    {"--check-content", "load every scene and template and report broken files"},
    {"--ui-audit", "open every panel of every scene (or of --scene) with the local ads showing\nand check each screen at " +
                       uiAuditSizeList() + "\n(or at --size): covered buttons and texts, overflowing or overlapping\ntexts, ad art outside its frame, buttons off the screen; one line a\nfinding, exits 1 on any (see docs/ui-audit.md)"},
    {"--content-dir DIR", "use another content folder"},
    {"--lang CODE", "show the interface in this language for the run: en, de or es (default: the\none chosen in the settings, else from LC_ALL, LC_MESSAGES or LANG, else en)"},
    {"--verbose", "echo the debug log"},
    {"--help", "print this text and exit"},
    {"--version", "print the version and exit"},
    {"--man-page", "print the manual page (troff, section 6) and exit"},
  };
  return table;
}

// Shared by usage() and manPage(). The line breaks are set by hand for the terminal; roff()
// removes them for the manual page.
constexpr std::string_view kAbout =
    "Starts the game in a window. With --headless the same scenes run without a window or sound, with a\n"
    "fixed frame time, for tests, bots and benchmarks.";
// These codes must agree with what runGame() and the functions it calls return; nothing ties the
// text to them.
constexpr std::string_view kExits =
    "Without a display (neither DISPLAY nor WAYLAND_DISPLAY) the game says so and exits with 2; set\n"
    "SDL_VIDEODRIVER=offscreen to draw off screen anyway (--screenshot does by itself). --play exits\n"
    "with 0 when the level is won, 1 when it is lost or its time runs out, 3 when it is still going.";

// Text for a manual page: one line, with troff's special characters made plain.
std::string roff(std::string_view text) {
  // Takes plain text only: a backslash is escaped too, so troff markup passed through here would
  // be printed instead of obeyed. Callers add their macros and font changes around the result.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Joining the lines also keeps a dot after a break from starting a troff line, where it would
    // be read as a request. A dot or apostrophe at the very start gets a zero-width \& in front
    // for the same reason. "--data-dir" becomes "\-\-data\-dir".
    if (c == '\n') out += ' ';
    else if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else if ((c == '.' || c == '\'') && (out.empty() || out.back() == '\n')) out += "\\&" + std::string(1, c);
    else out += c;
  }
  return out;
}

}  // namespace

// Joins the introduction, the option table, the exit codes and the key list. runGame() calls
// openLayoutKeyNames() first, so that the keys can be named by the keyboard's layout.
std::string usage() {
  std::string out = "usage: roadhaul [options]\n\n" + std::string(kAbout) + "\n\n";
  for (const OptionHelp& o : optionHelp()) {
    std::string line = "  " + std::string(o.flag);
    // Descriptions start at column 25: "  --headless" is 12 characters long and gets 13 spaces. A
    // flag that fills the column gets one space; without that case the unsigned subtraction would
    // wrap to a huge count.
    line.append(line.size() < 25 ? 25 - line.size() : 1, ' ');
    // Continuation lines get the same 25 spaces, so they line up under the first line of the
    // description.
    for (char c : o.text) line += c == '\n' ? std::string("\n") + std::string(25, ' ') : std::string(1, c);
    out += line + "\n";
  }
  return out + "\n" + std::string(kExits) + "\n\n" + keys::helpText({nullptr, true}) +
         "Keys are read by their place on the keyboard and named as this keyboard's layout prints them;\n"
         "the settings' Controls page binds them to other keys and buttons.\n";
}

// Writes troff source. The literal parts carry their own escapes, while text shared with usage()
// goes through roff(). RH_VERSION is joined at compile time, so it has to be a string literal.
std::string manPage() {
  std::string out =
      ".TH ROADHAUL 6 \"\" \"roadhaul " RH_VERSION "\" \"Games\"\n"
      ".SH NAME\nroadhaul \\- drive trucks, cars and motorbikes through short levels against the clock\n"
      ".SH SYNOPSIS\n.B roadhaul\n[\\fIoptions\\fR]\n"
      ".SH DESCRIPTION\n" + roff(kAbout) + "\n"
      ".PP\nFive modes: truck transport, offroad, bike transport, truck parking and bike parking. "
      "Progress, coins and settings are saved as you play.\n"
      ".SH OPTIONS\n";
  for (const OptionHelp& o : optionHelp()) {
    const std::string_view flag = o.flag;
    // "--data-dir DIR" gives a bold --data-dir and an italic DIR. A flag without an argument
    // yields npos, for which substr(0, npos) takes the whole flag.
    const size_t space = flag.find(' ');
    out += ".TP\n\\fB" + roff(flag.substr(0, space)) + "\\fR";
    if (space != std::string_view::npos) out += " \\fI" + roff(flag.substr(space + 1)) + "\\fR";
    // .TP takes the next line as its tag and what follows as the indented body, so the line breaks
    // around the text matter.
    out += "\n" + roff(o.text) + "\n";
  }
  out += ".SH KEYS\n"
         "Keys are read by their place on the keyboard, and named here as a US keyboard prints them: on "
         "another layout the key at the same place works (Z, Q, S, D on AZERTY where US has W, A, S, D), "
         "and the game's keys card and \\fB\\-\\-help\\fR name them as that layout does. The "
         "Controls page of the settings binds every key to another key or controller button.\n";
  // Each row becomes one tagged paragraph, with the action as its tag and the keyboard and
  // controller bindings as its body.
  for (const keys::CardRow& r : keys::allRows())
    out += ".TP\n" + roff(r.text) + "\nkeyboard: " + roff(r.keyboard) + "; game controller: " + roff(r.pad) + "\n";
  // The paths below are written by hand and must follow defaultDataDir() and defaultCacheDir()
  // when those change.
  out += ".SH EXIT STATUS\n" + roff(kExits) + "\n"
         ".SH FILES\n.TP\n\\fI$XDG_DATA_HOME/roadhaul/saves.sqlite3\\fR\nprogress, coins, settings "
         "(default \\fI~/.local/share/roadhaul\\fR)\n"
         ".TP\n\\fI$XDG_DATA_HOME/roadhaul/analytics.sqlite3\\fR\nthe local analytics queue\n"
         ".TP\n\\fI$XDG_CACHE_HOME/roadhaul/shader-cache/\\fR\nlinked shader programs, made again when removed "
         "(default \\fI~/.cache/roadhaul\\fR)\n";
  return out;
}

namespace {

// Gives an absolute path or an empty string, never a relative path, so callers need only test for
// empty.
std::string homeDir() {
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') return h;
  // Without HOME (a service, a cron job) the password database knows the user's home.
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system states no limit; 16 KiB is used then.
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  // A user without an entry is not an error: the call returns 0 and leaves found null, so both are
  // tested. Any failure, a too small buffer included, ends in the empty result.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir && found->pw_dir[0] == '/')
    return found->pw_dir;
  return "";
}

// $VARIABLE/roadhaul when VARIABLE holds an absolute path (the base directory rules say to ignore
// a relative one), else HOME/fallback/roadhaul.
std::string xdgDir(const char* variable, const char* fallback) {
  if (const char* x = std::getenv(variable); x && x[0] == '/') return std::string(x) + "/roadhaul";
  const std::string home = homeDir();
  // An empty home must stay empty here. Appending to it would give "/.local/share/roadhaul", a
  // folder at the root of the file system.
  return home.empty() ? std::string() : home + "/" + fallback + "/roadhaul";
}

}  // namespace

std::string defaultDataDir() { return xdgDir("XDG_DATA_HOME", ".local/share"); }
std::string defaultCacheDir() { return xdgDir("XDG_CACHE_HOME", ".cache"); }

// "--data-dir /tmp/a" puts the cache in /tmp/a/cache. A relative folder is kept relative, unlike
// one from an XDG variable.
std::string cacheDirFor(const std::string& dataDirOption) {
  return dataDirOption.empty() ? defaultCacheDir() : dataDirOption + "/cache";
}

namespace {
// A plain decimal number: strtod alone would also take hexadecimal ("0x10"), "inf" and "nan".
bool number(const std::string& s, double& out) {
  // The filter checks characters, not their order: "1-2" passes here and is refused below, where
  // strtod stops at the minus sign. Leading spaces, which strtod would skip, are refused here.
  if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole text must have been used. "1e999" is well formed but overflows to infinity, so the
  // finite test refuses it.
  return end && *end == '\0' && std::isfinite(out);
}
bool integer(const std::string& s, long long& out) {
  // strtoll reads an empty text as 0 and leaves end on the terminator, which would pass the check
  // below.
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE would
  // refuse a good number.
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0' && errno != ERANGE;  // a value past the type's range is refused, not clamped
}
}  // namespace

// One pass from left to right stops at the first error; rules between options wait until after the
// loop, so the order of the flags does not matter to them. A repeated option takes its last value,
// except the pilot, which may be chosen once.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  // Null until a pilot is chosen, then the literal name of the flag, which the messages here and
  // after the loop quote.
  const char* pilotGiven = nullptr;
  for (size_t i = 0; i < args.size(); ++i) {
    // This reference stays on the flag even after value() advances i, so later tests such as a ==
    // "--seconds" and the error messages still see the option and not its value.
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like: in "--data-dir --headless" the folder is
    // named "--headless" and the run is not headless.
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return std::nullopt;
      }
      // An empty value would read as "not given" (or the default) and hide the slip.
      if (args[i + 1].empty()) {
        error = a + " needs " + what + ", got an empty value";
        return std::nullopt;
      }
      // Moving i here makes the loop's own increment step past the value, which would otherwise be
      // parsed as an option.
      return args[++i];
    };
    // Returns std::nullopt itself, so "return bad(...)" both sets the message and ends
    // parseOptions() with an empty result.
    auto bad = [&](const std::string& v, const char* want) {
      error = a + " expects " + want + ", got \"" + v + "\"";
      return std::nullopt;
    };
    // Names must match in full, so "--size=800x600" falls through to the unknown option at the
    // end. As parsing comes before runGame(), "--help" beside a bad option gives the error and not
    // the help.
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--man-page") o.manPage = true;
    else if (a == "--saves") o.printSaves = true;
    else if (a == "--analytics") o.printAnalytics = true;
    else if (a == "--check-content") o.checkContent = true;
    else if (a == "--ui-audit") o.uiAudit = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--fps") o.fps = true;
    else if (a == "--overdraw") o.overdraw = true;
    else if (a == "--msaa") {
      auto v = value("a sample count");
      if (!v) return std::nullopt;
      if (*v != "0" && *v != "2" && *v != "4" && *v != "8") return bad(*v, "0, 2, 4 or 8");
      // The text is one of four digits by now, so stoi cannot throw.
      o.msaa = std::stoi(*v);
    }
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--autopilot" || a == "--pilot") {
      // One pilot a run: a second choice would silently win over the first.
      if (pilotGiven) {
        error = a + ": the pilot is already chosen by " + pilotGiven;
        return std::nullopt;
      }
      pilotGiven = a == "--autopilot" ? "--autopilot" : "--pilot";
      if (a == "--autopilot") {
        o.autopilot = true;
        // --autopilot has no value; going on to value() would swallow the next option.
        continue;
      }
      auto v = value("auto, human or newcomer");
      if (!v) return std::nullopt;
      if (*v != "auto" && *v != "human" && *v != "newcomer") return bad(*v, "auto, human or newcomer");
      // All three fields are set from the one value, so at most one is true. Without a pilot
      // option all three stay false.
      o.autopilot = *v == "auto";
      o.humanPilot = *v == "human";
      o.newcomerPilot = *v == "newcomer";
    }
    else if (a == "--data-dir") { auto v = value("a folder"); if (!v) return std::nullopt; o.dataDir = *v; }
    else if (a == "--content-dir") { auto v = value("a folder"); if (!v) return std::nullopt; o.contentDir = *v; }
    else if (a == "--lang") {
      auto v = value("a language code");
      if (!v) return std::nullopt;
      // "en" passes, "EN" and "en_US" do not. Letters alone also keep slashes and dots out of a
      // code that names a catalogue file; whether that catalogue exists is found out in
      // makeGameWorld().
      if (v->size() < 2 || v->size() > 3 || v->find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
        return bad(*v, "a language code such as en, de or es");
      o.lang = *v;
    }
    else if (a == "--scene") { auto v = value("a scene name"); if (!v) return std::nullopt; o.scene = *v; }
    else if (a == "--scene-file") { auto v = value("a file"); if (!v) return std::nullopt; o.sceneFile = *v; }
    else if (a == "--scenario") { auto v = value("a file"); if (!v) return std::nullopt; o.scenario = *v; }
    else if (a == "--ghost") {
      auto v = value("a ghost file");
      if (!v) return std::nullopt;
      if (v->empty()) return bad(*v, "a ghost file");
      o.ghost = *v;
    } else if (a == "--record") {
      auto v = value("a file name");
      if (!v) return std::nullopt;
      if (v->empty()) return bad(*v, "a file name");
      o.record = *v;
    }
    else if (a == "--screenshot") { auto v = value("a file name"); if (!v) return std::nullopt; o.screenshot = *v; }
    else if (a == "--vehicle-test") {
      auto v = value("truck, tanker, car or bike");
      if (!v) return std::nullopt;
      if (*v != "truck" && *v != "tanker" && *v != "car" && *v != "bike") return bad(*v, "truck, tanker, car or bike");
      o.vehicleTest = *v;
    } else if (a == "--seconds" || a == "--after" || a == "--frame-time") {
      auto v = value("a number of seconds");
      if (!v) return std::nullopt;
      double d = 0;
      // Frames shorter than 0.1 ms would round to nothing as a float and never advance the game.
      if (!number(*v, d) || d < 0 || d > 1e6 || (a == "--frame-time" && (d < 1e-4 || d > 1)))
        return bad(*v, a == "--frame-time" ? "seconds from 0.0001 to 1" : "a number of seconds from 0 to 1000000");
      // Kept as an optional because 0 differs from not given: a headless run of a scene lasts 10
      // seconds without the option, while "--seconds 0" stops after the first frame.
      if (a == "--seconds") o.seconds = d;
      else if (a == "--after") o.after = d;
      else o.frameTime = d;
    } else if (a == "--size") {
      auto v = value("WIDTHxHEIGHT");
      if (!v) return std::nullopt;
      // "1280x720" splits at position 4. Only the first x counts, so "1280x720x2" leaves "720x2"
      // for the height, which integer() refuses.
      size_t x = v->find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !integer(v->substr(0, x), w) || !integer(v->substr(x + 1), h) || w < 320 || h < 240 || w > 7680 || h > 4320)
        return bad(*v, "a size such as 1280x720 (at least 320x240)");
      // The range test was done on the wide type, so the narrowing to int cannot change either
      // value.
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      // Lets later code tell an explicit 1280x720 from the default of the same size.
      o.sizeGiven = true;
    } else if (a == "--network") {
      auto v = value("none, carrier or local");
      if (!v) return std::nullopt;
      // makeGameWorld() treats whatever is neither none nor carrier as the local network, so a
      // misspelt kind has to be stopped here.
      if (*v != "none" && *v != "carrier" && *v != "local") return bad(*v, "none, carrier or local");
      o.network = *v;
    } else if (a == "--memory-mb") {
      auto v = value("a number of megabytes");
      if (!v) return std::nullopt;
      long long n = 0;
      if (!integer(*v, n) || n <= 0) return bad(*v, "a positive number of megabytes");
      o.memoryMB = n;
    } else if (a == "--play") {
      auto v = value("MODE:LEVEL");
      if (!v) return std::nullopt;
      size_t c = v->find(':');
      long long m = 0, l = 0;
      if (c == std::string::npos || !integer(v->substr(0, c), m) || !integer(v->substr(c + 1), l) || m < 1 || m > 5 || l < 0)
        return bad(*v, "MODE:LEVEL with MODE 1 to 5 and LEVEL 0 or more (for example 4:0)");
      // The mode is known to be 1 to 5 here, which matters because the pointer from modeInfo() is
      // used without a null test.
      const int count = progress::modeInfo(static_cast<int>(m))->levels;
      // Levels count from 0, so a mode with 10 levels accepts 0 to 9. Comparing before the cast to
      // int refuses huge numbers too.
      if (l >= count) {
        error = "--play " + *v + ": mode " + std::to_string(m) + " has levels 0 to " + std::to_string(count - 1);
        return std::nullopt;
      }
      // A non-empty text is what marks a level run, and it is also written at the head of a
      // recording; the two numbers carry the same choice in parsed form.
      o.play = *v;
      o.playMode = static_cast<int>(m);
      o.playLevel = static_cast<int>(l);
    } else {
      // Arguments without dashes end up here as well, since the program takes no positional ones.
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  // A recording opens with "play MODE:LEVEL" or "scene NAME", and neither form can name a scene
  // file. A scenario run leaves runGame() before a recorder is made.
  if (!o.record.empty() && (!o.scenario.empty() || !o.sceneFile.empty())) {
    error = "--record records a played session: it cannot be combined with --scenario or --scene-file";
    return std::nullopt;
  }
  // runGame() reads the ghost only on its --play path, so it would otherwise be ignored without a
  // word.
  if (!o.ghost.empty() && o.play.empty()) {
    error = "--ghost races a level: it needs --play MODE:LEVEL";
    return std::nullopt;
  }
  // runGame() hands over to the audit before it looks at these options. --scene and --size stay
  // allowed, because they narrow what the audit covers.
  if (o.uiAudit && (!o.scenario.empty() || !o.play.empty() || !o.record.empty() || !o.screenshot.empty() ||
                    !o.sceneFile.empty() || o.checkContent)) {
    error = "--ui-audit opens the scenes itself: it cannot be combined with --scenario, --play, --record, "
            "--screenshot, --scene-file or --check-content";
    return std::nullopt;
  }
  if (pilotGiven && o.play.empty()) {
    error = std::string(pilotGiven) + " chooses who drives a level: it needs --play MODE:LEVEL";
    return std::nullopt;
  }
  // runGame() tests the scene file first, so the named scene would silently lose.
  if (!o.scene.empty() && !o.sceneFile.empty()) {
    error = "--scene and --scene-file cannot be used together";
    return std::nullopt;
  }
  // Only form, ranges and combinations have been checked. Whether a scenario, scene, scene file or
  // language catalogue exists is left to runGame() and makeGameWorld().
  return o;
}

}  // namespace rh
