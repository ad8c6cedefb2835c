// SPDX-License-Identifier: MIT
// The truck transport levels of tools/transport_levels.cpp: the table that describes them and the
// geometry of their routes.
#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/math.h"
#include "tools/level_json.h"

using namespace levels;
using rh::Vec3;

namespace {

// ---- the plan ------------------------------------------------------------------------------------

// The mission families of the mode; each is built by its own function below (kFamilies).
enum class Family { OilCollection, PumpFilling, VehicleChain, TwoBayRefuel, LifterDumper, BigTruck };
// weatherFlag() turns each value into the one flag set on the LevelController, so a new value
// needs its own case there or the level falls back to isDay. Scenery also branches on two of them:
// Night lights the lamp posts and hangs headlight beams on the objects tagged "Player", while Snow
// swaps in pines, pale hills and a snow field.
enum class Weather { Day, Rain, Snow, Night };

// route: "S60" a straight of 60 m, "R90"/"L90" a right/left bend of 90 degrees at `radius`;
// road: width of the road in metres; marker: width of the parking marker; traffic: parked cars per
// 100 m of straight road, on alternating sides at the road's edge.
struct LevelDesc {
  // Selects the builder through kindOf(). levelObject() runs that builder before its night pass,
  // because the pass finds vehicles by their "Player" tag among the children already added to the
  // level.
  Family family;
  Weather weather;
  // Segments are separated by spaces and joined end to end. "S120 R90 S120" at radius 30 is 120 +
  // 47 + 120, about 287 m, the bend being a quarter circle of pi / 2 * 30.
  const char* route;
  // One radius serves every bend of the route. It has to stay above half the road width, or the
  // inner edge of a bend would fold over itself; the tightest rows, 16 with a road of 7.5, leave
  // an inner edge of 12.25 m.
  float radius;
  // Roadside objects are placed from half this width, so changing it moves them too: on a road of
  // 11 a parked car stands 5.5 + 1 = 6.5 m from the middle line and a building 5.5 + 14 = 19.5 m.
  float road;
  float marker;
  // An upper bound rather than an exact density. traffic() spaces cars 100 / traffic metres apart,
  // so 2.5 gives 40 m, and returns early at 0, which also avoids the division. A spot near a bend
  // or the marker is put off to the next sample, but one too close to another stretch of the route
  // is dropped and its slot is lost.
  float traffic;
  const char* sentence;  // the objective panel's sentence
  const char* note;      // what the level asks of the player
};

// The row number is the level index: row 0 becomes the object "Level1", and the index also seeds
// the hills of the road edge, so moving a row changes its edge as well as its place. Rows are
// filled by position, and radius, road, marker and traffic are all floats, so two swapped numbers
// still compile. Down the table radius, road and marker never grow and traffic never falls. Keep
// the size equal to the number of rows: a missing row would be zero-filled, with a null route.
const LevelDesc kLevels[37] = {
    // 0-5: one thing at a time, daylight, wide roads
    {Family::OilCollection, Weather::Day, "S220", 30, 11, 7.0f, 0,
     "Drive the tanker down the road to the green marker and collect the oil.",
     "straight road, oil collection: learn to drive and to park on a marker"},
    {Family::PumpFilling, Weather::Day, "S120 R90 S120", 30, 11, 6.9f, 0,
     "Take the oil to the fuel station and fill its pump.",
     "one wide bend, pump filling"},
    {Family::OilCollection, Weather::Day, "S100 L90 S100 R45 S80", 28, 10.5f, 6.8f, 0.5f,
     "Follow the arrows to the oil depot and fill up the tanker.", "two bends, first parked cars"},
    {Family::VehicleChain, Weather::Day, "S120 R90 S140", 28, 10.5f, 6.7f, 0.5f,
     "Deliver the tanker to the yard; a second truck takes over from there.",
     "vehicle chain: two trucks, one hand-over at a yard"},
    {Family::PumpFilling, Weather::Rain, "S100 R90 S80 L90 S100", 27, 10, 6.6f, 0.8f,
     "Rain on the road: brake early and fill the station's pump.", "first rain, S-bend"},
    {Family::TwoBayRefuel, Weather::Day, "S140 L90 S120", 27, 10, 6.5f, 0.8f,
     "Park each truck in its filling bay and refuel it.",
     "two-bay refuelling: fill button or wait, then the second tanker"},
    // 6-12: night and rain, longer roads
    {Family::OilCollection, Weather::Night, "S120 R90 S100 R90 S80", 26, 10, 6.4f, 1.0f,
     "Night shift: collect the oil at the depot before time runs out.", "first night, U-shaped route"},
    {Family::LifterDumper, Weather::Day, "S140 R45 S100 L45 S100", 26, 10, 6.3f, 1.0f,
     "Lead the way in the pickup to the depot gate; the lift truck takes over there.",
     "lifter: a pickup leads to the depot gate, the lifting truck takes over"},
    {Family::PumpFilling, Weather::Snow, "S120 L90 S120 R90 S80", 25, 9.5f, 6.2f, 1.0f,
     "Snow on the road: drive gently and fill the pump.", "first snow with fog"},
    {Family::BigTruck, Weather::Day, "S160 R90 S120 L45 S80", 25, 9.5f, 6.1f, 1.2f,
     "Drive the big truck to the depot and pick up the money on the way.",
     "big truck: money on the road, turn signals, connector at the depot"},
    {Family::OilCollection, Weather::Rain, "S140 L90 S100 L90 S100 R90 S80", 24, 9.5f, 6.0f, 1.2f,
     "Thunder and rain: bring the tanker to the oil depot.", "rain, three bends"},
    {Family::VehicleChain, Weather::Night, "S120 R90 S120 R45 S120", 24, 9.5f, 5.9f, 1.4f,
     "Hand the load from truck to truck along the chain of yards.",
     "vehicle chain at night"},
    {Family::PumpFilling, Weather::Day, "S100 R90 S100 L90 S100 L90 S100", 24, 9.5f, 5.8f, 1.4f,
     "The station is running dry: fill its pump.", "four straights, mixed bends"},
    // 13-24: all weathers, narrower roads, more traffic
    {Family::TwoBayRefuel, Weather::Rain, "S140 L90 S120 R90 S100", 23, 9, 5.7f, 1.5f,
     "Refuel both trucks in their bays, one after the other.",
     "two-bay refuelling in the rain"},
    {Family::OilCollection, Weather::Snow, "S120 R90 S120 L90 S120 R45 S80", 23, 9, 5.6f, 1.5f,
     "Snowy roads to the depot: collect the oil without sliding off.", "snow, long route"},
    {Family::LifterDumper, Weather::Night, "S140 L45 S120 R90 S120", 22, 9, 5.5f, 1.6f,
     "Night at the depot: drive the pickup to the gate, then the lift truck to its marker.",
     "lifter at night"},
    {Family::BigTruck, Weather::Rain, "S120 R90 S140 L90 S100 L45 S80", 22, 9, 5.4f, 1.6f,
     "Big truck in the rain: collect the money and reach the depot.",
     "big truck in the rain"},
    {Family::PumpFilling, Weather::Night, "S120 L90 S100 R90 S100 R90 S100", 21, 9, 5.3f, 1.7f,
     "Night delivery: fill the pump at the far station.", "night, three bends"},
    {Family::VehicleChain, Weather::Day, "S140 R90 S120 L90 S120 R90 S80", 21, 8.5f, 5.2f, 1.8f,
     "Drive each truck of the chain to its yard.",
     "vehicle chain, three bends"},
    {Family::OilCollection, Weather::Rain, "S120 L90 S120 L90 S100 R90 S100 R45 S80", 21, 8.5f, 5.1f, 1.8f,
     "Rain and narrow roads: collect the oil at the depot.", "rain, five bends"},
    {Family::TwoBayRefuel, Weather::Snow, "S140 R90 S120 L90 S140", 20, 8.5f, 5.0f, 1.9f,
     "Refuel both trucks in the snow.",
     "two-bay refuelling in the snow"},
    {Family::PumpFilling, Weather::Rain, "S120 R90 S120 R90 S100 L90 S120", 20, 8.5f, 4.9f, 2.0f,
     "Stormy night on the road: fill the pump.", "rain, hairpin and a bend"},
    {Family::LifterDumper, Weather::Snow, "S140 L90 S120 R45 S120 R45 S80", 20, 8.5f, 4.8f, 2.0f,
     "Snow at the depot: the pickup to the gate, then the lift truck to its marker.",
     "lifter in the snow"},
    {Family::OilCollection, Weather::Night, "S140 R90 S100 L90 S120 L90 S100 R90 S80", 19, 8.5f, 4.7f, 2.1f,
     "Collect the oil at night; the depot is far.", "night, long route"},
    {Family::BigTruck, Weather::Snow, "S160 L90 S120 R90 S120 R90 S100", 19, 8.5f, 4.6f, 2.2f,
     "Big truck on snow: pick up the money and reach the depot.",
     "big truck on snow"},
    // 25-36: long routes, tight markers, heavy traffic and weather
    {Family::VehicleChain, Weather::Rain, "S140 R90 S120 L90 S120 L90 S120 R90 S80", 18, 8, 4.5f, 2.3f,
     "Hand the load along the chain in the rain.",
     "vehicle chain of three trucks, rain"},
    {Family::PumpFilling, Weather::Snow, "S120 L90 S120 R90 S120 R90 S100 L45 S80", 18, 8, 4.4f, 2.4f,
     "Snow and fog: find the station and fill its pump.", "snow, five bends"},
    {Family::TwoBayRefuel, Weather::Night, "S140 R90 S140 L90 S120 L45 S100", 18, 8, 4.3f, 2.4f,
     "Refuel both trucks at night.",
     "two-bay refuelling at night"},
    {Family::OilCollection, Weather::Snow, "S140 L90 S120 R90 S120 R90 S120 L90 S100", 17, 8, 4.2f, 2.5f,
     "A snowy haul to the depot: collect the oil.", "snow, long route with four bends"},
    {Family::LifterDumper, Weather::Rain, "S140 R90 S120 L90 S140 R45 S120", 17, 8, 4.1f, 2.6f,
     "Rain at the depot: the pickup to the gate, then the lift truck to its marker.",
     "lifter in the rain, long route"},
    {Family::PumpFilling, Weather::Night, "S140 R90 S120 L90 S120 L90 S120 R90 S100", 17, 8, 4.0f, 2.7f,
     "The last station of the night needs oil: fill its pump.", "night, four bends"},
    {Family::BigTruck, Weather::Rain, "S160 L90 S140 R90 S120 L90 S120 R45 S80", 16, 8, 3.9f, 2.8f,
     "Big truck in the storm: money on the way, depot at the end.",
     "big truck in the storm"},
    {Family::VehicleChain, Weather::Snow, "S140 R90 S120 R90 S120 L90 S140 L90 S100", 16, 7.5f, 3.8f, 2.9f,
     "Drive every truck of the chain through the snow.",
     "vehicle chain of three trucks, snow"},
    {Family::OilCollection, Weather::Rain, "S140 L90 S120 R90 S140 R90 S120 L90 S120 R45 S80", 16, 7.5f, 3.7f, 3.0f,
     "The longest oil run, in the rain: collect the oil at the depot.", "rain, six bends"},
    {Family::TwoBayRefuel, Weather::Rain, "S160 R90 S140 L90 S120 R90 S120", 16, 7.5f, 3.6f, 3.0f,
     "Refuel both trucks in the storm.",
     "two-bay refuelling in the storm, narrow road"},
    {Family::PumpFilling, Weather::Snow, "S140 L90 S140 R90 S120 R90 S120 L90 S120 L45 S80", 16, 7.5f, 3.6f, 3.0f,
     "Deep winter: bring the oil to the mountain station and fill its pump.", "snow, six bends"},
    {Family::BigTruck, Weather::Night, "S160 R90 S140 L90 S140 L90 S120 R90 S120 R45 S80", 16, 7.5f, 3.6f, 3.0f,
     "The final run: the big truck, the money and the depot, at night.",
     "big truck at night, the longest route"},
};

// ---- geometry --------------------------------------------------------------------------------

// The road's middle line, every metre.
std::vector<Sample> tracePath(const LevelDesc& d) { return levels::tracePath(d.route, d.radius, 1.0f); }

// Measures to the nearest sample, not to the line between samples. With samples a metre apart the
// error is small: a point 5 m aside, halfway between two, reads 5.02. Scenery uses it to keep
// objects off the whole route, not just the stretch they are placed from: on a road of 8 a parked
// car sits 5 m from its own stretch and is refused only if some sample is nearer than 3.5 m. Each
// call scans the full path.
float distanceToPath(const std::vector<Sample>& path, Vec3 q) {
  // An empty path returns this start value, which callers read as far from any road.
  float best = 1e9f;
  // Only x and z count, so the height of the point or the road makes no difference.
  for (const Sample& s : path) best = std::min(best, std::hypot(s.p.x - q.x, s.p.z - q.z));
  return best;
}

// traffic() picks an entry with a literal % 8, so change that number together with this list: a
// shorter list would be read past its end, and added colours would never be chosen.
const char* kCarColours[] = {"#d8232a", "#2a6fdb", "#f2f2f2", "#2b2b2b",
                             "#f5b400", "#1f9e5a", "#8a8f98", "#7b3fbf"};
// Tied in the same way to the literal % 6 in scenery(), which draws the wall colour separately
// from the kind of building, so any colour can land on any of the four kinds.
const char* kWallColours[] = {"#c9b79c", "#b8c4cc", "#d8cfc0", "#a9b59a", "#c7a58f", "#9fb0c4"};

}  // namespace
