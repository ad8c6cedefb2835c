// SPDX-License-Identifier: MIT
// Places a copy of an environment piece (a template from content/templates/) where this object
// stands, once, when it starts. The copy has no parent, so it stays when this object goes.
#pragma once

#include <string>

#include "platform/component.h"

namespace rh {

class instenciat : public Component {
 public:
  std::string env;  // template name, "Props/Tree"

  Handle<GameObject> copy() const { return copy_; }

 protected:
  void start() override;

 private:
  Handle<GameObject> copy_;
};

}  // namespace rh
