// SAUtil's window tweens, folders, screen, date and time-format helpers.
#include "util/sa_util.h"

#include <cmath>

#include "engine/app_control.h"
#include "engine/date_time_format.h"
#include "engine/file_system.h"
#include "engine/folders.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/wall_clock.h"
#include "engine/world.h"

namespace snackboard {

namespace {

// Gate for the window tweens: a null or dead window is logged under the caller's name and the
// caller returns before touching it.
bool Usable(GameObject* window, const char* what) {
    if (window && window->IsAlive()) return true;
    Log::Warning("SAUtil.{}: no window to animate", what);
    return false;
}

std::string FolderUnder(const std::string& base, const std::string& folderName) {
    if (base.empty()) {
        // Without a platform folder the path would land in whatever the working folder is.
        Log::Error("SAUtil: no platform folder for {}", folderName);
        // Empty is the failure value here and below, so callers must test for it before joining a
        // file name to the result.
        return {};
    }
    std::string path = FileSystem::Join(base, folderName);
    if (!FileSystem::IsDirectory(path)) {
        FileResult made = FileSystem::CreateDirectories(path);
        if (!made.ok) {
            Log::Error("SAUtil: {}", made.error);
            return {};
        }
    }
    return path;
}

// Pads only 0 to 9: 5 gives "05", 123 stays "123", and a negative value keeps its sign without
// padding, so -5 gives "-5".
std::string TwoDigits(long long value) {
    std::string digits = std::to_string(value);
    return value <= 9 && value >= 0 ? "0" + digits : digits;
}

}  // namespace

void SAUtil::WindowMove(GameObject* moveAbleDialogue, float startYOffset, float moveTime) {
    if (!Usable(moveAbleDialogue, "WindowMove")) return;
    // Sets the starting point before the tween is made; x and z are zeroed too, so a window placed
    // off centre loses that offset.
    moveAbleDialogue->SetLocalPosition({0, startYOffset, 0});
    moveAbleDialogue->GetWorld().tweens.LocalMoveY(moveAbleDialogue, 0, moveTime).SetEase(Ease::OutBack);
}

void SAUtil::HideWindowMove(GameObject* moveAbleDialogue, float startYOffset, float moveTime,
                            std::function<void()> moveComplete) {
    // With no usable window the function ends here and moveComplete is not called, so nothing
    // essential may depend on it in that case.
    if (!Usable(moveAbleDialogue, "HideWindowMove")) return;
    // The sign is flipped so the window leaves on the side opposite to where WindowMove brought it
    // in: an offset of 800 enters from y = 800 and exits to y = -800.
    moveAbleDialogue->GetWorld()
        .tweens.LocalMoveY(moveAbleDialogue, -startYOffset, moveTime)
        .SetEase(Ease::InBack)
        .OnComplete([moveComplete = std::move(moveComplete)] {
            // Calling an empty std::function throws, and the callback is optional.
            if (moveComplete) moveComplete();
        });
}

void SAUtil::WindowScaleShow(GameObject* moveAbleDialogue, float scaleTimer) {
    if (!Usable(moveAbleDialogue, "WindowScaleShow")) return;
    // Starts from nothing so the pop grows to full size; whatever scale the window had before is
    // replaced by one at the end.
    moveAbleDialogue->SetLocalScale({0, 0, 0});
    moveAbleDialogue->GetWorld().tweens.Scale(moveAbleDialogue, Vec3::One(), scaleTimer).SetEase(Ease::OutBack);
}

void SAUtil::HideWindowScale(GameObject* moveAbleDialogue, float scaleTimer, std::function<void()> scaleComplete) {
    // As in HideWindowMove, an unusable window means scaleComplete is not called.
    if (!Usable(moveAbleDialogue, "HideWindowScale")) return;
    moveAbleDialogue->GetWorld()
        .tweens.Scale(moveAbleDialogue, Vec3{0, 0, 0}, scaleTimer)
        .SetEase(Ease::InBack)
        .OnComplete([scaleComplete = std::move(scaleComplete)] {
            if (scaleComplete) scaleComplete();
        });
}

void SAUtil::ColorFill(Image* transSprite, float scalTimer, Color color) {
    if (!transSprite || !transSprite->IsAlive() || !transSprite->Owner()) {
        Log::Warning("SAUtil.ColorFill: no image to colour");
        return;
    }
    // Both lambdas outlive this call, so they hold a Ref and test it each time instead of keeping
    // the raw pointer.
    Ref<Image> image(transSprite);
    transSprite->GetWorld()
        .tweens
        .ColorTo([image] { return image ? image->color : Color{}; },
                 [image](Color c) {
                     if (image) image->color = c;
                 },
                 color, scalTimer)
        .SetLink(transSprite);
}

std::string SAUtil::GetFolderInTemp(const Folders& folders, const std::string& folderName) {
    return FolderUnder(folders.temporaryCachePath, folderName);
}

std::string SAUtil::GetFolderInPersist(const Folders& folders, const std::string& folderName) {
    return FolderUnder(folders.persistentDataPath, folderName);
}

bool SAUtil::isWidthSreen(const AppControl& app) {
    // Divided as floats, because integer division would give 0 for every portrait screen. 1536 x
    // 2048 gives 0.75 and counts as wide; 1080 x 1920 gives 0.5625 and does not.
    return static_cast<float>(app.ScreenWidth()) / static_cast<float>(app.ScreenHeight()) >= 0.7f;
}

int SAUtil::DaysToTargetDate(const std::string& targetDate, const WallClock& clock) {
    std::optional<TimePoint> target = ParseGeneralDateTime(targetDate);
    if (!target) {
        Log::Warning("SAUtil.DaysToTargetDate: \"{}\" is not a date; counted as today", targetDate);
        return 0;
    }
    // The target goes first, which makes a past date positive.
    return LocalDaysBetween(*target, clock.Now());
}

std::string SAUtil::FormatTime(float totalSeconds) {
    // Casting a non-finite or huge float to an integer is undefined; no clock shows those anyway.
    if (!std::isfinite(totalSeconds) || std::fabs(totalSeconds) > 1e15f) {
        Log::Warning("SAUtil.FormatTime: {} seconds cannot be shown; showing 00:00:00", totalSeconds);
        totalSeconds = 0;
    }
    // Each unit is truncated and taken off before the next: 3725.9 gives 1 hour, then 125.9 / 60
    // gives 2 minutes, then 5.9 gives 5 seconds, shown as "01:02:05". Truncation goes towards
    // zero, so a negative time carries its sign in each nonzero part: -65 becomes "00:-1:-5".
    auto hours = static_cast<long long>(std::trunc(totalSeconds / 3600.0f));
    auto minutes = static_cast<long long>(std::trunc((totalSeconds - static_cast<float>(hours) * 3600) / 60.0f));
    auto seconds = static_cast<long long>(
        std::trunc(totalSeconds - static_cast<float>(hours) * 3600 - static_cast<float>(minutes) * 60));
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace snackboard
