// SPDX-License-Identifier: MIT
#include "game/shell/rewarded_ads.h"

#include "platform/world.h"

namespace rh {

namespace {
// Finds the ad manager at run time through the type registry and passes the request to it by
// method name. The search walks the scene depth first with an explicit stack, pushing roots and
// children in reverse so they come off in scene order. Inactive or doomed objects are skipped with
// everything below them.
Component* liveInstance(World& world, const TypeInfo& type) {
  std::vector<GameObject*> stack(world.roots().rbegin(), world.roots().rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy() || o->destroyRequested()) continue;
    if (Component* c = o->getComponent(type); c && c->enabled()) return c;
    // A component that is missing or disabled here does not end the search; the children are still
    // looked at.
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}
}  // namespace

bool showRewardedAd(World& world, const std::string& rewardType, int amount, GameObject* object) {
  const TypeInfo* type = Registry::global().find("AdsManager");
  Component* manager = type ? liveInstance(world, *type) : nullptr;
  if (!manager) return false;
  const MethodInfo* show = type->method("ShowAllRewardedAd");
  if (!show) {
    world.log().error("ads: AdsManager has no method ShowAllRewardedAd for a rewarded \"" + rewardType + "\"");
    return false;
  }
  show->call(manager, {Value::ofString(rewardType), Value::ofInt(amount), Value::ofObject(object)});
  return true;
}

}  // namespace rh
