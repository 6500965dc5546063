// Skeletal playback: time, loops, events and completions, then the pose and the look-at.
#include "engine/skeleton_animation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ref_remapper.h"
#include "engine/world.h"

namespace snackboard {

namespace {

// A frame that passes more loops than this (a tiny loop, a huge time scale) skips the rest
// instead of stalling the frame with notifications.
constexpr int kMaxLoopsPerAdvance = 100;

// Degrees per radian: multiply to get degrees, divide to get radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// Bit-for-bit equal floats: the same inputs give the same results (-0 and NaN included).
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(Vec3 a, Vec3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

// Brings an angle into (-180, 180], so a turn goes the short way round: 270 gives -90, -180 gives
// 180 and 540 gives 180.
float WrapDegrees(float degrees) {
    // fmod gives an angle under a full turn back as it is, bit for bit; most are.
    if (!(std::fabs(degrees) < 360.0f)) degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees <= -180) degrees += 360;
    return degrees;
}

}  // namespace

// Listeners, the look chain and the blend memo are not copied. pending, model and modelStale go
// together, so a copy can use a finished pose or compute one still owed. Animation pointers stay
// valid because the copy shares the rig that holds them.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Behaviour<SkeletonAnimation>(other),
      timeScale(other.timeScale),
      initialAnimation(other.initialAnimation),
      initialLoop(other.initialLoop),
      lookBone(other.lookBone),
      lookAxisDegrees(other.lookAxisDegrees),
      lookLean(other.lookLean),
      lookLimitDegrees(other.lookLimitDegrees),
      lookSharpness(other.lookSharpness),
      rig(other.rig),
      animation(other.animation),
      loop(other.loop),
      complete(other.complete),
      startPending(other.startPending),
      time(other.time),
      generation(other.generation),
      model(other.model),
      pending(other.pending),
      modelStale(other.modelStale),
      // A template never plays; its clones share what each of them computes.
      headPlaces(other.Owner() && other.Owner()->IsTemplate() ? other.headPlaces : nullptr),
      drawOrder(other.drawOrder),
      lookMode(other.lookMode),
      lookObject(other.lookObject),
      lookPoint(other.lookPoint),
      lookOffset(other.lookOffset) {}

// Returns playback, turn and pose to the rest state; the look target stays. A null rig is allowed
// and leaves no bones to draw.
void SkeletonAnimation::SetSkeleton(std::shared_ptr<const SkeletonData> newRig) {
    rig = std::move(newRig);
    // Copies sharing the old places keep them with the old rig (whose animations may sit where
    // the new one's do).
    headPlaces = rig ? std::make_shared<HeadPlaces>(HeadPlaces{rig.get(), {}}) : nullptr;
    // The memoized table pointer belonged to the places just replaced. HeadPlace looks up a table
    // for a non-null animation, so null here forces a new search.
    headMemoAnimation = nullptr;
    headRig = nullptr;  // a new rig may sit where the old one did: find the head again
    // Tells an Advance further up the call stack, whose listener called this, to stop walking the
    // old animation.
    ++generation;
    animation = nullptr;
    loop = false;
    complete = false;
    startPending = false;
    time = 0;
    lookOffset = 0;
    warnedNoLookBone = false;
    drawOrder.clear();
    model.clear();
    if (!rig) return;
    const auto& bones = rig->Bones();
    for (size_t i = 0; i < bones.size(); ++i) drawOrder.push_back(static_cast<int>(i));
    // Stable, so bones of equal order keep their index order: orders 1, 0, 1 draw as bones 1, 0,
    // 2.
    std::stable_sort(drawOrder.begin(), drawOrder.end(), [&](int x, int y) { return bones[x].order < bones[y].order; });
    ComputeModel(0);
}

// Every check comes before the first change, so a refused call leaves the current animation
// playing. Naming the animation already playing restarts it from 0.
bool SkeletonAnimation::SetAnimation(int track, const std::string& animationName, bool shouldLoop) {
    const std::string who = Owner() ? Owner()->Name() : std::string("(no object)");
    if (track != 0) {
        Log::Warning("SetAnimation on {}: only track 0 exists, not {}; \"{}\" not played", who, track, animationName);
        return false;
    }
    if (!rig) {
        Log::Warning("SetAnimation on {}: no rig; \"{}\" not played", who, animationName);
        return false;
    }
    const AnimationData* found = rig->FindAnimation(animationName);
    if (!found) {
        Log::Warning("SetAnimation on {}: rig \"{}\" has no animation \"{}\"; nothing changed", who, rig->Name(),
                     animationName);
        return false;
    }
    ++generation;
    animation = found;
    loop = shouldLoop;
    complete = false;
    // Makes the first advance include its starting instant, so an event at time 0 fires.
    startPending = true;
    time = 0;
    // Keeps the present head turn, so the head does not snap forward when the animation changes.
    ComputeModel(lookOffset);
    return true;
}

const std::string& SkeletonAnimation::CurrentAnimation() const {
    // Gives the returned reference something to point to when no animation is set.
    static const std::string none;
    return animation ? animation->name : none;
}

float SkeletonAnimation::TrackTime() const { return static_cast<float>(time); }

void SkeletonAnimation::SetLookTarget(Ref<GameObject> target) {
    lookMode = LookMode::Object;
    lookObject = std::move(target);
}

void SkeletonAnimation::SetLookTarget(Vec3 worldPoint) {
    lookMode = LookMode::Point;
    lookObject.Reset();
    lookPoint = worldPoint;
}

// lookOffset is left as it is; later poses bring it back to 0 at the usual blend.
void SkeletonAnimation::ClearLookTarget() {
    lookMode = LookMode::None;
    lookObject.Reset();
}

bool SkeletonAnimation::LookTargetPoint(Vec3& out) const {
    if (lookMode == LookMode::Point) {
        out = lookPoint;
        return true;
    }
    if (lookMode == LookMode::Object && lookObject) {
        out = lookObject->Position();
        return true;
    }
    return false;
}

void SkeletonAnimation::Awake() {
    // An animation chosen before Awake, or copied from another component, wins over the initial
    // one.
    if (!initialAnimation.empty() && !animation) SetAnimation(0, initialAnimation, initialLoop);
}

void SkeletonAnimation::Update() { Advance(GetWorld().time.deltaTime); }

void SkeletonAnimation::VisitRefs(RefRemapper& remap) { remap(lookObject); }

// Asked after each listener call: it may have changed the animation or rig, which moves
// generation, or ended this component.
bool SkeletonAnimation::StillCurrent(uint64_t expected) const { return generation == expected && IsAlive(); }

// Fires events in (from, to], or [from, to] when fromClosed. The open start keeps an event from
// firing twice: one at 0.6 fires in the step 0.5 to 0.6 and is skipped in the step 0.6 to 0.7.
// Events must be in time order for the early break.
void SkeletonAnimation::FireEvents(double from, bool fromClosed, double to, uint64_t expected,
                                   std::shared_ptr<const SkeletonData>& keep) {
    for (const AnimationEvent& event : animation->events) {
        if (event.time > to) break;
        if (event.time < from || (!fromClosed && event.time == from)) continue;
        if (!onEvent) continue;
        // Holds the rig before the listener runs, because the event's name and the list being
        // walked live in it and the listener may replace it.
        if (!keep) keep = rig;
        auto listener = onEvent;  // the listener may replace itself
        listener(event.name);
        // Leaves before the loop touches the animation again; the caller repeats the check and
        // stops too.
        if (!StillCurrent(expected)) return;
    }
}

// Moves time on, fires events and completions, then poses. The look-at uses the unscaled frame
// time, so the head keeps turning at a timeScale of 0. Negative deltas and scales count as 0.
void SkeletonAnimation::Advance(float deltaSeconds) {
    if (!rig) return;
    // Listeners may swap the rig or the animation; what this advance walks is kept alive from the
    // first listener on (most frames call none, and spare the count's atomic updates).
    std::shared_ptr<const SkeletonData> keep;
    float frame = std::max(0.0f, deltaSeconds);
    float step = frame * std::max(0.0f, timeScale);
    // A finished animation that does not loop stays at its end, yet is still posed below so that
    // the look-at goes on.
    if (animation && !(loop == false && complete)) {
        const AnimationData& anim = *animation;
        // Taken before any listener runs; a different generation afterwards means the locals here
        // describe an animation no longer playing.
        const uint64_t expected = generation;
        const double duration = anim.duration;
        const bool first = startPending;
        startPending = false;
        auto notifyComplete = [&] {
            if (!onComplete) return;
            if (!keep) keep = rig;
            auto listener = onComplete;
            listener(anim.name);
        };
        double t = time + step;
        double from = time;
        bool closed = first;
        // Handled apart, since the loop below takes duration off t and could not get under a
        // duration of 0. The first advance plays it even with no step; with loop set it completes
        // again on each advance that moves on.
        if (duration <= 0) {
            // Every advance that moves on plays the whole of an empty animation.
            if (!first && step <= 0) {
                Pose(frame);
                return;
            }
            time = 0;
            if (!loop) complete = true;
            FireWindow(0, true, 0, expected, keep);
            // Returning without Pose is right here: the listener's SetAnimation or SetSkeleton has
            // already requested the model for the new state.
            if (!StillCurrent(expected)) return;
            notifyComplete();
            if (!StillCurrent(expected)) return;
        } else if (!loop) {
            // The end is clamped and the overshoot dropped: 0.9 plus a step of 0.3 in a 1 second
            // animation stops at 1 and completes.
            time = std::min(t, duration);
            if (t >= duration) complete = true;
            FireWindow(from, closed, time, expected, keep);
            if (!StillCurrent(expected)) return;
            if (complete) {
                notifyComplete();
                if (!StillCurrent(expected)) return;
            }
        } else {
            // Each pass plays up to the end or to t. With duration 1, time 0.8 and step 1.5, t is
            // 2.3: it plays (0.8, 1], completes, plays [0, 1], completes, then plays [0, 0.3] and
            // stops at 0.3.
            for (int loops = 0;; ++loops) {
                if (t < duration) {
                    time = t;
                    FireWindow(from, closed, t, expected, keep);
                    if (!StillCurrent(expected)) return;
                    break;
                }
                if (loops == kMaxLoopsPerAdvance) {
                    time = std::fmod(t, duration);
                    break;
                }
                // Listeners can read the time: events of the closing stretch see the full
                // duration, the completion sees 0.
                time = duration;
                FireWindow(from, closed, duration, expected, keep);
                if (!StillCurrent(expected)) return;
                time = 0;
                notifyComplete();
                if (!StillCurrent(expected)) return;
                t -= duration;
                from = 0;
                // After a wrap the window includes 0, so an event at the very start fires on each
                // lap.
                closed = true;
            }
        }
    }
    Pose(frame);
}

// Keys are relative to the rest pose already in locals: rotation and translation add to it, scale
// multiplies it.
void SkeletonAnimation::ApplyTimelines(const BoneTimelines& timelines, float at) const {
    Local& l = locals[timelines.bone];
    float x = 0, y = 0;
    if (!timelines.rotate.Empty()) {
        timelines.rotate.Sample(at, x, y);
        l.rotation += x;
    }
    if (!timelines.translate.Empty()) {
        timelines.translate.Sample(at, x, y);
        l.x += x;
        l.y += y;
    }
    if (!timelines.scale.Empty()) {
        x = y = 1;
        timelines.scale.Sample(at, x, y);
        l.scaleX *= x;
        l.scaleY *= y;
    }
}

// Starts from the rest pose on each call, so timeline values do not pile up from one pose to the
// next. With no animation the rest pose is the result.
void SkeletonAnimation::SampleLocals(const AnimationData* anim, double atTime) const {
    const auto& bones = rig->Bones();
    const size_t n = bones.size();
    locals.resize(n);
    for (size_t i = 0; i < n; ++i)
        locals[i] = {bones[i].x, bones[i].y, bones[i].rotation, bones[i].scaleX, bones[i].scaleY};
    if (!anim) return;
    const float at = static_cast<float>(atTime);
    for (const BoneTimelines& timelines : anim->bones) ApplyTimelines(timelines, at);
}

// Samples just the head and its ancestors, so aiming needs no full pose. The chain is rebuilt when
// the generation, head or animation changes; otherwise its key samplers are reused. changedFrom
// tells ComposeLookChain how much to redo.
void SkeletonAnimation::SampleLookChain(int head) {
    const auto& bones = rig->Bones();
    LookChain& chain = lookChain;
    if (chain.generation != generation || chain.head != head || chain.animation != animation) {
        chain.generation = generation;
        chain.head = head;
        chain.animation = animation;
        chain.bones.clear();
        // Slot 0 is the head and the last slot its topmost ancestor: head 5 with parent 2 and
        // grandparent 0 gives 5, 2, 0.
        for (int i = head; i >= 0 && i < static_cast<int>(bones.size()); i = bones[i].parent) chain.bones.push_back(i);
        std::vector<int> slotOf(bones.size(), -1);
        for (size_t c = 0; c < chain.bones.size(); ++c)
            slotOf[static_cast<size_t>(chain.bones[c])] = static_cast<int>(c);
        chain.channels.clear();
        if (animation) {
            using Kind = LookChain::Channel::Kind;
            for (const BoneTimelines& timelines : animation->bones) {
                const int slot = slotOf[static_cast<size_t>(timelines.bone)];
                // A bone outside the chain cannot move the head, so its tracks are left out.
                if (slot < 0) continue;
                auto add = [&](const KeyTrack& track, Kind kind) {
                    if (!track.Empty())
                        chain.channels.push_back({SkeletonKeySampler(&track), static_cast<size_t>(slot), kind});
                };
                add(timelines.rotate, Kind::Rotate);
                add(timelines.translate, Kind::Translate);
                add(timelines.scale, Kind::Scale);
            }
        }
        // Grouped by bone; a bone's own tracks keep the order the full pose applies them in.
        std::stable_sort(chain.channels.begin(), chain.channels.end(),
                         [](const LookChain::Channel& x, const LookChain::Channel& y) { return x.slot < y.slot; });
        chain.rest.clear();
        for (int i : chain.bones) {
            const BoneData& b = bones[static_cast<size_t>(i)];
            chain.rest.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
        }
        chain.sampled = chain.rest;
        chain.composed.resize(chain.bones.size());
        // The stored transforms belong to another chain; this makes ComposeLookChain redo all of
        // them.
        chain.composedValid = false;
    }
    // -1 means no bone moved, and stays so on the early return below.
    chain.changedFrom = -1;
    const float at = static_cast<float>(time);
    // The same keys at the same time give the same values.
    if (chain.composedValid && (chain.channels.empty() || SameBits(at, chain.sampledAt))) return;
    chain.sampledAt = at;
    LookChain::Channel* const end = chain.channels.data() + chain.channels.size();
    // Each outer pass takes one bone and the inner loop uses up its channels, which works because
    // they are grouped by slot. Bones without channels keep the rest values set at the rebuild.
    for (LookChain::Channel* channel = chain.channels.data(); channel != end;) {
        const size_t slot = channel->slot;
        Local l = chain.rest[slot];
        for (; channel != end && channel->slot == slot; ++channel) {
            float x = 1, y = 1;  // every track here has keys, so the sampler sets both
            channel->sampler.Sample(at, x, y);
            switch (channel->kind) {
                case LookChain::Channel::Kind::Rotate: l.rotation += x; break;
                case LookChain::Channel::Kind::Translate:
                    l.x += x;
                    l.y += y;
                    break;
                case LookChain::Channel::Kind::Scale:
                    l.scaleX *= x;
                    l.scaleY *= y;
                    break;
            }
        }
        Local& was = chain.sampled[slot];
        if (!SameBits(l.x, was.x) || !SameBits(l.y, was.y) || !SameBits(l.rotation, was.rotation) ||
            !SameBits(l.scaleX, was.scaleX) || !SameBits(l.scaleY, was.scaleY)) {
            was = l;
            // The largest slot is the one nearest the root, and everything below depends on it: if
            // slots 0 and 2 moved, 2, 1 and 0 are composed again.
            chain.changedFrom = std::max(chain.changedFrom, static_cast<int>(slot));
        }
    }
}

// The rig and name are stored beside the index to show what it was found for. Pose takes a
// negative index as no such bone.
void SkeletonAnimation::FindHead() {
    headRig = rig.get();
    headName = lookBone;
    headIndex = rig ? rig->FindBone(lookBone) : -1;
}

// Builds scale, then rotation, then translation, and puts the parent's transform in front. a and b
// are the turned x axis, c and d the y axis: 90 degrees with scale 2, 1 gives about 0, 2, -1, 0.
inline SkeletonAnimation::Affine SkeletonAnimation::Compose(Local l, const Affine* parent) {
    float cs = 1, sn = 0;  // the exact cosine and sine of +0, the most common angle
    // -0 takes the long way because its sine is -0, and the shortcut would change the sign bit of
    // the result.
    if (l.rotation != 0 || std::signbit(l.rotation)) {
        float r = l.rotation / kDegrees;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    Affine local{cs * l.scaleX, sn * l.scaleX, -sn * l.scaleY, cs * l.scaleY, l.x, l.y};
    if (!parent) return local;
    const Affine& p = *parent;
    return {p.a * local.a + p.c * local.b,          p.b * local.a + p.d * local.b,
            p.a * local.c + p.c * local.d,          p.b * local.c + p.d * local.d,
            p.a * local.tx + p.c * local.ty + p.tx, p.b * local.tx + p.d * local.ty + p.ty};
}

// Reads the parent's finished model, so a parent must be composed before its children.
void SkeletonAnimation::ComposeBone(size_t i, int head, float headOffset) const {
    const BoneData& bone = rig->Bones()[i];
    Local l = locals[i];
    if (static_cast<int>(i) == head) l.rotation += headOffset;
    model[i] = Compose(l, bone.parent < 0 ? nullptr : &model[bone.parent]);
}

const SkeletonAnimation::Affine& SkeletonAnimation::ComposeLookChain() {
    LookChain& chain = lookChain;
    const int n = static_cast<int>(chain.bones.size());
    // From the highest bone whose values moved down to the head; bones[0] is the head, each next
    // one the parent of the one before. Bones above it keep their models.
    const int from = chain.composedValid ? chain.changedFrom : n - 1;
    for (int c = from; c >= 0; --c) {
        Local turned = chain.sampled[static_cast<size_t>(c)];
        // Adding +0 turns a rotation of -0 into +0, which keeps the result bit for bit equal to
        // the full pose with no turn.
        if (c == 0) turned.rotation += 0.0f;  // the head, with no turn on top (as ComposeBone adds it)
        chain.composed[static_cast<size_t>(c)] =
            Compose(turned, c + 1 < n ? &chain.composed[static_cast<size_t>(c) + 1] : nullptr);
    }
    chain.headChanged = from >= 0;
    chain.composedValid = true;
    return chain.composed[0];
}

void SkeletonAnimation::ComputeModel(float headOffset) {
    if (!rig) return;
    ComputeModel(headOffset, HeadIndex());
}

// Records what to pose and does no work; EnsureModel computes it when a bone is read. Several
// requests between reads cost one computation, and the last one wins.
void SkeletonAnimation::ComputeModel(float headOffset, int head) {
    if (!rig) return;
    pending = {animation, time, headOffset, head};
    modelStale = true;
}

// Works from the values in pending, so the pose matches the request even if time has moved since.
void SkeletonAnimation::EnsureModel() const {
    if (!modelStale) return;
    modelStale = false;
    if (!rig) return;
    SampleLocals(pending.animation, pending.time);
    const size_t n = rig->Bones().size();
    model.resize(n);
    // Ascending order relies on parents having lower indices than their children.
    for (size_t i = 0; i < n; ++i) ComposeBone(i, pending.head, pending.headOffset);
}

namespace {

constexpr size_t kHeadTableFirst = 256;     // slots a table starts with
constexpr size_t kHeadTableMost = 1 << 12;  // beyond this a table starts over (128 kB)

}  // namespace

// Claims a slot for a time not yet in the table; the caller must fill it. At most half the slots
// are used: the 129th entry of a 256 slot table doubles it to 512. Growing or starting over moves
// the entries, so slot pointers from before are no longer valid.
SkeletonAnimation::HeadAt* SkeletonAnimation::HeadTable::Add(uint32_t bits) {
    if (2 * (count + 1) > slots.size()) {
        std::vector<HeadAt> old;
        old.swap(slots);
        // The largest table starts over rather than grow without end.
        const bool grow = !old.empty() && old.size() < kHeadTableMost;
        slots.assign(grow ? 2 * old.size() : kHeadTableFirst, HeadAt{});
        count = 0;
        for (const HeadAt& at : old) {
            // When starting over, the old entries are dropped; they are composed again when their
            // times come up.
            if (!grow || at.time == kNoTime) continue;
            *Find(at.time) = at;
            ++count;
        }
    }
    ++count;
    return Find(bits);
}

// Places found for another rig are replaced, not cleared, since copies may still share them. The
// memo then spares the map lookup while the animation and head stay the same.
void SkeletonAnimation::FindHeadTable(int head) {
    if (!headPlaces || headPlaces->rig != rig.get())
        headPlaces = std::make_shared<HeadPlaces>(HeadPlaces{rig.get(), {}});
    headMemoAnimation = animation;
    headMemoHead = head;
    headMemoTable = &headPlaces->tables[{animation, head}];  // stays put as the map grows
}

// Gives the head's position and facing before any look turn, in the rig's space. A known time is
// answered from the table, otherwise the chain is composed and stored. Returns null with no
// animation or a NaN time, when nothing is stored; the three outputs are set either way.
inline SkeletonAnimation::HeadAt* SkeletonAnimation::HeadPlace(int head, float& x, float& y, float& facing) {
    const float at = static_cast<float>(time);
    const uint32_t bits = std::bit_cast<uint32_t>(at);
    HeadTable* table = nullptr;
    // The chain's result depends on the rig, the animation, the head and the time alone.
    if (animation && !std::isnan(at)) {
        if (headMemoAnimation != animation || headMemoHead != head) FindHeadTable(head);
        table = headMemoTable;
        // Find may return a slot that does not hold this time, so the key is compared as well.
        if (HeadAt* kept = table->Find(bits); kept && kept->time == bits) {
            x = kept->x;
            y = kept->y;
            facing = kept->facing;
            return kept;
        }
    }
    return ComposeHeadPlace(head, bits, table, x, y, facing);
}

SkeletonAnimation::HeadAt* SkeletonAnimation::ComposeHeadPlace(int head, uint32_t bits, HeadTable* table, float& x,
                                                               float& y, float& facing) {
    // Where the animation alone points the head: only its chain of bones is needed.
    SampleLookChain(head);
    const Affine& m = ComposeLookChain();
    // The angle follows from the head's transform alone, so the arctangent is skipped while that
    // has not moved. It is in radians.
    if (lookChain.headChanged) lookChain.facing = std::atan2(m.b, m.a);
    x = m.tx;
    y = m.ty;
    facing = lookChain.facing;
    if (!table) return nullptr;
    HeadAt* kept = table->Add(bits);
    *kept = {bits, x, y, facing};
    return kept;
}

// Works out the turn that points the head at the target, limits it, moves lookOffset towards it
// and requests the model. With no usable target the desired turn is 0, so the head eases back to
// its animation.
void SkeletonAnimation::Pose(float frameSeconds) {
    float desired = 0;
    Vec3 target;
    const int head = HeadIndex();  // the pose below records it too
    if (LookTargetPoint(target)) {
        if (head < 0) {
            // Warned once until a new rig is set, as this runs on every advance.
            if (!warnedNoLookBone) {
                warnedNoLookBone = true;
                Log::Warning("look target on {}: rig \"{}\" has no bone \"{}\"",
                             Owner() ? Owner()->Name() : std::string("(no object)"), rig->Name(), lookBone);
            }
        } else if (Owner()) {
            float headX, headY, headFacing;
            HeadAt* place = HeadPlace(head, headX, headY, headFacing);
            // The target in the owner's space: the same while neither moved.
            const uint64_t stamp = Owner()->WorldPoseStamp();
            if (!lookChain.localValid || lookChain.ownerStamp != stamp || !SameBits(lookChain.target, target)) {
                lookChain.local = Owner()->InverseTransformPoint(target);
                lookChain.ownerStamp = stamp;
                lookChain.target = target;
                lookChain.localValid = true;
            }
            const Vec3 local = lookChain.local;
            float dx = local.x - headX, dy = local.y - headY;
            // Closer than 0.00001 units, where rounding would decide the direction.
            if (dx * dx + dy * dy < 1e-10f) {
                desired = lookOffset;  // on the bone itself: no direction, keep the turn
            } else {
                float aim;
                // The place fixes the head's position, so an equal local target means an equal
                // angle. Copies sharing the table can reuse it even if another one computed it.
                if (place && place->aimed && SameBits(place->localX, local.x) && SameBits(place->localY, local.y)) {
                    aim = place->aim;  // guests of one template stand alike: from this place, this target
                } else {
                    // The component's own memo serves when the shared place has no matching angle,
                    // as when the head stands still but the time differs.
                    if (!lookChain.aimValid || !SameBits(lookChain.aimX, dx) || !SameBits(lookChain.aimY, dy)) {
                        lookChain.aim = std::atan2(dy, dx) * kDegrees;
                        lookChain.aimX = dx;
                        lookChain.aimY = dy;
                        lookChain.aimValid = true;
                    }
                    aim = lookChain.aim;
                    if (place) {
                        place->aimed = true;
                        place->localX = local.x;
                        place->localY = local.y;
                        place->aim = aim;
                    }
                }
                float facing = headFacing * kDegrees + lookAxisDegrees;
                // clamp needs its lower bound not above the upper one, so a negative limit counts
                // by its size.
                float limit = std::fabs(lookLimitDegrees);
                // Aim 170 and facing -170 differ by 340, which wraps to -20, the short way. With a
                // limit of 15 the turn becomes -15, or 15 with lookLean.
                float turn = WrapDegrees(aim - facing);
                desired = std::clamp(lookLean ? -turn : turn, -limit, limit);
            }
        }
    }
    // A sharpness of 0 or less keeps the blend at 1, and the head snaps to the desired turn.
    float blend = 1;
    if (lookSharpness > 0) {
        if (!blendValid || !SameBits(blendSharpness, lookSharpness) || !SameBits(blendFrame, frameSeconds)) {
            // Exponential easing makes the result independent of how time is split: sharpness 10
            // over 0.1 seconds covers about 63% of the gap, and two frames of 0.05 cover the same
            // for a fixed target.
            lastBlend = 1 - std::exp(-lookSharpness * frameSeconds);
            blendSharpness = lookSharpness;
            blendFrame = frameSeconds;
            blendValid = true;
        }
        blend = lastBlend;
    }
    lookOffset += (desired - lookOffset) * blend;
    ComputeModel(lookOffset, head);
}

// Laid out like Compose's result, so MakePose can put it in front of a bone's model to reach world
// space.
SkeletonAnimation::Affine SkeletonAnimation::OwnerTransform() const {
    if (!Owner()) return {};
    Vec3 p = Owner()->Position();
    Vec3 s = Owner()->LossyScale();
    float r = Owner()->WorldRotation() / kDegrees;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

// Needs EnsureModel to have run and an index within the rig. The returned pose points into the
// rig's bones, so it must not outlive the rig.
BonePose SkeletonAnimation::MakePose(int index, const Affine& o) const {
    const Affine& m = model[index];
    Affine w{o.a * m.a + o.c * m.b, o.b * m.a + o.d * m.b,          o.a * m.c + o.c * m.d,
             o.b * m.c + o.d * m.d, o.a * m.tx + o.c * m.ty + o.tx, o.b * m.tx + o.d * m.ty + o.ty};
    BonePose pose;
    pose.index = index;
    pose.bone = &rig->Bones()[index];
    pose.position = {w.tx, w.ty, Owner() ? Owner()->Position().z : 0};
    pose.rotation = std::atan2(w.b, w.a) * kDegrees;
    float sx = std::hypot(w.a, w.b);
    // The determinant over the x length gives y scale a sign, so mirroring survives: x axis (-1,
    // 0) with y axis (0, 1) gives rotation 180 and scale 1, -1. With an x length of 0 the plain y
    // length is used.
    pose.scale = {sx, sx != 0 ? (w.a * w.d - w.b * w.c) / sx : std::hypot(w.c, w.d)};
    return pose;
}

// Lists bones in draw order, not index order; BonePose keeps the index. Without a rig the list is
// empty.
std::vector<BonePose> SkeletonAnimation::PosedBones() const {
    std::vector<BonePose> out;
    EnsureModel();
    if (!rig || model.size() != rig->Bones().size()) return out;
    Affine o = OwnerTransform();
    out.reserve(drawOrder.size());
    for (int index : drawOrder) out.push_back(MakePose(index, o));
    return out;
}

// A missing rig or unknown bone is logged and falls back to the object's position, or the zero
// vector without an owner, so callers get a usable point.
Vec3 SkeletonAnimation::BonePosition(const std::string& boneName) const {
    EnsureModel();
    int index = rig && model.size() == rig->Bones().size() ? rig->FindBone(boneName) : -1;
    if (index < 0) {
        Log::Warning("BonePosition on {}: no bone \"{}\"; using the object's position",
                     Owner() ? Owner()->Name() : std::string("(no object)"), boneName);
        return Owner() ? Owner()->Position() : Vec3{};
    }
    return MakePose(index, OwnerTransform()).position;
}

}  // namespace snackboard
