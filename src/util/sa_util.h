// SAUtil: dialog slide and pop animations, a colour fade, folders, a cached remote image loader, screen and date
// helpers.
#pragma once

#include <functional>
#include <string>

#include "engine/math_types.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/web_request.h"

namespace snackboard {

class GameObject;
class Image;
class World;
struct Folders;
class WallClock;
class AppControl;

class SAUtil {
public:
    // From (0, startYOffset, 0) down to its place, overshooting a little (OutBack).
    static void WindowMove(GameObject* moveAbleDialogue, float startYOffset, float moveTime);
    // To local y = -startYOffset, pulling back first (InBack); then moveComplete, if set.
    static void HideWindowMove(GameObject* moveAbleDialogue, float startYOffset, float moveTime,
                               std::function<void()> moveComplete = {});
    static void WindowScaleShow(GameObject* moveAbleDialogue, float scaleTimer);
    static void HideWindowScale(GameObject* moveAbleDialogue, float scaleTimer,
                                std::function<void()> scaleComplete = {});
    static void ColorFill(Image* transSprite, float scalTimer, Color color);

    // The folder under the platform's cache or data folder, created when missing; empty on failure (logged).
    static std::string GetFolderInTemp(const Folders& folders, const std::string& folderName);
    static std::string GetFolderInPersist(const Folders& folders, const std::string& folderName);

    // A cached picture larger than this is read as broken and downloaded again: far above any
    // picture the game shows.
    static constexpr size_t kCachedPictureMaxBytes = 64 * 1024 * 1024;

    // Where the picture of url is cached: a digest of the whole URL, so no URL can name a path
    // outside the folder or collide with another URL's picture.
    static std::string CachePath(const Folders& folders, const std::string& url, const std::string& cachedFolderName);

    // Shows the picture of url on thumbnail, from the cache when it is there, else downloaded.
    static Routine RequestTexture(World* world, std::string url, Ref<Image> thumbnail, std::string cachedFolderName,
                                  WebRequestOptions options = {});
    // The same, then complete (also after a failed download, before anything is cached).
    static Routine RequestSprit(World* world, std::string url, Ref<Image> thumbnail, std::string cachedFolderName,
                                std::function<void()> complete = {}, WebRequestOptions options = {});

    static bool IsIphoneXAbove() { return true; }
    // Width over height of at least 0.7: tablets rather than phones.
    static bool isWidthSreen(const AppControl& app);
    // Whole days from targetDate to today, positive when it lies in the past; 0 for an unreadable date (logged).
    static int DaysToTargetDate(const std::string& targetDate, const WallClock& clock);
    // "01:02:05"; hours keep as many digits as they need.
    static std::string FormatTime(float totalSeconds);
};

}  // namespace snackboard
