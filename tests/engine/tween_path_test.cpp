// Catmull-Rom paths: open-end control points, constant speed, waypoints, start at the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/catmull_rom_path.h"
#include "engine/world.h"

namespace snackboard {
namespace {

// Checks a waypoint path from two sides: by hand-picked shapes and tweens, and against a plain
// reference. This function is the textbook formula both sides rest on: it runs from b at t = 0 to
// c at t = 1, while a and d only bend it. PlainPath below feeds it control points afresh at each
// call, and the last test compares the results with CatmullRomPath down to the bits.
Vec3 CatmullRom(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float t) {
    float t2 = t * t, t3 = t2 * t;
    return ((a * -1 + b * 3 - c * 3 + d) * t3 + (a * 2 - b * 5 + c * 4 - d) * t2 + (c - a) * t + b * 2) * 0.5f;
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A segment needs a neighbour on both sides, which the two ends lack. Segment 0 borrows p1 as its
// point before p0, and the last segment takes p2 mirrored away from p1, here (5, 1) + (3, -2) =
// (8, -1).
TEST(TweenPath, OpenEndsUseTheSecondWaypointAndTheMirroredLast) {
    const Vec3 p0{0, 0, 0}, p1{2, 3, 0}, p2{5, 1, 0};
    CatmullRomPath path({p0, p1, p2}, 10);
    ASSERT_EQ(path.SegmentCount(), 2u);
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        ExpectNear(path.SegmentPoint(0, t), CatmullRom(p1, p0, p1, p2, t), 1e-5f);
        ExpectNear(path.SegmentPoint(1, t), CatmullRom(p0, p1, p2, p2 + (p2 - p1), t), 1e-5f);
    }
}

TEST(TweenPath, FollowsArcLengthNotTheCurveParameter) {
    // Collinear, segments of length 1 and 5: halfway along is x = 3, not the second waypoint.
    CatmullRomPath path({{0, 0, 0}, {1, 0, 0}, {6, 0, 0}}, 10);
    // The curve never turns back on this line, so the summed chords give the plain distance
    // whatever the table's resolution.
    EXPECT_NEAR(path.Length(), 6.0f, 1e-4f);
    // The curve parameter would put one half at the joint of the two segments, x = 1. The
    // tolerance is there because positions between table samples are interpolated.
    EXPECT_NEAR(path.PointAt(0.5f).x, 3.0f, 0.05f);
    EXPECT_NEAR(path.PointAt(0.25f).x, 1.5f, 0.05f);
    // Compared exactly: the end must be the waypoint itself, not a polynomial result close to it.
    EXPECT_EQ(path.PointAt(1.0f), Vec3(6, 0, 0));
    EXPECT_EQ(path.PointAt(1.5f), Vec3(6, 0, 0));  // overshooting eases stop at the end
}

TEST(TweenPath, TweenStartsAtTheObjectPassesEveryWaypointAtConstantSpeed) {
    World world;
    GameObject* o = world.CreateObject("o");
    o->SetPosition({-1, -1, 0});
    const std::vector<Vec3> waypoints{{2, 3, 0}, {5, 1, 0}, {6, 6, 0}};
    // The object's own position becomes the first point, so three waypoints make three segments.
    // Linear ease is needed for the speed check below, as another ease would vary the steps by
    // itself.
    world.tweens.Path(o, waypoints, 1, 10).SetEase(Ease::Linear);
    o->SetPosition({0, 0, 0});  // the start is where the object is at the first update

    std::vector<Vec3> trail;
    for (int i = 0; i < 200; ++i) {
        world.Step(1.0 / 200);
        trail.push_back(o->Position());
    }
    // Had the start been read at creation, the first sample would lie about 1.4 units away, near
    // (-1, -1).
    EXPECT_LT(Distance(trail.front(), {0, 0, 0}), 0.2f);
    EXPECT_EQ(trail.back(), waypoints.back());
    for (Vec3 w : waypoints) {
        float nearest = std::numeric_limits<float>::max();
        for (Vec3 p : trail) nearest = std::min(nearest, Distance(p, w));
        // The path is at least 12.3 units long, so 200 frames move about 0.06 each, and a waypoint
        // falls about half of that from its nearest sample at worst.
        EXPECT_LT(nearest, 0.06f) << w.x << "," << w.y;
    }
    std::vector<float> steps;
    for (size_t i = 1; i < trail.size(); ++i) steps.push_back(Distance(trail[i - 1], trail[i]));
    auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
    // Parameter speed varies 45-fold here; the 10-step table leaves some slack near the start,
    // where the open-end control point makes the curve leave slowly.
    EXPECT_LT(*longest / *shortest, 2.0f);
}

// The waypoints are local: ending at x = 2 under a parent at x = 10 puts the child at 12 in the
// world.
TEST(TweenPath, LocalPathWorksInTheParentSpace) {
    World world;
    GameObject* parent = world.CreateObject("parent");
    parent->SetLocalPosition({10, 0, 0});
    GameObject* child = world.CreateObject("child", parent);
    world.tweens.LocalPath(child, {{1, 1, 0}, {2, 0, 0}}, 0.5f);
    world.StepSeconds(0.5);
    EXPECT_EQ(child->LocalPosition(), Vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(child->Position().x, 12.0f);
}

// The path as written out in full, control points and all, at every evaluation.
struct PlainPath {
    std::vector<Vec3> w;
    int resolution;
    std::vector<float> lengths;

    // The index is signed because segment 0 asks for point -1. With three points, segment 1 asks
    // for 0 to 3, and 3 gives the mirrored end. A lone point stands in for both its neighbours; an
    // empty list must be turned away by the caller.
    Vec3 Control(long i) const {
        long n = static_cast<long>(w.size());
        if (i < 0) return w[n > 1 ? 1 : 0];
        if (i >= n) return n > 1 ? w.back() + (w.back() - w[w.size() - 2]) : w.back();
        return w[static_cast<size_t>(i)];
    }
    size_t Segments() const { return w.size() < 2 ? 0 : w.size() - 1; }
    Vec3 Segment(size_t s, float t) const {
        if (w.empty()) return {};
        // Covers a single waypoint, which has no segments, as well as indices past the last
        // segment.
        if (s >= Segments()) return w.back();
        long i = static_cast<long>(s);
        return CatmullRom(Control(i - 1), Control(i), Control(i + 1), Control(i + 2), t);
    }
    PlainPath(std::vector<Vec3> points, int res) : w(std::move(points)), resolution(res) {
        // Entry k holds the chord length summed up to sample k. With fewer than two points the
        // loop does not run and this zero stays the only entry, so lengths.back() is valid for any
        // input.
        lengths.push_back(0);
        Vec3 previous = w.empty() ? Vec3{} : w.front();
        size_t r = static_cast<size_t>(resolution);
        for (size_t k = 1; k <= Segments() * r; ++k) {
            // Taking k - 1 keeps a joint in the segment it closes: at resolution 10, k = 10 is
            // segment 0 at t = 1, and k = 11 is segment 1 at t = 0.1.
            size_t s = (k - 1) / r;
            Vec3 p = Segment(s, static_cast<float>(k - s * r) / static_cast<float>(resolution));
            lengths.push_back(lengths.back() + Distance(previous, p));
            previous = p;
        }
    }
    Vec3 At(float fraction) const {
        if (w.empty()) return {};
        // Written as a negation so that NaN also gives the first waypoint.
        if (!(fraction > 0) || Segments() == 0) return w.front();
        if (fraction >= 1) return w.back();
        if (lengths.back() <= 0) return w.front();
        float target = fraction * lengths.back();
        // Finds the last entry not above the target. With lengths {0, 1, 3} and target 2, k is 1
        // and within is 0.5; at resolution 1 that makes u = 1.5, the middle of segment 1.
        auto upper = std::upper_bound(lengths.begin(), lengths.end(), target);
        size_t k = static_cast<size_t>(std::max<std::ptrdiff_t>(1, upper - lengths.begin())) - 1;
        // Rounding can lift the target to the full length, which would make k the last entry and k
        // + 1 out of range.
        k = std::min(k, lengths.size() - 2);
        float span = lengths[k + 1] - lengths[k];
        float within = span > 0 ? (target - lengths[k]) / span : 0;
        float u = (static_cast<float>(k) + within) / static_cast<float>(resolution);
        // u can round up to the segment count; the clamp then gives the last segment at t = 1.
        size_t s = std::min(static_cast<size_t>(u), Segments() - 1);
        return Segment(s, u - static_cast<float>(s));
    }
};

// Stricter than ==, which takes 0.0 and -0.0 as equal and would never match a NaN with itself.
bool SameBits(Vec3 a, Vec3 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// The precomputed segment polynomials and the remembered sample span must give the very floats of
// the plain formula: flights replayed from a seed land where they landed before.
TEST(TweenPath, PrecomputedSegmentsMatchThePlainFormulaBitForBit) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-8, 8);
    std::uniform_real_distribution<float> unit(-0.2f, 1.2f);
    for (int round = 0; round < 300; ++round) {
        // Zero to five points, so empty and single-point paths come up too.
        std::vector<Vec3> points(static_cast<size_t>(rng() % 6));
        for (Vec3& p : points) p = {coord(rng), coord(rng), rng() % 4 == 0 ? 0.0f : coord(rng)};
        if (points.size() > 2 && rng() % 3 == 0) points[1] = points[0];  // a repeated waypoint
        const int resolution = 1 + static_cast<int>(rng() % 12);
        CatmullRomPath path(points, resolution);
        PlainPath plain(points, resolution);
        ASSERT_EQ(std::bit_cast<uint32_t>(path.Length()), std::bit_cast<uint32_t>(plain.lengths.back()));
        for (int i = 0; i < 40; ++i) {
            float t = unit(rng);
            // Runs up to the point count itself, past the last segment, where both sides must give
            // the last waypoint.
            size_t segment = static_cast<size_t>(rng() % (points.size() + 1));
            ASSERT_TRUE(SameBits(path.SegmentPoint(segment, t), plain.Segment(segment, t)))
                << "round " << round << " segment " << segment << " t " << t;
            ASSERT_TRUE(SameBits(path.PointAt(t), plain.At(t))) << "round " << round << " at " << t;
        }
        // A tween's walk: small steps out past the end, as an overshooting ease goes, and back.
        for (int i = -10; i <= 230; ++i) {
            // Climbs from -0.10 to 1.10, then falls back to -0.10, so a remembered span has to be
            // left in both directions.
            float t = (i <= 110 ? i : 220 - i) / 100.0f;
            ASSERT_TRUE(SameBits(path.PointAt(t), plain.At(t))) << "round " << round << " t " << t;
        }
    }
}

}  // namespace
}  // namespace snackboard
