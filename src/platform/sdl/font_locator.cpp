// Font lookup over a fixed list of paths; no shell, no fontconfig.
#include "platform/sdl/font_locator.h"

#include "engine/file_system.h"
#include "engine/log.h"

namespace snackboard {

// Picks a font by testing paths for existence one after another, so the order of the list is the
// order of preference and the first hit ends the search.
const std::vector<std::string>& FontLocator::KnownPaths() {
    // Built on the first call and then kept, so the returned reference stays valid between calls.
    static const std::vector<std::string> paths = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/arphic/uming.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/System/Library/Fonts/PingFang.ttc",
        // Latin only, but better than no text at all.
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    return paths;
}

std::string FontLocator::Find(const std::string& configuredPath) {
    if (!configuredPath.empty()) {
        if (FileSystem::Exists(configuredPath)) return configuredPath;
        Log::Warning("renderer: font_path {} does not exist; looking in the usual places", configuredPath);
    }
    // With only uming.ttc and DejaVuSans.ttf installed, this returns uming.ttc, as it stands
    // earlier in the list.
    for (const auto& path : KnownPaths()) {
        if (FileSystem::Exists(path)) return path;
    }
    return {};
}

}  // namespace snackboard
