// SPDX-License-Identifier: MIT
// Whole files: a mapped file holds exactly the file's bytes, whatever kind of file it is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/files.h"

namespace rh::test {
namespace {

namespace fs = std::filesystem;

TEST(MappedFile, HoldsTheBytesOfEveryKindOfFileItCanOpen) {
  const fs::path dir = fs::temp_directory_path() / ("rh-mapped-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string big(300000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {Case{"big", big}, Case{"small", "abc"}, Case{"empty", ""}}) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / c.name;
    std::ofstream(file, std::ios::binary) << c.bytes;
    std::unique_ptr<MappedFile> m = MappedFile::open(file.string());
    ASSERT_TRUE(m);
    ASSERT_EQ(m->size(), c.bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m->data()), m->size()), c.bytes);
  }
  // A file that tells no size is read instead.
  std::unique_ptr<MappedFile> status = MappedFile::open("/proc/self/status");
  ASSERT_TRUE(status);
  EXPECT_NE(std::string(reinterpret_cast<const char*>(status->data()), status->size()).find("Name:"), std::string::npos);
  EXPECT_FALSE(MappedFile::open((dir / "missing").string()));
  EXPECT_FALSE(MappedFile::open(dir.string()));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rh::test
