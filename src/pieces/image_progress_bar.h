// ImageProgressBar: shows a fraction by the width of its element.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"

namespace snackboard {

class RectTransform;

class ImageProgressBar : public Behaviour<ImageProgressBar> {
public:
    float fullLength = 100;  // the element's width at progress 1
    Ref<RectTransform> rt;

    void Awake() override;
    void VisitRefs(RefRemapper& remap) override { remap(rt); }

    float Progress() const { return progress; }
    // Not clamped: the width is fullLength times the value, the height stays.
    void SetProgress(float value);

private:
    float progress = 0;
};

}  // namespace snackboard
