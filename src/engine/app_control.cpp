// Screen size updates from the front end.
#include "engine/app_control.h"

#include "engine/log.h"

namespace snackboard {

void AppControl::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("app control: screen size {}x{} refused, keeping {}x{}", width, height, screenWidth, screenHeight);
        return;
    }
    screenWidth = width;
    screenHeight = height;
}

}  // namespace snackboard
