// A data folder of a run's own (a scenario's, the UI audit's), removed with everything in it when
// the run ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace rh {

struct TempFolder {
  std::string path;
  bool make() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "roadhaul-scenario-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return false;
    path = pattern;
    return true;
  }
  // Empties it again, for a run that starts afresh.
  void clear() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec)) std::filesystem::remove_all(entry.path(), ec);
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

}  // namespace rh
