// Catmull-Rom evaluation and the arc-length table that gives constant speed along the path.
#include "engine/catmull_rom_path.h"

#include <algorithm>

namespace snackboard {

namespace {
// A segment's polynomial at t, shared by the point look-ups so both give the same bits.
template <typename Cubic>
Vec3 CubicPoint(const Cubic& k, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (k.cubic * t3 + k.square * t2 + k.linear * t + k.constant) * 0.5f;
}
}  // namespace

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int res)
    : waypoints(std::move(points)), resolution(std::max(1, res)) {
    cubics.reserve(SegmentCount());
    for (size_t segment = 0; segment < SegmentCount(); ++segment) {
        long i = static_cast<long>(segment);
        Vec3 a = Control(i - 1), b = Control(i), c = Control(i + 1), d = Control(i + 2);
        cubics.push_back({a * -1 + b * 3 - c * 3 + d, a * 2 - b * 5 + c * 4 - d, c - a, b * 2});
    }
    size_t samples = SegmentCount() * static_cast<size_t>(resolution);
    lengths.reserve(samples + 1);
    lengths.push_back(0);
    Vec3 previous = waypoints.empty() ? Vec3{} : waypoints.front();
    for (const Cubic& cubic : cubics) {
        for (int j = 1; j <= resolution; ++j) {
            Vec3 p = CubicPoint(cubic, static_cast<float>(j) / static_cast<float>(resolution));
            lengths.push_back(lengths.back() + Distance(previous, p));
            previous = p;
        }
    }
}

// Open ends as the common tweening library builds them: before the first waypoint stands the
// second one, after the last stands the last mirrored through the one before it.
Vec3 CatmullRomPath::Control(long index) const {
    long n = static_cast<long>(waypoints.size());
    if (index < 0) return waypoints[n > 1 ? 1 : 0];
    if (index >= n) {
        Vec3 last = waypoints[static_cast<size_t>(n - 1)];
        return n > 1 ? last + (last - waypoints[static_cast<size_t>(n - 2)]) : last;
    }
    return waypoints[static_cast<size_t>(index)];
}

Vec3 CatmullRomPath::SegmentPoint(size_t segment, float t) const {
    if (waypoints.empty()) return {};
    if (segment >= SegmentCount()) return waypoints.back();
    return CubicPoint(cubics[segment], t);
}

Vec3 CatmullRomPath::PointAt(float fraction) const {
    if (waypoints.empty()) return {};
    if (!(fraction > 0) || SegmentCount() == 0) return waypoints.front();
    if (fraction >= 1) return waypoints.back();
    float total = Length();
    if (total <= 0) return waypoints.front();
    float target = fraction * total;
    size_t k = lastSpan;
    const size_t spans = lengths.size() - 1;
    // The span whose start is at most target and whose end is beyond it is the one the search
    // below finds. A tween moves on by less than a span a frame, so last frame's span or the next
    // one nearly always holds it; anything else (NaN included) takes the search.
    if (!(k < spans && lengths[k] <= target && target < lengths[k + 1])) {
        if (k + 1 < spans && lengths[k + 1] <= target && target < lengths[k + 2]) {
            ++k;
        } else {
            auto upper = std::upper_bound(lengths.begin(), lengths.end(), target);
            k = static_cast<size_t>(std::max<std::ptrdiff_t>(1, upper - lengths.begin())) - 1;
            k = std::min(k, spans - 1);
        }
        lastSpan = k;
    }
    float span = lengths[k + 1] - lengths[k];
    float within = span > 0 ? (target - lengths[k]) / span : 0;
    float u = (static_cast<float>(k) + within) / static_cast<float>(resolution);
    size_t segment = std::min(static_cast<size_t>(u), SegmentCount() - 1);
    return CubicPoint(cubics[segment], u - static_cast<float>(segment));
}

}  // namespace snackboard
