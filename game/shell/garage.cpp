// SPDX-License-Identifier: MIT
#include "game/shell/garage.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/shell/main_menu_handler.h"
#include "game/shell/progress_record.h"
#include "game/shell/scene_refs.h"
#include "platform/asset_library.h"
#include "platform/prefs.h"
#include "platform/ui_key_shortcut.h"
#include "platform/ui_rect_transform.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh::garage {

namespace {

// Sells and equips vehicle paints and bodies, dresses vehicles in them and runs the screen where
// they are chosen. The garage functions hold the rules: preferences keep an ownership flag per
// bought item and, for each slot, the position of the item that is on, while code passes catalogue
// indices around. The component holds the open slot and the selected position; its actions change
// these or the preferences, then call refresh() to redraw the stand, chips and buttons. start()
// has to record the stand's own meshes and materials before the first refresh(), which restores
// them each time before dressing a preview.
const SlotInfo kSlots[] = {
    {Slot::PaintTruck, "PaintTruck", "TRUCK", {"truck", "truck_van", "truck_tipper", "truck_cab"}},
    {Slot::PaintTanker, "PaintTanker", "TANKER", {"tanker_body"}},
    {Slot::PaintCar, "PaintCar", "CAR", {"car", "car_hatch", "car_pickup"}},
    {Slot::PaintBike, "PaintBike", "BIKE", {"motorbike"}},
    {Slot::BodyTruck, "BodyTruck", "BODY", {"truck", "truck_van", "truck_tipper"}},
};
// This checks the number of rows only. Their order has to be kept by hand, because slotInfo() uses
// the slot's value as the index.
static_assert(std::size(kSlots) == static_cast<size_t>(Slot::Count), "a row per slot, in slot order");

// Body slots swap the mesh and the others set a material. A further body slot has to be added
// here, or applyItem() would take its look for a material name.
bool isBody(Slot s) { return s == Slot::BodyTruck; }

bool isVehicle(const GameObject& o) { return o.getComponent<CarController>() || o.getComponent<MotorbikeController>(); }

// The renderers of a vehicle, not crossing into another vehicle carried in it.
void renderersOf(GameObject& o, bool top, std::vector<MeshRenderer*>& out) {
  // top lets the vehicle being dressed through this test. A vehicle found deeper down ends the
  // walk there, so cargo such as a carried car keeps its own look.
  if (!top && isVehicle(o)) return;
  for (MeshRenderer* m : o.getComponents<MeshRenderer>()) out.push_back(m);
  for (GameObject* c : o.children()) renderersOf(*c, false, out);
}

void playerVehiclesUnder(GameObject& o, std::vector<GameObject*>& out) {
  if (o.destroyRequested()) return;
  // The walk goes on below a match, so a player vehicle carried by another is listed too and is
  // dressed in its own turn.
  if (o.compareTag("Player") && isVehicle(o)) out.push_back(&o);
  for (GameObject* c : o.children()) playerVehiclesUnder(*c, out);
}

}  // namespace

// A slot out of range gets the first or last row rather than a read outside the table.
const SlotInfo& slotInfo(Slot slot) { return kSlots[std::clamp(static_cast<int>(slot), 0, static_cast<int>(Slot::Count) - 1)]; }

const Item* item(int index) { return index >= 0 && index < kItemCount ? &kCatalogue[index] : nullptr; }

// Turns a catalogue index into the position among items of the same slot, the inverse of itemAt().
// If the first three entries were car, bike and car paints, index 2 would give 1.
int indexInSlot(int index) {
  const Item* it = item(index);
  if (!it) return -1;
  int n = 0;
  for (int i = 0; i < index; ++i) n += kCatalogue[i].slot == it->slot;
  return n;
}

// n goes down only on entries of the slot, because && skips the decrement for the rest. For n = 1
// the first match sees 1 and lowers it, and the second sees 0 and is returned. A negative n never
// meets 0 and ends in -1.
int itemAt(Slot slot, int n) {
  for (int i = 0; i < kItemCount; ++i)
    if (kCatalogue[i].slot == slot && n-- == 0) return i;
  return -1;
}

int itemsIn(Slot slot) {
  return static_cast<int>(std::count_if(std::begin(kCatalogue), std::end(kCatalogue), [&](const Item& i) { return i.slot == slot; }));
}

// The third item of the car paint slot has the key "OwnedPaintCar2". Saved ownership thus hangs on
// the order within a slot: inserting or moving an item there would hand its flag to another one,
// while adding at the slot's end is harmless to old saves.
std::string ownedKey(int index) {
  const Item* it = item(index);
  return it ? std::string("Owned") + slotInfo(it->slot).key + std::to_string(indexInSlot(index)) : std::string();
}

bool owned(const Prefs& prefs, int index) {
  const Item* it = item(index);
  // Free items count as owned without any entry in the preferences.
  return it && (it->price == 0 || prefs.getInt(ownedKey(index)) == 1);
}

int equipped(const Prefs& prefs, Slot slot) {
  const int n = prefs.getInt(slotInfo(slot).key);
  // A saved position beyond the slot's items gives -1 and falls back to the slot's first item, as
  // an unowned one does. That first item is returned without an ownership check, so it is expected
  // to be free.
  const int index = itemAt(slot, n);
  // Only what was bought can be on, whatever the save says.
  return index >= 0 && owned(prefs, index) ? index : itemAt(slot, 0);
}

// The preferences are written only after every check has passed, so a refused purchase changes
// nothing. Having exactly the price is enough.
BuyResult buy(Prefs& prefs, int index) {
  const Item* it = item(index);
  if (!it) return BuyResult::NoSuchItem;
  if (owned(prefs, index)) return BuyResult::AlreadyOwned;
  const int coins = progress::coins(prefs);
  if (coins < it->price) return BuyResult::NotEnoughCoins;
  const std::string key = ownedKey(index);
  // Payment, ownership and equipping go into one call, so a purchase is also put on: 500 coins and
  // a price of 300 leave 200, with the item on.
  prefs.setInts({{progress::kCoins, coins - it->price}, {key, 1}, {slotInfo(it->slot).key, indexInSlot(index)}});
  return BuyResult::Bought;
}

// False covers both an unknown index and an item not owned; the slot then keeps what it had on.
bool equip(Prefs& prefs, int index) {
  const Item* it = item(index);
  if (!it || !owned(prefs, index)) return false;
  prefs.setInt(slotInfo(it->slot).key, indexInSlot(index));
  return true;
}

void applyItem(World& world, GameObject& vehicle, int index) {
  const Item* it = item(index);
  // No look means the vehicle's own finish, so nothing is changed. It does not undo an earlier
  // paint, which is why refresh() restores the originals itself.
  if (!it || !it->look) return;
  const SlotInfo& slot = slotInfo(it->slot);
  std::vector<MeshRenderer*> renderers;
  renderersOf(vehicle, true, renderers);
  for (MeshRenderer* m : renderers) {
    // Only renderers whose current mesh is one of the slot's models are changed; other parts of
    // the vehicle are passed over.
    if (std::find(slot.models.begin(), slot.models.end(), m->mesh) == slot.models.end()) continue;
    if (isBody(it->slot)) {
      m->mesh = it->look;
    } else {
      // A colour material of the library: shared by every object of that colour and never changed.
      std::shared_ptr<Material> paint = world.assets().material(it->look);
      // Only the first material is the paint, so any further ones on the mesh stay as they are.
      // The vehicle is given another material rather than a new colour, which would show on
      // everything sharing it.
      if (m->materials.empty()) m->materials.push_back(paint);
      else m->materials[0] = paint;
    }
  }
}

void dressVehicle(World& world, GameObject& vehicle) {
  const Prefs& prefs = world.prefs();
  // The body first: the truck paint then finds the model it paints.
  applyItem(world, vehicle, equipped(prefs, Slot::BodyTruck));
  // All paint slots are tried on any vehicle: those whose models are not in it change nothing, so
  // no test of the vehicle type is needed.
  for (Slot s : {Slot::PaintTruck, Slot::PaintTanker, Slot::PaintCar, Slot::PaintBike})
    applyItem(world, vehicle, equipped(prefs, s));
}

void dressPlayerVehicles(World& world) {
  std::vector<GameObject*> vehicles;
  for (GameObject* r : world.roots()) playerVehiclesUnder(*r, vehicles);
  for (GameObject* v : vehicles) dressVehicle(world, *v);
}

}  // namespace rh::garage

namespace rh {

using garage::Slot;

namespace {
constexpr Color kGrey{0.55f, 0.58f, 0.64f, 1};
constexpr Color kBuyGreen{0.21f, 0.78f, 0.35f, 1};
constexpr Color kEquipBlue{0.18f, 0.55f, 1.0f, 1};
constexpr Color kTabOn{1.0f, 0.62f, 0.11f, 1};
constexpr Color kTabOff{0.36f, 0.42f, 0.55f, 1};
constexpr int kSlotCount = static_cast<int>(Slot::Count);
constexpr float kChipSpacing = 70;  // canvas units between chip centres, as the menu lays them out

// 2500 reads "2,500".
std::string coinsText(int n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: "1234567" gets one with 6 and
    // with 3 left. The test for the minus sign keeps -500 from reading "-,500".
    if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

Color swatch(World& world, const garage::Item& it, Color factory) {
  // A look that starts with '#' names a colour material, and the chip takes its colour. Without a
  // look the chip shows the factory colour passed in.
  if (it.look && it.look[0] == '#') return world.assets().material(it.look)->color;
  if (!it.look) return factory;
  return {0.84f, 0.85f, 0.87f, 1};  // a body: the livery's light panels, with its initial
}
}  // namespace

void Garage::start() {
  // What the stand's vehicles look like as the scene made them, so a free paint can be shown again.
  for (const Handle<GameObject>& p : previews)
    if (GameObject* o = p.get())
      for (MeshRenderer* m : o->getComponentsInChildren<MeshRenderer>(true))
        originals_.push_back({m, m->mesh, m->materials});
  refresh();
}

void Garage::update() {
  // The turntable stands still while the panel is hidden.
  if (!panel || !panel->activeInHierarchy()) return;
  if (GameObject* t = turntable.get()) {
    // Scaled by the frame time, so the speed does not depend on the frame rate. The fmod below
    // keeps the angle bounded: 359 + 3 becomes 2.
    const float y = t->transform().localEulerAngles().y + turnSpeed * world().time().deltaTime();
    t->transform().setLocalEulerAngles({0, std::fmod(y, 360.0f), 0});
  }
}

void Garage::Open() {
  for (const Handle<GameObject>& h : hideWhileOpen)
    if (GameObject* o = h.get()) o->setActive(false);
  need(panel, "panel").setActive(true);
  if (GameObject* s = stand.get()) s->setActive(true);
  ShowSlot(slot_);  // on what that slot has on
}

void Garage::Close() {
  need(panel, "panel").setActive(false);
  if (GameObject* s = stand.get()) s->setActive(false);
  // These objects are all switched on, whatever state they had before Open().
  for (const Handle<GameObject>& h : hideWhileOpen)
    if (GameObject* o = h.get()) o->setActive(true);
}

void Garage::ShowSlot(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  slot_ = slot;
  // The tab opens on what the slot has on.
  selected_ = garage::indexInSlot(garage::equipped(world().prefs(), static_cast<Slot>(slot_)));
  say("");
  refresh();
}

void Garage::NextSlot() { ShowSlot((slot_ + 1) % kSlotCount); }
// Adding kSlotCount - 1 steps back without going negative: from slot 0 of 5 this is 4 % 5, the
// last slot.
void Garage::PreviousSlot() { ShowSlot((slot_ + kSlotCount - 1) % kSlotCount); }

void Garage::Select(int n) {
  // n is a position within the open slot, not a catalogue index. One out of range leaves selection
  // and message untouched.
  if (n < 0 || n >= garage::itemsIn(static_cast<Slot>(slot_))) return;
  selected_ = n;
  say("");
  refresh();
}

// The remainder needs a slot with at least one item, and so does Previous().
void Garage::Next() { Select((selected_ + 1) % garage::itemsIn(static_cast<Slot>(slot_))); }
void Garage::Previous() {
  const int n = garage::itemsIn(static_cast<Slot>(slot_));
  Select((selected_ + n - 1) % n);
}

void Garage::Buy(int item) {
  Prefs& prefs = world().prefs();
  const garage::Item* it = garage::item(item);
  switch (garage::buy(prefs, item)) {
    case garage::BuyResult::Bought:
      // The coins are read again after the purchase, so the message gives the new balance. The
      // menu keeps its own coin display, which is told to update next.
      say(std::string(it->name) + " is yours and on. " + coinsText(progress::coins(prefs)) + " coins left.");
      if (MainMenuHandler* menu = MainMenuHandler::instance.get()) menu->UpdateCoins();
      break;
    case garage::BuyResult::AlreadyOwned:
      say(std::string(it->name) + " is yours already.");
      break;
    case garage::BuyResult::NotEnoughCoins:
      say("Not enough coins for " + std::string(it->name) + ": " +
          coinsText(it->price - progress::coins(prefs)) + " more needed.");
      break;
    case garage::BuyResult::NoSuchItem:
      say("There is no item " + std::to_string(item) + " in the garage.");
      break;
  }
  refresh();
}

void Garage::Equip(int item) {
  // equip() returns the same false for two cases, and this pointer tells them apart: set means not
  // bought yet, null means no such item.
  const garage::Item* it = garage::item(item);
  if (garage::equip(world().prefs(), item)) say(std::string(it->name) + " is on.");
  else if (it) say("Buy " + std::string(it->name) + " first.");
  else say("There is no item " + std::to_string(item) + " in the garage.");
  refresh();
}

void Garage::BuySelected() { Buy(selectedItem()); }
void Garage::EquipSelected() { Equip(selectedItem()); }

void Garage::Choose() {
  const int item = selectedItem();
  // One action serves both cases, since Buy() also puts the item on.
  if (garage::owned(world().prefs(), item)) Equip(item);
  else Buy(item);
}

void Garage::say(std::string text) {
  if (Text* t = message.get()) t->setText(std::move(text));
}

void Garage::refresh() {
  World& w = world();
  const Prefs& prefs = w.prefs();
  const Slot slot = static_cast<Slot>(slot_);
  const int index = selectedItem();
  const garage::Item* it = garage::item(index);
  if (!it) return;
  for (int s = 0; s < kSlotCount && s < static_cast<int>(tabs.size()); ++s)
    if (Image* tab = tabs[static_cast<size_t>(s)].get()) tab->color = s == slot_ ? kTabOn : kTabOff;

  // The stand: the slot's vehicle, as it is dressed, with the selected item on.
  for (const Original& o : originals_)
    if (MeshRenderer* m = o.renderer.get()) {
      // What the last refresh put on is taken off first. The mesh matters as much as the
      // materials, because applyItem() finds its renderers by mesh and a swapped body would
      // otherwise remain.
      m->mesh = o.mesh;
      m->materials = o.materials;
    }
  // The body slot shows the truck of the paint slot: off with all, then on with the one shown.
  GameObject* shown = slot_ < static_cast<int>(previews.size()) ? previews[static_cast<size_t>(slot_)].get() : nullptr;
  for (const Handle<GameObject>& p : previews)
    if (GameObject* o = p.get(); o && o != shown) o->setActive(false);
  if (shown) shown->setActive(true);
  Color factory = Color::white();  // the colour the stand's vehicle has of itself
  if (shown) {
    const auto& models = garage::slotInfo(slot).models;
    // This has to run after the originals are restored and before dressVehicle(), or the colour
    // read would be that of the equipped paint.
    for (MeshRenderer* m : shown->getComponentsInChildren<MeshRenderer>(true))
      if (std::find(models.begin(), models.end(), m->mesh) != models.end() && m->material()) {
        factory = m->material()->color;
        break;
      }
    // The other slots' equipped items go on as well, so the selection is seen together with what
    // the player already uses.
    garage::dressVehicle(w, *shown);
    // The slot's own item over what is on: a free paint is the stand's own colour.
    // (every other preview is restored again before it is next shown).
    if (!it->look)
      for (const Original& o : originals_)
        if (MeshRenderer* m = o.renderer.get(); m && std::find(models.begin(), models.end(), o.mesh) != models.end())
          m->materials = o.materials;
    // The selected item is shown whether owned or not, and nothing is saved by it. For an item
    // without a look this call does nothing, as the loop above has already put the stand's
    // materials back.
    garage::applyItem(w, *shown, index);
  }

  // The chips: one per item of the slot, the selected one framed by its size.
  const int count = garage::itemsIn(slot);
  for (int n = 0; n < static_cast<int>(chips.size()); ++n) {
    Image* chip = chips[static_cast<size_t>(n)].get();
    if (!chip) continue;
    // Chips beyond the slot's item count are switched off, which also keeps itemAt() below from
    // returning -1.
    chip->gameObject().setActive(n < count);
    if (n >= count) continue;
    const garage::Item& c = garage::kCatalogue[garage::itemAt(slot, n)];
    chip->color = swatch(w, c, factory);
    if (GameObject* label = chip->gameObject().findChild("Label"))
      if (Text* t = label->getComponent<Text>()) t->setText(garage::slotInfo(slot).slot == Slot::BodyTruck ? std::string(1, c.name[0]) : "");
    const float scale = n == selected_ ? 1.2f : 1.0f;
    chip->transform().setLocalScale({scale, scale, 1});
    // The row centred, however many items the slot has.
    if (RectTransform* rect = chip->gameObject().getComponent<RectTransform>())
      rect->anchoredPosition.x = (static_cast<float>(n) - static_cast<float>(count - 1) / 2) * kChipSpacing;
  }

  const bool have = garage::owned(prefs, index);
  const bool on = garage::equipped(prefs, slot) == index;
  const int coins = progress::coins(prefs);
  if (Text* t = itemName.get()) t->setText(it->name);
  if (Text* t = itemPrice.get())
    t->setText(on ? "EQUIPPED" : have ? "OWNED" : it->price == 0 ? "FREE" : coinsText(it->price) + " COINS");
  // Green under the same conditions under which buy() succeeds. The label names the shortfall
  // otherwise: a price of 300 with 120 coins reads "NEED 180".
  if (Image* b = buyButton.get()) b->color = !have && coins >= it->price ? kBuyGreen : kGrey;
  if (Text* t = buyLabel.get())
    t->setText(have ? "OWNED" : coins >= it->price ? "BUY" : "NEED " + coinsText(it->price - coins));
  if (Image* b = equipButton.get()) b->color = have && !on ? kEquipBlue : kGrey;
  if (Text* t = equipLabel.get()) t->setText(on ? "ON" : "EQUIP");
  // Enter (the shortcut both buttons carry) works the one that acts: BUY until the item is owned.
  for (auto [button, works] : {std::pair{buyButton.get(), !have}, std::pair{equipButton.get(), have}})
    if (button)
      if (KeyShortcut* keys = button->gameObject().getComponent<KeyShortcut>()) keys->setEnabled(works);
}

}  // namespace rh

using rh::Garage;
RH_COMPONENT(Garage) {
  t.field("panel", &Garage::panel);
  t.field("stand", &Garage::stand);
  t.field("turntable", &Garage::turntable);
  t.field("previews", &Garage::previews);
  t.field("hideWhileOpen", &Garage::hideWhileOpen);
  t.field("tabs", &Garage::tabs);
  t.field("chips", &Garage::chips);
  t.field("itemName", &Garage::itemName);
  t.field("itemPrice", &Garage::itemPrice);
  t.field("buyButton", &Garage::buyButton);
  t.field("buyLabel", &Garage::buyLabel);
  t.field("equipButton", &Garage::equipButton);
  t.field("equipLabel", &Garage::equipLabel);
  t.field("message", &Garage::message);
  t.field("turnSpeed", &Garage::turnSpeed);
  // Buy and Equip take a catalogue index, Select a position within the open slot and ShowSlot a
  // slot number, so a scene's button has to pass the matching kind.
  t.method("Buy", &Garage::Buy);
  t.method("Equip", &Garage::Equip);
  t.method("Open", &Garage::Open);
  t.method("Close", &Garage::Close);
  t.method("ShowSlot", &Garage::ShowSlot);
  t.method("NextSlot", &Garage::NextSlot);
  t.method("PreviousSlot", &Garage::PreviousSlot);
  t.method("Select", &Garage::Select);
  t.method("Next", &Garage::Next);
  t.method("Previous", &Garage::Previous);
  t.method("BuySelected", &Garage::BuySelected);
  t.method("EquipSelected", &Garage::EquipSelected);
  t.method("Choose", &Garage::Choose);
}
