// WarningPanel: the play-time notice for minors that slides in from above and back out on its close button.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace snackboard {

class Button;

class WarningPanel : public Behaviour<WarningPanel> {
public:
    Ref<GameObject> movePanel;
    Ref<Button> closeButton;
    Ref<Button> detailButton;

    void Awake() override;
    void Start() override;
    void VisitRefs(RefRemapper& remap) override;

    void ShowPanel();
    void HidePanel();
};

}  // namespace snackboard
