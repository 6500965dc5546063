// BackKeyRouter: one back press, one step back: a notice, a panel, then the question before quitting.
#include "pieces/back_key_router.h"

#include "engine/app_control.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "pieces/audio_manager.h"

namespace snackboard {

namespace {

// Turns each back press into one action. Update polls the input and passes a press to OnBack,
// which confirms an open quit question, else lets the first willing closer take the press, else
// opens the question.
void Click() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByNameUI("ui_click");
}

}  // namespace

void BackKeyRouter::Update() {
    if (GetWorld().input.GetBackDown()) OnBack();
}

void BackKeyRouter::OnBack() {
    // Tested before the closers, so the second press quits even if a panel is open as well.
    if (IsAskingToQuit()) {
        ConfirmQuit();
        return;
    }
    for (const auto& close : closers) {
        // An empty std::function throws when called, so it is tested first.
        if (close && close()) {
            Click();
            return;
        }
    }
    AskToQuit();
}

bool BackKeyRouter::IsAskingToQuit() const { return quitPanel && quitPanel->ActiveSelf(); }

void BackKeyRouter::AskToQuit() {
    if (!quitPanel) {
        Log::Warning("back key: no quit question in the scene; the press is ignored");
        return;
    }
    Click();
    quitPanel->SetActive(true);
}

void BackKeyRouter::CancelQuit() {
    if (!IsAskingToQuit()) return;
    Click();
    quitPanel->SetActive(false);
}

void BackKeyRouter::ConfirmQuit() {
    Log::Info("back key: the player quits");
    // Closed first, so without an app service the game goes on with no question left open.
    if (quitPanel) quitPanel->SetActive(false);
    if (AppControl* app = GetWorld().services.app.get()) app->Quit();
}

}  // namespace snackboard
