// SpeechBubble: a small bubble that pops up with a word ("full", "chewing") and goes by itself.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"
#include "engine/tween_handle.h"

namespace snackboard {

class Text;

class SpeechBubble : public Behaviour<SpeechBubble> {
public:
    static constexpr float kShownSeconds = 1.1f;

    Ref<Text> label;

    void VisitRefs(RefRemapper& remap) override { remap(label); }

    // Pops up with `text`; shown again while up, it stays up for the full time from now.
    void Show(const std::string& text);
    bool IsShown() const;

private:
    TweenHandle hideLater;
};

}  // namespace snackboard
