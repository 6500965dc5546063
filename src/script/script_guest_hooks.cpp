// The guests' part of the script runner: the guest at the counter, the rotation and queue, the sounds played; the
// guest's mouth as a target.
#include <memory>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/null_audio_backend.h"
#include "engine/world.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "script/script_hooks.h"

namespace snackboard {

namespace {

Json GuestIds(const std::vector<const GuestInfo*>& list) {
    Json ids = Json::array();
    for (const GuestInfo* guest : list) ids.push_back(guest->id);
    return ids;
}

void DumpGuests(const ScriptContext& context, Json& line) {
    GuestRoot* guests = context.root.mGuestRoot.Get();
    GuestController* guest = guests ? guests->curGuest.Get() : nullptr;
    if (guest) {
        Json g = Json::object();
        g["id"] = guest->mGuestInfo.id;
        g["curState"] = AnimStateName(guest->curState);
        g["isActing"] = guest->isActing;
        g["isExiting"] = guest->isExiting;
        g["isEntering"] = guests->isEntering;
        g["eatenStage"] = guest->EatenStage();
        line["guest"] = std::move(g);
    } else {
        line["guest"] = nullptr;
    }
    line["rotation"] = guests ? GuestIds(guests->mGeneralGuest) : Json::array();
    line["queue"] = guests ? GuestIds(guests->mSpecialGuest) : Json::array();
    line["gameNum"] = guests ? guests->gameNum : 0;
}

}  // namespace

void AddGuestScriptHooks(ScriptHooks& hooks) {
    hooks.AddDumpSection("guests", DumpGuests);

    // Each dump lists the sounds started since the one before.
    auto heard = std::make_shared<size_t>(0);
    hooks.AddDumpSection("sounds", [heard](const ScriptContext& context, Json& line) {
        Json sounds = Json::array();
        if (auto* audio = dynamic_cast<NullAudioBackend*>(context.world.services.audio.get())) {
            const auto& plays = audio->Plays();
            if (*heard > plays.size()) *heard = 0;  // the record was cleared
            for (size_t i = *heard; i < plays.size(); ++i)
                sounds.push_back(Json::array({plays[i].channel, plays[i].clip}));
            *heard = plays.size();
        }
        line["sounds"] = std::move(sounds);
    });

    hooks.AddTarget("guest", [](const ScriptContext& context, const std::string&) {
        GuestRoot* guests = context.root.mGuestRoot.Get();
        GuestController* guest = guests ? guests->curGuest.Get() : nullptr;
        if (!guest || !guest->mouseCollider) return TargetPoint::Fail("target guest: no guest at the counter");
        // The mouth area's box, which is where a drop reaches the guest, not its object's place.
        TargetPoint shown = OnScreen(context, guest->mouseCollider->Owner(), "guest");
        if (!shown.point) return shown;
        return TargetPoint::At(guest->mouseCollider->WorldRect().Center());
    });
}

}  // namespace snackboard
