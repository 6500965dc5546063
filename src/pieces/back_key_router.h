// BackKeyRouter: the back key (Esc, the phone's back button) closes the top panel or asks before quitting.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"

namespace snackboard {

class GameObject;

class BackKeyRouter : public Behaviour<BackKeyRouter> {
public:
    // Each closes what it owns if that is open and says whether it did; asked in order, topmost
    // panel first, and the first that closes something takes the press.
    std::vector<std::function<bool()>> closers;
    // "Quit the game?": open after a press that found nothing to close; a second press quits.
    Ref<GameObject> quitPanel;

    void VisitRefs(RefRemapper& remap) override { remap(quitPanel); }
    void Update() override;

    void OnBack();
    bool IsAskingToQuit() const;
    void AskToQuit();
    void CancelQuit();
    void ConfirmQuit();
};

}  // namespace snackboard
