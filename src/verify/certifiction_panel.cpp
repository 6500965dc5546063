// The real-name panel: content by stored state, daily attempt limit, signed POST, answer handling and notices.
//
// The name and the identity number are personal data: they go into the request body and nowhere
// else — no log line, no store, no dump.
#include "verify/certifiction_panel.h"

#include "engine/app_control.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/json_fields.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/md5.h"
#include "engine/ref_remapper.h"
#include "engine/url_opener.h"
#include "engine/wall_clock.h"
#include "engine/web_service.h"
#include "engine/world.h"
#include "util/sa_util.h"
#include "verify/addiction_data.h"
#include "verify/anti_addiction_mgr.h"

namespace snackboard {

namespace {

// Runs the real-name dialog from opening to closing. The manager sets config and the minor
// callback, then calls Init, which clears an old day's count and picks what shows, and ShowPanel,
// which slides it in. From submit the data goes through SendToVerify, which signs it, to Post,
// which stores the answer or counts a failure in Failed, then calls Finish. The stored adult value
// steers Hide: 1 closes and destroys the panel, other values bring up a notice. Show ignores an
// unset reference, so a template may lack such parts.
void Show(const Ref<GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

}  // namespace

void CertifictionPanel::Awake() {
    // The listeners hold a Ref and test it before the call, so a click that comes after the panel
    // is gone does nothing.
    Ref<CertifictionPanel> self(this);
    auto wire = [&](Ref<Button>& button, void (CertifictionPanel::*operation)()) {
        if (!button) return;
        button->AddListener([self, operation] {
            if (self) (self.Get()->*operation)();
        });
    };
    wire(submitButton, &CertifictionPanel::submit);
    wire(hideButton, &CertifictionPanel::Hide);
    wire(firstConfirmButton, &CertifictionPanel::FirstConfirm);
    wire(secondConfirmButton, &CertifictionPanel::SecondConfirm);
    wire(nonFinishConfirmButton, &CertifictionPanel::NonFinishTipConfirm);
    wire(detailButton, &CertifictionPanel::OnClickDetailInfo);
    wire(minorDetailButton, &CertifictionPanel::OnClickDetailInfo);
    wire(quitButton, &CertifictionPanel::ChildQuit);
}

void CertifictionPanel::OnDestroy() { CancelRequest(); }

void CertifictionPanel::VisitRefs(RefRemapper& remap) {
    // All Ref fields of the class are passed to the remapper here; a new one must join the list or
    // it is left out of the remapping.
    remap(allWinParent)(nameInput)(
        idInput)(loading)(firstTip)(SecondTip)(NonFinishTip)(NonAdultTip)(CertifictionWindow);
    remap(submitButton)(hideButton)(firstConfirmButton)(secondConfirmButton)(nonFinishConfirmButton)(detailButton);
    remap(quitButton)(minorDetailButton);
}

void CertifictionPanel::Init() {
    // submit reads the count without looking at the date, so a count left from an earlier day has
    // to be cleared before the first try.
    UpdateVerifyTime();
    KeyValueStore& store = *GetWorld().services.store;
    switch (addictionData::getAdult(store)) {
        case -1:
            Show(CertifictionWindow, true);
            Show(NonAdultTip, false);
            Show(NonFinishTip, false);
            break;
        case 0:
            Show(CertifictionWindow, true);
            Show(NonAdultTip, true);
            Show(NonFinishTip, false);
            break;
        // Any value but -1 and 0 leaves nothing to ask; the object is switched off here, not
        // destroyed.
        default: Owner()->SetActive(false); break;
    }
}

void CertifictionPanel::ShowPanel() { SAUtil::WindowMove(allWinParent.Get(), kSlideOffset, kShowTime); }

void CertifictionPanel::UpdateVerifyTime() {
    const Services& s = GetWorld().services;
    TimePoint last = addictionData::getVerifyDate(*s.store, *s.clock);
    // The zero time point of an unreadable date lies many days back, so it clears the count as an
    // older date does.
    if (LocalDaysBetween(last, s.clock->Now()) >= 1) addictionData::SetVerifyTime(*s.store, 0);
}

bool CertifictionPanel::checkIDInput() const {
    // Counted in characters: the field only ever holds ASCII digits and X.
    return idInput && idInput->GetText().size() == static_cast<size_t>(kIdLength);
}

void CertifictionPanel::submit() {
    // A wrong length returns without a notice and uses no attempt. Passing also proves idInput is
    // set, which the dereference in the last line relies on.
    if (!checkIDInput()) return;
    // At a count of 2 the notice comes back and no request is sent.
    if (addictionData::getVerifyTime(*GetWorld().services.store) >= kDailyAttempts) {
        Show(SecondTip, true);
        return;
    }
    Show(loading, true);
    SendToVerify(nameInput ? nameInput->GetText() : std::string{}, idInput->GetText());
}

std::string CertifictionPanel::CommonMD5(const std::string& text) { return Md5Hex(text); }

void CertifictionPanel::SendToVerify(const std::string& name, const std::string& id) {
    // Fetched once, so the signature and the body carry the same id; two calls could return
    // different ones.
    std::string distinctId = config.distinctId ? config.distinctId() : std::string{};
    std::string sign = VerifyRequest::Sign(config.signKey, name, id, distinctId);
    VerifyPostData body = VerifyRequest::Body(name, id, distinctId, sign);
    // An earlier request is dropped before requestRoutine is overwritten; otherwise its handle
    // would be lost and two answers could be handled.
    CancelRequest();
    requestRoutine = StartRoutine(Post(VerifyRequest::Url(config.baseUrl), std::move(body)));
}

void CertifictionPanel::CancelRequest() {
    // The routine is stopped before the transfer is aborted, so no waiting Post takes the abort
    // for a failed attempt.
    if (requestRoutine.IsRunning() && Owner()) StopRoutine(requestRoutine);
    requestRoutine = {};
    // Its answer must never be handled, and the transfer should not linger.
    if (activeRequest && !activeRequest->IsDone()) activeRequest->Abort();
    activeRequest.reset();
}

Routine CertifictionPanel::Post(std::string url, VerifyPostData postData) {
    // A refused address and an absent web service end like a failed transfer: they use an attempt,
    // show its notice and take the loading sign down.
    if (std::optional<std::string> refused = VerifyRequest::RefuseReason(url)) {
        Log::Error("Http 请求失败");
        Log::Error("verification service address refused: {}", *refused);
        Failed();
        Finish();
        co_return;
    }
    WebService* web = GetWorld().services.web.get();
    if (!web) {
        Log::Error("Http 请求失败");
        Log::Error("no web service");
        Failed();
        Finish();
        co_return;
    }
    // The name and number go to the configured service only: a redirect could take them anywhere.
    WebRequestOptions options = config.requestOptions;
    options.followRedirects = false;
    std::shared_ptr<WebRequest> request =
        web->Post(url, VerifyRequest::Write(postData), VerifyRequest::Headers(), options);
    // The member lets CancelRequest reach the transfer while this routine waits; the local pointer
    // keeps the request alive for reading the result after the member is reset.
    activeRequest = request;
    co_await *request;
    activeRequest.reset();
    if (request->Result() != WebResult::Success) {
        // The error text names the address and the status, never the body.
        Log::Error("Http 请求失败");
        Log::Error("{}", request->Error());
        Failed();
    } else if (std::optional<int> adult = VerifyRequest::ReadAnswer(request->Text())) {
        // Stored before Hide, which chooses between closing and a notice by the stored value.
        addictionData::setAdult(*GetWorld().services.store, *adult);
        Hide();
        if (*adult == 0 && onMinorVerified) onMinorVerified();
    } else {
        Failed();
    }
    Finish();
}

void CertifictionPanel::Failed() {
    KeyValueStore& store = *GetWorld().services.store;
    // Two steps a day: the first failure shows firstTip and stores 1, the second shows SecondTip
    // and stores 2, at which submit stops sending.
    if (addictionData::getVerifyTime(store) == 0) {
        Show(firstTip, true);
        addictionData::SetVerifyTime(store, 1);
    } else {
        Show(SecondTip, true);
        addictionData::SetVerifyTime(store, kDailyAttempts);
    }
}

void CertifictionPanel::Finish() {
    const Services& s = GetWorld().services;
    // Written after failures too, because the count belongs to the day of this date.
    addictionData::saveVerifyDate(*s.store, *s.clock);
    Show(loading, false);
    // The answer decides whether the panel shows at the next start: keep it through a crash.
    if (!s.store->Save()) Log::Warning("verification: the answer could not be saved yet");
}

void CertifictionPanel::Hide() {
    int adult = addictionData::getAdult(*GetWorld().services.store);
    if (adult == 1) {
        HidePanel();
    } else if (adult == 0) {
        Show(NonAdultTip, true);
    } else {
        Show(NonFinishTip, true);
    }
}

void CertifictionPanel::HidePanel() {
    Ref<CertifictionPanel> self(this);
    // The object is destroyed only from the callback, once the slide is over; the Ref covers a
    // panel that goes away before that.
    SAUtil::HideWindowMove(allWinParent.Get(), -kSlideOffset, kHideTime, [self] {
        if (self) self->HideComplete();
    });
}

void CertifictionPanel::HideComplete() {
    Owner()->SetActive(false);
    GetWorld().Destroy(Owner());
}

void CertifictionPanel::FirstConfirm() { Show(firstTip, false); }
void CertifictionPanel::SecondConfirm() { Show(SecondTip, false); }
void CertifictionPanel::NonFinishTipConfirm() { Show(NonFinishTip, false); }

bool CertifictionPanel::CloseNotice() {
    // The three notices with a confirm button; the minor's notice stays, as does the panel.
    auto open = [](const Ref<GameObject>& tip) { return tip && tip->ActiveSelf(); };
    // More than one notice can be open, for instance when a second try fails with firstTip still
    // up; each call closes one, SecondTip first.
    if (open(SecondTip)) {
        SecondConfirm();
    } else if (open(firstTip)) {
        FirstConfirm();
    } else if (open(NonFinishTip)) {
        NonFinishTipConfirm();
    } else {
        return false;
    }
    return true;
}

void CertifictionPanel::ChildQuit() {
    if (auto* app = GetWorld().services.app.get()) app->Quit();
}

void CertifictionPanel::OnClickDetailInfo() {
    // The panel's own copy of the settings comes first; the first manager's is asked only when
    // that copy has no address.
    std::string url = config.policyUrl.empty() ? getAddictUrl() : config.policyUrl;
    if (url.empty()) {
        Log::Warning("verification: no policy page configured (minors_policy_url)");
        return;
    }
    if (auto* urls = GetWorld().services.urls.get()) urls->Open(url);
}

std::string CertifictionPanel::getAddictUrl() {
    AntiAddictionMgr* manager = AntiAddictionMgr::Ins.Get();
    return manager ? manager->config.policyUrl : std::string{};
}

bool CertifictionPanel::checkString(const std::string& chars) {
    size_t i = 0;
    while (i < chars.size()) {
        auto lead = static_cast<unsigned char>(chars[i]);
        // Every character that passes is three bytes of UTF-8; anything else fails.
        if ((lead & 0xF0) != 0xE0 || i + 3 > chars.size()) return false;
        // The length test above keeps both reads inside the text.
        auto b1 = static_cast<unsigned char>(chars[i + 1]);
        auto b2 = static_cast<unsigned char>(chars[i + 2]);
        if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
        // Joins 4, 6 and 6 payload bits: the bytes E4 B8 AD give 0x4000 + 0xE00 + 0x2D = 0x4E2D,
        // which isChinese accepts.
        char32_t cp =
            (static_cast<char32_t>(lead & 0x0F) << 12) | (static_cast<char32_t>(b1 & 0x3F) << 6) | (b2 & 0x3F);
        if (!isChinese(cp)) return false;
        i += 3;
    }
    return true;
}

}  // namespace snackboard
