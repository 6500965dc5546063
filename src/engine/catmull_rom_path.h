// CatmullRomPath: an open Catmull-Rom curve through waypoints, walked by arc length.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math_types.h"

namespace snackboard {

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    // resolution: subdivisions per segment used to measure the arc length (at least 1).
    CatmullRomPath(std::vector<Vec3> waypoints, int resolution);

    size_t WaypointCount() const { return waypoints.size(); }
    size_t SegmentCount() const { return waypoints.size() < 2 ? 0 : waypoints.size() - 1; }
    float Length() const { return lengths.empty() ? 0 : lengths.back(); }

    // The point on segment i (from waypoint i to i + 1) at curve parameter t in 0..1.
    Vec3 SegmentPoint(size_t segment, float t) const;
    // The point reached after fraction (0..1, clamped) of the measured length: constant speed.
    Vec3 PointAt(float fraction) const;

private:
    // A segment's polynomial, doubled: point = (cubic t^3 + square t^2 + linear t + constant) / 2.
    // Paths are walked every frame, so the control-point arithmetic is done once here.
    struct Cubic {
        Vec3 cubic, square, linear, constant;
    };
    Vec3 Control(long index) const;

    std::vector<Vec3> waypoints;
    int resolution = 1;
    std::vector<Cubic> cubics;   // one per segment
    std::vector<float> lengths;  // cumulative length at each sample, segments * resolution + 1
    // The sample span the last PointAt fell in: a tween asks for nearby fractions frame after
    // frame, so that span is tried before the table is searched. A path belongs to one thread.
    mutable size_t lastSpan = 0;
};

}  // namespace snackboard
