// SPDX-License-Identifier: MIT
// What a driver sees of the moving obstacles that cross its route (a boom that lifts and falls on a
// cycle, a sliding gate): at each look it is handed where each one is, learns from what it saw how
// long each stays open, and tells where to wait. It waits short of an obstacle that blocks the way
// or may close before the vehicle is through, and goes when one has just opened for long enough.
// Pure, like the pilots: it knows only the boxes, the route and the vehicle's size and pace.
//
// An obstacle blocks when any part of it is inside the corridor the vehicle's body sweeps along the
// route (its width and height, with a margin); the stretch of route it was ever seen blocking is
// where the vehicle must not stop. Until it has been seen open from start to end, it is not
// trusted to stay open: the driver waits for the next opening. One not yet seen blocking that
// is long enough to bar the route where it stands is waited for until it has gone once round its
// cycle.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace rh {

// An oriented box in the world: centre, three unit axes and the half size along each.
struct ObstacleBox {
  uint64_t id = 0;  // the same obstacle keeps its id from look to look
  Vec3 centre;
  Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 half{0.5f, 0.5f, 0.5f};
  // What moves it: the point it turns about, how far from it the box reaches, and the seconds of
  // its cycle (0: not known). A box that could bar the route is trusted to keep off it only once
  // it has been watched for a whole cycle without doing so.
  Vec3 pivot;
  float reach = 0;
  float period = 0;
};

struct ObstacleWatchDesc {
  // The vehicle's body about its origin: half width and half length, bottom and top (m above the origin).
  float halfWidth = 0.9f;
  float halfLength = 2.2f;
  float bottom = 0;
  float top = 1.5f;
  float margin = 0.5f;    // m kept between the body and an obstacle, sideways and above
  float stopGap = 2.5f;   // m between the body's front and an obstacle's stretch when waiting
  // How fast the vehicle gets through once it goes.
  float setOffAccel = 1.2f;  // m/s^2 from a standstill
  float passSpeed = 8;       // m/s at most while passing
  float reaction = 0.3f;     // s from the decision to the vehicle moving off
  float safety = 1.3f;       // the open time left must exceed the passing time this many times
  float lookInterval = 0.2f; // s between looks: the uncertainty of every opening and closing seen
};

class ObstacleWatch {
 public:
  explicit ObstacleWatch(const ObstacleWatchDesc& desc = {});

  // The route as the pilot drives it (Autopilot::path()), flat on the ground.
  void setRoute(std::vector<Vec3> path);
  // One look at time `now` (s): the vehicle's origin is `progress` along the route, at height
  // `baseY`, moving at `speed` m/s the way it drives. Returns the distance along the route its
  // origin must stay short of, or Autopilot::kNoHold to drive on.
  float look(float now, float progress, float speed, float baseY, const std::vector<ObstacleBox>& boxes);

  bool waiting() const { return waiting_; }
  uint64_t waitingFor() const { return waitingFor_; }  // the obstacle waited for first, when waiting
  // The stretch of route an obstacle was seen blocking (false when never), and how long it was
  // seen to stay open (negative: not yet seen from start to end).
  bool stretch(uint64_t id, float& from, float& to) const;
  float openSeconds(uint64_t id) const;
  // Seconds to get the body's rear past `distance` m ahead, from `speed` m/s.
  float passSeconds(float distance, float speed) const;
  const ObstacleWatchDesc& desc() const { return desc_; }

 private:
  struct Track {
    bool everBlocked = false;
    float from = 0, to = 0;  // the stretch ever blocked
    bool blocked = false;
    bool seen = false;       // looked at before
    float changedAt = -1;    // when it was last seen to open or close; -1: not seen to change
    float openFor = -1;      // shortest opening seen from start to end
    bool going = false;      // decided to pass it
    float firstSeen = -1;
    // Where the box was at the last look and, once it is seen there twice, the height and the
    // distance along the route of each of its points that lies within the corridor's width.
    bool poseKnown = false, pointsKnown = false;
    ObstacleBox pose;
    std::vector<std::pair<float, float>> points;
    // The last answer of within() for this obstacle, and what it was asked about.
    bool reachKnown = false, reachAny = false;
    Vec3 reachPivot;
    float reachOf = 0, reachFrom = 0, reachTo = 0;
  };
  // The stretch of route where a part turning about `pivot` with `reach` could lie across the whole
  // corridor; false when none.
  bool within(Vec3 pivot, float reach, float& from, float& to) const;
  bool reachStretch(Track& t, const ObstacleBox& box, float& from, float& to) const;
  // The heights between which a point of a box counts, for a vehicle standing at baseY.
  void heightBand(float baseY, float band[2]) const;
  // The stretch of route the box blocks now; false when it blocks none.
  bool blocks(const ObstacleBox& box, float baseY, float& from, float& to) const;
  // The same for the track of the box, from what was found at the last look if it has not moved.
  bool blocksStill(Track& t, const ObstacleBox& box, float baseY, float& from, float& to) const;
  // Calls keep(height, distance along the route) for each point of the box within the corridor's
  // width, of those between band[0] and band[1] high (all when band is null).
  template <class Keep>
  void visit(const ObstacleBox& box, const float* band, Keep&& keep) const;
  float openLeft(const Track& t, float now) const;

  ObstacleWatchDesc desc_;
  std::vector<Vec3> path_;
  std::vector<float> along_;
  // The route's segments with what every test against them needs.
  struct Segment {
    Vec3 a, ab, mid;
    float len2, len, along, halfLen;
  };
  std::vector<Segment> segments_;
  // Scratch of blocks(): the segments a box could reach.
  struct NearSegment {
    Segment seg;
    float far2;  // squared distance from the middle beyond which no point of the segment is within reach
  };
  mutable std::vector<NearSegment> near_;
  mutable std::vector<Vec3> steps_[3];  // the steps from a box's centre along each axis
  mutable std::vector<const NearSegment*> inSlice_;
  std::map<uint64_t, Track> tracks_;
  bool waiting_ = false;
  uint64_t waitingFor_ = 0;
};

}  // namespace rh
