// Rig parsing with a clear error for the first bad field, and key sampling.
#include "engine/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/file_system.h"
#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/read_ahead.h"

namespace snackboard {

// Gives the index of the first key strictly later than time, or the number of keys when none is.
// The binary search needs the keys in time order, which the parser enforces. Keys sharing a time
// are all passed at once: with keys at 0, 0.5, 0.5 and 1, Next(0.5) is 3 and Next(1) is 4.
size_t KeyTrack::Next(float time) const {
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
    return static_cast<size_t>(next - keys.begin());
}

// Writes the track's value at time into x and y. An empty track leaves both as the caller set
// them, so they must hold a usable value beforehand. Times before the first key take its value,
// and times from the last key on hold the last one.
void KeyTrack::Sample(float time, float& x, float& y) const {
    if (keys.empty()) return;
    auto next = keys.begin() + static_cast<std::ptrdiff_t>(Next(time));
    if (next == keys.begin()) {
        x = keys.front().x;
        y = keys.front().y;
        return;
    }
    // The last key at or before time. Where two keys share a time this is the later one, so such a
    // pair makes the value jump at that moment.
    const AnimationKey& from = *(next - 1);
    if (next == keys.end() || from.curve == KeyCurve::Stepped) {
        x = from.x;
        y = from.y;
        return;
    }
    // The divisor is above zero even with keys at equal times, because next is strictly later than
    // time and from is not. From x = 0 at time 0 to x = 10 at time 2, time 0.5 gives alpha 0.25
    // and x = 2.5. Rotations are blended as plain numbers too, so 350 to 10 degrees turns back
    // through 180 rather than across 0.
    float alpha = (time - from.time) / (next->time - from.time);
    x = from.x + (next->x - from.x) * alpha;
    y = from.y + (next->y - from.y) * alpha;
}

// A linear search that returns the first match, or -1. During parsing it sees just the bones
// accepted so far, and the duplicate and parent checks in Bone rely on that.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into this rig's own map, so it must not be used after the rig is gone. An
// unknown name gives nullptr.
const AnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
    auto it = animations.find(animationName);
    return it == animations.end() ? nullptr : &it->second;
}

// Walks the document once; the first problem is kept with its place ("bones[2].parent") and
// ends the parse.
class SkeletonParser {
public:
    // The parser writes straight into out as it goes, so a failed Run can leave it half filled;
    // Parse resets it then.
    explicit SkeletonParser(SkeletonData& out) : rig(out) {}

    bool Run(const UnorderedJson& root) {
        if (!root.is_object()) return Fail("the document", "must be an object");
        if (!String(root, "name", rig.name, "")) return false;
        if (!Number(root, "pixelsPerUnit", rig.pixelsPerUnit, "")) return false;
        if (!(rig.pixelsPerUnit > 0)) return Fail("pixelsPerUnit", "must be above 0");
        // Bones are read before animations because timelines are resolved to bone indices by name.
        // A rig without bones is refused, while one without animations is accepted.
        auto bones = root.find("bones");
        if (bones == root.end() || !bones->is_array() || bones->empty()) {
            return Fail("bones", "must be a non-empty array");
        }
        for (size_t i = 0; i < bones->size(); ++i) {
            if (!Bone((*bones)[i], "bones[" + std::to_string(i) + "]")) return false;
        }
        auto animations = root.find("animations");
        if (animations == root.end()) return true;
        if (!animations->is_object()) return Fail("animations", "must be an object");
        for (auto it = animations->begin(); it != animations->end(); ++it) {
            if (!Animation(it.key(), it.value())) return false;
        }
        return true;
    }

    const std::string& Error() const { return error; }

private:
    // Returns false so that a caller can record the problem and leave in one statement. Each call
    // overwrites the message, so callers must return at once for the first problem to be the one
    // reported.
    bool Fail(const std::string& where, const std::string& what) {
        error = where + ": " + what;
        return false;
    }
    static std::string Join(const std::string& where, const char* key) {
        return where.empty() ? std::string(key) : where + "." + key;
    }

    // Optional members: missing keeps the default, the wrong kind fails.
    bool Number(const UnorderedJson& obj, const char* key, float& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number()) return Fail(Join(where, key), "must be a number");
        double v = it->get<double>();
        // The range is tested on the double, before narrowing: 1e39 is finite as a double but has
        // no finite float value.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
            return Fail(Join(where, key), "is out of range");
        }
        out = static_cast<float>(v);
        return true;
    }
    bool Integer(const UnorderedJson& obj, const char* key, int& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        // A value of the wrong kind is read as 0.5, which the whole-number test below then rejects
        // with the same message. The 1e9 limit keeps the cast within a 32-bit int; 2.0 passes as
        // 2.
        double v = it->is_number() ? it->get<double>() : 0.5;
        if (v != std::floor(v) || std::fabs(v) > 1e9) return Fail(Join(where, key), "must be a whole number");
        out = static_cast<int>(v);
        return true;
    }
    bool String(const UnorderedJson& obj, const char* key, std::string& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_string()) return Fail(Join(where, key), "must be a string");
        out = it->get<std::string>();
        return true;
    }

    bool Bone(const UnorderedJson& b, const std::string& where) {
        if (!b.is_object()) return Fail(where, "must be an object");
        BoneData bone;
        if (!String(b, "name", bone.name, where)) return false;
        if (bone.name.empty()) return Fail(Join(where, "name"), "is missing or empty");
        // Names must be unique because parents and timelines refer to bones by name, and FindBone
        // would never reach a second bone of the same name.
        if (rig.FindBone(bone.name) >= 0) return Fail(Join(where, "name"), "\"" + bone.name + "\" is listed twice");
        std::string parent;
        if (!String(b, "parent", parent, where)) return false;
        if (!parent.empty()) {
            // The bone itself is not in the rig yet, so a parent can only be an earlier one. Every
            // parent index is therefore lower than its child's, which rules out cycles and lets
            // transforms be composed in a single pass in index order.
            bone.parent = rig.FindBone(parent);
            if (bone.parent < 0) {
                return Fail(Join(where, "parent"), "\"" + parent + "\" is not a bone listed before it");
            }
        }
        if (!Number(b, "x", bone.x, where) || !Number(b, "y", bone.y, where) ||
            !Number(b, "rotation", bone.rotation, where) || !Number(b, "scaleX", bone.scaleX, where) ||
            !Number(b, "scaleY", bone.scaleY, where) || !String(b, "sprite", bone.sprite, where) ||
            !Integer(b, "order", bone.order, where)) {
            return false;
        }
        rig.bones.push_back(std::move(bone));
        return true;
    }

    bool Keys(const UnorderedJson& obj, const char* kind, KeyTrack& track, const std::string& where, float& lastTime) {
        auto it = obj.find(kind);
        if (it == obj.end()) return true;
        const std::string at = Join(where, kind);
        if (!it->is_array()) return Fail(at, "must be an array of keys");
        // A rotate key has a single number, "value", kept in x; its y stays 0. The other two kinds
        // read "x" and "y".
        const bool rotate = std::string_view(kind) == "rotate";
        // What an axis left out of a key gets: 1 for scale, 0 otherwise. A scale key with only x =
        // 2 thus becomes (2, 1) and does not flatten the bone to zero height.
        const float rest = std::string_view(kind) == "scale" ? 1.0f : 0.0f;
        for (size_t i = 0; i < it->size(); ++i) {
            const UnorderedJson& k = (*it)[i];
            const std::string keyAt = at + "[" + std::to_string(i) + "]";
            if (!k.is_object()) return Fail(keyAt, "must be an object");
            AnimationKey key;
            key.x = key.y = rest;
            // Number accepts a missing member silently, so the required time needs its own test.
            if (!k.contains("time")) return Fail(keyAt, "has no time");
            if (!Number(k, "time", key.time, keyAt)) return false;
            if (key.time < 0) return Fail(Join(keyAt, "time"), "must not be negative");
            // Next searches by halves and depends on this order. Equal times are allowed and make
            // a jump.
            if (!track.keys.empty() && key.time < track.keys.back().time) {
                return Fail(Join(keyAt, "time"), "is earlier than the key before it");
            }
            if (rotate) {
                if (!Number(k, "value", key.x, keyAt)) return false;
            } else if (!Number(k, "x", key.x, keyAt) || !Number(k, "y", key.y, keyAt)) {
                return false;
            }
            std::string curve = "linear";
            if (!String(k, "curve", curve, keyAt)) return false;
            if (curve == "stepped") {
                key.curve = KeyCurve::Stepped;
            } else if (curve != "linear") {
                return Fail(Join(keyAt, "curve"), "\"" + curve + "\" is neither \"linear\" nor \"stepped\"");
            }
            // Carried across all tracks and events of the animation, to become its duration when
            // none is given.
            lastTime = std::max(lastTime, key.time);
            track.keys.push_back(key);
        }
        return true;
    }

    // Builds the animation in a local and stores it in the rig only after every check has passed.
    // The bones must already be parsed, since each timeline keeps a bone index.
    bool Animation(const std::string& animName, const UnorderedJson& a) {
        const std::string where = "animations." + animName;
        if (!a.is_object()) return Fail(where, "must be an object");
        AnimationData anim;
        anim.name = animName;
        float lastTime = 0;
        if (auto bones = a.find("bones"); bones != a.end()) {
            if (!bones->is_object()) return Fail(Join(where, "bones"), "must be an object");
            for (auto it = bones->begin(); it != bones->end(); ++it) {
                const std::string at = Join(where, "bones") + "." + it.key();
                BoneTimelines timelines;
                timelines.bone = rig.FindBone(it.key());
                if (timelines.bone < 0) return Fail(at, "names no bone of the rig");
                if (!it->is_object()) return Fail(at, "must be an object");
                if (!Keys(*it, "rotate", timelines.rotate, at, lastTime) ||
                    !Keys(*it, "translate", timelines.translate, at, lastTime) ||
                    !Keys(*it, "scale", timelines.scale, at, lastTime)) {
                    return false;
                }
                anim.bones.push_back(std::move(timelines));
            }
        }
        // Held apart until the duration is known, because an event may not lie beyond it.
        std::vector<AnimationEvent> events;
        if (auto list = a.find("events"); list != a.end()) {
            if (!list->is_array()) return Fail(Join(where, "events"), "must be an array");
            for (size_t i = 0; i < list->size(); ++i) {
                const UnorderedJson& e = (*list)[i];
                const std::string at = Join(where, "events") + "[" + std::to_string(i) + "]";
                if (!e.is_object()) return Fail(at, "must be an object");
                AnimationEvent event;
                if (!e.contains("time")) return Fail(at, "has no time");
                if (!Number(e, "time", event.time, at) || !String(e, "name", event.name, at)) return false;
                if (event.time < 0) return Fail(Join(at, "time"), "must not be negative");
                if (event.name.empty()) return Fail(Join(at, "name"), "is missing or empty");
                lastTime = std::max(lastTime, event.time);
                events.push_back(std::move(event));
            }
        }
        // Without a "duration" member the animation ends at its latest key or event, or at 0 if it
        // has neither. A given duration replaces that even when it is shorter.
        anim.duration = lastTime;
        if (a.contains("duration")) {
            if (!Number(a, "duration", anim.duration, where)) return false;
            if (anim.duration < 0) return Fail(Join(where, "duration"), "must not be negative");
        }
        for (const AnimationEvent& e : events) {
            // Only events are held to the duration; keys may lie past it. With keys up to 2 and a
            // duration of 1.5 the animation is accepted, but an event at 1.8 fails it. An event
            // exactly at the end is allowed.
            if (e.time > anim.duration) {
                return Fail(Join(where, "events"), "\"" + e.name + "\" lies after the end of the animation");
            }
        }
        // Playback takes the first event as the earliest one, so the list must be in time order.
        // The stable sort keeps events at the same time in the order they were written.
        std::stable_sort(events.begin(), events.end(),
                         [](const AnimationEvent& x, const AnimationEvent& y) { return x.time < y.time; });
        anim.events = std::move(events);
        rig.animations[animName] = std::move(anim);
        return true;
    }

    SkeletonData& rig;
    std::string error;
};

// Never returns null: on any failure the caller gets an empty rig and the reason is logged. The
// source is used for messages, not to read anything.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view jsonText, std::string_view source) {
    auto rig = std::make_shared<SkeletonData>();
    std::optional<UnorderedJson> doc = ParseUnorderedJson(jsonText, source);
    if (!doc) {
        Log::Error("rig {}: not valid JSON; the rig is left empty", source);
        return rig;
    }
    SkeletonParser parser(*rig);
    bool ok = false;
    try {
        ok = parser.Run(*doc);
    } catch (const std::exception& e) {
        // Every access above checks its kind first; this only guards against surprises.
        Log::Error("rig {}: {}; the rig is left empty", source, e.what());
        *rig = SkeletonData{};
        return rig;
    }
    if (!ok) {
        Log::Error("rig {}: {}; the rig is left empty", source, parser.Error());
        *rig = SkeletonData{};
        return rig;
    }
    // Set last, so that it marks only a rig whose whole document was accepted.
    rig->valid = true;
    return rig;
}

namespace {

// One store shared by Preload and Load, created on first use.
ReadAhead<std::shared_ptr<const SkeletonData>>& PreloadedRigs() {
    static ReadAhead<std::shared_ptr<const SkeletonData>> rigs;
    return rigs;
}

// A file that cannot be read gives an empty rig, not null, just as a failed parse does. It is also
// handed to Start as the job for each path, so it should keep its state in locals.
std::shared_ptr<const SkeletonData> ReadAndParse(const std::string& path) {
    ReadResult file = FileSystem::ReadFile(path);
    if (!file.ok) {
        Log::Error("rig {}: cannot read ({}); the rig is left empty", path, file.error);
        return std::make_shared<SkeletonData>();
    }
    return SkeletonData::Parse(file.bytes, path);
}

}  // namespace

void SkeletonData::Preload(const std::vector<std::string>& paths, int threads) {
    if (!PreloadedRigs().Start(paths, threads, ReadAndParse)) {
        Log::Debug("rigs: not all read ahead (no thread to spare)");  // Load parses the rest then
    }
}

// Uses the result read ahead for this path if there is one, and otherwise reads and parses here,
// before returning. Nothing is kept for later calls on that second route: each one builds a
// separate rig, so code that wants to share a rig must pass the pointer on.
std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& path) {
    auto preloaded = PreloadedRigs().Take(path);
    return preloaded.valid() ? preloaded.get() : ReadAndParse(path);
}

}  // namespace snackboard
