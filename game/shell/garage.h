// SPDX-License-Identifier: MIT
// The garage: coins buy paints for each kind of vehicle the player drives and bodies for the
// parking truck, shown on a turning stand before they are bought. The catalogue is the one table
// below; what is owned and equipped lives in the preference store:
//   PaintTruck, PaintTanker, PaintCar, PaintBike, BodyTruck   the equipped item's index in its slot
//   Owned<slot key><index> (OwnedPaintTruck3, OwnedBodyTruck1)  1 once bought
// The first item of every slot is free and always owned. A purchase writes the coins, the
// ownership and the equipped index in one transaction, so a crash never keeps one without the other.
//
// dressVehicle is the one place the look reaches a vehicle: every mode's spawner runs it on the
// player's vehicles when a level starts (dressPlayerVehicles), and the garage's stand on its
// preview. A cut-scene's stand-in copies the dressed vehicle's look (game/truck_transport/vehicle_look.h).
// Needs the preference store, the asset library (colour materials) and, for the panel, the menu.
#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mesh_renderer.h"
#include "platform/object.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"

namespace rh {

class Prefs;
class World;

namespace garage {

enum class Slot : int { PaintTruck, PaintTanker, PaintCar, PaintBike, BodyTruck, Count };

struct SlotInfo {
  Slot slot;
  const char* key;    // the save key of the equipped index
  const char* title;  // the slot's tab in the garage
  // The models whose look the slot sets: paints tint their first material, bodies replace the model.
  std::vector<std::string_view> models;
};
const SlotInfo& slotInfo(Slot slot);

struct Item {
  Slot slot;
  const char* name;
  const char* look;  // paints: a colour "#rrggbb", or nullptr for the colours the level gives; bodies: the model
  int price;         // coins
};

// The catalogue, one row per item; Garage.Buy and Garage.Equip take the row's index.
inline constexpr Item kCatalogue[] = {
    {Slot::PaintTruck, "Works yellow", nullptr, 0},
    {Slot::PaintTruck, "Fire red", "#d8232a", 200},
    {Slot::PaintTruck, "Ocean blue", "#2a6fdb", 400},
    {Slot::PaintTruck, "Forest green", "#1f9e5a", 700},
    {Slot::PaintTruck, "Midnight", "#23263a", 1000},
    {Slot::PaintTruck, "Royal purple", "#7b3fbf", 1500},
    {Slot::PaintTruck, "Gold rush", "#f2c81f", 2000},
    {Slot::PaintTanker, "Brushed steel", nullptr, 0},
    {Slot::PaintTanker, "Chrome", "#f1f4f8", 200},
    {Slot::PaintTanker, "Safety orange", "#ff7a1a", 400},
    {Slot::PaintTanker, "Racing green", "#2f7a45", 700},
    {Slot::PaintTanker, "Cobalt", "#2450a8", 1000},
    {Slot::PaintTanker, "Cherry", "#b01c3a", 1500},
    {Slot::PaintTanker, "Black pearl", "#2a2b30", 2000},
    {Slot::PaintCar, "Street", nullptr, 0},
    {Slot::PaintCar, "Lime", "#7ed321", 200},
    {Slot::PaintCar, "Sky blue", "#45b6ff", 400},
    {Slot::PaintCar, "Candy red", "#e3262f", 700},
    {Slot::PaintCar, "Pearl white", "#f4f1ea", 1000},
    {Slot::PaintCar, "Graphite", "#3a3d44", 1500},
    {Slot::PaintCar, "Sunset orange", "#ff8a3d", 2000},
    {Slot::PaintBike, "Track red", nullptr, 0},
    {Slot::PaintBike, "Electric blue", "#1f6bff", 200},
    {Slot::PaintBike, "Neon green", "#4cd137", 400},
    {Slot::PaintBike, "Canary", "#ffd21f", 700},
    {Slot::PaintBike, "Matte black", "#24262b", 1000},
    {Slot::PaintBike, "Hot pink", "#ff5fa2", 1500},
    {Slot::PaintBike, "Ice white", "#eef2f6", 2000},
    {Slot::BodyTruck, "Flatbed", "truck", 0},
    {Slot::BodyTruck, "Box van", "truck_van", 2500},
    {Slot::BodyTruck, "Tipper", "truck_tipper", 3500},
};
inline constexpr int kItemCount = static_cast<int>(std::size(kCatalogue));

// nullptr for an index outside the catalogue.
const Item* item(int index);
// The item's place among the items of its slot (what the slot's save key holds).
int indexInSlot(int index);
// The catalogue index of the slot's n-th item; -1 when it has none.
int itemAt(Slot slot, int n);
int itemsIn(Slot slot);
// "OwnedPaintTruck3".
std::string ownedKey(int index);

bool owned(const Prefs& prefs, int index);
// The catalogue index of what the slot has on; a stored index that is no item (a hand-edited or
// damaged save) means the free first item.
int equipped(const Prefs& prefs, Slot slot);

enum class BuyResult { Bought, AlreadyOwned, NotEnoughCoins, NoSuchItem };
// Spends the price and equips the item, in one write of the store; anything but Bought changes
// nothing.
BuyResult buy(Prefs& prefs, int index);
// Puts an owned item on; false (and nothing changed) for an item not owned or not in the catalogue.
bool equip(Prefs& prefs, int index);

// Puts one item's look on every model of its slot in the vehicle (the object and its children,
// not other vehicles carried in them). A paint without a colour leaves the level's colours.
void applyItem(World& world, GameObject& vehicle, int index);
// Everything equipped, on one vehicle.
void dressVehicle(World& world, GameObject& vehicle);
// Every vehicle of the scene tagged "Player", active or not.
void dressPlayerVehicles(World& world);

}  // namespace garage

// The garage panel of the menu: slot tabs, the slot's items as colour chips, the stand turning the
// selected item, its price and BUY (grey, with the coins still missing, when the balance is short)
// and EQUIP, and a line saying what happened.
class Garage : public Component {
 public:
  Handle<GameObject> panel;
  Handle<GameObject> stand;      // the 3D stand with its camera, shown with the panel
  Handle<GameObject> turntable;  // turned while the panel is open
  std::vector<Handle<GameObject>> previews;  // one vehicle per slot, in slot order
  std::vector<Handle<GameObject>> hideWhileOpen;  // the menu's backdrop and main panel
  std::vector<Handle<Image>> tabs;                // per slot
  std::vector<Handle<Image>> chips;               // as many as the largest slot has items
  Handle<Text> itemName;
  Handle<Text> itemPrice;
  Handle<Image> buyButton;
  Handle<Text> buyLabel;
  Handle<Image> equipButton;
  Handle<Text> equipLabel;
  Handle<Text> message;
  float turnSpeed = 30;  // degrees a second

  // Registered for scenarios and buttons: by catalogue index.
  void Buy(int item);
  void Equip(int item);

  void Open();
  void Close();
  void ShowSlot(int slot);
  void NextSlot();
  void PreviousSlot();
  // The n-th item of the slot on show.
  void Select(int n);
  void Next();
  void Previous();
  // BUY, EQUIP and Enter: the selected item bought when not owned, else put on.
  void BuySelected();
  void EquipSelected();
  void Choose();

  int slotShown() const { return slot_; }
  int selectedItem() const { return garage::itemAt(static_cast<garage::Slot>(slot_), selected_); }

 protected:
  void start() override;
  void update() override;

 private:
  struct Original {
    Handle<MeshRenderer> renderer;
    std::string mesh;
    std::vector<std::shared_ptr<Material>> materials;
  };
  void refresh();
  void say(std::string text);
  std::vector<Original> originals_;
  int slot_ = 0;
  int selected_ = 0;
};

}  // namespace rh
