// SkeletonData: a parsed rig (bones in rest pose, keyed animations, named events) from JSON text.
//
// Rig text: {"name", "pixelsPerUnit", "bones": [...], "animations": {name: {"duration", "bones":
// {bone: {"rotate", "translate", "scale"}}, "events": [...]}}}. Bones list parents first; positions
// are world units relative to the parent, rotations degrees counter-clockwise. Keys are offsets
// on the rest pose: rotate adds degrees, translate adds x/y, scale multiplies. A key's "curve"
// ("linear", the default, or "stepped") shapes the way to the next key.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace snackboard {

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    std::string sprite;  // empty: the bone draws nothing
    int order = 0;       // draw order; equal orders draw in bone order
};

enum class KeyCurve { Linear, Stepped };

struct AnimationKey {
    float time = 0;
    float x = 0;  // rotate keys keep their degrees here
    float y = 0;
    KeyCurve curve = KeyCurve::Linear;
};

// Keys sorted by time. Before the first key its value holds, after the last key the last one.
struct KeyTrack {
    std::vector<AnimationKey> keys;
    bool Empty() const { return keys.empty(); }
    // x and y at that time.
    void Sample(float time, float& x, float& y) const;
    // The first key later than time (keys.size() when none is).
    size_t Next(float time) const;
};

struct BoneTimelines {
    int bone = -1;
    KeyTrack rotate;
    KeyTrack translate;
    KeyTrack scale;
};

struct AnimationEvent {
    float time = 0;
    std::string name;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimelines> bones;
    std::vector<AnimationEvent> events;  // by time; equal times keep their listed order
};

class SkeletonData {
public:
    // Never throws. Bad text or bad rig data logs one error naming `source` and the place in the
    // document, and gives a rig that is not valid and has no bones or animations.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view jsonText, std::string_view source);
    // Reads the file through the engine's file system, then parses it; a file handed to Preload
    // earlier is taken from there (waiting if its parse is still running).
    static std::shared_ptr<const SkeletonData> Load(const std::string& path);
    // Starts reading and parsing these files on worker threads, so the start-up can do other work
    // meanwhile. Each result is kept for one Load of the same path. `threads` workers share the
    // files (0: one per file).
    static void Preload(const std::vector<std::string>& paths, int threads = 0);

    bool IsValid() const { return valid; }
    const std::string& Name() const { return name; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    const std::vector<BoneData>& Bones() const { return bones; }
    int FindBone(std::string_view boneName) const;  // -1 when missing
    const AnimationData* FindAnimation(std::string_view animationName) const;
    const std::map<std::string, AnimationData, std::less<>>& Animations() const { return animations; }

private:
    friend class SkeletonParser;
    bool valid = false;
    std::string name;
    float pixelsPerUnit = 100;
    std::vector<BoneData> bones;
    std::map<std::string, AnimationData, std::less<>> animations;
};

}  // namespace snackboard
