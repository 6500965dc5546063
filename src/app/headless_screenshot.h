// Headless screenshot: the frame at a game time, drawn by the software renderer and written as a PNG.
#pragma once

#include <ostream>

#include "scene/front_end.h"
#include "scene/run_options.h"

namespace snackboard {

// The frame that shows game time atSeconds on the virtual clock: at least the first frame, so the
// scene has been through one update. A negative or non-finite time counts as 0.
int ScreenshotFrame(double atSeconds, int frameRate);

// Steps the game to options.atSeconds, draws it at 1080 x 1920 and writes options.screenshotPath.
// Returns 0 when the file was written, 1 otherwise (logged).
int RunHeadlessScreenshot(const RunOptions& options, std::ostream& out);

}  // namespace snackboard
