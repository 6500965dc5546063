// SkeletonAnimation: plays a rig's animations on the owner object, with completion and event
// notifications, a head that turns toward a target, and the posed bones for the renderer.
//
// Listeners are not copied with the component: a template clone starts with none, so set
// onComplete / onEvent on the clone after Instantiate (a listener set on a template would point at
// the template). The rig, the playing animation and the look target are copied; a look target
// inside the template points inside the clone.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/ref.h"
#include "engine/skeleton_data.h"
#include "engine/skeleton_key_sampler.h"

namespace snackboard {

class GameObject;

// One bone as drawn this frame, in world space.
struct BonePose {
    int index = -1;
    const BoneData* bone = nullptr;  // name, sprite and draw order; owned by the rig
    Vec3 position;
    float rotation = 0;  // degrees counter-clockwise, the direction of the bone's x axis
    Vec2 scale{1, 1};
};

class SkeletonAnimation : public Behaviour<SkeletonAnimation> {
public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other);
    SkeletonAnimation& operator=(const SkeletonAnimation&) = delete;

    // Takes the rig and shows its rest pose; whatever played stops without a completion.
    void SetSkeleton(std::shared_ptr<const SkeletonData> rig);
    const SkeletonData* Skeleton() const { return rig.get(); }

    // Replaces what plays at once, from its start; the replaced animation gets no completion.
    // Only track 0 exists. An unknown name or another track logs a warning and changes nothing.
    bool SetAnimation(int track, const std::string& animationName, bool loop);
    const std::string& CurrentAnimation() const;  // empty when nothing plays
    bool IsLooping() const { return loop; }
    // A non-looping animation that reached its end (and holds its last pose).
    bool IsComplete() const { return complete; }
    // Time within the current loop, 0 .. duration.
    float TrackTime() const;

    float timeScale = 1;  // negative counts as 0
    // Played when the object first becomes active, unless something was set before.
    std::string initialAnimation;
    bool initialLoop = true;

    // At the end of every play and of every loop of a looping animation.
    std::function<void(const std::string& animationName)> onComplete;
    // As playback passes a keyed event's time, on every loop; events at time 0 fire at the start.
    std::function<void(const std::string& eventName)> onEvent;

    // Turns lookBone's look axis toward the target (or leans it, below), at most lookLimitDegrees either way from the
    // animated pose, easing there at lookSharpness (per second). A destroyed target counts as none.
    void SetLookTarget(Ref<GameObject> target);
    void SetLookTarget(Vec3 worldPoint);
    void ClearLookTarget();  // eases back to the animated pose
    float LookOffsetDegrees() const { return lookOffset; }
    std::string lookBone = "head";
    // The bone axis the turn is measured from, degrees counter-clockwise from its x axis.
    float lookAxisDegrees = 0;
    // Lean rather than aim: the turn goes the other way, so the bone's far end tips toward the
    // target. A head measured from its chin (-90) with a lean stays upright for a target straight
    // below and tips its crown toward a target on either side.
    bool lookLean = false;
    float lookLimitDegrees = 25;
    float lookSharpness = 12;

    // World-space bones in draw order (bone order, then by order stable); empty without a rig.
    std::vector<BonePose> PosedBones() const;
    // A bone's world position; an unknown name logs a warning and gives the owner's position.
    Vec3 BonePosition(const std::string& boneName) const;

    // Advances playback by deltaSeconds (before timeScale) and poses the bones; Update runs it
    // with the world's frame time.
    void Advance(float deltaSeconds);

    void Awake() override;
    void Update() override;
    void VisitRefs(RefRemapper& remap) override;

private:
    // 2D affine transform: x axis (a, b), y axis (c, d), translation (tx, ty).
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    };
    struct Local {
        float x, y, rotation, scaleX, scaleY;
    };
    enum class LookMode { None, Object, Point };

    // The events from `from` (itself only when fromClosed) to `to`; most windows hold none.
    void FireWindow(double from, bool fromClosed, double to, uint64_t expected,
                    std::shared_ptr<const SkeletonData>& keep) {
        if (!animation->events.empty() && !(animation->events.front().time > to))
            FireEvents(from, fromClosed, to, expected, keep);
    }
    void FireEvents(double from, bool fromClosed, double to, uint64_t generation,
                    std::shared_ptr<const SkeletonData>& keep);
    bool StillCurrent(uint64_t generation) const;
    void Pose(float lookDelta);
    // Rest pose plus the animation at the given time, per bone, into locals.
    void SampleLocals(const AnimationData* anim, double at) const;
    // The same for the head's chain of bones only, at the current time (the rest keep stale values).
    void SampleLookChain(int head);
    void ApplyTimelines(const BoneTimelines& timelines, float at) const;
    // The bone's model transform from locals (its parent's must be done), the head turned by headOffset.
    void ComposeBone(size_t index, int head, float headOffset) const;
    // The head's model transform as the animation alone poses it, from the sampled chain.
    const Affine& ComposeLookChain();
    static Affine Compose(Local l, const Affine* parent);
    // Records the pose to show: the bones are composed only when something reads them.
    void ComputeModel(float headOffset);
    void ComputeModel(float headOffset, int head);
    void EnsureModel() const;
    // lookBone's index in the rig, looked up again only when either changes.
    int HeadIndex() {
        if (headRig != rig.get() || headName != lookBone) FindHead();
        return headIndex;
    }
    void FindHead();
    Affine OwnerTransform() const;
    BonePose MakePose(int index, const Affine& owner) const;
    bool LookTargetPoint(Vec3& out) const;

    std::shared_ptr<const SkeletonData> rig;
    const AnimationData* animation = nullptr;  // points into rig
    bool loop = false;
    bool complete = false;
    bool startPending = false;  // the first advance also takes events at time 0
    double time = 0;            // within the current loop
    uint64_t generation = 0;    // bumps on every change of animation
    // Bones relative to the owner object, composed from the pending pose on the first read.
    mutable std::vector<Affine> model;
    struct PendingPose {
        const AnimationData* animation = nullptr;
        double time = 0;
        float headOffset = 0;
        int head = -1;
    };
    PendingPose pending;
    mutable bool modelStale = false;
    mutable std::vector<Local> locals;  // scratch of the pose, kept to spare an allocation per frame
    // The head and its ancestors, and the animation's timelines on them: the look-at samples only
    // these every frame. Kept until the rig, the animation or the head changes.
    struct LookChain {
        uint64_t generation = ~uint64_t{0};
        int head = -1;
        const AnimationData* animation = nullptr;
        std::vector<int> bones;  // the head first, then each one's parent
        // One keyed track on a chain bone, with the segment it was last sampled in.
        struct Channel {
            enum class Kind : uint8_t { Rotate, Translate, Scale };
            SkeletonKeySampler sampler;
            size_t slot = 0;  // index into bones
            Kind kind = Kind::Rotate;
        };
        // By chain bone; a bone's tracks in the order the full pose applies them.
        std::vector<Channel> channels;
        std::vector<Local> rest;  // each chain bone's rest values
        // Each chain bone's values and model as last composed (same order as bones): a bone whose
        // values and parent are as they were keeps its model. Most frames move few of them.
        std::vector<Local> sampled;
        std::vector<Affine> composed;
        bool composedValid = false;
        float sampledAt = 0;      // the time the values were sampled at
        int changedFrom = -1;     // the highest bone whose values moved at the last sample
        bool headChanged = true;  // at the last compose
        float facing = 0;         // the head's x axis, radians, from its last model
        // The target in the owner's space, kept while the owner's pose and the target stay.
        uint64_t ownerStamp = 0;
        Vec3 target;
        Vec3 local;
        bool localValid = false;
        // The aim toward the target, kept while the target sits at the same place from the head.
        float aimX = 0, aimY = 0;
        float aim = 0;
        bool aimValid = false;
    };
    LookChain lookChain;
    // Where the animation alone puts the head (its place and facing) by animation, head bone and
    // time: an animation replays the same times from its start (and a loop's drift comes round
    // again), so most frames find theirs here instead of sampling and composing the chain. Clones
    // of one template share theirs, as they hold its rig; a new rig starts an empty one.
    static constexpr uint32_t kNoTime = ~uint32_t{0};  // a NaN, and NaN times are never kept
    struct HeadAt {
        uint32_t time = kNoTime;  // the time's bits
        float x = 0, y = 0, facing = 0;
        // The last aim from here, toward a target at local (in the owner's space).
        bool aimed = false;
        float localX = 0, localY = 0, aim = 0;
    };
    // Open addressing by a hash of the time, kept at most half full.
    struct HeadTable {
        std::vector<HeadAt> slots;
        size_t count = 0;
        // The entry for bits, or the empty slot it would take.
        HeadAt* Find(uint32_t bits) {
            if (slots.empty()) return nullptr;
            const size_t mask = slots.size() - 1;
            for (size_t i = Slot(bits);; i = (i + 1) & mask) {
                HeadAt& at = slots[i];
                if (at.time == bits || at.time == kNoTime) return &at;
            }
        }
        size_t Slot(uint32_t bits) const {
            // The top bits of a Fibonacci hash; the size is a power of two.
            return static_cast<size_t>((bits * 2654435761u) >> (32 - std::countr_zero(slots.size())));
        }
        HeadAt* Add(uint32_t bits);  // the slot for a new time, growing or starting over when full
    };
    struct HeadPlaces {
        const SkeletonData* rig = nullptr;
        std::map<std::pair<const AnimationData*, int>, HeadTable> tables;  // by animation and head
    };
    // Also gives the kept entry, if any, which holds until the next new time.
    HeadAt* HeadPlace(int head, float& x, float& y, float& facing);
    void FindHeadTable(int head);
    // From the chain, kept in table when there is one.
    HeadAt* ComposeHeadPlace(int head, uint32_t bits, HeadTable* table, float& x, float& y, float& facing);
    std::shared_ptr<HeadPlaces> headPlaces;
    int headMemoHead = -1;
    const AnimationData* headMemoAnimation = nullptr;
    HeadTable* headMemoTable = nullptr;
    const SkeletonData* headRig = nullptr;
    std::string headName;
    int headIndex = -1;
    std::vector<int> drawOrder;

    LookMode lookMode = LookMode::None;
    Ref<GameObject> lookObject;
    Vec3 lookPoint;
    float lookOffset = 0;
    bool warnedNoLookBone = false;
    // The ease toward the look target for the last frame time and sharpness (frames repeat both).
    float blendSharpness = 0;
    float blendFrame = 0;
    float lastBlend = 0;
    bool blendValid = false;
};

}  // namespace snackboard
