// Fuzz target: a guest rig (skeleton JSON), then one pass over every animation it holds.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/skeleton_data.h"
#include "fuzz_input.h"

using namespace snackboard;
using namespace snackboard::fuzz;

// Parses the input as a rig and checks what users of a rig rely on: bone order, lookup by name,
// timelines that point at real bones and sorted keys. A rig that is not valid must hold no bones
// or animations, and the run ends there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    auto rig = SkeletonData::Parse(AsText(data, size), "fuzz.json");
    Expect(rig != nullptr, "a parse always gives a rig");
    if (!rig->IsValid()) {
        Expect(rig->Bones().empty() && rig->Animations().empty(), "a rig that is not valid is empty");
        return 0;
    }
    const auto& bones = rig->Bones();
    for (size_t i = 0; i < bones.size(); ++i) {
        // For bone 2 the parents 1, 0 and any negative number pass, while 2 itself fails.
        Expect(bones[i].parent < static_cast<int>(i), "parents come before their children");
        // Any index will do, so two bones sharing a name still pass.
        Expect(rig->FindBone(bones[i].name) >= 0, "every bone is found by name");
    }
    for (const auto& [name, animation] : rig->Animations()) {
        Expect(rig->FindAnimation(name) == &animation, "every animation is found by name");
        for (const BoneTimelines& timeline : animation.bones) {
            Expect(timeline.bone >= 0 && timeline.bone < static_cast<int>(bones.size()), "timelines name real bones");
            for (const KeyTrack* track : {&timeline.rotate, &timeline.translate, &timeline.scale}) {
                for (size_t k = 1; k < track->keys.size(); ++k) {
                    // Equal times pass: 0, 1, 1 is sorted, 0, 2, 1 is not.
                    Expect(!(track->keys[k].time < track->keys[k - 1].time), "keys are sorted by time");
                }
                float x = 0;
                float y = 0;
                // Before the start, both ends, the middle and past the end; tracks without keys
                // are sampled too.
                for (float t : {-1.0f, 0.0f, animation.duration * 0.5f, animation.duration, animation.duration + 1}) {
                    track->Sample(t, x, y);
                }
            }
        }
    }
    return 0;
}
