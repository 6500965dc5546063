// CertifictionPanel: the real-name panel: opening by the stored state, submit with its daily limit, the signed request
// and its answer.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "verify/verify_config.h"
#include "verify/verify_request.h"

namespace snackboard {

class Button;
class InputField;
class WebRequest;

class CertifictionPanel : public Behaviour<CertifictionPanel> {
public:
    Ref<GameObject> allWinParent;
    Ref<InputField> nameInput;
    Ref<InputField> idInput;
    Ref<GameObject> loading;
    Ref<GameObject> firstTip;
    Ref<GameObject> SecondTip;
    Ref<GameObject> NonFinishTip;
    Ref<GameObject> NonAdultTip;
    Ref<GameObject> CertifictionWindow;
    RoutineHandle requestRoutine;

    // The controls, wired on the template; each clone gets its own listeners in Awake.
    Ref<Button> submitButton;
    Ref<Button> hideButton;
    Ref<Button> firstConfirmButton;
    Ref<Button> secondConfirmButton;
    Ref<Button> nonFinishConfirmButton;
    Ref<Button> detailButton;
    Ref<Button> quitButton;
    Ref<Button> minorDetailButton;

    // Handed over by the manager before Init.
    VerifyConfig config;
    // Called when an answer says the player is a minor.
    std::function<void()> onMinorVerified;

    static constexpr float kSlideOffset = 2560;
    static constexpr float kShowTime = 0.5f;
    static constexpr float kHideTime = 0.3f;
    static constexpr int kIdLength = 18;
    static constexpr int kDailyAttempts = 2;

    void Awake() override;
    void OnDestroy() override;
    void VisitRefs(RefRemapper& remap) override;

    void Init();
    void ShowPanel();
    void submit();
    void SendToVerify(const std::string& name, const std::string& id);
    Routine Post(std::string url, VerifyPostData postData);
    static std::string CommonMD5(const std::string& text);
    void UpdateVerifyTime();
    void Hide();
    void HidePanel();
    void HideComplete();
    void FirstConfirm();
    void SecondConfirm();
    void NonFinishTipConfirm();
    // The back key: confirms the open notice that has a confirm button; false when none is open.
    bool CloseNotice();
    void ChildQuit();
    void OnClickDetailInfo();
    // The policy page of the first manager's settings.
    static std::string getAddictUrl();
    bool checkIDInput() const;
    bool checkNameInput() const { return true; }
    static bool isChinese(char32_t c) { return c >= 0x4E00 && c <= 0x9FA5; }
    // True when every character of the UTF-8 text passes isChinese; true for empty text.
    static bool checkString(const std::string& chars);

    bool IsRequestRunning() const { return requestRoutine.IsRunning(); }

private:
    void Failed();
    void Finish();
    void CancelRequest();

    std::shared_ptr<WebRequest> activeRequest;
};

}  // namespace snackboard
