// SPDX-License-Identifier: MIT
// Replays inputs through a fuzz target without libFuzzer, so the normal build and the test suite run
// every seed and every saved crasher in seconds. The timed fuzzing itself is scripts/fuzz.sh.
//
//   fuzz_replay_TARGET [--ext .json] [--max-size BYTES] PATH...
//
// A PATH is a file, or a folder searched recursively for files ending in the extension (all files
// when none is given). A target that traps or crashes fails the run as it would under libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::string ext;
  std::uintmax_t maxSize = UINTMAX_MAX;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--ext" || a == "--max-size") && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--ext") ext = v;
      else maxSize = std::stoull(v);
      continue;
    }
    std::error_code ec;
    if (fs::is_directory(a, ec)) {
      for (auto it = fs::recursive_directory_iterator(a, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path& p = it->path();
        if (!ext.empty() && p.extension() != ext) continue;
        if (it->file_size(ec) > maxSize) continue;
        files.push_back(p);
      }
    } else if (fs::is_regular_file(a, ec)) {
      files.emplace_back(a);
    } else {
      std::fprintf(stderr, "fuzz replay: %s is neither a file nor a folder\n", a.c_str());
      return 2;
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "fuzz replay: no input found\n");
    return 2;
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    std::ifstream in(p, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "fuzz replay: cannot read %s\n", p.c_str());
      return 2;
    }
    std::fprintf(stderr, "fuzz replay: %s\n", p.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("fuzz replay: %zu inputs, no crash\n", files.size());
  return 0;
}
