// SPDX-License-Identifier: MIT
// Where something was written in a content file, as "file:line", for messages. The line is worked
// out only when a message asks for it: finding lines means reading the file's text a second time,
// which a scene that loads without a fault never needs.
#pragma once

#include <memory>
#include <string>

namespace rh {

class SourceSpot {
 public:
  // A read file that can tell where one of its values was written.
  class Text {
   public:
    virtual ~Text() = default;
    virtual std::string at(const void* value) const = 0;
  };

  SourceSpot() = default;
  // `text` is kept alive with the spot; `value` is one of its values.
  SourceSpot(std::shared_ptr<const Text> text, const void* value) : text_(std::move(text)), value_(value) {}

  // "file:line", or empty for a spot that names nothing (made in code).
  std::string str() const { return text_ ? text_->at(value_) : std::string(); }
  explicit operator bool() const { return text_ != nullptr; }

 private:
  std::shared_ptr<const Text> text_;
  const void* value_ = nullptr;
};

}  // namespace rh
