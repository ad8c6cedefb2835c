// SPDX-License-Identifier: MIT
// The content cache: a parsed file is used again only while the file is unchanged (also when it is
// rewritten at once with the same size), the budget lets the longest unused file go, broken files
// are never kept, and worlds given one cache share it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/content_cache.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/world.h"

namespace rh::test {
namespace {

namespace fs = std::filesystem;

class ContentCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rh-content-cache-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    const std::string file = (dir_ / name).string();
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  static std::string scene(const std::string& objectName) {
    return "{\"objects\": [{\"name\": \"" + objectName + "\"}]}";
  }
  WorldOptions options(std::shared_ptr<ContentCache> cache = nullptr) {
    WorldOptions o;
    o.quietLog = true;
    o.contentCache = std::move(cache);
    return o;
  }
  // The name of the one object the file's scene builds.
  static std::string built(World& w, const std::string& file) {
    std::string err;
    SceneLoader& l = WorldInternals::loader(w);
    auto p = l.parse(file, err);
    if (!p) return "error: " + err;
    World scratch(w.options());
    if (!WorldInternals::loader(scratch).build(*p, err)) return "error: " + err;
    return scratch.roots().empty() ? "" : scratch.roots().front()->name();
  }

  fs::path dir_;
};

TEST_F(ContentCacheTest, AFileIsReadAgainOnlyWhenItChanged) {
  World w(options());
  SceneLoader& l = WorldInternals::loader(w);
  const std::string file = write("a.json", scene("First"));
  std::string err;
  auto first = l.parse(file, err);
  ASSERT_TRUE(first) << err;
  EXPECT_EQ(l.parse(file, err), first);  // kept
  EXPECT_EQ(l.cache().stats().hits, 1u);

  // Rewritten at once with text of the same length: its time alone cannot tell, its text does.
  write("a.json", scene("Other"));
  EXPECT_EQ(built(w, file), "Other");
  // A different length, and a file replaced by another (a new file id).
  write("a.json", scene("Longer name"));
  EXPECT_EQ(built(w, file), "Longer name");
  fs::remove(file);
  write("b.json", scene("Moved"));
  fs::rename(dir_ / "b.json", file);
  EXPECT_EQ(built(w, file), "Moved");
  fs::remove(file);
  EXPECT_NE(built(w, file).find("no such file"), std::string::npos);
}

TEST_F(ContentCacheTest, BrokenFilesAreNeverKept) {
  World w(options());
  const std::string file = write("broken.json", "{\"objects\": [");
  for (int i = 0; i < 2; ++i) EXPECT_NE(built(w, file).find("broken.json:1:"), std::string::npos);
  EXPECT_EQ(WorldInternals::loader(w).cache().stats().files, 0u);
  write("broken.json", scene("Mended"));
  EXPECT_EQ(built(w, file), "Mended");
}

TEST_F(ContentCacheTest, TheBudgetLetsTheLongestUnusedFileGo) {
  const std::string a = write("a.json", scene("A")), b = write("b.json", scene("B")), c = write("c.json", scene("C"));
  const size_t size = fs::file_size(a);
  auto cache = std::make_shared<ContentCache>(2 * size);  // room for two
  World w(options(cache));
  SceneLoader& l = WorldInternals::loader(w);
  std::string err;
  auto pa = l.parse(a, err);
  auto pb = l.parse(b, err);
  EXPECT_EQ(l.parse(a, err), pa);  // a is now the newer use
  l.parse(c, err);                 // b goes
  EXPECT_EQ(cache->stats().evictions, 1u);
  EXPECT_EQ(cache->stats().files, 2u);
  EXPECT_LE(cache->stats().bytes, cache->budgetBytes());
  EXPECT_EQ(l.parse(a, err), pa);
  EXPECT_NE(l.parse(b, err), pb);  // read again
  // A file bigger than the whole budget is read every time and never kept.
  const std::string big = write("big.json", "{\"objects\": [], \"pad\": \"" + std::string(4 * size, 'x') + "\"}");
  auto p1 = l.parse(big, err);
  ASSERT_TRUE(p1) << err;
  EXPECT_NE(l.parse(big, err), p1);
}

TEST_F(ContentCacheTest, WorldsGivenOneCacheShareWhatTheyRead) {
  const std::string file = write("shared.json", scene("Shared"));
  auto cache = std::make_shared<ContentCache>();
  std::string err;
  World first(options(cache));
  auto p = WorldInternals::loader(first).parse(file, err);
  World second(options(cache));
  EXPECT_EQ(WorldInternals::loader(second).parse(file, err), p);
  // A world with a cache of its own reads the file itself.
  World alone(options());
  EXPECT_NE(WorldInternals::loader(alone).parse(file, err), p);
}

}  // namespace
}  // namespace rh::test
