// Pointer and text input: a quiet frame skips the queue, and every frame reads as if it had not.
#include "engine/input.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace snackboard {
namespace {

// What the game and the UI can read of an input after a frame.
struct Seen {
    bool down, held, up, rawDown, rawHeld, rawUp, captured;
    Vec2 position, press;
    std::vector<std::string> text;
    bool operator==(const Seen&) const = default;
};

Seen Read(const Input& input) {
    Seen s{input.GetMouseButtonDown(),
           input.GetMouseButton(),
           input.GetMouseButtonUp(),
           input.RawDown(),
           input.RawHeld(),
           input.RawUp(),
           input.IsCapturedByUi(),
           input.MousePosition(),
           input.PressPosition(),
           {}};
    for (const TextEvent& e : input.TextEvents()) s.text.push_back(e.text);
    return s;
}

// Against an input that applies its queue every frame: a move to where the pointer already is
// changes nothing, and leaves no frame quiet.
TEST(Input, QuietFramesReadAsFramesThatAppliedTheirQueue) {
    std::mt19937 random(99);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int round = 0; round < 50; ++round) {
        Input quiet;
        Input busy;
        // Presses left of the middle land on a UI element.
        auto onUi = [](Vec2 p) { return p.x < 50; };
        quiet.uiHitTest = onUi;
        busy.uiHitTest = onUi;
        for (int frame = 0; frame < 200; ++frame) {
            // Mostly empty frames, so quiet runs follow presses, releases and text.
            const int events = pick(4) == 0 ? 1 + pick(3) : 0;
            busy.QueueMove(busy.MousePosition());
            for (int i = 0; i < events; ++i) {
                const Vec2 at{static_cast<float>(pick(100)), static_cast<float>(pick(100))};
                const int kind = pick(4);
                if (kind == 3) {
                    const std::string text(1, static_cast<char>('a' + pick(26)));
                    quiet.QueueText({TextEventType::Commit, text});
                    busy.QueueText({TextEventType::Commit, text});
                } else {
                    const auto type = static_cast<PointerEventType>(kind);
                    quiet.Queue({type, at});
                    busy.Queue({type, at});
                }
            }
            quiet.BeginFrame();
            busy.BeginFrame();
            ASSERT_EQ(Read(quiet), Read(busy)) << "round " << round << " frame " << frame;
        }
    }
}

}  // namespace
}  // namespace snackboard
