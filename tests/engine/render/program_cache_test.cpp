// SPDX-License-Identifier: MIT
// The program cache on the offscreen driver: a program linked once is loaded from its file the next
// time, and every kind of bad file (short, damaged, hostile, made for another driver, refused by the
// driver) is compiled again, logged with its file name and rewritten, never trusted.
#include "engine/render/program_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/render/models.h"
#include "tests/engine/render/render_fixture.h"

namespace rh::gfx::detail {
namespace {

namespace fs = std::filesystem;
using test::RenderGl;

constexpr const char* kVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); }
)";
constexpr const char* kFs = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& name)
      : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::vector<char> readAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& file, const std::vector<char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool linked(GLuint p) {
  GLint ok = 0;
  if (p) gl().glGetProgramiv(p, GL_LINK_STATUS, &ok);
  return ok == GL_TRUE;
}

// One run of the game: a fresh cache object on the folder, linking the test program once.
struct GameRun {
  ProgramCache cache;
  Log log;
  GLuint program = 0;
  GameRun(const fs::path& dir, const std::string& driver = {}) {
    log.setQuiet(true);
    cache.open(dir.string(), &log, driver);
    program = cache.link(kVs, kFs, "probe");
  }
  ~GameRun() {
    if (program) gl().glDeleteProgram(program);
  }
};

TEST(ProgramCache, SecondRunLoadsWhatTheFirstStored) {
  RH_REQUIRE_GL(g);
  TempDir dir("rh-program-cache");
  {
    GameRun first(dir.path);
    if (!first.cache.enabled()) GTEST_SKIP() << "this driver keeps no program binaries";
    EXPECT_TRUE(linked(first.program));
    EXPECT_EQ(first.cache.stats().compiled, 1);
    EXPECT_EQ(first.cache.stats().stored, 1);
  }
  GameRun second(dir.path);
  EXPECT_TRUE(linked(second.program));
  EXPECT_EQ(second.cache.stats().loaded, 1);
  EXPECT_EQ(second.cache.stats().compiled, 0);
  EXPECT_EQ(second.cache.stats().rejected, 0);
  EXPECT_FALSE(second.log.contains("shader cache")) << "a good file is used quietly";
  // Nothing is left beside the file by the atomic write.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

// Each bad file is compiled again, said in the log with its name, and replaced by a good one.
TEST(ProgramCache, BadFilesAreCompiledAgainAndRewritten) {
  RH_REQUIRE_GL(g);
  TempDir dir("rh-program-cache-bad");
  std::vector<char> good;
  std::string file;
  uint64_t key = 0;
  GLint format = 0;
  {
    GameRun first(dir.path);
    if (!first.cache.enabled()) GTEST_SKIP() << "this driver keeps no program binaries";
    file = first.cache.fileFor("probe");
    key = first.cache.keyFor(kVs, kFs);
    good = readAll(file);
    gl().glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, &format);
  }
  ASSERT_GT(good.size(), sizeof(ProgramCache::Header));
  auto header = [&](std::vector<char>& bytes) { return reinterpret_cast<ProgramCache::Header*>(bytes.data()); };
  // A binary the driver cannot take that passes every check of ours: only the driver can refuse it.
  auto forged = [&] {
    std::vector<char> bytes(sizeof(ProgramCache::Header) + 300, '\x5a');
    ProgramCache::Header h{ProgramCache::kMagic, ProgramCache::kLayout, key, static_cast<uint32_t>(format), 300,
                           ProgramCache::hash(bytes.data() + sizeof h, 300)};
    std::memcpy(bytes.data(), &h, sizeof h);
    return bytes;
  };

  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* logged;
    std::string driver = {};
  };
  const Case cases[] = {
      {"empty", [&] { writeAll(file, {}); }, "truncated"},
      {"cut short", [&] { writeAll(file, {good.begin(), good.begin() + good.size() / 2}); }, "truncated"},
      {"header only", [&] { writeAll(file, {good.begin(), good.begin() + sizeof(ProgramCache::Header)}); },
       "truncated"},
      {"a flipped byte", [&] { auto b = good; b[b.size() - 7] ^= 0x10; writeAll(file, b); }, "damaged"},
      {"not ours", [&] { auto b = good; header(b)->magic = 0x46464952; writeAll(file, b); }, "not a program binary"},
      {"hostile size", [&] { auto b = good; header(b)->size = 0xFFFFFFF0u; writeAll(file, b); }, "truncated"},
      {"unknown format", [&] { auto b = good; header(b)->format ^= 0x5555; writeAll(file, b); },
       "format"},
      {"another driver", [] {}, "another driver", "Some Vendor\nSome GPU\nOpenGL ES 3.0 9.9"},
      {"refused", [&] { writeAll(file, forged()); }, "refused by the driver"},
      {"a folder", [&] { fs::remove(file); fs::create_directories(file); }, "not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    {
      GameRun run(dir.path, c.driver);
      EXPECT_TRUE(linked(run.program)) << "the program is compiled from source instead";
      EXPECT_EQ(run.cache.stats().rejected, 1);
      EXPECT_EQ(run.cache.stats().compiled, 1);
      EXPECT_TRUE(run.log.contains(c.logged)) << "the line says why";
      EXPECT_TRUE(run.log.contains(file)) << "the line names the file";
      if (fs::is_directory(file)) {
        EXPECT_EQ(run.cache.stats().stored, 0) << "a folder in the way is left alone";
        fs::remove_all(file);
        continue;
      }
      EXPECT_EQ(run.cache.stats().stored, 1);
    }
    // Back to a good file: the next run of the real driver loads it (after the other driver's run,
    // the file is that driver's, so the real one first makes its own again).
    if (!c.driver.empty()) GameRun(dir.path);
    GameRun again(dir.path);
    EXPECT_EQ(again.cache.stats().loaded, 1);
    EXPECT_TRUE(linked(again.program));
  }
}

TEST(ProgramCache, WithoutAFolderEveryProgramIsCompiled) {
  RH_REQUIRE_GL(g);
  GameRun run("");
  EXPECT_FALSE(run.cache.enabled());
  EXPECT_TRUE(linked(run.program));
  EXPECT_EQ(run.cache.stats().compiled, 1);
  EXPECT_EQ(run.cache.stats().stored, 0);
}

// A renderer whose programs came from the cache draws the very picture of one that compiled them.
TEST(ProgramCache, CachedRendererDrawsTheSamePicture) {
  RH_REQUIRE_GL(g);
  TempDir dir("rh-program-cache-renderer");
  auto draw = [&](Renderer& r) {
    MeshHandle box = r.uploadMesh(*models::build("box"));
    r.beginFrame(RenderGl::kWidth, RenderGl::kHeight);
    Camera c;
    c.position = {0, 1.6f, -4};
    r.setCamera(c);
    Material m;
    m.color = {0.8f, 0.3f, 0.1f, 1};
    r.drawMesh(box, Mat4::trs({0.5f, 1, 2}, Quat::euler(10, 30, 0), Vec3::one()), m);
    Particle p;
    p.position = {-1, 1.5f, 3};
    p.size = 0.5f;
    r.drawParticles({&p, 1});
    r.drawRoundedRect({10, 10, 80, 30}, 8, {0.1f, 0.2f, 0.9f, 0.8f});
    r.endFrame();
    Image img = g->gl.readPixels();
    r.releaseMesh(box);
    return img;
  };
  Image compiled, cached;
  Renderer::ProgramStats second;
  {
    Renderer r;
    ASSERT_TRUE(r.init(&g->log, dir.path.string()));
    compiled = draw(r);
    r.shutdown();
  }
  {
    Renderer r;
    ASSERT_TRUE(r.init(&g->log, dir.path.string()));
    second = r.programStats();
    cached = draw(r);
    r.shutdown();
  }
  if (second.loaded == 0 && second.compiled > 0) GTEST_SKIP() << "this driver keeps no program binaries";
  EXPECT_EQ(second.compiled, 0);
  EXPECT_EQ(second.loaded, 9);  // mesh 2, sky and sun, blend 1, interface 4
  EXPECT_EQ(second.stored, 0);
  EXPECT_TRUE(compiled.rgba == cached.rgba);
}

}  // namespace
}  // namespace rh::gfx::detail
