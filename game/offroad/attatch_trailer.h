// SPDX-License-Identifier: MIT
// Hitching a trailer to the offroad truck: at a standing trailer's connector ("Connector", named
// 0, 1 or 2) the truck is held behind the fade while the standing trailer goes and a copy of
// `trailers`[n] is hung under the truck on its own joint, so it swings and follows when driven;
// a second later the truck drives again. Sits on the truck. Needs GameManagerOffroad::instance.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/physics.h"

namespace rh {

class AttatchTrailer : public Component {
 public:
  std::vector<std::string> trailers;  // trailer templates, by connector name 0, 1, 2
  Handle<GameObject> current;         // the trailer hitched last
  float zpos = 0;                     // local Z of a hitched trailer

  // The connector's name as a trailer number; -1 for a name that is not a plain decimal number.
  static int connectorNumber(const std::string& name);

  void TrailerAttatch(int n);
  void EnableTruck();

 protected:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
