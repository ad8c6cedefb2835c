// SPDX-License-Identifier: MIT
// Scene and template files: JSON under content/, read into objects and components through the
// registry. See docs/scene-format.md for the format.
//
// A broken file never half-loads: it is checked while it is built, and on the first fault the
// objects built so far are removed and one message says the file, the line and what is wrong.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace rh {

class World;
class GameObject;
class ContentCache;
struct ParsedFile;

class SceneLoader {
 public:
  explicit SceneLoader(World& world);
  ~SceneLoader();

  // Reads content/build.json into the world's build list. False (with the message in the log)
  // when it is missing or broken.
  bool readBuildList();
  // The same with the message (file, line and what is wrong) in `error` instead of the log. Every
  // file it names must lie inside the content folder.
  bool readBuildList(std::string& error);

  // Reads and checks the syntax of a scene file, or takes it from the content cache while the file
  // is unchanged. nullptr with `error` set when it cannot be read.
  std::shared_ptr<const ParsedFile> parse(const std::string& file, std::string& error);
  // The same for text in memory; `name` stands for the file in messages.
  std::shared_ptr<const ParsedFile> parseText(std::string text, const std::string& name, std::string& error);
  // Builds a parsed scene into the world as new roots and activates it: every component wakes
  // and is enabled before any starts. False, with nothing built and `error` set, on a fault.
  bool build(const ParsedFile& scene, std::string& error);

  bool templateExists(std::string_view path) const;
  GameObject* instantiateTemplate(std::string_view path, GameObject* parent, const Vec3* position, const Quat* rotation);
  static bool isTemplate(const ParsedFile& f);
  // Builds a parsed template under `parent` (or as a root) and activates it. nullptr, with nothing
  // built and `error` set, on a fault.
  GameObject* instantiate(const ParsedFile& t, GameObject* parent, std::string& error);
  GameObject* copy(const GameObject& original, GameObject* parent, const Vec3* position, const Quat* rotation);

  // Reads the build list, builds every scene of it and every template into a scratch world, and reads
  // every animation controller and asset definition, reporting each broken file on a line of its
  // own. Returns the number of broken files.
  int checkAll(std::string& report);

  std::string templateFile(std::string_view path) const;
  ContentCache& cache() { return *cache_; }

 private:
  struct Builder;
  std::shared_ptr<const ParsedFile> templateData(std::string_view path, std::string& error);
  std::shared_ptr<const ParsedFile> checked(std::shared_ptr<ParsedFile> p, std::string& error);
  World& world_;
  std::shared_ptr<ContentCache> cache_;
};

}  // namespace rh
